// At start, the unsaved notes that a run which died left in its journal: offered back
// with a question, and kept either in the editor (Y) or in a recovery copy beside the
// notes file (N). A journal is never removed before its text is in one of the two.
#pragma once

#include "jotter/app/journal.h"
#include "jotter/app/notes_file.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// After the load (and the history recalled): asks about a journal whose text differs from
// the notes file, and removes one that holds just what the file holds.
void OfferJournal(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes,
                  Journal& journal);

}  // namespace app
