// Whole-file replacement: the new text goes to a fresh file beside the old one, which
// is renamed over it only when every byte is safely on disk, so a failure at any point
// leaves the old file as it was. Files that a rename would break (hard-linked, not
// regular, in a directory we cannot write) are written in place instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/pc.h"

namespace platform {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 100;

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows a chain of symlinks to the name that holds the data (which may not exist yet).
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return path;
    link.resize(static_cast<size_t>(length));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return path;
}

// Where a rename would change what the name means, or cannot be done at all.
bool MustWriteInPlace(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_nlink > 1)) {
    return true;
  }
  return ::access(DirectoryOf(target).c_str(), W_OK) != 0;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CreateTemp(const std::string& target, std::string& temp) {
  struct stat old;
  bool exists = ::stat(target.c_str(), &old) == 0;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = DirectoryOf(target) + "/." + BaseName(target) + "." + std::to_string(::getpid()) + "." +
           std::to_string(attempt) + ".tmp";
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (exists) {
      // Keep the old file's group where we may, and always its permission bits.
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
      }
      ::fchmod(fd, old.st_mode & 07777);
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
  }
  return -1;
}

void SyncDirectory(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

Pc::Replacement* Pc::FindReplacement(FileHandle handle) {
  for (auto& replacement : replacements_) {
    if (replacement->handle == handle) return replacement.get();
  }
  return nullptr;
}

FileHandle Pc::ReplaceBegin(const std::string& path) {
  Touch();
  if (faults_.fail_create) {
    faults_.fail_create = false;
    return -1;
  }
  auto replacement = std::make_unique<Replacement>();
  replacement->target = FollowLinks(path);
  int fd = -1;
  if (!MustWriteInPlace(replacement->target)) {
    fd = CreateTemp(replacement->target, replacement->temp);
    if (fd < 0) replacement->temp.clear();
  }
  if (fd < 0) {
    fd = ::open(replacement->target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
  }
  replacement->handle = fd;
  open_files_.insert(fd);
  replacements_.push_back(std::move(replacement));
  return fd;
}

bool Pc::ReplaceCommit(FileHandle handle) {
  Touch();
  return FinishReplacement(handle, true);
}

void Pc::ReplaceAbort(FileHandle handle) {
  Touch();
  FinishReplacement(handle, false);
}

bool Pc::FinishReplacement(FileHandle handle, bool commit) {
  Replacement* replacement = FindReplacement(handle);
  if (replacement == nullptr) return false;
  bool ok = commit && !replacement->failed;
  if (faults_.fail_close && commit) {
    faults_.fail_close = false;
    ok = false;
  }
  bool safe = !replacement->temp.empty();
  if (ok && safe && ::fsync(handle) != 0) ok = false;
  open_files_.erase(handle);
  if (::close(handle) != 0) ok = false;
  if (safe) {
    if (ok && ::rename(replacement->temp.c_str(), replacement->target.c_str()) != 0) {
      ok = false;
    }
    if (ok) {
      SyncDirectory(replacement->target);
    } else {
      ::unlink(replacement->temp.c_str());
    }
  }
  std::erase_if(replacements_, [&](const auto& r) { return r.get() == replacement; });
  return ok;
}

Pc::~Pc() {
  while (!replacements_.empty()) FinishReplacement(replacements_.back()->handle, false);
  for (FileHandle handle : open_files_) ::close(handle);
}

}  // namespace platform
