// The messages of failed init, load and save operations, and the check that the name of
// a new notes file can be used.
#include "jotter/app/reporting.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"

namespace app {
namespace {

constexpr int kStatusColumns = 80;
constexpr uint8_t kStatusRow = 24;  // 0-based row 25
constexpr char kMessageAttribute[] = "\xFF\x04";
constexpr uint8_t kBoxForeground = 14, kBoxBackground = 4;
constexpr int kBoxLeft = 2, kBoxRight = 79;             // 1-based, the border's columns
constexpr size_t kBoxWidth = kBoxRight - kBoxLeft - 3;  // a blank on either side
constexpr int kScreenMiddleRow = 12;

std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + ": " + reason;
}

// Creates the file only when no such name exists, and removes only what it created. A
// name taken by nothing that opens is a link to a missing file: a save makes that file,
// so the check is the save's own start, given up at once.
bool NameUsable(platform::Pc& pc, const std::string& name) {
  const platform::FileHandle handle = pc.CreateNew(name);
  if (handle >= 0) {
    pc.Close(handle);
    pc.Delete(name);
    return true;
  }
  if (pc.FileError() != EEXIST) return false;
  const platform::FileHandle probe = pc.ReplaceBegin(name);
  if (probe < 0) return false;
  pc.ReplaceAbort(probe);
  return true;
}

// 204800 -> "204,800".
std::string WithThousands(long long value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// The file's size, and beside it the text's as the capacity counts it where the two
// differ (line ends made CR LF, characters made one byte): "63,440 bytes (64,480 as text)".
std::string TooLargeSizes(long long file_size, long text_size) {
  std::string sizes = WithThousands(file_size) + " bytes";
  if (text_size >= 0 && text_size != file_size)
    sizes += " (" + WithThousands(text_size) + " as text)";
  return sizes;
}

// The lines of a box: broken after a blank or a "/" where one is near the end.
std::vector<std::string> BoxLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t length = std::min(kBoxWidth, text.size() - at);
    if (at + length < text.size()) {
      const size_t soft = text.find_last_of(" /", at + length - 1);
      if (soft != std::string::npos && soft > at + length / 2) length = soft + 1 - at;
    }
    lines.push_back(text.substr(at, length));
    at += length;
  }
  return lines;
}

// Where a box for the text lies: its top row (1-based) and its lines.
struct BoxPlace {
  std::vector<std::string> lines;
  int top;
  int Bottom() const { return top + static_cast<int>(lines.size()) + 1; }
};

BoxPlace PlaceBox(const std::string& text) {
  BoxPlace place{BoxLines(text), 0};
  place.top = kScreenMiddleRow - static_cast<int>(place.lines.size() + 1) / 2;
  return place;
}

void WriteBoxLines(platform::Pc& pc, const BoxPlace& place) {
  for (size_t i = 0; i < place.lines.size(); ++i) {
    toolkit::WriteString(pc, kBoxLeft + 2, place.top + 1 + static_cast<int>(i), kBoxForeground,
                         kBoxBackground, place.lines[i]);
  }
}

// The whole of row 25 from text already in screen bytes.
void PutStatusRow(engine::EditorControl& record, const std::string& screen) {
  std::string row = screen.substr(0, kStatusColumns);
  row.resize(kStatusColumns, ' ');
  engine::EditorWriteAt(record, 1, kStatusRow + 1, kMessageAttribute + row);
}

// A box that stays: nothing under it is kept, since the program ends with it shown.
void DrawMessageBox(platform::Pc& pc, const std::string& text) {
  const BoxPlace place = PlaceBox(text);
  const uint8_t attr = toolkit::Colour(kBoxForeground, kBoxBackground);
  pc.ScrollUp(0, attr, place.top - 1, kBoxLeft - 1, place.Bottom() - 1, kBoxRight - 1);
  toolkit::DrawBox(pc, kBoxLeft, place.top, kBoxRight, place.Bottom(), toolkit::Border::Single,
                   attr);
  WriteBoxLines(pc, place);
}

[[noreturn]] void EndFatally(platform::Pc& pc) {
  pc.SetCursorPosition(kStatusRow, 0);
  throw FatalEnd{};
}

// The message stays on screen for the end to hold: on row 25 where it fits, else in a
// box. Standard error gets the whole text either way.
[[noreturn]] void FailWith(platform::Pc& pc, engine::EditorControl& record,
                           const std::string& text) {
  const std::string screen = platform::ScreenText(text);
  if (screen.size() > kStatusColumns) {
    DrawMessageBox(pc, screen);
  } else {
    PutStatusRow(record, screen);
  }
  pc.FatalReason(text);
  EndFatally(pc);
}

}  // namespace

