// Detecting a file's format and converting between the file and the engine's form.
#include "jotter/engine/text_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pc/cp437.h"
#include "platform/pc/own_characters.h"

namespace engine {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1A';
constexpr size_t kCtrlZWindow = 512;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code page byte that shows a character in the text, if there is one. The code
// page's glyphs for the control bytes (and 7Fh) do not count: in the text those bytes
// are the controls themselves, and a ^Z among them would cut the file.
std::optional<uint8_t> TextByteOf(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  const std::optional<uint8_t> byte = platform::UnicodeToCp437(code_point);
  if (!byte || *byte < 0x80) return std::nullopt;
  return byte;
}

// Which bytes end a run that a conversion copies as it is.
struct RunRule {
  bool high = false;       // a byte of 80h or above
  bool cr = false;         // a CR (but see crlf)
  bool lf = false;         // an LF (but see crlf)
  bool crlf_kept = false;  // a CR LF goes on into the run all the same
};

#if defined(__SSE2__)
// Sixteen bytes at a time, by the vector unit every x86-64 has.
constexpr size_t kBlock = 16;

// Where in the block at p the first byte is that may end a run; kBlock when none.
size_t FirstFlagged(const char* p, const RunRule& rule) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  unsigned flagged = rule.high ? static_cast<unsigned>(_mm_movemask_epi8(bytes)) : 0;
  if (rule.cr || rule.lf) {
    const __m128i line_end = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCR)),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLF)));
    flagged |= static_cast<unsigned>(_mm_movemask_epi8(line_end));
  }
  return flagged == 0 ? kBlock : static_cast<size_t>(std::countr_zero(flagged));
}
#else
// Eight bytes at a time, as one word.
constexpr size_t kBlock = 8;
constexpr uint64_t kEachByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of each of the eight bytes of word that is byte; below the lowest one
// that is, exact (a borrow only runs up).
uint64_t HoldsByte(uint64_t word, uint8_t byte) {
  const uint64_t x = word ^ (kEachByte * byte);
  return (x - kEachByte) & ~x & kHighBits;
}

size_t FirstFlagged(const char* p, const RunRule& rule) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  uint64_t word;
  std::memcpy(&word, p, 8);
  uint64_t flagged = rule.high ? word & kHighBits : 0;
  if (rule.cr || rule.lf) flagged |= HoldsByte(word, kCR) | HoldsByte(word, kLF);
  return flagged == 0 ? kBlock : static_cast<size_t>(std::countr_zero(flagged)) / 8;
}
#endif

// The end of the run from `from` that the rule lets through: a block at a time up to the
// first byte that may end it, so a text's lines are copied in whole stretches.
size_t RunEnd(std::string_view text, size_t from, const RunRule& rule) {
  const size_t n = text.size();
  size_t i = from;
  while (i < n) {
    if (i + kBlock <= n) {
      const size_t first = FirstFlagged(text.data() + i, rule);
      i += first;
      if (first == kBlock) continue;
    }
    const auto b = static_cast<uint8_t>(text[i]);
    if (b >= 0x80 && rule.high) return i;
    if (b == kCR && rule.crlf_kept && i + 1 < n && text[i + 1] == kLF) {
      i += 2;
    } else if ((b == kCR && rule.cr) || (b == kLF && rule.lf)) {
      return i;
    } else {
      ++i;
    }
  }
  return n;
}

}  // namespace

size_t TextBytesBeforeCtrlZ(std::string_view file) {
  const size_t from = file.size() > kCtrlZWindow ? file.size() - kCtrlZWindow : 0;
  const size_t at = file.find(kCtrlZ, from);
  return at == std::string_view::npos ? file.size() : at;
}

size_t TextBytesIn(std::string_view file, const TextFormat& format) {
  if (format.IsDos()) return TextBytesBeforeCtrlZ(file);
  return file.ends_with(kCtrlZ) ? file.size() - 1 : file.size();
}

namespace {

// What one pass over a text finds: its kinds of line ends and its bytes beyond ASCII.
struct TextSurvey {
  bool crlf = false, cr = false, lf = false;
  bool ascii = true;  // no byte of 80h or above
  bool utf8 = true;   // every byte of 80h or above is in a UTF-8 sequence
};

TextSurvey Survey(std::string_view text) {
  TextSurvey found;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<uint8_t>(c) >= 0x80) {
      found.ascii = false;
      const std::optional<Utf8Char> u = found.utf8 ? DecodeUtf8(text.substr(i)) : std::nullopt;
      found.utf8 = u.has_value();
      i += u ? u->length : 1;
      continue;
    }
    if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      found.crlf = true;
      ++i;
    } else if (c == kCR) {
      found.cr = true;
    } else if (c == kLF) {
      found.lf = true;
    }
    ++i;
  }
  return found;
}

}  // namespace

