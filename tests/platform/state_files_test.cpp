// A program's own files between runs: where its state folder is ($XDG_STATE_HOME, and
// none with QV_STATE=off), private folders and files, and the lock that makes a second
// taker wait.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"
#include "tests/unprivileged.h"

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
  // Later tests in the process would inherit the variables, so they are removed even after tests
  // that do not set them.
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("QV_STATE");
    fs::remove_all(dir);
  }
  // The mask drops the file type and keeps the permission bits with the set-id and sticky ones.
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
  // The qualified call goes straight to the base class's version, past whatever HeadlessBackend
  // has in its place.
  std::string StateDirectory() override { return Backend::StateDirectory(); }
};

TEST_F(StateFilesTest, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    const char* name;
    // nullopt means the variable is unset, which is not the same as set to an empty text.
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
    // The environment carries over from one case to the next, so each case either sets or unsets
    // both variables.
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
  // A plain file in the middle of the path cannot become a folder, so the call has to fail.
  EXPECT_FALSE(pc.MakeDirectories((dir / "file" / "below").string()));

  const FileHandle handle = pc.ReplaceBegin((folder / "state").string());
  ASSERT_GE(handle, 0);
  // The mode is set on the open handle, before the contents and the commit, and must survive into
  // the finished file checked below.
  EXPECT_TRUE(pc.SetPermissions(handle, 0600));
  ASSERT_EQ(pc.Write(handle, "abc", 3), 3);
  ASSERT_TRUE(pc.ReplaceCommit(handle));
  EXPECT_EQ(Mode(folder / "state"), 0600u);
}

// The state folder others may build on: given only while it is a folder of the user's own
// that nobody else may write, made when asked; a symlink to such a folder is not one.
TEST_F(StateFilesTest, TheSafeStateFolderIsAFolderOfTheUsersAlone) {
  backend.SetStateDirectory(dir.string());
  const fs::path folder = dir / "jotter";
  // The order matters: once the next call has made the folder, this one would no longer find it
  // missing.
  EXPECT_EQ(pc.SafeStateDirectory("jotter", false), "");  // missing, not made
  EXPECT_EQ(pc.SafeStateDirectory("jotter", true), folder.string());
  EXPECT_EQ(Mode(folder), 0700u);
  const struct {
    const char* what;
    fs::perms perms;
    bool safe;
  } cases[] = {
      {"the owner's alone", fs::perms::owner_all, true},
      {"others may read it", fs::perms::owner_all | fs::perms::others_read, true},
      {"its group may write", fs::perms::owner_all | fs::perms::group_write, false},
      {"others may write", fs::perms::owner_all | fs::perms::others_write, false},
  };
  for (const auto& c : cases) {
    fs::permissions(folder, c.perms);
    EXPECT_EQ(pc.SafeStateDirectory("jotter", true), c.safe ? folder.string() : "") << c.what;
    EXPECT_EQ(Mode(folder), static_cast<mode_t>(c.perms)) << c.what;  // left as it was
  }
  // The last case left the folder writable by others. It is made the owner's alone again so that
  // the link is the only reason left for the refusal.
  fs::permissions(folder, fs::perms::owner_all);
  fs::rename(folder, dir / "real");
  fs::create_directory_symlink(dir / "real", folder);
  EXPECT_EQ(pc.SafeStateDirectory("jotter", true), "") << "a symlink";
  // Only root can give a folder to another user, so other runs skip this part.
  if (geteuid() == 0) {
    // remove takes away the link and not the folder behind it, which then moves back to its own
    // name.
    fs::remove(folder);
    fs::rename(dir / "real", folder);
    test_support::GiveToNobody(folder.string());
    EXPECT_EQ(pc.SafeStateDirectory("jotter", true), "") << "another owner's";
  }
}

TEST_F(StateFilesTest, ALockIsHeldUntilItsHandleCloses) {
  const std::string path = (dir / "state.lock").string();
  const FileHandle first = pc.LockWaiting(path, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Mode(path), 0600u);
  const long long slept = backend.SleptMs();
  // The second try comes from the same process and still fails, so the lock belongs to the open
  // handle and not to the process. A failed try returns -1 once its 50 ms are used up.
  EXPECT_EQ(pc.LockWaiting(path, 50), -1);
  EXPECT_GE(backend.SleptMs() - slept, 50);  // it waited before giving up
  ASSERT_TRUE(pc.Close(first));
  const FileHandle second = pc.LockWaiting(path, 0);
  EXPECT_GE(second, 0);
  pc.Close(second);
}

}  // namespace
}  // namespace platform
