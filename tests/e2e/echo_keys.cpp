// A tiny program for the end-to-end tests of the terminal: it shows the BIOS pair of
// every key it reads, the Scroll Lock state and mouse presses, and a framed box, until
// F10. "fatal" ends at once with a message on the last row and exit code 1; "quiet"
// ends at once without showing anything.
#include <cstdio>
#include <deque>
#include <string>

#include "platform/pc/pc.h"
#include "platform/terminal/run_program.h"

namespace {

constexpr platform::BiosKey kF10{0, 0x44};

void Write(platform::Pc& pc, int row, const std::string& text, uint8_t attr = 0x07) {
  for (int column = 0; column < 80; ++column) {
    uint8_t ch = column < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[column]) : ' ';
    pc.PutCell(column, row, ch, attr);
  }
}

std::string Pair(platform::BiosKey key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", key.ascii, key.scan);
  return text;
}

int EchoKeys(platform::Pc& pc, const std::string& mode) {
  if (mode == "quiet") return 0;
  if (mode == "fatal") {
    Write(pc, 24, "Fatal: disk \x82 full");
    return 1;
  }
  Write(pc, 0, "echo_keys ready");
  Write(pc, 5, "\xc9\xcd\xcd\xcd\xcd\xbb", 0x1E);
  Write(pc, 6, "\xba hi \xba", 0x1E);
  Write(pc, 7, "\xc8\xcd\xcd\xcd\xcd\xbc", 0x1E);
  pc.WantMouse(true);
  std::deque<std::string> recent;
  pc.SetCursorPosition(1, 0);
  for (int count = 1;; ++count) {
    // Polls the way the programs do; only the key tests sleep.
    int shown_scroll = -1;
    while (!pc.KeyWaiting()) {
      int scroll = (pc.ShiftState() & platform::kScrollLock) ? 1 : 0;
      if (scroll != shown_scroll) {
        Write(pc, 2, std::string("scroll: ") + (scroll ? "on" : "off"));
        shown_scroll = scroll;
      }
      platform::InputEvent mouse;
      if (pc.TakeMouse(&mouse)) {
        Write(pc, 8,
              std::string("mouse: ") + (mouse.button == platform::MouseButton::Left ? "L " : "R ") +
                  std::to_string(mouse.column) + "," + std::to_string(mouse.row));
      }
    }
    platform::BiosKey key = pc.ReadKey();
    if (key == kF10) return 0;
    recent.push_back(Pair(key));
    if (recent.size() > 12) recent.pop_front();
    std::string keys = "keys:";
    for (const std::string& pair : recent) keys += " " + pair;
    Write(pc, 1, "last #" + std::to_string(count) + ": " + Pair(key));
    Write(pc, 3, keys);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  return platform::RunOnTerminal([&](platform::Pc& pc) { return EchoKeys(pc, mode); });
}
