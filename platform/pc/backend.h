// The narrow interface between the emulated PC and what shows it: a real terminal or a
// test script. Everything the BIOS, DOS and toolkit do is common code above this line;
// a backend only shows the video page, delivers decoded input and supplies the facts
// that differ between real use and tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/file_layer.h"

namespace platform {

// One key as the BIOS keyboard buffer holds it.
struct BiosKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool operator==(const BiosKey&) const = default;
};

// Mouse buttons as the toolkit reports them.
enum class MouseButton : uint8_t { Left, Right };

// A decoded input event.
struct InputEvent {
  enum class Kind : uint8_t {
    Key,               // key holds the BIOS pair
    Mouse,             // a button press at (column, row), 0-based screen cell
    ScrollLockToggle,  // the emulated Scroll Lock key (F12 in a terminal)
    Resize,            // the terminal changed size: everything is shown anew
    Hangup,            // SIGHUP / SIGTERM / SIGQUIT / SIGINT: the program must end
    PasteBegin,        // bracketed paste starts; the pasted text follows as Key events
    PasteEnd,
  };
  Kind kind = Kind::Key;
  BiosKey key{};
  // A typed character that code page 437 lacks: the key is the placeholder byte FEh and
  // this is the character (a Unicode scalar); 0 for every other key.
  char32_t character = 0;
  MouseButton button = MouseButton::Left;
  uint8_t column = 0;
  uint8_t row = 0;
};

struct DateTime {
  uint16_t year = 2000;
  uint8_t month = 1;    // 1-12
  uint8_t day = 1;      // 1-31
  uint8_t weekday = 6;  // 0 = Sunday
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredths = 0;
};

// A cell's own character, in the overlay plane beside the video page: the character a
// cell holding the placeholder byte stands for, shown as itself where the terminal can.
// It holds only while the cell keeps the byte and attribute it had when the character
// was put there; anything written over the cell takes it away.
struct OwnCell {
  char32_t character = 0;  // 0: none
  uint8_t attr = 0;        // the colours the character is shown in
  uint8_t byte = 0;        // the cell as it was when the character was put there
  uint8_t cell_attr = 0;
  uint8_t unused = 0;
  bool operator==(const OwnCell&) const = default;
};

// What the screen shows: the 80 x 25 page of character and attribute bytes and the
// BIOS cursor. In the 40-column modes only the left 40 cells of each row are used.
struct ScreenImage {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr uint32_t kAllRows = (1u << kRows) - 1;
  const uint8_t* cells = nullptr;  // kRows * row_bytes bytes: character, attribute
  // kRows * kColumns cells of the overlay plane (row * kColumns + column); may be null.
  const OwnCell* own = nullptr;
  // Bit r set: row r of own may hold a character. The rows whose bit is clear hold none, so
  // a plane without characters costs its readers nothing.
  uint32_t own_rows = kAllRows;
  int row_bytes = 160;  // 160, or 80 in the 40-column modes
  int columns = 80;     // 80 or 40
  uint8_t mode = 3;     // 3 colour, 7 monochrome (0-2 also possible)
  uint8_t cursor_row = 0;
  uint8_t cursor_column = 0;
  uint8_t cursor_start = 6;  // scan lines; bit 5 of the start hides the cursor
  uint8_t cursor_end = 7;

  // The own character of a 0-based cell and its colours, when the cell still holds it.
  char32_t OwnCharacter(int row, int column, uint8_t* attr) const {
    if (own == nullptr) return 0;
    const OwnCell& o = own[row * kColumns + column];
    const uint8_t* cell = cells + row * row_bytes + column * 2;
    if (o.character == 0 || o.byte != cell[0] || o.cell_attr != cell[1]) return 0;
    *attr = o.attr;
    return o.character;
  }
};

// One print job: the printer's bytes, code page 437, and the characters beyond the
// code page among them: at each of those offsets the byte is the placeholder FEh, and a
// printer that takes UTF-8 (the spooler) is given the character.
struct PrintJob {
  std::vector<uint8_t> bytes;
  std::vector<std::pair<size_t, std::string>> own;  // offset, the character in UTF-8
  bool empty() const { return bytes.empty(); }
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen: only what changed since the last call needs to go out.
  virtual void Present(const ScreenImage& screen) = 0;

  // Waits for input for at most timeout_ms (0: only what is there already; negative:
  // until input arrives) and appends the decoded events to out. Returns at once when
  // events are already pending.
  virtual void WaitInput(int timeout_ms, std::vector<InputEvent>& out) = 0;

  virtual void Bell() = 0;

  // Caps Lock (40h) and Num Lock (20h) as the real keyboard reports them, else 0.
  virtual uint8_t HardwareLocks() = 0;

  virtual DateTime Now() = 0;

  // True when the display can show colour (BIOS mode 3), false for monochrome (mode 7).
  virtual bool ColourDisplay() = 0;

  // The size of the largest free memory block, in bytes.
  virtual uint32_t LargestFreeBlock() = 0;

  // The printer: whether it is ready, and the hand-over of one finished job.
  // SubmitPrintJob returns false when the job could not be handed to the system.
  virtual bool PrinterReady() = 0;
  virtual bool SubmitPrintJob(const PrintJob& job) = 0;

  // A hang-up has come that the next wait for input will deliver: a print job under way
  // is cancelled, and a wait of the printer's ends, so the program can save and end.
  virtual bool HangupPending() { return false; }

  // A steady clock in milliseconds, for the flush interval; a test backend may fake it.
  virtual long long MonotonicMs();

  // Sleeps for the delay service (a test backend may only count the time).
  virtual void Sleep(unsigned milliseconds);

  // The user's home directory ($HOME); "" when it is not set.
  virtual std::string HomeDirectory();

  // Where per-user state lives ($XDG_STATE_HOME, else ~/.local/state); "" when unknown.
  virtual std::string StateDirectory();

  // The system calls under the file services: the system's own unless a test backend
  // puts in others.
  virtual FileLayer& Files() { return SystemFiles(); }

  // Whether mouse presses should be reported; off unless the toolkit asks.
  virtual void WantMouse(bool /*on*/) {}

  // The whole reason of a fatal end, given before End: what goes to standard error in
  // place of the screen's row, which may hold only its first 80 columns, or none of it
  // when the reason is shown in a box.
  virtual void FatalReason(const std::string& /*text*/) {}

  // The program ends: leave the terminal as it was. When fatal, the lowest non-blank
  // row of the screen is the reason (unless FatalReason gave it): it stays shown until a key is
  // pressed (or for ten seconds) and then goes to standard error. Only then is the last screen
  // presented first; otherwise it comes with the end alone, since the terminal's own screen comes
  // back.
  virtual void End(const ScreenImage& screen, bool fatal, int message_row) = 0;
};

}  // namespace platform
