// The printer device and the spooler: one job per commit, wait or end; a refused job
// is a fault; QV_PRINTER names a file the jobs are appended to. Nothing blocks for
// good: a printer file or a spooler that does not take the job is given up at the time
// limit, an ending signal cancels the job, and a failed write is a failure, not the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"
#include "platform/pc/print_encoding.h"
#include "platform/system/print_spooler.h"
#include "platform/system/signals.h"
#include "tests/platform/child_process.h"

namespace platform {
namespace {

// A job handed to the system's printer as the terminal backend hands it over.
bool Spool(const PrintJob& job) { return SpoolJob(job.bytes, PrintJobAsUtf8(job)); }

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether the process still runs a second later (a zombie has ended): a killed process
// takes a moment to die.
bool StillRunning(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    if (!(stat >> id >> name >> state) || state == "Z") return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class PrinterTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Pc pc{backend};

  void Print(const std::string& text) {
    for (char c : text) pc.PrinterWrite(static_cast<uint8_t>(c));
  }
  std::string Printed() {
    return std::string(backend.PrinterOutput().begin(), backend.PrinterOutput().end());
  }
};

TEST_F(PrinterTest, CommitHandsOverOneJob) {
  Print("line\r\n\f");
  EXPECT_EQ(backend.PrintJobs(), 0);
  EXPECT_TRUE(pc.PrinterCommit());
  EXPECT_EQ(backend.PrintJobs(), 1);
  EXPECT_EQ(Printed(), "line\r\n\f");
  EXPECT_TRUE(pc.PrinterCommit());  // nothing new: no empty job
  EXPECT_EQ(backend.PrintJobs(), 1);
}

TEST_F(PrinterTest, WaitingForAKeyOrEndingCommitsTheJob) {
  Print("ab");
  backend.Type("x");
  backend.WaitIdle();
  backend.Type("y");
  pc.ReadKey();
  EXPECT_EQ(backend.PrintJobs(), 0);  // the key was there: no wait
  pc.ReadKey();
  EXPECT_EQ(backend.PrintJobs(), 1);
  Print("c");
  pc.End(false);
  EXPECT_EQ(backend.PrintJobs(), 2);
  EXPECT_EQ(Printed(), "abc");
}

TEST_F(PrinterTest, RefusedJobIsAnErrorAndTheNextReadyTestSaysNotReady) {
  EXPECT_TRUE(pc.PrinterReady());
  backend.SetPrintJobsFail(true);
  Print("x");
  EXPECT_FALSE(pc.PrinterCommit());
  EXPECT_FALSE(pc.PrinterReady());
  EXPECT_TRUE(pc.PrinterReady());
  backend.SetPrinterReady(false);
  EXPECT_FALSE(pc.PrinterReady());
}

class SpoolerTest : public ::testing::Test {
 protected:
  std::string file;
  const std::vector<uint8_t> big_job = std::vector<uint8_t>(1 << 20, 'x');
  void SetUp() override {
    char name[] = "/tmp/qv_printer_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::filesystem::remove(name);
    file = name;
    setenv("QV_PRINTER", file.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QV_PRINTER");
    unsetenv("QV_PRINT_TIMEOUT");
    std::filesystem::remove(file);
  }
};

TEST_F(SpoolerTest, PrinterFileIsReadyWhenItCanBeAppendedToAndJobsAppend) {
  EXPECT_TRUE(SpoolerReady());
  EXPECT_TRUE(Spool({{'a', 0, '\f'}}));
  EXPECT_TRUE(Spool({{'b'}}));
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string("a\0\fb", 4));
}

TEST_F(SpoolerTest, UnwritablePrinterFileIsNotReady) {
  setenv("QV_PRINTER", "/nonexistent-dir/printer", 1);
  EXPECT_FALSE(SpoolerReady());
  EXPECT_FALSE(Spool({{'a'}}));
}

// A FIFO (or device) counts only when it can be written at once: without a reader the
// printer is not ready, and a reader that stops reading is given up at the time limit.
TEST_F(SpoolerTest, AFifoIsThePrinterOnlyWhileItTakesTheBytes) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(SpoolerReady()) << "no reader";
  EXPECT_FALSE(Spool({{'a'}})) << "no reader";

