// The small files a program keeps for itself between runs: where they live, folders
// private to the user, and the lock that lets several processes update one such file in
// turn.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/pc/pc.h"

namespace platform {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr unsigned kLockRetryMs = 5;

}  // namespace

std::string Pc::ProgramStateDirectory(const std::string& program) {
  Touch();
  const char* setting = std::getenv("QV_STATE");
  if (setting != nullptr && std::string_view(setting) == "off") return "";
  const std::string base = backend_.StateDirectory();
  if (base.empty()) return "";
  return base + (base.back() == '/' ? "" : "/") + program;
}

bool Pc::MakeDirectories(const std::string& path) {
  Touch();
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
      return Fail(errno);
    }
    if (slash == std::string::npos) break;
  }
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Fail(errno);
  return S_ISDIR(info.st_mode) || Fail(ENOTDIR);
}

FileHandle Pc::LockWaiting(const std::string& path, unsigned timeout_ms) {
  Touch();
  const int fd = SystemOpen(path, O_RDWR | O_CREAT | O_NOFOLLOW, kPrivateFile);
  if (fd < 0) return -1;
  for (unsigned waited = 0;; waited += kLockRetryMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeout_ms) {
      Fail(errno);
      files_.Close(fd);
      return -1;
    }
    backend_.Sleep(kLockRetryMs);
  }
  open_files_.insert(fd);
  return fd;
}

}  // namespace platform
