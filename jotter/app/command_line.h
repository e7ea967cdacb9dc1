// The jotter command line: the launch switch, the notes file name and the window
// corners, and the rule that keeps a window given there on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// 1-based column and row of the top-left and bottom-right corners of the text area;
// the frame lies one cell outside it.
struct WindowRect {
  uint8_t X1 = 10, Y1 = 6, X2 = 70, Y2 = 16;
  bool operator==(const WindowRect&) const = default;
};

// The smallest text area the move and resize mode lets the window shrink to.
constexpr int kMinWindowColumns = 31;
constexpr int kMinWindowRows = 4;

struct CommandLine {
  std::string NotesFileName = "qvnotes.qvn";
  WindowRect window;
  bool window_given = false;  // at least one window parameter was not empty
};

// True when the first parameter is the launch switch (in any case).
bool LaunchSwitchGiven(const std::vector<std::string>& args);

// The file name and window from the parameters after the switch. Each window parameter
// keeps only the low byte of its number (0 when it is not a number); the result is then
// brought on screen by FitWindow.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

// Keeps a window inside the bounds that the move and resize mode keeps (frame on rows
// 1 to 24 and columns 1 to 80, text area at least 31 x 4): each axis keeps its size when
// the size fits (an inverted axis gets the smallest size) and its start when the window
// then fits; otherwise the window is shifted just far enough back onto the screen.
WindowRect FitWindow(const WindowRect& window);

}  // namespace app
