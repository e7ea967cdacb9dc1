// Reporting the results of the engine's init, load and save operations on row 25. A
// failed init or load is fatal: the message stays on screen and FatalEnd unwinds to
// JotterMain, which ends the program with exit code 1. A failed save is only reported:
// the text stays open for another try.
#pragma once

#include <string>

#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"
#include "platform/pc/shown_names.h"

namespace app {

struct FatalEnd {};

// A file name as the messages hold it: UTF-8 with control characters and bytes that are
// not UTF-8 escaped (\n, \x1b), so a name can neither break a message nor send a terminal
// a control sequence.
using platform::PrintableName;

// The messages below take UTF-8 text (ASCII with PrintableName's names) and put it on
// the screen in code page 437 (platform::ScreenText), so that sizes are counted in cells.
// The whole of row 25 in the engine's message attribute: text cut or filled to 80.
void ShowStatusMessage(engine::EditorControl& record, const std::string& text);
// A text too long for row 25 in a box of as many lines as it needs, until a key is
// pressed (the key is used up); what lay under the box comes back.
void ShowMessageBox(platform::Pc& pc, const std::string& text);
// On row 25, or in a box when it is longer, until a key is pressed (the key is used up).
void ShowUntilKey(platform::Pc& pc, engine::EditorControl& record, const std::string& text);
// The same box for a question that Y or N answers (Esc is N); true for Y.
bool AskInBox(platform::Pc& pc, const std::string& question);

void ReportInitResult(platform::Pc& pc, int status);
// A missing file is fine when a file of that name could be made (through a link that
// points to no file yet, the file it points to); the check leaves no file behind and
// never touches one that exists. Every other failure is fatal, with the
// system's reason where it has one.
void ReportLoadResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name);
// A failed save's message with the system's reason (pc.FileErrorText), on row 25 or
// in a box when it is longer, until a key is pressed. True when the save succeeded.
bool ReportSaveResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name);

}  // namespace app
