// F1: the help menu and its pages in the running program.
#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// Runs the program on a small notes file with scripted keys and captures the screen at the moment
// the script runs out, so that tests can compare whole screens.
class HelpTest : public AppTest {
 protected:
  // The base must go first: it creates the scratch directory that WriteFile puts the file in.
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("n.qvn", "hello\r\n");
  }
  // Holds text only, so two equal results say nothing about colours; those need ShownAttr.
  std::vector<std::string> ShownScreen() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(Shown(row));
    return rows;
  }
  // Each call is a fresh start of the program, so the keys must lead all the way from the editor
  // to the wanted screen.
  std::vector<std::string> ScreenAfter(const std::string& keys) {
    backend.Keys(keys);
    RunUntilWaiting({"/QV", "n.qvn"});
    return ShownScreen();
  }
};

// Positions are 1-based screen cells and the corners are those of the border. Text starts at
// column; first is expected on row top + 1 and last on last_row.
struct PageCase {
  const char* keys;
  int left, top, right, bottom, column;
  const char* first;
  const char* last;
  int last_row;
};

TEST_F(HelpTest, EachPageShowsItsLinesInItsWindow) {
  const PageCase cases[] = {
      {"F1 Enter", 8, 3, 70, 23, 10, "Character left               Ctrl-S    or  Left arrow",
       "Jump to marker 0..3          Ctrl-Q 0..3", 22},
      {"F1 Down Enter", 8, 5, 70, 23, 10,
       "Undo / redo last change             Ctrl-U    /   Ctrl-Q U",
       "Exit without saving                                F9", 22},
      {"F1 b", 17, 7, 63, 22, 19, "Mark block beginning             Ctrl-K B",
       " Ctrl-K means hold down Ctrl and press K.", 21},
  };
  for (const PageCase& c : cases) {
    ScreenAfter(c.keys);
    // Both corners count: 8 to 70 is 63 cells, which leaves 61 bars between the corner characters.
    const int width = c.right - c.left + 1;
    EXPECT_EQ(ShownCells(c.top, c.left, c.right),
              "\xC9" + std::string(static_cast<size_t>(width - 2), '\xCD') + "\xBB")
        << c.keys;
    EXPECT_EQ(ShownCells(c.bottom, c.left, c.right),
              "\xC8" + std::string(static_cast<size_t>(width - 2), '\xCD') + "\xBC")
        << c.keys;
    const std::string first = c.first, last = c.last;
    EXPECT_EQ(ShownCells(c.top + 1, c.column, c.column + static_cast<int>(first.size()) - 1),
              first);
    EXPECT_EQ(ShownCells(c.last_row, c.column, c.column + static_cast<int>(last.size()) - 1), last);
    EXPECT_EQ(ShownCells(c.top + 1, c.left + 1, c.column - 1),
              std::string(c.column - c.left - 1, ' '));
    // A line on every row in between (the block page leaves one free above its note).
    for (int row = c.top + 1; row < c.last_row; ++row) {
      // last_row 21 serves to recognise the block page, so another page ending there would be
      // expected to have the same gap. The loop stops short of last_row because the block page's
      // note itself begins with a blank.
      const bool gap = c.last_row == 21 && row == 20;
      EXPECT_EQ(ShownCells(row, c.column, c.column) == " ", gap) << c.keys << " row " << row;
    }
    EXPECT_EQ(ShownAttr(c.column, c.top + 1), 0x70);
    EXPECT_EQ(ShownAttr(c.right - 1, c.bottom - 1), 0x70);
    EXPECT_EQ(ShownAttr(c.left, c.top), 0x70);
  }
}

// The help names the key that really repeats a find (Ctrl-Q L restores the line).
TEST_F(HelpTest, EditingPageNamesTheFindNextKey) {
  ScreenAfter("F1 Down Enter");
  const std::string line = "Find next                           Ctrl-L";
  // One cell more than the text is read, so a longer key name starting with Ctrl-L would fail.
  EXPECT_EQ(ShownCells(16, 10, 10 + static_cast<int>(line.size())), line + " ");
}

TEST_F(HelpTest, MenuLooksAsSet) {
  ScreenAfter("F1");
  EXPECT_EQ(ShownCells(10, 29, 51), "\xDA\xC4\xC4 Editor Commands \xC4\xC4\xBF");
  // These end pieces join a double rule to the single-line sides.
  EXPECT_EQ(ShownCells(11, 29, 51), "\xC6" + std::string(21, '\xCD') + "\xB5");
  EXPECT_EQ(ShownCells(12, 29, 51), "\xB3  Movement Commands  \xB3");
  EXPECT_EQ(ShownCells(13, 29, 51), "\xB3  Editing Commands   \xB3");
  EXPECT_EQ(ShownCells(14, 29, 51), "\xB3  Block Commands     \xB3");
  EXPECT_EQ(ShownAttr(29, 10), 0x70);
  // The bar starts on the first entry: light grey on blue, with the letter in white. Entries
  // without the bar are black on light grey, again with a white letter.
  EXPECT_EQ(ShownAttr(35, 12), 0x17);  // under the bar
  EXPECT_EQ(ShownAttr(32, 12), 0x1F);  // its letter
  EXPECT_EQ(ShownAttr(32, 13), 0x7F);
  EXPECT_EQ(ShownAttr(33, 13), 0x70);
  EXPECT_EQ(ShownAttr(32, 14), 0x7F);
}

TEST_F(HelpTest, OnlyEscEnterOrAMouseButtonClosesAPage) {
  const auto editor = ScreenAfter("");
  const auto menu = ScreenAfter("F1");
  // Without this check, a menu that never opened would let the comparisons with it below pass.
  EXPECT_NE(menu, editor);
  EXPECT_NE(ScreenAfter("F1 Enter a x Down"), menu);
  EXPECT_EQ(ScreenAfter("F1 Enter a x Down Esc"), menu);  // and the menu stays open
  EXPECT_EQ(ScreenAfter("F1 Enter Enter"), menu);
  // The click has to be queued between the keys and the run, which ScreenAfter leaves no room for.
  backend.Keys("F1 Enter");
  backend.Mouse(platform::MouseButton::Right, 0, 0);
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(ShownScreen(), menu);
  EXPECT_EQ(ScreenAfter("F1 Enter Esc Esc"), editor);
  EXPECT_EQ(ScreenAfter("F1 Esc"), editor);
}

TEST_F(HelpTest, TheEditorGoesOnAfterTheMenu) {
  // One Esc closes the page and the next the menu, so x is the first key to reach the text. Had
  // Down moved the editor's cursor too, x would not stand before hello.
  backend.Keys("F1 Down Enter Esc Esc x F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), "xhello\r\n\x1A");
}

}  // namespace
}  // namespace app_test
