// The byte grammar of terminal input. Escape sequences are read by their general form
// (CSI parameters, intermediates and a final byte; SS3 and a final byte), so a sequence
// that means nothing here is still recognised whole and swallowed, never typed. So are
// the strings a terminal sends (ESC ] ... BEL or ST; ESC P, X, ^ or _ ... ST): what goes
// past the length kept is swallowed up to the string's end as it arrives.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/pc/own_characters.h"
#include "platform/terminal/control_bytes.h"
#include "platform/terminal/key_codes.h"

namespace platform::terminal {

namespace {

constexpr size_t kMaxSequence = 64;  // longer is garbage, not a key: the rest is swallowed
constexpr size_t kMaxString = 512;   // of a string, kept before the rest is swallowed
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kScanOpenBracket = 0x1A, kScanO = 0x18;
constexpr int kPasteBegin = 200, kPasteEnd = 201, kModifyOtherKeys = 27;
constexpr int kMouseMotion = 32, kMouseWheel = 64, kMouseRelease = 3, kMouseRight = 2;

using Kind = InputEvent::Kind;

InputEvent KeyEvent(BiosKey key) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = key;
  return e;
}

InputEvent KindEvent(Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// OSC, DCS, SOS, PM and APC: ESC and one of these begins a string.
bool IsStringIntroducer(uint8_t b) {
  return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

bool IsParameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Numbers separated by ';'; a ':' starts sub-parameters, which are ignored.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers{0};
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1 << 20);
    }
  }
  return numbers;
}

int ModifierBits(const std::vector<int>& numbers, size_t index) {
  if (numbers.size() <= index || numbers[index] < 1) return 0;
  return (numbers[index] - 1) & (kShift | kAlt | kCtrl);
}

std::optional<NamedKey> FinalKey(uint8_t final) {
  switch (final) {
    case 'A':
      return NamedKey::Up;
    case 'B':
      return NamedKey::Down;
    case 'C':
      return NamedKey::Right;
    case 'D':
      return NamedKey::Left;
    case 'H':
      return NamedKey::Home;
    case 'F':
      return NamedKey::End;
    case 'E':
    case 'G':
      return NamedKey::Centre;
    case 'P':
      return NamedKey::F1;
    case 'Q':
      return NamedKey::F2;
    case 'R':
      return NamedKey::F3;
    case 'S':
      return NamedKey::F4;
    default:
      return std::nullopt;
  }
}

std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::Home;
    case 2:
      return NamedKey::Insert;
    case 3:
      return NamedKey::Delete;
    case 4:
    case 8:
      return NamedKey::End;
    case 5:
      return NamedKey::PageUp;
    case 6:
      return NamedKey::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F6) + number - 17);
    case 23:
      return NamedKey::F11;
    case 24:
      return NamedKey::F12;
    default:
      return std::nullopt;
  }
}

// The keypad in application mode, with Num Lock on: ESC O and a final byte.
std::optional<BiosKey> KeypadKey(uint8_t final) {
  static constexpr uint8_t kDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                             0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (final >= 'p' && final <= 'y') {
    return BiosKey{static_cast<uint8_t>('0' + final - 'p'), kDigitScan[final - 'p']};
  }
  switch (final) {
    case 'M':
      return BiosKey{0x0D, 0x1C};
    case 'n':
      return BiosKey{'.', 0x53};
    case 'j':
      return BiosKey{'*', 0x37};
    case 'm':
      return BiosKey{'-', 0x4A};
    case 'k':
      return BiosKey{'+', 0x4E};
    case 'o':
      return BiosKey{'/', 0x35};
    case 'l':
      return BiosKey{',', 0x33};
    case 'X':
      return BiosKey{'=', 0x0D};
    default:
      return std::nullopt;
  }
}

// A named key, or plain F12 as the emulated Scroll Lock key.
InputEvent NamedEvent(NamedKey key, int modifiers) {
  std::optional<BiosKey> pair = NamedKeyPair(key, modifiers);
  return pair ? KeyEvent(*pair) : KindEvent(Kind::ScrollLockToggle);
}

// A mouse press at a 1-based cell; none for releases, motion, the wheel, the middle
// button and cells off the emulated screen.
std::optional<InputEvent> MouseEvent(int buttons, int column, int row, bool press) {
  if (!press || (buttons & (kMouseMotion | kMouseWheel)) != 0) return std::nullopt;
  int button = buttons & 3;
  if (button != 0 && button != kMouseRight) return std::nullopt;
  if (column < 1 || row < 1 || column > ScreenImage::kColumns || row > ScreenImage::kRows) {
    return std::nullopt;
  }
  InputEvent e;
  e.kind = Kind::Mouse;
  e.button = button == 0 ? MouseButton::Left : MouseButton::Right;
  e.column = static_cast<uint8_t>(column - 1);
  e.row = static_cast<uint8_t>(row - 1);
  return e;
}

}  // namespace

