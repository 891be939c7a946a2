// Whole runs of a saver built on the framework, each a separate process
// started with a real command line; the process must end exactly when its
// mode says it ends.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The handle is printed as a signed decimal number, the form in which /p passes it. Thirty-two
// bytes hold any 64-bit value: at most 20 digits, a sign and the terminating null.
std::string HandleText(HWND window) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(window)));
  return text;
}

// Runs the test saver with the given switches and environment.
class TSaverRun {
 public:
  // The environment is taken by value so that the log path can be added to it. The log goes into
  // the run's own temporary folder.
  TSaverRun(const std::string& switches, std::map<std::string, std::string> environment = {}) {
    environment["ZANTHE_LOG"] = FFolder.File("saver.log");
    // The variables are set in this process only while the child is created, so the child inherits
    // them. They are then removed, so later runs do not.
    for (const auto& [name, value] : environment)
      SetEnvironmentVariableA(name.c_str(), value.c_str());
    FProcess =
        std::make_unique<TChildProcess>("\"" + BesideSelf("testsaver.exe") + "\" " + switches);
    for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), nullptr);
  }
  TChildProcess& Process() { return *FProcess; }
  std::string Log() const { return ReadWholeFile(FFolder.File("saver.log")); }
  bool Logged(const std::string& line) const {
    // Requiring the trailing CRLF means the text must end a line of the log.
    return Log().find(line + "\r\n") != std::string::npos;
  }
  HWND WaitForWindow(const char* className) {
    HWND window = nullptr;
    PumpUntil(
        [&] { return (window = FindProcessWindow(FProcess->ProcessId(), className)) != nullptr; },
        60000);
    return window;
  }

 private:
  TTempDir FFolder;
  std::unique_ptr<TChildProcess> FProcess;
};

TEST(Runs, FullScreenSaverCoversTheScreenAndEndsOnAKey) {
  TSaverRun run("/s");
  HWND form = run.WaitForWindow("TTestSaverForm");
  ASSERT_NE(form, nullptr);
  RECT bounds;
  GetWindowRect(form, &bounds);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Full-screen mode must cover the primary screen exactly, stay on top of other windows, and have
  // neither caption nor sizing frame.
  EXPECT_TRUE(EqualRect(&bounds, &screen));
  EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(form, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));

  // Requests from outside to close it are refused.
  SendMessageA(form, WM_CLOSE, 0, 0);
  SendMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Deactivation is logged as a closing activation message, yet the process does not end within
  // 300 ms and the form stays visible.
  SendMessageA(form, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(run.Process().WaitForExit(300));
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_TRUE(run.Logged("Full activation message: closing..."));

  // Posting returns at once, so this thread is not held by a window whose process is ending.
  PostMessageA(form, WM_KEYDOWN, 'Q', 0);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(run.Logged("Full key down: closing..."));
  EXPECT_TRUE(run.Logged("Acting upon saClose"));
}

TEST(Runs, NothingToShowFullScreenEndsTheRun) {
  // With nothing to show full-screen, the run must end by itself.
  TSaverRun run("/s", {{"ZANTHE_NOSAVER", "1"}});
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(run.Logged("Didn't have anything to create a full-screen saver"));
}

TEST(Runs, PreviewFillsTheHostAndEndsWithIt) {
  HWND host = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
  TSaverRun run("/p " + HandleText(host));
  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // A preview forms a chain from the host, through the proxy, to the saver's form.
        HWND proxy = GetWindow(host, GW_CHILD);
        form = proxy ? GetWindow(proxy, GW_CHILD) : nullptr;
        return form && IsWindowVisible(form);
      },
      60000));
  char name[64] = {};
  GetClassNameA(GetParent(form), name, sizeof name);
  EXPECT_STREQ(name, "ProxyChild");
  RECT formRect, hostRect;
  GetClientRect(form, &formRect);
  GetClientRect(host, &hostRect);
  // The form must fill the host's client area exactly.
  EXPECT_TRUE(EqualRect(&formRect, &hostRect));
  // Input to a preview closes nothing.
  SendMessageA(form, WM_KEYDOWN, 'Q', 0);
  // SendMessageA returns only after the key is handled, so a process still running here shows that
  // the key closed nothing.
  EXPECT_TRUE(run.Process().Running());
  DestroyWindow(host);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(run.Logged("Main preview proxy has signalled a Destroy: terminating..."));
}

