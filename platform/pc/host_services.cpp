// The PC's doors onto the host system's services in platform/system/: each is a platform
// call (it ends a run of key tests), hands the work over and keeps the reason of a failure
// for FileError, as the DOS services do.
#include <unistd.h>

#include <cerrno>

#include "platform/pc/pc.h"
#include "platform/system/state_files.h"

namespace platform {

FileHandle Pc::ReplaceBegin(const std::string& path, Links links) {
  Touch();
  const FileHandle handle = replacements_.Begin(path, backend_.StateDirectory(), links);
  file_error_ = replacements_.Error();
  if (handle >= 0) open_files_.insert(handle);
  return handle;
}

bool Pc::ReplaceCommit(FileHandle handle) {
  Touch();
  if (!replacements_.Owns(handle)) return Fail(EBADF);
  open_files_.erase(handle);
  std::string target;
  const bool ok = replacements_.Commit(handle, target);
  file_error_ = replacements_.Error();
  if (ok) locks_.Renew(target);
  return ok;
}

void Pc::ReplaceAbort(FileHandle handle) {
  Touch();
  if (!replacements_.Owns(handle)) return;  // the reason for giving up stays the one to report
  open_files_.erase(handle);
  replacements_.Abort(handle);
}

std::vector<std::string> Pc::InterruptedSaveCopies(const std::string& path) {
  Touch();
  return replacements_.InterruptedSaveCopies(path, backend_.StateDirectory());
}

FileStamp Pc::StampFile(const std::string& path) {
  Touch();
  return replacements_.Stamp(path);
}

FileLock Pc::LockFile(const std::string& path) {
  Touch();
  return locks_.Take(path);
}

std::string Pc::ProgramStateDirectory(const std::string& program) {
  Touch();
  return platform::ProgramStateDirectory(backend_.StateDirectory(), program);
}

std::string Pc::SafeStateDirectory(const std::string& program, bool create) {
  Touch();
  return SafeFolder(files_, platform::ProgramStateDirectory(backend_.StateDirectory(), program),
                    create);
}

bool Pc::MakeDirectories(const std::string& path) {
  Touch();
  const int error = MakePrivateDirectories(path);
  return error == 0 || Fail(error);
}

FileHandle Pc::LockWaiting(const std::string& path, unsigned timeout_ms) {
  Touch();
  const int fd = platform::LockWaiting(
      files_, path, timeout_ms, [this](unsigned ms) { backend_.Sleep(ms); }, file_error_);
  if (fd >= 0) open_files_.insert(fd);
  return fd;
}

Pc::~Pc() {
  for (FileHandle handle; (handle = replacements_.AnyHandle()) >= 0;) ReplaceAbort(handle);
  for (FileHandle handle : open_files_) ::close(handle);
}

}  // namespace platform
