// The terminal's life cycle and output: lazy start, raw mode, the alternate screen,
// the screen drawn through the renderer, and everything put back at the end.
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/pc/cp437.h"
#include "platform/pc/print_encoding.h"
#include "platform/system/print_spooler.h"
#include "platform/system/signals.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminfo.h"

namespace platform {

namespace {

constexpr const char* kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
// Bracketed paste and meta-sends-escape (and the mouse reports) off, in one sequence.
constexpr const char* kModesOff = "\x1b[?2004;1036l";
constexpr const char* kModesOffWithMouse = "\x1b[?1006;1000;2004;1036l";
constexpr uint8_t kBlankAttribute = 0x07;
constexpr long long kLockReadIntervalMs = 50;
constexpr long long kFatalMessageMs = 10'000;  // how long a fatal message waits for a key

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// Glyphs need a UTF-8 locale; a user whose locale has another codeset still gets them.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool Pristine(const ScreenImage& screen) {
  for (int i = 0; i < ScreenImage::kRows * screen.row_bytes; i += 2) {
    if (screen.cells[i] != ' ' || screen.cells[i + 1] != kBlankAttribute) return false;
  }
  return screen.cursor_row == 0 && screen.cursor_column == 0;
}

}  // namespace

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() { Restore(); }

void TerminalBackend::ChooseTerminal() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return;
  own_fd_ = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (own_fd_ < 0) throw std::runtime_error("This program needs a terminal.");
  in_fd_ = out_fd_ = own_fd_;
}

void TerminalBackend::LoadCapabilities() {
  terminal::LoadTerminfo(isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO);
}

// The modes are saved once, at the start: they are what the terminal gets back at the
// end and whenever the program stops.
void TerminalBackend::EnterRawMode() {
  if (!termios_saved_ && tcgetattr(in_fd_, &saved_termios_) != 0) {
    throw std::runtime_error("This program needs a terminal.");
  }
  termios_saved_ = true;
  termios raw = saved_termios_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd_, TCSADRAIN, &raw);
}

void TerminalBackend::Start() {
  if (started_) return;
  ChooseTerminal();
  started_ = true;
  ChooseLocale();
  LoadCapabilities();
  int colours = NoColorRequested() ? 0 : terminal::TerminfoColours();
  terminal::TerminalCaps caps = terminal::CapsFromTerminfo(colours);
  renderer_ = std::make_unique<terminal::ScreenRenderer>(caps);
  terminal::AddTerminfoKeys(decoder_);
  EnterRawMode();
  InstallSignals();

  std::string enter = terminal::TerminfoString("smcup");
  std::string exit_alternate = terminal::TerminfoString("rmcup");
  // Without an alternate screen (the Linux console) the screen is cleared instead.
  leave_screen_ = (enter.empty() || exit_alternate.empty()) ? caps.clear_screen : exit_alternate;

  enter_sequence_ = enter + kMetaSendsEscapeOn + kBracketedPasteOn;
  Write(enter_sequence_ + MouseModes(mouse_wanted_));
  Resize();
}

// The screen and the modes as the program found them: before it stops, and at the end.
void TerminalBackend::GiveTerminalBack() {
  Write(LeaveSequence());
  if (termios_saved_) tcsetattr(in_fd_, TCSADRAIN, &saved_termios_);
}

// Stopped from outside (kill -TSTP; ^Z is a key here): the shell gets its terminal back
// while the program is stopped, and the program takes it again when it continues.
void TerminalBackend::Suspend() {
  GiveTerminalBack();
  signals::StopProcess();
  signals::TakeContinue();
  TakeTerminalBack();
}

// Continued (after a stop of ours or any other): raw mode, the alternate screen and the
// modes again, and the whole screen drawn anew over whatever the shell left there.
void TerminalBackend::TakeTerminalBack() {
  EnterRawMode();
  Write(enter_sequence_ + MouseModes(mouse_wanted_));
  renderer_->Invalidate();
  Resize();
}

