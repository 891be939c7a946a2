/*
 * Forms, keyboard navigation and the application's message loop. A TForm builds its window from
 * its border style and position, scales itself to the monitor's DPI when its window is created and
 * when the monitor's DPI changes, and fits into the work area before it shows.
 * TApplication::ProcessMessage takes each queued message and, for a form with DialogKeys, offers
 * key messages to TForm::DialogKey before translating and dispatching them; DialogKey handles Tab,
 * the arrow keys in radio groups, Enter, Escape and mnemonics. ShowModal runs its own loop over
 * HandleMessage until a modal result is set, and a released form is deleted from a posted message
 * once the current handler has returned.
 */
#include "forms/forms.h"

#include "forms/comctrls.h"
#include "forms/stdctrls.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>
#include <vector>

// Set by the TApplication constructor and cleared by its destructor; the code here checks it for
// null before each use.
TApplication* Application = nullptr;

namespace {

// Posted to a form that has been released; it destroys the form. The message
// lies above the range that the framework's own messages use.
constexpr UINT CM_RELEASE = WM_USER + 0x7000;

// The system tells a window that it now lies on a monitor of another DPI
// (wParam: the new DPI twice; lParam: the suggested window rectangle).
constexpr UINT kDpiChangedMessage = 0x02E0;

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM data) {
  // Collects only the thread's windows that are visible and enabled, so that ShowModal re-enables
  // exactly the windows it disabled. Returning TRUE lets the enumeration go on.
  if (IsWindowVisible(window) && IsWindowEnabled(window))
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

LRESULT CALLBACK ApplicationWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CLOSE) {
    // Closing the application window goes through the main form's Close, so OnCloseQuery and
    // OnClose can still refuse.
    if (Application && Application->MainForm()) Application->MainForm()->Close();
    return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

}  // namespace

// Inside this constructor a virtual call would already reach TForm::SetVisible, so the base
// version is named to hide the form without the fitting and showing done there.
TForm::TForm(TComponent* owner) : TWinControl(owner) { TWinControl::SetVisible(false); }

