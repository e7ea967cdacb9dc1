// The command-line conventions a program here follows beside its launch switch:
// "--help" prints a short usage text and "--version" the program's name and version,
// both on standard output, before the terminal is touched.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// When the first parameter is "--help" or "--version", answers it and returns the exit
// code (0, or 1 when standard output could not take the text); otherwise nothing.
std::optional<int> AnswerInformationRequest(const std::vector<std::string>& args,
                                            const std::string& name, const std::string& usage);

}  // namespace platform
