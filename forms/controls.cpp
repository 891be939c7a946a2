/*
 * Wraps a Win32 window in a control object whose window is created on demand by Handle(), with
 * properties kept in fields and applied to the window when one exists. Classes of ours are
 * registered with StdWndProc; system classes are created as they are and then subclassed, with
 * their procedure kept in FDefWndProc. StdWndProc finds the object through the window's user data,
 * checked against LiveControls, and runs WndProc, which turns child notifications into CN_
 * messages for the child and otherwise ends in DefaultHandler. Geometry is remembered as a design
 * rectangle or client size in unscaled units and placed again at each DPI; a client size asked for
 * before the window exists waits until CreateHandle. Fonts and brushes are created on use and
 * deleted when replaced or destroyed.
 */
#include "forms/controls.h"

#include "forms/forms.h"

#include <algorithm>
#include <unordered_set>

namespace {

// A window of ours keeps the control behind it in its user data, which the
// process reads without asking the window server (a window property costs a
// server request, and the object is looked up at least once per message).
// Other windows of the process keep their own data there (utility windows,
// preview proxies), so a pointer found there counts only when it is a live
// control whose window is that window.
std::unordered_set<const TWinControl*> LiveControls;

// Null clears the link, after which FromHandle returns null for the window.
void SetWindowObject(HWND window, TWinControl* control) {
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
}

}  // namespace

// A top byte of 0xFF marks a system color whose index is the low byte: 0xFF000005 becomes
// GetSysColor(5); other values pass through unchanged.
COLORREF ColorToRGB(COLORREF color) {
  if ((color & 0xFF000000) == 0xFF000000) return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

TWinControl::TWinControl(TComponent* owner) : TComponent(owner) { LiveControls.insert(this); }

TWinControl::~TWinControl() {
  // Leaving the set first makes FromHandle refuse this object for the rest of its destruction.
  LiveControls.erase(this);
  // Our children's windows go with ours; the objects stay with their owner.
  for (TWinControl* child : FControls) child->FParent = nullptr;
  FControls.clear();
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (FHandle) {
    // The object is half destroyed: its window gets no more of its messages.
    HWND window = FHandle;
    FHandle = nullptr;
    SetWindowObject(window, nullptr);
    if (FDefWndProc)
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefWndProc));
    DestroyWindow(window);
  }
  // The font and brush are deleted only after the window that used them is gone.
  if (FFontHandle) DeleteObject(FFontHandle);
  if (FColorBrush) DeleteObject(FColorBrush);
}

TWinControl* TWinControl::FromHandle(HWND window) {
  if (!window) return nullptr;
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // The set is asked first: whatever else the pointer may be is not read.
  if (!control || !LiveControls.count(control) || control->FHandle != window) return nullptr;
  return control;
}

HWND TWinControl::Handle() {
  // On failure CreateHandle throws, so a returned handle is never null.
  if (!FHandle) CreateHandle();
  return FHandle;
}

HWND TWinControl::ParentHandle() {
  if (FParent) return FParent->Handle();
  return FParentWindow;
}