TextFormat DetectFormat(std::string_view text, bool had_ctrl_z, bool code_page) {
  TextFormat format;
  const TextSurvey found = Survey(text);
  format.byte_order_mark = text.starts_with(kByteOrderMark);
  // UTF-8 beyond ASCII: what the bytes themselves say, whatever the line ends.
  const bool utf8_text = format.byte_order_mark || (found.utf8 && !found.ascii && !code_page);
  // ASCII is UTF-8 as well: what is typed into it is written as UTF-8, so the file stays
  // readable here.
  format.encoding = utf8_text || found.ascii ? Encoding::Utf8 : Encoding::Cp437;
  format.mixed_line_ends = int{found.crlf} + int{found.cr} + int{found.lf} > 1;
  if (format.mixed_line_ends || found.crlf) {
    format.line_ends = LineEnds::CrLf;
  } else if (found.cr) {
    format.line_ends = LineEnds::Cr;
  } else if (found.lf || utf8_text) {
    // A UTF-8 text of one line was made on this system, not for DOS.
    format.line_ends = LineEnds::Lf;
  }
  format.dos = format.line_ends == LineEnds::CrLf && !format.mixed_line_ends && !utf8_text;
  format.ctrl_z = format.dos || had_ctrl_z;
  return format;
}

namespace {

// Where a text ends when only a ^Z that is the file's last byte is its end mark.
size_t TextBytesBeforeFinalCtrlZ(std::string_view file) {
  return file.ends_with(kCtrlZ) ? file.size() - 1 : file.size();
}

}  // namespace

FileText SplitFile(std::string_view file, bool code_page) {
  const size_t length = TextBytesBeforeFinalCtrlZ(file);
  const TextFormat format = DetectFormat(file.substr(0, length), length < file.size(), code_page);
  const size_t dos_length = TextBytesBeforeCtrlZ(file);
  if (dos_length == length) return {length, format};  // both rules end the text there
  const std::string_view dos_text = file.substr(0, dos_length);
  const TextFormat dos_format = DetectFormat(dos_text, dos_length < file.size(), code_page);
  // DOS lines before a ^Z end the text there, whatever follows the ^Z; a text cut
  // before its first line end says nothing yet, and the whole file decides.
  const bool dos_lines = dos_format.dos && dos_text.find(kLF) != std::string_view::npos;
  if (dos_lines || (dos_format.dos && format.dos)) return {dos_length, dos_format};
  return {length, format};
}

size_t SplitFileLength(std::string_view file, bool code_page) {
  const size_t length = TextBytesBeforeFinalCtrlZ(file);
  if (TextBytesBeforeCtrlZ(file) == length) return length;
  return SplitFile(file, code_page).length;
}

bool WritesCtrlZ(const TextFormat& format, std::string_view text) {
  return format.ctrl_z || text.ends_with(kCtrlZ);
}

EngineForm ToEngineForm(std::string_view text, const TextFormat& format) {
  EngineForm out;
  if (format.IsEngineForm() && !format.mixed_line_ends) {
    out.text.assign(text);
    return out;
  }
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
  // Every line end becomes CR LF: one that is CR LF already stays in the run.
  const RunRule plain{.high = utf8, .cr = true, .lf = true, .crlf_kept = true};
  for (size_t i = 0; i < text.size();) {
    const size_t run_end = RunEnd(text, i, plain);
    out.text.append(text.substr(i, run_end - i));
    i = run_end;
    if (i == text.size()) break;
    const char c = text[i];
    if (c == kCR || c == kLF) {
      out.text += "\r\n";
      i += (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) ? 2 : 1;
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

size_t ShownAsSquares(const std::vector<Placeholder>& placeholders) {
  return static_cast<size_t>(std::count_if(
      placeholders.begin(), placeholders.end(),
      [](const Placeholder& p) { return platform::OneCellCharacter(p.original) == 0; }));
}

std::string ToFileForm(std::string_view text, const std::vector<Placeholder>& placeholders,
                       const TextFormat& format) {
  const bool utf8 = format.encoding == Encoding::Utf8;
  if (format.IsEngineForm()) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + kByteOrderMark.size());
  if (format.byte_order_mark) out += kByteOrderMark;
  std::string_view line_end = "\r\n";
  if (format.line_ends == LineEnds::Lf) line_end = "\n";
  if (format.line_ends == LineEnds::Cr) line_end = "\r";
  // A CR is written as it is where the line ends are CR LF (alone it is a character).
  const RunRule plain{.high = utf8, .cr = format.line_ends != LineEnds::CrLf};
  auto next = placeholders.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t run_end = RunEnd(text, i, plain);
    out.append(text.substr(i, run_end - i));
    i = run_end;
    if (i == text.size()) break;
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
      out += static_cast<char>(b);  // a CR without its LF
    } else {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(b));
    }
  }
  return out;
}

}  // namespace engine
