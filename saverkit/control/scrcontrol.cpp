/*
 * Runs a screen-saver process from its command line. Once its form is loaded, the controller posts
 * itself an execute message through its utility window. When that message arrives, or at once if
 * the controller belongs to the application, it gathers the application's prepared role objects
 * into the cache, hooks their destruction and dispatches the parsed mode to the full-screen,
 * preview, configuration or password routine. Each routine asks Try for its roles in a fixed
 * order, and each Try checks the cache slot, then the role event, then the registered class.
 * Previews sit in pooled proxies, and a named shared section keeps one regular configuration
 * dialog per program file across processes.
 */
#include "saverkit/control/scrcontrol.h"

#include "saverkit/control/proxy.h"
#include "saverkit/control/scrform.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/scrdialog.h"
#include "saverkit/settings/scrregistry.h"
#include "saverkit/settings/scrsettings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Window class of the utility window that receives the posted SCR_EXECUTE message.
constexpr const char* kControlWindowClass = "TScrControlWindow";

// Used only in diagnostic texts; a component without an owner gives an empty name.
std::string OwnerName(const TComponent* component) {
  return component->Owner() ? component->Owner()->Name() : std::string();
}

using THandler = void (TScrControl::*)(TObject*);
// The destroy handler of each cache slot, in slot order.
constexpr THandler kCheapHandlers[TScrControl::kCacheSlots] = {
    &TScrControl::CheapSaverDestroy,         &TScrControl::CheapSFullDestroy,
    &TScrControl::CheapSPreviewDestroy,      &TScrControl::CheapSPMainDestroy,
    &TScrControl::CheapSPConfigDestroy,      &TScrControl::CheapConfigDestroy,
    &TScrControl::CheapCRegularDestroy,      &TScrControl::CheapCActiveDestroy,
    &TScrControl::CheapAboutDestroy,         &TScrControl::CheapPasswordChangeDestroy,
    &TScrControl::CheapPasswordVerifyDestroy};

// Hides the application's own window before a modal form is shown over another program's window;
// does nothing when there is no application or handle.
void HideApplicationWindow() {
  if (Application && Application->Handle()) ShowWindow(Application->Handle(), SW_HIDE);
}

// Shows the form modally over a window that may belong to another program.
// The window is disabled meanwhile only when it was enabled, and enabled again
// as soon as the form closes, before the form is hidden: activation then
// returns to it.
TModalResult ShowModalOver(TForm* form, HWND parent) {
  // Remembers whether this call did the disabling, so a parent that was already disabled is left
  // disabled afterwards.
  bool disabled = parent && IsWindowEnabled(parent);
  if (disabled) EnableWindow(parent, FALSE);
  // The flag is cleared so that the enable on close and the enable after ShowModal returns do not
  // enable twice.
  auto enable = [&] {
    if (disabled && IsWindow(parent)) EnableWindow(parent, TRUE);
    disabled = false;
  };
  TCloseEvent saved = form->OnClose;
  // The form's own close handler runs first and may set caNone; the parent is re-enabled only when
  // the close really proceeds.
  form->OnClose = [&](TObject* sender, TCloseAction& action) {
    if (saved) saved(sender, action);
    if (action != caNone) enable();
  };
  TModalResult result = mrNone;
  try {
    result = form->ShowModal();
  } catch (...) {
    form->OnClose = saved;
    enable();
    throw;
  }
  // Restored here because the lambda captures locals of this call and must not outlive it.
  form->OnClose = saved;
  enable();
  return result;
}

