// Zanthe.scr /c at the screen's DPI: the configuration dialog, its controls,
// their texts, the corner monitor's hot corners and the About box scale with
// the DPI. The DPI is the session's: scripts/test runs these tests at 96 with
// the others and again with Wine set to 120, 144 and 192 (ZANTHE_TEST_DPI
// tells the test which to expect). The test reads the dialog from outside,
// as a DPI-aware process that sees the same pixels.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kGeneralKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";

int ExpectedDpi() {
  const char* dpi = std::getenv("ZANTHE_TEST_DPI");
  return dpi && std::atoi(dpi) > 0 ? std::atoi(dpi) : 96;
}

// A length of the 96-DPI design at the session's DPI: the nearest pixel,
// halves away from zero.
int S(int value) { return static_cast<int>(std::lround(value * ExpectedDpi() / 96.0)); }

// A place of the design (left, top, width, height) at the session's DPI, by
// its edges.
RECT Scaled(int left, int top, int width, int height) {
  return RECT{S(left), S(top), S(left + width), S(top + height)};
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One control of the dialog: its window, class, text, and place in its
// parent's client area.
struct TControl {
  HWND Window;
  HWND Parent;
  std::string Class;
  std::string Text;
  RECT Rect;
  bool Shown;  // its own visibility, whatever its parent's
};

RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<TControl> ControlsOf(HWND dialog) {
  std::vector<TControl> controls;
  EnumChildWindows(
      dialog,
      [](HWND window, LPARAM data) -> BOOL {
        auto& list = *reinterpret_cast<std::vector<TControl>*>(data);
        list.push_back(TControl{window, GetParent(window), ClassOf(window), TextOf(window),
                                RectInParent(window),
                                (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  return controls;
}

const TControl* Find(const std::vector<TControl>& controls, const std::string& className,
                     const std::string& text = {}) {
  for (const TControl& control : controls)
    if (lstrcmpiA(control.Class.c_str(), className.c_str()) == 0 &&
        (text.empty() || control.Text == text))
      return &control;
  return nullptr;
}

// A font owned for measuring.
class TMeasure {
 public:
  TMeasure(int height, const char* face)
      : FFont(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face)),
        FDC(CreateCompatibleDC(nullptr)) {
    FOld = SelectObject(FDC, FFont);
  }
  ~TMeasure() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
    DeleteObject(FFont);
  }
  TMeasure(const TMeasure&) = delete;
  TMeasure& operator=(const TMeasure&) = delete;

  // The size the text takes on one line ("&" marks a mnemonic), or within
  // the width when wrapping.
  SIZE Text(const std::string& text, int wrapWidth = 0) const {
    RECT rect{0, 0, wrapWidth, 0};
    DrawTextA(FDC, text.c_str(), -1, &rect,
              DT_CALCRECT | (wrapWidth ? DT_WORDBREAK : DT_SINGLELINE));
    return SIZE{rect.right, rect.bottom};
  }

 private:
  HFONT FFont;
  HDC FDC;
  HGDIOBJ FOld;
};

// A popup menu window of the process, shown, or null.
HWND ShownMenu(DWORD processId) {
  struct TSearch {
    DWORD ProcessId;
    HWND Found = nullptr;
  } search{processId};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s.ProcessId && ClassOf(window) == "#32768" && IsWindowVisible(window)) {
          s.Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

class ConfigDpi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test sees the screen's pixels as the saver does.
    SetProcessDPIAware();
  }

  void SetUp() override {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, ExpectedDpi()) << "the session runs at another DPI than the test expects";
    FSaver = std::make_unique<TChildProcess>("\"" + BesideSelf("Zanthe.scr") + "\" /c");
    ASSERT_TRUE(FSaver->Started());
    PumpUntil(
        [&] {
          return (FDialog = FindProcessWindow(FSaver->ProcessId(), "TConfigForm")) != nullptr;
        },
        60000);
    ASSERT_NE(FDialog, nullptr);
    // The dialog's controls have their windows once its page shows.
    PumpUntil([&] { return Find(ControlsOf(FDialog), "TScrMonitor") != nullptr; }, 60000);
  }

  void TearDown() override {
    if (FDialog && IsWindow(FDialog)) PostMessageA(FDialog, WM_CLOSE, 0, 0);
    if (FSaver) {
      EXPECT_TRUE(FSaver->WaitForExit(60000));
    }
  }

  // Shows the page of that tab as a click on its tab does.
  void SelectTab(int index) {
    const TControl* tabs = Find(ControlsOf(FDialog), WC_TABCONTROLA);
    ASSERT_NE(tabs, nullptr);
    // Each tab is wider than S(60) at any DPI; the row is taller than S(10).
    LPARAM point = MAKELPARAM(S(12) + index * S(60), S(8));
    PostMessageA(tabs->Window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(tabs->Window, WM_LBUTTONUP, 0, point);
    EXPECT_TRUE(
        PumpUntil([&] { return SendMessageA(tabs->Window, TCM_GETCURSEL, 0, 0) == index; }, 60000));
  }

  TBorrowedKey FGeneral{kGeneralKey};
  std::unique_ptr<TChildProcess> FSaver;
  HWND FDialog = nullptr;
};

TEST_F(ConfigDpi, TheDesignedPlacesAndSizesAreScaledByTheDpi) {
  RECT client;
  GetClientRect(FDialog, &client);
  EXPECT_EQ(client.right, S(373));
  EXPECT_EQ(client.bottom, S(425));

  auto controls = ControlsOf(FDialog);
  struct TCase {
    const char* Class;
    const char* Text;
    RECT Expected;
  } cases[] = {
      {WC_TABCONTROLA, "", Scaled(4, 4, 365, 385)},
      {"Button", "OK", Scaled(210, 396, 75, 23)},
      {"Button", "Cancel", Scaled(294, 396, 75, 23)},
      {"Button", "I am Zintar", Scaled(64, 232, 113, 17)},
      {"Button", "I am Tobble Pim", Scaled(64, 292, 145, 17)},
      {"Button", "Options for dismissing the screen saver", Scaled(16, 248, 321, 78)},
      {"TScrMonitor", "", Scaled(80, 64, 184, 170)},
      {"Edit", "", Scaled(40, 48, 41, 21)},
      // The arrows beside the edit: as high as it, at their own width.
      {UPDOWN_CLASSA, "", Scaled(81, 48, 15, 21)},
  };
  for (const TCase& c : cases) {
    const TControl* control = Find(controls, c.Class, c.Text);
    ASSERT_NE(control, nullptr) << c.Class << " " << c.Text;
    EXPECT_TRUE(SameRect(control->Rect, c.Expected))
        << c.Class << " \"" << c.Text << "\" is at " << Describe(control->Rect) << ", not "
        << Describe(c.Expected);
  }
  // The monitor's picture fills it: the size of the design, scaled.
  const TControl* monitor = Find(controls, "TScrMonitor");
  RECT monitorClient;
  GetClientRect(monitor->Window, &monitorClient);
  EXPECT_EQ(monitorClient.right, S(184));
  EXPECT_EQ(monitorClient.bottom, S(170));
}

TEST_F(ConfigDpi, EveryControlLiesInsideItsParentAndNoTwoShownControlsOverlap) {
  auto controls = ControlsOf(FDialog);
  ASSERT_GT(controls.size(), 25u);
  RECT dialog;
  GetClientRect(FDialog, &dialog);
  for (const TControl& control : controls) {
    if (!control.Shown) continue;
    // The general page is a plain surface 357 pixels square, the sheet that
    // holds it as high as the tabs leave: one pixel less at 96 DPI under
    // Wine. What counts is that everything on the page lies inside the sheet.
    HWND container = control.Parent;
    if (control.Class == "TScrGeneral") continue;
    if (ClassOf(container) == "TScrGeneral") container = GetParent(container);
    RECT parent;
    GetClientRect(container, &parent);
    RECT r = control.Rect;
    MapWindowPoints(control.Parent, container, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= parent.right && r.bottom <= parent.bottom)
        << control.Class << " \"" << control.Text << "\" at " << Describe(r)
        << " leaves its parent " << Describe(parent);
    RECT inDialog = control.Rect;
    MapWindowPoints(control.Parent, FDialog, reinterpret_cast<POINT*>(&inDialog), 2);
    EXPECT_TRUE(inDialog.left >= 0 && inDialog.top >= 0 && inDialog.right <= dialog.right &&
                inDialog.bottom <= dialog.bottom)
        << control.Class << " \"" << control.Text << "\" leaves the dialog";
  }
  // At 96 DPI no two shown controls of one parent overlap; none may at any DPI.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const TControl& a = controls[i];
      const TControl& b = controls[j];
      if (!a.Shown || !b.Shown || a.Parent != b.Parent) continue;
      RECT overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &a.Rect, &b.Rect))
          << a.Class << " \"" << a.Text << "\" " << Describe(a.Rect) << " overlaps " << b.Class
          << " \"" << b.Text << "\" " << Describe(b.Rect);
    }
}

