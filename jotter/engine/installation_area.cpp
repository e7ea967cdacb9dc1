// The installation area block and the engine's routines by number, both built at compile
// time from one table of commands. The block is ordinary writable data kept in the file
// as built, and every read goes through a pointer the compiler cannot see through, so
// patches to the file take effect.
#include "jotter/engine/installation_area.h"

#include <iterator>
#include <string_view>

#include "jotter/engine/editor.h"
#include "platform/toolkit/keys.h"

namespace engine {
namespace {

using Area = std::array<uint8_t, kInstallationAreaBytes>;

// A free slot in a key table: the one-code entry FFh.
constexpr KeySequence kFree{1, {kUnassignedKey}};

// One command: its number (its slot in both key tables and in the routine table), its
// key in the primary and in the secondary table, and the routine that carries it out.
// A new command takes a free slot: its keys and its routine go into that row.
struct CommandRow {
  int number;
  KeySequence primary;
  KeySequence secondary;
  Routine routine;
};

constexpr CommandRow kCommands[] = {
    {0, Key(keys::kEnter), Key(keys::Ctrl('M')), NewLine},
    {1, ExtendedKey(keys::kScanLeft), Key(keys::Ctrl('S')), CharLeft},
    {2, ExtendedKey(keys::kScanRight), Key(keys::Ctrl('D')), CharRight},
    {3, ExtendedKey(keys::kScanCtrlLeft), Key(keys::Ctrl('A')), WordLeft},
    {4, ExtendedKey(keys::kScanCtrlRight), Key(keys::Ctrl('F')), WordRight},
    {5, ExtendedKey(keys::kScanUp), Key(keys::Ctrl('E')), LineUp},
    {6, ExtendedKey(keys::kScanDown), Key(keys::Ctrl('X')), LineDown},
    {7, kFree, Key(keys::Ctrl('W')), ScrollUpCmd},
    {8, kFree, Key(keys::Ctrl('Z')), ScrollDownCmd},
    {9, ExtendedKey(keys::kScanPgUp), Key(keys::Ctrl('R')), PageUp},
    {10, ExtendedKey(keys::kScanPgDn), Key(keys::Ctrl('C')), PageDown},
    {11, ExtendedKey(keys::kScanHome), Key(keys::Ctrl('Q'), keys::Ctrl('S')), LineBegin},
    {12, ExtendedKey(keys::kScanEnd), Key(keys::Ctrl('Q'), keys::Ctrl('D')), LineEnd},
    {13, ExtendedKey(keys::kScanCtrlHome), Key(keys::Ctrl('Q'), keys::Ctrl('E')), ScreenTop},
    {14, ExtendedKey(keys::kScanCtrlEnd), Key(keys::Ctrl('Q'), keys::Ctrl('X')), ScreenBottom},
    {15, ExtendedKey(keys::kScanCtrlPgUp), Key(keys::Ctrl('Q'), keys::Ctrl('R')), FileBegin},
    {16, ExtendedKey(keys::kScanCtrlPgDn), Key(keys::Ctrl('Q'), keys::Ctrl('C')), FileEnd},
    {17, kFree, Key(keys::Ctrl('U')), UndoChange},
    {18, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('U')), RedoChange},
    {19, ExtendedKey(keys::kScanAltE), kFree, PreviousError},
    {20, ExtendedKey(keys::kScanAltX), kFree, NextError},
    {21, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('B')), MoveToBlockTop},
    {22, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('K')), MoveToBlockBottom},
    {23, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('P')), PreviousPosition},
    {24, kFree, Key(keys::Ctrl('Q'), '0'), JumpToMarker0},
    {25, kFree, Key(keys::Ctrl('Q'), '1'), JumpToMarker1},
    {26, kFree, Key(keys::Ctrl('Q'), '2'), JumpToMarker2},
    {27, kFree, Key(keys::Ctrl('Q'), '3'), JumpToMarker3},
    {28, ExtendedKey(keys::kScanIns), Key(keys::Ctrl('V')), ToggleInsert},
    {29, kFree, Key(keys::Ctrl('N')), InsertLine},
    {30, kFree, Key(keys::Ctrl('Y')), DeleteLine},
    {31, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('Y')), DeleteToLineEnd},
    {32, kFree, Key(keys::Ctrl('T')), DeleteWord},
    {33, ExtendedKey(keys::kScanDel), Key(keys::Ctrl('G')), DeleteChar},
    {34, Key(keys::kBackspace), Key(keys::kCtrlBackspace), DeleteCharLeft},
    {35, ExtendedKey(keys::kScanF7), Key(keys::Ctrl('K'), keys::Ctrl('B')), MarkBlockBegin},
    {36, ExtendedKey(keys::kScanF8), Key(keys::Ctrl('K'), keys::Ctrl('K')), MarkBlockEnd},
    {37, kFree, Key(keys::Ctrl('K'), keys::Ctrl('T')), MarkWord},
    {38, kFree, Key(keys::Ctrl('K'), keys::Ctrl('H')), HideBlock},
    {39, kFree, Key(keys::Ctrl('K'), '0'), SetMarker0},
    {40, kFree, Key(keys::Ctrl('K'), '1'), SetMarker1},
    {41, kFree, Key(keys::Ctrl('K'), '2'), SetMarker2},
    {42, kFree, Key(keys::Ctrl('K'), '3'), SetMarker3},
    {43, kFree, Key(keys::Ctrl('K'), keys::Ctrl('C')), CopyBlock},
    {44, kFree, Key(keys::Ctrl('K'), keys::Ctrl('V')), MoveBlock},
    {45, kFree, Key(keys::Ctrl('K'), keys::Ctrl('Y')), DeleteBlock},
    {46, kFree, Key(keys::Ctrl('K'), keys::Ctrl('R')), ReadBlock},
    {47, kFree, Key(keys::Ctrl('K'), keys::Ctrl('W')), WriteBlock},
    {48, kFree, kFree, NoOperation},  // free
    {49, kFree, Key(keys::Ctrl('K'), keys::Ctrl('P')), PrintBlock},
    {50, kFree, Key(keys::Ctrl('K'), keys::Ctrl('D')), SaveAndExit},
    {51, kFree, Key(keys::Ctrl('I')), Tab},  // the Tab key is ^I
    {52, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('I')), ToggleIndent},
    {53, kFree, Key(keys::Ctrl('O'), keys::Ctrl('T')), ToggleTabMode},
    {54, kFree, kFree, NoOperation},  // free
    {55, kFree, kFree, NoOperation},  // free
    {56, kFree, kFree, NoOperation},  // free
    {57, kFree, kFree, NoOperation},  // free
    {58, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('L')), RestoreLine},
    {59, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('F')), Find},
    {60, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('A')), FindReplace},
    {61, kFree, Key(keys::Ctrl('L')), FindNext},
    {62, kFree, Key(keys::Ctrl('P')), InsertControlChar},
};
static_assert(std::size(kCommands) == kCommandCount);

