// The placeholder table and how it follows the text and the loaded line.
#include "jotter/engine/placeholders.h"

#include <algorithm>

namespace engine {

// Keeps a position-sorted list of original byte strings, found by binary search, beside a per-cell
// array that links line cells to that list or to strings typed since loading. Text edits shift,
// drop or re-place list entries; cell edits only shift the array. Storing a line joins the two:
// the cells' originals are collected while the old entries are still listed, those entries are
// taken out, and the collected ones are added at the new offsets, or the old ones put back.
std::vector<PlaceholderTable::Entry>::iterator PlaceholderTable::LowerBound(Pos p) {
  return std::lower_bound(entries_.begin(), entries_.end(), p,
                          [](const Entry& e, Pos q) { return e.at < q; });
}

std::vector<PlaceholderTable::Entry>::const_iterator PlaceholderTable::LowerBound(Pos p) const {
  return std::lower_bound(entries_.begin(), entries_.end(), p,
                          [](const Entry& e, Pos q) { return e.at < q; });
}

// Holds the rule each search relies on: ascending positions with no duplicates. An entry at an
// occupied position replaces that original instead of adding a second.
void PlaceholderTable::Insert(Entry entry) {
  auto it = LowerBound(entry.at);
  if (it != entries_.end() && it->at == entry.at) {
    it->original = std::move(entry.original);
  } else {
    entries_.insert(it, std::move(entry));
  }
}

void PlaceholderTable::Reset(const std::vector<Placeholder>& placeholders, Pos text_start) {
  entries_.clear();
  Add(placeholders, text_start);
}

void PlaceholderTable::Add(const std::vector<Placeholder>& placeholders, Pos at) {
  for (const Placeholder& p : placeholders) {
    Insert(Entry{static_cast<Pos>(at + p.offset), p.original});
  }
}

std::vector<Placeholder> PlaceholderTable::Within(Pos from, Pos to) const {
  std::vector<Placeholder> out;
  for (auto it = LowerBound(from); it != entries_.end() && it->at < to; ++it) {
    out.push_back(Placeholder{static_cast<uint32_t>(it->at - from), it->original});
  }
  return out;
}

// The pointer aims into the entry list, so use it before anything inserts or erases entries.
const std::string* PlaceholderTable::At(Pos p) const {
  auto it = LowerBound(p);
  return it != entries_.end() && it->at == p ? &it->original : nullptr;
}

// Adjust(10, -3) erases entries at 10 to 12, and one at 13 moves to 10. With positive n nothing is
// erased. The shift is uniform, so order holds.
void PlaceholderTable::Adjust(Pos p, int n) {
  if (entries_.empty()) return;
  auto first = LowerBound(p);
  if (n < 0) {
    const auto gone_end = LowerBound(static_cast<Pos>(std::min<int>(p - n, 0xFFFF)));
    first = entries_.erase(first, gone_end);
  }
  for (auto it = first; it != entries_.end(); ++it) it->at = static_cast<Pos>(it->at + n);
}

namespace {

// The longest stretches matched byte by byte: a longest common subsequence is worked
// out only for stretches up to this long.
constexpr size_t kMostMatchedBytes = 320;

// Where each placeholder byte of `from` is in `to`, by a longest common subsequence of
// the two (-1: nowhere).
std::vector<int> MatchPlaceholderBytes(std::string_view from, std::string_view to) {
  std::vector<int> where(from.size(), -1);
  // Over the limit each byte counts as unmatched, so Replace then keeps only entries in the common
  // head or tail.
  if (from.size() > kMostMatchedBytes || to.size() > kMostMatchedBytes) return where;
  const size_t width = to.size() + 1;
  // The extra row and column stay zero: they are the empty suffixes the backward fill starts from.
  std::vector<uint16_t> longest((from.size() + 1) * width, 0);  // of from[i..], to[j..]
  for (size_t i = from.size(); i-- > 0;) {
    for (size_t j = to.size(); j-- > 0;) {
      longest[i * width + j] =
          from[i] == to[j] ? static_cast<uint16_t>(longest[(i + 1) * width + j + 1] + 1)
                           : std::max(longest[(i + 1) * width + j], longest[i * width + j + 1]);
    }
  }
  // Walks forward along one longest match. Both indexes only rise, so two placeholder bytes never
  // get the same target.
  for (size_t i = 0, j = 0; i < from.size() && j < to.size();) {
    if (from[i] == to[j]) {
      if (static_cast<uint8_t>(from[i]) == kPlaceholder) where[i] = static_cast<int>(j);
      ++i, ++j;
    } else if (longest[(i + 1) * width + j] >= longest[i * width + j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  return where;
}

}  // namespace

void PlaceholderTable::Replace(Pos p, std::string_view removed, std::string_view inserted) {
  if (Empty()) return;
  const int growth = static_cast<int>(inserted.size()) - static_cast<int>(removed.size());
  const auto first = LowerBound(p);
  const auto last = LowerBound(static_cast<Pos>(std::min<size_t>(p + removed.size(), 0xFFFF)));
  // Entries behind the change move first, so that the Insert calls below search a list already in
  // new positions.
  for (auto it = last; it != entries_.end(); ++it) it->at = static_cast<Pos>(it->at + growth);
  // The entries among the removed bytes: kept where the new bytes agree with the old.
  std::vector<Entry> among(std::make_move_iterator(first), std::make_move_iterator(last));
  entries_.erase(first, last);
  const size_t shorter = std::min(removed.size(), inserted.size());
  size_t head = 0;
  while (head < shorter && removed[head] == inserted[head]) ++head;
  size_t tail = 0;
  // Stopping at shorter - head keeps a byte from counting in both head and tail: for "aa" becoming
  // "a", head is 1 and tail 0.
  while (tail < shorter - head &&
         removed[removed.size() - 1 - tail] == inserted[inserted.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<int> middle;
  if (!among.empty()) {
    middle = MatchPlaceholderBytes(removed.substr(head, removed.size() - head - tail),
                                   inserted.substr(head, inserted.size() - head - tail));
  }
  for (Entry& entry : among) {
    const size_t k = entry.at - p;
    // An entry whose old byte is not the placeholder is dropped, even where old and new bytes
    // agree.
    if (static_cast<uint8_t>(removed[k]) != kPlaceholder) continue;
    if (k < head) {
      Insert(std::move(entry));
    } else if (k >= removed.size() - tail) {
      entry.at = static_cast<Pos>(entry.at + growth);
      Insert(std::move(entry));
    } else if (middle[k - head] >= 0) {
      // For "p#q" becoming "rs#t" head is 0 and the match for k = 1 is 2, so the entry lands at p
      // + 2.
      entry.at = static_cast<Pos>(p + head + middle[k - head]);
      Insert(std::move(entry));
    }
  }
}

void PlaceholderTable::OpenCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  if (cell < kLineCells - 3) {
    // Copies from the back because the ranges overlap to the right. The source in cell kLineCells
    // - 3 falls off, and the last cell takes no part in the shift.
    std::copy_backward(source_.begin() + cell, source_.begin() + kLineCells - 3,
                       source_.begin() + kLineCells - 2);
  }
  source_[cell] = kNoSource;
  source_[kLineCells - 2] = kNoSource;
}

void PlaceholderTable::CloseCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  std::copy(source_.begin() + cell + 1, source_.end(), source_.begin() + cell);
  source_[kLineCells - 1] = kNoSource;
}

void PlaceholderTable::SetCellTyped(int cell, std::string original) {
  if (cell < 0 || cell >= kLineCells) return;
  // Taken before the push: the first typed string gets -2, the next -3. Closing a cell leaves its
  // string in place, so the other numbers stay valid.
  source_[cell] = kTypedSource - static_cast<int>(typed_.size());
  typed_.push_back(std::move(original));
}

const std::string* PlaceholderTable::CellOriginal(int cell, Pos line, uint8_t byte) const {
  // A cell overwritten with an ordinary byte may keep its old source; this test stops it from
  // yielding an original.
  if (byte != kPlaceholder || cell < 0 || cell >= kLineCells) return nullptr;
  const int source = source_[cell];
  if (source <= kTypedSource) return &typed_[static_cast<size_t>(kTypedSource - source)];
  return source >= 0 ? At(static_cast<Pos>(line + source)) : nullptr;
}

std::vector<Placeholder> PlaceholderTable::Carried(Pos line, const uint8_t* cells, int end,
                                                   uint8_t filler) const {
  std::vector<Placeholder> carried;
  if (entries_.empty() && typed_.empty()) return carried;
  uint32_t k = 0;
  for (int cell = 0; cell < end && cell < kLineCells; ++cell) {
    // Fillers do not advance k, so k is the offset in the stored line: a placeholder in cell 8
    // behind one tab and seven fillers gets offset 1.
    if (cells[cell] == filler) continue;
    if (const std::string* original = CellOriginal(cell, line, cells[cell])) {
      carried.push_back(Placeholder{k, *original});
    }
    ++k;
  }
  return carried;
}

PlaceholderTable::LineCarry PlaceholderTable::LiftLine(Pos line, int length, const uint8_t* cells,
                                                       int end, uint8_t filler) {
  LineCarry carry;
  if (entries_.empty() && typed_.empty()) return carry;
  // Must precede the erase, since loaded cells find their originals through the line's entries.
  carry.carried = Carried(line, cells, end, filler);
  const auto from = LowerBound(line);
  const auto to = LowerBound(static_cast<Pos>(std::min<int>(line + length, 0xFFFF)));
  carry.lifted.assign(std::make_move_iterator(from), std::make_move_iterator(to));
  entries_.erase(from, to);
  return carry;
}

void PlaceholderTable::LayLine(const LineCarry& carry, Pos line) { Add(carry.carried, line); }

// Uses the absolute positions saved by LiftLine, so it fits only while the line's text stands
// where it was lifted. The carry keeps its copies.
void PlaceholderTable::Unlift(const LineCarry& carry) {
  for (const Entry& entry : carry.lifted) Insert(entry);
}

}  // namespace engine
