// The text layer: lines, the positions that follow the bytes, the text-change primitive
// and the mover under it (the only routines that move bytes of the text), and Undo and
// Redo made through the same edits. Nothing here shows, rings or waits.
#include "jotter/engine/text.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Each edit lies behind what the one before it left (a forward replace, or its redo).
bool Ascending(const std::vector<TextEdit>& edits) {
  for (size_t i = 1; i < edits.size(); ++i) {
    if (edits[i].at < edits[i - 1].at + edits[i - 1].inserted.size()) return false;
  }
  return true;
}

// Each edit lies wholly before the one before it (the undo of a forward replace).
bool Descending(const std::vector<TextEdit>& edits) {
  for (size_t i = 1; i < edits.size(); ++i) {
    if (edits[i].at + edits[i].removed > edits[i - 1].at) return false;
  }
  return true;
}

// One position moved by an opening (n > 0) or deletion (n < 0) at `at`, never below
// `floor`: a position at the change point stays, so opened bytes lie behind it.
int Adjusted(int position, int at, int n, int floor) {
  if (position <= at) return position;
  return std::max(position + n, floor);
}

}  // namespace

// ---- Lines.

Pos Text::LineStart(Pos p) const {
  for (int q = p; q > kTextStart; --q) {
    if (buffer[q - 1] == kLF) return static_cast<Pos>(q);
  }
  return kTextStart;
}

std::optional<Pos> Text::NextLine(Pos p) const {
  const uint8_t* begin = T() + p;
  const uint8_t* end = T() + TextEnd;
  if (begin >= end) return std::nullopt;
  const void* lf = std::memchr(begin, kLF, static_cast<size_t>(end - begin));
  if (lf == nullptr) return std::nullopt;
  return static_cast<Pos>(static_cast<const uint8_t*>(lf) - T() + 1);
}

std::optional<Pos> Text::PrevLine(Pos s) const {
  if (s < kTextStart + 2) return std::nullopt;
  for (int q = s - 2; q >= kTextStart; --q) {
    if (buffer[q] == kLF) return static_cast<Pos>(q + 1);
  }
  return kTextStart;
}

// ---- Tracked positions.

void Text::Track(std::vector<Pos*> positions, uint8_t* const* list, int entry_bytes) {
  tracked_ = std::move(positions);
  tracked_list_ = list;
  tracked_entry_bytes_ = entry_bytes;
}

void Text::AdjustPointers(Pos p, int n, bool onto_change) {
  const int floor = onto_change ? p : kTextStart;
  auto follow = [&](Pos& t) { t = static_cast<Pos>(Adjusted(t, p, n, floor)); };
  follow(TopLine);
  follow(CurLine);
  follow(PrevPos1.line);
  follow(PrevPos2.line);
  for (Pos* t : tracked_) follow(*t);
  uint8_t* list = tracked_list_ ? *tracked_list_ : nullptr;
  if (list == nullptr) return;
  // Every entry whose tag is 1 is walked: the list ends at the first other tag.
  const int at = p - kTextStart;
  for (uint8_t* entry = list; entry[0] == 1; entry += tracked_entry_bytes_) {
    const int position = entry[1] | (entry[2] << 8);
    const int moved = Adjusted(position, at, n, onto_change ? at : 0);
    entry[1] = static_cast<uint8_t>(moved & 0xFF);
    entry[2] = static_cast<uint8_t>(moved >> 8);
  }
}

// ---- The text-change primitive.

SpaceLeft Text::SpaceFor(int new_end) const {
  const int left = static_cast<int>(TextLimit) - new_end;
  if (left < 0) return {SpaceLeft::Kind::Out, left};
  if (left < SpaceLeft::kLowBytes) return {SpaceLeft::Kind::Low, left};
  return {SpaceLeft::Kind::Plenty, left};
}

// Moves the text behind `removed` bytes at `at`, up to and including the final LF, so
// that the range becomes `count` bytes long.
void Text::MoveTail(Pos at, int removed, int count) {
  if (count == removed) return;  // a change in place: the tail stays where it is
  const int from = at + removed;
  std::memmove(T() + at + count, T() + from, static_cast<size_t>(TextEnd + 1 - from));
  TextEnd = static_cast<Pos>(TextEnd + count - removed);
}

// The bytes that may go at `at`: never past the final LF, so the text keeps its end.
int Text::Removable(Pos at, int removed) const {
  return std::clamp(removed, 0, std::max(0, TextEnd - at));
}

// The placeholders of an edit, told before its bytes (`removed`) change, as they stand
// on bytes rather than between them: those it takes are handed out, the table follows
// the bytes, and those it lays down are added. An edit that brings its own placeholders
// knows exactly which of its bytes carry one: a placeholder byte among the removed ones
// does not stay just because an alike byte is inserted there.
void Text::FollowPlaceholders(const TextEdit& edit, std::string_view removed) {
  if (edit.taken)
    *edit.taken = placeholders.Within(edit.at, static_cast<Pos>(edit.at + edit.removed));
  if (edit.placeholders) {
    placeholders.Adjust(edit.at, -edit.removed);
    placeholders.Adjust(edit.at, static_cast<int>(edit.inserted.size()));
    placeholders.Add(*edit.placeholders, edit.at);
  } else {
    placeholders.Replace(edit.at, removed, edit.inserted);
  }
}

// The positions that follow an edit.
void Text::FollowEdit(const TextEdit& edit, Follow follow) {
  const int growth = static_cast<int>(edit.inserted.size()) - edit.removed;
  if (growth != 0) AdjustPointers(edit.at, growth, follow == Follow::OntoChange);
}

