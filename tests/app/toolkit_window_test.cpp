// The toolkit's bordered windows, message box and pop-up menus over the headless PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"
#include "tests/app/showing_backend.h"

namespace toolkit {
namespace {

// Draws windows, message boxes and menus on an emulated PC and compares video memory before and
// after, so that both a drawing error and a faulty restore show. The base fixture fills the screen
// with a pattern, copies its cells and reads characters and attributes back by 1-based position.
// Keys and clicks come from a script that must be queued in the backend before the call that waits
// for them. When the script runs dry the wait throws, which the message box tests use to see a box
// still waiting. The menu fixture adds a menu whose dispatch records the chosen codes.
class ToolkitTest : public ::testing::Test {
 protected:
  // Every cell different, so a restore that is off by one shows.
  void FillScreen() {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        // Characters repeat after 90 cells and attributes after 256, so a pair would repeat only
        // after 11520 cells, far beyond the 2000 here. The characters run from '!' to 'z', so a
        // blank found later was drawn by the code under test.
        pc.PutCell(column, row, static_cast<uint8_t>('!' + (row * 80 + column) % 90),
                   static_cast<uint8_t>(row * 80 + column));
      }
    }
  }
  std::vector<uint8_t> Cells() const {
    const uint8_t* v = const_cast<platform::Pc&>(pc).VideoMemory();
    return {v, v + platform::Pc::kPageBytes};
  }
  std::string Row(int row) const { return platform::RowText(pc, row - 1); }
  // Asks the backend what it was last given to show, not video memory, so a box can still be
  // examined after the exception has left the call that drew it.
  std::string Shown(int row) const { return backend.ShownRow(row - 1); }
  char At(int column, int row) const { return Row(row)[static_cast<size_t>(column - 1)]; }
  uint8_t Attr(int column, int row) const { return platform::AttrAt(pc, column - 1, row - 1); }

  app_test::ShowingBackend backend;
  platform::Pc pc{backend};
};

TEST_F(ToolkitTest, WindowDrawsItsBorderAndPutsBackWhatWasUnder) {
  FillScreen();
  const std::vector<uint8_t> before = Cells();
  {
    // Both corners belong to the window: columns 8 to 70 leave 61 cells between the side borders.
    // Colours 0 on 7 make the attribute 0x70.
    Window window(pc, 8, 3, 70, 23, Border::Double, 0, 7);
    EXPECT_EQ(At(8, 3), '\xC9');
    EXPECT_EQ(At(70, 3), '\xBB');
    EXPECT_EQ(At(8, 23), '\xC8');
    EXPECT_EQ(At(70, 23), '\xBC');
    EXPECT_EQ(At(9, 3), '\xCD');
    EXPECT_EQ(At(8, 4), '\xBA');
    EXPECT_EQ(Row(12).substr(8, 61), std::string(61, ' '));
    EXPECT_EQ(Attr(40, 12), 0x70);
    // A row takes 160 bytes, two to a cell with the character first, so column 7 of row 12 is at
    // 11 * 160 + 6 * 2.
    EXPECT_EQ(At(7, 12), before[11 * 160 + 6 * 2]);  // just outside: untouched
    EXPECT_EQ(At(71, 12), before[11 * 160 + 70 * 2]);
  }
  // The window was never closed by hand; leaving the scope has to restore the screen.
  EXPECT_EQ(Cells(), before);
}

TEST_F(ToolkitTest, WindowsPastTheScreenEdgeAreClippedAndRestored) {
  FillScreen();
  const std::vector<uint8_t> before = Cells();
  // In turn: past the top left, past the bottom right, the whole screen, and a rectangle whose
  // right and bottom lie before its left and top.
  for (auto [l, t, r, b] : {std::array{-5, -3, 10, 4}, std::array{70, 20, 120, 40},
                            std::array{1, 1, 80, 25}, std::array{30, 10, 20, 5}}) {
    Window window(pc, l, t, r, b, Border::Single, 14, 4);
    window.Close();
    EXPECT_EQ(Cells(), before) << l << "," << t << "," << r << "," << b;
  }
}

