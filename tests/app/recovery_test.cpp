// The terminal goes away with the notes modified: the recovery copy beside the notes
// file (or in the home directory), never over an existing file, the line that names it,
// and exit code 1; unmodified notes leave nothing.
#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

const std::string kNotes = "first\r\nsecond\r\n";
const std::string kTyped = "new first\r\nsecond\r\n\x1A";

class RecoveryTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("notes.qvn", kNotes);
    std::filesystem::create_directory(Path("home"));
    backend.SetHomeDirectory(Path("home"));
  }
  // Runs jotter on notes.qvn with the keys, then a hang-up; returns the exit code.
  int RunAndHangUp(const std::string& keys) {
    backend.Keys(keys);
    backend.Hangup();
    return app::JotterMain(pc, {"/QV", "notes.qvn"}, final_line);
  }
  std::string final_line;
};

TEST_F(RecoveryTest, ModifiedNotesGoToACopyBesideTheFile) {
  EXPECT_EQ(RunAndHangUp("n e w Space"), 1);
  EXPECT_EQ(ReadFile("notes.qvn.save"), kTyped);
  EXPECT_EQ(final_line, "jotter: unsaved notes written to " + Path("notes.qvn.save"));
  EXPECT_EQ(ReadFile("notes.qvn"), kNotes);
}

TEST_F(RecoveryTest, TakenNamesAreNeverOverwritten) {
  WriteFile("notes.qvn.save", "older copy");
  std::filesystem::create_directory(Path("notes.qvn.save.1"));
  EXPECT_EQ(RunAndHangUp("n e w Space"), 1);
  EXPECT_EQ(ReadFile("notes.qvn.save.2"), kTyped);
  EXPECT_EQ(ReadFile("notes.qvn.save"), "older copy");
  EXPECT_EQ(final_line, "jotter: unsaved notes written to " + Path("notes.qvn.save.2"));
}

TEST_F(RecoveryTest, ADirectoryThatTakesNoFileSendsTheCopyHome) {
  backend.faults().fail_create = true;
  EXPECT_EQ(RunAndHangUp("n e w Space"), 1);
  EXPECT_FALSE(Exists("notes.qvn.save"));
  EXPECT_EQ(ReadFile("home/notes.qvn.save"), kTyped);
  EXPECT_EQ(final_line, "jotter: unsaved notes written to " + Path("home/notes.qvn.save"));
}

TEST_F(RecoveryTest, NoPlaceForACopyIsSaid) {
  backend.SetHomeDirectory("");
  backend.faults().fail_create = true;
  EXPECT_EQ(RunAndHangUp("x"), 1);
  EXPECT_EQ(final_line, "jotter: unsaved notes lost: no recovery copy could be written");
}

TEST_F(RecoveryTest, FailedWritesLeaveNoPartialCopy) {
  backend.faults().short_write_after = 3;  // a full disk: every later write fails too
  EXPECT_EQ(RunAndHangUp("n e w Space"), 1);
  EXPECT_FALSE(Exists("notes.qvn.save"));
  EXPECT_TRUE(std::filesystem::is_empty(Path("home")));
  EXPECT_EQ(final_line, "jotter: unsaved notes lost: no recovery copy could be written");
}

TEST_F(RecoveryTest, HangupOutsideTheEditCallStillKeepsTheChange) {
  EXPECT_EQ(RunAndHangUp("n e w Space F1"), 1);  // in the help menu
  EXPECT_EQ(ReadFile("notes.qvn.save"), kTyped);
}

// Nobody may read the copy who may not read the notes, and it is on the disk before the
// line names it.
TEST_F(RecoveryTest, TheCopyHasTheNotesModeAndIsOnTheDisk) {
  namespace fs = std::filesystem;
  const struct {
    const char* notes;
    fs::perms notes_mode, copy_mode;
  } cases[] = {
      {"notes.qvn", fs::perms::owner_read | fs::perms::owner_write,
       fs::perms::owner_read | fs::perms::owner_write},
      {"notes.qvn", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"new.qvn", fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& c : cases) {
    if (Exists(c.notes)) fs::permissions(Path(c.notes), c.notes_mode);
    ShowingBackend fresh;  // a hang-up ends a PC for good
    platform::Pc fresh_pc(fresh);
    fresh.Keys("x");
    fresh.Hangup();
    EXPECT_EQ(app::JotterMain(fresh_pc, {"/QV", c.notes}, final_line), 1);
    const std::string copy = Path(std::string(c.notes) + ".save");
    EXPECT_EQ(fs::status(copy).permissions(), c.copy_mode) << c.notes;
    const auto& log = fresh.FileLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "sync " + copy), log.end()) << c.notes;
    fs::remove(copy);
  }
}

TEST_F(RecoveryTest, UnmodifiedNotesLeaveNothing) {
  EXPECT_EQ(RunAndHangUp("Down Right"), 1);
  EXPECT_EQ(final_line, "");
  EXPECT_FALSE(Exists("notes.qvn.save"));
  EXPECT_TRUE(std::filesystem::is_empty(Path("home")));
}

}  // namespace
}  // namespace app_test