void TWinControl::CreateHandle() {
  TCreateParams params;
  CreateParams(params);
  CreateWindowHandle(params);
  if (!FHandle) throw Exception("Error creating window of class " + ClassName());
  // The font goes first, then a client size asked for before the window existed, then the
  // children's windows, which need this window as their parent.
  SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  if (FPendingClientWidth >= 0) {
    PlaceClient(FPendingClientWidth, FPendingClientHeight);
    FPendingClientWidth = FPendingClientHeight = -1;
  }
  for (TWinControl* child : FControls) child->Handle();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = FText;
  // Either a parent control or a foreign parent window makes a child window; otherwise it is a
  // pop-up.
  bool child = FParent != nullptr || FParentWindow != nullptr;
  params.Style = (child ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (FTabStop) params.Style |= WS_TABSTOP;
  if (FVisible) params.Style |= WS_VISIBLE;
  if (!FEnabled) params.Style |= WS_DISABLED;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = WindowHeight(FHeight);
  params.WndParent = ParentHandle();
  params.WinClassName = ClassName();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // A class of ours is registered once per name with StdWndProc; if registering fails, FHandle
  // stays null and CreateHandle throws.
  if (!params.SystemClass) {
    WNDCLASSEXA known{};
    known.cbSize = sizeof(known);
    if (!GetClassInfoExA(instance, params.WinClassName.c_str(), &known)) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.style = params.WindowClassStyle;
      wc.lpfnWndProc = StdWndProc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.lpszClassName = params.WinClassName.c_str();
      if (!RegisterClassExA(&wc)) return;
    }
  }
  HWND window = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                                params.Style, params.X, params.Y, params.Width, params.Height,
                                params.WndParent, nullptr, instance, this);
  if (!window) return;
  // A system class is bound only after creation, so its creation messages go straight to its own
  // procedure.
  if (params.SystemClass) {
    FHandle = window;
    SetWindowObject(window, this);
    FDefWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
  }
  // The system may have placed or sized the window itself (default positions).
  UpdateBoundsFromWindow();
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = FromHandle(window);
  // The first message of a window of ours carries the object in its creation data; from here on
  // FromHandle finds it.
  if (!control && msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    control = static_cast<TWinControl*>(create->lpCreateParams);
    if (control) {
      control->FHandle = window;
      SetWindowObject(window, control);
    }
  }
  if (!control) return DefWindowProcA(window, msg, wparam, lparam);
  // The object may destroy itself while it handles the message: the result
  // lives here, not in the object.
  TMessage message{msg, wparam, lparam, 0};
  try {
    control->WndProc(message);
  } catch (const std::exception& error) {
    // Exceptions stop here and go to the application, and the message returns whatever result was
    // set before the throw.
    if (Application) Application->HandleException(error);
  }
  return message.Result;
}

void TWinControl::DefaultHandler(TMessage& message) {
  if (!FHandle) return;
  // A subclassed window gets its own procedure; any other gets DefWindowProc; with no window the
  // result is left as it was.
  message.Result =
      FDefWndProc
          ? CallWindowProcA(FDefWndProc, FHandle, message.Msg, message.WParam, message.LParam)
          : DefWindowProcA(FHandle, message.Msg, message.WParam, message.LParam);
}

// A notification a child window sends its parent is handed to the child object as CN_BASE plus the
// message: WM_NOTIFY from a tab control becomes its CN_NOTIFY. Senders that are not live controls,
// and this control itself, are not reflected.
bool TWinControl::Reflect(TMessage& message) {
  HWND from = nullptr;
  switch (message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      from = reinterpret_cast<HWND>(message.LParam);
      break;
    case WM_NOTIFY:
      from = reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom;
      break;
    default:
      return false;
  }
  TWinControl* control = FromHandle(from);
  if (!control || control == this) return false;
  message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
  return true;
}

void TWinControl::WndProc(TMessage& message) {
  if (Reflect(message)) return;
  switch (message.Msg) {
    // The control paints its children's backgrounds itself: text in the font color, background and
    // returned brush in FColor.
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      SetTextColor(dc, ColorToRGB(Font().Color));
      SetBkColor(dc, ColorToRGB(FColor));
      message.Result = reinterpret_cast<LRESULT>(ColorBrush());
      return;
    }
    case WM_ERASEBKGND: {
      // Subclassed system windows erase their background through their own procedure.
      if (FDefWndProc) break;
      RECT rect;
      GetClientRect(FHandle, &rect);
      FillRect(reinterpret_cast<HDC>(message.WParam), &rect, ColorBrush());
      message.Result = 1;
      return;
    }
    case WM_SETCURSOR:
      // Only in the client area: crNone hides the cursor, any other cursor but crDefault shows the
      // hand.
      if (FCursor != crDefault && LOWORD(message.LParam) == HTCLIENT) {
        ::SetCursor(FCursor == crNone ? nullptr : LoadCursorA(nullptr, IDC_HAND));
        message.Result = TRUE;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      // The fields follow the window however it was moved, by this code or by the system.
      DefaultHandler(message);
      UpdateBoundsFromWindow();
      return;
    case WM_SIZE:
      DefaultHandler(message);
      RealignControls();
      return;
    case WM_NCDESTROY: {
      // This is the window's last message: the object lets go of it so that Handle() makes a new
      // one, which RecreateWnd relies on.
      DefaultHandler(message);
      SetWindowObject(FHandle, nullptr);
      FHandle = nullptr;
      FDefWndProc = nullptr;
      return;
    }
  }
  DefaultHandler(message);
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Runs the message through WndProc directly, without the window or the system.
  TMessage message{msg, wparam, lparam, 0};
  WndProc(message);
  return message.Result;
}

