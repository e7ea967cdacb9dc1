// What a file on disk is at a moment (to tell whether it changed since it was read) and
// the advisory lock that tells a second program on the same file that the first one is
// there. Both read through the file layer, so a test's faulty layer sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/system/file_layer.h"

namespace platform {

// What a file on disk was at a moment: to tell whether it changed since.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modified_ns = 0;    // modification time, nanoseconds since the epoch
  unsigned long long hash = 0;  // of the file's bytes
  // The same content: what a user means by "unchanged", whatever a copy or a touch did to
  // the file's place and times.
  bool SameContent(const FileStamp& other) const {
    return exists == other.exists && size == other.size && hash == other.hash;
  }
};

// The advisory lock that tells two programs on one file apart.
enum class FileLock : uint8_t {
  Held,           // this program holds it
  HeldElsewhere,  // another running program holds it
  NoFile,         // nothing to lock (no such file yet, or not a regular file)
};

// A file time as a stamp keeps it: nanoseconds since the epoch.
inline long long TimeNs(const timespec& time) {
  return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

// The hash of a stamp, worked out as the bytes go by: from kStampHashStart, each run of
// bytes in turn.
constexpr unsigned long long kStampHashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
unsigned long long StampHash(unsigned long long hash, const uint8_t* bytes, size_t count);

// The bytes of one file as last read or written, and their stamp hash: a stamp of the
// file while it still holds them needs only a comparison, no hash (the hash is one byte
// after another, many times slower). Only a file of at most kMostKnownBytes is kept.
struct KnownBytes {
  static constexpr size_t kMostKnownBytes = 1 << 20;
  std::string path;  // the file they are of; none kept when empty
  std::vector<uint8_t> bytes;
  unsigned long long hash = kStampHashStart;
};

// The file as it is now, its bytes read whole; exists is false when it cannot be read.
// With known: bytes known of path are compared with the file's instead of hashed, and
// afterwards known holds the bytes just read.
FileStamp StampFile(FileLayer& files, const std::string& path, KnownBytes* known = nullptr);

// The locks one program holds, each for the rest of its run. A lock dies with its
// program, so it is never left behind.
class FileLocks {
 public:
  explicit FileLocks(FileLayer& files) : files_(files) {}
  ~FileLocks();
  FileLocks(const FileLocks&) = delete;
  FileLocks& operator=(const FileLocks&) = delete;

  FileLock Take(const std::string& path);
  // A replacement put a new file at target (links followed): the locks on names of it
  // are taken again on the new file.
  void Renew(const std::string& target);

 private:
  FileLayer& files_;
  std::map<std::string, int> held_;  // path -> the open file that holds its lock
};

}  // namespace platform
