// The printer device and the spooler: one job per commit, wait or end; a refused job
// is a fault; QV_PRINTER names a file the jobs are appended to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_backend.h"
#include "platform/pc.h"
#include "platform/print_spooler.h"

namespace platform {
namespace {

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
    std::filesystem::remove(file);
  }
};

TEST_F(SpoolerTest, PrinterFileIsReadyWhenItCanBeAppendedToAndJobsAppend) {
  EXPECT_TRUE(SpoolerReady());
  EXPECT_TRUE(SpoolJob({'a', 0, '\f'}));
  EXPECT_TRUE(SpoolJob({'b'}));
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string("a\0\fb", 4));
}

TEST_F(SpoolerTest, UnwritablePrinterFileIsNotReady) {
  setenv("QV_PRINTER", "/nonexistent-dir/printer", 1);
  EXPECT_FALSE(SpoolerReady());
  EXPECT_FALSE(SpoolJob({'a'}));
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
  EXPECT_TRUE(SpoolJob(job));
  EXPECT_EQ(Job(), std::string(job.begin(), job.end()));
  Script("lp", "exit 1");  // quits without reading: must not kill us with SIGPIPE
  EXPECT_FALSE(SpoolJob(job));
}

// The spooler's text filter reads UTF-8: box-drawing and accented characters reach it
// as such, the control bytes as they are; a printer file keeps the PC's bytes.
TEST_F(SystemSpoolerTest, SpoolerGetsUtf8APrinterFileTheRawBytes) {
  const std::vector<uint8_t> job = {0xC9, 0xCD, 0xBB, '\r', '\n', 'c',  'a',  'f',
                                    0x82, '\t', 0x01, 0x1B, 'E',  0x7F, 0xFF, '\f'};
  Script("lp", "/bin/cat > '" + (dir / "job").string() + "'");
  EXPECT_TRUE(SpoolJob(job));
  EXPECT_EQ(Job(),
            "\u2554\u2550\u2557\r\ncaf\u00E9\t\x01\x1B"
            "E\x7F\u00A0\f");
  const std::string printer_file = (dir / "printer").string();
  setenv("QV_PRINTER", printer_file.c_str(), 1);
  EXPECT_TRUE(SpoolJob(job));
  unsetenv("QV_PRINTER");
  std::ifstream in(printer_file, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), job);
}

}  // namespace
}  // namespace platform
