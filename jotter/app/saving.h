// Saving the notes from the exit keys: the question when the file changed on disk since
// it was loaded, the save, its report, and what the user is told of it; and the checks
// at start that the file is not open in another jotter and that no save was cut short.
#pragma once

#include "jotter/app/jotter.h"

namespace app {

// After the load: remembers what the file on disk is, takes its lock, and says so in a
// box when another jotter holds it or an earlier save left a copy of the old notes.
void WatchNotesFile(Jotter& jotter);

// Saves the notes; true when they are on disk. False when the save failed (the message
// was shown and row 25 drawn again) or the user chose to keep the changed file on disk.
bool SaveNotes(Jotter& jotter);

// " Saved " on row 25 until the next key (see SavedShownUntilKey).
void ShowSaved(Jotter& jotter);
// Called while the engine waits for a key: the legend comes back once a key was read.
void SavedShownUntilKey(Jotter& jotter);

}  // namespace app
