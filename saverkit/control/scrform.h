// The bases of every form the framework hands out for a role. TScrBase carries
// the role (Purpose) and the in-use marker; TScrForm is the base of every saver
// form and implements the full-screen rules: hidden cursor, which input closes
// the saver or opens active configuration, refusing outside close requests,
// and the password check before closing. User-interface thread only.
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrmessages.h"
#include "saverkit/control/scrmode.h"

#include <cstdint>
#include <memory>

class TScrSettings;

class TScrBase : public TForm {
 public:
  explicit TScrBase(TComponent* owner);

  // The role for which the controller may take this form from the
  // application's forms.
  TScrMode Purpose = smSaver;
  // The form serves a role now and must not be handed out again.
  bool FInUse = false;

  // A window to own the form's window when it is created (for application code).
  virtual void SetCreationParent(HWND window);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  HWND FCreationParent = nullptr;
  bool FHasCreationParent = false;
};

enum TScrFormAction : std::uint8_t { saNone, saClose, saActiveConfig };

class TScrForm : public TScrBase {
 public:
  explicit TScrForm(TComponent* owner);
  ~TScrForm() override;

  TNotifyEvent OnScrBeginDialog;
  TNotifyEvent OnScrEndDialog;

  // The role the form plays now: smSFull, smSPMain, smSPConfig, or smSaver.
  TScrMode FRunMode = smSaver;

  void WndProc(TMessage& message) override;

  virtual void ScrReadGeneralRegistry();
  virtual void ActiveConfig();
  // Lets descendants react to input after the form has handled it.
  virtual void ScrAction(TMessage& message);
  // The saver's own close and its close query, which asks for the password
  // when one is required. They stand beside the form's Close and CloseQuery.
  virtual bool CloseQuery();
  virtual void Close();
  virtual bool TestRequirePassword();
  virtual bool VerifyPassword();
  virtual bool DoVerifyPasswordDialog();
  virtual void DoActiveConfigDialog();
  virtual void ScrBeginDialog();
  virtual void ScrEndDialog();
  // A configuration dialog's settings changed (code 1: new values in the
  // settings object; code 3: new values in the registry).
  virtual void NotifyChange(TScrSettings* settings, std::uint32_t code, void* data);

  // What the dismissal rules read; exposed for tests and descendants.
  DWORD PasswordDelay() const { return FPasswordDelay; }
  DWORD MouseThreshold() const { return FMouseThreshold; }
  bool Mute() const { return FMute; }
  bool ActiveConfigEnabled() const { return FActiveConfigEnabled; }
  bool InDialog() const { return FInDialog; }

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  bool FullScreen() const { return FRunMode == smSFull; }
  bool InputEnabled() const;
  bool Debug() const;
  void Decide(TMessage& message, bool& passOn);
  void ApplyControllerLimits();
  void TakeMouseOrigin();
  bool MouseMovedBeyondThreshold();
  // After the form lost activation: a full-screen saver whose input has gone
  // to another program, with no dialog of its own open, closes.
  void CloseIfOthersHaveTheInput();

  bool FClosePermitted = false;
  bool FInDialog = false;
  bool FInWndProc = false;
  // Cleared by the destructor; WndProc holds on to it to learn whether the
  // form was deleted while it handled a message.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  POINT FMouseOrigin{0, 0};
  bool FHasMouseOrigin = false;
  // One look after a change of activation, however many messages it sent.
  bool FDeactivationPosted = false;
  DWORD FStartTick = 0;
  DWORD FPasswordDelay = 0;
  DWORD FMouseThreshold = 0;
  bool FMute = false;
  bool FActiveConfigEnabled = false;
  TScrFormAction FPendingAction = saNone;
};