void ShowStatusMessage(engine::EditorControl& record, const std::string& text) {
  PutStatusRow(record, platform::ScreenText(text));
}

namespace {

// Whether a key answers a question: Y, N or Esc, typed. A paste is text meant for the notes,
// and a letter inside it must not decide what happens to them: it rings the bell.
bool AnswersQuestion(platform::Pc& pc, int key) {
  const bool answer = key == 'Y' || key == 'y' || key == 'N' || key == 'n' || key == keys::kEsc;
  if (answer && pc.LastKeyPasted()) {
    pc.Bell();
    return false;
  }
  return answer;
}

// The box of screen bytes until the answer: any key, or for a question Y or N (Esc for N).
bool BoxUntilAnswer(platform::Pc& pc, const std::string& text, bool question) {
  const BoxPlace place = PlaceBox(text);
  toolkit::HideCursor(pc);
  toolkit::Window box(pc, kBoxLeft, place.top, kBoxRight, place.Bottom(), toolkit::Border::Single,
                      kBoxForeground, kBoxBackground);
  WriteBoxLines(pc, place);
  bool yes = false;
  for (bool answered = !question; !answered;) {
    const int key = toolkit::ReadKey(pc);
    answered = AnswersQuestion(pc, key);
    yes = answered && (key == 'Y' || key == 'y');
  }
  if (!question) toolkit::ReadKey(pc);
  box.Close();
  toolkit::NormalCursor(pc);
  return yes;
}

}  // namespace

void ShowMessageBox(platform::Pc& pc, const std::string& text) {
  BoxUntilAnswer(pc, platform::ScreenText(text), false);
}

bool AskInBox(platform::Pc& pc, const std::string& question) {
  return BoxUntilAnswer(pc, platform::ScreenText(question), true);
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
                      const std::string& path) {
  const int error = pc.FileError();
  const std::string name = PrintableName(path);
  switch (status) {
    case engine::kLoadDone:
      pc.SetCursorPosition(0, 0);
      pc.WriteCharAttr(' ', 0x07, pc.Columns());
      return;
    case engine::kLoadOpenFailed:
      if (error == EISDIR) FailWith(pc, record, name + " is a directory");
      if (error != ENOENT && error != 0) {
        FailWith(pc, record, WithReason("Cannot read " + name, pc.FileErrorText()));
      }
      if (NameUsable(pc, path)) return;
      FailWith(pc, record, WithReason("Illegal file name " + name, pc.FileErrorText()));
    case engine::kLoadTooLarge:
      FailWith(pc, record,
               "Insufficient text buffer size: " + name + " is too large: " +
                   TooLargeSizes(pc.StampFile(path).size, engine::EditorRefusedTextSize(record)) +
                   ", at most " + WithThousands(record.TextCapacity) + " fit");
    case engine::kLoadNotText:
      FailWith(pc, record, "Not a text file: " + name + " holds NUL bytes");
    case engine::kLoadReadFailed:
      FailWith(pc, record,
               "Cannot read " + name + ": " +
                   (error != 0 ? pc.FileErrorText() : "it changed while it was read"));
    default:
      FailWith(pc, record, "Unknown read error");
  }
}

bool ReportSaveResult(platform::Pc& pc, engine::EditorControl& record, int status,
                      const std::string& path) {
  const std::string name = PrintableName(path);
  std::string text;
  switch (status) {
    case engine::kSaveDone:
      return true;
    case engine::kSaveCreateFailed:
      text = "Unable to create output file " + name;
      break;
    case engine::kSaveWriteFailed:
      text = "Error while writing output to " + name;
      break;
    case engine::kSaveCloseFailed:
      text = "Unable to close output file " + name;
      break;
    default:
      text = "Unknown write error";
  }
  ShowUntilKey(pc, record, WithReason(text, pc.FileErrorText()));
  return false;
}

void ShowUntilKey(platform::Pc& pc, engine::EditorControl& record, const std::string& text) {
  const std::string screen = platform::ScreenText(text);
  if (screen.size() > kStatusColumns) {
    BoxUntilAnswer(pc, screen, false);
  } else {
    PutStatusRow(record, screen);
    toolkit::ReadKey(pc);
  }
}

}  // namespace app
