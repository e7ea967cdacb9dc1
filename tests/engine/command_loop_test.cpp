// The command loop: key matching against the exit keys and the key tables, prefixes on
// the prompt line, start commands, the idle hook's lock flags, the exits, the word
// delimiters and the installation area as the program file holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "jotter/engine/installation_area.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

using Kind = engine::CommandRead::Kind;

// value is read according to kind: a command number for Command, a character code for Character,
// and not looked at for Nothing. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct ReadCase {
  const char* name;
  std::vector<platform::BiosKey> keys;
  Kind kind;
  int value;  // the command number or the character
};

// Turns blank-separated key names into keys. For "^K b" the first blank is at 2, giving "^K"; the
// next search finds none, is cut back to the length 4 and gives "b", and at becomes 5, which ends
// the loop. Names must be parted by single blanks, or an empty one is looked up.
std::vector<platform::BiosKey> K(const std::string& names) {
  std::vector<platform::BiosKey> keys;
  size_t at = 0;
  while (at < names.size()) {
    const size_t end = std::min(names.find(' ', at), names.size());
    keys.push_back(platform::NamedKey(names.substr(at, end - at)));
    at = end + 1;
  }
  return keys;
}
// A key given by its character code alone, with scan code 0, for codes such as 7Fh, 80h and FFh.
std::vector<platform::BiosKey> Byte(uint8_t b) { return {platform::BiosKey{b, 0}}; }

class ReadCommandTest : public EngineTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCommandTest, MatchesTheKeyTables) {
  const ReadCase& c = GetParam();
  host.Load("");
  // ReadCommand is called directly, outside the edit loop, so the test sees what a key was matched
  // to and not what the command does.
  engine::Engine& e = host.E();
  for (const auto& key : c.keys) host.backend.Push(key);
  const engine::CommandRead read = e.ReadCommand();
  EXPECT_EQ(read.kind, c.kind);
  if (c.kind == Kind::Command) {
    EXPECT_EQ(read.command, c.value);
  } else if (c.kind == Kind::Character) {
    EXPECT_EQ(read.character, c.value);
  }
  // This matters most for the unbound cases: after ^K x the x must be gone as well, or the next
  // read would return it as text.
  EXPECT_FALSE(e.KeyAvailable()) << "the whole sequence was taken";
}

