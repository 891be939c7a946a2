#include "saverkit/control/scrform.h"

#include "saverkit/control/scrcontrol.h"
#include "saverkit/settings/scrdialog.h"
#include "saverkit/settings/scrtypes.h"
#include "tests/support/later.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>

// The saver form's dismissal rules, with a real controller performing a
// full-screen run in this process and input sent to the form's window.

namespace {

// The general screen-saver values, put back as they were after each test.
class TGeneralValues : public TBorrowedKey {
public:
  TGeneralValues() : TBorrowedKey(kScreenSaversKey) {}
  void Set(const char* name, DWORD value) { TBorrowedKey::Set(name, REG_DWORD, DwordBytes(value)); }
};

// A dialog that answers by itself each time it is shown modally, taking its
// answers in order. The controller keeps it and shows it again next time.
class TAnsweringDialog : public TForm {
public:
  TAnsweringDialog(TComponent* owner, std::vector<TModalResult> answers)
      : TForm(owner), FAnswers(std::move(answers)) {
    SetBounds(10, 10, 100, 60);
  }
  int Shown = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SHOWWINDOW && message.WParam) {
      ++Shown;
      SetTimer(Handle(), 1, 10, nullptr);
    } else if (message.Msg == WM_TIMER) {
      KillTimer(Handle(), 1);
      SetModalResult(FAnswers.empty() ? mrCancel : FAnswers.front());
      if (!FAnswers.empty())
        FAnswers.erase(FAnswers.begin());
      return;
    }
    TForm::WndProc(message);
  }

private:
  std::vector<TModalResult> FAnswers;
};

class ScrFormTest : public testing::Test {
protected:
  void SetUp() override {
    FValues.Set("Mouse Threshold", 10);
    FValues.Set("Password Delay", 0);
    FValues.Set("Active Config", 1);
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
    TForm* main = nullptr;
    FApplication->CreateForm(main);
    LoadDescription(main, [&] {
      FControl = new TScrControl(main);
      FControl->AutoExecute = false;
      FControl->TraceLevel = tlAll;
    });
    FControl->DoSaver = [this](TComponent*, TObject*& result) {
      FForm = new TScrForm(FApplication.get());
      FForm->OnClose = [this](TObject*, TCloseAction&) { ++FClosed; };
      result = FForm;
    };
    SetCursorPos(200, 200);
  }
  void TearDown() override {
    // A run that ended left its quit message behind: it must not end the
    // next test's message loops early.
    FApplication->ProcessMessages();
    FApplication.reset();
    CurrentScrMode = smNone;
  }

  // A full-screen run of a fresh saver form.
  HWND RunFull() {
    FControl->PerformFull();
    FApplication->ProcessMessages();
    return FForm ? FForm->Handle() : nullptr;
  }

  TGeneralValues FValues;
  std::unique_ptr<TApplication> FApplication;
  TScrControl* FControl = nullptr;
  TScrForm* FForm = nullptr;
  int FClosed = 0;
};