TForm::~TForm() {
  if (OnDestroy) {
    try {
      // Exceptions from OnDestroy are reported through the application rather than thrown out of
      // the destructor.
      OnDestroy(this);
    } catch (const std::exception& error) {
      if (Application) Application->HandleException(error);
    }
  }
  // Lets the application drop its main-form pointer, so it never points at a destroyed form.
  if (Application) Application->FormDestroyed(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  // Frame styles only take effect when the window is created, so a real change recreates the
  // window; setting the same style does nothing.
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle style) {
  FFormStyle = style;
  // An existing window is moved into or out of the topmost band directly; a window created later
  // gets WS_EX_TOPMOST from CreateParams.
  if (HandleAllocated())
    SetWindowPos(FHandle, style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // The window is always created hidden, and SetVisible decides when it shows.
  params.Style &= ~WS_VISIBLE;
  // A form inside a parent control or a foreign window keeps the frame styles but gets no owner,
  // no topmost flag and no positioning.
  bool child = Parent() != nullptr || ParentWindow() != nullptr;
  DWORD frame = 0;
  switch (FBorderStyle) {
    case bsNone:
      break;
    case bsSingle:
      frame = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case bsSizeable:
      frame = WS_OVERLAPPEDWINDOW;
      break;
    case bsDialog:
      frame = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      frame = WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  params.Style |= frame;
  if (!child) {
    // A top-level form belongs to the application window, which keeps it
    // off the task bar and above nothing in particular.
    params.WndParent = Application ? Application->Handle() : nullptr;
    if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    switch (FPosition) {
      case poDefault:
        params.X = params.Y = params.Width = params.Height = CW_USEDEFAULT;
        break;
      case poDefaultPosOnly:
        params.X = params.Y = CW_USEDEFAULT;
        break;
      case poDefaultSizeOnly:
        params.Width = params.Height = CW_USEDEFAULT;
        break;
      case poScreenCenter:
        // Centres on the primary screen using the width from the base parameters: a 400-pixel form
        // on a 1920-pixel screen gets X = 760.
        params.X = (GetSystemMetrics(SM_CXSCREEN) - params.Width) / 2;
        params.Y = (GetSystemMetrics(SM_CYSCREEN) - params.Height) / 2;
        break;
      case poDesigned:
        break;
    }
  }
}

void TForm::CreateWindowHandle(const TCreateParams& params) {
  TWinControl::CreateWindowHandle(params);
  // Laid out at the monitor's DPI before its controls get their windows.
  if (FScaled && FHandle && !(GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD))
    ScaleToDpi(WindowDpi(FHandle));
}

void TForm::FitIntoWorkArea() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(FHandle, MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoA(monitor, &info)) return;
  const RECT& work = info.rcWork;
  int workWidth = work.right - work.left;
  int workHeight = work.bottom - work.top;
  if (workWidth <= 0 || workHeight <= 0) return;
  // Too large for the work area at the monitor's DPI: laid out at the
  // highest lower DPI at which it fits. The frame does not shrink in
  // proportion, hence a few tries.
  for (int attempt = 0; attempt < 8 && (Width() > workWidth || Height() > workHeight); ++attempt) {
    int dpi = Dpi();
    int fitting =
        std::min(dpi * workWidth / std::max(Width(), 1), dpi * workHeight / std::max(Height(), 1));
    fitting = std::max(std::min(fitting, dpi - 1), kSmallestFittingDpi);
    if (fitting >= dpi) break;
    ScaleToDpi(fitting);
  }
  // Whether or not the form shrank, its window is then moved inside the work area.
  MoveIntoWorkArea(FHandle);
}

void MoveIntoWorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  RECT rect{};
  if (!monitor || !GetMonitorInfoA(monitor, &info) || !GetWindowRect(window, &rect)) return;
  const RECT& work = info.rcWork;
  // The clamp keeps the right edge inside first, and then the left edge wins for a window wider
  // than the work area: with a work area of 0 to 1000, a 200-wide window at 900 moves to 800.
  int left = std::max(std::min(rect.left, work.right - (rect.right - rect.left)), work.left);
  int top = std::max(std::min(rect.top, work.bottom - (rect.bottom - rect.top)), work.top);
  if (left != rect.left || top != rect.top)
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetVisible(bool visible) {
  // A scaled window of its own shows inside the work area: its size and place
  // are settled once it has its window, before it shows.
  if (visible && FScaled && !Parent()) {
    // The window must exist before it can be measured against its monitor. A form under a foreign
    // window has no Parent, so only the WS_CHILD test below leaves it out.
    HandleNeeded();
    if (!(GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD)) FitIntoWorkArea();
  }
  TWinControl::SetVisible(visible);
  // A window of its own (not a child, even under a foreign parent) comes to
  // the front.
  if (visible && FHandle && !(GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD)) {
    ShowWindow(FHandle, SW_SHOW);
    SetForegroundWindow(FHandle);
    // The first tab stop gets the focus unless the focus is already inside the form.
    if (DialogKeys() && !IsChild(FHandle, GetFocus())) FocusFirstControl();
  }
}

namespace {

// Offers a dialog key to the control and its children, depth first, until one
// takes it.
bool OfferDialogKey(TWinControl* control, WPARAM key) {
  // The control itself is asked first, then its children in index order.
  if (control->Perform(CM_DIALOGKEY, key)) return true;
  for (int i = 0; i < control->ControlCount(); ++i)
    if (OfferDialogKey(control->Controls(i), key)) return true;
  return false;
}

// Offers a mnemonic to the visible, enabled controls, depth first, until one
// takes it.
bool OfferDialogChar(TWinControl* control, char key) {
  // A hidden or disabled control also keeps its whole subtree out of the search.
  if (!control->Visible() || !control->Enabled()) return false;
  // Cast through unsigned char so that characters above 127 are not sign-extended into wParam.
  if (control->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(key))) return true;
  for (int i = 0; i < control->ControlCount(); ++i)
    if (OfferDialogChar(control->Controls(i), key)) return true;
  return false;
}

// The radio buttons of the control's container that may take the focus:
// its group.
std::vector<TRadioButton*> RadioGroup(TWinControl* control) {
  std::vector<TRadioButton*> group;
  TWinControl* parent = control->Parent();
  // The group is every radio button under the same parent that is a tab stop and can take the
  // focus.
  for (int i = 0; parent && i < parent->ControlCount(); ++i)
    if (auto* radio = dynamic_cast<TRadioButton*>(parent->Controls(i)))
      if (radio->TabStop() && radio->CanFocus()) group.push_back(radio);
  return group;
}

// Tab stops at one radio button of a group: the checked one, or the first.
bool TakesTabInGroup(TWinControl* control) {
  auto* radio = dynamic_cast<TRadioButton*>(control);
  // Controls that are not radio buttons always qualify, and so does a checked radio button.
  if (!radio || radio->Checked()) return true;
  std::vector<TRadioButton*> group = RadioGroup(radio);
  for (TRadioButton* member : group)
    if (member->Checked()) return false;
  // When no member of the group is checked, only the first member takes the Tab stop.
  return !group.empty() && group.front() == radio;
}

void CollectTabOrder(TWinControl* parent, std::vector<TWinControl*>& order) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TWinControl* control = parent->Controls(i);
    // Skipping a hidden or disabled control skips its whole subtree. A container that is not a tab
    // stop still gives its children, so the order is depth first by control index.
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->TabStop() && control->CanFocus() && TakesTabInGroup(control))
      order.push_back(control);
    CollectTabOrder(control, order);
  }
}

