// TSaverForm: the black form in which the saver runs, full screen or inside a
// preview. It launches equation panels with the proofs in resource order,
// drives them all from one timer and replaces finished ones; the speed
// setting decides how many play, how large and how fast. Owns its panels and
// the glyph text table. User-interface thread only.
#pragma once

#include "app/tickwait.h"
#include "forms/extctrls.h"
#include "saverkit/control/scrform.h"

#include <cstdint>
#include <functional>
#include <vector>

class TEqPanel;

class TSaverForm : public TScrForm {
public:
  explicit TSaverForm(TComponent* owner);
  ~TSaverForm() override;

  TTimer* Timer = nullptr;
  TTimer* PanelTimer = nullptr;

  // The panels playing; a finished one leaves null, and the next launch
  // takes the first such place, so the list never outgrows MaxPanels.
  std::vector<TEqPanel*> Panels;
  int32_t LivePanels = 0;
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
  // The wait before the next launch: the launch interval from the last
  // launch, or the restart delay once every panel has finished.
  TTickWait LaunchWait;

  // The millisecond tick count that the form and its panels measure their
  // waits with: the system's unless a test puts another source here.
  std::function<uint32_t()> TickSource;
  uint32_t Now() const;

  void TimerTimer(TObject* Sender);
  void PanelTimerTimer(TObject* Sender);
  void PanelDone(TEqPanel* panel);

  // The registry key and value of the speed setting.
  static constexpr const char* kSettingsKey = "Software\\Orvo\\Zanthe";
  static constexpr const char* kSpeedValue = "SaverSpeed";
};
