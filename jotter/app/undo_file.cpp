// The history file: a header that names the notes file and what the file was at the end
// that wrote it, then the engine's history bytes (which name the text they lead to and end
// in a checksum of their own):
//
//   jotter-history 1
//   <length of the path> <the path>
//   <size> <modification time, ns> <hash>
//   <the engine's history bytes>
#include "jotter/app/undo_file.h"

#include <cstdio>
#include <sstream>

#include "jotter/app/state.h"

namespace app {

namespace {

constexpr char kHeader[] = "jotter-history 1";

std::string HistoryPath(const std::string& folder, const std::string& notes_path) {
  char name[32];
  std::snprintf(name, sizeof name, "/undo-%016llx",
                static_cast<unsigned long long>(HashBytes(notes_path)));
  return folder + name;
}

std::string Header(const std::string& notes_path, const NotesIdentity& file) {
  std::ostringstream out;
  out << kHeader << '\n'
      << notes_path.size() << ' ' << notes_path << '\n'
      << file.size << ' ' << file.modified_ns << ' ' << file.hash << '\n';
  return out.str();
}

}  // namespace

void KeepHistory(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes) {
  if (!record.BufferBlock || !notes.OnDisk().exists) return;
  const std::string folder = StateFolder(pc, true);
  if (folder.empty()) return;
  if (engine::EditorUnsavedImage(record) &&
      !engine::EditorTakeText(record, engine::EditorFileImage(record))) {
    return;
  }
  const std::string head = Header(notes.Name(), IdentityOf(notes.OnDisk()));
  if (head.size() >= kMostHistoryBytes) return;
  const std::string bytes =
      head + engine::EditorHistoryImage(record, kMostHistoryBytes - head.size());
  const platform::FileHandle lock = LockStateFolder(pc, folder);
  if (lock < 0) return;
  WritePrivateFile(pc, HistoryPath(folder, notes.Name()), bytes);
  pc.Close(lock);
}

void RecallHistory(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes) {
  const std::string folder = StateFolder(pc, false);
  if (folder.empty() || !notes.OnDisk().exists) return;
  const std::string path = HistoryPath(folder, notes.Name());
  const std::optional<std::string> bytes =
      ReadPrivateFile(pc, path, static_cast<long>(kMostHistoryBytes));
  if (!bytes) return;
  const std::string head = Header(notes.Name(), IdentityOf(notes.OnDisk()));
  const bool taken =
      bytes->compare(0, head.size(), head) == 0 &&
      engine::EditorTakeHistory(record, std::string_view(*bytes).substr(head.size()));
  if (!taken) pc.Delete(path);  // of a text this file no longer holds, or damaged
}

}  // namespace app
