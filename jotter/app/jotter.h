// The jotter program: start-up, the edit loop around the engine and the shutdown that
// puts the screen back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jotter/app/journal.h"
#include "jotter/app/notes_file.h"
#include "jotter/app/status_line.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// The keys that end an edit call, as EditorInit takes them; the exit code is the
// position in this table: F1, F2, F3, ^K S, F5, F9, F10 (jotter.cpp).
extern const uint8_t* const ExitKeyTable;

// What lives for the whole run.
struct Jotter {
  Jotter(platform::Pc& pc_, const std::string& notes_name);
  platform::Pc& pc;
  engine::EditorControl record;
  NotesFile notes;
  Journal journal;
  ClockState clock;
  SavedNotice saved;
};

// Acts on the exit code of an edit call; true when the program is to end. After a failed
// or refused save the program goes on with the text as it was.
bool HandleExitCode(Jotter& jotter, int exit_code);

// The whole program; args come without the program name. Returns the exit code: 0, or 1
// after a fatal message. Without the launch switch it returns 0 having touched nothing.
int JotterMain(platform::Pc& pc, const std::vector<std::string>& args);
// The same; when the terminal went away (platform::Hangup) it writes the recovery copy
// of modified notes, puts the line naming it in final_line and returns 1.
int JotterMain(platform::Pc& pc, const std::vector<std::string>& args, std::string& final_line);

}  // namespace app
