/*
 * Implements the standard controls. Every control but the label gets a system window class in
 * CreateParams. Each keeps its state (checked, items, selection) in fields, so the state holds
 * before a window exists and across re-creation, and CreateWindowHandle copies it into the new
 * window. Reflected command notifications arrive as CN_COMMAND and become events in each WndProc;
 * CM_DIALOGCHAR carries mnemonic keys and CM_DIALOGKEY carries Enter and Escape. The label draws
 * itself, and it measures with the same flags it draws with.
 */
#include "forms/stdctrls.h"

#include <algorithm>

namespace {

// How much taller than its edit part a combo box's window is: room for the
// dropped-down list.
constexpr int kDroppedListHeight = 200;
// How far a label's text may be drawn past its measured width.
constexpr int kInkMargin = 3;

// Makes the control create a window of the named system class rather than one of the library's
// own.
void UseSystemClass(TCreateParams& params, const char* className) {
  params.WinClassName = className;
  params.SystemClass = true;
}

// True only for a reflected command whose notification code, the high word of WParam, equals code.
bool Notified(const TMessage& message, UINT code) {
  return message.Msg == CN_COMMAND && HIWORD(message.WParam) == code;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TCustomControl(owner) {}

// A new text can change the label's size, so it is measured again before the repaint.
void TLabel::SetCaption(const std::string& caption) {
  SetText(caption);
  AdjustSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap) {
  FWordWrap = wordWrap;
  AdjustSize();
  Invalidate();
}

// The first measurement that uses the label's own device context instead of the screen's.
void TLabel::CreateWindowHandle(const TCreateParams& params) {
  TCustomControl::CreateWindowHandle(params);
  AdjustSize();
}

// AdjustSize does nothing while loading, so the size is set once, when loading ends.
void TLabel::Loaded() {
  TCustomControl::Loaded();
  AdjustSize();
}

void TLabel::FontChanged() {
  TCustomControl::FontChanged();
  AdjustSize();
  Invalidate();
}

void TLabel::DpiChanged() {
  AdjustSize();
  Invalidate();
}

// AdjustSize and Paint both use these flags, so the label's measured size matches what Paint
// draws.
UINT TLabel::DrawFlags() const { return DT_LEFT | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE); }

// With word wrap the width stays and the height comes from wrapping at that width. Without it the
// width is the text's measured width plus the scaled ink margin, for example 40 plus the margin.
void TLabel::AdjustSize() {
  if (!FAutoSize || Loading()) return;
  // Measured in the label's own device context once there is one: text may
  // be laid out differently there than on the screen's.
  HDC dc = HandleAllocated() ? DC() : GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontHandle());
  std::string text = Text();
  RECT rect{0, 0, FWordWrap ? Width() : 0, 0};
  // DT_CALCRECT with a zero right edge stretches the rectangle to a single line's width. Empty
  // text is measured as one blank, so the label keeps one line's height.
  DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &rect, DrawFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  // Only the screen context that was fetched here is released; the label's own context is not.
  if (!HandleAllocated()) ReleaseDC(nullptr, dc);
  // Room beyond the advance: the smoothed edge of a last letter that fills
  // its cell ("d", "e") reaches past it.
  SetBounds(Left(), Top(), FWordWrap ? Width() : rect.right - rect.left + Scaled(kInkMargin),
            rect.bottom - rect.top);
}

