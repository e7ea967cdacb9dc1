// The memory the undo history takes for 10,000 typed characters, in runs of typing and
// with one step per character. (Undo and Redo of a global replace: find_bench.)
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "jotter/engine/commands.h"
#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr long kTypedCharacters = 10000;

// 10,000 characters typed into an empty text in lines of 60 and Enter, through the
// command loop; with `pause`, a second passes before each key, so each is a step.
void TypedHistory(benchmark::State& state, bool pause) {
  for (auto _ : state) {
    platform::HeadlessBackend backend;
    platform::Pc pc{backend};
    engine::EditorControl record;
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, engine::kModeInsert, ".QVN",
                       bench::kExitKeys, engine::IdleHook{});
    bench::LoadText(record, "");
    for (long i = 0; i < kTypedCharacters; ++i) {
      if (pause) backend.Pause(1000);
      if (i % 60 == 59) {
        backend.Keys("Enter");
      } else {
        backend.Type(std::string(1, static_cast<char>('a' + i % 26)));
      }
    }
    backend.Keys("F10");
    engine::EditorRun(record, "");
    const engine::UndoHistory& history = record.BufferBlock->text.undo;
    state.counters["history_bytes"] = static_cast<double>(history.MemoryBytes());
    state.counters["steps"] = static_cast<double>(history.UndoSteps());
  }
}

void BM_HistoryOfTypingInRuns(benchmark::State& state) { TypedHistory(state, false); }
void BM_HistoryOfTypingWithPauses(benchmark::State& state) { TypedHistory(state, true); }
BENCHMARK(BM_HistoryOfTypingInRuns)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOfTypingWithPauses)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
