// Saving a 60 KB text as F2 does, in a scratch directory on the disk that holds /tmp:
// through a new file renamed over the old one, and rewritten in place (the notes file
// has a second hard link).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jotter/engine/editor.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr size_t kTextBytes = 60 * 1024;
constexpr uint8_t kExitKeys[] = {2, 0x00, 0x44, 0};

std::string SixtyKilobytes() {
  std::string text;
  while (text.size() + 40 <= kTextBytes) text += "A line of notes, some forty bytes long\r\n";
  return text;
}

void BM_Save(benchmark::State& state) {
  const bool hard_linked = state.range(0) != 0;
  char pattern[] = "/tmp/qv_save_bench_XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::string notes = (dir / "notes.QVN").string();
  std::ofstream(notes, std::ios::binary) << SixtyKilobytes();
  if (hard_linked) std::filesystem::create_hard_link(notes, dir / "other.QVN");
  platform::HeadlessBackend backend;
  platform::Pc pc(backend);
  engine::EditorControl record;
  engine::EditorInit(pc, record, 0xFFE0, 10, 6, 70, 16, true, 3, ".QVN", kExitKeys, nullptr);
  engine::EditorLoadFile(record, notes);
  engine::EditorReset(record);
  for (auto _ : state) {
    if (engine::EditorSaveFile(record, false) != engine::kSaveDone) state.SkipWithError("failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save)
    ->ArgName("in_place")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
