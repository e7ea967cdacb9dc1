// The screen model of the fuzzing host: window rows rendered from the text as the engine
// draws lines, with the block's colour, and the status line's items.
#include "tests/fuzz/screen_model.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/shown_names.h"

namespace fuzz {

namespace {

using engine::kTextStart;

constexpr int kScreenColumns = 80;

// The attributes a row is drawn in: the text's, the status line's (control codes stand
// out in it, or in the text's where that is the status line's) and the block's, which
// the bytes from BlockBegin up to BlockEnd take while the block is shown.
struct RowColours {
  uint8_t text, status, block;
  bool block_shown;
  size_t block_begin, block_end;  // positions
  uint8_t At(size_t p) const {
    return block_shown && p >= block_begin && p < block_end ? block : text;
  }
};

// One window text row as the engine draws a line: from display column hscroll on,
// width cells; a TAB to the next multiple of 8, control codes as code + 40h, FFh as
// 01h, nothing after the line's end (its CR or LF, or `end`), which gives the rest of
// the row its attribute.
Row RenderLine(const uint8_t* text, size_t from, size_t end, int hscroll, int width,
               const RowColours& colours) {
  Row row(width, colours.text);
  int column = 0;
  auto put = [&](uint8_t ch, uint8_t attr) {
    if (column >= hscroll && column < hscroll + width) {
      row.chars[column - hscroll] = static_cast<char>(ch);
      row.attrs[column - hscroll] = static_cast<char>(attr);
    }
    ++column;
  };
  size_t p = from;
  for (; p < end && column < hscroll + width; ++p) {
    const uint8_t b = text[p];
    if (b == engine::kCR && column < hscroll) continue;  // scrolled off: its LF ends the row
    if (b == engine::kCR || b == engine::kLF) break;
    const uint8_t attr = colours.At(p);
    if (b == engine::kTab) {
      do put(' ', attr);
      while (column % 8 != 0);
    } else if (b < 0x20) {
      put(static_cast<uint8_t>(b + 0x40), attr == colours.status ? colours.text : colours.status);
    } else {
      put(b == 0xFF ? 0x01 : b, attr);
    }
  }
  if (p == end || text[p] == engine::kCR || text[p] == engine::kLF) {
    row.line_end = std::max(column - hscroll, 0);
    const bool cr_scrolled_off =
        p < end && text[p] == engine::kLF && p > from && text[p - 1] == engine::kCR;
    const size_t cr = cr_scrolled_off ? p - 1 : p;
    row.ends_at_block_begin = colours.block_shown && cr == colours.block_begin;
    row.ends_at_block_end = colours.block_shown && cr == colours.block_end;
    for (int c = std::max(column - hscroll, 0); c < width; ++c) {
      row.attrs[static_cast<size_t>(c)] = static_cast<char>(colours.At(p));
    }
  }
  return row;
}

// The width of the window's rows on the screen.
int VisibleWidth(const engine::EditorControl& r) {
  return std::min(r.WinRight - r.WinLeft, kScreenColumns - 1) + 1;
}

}  // namespace

std::vector<Row> ExpectedWindow(const engine::Engine& e, const engine::EditorControl& r) {
  const int width = VisibleWidth(r);
  const auto& set = e.video.AttributeSet;
  const RowColours colours{set[engine::kAttrText],
                           set[engine::kAttrStatus],
                           set[engine::kAttrBlock],
                           (r.ModeFlags & engine::kModeBlockShown) != 0,
                           size_t(kTextStart + r.BlockBegin),
                           size_t(kTextStart + r.BlockEnd)};
  const uint8_t* text = e.text.buffer.data();
  const size_t end = kTextStart + r.TextLength;
  std::vector<Row> rows(1, Row(width, colours.text));
  size_t line = e.text.TopLine;
  bool more = true;
  for (int row = 1; row <= r.WinBottom - r.WinTop; ++row) {
    rows.push_back(more ? RenderLine(text, line, end, e.window.HScroll, width, colours)
                        : Row(width, colours.text));
    if (!more) continue;
    const void* lf = std::memchr(text + line, engine::kLF, end - line);
    more = lf != nullptr;
    if (more) line = static_cast<size_t>(static_cast<const uint8_t*>(lf) - text) + 1;
  }
  return rows;
}

bool ShowsBlockAsLastLoaded(const Row& want, const std::string& shown_attrs, uint8_t text,
                            uint8_t block) {
  if (want.line_end < 0 || !(want.ends_at_block_begin || want.ends_at_block_end)) return false;
  const auto from = static_cast<size_t>(want.line_end);
  if (shown_attrs.compare(0, from, want.attrs, 0, from) != 0) return false;
  const auto is = [&](size_t c, uint8_t attr) {
    return static_cast<uint8_t>(shown_attrs[c]) == attr;
  };
  size_t run_begin = from;
  while (run_begin < shown_attrs.size() && is(run_begin, text)) ++run_begin;
  size_t run_end = run_begin;
  while (run_end < shown_attrs.size() && is(run_end, block)) ++run_end;
  for (size_t c = run_end; c < shown_attrs.size(); ++c) {
    if (!is(c, text)) return false;
  }
  const bool empty_run = run_begin == run_end;
  if (want.ends_at_block_begin && want.ends_at_block_end) return true;
  if (want.ends_at_block_end) return empty_run || run_begin == from;
  return empty_run || run_end == shown_attrs.size();
}

std::optional<std::string> ExpectedStatusLine(const engine::Engine& e,
                                              const engine::EditorControl& r) {
  const unsigned column = e.window.HScroll + e.window.CursorCol + 1;
  if (!e.prompt.StatusValid || e.prompt.MessageShown || e.prompt.LineNoCache != e.text.CurLine ||
      e.prompt.ColCache != column) {
    return std::nullopt;
  }
  const int last = e.window.WinLastCol;
  const int width = VisibleWidth(r);
  std::string expected(static_cast<size_t>(width), ' ');
  auto item = [&](int at, const std::string& text) {
    if (at > last) return;  // an item starts inside the window or not at all
    for (size_t i = 0; i < text.size() && at + int(i) < width; ++i) expected[at + i] = text[i];
  };
  auto number = [](unsigned n, size_t field) {
    std::string digits = std::to_string(n);
    return digits.size() < field ? digits + std::string(field - digits.size(), ' ') : digits;
  };
  const auto* text = reinterpret_cast<const char*>(r.TextPtr);
  const size_t before = std::min<size_t>(e.text.CurLine - kTextStart, r.TextLength);
  const auto line = static_cast<unsigned>(std::count(text, text + before, '\n'));
  if (last >= 55) {
    const std::string full = engine::EditorFileName(r);
    item(42, platform::ScreenName(full.substr(full.find_last_of('/') + 1)));
  }
  item(6, "Line ");
  item(11, number(line + 1, 5));
  item(16, "Col ");
  item(20, number(column, 3));
  if (r.ModeFlags & engine::kModeInsert) item(24, "Insert");
  if ((r.ModeFlags & engine::kModeIndent) && last >= 36) item(31, "Indent");
  if ((r.ModeFlags & engine::kModeTabMode) && last >= 40) item(38, "Tab");
  return expected;
}

}  // namespace fuzz
