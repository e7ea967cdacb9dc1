// DOS files over POSIX in a scratch directory: injected faults, what may be opened or
// deleted, and the whole-file replacement that keeps the old file after a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"
#include "tests/unprivileged.h"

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
  // Runs the test's unprivileged part on "locked/notes" (old) in a directory nobody may
  // write to but its owner, root, with a home of nobody's own; the part saves "new".
  void RunUnprivilegedOnLockedNotes() {
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(dir / "home");
    test_support::GiveToNobody(Path("home"));
    fs::create_directory(dir / "locked");
    WriteFile(Path("locked/notes"), "old");
    test_support::GiveToNobody(Path("locked/notes"));
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(test_support::RunUnprivilegedPart(dir.string()));
    EXPECT_EQ(ReadFile(Path("locked/notes")), "new");
  }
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

// A stamp reads the file through the file layer, so a fault of the layer is a fault of
// the stamp; a close that only read cannot fail.
TEST_F(FilesTest, AStampReadsThroughTheFileLayer) {
  WriteFile(Path("a"), "abcdef");
  EXPECT_EQ(pc.StampFile(Path("a")).size, 6);
  backend.faults().fail_open = true;
  EXPECT_FALSE(pc.StampFile(Path("a")).exists);
  backend.faults().read_ends_after = 2;
  EXPECT_EQ(pc.StampFile(Path("a")).size, 2);
  backend.faults().read_ends_after = -1;
  backend.faults().fail_close = true;
  EXPECT_TRUE(pc.StampFile(Path("a")).exists);
  EXPECT_TRUE(backend.faults().fail_close);  // still there for the next file written
}

// Right after a replacement the file's stamp comes from the bytes written, without a read
// of the file, and is the one a read gives; only once, and only while the file is the one
// put there: any change since (even of the same size, its time put back) is read.
TEST_F(FilesTest, TheStampAfterAReplacementNeedsNoReadAndMissesNoChange) {
  const std::string notes = Path("notes");
  struct Way {
    const char* what;
    std::function<void()> make_file;  // before the replacement
  } const ways[] = {
      {"a new file beside it", [&] { WriteFile(notes, "old"); }},
      {"rewritten in place",
       [&] {
         WriteFile(notes, "old");
         fs::create_hard_link(notes, Path("link"));
       }},
  };
  for (const Way& way : ways) {
    fs::remove(notes);
    fs::remove(Path("link"));
    way.make_file();
    ASSERT_TRUE(Replace(notes, "new bytes")) << way.what;
    backend.faults().fail_open = true;  // a read would fail
    const FileStamp after = pc.StampFile(notes);
    EXPECT_TRUE(backend.faults().fail_open) << way.what << ": the file was read";
    backend.faults().fail_open = false;
    const FileStamp read = pc.StampFile(notes);
    EXPECT_TRUE(after.exists && after.SameContent(read)) << way.what;
    EXPECT_EQ(after.inode, read.inode) << way.what;
    EXPECT_EQ(after.modified_ns, read.modified_ns) << way.what;

    ASSERT_TRUE(Replace(notes, "new bytes")) << way.what;
    const auto written = fs::last_write_time(notes);
    WriteFile(notes, "NEW BYTES");
    fs::last_write_time(notes, written);
    EXPECT_FALSE(pc.StampFile(notes).SameContent(read)) << way.what << ": a change was missed";
  }
}

