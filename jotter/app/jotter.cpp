// Start-up, the edit loop and shutdown of jotter, and what each exit key does.
#include "jotter/app/jotter.h"

#include "jotter/app/command_line.h"
#include "jotter/app/frame.h"
#include "jotter/app/help.h"
#include "jotter/app/move_resize.h"
#include "jotter/app/printing.h"
#include "jotter/app/recovery.h"
#include "jotter/app/reporting.h"
#include "jotter/app/saving.h"
#include "platform/toolkit/toolkit.h"

namespace app {

const uint8_t ExitKeyTable[] = {2,    0x00, 0x3B, 2,    0x00, 0x3C, 2,    0x00, 0x3D, 2,    0x0B,
                                0x13, 2,    0x00, 0x3F, 2,    0x00, 0x43, 2,    0x00, 0x44, 0};

namespace {

constexpr uint16_t kBufferSize = 0xFFE0;
constexpr uint16_t kModeFlags = engine::kModeInsert | engine::kModeIndent;
constexpr char kDefaultExtension[] = ".QVN";

// True when nothing needed saving or the save succeeded.
bool SaveIfModified(Jotter& j) { return !engine::EditorModified(j.record) || SaveNotes(j); }

void StartUp(Jotter& j, const WindowRect& w) {
  toolkit::SaveScreen(j.pc, kScreenSlot);
  toolkit::NormalCursor(j.pc);
  engine::IdleHook hook = [&j](uint16_t changed, uint16_t flags) {
    HostIdle(j.pc, j.clock, changed, flags);
    SavedShownUntilKey(j);
  };
  ReportInitResult(j.pc,
                   engine::EditorInit(j.pc, j.record, kBufferSize, w.X1, w.Y1, w.X2, w.Y2, true,
                                      kModeFlags, kDefaultExtension, ExitKeyTable, hook));
  const int status = engine::EditorLoadFile(j.record, j.NotesFileName);
  ReportLoadResult(j.pc, j.record, status, engine::EditorFileName(j.record));
  WatchNotesFile(j);
  engine::EditorReset(j.record);
  DrawKeyLegend(j.pc, j.clock);
}

void EditLoop(Jotter& j) {
  for (bool done = false; !done;) {
    toolkit::NormalCursor(j.pc);
    DrawWindowFrame(j.pc, j.record);
    done = HandleExitCode(j, engine::EditorRun(j.record, ""));
  }
}

void ShutDown(platform::Pc& pc) {
  pc.ScrollUp(0, 0x07, 0, 0, 24, pc.Columns() - 1);
  toolkit::RestoreScreen(pc, kScreenSlot);
  toolkit::ReleaseScreen(pc, kScreenSlot);
}

}  // namespace

bool HandleExitCode(Jotter& j, int exit_code) {
  switch (exit_code) {
    case engine::kExitSaveAndExit:
      return SaveNotes(j);
    case 0:
      ShowHelpMenu(j.pc);
      return false;
    case 1:
      if (engine::EditorModified(j.record) && SaveNotes(j)) ShowSaved(j);
      return false;
    case 2:
      // The file as saved: the typed name may lack the default extension. Printed only
      // when the file on disk holds what the user sees.
      if (SaveIfModified(j)) PrintNotes(j.pc, engine::EditorFileName(j.record));
      return false;
    case 3:
    case 4:
      MoveResizeWindow(j.pc, j.record, j.clock);
      return false;
    case 5:
      return true;
    case 6:
      return SaveIfModified(j);
    default:
      return false;
  }
}

int JotterMain(platform::Pc& pc, const std::vector<std::string>& args) {
  std::string final_line;
  return JotterMain(pc, args, final_line);
}

int JotterMain(platform::Pc& pc, const std::vector<std::string>& args, std::string& final_line) {
  if (!LaunchSwitchGiven(args)) return 0;
  const CommandLine line = ReadCommandLine(args);
  Jotter jotter(pc);
  jotter.NotesFileName = line.NotesFileName;
  try {
    StartUp(jotter, line.window);
    EditLoop(jotter);
  } catch (const FatalEnd&) {
    return 1;
  } catch (const platform::Hangup&) {
    // The record is current: an edit call copies its state back on a hang-up.
    final_line = WriteRecoveryCopy(pc, jotter.record);
    return 1;
  }
  ShutDown(pc);
  return 0;
}

}  // namespace app
