// The undo history of one editor instance: the text changes made through the one
// text-change primitive (text_change.h), in steps as a user thinks of them, kept for the
// whole life of the instance (every edit call) within a memory bound.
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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/text_format.h"

namespace engine {

class Engine;
using Pos = uint16_t;

// What starts a step: a typed character (or Delete character left inside the line) may
// continue the run of typing before it, so may a pasted key a paste.
enum class StepKind { Typing, Paste, Command };

class UndoHistory {
 public:
  // At most this much memory for the history; the oldest steps are dropped first.
  static constexpr size_t kMemoryBound = 4 * 1024 * 1024;
  // A pause this long between two typed characters ends a run of typing.
  static constexpr long long kTypingPauseMs = 1000;

  // ---- The command loop.
  // Before each command: ends the step before it unless this one continues it.
  void BeginStep(Engine& e, StepKind kind);
  // The end of an edit call: the step under way ends with the cursor where it stands.
  void EndStep(Engine& e);
  // Bracket an edit call: a text changed between calls (a load) is a new start.
  void EnterEditCall(Engine& e);
  void LeaveEditCall(Engine& e);

  // ---- The commands (with the bell when there is nothing to take back or do again, or
  // no room for it).
  void Undo(Engine& e);
  void Redo(Engine& e);

  // ---- The line buffer.
  // The loaded line's changes since the last call become part of the step under way;
  // `stored` is the line as the store would write it.
  void SyncLine(Engine& e);
  void SyncLine(Engine& e, std::string_view stored);
  // LoadLine is about to expand the line anew while it is loaded (Restore line).
  void BeforeReload(Engine& e);
  // LoadLine has filled the line buffer from the text; `reload`: it was loaded before.
  void AfterLoad(Engine& e, bool reload);

  // ---- The text-change primitive: one change of the text as it was made.
  // `gone`: the placeholders of the removed bytes (offsets from at), to lay down again.
  void Record(Engine& e, Pos at, std::string_view removed, std::string_view inserted,
              bool visible = true, std::vector<Placeholder> gone = {});

  // ---- Figures, for tests and the fuzzer.
  size_t MemoryBytes() const { return memory_; }
  size_t UndoSteps() const;
  size_t RedoSteps() const;
  // False once the history no longer reaches back to the text it started with: steps
  // were dropped for the bound, or the text changed where nothing could record it.
  bool ReachesStart() const { return reaches_start_; }

 private:
  struct Place {
    Pos line = 0;
    uint16_t cell = 0;
  };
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

  Place CursorNow(const Engine& e) const;
  void Forget();
  void RecordLineChange(Engine& e, std::string_view from, std::string_view to,
                        const std::vector<Placeholder>& to_placeholders);
  void SeeLine(std::string_view line, std::vector<Placeholder> placeholders);
  Step* CurrentStep(Engine& e, bool visible);
  Step& NewStep(Place before);
  void AddChange(Step& step, Pos at, std::string_view removed, std::string_view inserted,
                 std::vector<Placeholder> gone);
  void KeepInverseForRedo(Pos at, std::string_view removed, std::string_view inserted);
  void DropUndone();
  void KeepWithinBound(const Step* current);
  size_t TakeCount(bool undo) const;
  bool Fits(Engine& e, bool undo, size_t count) const;
  void Apply(Engine& e, Step& step, bool undo);
  void Take(Engine& e, bool undo);
  void Settle(Engine& e, std::optional<Place> place, Pos old_end);
  void PlaceCursor(Engine& e, Place place);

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
