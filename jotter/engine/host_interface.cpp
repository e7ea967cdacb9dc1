// The host interface: the Editor* operations on the EditorControl record, reading and
// writing the notes file (its format: notes_file.cpp), FullName, and the common entry
// that copies the record into the engine and back.
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/installation_area.h"

namespace engine {

namespace {

// Behind the text buffer: the end marker CR LF that an edit call writes behind the
// longest loadable text needs one byte past BufferSize.
constexpr size_t kSpareBytes = 16;
// The workspace and the final CR of the text take this much of BufferSize.
constexpr int kBufferOverhead = kTextStart + 1;

constexpr std::array<uint8_t, 12> kDefaultAttributes = {
    0x0F, 0x07, 0x07, 0x70,  // monochrome
    0x0F, 0x07, 0x07, 0x70,  // black and white
    0x1E, 0x07, 0x13, 0x4E,  // colour
};

// ---- The common entry.

// Calls copy(record field, engine field) for each field the record and the engine hold
// alike; one list for both directions, so that neither can miss a field.
template <class Record, class Eng, class Copy>
void ForEachSharedField(Record& r, Eng& e, Copy copy) {
  copy(r.WinLeft, e.window.WinLeft);
  copy(r.WinTop, e.window.WinTop);
  copy(r.WinRight, e.window.WinRight);
  copy(r.WinBottom, e.window.WinBottom);
  copy(r.BufferSize, e.host.BufferSize);
  copy(r.ModeFlags, e.host.ModeFlags);
  copy(r.FileNamePtr, e.host.FileName);
  copy(r.StartCmdPtr, e.host.StartCommands);
  copy(r.ErrorListPtr, e.host.ErrorList);
  copy(r.ErrorTextProcPtr, e.host.ErrorText);
  copy(r.IdleHookPtr, e.host.Idle);
  copy(r.ConfigPtr, e.host.Config);
  copy(r.ExitKeysPtr, e.host.ExitKeys);
  copy(r.CursorOffset, e.host.CursorOffset);
  copy(r.EditFlags, e.host.EditFlags);
}

// The record holds text positions as offsets from the text start.
Pos ToPos(uint16_t offset) { return static_cast<Pos>(kTextStart + offset); }

void CopyIn(const EditorControl& r, Engine& e) {
  ForEachSharedField(r, e, [](const auto& from, auto& to) { to = from; });
  e.text.TextEnd = ToPos(r.TextLength);
  e.text.TextLimit = ToPos(r.TextCapacity);
  e.blocks.BlockBegin = ToPos(r.BlockBegin);
  e.blocks.BlockEnd = ToPos(r.BlockEnd);
}

// Positions below the text start cannot arise from the engine; clamp rather than wrap.
uint16_t ToOffset(Pos p) { return static_cast<uint16_t>(p > kTextStart ? p - kTextStart : 0); }

void CopyOut(const Engine& e, EditorControl& r) {
  ForEachSharedField(r, e, [](auto& to, const auto& from) { to = from; });
  r.TextLength = ToOffset(e.text.TextEnd);
  r.TextCapacity = ToOffset(e.text.TextLimit);
  r.BlockBegin = ToOffset(e.blocks.BlockBegin);
  r.BlockEnd = ToOffset(e.blocks.BlockEnd);
}

// Runs op on the engine between the copy in and the copy back. A hang-up is copied back
// too (the edit call has brought its state to rest), so the host sees the text as the
// user left it.
template <class Op>
auto Enter(EditorControl& r, Op op) {
  Engine& e = *r.BufferBlock;
  CopyIn(r, e);
  try {
    if constexpr (std::is_void_v<decltype(op(e))>) {
      op(e);
      CopyOut(e, r);
    } else {
      auto result = op(e);
      CopyOut(e, r);
      return result;
    }
  } catch (const platform::Hangup&) {
    CopyOut(e, r);
    throw;
  }
}

// The engine's own initialisation, inside the common entry.
void InitialiseEngine(Engine& e) {
  e.areas.config_record.installation_area = InstallationAreaAddress();
  e.loop.InstallationArea = e.areas.config_record.installation_area;
  // The editing limit: the highest TextEnd a change may leave.
  e.text.TextLimit = static_cast<Pos>(std::max<int>(e.host.BufferSize - 1, kTextStart));
  e.InitVideo();
  e.ClearWorkspace();
  const bool monochrome = e.video.VideoMode == 7;
  const bool forty_columns = e.video.VideoMode == 0 || e.video.VideoMode == 1;
  e.video.SnowWait = !monochrome && e.areas.screen_record.bytes[6] != 0;
  e.video.RowBytes = forty_columns ? 80 : 160;
}

// ---- The notes file.

// Reads count bytes, going on after short reads; false on an error or an early end.
bool ReadFully(platform::Pc& pc, platform::FileHandle handle, uint8_t* data, long count) {
  long total = 0;
  while (total < count) {
    const long got = pc.Read(handle, data + total, count - total);
    if (got <= 0) return false;
    total += got;
  }
  return true;
}

void EmptyText(EditorControl& r) {
  r.TextLength = 0;
  r.BufferBlock->At(kTextStart) = 0;
  r.BufferBlock->TakeNewNotesFile();
}

bool FileExists(platform::Pc& pc, const std::string& name) { return pc.Exists(name); }

// Renames the file to its .BAK name, replacing an older backup. Failures are not
// reported: the save that follows does not depend on them.
void MakeBackup(platform::Pc& pc, const std::string& name) {
  if (!FileExists(pc, name)) return;
  const size_t mark = name.find_last_of("./");
  std::string backup;
  if (mark != std::string::npos && name[mark] == '.') {
    backup = name.substr(0, mark + 1) + "BAK";
  } else {
    backup = name + ".BAK";
  }
  if (FileExists(pc, backup)) pc.Delete(backup);
  pc.Rename(name, backup);
}

}  // namespace

int Engine::WriteFileSafely(const std::string& path, std::string_view bytes) {
  const platform::FileHandle handle = pc.ReplaceBegin(path);
  if (handle < 0) return kSaveCreateFailed;
  const auto count = static_cast<long>(bytes.size());
  const bool written = pc.Write(handle, bytes.data(), count) == count;
  if (!written) {
    pc.ReplaceAbort(handle);
    return kSaveWriteFailed;
  }
  return pc.ReplaceCommit(handle) ? kSaveDone : kSaveCloseFailed;
}

int EditorInit(platform::Pc& pc, EditorControl& record, uint16_t buffer_size, uint8_t x1,
               uint8_t y1, uint8_t x2, uint8_t y2, bool retrace, uint16_t mode_flags,
               const std::string& default_extension, const uint8_t* exit_keys, IdleHook idle_hook) {
  record.BufferSize = buffer_size;
  if (buffer_size > pc.LargestFreeBlock()) return kInitNoMemory;

  auto engine = std::make_shared<Engine>(pc);
  Engine& e = *engine;
  // At least the workspace and an empty text's end marker, whatever the host asked.
  e.text.buffer.assign(std::max<size_t>(buffer_size, kBufferOverhead) + kSpareBytes, 0);
  record.BufferBlock = engine;
  record.TextSeg = 0;

  record.WinLeft = static_cast<uint8_t>(x1 - 1);
  record.WinTop = static_cast<uint8_t>(y1 - 1);
  record.WinRight = static_cast<uint8_t>(x2 - 1);
  record.WinBottom = static_cast<uint8_t>(y2 - 1);
  record.ModeFlags = mode_flags;

  e.areas.file_name_area.clear();
  e.areas.start_command_area.fill(0);
  e.areas.empty_error_list.fill(0);
  record.FileNamePtr = &e.areas.file_name_area;
  record.StartCmdPtr = &e.areas.start_command_area;
  record.ErrorListPtr = e.areas.empty_error_list.data();
  record.ErrorTextProcPtr = nullptr;

  e.areas.host_idle_hook = std::move(idle_hook);
  record.IdleHookPtr = e.areas.host_idle_hook ? &e.areas.host_idle_hook : nullptr;

  auto& screen = e.areas.screen_record.bytes;
  screen = {};
  screen[0] = 1;
  screen[3] = 79;
  screen[4] = 24;
  screen[5] = 0xFF;
  screen[6] = retrace ? 0xFF : 0x00;
  std::copy(kDefaultAttributes.begin(), kDefaultAttributes.end(), screen.begin() + 7);
  e.areas.config_record.values = {4, 0, 0x41, 5};
  e.areas.config_record.screen = &e.areas.screen_record;
  e.areas.config_record.installation_area = nullptr;
  e.areas.config_record.default_extension = default_extension;
  record.ConfigPtr = &e.areas.config_record;
  record.ExitKeysPtr = exit_keys;

  record.TextPtr = e.T() + kTextStart;
  record.TextCapacity = static_cast<uint16_t>(std::max(buffer_size - kBufferOverhead, 0));
  record.TextLength = record.CursorOffset = record.BlockBegin = record.BlockEnd = 0;
  record.EditFlags = 0;

  Enter(record, InitialiseEngine);
  return kInitDone;
}

int EditorLoadFile(EditorControl& record, const std::string& file_name) {
  Engine& e = *record.BufferBlock;
  platform::Pc& pc = e.pc;
  *record.FileNamePtr = FullName(pc, file_name, record.ConfigPtr->default_extension);
  e.notes.refused_text_size = -1;
  // The hint is for this load alone.
  const bool code_page = std::exchange(e.notes.expect_code_page, false);

  const platform::FileHandle handle = pc.Open(*record.FileNamePtr);
  if (handle < 0) {
    EmptyText(record);
    return kLoadOpenFailed;
  }
  const long size = pc.FileSize(handle);
  // The capacity holds the text in the engine's form, which may be shorter or longer
  // than the file: the file is read aside, and the text stays as it was when it is too
  // large.
  if (!Engine::MayHoldFile(size, record.TextCapacity)) {
    pc.Close(handle);
    return kLoadTooLarge;
  }
  std::string file(static_cast<size_t>(std::max(size, 0L)), '\0');
  // Fewer bytes than the file's size (it shrank while read) count as a failed read.
  if (size < 0 || !ReadFully(pc, handle, reinterpret_cast<uint8_t*>(file.data()), size)) {
    pc.Close(handle);
    EmptyText(record);
    return kLoadReadFailed;
  }
  pc.Close(handle);
  // The line buffer turns a NUL into a tab's filler, so a save would drop it unasked.
  if (file.find('\0') < SplitFile(file, code_page).length) {
    EmptyText(record);
    return kLoadNotText;
  }
  if (!e.TakeNotesFile(file, record.TextCapacity, record.TextLength, code_page)) {
    return kLoadTooLarge;
  }
  return kLoadDone;
}

void EditorReset(EditorControl& record) {
  Enter(record, [](Engine& e) {
    e.host.EditFlags = 0;
    e.ResetPositions();
  });
}

int EditorRun(EditorControl& record, const std::string& start_commands) {
  // The area's own zero bytes end the commands; its last byte always stays zero.
  auto& area = *record.StartCmdPtr;
  const size_t count = std::min(start_commands.size(), area.size() - 1);
  std::copy_n(start_commands.begin(), count, area.begin());
  return Enter(record, [](Engine& e) { return e.RunEditCall(); });
}

bool EditorModified(const EditorControl& record) { return (record.EditFlags & kEditModified) != 0; }

void EditorExpectCodePage(EditorControl& record) {
  if (record.BufferBlock) record.BufferBlock->notes.expect_code_page = true;
}

bool EditorCodePageText(const EditorControl& record) {
  return record.BufferBlock && record.BufferBlock->notes.format.encoding == Encoding::Cp437;
}

long EditorRefusedTextSize(const EditorControl& record) {
  return record.BufferBlock ? record.BufferBlock->notes.refused_text_size : -1;
}

std::string EditorFileName(const EditorControl& record) {
  return record.FileNamePtr != nullptr ? *record.FileNamePtr : std::string();
}

int EditorSaveFile(EditorControl& record, bool make_backup) {
  Engine& e = *record.BufferBlock;
  const std::string name = EditorFileName(record);
  if (make_backup) MakeBackup(e.pc, name);
  // A code page text with characters it lacks is written as UTF-8 (NotesFileBytes), and
  // is known as UTF-8 once saved: until then its lines as loaded are read as the code page.
  const bool to_utf8 = EditorNewCharacters(record) > 0;
  // The text in the file's format with a ^Z of its own where the format has one: before
  // the first edit call the byte behind the text is the NUL the load put there, not the
  // ^Z an edit call leaves.
  std::string bytes =
      e.NotesFileBytes(record.TextLength, record.TextCapacity, EditorModified(record));
  const int result = e.WriteFileSafely(name, bytes);
  if (result == kSaveDone) {
    if (to_utf8) e.notes.format.encoding = Encoding::Utf8;
    record.EditFlags = 0;
    e.NotesSaved(std::move(bytes));
  }
  return result;
}

size_t EditorNewCharacters(const EditorControl& record) {
  const Engine* e = record.BufferBlock.get();
  if (e == nullptr || e->notes.format.encoding != Encoding::Cp437) return 0;
  return e->text.placeholders.Within(kTextStart, static_cast<Pos>(kTextStart + record.TextLength))
      .size();
}

void EditorWriteAt(EditorControl& record, int x, int y, const std::string& text) {
  if (record.BufferBlock) record.BufferBlock->WriteAt(x, y, text);
}

std::string FullName(platform::Pc& pc, const std::string& name,
                     const std::string& default_extension) {
  // A path ends at a NUL, as the system's calls read it.
  std::string result = name.substr(0, name.find('\0'));
  if (result.empty() || result[0] != '/') {
    const std::string directory = pc.CurrentDirectory();
    result = directory + (directory == "/" ? "" : "/") + result;
  }
  const size_t last_slash = result.rfind('/');
  if (result.find('.', last_slash + 1) != std::string::npos) return result;
  // A file without a dot the user points at is that file, unless the name with the
  // extension is there too: README, Makefile.
  const std::string with_extension = result + default_extension;
  const bool named = last_slash + 1 < result.size();
  if (named && !pc.NameInUse(with_extension) && pc.IsRegularPath(result)) return result;
  return with_extension;
}

}  // namespace engine
