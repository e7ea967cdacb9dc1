// A program's own files between runs: where the state folder is (and that QV_STATE=off
// means none), private folders and files, the lock that makes a second taker wait, and
// the stamp that changes with the file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/headless_backend.h"
#include "platform/pc.h"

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

TEST_F(StateFilesTest, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg, qv_state;
    std::string home, expected;
  };
  const std::vector<Case> cases = {
      {"the base directory variable", "/x/state", std::nullopt, "/home/me", "/x/state/jotter"},
      {"else below the home", std::nullopt, std::nullopt, "/home/me/",
       "/home/me/.local/state/jotter"},
      {"a relative value is ignored", "rel", std::nullopt, "/home/me",
       "/home/me/.local/state/jotter"},
      {"no home, no state", std::nullopt, std::nullopt, "", ""},
      {"switched off", "/x/state", "off", "/home/me", ""},
      {"any other value keeps it", "/x/state", "on", "/home/me", "/x/state/jotter"},
  };
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_STATE_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    c.qv_state ? setenv("QV_STATE", c.qv_state->c_str(), 1) : unsetenv("QV_STATE");
    backend.SetHomeDirectory(c.home);
    EXPECT_EQ(pc.StateDirectory("jotter"), c.expected) << c.name;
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
  EXPECT_TRUE(pc.MakePrivate(handle));
  ASSERT_EQ(pc.Write(handle, "abc", 3), 3);
  ASSERT_TRUE(pc.ReplaceCommit(handle));
  EXPECT_EQ(Mode(folder / "state"), 0600u);
}

TEST_F(StateFilesTest, ALockIsHeldUntilItsHandleCloses) {
  const std::string path = (dir / "state.lock").string();
  const FileHandle first = pc.Lock(path, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Mode(path), 0600u);
  const long long slept = backend.SleptMs();
  EXPECT_EQ(pc.Lock(path, 50), -1);
  EXPECT_GE(backend.SleptMs() - slept, 50);  // it waited before giving up
  ASSERT_TRUE(pc.Close(first));
  const FileHandle second = pc.Lock(path, 0);
  EXPECT_GE(second, 0);
  pc.Close(second);
}

TEST_F(StateFilesTest, TheStampChangesWithTheFile) {
  const fs::path file = dir / "notes";
  FileStamp stamp;
  EXPECT_FALSE(pc.Stamp(file.string(), stamp));
  EXPECT_FALSE(pc.Stamp(dir.string(), stamp));  // a folder has none
  std::ofstream(file) << "abc";
  ASSERT_TRUE(pc.Stamp(file.string(), stamp));
  EXPECT_EQ(stamp.size, 3);
  const auto earlier = fs::last_write_time(file) - std::chrono::seconds(5);
  fs::last_write_time(file, earlier);
  FileStamp older;
  ASSERT_TRUE(pc.Stamp(file.string(), older));
  EXPECT_EQ(older.size, 3);
  EXPECT_NE(older.modified_ns, stamp.modified_ns);
}

}  // namespace
}  // namespace platform
