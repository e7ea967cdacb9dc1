// The main() of a program on the terminal: makes the terminal backend and the PC, runs
// the program and ends the PC the way its exit code says.
#pragma once

#include <functional>

#include "platform/pc.h"

namespace platform {

// Runs program on the user's terminal and returns its exit code. A hang-up ends it
// with exit code 1; exit code 1 is a fatal end (its message goes to standard error).
int RunOnTerminal(std::function<int(platform::Pc&)> program);

}  // namespace platform
