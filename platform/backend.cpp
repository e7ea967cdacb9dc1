// Defaults of a backend: the real monotonic clock, a real sleep, the user's home and
// state folder.
#include "platform/backend.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>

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

std::string Backend::StateHome() {
  const char* setting = std::getenv("QV_STATE");
  if (setting != nullptr && std::string_view(setting) == "off") return "";
  // A relative value is invalid and ignored, as the base directory rules say.
  const char* base = std::getenv("XDG_STATE_HOME");
  if (base != nullptr && base[0] == '/') return base;
  const std::string home = HomeDirectory();
  if (home.empty()) return "";
  return home + (home.back() == '/' ? "" : "/") + ".local/state";
}

}  // namespace platform
