// The undo history. Steps are opened by whoever drives it (BeginStep before each
// command), filled by the text-change primitive and by the line buffer's changes as they
// are taken in, and taken back or made again through the text's own edits, so every
// remembered position follows an undone change as it follows any other.
#include "jotter/engine/undo.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/system/byte_hash.h"

namespace engine {

namespace {

// What a user sees of a line: its characters, without the blanks and the CR behind them.
std::string_view Seen(std::string_view line) {
  if (!line.empty() && line.back() == kCR) line.remove_suffix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// Enough to tell whether the host changed the text between two edit calls.
uint64_t Fingerprint(std::string_view text) { return platform::HashBytes(text); }

}  // namespace

size_t UndoHistory::Step::Memory() const {
  constexpr size_t kInPlaceBytes = 15;  // a short string needs no memory of its own
  const size_t text = bytes.capacity() > kInPlaceBytes ? bytes.capacity() : 0;
  size_t placeholders = kept.capacity() * sizeof(Kept);
  for (const Kept& k : kept) placeholders += k.placeholders.capacity() * sizeof(Placeholder);
  return sizeof(Step) + changes.capacity() * sizeof(Change) + text + placeholders;
}

std::vector<Placeholder>& UndoHistory::Step::KeptFor(uint32_t change, bool inserted) {
  for (Kept& k : kept) {
    if (k.change == change && k.inserted == inserted) return k.placeholders;
  }
  return kept.emplace_back(Kept{change, inserted, {}}).placeholders;
}

void UndoHistory::Forget() {
  done_.clear();
  undone_.clear();
  memory_ = 0;
  step_made_ = false;
  inverse_kept_ = false;
}

// ---- Steps.

bool UndoHistory::ContinuesStep(StepKind kind, Pos line, long long now_ms) {
  const bool run = context_ == Context::Open && kind == kind_ && kind != StepKind::Command &&
                   (kind == StepKind::Paste || line == run_line_) &&
                   now_ms - last_key_ms_ < kTypingPauseMs;
  last_key_ms_ = now_ms;
  return run;
}

void UndoHistory::BeginStep(StepKind kind, Place cursor) {
  EndStep(cursor);
  context_ = Context::Open;
  kind_ = kind;
  step_before_ = cursor;
  run_line_ = cursor.line;
}

void UndoHistory::EndStep(Place cursor) {
  if (context_ == Context::Open && step_made_) done_.back().after = cursor;
  context_ = Context::Outside;
  step_made_ = false;
  inverse_kept_ = false;
}

void UndoHistory::EnterEditCall(std::string_view text) {
  if (text_known_ && Fingerprint(text) != text_print_) {
    Forget();
    reaches_start_ = true;  // a new text: the history starts from it
  }
  context_ = Context::Outside;
  step_made_ = false;
  inverse_kept_ = false;
}

void UndoHistory::LeaveEditCall(std::string_view text) {
  text_print_ = Fingerprint(text);
  text_known_ = true;
}

// ---- The line buffer.

void UndoHistory::SyncLine(Pos line, std::string_view stored, std::vector<Placeholder> carried,
                           Place cursor) {
  if (stored == line_seen_ && carried == line_seen_placeholders_) return;
  RecordLineChange(line, line_seen_, stored, carried, cursor);
  SeeLine(stored, std::move(carried));
}

void UndoHistory::AfterLoad(Pos line, std::string_view text, std::vector<Placeholder> placeholders,
                            bool reload, Place cursor) {
  if (reload && (text != line_seen_ || placeholders != line_seen_placeholders_)) {
    RecordLineChange(line, line_seen_, text, placeholders, cursor);
  }
  SeeLine(text, std::move(placeholders));
}

void UndoHistory::SeeLine(std::string_view line, std::vector<Placeholder> placeholders) {
  line_seen_.assign(line);
  line_seen_placeholders_ = std::move(placeholders);
}

namespace {

// The original each byte of a line stands for (nullptr: none).
std::vector<const std::string*> Originals(size_t size,
                                          const std::vector<Placeholder>& placeholders) {
  std::vector<const std::string*> originals(size, nullptr);
  for (const Placeholder& p : placeholders) {
    if (p.offset < size) originals[p.offset] = &p.original;
  }
  return originals;
}

}  // namespace

// Only the part of the line that differs is kept. Two placeholder bytes are the same
// only if they stand for the same character: a typed one beside one from the file must
// not take the other's place.
void UndoHistory::RecordLineChange(Pos line, std::string_view from, std::string_view to,
                                   const std::vector<Placeholder>& to_placeholders, Place cursor) {
  const auto from_originals = Originals(from.size(), line_seen_placeholders_);
  const auto to_originals = Originals(to.size(), to_placeholders);
  auto same = [&](size_t i, size_t j) {
    const std::string* a = from_originals[i];
    const std::string* b = to_originals[j];
    return from[i] == to[j] && (a == b || (a && b && *a == *b));
  };
  size_t head = 0;
  while (head < from.size() && head < to.size() && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < from.size() - head && tail < to.size() - head &&
         same(from.size() - 1 - tail, to.size() - 1 - tail)) {
    ++tail;
  }
  const auto at = static_cast<Pos>(line + head);
  const size_t removed = from.size() - head - tail;
  std::vector<Placeholder> gone;
  for (const Placeholder& p : line_seen_placeholders_) {
    if (p.offset >= head && p.offset < head + removed) {
      gone.push_back(Placeholder{static_cast<uint32_t>(p.offset - head), p.original});
    }
  }
  // Bytes alike that stand for other characters: a change the saved file shows.
  const bool visible = Seen(from) != Seen(to) || from == to;
  Record(at, from.substr(head, removed), to.substr(head, to.size() - head - tail), cursor, visible,
         std::move(gone));
}

// ---- Recording.

void UndoHistory::Record(Pos at, std::string_view removed, std::string_view inserted, Place cursor,
                         bool visible, std::vector<Placeholder> gone) {
  Step* step = CurrentStep(visible, cursor);
  if (step == nullptr) return;
  // Redo goes on from the text as it was: what nobody sees is taken back first.
  if (!visible && !undone_.empty()) KeepInverseForRedo(at, removed, inserted);
  const size_t before = step->Memory();
  AddChange(*step, at, removed, inserted, std::move(gone));
  step->visible = step->visible || visible;
  memory_ += step->Memory() - before;
  KeepWithinBound(step);
}

UndoHistory::Step* UndoHistory::CurrentStep(bool visible, Place cursor) {
  if (context_ == Context::Discarded) return nullptr;
  if (visible) DropUndone();
  if (context_ == Context::Outside) {
    // Outside a command (the start of an edit call) a change joins the last step.
    if (!done_.empty()) return &done_.back();
    if (visible) {
      reaches_start_ = false;  // nothing to join: it stays, as if the text had held it
      return nullptr;
    }
    return &NewStep(cursor);
  }
  if (!step_made_) {
    NewStep(step_before_);
    step_made_ = true;
  }
  return &done_.back();
}

UndoHistory::Step& UndoHistory::NewStep(Place before) {
  Step& step = done_.emplace_back();
  step.before = step.after = before;
  memory_ += step.Memory();
  return step;
}

void UndoHistory::AddChange(Step& step, Pos at, std::string_view removed, std::string_view inserted,
                            std::vector<Placeholder> gone) {
  if (!gone.empty()) {
    step.KeptFor(static_cast<uint32_t>(step.changes.size()), false) = std::move(gone);
  }
  step.changes.push_back(Change{at, static_cast<uint16_t>(removed.size()),
                                static_cast<uint16_t>(inserted.size()),
                                static_cast<uint32_t>(step.bytes.size())});
  step.bytes.append(removed);
  step.bytes.append(inserted);
}

void UndoHistory::KeepInverseForRedo(Pos at, std::string_view removed, std::string_view inserted) {
  if (!inverse_kept_) {
    Step& step = undone_.emplace_back();
    memory_ += step.Memory();
    inverse_kept_ = true;
  }
  Step& step = undone_.back();
  const size_t before = step.Memory();
  // Later changes are taken back first.
  step.changes.insert(step.changes.begin(), Change{at, static_cast<uint16_t>(inserted.size()),
                                                   static_cast<uint16_t>(removed.size()),
                                                   static_cast<uint32_t>(step.bytes.size())});
  step.bytes.append(inserted);
  step.bytes.append(removed);
  memory_ += step.Memory() - before;
}

void UndoHistory::DropUndone() {
  for (const Step& step : undone_) memory_ -= step.Memory();
  undone_.clear();
  inverse_kept_ = false;
}

void UndoHistory::KeepWithinBound(const Step* current) {
  while (memory_ > kMemoryBound && !done_.empty() && &done_.front() != current) {
    memory_ -= done_.front().Memory();
    done_.pop_front();
    reaches_start_ = false;
  }
  while (memory_ > kMemoryBound && !undone_.empty()) {
    memory_ -= undone_.front().Memory();
    undone_.pop_front();
    if (undone_.empty()) inverse_kept_ = false;
  }
  if (memory_ <= kMemoryBound) return;
  // The step under way alone is too large: none of it can be kept.
  Forget();
  reaches_start_ = false;
  if (context_ == Context::Open) context_ = Context::Discarded;
}

// ---- Undo and redo.

// The steps one Undo (or Redo) takes: those nobody sees, up to and with one that is
// seen; a Redo also takes the unseen ones behind it. All when none is seen.
size_t UndoHistory::TakeCount(bool undo) const {
  const size_t size = undo ? done_.size() : undone_.size();
  auto nth = [&](size_t k) -> const Step& {
    return undo ? done_[size - 1 - k] : undone_[size - 1 - k];
  };
  size_t n = 0;
  while (n < size && !nth(n).visible) ++n;
  if (n == size) return n;
  ++n;
  while (!undo && n < size && !nth(n).visible) ++n;
  return n;
}

bool UndoHistory::Fits(bool undo, size_t count, int text_end, int text_limit) const {
  int end = text_end;
  int peak = end;
  for (size_t k = 0; k < count; ++k) {
    const Step& step = undo ? done_[done_.size() - 1 - k] : undone_[undone_.size() - 1 - k];
    for (size_t i = 0; i < step.changes.size(); ++i) {
      const Change& c = step.changes[undo ? step.changes.size() - 1 - i : i];
      end += undo ? c.removed - c.inserted : c.inserted - c.removed;
      peak = std::max(peak, end);
    }
  }
  return peak <= text_limit;
}

void UndoHistory::Apply(Step& step, bool undo, bool text_has_placeholders,
                        const EditApplier& apply) {
  const std::string_view bytes = step.bytes;
  // Placeholders only where the text has them: then each side of every change keeps its.
  const bool placeholders = !step.kept.empty() || text_has_placeholders;
  // Both sides of every change get their list before any is pointed to.
  if (placeholders) step.kept.reserve(step.kept.size() + 2 * step.changes.size());
  std::vector<TextEdit> edits;
  edits.reserve(step.changes.size());
  for (size_t i = 0; i < step.changes.size(); ++i) {
    const auto index = static_cast<uint32_t>(undo ? step.changes.size() - 1 - i : i);
    const Change& c = step.changes[index];
    TextEdit edit = undo
                        ? TextEdit{c.at, c.inserted, bytes.substr(c.offset, c.removed)}
                        : TextEdit{c.at, c.removed, bytes.substr(c.offset + c.removed, c.inserted)};
    if (placeholders) {
      edit.taken = &step.KeptFor(index, undo);
      edit.placeholders = &step.KeptFor(index, !undo);
    }
    edits.push_back(edit);
  }
  apply(edits);
  std::erase_if(step.kept, [](const Kept& k) { return k.placeholders.empty(); });
  step.kept.shrink_to_fit();
}

UndoHistory::Taken UndoHistory::Take(bool undo, int text_end, int text_limit,
                                     bool text_has_placeholders, const EditApplier& apply) {
  inverse_kept_ = false;
  const size_t count = TakeCount(undo);
  if (count == 0 || !Fits(undo, count, text_end, text_limit)) return {};
  std::deque<Step>& from = undo ? done_ : undone_;
  std::deque<Step>& to = undo ? undone_ : done_;
  Taken taken{true, std::nullopt};
  for (size_t k = 0; k < count; ++k) {
    Step step = std::move(from.back());
    from.pop_back();
    const size_t memory = step.Memory();
    Apply(step, undo, text_has_placeholders, apply);
    memory_ = memory_ - memory + step.Memory();
    if (step.visible) taken.place = undo ? step.before : step.after;
    to.push_back(std::move(step));
  }
  return taken;
}

size_t UndoHistory::UndoSteps() const {
  return static_cast<size_t>(
      std::count_if(done_.begin(), done_.end(), [](const Step& s) { return s.visible; }));
}

size_t UndoHistory::RedoSteps() const {
  return static_cast<size_t>(
      std::count_if(undone_.begin(), undone_.end(), [](const Step& s) { return s.visible; }));
}

}  // namespace engine
