// The standard and common controls on real windows: what the user does
// raises events, what code sets does not; a dialog form answers Enter and
// Escape with its default and cancel buttons, and moves the focus by the
// dialog keys.
#include "forms/comctrls.h"
#include "forms/extctrls.h"
#include "forms/stdctrls.h"

#include "tests/support/later.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every control is owned by the fixture's dialog form. TearDown pumps messages once more before
// the application is destroyed, so work still queued runs first.
class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
    FForm = new TForm(FApplication.get());
    FForm->SetBorderStyle(bsDialog);
    FForm->SetBounds(40, 40, 400, 300);
  }
  void TearDown() override {
    FApplication->ProcessMessages();
    FApplication.reset();
  }

  // The control is owned by the form but can sit in any container. Its bounds are set before any
  // window exists.
  template <class T>
  T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
    auto* control = new T(FForm);
    control->SetParent(parent ? parent : FForm);
    control->SetBounds(left, top, width, height);
    return control;
  }
  // A click as the system reports it to the parent.
  static void Click(TWinControl* control) { SendMessageA(control->Handle(), BM_CLICK, 0, 0); }

  std::unique_ptr<TApplication> FApplication;
  TForm* FForm = nullptr;
};

// The radio buttons a and b share the form as parent, while elsewhere sits in a group box.
// Exclusion applies only within one parent, and only user clicks reach OnClick.
TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOtherAndReportOnlyClicks) {
  auto* a = Add<TRadioButton>(8, 8, 100, 17);
  auto* b = Add<TRadioButton>(8, 28, 100, 17);
  auto* elsewhere = Add<TRadioButton>(8, 8, 100, 17, Add<TGroupBox>(150, 8, 200, 100));
  int clicks = 0;
  b->OnClick = [&](TObject* sender) { clicks += sender == b; };
  a->SetChecked(true);
  elsewhere->SetChecked(true);
  // Checking b before the windows exist already unchecks a, and the windows show that state once
  // created.
  b->SetChecked(true);  // before the windows exist
  EXPECT_FALSE(a->Checked());
  FForm->Show();
  EXPECT_EQ(SendMessageA(b->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The three SetChecked calls raised no OnClick.
  EXPECT_EQ(clicks, 0);
  Click(a);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  // Clicking a unchecks its sibling b but leaves the button in the other parent checked.
  EXPECT_TRUE(elsewhere->Checked());
  Click(b);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->Checked());
}

TEST_F(ControlsTest, CheckBoxesFollowTheUsersClicks) {
  auto* box = Add<TCheckBox>(8, 8, 100, 17);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  // Setting the check from code raises no OnClick; BM_CLICK then toggles it off and raises exactly
  // one.
  box->SetChecked(true);
  FForm->Show();
  EXPECT_EQ(clicks, 0);
  Click(box);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 1);
}

