// The journal of unsaved notes: while the text differs from the notes file, the whole text
// as a save would write it is kept in a file of the state folder, one for each notes file,
// so that a run that dies without its hang-up path (kill -9, a crash, a power loss) loses
// at most the last two seconds of typing. It is written only while jotter waits for a
// key, after a second's pause in typing or two seconds into continuous typing, and never
// more than once in two seconds; it goes when nothing is left unsaved.
#pragma once

#include <optional>
#include <string>

#include "jotter/app/state_format.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// What a journal holds: the notes file it is for, the file as it was when the text it
// keeps was loaded or last saved, when it was written and the bytes.
struct JournalEntry {
  std::string path;
  NotesIdentity made_from;
  std::string written;  // local date and time, "2027-01-05 14:03"
  std::string bytes;
  // The bytes are UTF-8 although the notes file is code page 437 text: they hold
  // characters that code page lacks.
  bool in_utf8 = false;
  bool operator==(const JournalEntry&) const = default;
};

std::string FormatJournal(const JournalEntry& entry);
// None when the bytes are not a whole journal.
std::optional<JournalEntry> ParseJournal(const std::string& bytes);

class Journal {
 public:
  // A pause in typing this long, or typing for this long, has the text written; and no
  // two writes come closer together.
  static constexpr long long kPauseMs = 1000;
  static constexpr long long kEveryMs = 2000;

  Journal(platform::Pc& pc, const std::string& notes_path);

  // No journal for this run (another jotter has the notes file open and keeps its own).
  void Off() { off_ = true; }
  // The journal's file, "" when the state is not kept or its folder is not there (with
  // create: it is made) or not safe.
  std::string Path(bool create = false);
  // The journal on disk, when there is a whole one for this notes file.
  std::optional<JournalEntry> Read();

  // From now on the journal follows the keys (the idle task): on_disk is the notes file as
  // loaded or last saved.
  void Follow(const engine::EditorControl& record, const platform::FileStamp& on_disk);
  // The idle task: writes the journal when it is due; returns when it is due next.
  long long Tick();
  // The text is in the notes file, or was abandoned: the journal goes.
  void Remove();
  // The journal on disk holds this text already (it was recovered from it).
  void Holds(const std::string& bytes);

 private:
  // hash: HashBytes(bytes), which tells the next image that holds nothing new.
  void Write(std::string bytes, uint64_t hash, bool in_utf8);
  void HoldsHash(uint64_t hash);

  platform::Pc& pc_;
  std::string notes_path_;
  bool off_ = false;
  const engine::EditorControl* record_ = nullptr;
  const platform::FileStamp* on_disk_ = nullptr;
  unsigned long long keys_seen_ = 0;
  long long last_key_ms_ = 0;
  long long dirty_since_ms_ = -1;  // the first key not yet looked at for the journal
  long long last_write_ms_ = 0;
  bool written_ = false;  // the journal on disk is this run's
  uint64_t written_hash_ = 0;
};

}  // namespace app
