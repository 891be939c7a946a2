/*
 * Tests TProxy, the window a saver places inside a host window it does not own, using real
 * windows. The fixture makes two visible hosts, a handle whose window is already destroyed, and an
 * unowned proxy whose OnPxDestroy records each call. The tests check the proxy's class, its
 * placement over the host's client area, and a table of moves showing that only the host's own
 * destruction is reported. One test runs the proxy in a child process, whose side is
 * RunScenarioInProcess at the end of the file. The blurb tests register the controller's
 * placeholder class and compare what it paints with its bitmap resource.
 */
#include "saverkit/control/proxy.h"

#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// An unset variable comes back as an empty string rather than a null pointer, so the result can be
// concatenated or passed on directly.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Hosts are top-level popups of the system STATIC class, so no class has to be registered; with no
// caption or border, the client area is the whole window, 320 by 200 for host A.
HWND MakeHost(int x, int y, int width, int height) {
  return CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                       nullptr, nullptr, nullptr);
}

// One call of OnPxDestroy.
struct TDestroyCall {
  TProxy* Owner;
  HWND Window;
  UINT Msg;
};

// The fixture's parts are public: the table of moves below acts on them.
class ProxyTest : public testing::Test {
 public:
  void SetUp() override {
    FHostA = MakeHost(0, 0, 320, 200);
    FHostB = MakeHost(400, 0, 160, 120);
    // Created and destroyed at once, this handle no longer names a window, for the move to a dead
    // host.
    FGone = MakeHost(0, 0, 10, 10);
    DestroyWindow(FGone);
    FProxy = std::make_unique<TProxy>(nullptr);
    // Owner, window and message are recorded so that each test can check exactly which proxy
    // window was reported, and how many times.
    FProxy->OnPxDestroy = [this](TProxy* owner, HWND window, UINT msg, WPARAM, LPARAM) {
      FCalls.push_back({owner, window, msg});
    };
  }
  void TearDown() override {
    // The proxy goes before its hosts; as the ProxyDestroyed case checks, destroying a proxy
    // reports nothing.
    FProxy.reset();
    DestroyWindow(FHostA);
    DestroyWindow(FHostB);
  }

  HWND FHostA = nullptr;
  HWND FHostB = nullptr;
  HWND FGone = nullptr;
  std::unique_ptr<TProxy> FProxy;
  std::vector<TDestroyCall> FCalls;
};

// A second TProxy registers nothing new: GetClassInfoExA still finds one class with the global,
// redraw-on-resize styles and a hollow brush, so the proxy paints no background of its own.
TEST_F(ProxyTest, ClassIsRegisteredOnceAsDesigned) {
  TProxy second(nullptr);
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kProxyClass, &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(info.hbrBackground, GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(info.hIcon, nullptr);
  EXPECT_EQ(info.hCursor, nullptr);
  EXPECT_EQ(info.lpszMenuName, nullptr);
  EXPECT_EQ(info.cbClsExtra, 0);
  EXPECT_EQ(info.cbWndExtra, 0);
}

// MapWindowPoints turns the proxy's two screen corners into host client coordinates, so an exact
// cover reads 0, 0 to the host's client extent, here 320 by 200.
TEST_F(ProxyTest, PlacedWindowCoversTheHostsClientArea) {
  FProxy->ChangeParentHwnd(FHostA);
  HWND window = FProxy->FProxyWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), FHostA);
  EXPECT_EQ(FProxy->GetParentHwnd(), FHostA);
  EXPECT_EQ(ClassOf(window), kProxyClass);
  EXPECT_EQ(TextOf(window), "Proxy");
  EXPECT_EQ(GetDlgCtrlID(window), kProxyChildId);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
  RECT host{}, proxy{};
  GetClientRect(FHostA, &host);
  GetWindowRect(window, &proxy);
  MapWindowPoints(nullptr, FHostA, reinterpret_cast<POINT*>(&proxy), 2);
  EXPECT_EQ(proxy.left, 0);
  EXPECT_EQ(proxy.top, 0);
  EXPECT_EQ(proxy.right, host.right);
  EXPECT_EQ(proxy.bottom, host.bottom);
}

