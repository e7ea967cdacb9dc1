// The I/O ports: the CRT status port alternates between "in retrace" and "not", so
// every retrace wait ends within two reads; writes are only recorded.
#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr uint8_t kRetraceBits = 0x09;  // bit 0 horizontal, bit 3 vertical retrace
constexpr uint8_t kFloatingBus = 0xFF;
}  // namespace

uint8_t Pc::InPort(uint16_t port) {
  Touch();
  if (port != kCrtStatusPort) return kFloatingBus;
  uint8_t value = crt_status_;
  crt_status_ ^= kRetraceBits;
  return value;
}

void Pc::OutPort(uint16_t port, uint8_t value) {
  Touch();
  port_writes_.emplace_back(port, value);
}

}  // namespace platform
