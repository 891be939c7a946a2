#include "saverkit/control/scrform.h"

#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrservices.h"
#include "saverkit/settings/scrdialog.h"
#include "saverkit/settings/scrsettings.h"
#include "saverkit/settings/scrtypes.h"
#include "tests/support/later.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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
  std::function<void()> OnShown;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SHOWWINDOW && message.WParam) {
      ++Shown;
      if (OnShown) OnShown();
      SetTimer(Handle(), 1, 10, nullptr);
    } else if (message.Msg == WM_TIMER) {
      KillTimer(Handle(), 1);
      SetModalResult(FAnswers.empty() ? mrCancel : FAnswers.front());
      if (!FAnswers.empty()) FAnswers.erase(FAnswers.begin());
      return;
    }
    TForm::WndProc(message);
  }

 private:
  std::vector<TModalResult> FAnswers;
};

// The cursor as the code under test reads it: a position the test sets, or a
// read that fails (as it does when another desktop has the input). A failed
// read leaves a far-away point behind, as undefined as any.
struct TFakeCursor {
  static POINT Position;
  static bool Fails;
  static BOOL WINAPI Get(POINT* point) {
    if (Fails) {
      *point = POINT{30000, 30000};
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    *point = Position;
    return TRUE;
  }
};
POINT TFakeCursor::Position{0, 0};
bool TFakeCursor::Fails = false;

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

  // From here on the form reads the fake cursor, which starts at the origin.
  void FakeCursor(POINT start = {0, 0}) {
    TFakeCursor::Position = start;
    TFakeCursor::Fails = false;
    FCursorPatch = std::make_unique<TImportPatch>("user32.dll", "GetCursorPos",
                                                  reinterpret_cast<void*>(&TFakeCursor::Get));
    ASSERT_TRUE(FCursorPatch->Patched());
  }
  // A move as the system reports it after the cursor went to the point.
  void MoveTo(HWND window, POINT point) {
    TFakeCursor::Position = point;
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(1000, 1000));
  }

  // A full-screen run of a fresh saver form.
  HWND RunFull() {
    FControl->PerformFull();
    FApplication->ProcessMessages();
    return FForm ? FForm->Handle() : nullptr;
  }

  TGeneralValues FValues;
  std::unique_ptr<TImportPatch> FCursorPatch;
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
        InputCase{"Alt", WM_SYSKEYDOWN, VK_MENU, true, true, false},
        InputCase{"F10", WM_SYSKEYDOWN, VK_F10, true, true, false},
        InputCase{"AltWithAKey", WM_SYSKEYDOWN, 'A', false, true, false},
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
  // Far moves need a cursor beyond any screen: the form reads a fake one.
  FakeCursor({200, 200});
  HWND window = RunFull();
  ASSERT_NE(window, nullptr);
  // The message's own coordinates do not count: the form reads the cursor.
  MoveTo(window, POINT{200 + c.dx, 200 + c.dy});
  EXPECT_EQ(FClosed, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, MouseMoveTest,
    testing::Values(MoveCase{"ExactlyTheThreshold", 10, 6, 8, false},
                    MoveCase{"BeyondTheThreshold", 10, 7, 8, true},
                    MoveCase{"BackwardsBeyond", 10, -7, -8, true},
                    MoveCase{"NoMovementWithZero", 0, 0, 0, false},
                    MoveCase{"AnyMovementWithZero", 0, 1, 0, true},
                    // 131072 squared is 2^34 and 65536 squared 2^32: both
                    // would count as no movement in 32 bits.
                    MoveCase{"Disabled", 100000, 131072, 0, false},
                    MoveCase{"LargestThresholdNotReached", 99999, 99999, 0, false},
                    MoveCase{"LargestThresholdPassed", 99999, 131072, 0, true},
                    MoveCase{"SquareOfTwoTo32", 10, 65536, 0, true},
                    MoveCase{"SquaresAddingBeyond32Bits", 65000, 50000, 50000, true}),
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

TEST_F(ScrFormTest, ACursorThatCannotBeReadHasNotMoved) {
  FakeCursor({200, 200});
  HWND window = RunFull();
  TFakeCursor::Fails = true;
  SendMessageA(window, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(FClosed, 0);
  // Readable again, and where it was: still no movement.
  TFakeCursor::Fails = false;
  MoveTo(window, POINT{200, 200});
  EXPECT_EQ(FClosed, 0);
  MoveTo(window, POINT{300, 200});
  EXPECT_EQ(FClosed, 1);
}

TEST_F(ScrFormTest, WithoutACursorAtTheStartTheFirstReadableOneIsTheOrigin) {
  FakeCursor({700, 500});
  TFakeCursor::Fails = true;
  HWND window = RunFull();
  TFakeCursor::Fails = false;
  MoveTo(window, POINT{700, 500});
  EXPECT_EQ(FClosed, 0);
  MoveTo(window, POINT{705, 505});  // within the threshold of 10
  EXPECT_EQ(FClosed, 0);
  MoveTo(window, POINT{720, 500});
  EXPECT_EQ(FClosed, 1);
}

// A saver form that frees itself when it closes, in one of the two ways the
// forms layer offers; its memory faults on any use once it is freed.
TEST_F(ScrFormTest, AFormFreedWhenItClosesIsNotTouchedAfterwards) {
  TFaultCounter faults;
  for (bool byRelease : {false, true}) {
    bool destroyed = false;
    FForm = nullptr;
    FControl->DoSaver = [&](TComponent*, TObject*& result) {
      auto* form = new TGuarded<TScrForm>(FApplication.get());
      form->OnClose = [&, form](TObject*, TCloseAction& action) {
        ++FClosed;
        if (byRelease)
          form->Release();
        else
          action = caFree;
      };
      form->OnDestroy = [&](TObject*) { destroyed = true; };
      result = FForm = form;
    };
    HWND window = RunFull();
    ASSERT_NE(window, nullptr);
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(FClosed, byRelease ? 2 : 1);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }, 20000)) << byRelease;
    EXPECT_FALSE(IsWindow(window));
    FForm = nullptr;
  }
  EXPECT_EQ(faults.Faults(), 0);
}

