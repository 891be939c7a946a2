/*
 * Tests ShellOpen, ShowShellError and OpenLink on a Windows desktop. Each failing call runs on the
 * test thread while TDialogProbe objects wait for boxes by caption. WatchWarning answers the
 * shell's own error box without reading it. For the caption under test, it copies the box's text,
 * owner and icons into a TSeenBox, then presses OK so the call can return. The starting cases run
 * cmd.exe through the shell and check the returned process by its exit code and by the folder it
 * wrote to a file.
 */
#include "app/shellopen.h"

#include "forms/forms.h"
#include "tests/support/dialogprobe.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What the warning box showed, read by a probe that then presses OK.
struct TSeenBox {
  bool Found = false;
  std::string Text;
  HWND Owner = nullptr;
  std::vector<HICON> Icons;
};

// Runs open on this thread while a probe reads the warning box with the
// given caption and answers it.
TSeenBox WatchWarning(const std::string& caption, const std::function<HANDLE()>& open,
                      HANDLE& result) {
  // Filled by the probe's callback through a reference, so it must outlive the call to Wait below.
  TSeenBox seen;
  // The shell reports a failure in a box of its own first ("Error", from
  // Wine's shell); it is answered and not looked at.
  TDialogProbe shellBox("Error", [](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
  // Both probes exist before open runs, so they are already watching when the box appears; the
  // callback reads everything before posting OK, since OK closes the box.
  TDialogProbe probe(caption, [&](HWND box) {
    seen.Text = MessageBoxText(box);
    seen.Owner = GetWindow(box, GW_OWNER);
    seen.Icons = DialogIcons(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  // Runs here and returns only after the box it raises has been answered, so result is set after
  // the probe has acted.
  result = open();
  seen.Found = probe.Wait();
  return seen;
}

class ShellOpenTest : public testing::Test {
 protected:
  void SetUp() override {
    FOwner = CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                           nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(FOwner); }
  HWND FOwner = nullptr;
};

// A path under a folder the test expects not to exist, so every open of it fails.
const char* kMissing = "C:\\zanthe-no-such-folder\\no-such-file.zanthe";

TEST_F(ShellOpenTest, FailureShowsTheQuotedFileAndTheSystemText) {
  HANDLE result = INVALID_HANDLE_VALUE;
  TSeenBox seen = WatchWarning(
      "Opening failed",
      [&] { return ShellOpen(FOwner, "open", kMissing, "", "", SW_SHOW, "Opening failed"); },
      result);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(result, nullptr);
  // The box text is the quoted path and a CRLF, then the system's description of the error.
  std::string start = std::string("Trying to open \"") + kMissing + "\"\r\n";
  ASSERT_EQ(seen.Text.substr(0, start.size()), start);
  EXPECT_GT(seen.Text.size(), start.size()) << "the system's text is missing";
  EXPECT_EQ(seen.Owner, FOwner);
  ASSERT_EQ(seen.Icons.size(), 1u);
  EXPECT_EQ(seen.Icons[0], LoadIconA(nullptr, IDI_EXCLAMATION));
}

TEST_F(ShellOpenTest, ErrorBoxJoinsFileAndSystemText) {
  HANDLE unused = nullptr;
  TSeenBox seen = WatchWarning(
      "Caption",
      [&] {
        ShowShellError(FOwner, "Caption", "x.txt", ERROR_FILE_NOT_FOUND);
        return nullptr;
      },
      unused);
  ASSERT_TRUE(seen.Found);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores the address of a buffer it allocates
  // through this pointer, hence the cast and the LocalFree below.
  char* system = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, ERROR_FILE_NOT_FOUND, LANG_USER_DEFAULT, reinterpret_cast<char*>(&system), 0,
      nullptr);
  ASSERT_NE(system, nullptr);
  std::string expected = std::string("Trying to open \"x.txt\"\r\n") + system;
  LocalFree(system);
  // The box may drop the text's final line break.
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
    expected.pop_back();
  while (!seen.Text.empty() && (seen.Text.back() == '\n' || seen.Text.back() == '\r'))
    seen.Text.pop_back();
  EXPECT_EQ(seen.Text, expected);
}

TEST_F(ShellOpenTest, ErrorWithoutSystemTextShowsOnlyTheFile) {
  HANDLE unused = nullptr;
  TSeenBox seen = WatchWarning(
      "Caption",
      [&] {
        // An error code the test expects to have no system text, so only the file line must
        // remain, with its CRLF.
        ShowShellError(FOwner, "Caption", "x.txt", 0x2000FFFF);
        return nullptr;
      },
      unused);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Text, "Trying to open \"x.txt\"\r\n");
}

class OpenLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
  }
  void TearDown() override { FApplication.reset(); }
  std::unique_ptr<TApplication> FApplication;
};

TEST_F(OpenLinkTest, FailureIsReportedUnderTheLinkCaptionOwnedByTheApplication) {
  HANDLE result = INVALID_HANDLE_VALUE;
  TSeenBox seen = WatchWarning(
      "Error opening URL", [&] { return OpenLink(kMissing); }, result);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(seen.Text.rfind(std::string("Trying to open \"") + kMissing + "\"\r\n", 0), 0u);
  // OpenLink takes no window: its box is owned by the application's handle.
  EXPECT_EQ(seen.Owner, FApplication->Handle());
}

TEST_F(OpenLinkTest, EmptyAddressIsAnAbsentFile) {
  HANDLE result = INVALID_HANDLE_VALUE;
  TSeenBox seen = WatchWarning(
      "Error opening URL", [&] { return OpenLink(""); }, result);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(seen.Text.rfind("Trying to open \"\"\r\n", 0), 0u);
}

// A program the shell starts: its process comes back, running in the given
// folder with the given parameters.
struct StartCase {
  const char* name;
  const char* verb;
  bool inFolder;
};

// Derives from ShellOpenTest for its FOwner window.
class ShellStartTest : public ShellOpenTest, public testing::WithParamInterface<StartCase> {};

TEST_P(ShellStartTest, ReturnsTheStartedProcess) {
  const StartCase& c = GetParam();
  TTempDir folder;
  char ours[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, ours);
  std::string expectedFolder = c.inFolder ? folder.Path() : ours;
  // cmd writes its current folder into cwd.txt and exits with 7, so one run proves both the
  // process handle and the working folder.
  std::string parameters = "/c cd > \"" + folder.File("cwd.txt") + "\" & exit 7";
  HANDLE process = ShellOpen(FOwner, c.verb, "cmd.exe", parameters, c.inFolder ? folder.Path() : "",
                             SW_HIDE, "Error");
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
  CloseHandle(process);
  EXPECT_EQ(exitCode, 7u);
  std::string written = ReadWholeFile(folder.File("cwd.txt"));
  // The loop cuts trailing line breaks and spaces from the redirected output before comparing.
  while (!written.empty() &&
         (written.back() == '\n' || written.back() == '\r' || written.back() == ' '))
    written.pop_back();
  // Case-insensitive, as Windows paths are.
  EXPECT_EQ(lstrcmpiA(written.c_str(), expectedFolder.c_str()), 0) << written;
}

// The second case passes an empty verb and no folder, so the shell's default action runs in the
// test's own current folder.
INSTANTIATE_TEST_SUITE_P(Starts, ShellStartTest,
                         testing::Values(StartCase{"OpenInFolder", "open", true},
                                         StartCase{"DefaultVerbInOurFolder", "", false}),
                         [](const testing::TestParamInfo<StartCase>& info) {
                           return info.param.name;
                         });

}  // namespace
