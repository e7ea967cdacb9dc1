// The backend for real use: shows the emulated screen in the user's terminal and turns
// what the terminal sends into PC keys. Nothing touches the terminal before the first
// screen worth showing or the first wait for input, so a program that ends at once
// leaves no trace.
#pragma once

#include <termios.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/backend.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_renderer.h"

namespace platform {

class TerminalBackend : public Backend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const ScreenImage& screen) override;
  void WaitInput(int timeout_ms, std::vector<InputEvent>& out) override;
  void Bell() override;
  uint8_t HardwareLocks() override;
  DateTime Now() override;
  bool ColourDisplay() override;
  uint32_t LargestFreeBlock() override { return kLargestFreeBlock; }
  long long MonotonicMs() override;
  bool PrinterReady() override;
  bool SubmitPrintJob(const PrintJob& job) override;
  void WantMouse(bool on) override;
  void FatalReason(const std::string& text) override { fatal_reason_ = text; }
  void End(const ScreenImage& screen, bool fatal, int message_row) override;
  bool HangupPending() override;

  // Puts the terminal back as it was (modes, screen, cursor, termios); safe to repeat.
  void Restore();

  // Whether fd (standard error, say) writes to the terminal that shows the program.
  bool ShowsOn(int fd) const;

  // The line a fatal end leaves on standard error: the lowest non-blank row at or above
  // message_row (0-based), without trailing blanks, as UTF-8; "" when all are blank.
  static std::string MessageLine(const ScreenImage& screen, int message_row);

 private:
  static constexpr uint32_t kLargestFreeBlock = 640 * 1024;

  void Start();
  void HoldFatalMessage();
  void ChooseTerminal();
  void LoadCapabilities();
  void EnterRawMode();
  void GiveTerminalBack();
  void Suspend();
  void TakeTerminalBack();
  void InstallSignals();
  void RemoveSignals();
  void Resize();
  bool TakeSignals(std::vector<InputEvent>& out);
  void TakeResize();
  void ReadInput(std::vector<InputEvent>& out);
  // Whether a look at the input without waiting can be answered without asking the
  // terminal: it was found empty a moment ago.
  bool SeenEmptyJustNow(long long now_ms) const;
  // Whether the lock state comes from the keyboard driver (the Linux console), and
  // whether it changed since the program last looked.
  bool WatchingLocks() const { return !locks_unsupported_ && locks_read_ms_ >= 0; }
  bool LocksChanged();
  std::string LeaveSequence() const;
  void Write(const std::string& bytes);
  void Show(const ScreenImage& screen);
  static long long CoarseMs();
  static long long PreciseMs();  // waits and key timing
  static long long PreciseUs();
  bool SameAsShown(const ScreenImage& screen) const;
  std::string MouseModes(bool on) const;

  bool started_ = false, restored_ = false, hung_up_ = false;
  std::string fatal_reason_;  // in the PC's code page; "": the screen's row is the reason
  int in_fd_ = 0, out_fd_ = 1, own_fd_ = -1;
  termios saved_termios_{};
  bool termios_saved_ = false;
  bool mouse_wanted_ = false;
  bool resize_event_pending_ = false;
  bool locks_unsupported_ = false;
  uint8_t locks_ = 0;
  long long locks_read_ms_ = -1;
  std::string enter_sequence_;  // written at the start and when the program continues
  std::string leave_screen_;    // rmcup, or a clear where there is no alternate screen
  std::unique_ptr<terminal::ScreenRenderer> renderer_;
  terminal::KeyDecoder decoder_;
  std::array<uint8_t, 4000> last_cells_{};
  ScreenImage last_image_{};
  bool have_image_ = false;
  long long clock_tick_ = -1, clock_ms_ = 0;  // MonotonicMs: coarse tick, precise time
  // When a look at the input last found it empty (a poll found nothing, or a read took
  // all there was); -1: input may be waiting.
  long long empty_look_us_ = -1;
  bool read_drained_ = false;  // the last read did not fill its buffer
  time_t local_second_ = -1;   // the second that local_ holds
  tm local_{};
};

}  // namespace platform