TEST_F(ScrFormTest, TheCursorShowsOnlyWhileADialogIsOpen) {
  // The display count of the cursor, which ShowCursor answers.
  auto cursorCount = [] {
    int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return count - 1;
  };
  FControl->RequirePassword = rpAlways;
  int during = -100;
  FControl->DoPasswordVerify = [&](TComponent*, TObject*& result) {
    auto* dialog = new TAnsweringDialog(FApplication.get(), {mrCancel});
    dialog->OnShown = [&] { during = cursorCount(); };
    result = dialog;
  };
  HWND window = RunFull();
  int before = cursorCount();
  SendMessageA(window, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(cursorCount(), before);
  EXPECT_FALSE(FForm->InDialog());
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
  // Where the system does not ask for the password itself, this value says
  // that the saver must: on the NT family it must make no difference.
  TBorrowedKey desktop("Control Panel\\Desktop");
  desktop.Set("ScreenSaveUsePassword", REG_DWORD, DwordBytes(1));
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

// What the registry answers to a key opened for more than reading, as it does
// where the user may read the general values but not change them.
struct TReadOnlyRegistry {
  using TOpen = LONG(WINAPI*)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
  static TOpen Original;
  static LONG WINAPI Open(HKEY parent, LPCSTR path, DWORD options, REGSAM access, PHKEY key) {
    constexpr REGSAM kWriting =
        KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | WRITE_DAC | WRITE_OWNER | DELETE;
    if (access & kWriting) return ERROR_ACCESS_DENIED;
    return Original(parent, path, options, access, key);
  }
};
TReadOnlyRegistry::TOpen TReadOnlyRegistry::Original = nullptr;

TEST_F(ScrFormTest, GeneralValuesAreReadFromAKeyThatMayOnlyBeRead) {
  FValues.Set("Mouse Threshold", 25);
  FValues.Set("Password Delay", 60);
  TReadOnlyRegistry::Original = &RegOpenKeyExA;
  TImportPatch readOnly("advapi32.dll", "RegOpenKeyExA",
                        reinterpret_cast<void*>(&TReadOnlyRegistry::Open));
  ASSERT_TRUE(readOnly.Patched());
  TScrForm form(FApplication.get());
  EXPECT_EQ(form.MouseThreshold(), 25u);
  EXPECT_EQ(form.PasswordDelay(), 60u);
}

TEST_F(ScrFormTest, GeneralValuesThatAreMissingTakeTheirDefaults) {
  struct Case {
    const char* name;
    bool keyExists;
    DWORD delay, threshold;
    bool mute, activeConfig;
  };
  // Without the key the threshold is 10; without the value, 100.
  const Case cases[] = {{"no key", false, 100, 10, true, false},
                        {"no values", true, 100, 100, true, false}};
  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  for (const Case& c : cases) {
    FValues.Delete();
    if (c.keyExists) FValues.Set("Unrelated", 0);
    TScrForm form(FApplication.get());
    EXPECT_EQ(form.PasswordDelay(), c.delay) << c.name;
    EXPECT_EQ(form.MouseThreshold(), c.threshold) << c.name;
    EXPECT_EQ(form.Mute(), c.mute) << c.name;
    EXPECT_EQ(form.ActiveConfigEnabled(), c.activeConfig) << c.name;
  }
}

TEST_F(ScrFormTest, ChangedSettingsReachTheFormAndItsSettingsComponents) {
  FValues.Set("Mouse Threshold", 25);
  FValues.Set("Password Delay", 60);
  FControl->AllowMute = true;
  FControl->AllowActiveConfig = true;
  TScrForm form(FApplication.get());
  auto* owned = new TScrSettings(&form);
  std::vector<std::uint32_t> heard;
  owned->OnChange = [&](TScrSettings*, std::uint32_t code, void*) { heard.push_back(code); };
  // New values in a settings object (the configuration dialog's).
  TScrSettings changed(nullptr);
  changed.SetMouseThreshold(333);
  changed.SetPasswordDelay(15);
  changed.SetMute(false);
  changed.SetDisableActiveConfig(false);
  form.NotifyChange(&changed, kChangeNewValues, nullptr);
  EXPECT_EQ(form.MouseThreshold(), 333u);
  EXPECT_EQ(form.PasswordDelay(), 15u);
  EXPECT_FALSE(form.Mute());
  EXPECT_TRUE(form.ActiveConfigEnabled());
  EXPECT_EQ(owned->MouseThreshold(), 333u);
  // New values in the registry.
  FValues.Set("Mouse Threshold", 44);
  form.NotifyChange(nullptr, kChangeRegistryValues, nullptr);
  EXPECT_EQ(form.MouseThreshold(), 44u);
  EXPECT_EQ(form.PasswordDelay(), 60u);
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{kChangeNewValues, kChangeRegistryValues}));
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

// The password under a system that is not NT, where the saver asks for it
// itself: Wine reports an older system to a program named in its application
// defaults, so a copy of this test under a name of its own runs the scenario
// below there.
TEST(ScrFormOldSystem, ThePasswordIsAskedForAfterTheDelayWhenTheSystemSaysSo) {
  std::string copy = SelfDirectory() + "\\scrform_oldsystem.exe";
  ASSERT_TRUE(CopyFileA(SelfPath().c_str(), copy.c_str(), FALSE));
  TChildResult result;
  {
    TOwnedKey defaults("Software\\Wine\\AppDefaults\\scrform_oldsystem.exe");
    defaults.Set("Version", REG_SZ, std::string("win98", 6));
    TChildOptions options;
    options.Environment["ZANTHE_SCENARIO"] = "OldSystemPassword";
    options.TimeoutMs = 60000;
    result = RunChild("\"" + copy + "\"", options);
  }
  DeleteFileA(copy.c_str());
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0u)
      << "1: not an old system; 10 + n: case n of the scenario's table went wrong";
}

