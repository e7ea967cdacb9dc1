// The one hash of the programs: a fast 64-bit hash of bytes, for the state file's line
// checksums, the stamps of files, the text the undo history knows again and the rows the
// terminal renderer compares. Not for security: anyone can make two inputs collide.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

uint64_t HashBytes(std::string_view bytes);

// The same hash worked out piece by piece, for bytes read in chunks: given the number of
// bytes to come, Value() is HashBytes of them all once they have been added (other
// counts give another value, which a change check counts as a change).
class ByteHasher {
 public:
  explicit ByteHasher(uint64_t total_bytes);
  void Add(std::string_view bytes);
  uint64_t Value() const;

 private:
  uint64_t hash_;
  uint64_t pending_ = 0;   // the bytes of the word under way, little end first
  int pending_bytes_ = 0;  // 0..7
};

}  // namespace platform
