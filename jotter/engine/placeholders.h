// The placeholders of the text: for each placeholder byte that stands for a character
// the code page lacks, its position and the file's bytes for that character. The
// position follows the bytes through every change of the text (the text-change
// primitive) and, while its line is in the line buffer, every shift of the cells; a placeholder
// deleted is gone, and a placeholder byte that was copied has no entry and is written as the glyph.
// A character typed or pasted into the line buffer is one of its cells' until the line is
// stored, and an entry like any other from then on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/text_format.h"
#include "jotter/engine/text_position.h"

namespace engine {

class PlaceholderTable {
 public:
  struct Entry {
    Pos at;
    std::string original;
  };

  // The line's entries that the loaded cells still carry (offsets in the line as stored),
  // and the entries the line had (to put back if the store fails).
  struct LineCarry {
    std::vector<Placeholder> carried;
    std::vector<Entry> lifted;
  };

  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // The entries of a text starting at `text_start`, from the offsets of its engine form.
  void Reset(const std::vector<Placeholder>& placeholders, Pos text_start);
  // Offsets from `from` of the entries in [from, to), for writing that stretch.
  std::vector<Placeholder> Within(Pos from, Pos to) const;
  // Adds entries for the placeholders of a stretch inserted at `at`.
  void Add(const std::vector<Placeholder>& placeholders, Pos at);
  // The original a placeholder byte at p stands for, or nullptr.
  const std::string* At(Pos p) const;

  // Opening n bytes at p moves every entry from p on; deleting -n bytes drops the entries
  // in them and moves those behind.
  void Adjust(Pos p, int n);
  // Before the bytes `removed` at p become `inserted`: the entries behind them move with
  // the text, and those among them go to where the same placeholder byte stands in the
  // new bytes, as far as the two agree (their common start and end, and the longest
  // common run of bytes between, for stretches of a line's size); the others are gone.
  void Replace(Pos p, std::string_view removed, std::string_view inserted);

  // ---- The loaded line: which text byte of the line each cell came from (-1: none), or
  // the character typed into it.
  void ClearCellSources() {
    source_.fill(kNoSource);
    typed_.clear();
  }
  void SetCellSource(int cell, int offset_in_line) { source_[cell] = offset_in_line; }
  // A character the code page lacks typed into the cell (its UTF-8 bytes): the cell holds
  // the placeholder byte and stands for it, as a loaded one does, until it is stored.
  void SetCellTyped(int cell, std::string original);
  void OpenCell(int cell);   // as the line buffer's OpenCell: the cell opened has no source
  void CloseCell(int cell);  // as its CloseCell
  // The original such a cell stands for, or nullptr.
  const std::string* CellOriginal(int cell, Pos line, uint8_t byte) const;
  // The originals the loaded line's cells still stand for, by the offsets of their bytes
  // in the line as stored; cells lists the line buffer's bytes up to its stored end,
  // fillers (filler) skipped.
  std::vector<Placeholder> Carried(Pos line, const uint8_t* cells, int end, uint8_t filler) const;
  // Takes the entries of the line [line, line + length) out, with those its cells carry.
  LineCarry LiftLine(Pos line, int length, const uint8_t* cells, int end, uint8_t filler);
  // The carried entries laid down at the stored line's characters.
  void LayLine(const LineCarry& carry, Pos line);
  void Unlift(const LineCarry& carry);

 private:
  std::vector<Entry>::iterator LowerBound(Pos p);
  std::vector<Entry>::const_iterator LowerBound(Pos p) const;
  void Insert(Entry entry);

  std::vector<Entry> entries_;  // ascending positions
  // A source of kTypedSource - i stands for typed_[i].
  static constexpr int kNoSource = -1, kTypedSource = -2;
  std::array<int, kLineCells> source_{};
  std::vector<std::string> typed_;
};

}  // namespace engine