// The tick count as the code under test reads it.
struct TFakeClock {
  static DWORD Now;
  static DWORD WINAPI Get() { return Now; }
};
DWORD TFakeClock::Now = 0;

// Returns 0 when every case held, else 10 plus the number of the first case
// that did not.
int OldSystemPassword() {
  if (IsNtPlatform()) return 1;
  TGeneralValues values;
  values.Set("Password Delay", 60);
  values.Set("Mouse Threshold", 10);
  values.Set("Active Config", 1);
  TBorrowedKey desktop("Control Panel\\Desktop");
  TImportPatch clock("kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&TFakeClock::Get));
  if (!clock.Patched()) return 2;
  struct Case {
    DWORD usePassword;
    DWORD inputAt;  // seconds after the start
    TModalResult answer;
    bool activeConfigFirst;  // Shift at inputAt, then a key ten seconds later
    int asked;
    bool closes;
  };
  const Case cases[] = {
      {1, 30, mrCancel, false, 0, true},   // within the delay
      {1, 90, mrCancel, false, 1, false},  // after it, refused
      {1, 90, mrOk, false, 1, true},       // after it, accepted
      {0, 90, mrCancel, false, 0, true},   // the system says no password
      // The password accepted for active configuration starts the delay
      // again: the key ten seconds later needs none.
      {1, 90, mrOk, true, 1, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    ++number;
    desktop.Set("ScreenSaveUsePassword", REG_DWORD, DwordBytes(c.usePassword));
    TFakeClock::Now = 1000000;
    TApplication application;
    application.Initialize();
    TForm* main = nullptr;
    application.CreateForm(main);
    TScrControl* control = nullptr;
    LoadDescription(main, [&] {
      control = new TScrControl(main);
      control->AutoExecute = false;
      control->AllowActiveConfig = true;
    });
    TScrForm* form = nullptr;
    int closed = 0;
    control->DoSaver = [&](TComponent*, TObject*& result) {
      result = form = new TScrForm(&application);
      form->OnClose = [&](TObject*, TCloseAction&) { ++closed; };
    };
    TAnsweringDialog* dialog = nullptr;
    control->DoPasswordVerify = [&](TComponent*, TObject*& result) {
      result = dialog = new TAnsweringDialog(&application, {c.answer});
    };
    int configured = 0;
    control->DoCActive = [&](TComponent*, TObject*&) { ++configured; };
    TDialogWatcher watcher;  // answers "no settings to configure"
    control->PerformFull();
    application.ProcessMessages();
    if (!form) return 3;
    TFakeClock::Now += c.inputAt * 1000;
    if (c.activeConfigFirst) {
      SendMessageA(form->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
      if (configured != 1) return 10 + number;
      TFakeClock::Now += 10000;
    }
    SendMessageA(form->Handle(), WM_KEYDOWN, 'A', 0);
    int asked = dialog ? dialog->Shown : 0;
    if (asked != c.asked || closed != (c.closes ? 1 : 0)) return 10 + number;
    application.ProcessMessages();
    CurrentScrMode = smNone;
    CurrentScrFull = nullptr;
  }
  return 0;
}

}  // namespace

int RunScenarioInProcess(const std::string& scenario) {
  return scenario == "OldSystemPassword" ? OldSystemPassword() : 99;
}
