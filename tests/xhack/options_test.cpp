#include "xhack/options.h"

#include <gtest/gtest.h>

namespace {

struct OptionCase {
  std::vector<std::string> args;
  const char* environment;  // XSCREENSAVER_WINDOW, or null
  TTarget target;
  unsigned long windowId;
  int speed;
  bool fps;
  long delay;
  size_t warnings;
};

TEST(OptionsTest, Accepted) {
  const OptionCase cases[] = {
      // A window of its own, at speed 2, unless told otherwise.
      {{}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 0},
      {{"-root"}, nullptr, TTarget::Root, 0, 2, false, 0, 0},
      {{"--root", "--window"}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 0},
      {{"-window-id", "0x1a00007"}, nullptr, TTarget::WindowId, 0x1a00007, 2, false, 0, 0},
      {{"--window-id", "27262983"}, nullptr, TTarget::WindowId, 27262983, 2, false, 0, 0},
      // The daemon runs its hacks with -root and names its window in the
      // environment: the window wins; an option's window id wins over both.
      {{"-root"}, "0x400001", TTarget::WindowId, 0x400001, 2, false, 0, 0},
      {{"-window-id", "0x500002"}, "0x400001", TTarget::WindowId, 0x500002, 2, false, 0, 0},
      // A daemon window that is not a window id is no window.
      {{"-root"}, "garbage", TTarget::Root, 0, 2, false, 0, 0},
      {{}, "", TTarget::OwnWindow, 0, 2, false, 0, 0},
      {{"-speed", "1", "-fps"}, nullptr, TTarget::OwnWindow, 0, 1, true, 0, 0},
      {{"--speed", "4", "-fps", "-no-fps"}, nullptr, TTarget::OwnWindow, 0, 4, false, 0, 0},
      // Out of range plays as 2, as on Windows, and says so.
      {{"-speed", "0"}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 1},
      {{"-speed", "5"}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 1},
      {{"-speed", "-1"}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 1},
      {{"-delay", "20000"}, nullptr, TTarget::OwnWindow, 0, 2, false, 20000, 0},
      {{"-delay", "0"}, nullptr, TTarget::OwnWindow, 0, 2, false, 0, 0},
      // The standard options of a hack that mean nothing here.
      {{"-install", "-visual", "default", "-display", ":5"},
       nullptr,
       TTarget::OwnWindow,
       0,
       2,
       false,
       0,
       0},
  };
  for (const OptionCase& c : cases) {
    std::string trace;
    for (const auto& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace + (c.environment ? c.environment : "(no environment)"));
    TOptions options;
    std::string error;
    ASSERT_TRUE(ParseOptions(c.args, c.environment, &options, &error)) << error;
    EXPECT_EQ(options.Target, c.target);
    if (c.target == TTarget::WindowId) EXPECT_EQ(options.WindowId, c.windowId);
    EXPECT_EQ(options.Speed, c.speed);
    EXPECT_EQ(options.Fps, c.fps);
    EXPECT_EQ(options.Delay, c.delay);
    EXPECT_EQ(options.Warnings.size(), c.warnings);
  }
}

TEST(OptionsTest, DisplayName) {
  TOptions options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"-display", ":7.0"}, nullptr, &options, &error));
  EXPECT_EQ(options.Display, ":7.0");
}

TEST(OptionsTest, Refused) {
  const std::vector<std::vector<std::string>> cases = {
      {"-speed"},
      {"-speed", "fast"},
      {"-speed", "2x"},
      {"-speed", "99999999999999999999"},
      {"-window-id"},
      {"-window-id", "0"},
      {"-window-id", "-5"},
      {"-window-id", "0x"},
      {"-window-id", "0xZZ"},
      {"-window-id", "0x40000000"},
      {"-delay", "-1"},
      {"-delay", "soon"},
      {"-delay", "10000001"},
      {"-display"},
      {"-visual"},
      {"-colour"},
      {"root"},
  };
  for (const auto& args : cases) {
    std::string trace;
    for (const auto& a : args) trace += a + " ";
    SCOPED_TRACE(trace);
    TOptions options;
    options.Speed = 3;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, nullptr, &options, &error));
    EXPECT_FALSE(error.empty());
    // Nothing is taken from a command line that is refused.
    EXPECT_EQ(options.Speed, 3);
  }
}

TEST(OptionsTest, Help) {
  TOptions options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--help"}, nullptr, &options, &error));
  EXPECT_TRUE(options.Help);
  EXPECT_NE(Usage("zanthe").find("-speed"), std::string::npos);
}

}  // namespace
