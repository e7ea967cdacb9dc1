// The text-change primitive and the mover under it. These are the only routines that
// move bytes of the text; each change is followed by AdjustPointers and, unless the
// history already holds it, recorded in the undo history.
#include "jotter/engine/text_change.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Moves the text behind `removed` bytes at `at`, up to and including the final LF, so
// that the range becomes `count` bytes long.
void MoveTail(Engine& e, Pos at, int removed, int count) {
  const int from = at + removed;
  std::memmove(e.T() + at + count, e.T() + from, static_cast<size_t>(e.text.TextEnd + 1 - from));
  e.text.TextEnd = static_cast<Pos>(e.text.TextEnd + count - removed);
}

// The bytes that may go at `at`: never past the final LF, so the text keeps its end.
int Removable(const Engine& e, Pos at, int removed) {
  return std::clamp(removed, 0, std::max(0, e.text.TextEnd - at));
}

// Undo and redo put a position inside the bytes they take out onto the change point.
enum class Follow { AsAnyChange, OntoChange };

std::string_view Bytes(Engine& e, int at, int count) {
  return {reinterpret_cast<const char*>(e.T() + at), static_cast<size_t>(count)};
}

// The placeholders of an edit, told before its bytes (`removed`) change, as they stand
// on bytes rather than between them: those it takes are handed out, the table follows
// the bytes, and those it lays down are added. An edit that brings its own placeholders
// knows exactly which of its bytes carry one: a placeholder byte among the removed ones
// does not stay just because an alike byte is inserted there.
void FollowPlaceholders(Engine& e, const TextEdit& edit, std::string_view removed) {
  PlaceholderTable& placeholders = e.notes.placeholders;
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
void FollowEdit(Engine& e, const TextEdit& edit, Follow follow) {
  const int growth = static_cast<int>(edit.inserted.size()) - edit.removed;
  if (growth != 0) e.AdjustPointers(edit.at, growth, follow == Follow::OntoChange);
}

void Splice(Engine& e, const TextEdit& edit, Follow follow) {
  FollowPlaceholders(e, edit, Bytes(e, edit.at, edit.removed));
  MoveTail(e, edit.at, edit.removed, static_cast<int>(edit.inserted.size()));
  // std::copy: an empty view may have no data at all, which memcpy must not be given.
  std::copy(edit.inserted.begin(), edit.inserted.end(), e.T() + edit.at);
  FollowEdit(e, edit, follow);
}

void Replace(Engine& e, Pos at, int removed, std::string_view inserted, bool record) {
  removed = Removable(e, at, removed);
  if (removed == 0 && inserted.empty()) return;
  const int growth = static_cast<int>(inserted.size()) - removed;
  if (growth > 0) e.CheckSpace(e.text.TextEnd + growth);  // may abandon: nothing changed yet
  if (record) {
    const std::string_view gone(reinterpret_cast<const char*>(e.T() + at), size_t(removed));
    e.undo.Record(e, at, gone, inserted, true,
                  e.notes.placeholders.Within(at, static_cast<Pos>(at + removed)));
  }
  Splice(e, {at, removed, inserted}, Follow::AsAnyChange);
}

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

// Edits in either order touch separate stretches of the text as it was before the
// first, so the text behind the first stretch is built once instead of being moved once
// per edit. `source` holds where each edit's stretch starts in that text.
void Rebuild(Engine& e, const std::vector<TextEdit>& edits, bool ascending) {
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
  out.reserve(static_cast<size_t>(e.text.TextEnd + 1 - first + std::max(shift, 0)));
  const uint8_t* t = e.T();
  int p = first;
  for (size_t k = 0; k < n; ++k) {
    const TextEdit& edit = edits[nth(k)];
    out.insert(out.end(), t + p, t + source[nth(k)]);
    out.insert(out.end(), edit.inserted.begin(), edit.inserted.end());
    p = source[nth(k)] + edit.removed;
  }
  out.insert(out.end(), t + p, t + e.text.TextEnd + 1);
  for (size_t k = 0; k < n; ++k) {
    FollowPlaceholders(e, edits[k], Bytes(e, source[k], edits[k].removed));
  }
  std::memcpy(e.T() + first, out.data(), out.size());
  e.text.TextEnd = static_cast<Pos>(first + out.size() - 1);
  for (const TextEdit& edit : edits) FollowEdit(e, edit, Follow::OntoChange);
}

}  // namespace

void ReplaceText(Engine& e, Pos at, int removed, std::string_view inserted) {
  Replace(e, at, removed, inserted, true);
}

void ReplaceRecordedText(Engine& e, Pos at, int removed, std::string_view inserted) {
  Replace(e, at, removed, inserted, false);
}

void ApplyEdits(Engine& e, const std::vector<TextEdit>& edits) {
  if (edits.size() > 1 && Ascending(edits)) return Rebuild(e, edits, true);
  if (edits.size() > 1 && Descending(edits)) return Rebuild(e, edits, false);
  for (const TextEdit& edit : edits) Splice(e, edit, Follow::OntoChange);
}

void Engine::ShiftText(Pos p, int n) {
  if (n > 0) {
    CheckSpace(text.TextEnd + n);
    MoveTail(*this, p, 0, n);
  } else {
    n = -Removable(*this, p, -n);
    if (n == 0) return;
    MoveTail(*this, p, -n, 0);
  }
  notes.placeholders.Adjust(p, n);
  AdjustPointers(p, n);
}

StoredLine LineAsStored(Engine& e) {
  StoredLine line;
  const int end = e.LastNonBlank() + 1;
  for (int cell = 0; cell < end; ++cell) {
    if (e.line.LB[cell] != kFiller) line.bytes[line.size++] = e.line.LB[cell];
  }
  line.bytes[line.size++] = kCR;
  return line;
}

}  // namespace engine
