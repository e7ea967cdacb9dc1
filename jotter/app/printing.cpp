// The F3 print job: the notes file read from disk and turned into code page 437 text as
// the editor reads it (its own line ends, encoding and end), its lines cut at 255
// characters, each followed by CR LF, then a form feed.
#include "jotter/app/printing.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "jotter/app/reporting.h"
#include "jotter/engine/text_format.h"
#include "platform/pc/shown_names.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"

namespace app {
namespace {

constexpr size_t kMaxLine = 255;
constexpr uint8_t kBoxForeground = 14, kBoxBackground = 4;
constexpr int kBoxLeft = 29, kBoxTop = 21;
constexpr int kBoxTextRow = 22;

// The text is UTF-8, its names from PrintableName: the box shows it in screen bytes.
void ShowBox(platform::Pc& pc, const std::string& text, bool at_printer_place) {
  const std::string screen = platform::ScreenText(text);
  toolkit::HideCursor(pc);
  if (at_printer_place) {
    toolkit::MessageBox(pc, kBoxLeft, kBoxTop, screen, kBoxForeground, kBoxBackground);
  } else {
    toolkit::MessageBoxCentred(pc, kBoxTextRow, screen, kBoxForeground, kBoxBackground);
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

// The text's lines end in CR LF; a last line without an end is printed too. Each
// placeholder goes out as the character it stands for, which a spooler prints as itself.
void PrintLines(platform::Pc& pc, const engine::EngineForm& form) {
  const std::string_view text = form.text;
  auto own = form.placeholders.begin();
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = std::min(text.find("\r\n", i), text.size());
    for (size_t at = i; at < std::min(end, i + kMaxLine); ++at) {
      while (own != form.placeholders.end() && own->offset < at) ++own;
      if (own != form.placeholders.end() && own->offset == at) {
        pc.PrinterWriteCharacter(own->original);
      } else {
        pc.PrinterWrite(static_cast<uint8_t>(text[at]));
      }
    }
    PrintBytes(pc, "\r\n");
    i = end + 2;
  }
}

}  // namespace

void PrintNotes(platform::Pc& pc, const std::string& path, bool code_page) {
  if (!toolkit::PrinterReady(pc)) {
    ShowBox(pc, " Printer not ready.. ", true);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(pc, path, bytes)) {
    ShowBox(pc, " Cannot print: unable to read " + PrintableName(path) + " ", false);
    return;
  }
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const engine::FileText text = engine::SplitFile(file, code_page);
  PrintLines(pc, engine::ToEngineForm(file.substr(0, text.length), text.format));
  PrintBytes(pc, "\f\r\n");
  if (!pc.PrinterCommit()) ShowBox(pc, " The printer did not accept the notes ", false);
}

}  // namespace app
