// The real file layer: each call is the system's.
#include "platform/system/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform {

int FileLayer::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t FileLayer::Read(int fd, void* data, size_t count) { return ::read(fd, data, count); }

ssize_t FileLayer::Write(int fd, const void* data, size_t count) {
  return ::write(fd, data, count);
}

int FileLayer::Close(int fd) { return ::close(fd); }

int FileLayer::Sync(int fd) { return ::fsync(fd); }

int FileLayer::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

// The file keeps its size: only blocks are allocated. Where the file system cannot do
// that, its free space has to hold what the file grows by.
int FileLayer::Reserve(int fd, off_t length) {
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  struct stat info;
  struct statvfs space;
  if (::fstat(fd, &info) != 0 || ::fstatvfs(fd, &space) != 0) return errno;
  const auto growth = static_cast<unsigned long long>(std::max<off_t>(length - info.st_size, 0));
  const unsigned long long free = space.f_bavail * static_cast<unsigned long long>(space.f_frsize);
  return growth <= free ? 0 : ENOSPC;
}

FileLayer& SystemFiles() {
  static FileLayer files;  // holds no state: the system's calls only
  return files;
}

}  // namespace platform
