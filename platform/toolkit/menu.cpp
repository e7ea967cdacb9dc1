// Pop-up menus: layout, drawing and the key and mouse loop. The dispatch procedure runs
// while the menu stays drawn; whatever it opens over the menu must put the screen back.
#include "platform/toolkit/menu.h"

#include <algorithm>

#include "platform/toolkit/glyphs.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window.h"

namespace toolkit {
namespace {

// Lays out a titled box of entries, draws it and turns key and mouse codes into choices. Run saves
// the cells under the box through a Window, then each pass moves the bar or picks a target entry,
// passes a target to Choose, and redraws unless the menu closes. The geometry is worked out again
// at each draw from the title, entries and place, so these must stay unchanged while Run is
// active: the saved rectangle is fixed at its start.
constexpr int kScreenRows = 25;
constexpr int kUp = keys::Extended(keys::kScanUp);
constexpr int kDown = keys::Extended(keys::kScanDown);
constexpr int kHome = keys::Extended(keys::kScanHome);
constexpr int kEnd = keys::Extended(keys::kScanEnd);

bool IsDivider(const std::string& text) { return text == "=" || text == "-"; }

// The first capital is the hot letter, so "eXit" gives 1 and a text without capitals gives -1. The
// spelling of an entry thus decides its key.
int HotLetter(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') return static_cast<int>(i);
  }
  return -1;
}

int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// Hides the cursor while the menu is up and gives the caller its own shape back.
class CursorHidden {
 public:
  // The shape is read in the initialiser list, before the body hides the cursor; read later, it
  // would be the hidden shape that gets restored.
  explicit CursorHidden(platform::Pc& pc) : pc_(pc), shape_(pc.CursorShape()) { HideCursor(pc); }
  ~CursorHidden() { pc_.SetCursorShape(shape_.first, shape_.second); }

 private:
  platform::Pc& pc_;
  std::pair<uint8_t, uint8_t> shape_;
};

}  // namespace

Menu::Menu(std::string title) : title_(std::move(title)) {}

void Menu::AddEntry(const std::string& text, bool selectable, int code) {
  // A divider is never choosable, whatever the caller passes. Entries that cannot be chosen also
  // get no hot letter, which is what keeps EntryWithLetter from finding them.
  const bool choosable = selectable && !IsDivider(text);
  entries_.push_back({text, choosable, code, choosable ? HotLetter(text) : -1});
}

// An entry needs two columns on each side, for the marker and a space; the title needs one space
// on each side. Title "File" and entry "Save" give max(6, 8) = 8.
int Menu::Width() const {
  int width = static_cast<int>(title_.size()) + 2;
  for (const Entry& entry : entries_) {
    if (!IsDivider(entry.text)) width = std::max(width, static_cast<int>(entry.text.size()) + 4);
  }
  return width;
}

// The 2 counts the borders. On 80 columns a width of 8 gives left (80 - 8 - 2) / 2 + 1 = 36 and
// right 45, leaving 35 free columns on each side.
int Menu::BoxLeft(const platform::Pc& pc) const {
  return left_ > 0 ? left_ : (pc.Columns() - Width() - 2) / 2 + 1;
}
int Menu::BoxTop() const {
  return top_ > 0 ? top_ : (kScreenRows - static_cast<int>(entries_.size()) - 2) / 2 + 1;
}
int Menu::BoxRight(const platform::Pc& pc) const { return BoxLeft(pc) + Width() + 1; }
int Menu::BoxBottom() const { return BoxTop() + static_cast<int>(entries_.size()) + 1; }

void Menu::DrawEntry(platform::Pc& pc, int index, bool selected) const {
  const Entry& entry = entries_[static_cast<size_t>(index)];
  const int left = BoxLeft(pc), right = BoxRight(pc), row = BoxTop() + 1 + index;
  if (IsDivider(entry.text)) {
    const bool dbl = entry.text == "=";
    const glyphs::BoxChars& lines = dbl ? glyphs::kDoubleBox : glyphs::kSingleBox;
    // A divider spans the border columns too, so that its ends become tees joined to the box's
    // single vertical lines.
    std::string line(static_cast<size_t>(right - left + 1), static_cast<char>(lines.horizontal));
    line.front() = static_cast<char>(dbl ? glyphs::kDoubleTeeLeft : glyphs::kSingleTeeLeft);
    line.back() = static_cast<char>(dbl ? glyphs::kDoubleTeeRight : glyphs::kSingleTeeRight);
    WriteString(pc, left, row, colours_.box_fg, colours_.box_bg, line);
    return;
  }
  uint8_t fg = entry.selectable ? colours_.text_fg : colours_.disabled_fg;
  uint8_t bg = entry.selectable ? colours_.text_bg : colours_.disabled_bg;
  if (selected) {
    fg = colours_.bar_fg;
    bg = colours_.bar_bg;
  }
  const int width = Width();
  std::string line(static_cast<size_t>(width), ' ');
  line.replace(2, entry.text.size(), entry.text);
  if (selected) {
    line.front() = static_cast<char>(marker_left_);
    line.back() = static_cast<char>(marker_right_);
  }
  WriteString(pc, left + 1, row, fg, bg, line);
  if (entry.hot >= 0) {
    // The line starts at left + 1 and the text two columns further on. With left 36, the X of
    // "eXit" (hot 1) is at column 40. It is written after the line, which would otherwise cover
    // its colour.
    WriteString(pc, left + 3 + entry.hot, row, colours_.hot_fg, selected ? bg : colours_.hot_bg,
                std::string(1, entry.text[static_cast<size_t>(entry.hot)]));
  }
}