void Text::Splice(const TextEdit& edit, Follow follow) {
  FollowPlaceholders(edit, Bytes(edit.at, static_cast<Pos>(edit.at + edit.removed)));
  MoveTail(edit.at, edit.removed, static_cast<int>(edit.inserted.size()));
  // std::copy: an empty view may have no data at all, which memcpy must not be given.
  std::copy(edit.inserted.begin(), edit.inserted.end(), T() + edit.at);
  FollowEdit(edit, follow);
}

TextChangeReport Text::Change(Pos at, int removed, std::string_view inserted,
                              const CursorPlace* record_at) {
  removed = Removable(at, removed);
  const int growth = static_cast<int>(inserted.size()) - removed;
  TextChangeReport report{false, at, removed, static_cast<int>(inserted.size()), {}};
  if (removed == 0 && inserted.empty()) return report;
  if (growth > 0) {  // only a change that grows is measured
    report.space = SpaceFor(TextEnd + growth);
    if (report.space.kind == SpaceLeft::Kind::Out) return report;  // nothing changed
  }
  if (record_at) {
    undo.Record(at, Bytes(at, static_cast<Pos>(at + removed)), inserted, *record_at, true,
                placeholders.Within(at, static_cast<Pos>(at + removed)));
  }
  Splice({at, removed, inserted}, Follow::AsAnyChange);
  report.changed = true;
  return report;
}

TextChangeReport Text::Replace(Pos at, int removed, std::string_view inserted, CursorPlace cursor) {
  return Change(at, removed, inserted, &cursor);
}

TextChangeReport Text::ReplaceRecorded(Pos at, int removed, std::string_view inserted) {
  return Change(at, removed, inserted, nullptr);
}

TextChangeReport Text::ReplaceAll(const std::vector<TextEdit>& edits, CursorPlace cursor) {
  TextChangeReport report;
  if (edits.empty()) return report;
  int end = TextEnd, peak = TextEnd;
  for (const TextEdit& edit : edits) {
    end += static_cast<int>(edit.inserted.size()) - edit.removed;
    peak = std::max(peak, end);
  }
  if (peak > TextEnd) {
    report.space = SpaceFor(peak);
    if (report.space.kind == SpaceLeft::Kind::Out) return report;  // nothing changed
  }
  // Recorded as they are made in turn; the bytes and the placeholders they take are read
  // where they stand now, before any of the changes.
  int shift = 0;
  for (const TextEdit& edit : edits) {
    const auto from = static_cast<Pos>(edit.at - shift);
    undo.Record(edit.at, Bytes(from, static_cast<Pos>(from + edit.removed)), edit.inserted, cursor,
                true, placeholders.Within(from, static_cast<Pos>(from + edit.removed)));
    shift += static_cast<int>(edit.inserted.size()) - edit.removed;
  }
  Rebuild(edits, true, Follow::AsAnyChange);
  report.changed = true;
  report.at = edits.front().at;
  return report;
}

// Edits in either order touch separate stretches of the text as it was before the
// first, so the text behind the first stretch is built once instead of being moved once
// per edit. `source` holds where each edit's stretch starts in that text.
void Text::Rebuild(const std::vector<TextEdit>& edits, bool ascending, Follow follow) {
  std::vector<int> source(edits.size());
  int shift = 0;
  for (size_t i = 0; i < edits.size(); ++i) {
    source[i] = ascending ? edits[i].at - shift : edits[i].at;
    shift += static_cast<int>(edits[i].inserted.size()) - edits[i].removed;
  }
  const size_t n = edits.size();
  auto nth = [&](size_t k) { return ascending ? k : n - 1 - k; };  // by source position
  const int first = source[nth(0)];
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(TextEnd + 1 - first + std::max(shift, 0)));
  const uint8_t* t = T();
  int p = first;
  for (size_t k = 0; k < n; ++k) {
    const TextEdit& edit = edits[nth(k)];
    out.insert(out.end(), t + p, t + source[nth(k)]);
    out.insert(out.end(), edit.inserted.begin(), edit.inserted.end());
    p = source[nth(k)] + edit.removed;
  }
  out.insert(out.end(), t + p, t + TextEnd + 1);
  for (size_t k = 0; k < n; ++k) {
    const auto from = static_cast<Pos>(source[k]);
    FollowPlaceholders(edits[k], Bytes(from, static_cast<Pos>(from + edits[k].removed)));
  }
  std::memcpy(T() + first, out.data(), out.size());
  TextEnd = static_cast<Pos>(first + out.size() - 1);
  for (const TextEdit& edit : edits) FollowEdit(edit, follow);
}

void Text::ApplyEdits(const std::vector<TextEdit>& edits) {
  if (edits.size() > 1 && Ascending(edits)) return Rebuild(edits, true, Follow::OntoChange);
  if (edits.size() > 1 && Descending(edits)) return Rebuild(edits, false, Follow::OntoChange);
  for (const TextEdit& edit : edits) Splice(edit, Follow::OntoChange);
}

// ---- Undo and Redo.

UndoReport Text::TakeStep(bool undo_it) {
  const UndoHistory::Taken taken =
      undo.Take(undo_it, TextEnd, TextLimit, !placeholders.Empty(),
                [this](const std::vector<TextEdit>& edits) { ApplyEdits(edits); });
  UndoReport report;
  if (!taken.any) return report;
  report.nothing = false;
  // The text changed under the window: line starts stay line starts.
  TopLine = LineStart(TopLine);
  CurLine = LineStart(CurLine);
  PrevPos1.line = LineStart(PrevPos1.line);
  PrevPos2.line = LineStart(PrevPos2.line);
  report.place = taken.place;
  return report;
}

}  // namespace engine