void TWinControl::DestroyHandle() {
  // FHandle is cleared by the WM_NCDESTROY handling, not here.
  if (FHandle) DestroyWindow(FHandle);
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  FParent = parent;
  // A control that inherits its font takes the new parent's font.
  if (FParentFont) FontChanged();
  if (parent) {
    parent->FControls.push_back(this);
    if (FHandle)
      ::SetParent(FHandle, parent->HandleAllocated() ? parent->FHandle : parent->Handle());
    else if (parent->HandleAllocated())
      Handle();
    // Both are realigned, and the control is scaled when the new parent sits at another DPI.
    RealignControls();
    parent->RealignControls();
    if (parent->FDpi != FDpi) ScaleToDpi(parent->FDpi);
  }
}

void TWinControl::SetParentWindow(HWND window) {
  if (!FParent && window != FParentWindow && FHandle) {
    // Between two foreign parents the window moves; to or from none it is
    // made anew as a child or a top-level window when next needed.
    if (FParentWindow && window)
      ::SetParent(FHandle, window);
    else
      DestroyHandle();
  }
  FParentWindow = window;
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  // A visible control gets its new window at once through SetVisible; a hidden one gets it when
  // next needed.
  if (FVisible) SetVisible(true);
}

TWinControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return FControls[static_cast<size_t>(index)];
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Pixels at the current DPI are turned back into design units, edges rather than sizes, so that
  // a later DPI change can place the control again.
  FDesign = RECT{UnscaleForDpi(left, FDpi), UnscaleForDpi(top, FDpi),
                 UnscaleForDpi(left + width, FDpi), UnscaleForDpi(top + height, FDpi)};
  FHasDesign = true;
  FDesignByClient = false;
  Place(left, top, width, height);
}

// Takes design units and scales them to the current DPI before placing.
void TWinControl::SetDesignBounds(int left, int top, int width, int height) {
  FDesign = RECT{left, top, left + width, top + height};
  FHasDesign = true;
  FDesignByClient = false;
  RECT scaled = ScaleRectForDpi(FDesign, FDpi);
  Place(scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top);
}

