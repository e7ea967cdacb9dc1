// DOS files over POSIX in a scratch directory: injected faults, what may be opened or
// deleted, and the whole-file replacement that keeps the old file after a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_backend.h"
#include "platform/pc.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Pc pc{backend};
  fs::path dir;

  void SetUp() override {
    char name[] = "/tmp/qv_files_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }

  std::string Path(const std::string& name) { return (dir / name).string(); }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes text through a replacement and commits it.
  bool Replace(const std::string& path, const std::string& text) {
    FileHandle handle = pc.ReplaceBegin(path);
    if (handle < 0) return false;
    long written = pc.Write(handle, text.data(), static_cast<long>(text.size()));
    if (written != static_cast<long>(text.size())) {
      pc.ReplaceAbort(handle);
      return false;
    }
    return pc.ReplaceCommit(handle);
  }
  size_t EntriesInDir() {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
};

TEST_F(FilesTest, CreateWriteReadRoundTrip) {
  FileHandle out = pc.Create(Path("a.txt"));
  ASSERT_GE(out, 0);
  EXPECT_EQ(pc.Write(out, "hello\x1A", 6), 6);
  EXPECT_TRUE(pc.IsRegularFile(out));
  EXPECT_TRUE(pc.Close(out));
  FileHandle in = pc.Open(Path("a.txt"));
  ASSERT_GE(in, 0);
  EXPECT_EQ(pc.FileSize(in), 6);
  char buffer[16] = {};
  EXPECT_EQ(pc.Read(in, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer), "hello\x1A");
  EXPECT_EQ(pc.Read(in, buffer, sizeof buffer), 0);
  EXPECT_TRUE(pc.Close(in));
  EXPECT_FALSE(pc.Close(in));            // not open any more
  EXPECT_EQ(pc.Read(0, buffer, 1), -1);  // handles not opened here are refused
  EXPECT_EQ(pc.CreateNew(Path("a.txt")), -1);
}

TEST_F(FilesTest, DirectoriesDoNotOpenAndOnlyRegularFilesAreDeleted) {
  fs::create_directory(dir / "sub");
  WriteFile(Path("target"), "keep");
  fs::create_symlink(dir / "target", dir / "link");
  EXPECT_EQ(pc.Open(Path("sub")), -1);
  EXPECT_FALSE(pc.Exists(Path("sub")));
  EXPECT_FALSE(pc.Delete(Path("sub")));
  EXPECT_FALSE(pc.Delete(Path("link")));
  EXPECT_FALSE(pc.Delete("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_TRUE(pc.Delete(Path("target")));
  EXPECT_FALSE(fs::exists(dir / "target"));
  EXPECT_FALSE(pc.IsRegularPath(Path("sub")));
}

TEST_F(FilesTest, RenameNeverOverwrites) {
  WriteFile(Path("a"), "A");
  WriteFile(Path("b"), "B");
  EXPECT_FALSE(pc.Rename(Path("a"), Path("b")));
  EXPECT_EQ(ReadFile(Path("b")), "B");
  EXPECT_TRUE(pc.Rename(Path("a"), Path("c")));
  EXPECT_EQ(ReadFile(Path("c")), "A");
}

TEST_F(FilesTest, InjectedFaultsHitOnceOrUntilReset) {
  WriteFile(Path("a"), "A");
  backend.faults().fail_open = true;
  EXPECT_EQ(pc.Open(Path("a")), -1);
  FileHandle in = pc.Open(Path("a"));
  EXPECT_GE(in, 0);
  pc.Close(in);
  backend.faults().fail_create = true;
  EXPECT_EQ(pc.Create(Path("b")), -1);
  EXPECT_FALSE(fs::exists(dir / "b"));
  FileHandle out = pc.Create(Path("b"));
  ASSERT_GE(out, 0);
  backend.faults().short_write_after = 3;
  EXPECT_EQ(pc.Write(out, "12", 2), 2);
  EXPECT_EQ(pc.Write(out, "345", 3), 1);
  EXPECT_EQ(pc.Write(out, "6", 1), -1);  // full, as a full disk
  EXPECT_EQ(pc.FileErrorText(), "No space left on device");
  backend.faults().short_write_after = -1;
  backend.faults().fail_close = true;
  EXPECT_FALSE(pc.Close(out));
  EXPECT_EQ(ReadFile(Path("b")), "123");
}

TEST_F(FilesTest, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteFile(Path("notes"), "old");
  fs::permissions(dir / "notes",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Replace(Path("notes"), "new text"));
  EXPECT_EQ(ReadFile(Path("notes")), "new text");
  EXPECT_EQ(fs::status(dir / "notes").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesInDir(), 1u);
  ASSERT_TRUE(Replace(Path("fresh"), "x"));  // a file that did not exist
  EXPECT_EQ(ReadFile(Path("fresh")), "x");
}

TEST_F(FilesTest, OldFileIsIntactAfterEveryFailureOnTheSafePath) {
  WriteFile(Path("notes"), "old");
  backend.faults().short_write_after = 2;
  EXPECT_FALSE(Replace(Path("notes"), "new text"));
  backend.faults().short_write_after = -1;
  EXPECT_EQ(ReadFile(Path("notes")), "old");

  // Even a caller that commits after a short write keeps the old file.
  FileHandle handle = pc.ReplaceBegin(Path("notes"));
  backend.faults().short_write_after = 1;
  pc.Write(handle, "new", 3);
  backend.faults().short_write_after = -1;
  EXPECT_FALSE(pc.ReplaceCommit(handle));
  EXPECT_EQ(ReadFile(Path("notes")), "old");

  backend.faults().fail_close = true;
  EXPECT_FALSE(Replace(Path("notes"), "new text"));
  EXPECT_EQ(ReadFile(Path("notes")), "old");

  backend.faults().fail_create = true;
  EXPECT_EQ(pc.ReplaceBegin(Path("notes")), -1);
  EXPECT_EQ(ReadFile(Path("notes")), "old");

  handle = pc.ReplaceBegin(Path("notes"));
  pc.Write(handle, "abandoned", 9);
  pc.ReplaceAbort(handle);
  EXPECT_EQ(ReadFile(Path("notes")), "old");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(FilesTest, ReplaceThroughASymlinkReplacesItsTarget) {
  fs::create_directory(dir / "real");
  WriteFile(Path("real/notes"), "old");
  fs::create_symlink("real/notes", dir / "link");
  ASSERT_TRUE(Replace(Path("link"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(Path("real/notes")), "new");
}

TEST_F(FilesTest, HardLinkedFileIsWrittenInPlaceSoBothNamesSeeIt) {
  WriteFile(Path("notes"), "old");
  fs::create_hard_link(dir / "notes", dir / "other");
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  EXPECT_EQ(ReadFile(Path("other")), "new");
  EXPECT_EQ(fs::hard_link_count(dir / "notes"), 2u);
}

TEST_F(FilesTest, NonRegularFileIsWrittenInPlaceAndStaysWhatItWas) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Replace(Path("pipe"), "new"));
  char buffer[8] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer), "new");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(FilesTest, ReadOnlyDirectoryFallsBackToWritingInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes any directory";
  WriteFile(Path("notes"), "old");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  EXPECT_EQ(ReadFile(Path("notes")), "new");
}

TEST_F(FilesTest, CurrentDirectoryIsAbsoluteWithoutTrailingSlash) {
  fs::path before = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(pc.CurrentDirectory(), fs::canonical(dir).string());
  fs::current_path("/");
  EXPECT_EQ(pc.CurrentDirectory(), "/");
  fs::current_path(before);
}

}  // namespace
}  // namespace platform
