// The jotter program on the user's terminal.
#include <string>
#include <vector>

#include "jotter/app/command_line.h"
#include "jotter/app/jotter.h"
#include "platform/terminal/run_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Without the switch the terminal is never touched.
  if (!app::LaunchSwitchGiven(args)) return 0;
  return platform::RunOnTerminal([&](platform::Pc& pc, std::string& final_line) {
    return app::JotterMain(pc, args, final_line);
  });
}
