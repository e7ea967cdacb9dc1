// What the terminal's description says, in the forms the renderer and the key decoder
// take: control strings, and the key sequences of this terminal.
#pragma once

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_renderer.h"

namespace platform::terminal {

// The loaded terminfo description as renderer capabilities (ANSI when none loaded).
// colours: the colour count to draw with (0 for none).
TerminalCaps CapsFromTerminfo(int colours);

// The colour count of the loaded description (0 when it has none).
int TerminfoColours();

// Teaches the decoder the key strings of the loaded description.
void AddTerminfoKeys(KeyDecoder& decoder);

}  // namespace platform::terminal
