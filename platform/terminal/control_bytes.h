// The control bytes of the terminal layer: ESC, which begins the terminal's escape
// sequences in both directions and is the ESC key's own byte, read and written in one
// spelling everywhere the terminal layer meets it.
#pragma once

namespace platform::terminal {

inline constexpr char kEscByte = '\x1b';

}  // namespace platform::terminal
