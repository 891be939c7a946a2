// TScrControl, the component that runs a screen-saver process: it sits on the
// application's main form, reads the command line and owns the log settings.
// One per process; it becomes the current controller when constructed.
// User-interface thread only.
#pragma once

#include "forms/component.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrmode.h"

#include <functional>
#include <string>

// A role event: a handler that wants to supply the role's object creates it
// (choosing its owner) and stores it in NewObj; leaving NewObj empty declines.
using TScrRoleEvent = std::function<void(TComponent* Owner, TObject*& NewObj)>;

class TScrControl : public TComponent {
public:
  explicit TScrControl(TComponent* owner);
  ~TScrControl() override;

  bool AutoExecute = true;
  bool CheckPasswordForActiveConfig = true;
  bool DisableSaverInputBehaviour = false;
  bool AllowActiveConfig = false;
  bool AllowMute = true;
  TTraceLevel TraceLevel = tlErr;
  std::string LogFile = kDebuggerOutput;
  bool IsDebug = false;
  bool DisableAboutMenuItem = false;

  // The twelve role events, in the order of TScrMode.
  TScrRoleEvent DoSaver, DoSFull, DoSPreview, DoSPConfig, DoSPMain, DoConfig, DoCRegular,
      DoCActive, DoAbout, DoExtras, DoPasswordChange, DoPasswordVerify;

  void Loaded() override;
  // Hands the log settings to the log and records the start of the run.
  virtual void SetupDebugging();
};