KeyDecoder::Step KeyDecoder::Swallowing(size_t length, Swallow rest) {
  Step step;
  step.length = length;
  step.rest = rest;
  return step;
}

void KeyDecoder::AddSequence(const std::string& bytes, const InputEvent& event) {
  if (bytes.size() >= 2 && bytes[0] == kEscByte) extra_[bytes] = event;
}

void KeyDecoder::Feed(std::string_view bytes, long long now_ms, std::vector<InputEvent>& out) {
  // What waited past its time is resolved before new bytes can join it.
  Expire(now_ms, out);
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  Drain(out, false);
}

void KeyDecoder::Expire(long long now_ms, std::vector<InputEvent>& out) {
  if (SequenceWaitMs(now_ms) == 0) Drain(out, true);
  EndStalePaste(now_ms, out);
}

// A paste whose end mark never came (a terminal that lost it) must not take every key
// after it as pasted text: after a second without a byte it is over.
void KeyDecoder::EndStalePaste(long long now_ms, std::vector<InputEvent>& out) {
  if (!in_paste_ || now_ms - last_byte_ms_ < kPasteTimeoutMs) return;
  Emit(Step{1, true, KindEvent(Kind::PasteEnd)}, out);
}

int KeyDecoder::SequenceWaitMs(long long now_ms) const {
  if (pending_.empty() && swallow_ == Swallow::None) return -1;
  const bool esc_prefix =
      pending_.size() == 1 || (pending_.size() == 2 && (pending_[1] == '[' || pending_[1] == 'O' ||
                                                        IsStringIntroducer(Byte(pending_, 1))));
  const bool escape = !pending_.empty() && pending_[0] == kEscByte && swallow_ == Swallow::None;
  const long long wait = escape && esc_prefix ? kEscapeDelayMs : kSequenceTimeoutMs;
  return static_cast<int>(std::clamp(last_byte_ms_ + wait - now_ms, 0LL, wait));
}

int KeyDecoder::MsUntilDeadline(long long now_ms) const {
  int wait = SequenceWaitMs(now_ms);
  if (in_paste_) {
    const int paste = static_cast<int>(
        std::clamp(last_byte_ms_ + kPasteTimeoutMs - now_ms, 0LL, 1LL * kPasteTimeoutMs));
    wait = wait < 0 ? paste : std::min(wait, paste);
  }
  return wait;
}

// The rest of a sequence too long to keep; true once it ended, false when every byte
// there is has gone (an ESC at the end waits: it may begin the ST).
bool KeyDecoder::SwallowRest() {
  size_t i = 0;
  for (; i < pending_.size(); ++i) {
    const uint8_t b = Byte(pending_, i);
    size_t end = std::string::npos;  // how much goes when the sequence ends here
    if (swallow_ == Swallow::Csi) {
      if (IsParameter(b) || IsIntermediate(b)) continue;
      end = IsFinal(b) ? i + 1 : i;  // a byte that is neither is read anew
    } else if (b == kBel && swallow_ == Swallow::Osc) {
      end = i + 1;
    } else if (b == kEscByte) {
      if (i + 1 == pending_.size()) break;
      end = pending_[i + 1] == '\\' ? i + 2 : i;  // else a new sequence begins there
    } else {
      continue;
    }
    pending_.erase(0, end);
    swallow_ = Swallow::None;
    return true;
  }
  pending_.erase(0, i);
  return false;
}

void KeyDecoder::Drain(std::vector<InputEvent>& out, bool expired) {
  for (;;) {
    if (swallow_ != Swallow::None && !SwallowRest()) {
      if (!expired) return;
      pending_.clear();  // it stopped coming: whatever it was is over
      swallow_ = Swallow::None;
    }
    if (pending_.empty()) return;
    std::string_view s = pending_;
    Step step = Next(s);
    if (step.length == 0) {
      if (!expired) return;
      step = Expired(s);
    }
    uint8_t first = Byte(s, 0);
    pending_.erase(0, step.length);
    swallow_ = step.rest;
    if (!in_paste_) {
      Emit(step, out);
      continue;
    }
    // Inside a paste: text only. Line ends become Enter and tabs Tab; other control
    // bytes and escape sequences would run commands, so they are dropped.
    bool after_cr = paste_after_cr_;
    paste_after_cr_ = first == '\r';
    if (step.has_event && step.event.kind == Kind::PasteEnd) {
      Emit(step, out);
    } else if (first == '\r' || (first == '\n' && !after_cr)) {
      out.push_back(KeyEvent(*ByteKey('\r')));
    } else if (first == '\t') {
      out.push_back(KeyEvent(*ByteKey('\t')));
    } else if (first >= 0x20 && first != 0x7F && step.has_event) {
      out.push_back(step.event);
    }
  }
}

