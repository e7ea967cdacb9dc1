// The cost of one block command on a text that reaches 60 KB: copy, move and delete of a
// 20 KB block and reading a 20 KB file in as the block. Each command is timed alone; the
// undo between two runs is not counted.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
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

constexpr size_t kBlockBytes = 20 * 1024;

std::string Lines(size_t size) {
  std::string text;
  for (int n = 0; text.size() < size; ++n) {
    text += "line " + std::to_string(n) + " of the benchmark text, with some words in it\r\n";
  }
  text.resize(size - 2);
  return text + "\r\n";
}

// One engine inside an edit call, as the command loop leaves it between two commands.
class Session {
 public:
  explicit Session(size_t text_bytes) {
    char pattern[] = "/tmp/qv_blocks_bench_XXXXXX";
    dir_ = mkdtemp(pattern);
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, 3, ".QVN", bench::kExitKeys, {});
    bench::LoadText(record, Lines(text_bytes));
    Engine& e = E();
    bench::BeginEditCall(e);
    e.GotoText(engine::kTextStart);
  }
  ~Session() {
    unlink((dir_ + "/block.txt").c_str());
    rmdir(dir_.c_str());
  }

  Engine& E() { return *record.BufferBlock; }
  const std::string& Dir() const { return dir_; }

  // Puts the cursor on a text offset and marks a shown block.
  void Place(size_t cursor, size_t begin, size_t end) {
    Engine& e = E();
    e.StoreLine();  // the marks are set while no line holds them as cells
    e.blocks.BlockBegin = static_cast<Pos>(engine::kTextStart + begin);
    e.blocks.BlockEnd = static_cast<Pos>(engine::kTextStart + end);
    e.host.ModeFlags |= engine::kModeBlockShown;
    e.GotoText(static_cast<Pos>(engine::kTextStart + cursor));
  }

  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;

 private:
  std::string dir_;
};

using bench::Seconds;

void BM_CopyBlock(benchmark::State& state) {
  Session s(40 * 1024);  // 60 KB after the copy
  for (auto _ : state) {
    s.Place(30 * 1024, 0, kBlockBytes);
    const Pos end = s.E().text.TextEnd;
    state.SetIterationTime(Seconds([&] { engine::CopyBlock(s.E()); }));
    if (s.E().text.TextEnd != end + kBlockBytes) state.SkipWithError("nothing was copied");
    engine::DeleteBlock(s.E());  // the copy is the block now
  }
}
BENCHMARK(BM_CopyBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MoveBlock(benchmark::State& state) {
  Session s(40 * 1024);  // holds 60 KB while both copies stand
  for (auto _ : state) {
    s.Place(30 * 1024, 0, kBlockBytes);
    state.SetIterationTime(Seconds([&] { engine::MoveBlock(s.E()); }));
    if (s.E().blocks.BlockBegin != engine::kTextStart + 10 * 1024) state.SkipWithError("not moved");
    s.Place(0, 10 * 1024, 30 * 1024);  // and back, untimed
    engine::MoveBlock(s.E());
  }
}
BENCHMARK(BM_MoveBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DeleteBlock(benchmark::State& state) {
  Session s(60 * 1024);
  std::vector<uint8_t> saved(kBlockBytes);
  for (auto _ : state) {
    Engine& e = s.E();
    s.Place(25 * 1024, 20 * 1024, 20 * 1024 + kBlockBytes);
    std::memcpy(saved.data(), e.T() + e.blocks.BlockBegin, kBlockBytes);
    const Pos at = e.blocks.BlockBegin;
    const Pos end = e.text.TextEnd;
    state.SetIterationTime(Seconds([&] { engine::DeleteBlock(e); }));
    if (e.text.TextEnd != end - kBlockBytes) state.SkipWithError("nothing was deleted");
    e.StoreLine();
    e.text.ReplaceRecorded(at, 0, {reinterpret_cast<const char*>(saved.data()), saved.size()});
  }
}
BENCHMARK(BM_DeleteBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadBlock(benchmark::State& state) {
  Session s(40 * 1024);
  const std::string path = s.Dir() + "/block.txt";
  std::ofstream(path, std::ios::binary) << Lines(kBlockBytes) << '\x1A';
  // The first read takes the name; later ones accept it again with Enter.
  s.backend.Type(path);
  for (auto _ : state) {
    s.Place(30 * 1024, 0, 0);
    s.backend.Keys("Enter");
    const Pos end = s.E().text.TextEnd;
    state.SetIterationTime(Seconds([&] { engine::ReadBlock(s.E()); }));
    if (s.E().text.TextEnd != end + kBlockBytes) state.SkipWithError("nothing was read");
    engine::DeleteBlock(s.E());
  }
}
BENCHMARK(BM_ReadBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
