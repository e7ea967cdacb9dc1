// File names as people see them. A name on Linux is bytes, usually UTF-8: in messages it
// stays UTF-8 with what could break a line or steer a terminal escaped, and on the PC
// screen that text becomes code page 437 bytes, character by character.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name as UTF-8 text: control characters (C0, DEL and C1) escaped in their C form
// where they have a common one (\n) or as their bytes (\x1b, \xc2\x85), and every byte
// that is not part of a UTF-8 character as \xHH; all else as it is.
std::string PrintableName(std::string_view name);

// UTF-8 text as the PC screen's bytes: ASCII as it is, a character the code page's upper
// half has as its byte (o with diaeresis as 94h), any other as the placeholder byte (a
// filled square). FFh is never produced: the engine's row writes take it for an
// attribute change. A byte that is not UTF-8 is shown as \xHH.
std::string ScreenText(std::string_view utf8);

// A file name where the screen shows it: ScreenText(PrintableName(name)).
std::string ScreenName(std::string_view name);

}  // namespace platform
