// The headless backend: a script of input items delivered as a program asks for input,
// one key at a time like a fast typist, and facts set by the test. A program that
// waits for a key with nothing left to give fails the test instead of hanging.
#include "platform/headless/headless_backend.h"

#include <chrono>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc/own_characters.h"
#include "platform/pc/print_encoding.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::PushEvent(const InputEvent& event) {
  Item item;
  item.event = event;
  script_.push_back(item);
}

void HeadlessBackend::Push(BiosKey key) {
  InputEvent event;
  event.key = key;
  PushEvent(event);
}

void HeadlessBackend::Type(const std::string& text) {
  for (char c : text) Push(KeyForByte(static_cast<uint8_t>(c)));
}

void HeadlessBackend::Keys(const std::string& names) {
  std::istringstream words(names);
  std::string name;
  while (words >> name) Push(NamedKey(name));
}

void HeadlessBackend::Mouse(MouseButton button, int column, int row) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.button = button;
  event.column = static_cast<uint8_t>(column);
  event.row = static_cast<uint8_t>(row);
  PushEvent(event);
}

void HeadlessBackend::ScrollLockKey() {
  InputEvent event;
  event.kind = InputEvent::Kind::ScrollLockToggle;
  PushEvent(event);
}

void HeadlessBackend::Hangup() {
  InputEvent event;
  event.kind = InputEvent::Kind::Hangup;
  PushEvent(event);
}

namespace {

// The keys of UTF-8 text as a terminal's decoder makes them, each with the character it
// came from; bytes that are not UTF-8 are dropped, as the decoder drops them.
std::vector<HeadlessBackend::TextKey> Utf8Keys(const std::string& text) {
  std::vector<HeadlessBackend::TextKey> keys;
  for (size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> u = DecodeUtf8(std::string_view(text).substr(i));
    if (!u) {
      ++i;
      continue;
    }
    i += u->length;
    InputEvent key;
    if (u->code_point < 0x80) {
      key.key = KeyForByte(static_cast<uint8_t>(u->code_point));
    } else {
      key = CharacterKey(u->code_point);
    }
    keys.push_back({key, u->code_point});
  }
  return keys;
}

std::vector<HeadlessBackend::TextKey> ByteKeys(const std::string& text) {
  std::vector<HeadlessBackend::TextKey> keys;
  for (char c : text) {
    InputEvent key;
    key.key = KeyForByte(static_cast<uint8_t>(c));
    keys.push_back({key, static_cast<uint8_t>(c)});
  }
  return keys;
}

}  // namespace

void HeadlessBackend::TypeUtf8(const std::string& text) {
  for (const TextKey& key : Utf8Keys(text)) PushEvent(key.event);
}

void HeadlessBackend::Paste(const std::string& text) { PasteKeys(ByteKeys(text)); }

void HeadlessBackend::PasteUtf8(const std::string& text) { PasteKeys(Utf8Keys(text)); }

// A line end (CR, LF or CR LF) is one Enter, TAB is Tab, other control bytes are dropped.
void HeadlessBackend::PasteKeys(const std::vector<TextKey>& keys) {
  InputEvent event;
  event.kind = InputEvent::Kind::PasteBegin;
  PushEvent(event);
  bool after_cr = false;
  for (TextKey key : keys) {
    const char32_t c = key.source;
    const bool line_end = c == '\r' || (c == '\n' && !after_cr);
    after_cr = c == '\r';
    if (line_end) key.event.key = KeyForByte('\r');
    if (line_end || c == '\t' || (c >= 0x20 && c != 0x7F)) PushEvent(key.event);
  }
  event.kind = InputEvent::Kind::PasteEnd;
  PushEvent(event);
}

void HeadlessBackend::WaitIdle() {
  Item item;
  item.kind = Item::Kind::WaitIdle;
  script_.push_back(item);
}

void HeadlessBackend::Pause(unsigned milliseconds) {
  Item item;
  item.kind = Item::Kind::Pause;
  item.pause_ms = milliseconds;
  script_.push_back(item);
}

void HeadlessBackend::AdvanceClockWhenIdle(int seconds, int times) {
  advance_seconds_ = seconds;
  advance_times_ = times;
}

