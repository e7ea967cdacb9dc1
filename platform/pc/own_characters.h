// Characters that code page 437 lacks, beside the bytes the PC works on: the key that
// types one (the placeholder byte FEh, the character carried along with it), and whether
// one terminal cell can show one as itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/backend.h"

namespace platform {

// The byte that stands for a character the code page lacks (a filled square, ■).
constexpr uint8_t kPlaceholderByte = 0xFE;

// The key event of a typed character beyond ASCII: its code page byte when the upper
// half of the code page has it (scan code 0, as typed on the numeric pad), else the
// placeholder byte carrying the character. A glyph of the lower half is carried too:
// as its byte it would be a control key.
InputEvent CharacterKey(char32_t code_point);

// The character that one terminal cell shows for the UTF-8 bytes a placeholder stands
// for: one character that takes one cell (not a control, not a combining mark, not a
// wide character); 0 when it must be shown as the placeholder.
char32_t OneCellCharacter(std::string_view utf8);
// The same test for one character beyond ASCII.
bool ShowsInOneCell(char32_t code_point);

}  // namespace platform
