// The terminal's description from the terminfo database, behind a small interface:
// <term.h> defines hundreds of macros, so only terminfo.cpp includes it.
#pragma once

#include <string>

namespace platform::terminal {

// Loads the description of $TERM (falling back to a plain ANSI terminal when it is
// unknown). Writes nothing to the terminal. Returns false when no description loaded.
bool LoadTerminfo(int fd);

// A string capability ("" when absent), a numeric one (-1) and a flag.
std::string TerminfoString(const char* name);
int TerminfoNumber(const char* name);
bool TerminfoFlag(const char* name);

// A parameterised capability with its parameters filled in ("" when cap is "").
std::string TerminfoParam(const std::string& cap, int p1, int p2 = 0);

}  // namespace platform::terminal
