// The screen a pop-up opens over: a terminal's text with its colour sequences (as a
// terminal multiplexer's pane capture writes it, one line per row), turned into the
// first video page before the program runs. Programs never know about it: they find
// the page as they would find the screen of a real PC.
//
// Characters become their code page 437 bytes ('?' where the code page has none, two
// cells for a wide character), and a character the code page lacks that one cell shows
// is kept beside its '?' as the cell's own character, so the pop-up shows it as the pane
// did; SGR colours, including the 256-colour and RGB forms,
// become the nearest of the PC's 16 colours (8 for the background); a cell the capture
// does not reach stays blank. An escape sequence that cannot be read is skipped. A text
// that is not a capture at all (not UTF-8, NUL bytes, too large) leaves the page blank.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

namespace platform {

using PageCells = std::array<uint8_t, Pc::kPageBytes>;

// A cell's own character: one the code page lacks, on the cell that shows '?' for it.
struct CapturedCharacter {
  int column = 0, row = 0;
  char32_t character = 0;
};

struct CapturedScreen {
  PageCells cells{};  // (character, attribute) per cell, row by row
  std::vector<CapturedCharacter> characters;
};

// The 80 x 25 page that the capture shows; nothing when the text is not a capture.
// monochrome: the attributes are the monochrome adapter's (normal, bright, underlined,
// reverse) instead of colours.
std::optional<CapturedScreen> ReadScreenCapture(std::string_view text, bool monochrome);

// Puts the capture in the file at path on the PC's page; false (the page untouched)
// when the file is missing, not a regular file or not a capture.
bool LoadScreenCaptureFile(Pc& pc, const std::string& path);

// The same for the file that QV_SCREEN names, when it is set; with QV_SCREEN_REMOVE set
// too, the file is removed once read.
void LoadScreenCapture(Pc& pc);

}  // namespace platform
