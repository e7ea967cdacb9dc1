// The notes file's one owner: its resolved name, the stamp and lock taken after the load,
// the save from an exit key with its questions (before a code page 437 file becomes UTF-8
// to keep new characters, before overwriting a file that changed on disk), and the checks at start
// against a second jotter and saves cut short.
#include "jotter/app/notes_file.h"

#include <vector>

#include "jotter/app/recovery.h"
#include "jotter/app/reporting.h"
#include "platform/pc/shown_names.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

constexpr char kStatusAttribute[] = "\xFF\x02";

// The name (in screen bytes) cut at its front, so that the question fits the prompt line with room
// for the cursor.
std::string Fitted(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  if (room <= 3) return name.substr(name.size() - room);
  return "..." + name.substr(name.size() - (room - 3));
}

// "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text = PrintableName(names.front());
  for (size_t i = 1; i < names.size(); ++i) {
    text += (i + 1 == names.size() ? " and " : ", ") + PrintableName(names[i]);
  }
  return text;
}

}  // namespace

NotesFile::NotesFile(platform::Pc& pc, const std::string& typed_name,
                     const std::string& default_extension)
    : pc_(pc), name_(engine::FullName(pc, typed_name, default_extension)) {}

void NotesFile::Load(engine::EditorControl& record) {
  ReportLoadResult(pc_, record, engine::EditorLoadFile(record, name_), name_);
}

void NotesFile::Watch() {
  on_disk_ = pc_.StampFile(name_);
  const std::string shown = PrintableName(name_);
  open_elsewhere_ = pc_.LockFile(name_) == platform::FileLock::HeldElsewhere;
  if (open_elsewhere_) {
    ShowMessageBox(pc_, shown +
                            " is already open in another jotter. A save here asks before it "
                            "overwrites what was saved there.");
  }
  SayInterruptedSaves(shown);
  SayCutRecoveryCopies(shown);
}

void NotesFile::SayInterruptedSaves(const std::string& shown) {
  const std::vector<std::string> copies = pc_.InterruptedSaveCopies(name_);
  if (copies.size() == 1) {
    ShowMessageBox(pc_, "A save of " + shown +
                            " was cut short. Its notes as they were before "
                            "that save are in " +
                            Listed(copies) + ".");
  } else if (copies.size() > 1) {
    ShowMessageBox(pc_, std::to_string(copies.size()) + " saves of " + shown +
                            " were cut short. The notes as they were before each are in " +
                            Listed(copies) + ".");
  }
}

void NotesFile::SayCutRecoveryCopies(const std::string& shown) {
  const std::vector<std::string> cut = CutRecoveryCopies(pc_, name_);
  if (cut.size() == 1) {
    ShowMessageBox(pc_, "A recovery copy of " + shown +
                            " was cut short. What was written of it is in " + Listed(cut) + ".");
  } else if (cut.size() > 1) {
    ShowMessageBox(pc_, std::to_string(cut.size()) + " recovery copies of " + shown +
                            " were cut short. What was written of each is in " + Listed(cut) + ".");
  }
}

namespace {

// A stretch of one screen row with its own characters, to put back as it was once a
// question that stood there is answered: what follows the answer (a message waiting for
// its key) must not seem to ask it still.
class SavedRow {
 public:
  SavedRow(platform::Pc& pc, int row, int left, int count) : pc_(pc), row_(row), left_(left) {
    for (int column = left; column < left + count; ++column) {
      cells_.push_back({pc.CharAt(column, row), pc.AttrAt(column, row), pc.OwnCellAt(column, row)});
    }
  }
  void PutBack() const {
    int column = left_;
    for (const Cell& cell : cells_) {
      pc_.PutCell(column, row_, cell.byte, cell.attr);
      pc_.SetOwnCell(column++, row_, cell.own);
    }
  }

 private:
  struct Cell {
    uint8_t byte, attr;
    platform::OwnCell own;
  };
  platform::Pc& pc_;
  int row_, left_;
  std::vector<Cell> cells_;
};

// Y or N (Esc for N); other keys are passed over.
bool ReadYesNo(platform::Pc& pc) {
  for (;;) {
    const int key = toolkit::ReadKey(pc);
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n' || key == keys::kEsc) return false;
  }
}

}  // namespace

// A question about the notes file on the window's prompt line, the name cut to fit, or
// its short form where even the rest would not fit; in a window too narrow for that
// too, the whole question in a box, so that its (Y/N) is never cut off. Y says yes, N
// (or Esc) no. The prompt line is as it was once the answer is in.
bool NotesFile::AskAbout(engine::EditorControl& r, const std::string& tail,
                         const std::string& short_form) {
  const size_t width = static_cast<size_t>(r.WinRight - r.WinLeft + 1);
  std::string question =
      Fitted(platform::ScreenName(name_), width > tail.size() + 1 ? width - tail.size() - 1 : 0);
  question += tail;
  if (question.size() > width && !short_form.empty()) question = short_form;
  if (question.size() > width) return AskInBox(pc_, PrintableName(name_) + tail);
  const SavedRow prompt_line(pc_, r.WinTop, r.WinLeft, static_cast<int>(width));
  const size_t cursor = question.size();
  question.resize(width, ' ');
  engine::EditorWriteAt(r, r.WinLeft + 1, r.WinTop + 1, kStatusAttribute + question);
  pc_.SetCursorPosition(r.WinTop, static_cast<uint8_t>(r.WinLeft + std::min(cursor, width - 1)));
  const bool yes = ReadYesNo(pc_);
  prompt_line.PutBack();
  return yes;
}

// A code page 437 file that now holds characters the code page lacks keeps them only as
// UTF-8: the save asks first, and a no leaves the file and the notes as they are.
bool NotesFile::MayConvertToUtf8(engine::EditorControl& record, ClockState& clock) {
  const size_t count = engine::EditorNewCharacters(record);
  if (count == 0) return true;
  const std::string keep = "Save it as UTF-8 to keep " + std::to_string(count) + " new character" +
                           (count == 1 ? "" : "s") + " (Y/N)? ";
  if (AskAbout(record, " is code page 437 text. " + keep, keep)) return true;
  ShowUntilKey(pc_, record,
               "Not saved: " + PrintableName(name_) + " stays as it was, the notes are still open");
  RedrawStatusRow(pc_, clock);
  return false;
}

bool NotesFile::Save(engine::EditorControl& record, ClockState& clock) {
  if (!MayConvertToUtf8(record, clock)) return false;
  const platform::FileStamp now = pc_.StampFile(name_);
  if (now.exists && !now.SameContent(on_disk_) &&
      !AskAbout(record, " changed on disk since it was loaded. Overwrite (Y/N)? ")) {
    return false;
  }
  const int status = engine::EditorSaveFile(record, false);
  if (!ReportSaveResult(pc_, record, status, name_)) {
    RedrawStatusRow(pc_, clock);
    return false;
  }
  on_disk_ = pc_.StampFile(name_);
  pc_.LockFile(name_);
  return true;
}

std::string NotesFile::WriteRecoveryCopy(const engine::EditorControl& record) {
  if (!record.BufferBlock || !engine::EditorModified(record)) return "";
  const std::string copy = WriteRecoveryFile(pc_, name_, engine::EditorSaveImage(record));
  recovery_failed_ = copy.empty();
  return RecoveryLine(copy);
}

}  // namespace app
