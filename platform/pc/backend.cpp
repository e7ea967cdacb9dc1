// Defaults of a backend: the real monotonic clock, a real sleep, the user's home and
// state directories.
#include "platform/pc/backend.h"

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

std::string Backend::StateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const std::string home = HomeDirectory();
  return home.empty() ? "" : home + "/.local/state";
}

}  // namespace platform
