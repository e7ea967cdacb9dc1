// The installation area: the 851-byte block in the program file that holds the key
// tables, the word delimiters and the routine table. An installation tool finds it by
// its marker text and patches it, so the engine reads it only at run time.
#pragma once

#include <array>
#include <cstdint>

#include "jotter/engine/commands.h"

namespace engine {

constexpr int kInstallationAreaBytes = 851;
constexpr int kMarkerOffset = 0;
constexpr int kMarkerBytes = 32;
constexpr int kPrimaryKeysOffset = 33;
constexpr int kKeyTableBytes = 300;
constexpr int kWordDelimitersOffset = 333;
constexpr int kWordDelimitersBytes = 32;
constexpr int kBlankDelimitersOffset = kWordDelimitersOffset + 23;
constexpr int kSecondaryKeysOffset = 365;
constexpr int kRoutineTableOffset = 665;
constexpr int kNoticeOffset = 804;
constexpr int kNoticeBytes = 47;
constexpr uint8_t kDelimiterListEnd = 0x41;  // 'A' ends a delimiter list
constexpr uint8_t kUnassignedKey = 0xFF;     // the one-code entry FFh marks a free slot

// The area as the program file holds it (possibly patched).
const uint8_t* InstallationAreaAddress();

// The routine a routine number names, in command number order; a number out of range
// names no operation.
Routine RoutineByNumber(unsigned number);

// The routine table entry of a command, as a routine.
Routine RoutineOfCommand(const uint8_t* area, int command);

}  // namespace engine
