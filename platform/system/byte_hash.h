// The hash of bytes at rest: a fast 64-bit hash for the state file's line checksums, the
// text the undo history knows again and the rows the terminal renderer compares. (A
// file's stamp hashes the bytes as they stream by, file_stamps.h.) Not for security:
// anyone can make two inputs collide.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

uint64_t HashBytes(std::string_view bytes);

}  // namespace platform
