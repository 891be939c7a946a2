#include "saverkit/settings/scrmonitor.h"

#include "saverkit/control/scrform.h"
#include "saverkit/control/scrservices.h"
#include "tests/standins/standins.h"
#include "tests/support/dialogprobe.h"
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The monitor sits on a form shown on the screen; clicks are sent to its
// window, its menu is read and answered from the menu's own loop, and what it
// painted is read back from its window.

namespace {

// Watches for the popup menu from the thread that runs it: the menu's loop
// dispatches this probe's timer. Once the menu is open the probe reads its
// items, then picks one with the keyboard as a user would (or closes the menu
// when there is no choice).
class TMenuProbe {
 public:
  explicit TMenuProbe(std::optional<int> choice) : FChoice(choice) {
    FWindow = AllocateUtilityWindow("TMenuProbe", Procedure, this);
    SetTimer(FWindow, 1, 10, nullptr);
  }
  ~TMenuProbe() {
    KillTimer(FWindow, 1);
    DestroyWindow(FWindow);
  }
  TMenuProbe(const TMenuProbe&) = delete;
  TMenuProbe& operator=(const TMenuProbe&) = delete;

  bool Seen = false;
  HMENU Menu = nullptr;
  std::vector<std::string> Items;
  std::vector<bool> Checked;

 private:
  static BOOL CALLBACK FindMenu(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32768" && IsWindowVisible(window)) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER) {
      auto* probe = static_cast<TMenuProbe*>(UtilityWindowObject(window));
      if (probe) probe->Look();
      return 0;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
  }

