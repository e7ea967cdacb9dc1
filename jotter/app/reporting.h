// Reporting the results of the engine's init, load and save operations on row 25. Every
// failure reported here is fatal: the message stays on screen and FatalEnd unwinds to
// JotterMain, which ends the program with exit code 1.
#pragma once

#include <string>

#include "jotter/engine/editor.h"
#include "platform/pc.h"

namespace app {

struct FatalEnd {};

// The whole of row 25 in the engine's message attribute: text cut or filled to 80.
void ShowStatusMessage(engine::EditorControl& record, const std::string& text);

void ReportInitResult(platform::Pc& pc, int status);
// A missing file is fine when a file of that name could be made; the check leaves no
// file behind and never touches one that exists.
void ReportLoadResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name);
void ReportSaveResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name);

}  // namespace app