// What happens to a placed proxy: whether OnPxDestroy comes, and where the
// proxy is afterwards.
struct MoveCase {
  const char* name;
  // Runs after the proxy is placed in host A and before messages are pumped.
  std::function<void(ProxyTest&)> act;  // the proxy starts in host A
  // Whether exactly one WM_DESTROY is reported, naming the first proxy window.
  bool destroyCalled;
  // True when the proxy ends parented to host B in a new window; false when it has neither window
  // nor parent.
  bool inHostB;  // else idle
};

class ProxyMoveTest : public ProxyTest, public testing::WithParamInterface<MoveCase> {};

// Every case destroys the first proxy window. Only the host's destruction reports it; moving to
// null, to a dead handle or to another host, and destroying the proxy itself, stay silent.
TEST_P(ProxyMoveTest, OnlyTheHostsDestructionIsReported) {
  const MoveCase& c = GetParam();
  FProxy->ChangeParentHwnd(FHostA);
  HWND first = FProxy->FProxyWindow;
  ASSERT_NE(first, nullptr);
  c.act(*this);
  PumpMessages();
  EXPECT_FALSE(IsWindow(first));
  if (c.destroyCalled) {
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_EQ(FCalls[0].Owner, FProxy.get());
    EXPECT_EQ(FCalls[0].Window, first);
    EXPECT_EQ(FCalls[0].Msg, static_cast<UINT>(WM_DESTROY));
  } else {
    EXPECT_TRUE(FCalls.empty());
  }
  // The ProxyDestroyed case has no proxy left to inspect.
  if (!FProxy) return;
  if (c.inHostB) {
    EXPECT_EQ(FProxy->GetParentHwnd(), FHostB);
    // A move makes a new window instead of reparenting the old one.
    EXPECT_NE(FProxy->FProxyWindow, first);
    EXPECT_EQ(GetParent(FProxy->FProxyWindow), FHostB);
  } else {
    EXPECT_EQ(FProxy->FProxyWindow, nullptr);
    EXPECT_EQ(FProxy->GetParentHwnd(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ProxyMoveTest,
    testing::Values(
        MoveCase{"ToNoWindow", [](ProxyTest& t) { t.FProxy->ChangeParentHwnd(nullptr); }, false,
                 false},
        MoveCase{"ToADestroyedWindow", [](ProxyTest& t) { t.FProxy->ChangeParentHwnd(t.FGone); },
                 false, false},
        MoveCase{"ToAnotherHost", [](ProxyTest& t) { t.FProxy->ChangeParentHwnd(t.FHostB); }, false,
                 true},
        MoveCase{"OldHostDestroyedAfterTheMove",
                 [](ProxyTest& t) {
                   // By the time host A goes, the first proxy window is already destroyed, so A's
                   // end reaches no proxy.
                   t.FProxy->ChangeParentHwnd(t.FHostB);
                   DestroyWindow(t.FHostA);
                 },
                 false, true},
        MoveCase{"ProxyDestroyed", [](ProxyTest& t) { t.FProxy.reset(); }, false, false},
        MoveCase{"HostDestroyed", [](ProxyTest& t) { DestroyWindow(t.FHostA); }, true, false}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// After its host goes the proxy is idle and can be placed again. DestroyWindow runs the destroy
// handlers before it returns, so no pumping is needed: the second host's end is the second call,
// naming the second window, and leaves no parent.
TEST_F(ProxyTest, APlacedProxyCanBeUsedAgainAfterItsHostWent) {
  FProxy->ChangeParentHwnd(FHostA);
  DestroyWindow(FHostA);
  FProxy->ChangeParentHwnd(FHostB);
  HWND second = FProxy->FProxyWindow;
  ASSERT_NE(second, nullptr);
  DestroyWindow(FHostB);
  ASSERT_EQ(FCalls.size(), 2u);
  EXPECT_EQ(FCalls[1].Window, second);
  EXPECT_EQ(FProxy->GetParentHwnd(), nullptr);
}

// The usual case: the host belongs to another program (here the test) and
// the proxy to the saver (here a child process), which learns that the host
// is gone.
TEST_F(ProxyTest, HostOfAnotherProcessReportsItsDestruction) {
  TTempDir folder;
  TChildOptions options;
  // The child writes its report to this path; the file's appearance tells this thread that the
  // child is done.
  options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
  TChildResult result;
  // The host handle travels as a decimal number, which the child reads back as the last word of
  // its command line.
  std::string host = std::to_string(reinterpret_cast<std::uintptr_t>(FHostA));
  // The child runs on its own thread so that this thread can keep pumping host A's messages while
  // the child's proxy sits inside it.
  std::thread child([&] { result = RunScenario("proxy-in-host", host, options); });
  HWND proxy = nullptr;
  // Placed once the proxy window leads to its TProxy; the host must not go
  // before that.
  bool placed = PumpUntil(
      [&] {
        proxy = FindWindowExA(FHostA, nullptr, kProxyClass, nullptr);
        // A non-zero user-data value is taken as the sign that the proxy has been placed; the wait
        // gives up after 10 seconds.
        return proxy && GetWindowLongPtrA(proxy, GWLP_USERDATA) != 0;
      },
      10000);
  // If placement never came, the host is kept and the child times out with calls=0, failing the
  // checks below.
  if (placed) DestroyWindow(FHostA);
  PumpUntil([&] { return FileExists(folder.File("report.txt")); }, 10000);
  child.join();
  ASSERT_TRUE(placed);
  EXPECT_EQ(result.ExitCode, 0u);
  // One call, naming the proxy window found here, and no parent afterwards.
  EXPECT_EQ(ReadWholeFile(folder.File("report.txt")),
            "calls=1 window=" + std::to_string(reinterpret_cast<std::uintptr_t>(proxy)) +
                " parent-after=0");
}

// The blurb window, as the controller registers its class.
class BlurbTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA known{};
    // The class is registered only once per process, whichever fixture gets there first.
    if (GetClassInfoA(GetModuleHandleA(nullptr), kBlurbClass, &known)) return;
    WNDCLASSA blurb{};
    blurb.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    blurb.lpfnWndProc = BlurbWndProc;
    blurb.hInstance = GetModuleHandleA(nullptr);
    // A black background, so any part of the window the bitmap does not cover shows black.
    blurb.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    blurb.lpszClassName = kBlurbClass;
    RegisterClassA(&blurb);
  }
};

// Owners for the GDI objects of the pixel readers below.
struct TDeleteDC {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct TDeleteObject {
  void operator()(void* object) const { DeleteObject(object); }
};
using TOwnedDC = std::unique_ptr<std::remove_pointer_t<HDC>, TDeleteDC>;
using TOwnedObject = std::unique_ptr<void, TDeleteObject>;

// Selects an object into a device context for its lifetime.
class TSelected {
 public:
  // The previous object is kept and selected back on destruction. In ResourceBitmap, locals are
  // destroyed in reverse order (selected, then memory, then bitmap), so the bitmap is deselected
  // before it is deleted.
  TSelected(HDC dc, HGDIOBJ object) : FDC(dc), FOld(SelectObject(dc, object)) {}
  ~TSelected() { SelectObject(FDC, FOld); }
  TSelected(const TSelected&) = delete;
  TSelected& operator=(const TSelected&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

// The pixels of a device context's area, as 0xRRGGBB.
std::vector<std::uint32_t> Pixels(HDC source, int width, int height) {
  return DcPixels(source, 0, 0, width, height);
}

std::vector<std::uint32_t> ResourceBitmap(int& width, int& height) {
  // TOwnedObject deletes the loaded bitmap when the function returns.
  TOwnedObject bitmap(LoadBitmapA(GetModuleHandleA(nullptr), "SCRBLURB"));
  BITMAP info{};
  GetObjectA(bitmap.get(), sizeof info, &info);
  width = info.bmWidth;
  height = info.bmHeight;
  TOwnedDC memory(CreateCompatibleDC(nullptr));
  TSelected selected(memory.get(), bitmap.get());
  return Pixels(memory.get(), width, height);
}

TEST_F(BlurbTest, ResourceIsA153By113SixteenColourPicture) {
  // Bitmap resource data starts with a BITMAPINFOHEADER, with no file header in front of it.
  HRSRC found = FindResourceA(nullptr, "SCRBLURB", MAKEINTRESOURCEA(2));  // RT_BITMAP
  ASSERT_NE(found, nullptr);
  auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, 153);
  EXPECT_EQ(header->biHeight, 113);
  EXPECT_EQ(header->biBitCount, 4);
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels = ResourceBitmap(width, height);
  EXPECT_EQ(pixels.front(), 0u) << "the corner is black";
  size_t notBlack = 0;
  for (std::uint32_t pixel : pixels) notBlack += pixel != 0;
  // The name and the frame: something, but mostly black.
  EXPECT_GT(notBlack, 500u);
  // With 153 × 113 = 17289 pixels, between 501 and 5762 of them may be non-black.
  EXPECT_LT(notBlack, pixels.size() / 3);
}

struct BlurbCase {
  const char* name;
  int width, height;
};

class BlurbPaintTest : public BlurbTest, public testing::WithParamInterface<BlurbCase> {};

// Each pixel inside the bitmap's 153 by 113 must match it, and each one outside must be black. The
// Smaller case compares only the bitmap's first 100 columns of 50 rows; the Larger case also
// checks the black margin.
TEST_P(BlurbPaintTest, ShowsTheBitmapAtTheTopLeftOnBlack) {
  const BlurbCase& c = GetParam();
  HWND host = MakeHost(0, 0, c.width, c.height);
  RECT client{};
  GetClientRect(host, &client);
  HWND blurb = CreateWindowExA(0, kBlurbClass, "Blurb", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                               client.bottom, host, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(blurb, nullptr);
  // The window keeps its loaded bitmap in its user data, which makes it possible to check later
  // that the bitmap was freed.
  auto held = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(blurb, GWLP_USERDATA));
  ASSERT_NE(held, nullptr);
  UpdateWindow(host);
  UpdateWindow(blurb);
  PumpMessages();
  HDC dc = GetDC(blurb);
  std::vector<std::uint32_t> shown = Pixels(dc, c.width, c.height);
  ReleaseDC(blurb, dc);
  int width = 0, height = 0;
  std::vector<std::uint32_t> bitmap = ResourceBitmap(width, height);
  int wrong = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // The bitmap is indexed with its own width and the screen copy with the host's width: for
      // the Larger case, pixel (200, 10) expects 0 and is read at 10 * 300 + 200.
      std::uint32_t expected = x < width && y < height ? bitmap[y * width + x] : 0;
      wrong += shown[y * c.width + x] != expected;
    }
  EXPECT_EQ(wrong, 0);
  DestroyWindow(host);
  // The window took its bitmap with it.
  EXPECT_EQ(GetObjectType(held), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlurbPaintTest,
                         testing::Values(BlurbCase{"Larger", 300, 200},
                                         BlurbCase{"Smaller", 100, 50},
                                         BlurbCase{"Exact", 153, 113}),
                         [](const testing::TestParamInfo<BlurbCase>& info) {
                           return info.param.name;
                         });

}  // namespace

// The child side of the proxy scenario. It returns 2 for an unknown scenario, 3 if the proxy could
// not be placed, and otherwise 0. It writes its report even when no call came within 10 seconds.
int RunScenarioInProcess(const std::string& scenario) {
  if (scenario != "proxy-in-host") return 2;
  // The host's number is the command line's last word.
  std::string line = GetCommandLineA();
  HWND host = reinterpret_cast<HWND>(
      static_cast<std::uintptr_t>(std::stoull(line.substr(line.find_last_of(' ') + 1))));
  int calls = 0;
  HWND reported = nullptr;
  TProxy proxy(nullptr);
  proxy.OnPxDestroy = [&](TProxy*, HWND window, UINT, WPARAM, LPARAM) {
    ++calls;
    reported = window;
  };
  proxy.ChangeParentHwnd(host);
  if (!proxy.FProxyWindow) return 3;
  // The host's destruction arrives here as an OnPxDestroy call.
  PumpUntil([&] { return calls > 0; }, 10000);
  WriteWholeFile(Env("ZANTHE_REPORT"),
                 "calls=" + std::to_string(calls) + " window=" +
                     std::to_string(reinterpret_cast<std::uintptr_t>(reported)) + " parent-after=" +
                     std::to_string(reinterpret_cast<std::uintptr_t>(proxy.GetParentHwnd())));
  return 0;
}
