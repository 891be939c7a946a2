/*
 * Implements the full-screen behaviour that the saver forms share. Every message passes through
 * WndProc, where Decide reads it against the run mode, the dialog flag and the controller's
 * switches, may keep it from the base form, and records at most one pending action. Only the
 * outermost WndProc call acts on that action, after the base form has handled the message and only
 * if the form still exists, so actions decided inside nested messages wait for it. Closing goes
 * through Close and CloseQuery, which ask for the password when TestRequirePassword says so.
 * Dialogs are bracketed by ScrBeginDialog and ScrEndDialog so that input during them closes
 * nothing.
 */
#include "saverkit/control/scrform.h"

#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/valuekey.h"
#include "saverkit/settings/scrsettings.h"
#include "saverkit/settings/scrtypes.h"

namespace {

// Gives the action's name for the log line written when WndProc acts on it; a value outside the
// enumeration reads as a question mark.
const char* ActionName(TScrFormAction action) {
  switch (action) {
    case saNone:
      return "saNone";
    case saClose:
      return "saClose";
    case saActiveConfig:
      return "saActiveConfig";
  }
  return "?";
}

}  // namespace

TScrBase::TScrBase(TComponent* owner) : TForm(owner) {}

// Records that an owner was chosen even when the handle is null, so CreateParams then sets a null
// owner instead of leaving the form's default.
void TScrBase::SetCreationParent(HWND window) {
  FCreationParent = window;
  FHasCreationParent = true;
}

void TScrBase::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  if (FHasCreationParent) params.WndParent = FCreationParent;
}

// Reads the dismissal settings before the window exists and before any message reaches Decide;
// called from the constructor, it runs this class's version even where a descendant overrides it.
TScrForm::TScrForm(TComponent* owner) : TScrBase(owner) { ScrReadGeneralRegistry(); }

// WndProc keeps its own copy of the shared flag, so it can still read this false after the form is
// gone.
TScrForm::~TScrForm() { *FAlive = false; }

// Sets the point that mouse movement is measured from; it is taken on creation and after each
// dialog.
void TScrForm::TakeMouseOrigin() {
  // Where the cursor cannot be read (another desktop has the input), the
  // origin is taken at the first move that can read it.
  FHasMouseOrigin = GetCursorPos(&FMouseOrigin) != FALSE;
}

// Compares squared distances to avoid a square root: with a threshold of 10, a move from (0,0) to
// (6,8) gives 100, which is not above 100, so false; a move to (6,9) gives 117, so true. The first
// readable position only becomes the origin.
bool TScrForm::MouseMovedBeyondThreshold() {
  POINT now;
  if (!GetCursorPos(&now)) return false;  // a cursor that cannot be read has not moved
  if (!FHasMouseOrigin) {
    FMouseOrigin = now;
    FHasMouseOrigin = true;
    return false;
  }
  // In 64 bits: the squares of distances and thresholds above 65535 do not
  // fit in 32.
  auto dx = static_cast<std::int64_t>(now.x) - FMouseOrigin.x;
  auto dy = static_cast<std::int64_t>(now.y) - FMouseOrigin.y;
  auto threshold = static_cast<std::int64_t>(FMouseThreshold);
  return dx * dx + dy * dy > threshold * threshold;
}

void TScrForm::CreateParams(TCreateParams& params) {
  TScrBase::CreateParams(params);
  // A full-screen saver stays above other windows, except in debug mode.
  if (CurrentScrMode == smSFull && CurrentScrControl && !CurrentScrControl->IsDebug)
    params.ExStyle |= WS_EX_TOPMOST;
}

bool TScrForm::InputEnabled() const {
  return CurrentScrControl && !Designing() && !CurrentScrControl->DisableSaverInputBehaviour;
}

bool TScrForm::Debug() const {
  return CurrentScrControl && !Designing() && CurrentScrControl->IsDebug;
}

// The controller can only narrow the user's settings: it may force the sound off and active
// configuration off, never turn them back on.
void TScrForm::ApplyControllerLimits() {
  if (!CurrentScrControl || Designing()) return;
  if (!CurrentScrControl->AllowMute) FMute = true;
  if (!CurrentScrControl->AllowActiveConfig) FActiveConfigEnabled = false;
}