// A stamp of a file whose bytes were read or written before compares them instead of
// hashing them: its hash is the one a plain read gives (FNV-1a, which the resume state
// keeps), whatever changed, wherever in the file, even at the same size.
TEST_F(FilesTest, AStampOfKnownBytesIsTheStampOfAPlainRead) {
  EXPECT_EQ(StampFile(SystemFiles(), "/nonexistent").hash.Value(), 0u);
  WriteFile(Path("a"), "a");
  EXPECT_EQ(StampFile(SystemFiles(), Path("a")).hash.Value(), 0xaf63dc4c8601ec8cULL);
  const std::string big(200000, 'x');  // more than one read's chunk
  std::string changed_late = big;
  changed_late[150000] = 'y';
  struct Case {
    const char* name;
    std::string before, after;
  } const cases[] = {
      {"Unchanged", big, big},
      {"SameSizeLate", big, changed_late},
      {"SameSizeFirstByte", "abc", "xbc"},
      {"Shorter", big, big.substr(0, 70000)},
      {"Longer", "abc", "abcd"},
      {"Emptied", "abc", ""},
  };
  const std::string path = Path("notes");
  for (const Case& c : cases) {
    KnownBytes known;
    WriteFile(path, c.before);
    const FileStamp before = StampFile(SystemFiles(), path, &known);
    EXPECT_EQ(before.hash.Value(), StampFile(SystemFiles(), path).hash.Value()) << c.name;
    WriteFile(path, c.after);
    const FileStamp after = StampFile(SystemFiles(), path, &known);
    const FileStamp read = StampFile(SystemFiles(), path);
    EXPECT_EQ(after.hash.Value(), read.hash.Value()) << c.name;
    EXPECT_EQ(after.size, read.size) << c.name;
    EXPECT_EQ(after.SameContent(before), c.before == c.after) << c.name;
    // And the bytes just read are the ones known now.
    EXPECT_EQ(StampFile(SystemFiles(), path, &known).hash.Value(), read.hash.Value()) << c.name;
    EXPECT_EQ(std::string(known.bytes->begin(), known.bytes->end()), c.after) << c.name;
  }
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

// The directory takes no new file for its user (nobody here): the file is rewritten in
// place, its old bytes kept meanwhile in the state directory; without room nothing changes.
TEST_F(FilesTest, ReadOnlyDirectoryFallsBackToWritingInPlace) {
  if (const char* shared = test_support::UnprivilegedDir()) {
    backend.SetHomeDirectory(std::string(shared) + "/home");
    const std::string notes = std::string(shared) + "/locked/notes";
    backend.faults().fail_reserve = true;
    EXPECT_FALSE(Replace(notes, "new"));
    EXPECT_EQ(ReadFile(notes), "old");
    ASSERT_TRUE(Replace(notes, "new"));
    EXPECT_EQ(ReadFile(notes), "new");
    EXPECT_TRUE(pc.InterruptedSaveCopies(notes).empty());  // the copy went once the bytes were safe
    return;
  }
  RunUnprivilegedOnLockedNotes();
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir / "locked"), {})), 1u);
}

// The copy goes to the state folder only while that is safe: through a symlink, or into a
// folder others may write, nothing is written there and the save in place is refused.
TEST_F(FilesTest, AStateFolderThatIsNotSafeTakesNoCopy) {
  if (const char* shared = test_support::UnprivilegedDir()) {
    const std::string home = std::string(shared) + "/home", elsewhere = home + "/elsewhere";
    backend.SetHomeDirectory(home);
    const std::string notes = std::string(shared) + "/locked/notes";
    const std::string folder = home + "/.local/state/" + program_invocation_short_name;
    fs::create_directories(home + "/.local/state");
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, folder);
    EXPECT_FALSE(Replace(notes, "new")) << "a symlinked folder";
    EXPECT_TRUE(fs::is_empty(elsewhere));
    fs::remove(folder);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec);
    EXPECT_FALSE(Replace(notes, "new")) << "a folder its group may write";
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(ReadFile(notes), "old");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(Replace(notes, "new")) << "the folder made safe";
    return;
  }
  RunUnprivilegedOnLockedNotes();
}

// Every way a save can fail leaves the old file (and its other names) as it was, no new
// file beside it, and the system's reason.
TEST_F(FilesTest, EachFailureKeepsTheOldFileAndNamesItsReason) {
  struct Case {
    const char* what;
    bool hard_linked;  // rewritten in place
    std::function<void(FileFaults&)> fault;
    const char* reason;
  };
  const Case cases[] = {
      {"full disk", false, [](FileFaults& f) { f.short_write_after = 2; },
       "No space left on device"},
      {"no new file", false, [](FileFaults& f) { f.fail_create = true; }, "Permission denied"},
      {"sync fails", false, [](FileFaults& f) { f.fail_sync = true; }, "Input/output error"},
      {"close fails", false, [](FileFaults& f) { f.fail_close = true; }, "Input/output error"},
      {"rename fails", false, [](FileFaults& f) { f.fail_rename = EXDEV; },
       "Invalid cross-device link"},
      {"in place, no room", true, [](FileFaults& f) { f.fail_reserve = true; },
       "No space left on device"},
      {"in place, no copy", true, [](FileFaults& f) { f.fail_create = true; }, "Permission denied"},
      {"in place, copy not synced", true, [](FileFaults& f) { f.fail_sync = true; },
       "Input/output error"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    WriteFile(Path("notes"), "old precious text");
    if (c.hard_linked) fs::create_hard_link(dir / "notes", dir / "other");
    c.fault(backend.faults());
    EXPECT_FALSE(Replace(Path("notes"), "new")) << c.what;
    EXPECT_EQ(pc.FileErrorText(), c.reason) << c.what;
    EXPECT_EQ(ReadFile(Path("notes")), "old precious text") << c.what;
    EXPECT_EQ(EntriesInDir(), c.hard_linked ? 2u : 1u) << c.what;
    backend.faults() = FileFaults{};
  }
}

TEST_F(FilesTest, TheNewFileIsOnTheDiskBeforeTheRenameAndTheRenameAfterIt) {
  WriteFile(Path("notes"), "old");
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  const auto& log = backend.FileLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].substr(0, 5), "sync ");
  const std::string temp = log[0].substr(5);
  EXPECT_EQ(log[1], "rename " + temp + " " + Path("notes"));
  EXPECT_EQ(log[2], "sync " + fs::canonical(dir).string());
}

