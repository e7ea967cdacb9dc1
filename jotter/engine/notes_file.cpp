// The notes file in its own format: its bytes turned into the engine's text at load, and
// the text turned back into the file's bytes at save. A save of an unmodified text
// writes the file as it was loaded (or last saved), so looking at a file never changes it;
// a save of an edited one writes the lines the edits left alone as they were.
#include <algorithm>

#include "jotter/engine/engine_state.h"
#include "jotter/engine/loaded_lines.h"

namespace engine {

namespace {

// The most file bytes one byte of the engine's text can come from (a four-byte
// character shown as one placeholder), and the byte order mark before them.
constexpr long kMostFileBytesPerTextByte = 4;
constexpr long kByteOrderMarkBytes = 3;

std::string WithCtrlZ(std::string bytes, const TextFormat& format) {
  if (WritesCtrlZ(format, bytes)) bytes += static_cast<char>(kCtrlZ);
  return bytes;
}

}  // namespace

bool Engine::MayHoldFile(long size, uint16_t capacity) {
  return size <= kMostFileBytesPerTextByte * (capacity + 1L) + kByteOrderMarkBytes;
}

bool Engine::TakeNotesFile(std::string_view file, uint16_t capacity, uint16_t& length,
                           bool code_page) {
  const FileText split = SplitFile(file, code_page);
  const TextFormat& format = split.format;
  const std::string_view bytes = file.substr(0, split.length);
  // A DOS file keeps its own limit: one byte over the capacity only for its final ^Z.
  const long size = static_cast<long>(file.size());
  if (format.IsDos() && (size > capacity + 1L || (size > capacity && file.back() != kCtrlZ))) {
    notes.refused_text_size = static_cast<long>(bytes.size());
    return false;
  }
  const EngineForm form = ToEngineForm(bytes, format);
  if (form.text.size() > capacity) {
    notes.refused_text_size = static_cast<long>(form.text.size());
    return false;
  }
  uint8_t* start = T() + kTextStart;
  std::copy(form.text.begin(), form.text.end(), start);
  length = static_cast<uint16_t>(form.text.size());
  start[length] = 0;
  notes.format = format;
  notes.TakeImage(WithCtrlZ(std::string(bytes), format));
  text.placeholders.Reset(form.placeholders, kTextStart);
  notes.notice =
      NotesFileState::LoadNotice{ShownAsSquares(form.placeholders), format.mixed_line_ends};
  return true;
}

void Engine::TakeNewNotesFile() {
  notes.format = TextFormat{};
  notes.TakeImage(WithCtrlZ("", notes.format));
  text.placeholders.Clear();
  notes.notice = NotesFileState::LoadNotice{};
}

std::string Engine::FileBytes(Pos from, Pos to, const std::vector<Placeholder>& placeholders,
                              bool ctrl_z) const {
  const auto* bytes = reinterpret_cast<const char*>(text.buffer.data());
  std::string out = ToFileForm(std::string_view(bytes + from, static_cast<size_t>(to - from)),
                               placeholders, FormatHolding(placeholders));
  if (ctrl_z) out += static_cast<char>(kCtrlZ);
  return out;
}

TextFormat Engine::FormatHolding(const std::vector<Placeholder>& placeholders) const {
  // Code page 437 could hold the characters it lacks only as the square: a stretch that
  // has some is written in UTF-8 (a block file, the recovery copy, the journal).
  TextFormat format = notes.format;
  if (!placeholders.empty()) format.encoding = Encoding::Utf8;
  return format;
}

namespace {

// The image's text in the engine's form, worked out once for the image and its format.
const NotesFileState::LoadedForm& LoadedForm(const NotesFileState& notes) {
  NotesFileState::LoadedForm& loaded = notes.loaded;
  if (loaded.made && loaded.format == notes.format) return loaded;
  const std::string_view image = notes.image;
  const std::string_view text =
      image.substr(0, SplitFileLength(image, notes.format.encoding == Encoding::Cp437));
  loaded.made = true;
  loaded.format = notes.format;
  loaded.text = ToEngineForm(text, notes.format).text;
  loaded.ended_with_line_end = text.ends_with('\n') || text.ends_with('\r');
  loaded.end_blanks = EndsALineInBlanks(loaded.text);
  return loaded;
}

// The text as a save writes it, in the engine's form: each line left as it was loaded
// keeps the blanks at its end that storing it dropped, and a file that ended with a line
// end still does, unless it is a DOS file (which keeps its form); the placeholders'
// offsets follow. What is given back never takes the form past the capacity, or the file
// would not load again: the final line end first, then the blanks from the top, as far as
// they fit. The stored text itself always fits.
std::string SavedForm(const NotesFileState& notes, std::string stored, size_t capacity,
                      std::vector<Placeholder>& placeholders) {
  if (!notes.image_valid) return stored;
  const NotesFileState::LoadedForm& loaded = LoadedForm(notes);
  const bool ended_with_line_end = loaded.ended_with_line_end;
  const bool line_end_back = !notes.format.IsDos() && ended_with_line_end && !stored.empty();
  const size_t kept_for_line_end =
      line_end_back && stored.size() + kLineEnd.size() <= capacity ? kLineEnd.size() : 0;
  const size_t used = std::min(stored.size() + kept_for_line_end, capacity);
  // Without end blanks in the loaded lines there is nothing to give back.
  std::string out = loaded.end_blanks
                        ? WithLoadedBlanks(stored, loaded.text, placeholders, capacity - used)
                        : std::move(stored);
  if (line_end_back && !out.ends_with(kLineEnd) && out.size() + kLineEnd.size() <= capacity) {
    out += kLineEnd;
  }
  return out;
}

}  // namespace

std::string Engine::NotesFileBytes(uint16_t length, uint16_t capacity, bool modified) const {
  if (!modified && notes.image_valid) return notes.image;
  const Pos end = static_cast<Pos>(kTextStart + length);
  std::vector<Placeholder> placeholders = text.placeholders.Within(kTextStart, end);
  const TextFormat format = FormatHolding(placeholders);
  return SavedBytes(std::string(text.Bytes(kTextStart, end)), std::move(placeholders), capacity,
                    format);
}

std::string Engine::SavedBytes(std::string stored, std::vector<Placeholder> placeholders,
                               size_t capacity, const TextFormat& format) const {
  std::string form = SavedForm(notes, std::move(stored), capacity, placeholders);
  const bool ctrl_z = WritesCtrlZ(notes.format, form);
  // The engine's own form is written as it is.
  std::string out =
      format.IsEngineForm() ? std::move(form) : ToFileForm(form, placeholders, format);
  if (ctrl_z) out += static_cast<char>(kCtrlZ);
  return out;
}

void Engine::NotesSaved(std::string bytes) {
  notes.TakeImage(std::move(bytes));
  notes.format.mixed_line_ends = false;  // written with CR LF throughout now
}

void Engine::SayPlaceholders(size_t count, bool kept) {
  BeginMessage();
  SelectAttr(kAttrMessage);
  PrintNum(static_cast<unsigned>(count));
  const bool one = count == 1;
  if (kept) {
    SayMsg(one ? " character shown as \xFE is kept as it is"
               : " characters shown as \xFE are kept as they are");
  } else {
    // A code page file cannot hold them: each is saved as the glyph.
    SayMsg(one ? " character not in the code page is now \xFE"
               : " characters not in the code page are now \xFE");
  }
}

void Engine::ShowLoadNotice() {
  const NotesFileState::LoadNotice notice = notes.notice;
  notes.notice = NotesFileState::LoadNotice{};
  if (notice.mixed_line_ends) {
    BeginMessage();
    SayMsg("Mixed line ends become CR LF once edited");
    WaitEsc();
  }
  // It takes no key: the first one does what it always does.
  if (notice.squares > 0) {
    SayPlaceholders(notice.squares, true);
    prompt.MessageShown = true;
  }
}

}  // namespace engine