// The second key of a sequence matches as a small letter, a capital or a control key, so three
// cases give 35. Codes from 80h to FEh are text, while FFh, just above them, runs command 7. An
// unbound key gives Nothing and never a character.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadCommandTest,
    ::testing::Values(ReadCase{"PrintableCharacter", K("a"), Kind::Character, 'a'},
                      ReadCase{"CtrlKLowerB", K("^K b"), Kind::Command, 35},
                      ReadCase{"CtrlKUpperB", K("^K B"), Kind::Command, 35},
                      ReadCase{"CtrlKCtrlB", K("^K ^B"), Kind::Command, 35},
                      ReadCase{"DigitsAreNotFolded", K("^Q 0"), Kind::Command, 24},
                      ReadCase{"CtrlOT", K("^O t"), Kind::Command, 53},
                      ReadCase{"ExtendedKey", K("Left"), Kind::Command, 1},
                      ReadCase{"SecondaryKey", K("^S"), Kind::Command, 1},
                      ReadCase{"CtrlPgUp", K("Ctrl-PgUp"), Kind::Command, 15},
                      ReadCase{"AltX", K("Alt-X"), Kind::Command, 20},
                      ReadCase{"Enter", K("Enter"), Kind::Command, 0},
                      ReadCase{"Backspace", K("Backspace"), Kind::Command, 34},
                      ReadCase{"Del7F", Byte(0x7F), Kind::Command, 34},
                      ReadCase{"ByteFFRunsScrollUp", Byte(0xFF), Kind::Command, 7},
                      ReadCase{"Byte80IsText", Byte(0x80), Kind::Character, 0x80},
                      ReadCase{"ByteFEIsText", Byte(0xFE), Kind::Character, 0xFE},
                      ReadCase{"UnboundControlKey", K("^J"), Kind::Nothing, 0},
                      ReadCase{"UnboundSequence", K("^K x"), Kind::Nothing, 0},
                      ReadCase{"UnboundSequenceWithExtendedKey", K("^K Left"), Kind::Nothing, 0},
                      ReadCase{"UnboundAltKey", K("Alt-A"), Kind::Nothing, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every binding of both tables, as key codes: an extended key is 00h and its scan code.
// Slots without a key in either table (17, 18, 48, 54 to 57) are left out.
TEST_F(EngineTest, EveryCommandHasItsKeysInBothTables) {
  // One command with its key in each table, as the raw codes the keyboard delivers. A sequence
  // holds the codes of both its keys.
  struct Binding {
    int command;
    std::string primary, secondary;  // empty: no key in that table
  };
  // The codes of ^Q and ^K, which begin the two-key sequences; command 35, for example, is 0Bh
  // 02h, that is ^K ^B.
  const std::string q = "\x11", k = "\x0B";
  // Built from a list of characters, because a string made from a C literal would end at the
  // leading 00h.
  auto ext = [](char scan) { return std::string{'\0', scan}; };
  const Binding bindings[] = {
      {0, "\r", "\r"},
      {1, ext(0x4B), "\x13"},
      {2, ext(0x4D), "\x04"},
      {3, ext(0x73), "\x01"},
      {4, ext(0x74), "\x06"},
      {5, ext(0x48), "\x05"},
      {6, ext(0x50), "\x18"},
      {7, "", "\x17"},
      {8, "", "\x1A"},
      {9, ext(0x49), "\x12"},
      {10, ext(0x51), "\x03"},
      {11, ext(0x47), q + "\x13"},
      {12, ext(0x4F), q + "\x04"},
      {13, ext(0x77), q + "\x05"},
      {14, ext(0x75), q + "\x18"},
      {15, ext(char(0x84)), q + "\x12"},
      {16, ext(0x76), q + "\x03"},
      {19, ext(0x12), ""},
      {20, ext(0x2D), ""},
      {21, "", q + "\x02"},
      {22, "", q + "\x0B"},
      {23, "", q + "\x10"},
      {24, "", q + "0"},
      {25, "", q + "1"},
      {26, "", q + "2"},
      {27, "", q + "3"},
      {28, ext(0x52), "\x16"},
      {29, "", "\x0E"},
      {30, "", "\x19"},
      {31, "", q + "\x19"},
      {32, "", "\x14"},
      {33, ext(0x53), "\x07"},
      {34, "\x08", "\x7F"},
      {35, ext(0x41), k + "\x02"},
      {36, ext(0x42), k + "\x0B"},
      {37, "", k + "\x14"},
      {38, "", k + "\x08"},
      {39, "", k + "0"},
      {40, "", k + "1"},
      {41, "", k + "2"},
      {42, "", k + "3"},
      {43, "", k + "\x03"},
      {44, "", k + "\x16"},
      {45, "", k + "\x19"},
      {46, "", k + "\x12"},
      {47, "", k + "\x17"},
      {49, "", k + "\x10"},
      {50, "", k + "\x04"},
      {51, "", "\t"},
      {52, "", q + "\x09"},
      {53, "", "\x0F\x14"},
      {58, "", q + "\x0C"},
      {59, "", q + "\x06"},
      {60, "", q + "\x01"},
      {61, "", "\x0C"},
      {62, "", "\x10"},
  };
  host.Load("");
  engine::Engine& e = host.E();
  for (const Binding& b : bindings) {
    for (const std::string* codes : {&b.primary, &b.secondary}) {
      // An empty entry has no key to push, and ReadCommand would be left without input.
      if (codes->empty()) continue;
      for (size_t i = 0; i < codes->size(); ++i) {
        const auto code = static_cast<uint8_t>((*codes)[i]);
        // 00h is not a key by itself: the code after it is the scan code of the same key. Both go
        // out in one Push, and i skips the second one.
        if (code == 0x00) {
          host.Push(0x00, static_cast<uint8_t>((*codes)[++i]));
        } else {
          host.Push(code);
        }
      }
      // Read back before the next binding is pushed, so each result belongs to the codes just
      // sent.
      const engine::CommandRead read = e.ReadCommand();
      EXPECT_EQ(read.kind, Kind::Command) << b.command;
      EXPECT_EQ(read.command, b.command)
          << (codes == &b.primary ? "primary " : "secondary ") << b.command;
    }
  }
}

// ^K S, F1, F2, F9 and F10 are missing from the bindings above, so it is the exit keys that end
// the call for them. ^K D is listed there as command 50. The second key may again be a capital, a
// small letter or a control key.
TEST_F(EngineTest, ExitKeysAreMatchedFirstAndEndTheCall) {
  const std::pair<std::string, int> cases[] = {{"^K S", kExitRefresh},
                                               {"^K s", kExitRefresh},
                                               {"^K ^S", kExitRefresh},
                                               {"^K D", engine::kExitSaveAndExit},
                                               {"^K d", engine::kExitSaveAndExit},
                                               {"F1", kExitF1},
                                               {"F2", kExitF2},
                                               {"F9", kExitF9},
                                               {"F10", kExitF10}};
  host.Load("abc\r\n");
  for (const auto& [keys, code] : cases) {
    EXPECT_EQ(host.RunRaw(keys), code) << keys;
    // The calls run one after the other on the same record. The line end that each call appends
    // for its own use must be gone again, or the text would grow from case to case.
    EXPECT_EQ(host.Text(), "abc\r\n");
    // TextLength does not count the end mark, which stands in the byte just after the text.
    EXPECT_EQ(host.record.TextPtr[host.record.TextLength], engine::kCtrlZ);
    EXPECT_EQ(host.pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{23, 0}));
  }
}

TEST_F(EngineTest, TypedCharactersFrom80hAreTextAndUnboundKeysDoNothing) {
  host.Load("ab\r\n");
  host.Push(0x80);
  host.Push(0xFE);
  host.Push(0xFF);  // Scroll up
  // The x belongs to the unbound ^K x and must not be typed into the text. None of these keys may
  // sound the bell either.
  host.Keys("^J ^K x Alt-A");
  host.Run();
  // The expected text is in two literals because a and b are hex digits: written together they
  // would be taken into the escape \xFE.
  EXPECT_EQ(host.Text(),
            "\x80\xFE"
            "ab\r\n");
  EXPECT_EQ(host.backend.Bells(), 0);
}

// The prompt line's first two columns as the idle hook saw them, each change once.
class PrefixTest : public ::testing::Test {
 protected:
  // The hook runs while the engine polls for keys, so it sees the prefix as long as the second key
  // is missing. Equal neighbours are stored once, which makes the counts below independent of the
  // number of polls.
  PrefixTest() {
    host.idle_hook = [this](uint16_t, uint16_t) {
      const std::string now = host.WindowRow(0).substr(0, 2);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    };
  }
  EngineHost host;
  std::vector<std::string> seen;
};

TEST_F(PrefixTest, APausedPrefixIsShownThenErased) {
  host.LoadMarked("ab|c\r\n");
  host.Keys("^K");
  // Waits until the engine has found no further key, which is when the prefix gets drawn.
  host.backend.WaitIdle();
  host.Keys("b");
  // Gives the hook a look at the prompt line after the first prefix is erased. Without it the two
  // "^K" entries could merge into one, and the count below would be 1.
  host.backend.WaitIdle();
  host.Keys("^K");
  host.backend.WaitIdle();
  host.Keys("x");
  host.Run();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "^K"), 2);
  // The second sequence, ^K x, is bound to nothing, and its prefix must be erased all the same.
  EXPECT_EQ(host.WindowRow(0).substr(0, 2), "  ");
  EXPECT_EQ(host.WindowAttr(0, 0), 0x1E) << "erased in the text attribute";
  EXPECT_EQ(host.record.BlockBegin, 2) << "^K b marked the block's beginning";
}

