// The cost of searching a 60 KB text: a global find that fails over the whole text (exact,
// case-blind and sounds-like), a global replace without questions of 1,000 matches by a
// longer string while a key waits (so no screen work is done per match), and the Undo and
// Redo of that replace as one step, each with the window drawn as a loop turn draws it.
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
#include "platform/pc/pc.h"

namespace {

using engine::Engine;
using engine::Pos;

constexpr size_t kTextBytes = 60000;
constexpr int kMatches = 1000;

// One engine inside an edit call, as the command loop leaves it between two commands,
// with a key waiting in the keyboard buffer.
class Session {
 public:
  Session() {
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, 3, ".QVN", bench::kExitKeys, {});
    bench::LoadText(record, bench::CatsText(kTextBytes, kMatches));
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
    bench::SetPromptBuffer(e.prompt.FindBuf, find);
    bench::SetPromptBuffer(e.prompt.ReplaceBuf, replace);
    bench::SetPromptBuffer(e.prompt.OptionsBuf, options);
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

// The replace as one step of the history (the command loop brackets each command so),
// then the step taken back or made again, with the rest of the loop turn.
void TakeReplaceStep(benchmark::State& state, bool undo) {
  Session session;
  Engine& e = session.E();
  const int before = e.text.TextEnd;
  e.BeginUndoStep(engine::StepKind::Command);
  session.Search("cat", "tiger", "GN", engine::kFindReplace);
  e.BeginUndoStep(engine::StepKind::Command);
  auto take = [&](bool back) {
    if (back) {
      engine::UndoChange(e);
    } else {
      engine::RedoChange(e);
    }
    e.EnsureLineLoaded();
    e.UpdateAll();
  };
  for (auto _ : state) {
    if (!undo) take(true);  // back to the text before the step, not timed
    state.SetIterationTime(bench::Seconds([&] { take(undo); }));
    if (undo) take(false);
  }
  if (e.text.TextEnd != before + 2 * kMatches) state.SkipWithError("not 1,000 replaced");
}

void BM_UndoGlobalReplace(benchmark::State& state) { TakeReplaceStep(state, true); }
void BM_RedoGlobalReplace(benchmark::State& state) { TakeReplaceStep(state, false); }
BENCHMARK(BM_UndoGlobalReplace)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RedoGlobalReplace)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
