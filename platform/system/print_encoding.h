// What the system print spooler is given: its text filter reads UTF-8, while the
// programs print code page 437 bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The job with each character byte turned into the UTF-8 form of its code page 437
// character; the control bytes (line ends, form feed, tab, escape, 00h-1Fh and 7Fh) are
// the printer's and pass unchanged.
std::vector<uint8_t> PrintJobAsUtf8(const std::vector<uint8_t>& job);

}  // namespace platform