// The configuration dialog of this program file that is open, as every
// process of the program can see it: a small named section holds its window.
// The first process to open a dialog creates the section; it goes when the
// last process that holds it ends.
class TOpenDialog {
 public:
  // The section name comes from the program's full path. For example, C:\Saver\My.scr gives
  // ScrConfigDialog:c:/saver/my.scr, so every copy started from the same file shares one section.
  TOpenDialog() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Names of kernel objects take no backslash; case does not tell files apart.
    std::string name = "ScrConfigDialog:";
    for (const char* c = path; *c; ++c)
      name += *c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // The section holds a single 64-bit value, the published dialog handle, which is zero until a
    // dialog is published.
    FSection = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  sizeof(std::uint64_t), name.c_str());
    // Only a process that found the section already there asks Other; the first one never waits.
    FExisted = FSection && GetLastError() == ERROR_ALREADY_EXISTS;
    if (FSection)
      FView = static_cast<volatile std::uint64_t*>(
          MapViewOfFile(FSection, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uint64_t)));
  }
  // The slot is cleared only if it still holds this process's handle, so a later dialog published
  // by another process is not erased.
  ~TOpenDialog() {
    if (FView) {
      if (FPublished && *FView == FPublished) *FView = 0;
      UnmapViewOfFile(const_cast<std::uint64_t*>(FView));
    }
    if (FSection) CloseHandle(FSection);
  }
  TOpenDialog(const TOpenDialog&) = delete;
  TOpenDialog& operator=(const TOpenDialog&) = delete;

  // The dialog another process has open, waiting a little for one that is
  // still being made; null when there is none.
  HWND Other() const {
    // Polls up to 50 times at 100 ms, about five seconds, because the other process may have made
    // the section but not yet published its dialog.
    if (!FExisted || !FView) return nullptr;
    for (int wait = 0; wait < 50; ++wait) {
      auto window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(*FView));
      // IsWindow rejects a handle left behind by a dialog that has since closed; such a handle is
      // treated like an empty slot until the time runs out.
      if (window && IsWindow(window)) return window;
      Sleep(100);
    }
    return nullptr;
  }
  // Does nothing when the view could not be mapped; the dialog then stays invisible to other
  // processes.
  void Publish(HWND window) {
    if (!FView) return;
    FPublished = static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(window));
    *FView = FPublished;
  }

 private:
  HANDLE FSection = nullptr;
  volatile std::uint64_t* FView = nullptr;
  bool FExisted = false;
  std::uint64_t FPublished = 0;
};

// Brings the window to the front, or the box it shows (the About box, a
// message) when there is one.
void BringToFront(HWND window) {
  // A minimised window is restored first, since bringing it forward alone would leave it iconic.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // GetLastActivePopup returns the window itself when it owns no popup; a hidden popup is skipped
  // in favour of the window.
  HWND popup = GetLastActivePopup(window);
  SetForegroundWindow(popup && IsWindowVisible(popup) ? popup : window);
}

}  // namespace

// Warns when another controller is already current, then registers the blurb class, hides the main
// form at run time and becomes the current controller.
TScrControl::TScrControl(TComponent* owner) : TComponent(owner) {
  if (CurrentScrControl && !Designing() && Application) {
    Application->MessageBox("Duplicate ScrControl objects found", "Program error", MB_OK);
    std::string text = "This is " + Name() + " on " + OwnerName(this) + "; other is " +
                       CurrentScrControl->Name() + " on " + OwnerName(CurrentScrControl);
    Application->MessageBox(text, "err", MB_OK);
  }

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA known{};
  // The class is registered only once per module. CS_GLOBALCLASS makes it usable for windows whose
  // creator passes this module's instance, as PerformPreview does.
  if (!GetClassInfoA(instance, "VantixBlurb", &known)) {
    WNDCLASSA blurb{};
    blurb.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    blurb.lpfnWndProc = BlurbWndProc;
    blurb.hInstance = instance;
    blurb.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    blurb.lpszClassName = "VantixBlurb";
    if (!RegisterClassA(&blurb))
      MessageBoxA(nullptr, "Failed to register blurb window class", "Error", MB_OK);
  }

  // A saver process shows only its role forms, never the main form on its own.
  if (!Designing() && Application) Application->ShowMainForm = false;
  CurrentScrControl = this;
  TScrMode mode;
  HWND window;
  // CurrentScrMode is set this early so the form's other components can read the mode before
  // execution; a command line that does not parse leaves it as it was.
  if (ParseCommandLine(mode, window)) CurrentScrMode = mode;
}

// Reversing FHookOrder matters. For example, a form cached in slots A then B had its handler h
// saved in A, and the A hook saved in B. Restoring B first and then A leaves h.
TScrControl::~TScrControl() {
  // Cached forms that outlive the controller get their own handlers back; the
  // current controller never outlives the controller itself. A form in
  // several slots was hooked once per slot, each hook saving the one before:
  // undone from the last hook to the first, it ends with its own handler.
  for (auto slot = FHookOrder.rbegin(); slot != FHookOrder.rend(); ++slot)
    if (auto* form = dynamic_cast<TForm*>(FCheap[*slot])) form->OnDestroy = FCheapOnDestroy[*slot];
  if (FWindow) DestroyWindow(FWindow);
  if (CurrentScrControl == this) CurrentScrControl = nullptr;
}

