// Whole-file replacement, which never leaves a file half written. The new bytes go to a
// new file beside the target, renamed over it once they are on the disk; it keeps the old
// file's owner, group, mode and extended attributes (ACLs among them); a symlink's target
// is replaced. Where a rename cannot keep what the file is (several hard links, not a
// regular file, attributes or owner that cannot be copied, a directory that refuses new
// files or the rename), a regular file is rewritten in place behind a copy of its old
// bytes (InterruptedSaveCopies), with the room reserved first. A file the user may not
// write is never replaced (EACCES). Everything written is kept until the commit, so the
// target is untouched until then; Abort, or a failure, leaves it as it was and removes the
// new file. Every call goes through the file layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/file_layer.h"
#include "platform/system/file_paths.h"
#include "platform/system/file_stamps.h"

namespace platform {

class FileReplacements {
 public:
  explicit FileReplacements(FileLayer& files) : files_(files) {}
  ~FileReplacements();  // removes the new files of replacements not committed
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  // The open file the new bytes are written to, or -1 when the file cannot be created
  // or may not be written (Error says why). state_base is the state directory, where a
  // rewrite in place keeps its copy when the file's own directory takes no new file (only
  // while the program's folder there is safe: see SafeFolder). With Links::Refuse a
  // path that is a symlink is not replaced (ELOOP).
  int Begin(const std::string& path, const std::string& state_base, Links links = Links::Follow);
  bool Owns(int handle) const { return Find(handle) != nullptr; }
  // Any replacement still under way, or -1.
  int AnyHandle() const { return replacements_.empty() ? -1 : replacements_.back()->handle; }

  // How a write to a replacement's handle goes on: to its open file, or held until the
  // commit (a rewrite in place). Held bytes are kept here.
  enum class Route : uint8_t { NotOurs, ToFile, Held };
  Route Written(int handle, const uint8_t* bytes, long count);
  // A write to the handle failed: its replacement is never committed.
  void WriteFailed(int handle, int error);

  // false: a write was short or failed, or making the new file safe or putting it in
  // place failed (Error says why). target gets the name replaced, links followed.
  bool Commit(int handle, std::string& target);
  void Abort(int handle);

  // The copies of old bytes that rewrites in place of path left behind: saves that were
  // cut short (a copy left behind makes the next one numbered).
  std::vector<std::string> InterruptedSaveCopies(const std::string& path,
                                                 const std::string& state_base);

  // The stamp of path as it is now (Pc::StampFile asks here). For the first question
  // after a commit, about the file it put in place: known from the bytes written while
  // path still names that file unchanged (the same file, size and times, and readable),
  // so the file need not be read back. Any other question reads the file, and where it
  // holds the bytes last written or read here (KnownBytes), compares them instead of
  // hashing them: the stamp is the same, a change of any byte is seen.
  FileStamp Stamp(const std::string& path);

  // The reason for the last failure (an errno value), 0 after a success.
  int Error() const { return error_; }

 private:
  struct Replacement {
    int handle = -1;
    std::string target;          // the file to replace, symlinks followed
    std::string temp;            // the new file beside it; empty when written in place
    std::string copy;            // in place: the copy of the old bytes
    bool direct = false;         // not a regular file: written as it comes, no copy
    std::vector<uint8_t> bytes;  // what was written, for a rewrite in place
    std::vector<uint8_t> old;    // in place: the old bytes, to put back after a failure
    int error = 0;               // a write failed (its errno): never commit it
    std::string state_base;      // where a copy goes when the directory takes no new file
    int open_flags = 0;          // O_NOFOLLOW where links are refused
    long long size = 0;
  };
  // What a commit put in place, and the time of its last change of any kind.
  struct Committed {
    std::string target;
    FileStamp stamp;  // without its hash, worked out from the bytes when asked
    long long changed_ns = 0;
    std::vector<uint8_t> bytes;
  };

  Replacement* Find(int handle) const;
  bool Finish(int handle, bool commit, std::string* target);
  bool BeginInPlace(Replacement& r);
  std::string CopyPlace(const std::string& target, const std::string& state_base, bool create);
  bool ReadAll(int fd, std::vector<uint8_t>& bytes);
  bool KeepCopy(Replacement& r);
  void SyncDirectoryOf(const std::string& path);
  bool CommitSafely(Replacement& r);
  bool CommitInPlace(Replacement& r);
  bool WriteAll(int fd, const std::vector<uint8_t>& bytes);
  void Discard(Replacement& r);
  int Open(const std::string& path, int flags, mode_t mode);  // records the outcome
  bool Fail(int error);                                       // records the reason; false
  void RecordCommitted(Replacement& r);
  std::optional<FileStamp> CommittedStamp(const std::string& path);

  FileLayer& files_;
  int error_ = 0;
  std::vector<std::unique_ptr<Replacement>> replacements_;
  std::optional<Committed> committed_;
  KnownBytes known_;  // of the file last committed or stamped
};

}  // namespace platform
