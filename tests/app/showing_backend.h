// The headless backend that also keeps the last screen it was shown. A program that
// waits for a key shows its screen first, so after the script runs out this is what the
// user saw at that moment, even once windows have been unwound.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/pc/cp437.h"

namespace app_test {

class ShowingBackend : public platform::HeadlessBackend {
 public:
  void Present(const platform::ScreenImage& screen) override {
    Keep(screen);
    HeadlessBackend::Present(screen);
  }
  // The program's last screen comes with its end.
  void End(const platform::ScreenImage& screen, bool fatal, int message_row) override {
    Keep(screen);
    HeadlessBackend::End(screen, fatal, message_row);
  }
  // Runs once, the first time the program asks for input: after start-up has loaded the
  // file, so a fault set here hits the save and not the load.
  void OnFirstInput(std::function<void()> action) { on_first_input_ = std::move(action); }
  void WaitInput(int timeout_ms, std::vector<platform::InputEvent>& out) override {
    if (on_first_input_) {
      auto action = std::move(on_first_input_);
      on_first_input_ = nullptr;
      action();
    }
    HeadlessBackend::WaitInput(timeout_ms, out);
  }
  // 0-based row and column, as the platform's inspection helpers take them.
  std::string ShownRow(int row) const {
    std::string text;
    for (int column = 0; column < row_bytes_ / 2; ++column)
      text += static_cast<char>(Cell(column, row)[0]);
    return text;
  }
  uint8_t ShownAttr(int column, int row) const { return Cell(column, row)[1]; }
  // The row as a UTF-8 terminal showed it: the glyphs, and each cell's own character
  // (the overlay plane) where it had one; and the attribute each cell was drawn in.
  std::string ShownText(int row, int first = 0, int count = 80) const {
    std::string text;
    for (int column = first; column < std::min(first + count, row_bytes_ / 2); ++column) {
      uint8_t attr = 0;
      const char32_t own = OwnAt(column, row, &attr);
      if (own != 0) {
        platform::AppendUtf8(text, own);
      } else {
        platform::AppendGlyph(text, Cell(column, row)[0]);
      }
    }
    return text;
  }
  uint8_t ShownTextAttr(int column, int row) const {
    uint8_t attr = ShownAttr(column, row);
    OwnAt(column, row, &attr);
    return attr;
  }
  bool AnythingShown() const { return !shown_.empty(); }

 private:
  void Keep(const platform::ScreenImage& screen) {
    row_bytes_ = screen.row_bytes;
    shown_.assign(screen.cells, screen.cells + platform::ScreenImage::kRows * screen.row_bytes);
    own_.assign(platform::ScreenImage::kRows * platform::ScreenImage::kColumns, {});
    if (screen.own != nullptr) std::copy(screen.own, screen.own + own_.size(), own_.begin());
  }
  char32_t OwnAt(int column, int row, uint8_t* attr) const {
    if (shown_.empty()) return 0;
    platform::ScreenImage image;
    image.cells = shown_.data();
    image.row_bytes = row_bytes_;
    image.own = own_.data();
    return image.OwnCharacter(row, column, attr);
  }
  const uint8_t* Cell(int column, int row) const {
    static const uint8_t blank[2] = {' ', 0x07};
    if (shown_.empty()) return blank;
    return &shown_[static_cast<size_t>(row * row_bytes_ + column * 2)];
  }
  std::function<void()> on_first_input_;
  std::vector<uint8_t> shown_;
  std::vector<platform::OwnCell> own_;
  int row_bytes_ = 160;
};

}  // namespace app_test
