// The help menu and its three pages of editor commands, with every line at a fixed row.
#include "jotter/app/help.h"

#include <vector>

#include "platform/toolkit/keys.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"

namespace app {
namespace {

// Offers a menu of editor commands and shows the chosen page of fixed text in a window until the
// user dismisses it. The codes 2, 3 and 4 tie the parts together: a menu entry carries one, the
// dispatch function hands it to ShowHelpPage, and PageOf turns it into a page. HelpPageLines goes
// through the same lookup but returns the texts without touching the screen, so both read the same
// data. The pages are built on first use and never change afterwards.
constexpr uint8_t kBlack = 0, kBlue = 1, kLightGrey = 7, kWhite = 15;

// The row goes to WriteString as it stands and is not added to the window's top, so moving a page
// up or down means changing every row in it as well as its edges.
struct PageLine {
  int row;
  const char* text;
};

// The pages fill this in by position, and the first five members are all int, so two swapped
// numbers would still compile. The column is where each text starts, two to the right of the left
// edge on all three pages.
struct Page {
  int left, top, right, bottom;
  int column;
  std::vector<PageLine> lines;
};

const Page& MovementPage() {
  // A function-local static is built once, on the first call, and lives until the program ends,
  // which is why references and pointers to it can be handed out. Rows 4 to 22 use up all the
  // space between the edges at 3 and 23, so another line needs a taller window.
  static const Page page{8,
                         3,
                         70,
                         23,
                         10,
                         {
                             {4, "Character left               Ctrl-S    or  Left arrow"},
                             {5, "Character right              Ctrl-D    or  Right arrow"},
                             {6, "Word left                    Ctrl-A    or  Ctrl-Left arrow"},
                             {7, "Word right                   Ctrl-F    or  Ctrl-Right arrow"},
                             {8, "Line up                      Ctrl-E    or  Up arrow"},
                             {9, "Line down                    Ctrl-X    or  Down arrow"},
                             {10, "Scroll up                    Ctrl-W"},
                             {11, "Scroll down                  Ctrl-Z"},
                             {12, "Page up                      Ctrl-R    or  PgUp"},
                             {13, "Page down                    Ctrl-C    or  PgDn"},
                             {14, "Beginning of file            Ctrl-Q R  or  Ctrl-PgUp"},
                             {15, "End of file                  Ctrl-Q C  or  Ctrl-PgDn"},
                             {16, "Beginning of line            Ctrl-Q S  or  Home"},
                             {17, "End of line                  Ctrl-Q D  or  End"},
                             {18, "Top of screen                Ctrl-Q E  or  Ctrl-Home"},
                             {19, "Bottom of screen             Ctrl-Q X  or  Ctrl-End"},
                             {20, "Previous cursor position     Ctrl-Q P"},
                             {21, "Set marker 0..3              Ctrl-K 0..3"},
                             {22, "Jump to marker 0..3          Ctrl-Q 0..3"},
                         }};
  return page;
}

// Find next is named by the key that runs it (Ctrl-Q L restores the line). The undo line
// heads the page, so every other line keeps its row.
const Page& EditingPage() {
  // Rows 6 to 22 are all in use between the edges at 5 and 23, so a new command needs a row made
  // free or a larger window.
  static const Page page{8,
                         5,
                         70,
                         23,
                         10,
                         {
                             {6, "Undo / redo last change             Ctrl-U    /   Ctrl-Q U"},
                             {7, "New line                            Ctrl-M"},
                             {8, "Insert line                         Ctrl-N"},
                             {9, "Insert control character            Ctrl-P"},
                             {10, "Delete current character            Ctrl-G    or  Delete"},
                             {11, "Delete character left               Ctrl-H    or  Backspace"},
                             {12, "Delete word                         Ctrl-T"},
                             {13, "Delete to end of line               Ctrl-Q Y"},
                             {14, "Delete line                         Ctrl-Y "},
                             {15, "Find                                Ctrl-Q F"},
                             {16, "Find next                           Ctrl-L"},
                             {17, "Find and replace                    Ctrl-Q A"},
                             {18, "Toggle insert mode                  Ctrl-V    or Ins"},
                             {19, "Toggle indent mode                  Ctrl-Q I"},
                             {20, "Save file without exiting                         F2"},
                             {21, "Save file and exit                  CTrl-K D  or  F10"},
                             {22, "Exit without saving                                F9"},
                         }};
  return page;
}

const Page& BlockPage() {
  // Row 20 has no entry and stays blank, which sets the hint on row 21 apart from the commands.
  // The gap exists only on the screen: HelpPageLines returns 13 strings for this page, with the
  // hint straight after the row 19 text.
  static const Page page{17,
                         7,
                         63,
                         22,
                         19,
                         {
                             {8, "Mark block beginning             Ctrl-K B"},
                             {9, "Mark block end                   Ctrl-K K"},
                             {10, "Copy block                       Ctrl-K C"},
                             {11, "Move block                       Ctrl-K V"},
                             {12, "Delete block                     Ctrl-K Y"},
                             {13, "Hide block                       Ctrl-K H"},
                             {14, "Read block from file             Ctrl-K R"},
                             {15, "Write block to file              Ctrl-K W"},
                             {16, "Print block                      Ctrl-K P"},
                             {17, "Mark current word as block       Ctrl-K T"},
                             {18, "Move to top of block             Ctrl-Q B"},
                             {19, "Move to bottom of block          Ctrl-Q K"},
                             {21, " Ctrl-K means hold down Ctrl and press K."},
                         }};
  return page;
}

void ShowPage(platform::Pc& pc, const Page& page) {
  // The window is a named local so that it exists until the function returns, after the wait for a
  // key. It is made before the texts are written, as they go on top of it.
  toolkit::Window window(pc, page.left, page.top, page.right, page.bottom, toolkit::Border::Double,
                         kBlack, kLightGrey);
  for (const PageLine& line : page.lines) {
    toolkit::WriteString(pc, page.column, line.row, kBlack, kLightGrey, line.text);
  }
  // Any other key is read and dropped, so a stray keystroke does not close the page.
  for (;;) {
    const int key = toolkit::ReadKey(pc);
    if (key == keys::kEsc || key == keys::kEnter || key == toolkit::kMouseLeft ||
        key == toolkit::kMouseRight) {
      return;
    }
  }
}

toolkit::MenuColours HelpColours() {
  // Designated initialisers must follow the order in which MenuColours declares its members, or
  // this does not compile. Entries use the same black on light grey as the pages, and the bar
  // stands out in light grey on blue.
  return {.box_fg = kBlack,
          .box_bg = kLightGrey,
          .hot_fg = kWhite,
          .hot_bg = kLightGrey,
          .text_fg = kBlack,
          .text_bg = kLightGrey,
          .disabled_fg = kBlue,
          .disabled_bg = kLightGrey,
          .bar_fg = kLightGrey,
          .bar_bg = kBlue};
}

// The page of a code, or nullptr.
const Page* PageOf(int code) {
  // These codes must match the ones given to AddEntry in ShowHelpMenu. A new page needs a case
  // here and an entry there; with the entry alone, choosing it would show nothing.
  switch (code) {
    case 2:
      return &MovementPage();
    case 3:
      return &EditingPage();
    case 4:
      return &BlockPage();
    default:
      return nullptr;
  }
}

}  // namespace

// An unknown code returns at once, without opening a window or waiting for a key.
void ShowHelpPage(platform::Pc& pc, int code) {
  if (const Page* page = PageOf(code)) ShowPage(pc, *page);
}

// Gives the texts in list order without their rows, as copies the caller owns. An unknown code
// gives an empty vector.
std::vector<std::string> HelpPageLines(int code) {
  std::vector<std::string> lines;
  if (const Page* page = PageOf(code)) {
    for (const PageLine& line : page->lines) lines.emplace_back(line.text);
  }
  return lines;
}

void ShowHelpMenu(platform::Pc& pc) {
  toolkit::Menu menu("Editor Commands");
  // Code 0 belongs to no page, so ShowHelpPage would do nothing with it.
  menu.AddEntry("=", false, 0);
  menu.AddEntry("Movement Commands", true, 2);
  menu.AddEntry("Editing Commands", true, 3);
  menu.AddEntry("Block Commands", true, 4);
  menu.SetColours(HelpColours());
  menu.SetMarkers(' ', ' ');
  // Capturing pc by reference is enough because the menu is a local that runs and ends within this
  // call. The answer is Stay for every code, whether or not a page was shown.
  menu.SetDispatch([&pc](int code) {
    ShowHelpPage(pc, code);
    return toolkit::FollowUp::Stay;
  });
  // Runs last, once the entries, colours, markers and dispatch function are all set.
  menu.Run(pc);
}

}  // namespace app
