// Each start of jotter resumes where the last run on the same notes file ended: what a
// session leaves is taken from the editor at the end, and put back after the next load.
#pragma once

#include "jotter/app/notes_file.h"
#include "jotter/app/state_format.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// At start, after the load: the session remembered for the notes file, put back as
// ApplyEntry says, when there is one.
void ResumeSession(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes,
                   bool window_given);
// At the end (after a hang-up's recovery copy too): the session recorded for its notes
// file, unless the state is switched off.
void RememberSession(platform::Pc& pc, const engine::EditorControl& record, const NotesFile& notes);

// After a save of code page 437 text whose bytes happen to be valid UTF-8: the session is
// recorded at once, so that the file is read as code page 437 again even when this run
// dies before its end (kill -9, a crash).
void RememberCodePageOfSave(platform::Pc& pc, const engine::EditorControl& record,
                            const NotesFile& notes);

// Before the load: whether the state remembers the notes file at path, as it is on disk
// now, as code page 437 text (so the load reads it as such, whatever its bytes).
bool RemembersCodePage(platform::Pc& pc, const std::string& path);

// What the session in record leaves behind, for the entry of its notes file. The file's
// identity is left unknown when the text holds changes the file does not.
ResumeEntry EndOfSession(const engine::EditorControl& record, const NotesFile& notes);

// Puts a remembered session back, after the load and before the first edit call: the
// window (unless the command line gave one), the modes and the prompts' answers always;
// the cursor, top line, markers and block only when the notes file (on_disk: as loaded or
// last saved) is the one the entry describes. When it changed, the cursor goes to the same line
// number, at the same column or the line's end, where that line still exists; else to the start.
void ApplyEntry(engine::EditorControl& record, const ResumeEntry& entry,
                const platform::FileStamp& on_disk, bool window_given);

}  // namespace app
