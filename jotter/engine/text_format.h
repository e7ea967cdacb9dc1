// The formats of the files the engine reads and writes: what a file's bytes say about
// its line ends, its end and its encoding, and the conversion between a file and the
// engine's own form (CR LF line ends, code page 437). Pure functions over bytes: only
// the load and save routines call them, so every command sees the engine's form alone.
//
// A character the code page lacks (and a byte that is not UTF-8 in a file that is)
// becomes one placeholder byte in the engine's form; the file's bytes for it are kept
// beside the text and written back in its place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/cp437.h"

namespace engine {

// The byte that stands for a character the code page lacks (a filled square).
constexpr uint8_t kPlaceholder = 0xFE;

enum class LineEnds : uint8_t { CrLf, Lf, Cr };
enum class Encoding : uint8_t { Cp437, Utf8 };

struct TextFormat {
  LineEnds line_ends = LineEnds::CrLf;
  Encoding encoding = Encoding::Cp437;
  bool byte_order_mark = false;  // a UTF-8 file that began with one keeps it
  bool mixed_line_ends = false;  // the file mixed them; they are written as CR LF
  // A ^Z follows the text when it is written: always in a DOS file, else when the
  // file had one.
  bool ctrl_z = true;
  // CR LF and code page 437, as a new file is: the notes file rules hold unchanged.
  bool IsDos() const {
    return line_ends == LineEnds::CrLf && encoding == Encoding::Cp437 && !mixed_line_ends;
  }
};

// A placeholder in the engine's form: its offset in the text and the file's bytes for it.
struct Placeholder {
  uint32_t offset = 0;
  std::string original;
  bool operator==(const Placeholder&) const = default;
};

// The text as the engine holds it, and its placeholders by ascending offset.
struct EngineForm {
  std::string text;
  std::vector<Placeholder> placeholders;
};

// One UTF-8 sequence at the start of bytes: the platform's decoder (platform/cp437.h).
using platform::DecodeUtf8;
using platform::Utf8Char;

// How many bytes of a file are text: up to the first ^Z of its last 512 bytes.
size_t TextBytesBeforeCtrlZ(std::string_view file);

// The format of a file's text bytes (those before its ^Z; had_ctrl_z says whether the
// file had one there). Line ends: CR LF, LF alone or CR alone, or mixed; a text without
// any takes CR LF, or LF when it is UTF-8. Encoding: UTF-8 when it begins with a byte
// order mark, or is valid UTF-8 with at least one multi-byte sequence, or is ASCII with
// LF or CR line ends; else code page 437.
TextFormat DetectFormat(std::string_view text, bool had_ctrl_z);

// The engine's form of a file's text bytes: every line end (CR LF, a lone CR, a lone
// LF) becomes CR LF; UTF-8 becomes code page 437, with placeholders for the rest.
EngineForm ToEngineForm(std::string_view text, const TextFormat& format);

// How many of the placeholders a terminal shows as the placeholder's square: those whose
// character one cell cannot show as itself (wide, combining, control, not UTF-8).
size_t ShownAsSquares(const std::vector<Placeholder>& placeholders);

// The file's bytes for a text in the engine's form: its byte order mark and the text
// with the format's line ends and encoding, each placeholder listed (ascending) written
// as its original bytes. The ^Z behind it, if any, is the writer's (ctrl_z).
std::string ToFileForm(std::string_view text, const std::vector<Placeholder>& placeholders,
                       const TextFormat& format);

}  // namespace engine