TEST_F(ToolkitTest, NestedWindowsCloseInTurn) {
  FillScreen();
  const std::vector<uint8_t> before = Cells();
  Window outer(pc, 5, 5, 40, 15, Border::Single, 0, 7);
  const std::vector<uint8_t> with_outer = Cells();
  Window inner(pc, 20, 10, 60, 20, Border::Double, 15, 1);
  inner.Close();
  // The two overlap in columns 20 to 40 and rows 10 to 15, so what the inner window puts back
  // there is part of the outer one. That is why the last opened must close first.
  EXPECT_EQ(Cells(), with_outer);
  outer.Close();
  EXPECT_EQ(Cells(), before);
}

TEST_F(ToolkitTest, MessageBoxWaitsForOneKeyAndRemovesItself) {
  FillScreen();
  const std::vector<uint8_t> before = Cells();
  backend.Keys("x y");
  EXPECT_EQ(MessageBox(pc, 29, 21, " Printer not ready.. ", 14, 4), 'x');
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(ReadKey(pc), 'y');  // only one key was taken

  // With no key to come, the box is what the screen shows while it waits.
  EXPECT_THROW(MessageBox(pc, 29, 21, " Printer not ready.. ", 14, 4), platform::ScriptExhausted);
  // The text has 21 characters, so with its borders the box covers 23 columns from 29, and rows 21
  // to 23.
  EXPECT_EQ(Shown(21).substr(28, 23), "\xDA" + std::string(21, '\xC4') + "\xBF");
  EXPECT_EQ(Shown(22).substr(28, 23), "\xB3 Printer not ready.. \xB3");
  EXPECT_EQ(Shown(23).substr(28, 23), "\xC0" + std::string(21, '\xC4') + "\xD9");
  EXPECT_EQ(backend.ShownAttr(29, 21), 0x4E);
}

TEST_F(ToolkitTest, CentredMessageBoxCutsATextTooWideForTheScreen) {
  EXPECT_THROW(MessageBoxCentred(pc, 12, std::string(100, 'w'), 15, 4), platform::ScriptExhausted);
  // Two borders leave 78 of the 80 columns for text. The row passed here is the text's own, with
  // the border above it on 11, whereas MessageBox takes the row of its top border.
  EXPECT_EQ(Shown(12), "\xB3" + std::string(78, 'w') + "\xB3");
  EXPECT_EQ(Shown(11).substr(0, 2), "\xDA\xC4");
}

// A menu like the help menu, whose dispatch records the codes it is given.
class MenuTest : public ToolkitTest {
 protected:
  // Entry 0 becomes a divider and entry 2 cannot be chosen. The codes differ from the positions,
  // so a test notices if an index is reported instead.
  MenuTest() : menu("Pick One") {
    menu.AddEntry("=", false, 0);
    menu.AddEntry("Apples", true, 2);
    menu.AddEntry("Not here", false, 9);
    menu.AddEntry("Bananas", true, 3);
    menu.AddEntry("Cherries", true, 4);
    menu.SetDispatch([this](int code) {
      chosen.push_back(code);
      return FollowUp::Stay;
    });
  }
  // Stay keeps the menu open after a choice, so the keys must end with one that leaves it. Codes
  // add up over several runs until the caller clears them.
  std::vector<int> RunKeys(const std::string& keys) {
    backend.Keys(keys);
    menu.Run(pc);
    return chosen;
  }
  // The title sits in the top border, so the entries start on the row right below it.
  int EntryRow(int index) const { return menu.BoxTop() + 1 + index; }

  Menu menu;
  std::vector<int> chosen;
};