consteval bool NumberedInOrder() {
  for (int k = 0; k < kCommandCount; ++k) {
    if (kCommands[k].number != k) return false;
  }
  return true;
}
static_assert(NumberedInOrder(), "row k must be command k");

// The delimiters of words; the blank delimiters are the tail from the space on.
constexpr uint8_t kWordDelimiters[kWordDelimitersBytes] = {
    '<', '>', ',', '[',  ']',  '.', '*',  '+', '-',  '/',  '$',  ':',  '=',  '(',  ')',  '{',
    '}', '^', '#', '\\', '\'', ';', 0x09, ' ', 0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41};

// Only compile-time copies of these texts exist, so the marker occurs once in the file.
consteval std::string_view Marker() { return "CORTEX EDITOR INSTALLATION AREA,"; }
consteval std::string_view Notice() { return "Key bindings of this editor may be changed here"; }
static_assert(Marker().size() == kMarkerBytes);
static_assert(Notice().size() == kNoticeBytes);

// One key table: the primary or the secondary key of each command, then 00h.
consteval void PutKeyTable(Area& area, int offset, KeySequence CommandRow::*key) {
  size_t at = size_t(offset);
  for (const CommandRow& row : kCommands) at = PutKeySequence(area, at, row.*key);
  area[at] = 0;
}

consteval int KeyTableBytes(KeySequence CommandRow::*key) {
  int bytes = 1;  // the ending 00h
  for (const CommandRow& row : kCommands) bytes += 1 + (row.*key).n;
  return bytes;
}

consteval Area BuildArea() {
  Area area{};
  for (int i = 0; i < kMarkerBytes; ++i) area[kMarkerOffset + i] = uint8_t(Marker()[i]);
  area[kMarkerBytes] = 1;
  PutKeyTable(area, kPrimaryKeysOffset, &CommandRow::primary);
  for (int i = 0; i < kWordDelimitersBytes; ++i) {
    area[kWordDelimitersOffset + i] = kWordDelimiters[i];
  }
  PutKeyTable(area, kSecondaryKeysOffset, &CommandRow::secondary);
  for (int k = 0; k < kCommandCount; ++k) {  // routine k for command k, little-endian
    area[kRoutineTableOffset + 2 * k] = uint8_t(k);
    area[kRoutineTableOffset + 2 * k + 1] = 0;
  }
  for (int i = 0; i < kNoticeBytes; ++i) area[kNoticeOffset + i] = uint8_t(Notice()[i]);
  return area;
}

// The layout: the parts follow each other without overlap and fill the 851 bytes.
static_assert(kMarkerOffset + kMarkerBytes + 1 == kPrimaryKeysOffset);
static_assert(kPrimaryKeysOffset + kKeyTableBytes == kWordDelimitersOffset);
static_assert(kWordDelimitersOffset + kWordDelimitersBytes == kSecondaryKeysOffset);
static_assert(kSecondaryKeysOffset + kKeyTableBytes == kRoutineTableOffset);
static_assert(kRoutineTableOffset + 2 * kCommandCount <= kNoticeOffset);
static_assert(kNoticeOffset + kNoticeBytes == kInstallationAreaBytes);
// Each key table fits in its 300 bytes.
static_assert(KeyTableBytes(&CommandRow::primary) <= kKeyTableBytes);
static_assert(KeyTableBytes(&CommandRow::secondary) <= kKeyTableBytes);

// Writable and kept even though nothing in this file changes it.
__attribute__((used)) Area gInstallationArea = BuildArea();
// Read through this, so no table contents are folded into the code.
uint8_t* volatile gAreaPointer = gInstallationArea.data();

// The routines by number: routine k is command k's.
constexpr std::array<Routine, kCommandCount> kRoutines = [] {
  std::array<Routine, kCommandCount> routines{};
  for (int k = 0; k < kCommandCount; ++k) routines[k] = kCommands[k].routine;
  return routines;
}();

}  // namespace

const uint8_t* InstallationAreaAddress() { return gAreaPointer; }

Routine RoutineByNumber(unsigned number) {
  return number < kRoutines.size() ? kRoutines[number] : NoOperation;
}

Routine RoutineOfCommand(const uint8_t* area, int command) {
  if (command < 0 || command >= kCommandCount) return NoOperation;
  const uint8_t* entry = area + kRoutineTableOffset + 2 * command;
  return RoutineByNumber(unsigned(entry[0]) | unsigned(entry[1]) << 8);
}

}  // namespace engine
