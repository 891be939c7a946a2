/*
 * Checks how design-time pixel values, bounds, client sizes and fonts change with the DPI.
 * ScaleForDpi and UnscaleForDpi are tested on plain numbers first. A fixture form with three
 * controls is then rescaled by ScaleToDpi or by a WM_DPICHANGED message. Sizes are expected to
 * come out of per-edge rounding, and a full round trip must restore every pixel. The DpiFit tests
 * show a form on the real monitor and check that the form ends up inside the work area, lowering
 * its DPI when it is too tall.
 */
#include "forms/dpi.h"
#include "forms/forms.h"
#include "forms/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScaleCase {
  int Value, Dpi, Expected;
};

// Each value is multiplied by Dpi/96 and rounded half away from zero. For example, 11 at 144 is
// 16.5, which becomes 17, and -11 becomes -17. 15 at 120 is 18.75, which becomes 19, and 7 at 72
// is 5.25, which becomes 5.
TEST(DpiScaling, ValuesAreScaledToTheNearestPixelHalvesAwayFromZero) {
  const ScaleCase cases[] = {{11, 96, 11},  {373, 96, 373}, {11, 144, 17}, {-11, 144, -17},
                             {17, 144, 26}, {1, 144, 2},    {-1, 144, -2}, {15, 120, 19},
                             {13, 120, 16}, {22, 120, 28},  {0, 192, 0},   {184, 192, 368},
                             {7, 72, 5},    {-11, 120, -14}};
  for (const ScaleCase& c : cases)
    EXPECT_EQ(ScaleForDpi(c.Value, c.Dpi), c.Expected) << c.Value << " at " << c.Dpi;
}

// With a DPI of 96 or more, each step of one design unit is at least one pixel. No two design
// values can therefore share a scaled value, and unscaling must give back the exact value, for
// negative values too.
TEST(DpiScaling, ADesignValueComesBackFromAnyLargerDpi) {
  for (int dpi : {96, 110, 120, 144, 168, 192, 288})
    for (int value = -600; value <= 600; ++value)
      ASSERT_EQ(UnscaleForDpi(ScaleForDpi(value, dpi), dpi), value) << value << " at " << dpi;
}

class DpiLayout : public testing::Test {
 protected:
  // The fixture form has no border, so its client size is its window size, and it is scaled. The
  // controls' rectangles are given as left, top, width and height in design pixels at 96.
  void SetUp() override {
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
    // No test deletes the form or its controls; TearDown only resets the application.
    FForm = new TForm(FApplication.get());
    FForm->SetBorderStyle(bsNone);
    FForm->SetScaled(true);
    FForm->SetClientSize(373, 425);
    // Two controls that touch, and one apart from them.
    FLeft = CreateControl<TButton>(FForm, "Left", FForm, {40, 48, 41, 21});
    // Right starts at x 81, which is exactly where Left ends (40 + 41), so the two buttons touch.
    FRight = CreateControl<TButton>(FForm, "Right", FForm, {81, 48, 15, 21});
    // The label is created with zero size, so any size it has comes from its caption.
    FLabel = CreateControl<TLabel>(FForm, "Label", FForm, {8, 52, 0, 0});
    FLabel->SetCaption("&Wait");
  }
  void TearDown() override { FApplication.reset(); }

  // BoundsRect is in the parent's client coordinates, so the expected rectangles below are
  // relative to the form.
  static RECT Bounds(TWinControl* control) { return control->BoundsRect(); }
  // Reads back the lfHeight of the font actually selected for the control; a negative height is
  // the character height in pixels.
  static int FontHeight(TWinControl* control) {
    LOGFONTA font{};
    GetObjectA(control->FontHandle(), sizeof font, &font);
    return font.lfHeight;
  }

  std::unique_ptr<TApplication> FApplication;
  TForm* FForm = nullptr;
  TButton* FLeft = nullptr;
  TButton* FRight = nullptr;
  TLabel* FLabel = nullptr;
};