void TLabel::Paint() {
  HDC dc = DC();
  RECT rect = ClientRect();
  // The label has no background of its own, and WM_ERASEBKGND is swallowed, so Paint fills its
  // rectangle with the parent's brush.
  FillRect(dc, &rect, Parent() ? Parent()->ColorBrush() : ColorBrush());
  HGDIOBJ old = SelectObject(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  COLORREF colour = ColorToRGB(Enabled() ? Font().Color : COLOR_GRAYTEXT | 0xFF000000);
  SetTextColor(dc, colour);
  std::string text = Text();
  // The hand-drawn underline is used only for single-line, non-empty, underlined text; every other
  // case draws with the font as it is.
  if (!Font().Underline || FWordWrap || text.empty()) {
    DrawTextA(dc, text.c_str(), -1, &rect, DrawFlags());
    SelectObject(dc, old);
    return;
  }
  // The font's own underline runs under the whole advance of the text, on
  // past the last letter as a blank would; a link underlines its letters.
  LOGFONTA plain{};
  GetObjectA(FontHandle(), sizeof plain, &plain);
  plain.lfUnderline = FALSE;
  // If the plain font cannot be made, the underlined font is used instead and its own underline
  // shows.
  HFONT font = CreateFontIndirectA(&plain);
  SelectObject(dc, font ? font : FontHandle());
  DrawTextA(dc, text.c_str(), -1, &rect, DrawFlags());
  RECT extent = rect;
  DrawTextA(dc, text.c_str(), -1, &extent, DrawFlags() | DT_CALCRECT);
  unsigned char last = static_cast<unsigned char>(text.back());
  ABC widths{};
  // Subtracting the last letter's trailing C space makes the line stop at that letter's ink. A
  // zero or negative C width leaves the extent unchanged.
  if (GetCharABCWidthsA(dc, last, last, &widths) && widths.abcC > 0) extent.right -= widths.abcC;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  int below = std::max(1, static_cast<int>(metrics.tmDescent) / 3);
  int thickness = std::max(1, static_cast<int>(metrics.tmHeight) / 14);
  OUTLINETEXTMETRICA outline{};
  outline.otmSize = sizeof outline;
  if (GetOutlineTextMetricsA(dc, sizeof outline, &outline)) {
    // The outline underscore position is negative below the baseline, so negating it gives the
    // distance down.
    below = -outline.otmsUnderscorePosition;
    thickness = std::max(1, static_cast<int>(outline.otmsUnderscoreSize));
  }
  int baseline = extent.top + static_cast<int>(metrics.tmAscent);
  RECT line{extent.left, baseline + below, extent.right, baseline + below + thickness};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  // The font is deleted only after the previous font is selected back into the context.
  if (font) DeleteObject(font);
}

void TLabel::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char>(message.WParam), Caption()) && Parent()) {
        // The next control of the container that Tab stops at is the one the
        // label names; when it cannot take the focus now, the key goes on.
        bool after = false;
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
          TWinControl* control = Parent()->Controls(i);
          if (control == this) {
            after = true;
          } else if (after && control->TabStop()) {
            if (control->CanFocus()) {
              FocusByKey(control);
              message.Result = 1;
            }
            break;
          }
        }
      }
      // Mnemonic keys never reach the base window procedure.
      return;
    case WM_ERASEBKGND:
      // Paint fills the background with the parent's colour.
      message.Result = 1;
      return;
    case WM_LBUTTONUP:
      if (OnClick) OnClick(this);
      // The message still goes on to the base handler after OnClick runs.
      break;
  }
  TCustomControl::WndProc(message);
}

