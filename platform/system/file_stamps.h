// What a file on disk is at a moment (to tell whether it changed since it was read) and
// the advisory lock that tells a second program on the same file that the first one is
// there. Both read through the file layer, so a test's faulty layer sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/file_layer.h"

namespace platform {

// A stamp's hash of a file's bytes, which may wait for the first question about it: the
// hash goes one byte after another, and many stamps are never asked for theirs (a file
// just written, say, until the next save). Copies share the one answer.
class PendingHash {
 public:
  PendingHash() = default;
  explicit PendingHash(unsigned long long value);
  // The hash of these bytes, worked out when it is first asked for.
  explicit PendingHash(std::shared_ptr<const std::vector<uint8_t>> bytes);
  unsigned long long Value() const;
  // Copies of one hash are equal without working it out.
  bool operator==(const PendingHash& other) const {
    return answer_ == other.answer_ || Value() == other.Value();
  }

 private:
  struct Answer {
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // none once the value is known
    unsigned long long value = 0;
  };
  std::shared_ptr<Answer> answer_;  // none: 0
};

// What a file on disk was at a moment: to tell whether it changed since.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modified_ns = 0;  // modification time, nanoseconds since the epoch
  PendingHash hash;           // of the file's bytes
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
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  PendingHash hash;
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
