/*
 * Tests for the screen-saver service functions: system-agent detection, change notices, password
 * verification and change, and the About dialog. Each test uses Place or InstallStandin to set up
 * the library files in the system directory and calls one service. It then reads back what
 * TStandinState recorded (call counts, the window received, the path a library was loaded from)
 * and checks that the service unloaded the library. Behaviour that lasts for a whole process, or
 * that depends on where the program runs, is tested in child processes. RunScenarioInProcess
 * carries out those named scenarios and writes a one-line report to the file named in
 * ZANTHE_REPORT, which the parent test compares.
 */
#include "saverkit/control/scrservices.h"

#include "saverkit/control/scrdebug.h"
#include "tests/standins/standins.h"
#include "tests/support/dialogprobe.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The services load their libraries from the system directory, where the
// stand-ins (tests/standins) are installed and removed per test; each test
// starts and ends with the harness's set (TStandinScope).

namespace {

// Gives an empty string for an unset variable instead of null, so the result can always build a
// std::string.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Compares paths case-insensitively with lstrcmpiA, because the same Windows path can be reported
// in different letter cases.
bool SamePath(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Looks the module up by its full system-directory path. A non-null handle means the library is
// still mapped in this process, so the tests expect false after every service call.
bool ModuleLoaded(const std::string& name) {
  return GetModuleHandleA(SystemLibraryPath(name).c_str()) != nullptr;
}

// How a library is present in the system directory.
enum TPresence { pAbsent, pBare, pInactive, pActive, pActiveSeven };

// The ASSERTs inside this void helper end only the helper on failure, not the calling test, as
// gtest fatal assertions do in helpers.
void Place(const std::string& name, TPresence presence) {
  switch (presence) {
    case pAbsent:
      ASSERT_TRUE(RemoveStandin(name));
      return;
    case pBare:
      ASSERT_TRUE(InstallStandin(name, kBareDll));
      return;
    case pInactive:
    case pActive:
    case pActiveSeven:
      ASSERT_TRUE(InstallStandin(name));
      // pInactive sets 0, pActive sets 1 and pActiveSeven sets 7, so the cases show that any
      // nonzero value counts as active, not only 1.
      TStandinState(name).SetActive(presence == pInactive ? 0 : presence == pActive ? 1 : 7);
      return;
  }
}

// True only where the full library is installed, so its entry points exist and must be called.
// pAbsent and pBare expect zero calls.
bool Answers(TPresence presence) {
  return presence == pInactive || presence == pActive || presence == pActiveSeven;
}

class ServicesTest : public testing::Test {
 protected:
  // Restores the global library names to their defaults, so a test that redirects PasswordChange
  // or SystemAgent does not affect the next test.
  void TearDown() override { ScrServiceLibraries = TScrServiceLibraries(); }
  TStandinScope FStandins;
};

struct AgentCase {
  const char* name;
  TPresence sage;
  TPresence cornerd;
  // The value DetectSystemAgent is expected to return for this pair of libraries.
  bool detected;
};

class AgentTest : public ServicesTest, public testing::WithParamInterface<AgentCase> {};

TEST_P(AgentTest, DetectionAsksBothLibrariesAndReleasesThem) {
  const AgentCase& c = GetParam();
  Place(kSageDll, c.sage);
  Place(kCornerdDll, c.cornerd);
  EXPECT_EQ(DetectSystemAgent(), c.detected);
  struct {
    const char* name;
    TPresence presence;
  } libraries[] = {{kSageDll, c.sage}, {kCornerdDll, c.cornerd}};
  for (const auto& library : libraries) {
    SCOPED_TRACE(library.name);
    TStandinState state(library.name);
    // Both answering libraries are asked once, even when the first already reports active. In
    // AgentActive, for example, the agent library says 1 and the corners library is still called.
    EXPECT_EQ(state.Calls("System_Agent_Detect"), Answers(library.presence) ? 1u : 0u);
    EXPECT_FALSE(ModuleLoaded(library.name));
    if (Answers(library.presence)) {
      EXPECT_TRUE(SamePath(state.LoadedFrom(), SystemLibraryPath(library.name)))
          << state.LoadedFrom();
    }
  }
}

TEST_P(AgentTest, ChangeNoticeGoesToEveryLibraryThatTakesIt) {
  const AgentCase& c = GetParam();
  Place(kSageDll, c.sage);
  Place(kCornerdDll, c.cornerd);
  NotifyScreenSaverChanged();
  EXPECT_EQ(TStandinState(kSageDll).Calls("Screen_Saver_Changed"), Answers(c.sage) ? 1u : 0u);
  EXPECT_EQ(TStandinState(kCornerdDll).Calls("Screen_Saver_Changed"), Answers(c.cornerd) ? 1u : 0u);
  EXPECT_EQ(TStandinState(kSageDll).Calls("System_Agent_Detect"), 0u);
  EXPECT_FALSE(ModuleLoaded(kSageDll));
  EXPECT_FALSE(ModuleLoaded(kCornerdDll));
}

// Detection is true when any library that answers returns nonzero. AgentWithoutEntryPoints gives
// true through the corners library alone, and CornersWithoutEntryPoints gives false because the
// agent library answers 0.
INSTANTIATE_TEST_SUITE_P(
    Libraries, AgentTest,
    testing::Values(AgentCase{"Neither", pAbsent, pAbsent, false},
                    AgentCase{"BothInactive", pInactive, pInactive, false},
                    AgentCase{"AgentActive", pActive, pInactive, true},
                    AgentCase{"AgentActiveCornersAbsent", pActive, pAbsent, true},
                    AgentCase{"OnlyCornersActive", pAbsent, pActive, true},
                    AgentCase{"AnyNonzeroIsActive", pInactive, pActiveSeven, true},
                    AgentCase{"AgentWithoutEntryPoints", pBare, pActive, true},
                    AgentCase{"CornersWithoutEntryPoints", pInactive, pBare, false},
                    AgentCase{"NeitherHasEntryPoints", pBare, pBare, false}),
    [](const testing::TestParamInfo<AgentCase>& info) { return info.param.name; });

// Verification: the log goes to a file of the test's own.
struct VerifyCase {
  const char* name;
  TPresence presence;  // pInactive: installed, answering Answer
  DWORD answer;
  // What DefaultVerifyPasswordDialog must return; the log lines expected after the "(starting
  // log)" line follow.
  bool accepted;
  std::vector<std::string> log;
};

class VerifyTest : public ServicesTest, public testing::WithParamInterface<VerifyCase> {
 protected:
  // A temporary folder of this test's own, so the log file starts empty for each case.
  TTempDir FFolder;
};

const char* kAbout = "DefaultVerifyPasswordDialog: about to call VerifyScreenSavePwd...";

TEST_P(VerifyTest, AsksTheProviderOrLetsTheUserPass) {
  const VerifyCase& c = GetParam();
  Place(kPasswordCpl, c.presence);
  TStandinState(kPasswordCpl).SetAnswer(c.answer);
  std::string logFile = FFolder.File("verify.log");
  // Sends every trace level to the test's file, which is read back at the end.
  ScrSetupDebug(logFile, tlAll, true, false);
  HWND parent =
      CreateWindowA("STATIC", "parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(DefaultVerifyPasswordDialog(parent), c.accepted);
  TStandinState state(kPasswordCpl);
  if (c.presence == pInactive) {
    EXPECT_EQ(state.Calls("VerifyScreenSavePwd"), 1u);
    // The provider must receive the caller's parent window.
    EXPECT_EQ(state.Window(), parent);
  }
  EXPECT_FALSE(ModuleLoaded(kPasswordCpl));
  DestroyWindow(parent);
  // The log holds the opening line and then each expected line, each ending in CRLF.
  std::string expected = "(starting log)\r\n";
  for (const std::string& line : c.log) expected += line + "\r\n";
  EXPECT_EQ(ReadWholeFile(logFile), expected);
}

// 0x100 has a zero low byte, so AnyNonzeroAccepts passes only if the whole DWORD is tested. A
// missing provider or a missing entry point lets the user pass (true) and logs the reason.
INSTANTIATE_TEST_SUITE_P(
    Answers, VerifyTest,
    testing::Values(
        VerifyCase{"Refused",
                   pInactive,
                   0,
                   false,
                   {kAbout, "DefaultVerifyPasswordDialog: verifypwd returned FALSE."}},
        VerifyCase{"Accepted",
                   pInactive,
                   1,
                   true,
                   {kAbout, "DefaultVerifyPasswordDialog: verifypwd returned TRUE!"}},
        VerifyCase{"AnyNonzeroAccepts",
                   pInactive,
                   0x100,
                   true,
                   {kAbout, "DefaultVerifyPasswordDialog: verifypwd returned TRUE!"}},
        VerifyCase{"NoProvider",
                   pAbsent,
                   0,
                   true,
                   {"DefaultVerifyPasswordDialog: unable to load pwd-provider library. Aborting"}},
        VerifyCase{"NoEntryPoint",
                   pBare,
                   0,
                   true,
                   {"DefaultVerifyPasswordDialog: could not get verifypw proc address. "
                    "Aborting"}}),
    [](const testing::TestParamInfo<VerifyCase>& info) { return info.param.name; });

// The password change goes to a stand-in of another name: the system's own
// "MPR.DLL" stays in place for Wine.
struct ChangeCase {
  const char* name;
  const char* library;  // installed as this name from the store entry below
  const char* from;     // null: not installed
  // Whether PwdChangePasswordA must have been called once.
  bool called;
};

class ChangePasswordTest : public ServicesTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePasswordTest, CallsTheSystemDialogForTheScreenSaver) {
  const ChangeCase& c = GetParam();
  if (c.from)
    ASSERT_TRUE(InstallStandin(c.library, c.from));
  else
    ASSERT_TRUE(RemoveStandin(c.library));
  // Points the service at this case's library name; TearDown restores the default.
  ScrServiceLibraries.PasswordChange = c.library;
  HWND parent =
      CreateWindowA("STATIC", "parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DefaultChangePasswordDialog(parent);
  TStandinState state(c.library);
  EXPECT_EQ(state.Calls("PwdChangePasswordA"), c.called ? 1u : 0u);
  if (c.called) {
    EXPECT_EQ(state.Provider(), "SCRSAVE");
    EXPECT_EQ(state.Window(), parent);
    // Besides the provider name "SCRSAVE" and the window, the library records the remaining two
    // arguments as zeros.
    EXPECT_EQ(state.Arguments(), "0 0");
  }
  EXPECT_FALSE(ModuleLoaded(c.library));
  DestroyWindow(parent);
  // Removes only files this case added. kMprStandin belongs to the harness set, which
  // TStandinScope restores.
  if (c.from && std::string(c.library) != kMprStandin) RemoveStandin(c.library);
}

// NoSuchMpr.dll is removed first so that it surely is not there; NoEntryMpr.dll is installed from
// kBareDll and has no entry points.
INSTANTIATE_TEST_SUITE_P(
    Libraries, ChangePasswordTest,
    testing::Values(ChangeCase{"Present", kMprStandin, kMprStandin, true},
                    ChangeCase{"Absent", "NoSuchMpr.dll", nullptr, false},
                    ChangeCase{"NoEntryPoint", "NoEntryMpr.dll", kBareDll, false}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(ServicesTest, ALibraryNameWithAFolderIsNeverLoaded) {
  TTempDir folder;
  // An active copy is placed in a temporary folder, and both system copies are removed, so only a
  // load by full path could answer.
  ASSERT_TRUE(
      CopyFileA((StandinStore() + "\\" + kSageDll).c_str(), folder.File(kSageDll).c_str(), FALSE));
  Place(kSageDll, pAbsent);
  Place(kCornerdDll, pAbsent);
  TStandinState(kSageDll).SetActive(1);
  ScrServiceLibraries.SystemAgent = folder.File(kSageDll);
  EXPECT_FALSE(DetectSystemAgent());
  // The folder path is refused outright: the entry point is never called.
  EXPECT_EQ(TStandinState(kSageDll).Calls("System_Agent_Detect"), 0u);
}

// SageOk keeps its first answer for the whole process, so each case runs in
// a child of its own; the child writes what it saw.
TEST_F(ServicesTest, SageOkDetectsOnceAndKeepsTheAnswer) {
  // A report reads "first second calls=N". For sage-keep, N counts detect calls made before the
  // second SageOk, and it becomes 1000 plus the count if the second call asked the libraries
  // again. With pAbsent and pActive, for example, the first call gets 1 from the corners library:
  // "1 1 calls=1".
  struct {
    const char* scenario;
    TPresence sage, cornerd;
    const char* report;
  } cases[] = {
      // Installing an active agent after the first call changes nothing: the
      // libraries are not loaded again.
      {"sage-keep", pAbsent, pAbsent, "0 0 calls=0"},
      {"sage-keep", pAbsent, pActive, "1 1 calls=1"},
      {"sage-keep", pInactive, pInactive, "0 0 calls=2"},
      // A fresh detection replaces the kept answer.
      {"sage-set", pAbsent, pAbsent, "0 1 calls=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // Each case starts from the harness set before Place arranges it.
    TStandinScope restart;
    Place(kSageDll, c.sage);
    Place(kCornerdDll, c.cornerd);
    TTempDir folder;
    TChildOptions options;
    options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
    TChildResult result = RunScenario(c.scenario, "", options);
    ASSERT_TRUE(result.Started);
    // A nonzero exit code would mean the child did not reach its report.
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), c.report);
  }
}

// A library planted beside the program or in the current folder is never
// loaded: only the system directory counts.
struct PlantCase {
  const char* name;
  bool programFolder;  // the child runs from a copy in the planted folder
  bool systemCopies;   // the stand-ins are in the system directory as well
};

class PlantedTest : public ServicesTest, public testing::WithParamInterface<PlantCase> {};

// The folder is both the child's working directory and, in the ProgramFolder cases, the folder its
// executable runs from.
TEST_P(PlantedTest, OnlyTheSystemDirectoryCounts) {
  const PlantCase& c = GetParam();
  TTempDir folder;
  const char* planted[] = {kSageDll, kCornerdDll, kPasswordCpl};
  for (const char* name : planted) {
    ASSERT_TRUE(
        CopyFileA((StandinStore() + "\\" + name).c_str(), folder.File(name).c_str(), FALSE));
    if (!c.systemCopies) {
      ASSERT_TRUE(RemoveStandin(name));
    }
  }
  // With system copies the expected report follows from these answers: detect=1 and verify=0.
  // Without them, detection finds nothing and verification lets the user pass, as in the
  // NoProvider case.
  TStandinState(kSageDll).SetActive(1);
  TStandinState(kCornerdDll).SetActive(1);
  TStandinState(kPasswordCpl).SetAnswer(0);
  std::string program = SelfPath();
  if (c.programFolder) {
    program = folder.File("planted_test.exe");
    ASSERT_TRUE(CopyFileA(SelfPath().c_str(), program.c_str(), FALSE));
  }
  TChildOptions options;
  options.Environment["ZANTHE_SCENARIO"] = "planted";
  options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
  options.WorkingDirectory = folder.Path();
  // The program path is quoted so a path with spaces stays one argument.
  TChildResult result = RunChild("\"" + program + "\"", options);
  ASSERT_TRUE(result.Started);
  EXPECT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(ReadWholeFile(folder.File("report.txt")),
            c.systemCopies ? "detect=1 verify=0" : "detect=0 verify=1");
  for (const char* name : planted) {
    SCOPED_TRACE(name);
    TStandinState state(name);
    if (c.systemCopies) {
      EXPECT_TRUE(SamePath(state.LoadedFrom(), SystemLibraryPath(name))) << state.LoadedFrom();
    } else {
      // An empty path means the library was never loaded from anywhere, the planted folder
      // included.
      EXPECT_EQ(state.LoadedFrom(), "");
    }
  }
  if (c.programFolder) DeleteFileA(program.c_str());
}

INSTANTIATE_TEST_SUITE_P(Places, PlantedTest,
                         testing::Values(PlantCase{"CurrentFolder", false, false},
                                         PlantCase{"ProgramFolder", true, false},
                                         PlantCase{"ProgramFolderBesideSystemCopies", true, true}),
                         [](const testing::TestParamInfo<PlantCase>& info) {
                           return info.param.name;
                         });

// The About box, answered from a probe thread: keys as real input, the OK
// button through its own click.
enum TAboutAction { aaClickOk, aaEnter, aaSpace, aaEscape, aaCloseBox };

// Sends a press and a release of the same key as real input. The input goes to whatever window has
// focus, which is why WaitForFocus runs first.
void Key(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// Waits until the dialog has the keyboard focus somewhere inside it.
bool WaitForFocus(HWND dialog) {
  // Polls for about two seconds (200 times 10 ms). The dialog must be the foreground window with
  // focus on itself or one of its children.
  for (int i = 0; i < 200; ++i) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetForegroundWindow() == dialog &&
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus &&
        (info.hwndFocus == dialog || IsChild(dialog, info.hwndFocus)))
      return true;
    Sleep(10);
  }
  return false;
}

// Waits until the dialog is gone; true when it went by itself.
bool WaitForClosing(HWND dialog) {
  // Polls for about five seconds (500 times 10 ms).
  for (int i = 0; i < 500; ++i) {
    if (!IsWindow(dialog)) return true;
    Sleep(10);
  }
  return false;
}

struct AboutCase {
  const char* name;
  TAboutAction action;
  // IDOK is 1 and IDCANCEL is 2. The close box and Escape must both give 2.
  int result;
};

class AboutTest : public testing::TestWithParam<AboutCase> {};

TEST_P(AboutTest, ReturnsOneForOkAndTwoForCancel) {
  const AboutCase& c = GetParam();
  HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
  bool focused = false;
  bool closed = false;
  HWND seenOwner = nullptr;
  // The callback runs on the probe thread while DefaultAboutDialog holds the test thread in its
  // modal loop.
  TDialogProbe probe("About Vantix", [&](HWND dialog) {
    seenOwner = GetWindow(dialog, GW_OWNER);
    focused = WaitForFocus(dialog);
    switch (c.action) {
      case aaClickOk:
        PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        break;
      case aaEnter:
        Key(VK_RETURN);
        break;
      case aaSpace:
        // Space presses the focused OK button, so this case also checks that OK has the initial
        // focus.
        Key(VK_SPACE);
        break;
      case aaEscape:
        Key(VK_ESCAPE);
        break;
      case aaCloseBox:
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    closed = WaitForClosing(dialog);
    // A box that did not react is closed all the same: a failure, not a hang.
    if (!closed) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  // Returns only after the dialog has closed, by the action or by the fallback IDCANCEL.
  int result = DefaultAboutDialog(owner);
  EXPECT_TRUE(probe.Wait());
  EXPECT_TRUE(focused);
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(seenOwner, owner);
  DestroyWindow(owner);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AboutTest,
    testing::Values(AboutCase{"ClickOk", aaClickOk, 1}, AboutCase{"Enter", aaEnter, 1},
                    AboutCase{"SpaceOnTheFocusedOk", aaSpace, 1}, AboutCase{"Escape", aaEscape, 2},
                    AboutCase{"CloseBox", aaCloseBox, 2}),
    [](const testing::TestParamInfo<AboutCase>& info) { return info.param.name; });

TEST(About, DialogIsLaidOutAsDesigned) {
  struct {
    std::string caption;
    RECT client{};
    // The designed client size in dialog units. MapDialogRect turns it into pixels for the font
    // the dialog actually uses.
    RECT designed{0, 0, 163, 112};
    std::string group;
    LONG okStyle = 0;
    std::vector<HICON> icons;
    std::vector<std::string> texts;
  } seen;
  TDialogProbe probe("About Vantix", [&](HWND dialog) {
    seen.caption = DialogCaption(dialog);
    GetClientRect(dialog, &seen.client);
    MapDialogRect(dialog, &seen.designed);
    seen.okStyle = GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE);
    seen.icons = DialogIcons(dialog);
    // The children are walked from GW_CHILD along GW_HWNDNEXT, so their indices follow the order
    // listed in the comment below.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char text[256] = {};
      GetWindowTextA(child, text, sizeof text);
      seen.texts.push_back(text);
    }
    // Closing with IDOK makes the call with a null owner return 1.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(DefaultAboutDialog(nullptr), 1);
  ASSERT_TRUE(probe.Wait());
  EXPECT_EQ(seen.caption, "About Vantix");
  EXPECT_EQ(seen.client.right, seen.designed.right);
  EXPECT_EQ(seen.client.bottom, seen.designed.bottom);
  EXPECT_EQ(seen.okStyle & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  ASSERT_EQ(seen.icons.size(), 1u);
  EXPECT_NE(seen.icons[0], nullptr);
  // Icon, three lines, the group box, six centred lines and the button.
  ASSERT_EQ(seen.texts.size(), 12u);
  EXPECT_NE(seen.texts[4].find("1.3"), std::string::npos) << seen.texts[4];
  EXPECT_EQ(seen.texts[11], "OK");
}

}  // namespace

// Returns 2, without writing a report, for a scenario name it does not know.
int RunScenarioInProcess(const std::string& scenario) {
  std::string report;
  if (scenario == "sage-keep") {
    bool first = SageOk();
    // Whatever the libraries would say now, the first answer stays.
    InstallStandin(kSageDll);
    TStandinState(kSageDll).SetActive(1);
    InstallStandin(kCornerdDll);
    TStandinState(kCornerdDll).SetActive(1);
    // Counts only the detect calls made by the first SageOk, because the libraries were installed
    // after it.
    DWORD before = TStandinState(kSageDll).Calls("System_Agent_Detect") +
                   TStandinState(kCornerdDll).Calls("System_Agent_Detect");
    bool second = SageOk();
    DWORD after = TStandinState(kSageDll).Calls("System_Agent_Detect") +
                  TStandinState(kCornerdDll).Calls("System_Agent_Detect");
    // A second SageOk that asked the libraries again shows up as 1000 or more, which matches no
    // expected report.
    report = std::to_string(first) + " " + std::to_string(second) +
             " calls=" + std::to_string(after == before ? before : 1000 + after);
  } else if (scenario == "sage-set") {
    bool first = SageOk();
    // A value set here replaces the answer kept from the first SageOk.
    SetSageOk(true);
    report = std::to_string(first) + " " + std::to_string(SageOk()) +
             " calls=" + std::to_string(TStandinState(kSageDll).Calls("System_Agent_Detect"));
  } else if (scenario == "planted") {
    // All three services run in one child, so one run shows where each library is loaded from.
    bool detected = DetectSystemAgent();
    NotifyScreenSaverChanged();
    bool verified = DefaultVerifyPasswordDialog(nullptr);
    report = "detect=" + std::to_string(detected) + " verify=" + std::to_string(verified);
  } else {
    return 2;
  }
  // The parent names the report file through ZANTHE_REPORT.
  WriteWholeFile(Env("ZANTHE_REPORT"), report);
  return 0;
}
