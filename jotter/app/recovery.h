// The recovery copy of unsaved notes when the terminal went away: the text as a save
// would write it, beside the notes file or else in the home directory, under a name no
// file has yet.
#pragma once

#include <string>

#include "platform/pc/pc.h"

namespace app {

// Writes bytes, the unsaved notes of the file named notes, to a copy. Returns the line for
// standard error that names it, or says that none could be written.
std::string WriteRecoveryCopy(platform::Pc& pc, const std::string& notes, const std::string& bytes);

}  // namespace app
