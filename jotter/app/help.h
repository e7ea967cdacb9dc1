// The F1 help: a small menu of three topics, each showing a page of editor commands.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace app {

// Runs the menu until the user leaves it; the menu stays open after a page closes, so
// another topic can be chosen at once.
void ShowHelpMenu(platform::Pc& pc);

// Shows one page (codes 2 movement, 3 editing, 4 block) until Esc, Enter or a mouse
// button; any other code shows nothing.
void ShowHelpPage(platform::Pc& pc, int code);

// The text lines of a page (codes as above), top to bottom; none for another code.
std::vector<std::string> HelpPageLines(int code);

}  // namespace app
