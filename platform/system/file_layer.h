// The system's file calls under the DOS file services and the safe writer. The real
// layer passes them straight to the system; tests put in one that fails on request and
// records what it was asked (see headless/faulty_files.h). Each call returns what the
// system call returns, with errno set on a failure.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

class FileLayer {
 public:
  virtual ~FileLayer() = default;

  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* data, size_t count);
  virtual ssize_t Write(int fd, const void* data, size_t count);
  virtual int Close(int fd);
  // The file's data (and, for a directory, its entries) on the disk.
  virtual int Sync(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  // Makes sure the first length bytes of the file have room on the disk, without
  // changing what the file holds or its size; 0, or an errno value as posix_fallocate.
  virtual int Reserve(int fd, off_t length);
};

// The layer of real use: the system's calls, nothing else.
FileLayer& SystemFiles();

}  // namespace platform