void TerminalBackend::Resize() {
  winsize size{};
  int rows = ScreenImage::kRows, columns = ScreenImage::kColumns;
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  renderer_->Resize(rows, columns);
  if (have_image_) Write(renderer_->Render(last_image_));
}

bool TerminalBackend::SameAsShown(const ScreenImage& screen) const {
  const ScreenImage& last = last_image_;
  return have_image_ && screen.row_bytes == last.row_bytes && screen.columns == last.columns &&
         screen.mode == last.mode && screen.cursor_row == last.cursor_row &&
         screen.cursor_column == last.cursor_column && screen.cursor_start == last.cursor_start &&
         screen.cursor_end == last.cursor_end &&
         std::memcmp(screen.cells, last_cells_.data(),
                     static_cast<size_t>(ScreenImage::kRows * screen.row_bytes)) == 0;
}

void TerminalBackend::Present(const ScreenImage& screen) {
  Show(screen);
  // The PC times its flush interval from right after this: that reading is exact.
  clock_tick_ = CoarseMs();
  clock_ms_ = PreciseMs();
}

void TerminalBackend::Show(const ScreenImage& screen) {
  // The program shows the screen before every wait for a key, mostly with nothing new.
  if (started_ && !restored_) {
    if (signals::TakeStop()) Suspend();
    if (signals::TakeContinue()) TakeTerminalBack();
    TakeResize();
  }
  if (SameAsShown(screen)) return;
  std::copy(screen.cells, screen.cells + ScreenImage::kRows * screen.row_bytes,
            last_cells_.begin());
  last_image_ = screen;
  last_image_.cells = last_cells_.data();
  have_image_ = true;
  if (!started_) {
    if (Pristine(last_image_)) return;  // nothing to show yet
    Start();
  }
  if (restored_) return;
  Write(renderer_->Render(last_image_));
}

std::string TerminalBackend::MouseModes(bool on) const {
  // Button presses in the SGR form; terminals without it send the X10 form.
  return on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l";
}

void TerminalBackend::WantMouse(bool on) {
  if (on == mouse_wanted_) return;
  mouse_wanted_ = on;
  if (started_ && !restored_) Write(MouseModes(on));
}

void TerminalBackend::Bell() {
  Start();
  if (!restored_) Write("\a");
}

void TerminalBackend::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // A terminal that takes nothing (a stopped client) must not hold up the end: an
    // ending signal gives the rest of this output up.
    const bool waiting = n < 0 && (errno == EAGAIN || errno == EINTR);
    if (waiting && signals::EndRequested()) return;
    if (waiting && errno == EAGAIN) signals::WaitForFd(out_fd_, POLLOUT, -1);
    if (!waiting) {
      hung_up_ = true;  // the terminal is gone
      return;
    }
  }
}

// The PC reads this clock on nearly every call (the retrace waits of one redrawn row read
// it hundreds of times), so within a tick of the kernel's coarse clock it answers the
// precise time read at the tick's first call or at the last Present. It is never ahead of
// the time: a flush interval timed from a Present is never cut short, at most a tick long.
long long TerminalBackend::MonotonicMs() {
  const long long tick = CoarseMs();
  if (tick != clock_tick_) {
    clock_tick_ = tick;
    clock_ms_ = PreciseMs();
  }
  return clock_ms_;
}

long long TerminalBackend::CoarseMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

long long TerminalBackend::PreciseMs() { return PreciseUs() / 1000; }

long long TerminalBackend::PreciseUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

uint8_t TerminalBackend::HardwareLocks() {
  if (locks_unsupported_) return 0;
  long long now = MonotonicMs();
  if (locks_read_ms_ >= 0 && now - locks_read_ms_ < kLockReadIntervalMs) return locks_;
  char flags = 0;
  if (ioctl(in_fd_, KDGKBLED, &flags) != 0) {
    locks_unsupported_ = true;  // not a Linux console
    return 0;
  }
  locks_read_ms_ = now;
  locks_ =
      static_cast<uint8_t>(((flags & K_CAPSLOCK) ? 0x40 : 0) | ((flags & K_NUMLOCK) ? 0x20 : 0));
  return locks_;
}

