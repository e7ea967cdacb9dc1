// What a host keeps of the text between saves and between runs: the bytes a save would
// write at any moment (also from the idle hook, in the middle of an edit call), whether
// they differ from the file, a copy of such bytes taken back in as one change that Undo
// takes back, and the undo history as bytes and back.
#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

bool ModifiedNow(const Engine& e, const EditorControl& record) {
  const uint16_t flags = e.loop.InEditCall ? e.host.EditFlags : record.EditFlags;
  return (flags & kEditModified) != 0;
}

// Between edit calls the record holds the text's length.
Pos ToEnd(const EditorControl& record) { return static_cast<Pos>(kTextStart + record.TextLength); }

}  // namespace

std::optional<std::string> EditorUnsavedImage(const EditorControl& record, bool* in_utf8) {
  if (!record.BufferBlock) return std::nullopt;
  Engine& e = *record.BufferBlock;
  if (!ModifiedNow(e, record)) return std::nullopt;
  std::string bytes = e.SaveImageNow(record.TextCapacity, in_utf8);
  if (e.notes.image_valid && bytes == e.notes.image) return std::nullopt;
  return bytes;
}

std::string EditorFileImage(const EditorControl& record) {
  if (!record.BufferBlock) return {};
  return record.BufferBlock->NotesFileBytes(record.TextLength, record.TextCapacity, false);
}

bool EditorTakeText(EditorControl& record, std::string_view file_bytes, bool in_utf8) {
  Engine& e = *record.BufferBlock;
  if (e.loop.InEditCall) return false;
  // Written as a save writes the notes, so read in their format: a code page file's
  // bytes may look like UTF-8, and must not be taken for it.
  TextFormat format = e.notes.format;
  if (in_utf8) format.encoding = Encoding::Utf8;
  const EngineForm form =
      ToEngineForm(file_bytes.substr(0, TextBytesIn(file_bytes, format)), format);
  if (form.text.size() > record.TextCapacity) return false;
  const Pos end = ToEnd(record);
  e.text.TextEnd = end;
  e.text.TextLimit = static_cast<Pos>(kTextStart + record.TextCapacity);
  const CursorPlace start{kTextStart, 0};
  UndoHistory& history = e.text.undo;
  history.EnterEditCall(e.text.Bytes(kTextStart, end));
  history.BeginStep(StepKind::Command, start);
  if (!e.text.Replace(kTextStart, end - kTextStart, form.text, start).changed) return false;
  e.text.placeholders.Add(form.placeholders, kTextStart);
  history.EndStep(start);
  history.LeaveEditCall(e.text.Bytes(kTextStart, e.text.TextEnd));
  record.TextLength = static_cast<uint16_t>(e.text.TextEnd - kTextStart);
  record.CursorOffset = 0;
  record.BlockBegin = record.BlockEnd = 0;
  record.EditFlags |= kEditModified;
  return true;
}

std::string EditorHistoryImage(const EditorControl& record, size_t limit) {
  if (!record.BufferBlock) return {};
  const Engine& e = *record.BufferBlock;
  return e.text.undo.Image(e.text.Bytes(kTextStart, ToEnd(record)), limit);
}

bool EditorTakeHistory(EditorControl& record, std::string_view bytes) {
  if (!record.BufferBlock || record.BufferBlock->loop.InEditCall) return false;
  Engine& e = *record.BufferBlock;
  return e.text.undo.TakeImage(bytes, e.text.Bytes(kTextStart, ToEnd(record)));
}

}  // namespace engine
