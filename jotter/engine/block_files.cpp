// The block commands that reach outside the text: write the block to a file, read a
// file in as the new block, and print the block (or the whole text). Files are read as
// their own text and written in the notes file's format. The text is never changed by a
// write; a failed write leaves an existing file as it was.
#include <algorithm>
#include <cstring>
#include <string>

#include "jotter/engine/commands.h"
#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

constexpr uint8_t kEndOfFile = kCtrlZ;
constexpr const char* kPressEsc = ". Press <ESC>";
constexpr const char* kAskYesNo = " (Y/N)? ";

bool ShownValidBlock(const Engine& e) {
  return (e.host.ModeFlags & kModeBlockShown) != 0 && e.blocks.BlockBegin < e.blocks.BlockEnd;
}

// The name typed at the prompt, up to its first control character.
std::string TypedName(const Engine& e) {
  std::string name = e.prompt.BlockFileBuf.str();
  const auto stop =
      std::find_if(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; });
  name.erase(stop, name.end());
  return name;
}

std::string BlockFilePath(Engine& e) {
  const std::string extension = e.host.Config ? e.host.Config->default_extension : std::string();
  return FullName(e.pc, TypedName(e), extension);
}

// A path that would not fit on the prompt line beside its texts keeps its tail, so the
// message never wraps into the text rows.
std::string FittedPath(const Engine& e, const std::string& path, size_t other_text) {
  // Two columns stay free: one for a question's answer, one for the cursor.
  const size_t width = e.window.WinLastCol > 0 ? e.window.WinLastCol - 1u : 0u;
  const size_t room = width > other_text ? width - other_text : 0;
  if (path.size() <= room) return path;
  if (room <= 3) return path.substr(path.size() - room);
  return "..." + path.substr(path.size() - (room - 3));
}

// A message about a path on the cleared prompt line, then the wait for Esc.
void PathMessage(Engine& e, const char* before, const std::string& path, const char* after) {
  e.ClearPrompt();
  e.SayMsg(before);
  const size_t others = std::strlen(before) + std::strlen(after) + std::strlen(kPressEsc);
  e.PrintStr(FittedPath(e, path, others).c_str());
  e.SayMsg(after);
  e.WaitEsc();
}

bool AskOverwrite(Engine& e, const std::string& path) {
  e.ClearPrompt();
  const char* before = "Overwrite old ";
  e.Say(before);
  e.PrintStr(FittedPath(e, path, std::strlen(before) + std::strlen(kAskYesNo)).c_str());
  return e.AskYesNo();
}

// Closes a file on every way out of a command, abandoning and exiting included.
class OpenFile {
 public:
  OpenFile(platform::Pc& pc, platform::FileHandle handle) : pc_(pc), handle_(handle) {}
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  platform::FileHandle handle() const { return handle_; }
  void Close() {
    if (handle_ >= 0) pc_.Close(handle_);
    handle_ = -1;
  }

 private:
  platform::Pc& pc_;
  platform::FileHandle handle_;
};

// Results of the shared safe writer (Engine::WriteFileSafely).
constexpr int kWriteDone = 0;
constexpr int kWriteCreateFailed = 1;

// The block in the notes file's format, and its end-of-file byte where that format
// has one, through the safe replacement: after a failure an existing file is as it was
// and a new one is gone. A device (an existing path that is not a regular file) gets
// no ^Z.
int WriteBlockFile(Engine& e, const std::string& path) {
  const bool regular = e.pc.IsRegularPath(path) || !e.pc.Exists(path);
  const Pos begin = e.blocks.BlockBegin, end = e.blocks.BlockEnd;
  const std::string bytes = e.FileBytes(begin, end, e.text.placeholders.Within(begin, end),
                                        regular && e.notes.format.ctrl_z);
  return e.WriteFileSafely(path, bytes);
}

// The most bytes a block file may have for its text to fit in room bytes of the text
// (a character of four bytes can become one placeholder), and one more to tell.
size_t MostBlockFileBytes(int room) { return 4 * static_cast<size_t>(room) + 3 + 1; }

// Reads until the room is full, the file ends or an error (-1).
long ReadInto(platform::Pc& pc, platform::FileHandle handle, uint8_t* data, long room) {
  long total = 0;
  while (total < room) {
    const long got = pc.Read(handle, data + total, room - total);
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
  }
  return total;
}

platform::FileHandle OpenBlockFile(Engine& e, std::string& path) {
  for (;;) {
    e.BeginMessage();
    e.Say("Read block from file");
    e.InputString(e.prompt.BlockFileBuf);
    path = BlockFilePath(e);
    // An empty name gives the directory and the extension alone, which names no file
    // here, although such a name is a valid hidden file on this system.
    if (!TypedName(e).empty()) {
      const platform::FileHandle handle = e.pc.Open(path);
      if (handle >= 0) return handle;
    }
    PathMessage(e, "File ", path, " not found");
  }
}