TEST_F(DpiLayout, PlacesSizesAndFontsFollowTheDpiByTheirEdges) {
  FForm->Show();
  RECT labelAt96 = Bounds(FLabel);
  // 120 is a factor of 1.25. Left {40,48,41,21} has edges 40, 48, 81 and 69, which become 50, 60,
  // 101.25 and 86.25, so its rectangle is {50,60,101,86}.
  FForm->ScaleToDpi(120);
  EXPECT_EQ(FForm->ClientWidth(), 466);   // 466.25
  EXPECT_EQ(FForm->ClientHeight(), 531);  // 531.25
  RECT left = Bounds(FLeft), right = Bounds(FRight);
  RECT expectedLeft{50, 60, 101, 86};
  EXPECT_TRUE(EqualRect(&left, &expectedLeft));
  // Scaled by their edges, the two still touch.
  EXPECT_EQ(left.right, right.left);
  // Right's edges 81 and 96 scale to 101.25 and 120, so it starts at Left's right edge (101) and
  // is 19 wide.
  EXPECT_EQ(right.right - right.left, 19);
  // The font height -11 at 96 becomes -13.75, which rounds to -14, for the form and the button
  // alike.
  EXPECT_EQ(FontHeight(FForm), -14);
  EXPECT_EQ(FontHeight(FLeft), -14);
  // The label sized itself again to its text in the larger font.
  EXPECT_EQ(FLabel->Left(), 10);
  EXPECT_GT(FLabel->Height(), labelAt96.bottom - labelAt96.top);
}

TEST_F(DpiLayout, BackAtTheFirstDpiEverythingIsAsItWas) {
  FForm->Show();
  RECT left = Bounds(FLeft), right = Bounds(FRight), label = Bounds(FLabel);
  int width = FForm->ClientWidth(), height = FForm->ClientHeight();
  // Rounding at each DPI in turn must not build up: each ScaleToDpi is expected to work from the
  // design values, not from the previous pixels.
  for (int dpi : {144, 120, 192, 96}) FForm->ScaleToDpi(dpi);
  RECT leftNow = Bounds(FLeft), rightNow = Bounds(FRight), labelNow = Bounds(FLabel);
  EXPECT_TRUE(EqualRect(&left, &leftNow));
  EXPECT_TRUE(EqualRect(&right, &rightNow));
  EXPECT_TRUE(EqualRect(&label, &labelNow));
  EXPECT_EQ(FForm->ClientWidth(), width);
  EXPECT_EQ(FForm->ClientHeight(), height);
  EXPECT_EQ(FontHeight(FLeft), -11);
}

TEST_F(DpiLayout, TheDpiChangedMessageLaysTheFormOutAgainWhereTheSystemSuggests) {
  FForm->Show();
  RECT suggested{100, 80, 700, 800};
  // The message carries the new DPI in both halves of wParam and a suggested window rectangle in
  // lParam.
  SendMessageA(FForm->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(FForm->Dpi(), 144);
  RECT window;
  GetWindowRect(FForm->Handle(), &window);
  // Only the suggested top-left is taken; the size comes from scaling. 373 × 1.5 = 559.5 becomes
  // 560, and 425 × 1.5 = 637.5 becomes 638, not the 600 by 720 suggested.
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 80);
  EXPECT_EQ(FForm->ClientWidth(), 560);
  EXPECT_EQ(FForm->ClientHeight(), 638);
  RECT right = Bounds(FRight);
  // Right {81,48,15,21} at 1.5 has edges 121.5, 72, 144 and 103.5, which round to
  // {122,72,144,104}. The font height -11 becomes -16.5, which rounds to -17.
  RECT expected{122, 72, 144, 104};
  EXPECT_TRUE(EqualRect(&right, &expected));
  EXPECT_EQ(FontHeight(FLeft), -17);
}

