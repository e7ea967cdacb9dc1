// Loading and saving a 60 KB notes file in each format, in a scratch directory on the
// disk that holds /tmp: a DOS file (read and written as it is) beside a UTF-8 file with
// LF line ends and characters the code page lacks (converted both ways). The save is of
// a modified text, so it converts; and the detection and conversions alone, without the
// disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jotter/engine/editor.h"
#include "jotter/engine/text_format.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace {

constexpr size_t kFileBytes = 60 * 1024;
constexpr uint8_t kExitKeys[] = {2, 0x00, 0x44, 0};

// 60 KB of one line repeated.
std::string Repeated(const std::string& line) {
  std::string text;
  while (text.size() + line.size() <= kFileBytes) text += line;
  return text;
}

std::string DosFile() { return Repeated("A line of notes, some forty bytes long\r\n"); }
// Accented letters, curly quotes and a dash: 12 of its 40 characters are not ASCII.
std::string Utf8File() {
  return Repeated(
      "Caf\u00e9 \u2013 \u201cquoted\u201d, na\u00efve \u00e9t\u00e9 r\u00e9sum\u00e9\n");
}

std::string FileOf(int64_t kind) { return kind == 0 ? DosFile() : Utf8File(); }

class Notes {
 public:
  explicit Notes(const std::string& bytes) {
    char pattern[] = "/tmp/qv_format_bench_XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = (dir_ / "notes.txt").string();
    std::ofstream(path_, std::ios::binary) << bytes;
    engine::EditorInit(pc_, record_, 0xFFE0, 10, 6, 70, 16, true, 3, ".QVN", kExitKeys, nullptr);
  }
  ~Notes() { std::filesystem::remove_all(dir_); }
  int Load() { return engine::EditorLoadFile(record_, path_); }
  engine::EditorControl& record() { return record_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
  platform::HeadlessBackend backend_;
  platform::Pc pc_{backend_};
  engine::EditorControl record_;
};

void BM_Load(benchmark::State& state) {
  Notes notes(FileOf(state.range(0)));
  for (auto _ : state) {
    if (notes.Load() != engine::kLoadDone) state.SkipWithError("load failed");
  }
}

void BM_SaveEdited(benchmark::State& state) {
  Notes notes(FileOf(state.range(0)));
  notes.Load();
  engine::EditorReset(notes.record());
  for (auto _ : state) {
    notes.record().EditFlags |= engine::kEditModified;
    if (engine::EditorSaveFile(notes.record(), false) != engine::kSaveDone) {
      state.SkipWithError("save failed");
    }
  }
}

void BM_Detect(benchmark::State& state) {
  const std::string file = FileOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::DetectFormat(file, false));
}

void BM_ConvertBothWays(benchmark::State& state) {
  const std::string file = FileOf(state.range(0));
  const engine::TextFormat format = engine::DetectFormat(file, false);
  for (auto _ : state) {
    const engine::EngineForm form = engine::ToEngineForm(file, format);
    benchmark::DoNotOptimize(engine::ToFileForm(form.text, form.placeholders, format));
  }
}

// Argument: 0 the DOS file, 1 the UTF-8 file with LF.
#define FORMAT_BENCHMARK(name)        \
  BENCHMARK(name)                     \
      ->ArgName("utf8_lf")            \
      ->Arg(0)                        \
      ->Arg(1)                        \
      ->Unit(benchmark::kMicrosecond) \
      ->Repetitions(9)                \
      ->ReportAggregatesOnly(true)

FORMAT_BENCHMARK(BM_Load);
FORMAT_BENCHMARK(BM_SaveEdited);
FORMAT_BENCHMARK(BM_Detect);
FORMAT_BENCHMARK(BM_ConvertBothWays);

}  // namespace
