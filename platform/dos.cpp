// The DOS services over POSIX: date and time, the current directory and files. Tests
// inject failures through FileFaults; only files opened here can be used or closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/pc.h"

namespace platform {

namespace {
// Wraps POSIX calls so that a handle is the plain file descriptor and failure comes back as -1,
// false or a fallback value, with no exception thrown here. Open and CreateWith put each new
// descriptor into open_files_, and Close and Exists take it out again. The calls that take a
// handle ask OwnsHandle before they touch the descriptor, while those that take a path leave the
// set alone, apart from opening. Faults in faults_ are used up as they strike.
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
}  // namespace

DateTime Pc::Now() { return backend_.Now(); }

std::string Pc::CurrentDirectory() {
  Touch();
  std::vector<char> buffer(256);
  // getcwd reports ERANGE when the path does not fit, so the buffer doubles, 256 to 512 to 1024,
  // until it does. Other errors, such as a current directory that has been removed, give the root.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  std::string path(buffer.data());
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

FileHandle Pc::Open(const std::string& path) {
  Touch();
  // The fault is cleared as it strikes, so the open after it goes to the system again.
  if (faults_.fail_open) {
    faults_.fail_open = false;
    return -1;
  }
  // Non-blocking so that a FIFO cannot hang the open; reads then block as usual.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  // A read-only open of a directory succeeds on POSIX, so directories are turned away here, before
  // the descriptor enters open_files_.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  open_files_.insert(fd);
  return fd;
}

// Shared by Create and CreateNew, which differ in one flag: O_TRUNC empties an existing file,
// O_EXCL makes the open fail if the name exists.
static FileHandle CreateWith(FileFaults& faults, std::set<FileHandle>& files,
                             const std::string& path, int flags) {
  if (faults.fail_create) {
    faults.fail_create = false;
    return -1;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, kNewFileMode);
  if (fd < 0) return -1;
  files.insert(fd);
  return fd;
}

FileHandle Pc::Create(const std::string& path) {
  Touch();
  return CreateWith(faults_, open_files_, path, O_TRUNC);
}

FileHandle Pc::CreateNew(const std::string& path) {
  Touch();
  return CreateWith(faults_, open_files_, path, O_EXCL);
}

// Loops because read may return less than asked, as from a pipe. A result below count means the
// end of the file or an error after some data: if 60 of 100 bytes arrive and the next read fails,
// the result is 60, not -1.
long Pc::Read(FileHandle handle, void* data, long count) {
  Touch();
  if (!OwnsHandle(handle) || count < 0) return -1;
  long done = 0;
  auto* bytes = static_cast<uint8_t*>(data);
  while (done < count) {
    ssize_t got = ::read(handle, bytes + done, static_cast<size_t>(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done > 0 ? done : -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

long Pc::Write(FileHandle handle, const void* data, long count) {
  Touch();
  if (!OwnsHandle(handle) || count < 0) return -1;
  long allowed = count;
  // A negative limit means no fault. With 10 left, a write of 8 passes and leaves 2, the next
  // write of 8 puts out 2, and later ones return 0.
  if (faults_.short_write_after >= 0) {
    if (allowed > faults_.short_write_after) allowed = faults_.short_write_after;
    faults_.short_write_after -= allowed;
  }
  long done = 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (done < allowed) {
    ssize_t put = ::write(handle, bytes + done, static_cast<size_t>(allowed - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += put;
  }
  if (done == 0 && allowed > 0) done = -1;
  // A replacement remembers an incomplete write, even if the caller ignores the count returned
  // here.
  if (Replacement* replacement = FindReplacement(handle); replacement && done != count) {
    replacement->failed = true;
  }
  return done;
}

long Pc::FileSize(FileHandle handle) {
  Touch();
  struct stat info;
  if (!OwnsHandle(handle) || fstat(handle, &info) != 0) return -1;
  return static_cast<long>(info.st_size);
}

bool Pc::Close(FileHandle handle) {
  Touch();
  // A replacement's handle ends through ReplaceCommit, so this test must come before the ordinary
  // close.
  if (FindReplacement(handle) != nullptr) return ReplaceCommit(handle);
  if (!OwnsHandle(handle)) return false;
  open_files_.erase(handle);
  bool closed = ::close(handle) == 0;
  // The descriptor is already closed and forgotten here, so an injected failure leaks nothing and
  // the handle must not be closed again.
  if (faults_.fail_close) {
    faults_.fail_close = false;
    return false;
  }
  return closed;
}

bool Pc::IsRegularFile(FileHandle handle) {
  Touch();
  struct stat info;
  return OwnsHandle(handle) && fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
}

// Goes through Open, so a directory or a file that cannot be read counts as missing, and a pending
// fail_open is used up.
bool Pc::Exists(const std::string& path) {
  FileHandle handle = Open(path);
  if (handle < 0) return false;
  open_files_.erase(handle);
  ::close(handle);
  return true;
}

bool Pc::IsRegularPath(const std::string& path) {
  Touch();
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// lstat does not follow links, so a dangling symlink or a directory also counts as a name in use;
// IsRegularPath follows them.
bool Pc::NameInUse(const std::string& path) {
  Touch();
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::string Pc::HomeDirectory() {
  Touch();
  return backend_.HomeDirectory();
}

// A symlink, a device or a directory is never removed, whatever name it has.
bool Pc::Delete(const std::string& path) {
  Touch();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

// As on DOS, an existing name is never overwritten.
bool Pc::Rename(const std::string& from, const std::string& to) {
  Touch();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // These two errors can mean that the kernel or file system lacks RENAME_NOREPLACE, so the check
  // is then made by hand. Others, such as EEXIST, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
