// The corner watcher as a user meets it: CornerWatch.exe and Cornerd.dll in
// the system folder, as the installer puts them, the watcher in a process of
// its own, and the real pointer moved through X with xdotool. The saver it
// starts is CountSaver.scr, which counts its starts and ends, or Zanthe.scr.
// A window of the test covers the screen, so that the pointer is always over
// one of Wine's windows (Wine hears of no motion over the bare X root).
#include "tests/app/configprocess.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"
#include "tests/support/xkeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kWatcherMutex = L"Local\\Orvo.Zanthe.CornerWatch";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kCountKey = "Software\\Orvo\\Zanthe Tests\\Count Saver";

std::string SystemFile(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + name;
}

// A file of the build put into the system folder for the test; whatever was
// there (the test stand-in of Cornerd.dll) is kept aside and put back.
class TPlacedFile {
 public:
  explicit TPlacedFile(const std::string& name) : FPath(SystemFile(name)), FKept(FPath + ".kept") {
    FHadOne = FileExists(FPath);
    if (FHadOne) MoveFileExA(FPath.c_str(), FKept.c_str(), MOVEFILE_REPLACE_EXISTING);
    FPlaced = CopyFileA(BesideSelf(name).c_str(), FPath.c_str(), FALSE) != 0;
  }
  ~TPlacedFile() {
    DeleteFileA(FPath.c_str());
    if (FHadOne) MoveFileExA(FKept.c_str(), FPath.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  TPlacedFile(const TPlacedFile&) = delete;
  TPlacedFile& operator=(const TPlacedFile&) = delete;
  bool Placed() const { return FPlaced; }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath, FKept;
  bool FHadOne = false, FPlaced = false;
};

bool WatcherRuns() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kWatcherMutex);
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

// A plain window over the whole virtual screen, shown without activation,
// that notes where the pointer's motion last reached it.
class TBackdrop {
 public:
  TBackdrop() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    windowClass.lpszClassName = "CornerTestBackdrop";
    RegisterClassA(&windowClass);
    FWindow =
        CreateWindowExA(WS_EX_NOACTIVATE, "CornerTestBackdrop", "backdrop", WS_POPUP,
                        GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(FWindow, SW_SHOWNOACTIVATE);
    PumpMessages();
  }
  ~TBackdrop() { DestroyWindow(FWindow); }
  TBackdrop(const TBackdrop&) = delete;
  TBackdrop& operator=(const TBackdrop&) = delete;

