// The command line: the launch switch, the file name, the window parameters with their
// low byte, and the rule that keeps the window on the screen.
#include "jotter/app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(LaunchSwitch, OnlyTheSwitchInAnyCaseStartsTheProgram) {
  struct Case {
    std::vector<std::string> args;
    bool starts;
  };
  const Case cases[] = {
      {{"/QV"}, true},   {{"/qv", "notes"}, true}, {{"/Qv"}, true}, {{}, false},
      {{"/QVX"}, false}, {{"QV"}, false},          {{""}, false},   {{"notes", "/QV"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LaunchSwitchGiven(c.args), c.starts) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST(CommandLineTest, FileNameAndWindowParameters) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
    WindowRect window;
  };
  const Case cases[] = {
      {{"/QV"}, "qvnotes.qvn", {10, 6, 70, 16}},
      {{"/QV", ""}, "qvnotes.qvn", {10, 6, 70, 16}},
      {{"/QV", "My Notes.txt"}, "My Notes.txt", {10, 6, 70, 16}},
      {{"/QV", "n", "5"}, "n", {5, 6, 70, 16}},            // only X1 changes
      {{"/QV", "n", "5", "", "60"}, "n", {5, 6, 60, 16}},  // an empty one keeps its default
      {{"/QV", "n", "2", "2", "79", "23"}, "n", {2, 2, 79, 23}},
      {{"/QV", "n", "3", "4", "40", "9"}, "n", {3, 4, 40, 9}},
      // 300 has the low byte 44: the window then keeps its start and grows to 31 columns.
      {{"/QV", "n", "300"}, "n", {44, 6, 74, 16}},
      // Letters give 0, which is off the screen: the window keeps its size, shifted on.
      {{"/QV", "n", "abc"}, "n", {2, 6, 72, 16}},
      {{"/QV", "n", "10", "x"}, "n", {10, 2, 70, 18}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(line.NotesFileName, c.name);
    EXPECT_EQ(line.window, c.window) << c.args.size() << " parameters, last " << c.args.back();
  }
}

TEST(CommandLineTest, FitWindowKeepsTheFrameOnTheScreen) {
  struct Case {
    WindowRect given, fitted;
  };
  const Case cases[] = {
      {{10, 6, 70, 16}, {10, 6, 70, 16}},    // fits: unchanged
      {{2, 2, 79, 23}, {2, 2, 79, 23}},      // the largest window
      {{1, 1, 70, 16}, {2, 2, 71, 17}},      // frame off the top-left: shifted, size kept
      {{20, 10, 90, 30}, {9, 3, 79, 23}},    // off the bottom-right: shifted back
      {{0, 0, 255, 255}, {2, 2, 79, 23}},    // too large: the whole screen
      {{50, 20, 40, 10}, {49, 20, 79, 23}},  // inverted: smallest size, shifted to fit
      {{10, 6, 20, 7}, {10, 6, 40, 9}},      // too small: grown to 31 x 4
      {{60, 22, 61, 22}, {49, 20, 79, 23}},
  };
  for (const Case& c : cases) {
    const WindowRect w = FitWindow(c.given);
    EXPECT_EQ(w, c.fitted) << int(c.given.X1) << "," << int(c.given.Y1) << "," << int(c.given.X2)
                           << "," << int(c.given.Y2) << " -> " << int(w.X1) << "," << int(w.Y1)
                           << "," << int(w.X2) << "," << int(w.Y2);
  }
}

}  // namespace
}  // namespace app