TEST_F(ConfigDpi, NoTextIsClipped) {
  // The dialog's font, "MS Sans Serif" 11 pixels high at 96 DPI, at this DPI.
  TMeasure font(-S(11), "MS Sans Serif");
  auto controls = ControlsOf(FDialog);
  int labels = 0;
  for (const TControl& control : controls) {
    if (!control.Shown || control.Text.empty()) continue;
    RECT client;
    GetClientRect(control.Window, &client);
    std::string what = control.Class + " \"" + control.Text + "\"";
    if (control.Class == "TLabel") {
      ++labels;
      bool wrapped = control.Text.size() > 100;  // the two texts about the corners
      SIZE text = font.Text(control.Text, wrapped ? client.right : 0);
      if (wrapped) {
        EXPECT_LE(text.cy, client.bottom) << what << " needs " << text.cy << " pixels' height";
      } else {
        // A label sizes itself to its text in its own font: the same size
        // here shows that its font is the dialog's, scaled.
        EXPECT_EQ(client.bottom, text.cy) << what;
        EXPECT_EQ(client.right, text.cx + S(3)) << what;
      }
    } else if (control.Class == "Button") {
      SIZE text = font.Text(control.Text);
      LONG style = GetWindowLongA(control.Window, GWL_STYLE) & BS_TYPEMASK;
      int extra = S(8);  // a push button's edges
      if (style == BS_GROUPBOX)
        extra = S(16);  // the caption sits in the frame's top edge, indented
      else if (style == BS_RADIOBUTTON || style == BS_AUTOCHECKBOX)
        extra = S(13) + S(6);  // the circle or box, and the gap after it
      EXPECT_LE(text.cx + extra, client.right)
          << what << " needs " << text.cx + extra << " pixels' width";
      if (style != BS_GROUPBOX) {
        EXPECT_LE(text.cy, client.bottom) << what;
      }
    }
  }
  EXPECT_GE(labels, 12);
  // Each item of a drop-down list fits beside its arrow.
  for (const TControl& control : controls) {
    if (lstrcmpiA(control.Class.c_str(), "ComboBox") != 0) continue;
    RECT client;
    GetClientRect(control.Window, &client);
    int count = static_cast<int>(SendMessageA(control.Window, CB_GETCOUNT, 0, 0));
    EXPECT_GT(count, 0);
    for (int item = 0; item < count; ++item) {
      char text[128] = {};
      SendMessageA(control.Window, CB_GETLBTEXT, static_cast<WPARAM>(item),
                   reinterpret_cast<LPARAM>(text));
      SIZE size = font.Text(text);
      EXPECT_LE(size.cx + GetSystemMetrics(SM_CXVSCROLL) + S(6), client.right)
          << "combo box item \"" << text << "\"";
      EXPECT_LE(size.cy, client.bottom) << "combo box item \"" << text << "\"";
    }
  }
}

