/*
 * Drives TApplication and TForm through a real message loop: terminating, the main form, closing
 * with its query and action, modal loops, errors raised from a window procedure, the application's
 * message box, client alignment, and a parent window destroyed from outside. Each test gets a
 * fresh initialized application. Work that must happen inside Run or ShowModal is queued with
 * Later before the loop starts. The assertions are made after the loop returns.
 */
#include "forms/forms.h"

#include "tests/support/later.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormsTest : public testing::Test {
 protected:
  void SetUp() override {
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
  }
  void TearDown() override { FApplication.reset(); }

  // The TLater is created with the application as its owner and is never deleted here. The tests
  // rely on its function running once the loop that follows starts dispatching.
  void Later(std::function<void()> fn) { new TLater(FApplication.get(), std::move(fn)); }
  void RunLoop() { FApplication->Run(); }

  std::unique_ptr<TApplication> FApplication;
};

// Terminate only marks the application. The rest of the callback still runs, and Run returns once
// control is back in the loop.
TEST_F(FormsTest, TerminateEndsTheLoopAfterTheCurrentMessage) {
  bool afterTerminate = false;
  Later([&] {
    FApplication->Terminate();
    afterTerminate = true;
  });
  RunLoop();
  EXPECT_TRUE(afterTerminate);
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(FormsTest, FirstCreatedFormIsTheMainFormAndShowsWithTheLoop) {
  TForm* first = nullptr;
  TForm* second = nullptr;
  // CreateForm fills in the pointer it is given. The first form created becomes MainForm and is
  // owned by the application.
  FApplication->CreateForm(first);
  FApplication->CreateForm(second);
  EXPECT_EQ(FApplication->MainForm(), first);
  EXPECT_EQ(first->Owner(), FApplication.get());
  bool shownInLoop = false;
  Later([&] {
    // Inside the loop, the main form has been shown, but the second form has never needed a
    // window.
    shownInLoop = IsWindowVisible(first->Handle()) && !second->HandleAllocated();
    FApplication->Terminate();
  });
  RunLoop();
  EXPECT_TRUE(shownInLoop);
}

TEST_F(FormsTest, HiddenMainFormStaysHidden) {
  TForm* main = nullptr;
  FApplication->CreateForm(main);
  // ShowMainForm is read when the loop starts, so clearing it after CreateForm still takes effect.
  FApplication->ShowMainForm = false;
  bool visible = true;
  Later([&] {
    visible = main->HandleAllocated() && IsWindowVisible(main->Handle());
    FApplication->Terminate();
  });
  RunLoop();
  EXPECT_FALSE(visible);
}

// One WM_CLOSE scenario: the answer OnCloseQuery gives, the action OnClose sets, and the expected
// window visibility and destruction afterwards.
struct CloseCase {
  const char* name;
  bool canClose;
  TCloseAction action;
  bool visibleAfter;
  bool destroyedAfter;
};

class FormCloseTest : public FormsTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(FormCloseTest, CloseFollowsTheQueryAndTheAction) {
  const CloseCase& c = GetParam();
  TForm* main = nullptr;
  FApplication->CreateForm(main);
  auto* form = new TForm(FApplication.get());
  // A form that is not freed here goes with the application after the test
  // body: its handler must not write to this frame then.
  auto destroyed = std::make_shared<bool>(false);
  form->OnDestroy = [destroyed](TObject*) { *destroyed = true; };
  // The handlers capture the case by reference; they only run while this frame is live, during
  // SendMessageA.
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = c.canClose; };
  form->OnClose = [&](TObject*, TCloseAction& action) {
    // OnClose is offered caHide as the default action for a form that is not the main form.
    EXPECT_EQ(action, caHide);
    action = c.action;
  };
  form->SetBounds(10, 10, 200, 100);
  form->Show();
  ASSERT_TRUE(IsWindowVisible(form->Handle()));
  HWND window = form->Handle();
  SendMessageA(window, WM_CLOSE, 0, 0);
  // Messages are pumped before the checks, so an action carried out through the queue is seen as
  // well.
  FApplication->ProcessMessages();
  EXPECT_EQ(*destroyed, c.destroyedAfter);
  // IsWindow comes first, because a freed form no longer has a window, and the saved handle must
  // not count as visible.
  EXPECT_EQ(IsWindow(window) && IsWindowVisible(window), c.visibleAfter);
}

// Refused and None both leave the form showing. Hide hides it without destroying it. Only Free
// fires OnDestroy and removes the window.
INSTANTIATE_TEST_SUITE_P(Actions, FormCloseTest,
                         testing::Values(CloseCase{"Refused", false, caHide, true, false},
                                         CloseCase{"Hide", true, caHide, false, false},
                                         CloseCase{"None", true, caNone, true, false},
                                         CloseCase{"Free", true, caFree, false, true}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           return info.param.name;
                         });

