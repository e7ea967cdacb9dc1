// Runs an episode: a fresh editor on a headless PC, edit call after edit call, with the
// checks after each call (text, positions, the window's characters and attributes, the
// status line, Modified against the text's history, save and reload), the checks of
// the state a hang-up leaves, and the cheap checks of the idle hook during a call.
#include "tests/fuzz/fuzz_host.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/cp437.h"
#include "platform/pc/own_characters.h"
#include "platform/pc/pc.h"
#include "tests/fuzz/screen_model.h"

namespace fuzz {

namespace {

using engine::kTextStart;
using engine::Pos;

const char kNotesFile[] = "notes.txt";
// A block file without a dot and no .QVN beside it: ^K R and ^K W take it as named.
const char kBareFile[] = "README";
constexpr int kRescueBudget = 64;  // keys added per call before the engine is stuck
constexpr long kPollsPerCallLimit = 20000000;
constexpr uint8_t kPatternChar = 0xB1;  // what the host paints outside the window
constexpr uint8_t kPatternAttr = 0x5A;

// The jotter host's exit keys: F1, F2, F3, ^K S, F5, F9, F10.
const uint8_t kExitKeys[] = {2,    0x00, 0x3B, 2,    0x00, 0x3C, 2,    0x00, 0x3D, 2,    0x0B,
                             0x13, 2,    0x00, 0x3F, 2,    0x00, 0x43, 2,    0x00, 0x44, 0};

// Keys a user would press to get out of whatever waits: an exit key, Esc for a message,
// N for a question, ^Q L to drop the changes of a line that no longer fits into the text
// (no exit can store it), and ^U to interrupt a prompt or a replace. ^U comes last: in
// the text it is Undo, which cannot store such a line either and says so.
const platform::BiosKey kRescueKeys[] = {{0x00, 0x44}, {0x1B, 0x01}, {'N', 0x31},
                                         {0x11, 0x10}, {'L', 0x26},  {0x15, 0x16}};

const platform::BiosKey kEscKey{0x1B, 0x01};
const platform::BiosKey kF10Key{0x00, 0x44};
const platform::BiosKey kQuickKey{0x11, 0x10};  // ^Q
const platform::BiosKey kUndoKey{0x15, 0x16};   // ^U
const platform::BiosKey kRedoKey{'U', 0x16};    // ^Q U

// The headless backend that, when the engine waits with the script used up, types the
// rescue keys in turn, up to a budget per call; then the script is exhausted.
class FuzzBackend : public platform::HeadlessBackend {
 public:
  void StartCall() {
    rescues_left_ = kRescueBudget;
    next_rescue_ = 0;
  }
  long rescues() const { return rescues_; }
  // The call's keys, with the terminal's events among them (fuzz_host.h).
  void Script(const fuzz::Keys& keys) {
    using Kind = platform::InputEvent::Kind;
    bool in_paste = false;
    auto mark = [&](Kind kind) {
      platform::InputEvent event;
      event.kind = kind;
      PushEvent(event);
    };
    for (const platform::BiosKey& key : keys) {
      if (key == kPasteBegin || key == kPasteEnd) {
        if ((key == kPasteBegin) == in_paste) continue;  // pastes do not nest
        in_paste = !in_paste;
        mark(in_paste ? Kind::PasteBegin : Kind::PasteEnd);
      } else if (key == kHangup) {
        mark(Kind::Hangup);
      } else if (const char32_t own = fuzz::OwnCharacterOf(key); own != 0) {
        PushEvent(platform::CharacterKey(own));
      } else {
        Push(key);
      }
    }
    if (in_paste) mark(Kind::PasteEnd);
  }
  std::function<void(platform::BiosKey)> on_rescue;  // for tracing
  // Where the engine stands (the text's end, the line and the cursor): a rescue key that
  // moved it was not wasted, so the budget is whole again. A long run of questions, each
  // answered by one key (a replace whose every match makes its line too long), is
  // progress; a loop that no key moves still runs out.
  std::function<long()> progress;
  // Whether a key that types the placeholder byte was delivered since the last ask.
  bool TakePlaceholderByteDelivered() { return std::exchange(placeholder_byte_delivered_, false); }
  // A wait, or a long run of key tests (a loop that tests between delays), with the
  // script used up: a user would press a key.
  void WaitInput(int timeout_ms, std::vector<platform::InputEvent>& out) override {
    const bool empty = PendingScript() == 0;
    empty_polls_ = empty && timeout_ms == 0 ? empty_polls_ + 1 : 0;
    if (empty && (timeout_ms != 0 || empty_polls_ > kEmptyPollsBeforeRescue)) Rescue();
    const size_t first = out.size();
    HeadlessBackend::WaitInput(timeout_ms, out);
    for (const platform::InputEvent& event : out) {
      const bool key = event.kind == platform::InputEvent::Kind::Key;
      if (key && event.key.ascii == engine::kPlaceholder) placeholder_byte_delivered_ = true;
    }
    for (size_t i = first; i < out.size(); ++i) {
      const platform::InputEvent& event = out[i];
      if (event.kind != platform::InputEvent::Kind::Key) continue;
      if (event.key.ascii == engine::kPlaceholder) {
        std::string own;
        if (event.character != 0) platform::AppendUtf8(own, event.character);
        squares_.push_back(Square{delivered_keys_, own});
      }
      ++delivered_keys_;
    }
  }
  // The placeholder bytes among the first `read` keys delivered that were not taken yet,
  // in order: each with the UTF-8 bytes of the character it carries ("" for the square).
  std::vector<std::string> TakeSquares(unsigned long long read) {
    std::vector<std::string> taken;
    size_t n = 0;
    for (; n < squares_.size() && squares_[n].index < read; ++n) taken.push_back(squares_[n].own);
    squares_.erase(squares_.begin(), squares_.begin() + static_cast<long>(n));
    return taken;
  }
  // Resting between key tests counts as waiting too.
  void Sleep(unsigned milliseconds) override {
    slept_ms_ = PendingScript() == 0 ? slept_ms_ + milliseconds : 0;
    if (slept_ms_ >= kSleepBeforeRescueMs) Rescue();
    HeadlessBackend::Sleep(milliseconds);
  }

 private:
  void Rescue() {
    empty_polls_ = 0;
    slept_ms_ = 0;
    if (progress) {
      const long mark = progress();
      if (mark != progress_mark_) rescues_left_ = kRescueBudget;
      progress_mark_ = mark;
    }
    if (rescues_left_ <= 0) return;
    --rescues_left_;
    ++rescues_;
    const platform::BiosKey key = kRescueKeys[next_rescue_++ % std::size(kRescueKeys)];
    if (on_rescue) on_rescue(key);
    Push(key);
  }

