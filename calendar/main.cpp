// The calendar executable: hands the command line to the program on the terminal.
#include <string>
#include <vector>

#include "calendar/calendar_main.h"
#include "platform/terminal/run_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunOnTerminal(
      [&](platform::Pc& pc) { return calendar::CalendarMain(pc, args); });
}
