// The main() of a program on the terminal: makes the terminal backend and the PC, runs
// the program and ends the PC the way its exit code says.
#pragma once

#include <functional>
#include <string>

#include "platform/pc/pc.h"

namespace platform {

// Runs program on the user's terminal and returns its exit code. Exit code 1 is a
// fatal end: the screen's message line goes to standard error. A hang-up ends the
// program with exit code 1 and nothing on standard error.
int RunOnTerminal(std::function<int(platform::Pc&)> program);

// The same for a program that may leave one line for standard error in final_line: when
// it does, that line is all that is written there, after the terminal was given back.
int RunOnTerminal(std::function<int(platform::Pc&, std::string& final_line)> program);

}  // namespace platform