// Unlike SetBounds, it leaves the design alone, so placing at a new DPI does not overwrite it.
void TWinControl::Place(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FHandle)
    SetWindowPos(FHandle, nullptr, left, top, width, WindowHeight(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  RealignControls();
}

void TWinControl::UpdateBoundsFromWindow() {
  if (!FHandle) return;
  RECT rect;
  GetWindowRect(FHandle, &rect);
  // A child's screen rectangle is mapped into its parent's client coordinates; a top-level window
  // keeps screen coordinates. FHeight becomes the window's outer height.
  HWND parent = (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD) ? GetParent(FHandle) : nullptr;
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  FLeft = rect.left;
  FTop = rect.top;
  FWidth = rect.right - rect.left;
  FHeight = rect.bottom - rect.top;
}

// A live window's client area wins; before that, a waiting client size; otherwise the stored size.
RECT TWinControl::ClientRect() {
  RECT rect{0, 0, FWidth, FHeight};
  if (FPendingClientWidth >= 0) rect = RECT{0, 0, FPendingClientWidth, FPendingClientHeight};
  if (FHandle) GetClientRect(FHandle, &rect);
  return rect;
}

int TWinControl::ClientWidth() {
  RECT rect = ClientRect();
  return rect.right - rect.left;
}

int TWinControl::ClientHeight() {
  RECT rect = ClientRect();
  return rect.bottom - rect.top;
}

void TWinControl::SetClientSize(int width, int height) {
  FDesignClientWidth = UnscaleForDpi(width, FDpi);
  FDesignClientHeight = UnscaleForDpi(height, FDpi);
  FHasDesign = true;
  FDesignByClient = true;
  PlaceClient(width, height);
}

void TWinControl::PlaceClient(int width, int height) {
  // Without a window the client size is taken as the window size for now and kept, and
  // CreateHandle applies it again.
  if (!FHandle) {
    FPendingClientWidth = width;
    FPendingClientHeight = height;
    Place(FLeft, FTop, width, height);
    return;
  }
  FPendingClientWidth = FPendingClientHeight = -1;
  // The frame may itself change with the new size (a menu bar that wraps, a
  // frame at another DPI): a second try settles it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (ClientWidth() == width && ClientHeight() == height) return;
    int extraWidth = FWidth - ClientWidth();
    int extraHeight = FHeight - ClientHeight();
    Place(FLeft, FTop, width + extraWidth, height + extraHeight);
  }
}

void TWinControl::ScaleToDpi(int dpi) {
  // A non-positive DPI or the current one changes nothing.
  if (dpi <= 0 || dpi == FDpi) return;
  ScaleTree(dpi);
}

void TWinControl::ScaleTree(int dpi) {
  FDpi = dpi;
  PlaceAsDesigned();
  RefreshFont();
  // The children are walked in a copy so that their placing cannot disturb the loop; alignment and
  // the DpiChanged hook come after every child is scaled.
  std::vector<TWinControl*> children = FControls;
  for (TWinControl* child : children) child->ScaleTree(dpi);
  RealignControls();
  DpiChanged();
}

void TWinControl::PlaceAsDesigned() {
  if (FHasDesign && FDesignByClient) {
    PlaceClient(Scaled(FDesignClientWidth), Scaled(FDesignClientHeight));
  } else if (FHasDesign) {
    RECT scaled = ScaleRectForDpi(FDesign, FDpi);
    // A window of its own keeps its place on the screen; only its size follows.
    if (!FParent)
      scaled =
          RECT{FLeft, FTop, FLeft + scaled.right - scaled.left, FTop + scaled.bottom - scaled.top};
    Place(scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top);
  }
}

void TWinControl::SetVisible(bool visible) {
  FVisible = visible;
  if (visible) {
    // Showing creates the window only when the control is top-level or its parent has a window;
    // otherwise WS_VISIBLE is set when the window is made. SW_SHOWNA shows it without activating.
    if (FHandle || !FParent || FParent->HandleAllocated()) ShowWindow(Handle(), SW_SHOWNA);
  } else if (FHandle) {
    ShowWindow(FHandle, SW_HIDE);
  }
  Perform(CM_VISIBLECHANGED, visible);
}

void TWinControl::SetEnabled(bool enabled) {
  FEnabled = enabled;
  if (FHandle) EnableWindow(FHandle, enabled);
}

bool TWinControl::CanFocus() {
  // The control can be focused only when it and every ancestor are visible and enabled.
  for (TWinControl* control = this; control; control = control->FParent)
    if (!control->FVisible || !control->FEnabled) return false;
  return true;
}

