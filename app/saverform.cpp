#include "app/saverform.h"

#include "app/eqpanel.h"
#include "proof/glyph.h"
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
  // A wait of no length: the first launch tick launches at once.
  LaunchWait.Begin(Now(), 0);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  Purpose = smSaver;
  InitGlyphTexts();

  int32_t speed = TScrRegistry(kSettingsKey).ScrReadInteger(kSpeedValue, 2);
  if (speed < 1 || speed > 4)
    speed = 2;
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

void TSaverForm::TimerTimer(TObject*) {
  if (LivePanels >= MaxPanels)
    return;
  if (ProofCount == -1) {
    // Proof 1 itself is not looked for; counting stops at the first gap.
    int32_t n = 1;
    while (FindResourceA(nullptr, MAKEINTRESOURCEA(n + 1), RT_RCDATA))
      ++n;
    ProofCount = n;
  }
  if (!LaunchWait.Over(Now()))
    return;
  auto* panel = new TEqPanel(this);
  panel->SetParent(this);
  panel->OnDone = [this](TEqPanel* done) { PanelDone(done); };
  auto free = std::find(Panels.begin(), Panels.end(), nullptr);
  if (free != Panels.end())
    *free = panel;
  else
    Panels.push_back(panel);
  ++LivePanels;
  panel->Start(NextProof);
  if (++NextProof > ProofCount)
    NextProof = 1;
  LaunchWait.Begin(Now(), static_cast<uint32_t>(LaunchInterval));
}

void TSaverForm::PanelDone(TEqPanel* panel) {
  for (TEqPanel*& slot : Panels)
    if (slot == panel) {
      slot = nullptr;
      --LivePanels;
    }
  delete panel;
  if (LivePanels == 0) {
    LaunchWait.Begin(Now(), static_cast<uint32_t>(RestartDelay));
    TimerTimer(nullptr);
  }
}

void TSaverForm::PanelTimerTimer(TObject*) {
  for (size_t i = 0; i < Panels.size(); ++i)
    if (Panels[i])
      Panels[i]->Tick();
}