TEST(Runs, PreviewWithoutASaverShowsThePlaceholderAndEndsWithTheHost) {
  HWND host = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
  TSaverRun run("/p " + HandleText(host), {{"ZANTHE_NOSAVER", "1"}});
  HWND blurb = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        HWND proxy = GetWindow(host, GW_CHILD);
        // With no saver form, the proxy holds the placeholder window instead.
        return proxy && (blurb = FindWindowExA(proxy, nullptr, "VantixBlurb", "Blurb")) != nullptr;
      },
      60000));
  RECT blurbRect, hostRect;
  GetClientRect(blurb, &blurbRect);
  GetClientRect(host, &hostRect);
  EXPECT_TRUE(EqualRect(&blurbRect, &hostRect));
  // The placeholder keeps the run alive until its host goes.
  EXPECT_FALSE(run.Process().WaitForExit(300));
  DestroyWindow(host);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(run.Logged("Main preview proxy has signalled a Destroy: terminating..."));
}

TEST(Runs, PreviewInsideThePreviewHostProgram) {
  // The word peekbox stands in place of a handle: the saver opens its own host program and
  // previews inside its screen window.
  TSaverRun run("/p peekbox");
  HWND peekbox = nullptr;
  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        peekbox = FindWindowA("Peekbox", nullptr);
        HWND screen = peekbox ? GetWindow(peekbox, GW_CHILD) : nullptr;
        HWND proxy = screen ? GetWindow(screen, GW_CHILD) : nullptr;
        form = proxy ? GetWindow(proxy, GW_CHILD) : nullptr;
        return form && IsWindowVisible(form);
      },
      60000));
  // Closing the host program's window must also end the saver.
  PostMessageA(peekbox, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  PumpUntil([&] { return !IsWindow(peekbox); });
}

// One mode that must show exactly one message box, with this caption and text, and then end.
struct BoxCase {
  const char* name;
  const char* switches;
  std::map<std::string, std::string> environment;
  const char* caption;
  const char* text;
};

// Makes gtest print the case name instead of a dump of the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxRunTest : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxRunTest, TellsTheUserAndEnds) {
  const BoxCase& c = GetParam();
  // The watcher is made before the run starts, so it sees the box.
  TDialogWatcher watcher(0);
  TSaverRun run(c.switches, c.environment);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  std::vector<TSeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Caption, c.caption);
  EXPECT_EQ(seen[0].Text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Modes, BoxRunTest,
                         testing::Values(BoxCase{"ConfigurationWithoutSettings",
                                                 "/c",
                                                 {{"ZANTHE_NOCONFIG", "1"}},
                                                 "Screen saver",
                                                 "This screen saver has no settings to configure"},
                                         BoxCase{"NoArgumentWithoutSettings",
                                                 "",
                                                 {{"ZANTHE_NOCONFIG", "1"}},
                                                 "Screen saver",
                                                 "This screen saver has no settings to configure"},
                                         BoxCase{"PasswordChangeWithoutPasswords",
                                                 "/a",
                                                 {{"ZANTHE_PASSWORD", "never"}},
                                                 "Screen saver",
                                                 "This screen saver does not use a password"}),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                           return info.param.name;
                         });

TEST(Runs, ConfigurationDialogEndsTheRunWhenClosed) {
  // The regular settings dialog must appear, and the run must end after it without any message
  // box.
  TDialogWatcher watcher(0, {"Test settings"});
  TSaverRun run("/c");
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(run.Logged("Perform Config(regular)"));
  EXPECT_TRUE(watcher.Seen().empty());
}

TEST(Runs, ActiveConfigurationOpensOverTheSaverAndTheSaverGoesOn) {
  TBorrowedKey setting("Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers");
  // The Active Config setting is borrowed for the test and set to 1. With it, Shift opens the
  // settings over a full-screen run instead of ending it.
  setting.Set("Active Config", REG_DWORD, DwordBytes(1));
  TSaverRun run("/s", {{"ZANTHE_ACTIVECONFIG", "1"}});
  HWND form = run.WaitForWindow("TTestSaverForm");
  ASSERT_NE(form, nullptr);
  PostMessageA(form, WM_KEYDOWN, VK_SHIFT, 0);
  HWND dialog = nullptr;
  // The dialog is a window of its own above the saver, which owns it.
  ASSERT_TRUE(PumpUntil(
      [&] {
        dialog = FindWindowA(nullptr, "Test settings");
        return dialog && IsWindowVisible(dialog);
      },
      60000));
  // The saver's form owns the dialog.
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), form);
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog); }, 60000));
  // Closing the dialog leaves the saver running; only the Q key below ends the run.
  EXPECT_TRUE(run.Process().Running());
  EXPECT_TRUE(run.Logged("Perform Config(active)"));
  PostMessageA(form, WM_KEYDOWN, 'Q', 0);
  EXPECT_TRUE(run.Process().WaitForExit(60000));
}

TEST(Runs, UnknownSwitchEndsAtOnce) {
  TDialogWatcher watcher(0);
  // An unknown switch ends the run without any box.
  TSaverRun run("/x");
  EXPECT_TRUE(run.Process().WaitForExit(60000));
  EXPECT_TRUE(watcher.Seen().empty());
}

}  // namespace
