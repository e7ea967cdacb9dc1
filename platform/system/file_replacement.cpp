// Whole-file replacement: the new text goes to a fresh file beside the old one, which is
// renamed over it only when every byte is on the disk, so a failure at any point leaves
// the old file as it was. A file that a rename would turn into something else
// (hard-linked, not regular, with an owner or attributes the new file cannot get), or
// whose directory refuses new files or the rename, is rewritten in place instead,
// behind a copy of its old bytes that goes only once the new ones are on the disk.
#include "platform/system/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system/file_paths.h"
#include "platform/system/state_files.h"

namespace platform {

namespace {

constexpr int kTempAttempts = 100;
constexpr int kCopyNumbers = 10;  // numbered copies beside an earlier one left behind
constexpr char kTempSuffix[] = ".tmp";
constexpr char kCopySuffix[] = ".before-save";
constexpr size_t kAttributeNamesGuess = 1024;

// Whether the user may write the file. Root counts as its owner, so a file without the
// owner's write bit is read-only for root too, as users of every editor expect.
bool MayWrite(const std::string& path, const struct stat& info) {
  if (::geteuid() == 0) return (info.st_mode & S_IWUSR) != 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool DirectoryTakesNewFiles(const std::string& path) {
  return ::faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// ".notes.QVN.1234.0.tmp": hidden, with the process id, and never longer than a name
// may be (the notes' part is cut for a long name).
std::string TempName(const std::string& target, int attempt) {
  const std::string tail =
      "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + kTempSuffix;
  std::string stem = BaseName(target);
  if (1 + stem.size() + tail.size() > NAME_MAX) stem.resize(NAME_MAX - 1 - tail.size());
  return DirectoryOf(target) + "/." + stem + tail;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The process id in a temporary name of ours for the file base, or 0.
long TempOwner(const std::string& name, const std::string& base) {
  const size_t suffix = std::strlen(kTempSuffix);
  if (name.size() <= suffix + 1 || name[0] != '.' ||
      name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) {
    return 0;
  }
  const std::string rest = name.substr(1, name.size() - suffix - 1);
  const size_t attempt_dot = rest.rfind('.');
  if (attempt_dot == std::string::npos || !AllDigits(rest.substr(attempt_dot + 1))) return 0;
  const size_t pid_dot = rest.rfind('.', attempt_dot - 1);
  if (pid_dot == std::string::npos) return 0;
  const std::string pid = rest.substr(pid_dot + 1, attempt_dot - pid_dot - 1);
  const std::string stem = rest.substr(0, pid_dot);
  const bool cut = name.size() == NAME_MAX && base.compare(0, stem.size(), stem) == 0;
  if (!AllDigits(pid) || (stem != base && !cut)) return 0;
  return std::strtol(pid.c_str(), nullptr, 10);
}

// Temporary files of this file that a process left when it died (killed mid-save).
void RemoveStaleTemps(const std::string& target) {
  const std::string directory = DirectoryOf(target), base = BaseName(target);
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const long pid = TempOwner(entry->d_name, base);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = directory + "/" + entry->d_name;
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(listing);
}

// The new file gets the old one's owner, group and mode; false when it cannot.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  const mode_t mode = old.st_mode & 07777;
  return (now.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0;
}

// The names of the file's extended attributes, each ended by a NUL: read once into room
// that nearly always suffices, and again at their size only when it does not. None where
// the file system has none; false on an error.
bool AttributeNames(const std::string& path, std::string& names) {
  names.resize(kAttributeNamesGuess);
  for (;;) {
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno == ENOTSUP || errno == ENODATA) {
      names.clear();
      return true;
    }
    if (errno != ERANGE) return false;
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return false;
    names.resize(static_cast<size_t>(size) + 1);
  }
}

// Extended attributes (ACLs among them) from the old file onto the new one; false when
// one of them cannot be set there.
bool CopyAttributes(const std::string& from, int to) {
  std::string names;
  if (!AttributeNames(from, names)) return false;
  for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<size_t>(length), '\0');
    if (::getxattr(from.c_str(), name, value.data(), value.size()) != length) return false;
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

std::string Numbered(const std::string& name, int number) {
  return number == 0 ? name : name + "." + std::to_string(number);
}

}  // namespace

// Where a rewrite in place of target keeps the old bytes: beside it, or in the program's
// folder in the state directory (the path's slashes as "%") when its directory takes no
// new file and that folder is safe.
std::string FileReplacements::CopyPlace(const std::string& target, const std::string& state_base,
                                        bool create) {
  if (DirectoryTakesNewFiles(target) || state_base.empty()) return target + kCopySuffix;
  const std::string folder =
      SafeFolder(files_, state_base + "/" + program_invocation_short_name, create);
  if (folder.empty()) return target + kCopySuffix;
  std::string flat = target;
  std::replace(flat.begin(), flat.end(), '/', '%');
  return folder + "/" + flat + kCopySuffix;
}

bool FileReplacements::Fail(int error) {
  error_ = error;
  return false;
}

int FileReplacements::Open(const std::string& path, int flags, mode_t mode) {
  const int fd = files_.Open(path, flags | O_CLOEXEC, mode);
  error_ = fd < 0 ? errno : 0;
  return fd;
}

FileReplacements::Replacement* FileReplacements::Find(int handle) const {
  for (const auto& replacement : replacements_) {
    if (replacement->handle == handle) return replacement.get();
  }
  return nullptr;
}

int FileReplacements::Begin(const std::string& path, const std::string& state_base, Links links) {
  auto replacement = std::make_unique<Replacement>();
  Replacement& r = *replacement;
  r.target = links == Links::Follow ? FollowLinks(path) : path;
  r.state_base = state_base;
  r.open_flags = links == Links::Follow ? 0 : O_NOFOLLOW;
  struct stat old;
  const bool exists = (links == Links::Follow ? ::stat(r.target.c_str(), &old)
                                              : ::lstat(r.target.c_str(), &old)) == 0;
  if (exists && S_ISLNK(old.st_mode)) return Fail(ELOOP), -1;
  if (!exists && errno != ENOENT) return Fail(errno), -1;
  if (exists && !MayWrite(r.target, old)) return Fail(EACCES), -1;
  if (exists && !S_ISREG(old.st_mode)) {
    // A device or a FIFO takes what it takes at once, or the save fails: never a wait.
    r.direct = true;
    r.handle = Open(r.target, O_WRONLY | O_NONBLOCK | O_NOCTTY | r.open_flags, 0);
  } else if (exists && (old.st_nlink > 1 || !DirectoryTakesNewFiles(r.target))) {
    if (!BeginInPlace(r)) return -1;
  } else {
    RemoveStaleTemps(r.target);
    for (int attempt = 0; attempt < kTempAttempts && r.handle < 0; ++attempt) {
      r.temp = TempName(r.target, attempt);
      r.handle = Open(r.temp, O_RDWR | O_CREAT | O_EXCL, 0600);
      if (r.handle < 0 && error_ != EEXIST) break;
    }
    if (r.handle < 0) return -1;
    if (exists && (!KeepOwnerAndMode(r.handle, old) || !CopyAttributes(r.target, r.handle))) {
      // What the file is would change with a new file: rewrite it in place instead.
      files_.Close(r.handle);
      ::unlink(r.temp.c_str());
      r.temp.clear();
      r.handle = -1;
      if (!BeginInPlace(r)) return -1;
    } else if (!exists) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(r.handle, 0666 & ~mask);
    }
  }
  if (r.handle < 0) return -1;
  error_ = 0;
  const int handle = r.handle;
  replacements_.push_back(std::move(replacement));
  return handle;
}

// Opens the target for writing and puts a copy of its old bytes on the disk; false
// (the target untouched, no copy left) when either cannot be done.
bool FileReplacements::BeginInPlace(Replacement& r) {
  r.handle = Open(r.target, O_RDWR | r.open_flags, 0);
  if (r.handle < 0) return false;
  if (ReadAll(r.handle, r.old) && KeepCopy(r)) return true;
  const int error = error_;
  files_.Close(r.handle);
  r.handle = -1;
  return Fail(error);
}

bool FileReplacements::ReadAll(int fd, std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = files_.Read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(errno);
    if (got == 0) return true;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

// The copy is written under a temporary name and given its own only when it is whole
// and on the disk, so a copy that a start finds is always the whole old text. An
// earlier copy is never overwritten: the next number is taken.
bool FileReplacements::KeepCopy(Replacement& r) {
  const std::string place = CopyPlace(r.target, r.state_base, true);
  RemoveStaleTemps(place);
  std::string temp;
  int copy = -1;
  for (int attempt = 0; attempt < kTempAttempts && copy < 0; ++attempt) {
    temp = TempName(place, attempt);
    copy = Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (copy < 0 && error_ != EEXIST) return false;
  }
  if (copy < 0) return false;
  bool made = WriteAll(copy, r.old) && (files_.Sync(copy) == 0 || Fail(errno));
  if (files_.Close(copy) != 0 && made) made = Fail(errno);
  for (int number = 0; made && number < kCopyNumbers; ++number) {
    r.copy = Numbered(place, number);
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, r.copy.c_str(), RENAME_NOREPLACE) == 0 ||
        (errno == EINVAL && ::link(temp.c_str(), r.copy.c_str()) == 0 &&
         ::unlink(temp.c_str()) == 0)) {
      SyncDirectoryOf(r.copy);
      return true;
    }
    if (errno != EEXIST) made = Fail(errno);
  }
  ::unlink(temp.c_str());
  r.copy.clear();
  return made ? Fail(EEXIST) : false;
}

void FileReplacements::SyncDirectoryOf(const std::string& path) {
  const int directory = Open(DirectoryOf(path), O_RDONLY | O_DIRECTORY, 0);
  if (directory < 0) return;
  files_.Sync(directory);
  files_.Close(directory);
}

bool FileReplacements::WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = files_.Write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Fail(errno);
    if (put == 0) return Fail(ENOSPC);
    done += static_cast<size_t>(put);
  }
  return true;
}