TEST_F(DpiLayout, AFormThatIsNotScaledKeepsItsPixels) {
  // Turning scaling off before Show makes the form ignore the message: its DPI, its client width
  // and the button width all stay at their 96 values.
  FForm->SetScaled(false);
  FForm->Show();
  RECT suggested{100, 80, 700, 800};
  SendMessageA(FForm->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(FForm->Dpi(), 96);
  EXPECT_EQ(FForm->ClientWidth(), 373);
  EXPECT_EQ(FRight->Width(), 15);
}

TEST_F(DpiLayout, AControlPutOnAScaledFormTakesItsDpi) {
  FForm->Show();
  // A control created after the form was rescaled inherits the form's DPI. Its design rectangle
  // {10,20,30,40} doubles at 192 to {20,40,80,120}, and its font -11 becomes -22.
  FForm->ScaleToDpi(192);
  auto* late = CreateControl<TButton>(FForm, "Late", FForm, {10, 20, 30, 40});
  EXPECT_EQ(late->Dpi(), 192);
  RECT bounds = Bounds(late);
  RECT expected{20, 40, 80, 120};
  EXPECT_TRUE(EqualRect(&bounds, &expected));
  EXPECT_EQ(FontHeight(late), -22);
}

// The work area of the monitor the window lies on.
RECT WorkAreaOf(HWND window) {
  // MONITOR_DEFAULTTONEAREST makes a window that is off every monitor still get the nearest
  // monitor's work area.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

TEST(DpiFit, AScaledFormTooLargeForTheWorkAreaIsLaidOutSmallerInsideIt) {
  TApplication application;
  application.Initialize();
  RECT work = WorkAreaOf(application.Handle());
  int workHeight = work.bottom - work.top;
  auto* form = new TForm(&application);
  form->SetBorderStyle(bsDialog);
  form->SetScaled(true);
  // A fifth taller than the work area at the monitor's DPI, placed below it.
  int dpi = WindowDpi(application.Handle());
  // The client height is first worked out in pixels (work height × 6 / 5) and then unscaled, so
  // the form would be 20% taller than the work area once it is scaled at the monitor's DPI. Its
  // top is put 100 pixels above the work area's bottom.
  form->SetClientSize(300, UnscaleForDpi(workHeight * 6 / 5, dpi));
  form->SetBounds(work.left + 40, work.bottom - 100, form->Width(), form->Height());
  form->Show();
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  RECT inside{};
  IntersectRect(&inside, &window, &work);
  EXPECT_TRUE(EqualRect(&inside, &window))
      << window.left << "," << window.top << "-" << window.right << "," << window.bottom;
  // Fitting lowers the form's DPI below the monitor's, but never below kSmallestFittingDpi. The
  // window rectangle must then equal its intersection with the work area, that is, lie wholly
  // inside it.
  EXPECT_LT(form->Dpi(), dpi);
  EXPECT_GE(form->Dpi(), kSmallestFittingDpi);
  // Every control on the screen is what tests/app/configscreen_test checks
  // for the real dialog; a form this much taller than the screen is cut
  // short by Wine's limit on a window's size before it is fitted.
}

TEST(DpiFit, AFormThatFitsKeepsItsDpiAndComesInsideTheWorkArea) {
  TApplication application;
  application.Initialize();
  RECT work = WorkAreaOf(application.Handle());
  auto* form = new TForm(&application);
  form->SetBorderStyle(bsDialog);
  form->SetScaled(true);
  // This form is small enough to fit, but it is placed 50 pixels from the right and 20 from the
  // bottom, so it starts out hanging over the edge.
  form->SetClientSize(200, 100);
  form->SetBounds(work.right - 50, work.bottom - 20, form->Width(), form->Height());
  form->Show();
  // A form that fits keeps the monitor's DPI and is only moved, so that its right and bottom edges
  // come within the work area.
  EXPECT_EQ(form->Dpi(), WindowDpi(form->Handle()));
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  EXPECT_LE(window.right, work.right);
  EXPECT_LE(window.bottom, work.bottom);
}

}  // namespace
