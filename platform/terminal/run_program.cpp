// The one place that ends a program on the terminal, whatever way it ended.
#include "platform/terminal/run_program.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/terminal/screen_capture.h"
#include "platform/terminal/terminal_backend.h"

namespace platform {

namespace {

constexpr int kFatalExit = 1;

void WriteLine(const std::string& line) {
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

int RunOnTerminal(std::function<int(platform::Pc&)> program) {
  return RunOnTerminal([&](Pc& pc, std::string&) { return program(pc); });
}

int RunOnTerminal(std::function<int(platform::Pc&, std::string& final_line)> program) {
  TerminalBackend backend;
  try {
    Pc pc(backend);
    LoadScreenCapture(pc);  // the screen the program pops up over
    std::string final_line;
    int code = 0;
    try {
      code = program(pc, final_line);
    } catch (const Hangup&) {
      code = kFatalExit;
    }
    // After a hang-up the screen's bottom row is no reason to report.
    const bool screen_message = code == kFatalExit && final_line.empty() && !pc.HungUp();
    // After a hang-up the line comes before the terminal is given back (the ending
    // signals are ignored by now), unless it would be drawn into the program's own screen
    // and lost with it: then it follows at once.
    const bool line_first = pc.HungUp() && !backend.ShowsOn(STDERR_FILENO);
    if (line_first) WriteLine(final_line);
    pc.End(screen_message);
    if (!line_first) WriteLine(final_line);
    return code;
  } catch (const std::exception& error) {
    // Whatever went wrong, the user gets the terminal back before the reason.
    backend.Restore();
    std::fprintf(stderr, "%s\n", error.what());
    return kFatalExit;
  } catch (...) {
    backend.Restore();
    std::fprintf(stderr, "The program ended on an unexpected error.\n");
    return kFatalExit;
  }
}

}  // namespace platform
