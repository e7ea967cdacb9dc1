// The escaped UTF-8 form of file names and the code page 437 form of such text for the
// screen.
#include "platform/pc/shown_names.h"

#include <cstdint>

#include "platform/pc/cp437.h"
#include "platform/pc/own_characters.h"

namespace platform {
namespace {

// Turns bytes into showable text in two stages: PrintableName decodes one character at a time and
// escapes controls and undecodable bytes, then ScreenText maps the result to code page bytes. Both
// step over a bad byte singly and carry on with the rest. The escapes are plain ASCII, so the
// second stage leaves them unchanged.
void AppendHexEscape(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        AppendHexEscape(out, static_cast<uint8_t>(c));
    }
  }
}

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

std::string PrintableName(std::string_view name) {
  std::string shown;
  while (!name.empty()) {
    const std::optional<Utf8Char> c = DecodeUtf8(name);
    const size_t length = c ? c->length : 1;
    if (!c || IsControl(c->code_point)) {
      AppendEscaped(shown, name.substr(0, length));
    } else {
      shown += name.substr(0, length);
    }
    name.remove_prefix(length);
  }
  return shown;
}

std::string ScreenText(std::string_view utf8) {
  std::string screen;
  while (!utf8.empty()) {
    const std::optional<Utf8Char> c = DecodeUtf8(utf8);
    if (!c) {
      AppendHexEscape(screen, static_cast<uint8_t>(utf8.front()));
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(c->length);
    if (c->code_point < 0x80) {
      screen += static_cast<char>(c->code_point);
      continue;
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(c->code_point);
    // A mapping below 80h is refused too, so a character outside ASCII cannot reach the screen as
    // a control code or an ASCII letter.
    const bool upper_half = byte && *byte >= 0x80 && *byte != 0xFF;
    screen += static_cast<char>(upper_half ? *byte : kPlaceholderByte);
  }
  return screen;
}

// Escaping has to come first, because ScreenText passes ASCII control characters through as they
// are.
std::string ScreenName(std::string_view name) { return ScreenText(PrintableName(name)); }

}  // namespace platform