  const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(SpoolerReady());
  EXPECT_TRUE(Spool({{'a', 'b'}}));
  char got[4] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 2);
  EXPECT_STREQ(got, "ab");

  setenv("QV_PRINT_TIMEOUT", "1", 1);
  const auto start = Clock::now();
  EXPECT_FALSE(Spool({big_job})) << "more than the pipe holds, and nobody reads";
  EXPECT_GE(SecondsSince(start), 0.9);
  EXPECT_LT(SecondsSince(start), 5);
  close(reader);
}

// The time limit every print waits for: 30 seconds unless QV_PRINT_TIMEOUT gives another
// whole number of them (the waits themselves are timed above with a short limit).
TEST_F(SpoolerTest, ThePrintTimeLimitIsThirtySecondsUnlessSetRightly) {
  const struct {
    const char* setting;  // nullptr: not set
    long seconds;
  } cases[] = {{nullptr, 30}, {"1", 1}, {"90", 90}, {"0", 30},
               {"-5", 30},    {"", 30}, {"2x", 30}, {"soon", 30}};
  for (const auto& c : cases) {
    c.setting ? setenv("QV_PRINT_TIMEOUT", c.setting, 1) : unsetenv("QV_PRINT_TIMEOUT");
    EXPECT_EQ(PrintTimeLimitSeconds(), c.seconds) << (c.setting ? c.setting : "unset");
  }
}

// A reader that goes away (EPIPE) and the file size limit (EFBIG) make the job fail;
// neither ends the program.
TEST_F(SpoolerTest, AFailedWriteIsAFailedJob) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_TRUE(InChild([&] {
    const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    std::thread([reader] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      close(reader);
    }).detach();
    return !Spool({big_job});
  })) << "reader gone";

  std::filesystem::remove(file);
  EXPECT_TRUE(InChild([&] {
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    return !Spool({std::vector<uint8_t>(100, 'x')});
  })) << "file size limit";
}

// An ending signal while the job waits for a reader cancels it at once, and the jobs
// after it too: the program is about to save and end.
TEST_F(SpoolerTest, AnEndingSignalCancelsTheJob) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  const auto start = Clock::now();
  EXPECT_TRUE(InChild([&] {
    const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    SignalSoon(SIGHUP);
    const bool cancelled = !Spool({big_job});
    return cancelled && !Spool({{'a'}}) && reader >= 0;
  }));
  EXPECT_LT(SecondsSince(start), 5);
}