// In place: the copy of the old bytes is on the disk before the room is reserved and
// the file is touched, and goes only after the file's new bytes are on the disk.
TEST_F(FilesTest, InPlaceKeepsASyncedCopyUntilTheNewBytesAreOnTheDisk) {
  WriteFile(Path("notes"), "old precious text");
  fs::create_hard_link(dir / "notes", dir / "other");
  const std::string copy = Path("notes.before-save");
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  // The copy is synced under a temporary name and named only when it is whole.
  const auto& log = backend.FileLog();
  ASSERT_EQ(log.size(), 4u);
  const std::string temp_prefix = "sync " + Path(".notes.before-save.");
  EXPECT_EQ(log[0].substr(0, temp_prefix.size()), temp_prefix);
  const std::vector<std::string> rest = {"sync " + dir.string(), "reserve " + Path("notes") + " 3",
                                         "sync " + Path("notes")};
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()), rest);
  EXPECT_EQ(ReadFile(Path("other")), "new");
  EXPECT_FALSE(fs::exists(copy));

  // A write that fails half-way (the disk lied about the room) keeps the copy, which a
  // start then finds.
  FileHandle handle = pc.ReplaceBegin(Path("notes"));
  ASSERT_GE(handle, 0);
  EXPECT_EQ(pc.Write(handle, "newer text", 10), 10);
  backend.faults().short_write_after = 2;
  EXPECT_FALSE(pc.ReplaceCommit(handle));
  EXPECT_EQ(ReadFile(copy), "new");
  EXPECT_EQ(pc.InterruptedSaveCopies(Path("notes")), std::vector<std::string>{copy});
}

