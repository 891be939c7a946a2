/*
 * These tests check the screen saver command-line parser, ParseCommandLine, against a table of
 * argument strings. Each case checks the mode and window it yields, and that a failed parse leaves
 * both outputs untouched. The fixture creates three windows: a live target, a destroyed one whose
 * stale handle names no window, and a visible foreground window. Placeholders in each case become
 * the target's handle in decimal, hex or octal, or the stale handle. Further tests start or find
 * the "Peekbox" preview host and run copies of this program as child processes that write a report
 * file for the parent to read. RunScenarioInProcess carries out the "parse" and "accessors"
 * scenarios those children are asked for.
 */
#include "saverkit/control/scrmode.h"

#include "forms/forms.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Names which window a successful case expects; Expected turns it into the fixture's handle.
enum TExpectedWindow { ewNull, ewTarget, ewForeground };

// One row of the grammar table; mode and window are compared only when ok is true, otherwise the
// test checks that the outputs kept their starting values.
struct ParseCase {
  const char* arguments;  // after the program name; {W} {X} {O} {G} are replaced
  bool ok;
  TScrMode mode;
  TExpectedWindow window;
};

// Prints one 64-bit value into a 64-byte buffer, so the format must take exactly one long long and
// longer output is truncated.
std::string Format(const char* format, long long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Goes through intptr_t so a handle prints and compares as the same integer that a child process
// writes into its report.
long long Number(HWND window) { return static_cast<long long>(reinterpret_cast<intptr_t>(window)); }

class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    FTarget = CreateWindowA("STATIC", "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
    // Creating and then destroying a window leaves a handle value that IsWindow rejects (asserted
    // below); it stands in for {G}, a handle that names no window.
    HWND gone =
        CreateWindowA("STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    FGone = gone;
    FFront = CreateWindowA("STATIC", "front", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                           nullptr, nullptr);
    // The ewForeground cases compare against this window, so the assertion stops the test early if
    // the system did not make it the foreground.
    SetForegroundWindow(FFront);
    ASSERT_EQ(GetForegroundWindow(), FFront);
    ASSERT_FALSE(IsWindow(FGone));
  }
  // FGone was already destroyed in SetUp, so only the two live windows are released.
  void TearDown() override {
    DestroyWindow(FTarget);
    DestroyWindow(FFront);
  }

  // For a handle of 6699 (0x1a2b), {W} becomes "6699", {X} becomes "0x1a2b" and {O} becomes
  // "015053"; {G} is the stale handle in decimal.
  std::string Expand(std::string text) {
    auto replace = [&](const std::string& key, const std::string& value) {
      // Each search starts again from the beginning, so a value must never contain its own key or
      // the loop would not end.
      for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    };
    replace("{W}", Format("%lld", Number(FTarget)));
    replace("{X}", Format("0x%llx", Number(FTarget)));
    replace("{O}", Format("0%llo", Number(FTarget)));
    replace("{G}", Format("%lld", Number(FGone)));
    return text;
  }

  // ewNull, and any value not listed, maps to a null handle.
  HWND Expected(TExpectedWindow window) {
    switch (window) {
      case ewTarget:
        return FTarget;
      case ewForeground:
        return FFront;
      case ewNull:
        break;
    }
    return nullptr;
  }

  HWND FTarget = nullptr;
  HWND FGone = nullptr;
  HWND FFront = nullptr;
};

// Joins the window fixture with the table parameter, so each ParseCase runs against freshly
// created windows.
class GrammarTest : public CommandLineTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(GrammarTest, ParsesAsTheScreenSaverCommandLine) {
  const ParseCase& c = GetParam();
  std::string line = Expand(c.arguments);
  // On failure nothing is written: these values must survive.
  TScrMode mode = smNone;
  // A non-null sentinel lets a failed parse be told apart from one that wrote a null handle.
  HWND sentinel = reinterpret_cast<HWND>(0x1234);
  HWND window = sentinel;
  EXPECT_EQ(ParseCommandLine(line.c_str(), mode, window), c.ok) << line;
  if (c.ok) {
    EXPECT_EQ(mode, c.mode) << line;
    EXPECT_EQ(window, Expected(c.window)) << line;
  } else {
    EXPECT_EQ(mode, smNone) << line;
    EXPECT_EQ(window, sentinel) << line;
  }
}

// Among these rows, trailing text after a valid preview handle is accepted. A bare c with a handle
// that names no window falls back to the foreground window. A prefixed c ignores any handle that
// follows it.
INSTANTIATE_TEST_SUITE_P(
    Table, GrammarTest,
    testing::Values(
        // No argument, blanks only, quoted program names.
        ParseCase{"zanthe.scr", true, smCRegular, ewNull},
        ParseCase{"zanthe.scr    ", true, smCRegular, ewNull},
        ParseCase{"\"C:\\Saver Files\\zanthe.scr\"", true, smCRegular, ewNull},
        ParseCase{"\"C:\\Saver Files\\zanthe.scr\" /s", true, smSFull, ewNull},
        ParseCase{"\"C:\\Saver Files\\zanthe.scr\"/s", true, smSFull, ewNull},
        ParseCase{"\"C:\\Saver Files\\zanthe.scr /s", false, smNone, ewNull},
        // The full-screen switch after every prefix, in both cases.
        ParseCase{"zanthe.scr s", true, smSFull, ewNull},
        ParseCase{"zanthe.scr S", true, smSFull, ewNull},
        ParseCase{"zanthe.scr /s", true, smSFull, ewNull},
        ParseCase{"zanthe.scr /S", true, smSFull, ewNull},
        ParseCase{"zanthe.scr -s", true, smSFull, ewNull},
        ParseCase{"zanthe.scr -S", true, smSFull, ewNull},
        ParseCase{"zanthe.scr -/s", true, smSFull, ewNull},
        ParseCase{"zanthe.scr -/S", true, smSFull, ewNull},
        ParseCase{"zanthe.scr    /s 123", true, smSFull, ewNull},
        // Prefixes only in their order, once each; unknown letters.
        ParseCase{"zanthe.scr //s", false, smNone, ewNull},
        ParseCase{"zanthe.scr /-s", false, smNone, ewNull},
        ParseCase{"zanthe.scr --s", false, smNone, ewNull},
        ParseCase{"zanthe.scr /x", false, smNone, ewNull},
        ParseCase{"zanthe.scr x", false, smNone, ewNull},
        ParseCase{"zanthe.scr -", false, smNone, ewNull},
        // Preview: decimal, hexadecimal and octal handles; p and l.
        ParseCase{"zanthe.scr /p {W}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr /p:{W}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr /P {X}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr -p {O}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr -/p : :{W}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr p {W}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr /l {W}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr L:{X}", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr /p {W}junk", true, smSPMain, ewTarget},
        ParseCase{"zanthe.scr /p {G}", false, smNone, ewNull},
        ParseCase{"zanthe.scr /p", false, smNone, ewNull},
        ParseCase{"zanthe.scr /p  ::  ", false, smNone, ewNull},
        ParseCase{"zanthe.scr /p window", false, smNone, ewNull},
        ParseCase{"zanthe.scr /p peekbox ", false, smNone, ewNull},
        ParseCase{"zanthe.scr /p peekBox", false, smNone, ewNull},
        // Configuration: the bare c reads a handle, the prefixed one does not.
        ParseCase{"zanthe.scr c:{W}", true, smCRegular, ewTarget},
        ParseCase{"zanthe.scr C {X}", true, smCRegular, ewTarget},
        ParseCase{"zanthe.scr c", true, smCRegular, ewForeground},
        ParseCase{"zanthe.scr c:{G}", true, smCRegular, ewForeground},
        ParseCase{"zanthe.scr c:window", true, smCRegular, ewForeground},
        ParseCase{"zanthe.scr /c:{W}", true, smCRegular, ewForeground},
        ParseCase{"zanthe.scr -C {W}", true, smCRegular, ewForeground},
        ParseCase{"zanthe.scr -/c", true, smCRegular, ewForeground},
        // Password change: a handle when it names a window, else the foreground.
        ParseCase{"zanthe.scr /a", true, smPasswordChange, ewForeground},
        ParseCase{"zanthe.scr a {W}", true, smPasswordChange, ewTarget},
        ParseCase{"zanthe.scr -A:{X}", true, smPasswordChange, ewTarget},
        ParseCase{"zanthe.scr -/a {G}", true, smPasswordChange, ewForeground}));

// A null command line is rejected rather than read.
TEST(CommandLine, NullCommandLineFails) {
  TScrMode mode = smNone;
  HWND window = nullptr;
  EXPECT_FALSE(ParseCommandLine(nullptr, mode, window));
}

// The preview host: started when it is not running, found when it is.
class PeekboxTest : public CommandLineTest {
 protected:
  // Closes any host the test started, so the next test begins with no Peekbox windows.
  void TearDown() override {
    ClosePeekbox();
    CommandLineTest::TearDown();
  }
  // Counts every top-level window of class "Peekbox" by continuing each FindWindowEx search after
  // the previous match.
  static int CountHosts() {
    int count = 0;
    for (HWND w = FindWindowA("Peekbox", nullptr); w;
         w = FindWindowExA(nullptr, w, "Peekbox", nullptr))
      ++count;
    return count;
  }
  static void ClosePeekbox() {
    // Waits for each window to be destroyed before searching again; otherwise the same window
    // would be found and sent WM_CLOSE over and over.
    for (HWND w; (w = FindWindowA("Peekbox", nullptr));) {
      PostMessageA(w, WM_CLOSE, 0, 0);
      PumpUntil([&] { return !IsWindow(w); });
    }
  }
};

// The first spelling has to start the host and the next two have to find it, so the count stays at
// one. The keyword matches in any letter case, the returned window is the host's first child, and
// no dialog appears.
TEST_F(PeekboxTest, KeywordStartsTheHostThenFindsTheRunningOne) {
  ClosePeekbox();
  ASSERT_EQ(CountHosts(), 0);
  TDialogWatcher watcher;
  for (const char* line :
       {"zanthe.scr /p peekbox", "zanthe.scr /p Peekbox", "zanthe.scr -l:PEEKBOX"}) {
    TScrMode mode = smNone;
    HWND window = nullptr;
    ASSERT_TRUE(ParseCommandLine(line, mode, window)) << line;
    EXPECT_EQ(mode, smSPMain);
    HWND host = FindWindowA("Peekbox", nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(window, GetWindow(host, GW_CHILD));
    EXPECT_EQ(CountHosts(), 1);
  }
  EXPECT_TRUE(watcher.Seen().empty());
  EXPECT_EQ(CheckForPeekbox(), GetWindow(FindWindowA("Peekbox", nullptr), GW_CHILD));
}

// In an empty folder the child cannot start the host, so it reports ok=0 after two error boxes in
// this order, and no host is left running.
TEST_F(PeekboxTest, MissingHostProgramIsReportedTwice) {
  ClosePeekbox();
  // A copy of this test in a folder without the host program cannot start it.
  TTempDir folder;
  std::string copy = folder.File("lonely.exe");
  ASSERT_TRUE(CopyFileA(SelfPath().c_str(), copy.c_str(), FALSE));
  TDialogWatcher watcher(0);
  TChildOptions options;
  options.Environment["ZANTHE_SCENARIO"] = "parse";
  options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
  options.WorkingDirectory = folder.Path();
  // The program path is quoted so that a folder name with spaces stays one argument.
  TChildResult result = RunChild("\"" + copy + "\" /p peekbox", options);
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), "ok=0");
  std::vector<TSeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Text, "Error creating Peekbox process");
  EXPECT_EQ(seen[1].Text, "Could not find Peekbox for preview");
  EXPECT_EQ(seen[0].Caption, "Error");
  EXPECT_EQ(seen[1].Caption, "Error");
  EXPECT_EQ(CountHosts(), 0);
}