TEST_F(PrefixTest, AQuickSequenceShowsNoPrefix) {
  host.LoadMarked("ab|c\r\n");
  // Both keys are queued before the call, so the engine never finds the keyboard empty between
  // them.
  host.Run("^K b");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "^K"), 0);
  EXPECT_EQ(host.record.BlockBegin, 2);
}

TEST_F(EngineTest, StartCommandsDrawTheWindowAndExitWithoutWaiting) {
  host.Load("one\r\ntwo\r\n");
  // The second argument holds the start commands: 0Bh 13h is ^K ^S, matched to its exit code just
  // as if it had been typed.
  EXPECT_EQ(host.RunRaw("", "\x0B\x13"), kExitRefresh);  // no keys: a wait would fail
  EXPECT_EQ(host.WindowText(), "one\ntwo\n\n\n\n\n\n\n\n");
  EXPECT_EQ(host.WindowRow(0).substr(6, 6), "Line 1");
}

TEST_F(EngineTest, IdleHookGetsTheLockFlagsAndOneChangeForEachToggle) {
  constexpr size_t kToggleAt = 10;  // a poll inside the key waits
  std::vector<std::pair<uint16_t, uint16_t>> calls;
  host.idle_hook = [&](uint16_t changed, uint16_t flags) {
    calls.emplace_back(changed, flags);
    // The tenth call, at index 9, has been recorded by now and still has the old flags. The first
    // call that can see Caps Lock is the one at index 10, which is kToggleAt.
    if (calls.size() == kToggleAt) host.backend.SetHardwareLocks(platform::kCapsLock);
  };
  host.Load("");
  for (const char* key : {"a", "b", "c"}) {
    host.backend.WaitIdle();  // each wait polls many times
    host.Keys(key);
  }
  host.Run();
  // Makes sure that there are polls well after the toggle; otherwise the checks below could pass
  // without having seen the new state for long.
  ASSERT_GT(calls.size(), kToggleAt + 5);
  std::vector<size_t> changes;
  size_t wrong_flags = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    // The first argument must be 1 just once for each change. The first poll counts as a change
    // too, although no lock is on.
    if (calls[i].first == 1) changes.push_back(i);
    if (calls[i].second != (i >= kToggleAt ? platform::kCapsLock : 0)) ++wrong_flags;
  }
  EXPECT_EQ(changes, (std::vector<size_t>{0, kToggleAt})) << "the first poll and the toggle";
  EXPECT_EQ(wrong_flags, 0u);
}

