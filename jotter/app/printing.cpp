// The F3 print job: the notes file read from disk as DOS text (lines cut at 255
// characters, ^Z ends the file), each line followed by CR LF, then a form feed. A UTF-8
// file is read as its characters: code page bytes where the code page has them, the
// others as themselves for the spooler.
#include "jotter/app/printing.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "jotter/app/reporting.h"
#include "jotter/engine/text_format.h"
#include "platform/pc/cp437.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"

namespace app {
namespace {

constexpr size_t kMaxLine = 255;
constexpr uint8_t kBoxForeground = 14, kBoxBackground = 4;
constexpr int kBoxLeft = 29, kBoxTop = 21;
constexpr int kBoxTextRow = 22;

void ShowBox(platform::Pc& pc, const std::string& text, bool at_printer_place) {
  toolkit::HideCursor(pc);
  if (at_printer_place) {
    toolkit::MessageBox(pc, kBoxLeft, kBoxTop, text, kBoxForeground, kBoxBackground);
  } else {
    toolkit::MessageBoxCentred(pc, kBoxTextRow, text, kBoxForeground, kBoxBackground);
  }
  toolkit::NormalCursor(pc);
}

// The whole file, or false when it cannot be opened or read.
bool ReadFile(platform::Pc& pc, const std::string& path, std::vector<uint8_t>& bytes) {
  const platform::FileHandle handle = pc.Open(path);
  if (handle < 0) return false;
  uint8_t chunk[4096];
  long got;
  while ((got = pc.Read(handle, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  pc.Close(handle);
  return got == 0;
}

void PrintBytes(platform::Pc& pc, const std::string& text) {
  for (char c : text) pc.PrinterWrite(static_cast<uint8_t>(c));
}

// One character of a line as the printer takes it: a code page byte, or a character the
// code page lacks (UTF-8), which a spooler prints as itself.
struct PrintedChar {
  uint8_t byte = 0;
  std::string own;
};

// The next character of a UTF-8 file from i on (not a line end); a byte that is not
// UTF-8 is printed as its code page glyph.
PrintedChar NextUtf8Char(const std::vector<uint8_t>& bytes, size_t& i) {
  const std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + i, bytes.size() - i);
  const std::optional<platform::Utf8Char> u = platform::DecodeUtf8(rest);
  if (!u) return PrintedChar{bytes[i++], {}};
  i += u->length;
  if (u->code_point < 0x80) return PrintedChar{static_cast<uint8_t>(u->code_point), {}};
  const std::optional<uint8_t> byte = platform::UnicodeToCp437(u->code_point);
  if (byte && *byte >= 0x80) return PrintedChar{*byte, {}};
  return PrintedChar{0, std::string(rest.substr(0, u->length))};
}

// Lines end in CR LF, LF or a lone CR; a last line without an end is printed too.
void PrintLines(platform::Pc& pc, const std::vector<uint8_t>& bytes, bool utf8) {
  size_t i = 0;
  if (utf8 && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
  while (i < bytes.size() && bytes[i] != 0x1A) {
    size_t characters = 0;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != 0x1A) {
      const PrintedChar c = utf8 ? NextUtf8Char(bytes, i) : PrintedChar{bytes[i++], {}};
      if (characters++ >= kMaxLine) continue;
      if (c.own.empty()) {
        pc.PrinterWrite(c.byte);
      } else {
        pc.PrinterWriteCharacter(c.own);
      }
    }
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
    PrintBytes(pc, "\r\n");
  }
}

}  // namespace

void PrintNotes(platform::Pc& pc, const std::string& path) {
  if (!toolkit::PrinterReady(pc)) {
    ShowBox(pc, " Printer not ready.. ", true);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(pc, path, bytes)) {
    ShowBox(pc, " Cannot print: unable to read " + PrintableName(path) + " ", false);
    return;
  }
  // A UTF-8 notes file prints its characters, not the code page glyphs of its bytes.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t kept = engine::TextBytesBeforeCtrlZ(text);
  const bool utf8 = engine::DetectFormat(text.substr(0, kept), kept < text.size()).encoding ==
                    engine::Encoding::Utf8;
  PrintLines(pc, bytes, utf8);
  PrintBytes(pc, "\f\r\n");
  if (!pc.PrinterCommit()) ShowBox(pc, " The printer did not accept the notes ", false);
}

}  // namespace app