TEST_F(FormsTest, ClosingTheMainFormTerminates) {
  TForm* main = nullptr;
  FApplication->CreateForm(main);
  // The close is posted rather than sent, so it arrives through Run's own loop; closing the main
  // form ends that loop.
  Later([&] { PostMessageA(main->Handle(), WM_CLOSE, 0, 0); });
  RunLoop();
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(FormsTest, ShowModalReturnsTheModalResultAndDisablesOtherWindows) {
  TForm* main = nullptr;
  FApplication->CreateForm(main);
  main->SetBounds(0, 0, 300, 200);
  main->Show();
  auto* dialog = new TForm(FApplication.get());
  dialog->SetBounds(50, 50, 200, 100);
  bool mainDisabledMeanwhile = false;
  // This runs inside the modal loop. The main form is disabled while the dialog stays enabled, and
  // setting a modal result ends the loop with that value.
  Later([&] {
    mainDisabledMeanwhile = !IsWindowEnabled(main->Handle()) && IsWindowEnabled(dialog->Handle());
    dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(mainDisabledMeanwhile);
  // Once ShowModal returns, the main form is enabled again, the dialog is hidden, and the dialog
  // no longer reports being modal.
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
  EXPECT_FALSE(dialog->Modal());
}

TEST_F(FormsTest, ClosingAModalFormEndsItsLoopWithCancel) {
  auto* dialog = new TForm(FApplication.get());
  dialog->SetBounds(50, 50, 200, 100);
  // Asking for Handle creates the window, so the WM_CLOSE waits in the queue until the modal loop
  // dispatches it; the close then ends the loop with mrCancel.
  PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  TCloseAction refused = caNone;
  // caNone refuses every later close. The handler captures the local refused by reference.
  dialog->OnClose = [&](TObject*, TCloseAction& action) { action = refused; };
  // A refused close keeps the loop going until the application terminates.
  PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
  // The quit message terminates the application, and that ends the modal loop as well, again with
  // mrCancel.
  PostQuitMessage(0);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(FApplication->Terminated());
}

// A form whose window procedure throws on WM_APP + 5, through Abort when silent and as an
// Exception otherwise. Every other message goes to TForm as usual.
class TThrowingForm : public TForm {
 public:
  TThrowingForm(TComponent* owner, bool silent) : TForm(owner), FSilent(silent) {}
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_APP + 5) {
      if (FSilent) Abort();
      throw Exception("Something went wrong");
    }
    TForm::WndProc(message);
  }

 private:
  bool FSilent;
};

TEST_F(FormsTest, SilentAbortIsDroppedOtherErrorsAreShown) {
  TDialogWatcher watcher;
  auto* silent = new TThrowingForm(FApplication.get(), true);
  auto* loud = new TThrowingForm(FApplication.get(), false);
  // The exceptions escape a window procedure called by SendMessageA. The test expects the
  // application to catch them rather than let them reach the test.
  SendMessageA(silent->Handle(), WM_APP + 5, 0, 0);
  SendMessageA(loud->Handle(), WM_APP + 5, 0, 0);
  std::vector<TSeenDialog> seen = watcher.Seen();
  // Only the loud form's error is shown, as one dialog with the exception's message as its text
  // and the application's Title as its caption.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Text, "Something went wrong");
  EXPECT_EQ(seen[0].Caption, FApplication->Title);
}

TEST_F(FormsTest, MessageBoxBelongsToTheApplicationWindow) {
  TDialogWatcher watcher;
  // The call returns IDOK, and the watcher sees exactly one dialog with the given caption and
  // text.
  EXPECT_EQ(FApplication->MessageBox("Hello", "Caption", MB_OK), IDOK);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].Caption, "Caption");
  EXPECT_EQ(watcher.Seen()[0].Text, "Hello");
}

TEST_F(FormsTest, ClientAlignedMemoFillsItsFormAndAppends) {
  auto* form = new TForm(FApplication.get());
  form->SetBounds(0, 0, 300, 200);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetAlign(alClient);
  // Text appended before the window exists and text appended after it are joined in order.
  memo->Append("one\r\n");
  form->Show();
  memo->Append("two\r\n");
  EXPECT_EQ(memo->Text(), "one\r\ntwo\r\n");
  RECT client = form->ClientRect();
  EXPECT_EQ(memo->Width(), client.right);
  EXPECT_EQ(memo->Height(), client.bottom);
  // alClient keeps the memo filling the client area when the form is resized later, not just when
  // it is first shown.
  form->SetClientSize(400, 250);
  EXPECT_EQ(memo->Width(), 400);
  EXPECT_EQ(memo->Height(), 250);
  // The memo's window is created multiline with both scroll bars and is a child of the form's
  // window.
  LONG style = GetWindowLongA(memo->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_EQ(GetParent(memo->Handle()), form->Handle());
}

TEST_F(FormsTest, ChildWindowDestroyedFromOutsideLeavesTheObjectUsable) {
  HWND host =
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  auto* form = new TForm(FApplication.get());
  form->SetBorderStyle(bsNone);
  // The form becomes a child of a raw Win32 window that the library did not create.
  form->SetParentWindow(host);
  form->SetBounds(0, 0, 100, 100);
  form->Show();
  HWND window = form->Handle();
  EXPECT_EQ(GetParent(window), host);
  // Destroying the host also destroys the form's window, and the form must notice this: it no
  // longer reports a handle, and deleting it afterwards must not touch the dead window.
  DestroyWindow(host);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(form->HandleAllocated());
  delete form;
}

}  // namespace
