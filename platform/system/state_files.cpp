// The state folder's place, private folders and the check that a folder is safe to keep
// files in, and the lock on a state file, taken in short sleeps so that a second taker
// waits without spinning.
#include "platform/system/state_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr unsigned kLockRetryMs = 5;

}  // namespace

std::string ProgramStateDirectory(const std::string& base, const std::string& program) {
  const char* setting = std::getenv("QV_STATE");
  if (setting != nullptr && std::string_view(setting) == "off") return "";
  if (base.empty()) return "";
  return base + (base.back() == '/' ? "" : "/") + program;
}

int MakePrivateDirectories(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;  // there already
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
      return errno;
    }
    if (slash == std::string::npos) break;
  }
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

std::string SafeFolder(FileLayer& files, const std::string& folder, bool create) {
  if (folder.empty()) return "";
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = files.Open(folder, kFlags, 0);
  // Made, with its parents, only when it is not there.
  if (fd < 0 && errno == ENOENT && create && MakePrivateDirectories(folder) == 0) {
    fd = files.Open(folder, kFlags, 0);
  }
  if (fd < 0) return "";
  struct stat info;
  const bool safe = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                    info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  files.Close(fd);
  return safe ? folder : "";
}

int LockWaiting(FileLayer& files, const std::string& path, unsigned timeout_ms,
                const std::function<void(unsigned)>& sleep, int& error) {
  const int fd = files.Open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
  if (fd < 0) return error = errno, -1;
  for (unsigned waited = 0;; waited += kLockRetryMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeout_ms) {
      error = errno;
      files.Close(fd);
      return -1;
    }
    sleep(kLockRetryMs);
  }
  error = 0;
  return fd;
}

}  // namespace platform
