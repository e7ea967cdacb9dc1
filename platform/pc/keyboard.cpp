// The BIOS keyboard: the key buffer, the shift state with its lock toggles, mouse
// presses for the toolkit, pastes and hang-ups. Key tests never spin: a long run of
// empty tests ends in a sleep until input or the next step of the clock the program shows.
#include <algorithm>
#include <climits>

#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr uint8_t kHardwareLocks = kCapsLock | kNumLock;
// How long a paste that is still arriving may go quiet before the program is let wait.
constexpr int kPasteGapMs = 100;
}  // namespace

void Pc::Pump(int timeout_ms) {
  std::vector<InputEvent> events;
  backend_.WaitInput(timeout_ms, events);
  bool hangup = false;
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        if (paste_open_ && paste_dropped_) break;
        keys_.push_back(BufferedKey{event.key, paste_open_, event.character});
        if (paste_open_) ++paste_keys_;
        break;
      case InputEvent::Kind::Mouse:
        mouse_.push_back(event);
        break;
      case InputEvent::Kind::ScrollLockToggle:
        shift_state_ ^= kScrollLock;
        break;
      case InputEvent::Kind::Resize:
        break;  // the backend shows everything anew by itself
      case InputEvent::Kind::Hangup:
        hangup = true;
        break;
      case InputEvent::Kind::PasteBegin:
        paste_open_ = true;
        break;
      case InputEvent::Kind::PasteEnd:
        paste_open_ = false;
        paste_dropped_ = false;
        break;
    }
  }
  UpdatePasteState();
  if (hangup) RaiseHangup();
}

void Pc::UpdatePasteState() {
  const bool was = in_paste_;
  in_paste_ = paste_open_ || paste_keys_ > 0;
  // The paste's screen goes out in one piece when the program next waits: its end
  // counts as a flush, so the redraw after it is not sent half done.
  if (was && !in_paste_) {
    last_flush_ms_ = backend_.MonotonicMs();
    dirty_ = true;
  }
}

bool Pc::AwaitPasteRest() {
  if (hung_up_) RaiseHangup();
  if (keys_.empty() && paste_open_) Pump(kPasteGapMs);
  return !keys_.empty();
}

void Pc::DiscardPaste() {
  std::erase_if(keys_, [](const BufferedKey& k) { return k.pasted; });
  paste_keys_ = 0;
  if (paste_open_) paste_dropped_ = true;
  UpdatePasteState();
}

// The handler gets one chance to save the user's work; every later wait for a key
// fails at once, since nobody is there to type.
void Pc::RaiseHangup() {
  if (!hung_up_) {
    hung_up_ = true;
    if (hangup_handler_ != nullptr) hangup_handler_(hangup_context_);
  }
  throw platform::Hangup{};
}

void Pc::SetHangupHandler(void (*handler)(void*), void* context) {
  hangup_handler_ = handler;
  hangup_context_ = context;
}

void Pc::SetClockStep(int seconds) { clock_step_seconds_ = std::clamp(seconds, 1, 60); }

int Pc::MillisecondsToNextClockStep() {
  const DateTime now = backend_.Now();
  const int seconds_left = clock_step_seconds_ - 1 - now.second % clock_step_seconds_;
  int ms = seconds_left * 1000 + (100 - now.hundredths) * 10;
  return ms > 0 ? ms : 1;
}

int Pc::SleepLimit(int longest_ms) {
  if (!idle_task_) return longest_ms;
  const long long deadline = idle_task_();
  if (deadline == kNoDeadline) return longest_ms;
  const long long left = std::max(1LL, deadline - backend_.MonotonicMs());
  return longest_ms < 0 ? static_cast<int>(std::min<long long>(left, INT_MAX))
                        : static_cast<int>(std::min<long long>(left, longest_ms));
}

bool Pc::KeyWaiting(BiosKey* key) { return TestForKey(key, kIdleTests); }

bool Pc::KeyWaitingWhileIdle() { return TestForKey(nullptr, kWaitLoopTests); }

bool Pc::TestForKey(BiosKey* key, int idle_tests) {
  if (hung_up_) RaiseHangup();
  if (keys_.empty()) {
    if (empty_tests_ == 0) {
      if (dirty_) MaybeDeferredFlush();
      Pump(0);
    } else if (empty_tests_ >= idle_tests - 1) {
      // The program waits for a key: show it everything, then sleep.
      BeginWait();
      empty_tests_ = 0;
      Pump(SleepLimit(MillisecondsToNextClockStep()));
      if (keys_.empty()) return false;
    }
  }
  if (keys_.empty()) {
    ++empty_tests_;
    return false;
  }
  empty_tests_ = 0;
  if (key != nullptr) *key = keys_.front().key;
  return true;
}

void Pc::TakeKeyFromBuffer() {
  last_key_pasted_ = keys_.front().pasted;
  last_key_character_ = keys_.front().character;
  if (last_key_pasted_) --paste_keys_;
  keys_.pop_front();
  ++keys_read_;
  UpdatePasteState();
}

BiosKey Pc::ReadKey() {
  if (hung_up_) RaiseHangup();
  Touch();
  if (keys_.empty()) Pump(0);
  while (keys_.empty()) {
    BeginWait();
    Pump(SleepLimit(-1));
  }
  BiosKey key = keys_.front().key;
  TakeKeyFromBuffer();
  return key;
}

uint8_t Pc::ShiftState() {
  return static_cast<uint8_t>((shift_state_ & ~kHardwareLocks) |
                              (backend_.HardwareLocks() & kHardwareLocks));
}

void Pc::SetShiftState(uint8_t value) {
  Touch();
  shift_state_ = value;
}

bool Pc::TakeMouse(InputEvent* event) {
  if (mouse_.empty()) return false;
  if (event != nullptr) *event = mouse_.front();
  mouse_.pop_front();
  return true;
}

void Pc::WantMouse(bool on) { backend_.WantMouse(on); }

void Pc::PushFront(BiosKey key, char32_t character) {
  Touch();
  keys_.push_front(BufferedKey{key, false, character});
}

}  // namespace platform
