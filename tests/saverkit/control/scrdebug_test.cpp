/*
 * Tests the process-wide debug log and the log window by running this same program again as a
 * child, once per case. In the parent, LogRun passes the log file, trace level, debug flag and
 * report path to the child through environment variables, then reads back the log file, the
 * captured debugger strings or the child's report. In the child, RunScenarioInProcess builds an
 * application whose controller takes those settings, plays the named scenario through ScrDebug and
 * ScrTerminate, and writes what it saw to the report. FindLogWindow, WindowState and LogWindowText
 * let the child describe the log window in plain text that the parent can compare exactly.
 */
#include "saverkit/control/scrdebug.h"

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"
#include "tests/support/later.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

// Every log test runs in a child process, because the log is process-wide and
// because how a run logs depends on the command line it was started with. The
// child builds an application whose main form's description holds a
// controller with the log settings from its environment, plays a scenario and
// writes what it saw to a report file.

namespace {

// An unset variable yields the fallback, but a variable that is set to empty yields the empty
// string.
std::string Env(const char* name, const char* otherwise = "") {
  const char* value = std::getenv(name);
  return value ? value : otherwise;
}

// Each LogRun owns a fresh temporary folder, and the child runs in it, so a relative log name such
// as "outputdebugstring" is created there and one run never sees another run's files.
struct LogRun {
  TTempDir Folder;
  std::string LogPath() const { return Folder.File("scr.log"); }
  std::string ReportPath() const { return Folder.File("report.txt"); }

