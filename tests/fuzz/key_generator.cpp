// Random episodes for the key fuzzer: texts, windows, and key streams weighted towards
// the command table, its prefix pairs and the prompts of the commands that ask.
#include "tests/fuzz/key_generator.h"

#include <algorithm>
#include <array>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"

namespace fuzz {

namespace {

constexpr uint16_t kJotterBuffer = 65504;
constexpr uint16_t kOverhead = 1578;  // workspace and the final CR
constexpr uint8_t kCtrlP = 0x10;

// Single keys of the command table, primary and secondary (^P is handled apart).
const char* const kBoundKeys[] = {
    "Enter",     "Left",  "^S",    "Right",     "^D",  "Ctrl-Left", "^A",       "Ctrl-Right",
    "^F",        "Up",    "^E",    "Down",      "^X",  "^W",        "^Z",       "PgUp",
    "^R",        "PgDn",  "^C",    "Home",      "End", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp",
    "Ctrl-PgDn", "Alt-E", "Alt-X", "Ins",       "^V",  "^N",        "^Y",       "^T",
    "Del",       "^G",    "^H",    "Backspace", "x7F", "F7",        "F8",       "Tab",
    "^L",        "xFF",   "^U",
};

// Second keys of the bound prefix pairs (^K R and ^K W have their own emitters).
const char kQuickSeconds[] = "SDEXRCBKP0123YILFAU";
const char kBlockSeconds[] = "BKTH0123CVYPDS";

const char* const kExitKeys[] = {"F1", "F2", "F3", "F5", "F9", "F10"};
const char* const kAnswerKeys[] = {"Esc", "Y", "N", "y", "n", "^Y", "^U", "Space", "Enter"};
const char* const kPromptEditKeys[] = {"Left",  "^S", "^H", "x7F",       "F7",
                                       "Right", "^D", "^A", "Ctrl-Left", "Ctrl-Right",
                                       "^F",    "^R", "End"};
const char* const kOtherKeys[] = {"F4",      "F6",        "F11",        "F12",        "Shift-Tab",
                                  "Ctrl-Up", "Ctrl-Down", "Ctrl-Break", "Ctrl-Enter", "^@",
                                  "Alt-1",   "Alt-Q",     "Shift-F1",   "Ctrl-F10",   "Alt-F3"};
const char* const kFileNames[] = {"a",   "b", "blk.txt", "c.",    "notes.txt",
                                  "d e", ".", "A",       "README"};

const char kDelimiters[] = "<>,[].*+-$:=(){}^#\\';";

// Characters of a UTF-8 notes file: ones the code page has, and ones it lacks (quotes,
// dashes, the euro, an emoji, a combining accent, CJK, and glyphs of control bytes).
const char* const kCodePageChars[] = {"\u00E9", "\u00FC", "\u00F1", "\u00DF", "\u00A3",
                                      "\u00BD", "\u03C0", "\u2591", "\u00A0", "\u25A0"};
const char* const kForeignChars[] = {"\u201C", "\u201D", "\u2018",     "\u2019",      "\u20AC",
                                     "\u2013", "\u2014", "\U0001F600", "\u0301",      "\u4E2D",
                                     "\u2713", "\u2192", "\u2022",     "\u00E6\u0301"};

template <class T, size_t N>
const T& Pick(std::mt19937_64& rng, const T (&items)[N]) {
  return items[rng() % N];
}

}  // namespace

Generator::Generator(uint64_t seed, uint64_t episode) {
  // splitmix64 of the pair, so neighbouring seeds and episodes differ entirely.
  uint64_t z = seed * 0x9E3779B97F4A7C15ULL + episode + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  rng_.seed(z ^ (z >> 31));
  restarts_.seed(z);
}

uint8_t Generator::TextByte() {
  const int kind = Below(100);
  if (kind < 55) return static_cast<uint8_t>('a' + Below(26));
  if (kind < 62) return static_cast<uint8_t>('A' + Below(26));
  if (kind < 76) return ' ';
  if (kind < 80) return static_cast<uint8_t>('0' + Below(10));
  if (kind < 88) return static_cast<uint8_t>(kDelimiters[Below(sizeof kDelimiters - 1)]);
  if (kind < 91) return engine::kTab;
  if (kind < 95) return static_cast<uint8_t>(0x80 + Below(0x7F));
  if (kind < 96) return 0xFF;
  if (kind < 98) {
    // Control characters other than NUL (a tab filler), CR, LF and ^Z.
    static const uint8_t kControls[] = {0x01, 0x02, 0x07, 0x08, 0x0B, 0x0C, 0x0E,
                                        0x10, 0x15, 0x19, 0x1B, 0x1C, 0x1F, 0x7F};
    return Pick(rng_, kControls);
  }
  return static_cast<uint8_t>(0x21 + Below(0x5E));
}

std::string Generator::MakeLine(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line += static_cast<char>(TextByte());
  return line;
}

std::string Generator::MakeText(size_t capacity) {
  std::string text;
  const bool big = capacity > 20000 && Chance(8);
  // Near the capacity, and now and then exactly at it.
  const size_t slack = Chance(3) ? 0 : static_cast<size_t>(1 + Below(big ? 700 : 300));
  const size_t target = capacity > slack ? capacity - slack : 0;
  const int lines = big ? 100000 : Below(32);
  for (int i = 0; i < lines && text.size() < target; ++i) {
    int length = Chance(6) ? Between(200, 300) : Below(72);
    if (Chance(10)) length = 0;
    if (big) length = Between(0, 160);
    text += MakeLine(length);
    text += "\r\n";
  }
  if (text.size() > target) text.resize(target);
  // Keep CR and LF paired after the cut and, at times, leave off the last line end.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0 && Chance(50)) {
    text.resize(text.size() - 2);
  }
  return text;
}

