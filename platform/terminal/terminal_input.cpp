// Waiting for terminal input without spinning: poll() on the terminal and on a
// self-pipe that the signal handlers write to, with a deadline only when one is due.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/signals.h"
#include "platform/terminal/terminal_backend.h"

namespace platform {

namespace {

constexpr size_t kReadSize = 4096;
constexpr int kLockWatchMs = 1000;
// A look for input that found none is not repeated within this: the key tests of one
// piece of work (one before each row of a redraw) would each cost a poll finding nothing
// new. A key typed meanwhile is seen at the next look after it, or at the wait.
constexpr long long kLookAgainUs = 1000;

InputEvent KindEvent(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

// A read that took all there was counts as a look that found the input empty: after
// each typed key the program looks twice whether another one waits (before it draws,
// and before it sleeps) within microseconds of reading it, and a key that comes in
// between is no different from one that comes just after (the sleep's poll takes it at
// once). A paste or a started sequence is always looked at, since its rest is on the way.
bool TerminalBackend::SeenEmptyJustNow(long long now_ms) const {
  return empty_look_us_ >= 0 && !decoder_.InPaste() && decoder_.MsUntilDeadline(now_ms) < 0 &&
         PreciseUs() - empty_look_us_ < kLookAgainUs;
}

// A stop that comes while the printer is waited for is answered there and then.
void TerminalBackend::InstallSignals() {
  signals::Install();
  signals::SetStopHandler([](void* self) { static_cast<TerminalBackend*>(self)->Suspend(); }, this);
}

void TerminalBackend::RemoveSignals() {
  signals::SetStopHandler(nullptr, nullptr);
  signals::Remove();
}

bool TerminalBackend::HangupPending() { return hung_up_ || signals::EndRequested(); }

bool TerminalBackend::TakeSignals(std::vector<InputEvent>& out) {
  if (HangupPending()) {
    // The recovery starts now: nothing may end the process before it is done.
    signals::IgnoreEndSignals();
    hung_up_ = true;
    out.push_back(KindEvent(InputEvent::Kind::Hangup));
    return true;
  }
  if (signals::TakeStop()) Suspend();
  if (signals::TakeContinue()) TakeTerminalBack();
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
  if (!signals::TakeResize()) return;
  Resize();
  resize_event_pending_ = true;
}

void TerminalBackend::ReadInput(std::vector<InputEvent>& out) {
  char buffer[kReadSize];
  ssize_t n = read(in_fd_, buffer, sizeof buffer);
  read_drained_ = n > 0 && static_cast<size_t>(n) < sizeof buffer;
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
    if (timeout_ms == 0 && SeenEmptyJustNow(now)) return;
    int wait = decoder_.MsUntilDeadline(now);
    if (deadline >= 0) {
      int left = static_cast<int>(std::max(0LL, deadline - now));
      wait = wait < 0 ? left : std::min(wait, left);
    }
    // The console's lock keys send nothing: their state is looked at once a second.
    const bool watch_locks = WatchingLocks();
    if (watch_locks) wait = wait < 0 ? kLockWatchMs : std::min(wait, kLockWatchMs);
    const int wake_fd = signals::WakeFd();
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    int ready = poll(fds, wake_fd >= 0 ? 2 : 1, wait);
    if (ready < 0 && errno != EINTR) hung_up_ = true;
    if (ready == 0 && watch_locks && LocksChanged()) return;
    if (ready > 0 && (fds[1].revents & POLLIN)) signals::DrainWake();
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      ReadInput(out);
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      hung_up_ = true;
    }
    const bool drained = ready > 0 && (fds[0].revents & POLLIN) && read_drained_;
    empty_look_us_ = out.size() > before && !drained ? -1 : PreciseUs();
    if (out.size() > before) return;
    now = PreciseMs();
    if (deadline >= 0 && now >= deadline && decoder_.MsUntilDeadline(now) != 0) return;
  }
}

}  // namespace platform
