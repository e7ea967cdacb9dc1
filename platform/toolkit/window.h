// Bordered windows that keep what lies under them, and the message box that waits for a
// key. Windows only ever draw inside the screen, so any corners are safe to pass.
//
// Columns and rows are 1-based and the corners are inclusive: the border lies on the
// corner cells, the inside starts one cell in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/toolkit/glyphs.h"

namespace toolkit {

enum class Border : uint8_t { None, Single, Double };

// The six characters of a border (blanks for none).
glyphs::BoxChars CharsOf(Border border);

// Draws a box outline (and nothing inside it) in one attribute.
void DrawBox(platform::Pc& pc, int left, int top, int right, int bottom, Border border,
             uint8_t attr);

// A window open from construction until Close (or destruction): opening saves the cells
// it covers and draws the border with a blank inside; closing puts the cells back.
class Window {
 public:
  Window(platform::Pc& pc, int left, int top, int right, int bottom, Border border,
         uint8_t foreground, uint8_t background);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Close();
  bool IsOpen() const { return open_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }

 private:
  platform::Pc& pc_;
  int left_, top_, right_, bottom_;
  // The clipped area actually saved (0-based, inclusive).
  int save_left_, save_top_, save_right_, save_bottom_;
  std::vector<uint8_t> saved_;                // character and attribute per cell, row by row
  std::vector<platform::OwnCell> saved_own_;  // and each cell's own character
  bool open_ = false;
};

// Shows text in a single-line box whose top-left corner is (left, top), one row high and
// as wide as the text; waits for any key, which is consumed; then removes the box.
// Returns the key as ReadKey gave it.
int MessageBox(platform::Pc& pc, int left, int top, const std::string& text, uint8_t foreground,
               uint8_t background);
// The same, centred across the screen on the given row (the text's row); a text too wide
// for the screen is cut.
int MessageBoxCentred(platform::Pc& pc, int row, const std::string& text, uint8_t foreground,
                      uint8_t background);

}  // namespace toolkit
