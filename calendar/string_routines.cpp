// The calendar's small string routines.
#include "calendar/string_routines.h"

namespace calendar {

// Byte-wise helpers that share no state and return new strings; a month title goes through
// TrimChar before CentreText, so the field's padding does not push the name off centre.
std::string CentreText(const std::string& text, uint16_t width, char pad) {
  if (text.size() >= width) return text.substr(0, width);
  std::string result(width, pad);
  result.replace((width - text.size()) / 2, text.size(), text);
  return result;
}

std::string TrimChar(const std::string& text, char ch) {
  const auto first = text.find_first_not_of(ch);
  // An empty text, or one made only of ch, ends here.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(ch);
  return text.substr(first, last - first + 1);
}

std::string UpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace calendar
