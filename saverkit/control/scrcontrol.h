// TScrControl, the component that runs a screen-saver process. It sits on the
// application's main form; once that form is loaded it reads the command line
// and, from the message loop, performs the run mode: it obtains the role's
// object (an application form made in advance, the role event, or a registered
// class), places and shows it, and ends the run where the mode says. One per
// process; it becomes the current controller when constructed. It owns its
// utility window and its preview proxies. User-interface thread only.
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrmode.h"
#include "saverkit/settings/scrtypes.h"

#include <array>
#include <functional>
#include <list>
#include <string>
#include <vector>

class TProxy;
class TScrSettings;
class TScrExtraSettings;

// A role event: a handler that wants to supply the role's object creates it
// (choosing its owner) and stores it in NewObj; leaving NewObj empty declines.
using TScrRoleEvent = std::function<void(TComponent* Owner, TObject*& NewObj)>;

// Where a role object came from.
enum TExecutionStrategy { esCheap, esEvent, esClass };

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
  TRequirePassword RequirePassword = rpNormal;

  // The twelve role events, in the order of TScrMode.
  TScrRoleEvent DoSaver, DoSFull, DoSPreview, DoSPConfig, DoSPMain, DoConfig, DoCRegular, DoCActive,
      DoAbout, DoExtras, DoPasswordChange, DoPasswordVerify;

  // Execution has begun (read by the settings component).
  bool FStarted = false;

  void Loaded() override;

  virtual LRESULT ControlWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  virtual void ExecuteAfterDelay();
  virtual void RealExecute();
  virtual void PerformFull();
  virtual void PerformPreview(HWND parent, bool main);
  virtual void PerformConfig(HWND parent, bool active, int x, int y);
  virtual void PerformChangePassword(HWND parent);
  virtual bool PerformVerifyPassword(HWND parent);
  virtual int PerformAbout(HWND parent);
  virtual TScrExtraSettings* PerformExtras(TScrSettings* settings);
  virtual void SFullOnClose(TObject* Sender, TCloseAction& Action);
  virtual void SPMainProxyOnDestroy(TProxy* Owner, HWND hwnd, UINT msg, WPARAM wParam,
                                    LPARAM lParam);
  virtual void SPConfigProxyOnDestroy(TProxy* Owner, HWND hwnd, UINT msg, WPARAM wParam,
                                      LPARAM lParam);
  virtual void CheapSaverDestroy(TObject* Sender);
  virtual void CheapSFullDestroy(TObject* Sender);
  virtual void CheapSPreviewDestroy(TObject* Sender);
  virtual void CheapSPMainDestroy(TObject* Sender);
  virtual void CheapSPConfigDestroy(TObject* Sender);
  virtual void CheapConfigDestroy(TObject* Sender);
  virtual void CheapCRegularDestroy(TObject* Sender);
  virtual void CheapCActiveDestroy(TObject* Sender);
  virtual void CheapAboutDestroy(TObject* Sender);
  virtual void CheapPasswordChangeDestroy(TObject* Sender);
  virtual void CheapPasswordVerifyDestroy(TObject* Sender);
  // Hands the log settings to the log and records the start of the run.
  virtual void SetupDebugging();
  virtual void CreateMonitorPreview(TWinControl* monitor);
  virtual void ExecuteActiveConfig(TForm* form, int x, int y);
  virtual bool VerifyPassword(TForm* form);
  virtual int ExecuteAboutDialog(TForm* form);
  virtual TScrExtraSettings* CreateExtras(TScrSettings* settings);
  // Registers the classes of the saver, configuration and extra-settings roles.
  virtual void ExecuteCN(TComponentClass saverClass, TComponentClass configClass,
                         TComponentClass extrasClass);
  virtual void Execute();

  bool PerformInOrder(TObject*& result, TObject* cached, const TScrRoleEvent& event,
                      TComponentClass classRef, TExecutionStrategy& strategy);

  // The cheap-object cache: one slot per role that has one.
  enum TCacheSlot {
    csSaver,
    csSFull,
    csSPreview,
    csSPMain,
    csSPConfig,
    csConfig,
    csCRegular,
    csCActive,
    csAbout,
    csPasswordChange,
    csPasswordVerify,
    kCacheSlots
  };
  TObject* Cheap(TCacheSlot slot) const { return FCheap[slot]; }
  POINT ActiveConfigPos() const { return FActiveConfigPos; }
  HWND UtilityWindow() const { return FWindow; }

 private:
  static LRESULT CALLBACK StdControlWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  static int SlotOf(TScrMode role);
  TScrRoleEvent& RoleEvent(TScrMode role);
  // One source of one role: its cache slot, its event, its class.
  bool Try(TScrMode role, TObject*& result, TExecutionStrategy& strategy);
  void CacheAndHook(TCacheSlot slot, TObject* object);
  void CheapDestroy(TCacheSlot slot, TObject* Sender);
  void DetachPreview(TProxy* proxy);
  // A proxy from the pool (or a new one) placed in the host, reporting the
  // host's end as a main or a configuration preview.
  TProxy* PlaceProxy(HWND parent, bool main);
  void HookSlot(TCacheSlot slot);

  HWND FWindow = nullptr;
  std::list<TProxy*> FProxyPool;
  TWinControl* FPendingMonitor = nullptr;
  bool FExecuted = false;
  bool FExecutePosted = false;
  POINT FActiveConfigPos{-1, -1};
  std::array<TComponentClass, smNone> FClassRef{};
  TCloseEvent FSavedOnClose;
  std::array<TObject*, kCacheSlots> FCheap{};
  std::array<TNotifyEvent, kCacheSlots> FCheapOnDestroy{};
  // The slots in the order they were hooked, to unhook them in reverse.
  std::vector<TCacheSlot> FHookOrder;
};
