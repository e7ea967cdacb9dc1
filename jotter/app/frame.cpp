// Drawing and erasing the window frame and its title.
#include "jotter/app/frame.h"

#include <string>

#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

// DrawWindowFrame reads the window edges from the record, lets DrawFrame draw the border and then
// writes the title over the bottom line, so the title has to come last.
constexpr char kTitle[] = " QV-Jotter ";
constexpr int kTitleLength = sizeof(kTitle) - 1;
constexpr uint8_t kTitleForeground = 14, kTitleBackground = 1;

std::string Line(uint8_t first, uint8_t middle, uint8_t last, int n) {
  std::string line(static_cast<size_t>(n), static_cast<char>(middle));
  line.front() = static_cast<char>(first);
  line.back() = static_cast<char>(last);
  return line;
}

}  // namespace

void DrawFrame(engine::EditorControl& record, const glyphs::BoxChars& c, int L, int T, int R,
               int B) {
  // The line runs from column L to R + 2 inclusive: edges 9 and 69 give 63 characters.
  const int n = R - L + 3;
  engine::EditorWriteAt(record, L, T, Line(c.top_left, c.horizontal, c.top_right, n));
  engine::EditorWriteAt(record, L, B + 2, Line(c.bottom_left, c.horizontal, c.bottom_right, n));
  const std::string side(1, static_cast<char>(c.vertical));
  for (int row = T + 1; row <= B + 1; ++row) {
    engine::EditorWriteAt(record, L, row, side);
    engine::EditorWriteAt(record, R + 2, row, side);
  }
}

void DrawWindowFrame(platform::Pc& pc, engine::EditorControl& record) {
  const int L = record.WinLeft, T = record.WinTop, R = record.WinRight, B = record.WinBottom;
  DrawFrame(record, FrameChars, L, T, R, B);
  // Centres the 11 characters of the title on the frame: edges 9 and 69 give (78 - 11) / 2 + 2 =
  // 35, so it covers columns 35 to 45 of 9 to 71.
  toolkit::WriteString(pc, (L + R - kTitleLength) / 2 + 2, B + 2, kTitleForeground,
                       kTitleBackground, kTitle);
}

}  // namespace app
