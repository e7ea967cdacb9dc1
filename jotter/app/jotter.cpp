// Start-up, the edit loop and shutdown of jotter, and what each exit key does.
#include "jotter/app/jotter.h"

#include <array>
#include <iterator>

#include "jotter/app/command_line.h"
#include "jotter/app/frame.h"
#include "jotter/app/help.h"
#include "jotter/app/journal_offer.h"
#include "jotter/app/move_resize.h"
#include "jotter/app/printing.h"
#include "jotter/app/reporting.h"
#include "jotter/app/resume.h"
#include "jotter/app/undo_file.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"

namespace app {

namespace {

constexpr uint16_t kBufferSize = 0xFFE0;
constexpr uint16_t kModeFlags = engine::kModeInsert | engine::kModeIndent;
constexpr char kDefaultExtension[] = ".QVN";

// The save from every key that saves: once the notes are in the file, their journal goes
// (and a code page 437 file is remembered as one at once).
bool SaveNotes(Jotter& j) {
  if (!j.notes.Save(j.record, j.clock)) return false;
  j.journal.Remove();
  RememberCodePageOfSave(j.pc, j.record, j.notes);
  return true;
}

// True when nothing needed saving or the save succeeded.
bool SaveIfModified(Jotter& j) { return !engine::EditorModified(j.record) || SaveNotes(j); }

void StartUp(Jotter& j, const WindowRect& w) {
  toolkit::SaveScreen(j.pc, kScreenSlot);
  toolkit::NormalCursor(j.pc);
  engine::IdleHook hook = [&j](uint16_t changed, uint16_t flags) {
    HostIdle(j.pc, j.clock, changed, flags);
    j.saved.TakeDownAfterKey(j.pc, j.clock);
  };
  ReportInitResult(j.pc,
                   engine::EditorInit(j.pc, j.record, kBufferSize, w.X1, w.Y1, w.X2, w.Y2, true,
                                      kModeFlags, kDefaultExtension, ExitKeyTable, hook));
  j.notes.Load(j.record);
  // Read as UTF-8, but written as code page 437 text last time: read again as that.
  if (!engine::EditorCodePageText(j.record) && RemembersCodePage(j.pc, j.notes.Name())) {
    engine::EditorExpectCodePage(j.record);
    j.notes.Load(j.record);
  }
  j.notes.Watch();
  if (j.notes.OpenElsewhere()) j.journal.Off();  // the other jotter keeps the journal
  engine::EditorReset(j.record);
  RecallHistory(j.pc, j.record, j.notes);
  DrawKeyLegend(j.pc, j.clock);
  j.pc.SetClockStep(60);  // the clock shows hours and minutes: idle, it wakes once a minute
}

void EditLoop(Jotter& j) {
  for (bool done = false; !done;) {
    toolkit::NormalCursor(j.pc);
    DrawWindowFrame(j.pc, j.record);
    done = HandleExitCode(j, engine::EditorRun(j.record, ""));
  }
}

// What the run leaves for the next one: where it was, and its undo history.
void EndSession(Jotter& j) {
  RememberSession(j.pc, j.record, j.notes);
  KeepHistory(j.pc, j.record, j.notes);
}

void ShutDown(platform::Pc& pc) {
  pc.Leaving();
  pc.ScrollUp(0, 0x07, 0, 0, 24, pc.Columns() - 1);
  toolkit::RestoreScreen(pc, kScreenSlot);
  toolkit::ReleaseScreen(pc, kScreenSlot);
}

// ---- What the exit keys do; true: the program ends.

bool HelpMenu(Jotter& j) {
  ShowHelpMenu(j.pc);
  return false;
}

bool Save(Jotter& j) {
  if (engine::EditorModified(j.record) && SaveNotes(j)) {
    j.saved.Show(j.pc, j.record);
  }
  return false;
}

bool SaveAndPrint(Jotter& j) {
  // The file as saved: the typed name may lack the default extension. Printed only when
  // the file on disk holds what the user sees.
  if (SaveIfModified(j)) PrintNotes(j.pc, j.notes.Name(), engine::EditorCodePageText(j.record));
  return false;
}

bool MoveOrResize(Jotter& j) {
  MoveResizeWindow(j.pc, j.record, j.clock);
  return false;
}

// The text is abandoned without a question, and so is its journal.
bool Abandon(Jotter& j) {
  j.journal.Remove();
  return true;
}

// Ends unless the save failed.
bool SaveAndExit(Jotter& j) { return SaveIfModified(j); }

// The keys that end an edit call, and what each does; a key's exit code is its row.
struct ExitKey {
  engine::KeySequence keys;
  bool (*action)(Jotter&);
};
constexpr ExitKey kExitKeys[] = {
    {engine::ExtendedKey(keys::kScanF1), HelpMenu},
    {engine::ExtendedKey(keys::kScanF2), Save},
    {engine::ExtendedKey(keys::kScanF3), SaveAndPrint},
    {engine::Key(keys::Ctrl('K'), keys::Ctrl('S')), MoveOrResize},
    {engine::ExtendedKey(keys::kScanF5), MoveOrResize},
    {engine::ExtendedKey(keys::kScanF9), Abandon},
    {engine::ExtendedKey(keys::kScanF10), SaveAndExit},
};

// The table EditorInit takes: the keys in table form, then 00h.
constexpr auto kExitKeyBytes = [] {
  std::array<uint8_t, 4 * std::size(kExitKeys) + 1> bytes{};
  size_t at = 0;
  for (const ExitKey& key : kExitKeys) at = engine::PutKeySequence(bytes, at, key.keys);
  bytes[at] = 0;
  return bytes;
}();

}  // namespace

const uint8_t* const ExitKeyTable = kExitKeyBytes.data();

Jotter::Jotter(platform::Pc& pc_, const std::string& notes_name)
    : pc(pc_), notes(pc_, notes_name, kDefaultExtension), journal(pc_, notes.Name()) {}

bool HandleExitCode(Jotter& j, int exit_code) {
  // The engine's save-and-exit command saves even an unchanged text.
  if (exit_code == engine::kExitSaveAndExit) return SaveNotes(j);
  if (exit_code < 0 || exit_code >= int(std::size(kExitKeys))) return false;
  return kExitKeys[exit_code].action(j);
}

int JotterMain(platform::Pc& pc, const std::vector<std::string>& args) {
  std::string final_line;
  return JotterMain(pc, args, final_line);
}

int JotterMain(platform::Pc& pc, const std::vector<std::string>& args, std::string& final_line) {
  if (!LaunchSwitchGiven(args)) return 0;
  const CommandLine line = ReadCommandLine(args);
  Jotter jotter(pc, line.NotesFileName);
  // The journal is written while the program waits for keys, for as long as it runs.
  struct IdleJournal {
    platform::Pc& pc;
    ~IdleJournal() { pc.SetIdleTask(nullptr); }
  } idle_journal{pc};
  bool editing = false;  // from here on the session is worth remembering
  try {
    StartUp(jotter, line.window);
    ResumeSession(pc, jotter.record, jotter.notes, line.window_given);
    OfferJournal(pc, jotter.record, jotter.notes, jotter.journal);
    jotter.journal.Follow(jotter.record, jotter.notes.OnDisk());
    pc.SetIdleTask([&jotter] { return jotter.journal.Tick(); });
    editing = true;
    EditLoop(jotter);
  } catch (const FatalEnd&) {
    return 1;
  } catch (const platform::Hangup&) {
    // The record is current: an edit call copies its state back on a hang-up.
    final_line = jotter.notes.WriteRecoveryCopy(jotter.record);
    // Before editing the journal found at start is still unanswered: it stays for the next.
    if (editing && !jotter.notes.RecoveryFailed()) jotter.journal.Remove();
    if (editing) EndSession(jotter);
    return 1;
  }
  jotter.journal.Remove();  // every normal end leaves nothing unsaved
  EndSession(jotter);
  ShutDown(pc);
  return 0;
}

}  // namespace app
