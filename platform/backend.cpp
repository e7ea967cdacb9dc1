// Default clock and sleep of a backend: the real monotonic clock and a real sleep.
#include "platform/backend.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {

long long Backend::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Backend::Sleep(unsigned milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