FileReplacements::Route FileReplacements::Written(int handle, const uint8_t* bytes, long count) {
  Replacement* r = Find(handle);
  if (r == nullptr) return Route::NotOurs;
  if (r->direct) return Route::ToFile;
  r->size += count;
  r->bytes.insert(r->bytes.end(), bytes, bytes + count);
  // A rewrite in place waits for the commit; until then the file is untouched.
  return r->temp.empty() ? Route::Held : Route::ToFile;
}

void FileReplacements::WriteFailed(int handle, int error) {
  if (Replacement* r = Find(handle)) r->error = error;
}

bool FileReplacements::Commit(int handle, std::string& target) {
  return Finish(handle, true, &target);
}

void FileReplacements::Abort(int handle) {
  const int error = error_;  // the reason for giving up stays the one to report
  Finish(handle, false, nullptr);
  error_ = error;
}

bool FileReplacements::Finish(int handle, bool commit, std::string* target) {
  Replacement* replacement = Find(handle);
  if (replacement == nullptr) return Fail(EBADF);
  Replacement& r = *replacement;
  bool ok = false;
  if (!commit) {
    Discard(r);
  } else if (r.error != 0) {
    Fail(r.error);
    Discard(r);
  } else if (r.direct) {
    ok = files_.Close(r.handle) == 0 || Fail(errno);
  } else if (!r.temp.empty()) {
    ok = CommitSafely(r);
  } else {
    ok = CommitInPlace(r);
  }
  if (ok) error_ = 0;
  if (ok && !r.direct) RecordCommitted(r);
  if (target != nullptr) *target = r.target;
  std::erase_if(replacements_, [&](const auto& each) { return each.get() == replacement; });
  return ok;
}