void Menu::Draw(platform::Pc& pc, int selected) const {
  DrawBox(pc, BoxLeft(pc), BoxTop(), BoxRight(pc), BoxBottom(), Border::Single,
          Colour(colours_.box_fg, colours_.box_bg));
  WriteCentred(pc, BoxTop(), BoxLeft(pc), BoxRight(pc), colours_.box_fg, colours_.box_bg,
               " " + title_ + " ");
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) DrawEntry(pc, i, i == selected);
}

int Menu::Step(int from, int direction) const {
  const int count = static_cast<int>(entries_.size());
  for (int n = 1; n <= count; ++n) {
    // Adding count before the second % is needed because C++ keeps the sign: with 3 entries, from
    // 0 going back, -1 % 3 is -1, then 2. The loop runs up to count steps, so a lone selectable
    // entry finds itself again, and an empty menu gives -1.
    const int i = ((from + direction * n) % count + count) % count;
    if (entries_[static_cast<size_t>(i)].selectable) return i;
  }
  return -1;
}

int Menu::EntryWithLetter(int key) const {
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const Entry& entry = entries_[static_cast<size_t>(i)];
    // Letters match in either case, and the first entry wins when two share a hot letter.
    if (entry.hot >= 0 && UpperKey(key) == entry.text[static_cast<size_t>(entry.hot)]) return i;
  }
  return -1;
}

int Menu::EntryAtRow(const platform::Pc& pc, int column, int row) const {
  // The border columns do not count as part of an entry. The index returned may be a divider or a
  // disabled entry; Run checks that.
  if (column <= BoxLeft(pc) || column >= BoxRight(pc)) return -1;
  const int index = row - BoxTop() - 1;
  return index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
}

bool Menu::Choose(platform::Pc& pc, int index, int* chosen) {
  // The bar is drawn on the entry before the dispatch runs, so a letter or a click shows its
  // choice. The code is stored first as well, so Run still returns it if the menu stays open and
  // is left later with Esc.
  Draw(pc, index);
  *chosen = entries_[static_cast<size_t>(index)].code;
  if (!dispatch_) return true;
  const FollowUp next = dispatch_(*chosen);
  Draw(pc, index);
  return next == FollowUp::Close;
}

int Menu::Run(platform::Pc& pc) {
  // Declared before the window, so destroyed after it: the cells come back first, then the
  // cursor's shape.
  CursorHidden cursor(pc);
  Window box(pc, BoxLeft(pc), BoxTop(), BoxRight(pc), BoxBottom(), Border::Single, colours_.box_fg,
             colours_.box_bg);
  // Starting at -1 makes entry 0 the first candidate. The result is -1 when nothing can be chosen;
  // Up, Down and Enter then do nothing.
  int selected = Step(-1, 1);
  int chosen = 0;
  Draw(pc, selected);
  for (;;) {
    const int key = ReadKey(pc);
    int target = -1;
    switch (key) {
      case keys::kEsc:
      case kMouseRight:
        return chosen;
      case kUp:
        selected = selected < 0 ? -1 : Step(selected, -1);
        break;
      case kDown:
        selected = selected < 0 ? -1 : Step(selected, 1);
        break;
      case kHome:
        selected = Step(-1, 1);
        break;
      case kEnd:
        // One step back from 0 wraps to the last entry, so the search runs upwards from the end.
        selected = Step(0, -1);
        break;
      case keys::kEnter:
        target = selected;
        break;
      case kMouseLeft: {
        const MousePlace place = LastMousePlace();
        const bool inside = place.column >= BoxLeft(pc) && place.column <= BoxRight(pc) &&
                            place.row >= BoxTop() && place.row <= BoxBottom();
        if (!inside) return chosen;
        const int index = EntryAtRow(pc, place.column, place.row);
        // A click on the border, a divider or a disabled entry leaves target at -1, and the menu
        // stays open.
        if (index >= 0 && entries_[static_cast<size_t>(index)].selectable) target = index;
        break;
      }
      default:
        target = EntryWithLetter(key);
        break;
    }
    if (target >= 0) {
      selected = target;
      if (Choose(pc, target, &chosen)) return chosen;
    }
    Draw(pc, selected);
  }
}

}  // namespace toolkit
