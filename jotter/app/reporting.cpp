// The messages of failed init, load and save operations, and the check that the name of
// a new notes file can be used.
#include "jotter/app/reporting.h"

namespace app {
namespace {

constexpr int kStatusColumns = 80;
constexpr uint8_t kStatusRow = 24;  // 0-based row 25
constexpr char kMessageAttribute[] = "\xFF\x04";

[[noreturn]] void EndFatally(platform::Pc& pc) {
  pc.SetCursorPosition(kStatusRow, 0);
  throw FatalEnd{};
}

[[noreturn]] void FailWith(platform::Pc& pc, engine::EditorControl& record,
                           const std::string& text) {
  ShowStatusMessage(record, text);
  EndFatally(pc);
}

// Creates the file only when no such name exists, and removes only what it created.
bool NameUsable(platform::Pc& pc, const std::string& name) {
  const platform::FileHandle handle = pc.CreateNew(name);
  if (handle < 0) return false;
  pc.Close(handle);
  pc.Delete(name);
  return true;
}

}  // namespace

void ShowStatusMessage(engine::EditorControl& record, const std::string& text) {
  std::string row = text.substr(0, kStatusColumns);
  row.resize(kStatusColumns, ' ');
  // FFh would start an attribute change in EditorWriteAt; it shows as a blank anyway.
  for (char& c : row) {
    if (static_cast<uint8_t>(c) == 0xFF) c = ' ';
  }
  engine::EditorWriteAt(record, 1, kStatusRow + 1, kMessageAttribute + row);
}

void ReportInitResult(platform::Pc& pc, int status) {
  if (status == engine::kInitDone) return;
  const std::string text = status == engine::kInitNoMemory
                               ? "Insufficient heap space for text buffer"
                               : "Unknown load error";
  pc.SetCursorPosition(kStatusRow, 0);
  for (char c : text + "\r\n") pc.Teletype(static_cast<uint8_t>(c));
  throw FatalEnd{};
}

void ReportLoadResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name) {
  switch (status) {
    case engine::kLoadDone:
      pc.SetCursorPosition(0, 0);
      pc.WriteCharAttr(' ', 0x07, pc.Columns());
      return;
    case engine::kLoadOpenFailed:
      if (NameUsable(pc, name)) return;
      FailWith(pc, record, "Illegal file name " + name);
    case engine::kLoadTooLarge:
      FailWith(pc, record, "Insufficient text buffer size");
    default:
      FailWith(pc, record, "Unknown read error");
  }
}

void ReportSaveResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& name) {
  switch (status) {
    case engine::kSaveDone:
      return;
    case engine::kSaveCreateFailed:
      FailWith(pc, record, "Unable to create output file " + name);
    case engine::kSaveWriteFailed:
      FailWith(pc, record, "Error while writing output to " + name);
    case engine::kSaveCloseFailed:
      FailWith(pc, record, "Unable to close output file " + name);
    default:
      FailWith(pc, record, "Unknown write error");
  }
}

}  // namespace app
