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
    {kCmdNewLine, Key(keys::kEnter), Key(keys::Ctrl('M')), NewLine},
    {kCmdCharLeft, ExtendedKey(keys::kScanLeft), Key(keys::Ctrl('S')), CharLeft},
    {kCmdCharRight, ExtendedKey(keys::kScanRight), Key(keys::Ctrl('D')), CharRight},
    {kCmdWordLeft, ExtendedKey(keys::kScanCtrlLeft), Key(keys::Ctrl('A')), WordLeft},
    {kCmdWordRight, ExtendedKey(keys::kScanCtrlRight), Key(keys::Ctrl('F')), WordRight},
    {kCmdLineUp, ExtendedKey(keys::kScanUp), Key(keys::Ctrl('E')), LineUp},
    {kCmdLineDown, ExtendedKey(keys::kScanDown), Key(keys::Ctrl('X')), LineDown},
    {kCmdScrollUp, kFree, Key(keys::Ctrl('W')), ScrollUpCmd},
    {kCmdScrollDown, kFree, Key(keys::Ctrl('Z')), ScrollDownCmd},
    {kCmdPageUp, ExtendedKey(keys::kScanPgUp), Key(keys::Ctrl('R')), PageUp},
    {kCmdPageDown, ExtendedKey(keys::kScanPgDn), Key(keys::Ctrl('C')), PageDown},
    {kCmdLineBegin, ExtendedKey(keys::kScanHome), Key(keys::Ctrl('Q'), keys::Ctrl('S')), LineBegin},
    {kCmdLineEnd, ExtendedKey(keys::kScanEnd), Key(keys::Ctrl('Q'), keys::Ctrl('D')), LineEnd},
    {kCmdScreenTop, ExtendedKey(keys::kScanCtrlHome), Key(keys::Ctrl('Q'), keys::Ctrl('E')),
     ScreenTop},
    {kCmdScreenBottom, ExtendedKey(keys::kScanCtrlEnd), Key(keys::Ctrl('Q'), keys::Ctrl('X')),
     ScreenBottom},
    {kCmdFileBegin, ExtendedKey(keys::kScanCtrlPgUp), Key(keys::Ctrl('Q'), keys::Ctrl('R')),
     FileBegin},
    {kCmdFileEnd, ExtendedKey(keys::kScanCtrlPgDn), Key(keys::Ctrl('Q'), keys::Ctrl('C')), FileEnd},
    {kCmdUndo, kFree, Key(keys::Ctrl('U')), UndoChange},
    {kCmdRedo, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('U')), RedoChange},
    {kCmdPreviousError, ExtendedKey(keys::kScanAltE), kFree, PreviousError},
    {kCmdNextError, ExtendedKey(keys::kScanAltX), kFree, NextError},
    {kCmdMoveToBlockTop, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('B')), MoveToBlockTop},
    {kCmdMoveToBlockBottom, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('K')), MoveToBlockBottom},
    {kCmdPreviousPosition, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('P')), PreviousPosition},
    {kCmdJumpToMarker0, kFree, Key(keys::Ctrl('Q'), '0'), JumpToMarker0},
    {kCmdJumpToMarker1, kFree, Key(keys::Ctrl('Q'), '1'), JumpToMarker1},
    {kCmdJumpToMarker2, kFree, Key(keys::Ctrl('Q'), '2'), JumpToMarker2},
    {kCmdJumpToMarker3, kFree, Key(keys::Ctrl('Q'), '3'), JumpToMarker3},
    {kCmdToggleInsert, ExtendedKey(keys::kScanIns), Key(keys::Ctrl('V')), ToggleInsert},
    {kCmdInsertLine, kFree, Key(keys::Ctrl('N')), InsertLine},
    {kCmdDeleteLine, kFree, Key(keys::Ctrl('Y')), DeleteLine},
    {kCmdDeleteToLineEnd, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('Y')), DeleteToLineEnd},
    {kCmdDeleteWord, kFree, Key(keys::Ctrl('T')), DeleteWord},
    {kCmdDeleteChar, ExtendedKey(keys::kScanDel), Key(keys::Ctrl('G')), DeleteChar},
    {kCmdDeleteCharLeft, Key(keys::kBackspace), Key(keys::kCtrlBackspace), DeleteCharLeft},
    {kCmdMarkBlockBegin, ExtendedKey(keys::kScanF7), Key(keys::Ctrl('K'), keys::Ctrl('B')),
     MarkBlockBegin},
    {kCmdMarkBlockEnd, ExtendedKey(keys::kScanF8), Key(keys::Ctrl('K'), keys::Ctrl('K')),
     MarkBlockEnd},
    {kCmdMarkWord, kFree, Key(keys::Ctrl('K'), keys::Ctrl('T')), MarkWord},
    {kCmdHideBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('H')), HideBlock},
    {kCmdSetMarker0, kFree, Key(keys::Ctrl('K'), '0'), SetMarker0},
    {kCmdSetMarker1, kFree, Key(keys::Ctrl('K'), '1'), SetMarker1},
    {kCmdSetMarker2, kFree, Key(keys::Ctrl('K'), '2'), SetMarker2},
    {kCmdSetMarker3, kFree, Key(keys::Ctrl('K'), '3'), SetMarker3},
    {kCmdCopyBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('C')), CopyBlock},
    {kCmdMoveBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('V')), MoveBlock},
    {kCmdDeleteBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('Y')), DeleteBlock},
    {kCmdReadBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('R')), ReadBlock},
    {kCmdWriteBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('W')), WriteBlock},
    {kCmdFree48, kFree, kFree, NoOperation},  // free
    {kCmdPrintBlock, kFree, Key(keys::Ctrl('K'), keys::Ctrl('P')), PrintBlock},
    {kCmdSaveAndExit, kFree, Key(keys::Ctrl('K'), keys::Ctrl('D')), SaveAndExit},
    {kCmdTab, kFree, Key(keys::Ctrl('I')), Tab},  // the Tab key is ^I
    {kCmdToggleIndent, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('I')), ToggleIndent},
    {kCmdToggleTabMode, kFree, Key(keys::Ctrl('O'), keys::Ctrl('T')), ToggleTabMode},
    {kCmdFree54, kFree, kFree, NoOperation},  // free
    {kCmdFree55, kFree, kFree, NoOperation},  // free
    {kCmdFree56, kFree, kFree, NoOperation},  // free
    {kCmdFree57, kFree, kFree, NoOperation},  // free
    {kCmdRestoreLine, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('L')), RestoreLine},
    {kCmdFind, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('F')), Find},
    {kCmdFindReplace, kFree, Key(keys::Ctrl('Q'), keys::Ctrl('A')), FindReplace},
    {kCmdFindNext, kFree, Key(keys::Ctrl('L')), FindNext},
    {kCmdInsertControlChar, kFree, Key(keys::Ctrl('P')), InsertControlChar},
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
