// Which month the calendar shows, and how the keys page through months and years.
#pragma once

#include <cstdint>

namespace calendar {

struct ShownDate {
  uint16_t ShownYear = 0;
  uint16_t ShownMonth = 1;  // 1 to 12
};

// Applies one key as the calendar's key read delivers it (the scan code of an extended
// key, else the character, so H, P, K and M page like the arrows); returns true for Esc. A key that
// would page outside the years the calendar can show does nothing, like a key without a meaning.
bool ApplyKey(ShownDate& shown, uint8_t key);

}  // namespace calendar