// The items and selection are given before the window exists and are carried into it when the form
// is shown.
TEST_F(ControlsTest, AComboBoxKeepsItsItemsAndReportsTheUsersSelection) {
  auto* combo = Add<TComboBox>(8, 8, 120, 21);
  combo->SetStyle(csDropDownList);
  combo->AddItem("one");
  combo->AddItem("two");
  combo->SetItemIndex(1);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  FForm->Show();
  HWND window = combo->Handle();
  EXPECT_EQ(SendMessageA(window, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // The window is tall enough for the list; the control is as tall as its edit.
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_LT(rect.bottom - rect.top, 40);
  // Selecting from code raises no OnChange.
  combo->SetItemIndex(0);
  EXPECT_EQ(changes, 0);
  // A user's pick is imitated by changing the selection and then sending CBN_SELCHANGE to the
  // parent. That raises one OnChange, and ItemIndex then reads the window's selection.
  SendMessageA(window, CB_SETCURSEL, 1, 0);
  SendMessageA(FForm->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // An index past the two items clears the selection to -1 instead of raising.
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Clear();
  EXPECT_EQ(combo->ItemCount(), 0);
  EXPECT_EQ(SendMessageA(window, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ControlsTest, AnEditReportsEveryChangeOfItsText) {
  auto* edit = Add<TEdit>(8, 8, 60, 21);
  std::string seen;
  edit->OnChange = [&](TObject*) { seen = edit->Text(); };
  FForm->Show();
  // WM_SETTEXT counts as a change even though no key was typed. The handler reads the new text
  // while it runs.
  SendMessageA(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("42"));
  EXPECT_EQ(seen, "42");
}

// Every kind of window the layer makes leads back to its control, system
// controls included (the up-down arrows subclass their associate edit too);
// a window that keeps something else in its user data leads to none.
TEST_F(ControlsTest, AWindowLeadsToItsControlAndNoOtherWindowDoes) {
  // The edit is the up-down's associate and the sheet sits on the page control, so the shared
  // windows are covered too.
  auto* edit = Add<TEdit>(8, 8, 60, 21);
  auto* arrows = new TUpDown(FForm);
  arrows->SetParent(FForm);
  arrows->SetAssociate(edit);
  auto* pages = Add<TPageControl>(8, 40, 200, 120);
  auto* sheet = new TTabSheet(FForm);
  sheet->SetPageControl(pages);
  std::vector<TWinControl*> controls = {FForm,
                                        edit,
                                        arrows,
                                        pages,
                                        sheet,
                                        Add<TButton>(220, 8, 75, 23),
                                        Add<TCheckBox>(220, 40, 90, 17),
                                        Add<TRadioButton>(220, 60, 90, 17),
                                        Add<TComboBox>(220, 80, 90, 21),
                                        Add<TMemo>(220, 110, 90, 60),
                                        Add<TLabel>(8, 170, 60, 13),
                                        Add<TGroupBox>(8, 190, 100, 60),
                                        Add<TPanel>(120, 190, 100, 60)};
  FForm->Show();
  for (TWinControl* control : controls)
    EXPECT_EQ(TWinControl::FromHandle(control->Handle()), control) << control->ClassName();

  // A utility window keeps its own object; a foreign window may hold anything,
  // even the address of a live control; a control's old window is gone.
  auto* timer = new TTimer(FForm);
  // Creating a TTimer makes a message-only window of the class TTimerWindow, which FindWindowExA
  // finds under HWND_MESSAGE.
  HWND utility = FindWindowExA(HWND_MESSAGE, nullptr, "TTimerWindow", nullptr);
  ASSERT_NE(utility, nullptr);
  HWND foreign =
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* gone = Add<TButton>(220, 180, 75, 23);
  HWND goneWindow = gone->Handle();
  delete gone;
  // Placing the edit's address in a foreign window's user data must not make FromHandle return the
  // edit.
  SetWindowLongPtrA(foreign, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit));
  EXPECT_EQ(TWinControl::FromHandle(utility), nullptr);
  EXPECT_EQ(TWinControl::FromHandle(foreign), nullptr);
  // A deleted control's old handle and a null handle both give nullptr.
  EXPECT_EQ(TWinControl::FromHandle(goneWindow), nullptr);
  EXPECT_EQ(TWinControl::FromHandle(nullptr), nullptr);
  DestroyWindow(foreign);
  delete timer;
}

TEST_F(ControlsTest, UpDownArrowsSitBesideTheirAssociate) {
  auto* edit = Add<TEdit>(40, 48, 41, 21);
  auto* arrows = new TUpDown(FForm);
  arrows->SetParent(FForm);
  arrows->SetAssociate(edit);
  // The associate edit {40,48,41,21} ends at x 81, so the arrows are placed at 81 with the edit's
  // top and height. This happens before any window exists.
  arrows->SetPosition(60);
  EXPECT_EQ(arrows->Left(), 81);
  EXPECT_EQ(arrows->Top(), 48);
  EXPECT_EQ(arrows->Height(), 21);
  FForm->Show();
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(arrows->Handle(), UDM_GETBUDDY, 0, 0)),
            edit->Handle());
  // The position set before the window existed is in the control, and the range is read back as 0
  // to 100.
  EXPECT_EQ(arrows->Position(), 60);
  int low = -1, high = -1;
  SendMessageA(arrows->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
}

TEST_F(ControlsTest, APageControlShowsTheSheetOfTheSelectedTab) {
  auto* pages = Add<TPageControl>(4, 4, 360, 250);
  auto* first = new TTabSheet(FForm);
  first->SetCaption("First");
  first->SetPageControl(pages);
  auto* second = new TTabSheet(FForm);
  second->SetCaption("Second");
  second->SetPageControl(pages);
  // The active page is chosen before the tab window exists.
  pages->SetActivePage(second);
  FForm->Show();
  HWND tabs = pages->Handle();
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(second->Handle()));
  EXPECT_FALSE(IsWindowVisible(first->Handle()));
  // The sheet fills the area below the tabs.
  EXPECT_GT(second->Top(), 0);
  EXPECT_LT(second->Width(), pages->Width());

  // The user picks the first tab.
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  // A user's tab pick is imitated by changing the selection and then sending TCN_SELCHANGE to the
  // form, which passes it to the page control.
  NMHDR notice{tabs, 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(FForm->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(pages->ActivePage(), first);
  EXPECT_TRUE(IsWindowVisible(first->Handle()));
  EXPECT_FALSE(IsWindowVisible(second->Handle()));

  // Deleting a sheet removes its tab. The other sheet stays active.
  delete first;
  EXPECT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ControlsTest, AnAutoSizedLabelHasRoomForItsTextInItsFont) {
  auto* label = Add<TLabel>(8, 8, 10, 10);
  const std::string text = "string diagrams, where every step rewrites the";
  label->SetCaption(text);
  FForm->Show();
  HDC dc = GetDC(label->Handle());
  HGDIOBJ old = SelectObject(dc, label->FontHandle());
  SIZE extent;
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(label->Handle(), dc);
  // A few pixels more, for the smoothed edge of the last letter.
  EXPECT_GT(label->Width(), extent.cx);
  // The height equals the text extent's height exactly.
  EXPECT_LE(label->Width(), extent.cx + 4);
  EXPECT_EQ(label->Height(), extent.cy);

  int clicks = 0;
  label->OnClick = [&](TObject*) { ++clicks; };
  // The label raises OnClick on a left button down followed by an up.
  SendMessageA(label->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(label->Handle(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(clicks, 1);

  // Wrapped, it keeps its width and grows downwards.
  auto* wrapped = Add<TLabel>(8, 40, 120, 10);
  wrapped->SetWordWrap(true);
  wrapped->SetCaption(text);
  // The text is wider than 120 pixels, so wrapping needs at least two lines.
  EXPECT_EQ(wrapped->Width(), 120);
  EXPECT_GE(wrapped->Height(), 2 * extent.cy);
}

TEST_F(ControlsTest, ChildrenTakeTheirParentsFontUnlessGivenTheirOwn) {
  auto* group = Add<TGroupBox>(8, 8, 200, 100);
  auto* inner = Add<TEdit>(8, 20, 60, 21, group);
  auto* own = Add<TEdit>(80, 20, 60, 21, group);
  TFont special;
  special.Name = "Courier New";
  own->SetFont(special);
  TFont font;
  font.Height = -15;
  // The form's font is set after its children exist. It passes through the group box to inner,
  // while own keeps the face it was given.
  FForm->SetFont(font);
  EXPECT_EQ(inner->Font().Height, -15);
  EXPECT_EQ(own->Font().Name, "Courier New");
  FForm->Show();
  // Once the windows exist, each edit's window uses the control's own font handle.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(inner->Handle(), WM_GETFONT, 0, 0)),
            inner->FontHandle());
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  struct TCase {
    WPARAM Key;
    TModalResult Result;
  } cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
  auto* edit = Add<TEdit>(8, 8, 60, 21);
  auto* ok = Add<TButton>(8, 40, 75, 23);
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  auto* cancel = Add<TButton>(90, 40, 75, 23);
  cancel->ModalResult = mrCancel;
  cancel->Cancel = true;
  int okClicks = 0;
  ok->OnClick = [&](TObject*) { ++okClicks; };
  for (const TCase& c : cases) {
    // Each case focuses the edit and posts the key from inside ShowModal's loop. The captured c
    // stays valid because ShowModal does not return until the key is handled.
    new TLater(FApplication.get(), [&] {
      SetFocus(edit->Handle());
      PostMessageA(edit->Handle(), WM_KEYDOWN, c.Key, 0);
    });
    // Enter presses the default button, ok, whose ModalResult ends the loop with mrOk. Escape
    // presses the button marked Cancel, giving mrCancel.
    EXPECT_EQ(FForm->ShowModal(), c.Result) << c.Key;
  }
  // OnClick ran only for the Enter case; Escape did not go through ok.
  EXPECT_EQ(okClicks, 1);
}

TEST_F(ControlsTest, VisibilityChangesAreAnnouncedToTheControl) {
  struct TWatched : TWinControl {
    using TWinControl::TWinControl;
    std::vector<bool> Seen;
    void WndProc(TMessage& message) override {
      // WParam is nonzero when the control becomes visible.
      if (message.Msg == CM_VISIBLECHANGED) Seen.push_back(message.WParam != 0);
      TWinControl::WndProc(message);
    }
  };
  auto* watched = new TWatched(FForm);
  watched->SetParent(FForm);
  // The form is never shown, so the two announcements come from Hide and Show themselves, in that
  // order.
  watched->Hide();
  watched->Show();
  EXPECT_EQ(watched->Seen, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, AClientSizeGivenBeforeTheWindowIsTheClientAreaAfterwards) {
  FForm->SetClientSize(373, 425);
  FForm->Show();
  RECT client;
  GetClientRect(FForm->Handle(), &client);
  EXPECT_EQ(client.right, 373);
  EXPECT_EQ(client.bottom, 425);
  // The window height includes the caption and borders, so it is larger than the client height.
  EXPECT_GT(FForm->Height(), 425);
}

}  // namespace

namespace {

TEST_F(ControlsTest, AShownDialogFocusesItsFirstControlThatMayTakeTheFocus) {
  struct TRefusing : TButton {
    using TButton::TButton;
    // A button that always refuses the focus; it comes first, so showing the form must pass over
    // it to the edit.
    bool CanFocus() override { return false; }
  };
  auto* refusing = new TRefusing(FForm);
  refusing->SetParent(FForm);
  refusing->SetBounds(8, 8, 75, 23);
  auto* edit = Add<TEdit>(8, 40, 60, 21);
  FForm->Show();
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_NE(GetFocus(), refusing->Handle());
}

}  // namespace

namespace {

// A dialog as the keyboard meets it: controls on the form, in a group box, on
// a panel and on the pages of a page control, some hidden or disabled.
class DialogKeysTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    FEdit = Add<TEdit>(8, 8, 60, 21);
    // "typed" is 5 characters, so a whole selection later reads 0 to 5.
    FEdit->SetText("typed");
    auto* group = Add<TGroupBox>(8, 40, 150, 90);
    // The ampersands mark the mnemonics S for the group, c for the second sheet, L for the check
    // box and N for the label.
    group->SetText("&Speed");
    for (int i = 0; i < 3; ++i) {
      FRadios[i] = Add<TRadioButton>(8, 16 + 20 * i, 100, 17, group);
      FRadios[i]->OnClick = [this](TObject*) { ++FRadioClicks; };
    }
    // The middle radio is checked, so it is the one that stands for the group in the tab order.
    FRadios[1]->SetChecked(true);
    // A hidden button and a disabled edit sit on the form and must never receive the focus.
    Add<TButton>(170, 8, 75, 23)->Hide();
    Add<TEdit>(170, 40, 60, 21)->SetEnabled(false);
    FPages = Add<TPageControl>(8, 140, 200, 120);
    for (int i = 0; i < 2; ++i) {
      FSheets[i] = new TTabSheet(FForm);
      FSheets[i]->SetCaption(i == 0 ? "First" : "Se&cond");
      FSheets[i]->SetPageControl(FPages);
    }
    FCheck = Add<TCheckBox>(8, 8, 100, 17, FSheets[0]);
    FCheck->SetCaption("&Loud");
    FSheetButton = Add<TButton>(8, 8, 75, 23, FSheets[1]);
    auto* panel = Add<TPanel>(220, 140, 150, 60);
    auto* label = Add<TLabel>(8, 8, 40, 13, panel);
    label->SetCaption("&Name");
    FPanelEdit = Add<TEdit>(50, 8, 60, 21, panel);
    FOk = Add<TButton>(220, 220, 75, 23);
    FOk->SetCaption("OK");
    FOk->ModalResult = mrOk;
  }

  // Posts the key to the focused control as the keyboard would, then lets
  // the message loop handle it.
  void Press(UINT message, WPARAM key) {
    // The key is posted rather than sent so that it passes through the application's loop before
    // reaching the window.
    PostMessageA(GetFocus(), message, key, 0);
    FApplication->ProcessMessages();
  }

  TEdit* FEdit = nullptr;
  TRadioButton* FRadios[3] = {};
  TPageControl* FPages = nullptr;
  TTabSheet* FSheets[2] = {};
  TCheckBox* FCheck = nullptr;
  TButton* FSheetButton = nullptr;
  TEdit* FPanelEdit = nullptr;
  TButton* FOk = nullptr;
  // Counts OnClick calls from any of the three radio buttons.
  int FRadioClicks = 0;
};

TEST_F(DialogKeysTest, TheTabOrderTakesEachContainerInItsPlace) {
  FForm->Show();
  using TOrder = std::vector<TWinControl*>;
  // The group gives only its checked radio. The page control comes next, followed by the controls
  // on its active sheet only. The hidden button and the disabled edit are skipped.
  EXPECT_EQ(TabOrder(FForm), (TOrder{FEdit, FRadios[1], FPages, FCheck, FPanelEdit, FOk}));
  FPages->SetActivePage(FSheets[1]);
  FRadios[1]->SetChecked(false);
  // With the second sheet active and no radio checked, the first radio stands for the group, and
  // the sheet's button replaces the check box.
  EXPECT_EQ(TabOrder(FForm), (TOrder{FEdit, FRadios[0], FPages, FSheetButton, FPanelEdit, FOk}));
  FRadios[0]->SetEnabled(false);
  // Once the first radio is disabled, the next enabled radio in the group takes its place.
  EXPECT_EQ(TabOrder(FForm)[1], FRadios[1]);
  // Asked about a single sheet, the tab order covers only that sheet's controls.
  EXPECT_EQ(TabOrder(FSheets[1]), (TOrder{FSheetButton}));
}

TEST_F(DialogKeysTest, KeysMoveTheFocusAndSelect) {
  FForm->Show();
  EXPECT_EQ(GetFocus(), FEdit->Handle());
  struct TStep {
    UINT Message;
    WPARAM Key;
    TWinControl* Focus;
  } steps[] = {
      {WM_KEYDOWN, VK_TAB, FRadios[1]},
      {WM_KEYDOWN, VK_DOWN, FRadios[2]},
      {WM_KEYDOWN, VK_RIGHT, FRadios[0]},  // round the group
      {WM_KEYDOWN, VK_UP, FRadios[2]},
      {WM_KEYDOWN, VK_TAB, FPages},
      {WM_SYSCHAR, 'n', FPanelEdit},  // a label names the control after it
      {WM_SYSCHAR, 'S', FRadios[2]},  // a group box its first control
      {WM_CHAR, 'l', FCheck},         // no Alt needed where nothing is typed
      {WM_CHAR, 'n', FPanelEdit},
      {WM_CHAR, 'l', FPanelEdit},  // an edit takes the letter
      {WM_KEYDOWN, VK_TAB, FOk},
      {WM_KEYDOWN, VK_TAB, FEdit},  // round again
  };
  // Arrow keys move within the group in both directions, wrapping at either end, and each move
  // checks the radio it reaches. The three arrow moves account for the three radio clicks counted
  // below.
  for (const TStep& step : steps) {
    Press(step.Message, step.Key);
    EXPECT_EQ(GetFocus(), step.Focus->Handle()) << step.Message << " " << step.Key;
  }
  // Focus is now on the panel edit, but the last arrow move left the third radio checked.
  EXPECT_TRUE(FRadios[2]->Checked());
  EXPECT_EQ(FRadioClicks, 3);
  // Reaching the check box by its mnemonic also toggled it on.
  EXPECT_TRUE(FCheck->Checked());
  // The edit's text is selected whole when Tab brings the focus there.
  DWORD start = 0, end = 0;
  SendMessageA(FEdit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The 'l' typed earlier went into the panel edit, so this edit still holds its 5 characters, all
  // selected.
  EXPECT_EQ(end, 5u);
}

// A key for a window outside the form is not the form's, even when that
// window's user data holds the form's address.
TEST_F(DialogKeysTest, AForeignWindowsKeysAreNotTheForms) {
  FForm->Show();
  HWND foreign =
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The form's address in the foreign window's user data is what must not make the form treat the
  // key as its own.
  SetWindowLongPtrA(foreign, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FForm));
  EXPECT_EQ(GetFocus(), FEdit->Handle());
  PostMessageA(foreign, WM_KEYDOWN, VK_TAB, 0);
  FApplication->ProcessMessages();
  // The Tab for the foreign window leaves the focus where it was.
  EXPECT_EQ(GetFocus(), FEdit->Handle());
  Press(WM_KEYDOWN, VK_TAB);  // the form's own keys still work
  EXPECT_EQ(GetFocus(), FRadios[1]->Handle());
  DestroyWindow(foreign);
}

TEST_F(DialogKeysTest, AHiddenPageGivesUpTheFocus) {
  FForm->Show();
  FCheck->SetFocus();
  // Showing the second page hides the check box that had the focus, and the focus moves to the
  // first control on the new page.
  FPages->SelectNextPage(true);
  EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
  EXPECT_EQ(GetFocus(), FSheetButton->Handle());
  // A page's mnemonic selects it; the focus elsewhere stays.
  FOk->SetFocus();
  // Alt+c with the second page already active changes nothing. Alt+C later selects it from the
  // first page: mnemonic letters ignore case.
  Press(WM_SYSCHAR, 'c');
  EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
  FPages->SelectNextPage(false);
  EXPECT_EQ(FPages->ActivePage(), FSheets[0]);
  Press(WM_SYSCHAR, 'C');
  EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
  EXPECT_EQ(GetFocus(), FOk->Handle());
  // A button's mnemonic presses it.
  FOk->SetCaption("&OK");
  FEdit->SetFocus();
  // The key is posted from inside the modal loop. Alt+o presses the button, and its ModalResult
  // ends the loop.
  new TLater(FApplication.get(), [&] { PostMessageA(FEdit->Handle(), WM_SYSCHAR, 'o', 0); });
  // The form is hidden first, so ShowModal starts from a hidden form.
  FForm->Hide();
  EXPECT_EQ(FForm->ShowModal(), mrOk);
}

TEST_F(DialogKeysTest, MnemonicsAreMarkedByOneAmpersand) {
  struct TCase {
    char Key;
    const char* Caption;
    bool Accel;
  } cases[] = {{'s', "&Save", true},          {'S', "&save", true},
               {'a', "&Save", false},         {'v', "Sa&ve", true},
               {'&', "Fish && Chips", false}, {'c', "Fish && &Chips", true},
               {'x', "Box&", false},          {'x', "", false}};
  // A letter matches, ignoring case, only when a single ampersand comes before it. A doubled
  // ampersand is a literal '&', and a trailing ampersand or an empty caption matches nothing.
  for (const TCase& c : cases)
    EXPECT_EQ(IsAccel(c.Key, c.Caption), c.Accel) << c.Key << " " << c.Caption;
}

TEST_F(ControlsTest, AnUnderlinedLabelUnderlinesItsLettersAndNoBlankAfterThem) {
  auto* label = Add<TLabel>(20, 20, 0, 0);
  TFont font;
  font.Name = "MS Sans Serif";
  font.Height = -22;
  font.Color = clBlue;
  font.Underline = true;
  label->SetFont(font);
  label->SetCaption("String diagrams on Wikipedia");
  FForm->Show();
  UpdateWindow(label->Handle());
  FApplication->ProcessMessages();
  RECT bounds{};
  GetWindowRect(label->Handle(), &bounds);
  int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  // The pixels are read from the screen over the label's window rectangle, so the label must
  // already be painted.
  std::vector<std::uint32_t> pixels = DcPixels(nullptr, bounds.left, bounds.top, width, height);
  // The rightmost ink of each row: the underline is the lowest row that runs
  // under most of the text; the letters are everything above it.
  auto blue = [](std::uint32_t colour) { return (colour & 0xFF) > 0x80 && (colour >> 16) < 0x60; };
  // Rows are scanned upwards from the bottom. The first row in which more than half the pixels are
  // ink is taken as the underline, along with its rightmost ink.
  int underlineRow = -1, underlineRight = -1, lettersRight = -1;
  for (int y = height - 1; y >= 0 && underlineRow < 0; --y) {
    int count = 0, right = -1;
    for (int x = 0; x < width; ++x)
      if (blue(pixels[static_cast<size_t>(y * width + x)])) ++count, right = x;
    if (count > width / 2) underlineRow = y, underlineRight = right;
  }
  ASSERT_GE(underlineRow, 0) << "no underline";
  // The scan stops two rows above the underline, so an underline more than one row thick is not
  // counted as letters.
  for (int y = 0; y < underlineRow - 2; ++y)
    for (int x = 0; x < width; ++x)
      if (blue(pixels[static_cast<size_t>(y * width + x)]))
        lettersRight = std::max(lettersRight, x);
  ASSERT_GE(lettersRight, 0);
  // One pixel of slack is allowed past the last letter's rightmost ink, but the underline must not
  // reach the width of a trailing blank.
  EXPECT_LE(underlineRight, lettersRight + 1) << "the underline runs on past the last letter";
}

}  // namespace