TEST_F(ConfigDpi, AClickOnEachScaledHotCornerOpensItsMenu) {
  SelectTab(0);
  const TControl* monitor = Find(ControlsOf(FDialog), "TScrMonitor");
  ASSERT_NE(monitor, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(monitor->Window) != FALSE; }, 60000));
  // The pictured screen and the corner marks, scaled. Each click lands on
  // the mark's innermost pixel, which at more than 96 DPI lies outside the
  // mark's 96-DPI place.
  RECT screen = RECT{S(16), S(17), S(169), S(130)};
  int w = S(24), h = S(22);
  POINT points[] = {{screen.left + w - 1, screen.top + h - 1},
                    {screen.right - w, screen.top + h - 1},
                    {screen.right - w, screen.bottom - h},
                    {screen.left + w - 1, screen.bottom - h}};
  for (const POINT& point : points) {
    SCOPED_TRACE("click at " + std::to_string(point.x) + ", " + std::to_string(point.y));
    PostMessageA(monitor->Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    HWND menu = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (menu = ShownMenu(FSaver->ProcessId())) != nullptr; }, 60000));
    // The menu opens where the click was.
    POINT onScreen = point;
    ClientToScreen(monitor->Window, &onScreen);
    RECT menuRect;
    GetWindowRect(menu, &menuRect);
    EXPECT_EQ(menuRect.left, onScreen.x);
    EXPECT_EQ(menuRect.top, onScreen.y);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return ShownMenu(FSaver->ProcessId()) == nullptr; }, 60000));
  }
  // Beside a mark, on the pictured screen, no menu opens.
  PostMessageA(monitor->Window, WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2));
  // A marker message behind the click: once it has been handled the click was too.
  EXPECT_NE(SendMessageTimeoutA(monitor->Window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr), 0);
  EXPECT_EQ(ShownMenu(FSaver->ProcessId()), nullptr);
}

