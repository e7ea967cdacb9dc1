// The help pages name the keys the command table binds by default: every key a line names
// is a key of its command, and every command a line is about is named by one of them, so
// a default key bound anew without the page following fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "jotter/app/help.h"
#include "jotter/engine/commands.h"
#include "jotter/engine/editor.h"
#include "jotter/engine/installation_area.h"
#include "platform/toolkit/keys.h"

namespace app_test {
namespace {

using engine::KeySequence;

// Codes past the first n don't take part, so leftover values there can't make two equal keys
// differ. The lengths are compared first, which makes a.n the right count for both.
bool Same(const KeySequence& a, const KeySequence& b) {
  return a.n == b.n && std::equal(a.codes.begin(), a.codes.begin() + a.n, b.codes.begin());
}

// The default key of a command in the key table at `offset` of the installation area.
KeySequence DefaultKey(int offset, int command) {
  // The table has no index. Each entry is a length byte followed by that many key codes, so
  // command numbers are positions in a chain that must be walked from the start.
  const uint8_t* entry = engine::InstallationAreaAddress() + offset;
  // The extra 1 steps over the length byte itself: an entry of length 2 takes three bytes, and one
  // of length 0 still takes one.
  for (int k = 0; k < command; ++k) entry += 1 + entry[0];
  KeySequence key{entry[0], {}};
  std::copy(entry + 1, entry + 1 + std::min<int>(key.n, 3), key.codes.begin());
  return key;
}

// A command can have a key in both tables, and a page may name either, so a match in one is
// enough.
bool BindsTo(const KeySequence& key, int command) {
  return Same(key, DefaultKey(engine::kPrimaryKeysOffset, command)) ||
         Same(key, DefaultKey(engine::kSecondaryKeysOffset, command));
}

// A key as the pages spell it ("Ctrl-Q R", "Ctrl-Left arrow", "PgDn"); nothing for the
// host's own keys (F2, F9, F10: exit keys, not commands) and for an unknown name.
std::optional<KeySequence> KeyNamed(std::string name) {
  // The names in the table below are lower case, so "PgDn" is found as "pgdn". The unsigned char
  // parameter matters because std::tolower is undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  static const std::map<std::string, uint8_t> kExtended = {
      {"left arrow", keys::kScanLeft},
      {"right arrow", keys::kScanRight},
      {"ctrl-left arrow", keys::kScanCtrlLeft},
      {"ctrl-right arrow", keys::kScanCtrlRight},
      {"up arrow", keys::kScanUp},
      {"down arrow", keys::kScanDown},
      {"pgup", keys::kScanPgUp},
      {"pgdn", keys::kScanPgDn},
      {"ctrl-pgup", keys::kScanCtrlPgUp},
      {"ctrl-pgdn", keys::kScanCtrlPgDn},
      {"home", keys::kScanHome},
      {"end", keys::kScanEnd},
      {"ctrl-home", keys::kScanCtrlHome},
      {"ctrl-end", keys::kScanCtrlEnd},
      {"delete", keys::kScanDel},
      {"ins", keys::kScanIns},
  };
  // This has to come before the "ctrl-" parsing: "ctrl-home" also has that prefix, but its nine
  // characters would be turned down there as an unknown name.
  if (const auto it = kExtended.find(name); it != kExtended.end()) {
    return engine::ExtendedKey(it->second);
  }
  if (name == "backspace") return engine::Key(keys::kBackspace);
  // The prefix is five characters long, so a size of at least 6 guarantees that name[5] exists.
  if (name.rfind("ctrl-", 0) != 0 || name.size() < 6) return std::nullopt;
  const uint8_t first = keys::Ctrl(name[5]);
  if (name.size() == 6) return engine::Key(first);
  // A two-key name has exactly eight characters: in "ctrl-q r" the q is at 5, the blank at 6 and
  // the r at 7.
  if (name.size() != 8 || name[6] != ' ') return std::nullopt;
  const char second = name[7];
  // A digit as second key stands for its own character, while a letter becomes its control code:
  // "ctrl-k 0" ends in '0', "ctrl-q r" in Ctrl-R.
  return engine::Key(first, std::isdigit(static_cast<unsigned char>(second))
                                ? static_cast<uint8_t>(second)
                                : keys::Ctrl(second));
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  // A string of blanks only must end here, since npos is no usable start for substr.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The keys part of a line (behind the description's run of blanks), split at "or" and
// "/"; "0..3" names the key of 0, the first of four commands.
std::vector<std::string> KeyNames(const std::string& keys_part) {
  std::vector<std::string> names;
  std::string current;
  std::string rest = keys_part;
  // The <= lets an empty rest through once more, so a line without keys, or one ending in a
  // separator, yields an empty name. The test then reports it as unknown instead of passing over
  // it.
  for (size_t at = 0; at <= rest.size();) {
    // npos is the largest size_t, so the minimum is the nearer separator, and npos only when
    // neither is left.
    const size_t next = std::min(rest.find(" or ", at), rest.find(" / ", at));
    names.push_back(Trimmed(rest.substr(at, next == std::string::npos ? next : next - at)));
    if (next == std::string::npos) break;
    // Three characters cover " / " but leave the last blank of " or "; Trimmed removes it from the
    // next name.
    at = next + 3;
  }
  for (std::string& name : names) {
    // "Ctrl-K 0..3" has the range at 7, and erasing from 8 leaves "Ctrl-K 0".
    if (const size_t range = name.find("0..3"); range != std::string::npos) name.erase(range + 1);
  }
  return names;
}

struct HelpLine {
  const char* description;
  std::vector<int> commands;  // none: the line names the host's keys only
};

TEST(HelpKeys, EveryLineNamesTheDefaultKeysOfItsCommands) {
  using namespace engine;
  // The keys are the descriptions exactly as the pages print them, so rewording a help line means
  // changing it here too. For the marker lines only the key of marker 0 is checked.
  const std::map<std::string, std::vector<int>> kCommandsOf = {
      {"Character left", {kCmdCharLeft}},
      {"Character right", {kCmdCharRight}},
      {"Word left", {kCmdWordLeft}},
      {"Word right", {kCmdWordRight}},
      {"Line up", {kCmdLineUp}},
      {"Line down", {kCmdLineDown}},
      {"Scroll up", {kCmdScrollUp}},
      {"Scroll down", {kCmdScrollDown}},
      {"Page up", {kCmdPageUp}},
      {"Page down", {kCmdPageDown}},
      {"Beginning of file", {kCmdFileBegin}},
      {"End of file", {kCmdFileEnd}},
      {"Beginning of line", {kCmdLineBegin}},
      {"End of line", {kCmdLineEnd}},
      {"Top of screen", {kCmdScreenTop}},
      {"Bottom of screen", {kCmdScreenBottom}},
      {"Previous cursor position", {kCmdPreviousPosition}},
      {"Set marker 0..3", {kCmdSetMarker0}},
      {"Jump to marker 0..3", {kCmdJumpToMarker0}},
      {"Undo / redo last change", {kCmdUndo, kCmdRedo}},
      {"New line", {kCmdNewLine}},
      {"Insert line", {kCmdInsertLine}},
      {"Insert control character", {kCmdInsertControlChar}},
      {"Delete current character", {kCmdDeleteChar}},
      {"Delete character left", {kCmdDeleteCharLeft}},
      {"Delete word", {kCmdDeleteWord}},
      {"Delete to end of line", {kCmdDeleteToLineEnd}},
      {"Delete line", {kCmdDeleteLine}},
      {"Find", {kCmdFind}},
      {"Find next", {kCmdFindNext}},
      {"Find and replace", {kCmdFindReplace}},
      {"Toggle insert mode", {kCmdToggleInsert}},
      {"Toggle indent mode", {kCmdToggleIndent}},
      {"Save file without exiting", {}},
      {"Save file and exit", {kCmdSaveAndExit}},
      {"Exit without saving", {}},
      {"Mark block beginning", {kCmdMarkBlockBegin}},
      {"Mark block end", {kCmdMarkBlockEnd}},
      {"Copy block", {kCmdCopyBlock}},
      {"Move block", {kCmdMoveBlock}},
      {"Delete block", {kCmdDeleteBlock}},
      {"Hide block", {kCmdHideBlock}},
      {"Read block from file", {kCmdReadBlock}},
      {"Write block to file", {kCmdWriteBlock}},
      {"Print block", {kCmdPrintBlock}},
      {"Mark current word as block", {kCmdMarkWord}},
      {"Move to top of block", {kCmdMoveToBlockTop}},
      {"Move to bottom of block", {kCmdMoveToBlockBottom}},
  };
  const std::vector<std::string> kHostKeys = {"F2", "F9", "F10"};
  int lines_checked = 0;
  for (int page = 2; page <= 4; ++page) {
    for (const std::string& line : app::HelpPageLines(page)) {
      if (line.rfind(" Ctrl-K means", 0) == 0) continue;  // the note under the block keys
      // The first two blanks in a row end the description, so a description may contain single
      // blanks only.
      const size_t gap = line.find("  ");
      ASSERT_NE(gap, std::string::npos) << line;
      const std::string description = line.substr(0, gap);
      const auto commands = kCommandsOf.find(description);
      ASSERT_NE(commands, kCommandsOf.end()) << "a line about no known command: " << line;
      std::vector<bool> named(commands->second.size(), false);
      for (const std::string& name : KeyNames(line.substr(gap))) {
        // Host keys are skipped before KeyNamed, which would return nothing for them and stop the
        // test. The comparison is case-sensitive.
        if (std::find(kHostKeys.begin(), kHostKeys.end(), name) != kHostKeys.end()) continue;
        const std::optional<KeySequence> key = KeyNamed(name);
        ASSERT_TRUE(key.has_value()) << "unknown key name \"" << name << "\" in: " << line;
        bool binds = false;
        for (size_t i = 0; i < named.size(); ++i) {
          // The loop goes on after a match because a line can be about several commands: for undo
          // and redo, each key ticks off whichever command it belongs to. With an empty command
          // list nothing can match, so any key but a host key fails.
          if (BindsTo(*key, commands->second[i])) binds = named[i] = true;
        }
        EXPECT_TRUE(binds) << "\"" << name << "\" is no default key of: " << line;
      }
      // The check above passes when the keys present are right; this one catches a command whose
      // key was left off the line.
      for (size_t i = 0; i < named.size(); ++i) {
        EXPECT_TRUE(named[i]) << "command " << commands->second[i]
                              << " has no key named in: " << line;
      }
      ++lines_checked;
    }
  }
  // A line dropped from the pages gives the loop nothing to fail on, and only this count shows it.
  // A new help line needs its entry in the table as well.
  EXPECT_EQ(lines_checked, static_cast<int>(kCommandsOf.size()));
}

}  // namespace
}  // namespace app_test
