// The calendar's small string routines: centring, trimming and upper case. Strings are
// bytes (code page 437); nothing here looks at a locale.
#pragma once

#include <cstdint>
#include <string>

namespace calendar {

// Exactly width characters: text after (width - length) div 2 pads, the odd pad on
// the right; a text at least as long as width is cut to its first width characters.
std::string CentreText(const std::string& text, uint16_t width, char pad);

// The text without leading and trailing occurrences of ch.
std::string TrimChar(const std::string& text, char ch);

// a to z become A to Z; every other byte stays.
std::string UpperCase(const std::string& text);

}  // namespace calendar
