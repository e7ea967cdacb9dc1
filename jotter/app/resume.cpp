// Turning an editor session into a remembered entry and back.
#include "jotter/app/resume.h"

#include <algorithm>
#include <string_view>

#include "jotter/app/command_line.h"
#include "jotter/app/state.h"
#include "jotter/engine/text_format.h"

namespace app {

namespace {

// Moves a session between the editor's record and a ResumeEntry, in both directions. EndOfSession
// builds the entry that RememberSession hands to StoreEntry; ResumeSession gets one from
// RecallEntry and ApplyEntry writes it into the record. The cursor is kept both as an offset, used
// while the file's identity still matches, and as line and column, used when it does not. The
// record counts window corners from 0 and the entry from 1, so each direction shifts by one.
constexpr uint16_t kRememberedModes =
    engine::kModeInsert | engine::kModeIndent | engine::kModeTabMode;
constexpr char kLF = '\n';
constexpr char kCR = '\r';

std::string_view TextOf(const engine::EditorControl& record) {
  if (!record.TextPtr) return {};
  return {reinterpret_cast<const char*>(record.TextPtr), record.TextLength};
}

// An offset past the end is pulled back to it. For "ab\ncd" and offset 4, one line feed lies
// before it, so the line is 2; line_start is 3 and the column 4 - 3 + 1 = 2.
TextPlace PlaceOf(std::string_view text, uint16_t offset) {
  offset = std::min<uint16_t>(offset, static_cast<uint16_t>(text.size()));
  const std::string_view before = text.substr(0, offset);
  const size_t line_start = before.rfind(kLF) + 1;  // npos + 1 is 0: the first line
  return {offset, static_cast<uint32_t>(1 + std::count(before.begin(), before.end(), kLF)),
          static_cast<uint32_t>(offset - line_start + 1)};
}

// The offset of a line and column, the column kept within the line; 0 when the text
// has fewer lines.
uint16_t OffsetOf(std::string_view text, uint32_t line, uint32_t column) {
  size_t start = 0;
  for (uint32_t n = 1; n < line; ++n) {
    const size_t lf = text.find(kLF, start);
    if (lf == std::string_view::npos) return 0;
    start = lf + 1;
  }
  // Stopping at a CR as well keeps a clamped column in front of a CR LF pair, not inside it.
  const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  return static_cast<uint16_t>(start + std::min<size_t>(column - 1, end - start));
}

bool Inside(std::string_view text, uint16_t offset) { return offset <= text.size(); }

}  // namespace

ResumeEntry EndOfSession(const engine::EditorControl& record, const NotesFile& notes) {
  ResumeEntry entry;
  entry.path = notes.Name();
  // With unsaved changes the offsets fit no file on disk; the identity stays unknown and
  // ApplyEntry falls back to line and column.
  if (!engine::EditorModified(record)) entry.notes = IdentityOf(notes.OnDisk());
  entry.window = {static_cast<uint8_t>(record.WinLeft + 1), static_cast<uint8_t>(record.WinTop + 1),
                  static_cast<uint8_t>(record.WinRight + 1),
                  static_cast<uint8_t>(record.WinBottom + 1)};
  entry.modes = record.ModeFlags & kRememberedModes;
  const std::string_view text = TextOf(record);
  const engine::EditorSession session = engine::EditorGetSession(record);
  entry.cursor = PlaceOf(text, record.CursorOffset);
  entry.top = PlaceOf(text, session.TopLine);
  // The column stored for the top is the horizontal scroll, not the one PlaceOf worked out.
  entry.top.column = session.HScroll + 1u;
  entry.markers = session.Markers;
  entry.block_begin = record.BlockBegin;
  entry.block_end = record.BlockEnd;
  entry.block_hidden = (record.ModeFlags & engine::kModeBlockShown) == 0;
  entry.find = session.Find;
  entry.replace = session.Replace;
  entry.options = session.Options;
  entry.find_kind = session.FindOptions;
  // This describes the file and not the positions, so it is recorded even when the text has
  // unsaved changes.
  if (engine::EditorCodePageText(record)) entry.code_page_file = IdentityOf(notes.OnDisk());
  return entry;
}

bool RemembersCodePage(platform::Pc& pc, const std::string& path) {
  const std::optional<ResumeEntry> entry = RecallEntry(pc, path);
  // The known test is needed because a missing file's identity equals an unknown one.
  return entry && entry->code_page_file.known &&
         entry->code_page_file == IdentityOf(pc.StampFile(path));
}

void ResumeSession(platform::Pc& pc, engine::EditorControl& record, const NotesFile& notes,
                   bool window_given) {
  const std::optional<ResumeEntry> entry = RecallEntry(pc, notes.Name());
  if (entry) ApplyEntry(record, *entry, notes.OnDisk(), window_given);
}

void RememberSession(platform::Pc& pc, const engine::EditorControl& record,
                     const NotesFile& notes) {
  if (StateKept(pc) && record.BufferBlock) StoreEntry(pc, EndOfSession(record, notes));
}

void RememberCodePageOfSave(platform::Pc& pc, const engine::EditorControl& record,
                            const NotesFile& notes) {
  if (!StateKept(pc) || !engine::EditorCodePageText(record)) return;
  // Bytes that are no UTF-8 say what the file is by themselves at the next load.
  if (engine::SplitFile(engine::EditorFileImage(record)).format.encoding !=
      engine::Encoding::Utf8) {
    return;
  }
  RememberSession(pc, record, notes);
}

void ApplyEntry(engine::EditorControl& record, const ResumeEntry& entry,
                const platform::FileStamp& on_disk, bool window_given) {
  if (!window_given) {
    const WindowRect w = FitWindow(entry.window);
    record.WinLeft = static_cast<uint8_t>(w.X1 - 1);
    record.WinTop = static_cast<uint8_t>(w.Y1 - 1);
    record.WinRight = static_cast<uint8_t>(w.X2 - 1);
    record.WinBottom = static_cast<uint8_t>(w.Y2 - 1);
  }
  // Masking both sides leaves the record's other mode bits alone, whatever number the state file
  // held.
  record.ModeFlags = static_cast<uint16_t>((record.ModeFlags & ~kRememberedModes) |
                                           (entry.modes & kRememberedModes));
  engine::EditorSession session = engine::EditorGetSession(record);
  session.Find = entry.find;
  session.Replace = entry.replace;
  session.Options = entry.options;
  session.FindOptions = entry.find_kind;
  const std::string_view text = TextOf(record);
  // Two unknown identities compare equal, so known has to be tested too.
  if (entry.notes.known && IdentityOf(on_disk) == entry.notes) {
    if (Inside(text, entry.cursor.offset)) record.CursorOffset = entry.cursor.offset;
    session.TopLine = entry.top.offset;
    session.HScroll = static_cast<uint8_t>(std::min<uint32_t>(entry.top.column - 1, 0xFF));
    session.Markers = entry.markers;
    // The block is restored with both ends or not at all, and is shown only if it was restored.
    if (Inside(text, entry.block_begin) && Inside(text, entry.block_end)) {
      record.BlockBegin = entry.block_begin;
      record.BlockEnd = entry.block_end;
      if (!entry.block_hidden) record.ModeFlags |= engine::kModeBlockShown;
    }
  } else {
    record.CursorOffset = OffsetOf(text, entry.cursor.line, entry.cursor.column);
  }
  // Changes to session reach the record only here, so this has to follow every assignment above.
  engine::EditorSetSession(record, session);
}

}  // namespace app
