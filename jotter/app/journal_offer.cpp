// The question about a journal found at start, and what each answer does with it.
#include "jotter/app/journal_offer.h"

#include "jotter/app/recovery.h"
#include "jotter/app/reporting.h"
#include "jotter/app/state.h"

namespace app {

namespace {

std::string Question(const JournalEntry& entry, const std::string& name, bool file_changed) {
  return "Unsaved notes of " + entry.written + " were found for " + PrintableName(name) +
         (file_changed ? ", which changed on disk since they were written" : "") +
         ". Recover them (Y/N)? ";
}

// N: the text goes to a recovery copy beside the notes file, and only then the journal.
void KeepAside(platform::Pc& pc, const NotesFile& notes, Journal& journal,
               const JournalEntry& entry) {
  const std::string copy = WriteRecoveryFile(pc, notes.Name(), entry.bytes);
  if (copy.empty()) {
    ShowMessageBox(pc, "The unsaved notes could not be written beside " +
                           PrintableName(notes.Name()) + ". They stay in " +
                           PrintableName(journal.Path()) + ".");
    journal.Off();  // this run must not write over them
    return;
  }
  journal.Remove();
  ShowMessageBox(pc,
                 "The unsaved notes of " + entry.written + " are in " + PrintableName(copy) + ".");
}

}  // namespace

void OfferJournal(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes,
                  Journal& journal) {
  const std::optional<JournalEntry> entry = journal.Read();
  if (!entry) return;
  if (entry->bytes == engine::EditorFileImage(record)) return journal.Remove();
  const bool file_changed = entry->made_from != IdentityOf(notes.OnDisk());
  if (AskInBox(pc, Question(*entry, notes.Name(), file_changed)) &&
      engine::EditorTakeText(record, entry->bytes, entry->in_utf8)) {
    journal.Holds(entry->bytes);
    return;
  }
  KeepAside(pc, notes, journal, *entry);
}

}  // namespace app
