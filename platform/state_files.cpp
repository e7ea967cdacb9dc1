// The files a program keeps for itself between runs: where they live, folders and modes
// that keep them private to the user, the lock that lets several processes update one
// file in turn, and the stamp that tells whether another file changed meanwhile.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc.h"

namespace platform {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr unsigned kLockRetryMs = 5;

}  // namespace

std::string Pc::StateDirectory(const std::string& program) {
  Touch();
  const std::string base = backend_.StateHome();
  if (base.empty()) return "";
  return base + (base.back() == '/' ? "" : "/") + program;
}

bool Pc::MakeDirectories(const std::string& path) {
  Touch();
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Pc::MakePrivate(FileHandle handle) {
  Touch();
  return OwnsHandle(handle) && ::fchmod(handle, kPrivateFile) == 0;
}

FileHandle Pc::Lock(const std::string& path, unsigned timeout_ms) {
  Touch();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
  if (fd < 0) return -1;
  for (unsigned waited = 0;; waited += kLockRetryMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeout_ms) {
      ::close(fd);
      return -1;
    }
    backend_.Sleep(kLockRetryMs);
  }
  open_files_.insert(fd);
  return fd;
}

bool Pc::Stamp(const std::string& path, FileStamp& stamp) {
  Touch();
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp.size = static_cast<long long>(info.st_size);
  stamp.modified_ns =
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return true;
}

}  // namespace platform
