// The fuzzing host: runs one episode (a fresh editor on a headless PC, an initial text
// and a list of edit calls with their keys) and checks after every call, and cheaply
// at every key poll, that the text and every position the engine keeps are sound.
//
// Files: the host's notes file and every block file live in the current directory,
// which the caller makes a scratch folder. Typed keys never include "/", so no name
// typed at a prompt can leave that folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/backend.h"

namespace fuzz {

using Keys = std::vector<platform::BiosKey>;

// Events of the terminal in a key list, as pairs no keyboard gives: the keys between
// PasteBegin and PasteEnd arrive as one bracketed paste (its text; a list that ends
// inside a paste ends it), and Hangup is the terminal going away, which ends the
// episode.
constexpr platform::BiosKey kPasteBegin{0xFF, 0xF0};
constexpr platform::BiosKey kPasteEnd{0xFF, 0xF1};
constexpr platform::BiosKey kHangup{0xFF, 0xF2};

// Characters the code page lacks that format episodes type and paste: one cell wide,
// two cells wide, a combining accent, one of four UTF-8 bytes. In a key list each is the
// pair FEh / kOwnScan + its index, which a terminal delivers as the placeholder byte
// carrying the character.
constexpr char32_t kOwnCharacters[] = {U'\u201C', U'\u201D',     U'\u2014', U'\u20AC',    U'\u263A',
                                       U'\u65E5', U'\U0001F389', U'\u0301', U'\U0001D400'};
constexpr uint8_t kOwnScan = 0xC0;
constexpr platform::BiosKey OwnKey(size_t index) {
  return {0xFE, static_cast<uint8_t>(kOwnScan + index)};
}
// The character such a pair types; 0 for every other key.
char32_t OwnCharacterOf(platform::BiosKey key);

// Key names as the headless backend takes them, plus "xHH" for the key that types the
// byte HH, "kAA.SS" for a raw BIOS pair, "uHHHH" for a character of kOwnCharacters, and
// PasteBegin, PasteEnd and Hangup; throws
// std::invalid_argument.
Keys ParseKeys(const std::string& names);
std::string FormatKeys(const Keys& keys);

// 1-based window corners, as a host passes them.
struct Window {
  uint8_t x1 = 10, y1 = 6, x2 = 70, y2 = 16;
};

// One edit call: what the host changes before it, then the keys typed during it.
struct Call {
  Keys keys;
  std::optional<Window> window;
  uint16_t toggle_modes = 0;  // XOR-ed into ModeFlags
  int cursor_offset = -1;     // >= 0: the host places the cursor there
  bool reload = false;        // save, then load the saved file again and reset
  // The undo history written out and read back, as a new run on the same text does.
  bool restart = false;
};

struct Episode {
  uint16_t buffer_size = 65504;
  std::string text;  // the notes file at the start
  // The notes file is UTF-8 with characters the code page lacks: after each save every
  // one that no key touched must be in the file as it was, and the file UTF-8.
  bool formats = false;
  Window window;                 // for EditorInit
  std::vector<uint16_t> errors;  // error list positions (ascending offsets)
  std::vector<Call> calls;
};

// A C++ initialiser of the episode, for a regression test.
std::string FormatEpisode(const Episode& episode);

// The first fault of a run: which check failed, where, and how.
struct Fault {
  std::string check;   // e.g. "crlf", "cursor", "screen", "attr", "modified", "placeholder"
  std::string detail;  // what was found
  int call = -1;       // index of the call after (or during) which it was found
  bool empty() const { return check.empty(); }
};

struct RunStats {
  long keys = 0;     // keys the engine read
  long rescues = 0;  // keys the host added when the engine waited with none left
  long calls = 0;
  long polls = 0;
  // Episodes whose Undo round trip went back to the start text, and those where it could
  // not (the history's bound was reached, or a step had no room).
  long undo_checked = 0;
  long undo_partial = 0;
  // Characters the code page lacks typed by a key of their own (pastes carry them too,
  // unfollowed) that the text model then expects in every saved file until a key
  // touches them.
  long typed_followed = 0;
};

// Makes the next call of a live run from the current state (the text as the host sees
// it); it may not return a call, which ends the episode.
using CallMaker = std::function<std::optional<Call>(const std::string& text)>;

// Checks that can be left out (a known open fault), by name.
struct CheckOptions {
  std::vector<std::string> ignore;
  // Else every 8th call and the last, so that Modified is seen across calls.
  bool reload_every_call = true;
  bool trace = false;  // print each call's keys and each rescue key
  // After the calls: Undo until the bell must give the text the history started from
  // (check "undo"), then Redo until the bell the text before the Undos (check "redo").
  bool undo_round_trip = false;
};

// Runs the episode's calls and then, while `more` makes calls, those too (they are
// appended to the episode, so the run can be replayed). Stops at the first fault.
// The current directory is emptied of regular files first.
Fault RunEpisode(Episode& episode, const CheckOptions& options, RunStats& stats,
                 const CallMaker& more = nullptr);

// An edit call that runs longer than this ends the process with a report naming
// `where` and the call (0: no watchdog). CurrentPlace is that text for other reports.
void SetWatchdog(int seconds, const std::string& where);
const char* CurrentPlace();

// Shrinks a failing episode to one that still fails the same check.
Episode Minimise(const Episode& failing, const CheckOptions& options, const std::string& check);

}  // namespace fuzz