TEST_F(EngineTest, TheCursorRightOfALineEndComesBackAtTheLineEnd) {
  host.LoadMarked("0123456789|\r\nxx\r\n");
  host.Run("Right Right Right");
  // Three steps right of the line's end are columns without text, so the offset kept after the
  // call is that of the line end itself, 10. The Z of the next call therefore follows the 9
  // without blanks between them.
  EXPECT_EQ(host.CursorOffset(), 10);
  host.Run("Z");
  EXPECT_EQ(host.Text(), "0123456789Z\r\nxx\r\n");
}

TEST_F(EngineTest, TheCursorNeverRestsOnATabFiller) {
  // The text position after a TAB lands on its first filler cell; the loop carries the
  // cursor on to the next character.
  EXPECT_EQ(host.Edit("a\t|b\r\n", "x"), "a\tx|b\r\n");
  // Counted from 0, a is in cell 0, the TAB and its fillers take cells 1 to 7, x goes into 8, and
  // the cursor ends up on b in 9.
  EXPECT_EQ(host.E().line.Cursor, 9);
}

TEST_F(EngineTest, ResumeKeepsTheCursorOfThePreviousCall) {
  host.LoadMarked("abc|def\r\n");
  host.Run();
  host.record.ModeFlags |= engine::kModeResume;
  // Deliberately different from where the cursor was left. With the resume flag this 0 is ignored
  // and x goes in at offset 3; after the flag is cleared the same 0 is obeyed and y goes to the
  // front.
  host.record.CursorOffset = 0;
  host.Run("x");
  EXPECT_EQ(host.Marked(), "abcx|def\r\n");
  host.record.ModeFlags &= ~engine::kModeResume;
  host.record.CursorOffset = 0;
  host.Run("y");
  EXPECT_EQ(host.Marked(), "y|abcxdef\r\n");
}

TEST_F(EngineTest, ACursorOffsetBeyondTheTextMeansItsEnd) {
  host.Load("ab\r\ncd\r\n");
  // Far beyond the 8 bytes of text. The x lands after the last CR LF, on a line of its own, and
  // nothing outside the text is touched.
  host.record.CursorOffset = 65000;
  host.Run("x");
  EXPECT_EQ(host.Text(), "ab\r\ncd\r\nx");
}

TEST_F(EngineTest, DelimiterListsEndAtTheLetterA) {
  host.Load("");
  engine::Engine& e = host.E();
  const std::string word = "<>,[].*+-/$:=(){}^#\\';\t ";
  e.UseWordDelimiters();
  for (char c : word) EXPECT_TRUE(e.IsDelimiter(static_cast<uint8_t>(c))) << c;
  // A capital A ends the list and must not be found as a member of it. The underscore, the double
  // quote and codes from 80h count as parts of words.
  for (int c : {int('a'), int('A'), int('z'), int('0'), int('_'), int('"'), 0x80})
    EXPECT_FALSE(e.IsDelimiter(uint8_t(c))) << c;
  EXPECT_TRUE(e.IsDelimiter(0x00)) << "tab fillers always end a word";
  // Replaces the word list for the following calls of IsDelimiter, so < and TAB, delimiters a
  // moment ago, are none now.
  e.UseBlankDelimiters();
  EXPECT_TRUE(e.IsDelimiter(' '));
  EXPECT_TRUE(e.IsDelimiter(0x00));
  for (char c : {'<', '\t', ';', 'A'}) EXPECT_FALSE(e.IsDelimiter(uint8_t(c))) << c;
}

// ---- The installation area as a block of the program file.

