// Printing the notes file from disk, line by line, with a closing form feed.
#pragma once

#include <string>

#include "platform/pc/pc.h"

namespace app {

// Prints the file at path, read as the editor reads it (code_page: as code page 437 text
// where it holds bytes beyond ASCII, as the editor knows it). A printer that is not
// ready, a file that cannot be read and a job the printer refuses are each explained in
// a box that waits for a key; editing goes on in every case.
void PrintNotes(platform::Pc& pc, const std::string& path, bool code_page);

}  // namespace app
