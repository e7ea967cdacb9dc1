// A program's own files between runs: where its state folder is ($XDG_STATE_HOME, and
// none with QV_STATE=off), private folders and files, and the lock that makes a second
// taker wait.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class StateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qv_state_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("QV_STATE");
    fs::remove_all(dir);
  }
  static mode_t Mode(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  HeadlessBackend backend;
  Pc pc{backend};
  fs::path dir;
};

// The real backends' state directory, read from the environment.
struct EnvironmentBackend : HeadlessBackend {
  std::string StateDirectory() override { return Backend::StateDirectory(); }
};

TEST_F(StateFilesTest, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg, qv_state;
    std::string home, expected;
  };
  const std::vector<Case> cases = {
      {"the base directory variable", "/x/state", std::nullopt, "/home/me", "/x/state/jotter"},
      {"else below the home", std::nullopt, std::nullopt, "/home/me",
       "/home/me/.local/state/jotter"},
      {"a relative value is ignored", "rel", std::nullopt, "/home/me",
       "/home/me/.local/state/jotter"},
      {"no home, no state", std::nullopt, std::nullopt, "", ""},
      {"switched off", "/x/state", "off", "/home/me", ""},
      {"any other value keeps it", "/x/state", "on", "/home/me", "/x/state/jotter"},
  };
  EnvironmentBackend environment;
  Pc pc_of_environment{environment};
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_STATE_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    c.qv_state ? setenv("QV_STATE", c.qv_state->c_str(), 1) : unsetenv("QV_STATE");
    environment.SetHomeDirectory(c.home);
    EXPECT_EQ(pc_of_environment.ProgramStateDirectory("jotter"), c.expected) << c.name;
  }
}

TEST_F(StateFilesTest, NewFoldersAndPrivateFilesAreTheUsersAlone) {
  const fs::path folder = dir / "a" / "b" / "jotter";
  ASSERT_TRUE(pc.MakeDirectories(folder.string()));
  EXPECT_TRUE(pc.MakeDirectories(folder.string()));  // already there
  EXPECT_EQ(Mode(dir / "a"), 0700u);
  EXPECT_EQ(Mode(folder), 0700u);
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(pc.MakeDirectories((dir / "file" / "below").string()));

  const FileHandle handle = pc.ReplaceBegin((folder / "state").string());
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(pc.SetPermissions(handle, 0600));
  ASSERT_EQ(pc.Write(handle, "abc", 3), 3);
  ASSERT_TRUE(pc.ReplaceCommit(handle));
  EXPECT_EQ(Mode(folder / "state"), 0600u);
}

TEST_F(StateFilesTest, ALockIsHeldUntilItsHandleCloses) {
  const std::string path = (dir / "state.lock").string();
  const FileHandle first = pc.LockWaiting(path, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Mode(path), 0600u);
  const long long slept = backend.SleptMs();
  EXPECT_EQ(pc.LockWaiting(path, 50), -1);
  EXPECT_GE(backend.SleptMs() - slept, 50);  // it waited before giving up
  ASSERT_TRUE(pc.Close(first));
  const FileHandle second = pc.LockWaiting(path, 0);
  EXPECT_GE(second, 0);
  pc.Close(second);
}

}  // namespace
}  // namespace platform
