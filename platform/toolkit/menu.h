// Pop-up menus: a titled box of entries, some of which can be chosen, run with the
// keyboard (Up, Down, Home, End, Enter, Esc, an entry's highlighted letter) and the
// mouse. The menu keeps what lies under it and puts it back when it closes.
//
// An entry whose text is "=" or "-" is drawn as a double or single divider line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace toolkit {

// Foreground and background of each part of a menu (PC colours).
struct MenuColours {
  uint8_t box_fg = 0, box_bg = 7;            // border and title
  uint8_t hot_fg = 15, hot_bg = 7;           // highlighted letter of an entry
  uint8_t text_fg = 0, text_bg = 7;          // entries that can be chosen
  uint8_t disabled_fg = 8, disabled_bg = 7;  // entries that cannot
  uint8_t bar_fg = 7, bar_bg = 1;            // the entry under the selection bar
};

// What the menu does once the dispatch procedure returns.
enum class FollowUp : uint8_t { Stay, Close };

class Menu {
 public:
  // Called with the code of the chosen entry.
  using Dispatch = std::function<FollowUp(int code)>;

  explicit Menu(std::string title);

  void AddEntry(const std::string& text, bool selectable, int code);
  void SetColours(const MenuColours& colours) { colours_ = colours; }
  // The characters drawn on either side of the selected entry.
  void SetMarkers(uint8_t left, uint8_t right) {
    marker_left_ = left;
    marker_right_ = right;
  }
  void SetDispatch(Dispatch dispatch) { dispatch_ = std::move(dispatch); }
  // Where the box's top-left corner goes; by default the box is centred on the screen.
  void SetPlace(int left, int top) {
    left_ = left;
    top_ = top;
  }

  // Shows the menu until the user leaves it (Esc, the right mouse button, a click
  // outside it, or a dispatch that asks to close); returns the code of the last entry
  // chosen, or 0.
  int Run(platform::Pc& pc);

  // The box corners Run uses (1-based, inclusive).
  int BoxLeft(const platform::Pc& pc) const;
  int BoxTop() const;
  int BoxRight(const platform::Pc& pc) const;
  int BoxBottom() const;

 private:
  struct Entry {
    std::string text;
    bool selectable;
    int code;
    int hot;  // index of the highlighted letter in text, or -1
  };

  int Width() const;  // inside the border
  void Draw(platform::Pc& pc, int selected) const;
  void DrawEntry(platform::Pc& pc, int index, bool selected) const;
  int Step(int from, int direction) const;  // next selectable entry, wrapping
  int EntryWithLetter(int key) const;
  int EntryAtRow(const platform::Pc& pc, int column, int row) const;
  bool Choose(platform::Pc& pc, int index, int* chosen);  // true: the menu closes

  std::string title_;
  std::vector<Entry> entries_;
  MenuColours colours_;
  uint8_t marker_left_ = 0x10, marker_right_ = 0x11;
  Dispatch dispatch_;
  int left_ = 0, top_ = 0;  // 0: centred
};

}  // namespace toolkit