void KeyDecoder::Emit(const Step& step, std::vector<InputEvent>& out) {
  if (!step.has_event) return;
  switch (step.event.kind) {
    case Kind::PasteBegin:
      if (in_paste_) return;
      in_paste_ = true;
      paste_after_cr_ = false;
      break;
    case Kind::PasteEnd:
      if (!in_paste_) return;
      in_paste_ = false;
      break;
    default:
      break;
  }
  out.push_back(step.event);
}

KeyDecoder::Step KeyDecoder::Next(std::string_view s) const {
  uint8_t first = Byte(s, 0);
  if (first == kEscByte) return NextEscape(s);
  if (first >= 0x80) return NextUtf8(s);
  return Step{1, true, KeyEvent(*ByteKey(first))};
}

KeyDecoder::Step KeyDecoder::NextEscape(std::string_view s) const {
  if (s.size() < 2) return Step{};
  uint8_t second = Byte(s, 1);
  if (second == '[') return NextCsi(s);
  if (second == 'O') return NextSs3(s);
  if (IsStringIntroducer(second)) return NextString(s);
  std::optional<BiosKey> alt = AltKey(second);
  if (second == kEscByte || !alt) return Step{1, true, KeyEvent(*ByteKey(kEscByte))};
  return Step{2, true, KeyEvent(*alt)};
}

KeyDecoder::Step KeyDecoder::NextCsi(std::string_view s) const {
  if (s.size() < 3) return Step{};
  if (s[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
    if (s.size() < 4) return Step{};
    uint8_t key = Byte(s, 3);
    if (key >= 'A' && key <= 'E') {
      auto f = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + key - 'A');
      return Step{4, true, NamedEvent(f, 0)};
    }
    return Step{4};
  }
  if (s[2] == 'M') {  // X10 mouse report: three raw bytes follow
    if (s.size() < 6) return Step{};
    int buttons = Byte(s, 3) - 32;
    std::optional<InputEvent> mouse =
        MouseEvent(buttons, Byte(s, 4) - 32, Byte(s, 5) - 32, (buttons & 3) != kMouseRelease);
    return mouse ? Step{6, true, *mouse} : Step{6};
  }
  size_t i = 2;
  while (i < s.size() && IsParameter(Byte(s, i))) ++i;
  size_t parameters_end = i;
  while (i < s.size() && IsIntermediate(Byte(s, i))) ++i;
  // Some terminals end a key with an intermediate byte (rxvt's ESC [ 7 $).
  if (i > parameters_end) {
    if (auto it = extra_.find(s.substr(0, i)); it != extra_.end()) {
      return Step{i, true, it->second};
    }
  }
  if (i == s.size()) return i >= kMaxSequence ? Swallowing(i, Swallow::Csi) : Step{};
  if (!IsFinal(Byte(s, i))) return Step{i};  // broken off: drop it, read the byte anew
  size_t length = i + 1;
  if (auto it = extra_.find(s.substr(0, length)); it != extra_.end()) {
    return Step{length, true, it->second};
  }
  std::string_view parameters = s.substr(2, parameters_end - 2);
  uint8_t final = Byte(s, i);
  if (parameters_end != i) return Step{length};  // intermediates: nothing we know
  if (!parameters.empty() && parameters[0] == '<') {
    if (final != 'M' && final != 'm') return Step{length};
    std::vector<int> n = Numbers(parameters.substr(1));
    if (n.size() < 3) return Step{length};
    std::optional<InputEvent> mouse = MouseEvent(n[0], n[1], n[2], final == 'M');
    return mouse ? Step{length, true, *mouse} : Step{length};
  }
  if (!parameters.empty() && !(parameters[0] >= '0' && parameters[0] <= ';')) {
    return Step{length};  // private replies (ESC [ ? ...) are not keys
  }
  std::vector<int> n = Numbers(parameters);
  if (final == '~') {
    if (n[0] == kPasteBegin) return Step{length, true, KindEvent(Kind::PasteBegin)};
    if (n[0] == kPasteEnd) return Step{length, true, KindEvent(Kind::PasteEnd)};
    if (n[0] == kModifyOtherKeys && n.size() >= 3) {
      std::optional<BiosKey> key = ModifiedCharKey(static_cast<uint32_t>(n[2]), ModifierBits(n, 1));
      return key ? Step{length, true, KeyEvent(*key)} : Step{length};
    }
    std::optional<NamedKey> key = TildeKey(n[0]);
    return key ? Step{length, true, NamedEvent(*key, ModifierBits(n, 1))} : Step{length};
  }
  if (final == 'u') {
    std::optional<BiosKey> key = ModifiedCharKey(static_cast<uint32_t>(n[0]), ModifierBits(n, 1));
    return key ? Step{length, true, KeyEvent(*key)} : Step{length};
  }
  if (final == 'Z') return Step{length, true, KeyEvent(BiosKey{0, 0x0F})};
  if (std::optional<NamedKey> key = FinalKey(final)) {
    return Step{length, true, NamedEvent(*key, ModifierBits(n, 1))};
  }
  return Step{length};
}

