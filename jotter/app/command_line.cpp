// Reading the jotter command line and keeping the window it gives on the screen.
#include "jotter/app/command_line.h"

#include <algorithm>

#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

constexpr char kLaunchSwitch[] = "/QV";
constexpr int kFirstColumn = 2, kLastColumn = 79;  // text area, inside the frame
constexpr int kFirstRow = 2, kLastRow = 23;        // row 25 is the status line

// One axis of FitWindow: start and end of the text area on [first, last].
void FitAxis(uint8_t& start, uint8_t& end, int first, int last, int min_size) {
  int size = end >= start ? end - start + 1 : min_size;
  size = std::clamp(size, min_size, last - first + 1);
  const int from = std::clamp(static_cast<int>(start), first, last - size + 1);
  start = static_cast<uint8_t>(from);
  end = static_cast<uint8_t>(from + size - 1);
}

}  // namespace

bool LaunchSwitchGiven(const std::vector<std::string>& args) {
  return !args.empty() && toolkit::UpperCase(args[0]) == kLaunchSwitch;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (args.size() > 1 && !args[1].empty()) line.NotesFileName = args[1];
  uint8_t* corners[] = {&line.window.X1, &line.window.Y1, &line.window.X2, &line.window.Y2};
  for (size_t i = 0; i < 4 && i + 2 < args.size(); ++i) {
    if (args[i + 2].empty()) continue;
    line.window_given = true;
    *corners[i] = static_cast<uint8_t>(toolkit::StringToInt(args[i + 2]) & 0xFF);
  }
  line.window = FitWindow(line.window);
  return line;
}

WindowRect FitWindow(const WindowRect& window) {
  WindowRect fitted = window;
  FitAxis(fitted.X1, fitted.X2, kFirstColumn, kLastColumn, kMinWindowColumns);
  FitAxis(fitted.Y1, fitted.Y2, kFirstRow, kLastRow, kMinWindowRows);
  return fitted;
}

}  // namespace app
