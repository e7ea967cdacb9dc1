// The terminal backend's flush-interval clock: cheap to read, never ahead of the time,
// at most a coarse tick behind it (two on a loaded machine), and exact right after a Present, when
// the PC starts timing its next flush. No terminal is needed: a blank screen is not shown.
#include <gtest/gtest.h>
#include <time.h>

#include <array>

#include "platform/terminal/terminal_backend.h"

namespace platform {
namespace {

long long PreciseMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

TEST(TerminalClock, NeverAheadAtMostATickBehindAndExactAfterAPresent) {
  timespec resolution{};
  clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
  const long long tick_ms = resolution.tv_sec * 1000LL + resolution.tv_nsec / 1000000 + 1;
  TerminalBackend backend;
  const long long end = PreciseMs() + 3 * tick_ms + 5;
  for (long long now = PreciseMs(); now < end; now = PreciseMs()) {
    const long long before = PreciseMs();
    const long long value = backend.MonotonicMs();
    ASSERT_LE(value, PreciseMs());
    // A timer interrupt that comes late on a loaded virtual machine can hold the coarse
    // clock back by a second tick; more would make flush intervals visibly long.
    ASSERT_LE(before - value, 2 * tick_ms);
  }

  std::array<uint8_t, 4000> cells{};
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  ScreenImage blank;
  blank.cells = cells.data();
  for (int i = 0; i < 20; ++i) {
    timespec pause{0, 300000};
    nanosleep(&pause, nullptr);
    const long long before = PreciseMs();
    backend.Present(blank);
    EXPECT_GE(backend.MonotonicMs(), before) << "a flush interval would be cut short";
  }
}

}  // namespace
}  // namespace platform