KeyDecoder::Step KeyDecoder::NextSs3(std::string_view s) const {
  if (s.size() < 3) return Step{};
  size_t i = 2;
  while (i < s.size() && IsParameter(Byte(s, i))) ++i;
  if (i == s.size()) return i >= kMaxSequence ? Swallowing(i, Swallow::Csi) : Step{};
  if (!IsFinal(Byte(s, i))) {
    if (i == 2) return Step{2, true, KeyEvent(BiosKey{0, kScanO})};  // Alt-O, then the byte
    return Step{i};
  }
  size_t length = i + 1;
  if (auto it = extra_.find(s.substr(0, length)); it != extra_.end()) {
    return Step{length, true, it->second};
  }
  uint8_t final = Byte(s, i);
  std::vector<int> n = Numbers(s.substr(2, i - 2));
  int modifiers = ModifierBits(n, n.size() - 1);
  if (std::optional<NamedKey> key = FinalKey(final)) {
    return Step{length, true, NamedEvent(*key, modifiers)};
  }
  if (std::optional<BiosKey> key = KeypadKey(final)) return Step{length, true, KeyEvent(*key)};
  return Step{length};
}

// A string ends at ST, an OSC also at BEL; an ESC that does not begin the ST ends it
// too and is read anew (a string cut off by a new sequence).
KeyDecoder::Step KeyDecoder::NextString(std::string_view s) const {
  const bool osc = s[1] == ']';
  const Swallow rest = osc ? Swallow::Osc : Swallow::String;
  if (s.size() == 2) return Step{};  // alone, it is an Alt key once the delay is over
  for (size_t i = 2; i < s.size(); ++i) {
    const uint8_t b = Byte(s, i);
    if (osc && b == kBel) return Step{i + 1};
    if (b != kEscByte) continue;
    if (i + 1 < s.size()) return Step{s[i + 1] == '\\' ? i + 2 : i};
    return s.size() >= kMaxString ? Swallowing(i, rest) : Step{};
  }
  return s.size() >= kMaxString ? Swallowing(s.size(), rest) : Step{};
}

KeyDecoder::Step KeyDecoder::NextUtf8(std::string_view s) const {
  uint8_t lead = Byte(s, 0);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return Step{1};
  char32_t code_point = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return Step{};
    uint8_t b = Byte(s, i);
    bool valid = (b & 0xC0) == 0x80;
    // The second byte also rules out overlong forms, surrogates and code points past
    // U+10FFFF.
    if (i == 1) {
      valid = valid && !(lead == 0xE0 && b < 0xA0) && !(lead == 0xED && b >= 0xA0) &&
              !(lead == 0xF0 && b < 0x90) && !(lead == 0xF4 && b >= 0x90);
    }
    if (!valid) return Step{i};
    code_point = (code_point << 6) | (b & 0x3F);
  }
  return Step{length, true, CharacterKey(code_point)};
}

KeyDecoder::Step KeyDecoder::Expired(std::string_view s) const {
  if (Byte(s, 0) != kEscByte) return Step{1};  // an unfinished UTF-8 character
  if (s.size() == 1) return Step{1, true, KeyEvent(*ByteKey(kEscByte))};
  if (s.size() == 2 && s[1] == '[') return Step{2, true, KeyEvent(BiosKey{0, kScanOpenBracket})};
  if (s.size() == 2 && s[1] == 'O') return Step{2, true, KeyEvent(BiosKey{0, kScanO})};
  if (s.size() == 2 && IsStringIntroducer(Byte(s, 1))) {
    if (std::optional<BiosKey> alt = AltKey(Byte(s, 1))) return Step{2, true, KeyEvent(*alt)};
  }
  return Step{s.size()};
}

}  // namespace platform::terminal
