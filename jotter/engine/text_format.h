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
  Encoding encoding = Encoding::Utf8;
  bool byte_order_mark = false;  // a UTF-8 file that began with one keeps it
  bool mixed_line_ends = false;  // the file mixed them; they are written as CR LF
  // The DOS rules for the file's end: a ^Z near the end ends the text when it is read,
  // and one follows the text when it is written. A file of CR LF lines that holds no
  // UTF-8 beyond ASCII follows them, and so does a new file.
  bool dos = true;
  // A ^Z follows the text when it is written: always in a DOS file, else when the
  // file had one.
  bool ctrl_z = true;
  bool IsDos() const { return dos; }
  // CR LF in code page 437: the engine's own form, byte for byte.
  bool IsEngineForm() const { return line_ends == LineEnds::CrLf && encoding == Encoding::Cp437; }
  bool operator==(const TextFormat&) const = default;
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

// How many bytes of a DOS file are text: up to the first ^Z of its last 512 bytes.
size_t TextBytesBeforeCtrlZ(std::string_view file);
// How many bytes of a file in that format are text: a DOS file's as above; in any other
// only a ^Z that is the last byte is the end mark, and one before it is a character.
size_t TextBytesIn(std::string_view file, const TextFormat& format);

// The format of a file's text bytes (those before its ^Z; had_ctrl_z says whether the
// file had one there). Line ends: CR LF, LF alone or CR alone, or mixed; a text without
// any takes CR LF, or LF when it holds UTF-8 beyond ASCII. Encoding: code page 437 when
// it holds bytes of 80h and above that are not UTF-8 (and begins with no byte order
// mark), or any bytes of 80h and above when it is known as code page 437 text (what
// typing into a code page 437 file makes may happen to be UTF-8); else UTF-8, which
// plain ASCII is as well.
TextFormat DetectFormat(std::string_view text, bool had_ctrl_z, bool code_page = false);

// A file's text bytes and their format. In a DOS file the text ends at the first ^Z of
// its last 512 bytes; in any other only a ^Z that is the file's last byte is its end
// mark, and every other ^Z is a character of the text.
struct FileText {
  size_t length = 0;  // the text is the file's first length bytes
  TextFormat format;
};
FileText SplitFile(std::string_view file, bool code_page = false);
// SplitFile's length alone, which needs no look at the text where the file has no ^Z
// before its last byte within the DOS rule's reach: both rules end the text there.
size_t SplitFileLength(std::string_view file, bool code_page = false);

// Whether a ^Z follows the text when it is written: as the format says, and behind a
// text whose last character is a ^Z, which would else be read back as the end mark.
bool WritesCtrlZ(const TextFormat& format, std::string_view text);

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