  static constexpr long kEmptyPollsBeforeRescue = 5000;
  static constexpr long kSleepBeforeRescueMs = 5000;
  long empty_polls_ = 0;
  long slept_ms_ = 0;
  int rescues_left_ = 0;
  long progress_mark_ = -1;
  unsigned next_rescue_ = 0;
  long rescues_ = 0;
  bool placeholder_byte_delivered_ = false;
  struct Square {
    unsigned long long index;  // among the keys delivered
    std::string own;
  };
  std::vector<Square> squares_;
  unsigned long long delivered_keys_ = 0;
};

// Thrown out of the idle hook when a check fails during an edit call.
struct FaultStop {};

// ---- The watchdog: an edit call that does not return in time is a hang.
volatile sig_atomic_t g_watchdog_seconds = 0;
char g_episode[200] = "";
char g_where[256] = "";

void OnAlarm(int) {
  const char head[] = "\nFAULT hang: an edit call did not return in time; ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, g_where, std::strlen(g_where));
  (void)!write(2, "\n", 1);
  _exit(3);
}

void ClearDirectory() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(".", ignored)) {
    if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text as the notes file format gives it back: in a DOS file cut at the first ^Z
// in the last 512 bytes of the saved file (the text and its ^Z); else whole.
std::string ReloadModel(const std::string& text, const engine::TextFormat& format) {
  if (!format.IsDos()) return text;
  const size_t size = text.size() + 1;
  const size_t from = size > 512 ? size - 512 : 0;
  const size_t cut = text.find('\x1A', from);
  return cut == std::string::npos ? text : text.substr(0, cut);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A UTF-8 file's characters by their offsets in the engine's text (a line end takes two
// offsets, a byte order mark none), or nothing when the file is not UTF-8.
std::optional<std::vector<std::string>> FileCharacters(const std::string& file) {
  std::vector<std::string> chars;
  size_t at = file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (at < file.size()) {
    if (file[at] == '\r' || file[at] == '\n') {
      const size_t length = file.compare(at, 2, "\r\n") == 0 ? 2 : 1;
      chars.push_back(file.substr(at, length));
      chars.emplace_back();
      at += length;
      continue;
    }
    const std::optional<engine::Utf8Char> c = engine::DecodeUtf8(std::string_view(file).substr(at));
    if (!c) return std::nullopt;
    const size_t length = c->length;
    chars.push_back(file.substr(at, length));
    at += length;
  }
  return chars;
}

// For each character (as FileCharacters lists them, a line end as its bytes and an
// empty entry, or one byte each), its index among those that are no blank ending a
// line; -1 for such a blank.
std::vector<long> IndexWithoutEndBlanks(const std::vector<std::string>& chars) {
  std::vector<long> index(chars.size(), -1);
  auto line_end = [](const std::string& c) { return !c.empty() && (c[0] == '\r' || c[0] == '\n'); };
  bool ends_line = true;  // seen from the end: only blanks lie between here and a line end
  for (size_t at = chars.size(); at-- > 0;) {
    if (chars[at] == " " && ends_line) continue;
    ends_line = line_end(chars[at]) || (chars[at].empty() && ends_line);
    index[at] = 0;
  }
  long next = 0;
  for (long& i : index) {
    if (i == 0) i = next++;
  }
  return index;
}

// Each byte of a text as a character of its own, as IndexWithoutEndBlanks takes them.
std::vector<std::string> ByteCharacters(const std::string& text) {
  std::vector<std::string> chars;
  for (char c : text) chars.emplace_back(1, c);
  return chars;
}

// The offsets, among those of `chars`, of the characters that are no blank ending a line.
std::vector<size_t> OffsetsWithoutEndBlanks(const std::vector<std::string>& chars) {
  const std::vector<long> index = IndexWithoutEndBlanks(chars);
  std::vector<size_t> offsets;
  for (size_t at = 0; at < index.size(); ++at) {
    if (index[at] >= 0) offsets.push_back(at);
  }
  return offsets;
}

// A character the code page lacks (or shows only as a control byte's glyph).
bool ShownAsPlaceholder(const std::string& character) {
  if (character.size() < 2) return false;
  const std::optional<engine::Utf8Char> c = engine::DecodeUtf8(character);
  const std::optional<uint8_t> byte = platform::UnicodeToCp437(c->code_point);
  return !byte || *byte < 0x80;
}

// A placeholder's character as the model expects it; typed: a key typed it, rather than
// the text holding it when it was loaded.
struct ExpectedPlaceholder {
  std::string character;
  bool typed = false;
};
// The placeholders a model of the text expects, by offset: those no key has touched.
using PlaceholderModel = std::map<size_t, ExpectedPlaceholder>;

// The placeholders of the text `from` at the same characters of `to`, which differs from
// it only by blanks that end lines (a save gives them back) and a final line end.
PlaceholderModel AcrossEndBlanks(const PlaceholderModel& model, const std::string& from,
                                 const std::string& to) {
  const std::vector<long> in_from = IndexWithoutEndBlanks(ByteCharacters(from));
  const std::vector<size_t> to_offsets = OffsetsWithoutEndBlanks(ByteCharacters(to));
  PlaceholderModel moved;
  for (const auto& [offset, original] : model) {
    const long index = offset < in_from.size() ? in_from[offset] : -1;
    if (index >= 0 && static_cast<size_t>(index) < to_offsets.size()) {
      moved.emplace(to_offsets[static_cast<size_t>(index)], original);
    }
  }
  return moved;
}

// Where a stretch of keys typed over the text ran, when one of them typed the placeholder
// byte: over a placeholder, that key leaves the byte as it was but the character is gone.
struct OverwriteSpan {
  size_t from;    // the cursor before the keys, in the text before them
  size_t cursor;  // the cursor after them, in the text after them
};

// The whole lines of text that hold [from, to] (to included).
std::pair<size_t, size_t> LinesAround(const std::string& text, size_t from, size_t to) {
  const size_t start = from == 0 ? 0 : text.rfind('\n', from - 1);
  const size_t end = text.find('\n', to);
  return {start == std::string::npos ? 0 : start + 1, end == std::string::npos ? text.size() : end};
}

// Where a change lies in the text after it: [begin, end).
struct ChangedRange {
  size_t begin = 0, end = 0;
};

// The bytes next to a change may have come from inside it: where the change took out
// (or put in) a stretch that begins (or ends) with the same bytes as those beside it,
// the common start (or end) runs into the stretch, and a placeholder byte there may be
// another character's. Whether the bytes [from, to) of `text` stand again within
// `reach` bytes after (ahead) or before them in `in`, shifted by at least one.
bool MayHaveShifted(const std::string& text, size_t from, size_t to, const std::string& in,
                    size_t reach, bool ahead) {
  const std::string_view needle = std::string_view(text).substr(from, to - from);
  const size_t start = ahead ? from + 1 : (from > reach ? from - reach : 0);
  const size_t end = ahead ? std::min(in.size(), to + reach) : std::min(in.size(), to - 1);
  if (start >= end || end - start < needle.size()) return false;
  return std::string_view(in).substr(start, end - start).find(needle) != std::string_view::npos;
}

// Follows one change of the text from `before` to `after` (found as their common start
// and end): a placeholder before the change keeps its offset, one behind it moves with
// the end, and one inside it (or where the change could lie, among equal bytes, or
// where the bytes beside it could have come from within it) is touched and no longer
// expected; so is one on the lines a span of typing over ran.
ChangedRange FollowChange(PlaceholderModel& model, const std::string& before,
                          const std::string& after, const std::optional<OverwriteSpan>& span) {
  if (before == after && !span) return {};
  const size_t shorter = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < shorter && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  // Where head and tail overlap, the change could be anywhere among the equal bytes.
  size_t sure_head = head, sure_tail = tail;
  if (head + tail > shorter) {
    sure_head = shorter - tail;
    sure_tail = shorter - head;
  }
  const long shift = static_cast<long>(after.size()) - static_cast<long>(before.size());
  std::pair<size_t, size_t> typed_over{1, 0};  // none
  if (span) {
    // The cursor after the keys, where it was in the text before them.
    size_t cursor = span->cursor;
    if (cursor >= after.size() - sure_tail) {
      cursor = static_cast<size_t>(static_cast<long>(cursor) - shift);
    } else if (cursor > sure_head) {
      cursor = before.size() - sure_tail;
    }
    typed_over = LinesAround(before, std::min(span->from, cursor), std::max(span->from, cursor));
  }
  const size_t before_end = before.size() - sure_tail, after_end = after.size() - sure_tail;
  const size_t removed = before_end - sure_head, inserted = after_end - sure_head;
  // Placeholders this close to the change are checked for a shifted explanation.
  constexpr size_t kNear = 256;
  auto shifted_at_head = [&](size_t offset) {
    if (sure_head - offset > kNear) return false;
    return MayHaveShifted(before, offset, sure_head, before, removed, true) ||
           MayHaveShifted(before, offset, sure_head, after, inserted, true);
  };
  auto shifted_at_tail = [&](size_t offset) {
    if (offset - before_end >= kNear) return false;
    const size_t length = offset + 1 - before_end;
    return MayHaveShifted(before, before_end, offset + 1, before, removed, false) ||
           MayHaveShifted(after, after_end, after_end + length, after, inserted, false);
  };
  PlaceholderModel next;
  for (const auto& [offset, original] : model) {
    if (offset >= typed_over.first && offset <= typed_over.second) continue;
    if (offset < sure_head) {
      if (!shifted_at_head(offset)) next.emplace(offset, original);
    } else if (offset >= before_end) {
      if (!shifted_at_tail(offset)) {
        next.emplace(static_cast<size_t>(static_cast<long>(offset) + shift), original);
      }
    }
  }
  model = std::move(next);
  return {sure_head, after.size() - sure_tail};
}

// Several keys seen as one change (a paste): a placeholder byte typed among them can
// stand where the common start or end of the two texts puts an old one, which the keys
// overwrote. The keys wrote only from the cursor's line on (a line end in overwrite mode
// goes to the start of the line; on the last line, of the same line) up to the cursor
// (or, had it gone back, anywhere behind): what lies there is no longer expected.
void ForgetWhatKeysCouldWrite(PlaceholderModel& model, const std::string& after,
                              ChangedRange changed, size_t cursor_before, size_t cursor_after) {
  size_t begin = std::min({cursor_before, cursor_after, changed.begin, after.size()});
  while (begin > 0 && after[begin - 1] != '\n') --begin;
  size_t end = after.size();
  if (cursor_after >= cursor_before) {
    end = std::min(std::max(cursor_after, changed.end), after.size());
    while (end < after.size() && after[end] != '\n') ++end;
  }
  std::erase_if(model,
                [&](const auto& entry) { return entry.first >= begin && entry.first < end; });
}

// A character typed as a placeholder by one key is expected where the cursor stood
// before the key, when the key put a placeholder byte there and moved the cursor on by
// one. Returns how many it expects (0 or 1).
long ExpectTyped(PlaceholderModel& model, const std::vector<std::string>& squares,
                 const std::string& before, const std::string& after, size_t cursor_before,
                 size_t cursor_after) {
  if (squares.size() != 1 || squares[0].empty() || before == after) return 0;
  if (cursor_after != cursor_before + 1 || cursor_before >= after.size()) return 0;
  if (static_cast<uint8_t>(after[cursor_before]) != engine::kPlaceholder) return 0;
  // A placeholder that the change's bytes leave unclear stays unexpected.
  if (!model.emplace(cursor_before, ExpectedPlaceholder{squares[0], true}).second) {
    model.erase(cursor_before);
    return 0;
  }
  return 1;
}

std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

// The text with the blanks that end its lines dropped: storing a line drops them
// without a change to the text being counted as one.
std::string WithoutTrailingBlanks(const std::string& text) {
  std::string out;
  size_t blanks = 0;
  for (char c : text) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (c != '\r') out.append(blanks, ' ');
    blanks = 0;
    out += c;
  }
  return out;
}

// The offset of the first CR without its LF or LF without its CR, or -1.
long LoneLineEnd(const uint8_t* t, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const bool lone_cr = t[i] == engine::kCR && (i + 1 >= length || t[i + 1] != engine::kLF);
    const bool lone_lf = t[i] == engine::kLF && (i == 0 || t[i - 1] != engine::kCR);
    if (lone_cr || lone_lf) return static_cast<long>(i);
  }
  return -1;
}

class Runner {
 public:
  Runner(Episode& episode, const CheckOptions& options, RunStats& stats)
      : episode_(episode), options_(options), stats_(stats) {}

  Fault Run(const CallMaker& more);

 private:
  bool Ignored(const char* check) const {
    return std::find(options_.ignore.begin(), options_.ignore.end(), check) !=
           options_.ignore.end();
  }
  // Records the first fault of a check that is not ignored; true when one was recorded.
  // The detail is made only for a fault.
  template <class Detail>
  bool Expect(bool sound, const char* check, Detail detail) {
    if (sound || Ignored(check) || !fault_.empty()) return false;
    fault_ = Fault{check, detail(), call_index_};
    return true;
  }

  bool Start();
  void ApplyHostChange(const Call& call);
  bool RunCall(const Call& call);
  void Drain();
  void HookCheck();
  void CheckAfterCall(int exit_code);
  void CheckAfterHangup();
  // The checks of the record and the engine's positions that hold after any call.
  void CheckRecord(const char* when);
  void CheckPositions(Pos end, const char* when);
  void CheckScreen();
  void CheckStatusLine();
  void CheckModified();
  void CheckSaveAndReload();
  void CheckJournalBytes();
  void RestartHistory();
  void CheckUndoRoundTrip();
  std::string CallText() {
    engine::Engine& e = E();
    return std::string(reinterpret_cast<const char*>(e.T() + kTextStart),
                       static_cast<size_t>(e.text.TextEnd - 1 - kTextStart));
  }
  // The file took file_text_. wrote_text: the save wrote the text; an unmodified one
  // writes the file as it was, so a line split since stays split in the text alone.
  void Saved(bool wrote_text = true) {
    saved_text_ = WithoutTrailingBlanks(file_text_);
    if (wrote_text) split_since_save_ = false;
  }
  // The format episodes' placeholders: the text as the keys left it (the line being
  // edited included), and the check of a file just saved.
  std::string TextNow();
  // The text and the cursor's offset in it now; several_keys: the change came from more
  // than one key, seen at once.
  void FollowText(const std::string& now, size_t cursor, bool several_keys = false);
  size_t CursorInTextNow();
  bool SeveralKeysSinceFollow() const { return pending_at_follow_ > backend_->PendingScript() + 1; }
  // Whether an Undo or Redo may have run since the text was last followed (a new step
  // after an Undo looks like a Redo here; the doubt only drops expectations).
  bool UndoOrRedoSinceFollow();
  void CheckSavedFormat(bool modified);
  std::string HostText() const {
    return std::string(reinterpret_cast<const char*>(record_.TextPtr), record_.TextLength);
  }
  engine::Engine& E() { return *record_.BufferBlock; }
  std::string PromptRow() const {
    std::string row;
    for (int c = record_.WinLeft; c <= record_.WinRight; ++c) {
      row += static_cast<char>(pc_->CharAt(c, record_.WinTop));
    }
    return row;
  }

  Episode& episode_;
  const CheckOptions& options_;
  RunStats& stats_;
  Fault fault_;
  int call_index_ = -1;

  std::unique_ptr<FuzzBackend> backend_ = std::make_unique<FuzzBackend>();
  std::unique_ptr<platform::Pc> pc_ = std::make_unique<platform::Pc>(*backend_);
  engine::EditorControl record_;
  engine::EditorControl checker_;  // a second editor that loads what the first saved
  std::vector<uint8_t> error_list_;
  engine::ErrorTextProc error_text_ = [](uint16_t) { return "Fuzz error"; };
  bool in_call_ = false;
  bool hung_up_ = false;
  bool hook_checking_ = false;
  // The text the undo history started from: the loaded text, or one a reload changed.
  std::string start_text_;
  // While watching, each bell is noted at the poll after it: the text as the call holds
  // it and the steps the history has left to undo.
  struct AtBell {
    std::string text;
    size_t undo_steps;
  };
  bool watch_bells_ = false;
  int bells_seen_ = 0;
  std::vector<AtBell> at_bells_;
  // The text as last saved or loaded (WithoutTrailingBlanks), and whether a line too
  // long for the line buffer was split since the file last took the text, which changes
  // the text unmodified.
  std::string saved_text_;
  bool split_since_save_ = false;
  long polls_this_call_ = 0;
  Pos call_start_end_ = kTextStart;
  // The text as the notes file holds it: a save of an unmodified text writes the file
  // as it was, whatever the cursor's visits took off the ends of lines.
  std::string file_text_;
  // Format episodes: the placeholders no key has touched, in the text now and in the
  // file as last written; the text they were last followed to.
  PlaceholderModel placeholders_, saved_placeholders_;
  std::string saved_placeholders_text_;  // the text whose offsets saved_placeholders_ gives
  std::string followed_text_;
  size_t followed_pending_ = 0;
  size_t journal_pending_ = 0;  // the keys waiting when the journal's bytes were checked
  // Where the cursor was then, whether the keys typed over the text, and whether keys
  // typing over it delivered the placeholder byte and are still being read.
  size_t followed_cursor_ = 0;
  size_t pending_at_follow_ = 0;  // the script's length when the keys before were all read
  bool followed_overwrite_ = false;
  bool typing_over_placeholder_byte_ = false;
  size_t followed_undo_steps_ = 0, followed_redo_steps_ = 0;  // the history's, then
};

bool Runner::Start() {
  backend_->progress = [this] {
    const engine::Engine& e = E();
    return (static_cast<long>(e.text.TextEnd) * 256 + e.text.CurLine % 256) * 256 + e.line.Cursor;
  };
  if (options_.trace) {
    backend_->on_rescue = [this](platform::BiosKey key) {
      std::printf("    rescue %s at \"%s\"\n", FormatKeys({key}).c_str(), PromptRow().c_str());
    };
  }
  ClearDirectory();
  WriteFile(kNotesFile, episode_.text);
  WriteFile(kBareFile, "read me\r\n");
  const Window& w = episode_.window;
  engine::IdleHook hook = [this](uint16_t, uint16_t) { HookCheck(); };
  const uint16_t modes = engine::kModeInsert | engine::kModeIndent;
  int result = engine::EditorInit(*pc_, record_, episode_.buffer_size, w.x1, w.y1, w.x2, w.y2,
                                  false, modes, ".QVN", kExitKeys, hook);
  if (Expect(result == engine::kInitDone, "init",
             [&] { return std::string("EditorInit gave " + std::to_string(result)); })) {
    return false;
  }
  result = engine::EditorInit(*pc_, checker_, episode_.buffer_size, w.x1, w.y1, w.x2, w.y2, false,
                              modes, ".QVN", kExitKeys, nullptr);
  if (Expect(result == engine::kInitDone, "init",
             [&] { return std::string("checker init gave " + std::to_string(result)); })) {
    return false;
  }
  result = engine::EditorLoadFile(record_, kNotesFile);
  if (Expect(result == engine::kLoadDone, "load",
             [&] { return std::string("EditorLoadFile gave " + std::to_string(result)); })) {
    return false;
  }
  engine::EditorReset(record_);
  record_.CursorOffset = 0;
  file_text_ = HostText();
  Saved();
  if (episode_.formats) {
    const auto chars = FileCharacters(episode_.text);
    for (size_t offset = 0; chars && offset < chars->size(); ++offset) {
      if (ShownAsPlaceholder((*chars)[offset]))
        placeholders_.emplace(offset, ExpectedPlaceholder{(*chars)[offset]});
    }
    saved_placeholders_ = placeholders_;
    saved_placeholders_text_ = file_text_;
    followed_text_ = file_text_;
    backend_->TakeSquares(pc_->KeysRead());
    followed_cursor_ = record_.CursorOffset;
  }
  // The host's error list: tag 1, position, number, a sixth byte of 1; then tag 0.
  for (size_t i = 0; i < episode_.errors.size(); ++i) {
    const uint16_t at = std::min<uint16_t>(episode_.errors[i], record_.TextLength);
    const auto number = static_cast<uint16_t>(i + 1);
    error_list_.insert(error_list_.end(), {1, uint8_t(at & 0xFF), uint8_t(at >> 8),
                                           uint8_t(number & 0xFF), uint8_t(number >> 8), 1});
  }
  error_list_.insert(error_list_.end(), {0, 0, 0, 0, 0, 0});
  record_.ErrorListPtr = error_list_.data();
  record_.ErrorTextProcPtr = &error_text_;
  start_text_ = HostText();
  return true;
}

// The bytes the journal takes in the middle of a call are the text as it stands, the line
// being typed in it, as a save writes it: in the notes file's format (UTF-8 where code
// page 437 cannot hold its placeholders), untouched lines with their end blanks back and,
// outside DOS text, the final line end kept.
void Runner::CheckJournalBytes() {
  bool in_utf8 = false;
  const std::optional<std::string> bytes = engine::EditorUnsavedImage(record_, &in_utf8);
  if (!bytes) return;
  const std::string_view text(*bytes);
  engine::TextFormat format = E().notes.format;
  if (in_utf8) format.encoding = engine::Encoding::Utf8;
  const std::string read =
      engine::ToEngineForm(text.substr(0, engine::TextBytesIn(text, format)), format).text;
  const std::string read_lines = WithoutTrailingBlanks(read);
  const std::string text_lines = WithoutTrailingBlanks(TextNow());
  const bool line_end_kept = !format.IsDos() && read_lines == text_lines + "\r\n";
  Expect(read_lines == text_lines || line_end_kept, "journal", [&] {
    return std::string("the journal's bytes read as " + std::to_string(read.size()) +
                       " bytes of text, the text has " + std::to_string(TextNow().size()));
  });
}

// The history as a new run takes it: every step still there, to be taken back and done again.
void Runner::RestartHistory() {
  const engine::UndoHistory& history = E().text.undo;
  const size_t undo = history.UndoSteps(), redo = history.RedoSteps();
  constexpr size_t kLimit = size_t{1} << 20, kLargestStep = size_t{256} << 10;
  const std::string bytes = engine::EditorHistoryImage(record_, kLimit);
  const bool taken = engine::EditorTakeHistory(record_, bytes);
  // Near the bound the oldest steps may be left out.
  const bool whole = bytes.size() + kLargestStep < kLimit;
  const bool same = history.UndoSteps() == undo && history.RedoSteps() == redo;
  Expect(taken && (same || !whole), "history", [&] {
    return std::string(taken ? "the history read back has other steps" : "the history was refused");
  });
}

void Runner::ApplyHostChange(const Call& call) {
  if (call.restart) RestartHistory();
  if (call.reload) {
    const bool modified = engine::EditorModified(record_);
    const std::string before = HostText();
    int result = engine::EditorSaveFile(record_, false);
    if (Expect(result == engine::kSaveDone, "save",
               [&] { return std::string("EditorSaveFile gave " + std::to_string(result)); })) {
      return;
    }
    CheckSavedFormat(modified);
    // As the jotter host remembers it: a code page 437 file stays one.
    if (engine::EditorCodePageText(record_)) engine::EditorExpectCodePage(record_);
    result = engine::EditorLoadFile(record_, engine::EditorFileName(record_));
    if (Expect(result == engine::kLoadDone, "load",
               [&] { return std::string("reload gave " + std::to_string(result)); }))
      return;
    engine::EditorReset(record_);
    if (HostText() != before) start_text_ = HostText();  // the history starts anew
    file_text_ = HostText();
    Saved();
    // The text is the file's again, which may give lines their end blanks back.
    placeholders_ = AcrossEndBlanks(saved_placeholders_, saved_placeholders_text_, HostText());
    followed_text_ = file_text_;
    backend_->TakeSquares(pc_->KeysRead());
    followed_cursor_ = record_.CursorOffset;
  }
  if (call.window) {
    record_.WinLeft = static_cast<uint8_t>(call.window->x1 - 1);
    record_.WinTop = static_cast<uint8_t>(call.window->y1 - 1);
    record_.WinRight = static_cast<uint8_t>(call.window->x2 - 1);
    record_.WinBottom = static_cast<uint8_t>(call.window->y2 - 1);
  }
  record_.ModeFlags ^= call.toggle_modes;
  // A host that moves the window, loads the text anew or changes a mode the screen shows
  // (the status line's words, the block) starts the next call afresh: a resumed call
  // keeps the screen as the last one left it.
  const bool shown_mode_changed = (call.toggle_modes & ~engine::kModeResume) != 0;
  if (call.window || call.reload || shown_mode_changed) {
    record_.ModeFlags &= static_cast<uint16_t>(~engine::kModeResume);
  }
  if (call.cursor_offset >= 0) record_.CursorOffset = static_cast<uint16_t>(call.cursor_offset);
}

// Paints everything outside the window, so that drawing outside it shows.
void PaintOutside(platform::Pc& pc, const engine::EditorControl& r) {
  for (int row = 0; row < platform::ScreenImage::kRows; ++row) {
    for (int column = 0; column < platform::ScreenImage::kColumns; ++column) {
      const bool inside =
          row >= r.WinTop && row <= r.WinBottom && column >= r.WinLeft && column <= r.WinRight;
      if (!inside) pc.PutCell(column, row, kPatternChar, kPatternAttr);
    }
  }
}

bool Runner::RunCall(const Call& call) {
  ApplyHostChange(call);
  if (!fault_.empty()) return false;
  PaintOutside(*pc_, record_);
  if (options_.trace) std::printf("  call %d: %s\n", call_index_, FormatKeys(call.keys).c_str());
  backend_->Script(call.keys);
  pending_at_follow_ = backend_->PendingScript();
  backend_->StartCall();
  const long rescues_before = backend_->rescues();
  call_start_end_ = static_cast<Pos>(kTextStart + record_.TextLength + 1);
  polls_this_call_ = 0;
  if (g_watchdog_seconds > 0) {
    std::snprintf(g_where, sizeof g_where, "%s, call %d", g_episode, call_index_);
    alarm(static_cast<unsigned>(g_watchdog_seconds));
  }
  int exit_code = 0;
  bool ended = false;
  in_call_ = true;
  try {
    exit_code = engine::EditorRun(record_, "");
    ended = true;
  } catch (const FaultStop&) {
  } catch (const platform::Hangup&) {
    hung_up_ = true;  // every later key read fails: the episode ends here
  } catch (const platform::ScriptExhausted& e) {
    Expect(false, "stuck", [&] {
      return std::string("the engine still waits for a key after " + std::to_string(kRescueBudget) +
                         " rescue keys (F10, Esc, N, ^Q L, ^U); the prompt line: " + PromptRow());
    });
  } catch (const std::exception& e) {
    Expect(false, "crash",
           [&] { return std::string(std::string("exception out of the edit call: ") + e.what()); });
  } catch (...) {
    Expect(false, "crash",
           [&] { return std::string("a non-standard exception out of the edit call"); });
  }
  in_call_ = false;
  if (g_watchdog_seconds > 0) alarm(0);
  stats_.polls += polls_this_call_;
  ++stats_.calls;
  stats_.keys += static_cast<long>(call.keys.size()) + (backend_->rescues() - rescues_before);
  stats_.rescues += backend_->rescues() - rescues_before;
  if (hung_up_ && fault_.empty()) CheckAfterHangup();
  if (!ended) return false;
  const size_t before = backend_->PendingScript();
  Drain();
  stats_.keys -= static_cast<long>(before);  // keys left unread when the call ended
  CheckAfterCall(exit_code);
  return fault_.empty() && !hung_up_;
}

// Keys typed ahead of the exit are dropped, so each call has only its own keys. A
// hang-up among them ends the episode after this call.
void Runner::Drain() {
  try {
    while (pc_->KeyWaiting()) pc_->ReadKey();
  } catch (const platform::Hangup&) {
    hung_up_ = true;
  }
}

void Runner::HookCheck() {
  ++polls_this_call_;
  if (!in_call_ || hook_checking_) return;
  if (watch_bells_ && backend_->Bells() > bells_seen_) {
    bells_seen_ = backend_->Bells();
    at_bells_.push_back({CallText(), E().text.undo.UndoSteps()});
  }
  hook_checking_ = true;
  engine::Engine& e = E();
  const Pos limit = std::max(e.text.TextLimit, call_start_end_);
  const bool marker = e.text.TextEnd > kTextStart && e.text.TextEnd < e.text.buffer.size() &&
                      e.At(e.text.TextEnd) == engine::kLF &&
                      e.At(e.text.TextEnd - 1) == engine::kCR;
  Expect(marker, "end", [&] {
    return std::string("during the call the text does not end in CR LF at TextEnd " +
                       std::to_string(e.text.TextEnd - kTextStart));
  });
  Expect(e.text.TextEnd <= limit, "capacity", [&] {
    return std::string("TextEnd " + std::to_string(e.text.TextEnd) + " beyond the limit " +
                       std::to_string(limit));
  });
  Expect(e.line.Cursor < engine::kLineCells, "cursor",
         [&] { return std::string("cursor cell " + std::to_string(e.line.Cursor)); });
  CheckPositions(e.text.TextEnd, "during the call");
  // The text changes only with a key read: follow it when the keys waiting changed.
  if (episode_.formats && backend_->PendingScript() != followed_pending_) {
    followed_pending_ = backend_->PendingScript();
    FollowText(TextNow(), CursorInTextNow(), SeveralKeysSinceFollow());
    // Keys delivered but not yet read still belong to the next change.
    if (!pc_->KeyWaiting()) pending_at_follow_ = followed_pending_;
  }
  // What the journal would write at idle, now and then as the keys go.
  if (backend_->PendingScript() != journal_pending_ && polls_this_call_ % 16 == 0) {
    journal_pending_ = backend_->PendingScript();
    CheckJournalBytes();
  }
  // The message of a split starts the prompt line (clipped to the window).
  static const std::string kSplitMessage = "Line too long - CR inserted";
  const std::string prompt = PromptRow();
  const size_t shown = std::min(prompt.size(), kSplitMessage.size());
  if (shown > 0 && prompt.compare(0, shown, kSplitMessage, 0, shown) == 0) {
    split_since_save_ = true;
  }
  Expect(polls_this_call_ < kPollsPerCallLimit, "spin", [&] {
    return std::string("the engine polled the keyboard " + std::to_string(polls_this_call_) +
                       " times in one call without ending it");
  });
  hook_checking_ = false;
  if (!fault_.empty()) throw FaultStop{};
}

void Runner::CheckPositions(Pos end, const char* when) {
  engine::Engine& e = E();
  auto within = [&](Pos p, const char* name) {
    Expect(p >= kTextStart && p <= end, "position", [&] {
      return std::string(std::string(name) + " " + std::to_string(p - kTextStart) +
                         " outside the text (0.." + std::to_string(end - kTextStart) + ") " + when);
    });
  };
  within(e.blocks.BlockBegin, "BlockBegin");
  within(e.blocks.BlockEnd, "BlockEnd");
  static const char* const kMarkerNames[] = {"Marker0", "Marker1", "Marker2", "Marker3"};
  for (int i = 0; i < 4; ++i) within(e.blocks.Marker[i], kMarkerNames[i]);
  within(e.text.TopLine, "TopLine");
  within(e.text.CurLine, "CurLine");
  within(e.text.PrevPos1.line, "PrevPos1");
  within(e.text.PrevPos2.line, "PrevPos2");
  // The find range is 0 until a find sets it.
  if (e.find.FindFrom != 0) within(e.find.FindFrom, "FindFrom");
  if (e.find.FindLimit != 0) within(e.find.FindLimit, "FindLimit");
  for (size_t i = 0; i + 6 <= error_list_.size() && error_list_[i] == 1; i += 6) {
    const int at = error_list_[i + 1] | error_list_[i + 2] << 8;
    Expect(at <= end - kTextStart, "position", [&] {
      return std::string("error list entry " + std::to_string(i / 6) + " at " + std::to_string(at) +
                         " outside the text " + when);
    });
  }
}

void Runner::CheckRecord(const char* when) {
  const uint8_t* t = record_.TextPtr;
  const uint16_t length = record_.TextLength;
  Expect(length <= record_.TextCapacity, "capacity", [&] {
    return std::string("text length " + std::to_string(length) + " beyond the capacity " +
                       std::to_string(record_.TextCapacity) + " " + when);
  });
  Expect(t[length] == engine::kCtrlZ, "end", [&] {
    return std::string("the byte behind the text is " + Hex(t[length]) + ", not ^Z " + when);
  });
  const long lone = LoneLineEnd(t, length);
  Expect(lone < 0, "crlf", [&] {
    return std::string(
        std::string(t[lone] == engine::kCR ? "a CR without LF" : "an LF without CR") +
        " at offset " + std::to_string(lone) + " of " + std::to_string(length) + " " + when);
  });
  Expect(record_.CursorOffset <= length, "cursor", [&] {
    return std::string("CursorOffset " + std::to_string(record_.CursorOffset) +
                       " beyond the text " + std::to_string(length) + " " + when);
  });
  Expect(record_.BlockBegin <= length && record_.BlockEnd <= length, "position", [&] {
    return std::string("block " + std::to_string(record_.BlockBegin) + ".." +
                       std::to_string(record_.BlockEnd) + " beyond the text " +
                       std::to_string(length) + " " + when);
  });
  engine::Engine& e = E();
  const Pos end = static_cast<Pos>(kTextStart + length);
  CheckPositions(end, when);
  auto line_start = [&](Pos p) {
    return p == kTextStart || (p <= end && t[p - kTextStart - 1] == engine::kLF);
  };
  Expect(line_start(e.text.TopLine), "topline", [&] {
    return std::string("TopLine " + std::to_string(e.text.TopLine - kTextStart) +
                       " is not a line start " + when);
  });
  Expect(line_start(e.text.CurLine), "position", [&] {
    return std::string("CurLine " + std::to_string(e.text.CurLine - kTextStart) +
                       " is not a line start " + when);
  });
  Expect(!e.line.LineLoaded, "stored",
         [&] { return std::string("the line is still loaded ") + when; });
  Expect(e.video.DisplayOn, "display",
         [&] { return std::string("screen output is still off ") + when; });
}

// The checks after an edit call that ended normally, in order; a new mode of the
// fuzzer adds its own here.
void Runner::CheckAfterCall(int exit_code) {
  if (episode_.formats) FollowText(HostText(), record_.CursorOffset, SeveralKeysSinceFollow());
  Expect(exit_code >= -1 && exit_code <= 6, "exit",
         [&] { return std::string("exit code " + std::to_string(exit_code)); });
  CheckRecord("after the call");
  if (fault_.empty()) CheckScreen();
  if (fault_.empty()) CheckStatusLine();
  if (fault_.empty()) CheckModified();
  const bool reload_now = options_.reload_every_call || (call_index_ + 1) % 8 == 0;
  if (fault_.empty() && reload_now) CheckSaveAndReload();
}

// A hang-up leaves the state an edit call's end leaves, without the screen; what the
// host would save (the recovery copy) holds the text with the line being edited.
void Runner::CheckAfterHangup() {
  CheckRecord("after the hang-up");
  if (fault_.empty()) CheckModified();
  const std::string image = engine::EditorSaveImage(record_);
  const bool unstored = E().hangup.Unstored.present;
  // The image is in the notes file's format: the text and its ^Z as they are for DOS.
  const engine::TextFormat& format = E().notes.format;
  Expect(!format.ctrl_z || (!image.empty() && image.back() == '\x1A'), "hangup",
         [&] { return std::string("the image to save after the hang-up does not end in ^Z"); });
  const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
  Expect(!format.IsDos() || image.empty() || LoneLineEnd(bytes, image.size() - 1) < 0, "hangup",
         [&] { return std::string("the image to save after the hang-up has a lone CR or LF"); });
  // A line the edits left alone keeps the blanks at its end that storing it dropped.
  const bool engine_form = format.IsDos() && format.IsEngineForm();
  const bool with_ctrl_z = !image.empty() && image.back() == '\x1A';
  const std::string image_text = image.substr(0, image.size() - (with_ctrl_z ? 1 : 0));
  Expect(
      unstored || !engine_form ||
          (with_ctrl_z && WithoutTrailingBlanks(image_text) == WithoutTrailingBlanks(HostText())),
      "hangup", [&] {
        return std::string("the image to save after the hang-up is not the text and its ^Z");
      });
  if (fault_.empty() && !unstored) CheckSaveAndReload();
}

// Unmodified, the text is as saved, but for the blanks that storing a line drops and a
// line split for being too long.
void Runner::CheckModified() {
  if (engine::EditorModified(record_) || split_since_save_) return;
  const std::string now = WithoutTrailingBlanks(HostText());
  Expect(now == saved_text_, "modified", [&] {
    size_t at = 0;
    while (at < now.size() && at < saved_text_.size() && now[at] == saved_text_[at]) ++at;
    return std::string("the text changed since it was saved (at offset " + std::to_string(at) +
                       " of the text without line-end blanks) but is not modified");
  });
}

void Runner::CheckScreen() {
  const engine::EditorControl& r = record_;
  platform::Pc& pc = *pc_;
  for (int row = 0; row < platform::ScreenImage::kRows; ++row) {
    for (int column = 0; column < platform::ScreenImage::kColumns; ++column) {
      const bool inside =
          row >= r.WinTop && row <= r.WinBottom && column >= r.WinLeft && column <= r.WinRight;
      if (inside) continue;
      const bool kept =
          pc.CharAt(column, row) == kPatternChar && pc.AttrAt(column, row) == kPatternAttr;
      if (Expect(kept, "outside", [&] {
            return std::string("the cell at column " + std::to_string(column) + ", row " +
                               std::to_string(row) + " outside the window was written");
          })) {
        return;
      }
    }
  }
  const std::vector<Row> expected = ExpectedWindow(E(), r);
  for (size_t row = 1; row < expected.size(); ++row) {
    const Row& want = expected[row];
    const int width = static_cast<int>(want.chars.size());
    Row shown(width, 0);
    for (int c = 0; c < width; ++c) {
      const int column = r.WinLeft + c, screen_row = r.WinTop + static_cast<int>(row);
      shown.chars[c] = static_cast<char>(pc.CharAt(column, screen_row));
      shown.attrs[c] = static_cast<char>(pc.AttrAt(column, screen_row));
    }
    if (Expect(shown.chars == want.chars, "screen", [&] {
          return std::string("window row " + std::to_string(row) + " shows \"" + shown.chars +
                             "\", the text has \"" + want.chars + "\"");
        })) {
      return;
    }
    // A placeholder byte may stand out in the block's colours (in the text's in a block).
    const auto& set = E().video.AttributeSet;
    const uint8_t text = set[engine::kAttrText], block = set[engine::kAttrBlock];
    for (int c = 0; episode_.formats && c < width; ++c) {
      const auto attr = static_cast<uint8_t>(shown.attrs[c]);
      const auto wanted = static_cast<uint8_t>(want.attrs[c]);
      const bool swapped = (wanted == text && attr == block) || (wanted == block && attr == text);
      if (static_cast<uint8_t>(shown.chars[c]) == engine::kPlaceholder && swapped) {
        shown.attrs[c] = want.attrs[c];
      }
    }
    if (ShowsBlockAsLastLoaded(want, shown.attrs, text, block)) continue;
    const auto wrong = static_cast<size_t>(
        std::mismatch(shown.attrs.begin(), shown.attrs.end(), want.attrs.begin()).first -
        shown.attrs.begin());
    const bool past_end = want.line_end >= 0 && int(wrong) >= want.line_end;
    if (Expect(wrong == shown.attrs.size(), "attr", [&] {
          return std::string("window row " + std::to_string(row) + ", column " +
                             std::to_string(wrong) + " is in attribute " +
                             Hex(uint8_t(shown.attrs[wrong])) + ", expected " +
                             Hex(uint8_t(want.attrs[wrong])) +
                             ((r.ModeFlags & engine::kModeBlockShown) ? " (block shown)" : "") +
                             (past_end ? " past the line's end" : ""));
        })) {
      return;
    }
  }
}

// The status line, where the engine takes it to be current.
void Runner::CheckStatusLine() {
  const std::optional<std::string> expected = ExpectedStatusLine(E(), record_);
  if (!expected) return;
  const size_t width = expected->size();
  const std::string shown = PromptRow().substr(0, width);
  const uint8_t status = E().video.AttributeSet[engine::kAttrStatus];
  for (size_t c = kStatusFirstColumn; c < width; ++c) {
    const uint8_t attr = pc_->AttrAt(record_.WinLeft + static_cast<int>(c), record_.WinTop);
    if (Expect(shown[c] == (*expected)[c] && attr == status, "status", [&] {
          return std::string("the status line shows \"" + shown.substr(kStatusFirstColumn) +
                             "\" (column " + std::to_string(c) + " in attribute " + Hex(attr) +
                             "), expected \"" + expected->substr(kStatusFirstColumn) + "\"");
        })) {
      return;
    }
  }
}

void Runner::CheckSaveAndReload() {
  const bool modified = engine::EditorModified(record_);
  if (modified) file_text_ = HostText();
  const std::string& text = file_text_;
  const int saved = engine::EditorSaveFile(record_, false);
  if (Expect(saved == engine::kSaveDone, "save",
             [&] { return std::string("EditorSaveFile gave " + std::to_string(saved)); })) {
    return;
  }
  Saved(modified);
  CheckSavedFormat(modified);
  Expect(!engine::EditorModified(record_), "save",
         [&] { return std::string("the text is still modified after a save"); });
  if (engine::EditorCodePageText(record_)) engine::EditorExpectCodePage(checker_);
  const int loaded = engine::EditorLoadFile(checker_, engine::EditorFileName(record_));
  if (Expect(loaded == engine::kLoadDone, "reload", [&] {
        return std::string("loading the saved file gave " + std::to_string(loaded));
      })) {
    return;
  }
  const std::string back(reinterpret_cast<const char*>(checker_.TextPtr), checker_.TextLength);
  const std::string model = ReloadModel(text, E().notes.format);
  // A save gives untouched lines their end blanks back, and a file that is not DOS text
  // keeps its final line end.
  const std::string back_lines = WithoutTrailingBlanks(back);
  const std::string model_lines = WithoutTrailingBlanks(model);
  const bool line_end_kept = !E().notes.format.IsDos() && back_lines == model_lines + "\r\n";
  Expect(back_lines == model_lines || line_end_kept, "reload", [&] {
    return std::string("the saved file loads as " + std::to_string(back.size()) +
                       " bytes, expected " + std::to_string(model.size()));
  });
  const size_t cut = model.size();
  Expect(model == text, "ctrlz", [&] {
    return std::string("a ^Z at offset " + std::to_string(cut) + " of the " +
                       std::to_string(text.size()) +
                       "-byte text cuts it when the saved file is loaded");
  });
}

std::string Runner::TextNow() {
  engine::Engine& e = E();
  const auto* t = reinterpret_cast<const char*>(e.T());
  const size_t end = e.text.TextEnd - 1u;  // without the edit call's end marker
  if (!e.line.LineLoaded || e.line.LineTextLen == 0) return std::string(t + kTextStart, t + end);
  std::string now(t + kTextStart, t + e.text.CurLine);
  for (int cell = 0; cell <= e.LastNonBlank(); ++cell) {
    if (e.line.LB[cell] != engine::kFiller) now += static_cast<char>(e.line.LB[cell]);
  }
  // The stored line goes on with its CR.
  return now.append(t + e.text.CurLine + e.line.LineTextLen - 1, t + end);
}

size_t Runner::CursorInTextNow() {
  engine::Engine& e = E();
  if (!e.line.LineLoaded) return e.text.CurLine - kTextStart;
  int count = 0;
  e.LBToText(std::min<int>(e.line.Cursor, e.LastNonBlank() + 1), &count);
  return static_cast<size_t>(e.text.CurLine - kTextStart + count);
}

void Runner::FollowText(const std::string& now, size_t cursor, bool several_keys) {
  const bool overwrite = (E().host.ModeFlags & engine::kModeInsert) == 0;
  if (backend_->TakePlaceholderByteDelivered() && (overwrite || followed_overwrite_)) {
    typing_over_placeholder_byte_ = true;
  }
  // The characters the keys read since carried: in overwrite mode one may stand where
  // another did, leaving the same byte, anywhere between the cursor's two places.
  const std::vector<std::string> squares = backend_->TakeSquares(pc_->KeysRead());
  if (!squares.empty() && (overwrite || followed_overwrite_)) {
    const size_t from = std::min(cursor, followed_cursor_);
    const size_t to = std::max(cursor, followed_cursor_) + squares.size();
    std::erase_if(placeholders_, [&](const auto& p) { return p.first >= from && p.first < to; });
  }
  std::optional<OverwriteSpan> span;
  if (typing_over_placeholder_byte_) span = OverwriteSpan{followed_cursor_, cursor};
  const ChangedRange changed = FollowChange(placeholders_, followed_text_, now, span);
  if (several_keys && followed_text_ != now) {
    ForgetWhatKeysCouldWrite(placeholders_, now, changed, followed_cursor_, cursor);
  }
  // The history gives back the text a step changed, which may hold another character
  // under the same placeholder byte as one a key typed over it: those are no longer sure.
  const bool history_moved = UndoOrRedoSinceFollow();
  if (history_moved) std::erase_if(placeholders_, [](const auto& p) { return p.second.typed; });
  if (!squares.empty() && !history_moved) {
    stats_.typed_followed +=
        ExpectTyped(placeholders_, squares, followed_text_, now, followed_cursor_, cursor);
  }
  // A paste's keys are read after the poll that delivered them.
  if (!in_call_ || !pc_->InPaste()) typing_over_placeholder_byte_ = false;
  followed_text_ = now;
  followed_cursor_ = cursor;
  followed_overwrite_ = overwrite;
}

bool Runner::UndoOrRedoSinceFollow() {
  const engine::UndoHistory& history = E().text.undo;
  const size_t undo = history.UndoSteps(), redo = history.RedoSteps();
  const bool moved = redo != followed_redo_steps_ || undo < followed_undo_steps_;
  followed_undo_steps_ = undo;
  followed_redo_steps_ = redo;
  return moved;
}

void Runner::CheckSavedFormat(bool modified) {
  if (!episode_.formats || !modified) return;  // an unmodified text writes the file as it was
  FollowText(HostText(), record_.CursorOffset);
  saved_placeholders_ = placeholders_;
  saved_placeholders_text_ = HostText();
  const std::string file = ReadWholeFile(engine::EditorFileName(record_));
  const auto chars = FileCharacters(file);
  if (E().notes.format.encoding == engine::Encoding::Utf8 && Expect(chars.has_value(), "utf8", [&] {
        return std::string("the saved file of a UTF-8 text is not UTF-8");
      })) {
    return;
  }
  // The file may hold blanks at line ends that the text lost: compare without them.
  const std::vector<long> in_text = IndexWithoutEndBlanks(ByteCharacters(HostText()));
  const std::vector<size_t> file_offset_of =
      chars ? OffsetsWithoutEndBlanks(*chars) : std::vector<size_t>{};
  for (const auto& [offset, original] : placeholders_) {
    const long index = offset < in_text.size() ? in_text[offset] : -1;
    const bool kept = index >= 0 && static_cast<size_t>(index) < file_offset_of.size() &&
                      (*chars)[file_offset_of[static_cast<size_t>(index)]] == original.character;
    if (Expect(kept, "placeholder", [&, offset = offset] {
          return "the character at offset " + std::to_string(offset) + " (" +
                 std::to_string(original.character.size()) +
                 " bytes) that no key touched is not in the saved file";
        })) {
      return;
    }
  }
}

Fault Runner::Run(const CallMaker& more) {
  if (!Start()) return fault_;
  for (call_index_ = 0;; ++call_index_) {
    if (static_cast<size_t>(call_index_) == episode_.calls.size()) {
      std::optional<Call> next = more ? more(HostText()) : std::nullopt;
      if (!next) break;
      episode_.calls.push_back(std::move(*next));
    }
    if (!RunCall(episode_.calls[call_index_])) break;
  }
  if (fault_.empty() && !hung_up_ && options_.undo_round_trip) CheckUndoRoundTrip();
  if (fault_.empty() && !hung_up_ && !options_.reload_every_call) CheckSaveAndReload();
  return fault_;
}

// One call: Redo until the bell (the history at its latest), Undo until the bell, Redo
// until the bell, each command twice more than there are steps. Six bells, then: each
// phase ended where it must. Fewer or more: a step had no room (or the call's start
// changed the text where nothing could record it), and nothing is compared.
void Runner::CheckUndoRoundTrip() {
  const engine::UndoHistory& history = E().text.undo;
  const bool whole = history.ReachesStart();
  const size_t redos = history.RedoSteps() + 2;
  const size_t steps = history.UndoSteps() + history.RedoSteps() + 2;
  Call call;
  auto repeat = [&](const Keys& command, size_t times) {
    for (size_t i = 0; i < times; ++i) {
      call.keys.push_back(kEscKey);  // answers a message that waits for Esc; else nothing
      call.keys.insert(call.keys.end(), command.begin(), command.end());
    }
  };
  repeat({kQuickKey, kRedoKey}, redos);
  repeat({kUndoKey}, steps);
  repeat({kQuickKey, kRedoKey}, steps);
  call.keys.push_back(kF10Key);
  ++call_index_;
  at_bells_.clear();
  bells_seen_ = backend_->Bells();
  watch_bells_ = true;
  RunCall(call);
  watch_bells_ = false;
  if (!fault_.empty()) return;
  if (at_bells_.size() != 6) {
    ++stats_.undo_partial;
    return;
  }
  const AtBell& latest = at_bells_[0];
  const AtBell& undone = at_bells_[2];
  const AtBell& redone = at_bells_[4];
  if (whole && history.ReachesStart() && undone.undo_steps == 0) {
    ++stats_.undo_checked;
    Expect(undone.text == start_text_, "undo", [&] {
      return std::string("Undo until the bell gave " + std::to_string(undone.text.size()) +
                         " bytes, the text the history started from has " +
                         std::to_string(start_text_.size()));
    });
  } else {
    ++stats_.undo_partial;
  }
  // Blanks that end a line go whenever the line is stored: the first Undo stores it.
  Expect(WithoutTrailingBlanks(redone.text) == WithoutTrailingBlanks(latest.text), "redo", [&] {
    return std::string("Redo until the bell gave " + std::to_string(redone.text.size()) +
                       " bytes, the text before the Undos has " +
                       std::to_string(latest.text.size()));
  });
}

}  // namespace

void SetWatchdog(int seconds, const std::string& where) {
  g_watchdog_seconds = seconds;
  std::snprintf(g_episode, sizeof g_episode, "%s", where.c_str());
  std::snprintf(g_where, sizeof g_where, "%s", where.c_str());
  if (seconds > 0) signal(SIGALRM, OnAlarm);
}

const char* CurrentPlace() { return g_where; }

Fault RunEpisode(Episode& episode, const CheckOptions& options, RunStats& stats,
                 const CallMaker& more) {
  Runner runner(episode, options, stats);
  return runner.Run(more);
}

namespace {

std::string Quoted(const std::string& bytes) {
  std::string out = "\"";
  char buffer[8];
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\"";
}

std::string WindowText(const Window& w) {
  return "{" + std::to_string(w.x1) + ", " + std::to_string(w.y1) + ", " + std::to_string(w.x2) +
         ", " + std::to_string(w.y2) + "}";
}

}  // namespace

std::string FormatEpisode(const Episode& episode) {
  std::ostringstream out;
  out << "{.buffer_size = " << episode.buffer_size << ",\n .text = " << Quoted(episode.text)
      << (episode.formats ? ",\n .formats = true" : "")
      << ",\n .window = " << WindowText(episode.window) << ",\n .errors = {";
  for (size_t i = 0; i < episode.errors.size(); ++i) out << (i ? ", " : "") << episode.errors[i];
  out << "},\n .calls = {\n";
  for (const Call& call : episode.calls) {
    out << "     {.keys = fuzz::ParseKeys(" << Quoted(FormatKeys(call.keys)) << ")";
    if (call.window) out << ", .window = fuzz::Window" << WindowText(*call.window);
    if (call.toggle_modes) out << ", .toggle_modes = 0x" << Hex(call.toggle_modes);
    if (call.cursor_offset >= 0) out << ", .cursor_offset = " << call.cursor_offset;
    if (call.reload) out << ", .reload = true";
    if (call.restart) out << ", .restart = true";
    out << "},\n";
  }
  out << " }}";
  return out.str();
}

}  // namespace fuzz
