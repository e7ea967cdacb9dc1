// The notes file, from its name on the command line to the recovery copy at a hang-up: the
// name resolved once (and given to the engine once, at the load), what the file on disk
// was when loaded or last saved and whether it changed since, its lock against a second
// jotter, the copies that saves cut short left behind, the save from the exit keys with
// its question and messages, and the recovery copy of unsaved notes.
#pragma once

#include <string>

#include "jotter/app/status_line.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

class NotesFile {
 public:
  // Resolves the name as typed: made absolute, with the default extension where the
  // engine's rule adds it.
  NotesFile(platform::Pc& pc, const std::string& typed_name, const std::string& default_extension);

  // The file as the engine and the messages name it.
  const std::string& Name() const { return name_; }
  // The file as it was loaded or last saved.
  const platform::FileStamp& OnDisk() const { return on_disk_; }

  // Loads the file into the editor; a failure is reported as fatal (see ReportLoadResult).
  void Load(engine::EditorControl& record);
  // After the load: remembers what the file on disk is, takes its lock, and says so in a
  // box when another jotter holds it, an earlier save left a copy of the old notes or a
  // kill cut a recovery copy short.
  void Watch();
  // Saves the notes; true when they are on disk. False when the save failed (the message
  // was shown and row 25 drawn again) or the user chose to keep the changed file on disk.
  bool Save(engine::EditorControl& record, ClockState& clock);
  // When the text is modified, writes it to a new file beside the notes (or in the home
  // directory) and returns the line for standard error that names it, or says that none
  // could be written; "" when the text was unmodified.
  std::string WriteRecoveryCopy(const engine::EditorControl& record);
  // Whether the last WriteRecoveryCopy found modified notes and could not keep them.
  bool RecoveryFailed() const { return recovery_failed_; }
  // Whether Watch found the file open in another jotter.
  bool OpenElsewhere() const { return open_elsewhere_; }

 private:
  // The boxes of Watch on what an earlier run left: the old notes of saves cut short, and
  // the part of recovery copies whose writing was killed.
  void SayInterruptedSaves(const std::string& shown);
  void SayCutRecoveryCopies(const std::string& shown);

  bool AskAbout(engine::EditorControl& record, const std::string& tail,
                const std::string& short_form = "");
  bool MayConvertToUtf8(engine::EditorControl& record, ClockState& clock);

  platform::Pc& pc_;
  std::string name_;
  platform::FileStamp on_disk_;
  bool recovery_failed_ = false;
  bool open_elsewhere_ = false;
};

}  // namespace app
