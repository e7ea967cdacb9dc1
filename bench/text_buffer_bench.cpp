// The cost of moving the text: opening and closing one byte at the start of a 60 KB text,
// the worst case of every insertion and deletion.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr size_t kTextBytes = 60 * 1024;

struct SixtyKilobytes {
  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;

  SixtyKilobytes() {
    static const uint8_t no_exit_keys[] = {0};
    engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, 3, ".QVN", no_exit_keys, {});
    const std::string path = "/tmp/qv_text_buffer_bench.txt";
    {
      std::string text;
      while (text.size() < kTextBytes)
        text += "a line of the benchmark text, sixty bytes long....\r\n";
      text.resize(kTextBytes);
      std::ofstream(path, std::ios::binary) << text;
    }
    engine::EditorLoadFile(record, path);
    engine::EditorReset(record);
    std::remove(path.c_str());
    // The engine as an edit call holds it: the text, CR LF, TextEnd on the LF.
    engine::Engine& e = *record.BufferBlock;
    e.text.TextEnd = static_cast<engine::Pos>(engine::kTextStart + record.TextLength);
    e.text.TextLimit = static_cast<engine::Pos>(engine::kTextStart + record.TextCapacity);
    e.At(e.text.TextEnd) = engine::kCR;
    e.At(e.text.TextEnd + 1) = engine::kLF;
    ++e.text.TextEnd;
  }
};

void BM_OneByteChangeAtStart(benchmark::State& state) {
  SixtyKilobytes fixture;
  engine::Engine& e = *fixture.record.BufferBlock;
  bool open = true;
  for (auto _ : state) {
    // Alternate so that the text keeps its size; each iteration moves the whole text.
    e.text.ReplaceRecorded(engine::kTextStart, open ? 0 : 1, open ? "x" : "");
    open = !open;
    benchmark::DoNotOptimize(e.text.TextEnd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTextBytes);
}
BENCHMARK(BM_OneByteChangeAtStart)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