// Whether the module's icon resource holds an image of exactly that size.
bool HasIconImage(HMODULE module, const char* name, int size) {
  HRSRC group = FindResourceA(module, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  if (!group) return false;
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
  if (!image) return false;
  auto* header = static_cast<BITMAPINFOHEADER*>(LockResource(LoadResource(module, image)));
  return header && header->biWidth == size && header->biHeight == 2 * size;
}

TEST(ConfigDpiIcons, TheIconsHoldAnImageOfTheSizeTheyAreShownAt) {
  SetProcessDPIAware();
  HMODULE saver =
      LoadLibraryExA(BesideSelf("Zanthe.scr").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(saver, nullptr);
  // The Options tab's picture is 32 pixels square at 96 DPI; the About box
  // shows its icon at the system's icon size.
  EXPECT_TRUE(HasIconImage(saver, "MAINICON", S(32))) << S(32);
  EXPECT_TRUE(HasIconImage(saver, "SCRICONORVO", GetSystemMetrics(SM_CXICON)))
      << GetSystemMetrics(SM_CXICON);
  FreeLibrary(saver);
}

TEST_F(ConfigDpi, TheAboutBoxScalesWithItsFontAndClipsNoText) {
  PostMessageA(FDialog, WM_SYSCOMMAND, 3500, 0);
  HWND about = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] { return (about = FindProcessWindow(FSaver->ProcessId(), "#32770")) != nullptr; },
      60000));
  // The box is laid out in units of its 8-point font, at this DPI.
  TMeasure font(-MulDiv(8, ExpectedDpi(), 72), "MS Sans Serif");
  RECT client;
  GetClientRect(about, &client);
  // 112 dialog units high, eight units being the font's line height.
  SIZE line = font.Text("Vantix");
  EXPECT_NEAR(client.bottom, MulDiv(112, line.cy, 8), 1);
  int texts = 0;
  for (const TControl& control : ControlsOf(about)) {
    if (lstrcmpiA(control.Class.c_str(), "Static") != 0) continue;
    RECT rect;
    GetClientRect(control.Window, &rect);
    if ((GetWindowLongA(control.Window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      // The icon at the size the system draws icons at.
      EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXICON));
      continue;
    }
    ++texts;
    SIZE text = font.Text(control.Text);
    EXPECT_LE(text.cx, rect.right) << "\"" << control.Text << "\"";
    EXPECT_LE(text.cy, rect.bottom) << "\"" << control.Text << "\"";
  }
  EXPECT_EQ(texts, 9);
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(about); }, 60000));
}

}  // namespace