// A stand-in spooler on PATH: lpstat reports a default destination as told, lp keeps
// its standard input in a file and exits as told.
class SystemSpoolerTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::string old_path;

  void SetUp() override {
    char name[] = "/tmp/qv_spool_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    old_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    unsetenv("QV_PRINTER");
    setenv("PATH", dir.string().c_str(), 1);  // only the stand-ins
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    unsetenv("QV_PRINT_TIMEOUT");
    std::filesystem::remove_all(dir);
  }
  void Script(const std::string& name, const std::string& body) {
    std::ofstream(dir / name) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
  }
  std::string Job() {
    std::ifstream in(dir / "job", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SystemSpoolerTest, ReadyOnlyWithACommandAndADefaultDestination) {
  Script("lpstat", "echo 'system default destination: office'");
  EXPECT_FALSE(SpoolerReady());  // no lp or lpr yet
  Script("lp", "/bin/cat > '" + (dir / "job").string() + "'");
  EXPECT_TRUE(SpoolerReady());
  Script("lpstat", "echo 'no system default destination'");
  EXPECT_FALSE(SpoolerReady());
}

TEST_F(SystemSpoolerTest, JobGoesWholeToTheSpoolersInputAndItsRefusalIsReported) {
  std::vector<uint8_t> job(1 << 20, 'x');  // more than a socket buffer holds
  job.push_back('\f');
  Script("lp", "echo chatter; echo noise >&2; /bin/cat > '" + (dir / "job").string() + "'");
  EXPECT_TRUE(Spool({job}));
  EXPECT_EQ(Job(), std::string(job.begin(), job.end()));
  Script("lp", "exit 1");  // quits without reading: must not kill us with SIGPIPE
  EXPECT_FALSE(Spool({job}));
}

// A spooler that does not finish is ended at the time limit, with what it started, and
// the job is a failed one; a spooler that hangs before it answers the ready test is not
// ready.
TEST_F(SystemSpoolerTest, AHungSpoolerIsEndedAtTheTimeLimit) {
  setenv("QV_PRINT_TIMEOUT", "1", 1);
  const std::string pid_file = (dir / "pid").string();
  Script("lp", "/bin/sleep 1000 & echo $! > '" + pid_file + "'; wait");
  auto start = Clock::now();
  EXPECT_FALSE(Spool({{'a'}}));
  EXPECT_GE(SecondsSince(start), 0.9);
  EXPECT_LT(SecondsSince(start), 5);
  pid_t sleeper = 0;
  std::ifstream(pid_file) >> sleeper;
  ASSERT_GT(sleeper, 0);
  EXPECT_FALSE(StillRunning(sleeper)) << "what the spooler started is ended too";

  Script("lpstat", "/bin/sleep 1000");
  start = Clock::now();
  EXPECT_FALSE(SpoolerReady());
  EXPECT_LT(SecondsSince(start), 5);
}

// A hang-up while the spooler has the job ends the wait at once, without the time limit.
TEST_F(SystemSpoolerTest, AnEndingSignalEndsTheWaitForTheSpooler) {
  Script("lp", "/bin/sleep 1000");
  const auto start = Clock::now();
  EXPECT_TRUE(InChild([] {
    SignalSoon(SIGTERM);
    return !Spool({{'a'}});
  }));
  EXPECT_LT(SecondsSince(start), 5);
}

// The spooler gets the default signal actions, not the ones this program ignores.
TEST_F(SystemSpoolerTest, TheSpoolerDoesNotIgnoreWhatThisProgramIgnores) {
  Script("lp", "/bin/grep SigIgn /proc/$$/status > '" + (dir / "job").string() + "'");
  EXPECT_TRUE(InChild([] { return Spool({{'a'}}); }));
  const unsigned long ignored = std::stoul(Job().substr(Job().find('\t') + 1), nullptr, 16);
  EXPECT_EQ(ignored & ((1UL << (SIGPIPE - 1)) | (1UL << (SIGXFSZ - 1))), 0UL) << Job();
}

// The spooler's text filter reads UTF-8: box-drawing and accented characters reach it
// as such, the control bytes as they are, a character beyond the code page as itself
// (a square of its own stays one); a printer file keeps the PC's bytes.
TEST_F(SystemSpoolerTest, SpoolerGetsUtf8APrinterFileTheRawBytes) {
  const std::vector<uint8_t> job = {0xC9, 0xCD, 0xBB, '\r', '\n', 'c',  'a',  'f',  0x82,
                                    '\t', 0x01, 0x1B, 'E',  0x7F, 0xFF, 0xFE, 0xFE, '\f'};
  Script("lp", "/bin/cat > '" + (dir / "job").string() + "'");
  const PrintJob with_own{job, {{15, "\u20AC"}}};
  EXPECT_TRUE(Spool(with_own));
  EXPECT_EQ(Job(),
            "\u2554\u2550\u2557\r\ncaf\u00E9\t\x01\x1B"
            "E\x7F\u00A0\u20AC\u25A0\f");
  const std::string printer_file = (dir / "printer").string();
  setenv("QV_PRINTER", printer_file.c_str(), 1);
  EXPECT_TRUE(Spool(with_own));
  unsetenv("QV_PRINTER");
  std::ifstream in(printer_file, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), job);
}

}  // namespace
}  // namespace platform