TEST_F(MenuTest, KeysMoveTheBarOverChoosableEntriesOnly) {
  struct Case {
    const char* keys;
    std::vector<int> codes;
  };
  // One menu serves all cases, and each run is expected to start afresh: the second leaves the bar
  // on Bananas, yet Up in the third must reach Cherries, not Apples.
  const Case cases[] = {
      {"Enter Esc", {2}},                 // the bar starts on the first choosable
      {"Down Enter Esc", {3}},            // skips "Not here"
      {"Up Enter Esc", {4}},              // wraps past the divider
      {"Down Down Down Enter Esc", {2}},  // wraps to the top
      {"End Enter Home Enter Esc", {4, 2}},
      {"b c Esc", {3, 4}},  // the highlighted letters
      {"N Esc", {}},        // an entry that cannot be chosen
      {"Esc", {}},
  };
  for (const Case& c : cases) {
    chosen.clear();
    EXPECT_EQ(RunKeys(c.keys), c.codes) << c.keys;
  }
}

TEST_F(MenuTest, DrawsTitleDividerAndColoursAndRestoresTheScreen) {
  FillScreen();
  const std::vector<uint8_t> before = Cells();
  MenuColours colours;
  colours.disabled_fg = 1;
  menu.SetColours(colours);
  menu.SetMarkers(' ', ' ');
  // Replaces the recording dispatch, so chosen stays empty in this test. Returning Close ends the
  // run after the single Enter; with Stay the script would run out.
  menu.SetDispatch([this](int) {
    // Seen from inside the dispatch, while the menu is drawn.
    const int left = menu.BoxLeft(pc), right = menu.BoxRight(pc);
    EXPECT_NE(Row(menu.BoxTop()).find(" Pick One "), std::string::npos);
    EXPECT_EQ(At(left, EntryRow(0)), '\xC6');
    EXPECT_EQ(At(left + 1, EntryRow(0)), '\xCD');
    EXPECT_EQ(At(right, EntryRow(0)), '\xB5');
    // The text begins at the column after the left border: a blank marker and a space, then the
    // name from left + 3, where its highlighted letter is checked.
    EXPECT_EQ(Row(EntryRow(1)).substr(static_cast<size_t>(left), 10), "  Apples  ");
    EXPECT_EQ(Attr(left + 5, EntryRow(1)), 0x17);  // under the bar
    EXPECT_EQ(Attr(left + 3, EntryRow(1)), 0x1F);  // its letter stays bright
    EXPECT_EQ(Attr(left + 3, EntryRow(2)), 0x71);  // cannot be chosen
    EXPECT_EQ(Attr(left + 3, EntryRow(3)), 0x7F);  // highlighted letter
    EXPECT_EQ(Attr(left + 4, EntryRow(3)), 0x70);
    return FollowUp::Close;
  });
  backend.Keys("Enter");
  EXPECT_EQ(menu.Run(pc), 2);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{6, 7}));  // shape given back
}

TEST_F(MenuTest, MouseChoosesAnEntryAndLeavesFromOutside) {
  const int column = menu.BoxLeft(pc) + 4;  // 1-based; the script takes 0-based cells
  // Cherries is chosen, the second click does nothing, and the click at the screen's corner,
  // outside the box, ends the run.
  backend.Mouse(platform::MouseButton::Left, column - 1, EntryRow(4) - 1);
  backend.Mouse(platform::MouseButton::Left, column - 1, EntryRow(2) - 1);  // not choosable
  backend.Mouse(platform::MouseButton::Left, 0, 0);
  menu.Run(pc);
  EXPECT_EQ(chosen, std::vector<int>{4});
  // A right click leaves the menu even on an entry that can be chosen, so no second code is added.
  backend.Mouse(platform::MouseButton::Right, column - 1, EntryRow(1) - 1);
  menu.Run(pc);
  EXPECT_EQ(chosen, std::vector<int>{4});
}

}  // namespace
}  // namespace toolkit