// In the first case the only host program sits in the working folder, and it must not be started.
// In the second case that folder is put first on PATH, and the host then starts and the parse
// succeeds in preview mode.
TEST_F(PeekboxTest, TheHostIsLookedForBesideTheProgramAndOnThePathOnly) {
  // A copy of this test in a folder of its own, started from another folder
  // that holds a host program: that one must not be started, whereas the
  // same program in a folder of the path is.
  TTempDir home, current;
  std::string copy = home.File("wanderer.exe");
  ASSERT_TRUE(CopyFileA(SelfPath().c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(
      CopyFileA(BesideSelf("Peekbox.exe").c_str(), current.File("Peekbox.exe").c_str(), FALSE));
  // 32768 bytes holds the longest value an environment variable can have.
  char path[32768] = {};
  GetEnvironmentVariableA("PATH", path, sizeof path);
  struct Case {
    const char* name;
    std::string path;
    const char* report;
    int hosts;
  };
  const Case cases[] = {
      {"in the current folder", path, "ok=0", 0},
      {"on the path", current.Path() + ";" + path, nullptr, 1},
  };
  for (const Case& c : cases) {
    ClosePeekbox();
    TDialogWatcher watcher(0);
    TChildOptions options;
    options.Environment["ZANTHE_SCENARIO"] = "parse";
    options.Environment["ZANTHE_REPORT"] = home.File("report.txt");
    options.Environment["PATH"] = c.path;
    options.WorkingDirectory = current.Path();
    TChildResult result = RunChild("\"" + copy + "\" /p peekbox", options);
    ASSERT_TRUE(result.Started) << c.name;
    EXPECT_FALSE(result.TimedOut) << c.name;
    std::string report = ReadWholeFile(home.File("report.txt"));
    if (c.report) {
      EXPECT_EQ(report, c.report) << c.name;
    } else {
      // rfind at position 0 tests for a prefix, because the window number that follows varies from
      // run to run.
      EXPECT_EQ(report.rfind("ok=1 mode=4", 0), 0u) << c.name << ": " << report;
    }
    EXPECT_EQ(CountHosts(), c.hosts) << c.name;
  }
  // Closes the host that the on-the-path case started.
  ClosePeekbox();
}

// The parser reads the process's own command line.
TEST_F(CommandLineTest, ChildProcessParsesItsOwnCommandLine) {
  // The expected mode numbers are the numeric enum values the child prints: 6 for no argument, as
  // in the regular-configuration rows of the table, 1 for /s and 4 for /p. The unknown /q fails
  // and writes only ok=0.
  struct {
    std::string arguments;
    std::string report;
  } cases[] = {
      {"", "ok=1 mode=6 window=0"},
      {"/s", "ok=1 mode=1 window=0"},
      {"/p " + Format("%lld", Number(FTarget)),
       "ok=1 mode=4 window=" + Format("%lld", Number(FTarget))},
      {"/q", "ok=0"},
  };
  TTempDir folder;
  for (const auto& c : cases) {
    TChildOptions options;
    options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
    TChildResult result = RunScenario("parse", c.arguments, options);
    ASSERT_TRUE(result.Started);
    EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), c.report) << c.arguments;
  }
}

