// Reading the emulated screen in tests: rows, rectangles, attributes and a dump for
// failure messages; and a row as the terminal shows it, own characters and all.
#include <cstdio>

#include "platform/headless/headless_backend.h"
#include "platform/pc/cp437.h"

namespace platform {

// Turns cells of the emulated page into strings and bytes that a test can compare. RowText and
// RectText give the raw code page bytes, one per cell, while ShownRow and ShownAttrAt look first
// in the overlay plane of pc.Image() and fall back to the page. ScreenDump works from a
// ScreenImage alone, so it also serves when only the last image shown is at hand.
std::string RowText(const Pc& pc, int row) {
  std::string text;
  for (int column = 0; column < pc.Columns(); ++column) {
    text += static_cast<char>(pc.CharAt(column, row));
  }
  return text;
}

// Both corners are included: columns 2 to 4 of rows 0 to 1 give two runs of three bytes with one
// '\n' between them.
std::string RectText(const Pc& pc, int left, int top, int right, int bottom) {
  std::string text;
  for (int row = top; row <= bottom; ++row) {
    if (row > top) text += '\n';
    for (int column = left; column <= right; ++column) {
      text += static_cast<char>(pc.CharAt(column, row));
    }
  }
  return text;
}

uint8_t AttrAt(const Pc& pc, int column, int row) { return pc.AttrAt(column, row); }

// The result is UTF-8, where one cell may take several bytes, so a byte offset in it is not a
// column.
std::string ShownRow(const Pc& pc, int row) {
  const ScreenImage image = pc.Image();
  std::string text;
  for (int column = 0; column < pc.Columns(); ++column) {
    uint8_t attr = 0;
    const char32_t own = image.OwnCharacter(row, column, &attr);
    if (own != 0) {
      AppendUtf8(text, own);
    } else {
      AppendGlyph(text, pc.CharAt(column, row));
    }
  }
  return text;
}

uint8_t ShownAttrAt(const Pc& pc, int column, int row) {
  uint8_t attr = pc.AttrAt(column, row);
  // OwnCharacter writes attr only when the cell still holds its own character; otherwise the
  // page's attribute stays.
  pc.Image().OwnCharacter(row, column, &attr);
  return attr;
}

std::string ScreenDump(const ScreenImage& screen, bool with_attributes) {
  if (screen.cells == nullptr) return "(the screen was never shown)\n";
  std::string dump;
  // Large enough for the longest line: two byte-sized positions give at most "cursor 255,255\n",
  // 15 characters and the NUL.
  char line[16];
  std::snprintf(line, sizeof line, "cursor %d,%d\n", screen.cursor_row, screen.cursor_column);
  dump += line;
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    // Rows are row_bytes apart with two bytes per cell: at 160, row 2 column 3 has its character
    // at 326 and its attribute at 327.
    const uint8_t* cells = screen.cells + row * screen.row_bytes;
    std::snprintf(line, sizeof line, "%2d|", row);
    dump += line;
    for (int column = 0; column < screen.columns; ++column) {
      uint8_t ch = cells[column * 2];
      // Bytes outside printable ASCII become a dot, which keeps one character per cell.
      dump += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '.';
    }
    dump += "|\n";
    if (!with_attributes) continue;
    dump += "  |";
    for (int column = 0; column < screen.columns; ++column) {
      // Two hex digits per cell, so the attribute of column 10 starts 20 characters after the bar.
      std::snprintf(line, sizeof line, "%02X", cells[column * 2 + 1]);
      dump += line;
    }
    dump += "|\n";
  }
  return dump;
}

std::string ScreenDump(const Pc& pc, bool with_attributes) {
  return ScreenDump(pc.Image(), with_attributes);
}

}  // namespace platform
