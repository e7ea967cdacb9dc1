// Costs of the emulated PC's hot paths: a key test inside a run, a port read (which
// checks the flush interval), a full-page scroll and a screen-slot round trip.
#include <benchmark/benchmark.h>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"
#include "platform/toolkit/toolkit.h"

namespace {

void BM_EmptyKeyTest(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Pc pc(backend);
  int run = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc.KeyWaiting());
    // End each run before it would sleep; a port read is the cheapest other call.
    if (++run == platform::Pc::kIdleTests - 1) {
      run = 0;
      pc.InPort(platform::kCrtStatusPort);
    }
  }
}
BENCHMARK(BM_EmptyKeyTest);

void BM_CrtStatusRead(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Pc pc(backend);
  for (auto _ : state) benchmark::DoNotOptimize(pc.InPort(platform::kCrtStatusPort));
}
BENCHMARK(BM_CrtStatusRead);

void BM_ScrollWholePage(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Pc pc(backend);
  for (auto _ : state) pc.ScrollUp(1, 0x07, 0, 0, 24, 79);
}
BENCHMARK(BM_ScrollWholePage);

void BM_ScreenSlotRoundTrip(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Pc pc(backend);
  for (auto _ : state) {
    toolkit::SaveScreen(pc, 12);
    toolkit::RestoreScreen(pc, 12);
  }
}
BENCHMARK(BM_ScreenSlotRoundTrip);

}  // namespace
