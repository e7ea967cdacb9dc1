// Costs of the terminal renderer on the note editor's screen: one typed character in the
// middle of a long line with the status line's column digit, the window scrolled by a
// line, and the first paint of the whole screen. Bytes sent are reported beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/terminal/screen_renderer.h"

namespace {

using platform::ScreenImage;
using platform::terminal::AnsiCaps;
using platform::terminal::ScreenRenderer;

constexpr int kTextRow = 6, kLeft = 9, kRight = 70, kStatusRow = 5;

// A framed window of yellow-on-blue text with a status line in the plain colours.
struct EditorScreen {
  std::array<uint8_t, 4000> cells{};
  ScreenImage image;
  EditorScreen() {
    for (int i = 0; i < 4000; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    for (int r = 4; r <= 16; ++r) {
      for (int c = kLeft - 1; c <= kRight + 1; ++c) {
        bool frame = r == 4 || r == 16 || c == kLeft - 1 || c == kRight + 1;
        Put(r, c, frame ? 0xB3 : ' ', 0x1E);
      }
    }
    const std::string status = "Line 1      Col 1     Insert Indent";
    for (size_t i = 0; i < status.size(); ++i) {
      Put(kStatusRow, kLeft + static_cast<int>(i), static_cast<uint8_t>(status[i]), 0x07);
    }
    for (int r = kTextRow; r < 16; ++r) SetLine(r);
    image.cells = cells.data();
    image.cursor_row = kTextRow;
    image.cursor_column = kLeft;
  }
  void Put(int row, int column, uint8_t ch, uint8_t attr) {
    cells[row * 160 + column * 2] = ch;
    cells[row * 160 + column * 2 + 1] = attr;
  }
  void SetLine(int row, int n = 0) {
    static const char* const kLines[] = {"They enough four through by head a big tell",
                                         "world work song because home animal make; the end",
                                         "saw animal those. More but up move open",
                                         "First before some morning family leave which. Work"};
    const std::string line = kLines[n % 4];
    for (int c = kLeft; c <= kRight; ++c) {
      size_t i = static_cast<size_t>(c - kLeft);
      Put(row, c, i < line.size() ? static_cast<uint8_t>(line[i]) : ' ', 0x1E);
    }
  }
  // Types a character at the cursor: the tail moves right, the column digit changes.
  void Type(int n) {
    const int column = image.cursor_column;
    for (int c = kRight; c > column; --c)
      cells[kTextRow * 160 + c * 2] = cells[kTextRow * 160 + c * 2 - 2];
    Put(kTextRow, column, static_cast<uint8_t>('a' + n % 26), 0x1E);
    Put(kStatusRow, kLeft + 16, static_cast<uint8_t>('0' + n % 10), 0x07);
    image.cursor_column = static_cast<uint8_t>(column + 1);
  }
};

void BM_TypedCharacterMidLine(benchmark::State& state) {
  EditorScreen screen;
  ScreenRenderer renderer(AnsiCaps());
  renderer.Resize(25, 80);
  renderer.Render(screen.image);
  int n = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    if (n % 20 == 19) {  // back to the line's start now and then, so the tail stays long
      state.PauseTiming();
      screen.SetLine(kTextRow);
      screen.image.cursor_column = kLeft;
      renderer.Render(screen.image);
      state.ResumeTiming();
    }
    screen.Type(n++);
    bytes += renderer.Render(screen.image).size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypedCharacterMidLine)->Unit(benchmark::kMicrosecond);

// Line down at the window's last row: the text rows move up, a new one comes in.
void BM_LineDownAtWindowBottom(benchmark::State& state) {
  EditorScreen screen;
  ScreenRenderer renderer(AnsiCaps());
  renderer.Resize(25, 80);
  for (int r = kTextRow; r < 16; ++r) screen.SetLine(r, r);
  screen.image.cursor_row = 15;
  renderer.Render(screen.image);
  int n = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::copy(screen.cells.begin() + (kTextRow + 1) * 160, screen.cells.begin() + 16 * 160,
              screen.cells.begin() + kTextRow * 160);
    screen.SetLine(15, n);
    screen.Put(kStatusRow, kLeft + 5, static_cast<uint8_t>('0' + n++ % 10), 0x07);
    bytes += renderer.Render(screen.image).size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LineDownAtWindowBottom)->Unit(benchmark::kMicrosecond);

void BM_FirstPaint(benchmark::State& state) {
  EditorScreen screen;
  size_t bytes = 0;
  for (auto _ : state) {
    ScreenRenderer renderer(AnsiCaps());
    renderer.Resize(25, 80);
    bytes += renderer.Render(screen.image).size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
