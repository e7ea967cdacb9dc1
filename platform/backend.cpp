// Defaults of a backend: the real monotonic clock, a real sleep and the user's home.
#include "platform/backend.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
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

std::string Backend::HomeDirectory() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace platform
