// Detecting a file's format and converting between the file and the engine's form.
#include "jotter/engine/text_format.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"

namespace engine {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1A';
constexpr size_t kCtrlZWindow = 512;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Valid UTF-8 with at least one multi-byte sequence.
bool LooksUtf8(std::string_view text) {
  bool multi_byte = false;
  for (size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> c = DecodeUtf8(text.substr(i));
    if (!c) return false;
    multi_byte |= c->length > 1;
    i += c->length;
  }
  return multi_byte;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// The code page byte that shows a character in the text, if there is one. The code
// page's glyphs for the control bytes (and 7Fh) do not count: in the text those bytes
// are the controls themselves, and a ^Z among them would cut the file.
std::optional<uint8_t> TextByteOf(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  const std::optional<uint8_t> byte = platform::UnicodeToCp437(code_point);
  if (!byte || *byte < 0x80) return std::nullopt;
  return byte;
}

// Calls on_line_end(at, length) for each line end of text: CR LF, a lone CR, a lone LF.
template <class OnLineEnd>
void ForEachLineEnd(std::string_view text, OnLineEnd on_line_end) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      on_line_end(i, 2);
      ++i;
    } else if (text[i] == kCR || text[i] == kLF) {
      on_line_end(i, 1);
    }
  }
}

}  // namespace

std::optional<Utf8Char> DecodeUtf8(std::string_view bytes) {
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  if (b0 < 0x80) return Utf8Char{b0, 1};
  size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Utf8Char{cp, length};
}

size_t TextBytesBeforeCtrlZ(std::string_view file) {
  const size_t from = file.size() > kCtrlZWindow ? file.size() - kCtrlZWindow : 0;
  const size_t at = file.find(kCtrlZ, from);
  return at == std::string_view::npos ? file.size() : at;
}

TextFormat DetectFormat(std::string_view text, bool had_ctrl_z) {
  TextFormat format;
  format.byte_order_mark = text.starts_with(kByteOrderMark);
  if (format.byte_order_mark || LooksUtf8(text)) format.encoding = Encoding::Utf8;
  bool crlf = false, cr = false, lf = false;
  ForEachLineEnd(text, [&](size_t at, size_t length) {
    if (length == 2) {
      crlf = true;
    } else {
      (text[at] == kCR ? cr : lf) = true;
    }
  });
  format.mixed_line_ends = int{crlf} + int{cr} + int{lf} > 1;
  if (format.mixed_line_ends || crlf) {
    format.line_ends = LineEnds::CrLf;
  } else if (cr) {
    format.line_ends = LineEnds::Cr;
  } else if (lf || format.encoding == Encoding::Utf8) {
    // A UTF-8 text of one line was made on this system, not for DOS.
    format.line_ends = LineEnds::Lf;
  }
  // A text of this system's lines in ASCII alone is UTF-8 as well: what is typed into it
  // is written as UTF-8, so the file stays readable here.
  if (!format.mixed_line_ends && format.line_ends != LineEnds::CrLf && IsAscii(text)) {
    format.encoding = Encoding::Utf8;
  }
  format.ctrl_z = format.IsDos() || had_ctrl_z;
  return format;
}

EngineForm ToEngineForm(std::string_view text, const TextFormat& format) {
  EngineForm out;
  out.text.reserve(text.size() + text.size() / 16);
  const bool utf8 = format.encoding == Encoding::Utf8;
  if (format.byte_order_mark && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  auto placeholder = [&out](std::string_view original) {
    out.placeholders.push_back(
        Placeholder{static_cast<uint32_t>(out.text.size()), std::string(original)});
    out.text += static_cast<char>(kPlaceholder);
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == kCR || c == kLF) {
      out.text += "\r\n";
      i += (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) ? 2 : 1;
    } else if (!utf8 || static_cast<uint8_t>(c) < 0x80) {
      out.text += c;
      ++i;
    } else if (const std::optional<Utf8Char> u = DecodeUtf8(text.substr(i))) {
      const std::optional<uint8_t> byte = TextByteOf(u->code_point);
      if (byte) {
        out.text += static_cast<char>(*byte);
      } else {
        placeholder(text.substr(i, u->length));
      }
      i += u->length;
    } else {
      placeholder(text.substr(i, 1));  // not UTF-8: the byte is kept as it is
      ++i;
    }
  }
  return out;
}

std::string ToFileForm(std::string_view text, const std::vector<Placeholder>& placeholders,
                       const TextFormat& format) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + kByteOrderMark.size());
  if (format.byte_order_mark) out += kByteOrderMark;
  std::string_view line_end = "\r\n";
  if (format.line_ends == LineEnds::Lf) line_end = "\n";
  if (format.line_ends == LineEnds::Cr) line_end = "\r";
  const bool utf8 = format.encoding == Encoding::Utf8;
  auto next = placeholders.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      out += line_end;
      ++i;
      continue;
    }
    while (next != placeholders.end() && next->offset < i) ++next;
    // A code page file cannot hold the originals: there the glyph stays.
    if (utf8 && next != placeholders.end() && next->offset == i && b == kPlaceholder) {
      out += next->original;
    } else if (!utf8 || b < 0x80) {
      out += static_cast<char>(b);
    } else {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(b));
    }
  }
  return out;
}

}  // namespace engine