  void Look() {
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenu, reinterpret_cast<LPARAM>(&menuWindow));
    if (!menuWindow || Seen) return;
    KillTimer(FWindow, 1);
    Seen = true;
    Menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    for (int index = 0; index < GetMenuItemCount(Menu); ++index) {
      char text[64] = {};
      GetMenuStringA(Menu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
      Items.push_back(text);
      Checked.push_back(
          (GetMenuState(Menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    if (!FChoice) {
      EndMenu();
      return;
    }
    // The first arrow key selects the first item.
    for (int step = 0; step <= *FChoice; ++step) PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  }

  std::optional<int> FChoice;
  HWND FWindow = nullptr;
};

// A colour as DcPixels gives it, 0xRRGGBB.
std::uint32_t Rgb(COLORREF color) {
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

constexpr TScrCorner kCorners[] = {scTopLeft, scTopRight, scBottomRight, scBottomLeft};

// A form on the screen with a monitor on it.
class TMonitorStage {
 public:
  TMonitorStage() {
    FApplication.Initialize();
    FForm = new TForm(&FApplication);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(40, 40, 320, 260);
    Monitor = new TScrMonitor(FForm);
    Monitor->SetLeft(10);
    Monitor->SetTop(10);
    Monitor->SetParent(FForm);
    FForm->Show();
    FForm->Update();
  }

  // A left click at a point of the monitor's client area; the menu, if one
  // opens, is answered by a TMenuProbe before this returns. A chosen item
  // arrives as a posted command, handled here too.
  void Click(int x, int y) {
    SendMessageA(Monitor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpMessages();
  }
  void Command(WORD id, WORD code = 0) {
    SendMessageA(Monitor->Handle(), WM_COMMAND, MAKEWPARAM(id, code), 0);
  }
  // Lays the form out at another DPI, as a move to another monitor does.
  void ScaleToDpi(int dpi) {
    FForm->ScaleToDpi(dpi);
    FForm->Update();
    Monitor->Update();
  }
  std::vector<TScrCornerMode> States() const {
    std::vector<TScrCornerMode> states;
    for (TScrCorner corner : kCorners) states.push_back(Monitor->GetCornerState(corner));
    return states;
  }

  TScrMonitor* Monitor = nullptr;

 private:
  TApplication FApplication;
  TForm* FForm = nullptr;
};

std::string MouseCorners(const std::string& letters) { return letters + std::string(1, '\0'); }

// Every test borrows the general key (no corners stored unless it says so)
// and has the System Agent running, so that no warning interrupts a choice.
class MonitorTest : public testing::Test {
 protected:
  void SetUp() override {
    FGeneral.Remove("Mouse Corners");
    TStandinState(kSageDll).SetActive(1);
  }

  TBorrowedKey FGeneral{kScreenSaversKey};
  TStandinScope FStandins;
};

TEST_F(MonitorTest, NewMonitorIsThePictureWithDefaultCornersAtTheScreensCorners) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  EXPECT_EQ(monitor->Use(), smuCorners);
  EXPECT_EQ(monitor->Width(), 184);
  EXPECT_EQ(monitor->Height(), 170);
  RECT screen{16, 17, 169, 130};
  EXPECT_TRUE(EqualRect(&monitor->ScreenRect(), &screen));
  // The 24 by 22 images sit inside the screen, flush with its edges.
  RECT expected[] = {
      {16, 17, 40, 39}, {145, 17, 169, 39}, {145, 108, 169, 130}, {16, 108, 40, 130}};
  for (TScrCorner corner : kCorners) {
    SCOPED_TRACE(corner);
    EXPECT_TRUE(EqualRect(&monitor->CornerRect(corner), &expected[corner]));
  }
  EXPECT_EQ(stage.States(), std::vector<TScrCornerMode>(4, scmNormal));
  // No corner has been clicked: a menu command on its own does nothing.
  stage.Command(scmNever);
  EXPECT_EQ(stage.States(), std::vector<TScrCornerMode>(4, scmNormal));
}

// A click and the corner it hits, if any; the hit corner gets "Now".
struct HitCase {
  const char* name;
  int x, y;
  int corner;  // kCornerCount: none
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public MonitorTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ClickOnACornerOpensTheMenuForIt) {
  const HitCase& c = GetParam();
  TMonitorStage stage;
  TMenuProbe probe(scmNow);
  stage.Click(c.x, c.y);
  EXPECT_EQ(probe.Seen, c.corner != kCornerCount);
  // After a miss no corner is pending, so a stray command changes nothing.
  if (!probe.Seen) stage.Command(scmNow);
  std::vector<TScrCornerMode> expected(4, scmNormal);
  if (c.corner != kCornerCount) expected[static_cast<size_t>(c.corner)] = scmNow;
  EXPECT_EQ(stage.States(), expected);
}

INSTANTIATE_TEST_SUITE_P(Points, HitTest,
                         testing::Values(HitCase{"TopLeftOrigin", 16, 17, scTopLeft},
                                         HitCase{"TopLeftFarEdgesCount", 40, 39, scTopLeft},
                                         HitCase{"RightOfTopLeft", 41, 39, kCornerCount},
                                         HitCase{"BelowTopLeft", 16, 40, kCornerCount},
                                         HitCase{"LeftOfTopRight", 144, 17, kCornerCount},
                                         HitCase{"TopRight", 145, 17, scTopRight},
                                         HitCase{"BottomRightFarEdges", 169, 130, scBottomRight},
                                         HitCase{"BeyondBottomRight", 170, 130, kCornerCount},
                                         HitCase{"BottomLeft", 40, 108, scBottomLeft},
                                         HitCase{"MiddleOfTheScreen", 92, 73, kCornerCount},
                                         HitCase{"OutsideTheScreen", 0, 0, kCornerCount}),
                         [](const testing::TestParamInfo<HitCase>& info) {
                           return info.param.name;
                         });

// A corner in one mode, clicked, and an item picked from its menu.
struct ChoiceCase {
  const char* name;
  TScrCorner corner;
  TScrCornerMode before;
  int choice;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceTest : public MonitorTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, MenuShowsTheCurrentModeAndStoresTheChoice) {
  const ChoiceCase& c = GetParam();
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  monitor->SetCornerState(c.corner, c.before);
  struct Call {
    TScrMonitor* sender;
    TScrCorner corner;
    TScrCornerMode mode;
  };
  std::vector<Call> calls;
  monitor->OnClickCorner = [&](TScrMonitor* sender, TScrCorner corner, TScrCornerMode mode) {
    calls.push_back({sender, corner, mode});
  };
  TMenuProbe probe(c.choice);
  const RECT& rect = monitor->CornerRect(c.corner);
  stage.Click(rect.left + 3, rect.top + 3);

  ASSERT_TRUE(probe.Seen);
  EXPECT_EQ(probe.Items, (std::vector<std::string>{"Default", "Now", "Never"}));
  std::vector<bool> checked(3, false);
  checked[c.before] = true;
  EXPECT_EQ(probe.Checked, checked);
  // The mark is taken off once the menu has closed.
  for (UINT index = 0; index < 3; ++index)
    EXPECT_FALSE(GetMenuState(probe.Menu, index, MF_BYPOSITION) & MF_CHECKED) << index;

  EXPECT_EQ(monitor->GetCornerState(c.corner), c.choice);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sender, monitor);
  EXPECT_EQ(calls[0].corner, c.corner);
  EXPECT_EQ(calls[0].mode, c.choice);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ChoiceTest,
    testing::Values(ChoiceCase{"NeverToNow", scTopLeft, scmNever, scmNow},
                    ChoiceCase{"NowToDefault", scBottomRight, scmNow, scmNormal},
                    ChoiceCase{"DefaultToNever", scBottomLeft, scmNormal, scmNever},
                    ChoiceCase{"SameAgain", scTopRight, scmNow, scmNow}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// The monitor at another DPI: its size, pictured screen and top-left corner
// mark, scaled; whether a picture drawn for exactly that DPI is there.
struct DpiCase {
  int Dpi;
  SIZE Size;
  RECT Screen;
  RECT TopLeft;
  bool DrawnForIt;
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.Dpi << " DPI"; }

class MonitorDpiTest : public MonitorTest, public testing::WithParamInterface<DpiCase> {};

TEST_P(MonitorDpiTest, TheMonitorAndItsCornersScaleAndTheScaledCornersTakeClicks) {
  const DpiCase& c = GetParam();
  TMonitorStage stage;
  stage.ScaleToDpi(c.Dpi);
  TScrMonitor* monitor = stage.Monitor;
  EXPECT_EQ(monitor->Width(), c.Size.cx);
  EXPECT_EQ(monitor->Height(), c.Size.cy);
  EXPECT_TRUE(EqualRect(&monitor->ScreenRect(), &c.Screen));
  EXPECT_TRUE(EqualRect(&monitor->CornerRect(scTopLeft), &c.TopLeft));
  // The bottom-right mark is flush with the screen's far edges.
  const RECT& bottomRight = monitor->CornerRect(scBottomRight);
  EXPECT_EQ(bottomRight.right, c.Screen.right);
  EXPECT_EQ(bottomRight.bottom, c.Screen.bottom);
  EXPECT_EQ(bottomRight.right - bottomRight.left, c.TopLeft.right - c.TopLeft.left);

  if (c.DrawnForIt) {
    // A picture drawn for the DPI meets the scaled screen to the pixel: teal
    // on its edge, the grey bezel just outside it.
    int middle = (c.Screen.top + c.Screen.bottom) / 2;
    auto pixels = DcPixels(monitor->DC(), c.Screen.left - 1, middle, 2, 1);
    EXPECT_EQ(pixels[0], 0x808080u);
    EXPECT_EQ(pixels[1], 0x008080u);
  }

  // The far inner edge of the scaled mark takes the click; one pixel beyond
  // it does not.
  {
    TMenuProbe probe(scmNever);
    stage.Click(c.TopLeft.right, c.TopLeft.bottom);
    EXPECT_TRUE(probe.Seen);
  }
  EXPECT_EQ(monitor->GetCornerState(scTopLeft), scmNever);
  {
    TMenuProbe probe(std::nullopt);
    stage.Click(c.TopLeft.right + 1, c.TopLeft.bottom);
    EXPECT_FALSE(probe.Seen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, MonitorDpiTest,
    testing::Values(DpiCase{96, {184, 170}, {16, 17, 169, 130}, {16, 17, 40, 39}, true},
                    // Drawn for 144 and made smaller, the mark 30 by 27.5 rounded.
                    DpiCase{120, {230, 213}, {20, 21, 211, 163}, {20, 21, 50, 49}, false},
                    DpiCase{144, {276, 255}, {24, 26, 254, 195}, {24, 26, 60, 59}, true},
                    DpiCase{192, {368, 340}, {32, 34, 338, 260}, {32, 34, 80, 78}, true}),
    [](const testing::TestParamInfo<DpiCase>& info) { return std::to_string(info.param.Dpi); });

TEST_F(MonitorTest, TheKeyboardChoosesACornerAndSpaceOpensItsMenu) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  EXPECT_TRUE(monitor->TabStop());
  EXPECT_EQ(SendMessageA(monitor->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  // Each arrow goes to the neighbouring corner on its side, or stays.
  struct TStep {
    WPARAM Key;
    TScrCorner Corner;
  } steps[] = {{VK_LEFT, scTopLeft},     {VK_UP, scTopLeft},        {VK_RIGHT, scTopRight},
               {VK_DOWN, scBottomRight}, {VK_RIGHT, scBottomRight}, {VK_LEFT, scBottomLeft},
               {VK_UP, scTopLeft},       {VK_DOWN, scBottomLeft}};
  EXPECT_EQ(monitor->FocusCorner(), scTopLeft);
  for (const TStep& step : steps) {
    SendMessageA(monitor->Handle(), WM_KEYDOWN, step.Key, 0);
    EXPECT_EQ(monitor->FocusCorner(), step.Corner) << step.Key;
  }
  TMenuProbe probe(scmNever);
  SendMessageA(monitor->Handle(), WM_CHAR, ' ', 0);
  PumpMessages();
  ASSERT_TRUE(probe.Seen);
  EXPECT_EQ(monitor->GetCornerState(scBottomLeft), scmNever);
  // A monitor for the preview is no place for the keyboard.
  monitor->SetUse(smuPreview);
  EXPECT_FALSE(monitor->TabStop());
}

TEST_F(MonitorTest, OnlyTheFirstMenuCommandAfterAClickCounts) {
  TMonitorStage stage;
  TMenuProbe probe(std::nullopt);
  stage.Click(20, 20);
  ASSERT_TRUE(probe.Seen);
  // A control's notification is not a menu choice and leaves the click pending.
  stage.Command(scmNever, BN_DOUBLECLICKED);
  EXPECT_EQ(stage.Monitor->GetCornerState(scTopLeft), scmNormal);
  stage.Command(scmNever);
  EXPECT_EQ(stage.Monitor->GetCornerState(scTopLeft), scmNever);
  stage.Command(scmNow);
  EXPECT_EQ(stage.Monitor->GetCornerState(scTopLeft), scmNever);
}

class OtherUseTest : public MonitorTest, public testing::WithParamInterface<TScrMonitorUse> {};

TEST_P(OtherUseTest, OnlyACornerMonitorTakesClicksAndWritesCorners) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  monitor->SetCornerState(scTopRight, scmNever);
  monitor->SetUse(GetParam());
  TMenuProbe probe(scmNow);
  stage.Click(20, 20);
  EXPECT_FALSE(probe.Seen);
  stage.Command(scmNow);
  EXPECT_EQ(stage.States(),
            (std::vector<TScrCornerMode>{scmNormal, scmNever, scmNormal, scmNormal}));
  monitor->WriteRegistry();
  EXPECT_FALSE(FGeneral.Get("Mouse Corners").has_value());
  EXPECT_EQ(TStandinState(kSageDll).Calls("Screen_Saver_Changed"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Uses, OtherUseTest, testing::Values(smuPreview, smuNothing),
                         [](const testing::TestParamInfo<TScrMonitorUse>& info) {
                           return info.param == smuPreview ? "Preview" : "Nothing";
                         });

// The child windows of a window, first to last.
std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

TEST_F(MonitorTest, PreviewUseHoldsTheScreenWindowOnThePicturedScreen) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  HWND window = monitor->Handle();
  SetWindowLongPtrA(window, GWLP_ID, 77);
  EXPECT_TRUE(Children(window).empty());

  monitor->SetUse(smuPreview);
  std::vector<HWND> children = Children(window);
  ASSERT_EQ(children.size(), 1u);
  HWND screen = children[0];
  EXPECT_EQ(ClassOf(screen), "MonitorWindow");
  EXPECT_EQ(DialogCaption(screen), "MonitorWindow");
  EXPECT_EQ(GetWindowLongPtrA(screen, GWLP_ID), 77);
  EXPECT_EQ(GetWindowLongA(screen, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  RECT bounds;
  GetWindowRect(screen, &bounds);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&bounds), 2);
  RECT expected{16, 17, 169, 130};
  EXPECT_TRUE(EqualRect(&bounds, &expected));
  // It shows the desktop's colour until a preview covers it.
  UpdateWindow(window);
  UpdateWindow(screen);
  HDC dc = GetDC(screen);
  EXPECT_EQ(DcPixels(dc, 76, 56, 1, 1)[0], Rgb(GetSysColor(COLOR_BACKGROUND)));
  ReleaseDC(screen, dc);
  EXPECT_EQ(monitor->GetPreview(), nullptr);  // nothing plays in it yet

  // Asking again keeps the one screen window.
  monitor->SetUse(smuPreview);
  EXPECT_EQ(Children(window), std::vector<HWND>{screen});

  monitor->SetUse(smuCorners);
  EXPECT_FALSE(IsWindow(screen));
  EXPECT_TRUE(Children(window).empty());
}

TEST_F(MonitorTest, PreviewUseMakesTheScreenWindowWhenItIsMissing) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  monitor->SetUse(smuPreview);
  // Whoever destroyed it, asking for the same use brings it back.
  DestroyWindow(GetWindow(monitor->Handle(), GW_CHILD));
  monitor->SetUse(smuPreview);
  ASSERT_EQ(Children(monitor->Handle()).size(), 1u);
  // A window made anew gets one at once.
  monitor->RecreateWnd();
  std::vector<HWND> children = Children(monitor->Handle());
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(ClassOf(children[0]), "MonitorWindow");
}

// A saver form that records the notifications it gets. It never makes a
// window: without a run controller a saver form's window ends the program.
class TNotedForm : public TScrForm {
 public:
  using TScrForm::TScrForm;
  void NotifyChange(TScrSettings* settings, std::uint32_t code, void* data) override {
    Notes.push_back({settings, code, data});
  }
  struct Note {
    TScrSettings* settings;
    std::uint32_t code;
    void* data;
  };
  std::vector<Note> Notes;
};

// A plain child window of a class of its own; "TestSaverWindow" answers the
// request for its saver form with the object in its user data, as a saver
// form's window does.
LRESULT CALLBACK SaverWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == SCR_MESSAGE && wparam == SCR_GETOBJECT)
    return GetWindowLongPtrA(window, GWLP_USERDATA);
  return DefWindowProcA(window, msg, wparam, lparam);
}

HWND MakeChild(const char* className, WNDPROC procedure, HWND parent) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = className;
  RegisterClassA(&wc);  // fails harmlessly when it is already there
  return CreateWindowA(className, "", WS_CHILD | WS_VISIBLE, 0, 0, 153, 113, parent, nullptr,
                       wc.hInstance, nullptr);
}

TEST_F(MonitorTest, PreviewIsTheSaverFormInTheHostOnTheScreen) {
  TMonitorStage stage;
  TScrMonitor* monitor = stage.Monitor;
  EXPECT_EQ(monitor->GetPreview(), nullptr);  // a corner monitor has none
  monitor->SetUse(smuPreview);
  HWND screen = GetWindow(monitor->Handle(), GW_CHILD);
  HWND host = MakeChild("TestPreviewHost", DefWindowProcA, screen);
  EXPECT_EQ(monitor->GetPreview(), nullptr);  // a host without a saver

  TNotedForm form(nullptr);
  HWND saver = MakeChild("TestSaverWindow", SaverWindowProc, host);
  SetWindowLongPtrA(saver, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
  EXPECT_EQ(monitor->GetPreview(), &form);
  int data = 0;
  auto* settings = reinterpret_cast<TScrSettings*>(&data);
  monitor->NotifyChange(settings, kChangeRegistryValues, &data);
  ASSERT_EQ(form.Notes.size(), 1u);
  EXPECT_EQ(form.Notes[0].settings, settings);
  EXPECT_EQ(form.Notes[0].code, kChangeRegistryValues);
  EXPECT_EQ(form.Notes[0].data, &data);

  // Away from the preview use the screen window goes, with all inside it.
  monitor->SetUse(smuNothing);
  EXPECT_FALSE(IsWindow(saver));
  EXPECT_EQ(monitor->GetPreview(), nullptr);
  monitor->NotifyChange(nullptr, kChangeNewValues, nullptr);
  EXPECT_EQ(form.Notes.size(), 1u);
}

// What "Mouse Corners" holds and what a monitor whose corners were all
// "Never" reads from it.
struct ReadCase {
  const char* name;
  std::optional<TRawValue> stored;
  std::vector<TScrCornerMode> read;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadRegistryTest : public MonitorTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRegistryTest, CornersComeFromTheGeneralKey) {
  const ReadCase& c = GetParam();
  TMonitorStage stage;
  for (TScrCorner corner : kCorners) stage.Monitor->SetCornerState(corner, scmNever);
  if (c.stored) FGeneral.Set("Mouse Corners", c.stored->Type, c.stored->Data);
  stage.Monitor->ReadRegistry();
  EXPECT_EQ(stage.States(), c.read);
}

const std::vector<TScrCornerMode> kAllNever(4, scmNever);

INSTANTIATE_TEST_SUITE_P(
    Values, ReadRegistryTest,
    testing::Values(ReadCase{"AllFourLetters",
                             TRawValue{REG_SZ, MouseCorners("YN-Y")},
                             {scmNow, scmNever, scmNormal, scmNow}},
                    ReadCase{"UnknownLettersAreDefault",
                             TRawValue{REG_SZ, MouseCorners("yxN?")},
                             {scmNormal, scmNormal, scmNever, scmNormal}},
                    ReadCase{"ShortValueLeavesTheRestDefault",
                             TRawValue{REG_BINARY, "Y"},
                             {scmNow, scmNormal, scmNormal, scmNormal}},
                    ReadCase{"TooLongIsIgnored", TRawValue{REG_SZ, MouseCorners("YYYYY")},
                             kAllNever},
                    ReadCase{"MissingIsIgnored", std::nullopt, kAllNever}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(MonitorTest, ConstructionReadsTheCorners) {
  FGeneral.Set("Mouse Corners", REG_SZ, MouseCorners("-NY-"));
  TMonitorStage stage;
  EXPECT_EQ(stage.States(), (std::vector<TScrCornerMode>{scmNormal, scmNever, scmNow, scmNormal}));
}

TEST_F(MonitorTest, MissingKeyLeavesTheCorners) {
  FGeneral.Delete();
  TMonitorStage stage;
  stage.Monitor->SetCornerState(scBottomLeft, scmNow);
  stage.Monitor->ReadRegistry();
  EXPECT_FALSE(FGeneral.Exists());
  EXPECT_EQ(stage.States(), (std::vector<TScrCornerMode>{scmNormal, scmNormal, scmNormal, scmNow}));
}

TEST_F(MonitorTest, WriteRegistryStoresTheLettersAndTellsTheAgent) {
  FGeneral.Delete();
  TMonitorStage stage;
  stage.Monitor->SetCornerState(scTopLeft, scmNow);
  stage.Monitor->SetCornerState(scTopRight, scmNever);
  stage.Monitor->WriteRegistry();
  EXPECT_EQ(FGeneral.Get("Mouse Corners"), (TRawValue{REG_SZ, MouseCorners("YN--")}));
  EXPECT_EQ(TStandinState(kSageDll).Calls("Screen_Saver_Changed"), 1u);

  // A monitor made afterwards reads the same back.
  TScrMonitor again(nullptr);
  EXPECT_EQ(again.GetCornerState(scTopLeft), scmNow);
  EXPECT_EQ(again.GetCornerState(scTopRight), scmNever);
  EXPECT_EQ(again.GetCornerState(scBottomRight), scmNormal);
  EXPECT_EQ(again.GetCornerState(scBottomLeft), scmNormal);
}

// The pixels of a bitmap from the program's resources.
std::vector<std::uint32_t> ResourcePixels(const char* name, int x, int y, int width, int height) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), name);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  std::vector<std::uint32_t> pixels = DcPixels(memory, x, y, width, height);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return pixels;
}

const char* kCornerImages[] = {"SCRCORNERDEFAULT", "SCRCORNERNOW", "SCRCORNERNEVER"};

constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kSilver = 0xC0C0C0;

// A monitor larger than its picture: the picture is centred, 10 pixels in.
class PaintTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    FStage = std::make_unique<TMonitorStage>();
    Monitor()->SetBounds(10, 10, 204, 190);
    Monitor()->Invalidate();
  }
  TScrMonitor* Monitor() { return FStage->Monitor; }
  std::vector<std::uint32_t> Painted(int x, int y, int width = 1, int height = 1) {
    Monitor()->Update();
    return DcPixels(Monitor()->DC(), kOffset + x, kOffset + y, width, height);
  }

  static constexpr int kOffset = 10;
  std::unique_ptr<TMonitorStage> FStage;
};

TEST_F(PaintTest, PictureIsCentredOverWhatIsBehindIt) {
  std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Painted(-kOffset, -kOffset)[0], face);  // around the picture
  EXPECT_EQ(Painted(0, 0)[0], face);                // where the mask lets it through
  EXPECT_EQ(Painted(9, 70)[0], kSilver);            // the frame
  EXPECT_EQ(Painted(92, 73)[0], kTeal);             // the screen
  EXPECT_EQ(Painted(16, 70)[0], kTeal);             // its first column
  EXPECT_EQ(Painted(15, 70)[0], Rgb(RGB(0x80, 0x80, 0x80)));
}

TEST_F(PaintTest, EachCornerShowsTheImageOfItsMode) {
  TScrCornerMode modes[] = {scmNormal, scmNow, scmNever, scmNow};
  for (TScrCorner corner : kCorners) Monitor()->SetCornerState(corner, modes[corner]);
  for (TScrCorner corner : kCorners) {
    SCOPED_TRACE(corner);
    const RECT& rect = Monitor()->CornerRect(corner);
    EXPECT_EQ(Painted(rect.left, rect.top, 24, 22),
              ResourcePixels(kCornerImages[modes[corner]], 0, 0, 24, 22));
  }
  // The red dot of "Never" at the image's middle.
  EXPECT_EQ(Painted(157, 119)[0], 0xFF0000u);
}

TEST_F(PaintTest, OnlyACornerMonitorShowsTheCorners) {
  Monitor()->SetCornerState(scTopLeft, scmNever);
  EXPECT_EQ(Painted(28, 28)[0], 0xFF0000u);
  Monitor()->SetUse(smuNothing);
  EXPECT_EQ(Painted(28, 28)[0], kTeal);
}

// The bitmaps themselves: the picture is black wherever its mask is white, and
// the screen's teal fills exactly the screen rectangle.
TEST(MonitorBitmapTest, PictureAndMaskAgree) {
  std::vector<std::uint32_t> picture = ResourcePixels("SCRMONITOR", 0, 0, 184, 170);
  std::vector<std::uint32_t> mask = ResourcePixels("SCRMONITOR", 184, 0, 184, 170);
  int notBlack = 0, notBinary = 0, tealOutside = 0, notTealInside = 0;
  for (int y = 0; y < 170; ++y)
    for (int x = 0; x < 184; ++x) {
      size_t at = static_cast<size_t>(y * 184 + x);
      if (mask[at] == 0xFFFFFF && picture[at] != 0) ++notBlack;
      if (mask[at] != 0xFFFFFF && mask[at] != 0) ++notBinary;
      bool inside = x >= 16 && x < 169 && y >= 17 && y < 130;
      if (inside && picture[at] != kTeal) ++notTealInside;
      if (!inside && picture[at] == kTeal) ++tealOutside;
    }
  EXPECT_EQ(notBlack, 0);
  EXPECT_EQ(notBinary, 0);
  EXPECT_EQ(notTealInside, 0);
  EXPECT_EQ(tealOutside, 0);
}

// The warning about a missing System Agent is shown once per process, so it
// is watched in child processes of its own.
struct WarningCase {
  const char* name;
  const char* scenario;
  std::string report;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningTest : public testing::TestWithParam<WarningCase> {
 protected:
  TStandinScope FStandins;
  TBorrowedKey FGeneral{kScreenSaversKey};
};

TEST_P(WarningTest, WarnsOnceWithoutTheAgentAndKeepsEveryChoice) {
  const WarningCase& c = GetParam();
  TTempDir folder;
  TChildOptions options;
  options.Environment["ZANTHE_REPORT"] = folder.File("report.txt");
  options.TimeoutMs = 120000;
  TChildResult result = RunScenario(c.scenario, "", options);
  ASSERT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0u);
  EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), c.report);
}

const char* kWarningText =
    "You must have the System Agent loaded in order for the mouse hot corners to be active.";

INSTANTIATE_TEST_SUITE_P(
    Agent, WarningTest,
    testing::Values(WarningCase{"Missing", "warn-missing",
                                std::string("Screen saver|") + kWarningText + "|owner=form\n" +
                                    "boxes=1 corners=1,0,2,0 calls=4 agent=0\n"},
                    WarningCase{"StartedDuringTheWarning", "warn-started",
                                std::string("Screen saver|") + kWarningText + "|owner=form\n" +
                                    "boxes=1 corners=1,0,2,0 calls=3 agent=1\n"}),
    [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

}  // namespace

// Two corners chosen from the menu without the System Agent; the message
// boxes are answered from another thread. In "warn-started" the agent starts
// while the first warning is up.
int RunScenarioInProcess(const std::string& scenario) {
  bool startAgent = scenario == "warn-started";
  if (!startAgent && scenario != "warn-missing") return 2;
  std::string report;
  int boxes = 0;
  {
    TMonitorStage stage;
    HWND form = GetAncestor(stage.Monitor->Handle(), GA_ROOT);
    std::atomic<int> seen{0};
    std::string first;
    // Answers every box; only the first one's details are kept.
    auto answer = [&](HWND box) {
      if (seen++ == 0) {
        first = DialogCaption(box) + "|" + MessageBoxText(box) +
                "|owner=" + (GetWindow(box, GW_OWNER) == form ? "form" : "other");
        if (startAgent) TStandinState(kSageDll).SetActive(1);
      }
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    {
      TDialogProbe probe("Screen saver", answer);
      TMenuProbe menu(scmNow);
      stage.Click(20, 20);
    }
    {
      // A second box would wait here for its answer instead of hanging.
      TDialogProbe probe("Screen saver", answer);
      TMenuProbe menu(scmNever);
      stage.Click(150, 120);
    }
    boxes = seen;
    report = first + "\n";
    std::vector<TScrCornerMode> states = stage.States();
    report += "boxes=" + std::to_string(boxes) + " corners=" + std::to_string(states[0]) + "," +
              std::to_string(states[1]) + "," + std::to_string(states[2]) + "," +
              std::to_string(states[3]) +
              " calls=" + std::to_string(TStandinState(kSageDll).Calls("System_Agent_Detect")) +
              " agent=" + std::to_string(SageOk());
  }
  WriteWholeFile(std::getenv("ZANTHE_REPORT"), report + "\n");
  return 0;
}