std::string Generator::MakeUtf8Text() {
  const bool bom = Chance(20);
  const char* line_end = bom && Chance(50) ? "\r\n" : "\n";
  std::string text = bom ? "\xEF\xBB\xBF" : "";
  text += Pick(rng_, kForeignChars);  // at least one, so the file is UTF-8
  for (int lines = Below(24); lines >= 0; --lines) {
    for (int n = Chance(10) ? 0 : Between(1, 60); n > 0; --n) {
      const int kind = Below(100);
      if (kind < 12) {
        text += Pick(rng_, kForeignChars);
      } else if (kind < 20) {
        text += Pick(rng_, kCodePageChars);
      } else if (kind < 30) {
        text += ' ';
      } else {
        text += static_cast<char>(kind < 95 ? 'a' + Below(26) : TextByte() & 0x7F);
      }
    }
    if (lines > 0 || Chance(70)) text += line_end;
  }
  // A control byte from TextByte may be a lone CR or LF, NUL or ^Z: keep the format plain.
  for (char& c : text) {
    if (c == '\0' || c == '\x1A' || (c == '\r' && line_end[0] == '\n')) c = '.';
  }
  return text;
}

Episode Generator::StartFormats() {
  Episode episode;
  episode.formats = true;
  own_characters_ = true;
  episode.text = MakeUtf8Text();
  episode.window = MakeWindow();
  calls_left_ = Between(3, 40);
  return episode;
}

Window Generator::MakeWindow() {
  if (Chance(35)) return Window{};
  Window w;
  if (Chance(40)) {
    // Anywhere the move mode can put a window: 31 to 78 columns by 4 to 22 rows, the
    // frame on the screen's rows 1 to 24 (edges at 1-based columns 2 to 79, rows 2 to 23).
    w.x1 = static_cast<uint8_t>(Between(2, 79 - 30));
    w.x2 = static_cast<uint8_t>(Between(w.x1 + 30, 79));
    w.y1 = static_cast<uint8_t>(Between(2, 23 - 3));
    w.y2 = static_cast<uint8_t>(Between(w.y1 + 3, 23));
    return w;
  }
  // Other shapes, down to windows no host would make.
  const bool wide = Chance(70);
  w.x1 = static_cast<uint8_t>(Between(2, wide ? 40 : 78));
  w.x2 = static_cast<uint8_t>(wide ? Between(std::min(w.x1 + 30, 79), 79) : Between(w.x1 + 1, 79));
  const bool tall = Chance(70);
  w.y1 = static_cast<uint8_t>(Between(2, tall ? 18 : 22));
  w.y2 = static_cast<uint8_t>(tall ? Between(std::min(w.y1 + 4, 23), 23) : Between(w.y1 + 1, 23));
  return w;
}

Episode Generator::Start() {
  Episode episode;
  episode.buffer_size = kJotterBuffer;
  if (Chance(25)) {
    episode.buffer_size = static_cast<uint16_t>(kOverhead + (Chance(5) ? Below(3) : Below(2500)));
  }
  episode.text = MakeText(episode.buffer_size - kOverhead);
  episode.window = MakeWindow();
  if (Chance(30)) {
    for (int i = Between(1, 5); i > 0; --i) {
      episode.errors.push_back(
          static_cast<uint16_t>(Below(static_cast<int>(episode.text.size()) + 1)));
    }
    std::sort(episode.errors.begin(), episode.errors.end());
  }
  calls_left_ = Between(3, 60);
  return episode;
}