// The child's exit code is the count of EAbort exceptions, one per accessor, and the debug strings
// must appear in call order.
TEST(Accessors, AbortSilentlyAndLogWhenTheirValueIsMissing) {
  TChildOptions options;
  options.Debug = true;
  TChildResult result = RunScenario("accessors", "", options);
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 5u);
  EXPECT_EQ(result.DebugStrings,
            (std::vector<std::string>{"Access to ScrControl; but it hasn't yet been defined.",
                                      "Access to ScrMode; but it hasn't yet been defined!",
                                      "Access to ScrPreview; but it is not defined!",
                                      "Access to ScrFull; but it is not defined!",
                                      "Access to ScrConfig; but it is not defined!"}));
}

// After the call only the tool-window bit may remain: the app-window, accept-files and
// context-help bits set here must all be gone, and the window must be hidden.
TEST(Taskbar, ApplicationWindowBecomesAHiddenToolWindow) {
  TApplication application;
  application.Initialize();
  HWND window = application.Handle();
  SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_APPWINDOW | WS_EX_ACCEPTFILES | WS_EX_CONTEXTHELP);
  ShowWindow(window, SW_SHOWNA);
  StopAppWindowFromAppearingOnTaskbar();
  // The system itself adds the edge style to any window with a caption.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_TOOLWINDOW);
  EXPECT_FALSE(IsWindowVisible(window));
}

}  // namespace

// Returns the child's exit code: 0 after the parse report, the number of aborts for accessors, and
// 100 for an unknown scenario name.
int RunScenarioInProcess(const std::string& scenario) {
  if (scenario == "parse") {
    TScrMode mode = smNone;
    HWND window = nullptr;
    bool ok = ParseCommandLine(mode, window);
    std::string report = "ok=" + std::to_string(ok);
    // For example, "/p 6699" yields the report "ok=1 mode=4 window=6699"; a failed parse writes
    // only "ok=0".
    if (ok) report += " mode=" + std::to_string(mode) + " window=" + std::to_string(Number(window));
    WriteWholeFile(std::getenv("ZANTHE_REPORT"), report);
    return 0;
  }
  if (scenario == "accessors") {
    int aborts = 0;
    // Only EAbort is counted; any other exception thrown by an accessor leaves the scenario.
    auto attempt = [&](auto accessor) {
      try {
        accessor();
      } catch (const EAbort&) {
        ++aborts;
      }
    };
    attempt([] { ScrControl(); });
    attempt([] { ScrMode(); });
    attempt([] { ScrPreview(); });
    attempt([] { ScrFull(); });
    attempt([] { ScrConfig(); });
    return aborts;
  }
  return 100;
}
