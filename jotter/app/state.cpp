// Reading and writing the resume state file.
#include "jotter/app/state.h"

#include <algorithm>

namespace app {

namespace {

constexpr char kProgram[] = "jotter";
constexpr char kStateName[] = "/state";
constexpr char kLockName[] = "/state.lock";
constexpr unsigned kPrivateFile = 0600;
// Another jotter holds the lock only while it writes a few kilobytes, a few milliseconds;
// the wait allows for many ending at once on a slow disk, and still ends.
constexpr unsigned kLockWaitMs = 2000;
// More than a hundred entries of the longest paths: anything larger is not ours.
constexpr long kMostStateBytes = 4L << 20;

}  // namespace

std::optional<std::string> ReadPrivateFile(platform::Pc& pc, const std::string& path, long limit) {
  const platform::FileHandle handle = pc.Open(path, platform::Links::Refuse);
  if (handle < 0) return std::nullopt;
  std::optional<std::string> bytes;
  const long size = pc.IsRegularFile(handle) ? pc.FileSize(handle) : -1;
  if (size >= 0 && size <= limit) {
    std::string read(static_cast<size_t>(size), '\0');
    if (pc.Read(handle, read.data(), size) == size) bytes = std::move(read);
  }
  pc.Close(handle);
  return bytes;
}

bool WritePrivateFile(platform::Pc& pc, const std::string& path, const std::string& bytes) {
  const platform::FileHandle handle = pc.ReplaceBegin(path, platform::Links::Refuse);
  if (handle < 0) return false;
  const long size = static_cast<long>(bytes.size());
  if (!pc.SetPermissions(handle, kPrivateFile) || pc.Write(handle, bytes.data(), size) != size) {
    pc.ReplaceAbort(handle);
    return false;
  }
  return pc.ReplaceCommit(handle);
}

std::string StateFolder(platform::Pc& pc, bool create) {
  return pc.SafeStateDirectory(kProgram, create);
}

platform::FileHandle LockStateFolder(platform::Pc& pc, const std::string& folder) {
  return pc.LockWaiting(folder + kLockName, kLockWaitMs);
}

bool StateKept(platform::Pc& pc) { return !pc.ProgramStateDirectory(kProgram).empty(); }

// The state lives only in a folder that is safe (see Pc::SafeStateDirectory), and its files
// are never taken through a symlink: else there is no state for this run, as for a state
// file that cannot be read.
std::optional<ResumeEntry> RecallEntry(platform::Pc& pc, const std::string& notes_path) {
  const std::string folder = StateFolder(pc, false);
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadPrivateFile(pc, folder + kStateName, kMostStateBytes);
  if (!text) return std::nullopt;
  return FindEntry(*text, notes_path);
}

void StoreEntry(platform::Pc& pc, const ResumeEntry& entry) {
  const std::string folder = StateFolder(pc, true);
  if (folder.empty()) return;
  const platform::FileHandle lock = LockStateFolder(pc, folder);
  if (lock < 0) return;
  const std::string path = folder + kStateName;
  const std::optional<std::string> text = ReadPrivateFile(pc, path, kMostStateBytes);
  std::vector<ResumeEntry> entries = ParseState(text.value_or(""));
  Remember(entries, entry);
  const std::string bytes = FormatState(entries);
  // A state file we could not read may be one we are not let replace either: it holds
  // nothing we can keep, so it makes way for the new one.
  if (!WritePrivateFile(pc, path, bytes) && !text && pc.Delete(path)) {
    WritePrivateFile(pc, path, bytes);
  }
  pc.Close(lock);
}

NotesIdentity IdentityOf(const platform::FileStamp& stamp) {
  if (!stamp.exists) return {};
  return {true, stamp.size, stamp.modified_ns, stamp.hash.Value()};
}

}  // namespace app
