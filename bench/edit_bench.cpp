// Timings of cursor movement and line editing on a 60 KB text, per command, each
// including the reload of the current line and the drawing of the rows it leaves
// pending, as one turn of the command loop does them.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

constexpr int kTextBytes = 60 * 1024;

std::string SampleText() {
  const std::string line = "The quick brown fox jumps over the lazy dog, again and again";
  std::string text;
  while (text.size() + line.size() + 2 <= kTextBytes) text += line + "\r\n";
  return text;
}

// One editor instance inside an edit call, driven by calling the commands directly.
class Editor {
 public:
  Editor() {
    engine::EditorInit(pc_, record_, 65504, 10, 6, 70, 16, false,
                       engine::kModeInsert | engine::kModeIndent, ".QVN", bench::kExitKeys,
                       engine::IdleHook{});
    bench::LoadText(record_, SampleText());
    StartEditCall();
  }

  engine::Engine& E() { return *record_.BufferBlock; }

  // The rest of a loop turn: the line is loaded and pending rows are drawn.
  void Settle() {
    E().EnsureLineLoaded();
    E().UpdateAll();
  }

  bool OnLastLine() { return !E().text.NextLine(E().text.CurLine); }

 private:
  // As the command loop starts a call: the closing CR LF, the delimiters, the window.
  void StartEditCall() {
    engine::Engine& e = E();
    bench::BeginEditCall(e);
    e.prompt.StatusValid = false;
    e.RedrawAll();
    e.GotoText(engine::kTextStart);
    Settle();
  }

  platform::HeadlessBackend backend_;
  platform::Pc pc_{backend_};
  engine::EditorControl record_;
};

void Restart(benchmark::State& state, Editor& ed) {
  state.PauseTiming();
  engine::FileBegin(ed.E());
  ed.Settle();
  state.ResumeTiming();
}

void BM_LineDown(benchmark::State& state) {
  Editor ed;
  for (auto _ : state) {
    if (ed.OnLastLine()) Restart(state, ed);
    engine::LineDown(ed.E());
    ed.Settle();
  }
}
BENCHMARK(BM_LineDown);

void BM_PageDown(benchmark::State& state) {
  Editor ed;
  for (auto _ : state) {
    if (ed.OnLastLine()) Restart(state, ed);
    engine::PageDown(ed.E());
    ed.Settle();
  }
}
BENCHMARK(BM_PageDown);

void BM_EndOfFile(benchmark::State& state) {
  Editor ed;
  for (auto _ : state) {
    Restart(state, ed);
    engine::FileEnd(ed.E());
    ed.Settle();
  }
}
BENCHMARK(BM_EndOfFile);

// At the start of the text every line break moves the whole text.
void BM_NewLineAtStart(benchmark::State& state) {
  Editor ed;
  for (auto _ : state) {
    engine::NewLine(ed.E());
    ed.Settle();
    state.PauseTiming();
    engine::FileBegin(ed.E());
    ed.Settle();
    engine::DeleteLine(ed.E());
    ed.Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewLineAtStart);

void BM_DeleteLineAtStart(benchmark::State& state) {
  Editor ed;
  for (auto _ : state) {
    state.PauseTiming();
    engine::FileBegin(ed.E());
    ed.Settle();
    engine::NewLine(ed.E());
    ed.Settle();
    engine::LineUp(ed.E());
    ed.Settle();
    state.ResumeTiming();
    engine::DeleteLine(ed.E());
    ed.Settle();
  }
}
BENCHMARK(BM_DeleteLineAtStart);

}  // namespace
