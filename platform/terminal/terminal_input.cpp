// Waiting for terminal input without spinning: poll() on the terminal and on a
// self-pipe that the signal handlers write to, with a deadline only when one is due.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/terminal/terminal_backend.h"

namespace platform {

namespace {

volatile sig_atomic_t hangup_signalled = 0;
volatile sig_atomic_t resize_signalled = 0;
int signal_pipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGWINCH, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous_actions[4];

constexpr size_t kReadSize = 4096;
constexpr int kLockWatchMs = 1000;

// Only sets a flag and wakes the poll: all real work happens in WaitInput.
void OnSignal(int signal_number) {
  int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    resize_signalled = 1;
  } else {
    hangup_signalled = 1;
  }
  if (signal_pipe[1] >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(signal_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

InputEvent KindEvent(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

void TerminalBackend::InstallSignals() {
  if (pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) signal_pipe[0] = signal_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &action, &previous_actions[i]);
  }
}

void TerminalBackend::RemoveSignals() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &previous_actions[i], nullptr);
  }
  for (int& fd : signal_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

bool TerminalBackend::TakeSignals(std::vector<InputEvent>& out) {
  if (hangup_signalled) hung_up_ = true;
  if (hung_up_) {
    out.push_back(KindEvent(InputEvent::Kind::Hangup));
    return true;
  }
  TakeResize();
  if (resize_event_pending_) {
    resize_event_pending_ = false;
    out.push_back(KindEvent(InputEvent::Kind::Resize));
    return true;
  }
  return false;
}

// A resize is shown at once, also while the program is busy; the event follows with
// the next wait for input.
void TerminalBackend::TakeResize() {
  if (!resize_signalled) return;
  resize_signalled = 0;
  Resize();
  resize_event_pending_ = true;
}

void TerminalBackend::ReadInput(std::vector<InputEvent>& out) {
  char buffer[kReadSize];
  ssize_t n = read(in_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), PreciseMs(), out);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    hung_up_ = true;  // end of input: nobody is there to type
  }
}

void TerminalBackend::WaitInput(int timeout_ms, std::vector<InputEvent>& out) {
  Start();
  const size_t before = out.size();
  const long long deadline = timeout_ms < 0 ? -1 : PreciseMs() + timeout_ms;
  for (;;) {
    if (restored_) {
      out.push_back(KindEvent(InputEvent::Kind::Hangup));  // nobody can type any more
      return;
    }
    if (TakeSignals(out)) return;
    long long now = PreciseMs();
    decoder_.Expire(now, out);
    if (out.size() > before) return;
    int wait = decoder_.MsUntilDeadline(now);
    if (deadline >= 0) {
      int left = static_cast<int>(std::max(0LL, deadline - now));
      wait = wait < 0 ? left : std::min(wait, left);
    }
    // The console's lock keys send nothing: their state is looked at once a second.
    const bool watch_locks = WatchingLocks();
    if (watch_locks) wait = wait < 0 ? kLockWatchMs : std::min(wait, kLockWatchMs);
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
    int ready = poll(fds, signal_pipe[0] >= 0 ? 2 : 1, wait);
    if (ready < 0 && errno != EINTR) hung_up_ = true;
    if (ready == 0 && watch_locks && LocksChanged()) return;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (read(signal_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      ReadInput(out);
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      hung_up_ = true;
    }
    if (out.size() > before) return;
    now = PreciseMs();
    if (deadline >= 0 && now >= deadline && decoder_.MsUntilDeadline(now) != 0) return;
  }
}

}  // namespace platform
