// Key lists as text: the headless backend's key names, "xHH" for the key that types a
// byte without a name, and "kAA.SS" for any other BIOS pair.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/headless/headless_backend.h"
#include "tests/fuzz/fuzz_host.h"

namespace fuzz {

namespace {

// The ASCII code goes in the high byte and the scan code in the low one, so the pair 1Bh, 01h
// becomes 1B01h. Two keys share a code only when both halves agree.
uint16_t PairCode(platform::BiosKey key) {
  return static_cast<uint16_t>(key.ascii << 8 | key.scan);
}

// The way back from a key pair to its name, found by asking NamedKey for the pair of each
// candidate name. FormatKeys looks keys up here, so a name missing from the candidates is never
// written, though ParseKeys may still read it.
const std::map<uint16_t, std::string>& NamesByPair() {
  static const std::map<uint16_t, std::string> names = [] {
    // The order matters: where two names give one pair, the earlier is the one printed, so these
    // descriptive names go before the "^" forms.
    std::vector<std::string> candidates = {
        "Enter",     "Esc",       "Tab",     "Backspace", "Space",      "Shift-Tab", "Ctrl-Break",
        "Up",        "Down",      "Left",    "Right",     "Home",       "End",       "PgUp",
        "PgDn",      "Ins",       "Del",     "Ctrl-Left", "Ctrl-Right", "Ctrl-Home", "Ctrl-End",
        "Ctrl-PgUp", "Ctrl-PgDn", "Ctrl-Up", "Ctrl-Down", "Ctrl-Enter", "F11",       "F12"};
    for (int i = 1; i <= 10; ++i) {
      const std::string n = std::to_string(i);
      for (const char* prefix : {"F", "Shift-F", "Ctrl-F", "Alt-F"})
        candidates.push_back(prefix + n);
      // The remainder turns 10 into 0, giving Alt-1 to Alt-9 and then Alt-0.
      candidates.push_back("Alt-" + std::to_string(i % 10));
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
      candidates.push_back(std::string("^") + c);
      candidates.push_back(std::string("Alt-") + c);
    }
    for (char c : std::string("@[\\]^_")) candidates.push_back(std::string("^") + c);
    // Starts behind the blank, which separates words in a key list and so has to go by its name,
    // "Space".
    for (int c = 0x21; c < 0x7F; ++c) candidates.emplace_back(1, static_cast<char>(c));
    std::map<uint16_t, std::string> by_pair;
    for (const std::string& name : candidates) {
      by_pair.emplace(PairCode(platform::NamedKey(name)), name);  // the first name wins
    }
    return by_pair;
  }();
  return names;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of two hex digits at text[at], or -1.
int HexByte(const std::string& text, size_t at) {
  // Both digits must lie inside the text: "x4" with at = 1 needs 3 characters, has 2 and gives -1.
  if (at + 2 > text.size()) return -1;
  const int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

// Gives 0 for a key that stands for none of kOwnCharacters; FormatKeys relies on that to go on to
// the other forms.
char32_t OwnCharacterOf(platform::BiosKey key) {
  const size_t index = static_cast<size_t>(key.scan - kOwnScan);
  if (key.ascii != 0xFE || key.scan < kOwnScan || index >= std::size(kOwnCharacters)) return 0;
  return kOwnCharacters[index];
}

// The terminal's events in a key list, by name.
const std::pair<const char*, platform::BiosKey> kEventNames[] = {
    {"PasteBegin", kPasteBegin}, {"PasteEnd", kPasteEnd}, {"Hangup", kHangup}};

Keys ParseKeys(const std::string& names) {
  Keys keys;
  std::istringstream words(names);
  std::string word;
  while (words >> word) {
    const auto* event = std::find_if(std::begin(kEventNames), std::end(kEventNames),
                                     [&](const auto& e) { return word == e.first; });
    if (event != std::end(kEventNames)) {
      keys.push_back(event->second);
    } else if (word.size() >= 5 && word[0] == 'u') {
      // The length test leaves a plain "u" to NamedKey; stoul itself throws when no hex digit
      // follows.
      const auto code = static_cast<char32_t>(std::stoul(word.substr(1), nullptr, 16));
      const auto* own = std::find(std::begin(kOwnCharacters), std::end(kOwnCharacters), code);
      if (own == std::end(kOwnCharacters))
        throw std::invalid_argument("no such character: " + word);
      keys.push_back(OwnKey(static_cast<size_t>(own - std::begin(kOwnCharacters))));
    } else if (word.size() == 3 && word[0] == 'x' && HexByte(word, 1) >= 0) {
      keys.push_back(platform::KeyForByte(static_cast<uint8_t>(HexByte(word, 1))));
    } else if (word.size() == 6 && word[0] == 'k' && word[3] == '.' && HexByte(word, 1) >= 0 &&
               HexByte(word, 4) >= 0) {
      // "k1B.01" has its digits at 1 and 4, giving ASCII 1Bh and scan code 01h.
      keys.push_back(
          {static_cast<uint8_t>(HexByte(word, 1)), static_cast<uint8_t>(HexByte(word, 4))});
    } else {
      // Words that miss the forms above, such as "x4G", end up here too.
      keys.push_back(platform::NamedKey(word));
    }
  }
  return keys;
}

std::string FormatKeys(const Keys& keys) {
  std::string out;
  char buffer[16];
  for (const platform::BiosKey& key : keys) {
    if (!out.empty()) out += ' ';
    const auto* event = std::find_if(std::begin(kEventNames), std::end(kEventNames),
                                     [&](const auto& e) { return key == e.second; });
    const auto named = NamesByPair().find(PairCode(key));
    // Events come first, so a pair that also has a key name is still written as the event.
    if (event != std::end(kEventNames)) {
      out += event->first;
    } else if (const char32_t own = OwnCharacterOf(key); own != 0) {
      // Padding to four digits makes the word at least five characters long, as ParseKeys demands.
      std::snprintf(buffer, sizeof buffer, "u%04X", static_cast<unsigned>(own));
      out += buffer;
    } else if (named != NamesByPair().end()) {
      out += named->second;
    } else if (platform::KeyForByte(key.ascii) == key) {
      // This form drops the scan code, hence the test that KeyForByte restores the very same pair.
      std::snprintf(buffer, sizeof buffer, "x%02X", key.ascii);
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "k%02X.%02X", key.ascii, key.scan);
      out += buffer;
    }
  }
  return out;
}

}  // namespace fuzz