std::optional<Call> Generator::Next(const std::string& text) {
  if (calls_left_-- <= 0) return std::nullopt;
  Call call;
  if (Chance(4)) call.window = MakeWindow();
  if (Chance(5)) {
    static const uint16_t kBits[] = {engine::kModeInsert,  engine::kModeIndent,
                                     engine::kModeTabMode, engine::kModeBlockShown,
                                     engine::kModeResume,  engine::kModeStartAtError};
    call.toggle_modes = Pick(rng_, kBits);
  }
  if (Chance(4)) call.cursor_offset = Below(static_cast<int>(text.size()) + 12);
  if (Chance(2)) call.reload = true;
  call.restart = restarts_() % 100 < 3;
  for (int actions = Between(1, 10); actions > 0; --actions) Action(call.keys, text);
  // Now and then the terminal goes away in mid-call, which ends the episode.
  if (Chance(1)) {
    const auto at = static_cast<size_t>(Below(static_cast<int>(call.keys.size()) + 1));
    call.keys.insert(call.keys.begin() + static_cast<long>(at), kHangup);
    calls_left_ = 0;
  }
  return call;
}

void Generator::Byte(Keys& keys, uint8_t byte) {
  if (byte == '/') byte = '\\';  // no typed name may leave the scratch folder
  // ^J as itself: the backend types a line feed byte as Enter.
  keys.push_back(byte == engine::kLF ? platform::NamedKey("^J") : platform::KeyForByte(byte));
}

void Generator::Name(Keys& keys, const char* name) {
  for (const platform::BiosKey& key : ParseKeys(name)) {
    if (key == platform::KeyForByte('/')) {
      Byte(keys, '/');
    } else {
      keys.push_back(key);
    }
  }
}

// Bytes typed one by one; with literal_controls every byte the prompt would take as a
// command (controls, DEL, FFh) comes behind ^P.
void Generator::Typed(Keys& keys, const std::string& bytes, bool literal_controls) {
  for (unsigned char c : bytes) {
    if (c == 0) c = ' ';  // NUL cannot be typed
    const bool command = c < 0x20 || c == 0x7F || c == 0xFF;
    if (literal_controls && command) Byte(keys, kCtrlP);
    Byte(keys, c);
  }
}

void Generator::BoundKey(Keys& keys) { Name(keys, Pick(rng_, kBoundKeys)); }

void Generator::PrefixPair(Keys& keys, bool bound) {
  const int which = Below(10);
  const uint8_t prefix = which < 4 ? 0x11 : which < 9 ? 0x0B : 0x0F;  // ^Q, ^K, ^O
  Byte(keys, prefix);
  if (!bound) {
    // Any second key: the pair matches nothing unless it happens to be bound.
    if (Chance(30)) {
      keys.push_back({0x00, static_cast<uint8_t>(Between(1, 0xFF))});
    } else {
      Byte(keys, static_cast<uint8_t>(Below(0x100)));
    }
    return;
  }
  char second = 'T';
  if (prefix == 0x11) second = kQuickSeconds[Below(sizeof kQuickSeconds - 1)];
  if (prefix == 0x0B) second = kBlockSeconds[Below(sizeof kBlockSeconds - 1)];
  // The second key matches in any case and as a control key.
  const int form = Below(3);
  if (second >= 'A' && second <= 'Z' && form == 1) second = static_cast<char>(second + 0x20);
  if (second >= 'A' && second <= 'Z' && form == 2) {
    Byte(keys, static_cast<uint8_t>(second - 0x40));
  } else {
    Byte(keys, static_cast<uint8_t>(second));
  }
}

void Generator::PromptEdits(Keys& keys) {
  for (int n = Between(1, 3); n > 0; --n) {
    if (Chance(15)) {
      Byte(keys, 0x0B);  // ^K B deletes the last character of an answer
      Byte(keys, 'B');
    } else if (Chance(10)) {
      Byte(keys, kCtrlP);
      Byte(keys, static_cast<uint8_t>(Below(0x20)));
    } else {
      Name(keys, Pick(rng_, kPromptEditKeys));
    }
  }
}

// An answer at a prompt: the previous one kept, or new text, sometimes edited.
void Generator::PromptAnswer(Keys& keys, const std::string& answer) {
  if (!Chance(15)) Typed(keys, answer, true);
  if (Chance(15)) PromptEdits(keys);
  if (Chance(3)) Name(keys, "^U");
  Name(keys, "Enter");
}

void Generator::FileCommand(Keys& keys, bool write) {
  Byte(keys, 0x0B);
  Byte(keys, write ? 'W' : 'R');
  std::string name = Pick(rng_, kFileNames);
  if (Chance(20)) {
    name.clear();
    for (int n = Between(1, 8); n > 0; --n) name += static_cast<char>(TextByte());
  }
  if (Chance(5)) name = std::string(static_cast<size_t>(Between(40, 70)), 'n');
  PromptAnswer(keys, name);
  if (write) Name(keys, Chance(60) ? "Y" : "N");  // the overwrite question, if asked
}