// Used by Ctrl+Tab when the focused control is not inside a page control.
TPageControl* FirstPageControl(TWinControl* parent) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TWinControl* control = parent->Controls(i);
    if (!control->Visible()) continue;
    if (auto* pages = dynamic_cast<TPageControl*>(control)) return pages;
    if (TPageControl* pages = FirstPageControl(control)) return pages;
  }
  return nullptr;
}

// GetKeyState returns a negative value when the key was down at the time of the message now being
// handled.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

std::vector<TWinControl*> TabOrder(TWinControl* root) {
  std::vector<TWinControl*> order;
  if (root) CollectTabOrder(root, order);
  return order;
}

void FocusByKey(TWinControl* control) {
  control->SetFocus();
  HWND window = control->Handle();
  // Only controls that report DLGC_HASSETSEL (edits) have their whole text selected; the range 0
  // to -1 covers all of it.
  if (SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(window, EM_SETSEL, 0, -1);
}

bool IsAccel(char key, const std::string& caption) {
  // Only the first single "&" counts; "&&" is a literal ampersand and is skipped, so "Save &&
  // E&xit" answers to x. An "&" in the last position marks nothing.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::toupper(static_cast<unsigned char>(caption[i + 1])) ==
           std::toupper(static_cast<unsigned char>(key));
  }
  return false;
}

void TForm::FocusFirstControl() {
  std::vector<TWinControl*> order = TabOrder(this);
  if (!order.empty()) FocusByKey(order.front());
}

TWinControl* TForm::ActiveControl() {
  HWND focus = GetFocus();
  // Null when the form has no window, nothing has the focus, or the focus lies outside the form.
  if (!FHandle || !focus || !IsChild(FHandle, focus)) return nullptr;
  // The focus may be inside a system control (the edit of a combo box).
  for (HWND window = focus; window && window != FHandle; window = GetParent(window))
    if (TWinControl* control = FromHandle(window)) return control;
  return nullptr;
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> order = TabOrder(this);
  if (order.empty()) return;
  TWinControl* current = ActiveControl();
  auto at = std::find(order.begin(), order.end(), current);
  size_t next;
  // With no tab stop focused, Tab starts at the first control and Shift+Tab at the last. Otherwise
  // the index wraps around: with three controls, going back from index 0 gives (0 + 3 - 1) % 3 =
  // 2.
  if (at == order.end())
    next = forward ? 0 : order.size() - 1;
  else if (forward)
    next = (static_cast<size_t>(at - order.begin()) + 1) % order.size();
  else
    next = (static_cast<size_t>(at - order.begin()) + order.size() - 1) % order.size();
  FocusByKey(order[next]);
}

void TForm::SelectInRadioGroup(TWinControl* current, bool forward) {
  std::vector<TRadioButton*> group = RadioGroup(current);
  auto at = std::find(group.begin(), group.end(), current);
  // There is nothing to move to when the control is not a member of its group or the group has
  // only one member.
  if (at == group.end() || group.size() < 2) return;
  size_t index = static_cast<size_t>(at - group.begin());
  size_t next = forward ? (index + 1) % group.size() : (index + group.size() - 1) % group.size();
  group[next]->SelectByKey();
}

bool TForm::DialogChar(char key) {
  for (int i = 0; i < ControlCount(); ++i)
    if (OfferDialogChar(Controls(i), key)) return true;
  return false;
}