// The stamp's hash waits for the question, and then for the first use of the answer: most
// files replaced (a journal, say) are never asked about, and the hash is the slow part.
void FileReplacements::RecordCommitted(Replacement& r) {
  committed_.reset();
  struct stat info;
  if (::stat(r.target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != r.size) {
    return;
  }
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = r.size;
  stamp.modified_ns = TimeNs(info.st_mtim);
  committed_ = Committed{r.target, stamp, TimeNs(info.st_ctim), std::move(r.bytes)};
}

FileStamp FileReplacements::Stamp(const std::string& path) {
  if (std::optional<FileStamp> stamp = CommittedStamp(path)) return *stamp;
  return StampFile(files_, path, &known_);
}

std::optional<FileStamp> FileReplacements::CommittedStamp(const std::string& path) {
  if (!committed_) return std::nullopt;
  Committed committed = std::move(*committed_);
  committed_.reset();
  struct stat info;
  if (FollowLinks(path) != committed.target || ::stat(path.c_str(), &info) != 0 ||
      ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
    return std::nullopt;
  }
  const FileStamp& stamp = committed.stamp;
  const bool same = info.st_dev == stamp.device && info.st_ino == stamp.inode &&
                    info.st_size == stamp.size && TimeNs(info.st_mtim) == stamp.modified_ns &&
                    TimeNs(info.st_ctim) == committed.changed_ns;
  if (!same) return std::nullopt;
  FileStamp answer = committed.stamp;
  const bool kept = committed.bytes.size() <= KnownBytes::kMostKnownBytes;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(committed.bytes));
  answer.hash = PendingHash(bytes);
  // The bytes of the file asked about are the ones to compare with from now on.
  if (kept) known_ = KnownBytes{path, std::move(bytes), answer.hash};
  return answer;
}

