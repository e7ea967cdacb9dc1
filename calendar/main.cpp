// The calendar executable: hands the command line to the program on the terminal.
#include <string>
#include <vector>

#include "calendar/calendar_main.h"
#include "platform/terminal/program_info.h"
#include "platform/terminal/run_program.h"

namespace {

const char* const kUsage =
    "Usage: calendar /QV\n"
    "A pop-up month calendar for an 80 x 25 text screen, today's date marked.\n"
    "\n"
    "Keys: Left and Right page by month, Up and Down by year, Esc ends.\n"
    "Without /QV (in any case) it only says how to start it. See also: man calendar\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto answered = platform::AnswerInformationRequest(args, "calendar", kUsage)) {
    return *answered;
  }
  // Without the switch the terminal is never touched, whatever screen it would show.
  if (!calendar::LaunchSwitchGiven(args))
    return platform::ReportMissingSwitch("calendar", "calendar /QV");
  return platform::RunOnTerminal(
      [&](platform::Pc& pc) { return calendar::CalendarMain(pc, args); });
}
