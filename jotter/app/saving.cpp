// The save from an exit key, with the question before overwriting a file that changed on
// disk, and the checks at start against a second jotter on the same file.
#include "jotter/app/saving.h"

#include "jotter/app/reporting.h"
#include "jotter/app/status_line.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

constexpr char kStatusAttribute[] = "\xFF\x02";
constexpr char kSavedText[] = "\xFF\x04 Saved  ";  // over the legend's first item
constexpr int kStatusRow = 25;
constexpr uint8_t kLockBits = platform::kCapsLock | platform::kNumLock | platform::kScrollLock;

// The name cut at its front, so that the question fits the prompt line with room for
// the cursor.
std::string Fitted(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  if (room <= 3) return name.substr(name.size() - room);
  return "..." + name.substr(name.size() - (room - 3));
}

// The question on the window's prompt line; Y overwrites, N (or Esc) keeps the file.
bool AskOverwriteChanged(Jotter& j, const std::string& name) {
  const engine::EditorControl& r = j.record;
  const std::string tail = " changed on disk since it was loaded. Overwrite (Y/N)? ";
  const size_t width = static_cast<size_t>(r.WinRight - r.WinLeft + 1);
  std::string question = Fitted(name, width > tail.size() + 1 ? width - tail.size() - 1 : 0);
  question += tail;
  question = question.substr(0, width);
  const size_t cursor = question.size();
  question.resize(width, ' ');
  engine::EditorWriteAt(j.record, r.WinLeft + 1, r.WinTop + 1, kStatusAttribute + question);
  j.pc.SetCursorPosition(r.WinTop, static_cast<uint8_t>(r.WinLeft + std::min(cursor, width - 1)));
  for (;;) {
    const int key = toolkit::ReadKey(j.pc);
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n' || key == keys::kEsc) return false;
  }
}

// "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text = names.front();
  for (size_t i = 1; i < names.size(); ++i) {
    text += (i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

void RedrawRow25(Jotter& j) {
  DrawKeyLegend(j.pc, j.clock);
  DrawLockIndicators(j.pc, j.pc.ShiftState() & kLockBits);
}

}  // namespace

void WatchNotesFile(Jotter& j) {
  const std::string name = engine::EditorFileName(j.record);
  j.on_disk = j.pc.StampFile(name);
  if (j.pc.LockFile(name) == platform::FileLock::HeldElsewhere) {
    ShowMessageBox(j.pc, name +
                             " is already open in another jotter. A save here asks before it "
                             "overwrites what was saved there.");
  }
  const std::vector<std::string> copies = j.pc.InterruptedSaveCopies(name);
  if (copies.size() == 1) {
    ShowMessageBox(j.pc, "A save of " + name +
                             " was cut short. Its notes as they were before "
                             "that save are in " +
                             copies[0] + ".");
  } else if (copies.size() > 1) {
    ShowMessageBox(j.pc, std::to_string(copies.size()) + " saves of " + name +
                             " were cut short. The notes as they were before each are in " +
                             Listed(copies) + ".");
  }
}

bool SaveNotes(Jotter& j) {
  const std::string name = engine::EditorFileName(j.record);
  const platform::FileStamp now = j.pc.StampFile(name);
  if (now.exists && !now.SameContent(j.on_disk) && !AskOverwriteChanged(j, name)) return false;
  const int status = engine::EditorSaveFile(j.record, false);
  if (!ReportSaveResult(j.pc, j.record, status, name)) {
    RedrawRow25(j);
    return false;
  }
  j.on_disk = j.pc.StampFile(name);
  j.pc.LockFile(name);
  return true;
}

void ShowSaved(Jotter& j) {
  engine::EditorWriteAt(j.record, 1, kStatusRow, kSavedText);
  j.saved_shown = true;
  j.keys_when_saved = j.pc.KeysRead();
}

// A key that was read since is the next key: the engine asks for a key again only after
// it handled that one, so the legend is back before the screen is shown waiting. A key
// only waiting is not enough, since the wait for it may end without another idle call.
void SavedShownUntilKey(Jotter& j) {
  if (!j.saved_shown || j.pc.KeysRead() == j.keys_when_saved) return;
  j.saved_shown = false;
  RedrawRow25(j);
}

}  // namespace app
