/*
 * Builds up-down arrows and a tabbed page control on the common-controls window classes, which
 * TWinControl creates as system classes and subclasses. TUpDown keeps its range, step, associate
 * and position in fields and sends them to its window once the window exists, so they may be set
 * before it does. A sheet joins a page control through SetPageControl, which calls the private
 * InsertPage and RemovePage. The page control keeps FPages in tab order, rebuilds the tab items
 * from the sheet captions and sizes every sheet to the area below the tabs. Tab clicks, which
 * arrive as reflected notifications, and mnemonic characters both end in SetActivePage.
 */
#include "forms/comctrls.h"

#include "forms/forms.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Registers the up-down and tab window classes; both constructors call it so the classes exist
// before any window of theirs is made.
void InitCommonControlClasses() {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_UPDOWN_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&init);
}

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  InitCommonControlClasses();
  SetBounds(0, 0, 15, 21);
}

void TUpDown::SetAssociate(TWinControl* associate) {
  FAssociate = associate;
  // The arrows are placed whether or not they have a window; without one, CreateWindowHandle binds
  // the associate later, and an associate without a window sends null, which leaves the arrows
  // unbound.
  PlaceBesideAssociate();
  if (HandleAllocated())
    SendMessageA(FHandle, UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(
                     associate && associate->HandleAllocated() ? associate->Handle() : nullptr),
                 0);
}

void TUpDown::PlaceBesideAssociate() {
  // The arrows keep their own width and take the associate's top, height and right edge: an
  // associate at left 10 and width 80 puts them at left 90.
  if (FAssociate)
    SetBounds(FAssociate->Left() + FAssociate->Width(), FAssociate->Top(), Width(),
              FAssociate->Height());
}

int TUpDown::Position() {
  // With a window, the window's value wins because the user may have moved it; the field keeps the
  // last value read or set.
  if (HandleAllocated()) FPosition = static_cast<int>(SendMessageA(FHandle, UDM_GETPOS32, 0, 0));
  return FPosition;
}

void TUpDown::SetPosition(int position) {
  FPosition = position;
  if (HandleAllocated()) SendMessageA(FHandle, UDM_SETPOS32, 0, position);
}

void TUpDown::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = UPDOWN_CLASSA;
  params.SystemClass = true;
  // The arrows write the position into the associate's text.
  params.Style |= UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | (Wrap ? UDS_WRAP : 0);
}

