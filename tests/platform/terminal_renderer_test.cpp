// The diffing renderer against a model terminal that interprets the bytes the way
// xterm, tmux, screen and the Linux console do (insert and delete act up to the right
// margin, a scroll region confines line feeds, reverse index and insert/delete line and
// homes the cursor, blanks take the current background or the default one, DECSC saves
// the pen, repeat repeats the glyph just written if it is ASCII, as tmux has it, and
// does nothing otherwise). Whatever the renderer sends, the
// model must end up showing the emulated screen exactly.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/screen_renderer.h"

namespace platform::terminal {
namespace {

class ModelTerminal {
 public:
  // background_erase: blanks made by erasing, inserting and scrolling take the current
  // background colour (else the default colours).
  ModelTerminal(int rows, int columns, bool background_erase = true)
      : rows_(rows),
        columns_(columns),
        bottom_(rows - 1),
        background_erase_(background_erase),
        cells_(static_cast<size_t>(rows * columns)) {}

  void Apply(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }
  const TermCell& At(int row, int column) const { return cells_[Index(row, column)]; }
  int row = 0, column = 0;
  bool cursor_visible = true;
  int cursor_style = 0;
  bool scrolled = false;

 private:
  size_t Index(int r, int c) const { return static_cast<size_t>(r * columns_ + c); }
  TermCell Blank() const {
    TermCell blank;
    if (background_erase_) blank.pen.background = pen_.background;
    return blank;
  }
  // Rows top..bottom move up by n (down for n < 0); what comes in is blank.
  void ScrollRows(int top, int bottom, int n) {
    for (int k = 0; k < std::abs(n); ++k) {
      for (int r = n > 0 ? top : bottom; n > 0 ? r <= bottom : r >= top; r += n > 0 ? 1 : -1) {
        const int from = r + (n > 0 ? 1 : -1);
        for (int c = 0; c < columns_; ++c) {
          cells_[Index(r, c)] = from >= top && from <= bottom ? cells_[Index(from, c)] : Blank();
        }
      }
    }
  }
  void LineFeed() {
    if (row == bottom_) {
      ScrollRows(top_, bottom_, 1);
    } else if (row < rows_ - 1) {
      ++row;
    }
  }
  size_t Step(const std::string& s, size_t i) {
    auto b = static_cast<uint8_t>(s[i]);
    const bool after_ascii = last_was_ascii_;
    last_was_ascii_ = false;
    if (b == 0x1B) return Escape(s, i, after_ascii);
    if (b == '\b') {
      column = std::max(0, column - 1);
      wrap_ = false;
      return i + 1;
    }
    if (b == '\r') {
      column = 0;
      wrap_ = false;
      return i + 1;
    }
    if (b == '\n') {  // output is not processed: down in the same column
      LineFeed();
      wrap_ = false;
      return i + 1;
    }
    if (b < 0x20) {
      ADD_FAILURE() << "unexpected control byte " << static_cast<int>(b);
      return i + 1;
    }
    size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    Put(cp);
    last_glyph_ = cp;
    last_was_ascii_ = cp < 0x7F;
    return i + length;
  }
  void Put(char32_t cp) {
    if (wrap_) {
      column = 0;
      wrap_ = false;
      scrolled = scrolled || row == bottom_;  // the screen scrolls by itself
      LineFeed();
    }
    if (insert_) InsertBlanks(1);
    cells_[Index(row, column)] = TermCell{cp, pen_, false};
    if (column == columns_ - 1) {
      wrap_ = true;
    } else {
      ++column;
    }
  }
  void InsertBlanks(int n) {
    for (int c = columns_ - 1; c >= column; --c) {
      cells_[Index(row, c)] = c - n >= column ? cells_[Index(row, c - n)] : Blank();
    }
  }
  void DeleteCells(int n) {
    for (int c = column; c < columns_; ++c) {
      cells_[Index(row, c)] = c + n < columns_ ? cells_[Index(row, c + n)] : Blank();
    }
  }
  void Sgr(const std::vector<int>& p) {
    for (int v : p) {
      if (v == 0)
        pen_ = Pen{};
      else if (v == 1)
        pen_.bold = true;
      else if (v == 4)
        pen_.underline = true;
      else if (v == 5)
        pen_.blink = true;
      else if (v == 7)
        pen_.reverse = true;
      else if (v >= 30 && v <= 37)
        pen_.foreground = static_cast<int8_t>(v - 30);
      else if (v == 39)
        pen_.foreground = -1;
      else if (v >= 40 && v <= 47)
        pen_.background = static_cast<int8_t>(v - 40);
      else if (v == 49)
        pen_.background = -1;
      else if (v >= 90 && v <= 97)
        pen_.foreground = static_cast<int8_t>(v - 90 + 8);
      else
        ADD_FAILURE() << "SGR " << v;
    }
  }
  size_t Escape(const std::string& s, size_t i, bool after_ascii) {
    char kind = s[i + 1];
    if (kind == 'M') {  // reverse index
      if (row == top_) {
        ScrollRows(top_, bottom_, -1);
      } else if (row > 0) {
        --row;
      }
      wrap_ = false;
      return i + 2;
    }
    if (kind == '7') {
      saved_ = {row, column};
      saved_pen_ = pen_;
      return i + 2;
    }
    if (kind == '8') {
      row = saved_[0];
      column = saved_[1];
      pen_ = saved_pen_;
      wrap_ = false;
      return i + 2;
    }
    if (kind != '[') {
      ADD_FAILURE() << "unexpected ESC " << kind;
      return i + 2;
    }
    size_t j = i + 2;
    bool private_mode = j < s.size() && s[j] == '?';
    if (private_mode) ++j;
    std::vector<int> p{0};
    bool any = false;
    std::string intermediate;
    for (; j < s.size(); ++j) {
      char c = s[j];
      if (c >= '0' && c <= '9') {
        p.back() = p.back() * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        p.push_back(0);
      } else if (c == ' ') {
        intermediate += c;
      } else {
        break;
      }
    }
    char final = s[j];
    int n = any ? std::max(1, p[0]) : 1;
    switch (final) {
      case 'H':
        row = std::clamp((p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1, 0, rows_ - 1);
        column = std::clamp((p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1, 0, columns_ - 1);
        wrap_ = false;
        break;
      case 'G':
        column = std::clamp(n - 1, 0, columns_ - 1);
        wrap_ = false;
        break;
      case 'C':
        column = std::min(columns_ - 1, column + n);
        wrap_ = false;
        break;
      case 'A':
        row = std::max(0, row - n);
        wrap_ = false;
        break;
      case 'B':
        row = std::min(rows_ - 1, row + n);
        wrap_ = false;
        break;
      case 'D':
        column = std::max(0, column - n);
        wrap_ = false;
        break;
      case '@':
        InsertBlanks(n);
        wrap_ = false;
        break;
      case 'P':
        DeleteCells(n);
        wrap_ = false;
        break;
      case 'X':
        for (int c = column; c < std::min(columns_, column + n); ++c)
          cells_[Index(row, c)] = Blank();
        break;
      case 'b':
        if (after_ascii) {
          for (int k = 0; k < n; ++k) Put(last_glyph_);
        }
        break;
      case 'S':
      case 'T':
        ScrollRows(top_, bottom_, final == 'S' ? n : -n);
        break;
      case 'L':
      case 'M':
        // Only inside the scroll region; the cursor goes to the left margin (xterm).
        if (row >= top_ && row <= bottom_) ScrollRows(row, bottom_, final == 'M' ? n : -n);
        column = 0;
        wrap_ = false;
        break;
      case 'r': {
        const int top = (p[0] > 0 ? p[0] : 1) - 1;
        const int bottom = (p.size() > 1 && p[1] > 0 ? p[1] : rows_) - 1;
        if (top < bottom && bottom < rows_) {
          top_ = top;
          bottom_ = bottom;
        }
        row = column = 0;
        wrap_ = false;
        break;
      }
      case 'J':
        EXPECT_EQ(p[0], 2);
        for (TermCell& cell : cells_) cell = Blank();
        break;
      case 'm':
        Sgr(p);
        break;
      case 'h':
      case 'l':
        if (private_mode && p[0] == 25) cursor_visible = final == 'h';
        if (!private_mode && p[0] == 4) insert_ = final == 'h';
        break;
      case 'q':
        EXPECT_EQ(intermediate, " ");
        cursor_style = p[0];
        break;
      default:
        ADD_FAILURE() << "unexpected CSI final " << final;
    }
    return j + 1;
  }

  int rows_, columns_;
  int top_ = 0, bottom_;  // the scroll region
  bool background_erase_;
  std::vector<TermCell> cells_;
  Pen pen_, saved_pen_;
  std::array<int, 2> saved_{0, 0};
  bool wrap_ = false, insert_ = false;
  char32_t last_glyph_ = U' ';
  bool last_was_ascii_ = false;
};

std::string Escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20) {
      out += "^" + std::string(1, static_cast<char>(c + 0x40));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// An emulated screen to edit.
struct Screen {
  std::array<uint8_t, 4000> cells{};
  ScreenImage image;
  Screen() {
    for (int i = 0; i < 4000; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    image.cells = cells.data();
  }
  void Put(int row, int column, uint8_t ch, uint8_t attr) {
    cells[row * 160 + column * 2] = ch;
    cells[row * 160 + column * 2 + 1] = attr;
  }
  void Text(int row, int column, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
      Put(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
    }
  }
  uint8_t Char(int row, int column) const { return cells[row * 160 + column * 2]; }
  uint8_t Attr(int row, int column) const { return cells[row * 160 + column * 2 + 1]; }
  // Shifts columns from..to of a row right by n, the cells at `from` taking new text.
  void InsertAt(int row, int from, int to, const std::string& text, uint8_t attr) {
    int n = static_cast<int>(text.size());
    for (int c = to; c >= from + n; --c) Put(row, c, Char(row, c - n), Attr(row, c - n));
    Text(row, from, text, attr);
  }
  void DeleteAt(int row, int from, int to, int n, uint8_t fill_attr) {
    for (int c = from; c <= to; ++c) {
      if (c + n <= to) {
        Put(row, c, Char(row, c + n), Attr(row, c + n));
      } else {
        Put(row, c, ' ', fill_attr);
      }
    }
  }
  // Columns left..right of rows top..bottom move up by shift rows (down for shift < 0);
  // the rows left behind are blank in fill_attr.
  void MoveRows(int top, int bottom, int shift, int left, int right, uint8_t fill_attr) {
    const int step = shift > 0 ? 1 : -1;
    for (int r = shift > 0 ? top : bottom; r >= top && r <= bottom; r += step) {
      const int from = r + shift;
      for (int c = left; c <= right; ++c) {
        const bool inside = from >= top && from <= bottom;
        Put(r, c, inside ? Char(from, c) : ' ', inside ? Attr(from, c) : fill_attr);
      }
    }
  }
  void Cursor(int row, int column) {
    image.cursor_row = static_cast<uint8_t>(row);
    image.cursor_column = static_cast<uint8_t>(column);
  }
};

std::string Describe(const TermCell& cell) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<int>(cell.glyph) << std::dec << " fg "
      << int{cell.pen.foreground} << " bg " << int{cell.pen.background}
      << (cell.pen.bold ? " bold" : "") << (cell.pen.underline ? " underline" : "")
      << (cell.pen.blink ? " blink" : "") << (cell.pen.reverse ? " reverse" : "")
      << (cell.unknown ? " unknown" : "");
  return out.str();
}

// The terminal shows the emulated screen exactly, and nothing beyond it (a blank shows
// only its background).
void ExpectShows(const ModelTerminal& term, const Screen& screen, int rows, int columns,
                 int colours, const std::string& context, bool skip_last_cell = false) {
  EXPECT_FALSE(term.scrolled) << context;
  int mismatches = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (skip_last_cell && r == rows - 1 && c == columns - 1) continue;
      TermCell want;
      if (r < 25 && c < 80) {
        CellStyle style = StyleFor(screen.Attr(r, c), screen.image.mode, colours);
        uint8_t ch = screen.Char(r, c);
        want.glyph = style.invisible || ch == 0 ? U' ' : Cp437ToUnicode(ch);
        want.pen = style.pen;
      }
      if (!(Look(term.At(r, c)) == Look(want)) && ++mismatches <= 3) {
        ADD_FAILURE() << context << ": cell " << r << "," << c << " shows "
                      << Describe(term.At(r, c)) << ", wants " << Describe(want);
      }
    }
  }
  bool visible = (screen.image.cursor_start & 0x20) == 0;
  EXPECT_EQ(term.cursor_visible, visible) << context;
  if (visible) {
    EXPECT_EQ(term.row, screen.image.cursor_row) << context;
    EXPECT_EQ(term.column, screen.image.cursor_column) << context;
  }
}

// A note editor's screen: a framed window of yellow-on-blue text with a status line in
// light grey on black, and a long line of text under the cursor.
struct EditorScreen : Screen {
  static constexpr int kTextRow = 8, kLeft = 9, kRight = 69, kStatusRow = 5;
  EditorScreen() {
    for (int r = 4; r <= 16; ++r) {
      for (int c = kLeft - 1; c <= kRight + 1; ++c) {
        bool frame = r == 4 || r == 16 || c == kLeft - 1 || c == kRight + 1;
        Put(r, c, frame ? 0xB1 : ' ', 0x1E);
      }
    }
    Text(kStatusRow, kLeft, "Line 1      Col 12    Insert Indent", 0x07);
    Text(kTextRow, kLeft, "The quick brown fox jumps over the lazy dog, and runs on and on", 0x1E);
    Cursor(kTextRow, kLeft + 11);
  }
};

size_t TypeOneCharacter(bool with_status, std::string* bytes = nullptr) {
  ScreenRenderer renderer(AnsiCaps());
  renderer.Resize(25, 80);
  ModelTerminal term(25, 80);
  EditorScreen screen;
  term.Apply(renderer.Render(screen.image));
  screen.InsertAt(EditorScreen::kTextRow, EditorScreen::kLeft + 11, EditorScreen::kRight, "X",
                  0x1E);
  if (with_status) screen.Put(EditorScreen::kStatusRow, EditorScreen::kLeft + 17, '3', 0x07);
  screen.Cursor(EditorScreen::kTextRow, EditorScreen::kLeft + 12);
  std::string out = renderer.Render(screen.image);
  term.Apply(out);
  ExpectShows(term, screen, 25, 80, 16, "typing");
  if (bytes != nullptr) *bytes = out;
  return out.size();
}

TEST(TerminalRenderer, TypingInALongLineInsertsInsteadOfResendingTheTail) {
  std::string bytes;
  size_t row_only = TypeOneCharacter(false, &bytes);
  EXPECT_NE(bytes.find("\x1b[@"), std::string::npos) << "insert-character used";
  EXPECT_LE(row_only, 24u);
  size_t with_status = TypeOneCharacter(true);
  ::testing::Test::RecordProperty("bytes_per_typed_character", static_cast<int>(with_status));
  // Insert and character 4, the paired delete at the window's edge 8, the status digit
  // 11 (move, pen, digit), cursor save and restore 4: the delete is done on the way out.
  EXPECT_LE(with_status, 27u) << "the row plus the status line's column digit";
}

TEST(TerminalRenderer, DeletingInALongLineUsesDeleteCharacter) {
  ScreenRenderer renderer(AnsiCaps());
  renderer.Resize(25, 100);
  ModelTerminal term(25, 100);
  EditorScreen screen;
  term.Apply(renderer.Render(screen.image));
  screen.DeleteAt(EditorScreen::kTextRow, EditorScreen::kLeft + 11, EditorScreen::kRight, 1, 0x1E);
  std::string out = renderer.Render(screen.image);
  term.Apply(out);
  ExpectShows(term, screen, 25, 100, 16, "deleting");
  EXPECT_NE(out.find("\x1b[P"), std::string::npos);
  EXPECT_LE(out.size(), 24u);
}

// Runs of one cell: an ASCII run is repeated, a run of any other glyph (a frame's line,
// accented letters) is written out, since some terminals repeat only after ASCII.
TEST(TerminalRenderer, RepeatsOnlyAfterAsciiGlyphs) {
  struct {
    const char* what;
    uint8_t glyph;  // code page 437
    bool repeated;
  } const cases[] = {
      {"ASCII dashes", '-', true},  {"box-drawing line", 0xC4, false},
      {"double line", 0xCD, false}, {"accented letter", 0x82, false},
      {"shade", 0xB1, false},
  };
  for (const auto& c : cases) {
    ScreenRenderer renderer(AnsiCaps());
    ModelTerminal term(25, 80);
    Screen screen;
    term.Apply(renderer.Render(screen.image));
    screen.Text(3, 10, std::string(40, static_cast<char>(c.glyph)), 0x1E);
    screen.Text(4, 10, std::string(10, static_cast<char>(c.glyph)), 0x07);
    const std::string out = renderer.Render(screen.image);
    term.Apply(out);
    ExpectShows(term, screen, 25, 80, 16, c.what);
    EXPECT_EQ(out.find('b') != std::string::npos, c.repeated) << c.what << ": " << Escaped(out);
  }
}

// Between rows the cursor goes up or down in its column and then along the row when that
// is shorter than an absolute move.
TEST(TerminalRenderer, MovesBetweenRowsAreRelativeWhenShorter) {
  ScreenRenderer renderer(AnsiCaps());
  ModelTerminal term(25, 80);
  Screen screen;
  screen.image.cursor_start = 0x20;
  term.Apply(renderer.Render(screen.image));
  screen.Put(5, 30, 'X', 0x07);
  screen.Put(6, 30, 'Y', 0x07);
  screen.Put(9, 31, 'Z', 0x07);
  screen.Put(3, 31, 'W', 0x07);
  std::string out = renderer.Render(screen.image);
  term.Apply(out);
  ExpectShows(term, screen, 25, 80, 16, "rows apart");
  EXPECT_EQ(out, "\x1b[4;32HW\x1b[2B\b\bX\n\bY\x1b[3BZ");
}

// A cell's own character is drawn in its own colours while the cell keeps the byte and
// attribute it had; a changed cell, or one whose character is taken away, shows its byte.
TEST(TerminalRenderer, OwnCharactersAreDrawnWhileTheirCellsHoldThem) {
  ScreenRenderer renderer(AnsiCaps());
  ModelTerminal term(25, 80);
  Screen screen;
  std::array<OwnCell, 2000> own{};
  screen.image.own = own.data();
  screen.Text(3, 10, "a\xFE\xFE\xFE", 0x1E);
  screen.Put(3, 11, 0xFE, 0x13);
  screen.Put(3, 12, 0xFE, 0x13);
  own[3 * 80 + 11] = OwnCell{U'\u201C', 0x1E, 0xFE, 0x13};
  own[3 * 80 + 12] = OwnCell{U'\U0001D400', 0x1E, 0xFE, 0x13};  // four UTF-8 bytes
  own[3 * 80 + 13] = OwnCell{U'\u20AC', 0x1E, 0xFE, 0x13};      // the cell's attribute differs
  term.Apply(renderer.Render(screen.image));
  const CellStyle text = StyleFor(0x1E, 3, 16), block = StyleFor(0x13, 3, 16);
  EXPECT_EQ(term.At(3, 11).glyph, U'\u201C');
  EXPECT_TRUE(term.At(3, 11).pen == text.pen);
  EXPECT_EQ(term.At(3, 12).glyph, U'\U0001D400');
  EXPECT_EQ(term.At(3, 13).glyph, U'\u25A0');
  EXPECT_EQ(term.At(3, 14).glyph, U' ');

  screen.Put(3, 11, 'x', 0x13);  // written over: the character no longer holds
  own[3 * 80 + 12].character = 0;
  const std::string out = renderer.Render(screen.image);
  term.Apply(out);
  EXPECT_EQ(term.At(3, 11).glyph, U'x');
  EXPECT_EQ(term.At(3, 12).glyph, U'\u25A0');
  EXPECT_TRUE(term.At(3, 12).pen == block.pen);
  EXPECT_EQ(renderer.Render(screen.image), "");

  // Only the rows the image marks are read; a row shown with a character and no longer
  // marked is drawn again without it.
  own[3 * 80 + 12].character = U'\u201D';
  screen.image.own_rows = 1u << 3;
  term.Apply(renderer.Render(screen.image));
  EXPECT_EQ(term.At(3, 12).glyph, U'\u201D');
  own.fill(OwnCell{});
  screen.image.own_rows = 0;
  term.Apply(renderer.Render(screen.image));
  EXPECT_EQ(term.At(3, 12).glyph, U'\u25A0');
  EXPECT_EQ(renderer.Render(screen.image), "");
}

TEST(TerminalRenderer, NothingChangedSendsNothing) {
  ScreenRenderer renderer(AnsiCaps());
  EditorScreen screen;
  EXPECT_FALSE(renderer.Render(screen.image).empty());
  EXPECT_EQ(renderer.Render(screen.image), "");
}

// A terminal that cannot blink shows a blinking cell reversed (the calendar's today
// stays marked); one that can blinks it as it is.
TEST(TerminalRenderer, BlinkingCellsAreReversedWhereTheTerminalCannotBlink) {
  for (const bool can_blink : {true, false}) {
    TerminalCaps caps = AnsiCaps();
    caps.blink = can_blink;
    ScreenRenderer renderer(caps);
    renderer.Resize(25, 80);
    ModelTerminal term(25, 80);
    Screen screen;
    screen.Text(5, 10, "23", 0xF0);
    screen.Text(5, 14, "24", 0x70);
    term.Apply(renderer.Render(screen.image));
    const Pen today = term.At(5, 10).pen, other = term.At(5, 14).pen;
    EXPECT_EQ(today.blink, can_blink);
    EXPECT_EQ(today.reverse, !can_blink);
    EXPECT_EQ(today.foreground, other.foreground);
    EXPECT_EQ(today.background, other.background);
  }
}

TEST(TerminalRenderer, CursorShapeAndVisibility) {
  ScreenRenderer renderer(AnsiCaps());
  ModelTerminal term(25, 80);
  Screen screen;
  screen.image.cursor_start = 6;  // the colour adapter's underline
  term.Apply(renderer.Render(screen.image));
  EXPECT_EQ(term.cursor_style, 3);
  EXPECT_TRUE(term.cursor_visible);
  screen.image.cursor_start = 0;  // a block
  term.Apply(renderer.Render(screen.image));
  EXPECT_EQ(term.cursor_style, 1);
  screen.image.cursor_start = 0x20;
  term.Apply(renderer.Render(screen.image));
  EXPECT_FALSE(term.cursor_visible);
  screen.image.mode = 7;
  screen.image.cursor_start = 12;
  term.Apply(renderer.Render(screen.image));
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.cursor_style, 3);
}

// At the end only what the renderer changed besides the cells is put back: the cursor's
// shape is the terminal's own again (the user's default, not a steady block).
TEST(TerminalRenderer, FinishPutsBackOnlyWhatChanged) {
  struct {
    const char* what;
    uint8_t cursor_start, attr;
    bool cursor_style;
    const char* finish;
  } const cases[] = {
      {"cursor shown in its shape, plain pen", 6, 0x07, true, "\x1b[0 q"},
      {"coloured pen", 6, 0x1E, true, "\x1b[m\x1b[0 q"},
      {"hidden cursor", 0x20, 0x07, true, "\x1b[?25h"},
      {"no cursor shapes", 6, 0x07, false, ""},
  };
  for (const auto& c : cases) {
    TerminalCaps caps = AnsiCaps();
    if (!c.cursor_style) caps.cursor_style = nullptr;
    ScreenRenderer renderer(caps);
    Screen screen;
    screen.Put(24, 0, 'x', c.attr);
    screen.Cursor(24, 1);
    screen.image.cursor_start = c.cursor_start;
    const std::string drawn = renderer.Render(screen.image);
    EXPECT_EQ(renderer.Finish(), c.finish) << c.what << ": " << Escaped(drawn);
  }
}

TEST(TerminalRenderer, SmallTerminalShowsWhatFitsAndANotice) {
  ScreenRenderer renderer(AnsiCaps());
  renderer.Resize(20, 60);
  ModelTerminal term(20, 60);
  EditorScreen screen;
  term.Apply(renderer.Render(screen.image));
  EXPECT_FALSE(term.scrolled);
  std::string notice;
  for (int c = 0; c < 60; ++c) AppendUtf8(notice, term.At(19, c).glyph);
  EXPECT_EQ(notice.substr(0, std::string(ScreenRenderer::kSizeNotice).size()),
            ScreenRenderer::kSizeNotice);
  EXPECT_TRUE(term.At(19, 0).pen.reverse);
  EXPECT_EQ(term.At(EditorScreen::kTextRow, EditorScreen::kLeft).glyph, U'T');
  EXPECT_EQ(term.At(4, 8).glyph, U'\u2592');

  // Grown to full size: everything is drawn anew, the notice is gone.
  renderer.Resize(25, 80);
  ModelTerminal big(25, 80);
  big.Apply(renderer.Render(screen.image));
  ExpectShows(big, screen, 25, 80, 16, "after resize");
}

// A narrow terminal gets the request whole in a shorter form, its numbers kept, on the
// last row, without the terminal scrolling.
TEST(TerminalRenderer, SizeNoticeFitsNarrowTerminals) {
  const struct {
    int columns;
    std::string notice;
  } cases[] = {
      {79, "Please make the terminal at least 80 x 25"},
      {40, "Make the terminal at least 80 x 25"},
      {20, "Need 80 x 25 or more"},
  };
  for (const auto& c : cases) {
    ScreenRenderer renderer(AnsiCaps());
    renderer.Resize(10, c.columns);
    ModelTerminal term(10, c.columns);
    EditorScreen screen;
    term.Apply(renderer.Render(screen.image));
    std::string shown;
    for (int column = 0; column < c.columns; ++column) AppendUtf8(shown, term.At(9, column).glyph);
    EXPECT_EQ(shown, c.notice + std::string(c.columns - c.notice.size(), ' ')) << c.columns;
    EXPECT_TRUE(term.At(9, 0).pen.reverse) << c.columns;
    EXPECT_FALSE(term.scrolled) << c.columns;
  }
}

// At the right margin: a delete leaves a blank in the current background there, and
// after the last column the cursor waits to wrap rather than standing one further.
TEST(TerminalRenderer, RightMarginEdges) {
  std::string coloured;
  for (int i = 0; i < 80; ++i) coloured += static_cast<char>('a' + i % 26);
  struct {
    const char* what;
    int columns;
    void (*edit)(Screen&);
  } const cases[] = {
      {"delete at the margin of a coloured row, a plain blank coming in", 80,
       [](Screen& s) { s.DeleteAt(10, 20, 79, 1, 0x07); }},
      {"insert in a coloured row, wider terminal", 100,
       [](Screen& s) { s.InsertAt(10, 20, 79, "y", 0x1E); }},
      {"write the last column, then the cursor a little to the left", 80,
       [](Screen& s) {
         s.Put(3, 79, '!', 0x1E);
         s.Cursor(3, 77);
       }},
  };
  for (const auto& c : cases) {
    ScreenRenderer renderer(AnsiCaps());
    renderer.Resize(25, c.columns);
    ModelTerminal term(25, c.columns);
    Screen screen;
    screen.Text(10, 0, coloured, 0x1E);
    screen.Text(24, 0, coloured, 0x4E);  // the pen stays coloured after the first draw
    screen.Cursor(24, 0);
    term.Apply(renderer.Render(screen.image));
    c.edit(screen);
    term.Apply(renderer.Render(screen.image));
    ExpectShows(term, screen, 25, std::min(c.columns, 80), 16, c.what);
    for (int col = 80; col < c.columns; ++col) {
      EXPECT_EQ(term.At(10, col), TermCell{}) << c.what << " outside at " << col;
    }
  }
}

struct Config {
  const char* name;
  int rows, columns;
  TerminalCaps caps;
  bool skip_last_cell = false;
  bool background_erase = true;  // what the terminal does, whatever caps say
};

TerminalCaps WithoutRowMoves(TerminalCaps caps, bool region, bool lines) {
  if (region) {
    caps.scroll_region = nullptr;
    caps.scroll_forward.clear();
    caps.scroll_reverse.clear();
    caps.scroll_forward_lines = caps.scroll_reverse_lines = nullptr;
  }
  if (lines) {
    caps.insert_line.clear();
    caps.delete_line.clear();
    caps.insert_lines = caps.delete_lines = nullptr;
  }
  return caps;
}

// The terminals as their descriptions have them (as far as this renderer uses them).
TerminalCaps TmuxCaps() {  // also screen
  TerminalCaps caps = AnsiCaps();
  caps.erase_characters = nullptr;
  caps.repeat_last = nullptr;
  caps.background_erase = false;
  return caps;
}

TerminalCaps LinuxConsoleCaps() {
  TerminalCaps caps = AnsiCaps();
  caps.scroll_forward_lines = caps.scroll_reverse_lines = nullptr;
  caps.repeat_last = nullptr;
  caps.cursor_style = nullptr;
  return caps;
}

std::vector<Config> Configs() {
  std::vector<Config> configs;
  configs.push_back({"80x25 xterm", 25, 80, AnsiCaps()});
  configs.push_back({"wider and taller", 30, 100, AnsiCaps()});
  // tmux fills with the current background although its description does not say so;
  // screen does not.
  configs.push_back({"tmux", 25, 80, TmuxCaps()});
  configs.push_back({"screen", 25, 80, TmuxCaps(), false, false});
  configs.push_back({"screen, wider and taller", 27, 90, TmuxCaps(), false, false});
  configs.push_back({"linux", 25, 80, LinuxConsoleCaps()});
  configs.push_back({"no scroll region", 25, 80, WithoutRowMoves(AnsiCaps(), true, false)});
  configs.push_back({"no insert or delete line", 25, 80, WithoutRowMoves(AnsiCaps(), false, true)});
  configs.push_back(
      {"no insert or delete line, taller", 28, 80, WithoutRowMoves(AnsiCaps(), false, true)});
  configs.push_back({"no row moves", 25, 80, WithoutRowMoves(AnsiCaps(), true, true)});
  TerminalCaps one_at_a_time = AnsiCaps();
  one_at_a_time.scroll_forward_lines = one_at_a_time.scroll_reverse_lines = nullptr;
  one_at_a_time.insert_lines = one_at_a_time.delete_lines = nullptr;
  configs.push_back({"rows one at a time", 25, 80, one_at_a_time});
  TerminalCaps no_runs = AnsiCaps();
  no_runs.erase_characters = nullptr;
  no_runs.repeat_last = nullptr;
  configs.push_back({"no erase or repeat", 25, 80, no_runs});
  TerminalCaps no_bce = AnsiCaps();
  no_bce.background_erase = false;
  configs.push_back({"no background erase", 25, 80, no_bce, false, false});
  configs.push_back({"no background erase, wider", 25, 100, no_bce, false, false});
  TerminalCaps plain = AnsiCaps();
  plain.insert_character.clear();
  plain.insert_characters = nullptr;
  plain.enter_insert_mode.clear();
  plain.exit_insert_mode.clear();
  plain.delete_character.clear();
  plain.delete_characters = nullptr;
  configs.push_back({"no insert or delete", 25, 80, plain});
  TerminalCaps insert_mode = AnsiCaps();
  insert_mode.insert_character.clear();
  insert_mode.insert_characters = nullptr;
  configs.push_back({"insert mode only, 80", 25, 80, insert_mode});
  configs.push_back({"insert mode only, 90", 26, 90, insert_mode});
  TerminalCaps bare = AnsiCaps();
  bare.save_cursor.clear();
  bare.restore_cursor.clear();
  bare.move_to_column = nullptr;
  bare.move_left = nullptr;
  bare.move_right = nullptr;
  bare.move_up = nullptr;
  bare.move_down = nullptr;
  bare.cursor_down.clear();
  bare.delete_characters = nullptr;
  bare.insert_characters = nullptr;
  configs.push_back({"only the basic moves", 25, 81, bare});
  TerminalCaps scrolls = AnsiCaps();
  scrolls.last_cell_safe = false;
  configs.push_back({"last cell would scroll", 25, 80, scrolls, true});
  TerminalCaps eight = AnsiCaps();
  eight.colours = 8;
  configs.push_back({"8 colours", 25, 80, eight});
  return configs;
}

// A note editor's window full of prose, as the programs draw it: a frame in its own
// colour around yellow-on-blue text of lines of many lengths, and a status line.
struct ProseWindow : Screen {
  static constexpr int kTop = 6, kBottom = 15, kLeft = 9, kRight = 69;
  int next_line = 0;
  ProseWindow() {
    for (int r = kTop - 2; r <= kBottom + 1; ++r) {
      for (int c = kLeft - 1; c <= kRight + 1; ++c) {
        bool frame = r == kTop - 2 || r == kBottom + 1 || c == kLeft - 1 || c == kRight + 1;
        Put(r, c, frame ? 0xCD : ' ', frame ? 0x1F : 0x1E);
      }
    }
    Status(1);
    for (int r = kTop; r <= kBottom; ++r) NewLine(r);
    Cursor(kTop, kLeft);
  }
  void Status(int line) { Text(kTop - 1, kLeft, "Line " + std::to_string(line) + "   ", 0x1E); }
  // Writes the next line of prose into window row r.
  void NewLine(int r) {
    static const char* const kWords[] = {"the",  "morning", "story", "of",      "a",  "mountain",
                                         "walk", "between", "white", "houses,", "and"};
    std::string text;
    const int length = 20 + next_line * 17 % 42;
    for (int w = next_line; static_cast<int>(text.size()) < length; ++w) {
      text += std::string(kWords[w % 11]) + " ";
    }
    ++next_line;
    text.resize(std::min<size_t>(text.size(), kRight - kLeft + 1));
    text.resize(kRight - kLeft + 1, ' ');
    Text(r, kLeft, text, 0x1E);
  }
  // The window's text rows top..bottom move up by shift (down for shift < 0).
  void Scroll(int top, int bottom, int shift) { MoveRows(top, bottom, shift, kLeft, kRight, 0x1E); }
};

bool MovesRows(const TerminalCaps& caps) {
  return caps.scroll_region || !caps.insert_line.empty() || caps.insert_lines;
}

// Rows that moved within the window are moved by the terminal, and only what comes in
// blank is drawn; on every terminal the screen ends up right.
TEST(TerminalRenderer, RowsThatMovedAreMovedByTheTerminal) {
  using W = ProseWindow;
  struct Case {
    const char* what;
    void (*edit)(W&);
    // Where the terminal can move rows: with erase or repeat, and without.
    size_t most_bytes, most_bytes_plain;
  } const cases[] = {
      {"line down at the window's bottom",
       [](W& w) {
         w.Scroll(W::kTop, W::kBottom, 1);
         w.NewLine(W::kBottom);
         w.Status(11);
         w.Cursor(W::kBottom, W::kLeft + 3);
       },
       105, 130},
      {"line up at the window's top",
       [](W& w) {
         w.Scroll(W::kTop, W::kBottom, -1);
         w.NewLine(W::kTop);
         w.Cursor(W::kTop, W::kLeft + 3);
       },
       90, 120},
      {"new line at the start of a line",
       [](W& w) {
         w.Scroll(9, W::kBottom, -1);
         w.Text(9, W::kLeft, std::string(W::kRight - W::kLeft + 1, ' '), 0x1E);
         w.Status(5);
         w.Cursor(10, W::kLeft);
       },
       80, 125},
      {"delete line",
       [](W& w) {
         w.Scroll(9, W::kBottom, 1);
         w.NewLine(W::kBottom);
         w.Cursor(9, W::kLeft);
       },
       95, 120},
      {"page down, one row kept",
       [](W& w) {
         w.Scroll(W::kTop, W::kBottom, 9);
         for (int r = W::kTop + 1; r <= W::kBottom; ++r) w.NewLine(r);
         w.Cursor(W::kTop, W::kLeft);
       },
       530, 580},
  };
  for (const Config& config : Configs()) {
    for (const Case& c : cases) {
      ScreenRenderer renderer(config.caps);
      renderer.Resize(config.rows, config.columns);
      ModelTerminal term(config.rows, config.columns, config.background_erase);
      W screen;
      term.Apply(renderer.Render(screen.image));
      // Again and again, as keys repeat: each update starts from what the last one left,
      // and costs what it costs a renderer that has just drawn the screen as it is.
      for (int time = 1; time <= 3; ++time) {
        W shown = screen;
        shown.image.cells = shown.cells.data();
        ScreenRenderer fresh(config.caps);
        fresh.Resize(config.rows, config.columns);
        fresh.Render(shown.image);
        c.edit(screen);
        const std::string bytes = renderer.Render(screen.image);
        term.Apply(bytes);
        const std::string context =
            std::string(config.name) + ": " + c.what + " #" + std::to_string(time);
        ExpectShows(term, screen, std::min(config.rows, 25), std::min(config.columns, 80),
                    config.caps.colours, context, config.skip_last_cell);
        const bool runs = config.caps.erase_characters || config.caps.repeat_last;
        if (time == 1 && MovesRows(config.caps)) {
          EXPECT_LE(bytes.size(), runs ? c.most_bytes : c.most_bytes_plain)
              << context << ": " << Escaped(bytes);
        }
        const std::string fresh_bytes = fresh.Render(screen.image);
        EXPECT_LE(bytes.size(), fresh_bytes.size())
            << context << ": " << Escaped(bytes)
            << "\nafter a first paint: " << Escaped(fresh_bytes);
      }
    }
  }
}

// Where moving rows and drawing them anew cost nearly the same, the choice is pinned: a
// block of short lines moves up one row (as the window scrolls), and the move is taken
// only once it saves a quarter of the redraw by the guess, so just below that the redraw
// is sent even where it is a few bytes dearer (3 rows of 6 cells: 30 bytes, a move 26).
TEST(TerminalRenderer, AMoveOfRowsIsTakenOnlyWhereItClearlySaves) {
  const struct {
    int rows, length;
    bool moved;
    size_t bytes;
  } cases[] = {
      {3, 6, false, 30}, {3, 7, true, 27},  {4, 2, false, 22},
      {4, 3, true, 23},  {5, 1, false, 21}, {5, 2, true, 22},
  };
  for (const auto& c : cases) {
    // Row r shows the letters from first + r on, length of them.
    auto lines = [&](Screen& screen, int first) {
      for (int r = 0; r < c.rows; ++r) {
        std::string text(80, ' ');
        for (int i = 0; i < c.length; ++i) text[i] = static_cast<char>('a' + (first + r + i) % 26);
        screen.Text(8 + r, 0, text, 0x07);
      }
    };
    // The bytes that bring the terminal from the first lines to the moved ones.
    auto update = [&](const TerminalCaps& caps, ModelTerminal& term, Screen& screen) {
      ScreenRenderer renderer(caps);
      renderer.Resize(25, 80);
      lines(screen, 0);
      term.Apply(renderer.Render(screen.image));
      lines(screen, 1);
      const std::string bytes = renderer.Render(screen.image);
      term.Apply(bytes);
      return bytes;
    };
    const std::string what =
        std::to_string(c.rows) + " rows of " + std::to_string(c.length) + " cells";
    ModelTerminal term(25, 80), plain_term(25, 80);
    Screen screen, plain_screen;
    const std::string bytes = update(AnsiCaps(), term, screen);
    ExpectShows(term, screen, 25, 80, 16, what);
    EXPECT_EQ(bytes.find("\x1b[M") != std::string::npos, c.moved) << what << ": " << Escaped(bytes);
    EXPECT_EQ(bytes.size(), c.bytes) << what << ": " << Escaped(bytes);
    const std::string redraw =
        update(WithoutRowMoves(AnsiCaps(), true, true), plain_term, plain_screen);
    if (c.moved) {
      EXPECT_LT(bytes.size(), redraw.size()) << what;
    } else {
      EXPECT_EQ(bytes, redraw) << what;
    }
  }
}

// Random editing of the screen, the way the programs change it: typing and deleting in
// rows, cells and runs in new attributes, cursor moves, mode changes.
TEST(TerminalRenderer, TerminalAlwaysShowsTheScreen) {
  const uint8_t attrs[] = {0x07, 0x1E, 0x13, 0x4E, 0x70, 0x0F, 0x87, 0x01, 0x00, 0x08};
  for (const Config& config : Configs()) {
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ScreenRenderer renderer(config.caps);
    renderer.Resize(config.rows, config.columns);
    ModelTerminal term(config.rows, config.columns, config.background_erase);
    EditorScreen screen;
    for (int step = 0; step < 400; ++step) {
      // Up to three edits, the cursor often behind the last one's new text, as in typing.
      int row = 0, from = 0;
      std::string text;
      for (int edit = 0, edits = 1 + pick(3); edit < edits; ++edit) {
        row = pick(25);
        from = pick(70);
        int to = std::min(79, from + 1 + pick(60));
        uint8_t attr = attrs[pick(10)];
        text.clear();
        for (int i = 0, n = 1 + pick(3); i < n; ++i) text += static_cast<char>(0x20 + pick(224));
        switch (pick(9)) {
          case 0:
          case 1:
            if (to - from >= static_cast<int>(text.size()))
              screen.InsertAt(row, from, to, text, attr);
            break;
          case 2:
            screen.DeleteAt(row, from, to, 1 + pick(3), attr);
            break;
          case 3:
            screen.Text(row, from, text, attr);
            break;
          case 4:
            screen.Put(pick(25), pick(80), static_cast<uint8_t>(pick(256)), attrs[pick(10)]);
            break;
          case 5:
            screen.image.cursor_start = pick(5) == 0 ? 0x20 : static_cast<uint8_t>(pick(8));
            break;
          case 6:
            if (pick(10) == 0) screen.image.mode = screen.image.mode == 7 ? 3 : 7;
            break;
          case 7: {  // the window scrolls, or lines go in or out: the rows below move
            const int top = 5 + pick(9), bottom = std::min(15, top + 1 + pick(10));
            const int shift = (1 + pick(std::min(3, bottom - top))) * (pick(2) == 0 ? 1 : -1);
            static constexpr int kSpans[][2] = {{8, 70}, {9, 69}, {0, 79}};
            const auto& span = kSpans[pick(3)];
            screen.MoveRows(top, bottom, shift, span[0], span[1], 0x1E);
            const int fresh = shift > 0 ? bottom : top;
            if (pick(2) == 0) screen.Text(fresh, 9, text, 0x1E);
            break;
          }
          case 8: {  // the window scrolls sideways: its rows move along by a cell
            const int top = 2 + pick(10), bottom = std::min(23, top + pick(12));
            const bool left = pick(2) == 0;
            for (int r = top; r <= bottom; ++r) {
              const uint8_t fresh = static_cast<uint8_t>(0x21 + pick(200));
              if (left) {
                screen.DeleteAt(r, 9, 69, 1, attr);
                screen.Put(r, 69, fresh, attrs[pick(10)]);
              } else {
                screen.InsertAt(r, 9, 69, std::string(1, static_cast<char>(fresh)), attr);
              }
            }
            break;
          }
        }
      }
      if (pick(2) == 0) {
        screen.Cursor(row, std::min(79, from + static_cast<int>(text.size())));
      } else {
        screen.Cursor(pick(25), pick(80));
      }
      term.Apply(renderer.Render(screen.image));
      ExpectShows(term, screen, std::min(config.rows, 25), std::min(config.columns, 80),
                  config.caps.colours, std::string(config.name) + " step " + std::to_string(step),
                  config.skip_last_cell);
      if (::testing::Test::HasFailure()) return;
    }
    // Beyond the emulated screen the terminal stays blank.
    for (int r = 0; r < config.rows; ++r) {
      for (int c = 0; c < config.columns; ++c) {
        if (r < 25 && c < 80) continue;
        EXPECT_EQ(term.At(r, c), TermCell{}) << config.name << " outside at " << r << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace platform::terminal
