// Writing, reading and removing the journal of unsaved notes. Its file in the state folder
// is named by a hash of the notes file's full path and names that path itself; it is
// replaced whole (a hidden file, synced, renamed over it, the folder synced), so it is
// always one whole text. Its format, text lines and then the bytes:
//
//   jotter-journal 1                          ("jotter-journal 1 utf-8": the bytes of a
//                                             code page 437 file are UTF-8, to hold
//                                             characters the code page lacks)
//   <length of the path> <the path>
//   <size> <modification time, ns> <hash>     (or "none": the notes file did not exist)
//   <date> <time>                             (when it was written, local time)
//   <length of the bytes> <hash of the bytes>
//   <the bytes>
#include "jotter/app/journal.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "jotter/app/state.h"

namespace app {

namespace {

constexpr char kHeader[] = "jotter-journal 1";
constexpr char kHeaderUtf8[] = "jotter-journal 1 utf-8";
// A text of the whole capacity as four-byte characters, and the header: anything larger
// is not a journal.
constexpr long kMostJournalBytes = 300L << 10;
// A wait woken at its deadline may read a steady clock that is a tick behind: so near,
// the journal is due, or the wait would wake again at once for the rest.
constexpr long long kClockSlackMs = 10;

std::string FileName(const std::string& notes_path) {
  char name[32];
  std::snprintf(name, sizeof name, "/journal-%016llx",
                static_cast<unsigned long long>(HashBytes(notes_path)));
  return name;
}

std::string LocalTime(const platform::DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

// Reads "<count> " and then count bytes.
bool CountedBytes(std::istringstream& in, std::string& out) {
  size_t count = 0;
  if (!(in >> count) || in.get() != ' ' || count > kMostJournalBytes) return false;
  out.resize(count);
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(count)));
}

}  // namespace

std::string FormatJournal(const JournalEntry& entry) {
  using std::to_string;
  std::string out = entry.in_utf8 ? kHeaderUtf8 : kHeader;
  out += '\n' + to_string(entry.path.size()) + ' ' + entry.path + '\n';
  const NotesIdentity& made_from = entry.made_from;
  out += made_from.known ? to_string(made_from.size) + ' ' + to_string(made_from.modified_ns) +
                               ' ' + to_string(made_from.hash) + '\n'
                         : std::string("none\n");
  out += entry.written + '\n' + to_string(entry.bytes.size()) + ' ' +
         to_string(HashBytes(entry.bytes)) + '\n';
  out.reserve(out.size() + entry.bytes.size());
  out += entry.bytes;
  return out;
}

std::optional<JournalEntry> ParseJournal(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string line;
  JournalEntry entry;
  if (!std::getline(in, line) || (line != kHeader && line != kHeaderUtf8)) return std::nullopt;
  entry.in_utf8 = line == kHeaderUtf8;
  if (!CountedBytes(in, entry.path) || in.get() != '\n' || !std::getline(in, line)) {
    return std::nullopt;
  }
  if (line != "none") {
    std::istringstream stamp(line);
    NotesIdentity& id = entry.made_from;
    if (!(stamp >> id.size >> id.modified_ns >> id.hash)) return std::nullopt;
    id.known = true;
  }
  uint64_t hash = 0;
  size_t size = 0;
  if (!std::getline(in, entry.written) || !(in >> size >> hash) || in.get() != '\n') {
    return std::nullopt;
  }
  entry.bytes.resize(size);
  if (!in.read(entry.bytes.data(), static_cast<std::streamsize>(size)) || in.peek() != EOF ||
      HashBytes(entry.bytes) != hash) {
    return std::nullopt;
  }
  return entry;
}

Journal::Journal(platform::Pc& pc, const std::string& notes_path)
    : pc_(pc), notes_path_(notes_path) {}

std::string Journal::Path(bool create) {
  const std::string folder = off_ ? "" : StateFolder(pc_, create);
  return folder.empty() ? "" : folder + FileName(notes_path_);
}

std::optional<JournalEntry> Journal::Read() {
  const std::string path = Path();
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> bytes = ReadPrivateFile(pc_, path, kMostJournalBytes);
  if (!bytes) return std::nullopt;
  std::optional<JournalEntry> entry = ParseJournal(*bytes);
  if (!entry || entry->path != notes_path_) return std::nullopt;
  return entry;
}

void Journal::Follow(const engine::EditorControl& record, const platform::FileStamp& on_disk) {
  record_ = &record;
  on_disk_ = &on_disk;
  keys_seen_ = pc_.KeysRead();
  last_write_ms_ = pc_.MonotonicMs() - kEveryMs;
}

long long Journal::Tick() {
  if (record_ == nullptr || off_) return platform::Pc::kNoDeadline;
  const long long now = pc_.MonotonicMs();
  if (pc_.KeysRead() != keys_seen_) {
    keys_seen_ = pc_.KeysRead();
    last_key_ms_ = now;
    if (dirty_since_ms_ < 0) dirty_since_ms_ = now;
  }
  if (dirty_since_ms_ < 0) return platform::Pc::kNoDeadline;
  const long long due = std::max(std::min(last_key_ms_ + kPauseMs, dirty_since_ms_ + kEveryMs),
                                 last_write_ms_ + kEveryMs);
  if (now + kClockSlackMs < due) return due;
  dirty_since_ms_ = -1;
  bool in_utf8 = false;
  std::optional<std::string> unsaved = engine::EditorUnsavedImage(*record_, &in_utf8);
  if (!unsaved) {
    Remove();  // undone back to what the file holds
  } else if (const uint64_t hash = HashBytes(*unsaved); !written_ || hash != written_hash_) {
    Write(std::move(*unsaved), hash, in_utf8);
    last_write_ms_ = now;
  }
  return platform::Pc::kNoDeadline;
}

void Journal::Write(std::string bytes, uint64_t hash, bool in_utf8) {
  const std::string path = Path(true);
  if (path.empty()) return;
  const JournalEntry entry{notes_path_, on_disk_ ? IdentityOf(*on_disk_) : NotesIdentity{},
                           LocalTime(pc_.Now()), std::move(bytes), in_utf8};
  if (WritePrivateFile(pc_, path, FormatJournal(entry))) HoldsHash(hash);
}

void Journal::Holds(const std::string& bytes) { HoldsHash(HashBytes(bytes)); }

void Journal::HoldsHash(uint64_t hash) {
  written_ = true;
  written_hash_ = hash;
}

void Journal::Remove() {
  dirty_since_ms_ = -1;
  const std::string path = Path();
  if (path.empty() || !pc_.NameInUse(path)) return;
  if (pc_.Delete(path)) {
    pc_.CommitDirectoryOf(path);
    written_ = false;
  }
}

}  // namespace app
