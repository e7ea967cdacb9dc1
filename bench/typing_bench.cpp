// The cost of a typed character as a user pays it: whole edit calls through the host
// interface on a 60 KB text, 32 lines of 60 characters typed in its middle, each line
// ended with Enter, every key going through the command loop with its screen updates.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "jotter/engine/editor.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr int kTextBytes = 60 * 1024;
constexpr int kLines = 32;
const std::string kLine = "The quick brown fox jumps over the lazy dog, again and again";

std::string SampleText() {
  std::string text;
  while (text.size() + kLine.size() + 2 <= kTextBytes) text += kLine + "\r\n";
  return text;
}

void BM_TypingInEditCalls(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;
  engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false,
                     engine::kModeInsert | engine::kModeIndent, ".QVN", bench::kExitKeys,
                     engine::IdleHook{});
  const std::string text = SampleText();
  const long keys = kLines * static_cast<long>(kLine.size() + 1);
  for (auto _ : state) {
    state.PauseTiming();
    bench::LoadText(record, text);
    record.CursorOffset = static_cast<uint16_t>(text.size() / 2 - text.size() / 2 % 62);
    for (int i = 0; i < kLines; ++i) {
      backend.Type(kLine);
      backend.Keys("Enter");
    }
    backend.Keys("F10");
    state.ResumeTiming();
    engine::EditorRun(record, "");
  }
  state.counters["keys"] = static_cast<double>(keys);  // per edit call
}
BENCHMARK(BM_TypingInEditCalls)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

}  // namespace