// Starts execution only on the main form or when there is no main form yet; a controller on any
// other form logs an error and ends the run.
void TScrControl::Loaded() {
  TComponent::Loaded();
  SetupDebugging();
  if (Designing() || !AutoExecute) return;
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || main == Owner()) {
    Execute();
    return;
  }
  ScrDebug(tlErr, "ScrControl '" + Name() + " is on form " + OwnerName(this) +
                      "; it must be on the main form " + main->Name() + ".");
  ScrTerminate();
}

// A preview switch (p or l, after an optional - and /) appends to the existing log; every other
// switch starts the log afresh.
void TScrControl::SetupDebugging() {
  if (Designing()) return;
  const char* commandLine = GetCommandLineA();
  bool fresh = true;
  // Without a closing quote the switch is not looked at.
  if (const char* p = CommandLineArguments(commandLine)) {
    if (*p == '-') ++p;
    if (*p == '/') ++p;
    // Previews append to the log of the run that started them.
    if (*p == 'p' || *p == 'P' || *p == 'l' || *p == 'L') fresh = false;
  }
  ScrSetupDebug(LogFile, TraceLevel, fresh, IsDebug);

  // snprintf truncates the header line at 511 characters, so a very long command line is cut in
  // the log.
  std::vector<char> line(512);
  std::snprintf(line.data(), line.size(), "****** NEW RUN STARTED **** %s", commandLine);
  ScrDebug(tlMsg, line.data());
}

// The utility window and the posted message are made at most once. A controller owned by the
// application, or by nothing, executes at once; any other waits for the message, which reaches
// ControlWndProc from the message loop after the form has finished loading.
void TScrControl::Execute() {
  InitialiseRegistry();
  if (!FWindow) FWindow = AllocateUtilityWindow(kControlWindowClass, StdControlWndProc, this);
  if (!FExecutePosted) {
    PostMessageA(FWindow, SCR_MESSAGE, SCR_EXECUTE, 0);
    FExecutePosted = true;
  }
  if (!Owner() || Owner() == Application) ExecuteAfterDelay();
}

LRESULT CALLBACK TScrControl::StdControlWndProc(HWND window, UINT msg, WPARAM wparam,
                                                LPARAM lparam) {
  // The controller is the object attached when the window was allocated; messages before that
  // attachment go to the default procedure.
  auto* control = static_cast<TScrControl*>(UtilityWindowObject(window));
  if (!control) return DefWindowProcA(window, msg, wparam, lparam);
  try {
    // An exception thrown while executing is given to the application's handler instead of
    // crossing the window-procedure boundary.
    return control->ControlWndProc(window, msg, wparam, lparam);
  } catch (const std::exception& error) {
    if (Application) Application->HandleException(error);
  }
  return 0;
}

