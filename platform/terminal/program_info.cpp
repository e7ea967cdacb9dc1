// Answers --help and --version on standard output, and a missing launch switch on
// standard error.
#include "platform/terminal/program_info.h"

#include <cstdio>

namespace platform {

std::optional<int> AnswerInformationRequest(const std::vector<std::string>& args,
                                            const std::string& name, const std::string& usage) {
  // The empty test must come first, since args[0] does not exist without it; a "--help" further
  // along is not noticed.
  if (args.empty() || (args[0] != "--help" && args[0] != "--version")) return std::nullopt;
  const std::string text = args[0] == "--help" ? usage : name + " " + QV_VERSION + "\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered text may fail only when flushed, so a complete fwrite alone does not prove success.
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

int ReportMissingSwitch(const std::string& name, const std::string& form) {
  const std::string line = name + ": start it as \"" + form + "\"; " + name + " --help says more\n";
  // The write result is ignored: the caller gets kUsageError either way.
  std::fwrite(line.data(), 1, line.size(), stderr);
  return kUsageError;
}

}  // namespace platform
