// The PC character set: code page 437 byte <-> Unicode, one table for both directions
// (the terminal shows and reads it, the engine converts UTF-8 files with it),
// and UTF-8, the encoding the terminal speaks and the files may be in, both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a CP437 byte; 00h is U+0000 (shown as a blank).
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte of a code point, if the code page has it.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// The glyph a terminal shows for a CP437 byte: its UTF-8 form, 00h as a space.
void AppendGlyph(std::string& out, uint8_t byte);

void AppendUtf8(std::string& out, char32_t code_point);

// One UTF-8 sequence at the start of bytes (not empty): its code point and length, or
// nothing when the bytes there are not UTF-8 (overlong forms and surrogates included).
struct Utf8Char {
  char32_t code_point;
  size_t length;
};
std::optional<Utf8Char> DecodeUtf8(std::string_view bytes);

// A line of CP437 bytes as UTF-8 text (00h as a space).
std::string Cp437ToUtf8(const std::string& bytes);

}  // namespace platform