// Closes and removes what a replacement made; the target stays as it was.
void FileReplacements::Discard(Replacement& r) {
  files_.Close(r.handle);
  if (!r.temp.empty()) ::unlink(r.temp.c_str());
  if (!r.copy.empty()) ::unlink(r.copy.c_str());
}

bool FileReplacements::CommitSafely(Replacement& r) {
  bool ok = files_.Sync(r.handle) == 0 || Fail(errno);
  if (files_.Close(r.handle) != 0 && ok) ok = Fail(errno);
  r.handle = -1;
  if (ok && files_.Rename(r.temp, r.target) != 0) {
    const int error = errno;
    ::unlink(r.temp.c_str());
    r.temp.clear();
    struct stat old;
    // A sticky directory refuses to rename over another user's file that we may write.
    const bool refused = (error == EPERM || error == EACCES) &&
                         ::stat(r.target.c_str(), &old) == 0 && MayWrite(r.target, old);
    if (refused && BeginInPlace(r)) return CommitInPlace(r);
    return Fail(refused ? error_ : error);
  }
  if (!ok) {
    ::unlink(r.temp.c_str());
    return false;
  }
  SyncDirectoryOf(r.target);
  return true;
}

// The room first, so that a full disk fails before a byte of the old file is touched;
// after a failure while writing, the old bytes are put back. The copy goes only once
// the file on the disk holds its new bytes, or its old ones again.
bool FileReplacements::CommitInPlace(Replacement& r) {
  const auto length = static_cast<off_t>(r.bytes.size());
  if (const int error = files_.Reserve(r.handle, std::max<off_t>(length, 1)); error != 0) {
    Fail(error);
    Discard(r);
    return false;
  }
  auto write = [&](const std::vector<uint8_t>& bytes) {
    return ::lseek(r.handle, 0, SEEK_SET) == 0 && WriteAll(r.handle, bytes) &&
           (::ftruncate(r.handle, static_cast<off_t>(bytes.size())) == 0 || Fail(errno)) &&
           (files_.Sync(r.handle) == 0 || Fail(errno));
  };
  bool ok = write(r.bytes);
  bool keep_copy = false;
  if (!ok) {
    const int error = error_;
    keep_copy = !write(r.old);  // the copy is then the only whole old text
    error_ = error;
  }
  if (files_.Close(r.handle) != 0 && ok) ok = Fail(errno);
  if (!keep_copy) ::unlink(r.copy.c_str());
  return ok;
}

std::vector<std::string> FileReplacements::InterruptedSaveCopies(const std::string& path,
                                                                 const std::string& state_base) {
  const std::string target = FollowLinks(path);
  std::vector<std::string> places = {target + kCopySuffix};
  const std::string elsewhere = CopyPlace(target, state_base, false);
  if (elsewhere != places[0]) places.push_back(elsewhere);
  std::vector<std::string> copies;
  for (const std::string& place : places) {
    for (int number = 0; number < kCopyNumbers; ++number) {
      struct stat info;
      const std::string name = Numbered(place, number);
      if (::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) copies.push_back(name);
    }
  }
  return copies;
}

FileReplacements::~FileReplacements() {
  while (!replacements_.empty()) Abort(replacements_.back()->handle);
}

}  // namespace platform
