// The one hash: its values are kept (state files hold line checksums made with it), and
// worked out piece by piece it gives the same value however the bytes are cut.
#include "platform/system/byte_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteHash, KeepsItsValues) {
  EXPECT_EQ(platform::HashBytes(""), 0x3bd44f6b38f227fdULL);
  EXPECT_EQ(platform::HashBytes("jotter state line, 31 bytes."), 0x52a8f27f681a8bc2ULL);
}

TEST(ByteHash, PieceByPieceIsTheSame) {
  std::string bytes;
  for (int i = 0; i < 41; ++i) bytes += static_cast<char>(i * 37);
  for (size_t first = 0; first <= bytes.size(); ++first) {
    for (size_t second = first; second <= bytes.size(); second += 3) {
      platform::ByteHasher hasher(bytes.size());
      hasher.Add(std::string_view(bytes).substr(0, first));
      hasher.Add(std::string_view(bytes).substr(first, second - first));
      hasher.Add(std::string_view(bytes).substr(second));
      ASSERT_EQ(hasher.Value(), platform::HashBytes(bytes)) << first << " " << second;
    }
  }
  // Bytes alike but for a trailing zero, or cut short of the count given, differ.
  EXPECT_NE(platform::HashBytes(bytes), platform::HashBytes(bytes + '\0'));
  platform::ByteHasher short_of_it(bytes.size() + 1);
  short_of_it.Add(bytes);
  EXPECT_NE(short_of_it.Value(), platform::HashBytes(bytes));
}

}  // namespace