std::string Marker() {
  std::string m = ",AERA NOITALLATSNI ROTIDE XETROC";  // reversed: this file must not hold it
  std::reverse(m.begin(), m.end());
  return m;
}

// Returns the running test program and, if it has been built, the editor itself. /proc/self/exe is
// a link to the running program; jotter is looked for one directory above the one that holds the
// tests.
std::vector<std::string> ProgramFiles() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> files = {self.string()};
  const auto jotter = self.parent_path().parent_path() / "jotter";
  if (std::filesystem::exists(jotter)) files.push_back(jotter.string());
  return files;
}

TEST(InstallationAreaTest, TheMarkerOccursOnceInEachProgramFile) {
  const std::string marker = Marker();
  // The area begins with the 32 bytes of the marker, with no terminating NUL, hence the explicit
  // length.
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(engine::InstallationAreaAddress()), 32),
            marker);
  for (const std::string& path : ProgramFiles()) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << path;
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << path;
    // A tool that searches a program file for the marker must not hit a second copy, so the search
    // goes on one byte after the first find.
    EXPECT_EQ(bytes.find(marker, at + 1), std::string::npos) << path;
    // Has to hold before the comparison below, which would otherwise be cut short at the end of
    // the file.
    ASSERT_LE(at + engine::kInstallationAreaBytes, bytes.size());
    // The block in the file is the one the engine reads.
    EXPECT_EQ(bytes.compare(at, engine::kInstallationAreaBytes,
                            reinterpret_cast<const char*>(engine::InstallationAreaAddress()),
                            engine::kInstallationAreaBytes),
              0)
        << path;
  }
}

TEST(InstallationAreaTest, LayoutHoldsTwoFullKeyTablesRoutinesAndTheNotice) {
  const uint8_t* area = engine::InstallationAreaAddress();
  EXPECT_EQ(area[32], 1);
  for (int offset : {engine::kPrimaryKeysOffset, engine::kSecondaryKeysOffset}) {
    // Each entry is a length from 1 to 3 followed by that many bytes, so a length of 2 moves at by
    // 3. A length of 0 ends the table, and there must be one entry for every command.
    int at = offset, entries = 0;
    while (area[at] != 0) {
      EXPECT_GE(area[at], 1);
      EXPECT_LE(area[at], 3);
      at += 1 + area[at];
      ++entries;
    }
    EXPECT_EQ(entries, engine::kCommandCount) << offset;
    // The closing 0 must still lie inside the table's fixed space, and whatever follows it there
    // must be 0 too.
    EXPECT_LT(at, offset + engine::kKeyTableBytes);
    for (; at < offset + engine::kKeyTableBytes; ++at) EXPECT_EQ(area[at], 0) << at;
  }
  for (int k = 0; k < engine::kCommandCount; ++k) {
    // Two bytes for each command, low byte first. As delivered every command runs its own routine:
    // the entry of command 61 is at byte 122 of the table and holds 61, 0.
    EXPECT_EQ(area[engine::kRoutineTableOffset + 2 * k], k);
    EXPECT_EQ(area[engine::kRoutineTableOffset + 2 * k + 1], 0);
  }
  for (int i = 791; i < engine::kNoticeOffset; ++i) EXPECT_EQ(area[i], 0) << i;
  // The notice fills its whole space with printable ASCII, with no control codes and no closing
  // NUL.
  for (int i = 0; i < engine::kNoticeBytes; ++i) {
    const uint8_t c = area[engine::kNoticeOffset + i];
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << i;
  }
}

// An installation tool may swap or repeat routine table entries in the file; the engine
// follows the table it finds.
TEST_F(EngineTest, PatchedRoutineTableIsFollowed) {
  // The change is made in the running program's own copy of the area, which therefore has to lie
  // in writable memory. The file on disk stays as it is.
  auto* area = const_cast<uint8_t*>(engine::InstallationAreaAddress());
  uint8_t* entry = area + engine::kRoutineTableOffset + 2 * 61;  // ^L
  // Kept because the area is shared by all tests in this process. Left patched, ^L would go on
  // breaking lines, and the layout test would find a wrong entry.
  const uint8_t saved = *entry;
  *entry = engine::kCmdNewLine;
  // The result is stored and compared after the entry is put back, so a failed comparison can't
  // leave the table changed. ^L now splits the line at the cursor as the new-line command does.
  const std::string result = host.Edit("ab|c\r\n", "^L");
  *entry = saved;
  EXPECT_EQ(result, "ab\r\n|c\r\n");
}

}  // namespace
}  // namespace engine_test
