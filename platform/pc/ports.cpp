// The I/O ports: the CRT status port alternates between "in retrace" and "not", so
// every retrace wait ends within two reads; writes are only recorded. Programs that
// avoid snow read the status port twice a cell they draw: those reads end a run of key
// tests as every call does, but look at the clock for a due flush only once in a while.
#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr uint8_t kRetraceBits = 0x09;  // bit 0 horizontal, bit 3 vertical retrace
constexpr uint8_t kFloatingBus = 0xFF;
// Status reads between two looks at the clock: well under a microsecond of drawing.
constexpr unsigned kStatusReadsPerFlushCheck = 64;
}  // namespace

uint8_t Pc::InPort(uint16_t port) {
  if (port != kCrtStatusPort) {
    Touch();
    return kFloatingBus;
  }
  empty_tests_ = 0;
  if (++status_reads_ % kStatusReadsPerFlushCheck == 0) MaybeDeferredFlush();
  uint8_t value = crt_status_;
  crt_status_ ^= kRetraceBits;
  return value;
}

void Pc::OutPort(uint16_t port, uint8_t value) {
  Touch();
  port_writes_.emplace_back(port, value);
}

}  // namespace platform
