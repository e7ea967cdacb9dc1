// The recovery copy of unsaved notes when the terminal went away: the text as a save
// would write it, beside the notes file or else in the home directory, under a name no
// file has yet.
#pragma once

#include <string>

#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// Writes the copy when the text is modified. Returns the line for standard error that
// names it (or says that none could be written); "" when the text was unmodified.
std::string WriteRecoveryCopy(platform::Pc& pc, const engine::EditorControl& record);

}  // namespace app
