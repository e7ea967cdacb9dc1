// The cost of searching a 60 KB text: a global find that fails over the whole text (exact,
// case-blind and sounds-like), and a global replace without questions of 1,000 matches by
// a longer string while a key waits (so no screen work is done per match).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "jotter/engine/commands.h"
#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc.h"

namespace {

using engine::Engine;
using engine::Pos;

constexpr size_t kTextBytes = 60000;
constexpr int kMatches = 1000;

// Lines of words; the first kMatches lines hold one "cat" each. No word sounds like
// "tango" and none is spelt so.
std::string BenchText() {
  std::string text;
  for (int n = 0; text.size() < kTextBytes; ++n) {
    text += "line " + std::to_string(n) + " of the benchmark text with " +
            (n < kMatches ? "a cat" : "a dog") + " in it\r\n";
  }
  text.resize(kTextBytes - 2);
  return text + "\r\n";
}

void SetBuffer(engine::PromptBuffer& buffer, const std::string& value) {
  buffer.len = static_cast<uint8_t>(value.size());
  std::memcpy(buffer.chars.data(), value.data(), value.size());
  buffer.chars[buffer.len] = 0;
}

// One engine inside an edit call, as the command loop leaves it between two commands,
// with a key waiting in the keyboard buffer.
class Session {
 public:
  Session() {
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, 3, ".QVN", bench::kExitKeys, {});
    bench::LoadText(record, BenchText());
    Engine& e = E();
    bench::BeginEditCall(e);
    e.GotoText(engine::kTextStart);
    backend.Push(platform::KeyForByte('a'));
    pc.KeyWaiting();
    original_.assign(e.T() + engine::kTextStart, e.T() + e.text.TextEnd + 1);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& E() { return *record.BufferBlock; }

  // Back to the text as loaded, the cursor at its start.
  void Restore() {
    Engine& e = E();
    e.StoreLine();
    std::memcpy(e.T() + engine::kTextStart, original_.data(), original_.size());
    e.text.TextEnd = static_cast<Pos>(engine::kTextStart + original_.size() - 1);
    e.ResetPositions();
    e.line.Cursor = 0;
    e.GotoText(engine::kTextStart);
  }

  // Find next with the given buffers: the search as ^L runs it.
  void Search(const std::string& find, const std::string& replace, const std::string& options,
              uint8_t kind) {
    Engine& e = E();
    SetBuffer(e.prompt.FindBuf, find);
    SetBuffer(e.prompt.ReplaceBuf, replace);
    SetBuffer(e.prompt.OptionsBuf, options);
    e.find.FindOptions = kind;
    engine::FindNext(e);
  }

  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;

 private:
  std::vector<uint8_t> original_;
};

void FailingFind(benchmark::State& state, const char* options) {
  Session session;
  for (auto _ : state) {
    session.Search("tango", "", options, 0);
    benchmark::DoNotOptimize(session.E().find.FindPos);
  }
  if (session.E().text.CurLine != engine::kTextStart)
    state.SkipWithError("the find found something");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTextBytes);
}

void BM_FailingFindExact(benchmark::State& state) { FailingFind(state, "G"); }
void BM_FailingFindIgnoreCase(benchmark::State& state) { FailingFind(state, "GU"); }
void BM_FailingFindSoundsLike(benchmark::State& state) { FailingFind(state, "GS"); }
BENCHMARK(BM_FailingFindExact)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FailingFindIgnoreCase)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FailingFindSoundsLike)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_GlobalReplaceTypedAhead(benchmark::State& state) {
  Session session;
  const int before = session.E().text.TextEnd;
  for (auto _ : state) {
    session.Search("cat", "tiger", "GN", engine::kFindReplace);
    state.PauseTiming();
    if (session.E().text.TextEnd != before + 2 * kMatches)
      state.SkipWithError("not 1,000 replaced");
    session.Restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GlobalReplaceTypedAhead)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