void TWinControl::SetTabStop(bool tabStop) {
  FTabStop = tabStop;
  if (FHandle) {
    LONG style = GetWindowLongA(FHandle, GWL_STYLE);
    SetWindowLongA(FHandle, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

bool TWinControl::Focused() { return FHandle && ::GetFocus() == FHandle; }

// An inheriting control reads its parent's font, which may itself come from further up.
const TFont& TWinControl::Font() const { return FParentFont && FParent ? FParent->Font() : FFont; }

void TWinControl::SetFont(const TFont& font) {
  FFont = font;
  FParentFont = false;
  FontChanged();
}

void TWinControl::SetParentFont(bool parentFont) {
  if (parentFont == FParentFont) return;
  // Turning inheritance off keeps the font it had been showing.
  if (!parentFont && FParent) FFont = FParent->Font();
  FParentFont = parentFont;
  FontChanged();
}

HFONT TWinControl::FontHandle() {
  // Created at the current DPI on first use and cached until RefreshFont drops it.
  if (!FFontHandle) {
    const TFont& font = Font();
    FFontHandle =
        CreateFontA(ScaleForDpi(font.Height, FDpi), 0, 0, 0, FW_NORMAL, FALSE, font.Underline,
                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
  }
  return FFontHandle;
}

void TWinControl::RefreshFont() {
  // The window lets go of the old font before it is deleted.
  HFONT old = FFontHandle;
  FFontHandle = nullptr;
  if (FHandle) SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
  if (old) DeleteObject(old);
}

void TWinControl::FontChanged() {
  RefreshFont();
  // Only children that inherit their font follow the change, and theirs in turn.
  for (TWinControl* child : FControls)
    if (child->FParentFont) child->FontChanged();
}

HBRUSH TWinControl::ColorBrush() {
  COLORREF color = ColorToRGB(FColor);
  // The brush is made again when the resolved color changes, as a system color may.
  if (FColorBrush && FBrushColor != color) {
    DeleteObject(FColorBrush);
    FColorBrush = nullptr;
  }
  if (!FColorBrush) {
    FColorBrush = CreateSolidBrush(color);
    FBrushColor = color;
  }
  return FColorBrush;
}

std::string TWinControl::Text() {
  if (!FHandle) return FText;
  int length = GetWindowTextLengthA(FHandle);
  // One more byte for the terminator; the string is cut to what was copied, or empty when nothing
  // was.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(FHandle, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void TWinControl::SetText(const std::string& text) {
  FText = text;
  if (FHandle) SetWindowTextA(FHandle, text.c_str());
}

void TWinControl::SetColor(COLORREF color) {
  FColor = color;
  Invalidate();
}

void TWinControl::SetAlign(TAlign align) {
  FAlign = align;
  if (FParent) FParent->RealignControls();
}

void TWinControl::RealignControls() {
  // Each client-aligned child is given the whole client rectangle; the others keep their bounds.
  for (TWinControl* child : FControls)
    if (child->FAlign == alClient) {
      RECT rect = ClientRect();
      child->SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) { SetColor(clWhite); }

void TMemo::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
  params.SystemClass = true;
  params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TMemo::Append(const std::string& text) {
  // Without a window the text is added to the stored text.
  if (!HandleAllocated()) {
    SetText(TWinControl::Text() + text);
    return;
  }
  int end = GetWindowTextLengthA(FHandle);
  // The selection is collapsed at the end, so the replacement appends; FALSE keeps it out of the
  // undo buffer.
  SendMessageA(FHandle, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  SendMessageA(FHandle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Makes a message-only window whose class is registered once, with one extra pointer slot at
// offset 0 holding object, which UtilityWindowObject reads back; its user data stays unused, which
// is why FromHandle checks what it finds there.
HWND AllocateUtilityWindow(const char* className, WNDPROC procedure, void* object) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA known{};
  if (!GetClassInfoA(instance, className, &known)) {
    WNDCLASSA wc{};
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
  }
  HWND window =
      CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window) SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
  return window;
}

// A null window gives null.
void* UtilityWindowObject(HWND window) {
  return window ? reinterpret_cast<void*>(GetWindowLongPtrA(window, 0)) : nullptr;
}
