// The placeholder table and how it follows the text and the loaded line.
#include "jotter/engine/placeholders.h"

#include <algorithm>

namespace engine {

std::vector<PlaceholderTable::Entry>::iterator PlaceholderTable::LowerBound(Pos p) {
  return std::lower_bound(entries_.begin(), entries_.end(), p,
                          [](const Entry& e, Pos q) { return e.at < q; });
}

std::vector<PlaceholderTable::Entry>::const_iterator PlaceholderTable::LowerBound(Pos p) const {
  return std::lower_bound(entries_.begin(), entries_.end(), p,
                          [](const Entry& e, Pos q) { return e.at < q; });
}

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

const std::string* PlaceholderTable::At(Pos p) const {
  auto it = LowerBound(p);
  return it != entries_.end() && it->at == p ? &it->original : nullptr;
}

void PlaceholderTable::Adjust(Pos p, int n) {
  if (entries_.empty()) return;
  auto first = LowerBound(p);
  if (n < 0) {
    const auto gone_end = LowerBound(static_cast<Pos>(std::min<int>(p - n, 0xFFFF)));
    first = entries_.erase(first, gone_end);
  }
  for (auto it = first; it != entries_.end(); ++it) it->at = static_cast<Pos>(it->at + n);
}

void PlaceholderTable::OpenCell(int cell) {
  if (cell < 0 || cell >= kCells) return;
  for (int c = kCells - 3; c > cell; --c) source_[c] = source_[c - 1];
  source_[cell] = -1;
  source_[kCells - 2] = -1;
}

void PlaceholderTable::CloseCell(int cell) {
  if (cell < 0 || cell >= kCells) return;
  std::copy(source_.begin() + cell + 1, source_.end(), source_.begin() + cell);
  source_[kCells - 1] = -1;
}

bool PlaceholderTable::CellCarries(int cell, Pos line, uint8_t byte) const {
  if (byte != kPlaceholder || cell < 0 || cell >= kCells || source_[cell] < 0) return false;
  return At(static_cast<Pos>(line + source_[cell])) != nullptr;
}

PlaceholderTable::LineCarry PlaceholderTable::LiftLine(Pos line, int length, const uint8_t* cells,
                                                       int end, uint8_t filler) {
  LineCarry carry;
  if (entries_.empty()) return carry;
  int k = 0;
  for (int cell = 0; cell < end && cell < kCells; ++cell) {
    if (cells[cell] == filler) continue;
    if (CellCarries(cell, line, cells[cell])) {
      carry.carried.emplace_back(k, *At(static_cast<Pos>(line + source_[cell])));
    }
    ++k;
  }
  const auto from = LowerBound(line);
  const auto to = LowerBound(static_cast<Pos>(std::min<int>(line + length, 0xFFFF)));
  carry.lifted.assign(std::make_move_iterator(from), std::make_move_iterator(to));
  entries_.erase(from, to);
  return carry;
}

void PlaceholderTable::LayLine(const LineCarry& carry, Pos line) {
  for (const auto& [k, original] : carry.carried) {
    Insert(Entry{static_cast<Pos>(line + k), original});
  }
}

void PlaceholderTable::Unlift(const LineCarry& carry) {
  for (const Entry& entry : carry.lifted) Insert(entry);
}

}  // namespace engine
