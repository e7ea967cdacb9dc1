// The command-line conventions a program here follows beside its launch switch:
// "--help" prints a short usage text and "--version" the program's name and version,
// both on standard output, before the terminal is touched; a command line without the
// switch is a usage error, told in one line on standard error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// When the first parameter is "--help" or "--version", answers it and returns the exit
// code (0, or 1 when standard output could not take the text); otherwise nothing.
std::optional<int> AnswerInformationRequest(const std::vector<std::string>& args,
                                            const std::string& name, const std::string& usage);

// The exit code of a usage error.
constexpr int kUsageError = 2;

// For a command line without the launch switch: one line on standard error that gives
// the form to start the program with (`form`) and points to --help; returns kUsageError.
int ReportMissingSwitch(const std::string& name, const std::string& form);

}  // namespace platform
