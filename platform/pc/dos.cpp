// The DOS services over the file layer: date and time, the current directory and files.
// Only files opened here can be used or closed; every failure keeps the system's reason
// for FileError.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/system/file_paths.h"

namespace platform {

namespace {
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
}  // namespace

DateTime Pc::Now() { return backend_.Now(); }

std::string Pc::CurrentDirectory() {
  Touch();
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  std::string path(buffer.data());
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Pc::Fail(int error) {
  file_error_ = error;
  return false;
}

std::string Pc::FileErrorText() const { return file_error_ != 0 ? std::strerror(file_error_) : ""; }

// An open through the file layer that records its outcome; -1 on a failure.
int Pc::SystemOpen(const std::string& path, int flags, unsigned mode) {
  const int fd = files_.Open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
  file_error_ = fd < 0 ? errno : 0;
  return fd;
}

FileHandle Pc::Open(const std::string& path, Links links) {
  Touch();
  // Non-blocking so that a FIFO cannot hang the open. A regular file then reads as
  // usual; a FIFO or a device keeps it, so a read takes what is there and never waits.
  const int no_follow = links == Links::Refuse ? O_NOFOLLOW : 0;
  int fd = SystemOpen(path, O_RDONLY | O_NONBLOCK | no_follow, 0);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    Fail(S_ISDIR(info.st_mode) ? EISDIR : errno);
    return -1;
  }
  if (S_ISREG(info.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  open_files_.insert(fd);
  return fd;
}

FileHandle Pc::Create(const std::string& path) {
  Touch();
  const int fd = SystemOpen(path, O_RDWR | O_CREAT | O_TRUNC, kNewFileMode);
  if (fd >= 0) open_files_.insert(fd);
  return fd;
}

FileHandle Pc::CreateNew(const std::string& path, unsigned mode) {
  Touch();
  const int fd = SystemOpen(path, O_RDWR | O_CREAT | O_EXCL, mode);
  if (fd >= 0) open_files_.insert(fd);
  return fd;
}

long Pc::Read(FileHandle handle, void* data, long count) {
  Touch();
  if (!OwnsHandle(handle) || count < 0) return Fail(EBADF), -1;
  file_error_ = 0;
  long done = 0;
  auto* bytes = static_cast<uint8_t*>(data);
  while (done < count) {
    ssize_t got = files_.Read(handle, bytes + done, static_cast<size_t>(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;  // a FIFO or device with nothing more now
    if (got < 0) {
      Fail(errno);
      return done > 0 ? done : -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

long Pc::Write(FileHandle handle, const void* data, long count) {
  Touch();
  if (!OwnsHandle(handle) || count < 0) return Fail(EBADF), -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const auto route = replacements_.Written(handle, bytes, count);
  if (route == FileReplacements::Route::Held) return file_error_ = 0, count;
  file_error_ = 0;
  long done = 0;
  while (done < count) {
    ssize_t put = files_.Write(handle, bytes + done, static_cast<size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail(errno);
    if (put <= 0) break;
    done += put;
  }
  if (done < count && file_error_ == 0) Fail(ENOSPC);  // a write that took nothing more
  if (route != FileReplacements::Route::NotOurs && done != count) {
    replacements_.WriteFailed(handle, file_error_);
  }
  return done == 0 && count > 0 ? -1 : done;
}

long Pc::FileSize(FileHandle handle) {
  Touch();
  struct stat info;
  if (!OwnsHandle(handle)) return Fail(EBADF), -1;
  if (fstat(handle, &info) != 0) return Fail(errno), -1;
  return static_cast<long>(info.st_size);
}

bool Pc::Close(FileHandle handle) {
  Touch();
  if (replacements_.Owns(handle)) return ReplaceCommit(handle);
  if (!OwnsHandle(handle)) return Fail(EBADF);
  open_files_.erase(handle);
  if (files_.Close(handle) != 0) return Fail(errno);
  file_error_ = 0;
  return true;
}

bool Pc::Commit(FileHandle handle) {
  Touch();
  if (!OwnsHandle(handle)) return Fail(EBADF);
  if (files_.Sync(handle) != 0) return Fail(errno);
  return true;
}

bool Pc::CommitDirectoryOf(const std::string& path) {
  Touch();
  const int fd = SystemOpen(DirectoryOf(path), O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return false;
  const bool synced = files_.Sync(fd) == 0;
  if (!synced) Fail(errno);
  files_.Close(fd);
  return synced;
}

bool Pc::SetPermissions(FileHandle handle, unsigned mode) {
  Touch();
  if (!OwnsHandle(handle)) return Fail(EBADF);
  if (::fchmod(handle, static_cast<mode_t>(mode & 07777)) != 0) return Fail(errno);
  return true;
}

bool Pc::IsRegularFile(FileHandle handle) {
  Touch();
  struct stat info;
  return OwnsHandle(handle) && fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
}

bool Pc::Exists(const std::string& path) {
  const int error = file_error_;  // a question, not a failure of the service asked for
  FileHandle handle = Open(path);
  file_error_ = error;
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

bool Pc::NameInUse(const std::string& path) {
  Touch();
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

int Pc::PermissionBits(const std::string& path) {
  Touch();
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

std::string Pc::HomeDirectory() {
  Touch();
  return backend_.HomeDirectory();
}

// A symlink, a device or a directory is never removed, whatever name it has.
bool Pc::Delete(const std::string& path) {
  Touch();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return Fail(errno);
  if (!S_ISREG(info.st_mode)) return Fail(EPERM);
  if (::unlink(path.c_str()) != 0) return Fail(errno);
  return true;
}

// As on DOS, an existing name is never overwritten.
bool Pc::Rename(const std::string& from, const std::string& to) {
  Touch();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return Fail(errno);
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) return Fail(EEXIST);
  if (files_.Rename(from, to) != 0) return Fail(errno);
  return true;
}

}  // namespace platform
