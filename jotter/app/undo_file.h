// The undo history kept from one run to the next: at every end it is written to the state
// folder for its notes file, and at the next start it is taken back when the notes file is
// exactly as that end left it, so ^U reaches back into the last pop-up.
#pragma once

#include "jotter/app/notes_file.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// The most bytes a history file takes on disk; the oldest steps are left out first.
constexpr size_t kMostHistoryBytes = 1 << 20;

// At the end. A text that differs from the file (F9, a hang-up) is first put back to the
// file's text as one more step, so the next run's ^U brings it back.
void KeepHistory(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes);
// At start, right after the load: the history of the last run, when there is one for this
// notes file as it is now; anything else is passed over (and a history that no longer
// fits the file is removed).
void RecallHistory(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes);

}  // namespace app
