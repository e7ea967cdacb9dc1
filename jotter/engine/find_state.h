// The find and replace state that lives across edit calls: the search range, the
// search position, the repeat count and the parsed options.
#pragma once

#include <cstdint>

namespace engine {

struct FindState {
  uint16_t FindLimit = 0;  // upper bound of the search range (a tracked position)
  uint16_t FindFrom = 0;   // lower bound (a tracked position)
  uint16_t FindPos = 0;    // search position
  uint16_t FindCount = 0;  // repeat count
};

}  // namespace engine
