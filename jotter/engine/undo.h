// The undo history of one text: the changes made through the text-change primitive
// (text.h), in steps as a user thinks of them, kept for the whole life of the text (every
// edit call) within a memory bound. It knows no screen and no editor: whoever drives it
// says where the cursor stands, and it reports what Undo and Redo did.
//
// The history describes the text as the user sees it: the stored text with the line
// under the cursor as it stands in the line buffer. Changes made in the line buffer are
// taken in (SyncLine) when a step ends, so the line store itself records nothing; it
// only brings the text up to what the history already holds.
//
// A step is a group of changes that Undo takes back at once and Redo makes again. The
// trailing blanks that storing a line drops are changes nobody sees; such a step never
// counts as one for Undo and Redo and never drops what could be redone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/text_format.h"
#include "jotter/engine/text_position.h"

namespace engine {

// One change as undo and redo make it. The placeholders of the removed bytes are put
// into `taken`, and `placeholders` are laid down in the inserted ones (offsets from at).
struct TextEdit {
  Pos at;
  int removed;
  std::string_view inserted;
  std::vector<Placeholder>* taken = nullptr;
  const std::vector<Placeholder>* placeholders = nullptr;
};

// Makes the changes of a step one after the other in the text (Text::ApplyEdits).
using EditApplier = std::function<void(const std::vector<TextEdit>&)>;

// What starts a step: a typed character (or Delete character left inside the line) may
// continue the run of typing before it, so may a pasted key a paste.
enum class StepKind { Typing, Paste, Command };

class UndoHistory {
 public:
  // At most this much memory for the history; the oldest steps are dropped first.
  static constexpr size_t kMemoryBound = 4 * 1024 * 1024;
  // A pause this long between two typed characters ends a run of typing.
  static constexpr long long kTypingPauseMs = 1000;

  // ---- The command loop. `cursor` is where the cursor stands now.
  // Before each command (now_ms: the monotonic clock, for the pause that ends a run of
  // typing, kept as the key's time): whether it continues the step under way, a run of
  // typing on the line or a paste.
  bool ContinuesStep(StepKind kind, Pos line, long long now_ms);
  // Otherwise a new step begins (the step before it ends here, the loaded line's
  // changes taken in first: SyncLine).
  void BeginStep(StepKind kind, CursorPlace cursor);
  // The step under way ends with the cursor where it stands (the loaded line's changes
  // taken in first: SyncLine).
  void EndStep(CursorPlace cursor);
  // Bracket an edit call, given the text's bytes: a text changed between calls (a load)
  // is a new start.
  void EnterEditCall(std::string_view text);
  void LeaveEditCall(std::string_view text);

  // ---- Undo and Redo: the steps one command takes, applied through `apply`.
  struct Taken {
    bool any = false;                  // false: nothing to take, or no room for it
    std::optional<CursorPlace> place;  // where the cursor goes; none: no change was seen
  };
  // text_end and text_limit: how far the text reaches now and may reach.
  Taken Take(bool undo, int text_end, int text_limit, bool text_has_placeholders,
             const EditApplier& apply);

  // ---- The line buffer, loaded at `line`.
  // The loaded line's changes since the last call become part of the step under way:
  // `stored` is the line as the store would write it, `carried` the placeholders its
  // cells still carry.
  void SyncLine(Pos line, std::string_view stored, std::vector<Placeholder> carried,
                CursorPlace cursor);
  // The line buffer has been filled from the text (its bytes, with the CR if any, and
  // their placeholders); `reload`: the line was loaded before, so what changed in it
  // since is a change of its own.
  void AfterLoad(Pos line, std::string_view text, std::vector<Placeholder> placeholders,
                 bool reload, CursorPlace cursor);

  // ---- The text-change primitive: one change of the text as it was made.
  // `gone`: the placeholders of the removed bytes (offsets from at), to lay down again.
  void Record(Pos at, std::string_view removed, std::string_view inserted, CursorPlace cursor,
              bool visible = true, std::vector<Placeholder> gone = {});

  // ---- The history kept from one run to the next (undo_file.cpp), between edit calls:
  // `text` is the text as it stands. Image: at most limit bytes, the oldest steps left out
  // first. TakeImage: false, with the history untouched, unless the bytes are a whole,
  // sound history of exactly this text (no change of it reaches outside the text).
  std::string Image(std::string_view text, size_t limit) const;
  bool TakeImage(std::string_view bytes, std::string_view text);

  // ---- Figures, for tests and the fuzzer.
  size_t MemoryBytes() const { return memory_; }
  size_t UndoSteps() const;
  size_t RedoSteps() const;
  // False once the history no longer reaches back to the text it started with: steps
  // were dropped for the bound, or the text changed where nothing could record it.
  bool ReachesStart() const { return reaches_start_; }

 private:
  using Place = CursorPlace;
  // One change: `removed` bytes at `at` became `inserted` bytes; both kept in the step's
  // byte store from `offset` on, the removed ones first.
  struct Change {
    Pos at;
    uint16_t removed, inserted;
    uint32_t offset;
  };
  // The placeholders of one side of a change: of its removed bytes (for Undo) or of its
  // inserted ones (for Redo), offsets from the change's position.
  struct Kept {
    uint32_t change;
    bool inserted;
    std::vector<Placeholder> placeholders;
  };
  struct Step {
    std::vector<Change> changes;
    std::string bytes;
    std::vector<Kept> kept;  // only sides that have placeholders
    std::vector<Placeholder>& KeptFor(uint32_t change, bool inserted);
    Place before, after;  // the cursor before the step and after it
    bool visible = false;
    size_t Memory() const;
  };
  enum class Context { Outside, Open, Discarded };
  class ImageReader;
  static void PutStep(std::string& out, const Step& step);
  static bool ReadStep(ImageReader& in, Step& step);

  void Forget();
  void RecordLineChange(Pos line, std::string_view from, std::string_view to,
                        const std::vector<Placeholder>& to_placeholders, Place cursor);
  void SeeLine(std::string_view line, std::vector<Placeholder> placeholders);
  Step* CurrentStep(bool visible, Place cursor);
  Step& NewStep(Place before);
  void AddChange(Step& step, Pos at, std::string_view removed, std::string_view inserted,
                 std::vector<Placeholder> gone);
  void KeepInverseForRedo(Pos at, std::string_view removed, std::string_view inserted);
  void DropUndone();
  void KeepWithinBound(const Step* current);
  size_t TakeCount(bool undo) const;
  bool Fits(bool undo, size_t count, int text_end, int text_limit) const;
  void Apply(Step& step, bool undo, bool text_has_placeholders, const EditApplier& apply);

  std::deque<Step> done_;
  std::deque<Step> undone_;  // back(): the next step to do again
  size_t memory_ = 0;
  bool reaches_start_ = true;

  // The step under way.
  Context context_ = Context::Outside;
  StepKind kind_ = StepKind::Command;
  bool step_made_ = false;     // done_.back() is the step under way
  bool inverse_kept_ = false;  // undone_.back() holds the inverses of its unseen changes
  Place step_before_;
  Pos run_line_ = 0;
  long long last_key_ms_ = 0;

  // The loaded line as the history last saw it (its text bytes, with the CR if any).
  std::string line_seen_;
  // The originals its placeholder bytes stand for (offsets in line_seen_): once the line
  // buffer changed, the text no longer says which of its bytes still carry one.
  std::vector<Placeholder> line_seen_placeholders_;
  // The text as the last edit call left it, to know it again at the next call.
  uint64_t text_print_ = 0;
  bool text_known_ = false;
};

}  // namespace engine
