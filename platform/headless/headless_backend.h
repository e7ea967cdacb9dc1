// The headless backend: the emulated PC for tests, in process. Keys come from a
// script, the screen is inspected by the test, and the clock, the printer, the memory
// figure, the display kind and the lock keys are set by the test.
//
// When the script is used up and the program waits for a key, WaitInput throws
// ScriptExhausted with a dump of the screen, so a test never hangs.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pc.h"

namespace platform {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The BIOS pair of a named key: "a", "^K", "Enter", "Esc", "Tab", "Backspace", "F1".."F10",
// "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "Ctrl-Left", "Ctrl-Right", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp", "Ctrl-PgDn",
// "Alt-E", "Alt-X" (any Alt-letter). Throws std::invalid_argument for an unknown name.
BiosKey NamedKey(const std::string& name);

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // ---- The script.
  void Push(BiosKey key);
  void Type(const std::string& text);  // each byte as the key that types it
  // Space-separated key names, e.g. Keys("^K B Down F10"): a name of one character
  // is that character; see NamedKey.
  void Keys(const std::string& names);
  void Mouse(MouseButton button, int column, int row);  // 0-based cell
  void ScrollLockKey();  // the emulated Scroll Lock key
  void Hangup();
  // The next script item is delivered only once the program waits for a key (a run
  // of empty key tests), so everything before it has been drawn.
  void WaitIdle();
  size_t PendingScript() const { return script_.size(); }

  // ---- Facts the test sets.
  void SetNow(const DateTime& now) { now_ = now; }
  // Each time the program waits for a key with an empty script... the clock advances
  // by this many seconds instead of failing, up to the given number of waits.
  void AdvanceClockWhenIdle(int seconds, int times);
  void SetHardwareLocks(uint8_t flags) { locks_ = flags; }
  void SetColour(bool colour) { colour_ = colour; }
  void SetLargestFreeBlock(uint32_t bytes) { free_block_ = bytes; }
  void SetPrinterReady(bool ready) { printer_ready_ = ready; }
  void SetPrintJobsFail(bool fail) { jobs_fail_ = fail; }

  // ---- What the program did.
  const std::vector<uint8_t>& PrinterOutput() const { return printed_; }
  int PrintJobs() const { return jobs_; }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  bool Ended() const { return ended_; }
  bool EndedFatal() const { return ended_fatal_; }
  int IdleWaits() const { return idle_waits_; }

  // ---- Backend.
  void Present(const ScreenImage& screen) override;
  void WaitInput(int timeout_ms, std::vector<InputEvent>& out) override;
  void Bell() override { ++bells_; }
  uint8_t HardwareLocks() override { return locks_; }
  DateTime Now() override { return now_; }
  bool ColourDisplay() override { return colour_; }
  uint32_t LargestFreeBlock() override { return free_block_; }
  bool PrinterReady() override { return printer_ready_; }
  bool SubmitPrintJob(const std::vector<uint8_t>& bytes) override;
  void End(const ScreenImage& screen, bool fatal, int message_row) override;

 private:
  struct Item {
    enum class Kind { Event, WaitIdle } kind = Kind::Event;
    InputEvent event;
  };
  std::deque<Item> script_;
  DateTime now_{2026, 12, 23, 3, 14, 30, 0, 0};
  int advance_seconds_ = 0, advance_times_ = 0;
  uint8_t locks_ = 0;
  bool colour_ = true;
  uint32_t free_block_ = 640 * 1024;
  bool printer_ready_ = true;
  bool jobs_fail_ = false;
  std::vector<uint8_t> printed_;
  int jobs_ = 0, bells_ = 0, presents_ = 0, idle_waits_ = 0;
  bool ended_ = false, ended_fatal_ = false;
  ScreenImage last_screen_{};
};

// Screen inspection over the emulated PC (0-based cells).
std::string RowText(const Pc& pc, int row);  // all 80 (or 40) characters
std::string RectText(const Pc& pc, int left, int top, int right, int bottom);  // rows joined by '\n'
uint8_t AttrAt(const Pc& pc, int column, int row);
std::string ScreenDump(const Pc& pc, bool with_attributes = false);

}  // namespace platform
