// Windowed controls: TWinControl wraps one window that it creates when its
// handle is first needed and destroys with itself; one static window procedure
// forwards every message to the object's virtual WndProc. TMemo is the
// system's multi-line edit. User-interface thread only.
#pragma once

#include "forms/component.h"
#include "forms/dpi.h"

#include <windows.h>

#include <string>
#include <vector>

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// What CreateParams fills in and CreateWindowHandle creates the window from.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  // The window class: registered under this name with this style for our own
  // classes; a system class (for example "EDIT") is used as it is and
  // subclassed instead.
  std::string WinClassName;
  UINT WindowClassStyle = CS_DBLCLKS;
  bool SystemClass = false;
};

enum TAlign { alNone, alClient };
enum TCursor { crDefault, crNone, crHandPoint };

// Colours are COLORREF values.
constexpr COLORREF clBlack = RGB(0, 0, 0);
constexpr COLORREF clWhite = RGB(255, 255, 255);
constexpr COLORREF clBlue = RGB(0, 0, 255);
// System colours: the high byte marks them.
constexpr COLORREF clBtnFace = 0xFF000000 | COLOR_BTNFACE;
constexpr COLORREF clWindowText = 0xFF000000 | COLOR_WINDOWTEXT;
COLORREF ColorToRGB(COLORREF color);

// The font a control draws its text with.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the character height in pixels, as the system takes it
  COLORREF Color = clWindowText;
  bool Underline = false;
};

// Messages of the forms layer, above the range the framework uses. A control
// gets CM_VISIBLECHANGED (wParam: now visible) when its visibility changes.
// Notifications that the system sends to a parent (commands, notices, colour
// requests) are reflected to the control they concern as CN_BASE + the
// original message.
constexpr UINT CM_VISIBLECHANGED = 0xB009;
// Asks a control whether it answers a dialog key (wParam IDOK for Enter,
// IDCANCEL for Escape); the one that does returns nonzero.
constexpr UINT CM_DIALOGKEY = 0xB010;
// Offers a mnemonic (wParam: the character typed) to a control: one whose
// caption marks that letter with "&" acts on it and returns nonzero.
constexpr UINT CM_DIALOGCHAR = 0xB011;
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;

class TWinControl : public TComponent {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, created (with those of the parent chain) when first asked for.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded() { Handle(); }
  void DestroyHandle();
  // Makes the window anew after a change that only creation can apply.
  void RecreateWnd();