// Up to and including one key or mouse press (a paste comes whole), never past a
// WaitIdle mark.
void HeadlessBackend::Deliver(std::vector<InputEvent>& out) {
  bool in_paste = false;
  for (;;) {
    if (!script_.empty() && script_.front().kind == Item::Kind::Pause) {
      monotonic_ms_ += script_.front().pause_ms;
      script_.pop_front();
      continue;
    }
    if (script_.empty() || script_.front().kind != Item::Kind::Event) return;
    InputEvent event = script_.front().event;
    script_.pop_front();
    out.push_back(event);
    if (event.kind == InputEvent::Kind::PasteBegin) in_paste = true;
    if (event.kind == InputEvent::Kind::PasteEnd) in_paste = false;
    bool press = event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Mouse;
    if ((press || event.kind == InputEvent::Kind::PasteEnd) && !in_paste) return;
  }
}

void HeadlessBackend::IdleWithEmptyScript() {
  if (advance_times_ <= 0) {
    throw ScriptExhausted("the program waits for a key and the script is used up\n" +
                          ScreenDump(last_screen_));
  }
  --advance_times_;
  using namespace std::chrono;
  sys_days day = year_month_day{year{now_.year}, month{now_.month}, std::chrono::day{now_.day}};
  long long total = now_.hour * 3600LL + now_.minute * 60LL + now_.second + advance_seconds_;
  long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
  total -= days * 86400;
  day += std::chrono::days{days};
  year_month_day date{day};
  now_.year = static_cast<uint16_t>(static_cast<int>(date.year()));
  now_.month = static_cast<uint8_t>(static_cast<unsigned>(date.month()));
  now_.day = static_cast<uint8_t>(static_cast<unsigned>(date.day()));
  now_.weekday = static_cast<uint8_t>(weekday{day}.c_encoding());
  now_.hour = static_cast<uint8_t>(total / 3600);
  now_.minute = static_cast<uint8_t>(total / 60 % 60);
  now_.second = static_cast<uint8_t>(total % 60);
  now_.hundredths = 0;
}

void HeadlessBackend::WaitInput(int timeout_ms, std::vector<InputEvent>& out) {
  if (timeout_ms == 0) {
    ++polls_;
    // A poll takes no time: what comes after the user's pause waits for a sleep.
    if (script_.empty() || script_.front().kind != Item::Kind::Pause) Deliver(out);
    return;
  }
  ++idle_waits_;
  if (!script_.empty() && script_.front().kind == Item::Kind::WaitIdle) {
    script_.pop_front();
  }
  if (script_.empty()) {
    IdleWithEmptyScript();
    return;
  }
  // A wait with a deadline that comes before the user's pause ends wakes at it.
  if (timeout_ms > 0 && script_.front().kind == Item::Kind::Pause &&
      script_.front().pause_ms > static_cast<unsigned>(timeout_ms)) {
    monotonic_ms_ += timeout_ms;
    script_.front().pause_ms -= static_cast<unsigned>(timeout_ms);
    return;
  }
  Deliver(out);
}

void HeadlessBackend::Present(const ScreenImage& screen) {
  ++presents_;
  last_screen_ = screen;
}

bool HeadlessBackend::SubmitPrintJob(const PrintJob& job) {
  if (jobs_fail_) return false;
  printed_.insert(printed_.end(), job.bytes.begin(), job.bytes.end());
  const std::vector<uint8_t> utf8 = PrintJobAsUtf8(job);
  printed_utf8_.insert(printed_utf8_.end(), utf8.begin(), utf8.end());
  ++jobs_;
  return true;
}

// A program that only sleeps and tests for keys between its sleeps (a blinking
// question) waits for a key just the same: after a long stretch of it with the script
// used up, it counts as waiting, so such a test fails instead of hanging.
void HeadlessBackend::Sleep(unsigned milliseconds) {
  monotonic_ms_ += milliseconds;
  slept_ms_ += milliseconds;
  if (!script_.empty()) {
    slept_with_empty_script_ms_ = 0;
    return;
  }
  slept_with_empty_script_ms_ += milliseconds;
  if (slept_with_empty_script_ms_ >= kSleepingCountsAsWaitingMs) {
    slept_with_empty_script_ms_ = 0;
    IdleWithEmptyScript();
  }
}

void HeadlessBackend::End(const ScreenImage& screen, bool fatal, int /*message_row*/) {
  last_screen_ = screen;
  ended_ = true;
  ended_fatal_ = fatal;
}

}  // namespace platform