bool TerminalBackend::LocksChanged() {
  const uint8_t before = locks_;
  locks_read_ms_ = -1;
  return HardwareLocks() != before;
}

DateTime TerminalBackend::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Programs read the clock in their polling loops: the local time is worked out once a
  // second.
  if (now.tv_sec != local_second_) {
    localtime_r(&now.tv_sec, &local_);
    local_second_ = now.tv_sec;
  }
  const tm& local = local_;
  DateTime t;
  t.year = static_cast<uint16_t>(local.tm_year + 1900);
  t.month = static_cast<uint8_t>(local.tm_mon + 1);
  t.day = static_cast<uint8_t>(local.tm_mday);
  t.weekday = static_cast<uint8_t>(local.tm_wday);
  t.hour = static_cast<uint8_t>(local.tm_hour);
  t.minute = static_cast<uint8_t>(local.tm_min);
  t.second = static_cast<uint8_t>(std::min(local.tm_sec, 59));
  t.hundredths = static_cast<uint8_t>(now.tv_nsec / 10000000);
  return t;
}

bool TerminalBackend::ColourDisplay() {
  if (NoColorRequested()) return false;
  LoadCapabilities();
  return terminal::TerminfoColours() >= 8;
}

bool TerminalBackend::PrinterReady() { return SpoolerReady(); }

bool TerminalBackend::SubmitPrintJob(const PrintJob& job) {
  return SpoolJob(job.bytes, PrintJobAsUtf8(job));
}

void TerminalBackend::Restore() {
  if (!started_ || restored_) return;
  restored_ = true;
  GiveTerminalBack();
  RemoveSignals();
  if (own_fd_ >= 0) close(own_fd_);
  own_fd_ = -1;
}

// The modes set at the start off again, the pen and the cursor put back where the renderer
// changed them, and the shell's screen back (a clear in the default pen without one).
std::string TerminalBackend::LeaveSequence() const {
  std::string out = mouse_wanted_ ? kModesOffWithMouse : kModesOff;
  out += renderer_->Finish();
  out += leave_screen_;
  return out;
}

// The reason the program ends stays where the user looks (a pop-up closes with its
// program, taking standard error's line out of sight) until a key or for a while.
void TerminalBackend::HoldFatalMessage() {
  const long long deadline = PreciseMs() + kFatalMessageMs;
  std::vector<InputEvent> events;
  for (long long left = kFatalMessageMs; left > 0; left = deadline - PreciseMs()) {
    events.clear();
    WaitInput(static_cast<int>(left), events);
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Mouse ||
          event.kind == InputEvent::Kind::Hangup) {
        return;
      }
    }
  }
}

void TerminalBackend::End(const ScreenImage& screen, bool fatal, int message_row) {
  if (fatal && started_ && !restored_) HoldFatalMessage();
  Restore();
  if (!fatal) return;
  std::string line =
      fatal_reason_.empty() ? MessageLine(screen, message_row) : Cp437ToUtf8(fatal_reason_);
  if (line.empty()) return;
  line += '\n';
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
}

bool TerminalBackend::ShowsOn(int fd) const {
  struct stat shown {
  }, other{};
  return isatty(fd) && fstat(out_fd_, &shown) == 0 && fstat(fd, &other) == 0 &&
         shown.st_rdev == other.st_rdev;
}

std::string TerminalBackend::MessageLine(const ScreenImage& screen, int message_row) {
  int row = std::clamp(message_row, 0, ScreenImage::kRows - 1);
  for (; row >= 0; --row) {
    std::string text;
    for (int column = 0; column < screen.columns; ++column) {
      text += static_cast<char>(screen.cells[row * screen.row_bytes + column * 2]);
    }
    size_t end = text.find_last_not_of(std::string(" \0", 2));
    if (end != std::string::npos) return Cp437ToUtf8(text.substr(0, end + 1));
  }
  return "";
}

}  // namespace platform
