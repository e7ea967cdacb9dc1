// The signal handling of a terminal program: an ending signal ends any wait at once and
// cannot end the process itself, not even once the handlers are removed at the end; the
// other signals end no wait.
#include "platform/system/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "tests/platform/child_process.h"

namespace platform {
namespace {

using signals::WaitResult;

// A pipe that nobody writes to: waiting for it to be readable waits for good.
struct QuietPipe {
  int fds[2] = {-1, -1};
  QuietPipe() { [[maybe_unused]] int ok = pipe(fds); }
  ~QuietPipe() {
    close(fds[0]);
    close(fds[1]);
  }
};

TEST(Signals, AnEndingSignalEndsTheWaitAndNeverTheProcess) {
  for (int signal_number : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
    EXPECT_TRUE(InChild([signal_number] {
      QuietPipe quiet;
      SignalSoon(signal_number);
      const bool ended = signals::WaitForFd(quiet.fds[0], POLLIN, -1) == WaitResult::Ended;
      // The end: the handlers go, and a second signal (the shell's) must not end the
      // process before it has written what it must.
      signals::Remove();
      raise(SIGHUP);
      raise(signal_number);
      return ended && signals::EndRequested();
    })) << strsignal(signal_number);
  }
}

TEST(Signals, OtherSignalsEndNoWait) {
  EXPECT_TRUE(InChild([] {
    QuietPipe quiet;
    SignalSoon(SIGWINCH, 50);
    const bool timed_out = signals::WaitForFd(quiet.fds[0], POLLIN, 300) == WaitResult::TimedOut;
    return timed_out && signals::TakeResize() && !signals::TakeResize() && !signals::EndRequested();
  }));
}

}  // namespace
}  // namespace platform
