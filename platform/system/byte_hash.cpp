// The hash: eight bytes at a time, each word folded in with a multiply and a shift; the
// length goes in first so that trailing zero bytes count.
#include "platform/system/byte_hash.h"

#include <cstring>

namespace platform {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

uint64_t Start(uint64_t total_bytes) { return 0xCBF29CE484222325ULL ^ (total_bytes * kMultiplier); }

uint64_t FoldWord(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 31);
}

uint64_t Finish(uint64_t hash, uint64_t tail) {
  hash = (hash ^ tail) * kMultiplier;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ULL;
  return hash ^ (hash >> 32);
}

}  // namespace

uint64_t HashBytes(std::string_view bytes) {
  ByteHasher hasher(bytes.size());
  hasher.Add(bytes);
  return hasher.Value();
}

ByteHasher::ByteHasher(uint64_t total_bytes) : hash_(Start(total_bytes)) {}

void ByteHasher::Add(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  // A word begun by the chunk before is filled first, byte by byte.
  for (; left > 0 && pending_bytes_ > 0; ++p, --left) {
    pending_ |= uint64_t(uint8_t(*p)) << (8 * pending_bytes_);
    if (++pending_bytes_ == 8) {
      hash_ = FoldWord(hash_, pending_);
      pending_ = 0;
      pending_bytes_ = 0;
    }
  }
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash_ = FoldWord(hash_, word);
  }
  for (; left > 0; ++p, --left) pending_ |= uint64_t(uint8_t(*p)) << (8 * pending_bytes_++);
}

uint64_t ByteHasher::Value() const { return Finish(hash_, pending_); }

}  // namespace platform
