// What a file on disk is (to tell whether it changed since it was read) and the advisory
// lock that tells a second program on the same file that the first one is there. These
// only look at files, so they call the system directly, past the file layer's faults.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/pc.h"

namespace platform {

namespace {

constexpr unsigned long long kHashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
constexpr unsigned long long kHashPrime = 1099511628211ull;

// Only a regular file is opened: opening a FIFO, even for a moment, would make this
// program its reader (or wake a writer waiting for one).
int OpenRegular(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

FileStamp Pc::StampFile(const std::string& path) {
  Touch();
  FileStamp stamp;
  const int fd = OpenRegular(path);
  if (fd < 0) return stamp;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modified_ns = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
    stamp.hash = kHashStart;
    uint8_t chunk[65536];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
      for (ssize_t i = 0; i < got; ++i) stamp.hash = (stamp.hash ^ chunk[i]) * kHashPrime;
      if (got > 0) stamp.size += got;
    }
    stamp.exists = got == 0;
  }
  ::close(fd);
  return stamp;
}

// flock belongs to the open file, so it ends with the program however it ends; taken on
// the file itself, it needs no file of its own. A replacement makes a new file, whose
// lock is taken anew. Only a regular file is locked: a descriptor held open on a FIFO
// would be its reader, and writes to it would vanish into this program.
FileLock Pc::LockFile(const std::string& path) {
  Touch();
  auto held = locks_.find(path);
  struct stat now, locked;
  if (held != locks_.end() && ::stat(path.c_str(), &now) == 0 &&
      ::fstat(held->second, &locked) == 0 && now.st_dev == locked.st_dev &&
      now.st_ino == locked.st_ino) {
    return FileLock::Held;  // this run, or an earlier one on this PC, has it already
  }
  const int fd = OpenRegular(path);
  if (fd < 0) return FileLock::NoFile;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return FileLock::HeldElsewhere;
  }
  if (held != locks_.end()) {
    ::close(held->second);
    held->second = fd;
  } else {
    locks_[path] = fd;
  }
  return FileLock::Held;
}

}  // namespace platform
