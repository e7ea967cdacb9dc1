// The resume state file on disk: several jotter processes ending at once each leave
// their entry in one whole file, private to the user, with no temporary file behind.
#include "jotter/app/state.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/headless/headless_backend.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Waiting for the lock takes real time here, as it does between real processes.
struct SleepingBackend : platform::HeadlessBackend {
  void Sleep(unsigned milliseconds) override { Backend::Sleep(milliseconds); }
};

TEST(StateStore, ProcessesEndingAtOnceKeepEveryEntry) {
  char name[] = "/tmp/qv_state_store_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const fs::path home = name;
  constexpr int kProcesses = 8, kEntriesEach = 5;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SleepingBackend backend;
      backend.SetStateDirectory(name);
      platform::Pc pc(backend);
      for (int i = 0; i < kEntriesEach; ++i) {
        ResumeEntry entry;
        entry.path = "/notes/" + std::to_string(p) + "-" + std::to_string(i);
        StoreEntry(pc, entry);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const fs::path folder = home / "jotter";
  std::ifstream in(folder / "state", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::string> paths;
  for (const ResumeEntry& entry : ParseState(text)) paths.insert(entry.path);
  EXPECT_EQ(paths.size(), static_cast<size_t>(kProcesses * kEntriesEach));
  struct stat info {};
  ASSERT_EQ(stat((folder / "state").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  std::set<std::string> files;
  for (const auto& file : fs::directory_iterator(folder)) files.insert(file.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"state", "state.lock"}));
  fs::remove_all(home);
}

}  // namespace
}  // namespace app
