// The file layer of the tests: the system's calls, except where a test asks one to fail,
// and a log of the calls that decide whether data is safe on the disk.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/system/file_layer.h"

namespace platform {

// Failures that tests can inject. The one-shot ones hit the next matching call only.
struct FileFaults {
  bool fail_create = false;     // the next open that may create a file fails (EACCES)
  bool fail_open = false;       // the next open for reading fails (EACCES)
  long short_write_after = -1;  // >= 0: the disk takes that many more bytes, then ENOSPC
  // The next close of a file open for writing fails (EIO), closed all the same.
  bool fail_close = false;
  bool fail_sync = false;     // the next sync fails (EIO)
  int fail_rename = 0;        // not 0: the next rename fails with this errno
  bool fail_reserve = false;  // the next reservation of room fails (ENOSPC)
  long read_ends_after = -1;  // >= 0: reads end, as at the end of the file, after that many
  long killed_after = -1;     // >= 0: the disk takes that many more bytes, then SIGKILL
};

class FaultyFiles : public FileLayer {
 public:
  FileFaults faults;
  // In order: "sync PATH", "rename FROM TO", "reserve PATH LENGTH" (PATH as the system
  // names the open file).
  std::vector<std::string> log;

  int Open(const std::string& path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* data, size_t count) override;
  ssize_t Write(int fd, const void* data, size_t count) override;
  int Close(int fd) override;
  int Sync(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Reserve(int fd, off_t length) override;

 private:
  std::set<int> writable_;  // open files that may be written: only their close can fail
};

}  // namespace platform