TButton::TButton(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButton::SetDefault(bool isDefault) {
  FDefault = isDefault;
  // The TRUE argument makes the button redraw with its new style.
  if (HandleAllocated())
    SendMessageA(FHandle, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  UseSystemClass(params, "BUTTON");
  params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
  if (OnClick) OnClick(this);
  // ModalResult is read after OnClick has run, so the handler can still change it.
  if (ModalResult != mrNone)
    if (TForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
}

void TButton::WndProc(TMessage& message) {
  if (Notified(message, BN_CLICKED)) {
    Click();
    return;
  }
  if (message.Msg == CM_DIALOGCHAR) {
    if (IsAccel(static_cast<char>(message.WParam), Caption()) && CanFocus()) {
      Click();
      message.Result = 1;
    }
    return;
  }
  if (message.Msg == CM_DIALOGKEY) {
    // WParam IDOK (Enter) asks whether this is the Default button; any other WParam is checked
    // against Cancel.
    bool mine = message.WParam == IDOK ? FDefault : Cancel;
    if (mine && Visible() && Enabled()) {
      Click();
      message.Result = 1;
    }
    return;
  }
  TWinControl::WndProc(message);
}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButtonControl::SetChecked(bool checked) {
  FChecked = checked;
  if (HandleAllocated())
    SendMessageA(FHandle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  UseSystemClass(params, "BUTTON");
}

void TButtonControl::CreateWindowHandle(const TCreateParams& params) {
  TWinControl::CreateWindowHandle(params);
  // A SetChecked made before the window existed was only stored, so it is copied into the new
  // window here.
  if (FHandle) SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TButtonControl::SelectByKey() {
  SetFocus();
  // BM_CLICK makes the system send BN_CLICKED. That comes back through WndProc to Clicked, so a
  // keyboard selection raises OnClick just as a mouse click does.
  SendMessageA(Handle(), BM_CLICK, 0, 0);
}

void TButtonControl::WndProc(TMessage& message) {
  if (Notified(message, BN_CLICKED)) {
    Clicked();
    return;
  }
  if (message.Msg == CM_DIALOGCHAR) {
    if (IsAccel(static_cast<char>(message.WParam), Caption()) && CanFocus()) {
      SelectByKey();
      message.Result = 1;
    }
    return;
  }
  TWinControl::WndProc(message);
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= BS_AUTOCHECKBOX;
}

void TCheckBox::Clicked() {
  // The system has toggled the box already.
  FChecked = SendMessageA(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (OnClick) OnClick(this);
}

void TRadioButton::SetChecked(bool checked) {
  TButtonControl::SetChecked(checked);
  if (!checked || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    // Calls the base SetChecked directly: going through the override again would repeat this
    // sibling loop for each sibling.
    if (sibling && sibling != this) sibling->TButtonControl::SetChecked(false);
  }
}

void TRadioButton::SelectByKey() {
  SetFocus();
  // The system may have clicked it already as it took the focus.
  if (!FChecked) SendMessageA(Handle(), BM_CLICK, 0, 0);
}

void TRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // BS_RADIOBUTTON does not check itself, so Clicked sets the state through SetChecked.
  params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::Clicked() {
  SetChecked(true);
  if (OnClick) OnClick(this);
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetColor(clWhite);
  SetTabStop(true);
}

void TEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  UseSystemClass(params, "EDIT");
  params.Style |= ES_AUTOHSCROLL;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::WndProc(TMessage& message) {
  if (Notified(message, EN_CHANGE)) {
    if (OnChange) OnChange(this);
    return;
  }
  TWinControl::WndProc(message);
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetColor(clWhite);
  SetTabStop(true);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  // Style flags take effect only when the window is created, so the window is made again.
  RecreateWnd();
}

void TComboBox::AddItem(const std::string& item) {
  FItems.push_back(item);
  // The item is always kept in FItems; CreateWindowHandle adds the stored items to any later
  // window.
  if (HandleAllocated())
    SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void TComboBox::Clear() {
  FItems.clear();
  FItemIndex = -1;
  if (HandleAllocated()) SendMessageA(FHandle, CB_RESETCONTENT, 0, 0);
  SetText("");
}

int TComboBox::ItemIndex() {
  // When a window exists, its selection wins and replaces the stored one.
  if (HandleAllocated()) FItemIndex = static_cast<int>(SendMessageA(FHandle, CB_GETCURSEL, 0, 0));
  return FItemIndex;
}

void TComboBox::SetItemIndex(int index) {
  // Any index outside the items becomes -1: with 3 items, 5 clears the selection.
  if (index < -1 || index >= ItemCount()) index = -1;
  FItemIndex = index;
  if (HandleAllocated()) SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  UseSystemClass(params, "COMBOBOX");
  params.Style |= WS_VSCROLL | (FStyle == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
}

void TComboBox::CreateWindowHandle(const TCreateParams& params) {
  TWinControl::CreateWindowHandle(params);
  if (!FHandle) return;
  for (const std::string& item : FItems)
    SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // The selection is set after the items are added, so the index refers to items that exist.
  SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

int TComboBox::WindowHeight(int height) const {
  // The window is taller than the edit part by the scaled height of the dropped list.
  return height + ScaleForDpi(kDroppedListHeight, Dpi());
}

void TComboBox::WndProc(TMessage& message) {
  if (Notified(message, CBN_SELCHANGE)) {
    FItemIndex = static_cast<int>(SendMessageA(FHandle, CB_GETCURSEL, 0, 0));
    if (OnChange) OnChange(this);
    return;
  }
  TWinControl::WndProc(message);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {}

void TGroupBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  UseSystemClass(params, "BUTTON");
  params.Style |= BS_GROUPBOX;
}

void TGroupBox::WndProc(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR) {
    if (IsAccel(static_cast<char>(message.WParam), Text())) {
      // The mnemonic focuses the first control in the group box's own tab order; an empty group
      // leaves the key unhandled.
      std::vector<TWinControl*> order = TabOrder(this);
      if (!order.empty()) {
        FocusByKey(order.front());
        message.Result = 1;
      }
    }
    return;
  }
  if (message.Msg == WM_ERASEBKGND) {
    RECT rect;
    GetClientRect(FHandle, &rect);
    // The background is filled with the group box's own colour, drawn into the context that the
    // message carries in WParam.
    FillRect(reinterpret_cast<HDC>(message.WParam), &rect, ColorBrush());
    message.Result = 1;
    return;
  }
  TWinControl::WndProc(message);
}