// Also the stale temporary name of such a file, cut the same way, is known as one.
TEST_F(FilesTest, ANameAsLongAsNamesGoIsSavedThroughAShorterTemporaryName) {
  const std::string name(NAME_MAX, 'n');
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string tail = "." + std::to_string(child) + ".0.tmp";
  const std::string stale = "." + name.substr(0, NAME_MAX - 1 - tail.size()) + tail;
  WriteFile(Path(stale), "partial");
  WriteFile(Path(name), "old");
  ASSERT_TRUE(Replace(Path(name), "new"));
  EXPECT_EQ(ReadFile(Path(name)), "new");
  EXPECT_EQ(backend.FileLog()[1].substr(0, 7), "rename ");  // not rewritten in place
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(FilesTest, AFileTheUserMayNotWriteIsNeverReplaced) {
  WriteFile(Path("notes"), "old");
  fs::permissions(dir / "notes", fs::perms::owner_read | fs::perms::group_read);  // root too
  EXPECT_EQ(pc.ReplaceBegin(Path("notes")), -1);
  EXPECT_EQ(pc.FileErrorText(), "Permission denied");
  EXPECT_EQ(ReadFile(Path("notes")), "old");
  EXPECT_EQ(EntriesInDir(), 1u);
}

// A sticky directory refuses to rename over another user's file that this one may write.
TEST_F(FilesTest, ARefusedRenameRewritesTheFileInPlace) {
  WriteFile(Path("notes"), "old");
  const auto inode = [&] {
    struct stat info;
    stat(Path("notes").c_str(), &info);
    return info.st_ino;
  };
  const ino_t before = inode();
  backend.faults().fail_rename = EPERM;
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  EXPECT_EQ(ReadFile(Path("notes")), "new");
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(FilesTest, TemporaryFilesOfDeadProcessesGoAtTheNextSave) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // its process id now names no process
  const std::string dead = "." + std::string("notes.") + std::to_string(child) + ".0.tmp";
  const std::string alive = ".notes." + std::to_string(getppid()) + ".0.tmp";
  const std::string another_file = ".other." + std::to_string(child) + ".0.tmp";
  for (const std::string& name : {dead, alive, another_file}) WriteFile(Path(name), "partial");
  WriteFile(Path("notes"), "old");
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  EXPECT_FALSE(fs::exists(Path(dead)));
  EXPECT_TRUE(fs::exists(Path(alive)));
  EXPECT_TRUE(fs::exists(Path(another_file)));
}

// An access list in the system's stored form: the owner rw, the user nobody r, the group
// r, mask r, others nothing.
std::string AccessList() {
  std::string acl;
  auto add = [&acl](uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) acl += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  add(2, 4);  // the format's version
  const uint32_t kAnyone = 0xFFFFFFFF;
  const uint32_t entries[][3] = {{0x01, 6, kAnyone},
                                 {0x02, 4, test_support::kNobody},
                                 {0x04, 4, kAnyone},
                                 {0x10, 4, kAnyone},
                                 {0x20, 0, kAnyone}};
  for (const auto& entry : entries) add(entry[0], 2), add(entry[1], 2), add(entry[2], 4);
  return acl;
}

std::string Attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t length = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return value;
}

TEST_F(FilesTest, OwnerGroupModeAndExtendedAttributesAreKept) {
  WriteFile(Path("notes"), "old");
  test_support::GiveToNobody(Path("notes"));
  fs::permissions(dir / "notes",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Where the file system has them: an attribute of the user's and an access list.
  const std::string acl = AccessList();
  const bool attributes =
      setxattr(Path("notes").c_str(), "user.origin", "desk", 4, 0) == 0 &&
      setxattr(Path("notes").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  struct stat before, after;
  stat(Path("notes").c_str(), &before);
  ASSERT_TRUE(Replace(Path("notes"), "new"));
  stat(Path("notes").c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed over the old one
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (attributes) {
    EXPECT_EQ(Attribute(Path("notes"), "user.origin"), "desk");
    EXPECT_EQ(Attribute(Path("notes"), "system.posix_acl_access"), acl);
  }
  EXPECT_EQ(ReadFile(Path("notes")), "new");
}

// As nobody: another user's file in a sticky directory cannot be renamed over (nor
// given nobody's new file with its owner), so a writable one is rewritten in place and
// keeps its owner; one nobody may not write is refused.
TEST_F(FilesTest, AnotherUsersFileIsRewrittenInPlaceOrRefused) {
  if (const char* shared = test_support::UnprivilegedDir()) {
    const std::string sticky = std::string(shared) + "/sticky";
    EXPECT_TRUE(Replace(sticky + "/shared", "new"));
    EXPECT_EQ(ReadFile(sticky + "/shared"), "new");
    EXPECT_FALSE(Replace(std::string(shared) + "/open/root-owned", "mine"));
    EXPECT_EQ(pc.FileErrorText(), "Permission denied");
    return;
  }
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(dir / "sticky");
  fs::permissions(dir / "sticky", fs::perms::all | fs::perms::sticky_bit);
  WriteFile(Path("sticky/shared"), "old");
  fs::permissions(
      dir / "sticky/shared",
      fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::create_directory(dir / "open");
  fs::permissions(dir / "open", fs::perms::all);
  WriteFile(Path("open/root-owned"), "root's");
  ASSERT_TRUE(test_support::RunUnprivilegedPart(dir.string()));
  struct stat info;
  stat(Path("sticky/shared").c_str(), &info);
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(ReadFile(Path("sticky/shared")), "new");
  EXPECT_EQ(ReadFile(Path("open/root-owned")), "root's");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sticky"), {}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "open"), {}), 1);
}

TEST_F(FilesTest, AFifoNobodyReadsFailsAtOnceInsteadOfBlocking) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(pc.ReplaceBegin(Path("pipe")), -1);
  EXPECT_EQ(pc.FileErrorText(), "No such device or address");
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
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
