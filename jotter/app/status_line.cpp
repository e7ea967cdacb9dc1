// The legend, clock and lock indicators of row 25, the " Saved " notice, and the engine's
// idle hook.
#include "jotter/app/status_line.h"

#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

constexpr int kStatusRow = 25;
constexpr int kClockColumn = 65;
constexpr int kLocksColumn = 72;
constexpr uint8_t kForeground = 0, kBackground = 7;
constexpr uint8_t kLockBits = platform::kCapsLock | platform::kNumLock | platform::kScrollLock;
constexpr char kSavedText[] = "\xFF\x04 Saved  ";  // over the legend's first item
constexpr char kKeyLegend[] = " F1-Help F2-Save F3-Print F5-Resize F9-Abandon F10-Save & Exit  ";

long SecondOfDay(const platform::DateTime& now) {
  return now.hour * 3600L + now.minute * 60L + now.second;
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

void ClockState::Reset(const platform::DateTime& now) {
  ClockInterval = 2500;
  // Equal to the interval, not above it: the first idle call lifts this to 2501 and the second
  // reads the clock.
  ClockCounter = 2500;
  // Empty text matches no clock text, so the next read is drawn even within the same minute.
  LastClockText.clear();
  last_read_second = SecondOfDay(now);
  calls_to_time_check = kTimeCheckCalls;
}

std::optional<platform::DateTime> ClockState::Due(const std::function<platform::DateTime()>& now) {
  // HostIdle has already tried this; a false result changes nothing, so the call is not counted
  // twice.
  if (CountQuietCall()) return std::nullopt;
  std::optional<platform::DateTime> time;
  if (calls_to_time_check == 0) {
    calls_to_time_check = kTimeCheckCalls;
    time = now();
  }
  // The refill above keeps this from going below zero; the refilling call counts too, leaving 63.
  --calls_to_time_check;
  // Testing for a different second, not a later one, also catches midnight, when 86399 becomes 0.
  if (ClockCounter > ClockInterval || (time && SecondOfDay(*time) != last_read_second)) {
    if (!time) time = now();
    ClockCounter = 0;
    last_read_second = SecondOfDay(*time);
    return time;
  }
  ++ClockCounter;
  return std::nullopt;
}

void DrawKeyLegend(platform::Pc& pc, ClockState& clock) {
  toolkit::WriteString(pc, 1, kStatusRow, kForeground, kBackground, kKeyLegend);
  clock.Reset(pc.Now());
}

void DrawLockIndicators(platform::Pc& pc, uint16_t flags) {
  std::string text = flags & platform::kCapsLock ? "CL" : "  ";
  text += flags & platform::kNumLock ? " NL" : "   ";
  // Blanks of equal width overwrite an indicator that has gone off.
  text += flags & platform::kScrollLock ? " SL " : "    ";
  toolkit::WriteString(pc, kLocksColumn, kStatusRow, kForeground, kBackground, text);
}

void RedrawStatusRow(platform::Pc& pc, ClockState& clock) {
  DrawKeyLegend(pc, clock);
  DrawLockIndicators(pc, pc.ShiftState() & kLockBits);
}

std::string ClockText(const platform::DateTime& now) {
  return " " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + " ";
}

std::string ClockText(platform::Pc& pc) { return ClockText(pc.Now()); }

void HostIdle(platform::Pc& pc, ClockState& clock, uint16_t changed, uint16_t flags) {
  if (!clock.CountQuietCall()) {
    if (const auto now = clock.Due([&pc] { return pc.Now(); })) {
      const std::string text = ClockText(*now);
      if (text != clock.LastClockText) {
        toolkit::WriteString(pc, kClockColumn, kStatusRow, kForeground, kBackground, text);
        clock.LastClockText = text;
      }
    }
  }
  // Stands outside the clock test so that a lock change shows even on a quiet call.
  if (changed == 1) DrawLockIndicators(pc, flags);
}

void SavedNotice::Show(platform::Pc& pc, engine::EditorControl& record) {
  engine::EditorWriteAt(record, 1, kStatusRow, kSavedText);
  shown_ = true;
  keys_when_shown_ = pc.KeysRead();
}

// A key that was read since is the next key: the engine asks for a key again only after
// it handled that one, so the legend is back before the screen is shown waiting. A key
// only waiting is not enough, since the wait for it may end without another idle call.
void SavedNotice::TakeDownAfterKey(platform::Pc& pc, ClockState& clock) {
  if (!shown_ || pc.KeysRead() == keys_when_shown_) return;
  shown_ = false;
  RedrawStatusRow(pc, clock);
}

}  // namespace app