bool TForm::DialogKey(const MSG& msg) {
  // Only key-down and character messages are considered; all others are dispatched as usual.
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
    return false;
  HWND focus = GetFocus();
  // A control that wants the key for itself keeps it: a multi-line edit
  // Enter, an open drop-down list Enter and Escape.
  LRESULT code = 0;
  // WM_GETDLGCODE asks the focused control, and only one inside this form, which keys it wants.
  // lParam carries the message itself.
  if (focus && IsChild(FHandle, focus))
    code = SendMessageA(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  // DLGC_WANTMESSAGE means the control takes this message entirely.
  if (code & DLGC_WANTMESSAGE) return false;
  TWinControl* active = ActiveControl();
  // Alt+letter is always tried as a mnemonic; a plain character only when the focused control does
  // not take characters, so typing into an edit never fires a mnemonic.
  if (msg.message == WM_SYSCHAR) return DialogChar(static_cast<char>(msg.wParam));
  if (msg.message == WM_CHAR)
    return !(code & DLGC_WANTCHARS) && DialogChar(static_cast<char>(msg.wParam));
  switch (msg.wParam) {
    case VK_TAB:
      // Returning false lets a control that wants Tab receive it through the normal dispatch.
      if (code & DLGC_WANTTAB) return false;
      if (KeyDown(VK_CONTROL)) {
        TPageControl* pages = nullptr;
        // The page control that holds the focused control is preferred, and failing that the first
        // visible one in the form; Shift pages backwards.
        for (TWinControl* control = active; control && !pages; control = control->Parent())
          pages = dynamic_cast<TPageControl*>(control);
        if (!pages) pages = FirstPageControl(this);
        if (pages) pages->SelectNextPage(!KeyDown(VK_SHIFT));
      } else {
        SelectNext(!KeyDown(VK_SHIFT));
      }
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Arrow keys are handled only while a radio button has the focus: Right and Down move
      // forward, Left and Up move back.
      if (!dynamic_cast<TRadioButton*>(active)) return false;
      SelectInRadioGroup(active, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
      return true;
    case VK_RETURN:
      // Enter clicks a focused button; otherwise IDOK goes through WndProc, which offers it to the
      // controls as a dialog key.
      if (auto* button = dynamic_cast<TButton*>(active))
        button->Click();
      else
        Perform(WM_COMMAND, IDOK);
      return true;
    case VK_ESCAPE:
      Perform(WM_COMMAND, IDCANCEL);
      return true;
  }
  // Any other key returns false, so it is translated and dispatched as usual.
  return false;
}

bool TForm::RestoreFocus() {
  HWND control = FFocusWhenInactive;
  // The saved window is cleared before it is checked, so it is used at most once.
  FFocusWhenInactive = nullptr;
  // Since it was saved, the window may have been destroyed, reparented, hidden or disabled.
  if (!control || !IsWindow(control) || !IsChild(FHandle, control) || !IsWindowVisible(control) ||
      !IsWindowEnabled(control))
    return false;
  ::SetFocus(control);
  return true;
}

TForm* GetParentForm(TWinControl* control) {
  while (control && !dynamic_cast<TForm*>(control)) control = control->Parent();
  return static_cast<TForm*>(control);
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE:
      if (!DialogKeys()) break;
      if (LOWORD(message.WParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // On deactivation the focused child is remembered for when the form becomes active again.
        if (focus && IsChild(FHandle, focus)) FFocusWhenInactive = focus;
        break;
      }
      // Active again (after a message box, say): the control that had the
      // focus gets it back, rather than the form itself, which takes no keys.
      TWinControl::WndProc(message);
      // The default handling runs first, and the saved control gets the focus back only if the
      // focus did not land inside the form.
      if (!IsChild(FHandle, GetFocus())) RestoreFocus();
      return;
    case WM_SETFOCUS:
      // Focus given to the form itself is passed on to the saved child; without one, the default
      // handling runs.
      if (DialogKeys() && RestoreFocus()) {
        message.Result = 0;
        return;
      }
      break;
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
    case CM_RELEASE:
      // The object is gone after this, so the handler returns at once without touching any member.
      delete this;
      return;
    case kDpiChangedMessage:
      if (FScaled) {
        // The low word of wParam is the horizontal DPI.
        ScaleToDpi(LOWORD(message.WParam));
        // The system's suggestion keeps the form where the user dragged it;
        // the size is the form's own, worked out from its client area.
        const RECT* suggested = reinterpret_cast<const RECT*>(message.LParam);
        if (suggested && HandleAllocated()) {
          SetWindowPos(FHandle, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          // After taking the suggested position, FitIntoWorkArea may lower the DPI again and moves
          // the window inside the work area.
          FitIntoWorkArea();
        }
        message.Result = 0;
        return;
      }
      break;
    case WM_COMMAND:
      // Enter and Escape, as the dialog keys deliver them.
      if (message.LParam == 0 &&
          (LOWORD(message.WParam) == IDOK || LOWORD(message.WParam) == IDCANCEL)) {
        for (int i = 0; i < ControlCount(); ++i)
          if (OfferDialogKey(Controls(i), LOWORD(message.WParam))) break;
        return;
      }
      break;
  }
  TWinControl::WndProc(message);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  // The handler may set canClose to false to keep the form open.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  // A modal form only records mrCancel here; ShowModal's loop then calls CloseModal, which runs
  // CloseQuery and OnClose.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Closing the main form ends the application for every action but caNone, which returned
  // earlier.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      if (HandleAllocated()) ShowWindow(FHandle, SW_MINIMIZE);
      break;
    case caFree:
      // Release defers the deletion until control returns to the message loop.
      Release();
      break;
    case caNone:
      break;
  }
}

void TForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    if (OnClose) OnClose(this, action);
  }
  // A refused CloseQuery or caNone sets the result back to mrNone, so the ShowModal loop keeps
  // running. caHide and caMinimize leave the hiding to ShowModal.
  if (action == caNone)
    FModalResult = mrNone;
  else if (action == caFree)
    Release();
}