LRESULT TScrControl::ControlWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  // FExecuted makes the posted message a no-op when Execute already ran ExecuteAfterDelay
  // directly.
  if (msg == SCR_MESSAGE && wparam == SCR_EXECUTE && AutoExecute && !FExecuted) {
    ScrDebug(tlMsg, "ScrControl: delayed cheap execute is about to start");
    ExecuteAfterDelay();
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

// Maps a role to its cache slot; smSettings and smNone have no slot and give -1, which Try turns
// into no cached object.
int TScrControl::SlotOf(TScrMode role) {
  switch (role) {
    case smSaver:
      return csSaver;
    case smSFull:
      return csSFull;
    case smSPreview:
      return csSPreview;
    case smSPMain:
      return csSPMain;
    case smSPConfig:
      return csSPConfig;
    case smConfig:
      return csConfig;
    case smCRegular:
      return csCRegular;
    case smCActive:
      return csCActive;
    case smAbout:
      return csAbout;
    case smPasswordChange:
      return csPasswordChange;
    case smPasswordVerify:
      return csPasswordVerify;
    case smSettings:
    case smNone:
      break;
  }
  return -1;
}

// Indexed directly by the role value, so it must not be called with smNone.
TScrRoleEvent& TScrControl::RoleEvent(TScrMode role) {
  TScrRoleEvent* events[] = {&DoSaver,  &DoSFull,  &DoSPreview,       &DoSPConfig,
                             &DoSPMain, &DoConfig, &DoCRegular,       &DoCActive,
                             &DoAbout,  &DoExtras, &DoPasswordChange, &DoPasswordVerify};
  return *events[role];
}

// Saves the form's current OnDestroy for this slot, then installs the slot's handler. A non-form
// object in the slot stays cached but is not hooked.
void TScrControl::HookSlot(TCacheSlot slot) {
  auto* form = dynamic_cast<TForm*>(FCheap[slot]);
  if (!form) return;
  FCheapOnDestroy[slot] = form->OnDestroy;
  // A slot hooked more than once appears more than once here; the destructor undoes each entry.
  FHookOrder.push_back(slot);
  THandler handler = kCheapHandlers[slot];
  form->OnDestroy = [this, handler](TObject* sender) { (this->*handler)(sender); };
}

void TScrControl::CacheAndHook(TCacheSlot slot, TObject* object) {
  FCheap[slot] = object;
  HookSlot(slot);
}

// Collects the application's TScrBase components into the slots of their Purpose; a later
// component with the same Purpose replaces the earlier one in the slot.
void TScrControl::ExecuteAfterDelay() {
  if (Application) {
    for (int i = 0; i < Application->ComponentCount(); ++i) {
      auto* base = dynamic_cast<TScrBase*>(Application->Components(i));
      if (!base) continue;
      int slot = SlotOf(base->Purpose);
      if (slot < 0) continue;
      bool saverRole = base->Purpose <= smSPMain;
      // A component of the wrong kind for its role yields null from dynamic_cast, which clears the
      // slot.
      FCheap[slot] = saverRole ? static_cast<TObject*>(dynamic_cast<TScrForm*>(base))
                               : static_cast<TObject*>(dynamic_cast<TScrDialog*>(base));
    }
  }
  // Hooks every filled slot, including slots filled before this call; CacheAndHook adds later
  // slots as the routines cache new objects.
  for (int slot = 0; slot < kCacheSlots; ++slot)
    if (FCheap[slot]) HookSlot(static_cast<TCacheSlot>(slot));
  FExecuted = true;
  RealExecute();
}

// Only smSFull, smSPMain, smCRegular and smPasswordChange are run as a process mode here; any
// other parsed mode ends the run as an error.
void TScrControl::RealExecute() {
  FStarted = true;
  StopAppWindowFromAppearingOnTaskbar();
  TScrMode mode;
  HWND window;
  if (!ParseCommandLine(mode, window)) {
    ScrTerminate();
    return;
  }
  CurrentScrMode = mode;
  CurrentScrControl = this;
  // A monitor preview requested before execution is created now, once, ahead of the mode's own
  // routine.
  if (FPendingMonitor) {
    TWinControl* monitor = FPendingMonitor;
    FPendingMonitor = nullptr;
    CreateMonitorPreview(monitor);
  }
  switch (mode) {
    case smSFull:
      PerformFull();
      break;
    case smSPMain:
      PerformPreview(window, true);
      break;
    case smCRegular:
      PerformConfig(window, false, 0, 0);
      break;
    case smPasswordChange:
      PerformChangePassword(window);
      break;
    default:
      ScrDebug(tlErr, "Command line gave odd result");
      ScrTerminate();
      break;
  }
}

// Returns false without looking when result is already set, so a chain of Try calls keeps the
// first object found. A cached object is skipped while FInUse; the event is used only when it is
// set, and the class only when there is no event.
bool TScrControl::PerformInOrder(TObject*& result, TObject* cached, const TScrRoleEvent& event,
                                 TComponentClass classRef, TExecutionStrategy& strategy) {
  if (result) return false;
  result = cached;
  if (auto* base = dynamic_cast<TScrBase*>(result); base && base->FInUse) result = nullptr;
  if (result) {
    strategy = esCheap;
  } else if (event) {
    event(Application, result);
    // A handler that leaves NewObj empty does not change strategy, and the class is not tried
    // after a declining event.
    if (result) strategy = esEvent;
  } else if (classRef) {
    result = classRef(Application);
    strategy = esClass;
  }
  return result != nullptr;
}

// For example, Try(smAbout, ...) passes FCheap[csAbout], DoAbout and FClassRef[smAbout]; a role
// without a slot passes no cached object.
bool TScrControl::Try(TScrMode role, TObject*& result, TExecutionStrategy& strategy) {
  int slot = SlotOf(role);
  return PerformInOrder(result, slot < 0 ? nullptr : FCheap[slot], RoleEvent(role), FClassRef[role],
                        strategy);
}

// The full-screen role is tried before the generic saver role; only a TScrForm can run full
// screen.
void TScrControl::PerformFull() {
  ScrDebug(tlMsg, "Perform full");
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  Try(smSFull, object, strategy);
  Try(smSaver, object, strategy);
  if (!object) {
    ScrDebug(tlErr, "Didn't have anything to create a full-screen saver");
    ScrTerminate();
    return;
  }
  auto* form = dynamic_cast<TScrForm*>(object);
  if (!form) {
    // An object of the wrong kind is deleted here, whether it came from the cache, the event or
    // the class.
    delete object;
    ScrDebug(tlErr, "Full-saver class doesn't descend from TScrForm");
    ScrTerminate();
    return;
  }
  // The first full-screen form becomes the current one and fills the empty full-screen slot, so a
  // later request finds it cached.
  if (!CurrentScrFull) CurrentScrFull = form;
  if (!FCheap[csSFull]) CacheAndHook(csSFull, form);
  form->FInUse = true;
  form->FRunMode = smSFull;
  // In debug runs the form keeps its border and size.
  if (!IsDebug) {
    form->SetBorderStyle(bsNone);
    // The whole virtual screen: every monitor, those left of or above the
    // primary one included, and the holes between monitors of different sizes.
    form->SetBounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  }
  // The form's own close handler is kept so SFullOnClose can call it and put it back.
  FSavedOnClose = form->OnClose;
  form->OnClose = [this](TObject* sender, TCloseAction& action) { SFullOnClose(sender, action); };
  // Full screen has no host window: the form becomes top level.
  form->SetParentWindow(nullptr);
  // The system is told a saver is running, and told again it has stopped when the form closes.
  if (!IsDebug) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
  form->Show();
}

// Chains the form's own handler, restores it, releases the form and ends the run after every
// full-screen close.
void TScrControl::SFullOnClose(TObject* Sender, TCloseAction& Action) {
  auto* form = dynamic_cast<TScrForm*>(Sender);
  TCloseEvent saved = FSavedOnClose;
  if (saved) saved(Sender, Action);
  if (form) {
    form->OnClose = saved;
    form->FInUse = false;
  }
  FSavedOnClose = nullptr;
  if (CurrentScrFull == form) CurrentScrFull = nullptr;
  if (!IsDebug) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  ScrTerminate();
}

// Roles are tried most specific first: the main or configuration preview, then the generic
// preview, then the saver. Because Try reports success only for the role that supplied the object,
// found ends up as that role.
void TScrControl::PerformPreview(HWND parent, bool main) {
  ScrDebug(tlMsg, main ? "Perform main preview" : "Preform config preview");
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  TScrMode found = smNone;
  for (TScrMode role : {main ? smSPMain : smSPConfig, smSPreview, smSaver})
    if (Try(role, object, strategy)) found = role;
  auto* form = dynamic_cast<TScrForm*>(object);
  if (object && !form) {
    delete object;
    ScrDebug(tlErr, "Preview class doesn't descend from TScrForm");
    ScrTerminate();
    return;
  }
  bool real = form != nullptr;
  // Only a cached form can be replaced by the placeholder; a form from an event or a class is
  // always shown.
  if (real && strategy == esCheap) {
    // The placeholder is used when a full-screen run has no full-screen form of its own and the
    // cached form came through the saver role, or when a main-preview run asks for a configuration
    // preview with no main-preview form cached and the cached form came through the preview or
    // saver role.
    bool fullWithoutOwnForm = CurrentScrMode == smSFull && !FCheap[csSFull] && found == smSaver;
    bool configInsideMain = CurrentScrMode == smSPMain && !main && !FCheap[csSPMain] &&
                            (found == smSPreview || found == smSaver);
    real = !fullWithoutOwnForm && !configInsideMain;
  }
  if (!real) {
    ScrDebug(tlMsg, "Given preview a dummy.");
    // The placeholder sits in a proxy too, so that the run ends with its host
    // as it does with a saver form.
    TProxy* proxy = PlaceProxy(parent, main);
    // Falls back to the host itself when the proxy has no window; the blurb is sized to that
    // window's client area.
    HWND inside = proxy->FProxyWindow ? proxy->FProxyWindow : parent;
    RECT client{};
    GetClientRect(inside, &client);
    CreateWindowExA(0, "VantixBlurb", "Blurb", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                    client.bottom, inside, nullptr, GetModuleHandleA(nullptr), nullptr);
    return;
  }
  if (main) {
    // A configuration preview becomes current only outside a main-preview run; a main preview
    // always may.
    if (!CurrentScrPreview) CurrentScrPreview = form;
    if (!FCheap[csSPMain]) {
      CacheAndHook(csSPMain, form);
      ScrDebug(tlMsg, "Main preview created and cached");
    } else {
      ScrDebug(tlMsg, "Main preview created");
    }
  } else {
    if (!CurrentScrPreview && CurrentScrMode != smSPMain) CurrentScrPreview = form;
    if (!FCheap[csSPConfig]) {
      CacheAndHook(csSPConfig, form);
      ScrDebug(tlMsg, "Config preview created and cached");
    } else {
      ScrDebug(tlMsg, "Config preview created");
    }
  }

  // The proxy is placed before the form is parented, because the form goes inside the proxy's
  // window.
  TProxy* proxy = PlaceProxy(parent, main);

  form->FInUse = true;
  form->FRunMode = main ? smSPMain : smSPConfig;
  form->SetParentWindow(proxy->FProxyWindow);
  form->SetBorderStyle(bsNone);
  RECT client{};
  // Sized from the host's client area, which the proxy window also covers.
  GetClientRect(parent, &client);
  form->SetBounds(0, 0, client.right, client.bottom);
  ScrDebug(tlMsg, "Preview is hooked in to proxy; about to show it.");
  form->Show();
}

// Pooled proxies are reused in the order DetachPreview returned them. A new proxy is owned by the
// controller, and each placement replaces the proxy's destroy handler with the main or the
// configuration one.
TProxy* TScrControl::PlaceProxy(HWND parent, bool main) {
  TProxy* proxy;
  if (!FProxyPool.empty()) {
    proxy = FProxyPool.front();
    FProxyPool.pop_front();
  } else {
    proxy = new TProxy(this);
  }
  if (main)
    proxy->OnPxDestroy = [this](TProxy* owner, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
      SPMainProxyOnDestroy(owner, hwnd, msg, wp, lp);
    };
  else
    proxy->OnPxDestroy = [this](TProxy* owner, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
      SPConfigProxyOnDestroy(owner, hwnd, msg, wp, lp);
    };
  // ChangeParentHwnd first destroys the proxy's previous window quietly, so a reused proxy does
  // not report its old host.
  proxy->ChangeParentHwnd(parent);
  return proxy;
}

// Releases the preview form found inside the proxy window, then returns the proxy to the pool
// whether or not a form was found.
void TScrControl::DetachPreview(TProxy* proxy) {
  // The proxy's child may have been put there by anyone: the form is taken
  // only from a window of this process that the forms layer knows.
  HWND child = proxy->FProxyWindow ? GetWindow(proxy->FProxyWindow, GW_CHILD) : nullptr;
  DWORD process = 0;
  if (child) GetWindowThreadProcessId(child, &process);
  TWinControl* control =
      child && process == GetCurrentProcessId() ? TWinControl::FromHandle(child) : nullptr;
  if (auto* form = dynamic_cast<TScrForm*>(control)) {
    form->Hide();
    form->FInUse = false;
    // The form leaves the proxy window before the proxy window itself is destroyed.
    form->SetParentWindow(nullptr);
    if (CurrentScrPreview == form) CurrentScrPreview = nullptr;
  }
  FProxyPool.push_front(proxy);
}

// A configuration preview's host may close while the run goes on; only the form and proxy are
// released.
void TScrControl::SPConfigProxyOnDestroy(TProxy* Owner, HWND, UINT, WPARAM, LPARAM) {
  DetachPreview(Owner);
}

// The main preview's host going away ends the whole run.
void TScrControl::SPMainProxyOnDestroy(TProxy* Owner, HWND, UINT, WPARAM, LPARAM) {
  ScrDebug(tlMsg, "Main preview proxy has signalled a Destroy: terminating...");
  DetachPreview(Owner);
  ScrTerminate();
}

// A regular dialog ends the run when it closes; an active dialog returns to its caller and keeps
// its place for next time.
void TScrControl::PerformConfig(HWND parent, bool active, int x, int y) {
  ScrDebug(tlMsg, std::string("Perform Config") + (active ? "(active)" : "(regular)"));
  // One regular dialog for the program: a second start shows the open one.
  std::unique_ptr<TOpenDialog> openDialog;
  if (!active) {
    openDialog = std::make_unique<TOpenDialog>();
    if (HWND other = openDialog->Other()) {
      ScrDebug(tlMsg, "A configuration dialog is open already: brought to the front");
      BringToFront(other);
      ScrTerminate();
      return;
    }
  }
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  TScrMode first = active ? smCActive : smCRegular;
  Try(first, object, strategy);
  // The specific role (active or regular) is tried before the generic configuration role.
  Try(smConfig, object, strategy);
  if (!object) {
    MessageBoxA(parent, "This screen saver has no settings to configure", "Screen saver", MB_OK);
    // An active request returns to the saver that made it instead of ending the run.
    if (!active) ScrTerminate();
    return;
  }
  auto* dialog = dynamic_cast<TScrDialog*>(object);
  if (!dialog) {
    delete object;
    ScrDebug(tlErr, "Config class doesn't descend from TScrDialog");
    ScrTerminate();
    return;
  }
  // The bitmap is loaded only to check that the resources are present, and is deleted at once.
  HBITMAP monitor = LoadBitmapA(GetModuleHandleA(nullptr), "SCRMONITOR");
  if (!monitor) {
    ScrDebug(tlErr, "You must add the REGSCR.RES resources to your project.");
    ScrTerminate();
    return;
  }
  DeleteObject(monitor);

  dialog->FInUse = true;
  if (!CurrentScrConfig) CurrentScrConfig = dialog;
  TCacheSlot slot = active ? csCActive : csCRegular;
  if (!FCheap[slot]) CacheAndHook(slot, dialog);

  if (active) {
    dialog->SetPosition(poDesigned);
    // (-1, -1) asks for the last remembered place; if none is remembered yet, the designed
    // position is kept.
    if (x == -1 && y == -1) {
      if (FActiveConfigPos.x != -1 && FActiveConfigPos.y != -1)
        dialog->SetBounds(FActiveConfigPos.x, FActiveConfigPos.y, dialog->Width(),
                          dialog->Height());
    } else {
      int width = dialog->Width();
      int height = dialog->Height();
      // The dialog is centred on (x, y), then kept on the primary screen. For example, a 400×300
      // dialog at (100, 1000) on 1920×1080 gives left -100, top 850; top is pulled to 780 and left
      // to 0.
      int left = x - width / 2;
      int top = y - height / 2;
      int screenWidth = GetSystemMetrics(SM_CXSCREEN);
      int screenHeight = GetSystemMetrics(SM_CYSCREEN);
      if (left + width > screenWidth) left = screenWidth - width;
      if (top + height > screenHeight) top = screenHeight - height;
      if (left < 0) left = 0;
      if (top < 0) top = 0;
      dialog->SetBounds(left, top, width, height);
    }
    dialog->SetParentWindow(parent);
    HideApplicationWindow();
    dialog->ShowModal();
    // Remembered for the next active request that passes (-1, -1).
    FActiveConfigPos = POINT{dialog->Left(), dialog->Top()};
    dialog->FInUse = false;
  } else {
    dialog->SetPosition(poDefaultPosOnly);
    if (parent) dialog->SetParentWindow(parent);
    HideApplicationWindow();
    // Published before the dialog is shown, so a second start finds it while it is open.
    openDialog->Publish(dialog->Handle());
    ShowModalOver(dialog, parent);
    // Detached from the host after the modal loop so the dialog does not stay a child of a window
    // that may go away.
    dialog->SetParentWindow(nullptr);
    dialog->FInUse = false;
  }
  if (CurrentScrConfig == dialog) CurrentScrConfig = nullptr;
  if (!active) ScrTerminate();
}

// Tries an event or class form first; otherwise a saver that never asks for a password says so,
// and any other uses the built-in dialog. Every path ends the run.
void TScrControl::PerformChangePassword(HWND parent) {
  ScrDebug(tlMsg, "Perform Change Password");
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  Try(smPasswordChange, object, strategy);
  if (auto* form = dynamic_cast<TForm*>(object)) {
    if (!FCheap[csPasswordChange]) CacheAndHook(csPasswordChange, form);
    form->SetParentWindow(parent);
    HideApplicationWindow();
    ShowModalOver(form, parent);
  } else if (RequirePassword == rpNever) {
    MessageBoxA(parent, "This screen saver does not use a password", "Screen saver", MB_OK);
  } else {
    DefaultChangePasswordDialog(parent);
  }
  ScrTerminate();
}

// Only mrOk counts as a verified password; without a form the built-in dialog decides.
bool TScrControl::PerformVerifyPassword(HWND parent) {
  ScrDebug(tlMsg, "Perform verify password");
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  Try(smPasswordVerify, object, strategy);
  auto* form = dynamic_cast<TForm*>(object);
  if (!form) return DefaultVerifyPasswordDialog(parent);
  if (!FCheap[csPasswordVerify]) CacheAndHook(csPasswordVerify, form);
  form->SetParentWindow(parent);
  HideApplicationWindow();
  ScrDebug(tlMsg, "About to vp->ShowModal");
  TModalResult result = form->ShowModal();
  ScrDebug(tlMsg, "Done vp->ShowModal");
  return result == mrOk;
}

// Returns the form's modal result, or the built-in About dialog's result when no form is
// available.
int TScrControl::PerformAbout(HWND parent) {
  ScrDebug(tlMsg, "Perform about dialog");
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  Try(smAbout, object, strategy);
  auto* form = dynamic_cast<TForm*>(object);
  if (!form) return DefaultAboutDialog(parent);
  if (!FCheap[csAbout]) CacheAndHook(csAbout, form);
  form->SetParentWindow(parent);
  return form->ShowModal();
}

// Extra settings have no cache slot: every call creates a new object through DoExtras or the
// registered class, and the caller gets it with its settings attached.
TScrExtraSettings* TScrControl::PerformExtras(TScrSettings* settings) {
  TObject* object = nullptr;
  TExecutionStrategy strategy = esCheap;
  PerformInOrder(object, nullptr, DoExtras, FClassRef[smSettings], strategy);
  auto* extras = dynamic_cast<TScrExtraSettings*>(object);
  if (extras) {
    ScrDebug(tlMsg, "Perform extra settings");
    extras->FSettings = settings;
  }
  return extras;
}

// Before the first execution the request is only stored; RealExecute creates it later, and a
// second early request replaces the first.
void TScrControl::CreateMonitorPreview(TWinControl* monitor) {
  if (!FExecuted) {
    FPendingMonitor = monitor;
    return;
  }
  HWND window = monitor->Handle();
  // The preview goes into the monitor control's first child window when it has one.
  HWND child = GetWindow(window, GW_CHILD);
  PerformPreview(child ? child : window, false);
}

void TScrControl::ExecuteActiveConfig(TForm* form, int x, int y) {
  PerformConfig(form->Handle(), true, x, y);
}

bool TScrControl::VerifyPassword(TForm* form) { return PerformVerifyPassword(form->Handle()); }

int TScrControl::ExecuteAboutDialog(TForm* form) { return PerformAbout(form->Handle()); }

TScrExtraSettings* TScrControl::CreateExtras(TScrSettings* settings) {
  return PerformExtras(settings);
}

// The classes are used only when no cached object or role event supplies the role.
void TScrControl::ExecuteCN(TComponentClass saverClass, TComponentClass configClass,
                            TComponentClass extrasClass) {
  FClassRef[smSaver] = saverClass;
  FClassRef[smConfig] = configClass;
  FClassRef[smSettings] = extrasClass;
  Execute();
}

// The slot is cleared before the form's own handler runs, so nothing reached from that handler
// finds the dying form cached.
void TScrControl::CheapDestroy(TCacheSlot slot, TObject* Sender) {
  FCheap[slot] = nullptr;
  TNotifyEvent saved = FCheapOnDestroy[slot];
  if (saved) saved(Sender);
}

void TScrControl::CheapSaverDestroy(TObject* Sender) { CheapDestroy(csSaver, Sender); }
void TScrControl::CheapSFullDestroy(TObject* Sender) { CheapDestroy(csSFull, Sender); }
void TScrControl::CheapSPreviewDestroy(TObject* Sender) { CheapDestroy(csSPreview, Sender); }
void TScrControl::CheapSPMainDestroy(TObject* Sender) { CheapDestroy(csSPMain, Sender); }
void TScrControl::CheapSPConfigDestroy(TObject* Sender) { CheapDestroy(csSPConfig, Sender); }
void TScrControl::CheapConfigDestroy(TObject* Sender) { CheapDestroy(csConfig, Sender); }
void TScrControl::CheapCRegularDestroy(TObject* Sender) { CheapDestroy(csCRegular, Sender); }
void TScrControl::CheapCActiveDestroy(TObject* Sender) { CheapDestroy(csCActive, Sender); }
void TScrControl::CheapAboutDestroy(TObject* Sender) { CheapDestroy(csAbout, Sender); }
void TScrControl::CheapPasswordChangeDestroy(TObject* Sender) {
  CheapDestroy(csPasswordChange, Sender);
}
void TScrControl::CheapPasswordVerifyDestroy(TObject* Sender) {
  CheapDestroy(csPasswordVerify, Sender);
}