void TScrForm::ScrReadGeneralRegistry() {
  TValueKey key(TValueKey::OpenExisting);
  // Without the key, the defaults are already as narrow as the controller's limits can make them,
  // so the limits are not applied on this path.
  if (!key) {
    FPasswordDelay = 100;
    FMouseThreshold = 10;
    FMute = true;
    FActiveConfigEnabled = false;
    return;
  }
  DWORD value = 0;
  FPasswordDelay = key.ReadNumber("Password Delay", value) ? value : 100;
  // A missing value falls back to 100 here, while a missing key gives 10 above.
  FMouseThreshold = key.ReadNumber("Mouse Threshold", value) ? value : 100;
  FMute = key.ReadNumber("Mute Sound", value) ? value != 0 : true;
  FActiveConfigEnabled = key.ReadNumber("Active Config", value) ? value != 0 : false;
  ApplyControllerLimits();
}

// kChangeNewValues copies from the settings object and needs one; kChangeRegistryValues rereads
// the registry; any other code changes nothing here. Whatever the code, it is then passed on
// unchanged to every settings component the form owns.
void TScrForm::NotifyChange(TScrSettings* settings, std::uint32_t code, void* data) {
  if (settings && code == kChangeNewValues) {
    FPasswordDelay = settings->PasswordDelay();
    FMouseThreshold = settings->MouseThreshold();
    FMute = settings->Mute();
    FActiveConfigEnabled = !settings->DisableActiveConfig();
    ApplyControllerLimits();
  } else if (code == kChangeRegistryValues) {
    ScrReadGeneralRegistry();
  }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* owned = dynamic_cast<TScrSettings*>(Components(i)))
      owned->NotifyChange(settings, code, data);
}

