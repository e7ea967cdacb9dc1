// The signals a terminal program must answer: the ones that end it (HUP, TERM, QUIT and
// INT sent by kill), stop and continue it (TSTP, CONT) and resize it (WINCH). A handler
// only sets a flag and writes a byte to a self-pipe, so that every wait of the program
// (terminal input, a printer file, the spooler) ends when one arrives; the real work is
// done by whoever waits. PIPE and XFSZ are ignored, so a write to a reader that went away
// or past the file size limit fails with EPIPE or EFBIG and is reported like any failure.
#pragma once

#include <sys/types.h>

namespace platform::signals {

// Installs the handlers and the self-pipe; safe to repeat. Remove puts the earlier
// actions back, except that the ending signals stay ignored once one has arrived, so a
// second one cannot end the process while it saves the user's work.
void Install();
void Remove();

// An ending signal has arrived (it stays so).
bool EndRequested();
// From the moment the program starts to end on its own account (the terminal went
// away): later ending signals are ignored too.
void IgnoreEndSignals();

// Each is true once per arrival.
bool TakeResize();
bool TakeStop();
bool TakeContinue();

// Stops the process as SIGTSTP would have by default, and returns once it is continued.
void StopProcess();

// What a wait here does when a stop arrives (the terminal backend gives the terminal
// back, stops and takes the terminal again); none: the stop waits for the next wait for
// input.
void SetStopHandler(void (*handler)(void* context), void* context);

// The self-pipe's read end (-1 when not installed), for a poll beside other files, and
// the wake-up bytes emptied out of it.
int WakeFd();
void DrainWake();

// The monotonic clock the waits measure their time limits by, in milliseconds.
long long NowMs();

enum class WaitResult { Ready, Ended, TimedOut, Failed };

// Waits until fd is ready for events (POLLIN or POLLOUT), timeout_ms passes (negative:
// no limit) or an ending signal arrives. Other signals do not end the wait.
WaitResult WaitForFd(int fd, short events, int timeout_ms);

// Waits until the child process ends, as WaitForFd does; on Ready, status holds its wait
// status. A child that has not ended is left running.
WaitResult WaitForChild(pid_t pid, int timeout_ms, int& status);

// Ends the child and the process group it leads (it is waited for, so nothing is left
// behind).
void KillChild(pid_t pid);

}  // namespace platform::signals
