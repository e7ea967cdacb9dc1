// The frame, title and row 25 of the running program, and the move and resize mode
// against each of its bounds.
#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr char kLegend[] = " F1-Help F2-Save F3-Print F5-Resize F9-Abandon F10-Save & Exit  ";
const std::string kPrompt =
    "\x18\x19\x1A\x1B to move/resize window. <ScrollLock> moves. <Enter> accepts.";

// 1-based columns and rows of the frame lines.
struct Frame {
  int left, top, right, bottom;
};

class WindowTest : public AppTest {
 protected:
  // The frame lines, the title on the bottom line and nothing drawn one cell outside.
  void ExpectFrame(const Frame& f) {
    const int n = f.right - f.left + 1;
    EXPECT_EQ(ShownCells(f.top, f.left, f.right),
              kTopLeft + std::string(static_cast<size_t>(n - 2), kHorizontal) + kTopRight);
    std::string bottom =
        kBottomLeft + std::string(static_cast<size_t>(n - 2), kHorizontal) + kBottomRight;
    const int L = f.left, R = f.right - 2;
    const int title = (L + R - 11) / 2 + 2;
    bottom.replace(static_cast<size_t>(title - f.left), 11, " QV-Jotter ");
    EXPECT_EQ(ShownCells(f.bottom, f.left, f.right), bottom);
    EXPECT_EQ(ShownAttr(title, f.bottom), 0x1E);
    EXPECT_EQ(ShownAttr(f.left, f.top), 0x1E);
    for (int row = f.top + 1; row < f.bottom; ++row) {
      EXPECT_EQ(ShownCells(row, f.left, f.left)[0], kVertical) << row;
      EXPECT_EQ(ShownCells(row, f.right, f.right)[0], kVertical) << row;
    }
  }
};

TEST_F(WindowTest, DefaultWindowWithRow25) {
  platform::DateTime now;
  now.hour = 9;
  now.minute = 5;
  backend.SetNow(now);
  backend.SetHardwareLocks(platform::kCapsLock);
  backend.ScrollLockKey();
  RunUntilWaiting({"/QV"});
  ExpectFrame({9, 5, 71, 17});
  EXPECT_EQ(ShownCells(17, 35, 45), " QV-Jotter ");
  EXPECT_EQ(ShownCells(10, 8, 8), " ");
  EXPECT_EQ(ShownCells(10, 72, 72), " ");
  EXPECT_EQ(ShownCells(4, 9, 71), std::string(63, ' '));
  EXPECT_EQ(Shown(25), kLegend + std::string(" 09:05 ") + "CL    SL ");
  EXPECT_EQ(ShownAttr(65, 25), 0x70);
}

TEST_F(WindowTest, WindowFromTheCommandLine) {
  RunUntilWaiting({"/QV", "n", "3", "2", "40", "9"});
  ExpectFrame({2, 1, 41, 10});
}

TEST_F(WindowTest, KsEntersTheMoveModeAsF5Does) {
  for (const char* key : {"F5", "^K S"}) {
    backend.Keys(std::string(key) + " Right Enter");
    RunUntilWaiting({"/QV"});
    ExpectFrame({9, 5, 72, 17});
  }
}

TEST_F(WindowTest, InTheModeThePromptShowsAndTheTextFollowsTheFrame) {
  WriteFile("n.qvn", "hello\r\n");
  backend.ScrollLockKey();
  backend.Keys("F5 Right Right Down");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(Shown(25), kPrompt + std::string(7, ' ') + "      SL ");
  EXPECT_EQ(ShownAttr(1, 25), 0x4E);
  ExpectFrame({11, 6, 73, 18});
  // The text area starts one row below the engine's status line.
  EXPECT_EQ(ShownCells(8, 12, 16), "hello");
  EXPECT_EQ(ShownCells(10, 9, 10), "  ");  // the old left frame line was erased
}

// The arrow acts on the Scroll Lock state of the moment it arrives, also when the toggle
// came in the same burst of input.
TEST_F(WindowTest, ScrollLockToggledJustBeforeAnArrowCounts) {
  struct Case {
    bool on_before;
    Frame frame;
  };
  const Case cases[] = {{false, {10, 5, 72, 17}}, {true, {9, 5, 72, 17}}};
  for (const Case& c : cases) {
    if (c.on_before) backend.ScrollLockKey();
    backend.Keys("F5");
    backend.WaitIdle();  // the mode waits for its first key
    backend.ScrollLockKey();
    backend.Keys("Right Enter");
    RunUntilWaiting({"/QV"});
    ExpectFrame(c.frame);
    pc.SetShiftState(0);
  }
}

// One run of the mode with a held key: where the frame ends up.
struct MoveCase {
  const char* name;
  bool move;  // Scroll Lock on
  const char* key;
  int presses;
  Frame frame;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveBoundsTest : public WindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveBoundsTest, StopsAtTheBound) {
  const MoveCase& c = GetParam();
  // A picture under the pop-up, to see that it comes back around the new window.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) pc.PutCell(column, row, '.', 0x07);
  }
  if (c.move) backend.ScrollLockKey();
  std::string keys = "F5";
  for (int i = 0; i < c.presses; ++i) keys += std::string(" ") + c.key;
  backend.Keys(keys + " Enter");
  RunUntilWaiting({"/QV"});
  ExpectFrame(c.frame);
  EXPECT_EQ(Shown(25).substr(0, 64), kLegend);
  EXPECT_EQ(Shown(25).substr(71), "         ");  // Scroll Lock was switched off
  EXPECT_EQ(pc.ShiftState() & platform::kScrollLock, 0);
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool outside = row < c.frame.top || row > c.frame.bottom || column < c.frame.left ||
                           column > c.frame.right;
      if (outside) {
        ASSERT_EQ(ShownCells(row, column, column), ".") << column << "," << row;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, MoveBoundsTest,
    ::testing::Values(MoveCase{"NarrowOne", false, "Left", 1, {9, 5, 70, 17}},
                      MoveCase{"NarrowToThirtyOne", false, "Left", 40, {9, 5, 41, 17}},
                      MoveCase{"WidenToColumn80", false, "Right", 20, {9, 5, 80, 17}},
                      MoveCase{"ShortenToFourRows", false, "Up", 20, {9, 5, 71, 10}},
                      MoveCase{"LengthenToRow24", false, "Down", 20, {9, 5, 71, 24}},
                      MoveCase{"MoveToColumn80", true, "Right", 20, {18, 5, 80, 17}},
                      MoveCase{"MoveToColumn1", true, "Left", 20, {1, 5, 63, 17}},
                      MoveCase{"MoveToRow1", true, "Up", 10, {9, 1, 71, 13}},
                      MoveCase{"MoveToRow24", true, "Down", 20, {9, 12, 71, 24}},
                      MoveCase{"OtherKeysDoNothing", true, "a", 3, {9, 5, 71, 17}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test
