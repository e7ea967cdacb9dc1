// Code page 437 print jobs as UTF-8 text, character by character.
#include "platform/system/print_encoding.h"

#include <string>

#include "platform/pc/cp437.h"

namespace platform {

std::vector<uint8_t> PrintJobAsUtf8(const std::vector<uint8_t>& job) {
  constexpr uint8_t kDelete = 0x7F;
  std::string text;
  text.reserve(job.size());
  for (const uint8_t byte : job) {
    if (byte < 0x20 || byte == kDelete) {
      text += static_cast<char>(byte);
    } else {
      AppendUtf8(text, Cp437ToUnicode(byte));
    }
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace platform
