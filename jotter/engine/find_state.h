// The find and replace state of one engine instance: the search range, the search
// position, the repeat count and the option bits. The options outlive an edit call, so
// Find next repeats the last kind of search; the rest is set up afresh by every search.
#pragma once

#include <cstdint>

namespace engine {

// FindOptions bits.
constexpr uint8_t kFindWholeWord = 0x01;   // W
constexpr uint8_t kFindNoAsk = 0x02;       // N
constexpr uint8_t kFindIgnoreCase = 0x04;  // U
constexpr uint8_t kFindGlobal = 0x08;      // G
constexpr uint8_t kFindBackwards = 0x10;   // B
constexpr uint8_t kFindLocal = 0x20;       // L
constexpr uint8_t kFindSoundsLike = 0x40;  // S
constexpr uint8_t kFindReplace = 0x80;

struct FindState {
  uint16_t FindLimit = 0;  // first byte not searched (a tracked position)
  uint16_t FindFrom = 0;   // lowest byte searched (a tracked position)
  uint16_t FindPos = 0;    // where the next search starts
  uint16_t FindCount = 0;  // repeat count, at least 1 once set up
  uint8_t FindOptions = 0;
};

}  // namespace engine
