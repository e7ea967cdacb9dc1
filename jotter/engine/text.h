// The text of one editor instance as a layer of its own: the buffer and its length, the
// positions that follow its changes, the placeholder table, the undo history and the one
// primitive that changes its bytes. It changes bytes and reports what happened (the range
// changed, the room left, nothing to undo); it never draws, rings or waits: the command
// layer (engine_state.h) shows the messages, places the cursor and rings the bell.
//
// Lines end in CR LF. During an edit call the text is followed by an extra CR LF and
// TextEnd is the position of that final LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "jotter/engine/placeholders.h"
#include "jotter/engine/text_position.h"
#include "jotter/engine/undo.h"

namespace engine {

// The room a planned text end leaves below the limit.
struct SpaceLeft {
  // Low: less than kLowBytes left, which the user is warned of; Out: the change does not
  // fit and was not made.
  enum class Kind { Plenty, Low, Out };
  static constexpr int kLowBytes = 500;
  Kind kind = Kind::Plenty;
  int left = 0;
};

// What one change did: the range [at, at + removed) became `inserted` bytes (nothing:
// the change was empty, or did not fit), and the room then left.
struct TextChangeReport {
  bool changed = false;
  Pos at = kTextStart;
  int removed = 0;
  int inserted = 0;
  SpaceLeft space;
};

// What one Undo or Redo did. Nothing: there was nothing to take, or no room for it (the
// text is untouched). Otherwise `place` is where the step leaves the cursor, none when
// nobody could see a change.
struct UndoReport {
  bool nothing = true;
  std::optional<CursorPlace> place;
};

class Text {
 public:
  Text() = default;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  std::vector<uint8_t> buffer;  // the buffer's bytes; T() is its start
  Pos TextEnd = kTextStart;     // host: TextLength
  Pos TextLimit = kTextStart;   // host: TextCapacity
  Pos TopLine = kTextStart;
  Pos CurLine = kTextStart;
  CursorPlace PrevPos1, PrevPos2;
  PlaceholderTable placeholders;
  UndoHistory undo;  // kept for the text's whole life

  uint8_t* T() { return buffer.data(); }  // T()[p] is the byte at position p
  const uint8_t* T() const { return buffer.data(); }
  std::string_view Bytes(Pos from, Pos to) const {
    return {reinterpret_cast<const char*>(T() + from), static_cast<size_t>(to - from)};
  }

  // ---- Lines.
  Pos LineStart(Pos p) const;
  std::optional<Pos> NextLine(Pos p) const;  // nullopt: no LF before TextEnd
  std::optional<Pos> PrevLine(Pos s) const;  // nullopt: s is the first line

  // ---- The positions held outside the text that follow its changes (block marks,
  // markers, find bounds) and a list of positions relative to kTextStart in entries of
  // `entry_bytes` tagged 1 (the error list), found through *list each time (may be null).
  void Track(std::vector<Pos*> positions, uint8_t* const* list, int entry_bytes);
  // Every remembered position follows an opening (n > 0) or deletion (n < 0) at p. A
  // position inside deleted bytes moves back by the whole count, or with onto_change
  // (undo and redo) onto p, so it never lands inside an older line end.
  void AdjustPointers(Pos p, int n, bool onto_change = false);

  // ---- The text-change primitive.
  // The room a text ending at new_end would leave (int: a planned end may pass 65535).
  SpaceLeft SpaceFor(int new_end) const;
  // Replaces `removed` bytes at `at` (never past the final LF) by `inserted`, which must
  // not lie in the text itself, and records it in the history (`cursor`: where the
  // cursor stands, should the change open a step). A change that grows the text past its
  // limit is not made (space Out).
  TextChangeReport Replace(Pos at, int removed, std::string_view inserted, CursorPlace cursor);
  // The same for a change the history already holds: the line store, whose changes the
  // history took in from the line buffer.
  TextChangeReport ReplaceRecorded(Pos at, int removed, std::string_view inserted);
  // Several changes of one command at once, each lying behind what the one before it
  // left (every position given in the text as the changes before it leave it), recorded
  // one by one: the text as if Replace had made them in turn, with its tail moved once.
  // None is made when the text at its fullest would pass the limit (space Out).
  TextChangeReport ReplaceAll(const std::vector<TextEdit>& edits, CursorPlace cursor);
  // Makes the changes one after the other, without a capacity check (the caller made sure
  // the text never outgrows its limit) and without recording them.
  void ApplyEdits(const std::vector<TextEdit>& edits);

  // ---- Undo and Redo: the history's next step taken back (or made again); line starts
  // stay line starts.
  UndoReport TakeStep(bool undo);

 private:
  enum class Follow { AsAnyChange, OntoChange };
  TextChangeReport Change(Pos at, int removed, std::string_view inserted,
                          const CursorPlace* record_at);
  void MoveTail(Pos at, int removed, int count);
  int Removable(Pos at, int removed) const;
  void FollowPlaceholders(const TextEdit& edit, std::string_view removed);
  void FollowEdit(const TextEdit& edit, Follow follow);
  void Splice(const TextEdit& edit, Follow follow);
  void Rebuild(const std::vector<TextEdit>& edits, bool ascending, Follow follow);

  std::vector<Pos*> tracked_;
  uint8_t* const* tracked_list_ = nullptr;
  int tracked_entry_bytes_ = 0;
};

}  // namespace engine
