// The jotter program on the user's terminal.
#include <string>
#include <vector>

#include "jotter/app/command_line.h"
#include "jotter/app/jotter.h"
#include "platform/terminal/program_info.h"
#include "platform/terminal/run_program.h"

namespace {

const char* const kUsage =
    "Usage: jotter /QV [file [x1 [y1 [x2 [y2]]]]]\n"
    "A pop-up note editor for an 80 x 25 text screen.\n"
    "\n"
    "  file         the notes file (default qvnotes.qvn; a name without a dot gets .QVN\n"
    "               unless only the name without it is a file)\n"
    "  x1 y1 x2 y2  the text area's corners, 1-based column and row (default 10 6 70 16)\n"
    "\n"
    "Keys: F1 help, F2 save, F3 print, F5 move or resize, F9 leave without saving,\n"
    "F10 save and leave; F12 is the Scroll Lock.\n"
    "Without /QV (in any case) it only says how to start it. See also: man jotter\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto answered = platform::AnswerInformationRequest(args, "jotter", kUsage)) {
    return *answered;
  }
  // Without the switch the terminal is never touched, whatever screen it would show.
  if (!app::LaunchSwitchGiven(args))
    return platform::ReportMissingSwitch("jotter", "jotter /QV [file [x1 y1 x2 y2]]");
  return platform::RunOnTerminal([&](platform::Pc& pc, std::string& final_line) {
    return app::JotterMain(pc, args, final_line);
  });
}