TModalResult TForm::ShowModal() {
  // A modal loop only starts for a form that is hidden and not already modal.
  if (FModal || Visible()) throw Exception("Cannot make a visible window modal");
  // The window is created first, and the form's own window is then left enabled even if it shows
  // up in the enumeration.
  HWND self = Handle();
  std::vector<HWND> disabled;
  // Only windows that are visible and enabled are disabled, so windows that were already disabled
  // stay that way afterwards.
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow,
                    reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled)
    if (window != self) EnableWindow(window, FALSE);
  FModal = true;
  FModalResult = mrNone;
  // Runs after a normal exit and after an exception; windows destroyed in the meantime are
  // skipped.
  auto restore = [&] {
    for (HWND window : disabled)
      if (window != self && IsWindow(window)) EnableWindow(window, TRUE);
    FModal = false;
  };
  try {
    Show();
    do {
      Application->HandleMessage();
      // When WM_QUIT arrives during the modal loop, the form returns mrCancel, and FTerminated
      // also stops Run.
      if (Application->Terminated())
        FModalResult = mrCancel;
      else if (FModalResult != mrNone)
        CloseModal();
    } while (FModalResult == mrNone);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  Hide();
  return FModalResult;
}

void TForm::Release() {
  // A form with a window is deleted when CM_RELEASE is dispatched, after the current handler has
  // returned; a form without a window is deleted at once.
  if (HandleAllocated())
    PostMessageA(FHandle, CM_RELEASE, 0, 0);
  else
    delete this;
}

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  // The title is the executable's file name without its directory and extension: "Demo.exe" gives
  // "Demo".
  Title = dot == std::string::npos ? name : name.substr(0, dot);
}

TApplication::~TApplication() {
  // The forms still reach the application while they are destroyed.
  DestroyComponents();
  if (FHandle) DestroyWindow(FHandle);
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // Calling this again changes nothing, and the window class is registered only if the process
  // does not have it yet.
  if (FHandle) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  if (!GetClassInfoExA(instance, "TApplication", &wc)) {
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ApplicationWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "MAINICON");
    wc.lpszClassName = "TApplication";
    RegisterClassExA(&wc);
  }
  // A zero-sized popup window that owns the top-level forms.
  FHandle = CreateWindowExA(0, "TApplication", Title.c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, nullptr);
}

void TApplication::Run() {
  if (ShowMainForm && FMainForm) FMainForm->Show();
  while (!FTerminated) {
    try {
      // An exception from a handler is reported and the loop goes on; only WM_QUIT ends it.
      HandleMessage();
    } catch (const std::exception& error) {
      HandleException(error);
    }
  }
}

// Only posts WM_QUIT; FTerminated is set when ProcessMessage takes that message from the queue.
void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::ProcessMessage() {
  MSG msg;
  // False means the queue is empty, and HandleMessage then waits.
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  // Dialog keys are checked against the top-level window that holds the target window; a key that
  // is handled is neither translated nor dispatched.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(root));
  if (form && form->DialogKeys() && form->DialogKey(msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::HandleMessage() {
  // WaitMessage blocks until new messages arrive in the queue.
  if (!ProcessMessage()) WaitMessage();
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {}
}

HICON TApplication::Icon() {
  if (!FIcon) {
    // Loaded once and cached, falling back to the system's standard application icon.
    FIcon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    if (!FIcon) FIcon = LoadIconA(nullptr, IDI_APPLICATION);
  }
  return FIcon;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  return ::MessageBoxA(FHandle, text.c_str(), caption.c_str(), flags);
}

void TApplication::HandleException(const std::exception& error) {
  // EAbort is swallowed silently; every other exception is shown in a message box owned by the
  // application window.
  if (dynamic_cast<const EAbort*>(&error)) return;
  ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
  MessageBox(error.what(), Title, MB_OK | MB_ICONSTOP);
}

void TApplication::FormDestroyed(TForm* form) {
  if (FMainForm == form) FMainForm = nullptr;
}
