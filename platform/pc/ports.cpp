// The I/O ports other than the CRT status (read inline, see Pc::InPort): nothing is
// there to read, and writes are only recorded.
#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr uint8_t kFloatingBus = 0xFF;
}  // namespace

uint8_t Pc::OtherPortRead() {
  Touch();
  return kFloatingBus;
}

void Pc::OutPort(uint16_t port, uint8_t value) {
  Touch();
  port_writes_.emplace_back(port, value);
}

}  // namespace platform