  // The pointer's motion reached the point. Asking the system where the
  // pointer is would not do: under Wine that takes the position from X
  // before the motion arrives, and the motion is then dropped as no motion
  // at all, hooks and all.
  bool Reached(POINT point) const { return FLast.x == point.x && FLast.y == point.y; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_MOUSEMOVE) {
      auto* self = reinterpret_cast<TBackdrop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ClientToScreen(window, &point);
      if (self) self->FLast = point;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
  }
  HWND FWindow = nullptr;
  POINT FLast{-100000, -100000};
};

// The backdrop of the running test.
TBackdrop* Backdrop = nullptr;

// xdotool's coordinates: X's root window has its origin at the virtual
// screen's top left.
std::string XPlace(POINT point) {
  return std::to_string(point.x - GetSystemMetrics(SM_XVIRTUALSCREEN)) + " " +
         std::to_string(point.y - GetSystemMetrics(SM_YVIRTUALSCREEN));
}

// Moves the real pointer there (after the xdotool commands given, if any)
// and waits until its motion has arrived.
bool MovePointer(POINT point, const std::string& before = {}) {
  if (!RunXdotool(before + "mousemove " + XPlace(point))) return false;
  if (PumpUntil([&] { return Backdrop->Reached(point); }, 10000)) return true;
  for (int attempt = 0; attempt < 5; ++attempt) {
    POINT beside{point.x + (point.x > 0 ? -1 : 1), point.y};
    RunXdotool("mousemove " + XPlace(beside) + " sleep 0.2 mousemove " + XPlace(point));
    if (PumpUntil([&] { return Backdrop->Reached(point); }, 10000)) return true;
  }
  return false;
}

POINT PrimaryCentre() {
  return POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

// Waits the given time, pumping messages.
void Wait(DWORD ms) {
  DWORD start = GetTickCount();
  PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

// The registry as the tests want it, put back afterwards, and the watcher's
// files in the system folder.
class CornerWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    FBackdrop = std::make_unique<TBackdrop>();
    Backdrop = FBackdrop.get();
    ASSERT_TRUE(FLibrary.Placed());
    ASSERT_TRUE(FProgram.Placed());
    FDesktop.Set("ScreenSaveActive", REG_SZ, std::string("1", 2));
    FDesktop.Remove("ScreenSaverIsSecure");
    UseSaver(BesideSelf("CountSaver.scr"));
    FGeneral.Set("Mouse Threshold", REG_DWORD, DwordBytes(50));
    FGeneral.Set("Password Delay", REG_DWORD, DwordBytes(0));
    ASSERT_TRUE(MovePointer(PrimaryCentre()));
  }
  void TearDown() override {
    StopWatcher();
    MovePointer(PrimaryCentre());
    Backdrop = nullptr;
  }

  void UseSaver(const std::string& file) {
    FDesktop.Set("SCRNSAVE.EXE", REG_SZ, file + std::string(1, '\0'));
  }
  void SetCorners(const char* letters) {
    FGeneral.Set("Mouse Corners", REG_SZ, std::string(letters, 5));
  }

  // Starts the watcher from the system folder and waits until it runs.
  bool StartWatcher() {
    FWatcher = std::make_unique<TChildProcess>("\"" + FProgram.Path() + "\"");
    return FWatcher->Started() && PumpUntil(WatcherRuns, 60000);
  }
  // Ends it as the installer does.
  void StopWatcher() {
    TChildOptions options;
    options.TimeoutMs = 60000;
    RunChild("\"" + FProgram.Path() + "\" /stop", options);
    if (FWatcher) {
      EXPECT_TRUE(FWatcher->WaitForExit(60000));
    }
    PumpUntil([] { return !WatcherRuns(); }, 60000);
    FWatcher.reset();
  }

  DWORD Starts() const {
    std::optional<TRawValue> value = FCount.Get("Starts");
    DWORD starts = 0;
    if (value && value->Data.size() == sizeof starts)
      std::memcpy(&starts, value->Data.data(), sizeof starts);
    return starts;
  }
  std::string LastCommandLine() const {
    std::optional<TRawValue> value = FCount.Get("Command Line");
    return value ? std::string(value->Data.c_str()) : std::string();
  }
  // Rests in a corner until the count reaches `starts`, then a little
  // longer; false if it never got there.
  bool RestUntil(POINT corner, DWORD starts) {
    if (!MovePointer(corner)) {
      ADD_FAILURE() << "the pointer did not reach " << corner.x << "," << corner.y;
      return false;
    }
    return PumpUntil([&] { return Starts() >= starts; }, 30000);
  }

  std::unique_ptr<TBackdrop> FBackdrop;
  TPlacedFile FLibrary{"Cornerd.dll"};
  TPlacedFile FProgram{"CornerWatch.exe"};
  TBorrowedKey FDesktop{kDesktopKey};
  TBorrowedKey FGeneral{kGeneralKey};
  TOwnedKey FCount{kCountKey};
  std::unique_ptr<TChildProcess> FWatcher;
};

POINT Corner(int corner) {
  int right = GetSystemMetrics(SM_CXSCREEN) - 1, bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  const POINT corners[4] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
  return corners[corner];
}

TEST_F(CornerWatchTest, ANowCornerStartsTheUsersSaverOncePerVisit) {
  SetCorners("Y---");
  ASSERT_TRUE(StartWatcher());
  ASSERT_TRUE(RestUntil(Corner(0), 1)) << "resting in the corner started nothing";
  // Resting on starts nothing more.
  Wait(3000);
  EXPECT_EQ(Starts(), 1u);
  std::string commandLine = LastCommandLine();
  EXPECT_NE(commandLine.find("CountSaver.scr\" /s"), std::string::npos) << commandLine;
  // Moving within the corner is the same visit.
  ASSERT_TRUE(MovePointer(POINT{3, 2}));
  Wait(2000);
  EXPECT_EQ(Starts(), 1u);
  // Leaving re-arms it.
  ASSERT_TRUE(MovePointer(PrimaryCentre()));
  ASSERT_TRUE(RestUntil(Corner(0), 2)) << "a second visit started nothing";
  Wait(2000);
  EXPECT_EQ(Starts(), 2u);
}

TEST_F(CornerWatchTest, EachCornerStartsTheSaverWhenItIsNow) {
  const char* letters[4] = {"Y---", "-Y--", "--Y-", "---Y"};
  ASSERT_TRUE(StartWatcher());
  for (int corner = 0; corner < 4; ++corner) {
    SetCorners(letters[corner]);
    DWORD before = Starts();
    // The corner before it (a default one) first: nothing.
    ASSERT_TRUE(MovePointer(Corner((corner + 3) % 4)));
    Wait(1500);
    EXPECT_EQ(Starts(), before) << "corner " << (corner + 3) % 4 << " is a default one";
    EXPECT_TRUE(RestUntil(Corner(corner), before + 1)) << "corner " << corner;
    ASSERT_TRUE(MovePointer(PrimaryCentre()));
  }
}

struct QuietCase {
  const char* name;
  const char* corners;
  const char* active;  // "ScreenSaveActive"
  bool savers;         // "SCRNSAVE.EXE" names the count saver
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietTest : public CornerWatchTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietTest, RestingInEveryCornerStartsNothing) {
  const QuietCase& c = GetParam();
  SetCorners(c.corners);
  FDesktop.Set("ScreenSaveActive", REG_SZ, std::string(c.active, 2));
  if (!c.savers) FDesktop.Remove("SCRNSAVE.EXE");
  ASSERT_TRUE(StartWatcher());
  for (int corner = 0; corner < 4; ++corner) {
    ASSERT_TRUE(MovePointer(Corner(corner)));
    Wait(1500);
  }
  EXPECT_EQ(Starts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Settings, QuietTest,
                         testing::Values(QuietCase{"DefaultCorners", "----", "1", true},
                                         QuietCase{"SaversOff", "YYYY", "0", true},
                                         QuietCase{"NoSaverChosen", "YYYY", "1", false},
                                         QuietCase{"LowerCaseLetters", "yyyy", "1", true}),
                         [](const testing::TestParamInfo<QuietCase>& info) {
                           return info.param.name;
                         });

TEST_F(CornerWatchTest, APassThroughTheCornerStartsNothing) {
  SetCorners("YYYY");
  ASSERT_TRUE(StartWatcher());
  // Into the corner and out again at once, along the top edge.
  POINT along{200, 0};
  ASSERT_TRUE(MovePointer(along, "mousemove " + XPlace(POINT{300, 0}) + " sleep 0.05 mousemove " +
                                     XPlace(Corner(0)) + " sleep 0.1 "));
  Wait(2000);
  EXPECT_EQ(Starts(), 0u);
  // A sweep through a corner along both edges.
  std::string sweep;
  for (int y = 300; y >= 0; y -= 50) sweep += "mousemove " + XPlace(POINT{0, y}) + " sleep 0.02 ";
  for (int x = 0; x <= 300; x += 50) sweep += "mousemove " + XPlace(POINT{x, 0}) + " sleep 0.02 ";
  ASSERT_TRUE(MovePointer(PrimaryCentre(), sweep));
  Wait(2000);
  EXPECT_EQ(Starts(), 0u);
}

TEST_F(CornerWatchTest, AHeldButtonSpoilsTheVisit) {
  SetCorners("Y---");
  ASSERT_TRUE(StartWatcher());
  // Held on the way in.
  ASSERT_TRUE(MovePointer(Corner(0), "mousedown 1 sleep 0.1 "));
  Wait(2000);
  EXPECT_EQ(Starts(), 0u) << "with the button held";
  ASSERT_TRUE(RunXdotool("mouseup 1"));
  Wait(2000);
  EXPECT_EQ(Starts(), 0u) << "after the button was let go in the corner";
  // Pressed and let go while resting there.
  ASSERT_TRUE(MovePointer(PrimaryCentre()));
  ASSERT_TRUE(MovePointer(Corner(0), "mousemove " + XPlace(POINT{40, 40}) + " sleep 0.1 "));
  ASSERT_TRUE(RunXdotool("mousedown 3 sleep 0.1 mouseup 3"));
  // The visit may have started the saver before the click; no more after it.
  DWORD beforeClick = Starts();
  Wait(2000);
  EXPECT_EQ(Starts(), beforeClick);
  // A new visit without a button works again.
  ASSERT_TRUE(MovePointer(PrimaryCentre()));
  EXPECT_TRUE(RestUntil(Corner(0), beforeClick + 1));
}

TEST_F(CornerWatchTest, ANowCornerStartsZantheFullScreen) {
  SetCorners("--Y-");
  UseSaver(BesideSelf("Zanthe.scr"));
  ASSERT_TRUE(StartWatcher());
  ASSERT_TRUE(MovePointer(Corner(2)));
  HWND form = nullptr;
  ASSERT_TRUE(
      PumpUntil([&] { return (form = FindWindowA("TSaverForm", nullptr)) != nullptr; }, 60000));
  DWORD processId = 0;
  GetWindowThreadProcessId(form, &processId);
  HANDLE saver = OpenProcess(SYNCHRONIZE, FALSE, processId);
  ASSERT_NE(saver, nullptr);
  // The saver covers the screen and ends on movement, as when the system
  // starts it.
  RECT bounds{};
  GetWindowRect(form, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  Wait(1500);
  ASSERT_TRUE(RunXdotool("mousemove " + XPlace(PrimaryCentre())));
  EXPECT_EQ(WaitForSingleObject(saver, 60000), WAIT_OBJECT_0);
  CloseHandle(saver);
}

// Whether the screen saver is active for the session, as another process
// of the session (the system's own idle check, say) sees it.
bool SaverActiveForOthers() { return RunScenario("saver-active", "").ExitCode == 1; }

TEST_F(CornerWatchTest, ANeverCornerKeepsTheSaverOffWhileThePointerIsThere) {
  SetCorners("-N--");
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
  ASSERT_TRUE(StartWatcher());
  ASSERT_TRUE(SaverActiveForOthers());
  ASSERT_TRUE(MovePointer(Corner(1)));
  EXPECT_TRUE(PumpUntil([] { return !SaverActiveForOthers(); }, 30000))
      << "the saver stayed on in the corner";
  EXPECT_EQ(Starts(), 0u);
  ASSERT_TRUE(MovePointer(PrimaryCentre()));
  EXPECT_TRUE(PumpUntil(SaverActiveForOthers, 30000))
      << "the saver stayed off after the pointer left";
  // The user's own setting is never touched.
  EXPECT_EQ(FDesktop.Get("ScreenSaveActive"), (TRawValue{REG_SZ, std::string("1", 2)}));
  // Ending the watcher in the corner puts the saver back on too.
  ASSERT_TRUE(MovePointer(Corner(1)));
  ASSERT_TRUE(PumpUntil([] { return !SaverActiveForOthers(); }, 30000));
  StopWatcher();
  EXPECT_TRUE(SaverActiveForOthers()) << "the saver stayed off after the watcher ended";
}

TEST_F(CornerWatchTest, TheLibraryDetectsTheWatcherAndStartsIt) {
  HMODULE library = LoadLibraryExA(FLibrary.Path().c_str(), nullptr, 0);
  ASSERT_NE(library, nullptr);
  auto detect = reinterpret_cast<BOOL(WINAPI*)()>(GetProcAddress(library, "System_Agent_Detect"));
  auto changed = reinterpret_cast<void(WINAPI*)()>(GetProcAddress(library, "Screen_Saver_Changed"));
  ASSERT_NE(detect, nullptr);
  ASSERT_NE(changed, nullptr);
  EXPECT_FALSE(detect()) << "no watcher yet";
  ASSERT_TRUE(StartWatcher());
  EXPECT_TRUE(detect());
  StopWatcher();
  EXPECT_FALSE(detect()) << "the watcher was stopped";
  // The settings have changed and no watcher runs: the library starts one,
  // from the system folder, and it works at once.
  SetCorners("---Y");
  changed();
  EXPECT_TRUE(detect());
  EXPECT_TRUE(RestUntil(Corner(3), 1));
  // A second notice starts no second watcher; the first one goes on.
  changed();
  ASSERT_TRUE(MovePointer(PrimaryCentre()));
  EXPECT_TRUE(RestUntil(Corner(3), 2));
  FreeLibrary(library);
  // /stop finds the started one by its window.
  StopWatcher();
  EXPECT_FALSE(WatcherRuns());
}

TEST_F(CornerWatchTest, OneWatcherPerSession) {
  ASSERT_TRUE(StartWatcher());
  TChildOptions options;
  options.TimeoutMs = 60000;
  TChildResult second = RunChild("\"" + FProgram.Path() + "\"", options);
  EXPECT_FALSE(second.TimedOut) << "a second watcher did not end by itself";
  EXPECT_EQ(second.ExitCode, 0u);
  EXPECT_TRUE(FWatcher->Running());
  // It takes no other command line.
  TChildResult odd = RunChild("\"" + FProgram.Path() + "\" /run C:\\windows\\notepad.exe", options);
  EXPECT_EQ(odd.ExitCode, 2u);
  EXPECT_TRUE(FWatcher->Running());
}

TEST_F(CornerWatchTest, ACornerChosenInTheDialogWorksWhenOkIsPressed) {
  SetCorners("----");
  ASSERT_TRUE(StartWatcher());
  // The dialog, as the display settings open it; the top-right corner is
  // made "now" from the keyboard and OK pressed.
  TChildProcess config("\"" + BesideSelf("Zanthe.scr") + "\" /c");
  ASSERT_TRUE(config.Started());
  HWND dialog = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] { return (dialog = FindProcessWindow(config.ProcessId(), "TConfigForm")) != nullptr; },
      60000));
  HWND corners = FindControl(dialog, "TScrMonitor");
  ASSERT_NE(corners, nullptr);
  ASSERT_TRUE(PressKeys(dialog, "ctrl+Tab Tab"));
  ASSERT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Right space"));
  ASSERT_TRUE(
      PumpUntil([&] { return FindProcessWindow(config.ProcessId(), "#32768") != nullptr; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Down Down Return"));
  ASSERT_TRUE(
      PumpUntil([&] { return FindProcessWindow(config.ProcessId(), "#32768") == nullptr; }, 60000));
  ASSERT_TRUE(PumpUntil([&] { return FocusIn(dialog) == corners; }, 60000));
  ASSERT_TRUE(PressKeys(dialog, "Return"));
  ASSERT_TRUE(config.WaitForExit(60000));
  EXPECT_EQ(FGeneral.Get("Mouse Corners"), (TRawValue{REG_SZ, std::string("-Y--", 5)}));
  EXPECT_TRUE(RestUntil(Corner(1), 1)) << "the new corner did not work";
}

// The corners of a layout of several monitors (tests/app/everymonitor names
// the layout in ZANTHE_TEST_LAYOUT): each place where a thrown pointer stops
// is a corner, in Windows coordinates; monitor corners that another monitor
// continues are none.
struct LayoutCorner {
  int corner;
  POINT point;
};

struct Layout {
  const char* name;
  int monitors;
  std::vector<LayoutCorner> corners;
  std::vector<POINT> none;
};

const Layout* FindLayout(const std::string& name) {
  static const Layout layouts[] = {
      // 1280x720 (primary) and 1024x768 to its right.
      {"two",
       2,
       {{0, {0, 0}}, {1, {2303, 0}}, {2, {2303, 767}}, {3, {0, 719}}, {3, {1280, 767}}},
       {{1279, 719}, {1279, 0}, {1280, 0}}},
      // 1280x720 (primary) and 1024x768 to its left, at negative x.
      {"left",
       2,
       {{0, {-1024, 0}}, {1, {1279, 0}}, {2, {1279, 719}}, {2, {-1, 767}}, {3, {-1024, 767}}},
       {{-1, 0}, {0, 0}, {0, 719}}},
      // 800x600 (primary), 1024x768 and 640x480 in a row.
      {"three",
       3,
       {{0, {0, 0}},
        {1, {2463, 0}},
        {2, {2463, 479}},
        {2, {1823, 767}},
        {3, {0, 599}},
        {3, {800, 767}}},
       {{799, 599}, {799, 0}, {1824, 479}, {1824, 0}}},
  };
  for (const Layout& layout : layouts)
    if (name == layout.name) return &layout;
  return nullptr;
}

TEST_F(CornerWatchTest, EveryCornerOfSeveralMonitors) {
  const char* name = std::getenv("ZANTHE_TEST_LAYOUT");
  if (!name) GTEST_SKIP() << "run by tests/app/everymonitor on several monitors";
  const Layout* layout = FindLayout(name);
  ASSERT_NE(layout, nullptr) << name;
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), layout->monitors);
  ASSERT_TRUE(StartWatcher());
  const char* letters[4] = {"Y---", "-Y--", "--Y-", "---Y"};
  for (const LayoutCorner& c : layout->corners) {
    SetCorners(letters[c.corner]);
    ASSERT_TRUE(MovePointer(PrimaryCentre()));
    DWORD before = Starts();
    EXPECT_TRUE(RestUntil(c.point, before + 1))
        << "corner " << c.corner << " at " << c.point.x << "," << c.point.y;
  }
  SetCorners("YYYY");
  for (const POINT& point : layout->none) {
    ASSERT_TRUE(MovePointer(PrimaryCentre()));
    DWORD before = Starts();
    if (!MovePointer(point)) {
      ADD_FAILURE() << "the pointer did not reach " << point.x << "," << point.y;
      continue;
    }
    Wait(1500);
    EXPECT_EQ(Starts(), before) << point.x << "," << point.y << " is no corner";
  }
}

}  // namespace

// The scenario that a child copy of this test runs: the exit code says
// whether the screen saver is active for the session (1) or not (0).
int RunScenarioInProcess(const std::string& scenario) {
  if (scenario != "saver-active") return 100;
  BOOL on = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
  return on ? 1 : 0;
}
