// The recovery copy of unsaved notes when the terminal went away: the text as a save
// would write it, beside the notes file or else in the home directory, under a name no
// file has yet.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace app {

// Writes bytes, the unsaved notes of the file named notes, to a copy. Returns its name, or
// "" when none could be written.
std::string WriteRecoveryFile(platform::Pc& pc, const std::string& notes, const std::string& bytes);
// The line for standard error that names the copy, or says that none could be written.
std::string RecoveryLine(const std::string& copy);

// The hidden files that copies of the notes file named notes were being written to when
// their process was killed (kill -9, a crash): the part of unsaved notes each holds is
// nowhere else, so they are never removed, only named to the user.
std::vector<std::string> CutRecoveryCopies(platform::Pc& pc, const std::string& notes);

}  // namespace app
