// The stamp of a file (its place, size, time and a hash of its bytes) and the advisory
// locks on files. Only a regular file is opened: opening a FIFO, even for a moment, would
// make this program its reader (or wake a writer waiting for one).
#include "platform/system/file_stamps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/system/file_paths.h"

namespace platform {

namespace {

constexpr unsigned long long kHashPrime = 1099511628211ull;

int OpenRegular(FileLayer& files, const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return files.Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
}

// The stamp hash of a file's bytes as they are read, spared while they are the bytes
// known: those are only compared, and their hash is known already.
class HashOfRead {
 public:
  // size: what the file is expected to hold, room for the bytes kept.
  HashOfRead(const KnownBytes* known, const std::string& path, size_t size)
      : known_(known),
        matching_(known != nullptr && known->bytes != nullptr && known->path == path),
        size_(size) {}

  void Add(const uint8_t* bytes, size_t count) {
    if (matching_ && read_ + count <= Known().size() &&
        std::memcmp(Known().data() + read_, bytes, count) == 0) {
      read_ += count;
      return;
    }
    if (matching_) {
      // They part here: the bytes up to here are the known ones.
      matching_ = false;
      hash_ = StampHash(hash_, Known().data(), read_);
      Keep(Known().data(), read_);
    }
    hash_ = StampHash(hash_, bytes, count);
    read_ += count;
    Keep(bytes, count);
  }

  PendingHash Value() const {
    if (!matching_) return PendingHash(hash_);
    if (read_ == Known().size()) return known_->hash;
    return PendingHash(StampHash(kStampHashStart, Known().data(), read_));  // it got shorter
  }

  // The bytes read become the known ones of path.
  void MakeKnown(KnownBytes& known, const std::string& path) {
    if (matching_ && read_ == Known().size()) return;  // known already
    const PendingHash hash = Value();
    if (matching_) {
      kept_.assign(Known().begin(), Known().begin() + static_cast<long>(read_));
    } else if (kept_.size() != read_) {
      known = KnownBytes{};  // too many to keep
      return;
    }
    known = KnownBytes{path, std::make_shared<const std::vector<uint8_t>>(std::move(kept_)), hash};
  }

 private:
  void Keep(const uint8_t* bytes, size_t count) {
    if (kept_.size() + count > KnownBytes::kMostKnownBytes) return;
    if (kept_.empty()) kept_.reserve(std::min(std::max(size_, count), KnownBytes::kMostKnownBytes));
    kept_.insert(kept_.end(), bytes, bytes + count);
  }

  const std::vector<uint8_t>& Known() const { return *known_->bytes; }

  const KnownBytes* known_;
  bool matching_;
  size_t size_;
  size_t read_ = 0;
  unsigned long long hash_ = kStampHashStart;
  std::vector<uint8_t> kept_;
};

}  // namespace

unsigned long long StampHash(unsigned long long hash, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * kHashPrime;
  return hash;
}

PendingHash::PendingHash(unsigned long long value)
    : answer_(std::make_shared<Answer>(Answer{nullptr, value})) {}

PendingHash::PendingHash(std::shared_ptr<const std::vector<uint8_t>> bytes)
    : answer_(std::make_shared<Answer>(Answer{std::move(bytes), 0})) {}

unsigned long long PendingHash::Value() const {
  if (!answer_) return 0;
  if (answer_->bytes) {
    answer_->value = StampHash(kStampHashStart, answer_->bytes->data(), answer_->bytes->size());
    answer_->bytes.reset();
  }
  return answer_->value;
}

FileStamp StampFile(FileLayer& files, const std::string& path, KnownBytes* known) {
  FileStamp stamp;
  const int fd = OpenRegular(files, path);
  if (fd < 0) return stamp;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modified_ns = TimeNs(info.st_mtim);
    HashOfRead hash(known, path, static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
    uint8_t chunk[65536];
    ssize_t got;
    while ((got = files.Read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
      if (got <= 0) continue;
      hash.Add(chunk, static_cast<size_t>(got));
      stamp.size += got;
    }
    stamp.exists = got == 0;
    stamp.hash = hash.Value();
    if (known != nullptr && stamp.exists) hash.MakeKnown(*known, path);
  }
  files.Close(fd);
  return stamp;
}

FileLocks::~FileLocks() {
  for (auto& [path, fd] : held_) files_.Close(fd);
}

// flock belongs to the open file, so it ends with the program however it ends; taken on
// the file itself, it needs no file of its own. A replacement makes a new file, whose
// lock is taken anew. Only a regular file is locked: a descriptor held open on a FIFO
// would be its reader, and writes to it would vanish into this program.
FileLock FileLocks::Take(const std::string& path) {
  auto held = held_.find(path);
  struct stat now, locked;
  if (held != held_.end() && ::stat(path.c_str(), &now) == 0 &&
      ::fstat(held->second, &locked) == 0 && now.st_dev == locked.st_dev &&
      now.st_ino == locked.st_ino) {
    return FileLock::Held;  // this run, or an earlier one on this PC, has it already
  }
  const int fd = OpenRegular(files_, path);
  if (fd < 0) return FileLock::NoFile;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    files_.Close(fd);
    return FileLock::HeldElsewhere;
  }
  if (held != held_.end()) {
    files_.Close(held->second);
    held->second = fd;
  } else {
    held_[path] = fd;
  }
  return FileLock::Held;
}

void FileLocks::Renew(const std::string& target) {
  for (auto& [locked, fd] : held_) {
    if (FollowLinks(locked) == target) Take(locked);
  }
}

}  // namespace platform
