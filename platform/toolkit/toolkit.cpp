// The toolkit's cursor shapes, string writes and string helpers.
#include "platform/toolkit/toolkit.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace toolkit {

namespace {
// Sets cursor shapes, packs colour pairs and writes strings into the PC's cells, with two text
// conversions beside them. WriteCentred picks a column and passes it to WriteString, which turns
// the 1-based place into the 0-based one PutCell takes.
constexpr uint8_t kHiddenCursorStart = 0x20;
}  // namespace

void HideCursor(platform::Pc& pc) { pc.SetCursorShape(kHiddenCursorStart, 0); }

void NormalCursor(platform::Pc& pc) {
  if (pc.GetVideoMode() == 7) {
    pc.SetCursorShape(12, 13);
  } else {
    pc.SetCursorShape(6, 7);
  }
}

// The masks keep either colour from spilling into the other's half: 15 on 1 gives 1Fh.
uint8_t Colour(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void WriteString(platform::Pc& pc, int column, int row, uint8_t foreground, uint8_t background,
                 const std::string& text) {
  uint8_t attr = Colour(foreground, background);
  for (size_t i = 0; i < text.size(); ++i) {
    long x = column - 1 + static_cast<long>(i);
    // Text is cut at the right edge, not wrapped: from column 79 of 80, two characters are
    // written.
    if (x >= pc.Columns()) break;
    pc.PutCell(static_cast<int>(x), row - 1, static_cast<uint8_t>(text[i]), attr);
  }
}

// A text wider than the span starts at its left column.
void WriteCentred(platform::Pc& pc, int row, int left, int right, uint8_t foreground,
                  uint8_t background, const std::string& text) {
  // Signed arithmetic lets spare go negative for a long text. Between columns 36 and 45 a
  // 6-character text has 4 spare and starts at 38; an odd spare column stays on the right.
  long spare = static_cast<long>(right - left + 1) - static_cast<long>(text.size());
  int column = left + static_cast<int>(spare > 0 ? spare / 2 : 0);
  WriteString(pc, column, row, foreground, background, text);
}

std::string UpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// An optional sign and decimal digits, nothing else; a value outside 16 bits is
// invalid too.
int16_t StringToInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // 32768 passes here because "-32768" is valid; the test after the loop rejects it without the
    // minus. Stopping at once also keeps a long digit string from overflowing value.
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(value);
}

bool PrinterReady(platform::Pc& pc) { return pc.PrinterReady(); }

}  // namespace toolkit
