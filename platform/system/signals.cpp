// The handlers set flags and wake the self-pipe, nothing more. Calls are not restarted
// after a signal (no SA_RESTART), so a blocked call returns with EINTR and its caller
// can look at the flags.
#include "platform/system/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>

namespace platform::signals {

namespace {

// OnSignal folds these four into the one end flag, and Remove and IgnoreEndSignals treat them as a
// group.
constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};
constexpr int kHandled[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
// Ignored, so a write to a pipe without a reader fails with EPIPE, and one past the file size
// limit with EFBIG, instead of ending the program.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
// Where a child cannot be watched through a file descriptor, how often it is looked at.
constexpr int kChildPollMs = 20;

// The end flag is never cleared here, so every later wait also reports Ended; the other three are
// cleared by Take.
volatile sig_atomic_t end_signalled = 0, resize_signalled = 0, stop_signalled = 0,
                      continue_signalled = 0;
bool installed = false, ending = false;
int wake_pipe[2] = {-1, -1};
void (*stop_handler)(void*) = nullptr;
void* stop_context = nullptr;
struct sigaction previous_handled[std::size(kHandled)];
struct sigaction previous_ignored[std::size(kIgnored)];

void OnSignal(int signal_number) {
  // The write below may change errno just as the interrupted code is about to test its own.
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGWINCH:
      resize_signalled = 1;
      break;
    case SIGTSTP:
      stop_signalled = 1;
      break;
    case SIGCONT:
      continue_signalled = 1;
      break;
    default:
      end_signalled = 1;
      break;
  }
  if (wake_pipe[1] >= 0) {
    const char byte = 0;
    // A full pipe makes this non-blocking write fail, which loses nothing: the bytes already there
    // wake the poll, and the flag is set before.
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void SetAction(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call must return
  sigaction(signal_number, &action, previous);
}

// Several signals before one call count as one.
bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

// What is left of a wait that started at start_ms; -1 stays "no limit".
int Remaining(int timeout_ms, long long start_ms) {
  if (timeout_ms < 0) return -1;
  // With a timeout of 100 begun at 5000, 70 is left at 5030 and 0 at 5200; a negative result would
  // make poll wait without limit.
  return static_cast<int>(std::max(0LL, start_ms + timeout_ms - NowMs()));
}

}  // namespace

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void Install() {
  if (installed) return;
  installed = true;
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  for (size_t i = 0; i < std::size(kHandled); ++i) {
    SetAction(kHandled[i], OnSignal, &previous_handled[i]);
  }
  for (size_t i = 0; i < std::size(kIgnored); ++i) {
    SetAction(kIgnored[i], SIG_IGN, &previous_ignored[i]);
  }
}

void Remove() {
  if (!installed) return;
  installed = false;
  // Once an end was signalled or is under way, restoring the old actions would let a further end
  // signal kill the program during its last steps.
  const bool keep_end_ignored = ending || end_signalled;
  for (size_t i = 0; i < std::size(kHandled); ++i) {
    const bool end = std::find(std::begin(kEndSignals), std::end(kEndSignals), kHandled[i]) !=
                     std::end(kEndSignals);
    if (end && keep_end_ignored) {
      SetAction(kHandled[i], SIG_IGN, nullptr);
    } else {
      sigaction(kHandled[i], &previous_handled[i], nullptr);
    }
  }
  for (size_t i = 0; i < std::size(kIgnored); ++i) {
    sigaction(kIgnored[i], &previous_ignored[i], nullptr);
  }
  for (int& fd : wake_pipe) {
    const int old = fd;
    // Cleared before the close, so OnSignal cannot write to a descriptor number that is already
    // closed.
    fd = -1;
    if (old >= 0) close(old);
  }
}

bool EndRequested() { return end_signalled != 0; }

void IgnoreEndSignals() {
  // Remembered for Remove; EndRequested does not change, so waits can still run while the program
  // ends.
  ending = true;
  for (int signal_number : kEndSignals) SetAction(signal_number, SIG_IGN, nullptr);
}

bool TakeResize() { return Take(resize_signalled); }
bool TakeStop() { return Take(stop_signalled); }
bool TakeContinue() { return Take(continue_signalled); }

void StopProcess() {
  SetAction(SIGTSTP, SIG_DFL, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // While blocked, the raised signal would only stay pending and the process would not stop.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // returns when the process is continued
  // No previous action is asked for, so the one Install saved for Remove stays intact.
  if (installed) SetAction(SIGTSTP, OnSignal, nullptr);
}

void SetStopHandler(void (*handler)(void* context), void* context) {
  stop_handler = handler;
  stop_context = context;
}

int WakeFd() { return wake_pipe[0]; }

void DrainWake() {
  if (wake_pipe[0] < 0) return;
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

WaitResult WaitForFd(int fd, short events, int timeout_ms) {
  const long long start = NowMs();
  for (;;) {
    if (EndRequested()) return WaitResult::Ended;
    // A signal landing between the check above and the poll leaves a byte in the pipe, so the poll
    // returns at once instead of sleeping through it.
    pollfd fds[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, wake_pipe[0] >= 0 ? 2 : 1, Remaining(timeout_ms, start));
    if (ready < 0 && errno != EINTR) return WaitResult::Failed;
    if (EndRequested()) return WaitResult::Ended;
    if (ready > 0 && (fds[1].revents & POLLIN)) DrainWake();
    // Without a handler the flag stays set for a caller of TakeStop.
    if (stop_handler != nullptr && TakeStop()) stop_handler(stop_context);
    if (ready > 0 && (fds[0].revents & POLLNVAL)) return WaitResult::Failed;
    // An error or a hang-up is for the caller's read or write to report.
    if (ready > 0 && (fds[0].revents & (events | POLLERR | POLLHUP))) return WaitResult::Ready;
    if (ready == 0 && Remaining(timeout_ms, start) == 0) return WaitResult::TimedOut;
  }
}

WaitResult WaitForChild(pid_t pid, int timeout_ms, int& status) {
  // The descriptor turns readable when the child exits, so WaitForFd can watch child, signals and
  // time limit together.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    const WaitResult result = WaitForFd(pidfd, POLLIN, timeout_ms);
    close(pidfd);
    // The child is not reaped on this path; the caller still has to, as KillChild does.
    if (result != WaitResult::Ready) return result;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return WaitResult::Failed;
    }
    return WaitResult::Ready;
  }
  // An older kernel: look at the child now and then, sleeping on the self-pipe between.
  const long long start = NowMs();
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WaitResult::Ready;
    if (done < 0 && errno != EINTR) return WaitResult::Failed;
    const int left = Remaining(timeout_ms, start);
    if (left == 0) return WaitResult::TimedOut;
    // With 7 ms left it sleeps 7, with 500 or no limit 20.
    const int step = left < 0 ? kChildPollMs : std::min(left, kChildPollMs);
    pollfd wake{wake_pipe[0], POLLIN, 0};
    poll(&wake, wake_pipe[0] >= 0 ? 1 : 0, step);
    if (EndRequested()) return WaitResult::Ended;
    DrainWake();
    if (stop_handler != nullptr && TakeStop()) stop_handler(stop_context);
  }
}

void KillChild(pid_t pid) {
  kill(-pid, SIGKILL);  // its process group, when it has one of its own
  kill(pid, SIGKILL);
  // Reaps the child, so no zombie remains; SIGKILL cannot be caught or ignored.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform::signals