  // The level travels as a decimal number and is parsed back with atoi in the child. When debugger
  // is set, the child's debug strings are collected into the result's DebugStrings.
  TChildResult Run(const std::string& scenario, const std::string& arguments,
                   const std::string& logFile, TTraceLevel level, bool isDebug,
                   bool debugger = false) {
    TChildOptions options;
    options.Environment["ZANTHE_LOGFILE"] = logFile;
    options.Environment["ZANTHE_LEVEL"] = std::to_string(level);
    options.Environment["ZANTHE_DEBUG"] = isDebug ? "1" : "0";
    options.Environment["ZANTHE_REPORT"] = ReportPath();
    options.WorkingDirectory = Folder.Path();
    options.Debug = debugger;
    return RunScenario(scenario, arguments, options);
  }
  std::string Report() const { return ReadWholeFile(ReportPath()); }
};

// The expected start-of-run line: the marker, the quoted program path, a space and the arguments
// exactly as they were passed to the child.
std::string StartLine(const std::string& arguments) {
  return "****** NEW RUN STARTED **** " + QuotedSelf() + " " + arguments;
}

struct LevelCase {
  const char* name;
  TTraceLevel level;
  const char* arguments;
  bool keepsOldAfterMessage;       // the file is still untouched after a tlMsg line
  std::vector<std::string> lines;  // "START" stands for the start-of-run line
};

class LogLevelTest : public testing::TestWithParam<LevelCase> {};

// The log is seeded with "old\r\n", so each case shows whether the run emptied the file or
// appended to it. The report records whether the file still began with "old" right after the tlMsg
// line.
TEST_P(LogLevelTest, WritesWhatPassesTheThreshold) {
  const LevelCase& c = GetParam();
  LogRun run;
  WriteWholeFile(run.LogPath(), "old\r\n");
  TChildResult result = run.Run("levels", c.arguments, run.LogPath(), c.level, false);
  ASSERT_TRUE(result.Started);
  ASSERT_EQ(result.ExitCode, 0u);
  std::string expected;
  for (const std::string& line : c.lines)
    expected += (line == "START" ? StartLine(c.arguments) : line) + "\r\n";
  EXPECT_EQ(ReadWholeFile(run.LogPath()), expected);
  EXPECT_EQ(run.Report(), c.keepsOldAfterMessage ? "old kept" : "old gone");
}

// Example: in the Usr case m1 is not written, so the file is still untouched and the report says
// "old kept". Then u1, as the first written line, empties the file, giving "u1\r\ne1\r\n". The
// "(starting log)" and start lines appear only in the All and Msg cases.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, LogLevelTest,
    testing::Values(
        LevelCase{"All", tlAll, "/s", false, {"(starting log)", "START", "m1", "u1", "e1"}},
        LevelCase{"Msg", tlMsg, "/s", false, {"(starting log)", "START", "m1", "u1", "e1"}},
        LevelCase{"Usr", tlUsr, "/s", true, {"u1", "e1"}},
        // The file is emptied only by the first line that is written.
        LevelCase{"Err", tlErr, "/s", true, {"e1"}}, LevelCase{"None", tlNone, "/s", true, {"old"}},
        // Previews append to the log of the run that started them.
        LevelCase{"PreviewAppends", tlAll, "/p 12345", true, {"old", "START", "m1", "u1", "e1"}},
        LevelCase{"PreviewWithPrefixes", tlAll, "-/L:7", true, {"old", "START", "m1", "u1", "e1"}},
        LevelCase{
            "NotAPreview", tlAll, "/c 7", false, {"(starting log)", "START", "m1", "u1", "e1"}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(Log, UnclosedQuoteInTheCommandLineStartsFresh) {
  // A preview's switch after a program name whose quote is never closed is
  // not looked at: the run starts a fresh log. The same line with the quote
  // closed appends, as a preview does.
  struct Case {
    const char* name;
    std::string commandLine;
    const char* report;
  };
  const Case cases[] = {
      {"unclosed", "\"" + SelfPath() + " /p 12345", "old gone"},
      {"closed", QuotedSelf() + " /p 12345", "old kept"},
  };
  for (const Case& c : cases) {
    LogRun run;
    WriteWholeFile(run.LogPath(), "old\r\n");
    TChildOptions options;
    options.Environment["ZANTHE_SCENARIO"] = "levels";
    options.Environment["ZANTHE_LOGFILE"] = run.LogPath();
    options.Environment["ZANTHE_LEVEL"] = std::to_string(tlAll);
    options.Environment["ZANTHE_DEBUG"] = "0";
    options.Environment["ZANTHE_REPORT"] = run.ReportPath();
    options.WorkingDirectory = run.Folder.Path();
    options.Program = SelfPath();
    // RunChild takes the whole command line, so the program path can be written with an unbalanced
    // quote. The scenario is passed in ZANTHE_SCENARIO instead of through RunScenario.
    TChildResult result = RunChild(c.commandLine, options);
    ASSERT_TRUE(result.Started) << c.name;
    ASSERT_EQ(result.ExitCode, 0u) << c.name;
    EXPECT_EQ(run.Report(), c.report) << c.name;
  }
}

TEST(Log, LongLinesAreCutToFitTheLineBuffer) {
  // Cut so that the line fits the line buffer with its line end.
  LogRun run;
  TChildResult result = run.Run("long", "/s", run.LogPath(), tlErr, false);
  ASSERT_EQ(result.ExitCode, 0u);
  // The child writes 400 characters at tlErr, and only the first 297 reach the file, followed by
  // CR LF.
  EXPECT_EQ(ReadWholeFile(run.LogPath()), std::string(297, 'x') + "\r\n");
}

TEST(Log, DebuggerOutputGetsTheTextWithoutLineEnds) {
  LogRun run;
  // The exact word "OutputDebugString" as the log file sends each line to the debugger without its
  // CR LF, and creates no file of that name.
  TChildResult result = run.Run("levels", "/s", "OutputDebugString", tlAll, false, true);
  ASSERT_TRUE(result.Started);
  EXPECT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(result.DebugStrings,
            (std::vector<std::string>{"(starting log)", StartLine("/s"), "m1", "u1", "e1"}));
  EXPECT_FALSE(FileExists(run.Folder.File("OutputDebugString")));
}

TEST(Log, DestinationWordInOtherCaseIsAFileName) {
  LogRun run;
  // In another case the word is an ordinary file name in the working folder. At tlErr only e1
  // reaches it.
  TChildResult result = run.Run("levels", "/s", "outputdebugstring", tlErr, false, true);
  ASSERT_EQ(result.ExitCode, 0u);
  EXPECT_TRUE(result.DebugStrings.empty());
  EXPECT_EQ(ReadWholeFile(run.Folder.File("outputdebugstring")), "e1\r\n");
}

struct WindowCase {
  const char* name;
  bool isDebug;
  const char* arguments;
  const char* report;
};

class LogWindowTest : public testing::TestWithParam<WindowCase> {};

// Trace of the Debug case: m1 creates the window hidden and e1 shows it. After WM_CLOSE, neither
// e2 nor u1 shows it again, yet the window's text still gains every line in order. Non-debug runs
// and previews never create it.
TEST_P(LogWindowTest, AppearsOnlyInDebugRunsAndPopsUpOnce) {
  const WindowCase& c = GetParam();
  LogRun run;
  TChildResult result = run.Run("window", c.arguments, run.LogPath(), tlAll, c.isDebug);
  ASSERT_TRUE(result.Started);
  ASSERT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(run.Report(), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LogWindowTest,
    testing::Values(WindowCase{"Debug", true, "/s",
                               "msg: exists=1 visible=0\nerror: exists=1 visible=1\n"
                               "closed, error: exists=1 visible=0\nuser: exists=1 visible=0\n"
                               "text=(starting log)|START|m1|e1|e2|u1|"},
                    WindowCase{"NotDebug", false, "/s",
                               "msg: exists=0 visible=0\nerror: exists=0 visible=0\n"
                               "closed, error: exists=0 visible=0\nuser: exists=0 visible=0\n"},
                    WindowCase{"DebugPreview", true, "/p 12345",
                               "msg: exists=0 visible=0\nerror: exists=0 visible=0\n"
                               "closed, error: exists=0 visible=0\nuser: exists=0 visible=0\n"}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// In a fresh run, a tlUsr line alone makes the window visible, as e1 does in the window scenario.
TEST(Log, UserLevelPopsUpTheWindowLikeAnError) {
  LogRun run;
  TChildResult result = run.Run("user", "/s", run.LogPath(), tlAll, true);
  ASSERT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(run.Report(), "user: exists=1 visible=1\n");
}

// Each thread is joined before the main thread writes its next line, so the order m1, t1, m2, t2
// is fixed. PumpMessages lets the waiting t2 reach the window.
TEST(Log, LinesFromOtherThreadsKeepTheirPlaceInTheFileAndTheWindow) {
  LogRun run;
  TChildResult result = run.Run("threads", "/s", run.LogPath(), tlAll, true);
  ASSERT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(ReadWholeFile(run.LogPath()),
            "(starting log)\r\n" + StartLine("/s") + "\r\nm1\r\nt1\r\nm2\r\nt2\r\n");
  EXPECT_EQ(run.Report(), "text=(starting log)|START|m1|t1|m2|t2|");
}

// The 300 ms callback fires inside the modal loop that ScrTerminate entered at 10 ms. It reports,
// calls ScrTerminate again and posts WM_CLOSE, and only then does Run return.
TEST(Terminate, PresentsTheShownLogWindowModallyBeforeTheRunEnds) {
  LogRun run;
  TChildResult result = run.Run("terminate", "/s", run.LogPath(), tlErr, true);
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(run.Report(),
            "in modal loop: visible=1 terminated=0\nsecond terminate returned\nloop ended\n");
}

// Without the debug flag no line is written and no window exists, so ScrTerminate ends the message
// loop directly.
TEST(Terminate, EndsAtOnceWhenTheLogWindowWasNeverShown) {
  LogRun run;
  TChildResult result = run.Run("terminate", "/s", run.LogPath(), tlErr, false);
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(run.Report(), "loop ended\n");
}

// --- the child's side ---

HWND FindLogWindow() {
  // Only windows of the calling thread are searched, matching on the caption, which is read into
  // at most 63 characters. If several windows match, the last one enumerated wins. The result is
  // nullptr when none matches.
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (std::string(caption) == "Vantix error log") *reinterpret_cast<HWND*>(data) = window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string WindowState(const char* moment) {
  HWND window = FindLogWindow();
  return std::string(moment) + ": exists=" + (window ? "1" : "0") +
         " visible=" + (window && IsWindowVisible(window) ? "1" : "0") + "\n";
}

// The log window's text, its lines ended by "|" and the start-of-run line
// written as START.
std::string LogWindowText() {
  HWND window = FindLogWindow();
  if (!window) return "";
  // The text is read from the window's first child and holds at most 2047 characters.
  char text[2048] = {};
  GetWindowTextA(GetWindow(window, GW_CHILD), text, sizeof text);
  std::string lines = text;
  std::string start = "****** NEW RUN STARTED ****";
  size_t at = lines.find(start);
  // The text from the marker up to its line end, including the path and arguments that differ
  // between runs, becomes START. With no CR LF after it, find returns npos and the replacement
  // runs to the end of the text.
  if (at != std::string::npos) lines.replace(at, lines.find("\r\n", at) - at, "START");
  for (size_t crlf; (crlf = lines.find("\r\n")) != std::string::npos;) lines.replace(crlf, 2, "|");
  return "text=" + lines;
}

}  // namespace

// The child's entry point. It returns 100 for an unknown scenario without writing a report, and 0
// after writing the report.
int RunScenarioInProcess(const std::string& scenario) {
  TApplication application;
  application.Initialize();
  TForm* main = nullptr;
  application.CreateForm(main);
  LoadDescription(main, [&] {
    auto* control = new TScrControl(main);
    control->SetName("ScrControl");
    control->AutoExecute = false;
    control->LogFile = Env("ZANTHE_LOGFILE");
    // An unset level defaults to "0", and text that is not a number also parses as 0 through atoi.
    control->TraceLevel = static_cast<TTraceLevel>(std::atoi(Env("ZANTHE_LEVEL", "0").c_str()));
    control->IsDebug = Env("ZANTHE_DEBUG") == "1";
  });
  std::string report;
  std::string logPath = Env("ZANTHE_LOGFILE");

  if (scenario == "levels") {
    ScrDebug(tlMsg, "m1");
    // A starts-with test, taken right after the tlMsg line and before any other line is written.
    report = ReadWholeFile(logPath).rfind("old", 0) == 0 ? "old kept" : "old gone";
    ScrDebug(tlUsr, "u1");
    ScrDebug(tlErr, "e1");
  } else if (scenario == "long") {
    ScrDebug(tlErr, std::string(400, 'x'));
  } else if (scenario == "window") {
    ScrDebug(tlMsg, "m1");
    report += WindowState("msg");
    ScrDebug(tlErr, "e1");
    report += WindowState("error");
    // SendMessageA returns only after the close is handled, so e2 is written to an already closed
    // window.
    if (HWND window = FindLogWindow()) SendMessageA(window, WM_CLOSE, 0, 0);
    ScrDebug(tlErr, "e2");
    report += WindowState("closed, error");
    ScrDebug(tlUsr, "u1");
    report += WindowState("user");
    report += LogWindowText();
  } else if (scenario == "threads") {
    // A line from another thread waits for the window's message loop, or for
    // the next line of this thread, whichever comes first.
    ScrDebug(tlMsg, "m1");
    std::thread([] { ScrDebug(tlMsg, "t1"); }).join();
    ScrDebug(tlMsg, "m2");
    std::thread([] { ScrDebug(tlMsg, "t2"); }).join();
    PumpMessages();
    report += LogWindowText();
  } else if (scenario == "user") {
    ScrDebug(tlUsr, "u1");
    report += WindowState("user");
  } else if (scenario == "terminate") {
    bool isDebug = Env("ZANTHE_DEBUG") == "1";
    if (isDebug) ScrDebug(tlErr, "e1");
    // The TLater objects are created with the application. Both callbacks fire while
    // application.Run, called below, is looping.
    new TLater(
        &application, [] { ScrTerminate(); }, 10);
    if (isDebug) {
      // Runs inside the modal loop of the log window: the run has not ended,
      // a second ScrTerminate does nothing, and the user closes the window.
      new TLater(
          &application,
          [&] {
            HWND window = FindLogWindow();
            report += std::string("in modal loop: visible=") +
                      (window && IsWindowVisible(window) ? "1" : "0") +
                      " terminated=" + (application.Terminated() ? "1" : "0") + "\n";
            ScrTerminate();
            report += "second terminate returned\n";
            PostMessageA(window, WM_CLOSE, 0, 0);
          },
          300);
    }
    application.Run();
    report += "loop ended\n";
  } else {
    return 100;
  }
  WriteWholeFile(Env("ZANTHE_REPORT"), report);
  return 0;
}
