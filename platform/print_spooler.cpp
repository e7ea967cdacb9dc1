// The printer of a Linux machine: a file named by QV_PRINTER, or the system spooler.
// Children are started without a shell and never write to the terminal.
#include "platform/print_spooler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/print_encoding.h"

// Delivers a job by appending it to the named file or by feeding it to lp or lpr on standard
// input. SpoolerReady and SpoolJob each look the destination up afresh, the file first, so nothing
// is remembered between them. Spawn and WaitSucceeded serve both the lpstat query and the spooler:
// the parent closes its copy of the child's end, moves the data, closes its own end, then waits.
extern char** environ;

namespace platform {

namespace {

const char* PrinterFile() {
  const char* file = std::getenv("QV_PRINTER");
  // A variable set to nothing counts as unset.
  return file != nullptr && *file != '\0' ? file : nullptr;
}

int OpenForAppending(const char* file) {
  return ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, bool socket) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a vanished reader into an ordinary error, but send works on sockets only,
    // so files take write.
    ssize_t put = socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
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
  // The test is <= so that an empty last entry still counts: with "/bin:" the second pass starts
  // at 5, the size, and tries the current directory.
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

bool WaitSucceeded(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts argv[0] with stdin and stdout as given (-1: /dev/null) and stderr silenced.
bool Spawn(char* const argv[], int in, int out, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) {
    // The duplicate loses the close-on-exec flag, so the child keeps it while the original
    // descriptors close at exec.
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
  int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0;
}

bool HasDefaultDestination() {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  char lpstat[] = "lpstat", dash_d[] = "-d";
  char* argv[] = {lpstat, dash_d, nullptr};
  pid_t pid = 0;
  bool started = Spawn(argv, -1, pipe_fds[1], pid);
  ::close(pipe_fds[1]);
  std::string output;
  char buffer[512];
  ssize_t got;
  // Reading ends when no write end is left open, which is why the parent's copy is closed first.
  // Output is drained before the wait, so a full pipe cannot block the child.
  while (started &&
         ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))) {
    if (got > 0) output.append(buffer, static_cast<size_t>(got));
  }
  ::close(pipe_fds[0]);
  if (!started || !WaitSucceeded(pid)) return false;
  return output.find("system default destination:") != std::string::npos;
}

bool SpoolToCommand(const char* command, const std::vector<uint8_t>& bytes) {
  // A socket, not a pipe: a spooler that quits early must not kill us with SIGPIPE.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  std::string name = command;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  bool started = Spawn(argv, fds[1], -1, pid);
  ::close(fds[1]);
  bool written = started && WriteAll(fds[0], bytes.data(), bytes.size(), true);
  ::close(fds[0]);
  // The wait comes before the check of written, so a started child is reaped even when sending
  // failed.
  return started && WaitSucceeded(pid) && written;
}

}  // namespace

bool SpoolerReady() {
  if (const char* file = PrinterFile()) {
    // The test creates a missing file and keeps the contents of an existing one.
    int fd = OpenForAppending(file);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  return SpoolCommand() != nullptr && HasDefaultDestination();
}

bool SpoolJob(const std::vector<uint8_t>& bytes) {
  if (const char* file = PrinterFile()) {
    int fd = OpenForAppending(file);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes.data(), bytes.size(), false);
    // Closing first releases the descriptor even after a failed write, and an error from close
    // fails the job too.
    return ::close(fd) == 0 && written;
  }
  const char* command = SpoolCommand();
  // The spooler reads text as UTF-8; a printer file gets the PC's bytes as they are.
  return command != nullptr && SpoolToCommand(command, PrintJobAsUtf8(bytes));
}

}  // namespace platform