struct InputCase {
  const char* name;
  UINT msg;
  WPARAM wparam;
  bool allowActiveConfig;
  bool closes;
  bool opensActiveConfig;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputTest : public ScrFormTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputTest, InputClosesTheSaverOrOpensActiveConfiguration) {
  const InputCase& c = GetParam();
  FControl->AllowActiveConfig = c.allowActiveConfig;
  int configurations = 0;
  FControl->DoCActive = [&](TComponent*, TObject*&) { ++configurations; };
  TDialogWatcher watcher;  // answers "no settings to configure"
  HWND window = RunFull();
  ASSERT_NE(window, nullptr);
  SendMessageA(window, c.msg, c.wparam, 0);
  EXPECT_EQ(FClosed, c.closes ? 1 : 0);
  EXPECT_EQ(configurations, c.opensActiveConfig ? 1 : 0);
  EXPECT_EQ(FForm->InDialog(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, InputTest,
    testing::Values(
        InputCase{"Key", WM_KEYDOWN, 'A', true, true, false},
        InputCase{"ShiftWithoutActiveConfig", WM_KEYDOWN, VK_SHIFT, false, true, false},
        InputCase{"ShiftWithActiveConfig", WM_KEYDOWN, VK_SHIFT, true, false, true},
        InputCase{"ControlWithActiveConfig", WM_KEYDOWN, VK_CONTROL, true, false, true},
        InputCase{"ScrollLockWithActiveConfig", WM_KEYDOWN, VK_SCROLL, true, false, true},
        InputCase{"LeftClick", WM_LBUTTONDOWN, 0, true, true, false},
        InputCase{"MiddleClick", WM_MBUTTONDOWN, 0, true, true, false},
        InputCase{"RightClickWithoutActiveConfig", WM_RBUTTONDOWN, 0, false, true, false},
        InputCase{"RightClickWithActiveConfig", WM_RBUTTONDOWN, 0, true, false, true},
        InputCase{"ClickOnAChild", WM_PARENTNOTIFY, WM_LBUTTONDOWN, true, true, false},
        InputCase{"CloseRequest", WM_CLOSE, 0, true, false, false},
        InputCase{"SystemMenuClose", WM_SYSCOMMAND, SC_CLOSE, true, false, false},
        InputCase{"LosingActivation", WM_ACTIVATE, WA_INACTIVE, true, false, false},
        InputCase{"LosingActivationOfTheApp", WM_ACTIVATEAPP, FALSE, true, false, false},
        InputCase{"KeyUp", WM_KEYUP, 'A', true, false, false}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

struct MoveCase {
  const char* name;
  DWORD threshold;
  int dx, dy;
  bool closes;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MouseMoveTest : public ScrFormTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MouseMoveTest, MovementBeyondTheThresholdCloses) {
  const MoveCase& c = GetParam();
  FValues.Set("Mouse Threshold", c.threshold);
  HWND window = RunFull();
  ASSERT_NE(window, nullptr);
  POINT origin;
  GetCursorPos(&origin);
  SetCursorPos(origin.x + c.dx, origin.y + c.dy);
  // The message's own coordinates do not count: the form reads the cursor.
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(1000, 1000));
  EXPECT_EQ(FClosed, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, MouseMoveTest,
    testing::Values(MoveCase{"ExactlyTheThreshold", 10, 6, 8, false},
                    MoveCase{"BeyondTheThreshold", 10, 7, 8, true},
                    MoveCase{"BackwardsBeyond", 10, -7, -8, true},
                    MoveCase{"NoMovementWithZero", 0, 0, 0, false},
                    MoveCase{"AnyMovementWithZero", 0, 1, 0, true},
                    MoveCase{"Disabled", 100000, 500, 500, false},
                    MoveCase{"LargestThreshold", 99999, 400, 400, false}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(ScrFormTest, FullScreenFormCoversTheScreenOnTop) {
  HWND window = RunFull();
  ASSERT_NE(window, nullptr);
  RECT bounds;
  GetWindowRect(window, &bounds);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(EqualRect(&bounds, &screen));
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(FForm->FRunMode, smSFull);
  EXPECT_TRUE(FForm->FInUse);
  EXPECT_EQ(CurrentScrFull, FForm);
  // Served by DoSaver, it is cached as the full-screen form, not as the saver.
  EXPECT_EQ(FControl->Cheap(TScrControl::csSFull), FForm);
  EXPECT_EQ(FControl->Cheap(TScrControl::csSaver), nullptr);
}

TEST_F(ScrFormTest, ClosingEndsTheRunAndFreesTheForm) {
  HWND window = RunFull();
  SendMessageA(window, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(FClosed, 1);
  EXPECT_FALSE(FForm->FInUse);
  EXPECT_EQ(CurrentScrFull, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(ScrFormTest, DisabledInputBehaviourIgnoresEverything) {
  FControl->DisableSaverInputBehaviour = true;
  HWND window = RunFull();
  for (UINT msg : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
    SendMessageA(window, msg, 'A', 0);
  SetCursorPos(600, 600);
  SendMessageA(window, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(FClosed, 0);
}

TEST_F(ScrFormTest, DebugRunClosesOnlyOnClicks) {
  FControl->IsDebug = true;
  HWND window = RunFull();
  SendMessageA(window, WM_KEYDOWN, 'A', 0);
  SetCursorPos(600, 600);
  SendMessageA(window, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(FClosed, 0);
  SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(FClosed, 1);
}

TEST_F(ScrFormTest, PreviewFormIgnoresInput) {
  TScrForm* form = new TScrForm(FApplication.get());
  form->FRunMode = smSPMain;
  form->OnClose = [this](TObject*, TCloseAction&) { ++FClosed; };
  form->SetBounds(0, 0, 100, 100);
  form->Show();
  for (UINT msg : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN})
    SendMessageA(form->Handle(), msg, 'A', 0);
  EXPECT_EQ(FClosed, 0);
}

TEST_F(ScrFormTest, AnswersWhoItIs) {
  HWND window = RunFull();
  EXPECT_EQ(SendMessageA(window, SCR_MESSAGE, SCR_GETOBJECT, 0), reinterpret_cast<LRESULT>(FForm));
}

// The password: a verification form of the test's own answers OK or Cancel.
struct PasswordCase {
  const char* name;
  TRequirePassword policy;
  TModalResult answer;
  int asked;
  bool closes;
};

void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

class PasswordTest : public ScrFormTest, public testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordTest, PasswordDecidesWhetherInputCloses) {
  const PasswordCase& c = GetParam();
  FControl->RequirePassword = c.policy;
  TAnsweringDialog* dialog = nullptr;
  FControl->DoPasswordVerify = [&](TComponent*, TObject*& result) {
    result = dialog = new TAnsweringDialog(FApplication.get(), {c.answer});
  };
  HWND window = RunFull();
  SendMessageA(window, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(dialog ? dialog->Shown : 0, c.asked);
  EXPECT_EQ(FClosed, c.closes ? 1 : 0);
  EXPECT_FALSE(FForm->InDialog());
}

INSTANTIATE_TEST_SUITE_P(
    Policies, PasswordTest,
    testing::Values(PasswordCase{"AlwaysAccepted", rpAlways, mrOk, 1, true},
                    PasswordCase{"AlwaysRefused", rpAlways, mrCancel, 1, false},
                    PasswordCase{"Never", rpNever, mrCancel, 0, true},
                    // On the NT family the system asks for the password itself.
                    PasswordCase{"NormalOnNt", rpNormal, mrCancel, 0, true}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return info.param.name; });

TEST_F(ScrFormTest, RefusedPasswordThenAcceptedOne) {
  FControl->RequirePassword = rpAlways;
  TAnsweringDialog* dialog = nullptr;
  FControl->DoPasswordVerify = [&](TComponent*, TObject*& result) {
    result = dialog = new TAnsweringDialog(FApplication.get(), {mrCancel, mrOk});
  };
  HWND window = RunFull();
  SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(FClosed, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(FClosed, 1);
  // One dialog, made once and shown twice.
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Shown, 2);
  EXPECT_EQ(FControl->Cheap(TScrControl::csPasswordVerify), dialog);
}

TEST_F(ScrFormTest, GeneralValuesComeFromTheRegistryAndTheController) {
  FValues.Set("Password Delay", 60);
  FValues.Set("Mouse Threshold", 25);
  FValues.Set("Mute Sound", 0);
  FValues.Set("Active Config", 1);
  FControl->AllowMute = false;
  FControl->AllowActiveConfig = false;
  TScrForm form(FApplication.get());
  EXPECT_EQ(form.PasswordDelay(), 60u);
  EXPECT_EQ(form.MouseThreshold(), 25u);
  EXPECT_TRUE(form.Mute());                  // the saver offers no muting
  EXPECT_FALSE(form.ActiveConfigEnabled());  // nor active configuration
  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  form.ScrReadGeneralRegistry();
  EXPECT_FALSE(form.Mute());
  EXPECT_TRUE(form.ActiveConfigEnabled());
}

}  // namespace
