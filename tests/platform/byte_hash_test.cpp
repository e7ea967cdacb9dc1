// The hash of bytes keeps its values: state files hold line checksums made with it.
#include "platform/system/byte_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteHash, KeepsItsValues) {
  EXPECT_EQ(platform::HashBytes(""), 0x3bd44f6b38f227fdULL);
  EXPECT_EQ(platform::HashBytes("jotter state line, 31 bytes."), 0x52a8f27f681a8bc2ULL);
  EXPECT_NE(platform::HashBytes("ab"), platform::HashBytes(std::string("ab\0", 3)));
}

}  // namespace
