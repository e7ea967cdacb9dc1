// What the system print spooler is given: its text filter reads UTF-8, while the
// programs print code page 437 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/backend.h"

namespace platform {

// The job with each character byte turned into the UTF-8 form of its code page 437
// character, and each of its own characters as itself; the control bytes (line ends,
// form feed, tab, escape, 00h-1Fh and 7Fh) are the printer's and pass unchanged.
std::vector<uint8_t> PrintJobAsUtf8(const PrintJob& job);

}  // namespace platform
