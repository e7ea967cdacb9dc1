// The calendar's direct-video writers. Cells go into the video page by offset, as the
// adapter addresses them; only the cursor goes through the BIOS.
#include "calendar/video_routines.h"

#include <array>

#include "platform/toolkit/glyphs.h"

namespace calendar {
namespace {

constexpr long kRowBytes = 160;
constexpr long kCellBytes = 2;
constexpr long kColumns = 80;
constexpr uint8_t kModeMonochrome = 7;
constexpr uint8_t kRetraceBit = 0x08;
// CGA mode control: 80 x 25 text with blink, display off and on.
constexpr uint8_t kDisplayOff = 0x21;
constexpr uint8_t kDisplayOn = 0x29;

// Box styles 1 to 4; any other style draws its low byte all round.
constexpr std::array<glyphs::BoxChars, 4> kBoxStyles = {
    glyphs::kSingleBox, glyphs::kDoubleBox, glyphs::kDoubleSidesBox, glyphs::kDoubleTopsBox};

glyphs::BoxChars CharsOfStyle(uint16_t style) {
  if (style >= 1 && style <= kBoxStyles.size()) return kBoxStyles[style - 1];
  return glyphs::BoxOf(static_cast<uint8_t>(style));
}

long OffsetOf(long column, long row) { return (row - 1) * kRowBytes + (column - 1) * kCellBytes; }

}  // namespace

VideoDateUnit::VideoDateUnit(platform::Pc& pc)
    : pc_(pc),
      video_segment_(pc.GetVideoMode() == kModeMonochrome ? kMonochromeSegment : kColourSegment) {}

void VideoDateUnit::WriteCell(long offset, uint8_t ch, uint8_t attribute) {
  // The callers keep to the screen; a stray cell is dropped rather than written past
  // the page.
  if (offset < 0 || offset + 1 >= platform::Pc::kPageBytes) return;
  uint8_t* video = pc_.VideoMemory();
  video[offset] = ch;
  video[offset + 1] = attribute;
}

void VideoDateUnit::WaitForRetrace() {
  while ((pc_.InPort(platform::kCrtStatusPort) & kRetraceBit) == 0) {
  }
}

void VideoDateUnit::DrawBox(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t style,
                            uint8_t attribute) {
  const bool colour = video_segment_ == kColourSegment;
  if (colour && SnowGuard == 1) pc_.OutPort(platform::kCgaModePort, kDisplayOff);
  const glyphs::BoxChars box = CharsOfStyle(style);
  for (long x = x1 + 1; x <= x2; ++x) {
    WriteCell(OffsetOf(x, y1), box.horizontal, attribute);
    WriteCell(OffsetOf(x, y2), box.horizontal, attribute);
  }
  for (long y = y1 + 1; y <= y2; ++y) {
    WriteCell(OffsetOf(x1, y), box.vertical, attribute);
    WriteCell(OffsetOf(x2, y), box.vertical, attribute);
  }
  WriteCell(OffsetOf(x1, y1), box.top_left, attribute);
  WriteCell(OffsetOf(x2, y1), box.top_right, attribute);
  WriteCell(OffsetOf(x1, y2), box.bottom_left, attribute);
  WriteCell(OffsetOf(x2, y2), box.bottom_right, attribute);
  if (colour) pc_.OutPort(platform::kCgaModePort, kDisplayOn);
}

void VideoDateUnit::PutString(char direction, const std::string& text, uint16_t column,
                              uint16_t row, uint8_t attribute) {
  long start_column = column;
  long start_row = row;
  if (column == 0) {
    const auto [cursor_row, cursor_column] = pc_.CursorPosition();
    start_column = cursor_column + 1;
    start_row = cursor_row + 1;
  }
  const bool down = direction == 'V' || direction == 'v';
  const long step = down ? kRowBytes : kCellBytes;
  const long count = static_cast<long>(text.size());

  if (count > 0) {
    if (video_segment_ == kColourSegment && SnowGuard == 1) WaitForRetrace();
    long offset = OffsetOf(start_column, start_row);
    for (char ch : text) {
      WriteCell(offset, static_cast<uint8_t>(ch), attribute);
      offset += step;
    }
  }

  // The cursor goes to the cell after the last character (the start cell for an empty
  // text): to the right it runs on into the next row, downwards it steps right.
  long cursor_column = start_column;
  long cursor_row = start_row;
  if (count > 0 && down) {
    cursor_column = start_column + 1;
    cursor_row = start_row + count - 1;
  } else if (count > 0) {
    const long cell = (start_row - 1) * kColumns + (start_column - 1) + count;
    cursor_column = cell % kColumns + 1;
    cursor_row = cell / kColumns + 1;
  }
  pc_.SetCursorPosition(static_cast<uint8_t>(cursor_row - 1),
                        static_cast<uint8_t>(cursor_column - 1));
}

}  // namespace calendar
