// Signal tests run in a child process with the program's signal handling, so that a
// signal sent there (or a fault that lets one end the process) cannot disturb the run.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/system/signals.h"

namespace platform {

// Runs body in a child process with the handlers installed and returns what it returned;
// false when the child died.
inline bool InChild(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    signals::Install();
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sends the signal to this process after a while, as a closing terminal or kill does.
inline void SignalSoon(int signal_number, int after_ms = 200) {
  std::thread([signal_number, after_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
    kill(getpid(), signal_number);
  }).detach();
}

}  // namespace platform
