// The resume state on disk: one file in the user's state folder ($XDG_STATE_HOME/jotter/
// state), read at start and updated at the end. Updates take a lock and merge with what
// other jotter processes wrote meanwhile, and go through the safe replacement, private to
// the user. Nothing here ever fails aloud: a state that cannot be read counts as empty and
// is written anew at the next end; one that cannot be written is left alone.
#pragma once

#include <optional>
#include <string>

#include "jotter/app/state_format.h"
#include "platform/pc/pc.h"

namespace app {

// Whether the state is kept at all (QV_STATE=off, or no home, turns it off).
bool StateKept(platform::Pc& pc);

// The entry remembered for the notes file at path; none when the state is switched off,
// missing or unreadable, or holds nothing for it.
std::optional<ResumeEntry> RecallEntry(platform::Pc& pc, const std::string& notes_path);

// Records entry as the most recently used, keeping the other files' entries.
void StoreEntry(platform::Pc& pc, const ResumeEntry& entry);

// The state folder when files may be kept in it (see Pc::SafeStateDirectory); "" when
// the state is switched off or the folder is not safe. With create, a missing one is made.
std::string StateFolder(platform::Pc& pc, bool create);
// The whole of a regular file of at most limit bytes; none when it cannot be read or is
// a symlink.
std::optional<std::string> ReadPrivateFile(platform::Pc& pc, const std::string& path, long limit);
// Replaces the file at path whole with bytes, readable by the user alone; never through a
// symlink.
bool WritePrivateFile(platform::Pc& pc, const std::string& path, const std::string& bytes);
// The lock that lets several jotters update the state folder's files in turn; -1 when it
// could not be had in time. Closing it releases it.
platform::FileHandle LockStateFolder(platform::Pc& pc, const std::string& folder);

// What an entry keeps of a file's stamp: its size, modification time and the hash of
// its bytes; unknown when there was no file.
NotesIdentity IdentityOf(const platform::FileStamp& stamp);

}  // namespace app
