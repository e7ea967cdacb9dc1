// Code page 437 print jobs as UTF-8 text, character by character.
#include "platform/pc/print_encoding.h"

#include <string>

#include "platform/pc/cp437.h"

namespace platform {

// Walks the job's bytes with one iterator over its own characters that only moves forward, so
// those must be in ascending order of byte index. An entry found at an index replaces the byte
// there.
std::vector<uint8_t> PrintJobAsUtf8(const PrintJob& job) {
  constexpr uint8_t kDelete = 0x7F;
  std::string text;
  text.reserve(job.bytes.size());
  auto own = job.own.begin();
  for (size_t i = 0; i < job.bytes.size(); ++i) {
    const uint8_t byte = job.bytes[i];
    while (own != job.own.end() && own->first < i) ++own;
    if (own != job.own.end() && own->first == i) {
      text += own->second;
    } else if (byte < 0x20 || byte == kDelete) {
      text += static_cast<char>(byte);
    } else {
      // One byte may grow: 94h becomes the two bytes C3h B6h.
      AppendUtf8(text, Cp437ToUnicode(byte));
    }
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace platform
