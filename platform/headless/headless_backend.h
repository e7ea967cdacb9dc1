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

#include "platform/headless/faulty_files.h"
#include "platform/pc/backend.h"
#include "platform/pc/pc.h"

namespace platform {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The BIOS pair of a named key: "a", "^K", "Enter", "Esc", "Tab", "Backspace", "F1".."F10",
// "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "Ctrl-Left", "Ctrl-Right", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp", "Ctrl-PgDn",
// "Alt-E", "Alt-X" (any Alt-letter). Also "Space", "Shift-Tab", "Ctrl-Enter",
// "Ctrl-Break" (00/00), "F11", "F12", "Shift-F1".., "Ctrl-F1".., "Alt-F1".., "Alt-1"..
// "Alt-0", "Ctrl-Up", "Ctrl-Down" and "^@" .. "^_". Throws std::invalid_argument for an
// unknown name.
// The key that types one byte: its US-keyboard scan code; Enter for CR and LF; a byte
// of 80h and above with scan code 0, as typed on the numeric pad.
BiosKey KeyForByte(uint8_t byte);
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
  void ScrollLockKey();                                 // the emulated Scroll Lock key
  void Hangup();
  // Text delivered as one bracketed paste (all its keys at once), as the terminal
  // delivers one: a line end (CR, LF or CR LF) is one Enter, TAB is Tab, other control
  // bytes are dropped.
  void Paste(const std::string& text);
  // UTF-8 text typed, or pasted, as a terminal delivers it: a character the code page
  // lacks is the placeholder byte carrying the character.
  void TypeUtf8(const std::string& text);
  void PasteUtf8(const std::string& text);
  // The next script item is delivered only once the program waits for a key (a run
  // of empty key tests), so everything before it has been drawn.
  void WaitIdle();
  // The steady clock moves on by this much before the next script item is delivered: the
  // user paused. Only a wait that sleeps passes the time (a poll takes none), and one with a
  // deadline inside the pause wakes at that deadline without input.
  void Pause(unsigned milliseconds);
  size_t PendingScript() const { return script_.size(); }
  // A key of scripted text and the character (or byte) it came from.
  struct TextKey {
    InputEvent event;
    char32_t source;
  };

  // ---- Facts the test sets (the display kind before the Pc is made).
  void SetNow(const DateTime& now) { now_ = now; }
  // Each time the program waits for a key with an empty script... the clock advances
  // by this many seconds instead of failing, up to the given number of waits.
  void AdvanceClockWhenIdle(int seconds, int times);
  void SetHardwareLocks(uint8_t flags) { locks_ = flags; }
  void SetColour(bool colour) { colour_ = colour; }
  void SetLargestFreeBlock(uint32_t bytes) { free_block_ = bytes; }
  void SetPrinterReady(bool ready) { printer_ready_ = ready; }
  void SetPrintJobsFail(bool fail) { jobs_fail_ = fail; }
  // The home directory the platform reports; none unless set, so tests never write
  // to the real one.
  void SetHomeDirectory(const std::string& path) { home_ = path; }
  // The state directory the platform reports; below the home directory unless set.
  void SetStateDirectory(const std::string& path) { state_ = path; }
  // The file layer's injected failures and its log of syncs, renames and reservations.
  FileFaults& faults() { return files_.faults; }
  const std::vector<std::string>& FileLog() const { return files_.log; }

  // ---- What the program did.
  const std::vector<uint8_t>& PrinterOutput() const { return printed_; }
  // The same jobs as the spooler is given them: UTF-8, own characters and all.
  const std::vector<uint8_t>& PrinterOutputAsUtf8() const { return printed_utf8_; }
  int PrintJobs() const { return jobs_; }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  bool Ended() const { return ended_; }
  bool EndedFatal() const { return ended_fatal_; }
  const std::string& FatalReasonGiven() const { return fatal_reason_; }
  int IdleWaits() const { return idle_waits_; }
  // Backend calls that asked for input without waiting (the first test of a run).
  int Polls() const { return polls_; }
  // Time spent in the delay service; the headless clock only counts it.
  long long SleptMs() const { return slept_ms_; }
  bool MouseWanted() const { return mouse_wanted_; }

  // ---- Backend.
  void Present(const ScreenImage& screen) override;
  void WaitInput(int timeout_ms, std::vector<InputEvent>& out) override;
  void Bell() override { ++bells_; }
  uint8_t HardwareLocks() override { return locks_; }
  DateTime Now() override { return now_; }
  bool ColourDisplay() override { return colour_; }
  uint32_t LargestFreeBlock() override { return free_block_; }
  bool PrinterReady() override { return printer_ready_; }
  bool SubmitPrintJob(const PrintJob& job) override;
  void FatalReason(const std::string& text) override { fatal_reason_ = text; }
  void End(const ScreenImage& screen, bool fatal, int message_row) override;
  // A fake steady clock: it moves only with Sleep, so runs are repeatable.
  long long MonotonicMs() override { return monotonic_ms_; }
  void Sleep(unsigned milliseconds) override;
  void WantMouse(bool on) override { mouse_wanted_ = on; }
  std::string HomeDirectory() override { return home_; }
  // The one the test set, or under its home directory, so nothing reaches the real one.
  std::string StateDirectory() override {
    if (!state_.empty()) return state_;
    return home_.empty() ? "" : home_ + "/.local/state";
  }
  FileLayer& Files() override { return files_; }

 protected:
  // One event of the script as it stands (a paste's begin or end, a hang-up, a key).
  void PushEvent(const InputEvent& event);

 private:
  struct Item {
    enum class Kind { Event, WaitIdle, Pause } kind = Kind::Event;
    InputEvent event;
    unsigned pause_ms = 0;
  };
  void Deliver(std::vector<InputEvent>& out);
  void PasteKeys(const std::vector<TextKey>& keys);
  void IdleWithEmptyScript();
  std::deque<Item> script_;
  DateTime now_{2026, 12, 23, 3, 14, 30, 0, 0};
  int advance_seconds_ = 0, advance_times_ = 0;
  uint8_t locks_ = 0;
  bool colour_ = true;
  uint32_t free_block_ = 640 * 1024;
  bool printer_ready_ = true;
  bool jobs_fail_ = false;
  std::vector<uint8_t> printed_;
  std::vector<uint8_t> printed_utf8_;
  int jobs_ = 0, bells_ = 0, presents_ = 0, idle_waits_ = 0, polls_ = 0;
  long long monotonic_ms_ = 0, slept_ms_ = 0;
  static constexpr long long kSleepingCountsAsWaitingMs = 60'000;
  long long slept_with_empty_script_ms_ = 0;
  bool mouse_wanted_ = false;
  std::string home_;
  std::string state_;
  FaultyFiles files_;
  bool ended_ = false, ended_fatal_ = false;
  std::string fatal_reason_;
  ScreenImage last_screen_{};
};

// Screen inspection over the emulated PC (0-based cells).
std::string RowText(const Pc& pc, int row);  // all 80 (or 40) characters
std::string RectText(const Pc& pc, int left, int top, int right,
                     int bottom);  // rows joined by '\n'
uint8_t AttrAt(const Pc& pc, int column, int row);
// A row as a UTF-8 terminal shows it: each cell's glyph, or its own character (the
// overlay plane) where it has one; and the attribute it is shown in.
std::string ShownRow(const Pc& pc, int row);
uint8_t ShownAttrAt(const Pc& pc, int column, int row);
std::string ScreenDump(const Pc& pc, bool with_attributes = false);
std::string ScreenDump(const ScreenImage& screen, bool with_attributes = false);

}  // namespace platform
