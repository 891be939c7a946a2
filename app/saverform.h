// TSaverForm: the black form in which the saver runs, full screen over every
// monitor or inside a preview. Each monitor it covers is an area that plays
// cards of its own, as the form would on that monitor alone; the launches of
// all areas take the proofs in resource order from one sequence. One timer
// drives every panel. Owns its panels, and is one of the users of the glyph
// text table for as long as it lives.
// User-interface thread only.
#pragma once

#include "app/tickwait.h"
#include "forms/extctrls.h"
#include "saverkit/control/scrform.h"

#include <cstdint>
#include <functional>
#include <vector>

class TEqPanel;

// One monitor's share of the saver form: where it lies in the form's client
// area, how many of the form's panels play in it, and the wait before its
// next launch (the launch interval from its last launch, or the restart delay
// once every panel in it has finished).
struct TSaverArea {
  RECT Bounds{0, 0, 0, 0};
  int32_t LivePanels = 0;
  TTickWait LaunchWait;
};

class TSaverForm : public TScrForm {
 public:
  explicit TSaverForm(TComponent* owner);
  ~TSaverForm() override;

  TTimer* Timer = nullptr;
  TTimer* PanelTimer = nullptr;

  // The panels playing in every area; a finished one leaves null, and the
  // next launch takes the first such place, so the list never outgrows
  // MaxPanels for each area.
  std::vector<TEqPanel*> Panels;
  int32_t LivePanels = 0;
  // The monitors the form covers, or one area over its whole client area
  // when it covers none (a preview, a window while debugging). Never empty.
  std::vector<TSaverArea> Areas;
  int32_t NextProof = 1;
  int32_t ProofCount = -1;
  double Scale = 0;
  int32_t MaxPanels = 0;
  int32_t LaunchInterval = 0;
  int32_t RestartDelay = 0;
  int32_t StartPause = 0;
  int32_t EndPause = 0;
  int32_t DriftStep = 0;
  int32_t TickInterval = 0;

  // The millisecond tick count that the form and its panels measure their
  // waits with: the system's unless a test puts another source here.
  std::function<uint32_t()> TickSource;
  uint32_t Now() const;
  // The monitor rectangles, in screen coordinates, that a full-screen form
  // covers: the system's unless a test puts another layout here. Once set,
  // the form divides itself by them whatever it runs as.
  std::function<std::vector<RECT>()> MonitorSource;

  void TimerTimer(TObject* Sender);
  void PanelTimerTimer(TObject* Sender);
  void PanelDone(TEqPanel* panel);
  // Divides the form into its areas again; a changed layout ends every panel
  // and starts each area afresh with the next proofs of the sequence.
  void LayOutAreas();

  void WndProc(TMessage& message) override;

  // The registry key and value of the speed setting.
  static constexpr const char* kSettingsKey = "Software\\Orvo\\Zanthe";
  static constexpr const char* kSpeedValue = "SaverSpeed";

 private:
  // Whether the form runs full screen over the desktop's monitors.
  bool CoversScreens() const;
  std::vector<RECT> MonitorRects() const;
  void Launch(size_t area);
  // A display change was announced: the areas are laid out anew before the
  // next launch.
  bool FLayoutChanged = true;
};
