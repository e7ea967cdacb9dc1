// Screen costs on a 60 KB text in the default window: a full redraw, the status line's
// line count with the cursor at the end of the text, and one typed character in the
// middle of a long line in the middle of the text with the drawing it causes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "jotter/engine/commands.h"
#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr size_t kTextBytes = 60 * 1024;
constexpr size_t kLongLine = 200;

// Lines of ordinary prose with one long line in the middle.
std::string SampleText() {
  const std::string line = "A line of notes\twith a tab, some words and a number 12345.";
  std::string text;
  while (text.size() < kTextBytes / 2) text += line + "\r\n";
  text += std::string(kLongLine, 'w') + "\r\n";
  while (text.size() + line.size() + 2 <= kTextBytes) text += line + "\r\n";
  return text;
}

// One editor instance inside an edit call, as the command loop leaves it between keys.
class Session {
 public:
  explicit Session(bool retrace = false) {
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, retrace,
                       engine::kModeInsert | engine::kModeIndent, ".QVN", bench::kExitKeys,
                       engine::IdleHook{});
    bench::LoadText(record, text);
    bench::BeginEditCall(E());
  }

  engine::Engine& E() { return *record.BufferBlock; }

  void Goto(size_t offset) {
    E().GotoText(static_cast<engine::Pos>(engine::kTextStart + offset));
    E().EnsureLineLoaded();
    E().UpdateAll();
    E().StatusLine();
  }

  const std::string text = SampleText();
  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;
};

using bench::Seconds;

// Argument 1: every cell waits for the display's retrace, as jotter runs on colour.
void BM_FullRedraw(benchmark::State& state) {
  Session s(state.range(0) != 0);
  s.Goto(s.text.size() / 2);
  engine::Engine& e = s.E();
  for (auto _ : state) {
    e.RedrawAll();
    e.RedrawLine();
    e.UpdateAll();
  }
  if (e.window.RedrawRow != e.window.WinLastRow + 1) state.SkipWithError("rows left pending");
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StatusLineCountAtTextEnd(benchmark::State& state) {
  Session s;
  s.Goto(s.text.size());
  engine::Engine& e = s.E();
  for (auto _ : state) {
    e.prompt.LineNoCache = 0;  // the cursor's line changed: count again
    e.StatusLine();
  }
  if (e.prompt.LineNoCache != e.text.CurLine) state.SkipWithError("the line was not counted");
}
BENCHMARK(BM_StatusLineCountAtTextEnd)->Unit(benchmark::kMicrosecond);

// TypeChar, the pending rows and the status line, as one loop turn after a key; the
// character is taken out again untimed.
void BM_TypeCharMidLongLineMidText(benchmark::State& state) {
  Session s;
  const size_t long_line = s.text.find(std::string(kLongLine, 'w'));
  s.Goto(long_line + kLongLine / 2);
  engine::Engine& e = s.E();
  for (auto _ : state) {
    state.SetIterationTime(Seconds([&] {
      engine::TypeChar(e, 'x');
      e.UpdateScreen();
      e.StatusLine();
    }));
    engine::DeleteCharLeft(e);
    e.UpdateAll();
  }
  if (e.line.Cursor != kLongLine / 2) state.SkipWithError("the cursor drifted");
}
BENCHMARK(BM_TypeCharMidLongLineMidText)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
