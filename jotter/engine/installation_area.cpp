// The installation area block and the table of the engine's routines by number. The
// block is ordinary writable data kept in the file as built, and every read goes through
// a pointer the compiler cannot see through, so patches to the file take effect.
#include "jotter/engine/installation_area.h"

#include <string_view>

namespace engine {
namespace {

using Area = std::array<uint8_t, kInstallationAreaBytes>;

// One key table entry: up to three codes; an empty list is an unassigned slot.
struct KeyEntry {
  uint8_t n;
  uint8_t codes[3];
};
constexpr KeyEntry kFree{1, {kUnassignedKey}};
constexpr KeyEntry Key(uint8_t a) { return {1, {a}}; }
constexpr KeyEntry Key(uint8_t a, uint8_t b) { return {2, {a, b}}; }
constexpr KeyEntry Ext(uint8_t scan) { return {2, {0x00, scan}}; }

constexpr std::array<KeyEntry, kCommandCount> kPrimaryKeys = {
    Key(0x0D), Ext(0x4B), Ext(0x4D), Ext(0x73), Ext(0x74), Ext(0x48), Ext(0x50),  // 0-6
    kFree,     kFree,     Ext(0x49), Ext(0x51), Ext(0x47), Ext(0x4F), Ext(0x77),  // 7-13
    Ext(0x75), Ext(0x84), Ext(0x76), kFree,     kFree,     Ext(0x12), Ext(0x2D),  // 14-20
    kFree,     kFree,     kFree,     kFree,     kFree,     kFree,     kFree,      // 21-27
    Ext(0x52), kFree,     kFree,     kFree,     kFree,     Ext(0x53), Key(0x08),  // 28-34
    Ext(0x41), Ext(0x42), kFree,     kFree,     kFree,     kFree,     kFree,      // 35-41
    kFree,     kFree,     kFree,     kFree,     kFree,     kFree,     kFree,      // 42-48
    kFree,     kFree,     kFree,     kFree,     kFree,     kFree,     kFree,      // 49-55
    kFree,     kFree,     kFree,     kFree,     kFree,     kFree,     kFree,      // 56-62
};

constexpr uint8_t kQ = 0x11;  // ^Q prefix
constexpr uint8_t kK = 0x0B;  // ^K prefix
constexpr uint8_t kO = 0x0F;  // ^O prefix

constexpr std::array<KeyEntry, kCommandCount> kSecondaryKeys = {
    Key(0x0D),     Key(0x13),     Key(0x04),     Key(0x01),     Key(0x06),      // 0-4
    Key(0x05),     Key(0x18),     Key(0x17),     Key(0x1A),     Key(0x12),      // 5-9
    Key(0x03),     Key(kQ, 0x13), Key(kQ, 0x04), Key(kQ, 0x05), Key(kQ, 0x18),  // 10-14
    Key(kQ, 0x12), Key(kQ, 0x03), Key(0x15),     Key(kQ, 0x15), kFree,          // 15-19
    kFree,         Key(kQ, 0x02), Key(kQ, 0x0B), Key(kQ, 0x10), Key(kQ, '0'),   // 20-24
    Key(kQ, '1'),  Key(kQ, '2'),  Key(kQ, '3'),  Key(0x16),     Key(0x0E),      // 25-29
    Key(0x19),     Key(kQ, 0x19), Key(0x14),     Key(0x07),     Key(0x7F),      // 30-34
    Key(kK, 0x02), Key(kK, 0x0B), Key(kK, 0x14), Key(kK, 0x08), Key(kK, '0'),   // 35-39
    Key(kK, '1'),  Key(kK, '2'),  Key(kK, '3'),  Key(kK, 0x03), Key(kK, 0x16),  // 40-44
    Key(kK, 0x19), Key(kK, 0x12), Key(kK, 0x17), kFree,         Key(kK, 0x10),  // 45-49
    Key(kK, 0x04), Key(0x09),     Key(kQ, 0x09), Key(kO, 0x14), kFree,          // 50-54
    kFree,         kFree,         kFree,         Key(kQ, 0x0C), Key(kQ, 0x06),  // 55-59
    Key(kQ, 0x01), Key(0x0C),     Key(0x10),                                    // 60-62
};

// The delimiters of words; the blank delimiters are the tail from the space on.
constexpr uint8_t kWordDelimiters[kWordDelimitersBytes] = {
    '<', '>', ',', '[',  ']',  '.', '*',  '+', '-',  '/',  '$',  ':',  '=',  '(',  ')',  '{',
    '}', '^', '#', '\\', '\'', ';', 0x09, ' ', 0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41};

// Only compile-time copies of these texts exist, so the marker occurs once in the file.
consteval std::string_view Marker() { return "CORTEX EDITOR INSTALLATION AREA,"; }
consteval std::string_view Notice() { return "Key bindings of this editor may be changed here"; }
static_assert(Marker().size() == kMarkerBytes);
static_assert(Notice().size() == kNoticeBytes);

consteval void PutKeyTable(Area& area, int offset, const std::array<KeyEntry, kCommandCount>& t) {
  int at = offset;
  for (const KeyEntry& entry : t) {
    area[at++] = entry.n;
    for (int i = 0; i < entry.n; ++i) area[at++] = entry.codes[i];
  }
  area[at] = 0;
  if (at >= offset + kKeyTableBytes) throw "key table too long";
}

consteval Area BuildArea() {
  Area area{};
  for (int i = 0; i < kMarkerBytes; ++i) area[kMarkerOffset + i] = uint8_t(Marker()[i]);
  area[kMarkerBytes] = 1;
  PutKeyTable(area, kPrimaryKeysOffset, kPrimaryKeys);
  for (int i = 0; i < kWordDelimitersBytes; ++i) {
    area[kWordDelimitersOffset + i] = kWordDelimiters[i];
  }
  PutKeyTable(area, kSecondaryKeysOffset, kSecondaryKeys);
  for (int k = 0; k < kCommandCount; ++k) {  // routine k for command k, little-endian
    area[kRoutineTableOffset + 2 * k] = uint8_t(k);
    area[kRoutineTableOffset + 2 * k + 1] = 0;
  }
  for (int i = 0; i < kNoticeBytes; ++i) area[kNoticeOffset + i] = uint8_t(Notice()[i]);
  return area;
}

// Writable and kept even though nothing in this file changes it.
__attribute__((used)) Area gInstallationArea = BuildArea();
// Read through this, so no table contents are folded into the code.
uint8_t* volatile gAreaPointer = gInstallationArea.data();

// The routines by number, in command number order.
constexpr std::array<Routine, kCommandCount> kRoutines = {
    NewLine,       CharLeft,       CharRight,         WordLeft,
    WordRight,     LineUp,         LineDown,          ScrollUpCmd,
    ScrollDownCmd, PageUp,         PageDown,          LineBegin,
    LineEnd,       ScreenTop,      ScreenBottom,      FileBegin,
    FileEnd,       UndoChange,     RedoChange,        PreviousError,
    NextError,     MoveToBlockTop, MoveToBlockBottom, PreviousPosition,
    JumpToMarker0, JumpToMarker1,  JumpToMarker2,     JumpToMarker3,
    ToggleInsert,  InsertLine,     DeleteLine,        DeleteToLineEnd,
    DeleteWord,    DeleteChar,     DeleteCharLeft,    MarkBlockBegin,
    MarkBlockEnd,  MarkWord,       HideBlock,         SetMarker0,
    SetMarker1,    SetMarker2,     SetMarker3,        CopyBlock,
    MoveBlock,     DeleteBlock,    ReadBlock,         WriteBlock,
    NoOperation,   PrintBlock,     SaveAndExit,       Tab,
    ToggleIndent,  ToggleTabMode,  NoOperation,       NoOperation,
    NoOperation,   NoOperation,    RestoreLine,       Find,
    FindReplace,   FindNext,       InsertControlChar,
};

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