// Runs before the base form sees the message: it only sets FPendingAction and may clear passOn to
// withhold the message, and never acts itself.
void TScrForm::Decide(TMessage& message, bool& passOn) {
  UINT msg = message.Msg;
  // A button pressed over a child window reaches the form only as a parent notification, so it is
  // treated as the press itself; any other notification is left alone.
  if (msg == WM_PARENTNOTIFY) {
    UINT event = LOWORD(message.WParam);
    if (event != WM_LBUTTONDOWN && event != WM_MBUTTONDOWN && event != WM_RBUTTONDOWN) return;
    msg = event;
  }
  // Full screen with no dialog open: only then does input dismiss the saver.
  bool quietFull = FullScreen() && !FInDialog;
  switch (msg) {
    case WM_CREATE:
      if (!CurrentScrControl && !Designing()) {
        ScrDebug(tlErr, "We've got up to creating the saver " + Name() +
                            ", but there's still no ScrControl object. What's up?");
        ScrTerminate();
      }
      TakeMouseOrigin();
      // The password delay is measured from this tick.
      FStartTick = GetTickCount();
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // A low word of zero means the form or the application is losing activation; closing is only
      // marked here, and WndProc puts it off until the change is over.
      if (LOWORD(message.WParam) == 0 && quietFull && !Debug()) {
        ScrDebug(tlMsg, "Full activation message: closing...");
        FPendingAction = saClose;
      }
      break;
    case WM_CLOSE:
      // Outside close requests are refused; only the form's own Close sets FClosePermitted, and
      // only for the length of its call.
      if (FullScreen() && !Designing() && !FClosePermitted) passOn = false;
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a system command, hence the mask; a request to start
      // a screen saver while this one runs full screen is swallowed.
      if ((message.WParam & 0xFFF0) == SC_SCREENSAVE && FullScreen() && !Designing())
        passOn = false;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (quietFull && InputEnabled() && !Debug()) {
        WPARAM key = message.WParam;
        // Control, Shift and Scroll Lock open active configuration when it is enabled; every other
        // key closes.
        if (key == VK_CONTROL || key == VK_SHIFT || key == VK_SCROLL) {
          if (FActiveConfigEnabled) {
            ScrDebug(tlMsg, "Full control key down: active config...");
            FPendingAction = saActiveConfig;
          } else {
            ScrDebug(tlMsg, "Full control key down: closing...");
            FPendingAction = saClose;
          }
        } else {
          ScrDebug(tlMsg, "Full key down: closing...");
          FPendingAction = saClose;
        }
      }
      break;
    case WM_MOUSEMOVE:
      // A threshold of 100000 or more turns mouse movement off as a way to close.
      if (quietFull && FMouseThreshold < 100000 && InputEnabled() && !Debug()) {
        // The real cursor, not the message's coordinates: the system sends a
        // move when a window appears under a cursor that has not moved.
        if (MouseMovedBeyondThreshold()) {
          ScrDebug(tlMsg, "Full mouse move: closing...");
          FPendingAction = saClose;
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (quietFull && InputEnabled()) {
        ScrDebug(tlMsg, "Full mouse down: closing...");
        FPendingAction = saClose;
      }
      break;
    // The right button is the mouse's way to active configuration, as the control keys are for the
    // keyboard.
    case WM_RBUTTONDOWN:
      if (quietFull && InputEnabled()) {
        if (FActiveConfigEnabled) {
          ScrDebug(tlMsg, "Full right mouse: active config...");
          FPendingAction = saActiveConfig;
        } else {
          ScrDebug(tlMsg, "Full right mouse: closing...");
          FPendingAction = saClose;
        }
      }
      break;
  }
}

void TScrForm::WndProc(TMessage& message) {
  // Hides the cursor over a full-screen saver whose cursor is the default; a TRUE result tells the
  // system the cursor has been set.
  if (message.Msg == WM_SETCURSOR && FullScreen() && Cursor() == crDefault && !FInDialog &&
      !Debug()) {
    ::SetCursor(nullptr);
    message.Result = TRUE;
    return;
  }
  // The look posted after a deactivation; clearing the flag first lets a later deactivation post
  // another.
  if (message.Msg == SCR_MESSAGE && message.WParam == SCR_DEACTIVATED) {
    FDeactivationPosted = false;
    CloseIfOthersHaveTheInput();
    return;
  }
  bool passOn = true;
  // Only the outermost call starts with no action; a nested call keeps what an outer one decided,
  // and its own decision waits for the outer call to act.
  if (!FInWndProc) FPendingAction = saNone;
  bool wasInWndProc = FInWndProc;
  FInWndProc = true;

  // The forms layer deletes a form inside its release message: nothing of
  // the form may be touched after that.
  std::shared_ptr<bool> alive = FAlive;
  Decide(message, passOn);
  if (passOn) TScrBase::WndProc(message);
  if (!*alive) return;
  FInWndProc = wasInWndProc;

  switch (message.Msg) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Descendants see input only after Decide and the base form have handled it.
      ScrAction(message);
      break;
    case WM_SYSCOMMAND: {
      WPARAM command = message.WParam & 0xFFF0;
      // A zero result marks the command as handled.
      if (FullScreen() && (command == SC_SCREENSAVE || command == SC_CLOSE)) message.Result = 0;
      break;
    }
    case SCR_MESSAGE:
      // Answers a window that asks which object is behind it with the form itself.
      if (message.WParam == SCR_GETOBJECT) message.Result = reinterpret_cast<LRESULT>(this);
      break;
  }

  // The action is taken once, at the outermost level: it is cleared before the steps below, which
  // may send the form further messages.
  if (FPendingAction == saNone || FInWndProc || !CurrentScrControl || Designing()) return;
  TScrFormAction action = FPendingAction;
  FPendingAction = saNone;
  ScrDebug(tlMsg, std::string("Acting upon ") + ActionName(action));
  if (action == saClose) {
    bool deactivation =
        message.Msg == WM_NCACTIVATE || message.Msg == WM_ACTIVATEAPP || message.Msg == WM_ACTIVATE;
    // For a caption deactivation, a zero result refuses the change for now.
    if (message.Msg == WM_NCACTIVATE) message.Result = 0;
    // Closing in the middle of a change of activation would show a password
    // dialog there: the form looks again once the change is over.
    if (deactivation && !FDeactivationPosted) {
      FDeactivationPosted = true;
      PostMessageA(Handle(), SCR_MESSAGE, SCR_DEACTIVATED, 0);
    } else if (!deactivation) {
      Close();
    }
  } else if (action == saActiveConfig) {
    // Active configuration opens at once unless the controller asks for the password and one is
    // required; then only a correct password opens it.
    if (!CurrentScrControl->CheckPasswordForActiveConfig || !TestRequirePassword() ||
        VerifyPassword())
      ActiveConfig();
  }
}

void TScrForm::ScrAction(TMessage&) {}

void TScrForm::CloseIfOthersHaveTheInput() {
  if (!FullScreen() || FInDialog || Debug() || !CurrentScrControl || Designing()) return;
  // A deactivation that the form hears of while a window of this program is
  // still in front (a message sent from outside, or activation passing
  // between the program's own windows) leaves it running.
  HWND foreground = GetForegroundWindow();
  DWORD process = 0;
  if (foreground) GetWindowThreadProcessId(foreground, &process);
  // No foreground window at all counts as another program having the input.
  if (foreground && process == GetCurrentProcessId()) return;
  ScrDebug(tlMsg, "Another program has the input: closing...");
  Close();
}

// CloseQuery runs first and may ask for the password. FClosePermitted then lets a WM_CLOSE that
// reaches Decide during the call pass, and makes a CloseQuery during the call answer true without
// asking again.
void TScrForm::Close() {
  if (!CloseQuery()) return;
  FClosePermitted = true;
  TForm::Close();
  FClosePermitted = false;
}

// Asks in order: the base form, then whether the saver is full screen, then whether a password is
// required, and finally the password itself; the first that settles it gives the answer.
bool TScrForm::CloseQuery() {
  if (FClosePermitted) return true;
  if (!TForm::CloseQuery()) return false;
  ScrDebug(tlMsg, "CloseQuery");
  if (!FullScreen()) {
    ScrDebug(tlMsg, "Close-query was not full-screen: so, it's fine.");
    return true;
  }
  if (!TestRequirePassword()) {
    ScrDebug(tlMsg, "Close-query doesn't require password: so, it's fine.");
    return true;
  }
  if (VerifyPassword()) {
    ScrDebug(tlMsg, "Close-query checked password, and it was okay.");
    return true;
  }
  ScrDebug(tlMsg, "Close-query checked passwords and it wasn't okay. So, cancel.");
  return false;
}

// Under rpNormal the form never asks on NT platforms; elsewhere it asks once the delay is over and
// the desktop setting turns the password on.
bool TScrForm::TestRequirePassword() {
  if (!CurrentScrControl || Designing()) return false;
  switch (CurrentScrControl->RequirePassword) {
    case rpAlways:
      return true;
    case rpNever:
      return false;
    case rpNormal:
      break;
  }
  if (IsNtPlatform()) return false;
  ScrDebug(tlMsg, "NeedPassword? Checking the timer");
  // The delay is in seconds: with 100, no password is needed for the first 100000 ms after
  // creation or after the last accepted password. Unsigned subtraction keeps the difference right
  // across a wrap of the tick count.
  if (GetTickCount() - FStartTick < FPasswordDelay * 1000) {
    ScrDebug(tlMsg, "Nope, we're within the delay.");
    return false;
  }
  ScrDebug(tlMsg, "NeedPassword?: checking the registry");
  TValueKey key(TValueKey::OpenExisting, "Control Panel\\Desktop");
  // A missing key or value means no password.
  if (!key) {
    ScrDebug(tlMsg, "NeedPassword: could not get screensaver reg. key. Aborting");
    return false;
  }
  DWORD usePassword = 0;
  if (!key.ReadRaw4("ScreenSaveUsePassword", usePassword)) {
    ScrDebug(tlMsg, "NeedPassword: failed to get 'usepw' value from registry. Aborting");
    return false;
  }
  if (usePassword != 0) {
    ScrDebug(tlMsg, "NeedPassword: yes, we do need the password");
    return true;
  }
  ScrDebug(tlMsg, "NeedPassword: no, we don't need the password");
  return false;
}

bool TScrForm::VerifyPassword() {
  ScrBeginDialog();
  bool accepted = DoVerifyPasswordDialog();
  ScrEndDialog();
  return accepted;
}

bool TScrForm::DoVerifyPasswordDialog() {
  // Without a controller or at design time there is nothing to check, and the password counts as
  // accepted.
  if (!CurrentScrControl || Designing()) return true;
  bool accepted = CurrentScrControl->VerifyPassword(this);
  // A correct password restarts the delay, so a dismissal within it needs none.
  if (accepted) FStartTick = GetTickCount();
  return accepted;
}

void TScrForm::ActiveConfig() {
  ScrBeginDialog();
  DoActiveConfigDialog();
  ScrEndDialog();
}

void TScrForm::DoActiveConfigDialog() {
  if (CurrentScrControl && !Designing()) CurrentScrControl->ExecuteActiveConfig(this, -1, -1);
}

void TScrForm::ScrBeginDialog() {
  // FInDialog turns off full-screen dismissal and cursor hiding while the dialog is up.
  FInDialog = true;
  // Raises the display count that ScrEndDialog lowers again, so the two calls must pair.
  ShowCursor(TRUE);
  if (OnScrBeginDialog) OnScrBeginDialog(this);
}

void TScrForm::ScrEndDialog() {
  FInDialog = false;
  ShowCursor(FALSE);
  // The origin is taken anew so that the mouse's travel during the dialog does not close the
  // saver.
  TakeMouseOrigin();
  if (OnScrEndDialog) OnScrEndDialog(this);
}