void TUpDown::CreateWindowHandle(const TCreateParams& params) {
  TWinControl::CreateWindowHandle(params);
  if (!FHandle) return;
  // The arrows make themselves a fixed width when created; they are as wide
  // as designed, at the DPI.
  PlaceAsDesigned();
  // The range is sent before the position, so the stored position is applied within Min and Max.
  SendMessageA(FHandle, UDM_SETRANGE32, Min, Max);
  // One acceleration entry that starts at once, so every step moves by Increment: with 5, the
  // values go 0, 5, 10.
  UDACCEL accel{0, static_cast<UINT>(Increment)};
  SendMessageA(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  if (FAssociate)
    SendMessageA(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
  SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
}

// Sheets start hidden; SetActivePage shows only the active one.
TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

// Leaving the control keeps FPages free of a deleted sheet; if it was active, the first remaining
// page takes over.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetCaption(const std::string& caption) {
  SetText(caption);
  // The tab items hold their own copies of the text, so they are rebuilt after every caption
  // change.
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
  // Assigning the same control again does nothing, so a sheet is never appended twice.
  if (pageControl == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  FPageControl = pageControl;
  SetParent(pageControl);
  // Insertion comes after SetParent, so the sheet is already a child when PlaceSheets sizes it.
  if (pageControl) pageControl->InsertPage(this);
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  InitCommonControlClasses();
  SetTabStop(true);
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return FPages[static_cast<size_t>(index)];
}

// Appending makes the insertion order the tab order; only the first page inserted becomes active
// by itself.
void TPageControl::InsertPage(TTabSheet* page) {
  FPages.push_back(page);
  UpdateTabs();
  if (!FActivePage)
    SetActivePage(page);
  else
    PlaceSheets();
}

void TPageControl::RemovePage(TTabSheet* page) {
  FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
  // When the active page leaves, the first remaining page becomes active, or none when no page is
  // left.
  if (FActivePage == page) {
    FActivePage = nullptr;
    SetActivePage(FPages.empty() ? nullptr : FPages.front());
  }
  UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another control, or of none, is refused; null is allowed and clears the selection.
  if (page && page->PageControl() != this) return;
  // The focus is checked before any sheet hides: it leaves when it sits inside some sheet other
  // than the new one.
  HWND focus = GetFocus();
  bool focusLeaves = false;
  for (TTabSheet* other : FPages)
    if (other != page && other->HandleAllocated() && focus && IsChild(other->Handle(), focus))
      focusLeaves = true;
  FActivePage = page;
  auto at = std::find(FPages.begin(), FPages.end(), page);
  // With no page, -1 is sent so that no tab is selected.
  if (HandleAllocated())
    SendMessageA(FHandle, TCM_SETCURSEL, page ? static_cast<WPARAM>(at - FPages.begin()) : -1, 0);
  PlaceSheets();
  // The new page shows before the old one hides, so nothing flickers through.
  if (page) page->SetVisible(true);
  for (TTabSheet* other : FPages)
    if (other != page && other->Visible()) other->SetVisible(false);
  // A hidden control keeps the focus unless it is given to another.
  if (focusLeaves) {
    // The first control in the new page's tab order takes the focus; without one, the page control
    // takes it when it can.
    std::vector<TWinControl*> order = TabOrder(page);
    if (!order.empty())
      FocusByKey(order.front());
    else if (CanFocus())
      SetFocus();
  }
}

// With three pages and index 2 active, forward gives (2 + 1) % 3 = 0 and backward from 0 gives (0
// + 3 - 1) % 3 = 2; with no active page the index counts as 0. With no pages it returns before
// count could be zero.
void TPageControl::SelectNextPage(bool forward) {
  if (FPages.empty()) return;
  auto at = std::find(FPages.begin(), FPages.end(), FActivePage);
  size_t count = FPages.size();
  size_t index = at == FPages.end() ? 0 : static_cast<size_t>(at - FPages.begin());
  SetActivePage(FPages[forward ? (index + 1) % count : (index + count - 1) % count]);
}

// All items are deleted and inserted again, so tab i always stands for FPages[i]; without a
// window, CreateWindowHandle calls this later.
void TPageControl::UpdateTabs() {
  if (!HandleAllocated()) return;
  SendMessageA(FHandle, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < FPages.size(); ++i) {
    // The caption lives in a local string so that pszText points at a live buffer while the item
    // is inserted.
    std::string caption = FPages[i]->Caption();
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageA(FHandle, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  auto at = std::find(FPages.begin(), FPages.end(), FActivePage);
  if (at != FPages.end())
    SendMessageA(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(at - FPages.begin()), 0);
  PlaceSheets();
}

// TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area below the tabs;
// without a window, sheets fill the whole client rectangle.
void TPageControl::PlaceSheets() {
  RECT area = ClientRect();
  if (HandleAllocated())
    SendMessageA(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  for (TTabSheet* page : FPages)
    page->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void TPageControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = WC_TABCONTROLA;
  params.SystemClass = true;
}

void TPageControl::CreateWindowHandle(const TCreateParams& params) {
  TWinControl::CreateWindowHandle(params);
  if (FHandle) UpdateTabs();
}

void TPageControl::WndProc(TMessage& message) {
  // The first sheet whose caption has that character as its mnemonic is activated; handled or not,
  // the message goes no further.
  if (message.Msg == CM_DIALOGCHAR) {
    for (TTabSheet* page : FPages)
      if (IsAccel(static_cast<char>(message.WParam), page->Caption())) {
        SetActivePage(page);
        message.Result = 1;
        break;
      }
    return;
  }
  // CN_NOTIFY is WM_NOTIFY sent back from the parent through Reflect; a tab index of -1 makes
  // Pages return null.
  if (message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(message.LParam)->code == TCN_SELCHANGE) {
    SetActivePage(Pages(static_cast<int>(SendMessageA(FHandle, TCM_GETCURSEL, 0, 0))));
    return;
  }
  TWinControl::WndProc(message);
  // The default handling has already resized the window, so the sheets are fitted after it.
  if (message.Msg == WM_SIZE) PlaceSheets();
}
