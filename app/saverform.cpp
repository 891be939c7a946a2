#include "app/saverform.h"

#include "app/eqpanel.h"
#include "proof/glyph.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/settings/scrregistry.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

struct TSpeed {
  int32_t MaxPanels, LaunchInterval, RestartDelay;
  double Scale;
  int32_t DriftStep, TickInterval, StartPause, EndPause;
};

// Speed 1 is the fastest: ten small drifting panels; speed 4 the slowest: one
// stationary panel filling the form.
constexpr TSpeed kSpeeds[] = {
    {10, 200, 50, 0.2, 10, 60, 100, 100},
    {5, 1600, 100, 0.33, 5, 130, 300, 400},
    {2, 4000, 500, 0.4, 3, 250, 600, 800},
    {1, 5000, 2000, 1.0, 0, 350, 800, 1000},
};

}  // namespace

TSaverForm::TSaverForm(TComponent* owner) : TScrForm(owner) {
  LoadDescription(this, [this] {
    SetName("SaverForm");
    SetCaption("SaverForm");
    SetColor(clBlack);
    SetBounds(109, 490, 397, 356);
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetInterval(100);
    Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
    PanelTimer = new TTimer(this);
    PanelTimer->SetName("PanelTimer");
    PanelTimer->OnTimer = [this](TObject* sender) { PanelTimerTimer(sender); };
  });
  // One area until the form knows what it covers; a wait of no length: the
  // first launch tick launches at once.
  Areas.emplace_back();
  Areas.back().LaunchWait.Begin(Now(), 0);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  Purpose = smSaver;
  InitGlyphTexts();

  int32_t speed = TScrRegistry(kSettingsKey).ScrReadInteger(kSpeedValue, 2);
  if (speed < 1 || speed > 4) speed = 2;
  const TSpeed& s = kSpeeds[speed - 1];
  MaxPanels = s.MaxPanels;
  LaunchInterval = s.LaunchInterval;
  RestartDelay = s.RestartDelay;
  Scale = s.Scale;
  DriftStep = s.DriftStep;
  TickInterval = s.TickInterval;
  StartPause = s.StartPause;
  EndPause = s.EndPause;
  PanelTimer->SetInterval(static_cast<UINT>(TickInterval));
}

TSaverForm::~TSaverForm() {
  for (TEqPanel*& panel : Panels) {
    delete panel;
    panel = nullptr;
  }
  Panels.clear();
  FreeGlyphTexts();
}

uint32_t TSaverForm::Now() const { return TickSource ? TickSource() : GetTickCount(); }

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
  return TRUE;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool TSaverForm::CoversScreens() const {
  return FRunMode == smSFull && CurrentScrControl && !CurrentScrControl->IsDebug;
}

std::vector<RECT> TSaverForm::MonitorRects() const {
  std::vector<RECT> monitors;
  if (MonitorSource)
    monitors = MonitorSource();
  else if (CoversScreens())
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void TSaverForm::LayOutAreas() {
  FLayoutChanged = false;
  RECT client = ClientRect();
  std::vector<RECT> bounds;
  if (HandleAllocated()) {
    POINT origin{0, 0};
    ClientToScreen(Handle(), &origin);
    for (RECT monitor : MonitorRects()) {
      OffsetRect(&monitor, -origin.x, -origin.y);
      RECT inside;
      if (IntersectRect(&inside, &monitor, &client)) bounds.push_back(inside);
    }
  }
  // Covering no monitor, the form plays as one area over its client area,
  // whose size is read again at every launch.
  if (bounds.empty()) {
    if (Areas.size() != 1) {
      bounds.push_back(client);
    } else {
      Areas[0].Bounds = client;
      return;
    }
  }
  bool same = bounds.size() == Areas.size();
  for (size_t i = 0; same && i < bounds.size(); ++i) same = SameRect(bounds[i], Areas[i].Bounds);
  if (same) return;
  for (TEqPanel*& panel : Panels) {
    delete panel;
    panel = nullptr;
  }
  LivePanels = 0;
  Areas.assign(bounds.size(), TSaverArea{});
  for (size_t i = 0; i < bounds.size(); ++i) {
    Areas[i].Bounds = bounds[i];
    Areas[i].LaunchWait.Begin(Now(), 0);
  }
}

void TSaverForm::WndProc(TMessage& message) {
  if (message.Msg == WM_DISPLAYCHANGE) {
    // Monitors came, went or changed size: the full-screen form covers the
    // new desktop, and its areas follow at the next launch tick.
    if (CoversScreens())
      SetBounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    FLayoutChanged = true;
  }
  TScrForm::WndProc(message);
}

void TSaverForm::TimerTimer(TObject*) {
  if (FLayoutChanged || (!MonitorSource && !CoversScreens())) LayOutAreas();
  // The list is read again for every area: a launch may end a panel at once,
  // and its handling may launch in another area.
  for (size_t area = 0; area < Areas.size(); ++area) {
    if (Areas[area].LivePanels >= MaxPanels) continue;
    if (ProofCount == -1) {
      // Proof 1 itself is not looked for; counting stops at the first gap.
      int32_t n = 1;
      while (FindResourceA(nullptr, MAKEINTRESOURCEA(n + 1), RT_RCDATA)) ++n;
      ProofCount = n;
    }
    if (Areas[area].LaunchWait.Over(Now())) Launch(area);
  }
}

void TSaverForm::Launch(size_t area) {
  auto* panel = new TEqPanel(this);
  panel->SetParent(this);
  panel->OnDone = [this](TEqPanel* done) { PanelDone(done); };
  panel->AreaIndex = static_cast<int32_t>(area);
  panel->Area = Areas[area].Bounds;
  auto free = std::find(Panels.begin(), Panels.end(), nullptr);
  if (free != Panels.end())
    *free = panel;
  else
    Panels.push_back(panel);
  ++LivePanels;
  ++Areas[area].LivePanels;
  panel->Start(NextProof);
  if (++NextProof > ProofCount) NextProof = 1;
  if (area < Areas.size())
    Areas[area].LaunchWait.Begin(Now(), static_cast<uint32_t>(LaunchInterval));
}

void TSaverForm::PanelDone(TEqPanel* panel) {
  size_t area = static_cast<size_t>(panel->AreaIndex);
  bool found = false;
  for (TEqPanel*& slot : Panels)
    if (slot == panel) {
      slot = nullptr;
      --LivePanels;
      found = true;
    }
  delete panel;
  if (!found || area >= Areas.size()) return;
  if (--Areas[area].LivePanels == 0) {
    Areas[area].LaunchWait.Begin(Now(), static_cast<uint32_t>(RestartDelay));
    TimerTimer(nullptr);
  }
}

void TSaverForm::PanelTimerTimer(TObject*) {
  for (size_t i = 0; i < Panels.size(); ++i)
    if (Panels[i]) Panels[i]->Tick();
}
