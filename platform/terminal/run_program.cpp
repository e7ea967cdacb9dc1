// The one place that ends a program on the terminal, whatever way it ended.
#include "platform/terminal/run_program.h"

#include <cstdio>
#include <exception>

#include "platform/terminal/terminal_backend.h"

namespace platform {

namespace {
constexpr int kFatalExit = 1;
}

int RunOnTerminal(std::function<int(platform::Pc&)> program) {
  TerminalBackend backend;
  try {
    Pc pc(backend);
    int code = 0;
    try {
      code = program(pc);
    } catch (const Hangup&) {
      code = kFatalExit;
    }
    pc.End(code == kFatalExit);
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
