// The tests' file layer: injected failures over the system's calls, and the log.
#include "platform/headless/faulty_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {

namespace {

// Takes a one-shot fault: true when it was set.
bool Take(bool& fault) {
  const bool set = fault;
  fault = false;
  return set;
}

// Fails as a system call does, with errno set and -1 returned, so callers take their ordinary
// error path.
int Fail(int error) {
  errno = error;
  return -1;
}

// readlink adds no terminating NUL, so the string is cut to the returned length; a failed lookup
// gives an empty name.
std::string NameOf(int fd) {
  std::string name(PATH_MAX, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
  name.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return name;
}

}  // namespace

int FaultyFiles::Open(const std::string& path, int flags, mode_t mode) {
  const bool creates = (flags & O_CREAT) != 0;
  // O_RDONLY is zero, so the access mode has to be masked out and compared. Directory opens are
  // left out and do not use up fail_open.
  const bool reads = (flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0;
  // The kind of open is tested before Take, so an open that does not match leaves the fault set
  // for a later one.
  if (creates && Take(faults.fail_create)) return Fail(EACCES);
  if (!creates && reads && Take(faults.fail_open)) return Fail(EACCES);
  const int fd = FileLayer::Open(path, flags, mode);
  if (fd >= 0 && (flags & O_ACCMODE) != O_RDONLY) writable_.insert(fd);
  return fd;
}

ssize_t FaultyFiles::Read(int fd, void* data, size_t count) {
  if (faults.read_ends_after >= 0) {
    // With 5 left, a read of 8 asks for 5. Only bytes really read are charged, and at 0 each read
    // reports the end of the file.
    count = std::min(count, static_cast<size_t>(faults.read_ends_after));
    if (count == 0) return 0;
  }
  const ssize_t got = FileLayer::Read(fd, data, count);
  if (got > 0 && faults.read_ends_after >= 0) faults.read_ends_after -= got;
  return got;
}

ssize_t FaultyFiles::Write(int fd, const void* data, size_t count) {
  // With 10 left, a write of 4 leaves 6; a write of 8 then puts out 6 bytes and kills the process.
  // A write of exactly 6 passes, leaving 0.
  if (faults.killed_after >= 0 && count > static_cast<size_t>(faults.killed_after)) {
    if (faults.killed_after > 0)
      FileLayer::Write(fd, data, static_cast<size_t>(faults.killed_after));
    ::raise(SIGKILL);  // as kill -9: nothing of the program runs after it
  }
  if (faults.killed_after >= 0) faults.killed_after -= static_cast<long>(count);
  if (faults.short_write_after >= 0) {
    count = std::min(count, static_cast<size_t>(faults.short_write_after));
    // Returning 0 would not tell the caller why nothing was written, so a full disk is an error.
    if (count == 0) return Fail(ENOSPC);
  }
  const ssize_t put = FileLayer::Write(fd, data, count);
  if (put > 0 && faults.short_write_after >= 0) faults.short_write_after -= put;
  return put;
}

int FaultyFiles::Close(int fd) {
  // Forgotten before the close, since the system may give the same number to a later read-only
  // open.
  const bool written = writable_.erase(fd) != 0;
  const int closed = FileLayer::Close(fd);
  // Tested after the real close, so the descriptor is released either way; closing a read-only
  // file leaves the fault set.
  if (written && Take(faults.fail_close)) return Fail(EIO);
  return closed;
}

int FaultyFiles::Sync(int fd) {
  if (Take(faults.fail_sync)) return Fail(EIO);
  // Logged before the call, so the log holds each sync that passed the injection, whatever the
  // system answers.
  log.push_back("sync " + NameOf(fd));
  return FileLayer::Sync(fd);
}

int FaultyFiles::Rename(const std::string& from, const std::string& to) {
  if (faults.fail_rename != 0) {
    const int error = faults.fail_rename;
    faults.fail_rename = 0;
    return Fail(error);
  }
  log.push_back("rename " + from + " " + to);
  return FileLayer::Rename(from, to);
}

int FaultyFiles::Reserve(int fd, off_t length) {
  // Returns the error number itself, not -1 with errno as the other calls do.
  if (Take(faults.fail_reserve)) return ENOSPC;
  log.push_back("reserve " + NameOf(fd) + " " + std::to_string(length));
  return FileLayer::Reserve(fd, length);
}

}  // namespace platform