  // The control this one is a child of, or a foreign window that stands in
  // for a parent control (previews inside another program's window).
  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* parent);
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND window);
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TWinControl* Controls(int index) const;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  RECT BoundsRect() const { return RECT{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  // Pixels at the control's DPI. The control remembers them as design values
  // (at 96 DPI) and lays itself out from those when the DPI changes.
  void SetBounds(int left, int top, int width, int height);
  // A place given as a description gives it, in pixels at 96 DPI, and laid
  // out at the control's DPI.
  void SetDesignBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
  void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
  void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
  void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
  RECT ClientRect();
  int ClientWidth();
  int ClientHeight();
  // Before the window exists the size is kept and applied to the client
  // area once the window (and so its frame) is there. Like the bounds, the
  // client size is remembered in design values and follows the DPI.
  void SetClientSize(int width, int height);

  // The DPI the control is laid out at: 96, the DPI of descriptions, until
  // its form is scaled to the monitor it opens on.
  int Dpi() const { return FDpi; }
  // A length of the description at the control's DPI.
  int Scaled(int value) const { return ScaleForDpi(value, FDpi); }
  // Lays the control and everything in it out at the DPI: places, sizes and
  // font heights are the design values scaled, then each control redoes the
  // layout that it derives itself (see DpiChanged). A control put on a parent
  // of another DPI takes the parent's.
  void ScaleToDpi(int dpi);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Whether the control may take the keyboard focus now: it and every
  // control it sits in are visible and enabled.
  virtual bool CanFocus();
  // Whether Tab stops at the control (input controls do, labels and
  // containers do not).
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool tabStop);
  // Gives the control the keyboard focus.
  void SetFocus();
  bool Focused();

  std::string Text();
  void SetText(const std::string& text);
  COLORREF Color() const { return FColor; }
  void SetColor(COLORREF color);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor) { FCursor = cursor; }
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);

  // The control's own font, or (while ParentFont is true) its parent's.
  const TFont& Font() const;
  void SetFont(const TFont& font);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);
  // The font as a GDI object, made when first asked for; owned by the control.
  HFONT FontHandle();
  // A brush of the control's colour, for painting its background and for the
  // colour requests of system controls; owned by the control.
  HBRUSH ColorBrush();

  void Invalidate();
  void Update();
  void Repaint();

  // Sends a message straight to WndProc, as the window would get it.
  LRESULT Perform(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
  virtual void WndProc(TMessage& message);

  // The object behind one of our windows, or null (for any other window,
  // whatever its user data holds). Asks nothing of the window server for a
  // window of this process.
  static TWinControl* FromHandle(HWND window);

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWindowHandle(const TCreateParams& params);
  // Gives the message the window class's own processing.
  void DefaultHandler(TMessage& message);
  void RealignControls();
  // Our own bounds follow the window after the system moved or sized it.
  void UpdateBoundsFromWindow();
  // The font changed: system controls get it, and so do the children that
  // take their parent's.
  virtual void FontChanged();
  // Moves the window back to the control's design place, at its DPI, after
  // the system made it another size.
  void PlaceAsDesigned();
  // The control and its children have been laid out at a new DPI (children
  // first): what a control sizes or places itself (to its text, beside
  // another control, in its client area) is worked out again here.
  virtual void DpiChanged() {}
  // The height the window is made with for a control of that height (a
  // combo box's window includes its dropped-down list).
  virtual int WindowHeight(int height) const { return height; }

  HWND FHandle = nullptr;

 private:
  static LRESULT CALLBACK StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  void CreateHandle();
  HWND ParentHandle();
  // Moves and sizes the control, in pixels, without touching the design values.
  void Place(int left, int top, int width, int height);
  void PlaceClient(int width, int height);
  void ScaleTree(int dpi);
  // Makes the font anew at the control's DPI and gives it to the window.
  void RefreshFont();
  bool Reflect(TMessage& message);

  WNDPROC FDefWndProc = nullptr;
  TWinControl* FParent = nullptr;
  HWND FParentWindow = nullptr;
  std::vector<TWinControl*> FControls;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FTabStop = false;
  std::string FText;
  COLORREF FColor = clBtnFace;
  TCursor FCursor = crDefault;
  TAlign FAlign = alNone;
  TFont FFont;
  bool FParentFont = true;
  HFONT FFontHandle = nullptr;
  HBRUSH FColorBrush = nullptr;
  COLORREF FBrushColor = 0;
  int FPendingClientWidth = -1, FPendingClientHeight = -1;
  int FDpi = kDesignDpi;
  // The place at 96 DPI, by its edges; for a control sized by its client
  // area (a form), the client size at 96 DPI instead.
  RECT FDesign{0, 0, 0, 0};
  bool FHasDesign = false;
  bool FDesignByClient = false;
  int FDesignClientWidth = 0, FDesignClientHeight = 0;
};

// A control's place in its parent: left, top, width, height.
struct TBounds {
  int Left, Top, Width, Height;
};

// Creates a control owned by owner, with its name, on parent at the bounds
// (design values, at 96 DPI): how a stored description brings each of its
// controls in.
template <class T>
T* CreateControl(TComponent* owner, const char* name, TWinControl* parent, const TBounds& bounds) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetDesignBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  return control;
}

// The system's multi-line edit control: both scroll bars, no word wrapping.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  // Adds text at the end, keeping what is there.
  void Append(const std::string& text);

 protected:
  void CreateParams(TCreateParams& params) override;
};

// A hidden, message-only window for an object that is not a control (a timer,
// the run controller): the class is registered with the procedure on first
// use, and the object is kept in the window's extra bytes for the procedure to
// find with UtilityWindowObject; the window's user data is left to its owner.
// The caller owns the window and destroys it.
HWND AllocateUtilityWindow(const char* className, WNDPROC procedure, void* object);
// The object that AllocateUtilityWindow gave the window; read in process,
// without a request to the window server.
void* UtilityWindowObject(HWND window);
