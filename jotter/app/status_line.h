// Row 25 around the editor: the function-key legend, the clock and the lock-key
// indicators, the " Saved " notice, and HostIdle, which the engine calls while it waits
// for a key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// When the clock is next read. The engine polls in a loop, so the clock is read once in
// ClockInterval + 2 calls; and since the platform sleeps between polls when idle (a run
// of polls at most once a second), also when the time, looked at every
// kTimeCheckCalls calls, has moved on by a second since the last read.
struct ClockState {
  static constexpr uint16_t kTimeCheckCalls = 64;

  uint16_t ClockCounter = 2500;
  uint16_t ClockInterval = 2500;
  std::string LastClockText;
  long last_read_second = -1;  // second of the day of the last read
  uint16_t calls_to_time_check = 0;

  void Reset(const platform::DateTime& now);
  // Counts one idle call when it has nothing to look at, which is most of them: a run of
  // idle calls between a key and the wait for the next should cost next to nothing.
  // False when the call is for Due.
  bool CountQuietCall() {
    if (calls_to_time_check == 0 || ClockCounter > ClockInterval) return false;
    --calls_to_time_check;
    ++ClockCounter;
    return true;
  }
  // Counts one idle call; gives the time when the clock is to be shown now.
  std::optional<platform::DateTime> Due(const std::function<platform::DateTime()>& now);
};

void DrawKeyLegend(platform::Pc& pc, ClockState& clock);
void DrawLockIndicators(platform::Pc& pc, uint16_t flags);
// " hh:mm " on the 24-hour clock.
std::string ClockText(const platform::DateTime& now);
std::string ClockText(platform::Pc& pc);
// The legend and the lock indicators again, over a message that was shown there.
void RedrawStatusRow(platform::Pc& pc, ClockState& clock);
void HostIdle(platform::Pc& pc, ClockState& clock, uint16_t changed, uint16_t flags);

// " Saved " on row 25, over the legend's first item, until the next key.
class SavedNotice {
 public:
  void Show(platform::Pc& pc, engine::EditorControl& record);
  // Called while the engine waits for a key: the legend comes back once a key was read.
  void TakeDownAfterKey(platform::Pc& pc, ClockState& clock);

 private:
  bool shown_ = false;
  unsigned long long keys_when_shown_ = 0;  // the PC's count of keys read when it was shown
};

}  // namespace app
