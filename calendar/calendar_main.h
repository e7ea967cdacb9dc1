// The calendar program: the launch switch, the pop-up over the saved screen, and the
// key loop that pages the month grid until Esc.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace calendar {

// True when the first parameter is the launch switch (in any case).
bool LaunchSwitchGiven(const std::vector<std::string>& args);

// args without the program name. Always returns the exit code 0. Without the launch
// switch it returns before touching the PC at all, so nothing reaches the terminal.
int CalendarMain(platform::Pc& pc, const std::vector<std::string>& args);

}  // namespace calendar