// Takes the key that stopped printing, with the scan code of an extended key.
void DiscardKey(Engine& e) {
  if (e.GetKey() == 0 && e.loop.ScanPending) e.ReadKey();
}

}  // namespace

void WriteBlock(Engine& e) {
  e.StoreLine();
  if (!ShownValidBlock(e)) return;
  for (;;) {
    e.BeginMessage();
    e.Say("Write block to file");
    e.InputString(e.prompt.BlockFileBuf);
    if (TypedName(e).empty()) return;
    const std::string path = BlockFilePath(e);
    // An existing file that cannot be read is still asked about, never overwritten unasked.
    if ((e.pc.Exists(path) || e.pc.IsRegularPath(path)) && !AskOverwrite(e, path)) continue;
    e.ClearPrompt();
    const int result = WriteBlockFile(e, path);
    if (result == kWriteDone) return;
    if (result != kWriteCreateFailed) e.FailWithMessage("Disk full");
    PathMessage(e, "Unable to create ", path, "");
  }
}

void ReadBlock(Engine& e) {
  std::string path;
  OpenFile file(e.pc, OpenBlockFile(e, path));
  e.SetModified();
  e.PrepareInsert();
  const int room = static_cast<int>(e.text.TextLimit) - e.text.TextEnd - SpaceLeft::kLowBytes;
  if (room <= 0) {
    file.Close();
    e.FailWithMessage("ERROR: Out of space");
  }
  std::string bytes(MostBlockFileBytes(room), '\0');
  const long got = ReadInto(e.pc, file.handle(), reinterpret_cast<uint8_t*>(bytes.data()),
                            static_cast<long>(bytes.size()));
  file.Close();
  if (got < 0) {
    PathMessage(e, "Error reading file ", path, "");
    return;
  }
  if (static_cast<size_t>(got) == bytes.size()) e.FailWithMessage("ERROR: Out of space");
  bytes.resize(std::min(bytes.find(static_cast<char>(kEndOfFile)), static_cast<size_t>(got)));
  // A NUL byte would become a tab filler cell in the line buffer and vanish.
  if (bytes.find('\0') != std::string::npos) {
    PathMessage(e, "File ", path, " holds NUL bytes");
    return;
  }
  // Read as its own text: its line ends and encoding become the engine's.
  const EngineForm form = ToEngineForm(bytes, DetectFormat(bytes, false));
  const auto length = static_cast<int>(form.text.size());
  if (length >= room) e.FailWithMessage("ERROR: Out of space");
  const Pos gap = e.blocks.InsertPos;
  ReplaceText(e, gap, 0, form.text);
  // Only a UTF-8 notes file can hold the characters the placeholders stand for.
  const bool kept = e.notes.format.encoding == Encoding::Utf8;
  if (kept) e.text.placeholders.Add(form.placeholders, gap);
  e.blocks.BlockBegin = gap;
  e.blocks.BlockEnd = static_cast<Pos>(gap + length);
  e.host.ModeFlags |= kModeBlockShown;
  e.GotoText(e.blocks.BlockBegin);
  e.RedrawAll();
  e.RedrawLine();  // the pending-row pass skips the cursor's row
  // Those shown as themselves need no word.
  const size_t squares = kept ? ShownAsSquares(form.placeholders) : form.placeholders.size();
  if (squares > 0) {
    e.SayPlaceholders(squares, kept);
    e.WaitEsc();
  }
}

void PrintBlock(Engine& e) {
  e.StoreLine();
  e.BeginMessage();
  e.Say("Printing");
  Pos from = kTextStart;
  Pos to = e.text.TextEnd;  // the whole text with its last CR, not the LF behind it
  if (ShownValidBlock(e)) {
    from = e.blocks.BlockBegin;
    to = e.blocks.BlockEnd;
  }
  for (Pos p = from; p < to; ++p) {
    // Printed as the character it stands for, as a block file writes it: in a code page
    // 437 text too, where the placeholders are the characters typed since the load.
    const std::string* own = e.At(p) == kPlaceholder ? e.text.placeholders.At(p) : nullptr;
    if (own != nullptr) {
      e.pc.PrinterWriteCharacter(*own);
    } else {
      e.pc.PrinterWrite(e.At(p));
    }
    if (e.KeyAvailable()) {
      DiscardKey(e);
      break;
    }
  }
  // One job per command: it is handed over whole, or the user hears why not.
  if (!e.pc.PrinterCommit()) e.FailWithMessage("Printing failed");
}

}  // namespace engine