std::string Generator::FindString(const std::string& text) {
  if (Chance(10)) return "";
  if (!text.empty() && Chance(65)) {
    const int length = Between(1, 8);
    const int from = Below(static_cast<int>(text.size()));
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(length));
  }
  std::string random;
  for (int n = Between(1, 4); n > 0; --n) random += static_cast<char>('a' + Below(6));
  return random;
}

std::string Generator::Options() {
  static const char kLetters[] = "WNUGBLSwnugbls0123456789";
  std::string options;
  if (Chance(15)) return options;
  // Every match without questions: made at once where that gives the same result.
  if (Chance(10)) return Chance(50) ? "GN" : "gnu";
  for (int n = Between(1, 4); n > 0; --n) options += kLetters[Below(sizeof kLetters - 1)];
  return options;
}

void Generator::ReplaceAnswers(Keys& keys) {
  for (int n = Between(0, 4); n > 0; --n) Name(keys, Pick(rng_, kAnswerKeys));
}

void Generator::FindCommand(Keys& keys, const std::string& text, bool replace) {
  Byte(keys, 0x11);
  Byte(keys, replace ? 'A' : 'F');
  PromptAnswer(keys, FindString(text));
  if (replace) PromptAnswer(keys, Chance(50) ? FindString(text) : "");
  PromptAnswer(keys, Options());
  if (replace) ReplaceAnswers(keys);
}

// A bracketed paste of text: lines of text bytes with CR LF, LF or CR between them,
// tabs, now and then more than fits a line or the room left, or nothing.
void Generator::OwnCharacter(Keys& keys) {
  keys.push_back(OwnKey(static_cast<size_t>(Below(static_cast<int>(std::size(kOwnCharacters))))));
}

void Generator::Paste(Keys& keys, const std::string& text) {
  keys.push_back(kPasteBegin);
  std::string bytes;
  if (!text.empty() && Chance(30)) {
    bytes = text.substr(static_cast<size_t>(Below(static_cast<int>(text.size()))),
                        static_cast<size_t>(Between(1, 400)));
  } else {
    const int length = Chance(10) ? Between(200, 1200) : Between(0, 40);
    static const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
    while (static_cast<int>(bytes.size()) < length) {
      bytes += Chance(8) ? Pick(rng_, kLineEnds) : std::string(1, static_cast<char>(TextByte()));
    }
  }
  bool after_cr = false;
  for (unsigned char c : bytes) {
    // As the terminal delivers a paste: a line end (CR, LF or CR LF) is one Enter.
    const bool line_end = c == '\r' || (c == '\n' && !after_cr);
    after_cr = c == '\r';
    if (own_characters_ && Chance(10)) OwnCharacter(keys);
    if (line_end) {
      Name(keys, "Enter");
    } else if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
      Byte(keys, c);
    }
  }
  keys.push_back(kPasteEnd);
}

void Generator::Action(Keys& keys, const std::string& text) {
  const int roll = Below(100);
  if (roll < 24) {
    for (int n = Between(1, 8); n > 0; --n) {
      if (own_characters_ && Chance(25)) {
        OwnCharacter(keys);
      } else {
        Byte(keys, TextByte());
      }
    }
  } else if (roll < 46) {
    BoundKey(keys);
  } else if (roll < 60) {
    PrefixPair(keys, true);
  } else if (roll < 63) {
    PrefixPair(keys, false);
  } else if (roll < 67) {
    Byte(keys, static_cast<uint8_t>(Below(0x20)));
  } else if (roll < 69) {
    Name(keys, Pick(rng_, kOtherKeys));
  } else if (roll < 73) {
    Name(keys, Pick(rng_, kAnswerKeys));
  } else if (roll < 75) {
    if (Chance(75)) {
      Name(keys, Pick(rng_, kExitKeys));
    } else {
      Byte(keys, 0x0B);
      Byte(keys, Chance(50) ? 'S' : 'D');
    }
  } else if (roll < 79) {
    FileCommand(keys, true);
  } else if (roll < 82) {
    FileCommand(keys, false);
  } else if (roll < 84) {
    Byte(keys, 0x0B);
    Byte(keys, 'P');
  } else if (roll < 88) {
    FindCommand(keys, text, false);
  } else if (roll < 92) {
    FindCommand(keys, text, true);
  } else if (roll < 93) {
    Name(keys, "^L");
    ReplaceAnswers(keys);
  } else if (roll < 95) {
    Paste(keys, text);
  } else if (roll < 97) {
    Byte(keys, kCtrlP);
    if (Chance(20)) {
      keys.push_back({0x00, static_cast<uint8_t>(Between(1, 0xFF))});
    } else {
      Byte(keys, static_cast<uint8_t>(Below(0x100)));
    }
  } else {
    PromptEdits(keys);
  }
}

}  // namespace fuzz
