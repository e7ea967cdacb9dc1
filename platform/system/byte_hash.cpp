// The hash: eight bytes at a time, each word folded in with a multiply and a shift; the
// length goes in first so that trailing zero bytes count.
#include "platform/system/byte_hash.h"

#include <cstring>

namespace platform {

uint64_t HashBytes(std::string_view bytes) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  uint64_t hash = 0xCBF29CE484222325ULL ^ (bytes.size() * kMultiplier);
  const char* p = bytes.data();
  size_t left = bytes.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 31;
  }
  uint64_t tail = 0;
  if (left > 0) std::memcpy(&tail, p, left);
  hash = (hash ^ tail) * kMultiplier;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ULL;
  return hash ^ (hash >> 32);
}

}  // namespace platform
