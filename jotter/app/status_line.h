// Row 25 around the editor: the function-key legend, the clock and the lock-key
// indicators, and HostIdle, which the engine calls while it waits for a key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace app {

// When the clock is next read. The engine polls in a loop, so the clock is read once in
// ClockInterval + 2 calls; and since the platform sleeps between polls when idle, also
// whenever the time has moved on by a second since the last read.
struct ClockState {
  uint16_t ClockCounter = 2500;
  uint16_t ClockInterval = 2500;
  std::string LastClockText;
  long last_read_second = -1;  // second of the day of the last read

  void Reset(const platform::DateTime& now);
  // Counts one idle call; true when the clock is to be read now.
  bool Due(const platform::DateTime& now);
};

void DrawKeyLegend(platform::Pc& pc, ClockState& clock);
void DrawLockIndicators(platform::Pc& pc, uint16_t flags);
// " hh:mm " on the 24-hour clock.
std::string ClockText(const platform::DateTime& now);
std::string ClockText(platform::Pc& pc);
void HostIdle(platform::Pc& pc, ClockState& clock, uint16_t changed, uint16_t flags);

}  // namespace app
