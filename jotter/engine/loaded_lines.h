// The lines a save writes as they were loaded: storing a line drops the blanks at its
// end, so a line the user only passed through would lose them at the next save of an
// edit elsewhere. Here a text's lines are matched with the lines of the file as loaded
// (or last saved), and each line that is a loaded one without its end blanks gets them
// back. Pure functions over the engine's form (CR LF line ends): no state, no files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/text_format.h"

namespace engine {

// A line end in the engine's form.
constexpr std::string_view kLineEnd = "\r\n";

// For each of `lines`, the index of the line of `loaded` it is matched with, or -1: the
// lines the two have in common at their start and end, then, between those, the lines
// that stand once on each side, in the order both give them, and so on in each gap.
// Lines compare equal when they are equal after the blanks that end each `loaded` line.
std::vector<int> MatchLoadedLines(const std::vector<std::string_view>& lines,
                                  const std::vector<std::string_view>& loaded);

// The text's lines, split at CR LF (the last one without it; an empty text has none).
std::vector<std::string_view> SplitLines(std::string_view text);

// Whether a line of the text ends in blanks: else WithLoadedBlanks gives nothing back
// from it.
bool EndsALineInBlanks(std::string_view text);

// The text with each line that matches a loaded line (MatchLoadedLines) written as that
// loaded line, blanks at its end and all, as long as the blanks given back come to no
// more than `room` bytes (a line whose blanks would pass it keeps none; later lines may
// still fit); the placeholders' offsets follow.
std::string WithLoadedBlanks(std::string_view text, std::string_view loaded,
                             std::vector<Placeholder>& placeholders, size_t room);

}  // namespace engine
