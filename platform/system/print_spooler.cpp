// The printer of a Linux machine: a file named by QV_PRINTER, or the system spooler.
// Children are started without a shell and never write to the terminal. Nothing here
// blocks for good: a printer file that cannot take the bytes at once is waited for, and
// so is the spooler, beside the signal self-pipe and for at most the print time limit; an
// ending signal cancels the job, and a spooler that has not finished is ended.
#include "platform/system/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/system/signals.h"

extern char** environ;

namespace platform {

namespace {

using signals::WaitResult;

constexpr int kDefaultTimeLimitSeconds = 30;

const char* PrinterFile() {
  const char* file = std::getenv("QV_PRINTER");
  return file != nullptr && *file != '\0' ? file : nullptr;
}

// The time one print may take: until the deadline made when it began.
class Deadline {
 public:
  Deadline() : end_ms_(signals::NowMs() + PrintTimeLimitSeconds() * 1000LL) {}
  int LeftMs() const {
    const long long left = end_ms_ - signals::NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
  }

 private:
  long long end_ms_ = 0;
};

// Non-blocking, so that a FIFO without a reader fails at once (ENXIO) instead of
// waiting for one. Anything but a regular file must take bytes at once to count.
int OpenForAppending(const char* file) {
  const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat info;
  pollfd writable{fd, POLLOUT, 0};
  if (fstat(fd, &info) != 0 ||
      (!S_ISREG(info.st_mode) && (::poll(&writable, 1, 0) != 1 || writable.revents != POLLOUT))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Writes to a non-blocking fd, waiting while it is full. False on an error (EPIPE
// included), at the deadline, and when an ending signal came: the job is cancelled.
bool WriteAll(int fd, const uint8_t* data, size_t size, bool socket, const Deadline& deadline) {
  while (size > 0) {
    if (signals::EndRequested()) return false;
    const ssize_t put = socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {
      if (signals::WaitForFd(fd, POLLOUT, deadline.LeftMs()) != WaitResult::Ready) return false;
      continue;
    }
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool CommandExists(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

const char* SpoolCommand() {
  if (CommandExists("lp")) return "lp";
  if (CommandExists("lpr")) return "lpr";
  return nullptr;
}

// Waits for the child until the deadline; one that is not done by then, or when an
// ending signal comes, is ended. True when it finished with exit code 0.
bool WaitSucceeded(pid_t pid, const Deadline& deadline) {
  int status = 0;
  const WaitResult result = signals::WaitForChild(pid, deadline.LeftMs(), status);
  if (result == WaitResult::Ready) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  signals::KillChild(pid);
  return false;
}

// Starts argv[0] with stdin and stdout as given (-1: /dev/null) and stderr silenced.
// The child gets the default signal actions and an empty signal mask (what this program
// ignores or blocks is none of its business), and a process group of its own, so that
// ending it also ends what it started.
bool Spawn(char* const argv[], int in, int out, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0;
}

// Everything the child writes until it closes its output, or "" at the deadline.
std::string ReadAll(int fd, const Deadline& deadline) {
  std::string output;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      return output;
    } else if (errno == EAGAIN) {
      if (signals::WaitForFd(fd, POLLIN, deadline.LeftMs()) != WaitResult::Ready) return "";
    } else if (errno != EINTR) {
      return output;
    }
  }
}

bool HasDefaultDestination(const Deadline& deadline) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  char lpstat[] = "lpstat", dash_d[] = "-d";
  char* argv[] = {lpstat, dash_d, nullptr};
  pid_t pid = 0;
  const bool started = Spawn(argv, -1, pipe_fds[1], pid);
  ::close(pipe_fds[1]);
  const std::string output = started ? ReadAll(pipe_fds[0], deadline) : "";
  ::close(pipe_fds[0]);
  if (!started || !WaitSucceeded(pid, deadline)) return false;
  return output.find("system default destination:") != std::string::npos;
}

bool SpoolToCommand(const char* command, const std::vector<uint8_t>& bytes,
                    const Deadline& deadline) {
  // A socket, not a pipe: a spooler that quits early must not kill us with SIGPIPE.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string name = command;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  const bool started = Spawn(argv, fds[1], -1, pid);
  ::close(fds[1]);
  const bool written = started && WriteAll(fds[0], bytes.data(), bytes.size(), true, deadline);
  if (started && !written) {
    // Cancelled or refused: ended before it has all of the job, the spooler prints none.
    signals::KillChild(pid);
    ::close(fds[0]);
    return false;
  }
  ::close(fds[0]);
  return started && WaitSucceeded(pid, deadline);
}

}  // namespace

long PrintTimeLimitSeconds() {
  if (const char* text = std::getenv("QV_PRINT_TIMEOUT")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value > 0) return value;
  }
  return kDefaultTimeLimitSeconds;
}

bool SpoolerReady() {
  if (const char* file = PrinterFile()) {
    const int fd = OpenForAppending(file);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  return SpoolCommand() != nullptr && HasDefaultDestination(Deadline());
}

bool SpoolJob(const std::vector<uint8_t>& printer_bytes, const std::vector<uint8_t>& text) {
  if (signals::EndRequested()) return false;  // a hang-up cancels the job
  const Deadline deadline;
  if (const char* file = PrinterFile()) {
    const int fd = OpenForAppending(file);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, printer_bytes.data(), printer_bytes.size(), false, deadline);
    return ::close(fd) == 0 && written;
  }
  const char* command = SpoolCommand();
  // The spooler reads text as UTF-8; a printer file gets the PC's bytes as they are.
  return command != nullptr && SpoolToCommand(command, text, deadline);
}

}  // namespace platform
