// The terminal goes away with the notes modified: the recovery copy beside the notes
// file (or in the home directory), never over an existing file, the line that names it,
// and exit code 1; unmodified notes leave nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

  static std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\xB3'; });
    return text;
  }
  // The screen's rows one after another, without blanks and box sides, so that a message
  // wrapped in a box reads as one line.
  std::string ScreenWithoutBlanks() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Shown(row);
    return WithoutBlanks(text);
  }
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

// Nobody may read the copy who may not read the notes, and nobody runs it; it is written
// under a hidden name, on the disk before it gets its own name, and that name is on the
// disk before the line names it.
TEST_F(RecoveryTest, TheCopyHasTheNotesModeAndIsOnTheDiskBeforeItIsNamed) {
  namespace fs = std::filesystem;
  using fs::perms;
  const perms rw = perms::owner_read | perms::owner_write;
  const struct {
    const char* notes;
    perms notes_mode, copy_mode;
    bool replaced_by_a_directory;
  } cases[] = {
      {"notes.qvn", rw, rw, false},
      {"notes.qvn", rw | perms::group_read, rw | perms::group_read, false},
      {"notes.qvn",
       perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
           perms::others_exec,
       rw | perms::group_read | perms::others_read, false},
      {"notes.qvn", rw | perms::group_read | perms::others_read, rw, true},
      {"new.qvn", perms::none, rw, false},
  };
  for (const auto& c : cases) {
    WriteFile("notes.qvn", kNotes);
    if (Exists(c.notes)) fs::permissions(Path(c.notes), c.notes_mode);
    ShowingBackend fresh;  // a hang-up ends a PC for good
    fresh.SetStateDirectory(StateHome());
    platform::Pc fresh_pc(fresh);
    if (c.replaced_by_a_directory) {
      fresh.OnFirstInput([&] {
        fs::remove(Path(c.notes));
        fs::create_directory(Path(c.notes));
        fs::permissions(Path(c.notes), perms::owner_all | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);
      });
    }
    fresh.Keys("x");
    fresh.Hangup();
    EXPECT_EQ(app::JotterMain(fresh_pc, {"/QV", c.notes}, final_line), 1);
    const std::string copy = Path(std::string(c.notes) + ".save");
    EXPECT_EQ(final_line, "jotter: unsaved notes written to " + copy);
    EXPECT_EQ(fs::status(copy).permissions(), c.copy_mode) << c.notes;
    const auto& log = fresh.FileLog();
    const auto written =
        std::find(log.begin(), log.end(), "sync " + Path("." + std::string(c.notes) + ".save.tmp"));
    EXPECT_NE(written, log.end()) << c.notes;
    EXPECT_NE(std::find(written, log.end(), "sync " + Dir()), log.end()) << c.notes;
    fs::remove(copy);
    fs::remove_all(Path(c.notes));
  }
}

// A copy's name that would pass the limit of a name (255 bytes) loses bytes of the notes'
// name, never its ".save" and number, beside the notes and in the home directory alike.
TEST_F(RecoveryTest, ALongNameIsShortenedToTheLimit) {
  const std::string typed(250, 'n');  // the notes file is nnn...n.QVN, 254 bytes
  const std::string accented = std::string(249, 'n') + "\xC3\xA9";  // ends in a 2-byte é
  const struct {
    std::string typed;
    bool save_taken, folder_refuses;
    std::string copy;
  } cases[] = {
      {typed, false, false, typed + ".save"},
      {typed, true, false, std::string(248, 'n') + ".save.1"},
      {typed, false, true, "home/" + typed + ".save"},
      {accented, false, false, std::string(249, 'n') + ".save"},  // never half an é
  };
  for (const auto& c : cases) {
    WriteFile(c.typed + ".QVN", kNotes);
    if (c.save_taken) WriteFile(c.typed + ".save", "older copy");
    ForgetState();  // each run starts at the top of the notes
    ShowingBackend fresh;
    fresh.SetStateDirectory(StateHome());
    platform::Pc fresh_pc(fresh);
    fresh.SetHomeDirectory(Path("home"));
    fresh.faults().fail_create = c.folder_refuses;
    fresh.Keys("n e w Space");
    fresh.Hangup();
    EXPECT_EQ(app::JotterMain(fresh_pc, {"/QV", c.typed}, final_line), 1);
    EXPECT_EQ(final_line, "jotter: unsaved notes written to " + Path(c.copy)) << c.copy;
    EXPECT_EQ(ReadFile(c.copy), kTyped) << c.copy;
    if (c.save_taken) {
      EXPECT_EQ(ReadFile(c.typed + ".save"), "older copy");
    }
    std::filesystem::remove(Path(c.copy));
  }
}

// Killed (kill -9) in the middle of writing the copy: no file under a copy's name holds a
// part of the notes.
TEST_F(RecoveryTest, AKillWhileTheCopyIsWrittenLeavesNoCutCopy) {
  const pid_t child = fork();
  if (child == 0) {
    backend.faults().killed_after = 4;
    backend.Keys("n e w Space");
    backend.Hangup();
    app::JotterMain(pc, {"/QV", "notes.qvn"}, final_line);
    _exit(0);  // not reached: the write above is killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the copy was not cut";
  EXPECT_FALSE(Exists("notes.qvn.save"));
  EXPECT_EQ(ReadFile(".notes.qvn.save.tmp"), kTyped.substr(0, 4));  // the cut one, hidden
  EXPECT_EQ(ReadFile("notes.qvn"), kNotes);

  // The next start says where that part of the notes is (in a box), and keeps it.
  RunUntilWaiting({"/QV", "notes.qvn"});
  EXPECT_NE(ScreenWithoutBlanks().find(WithoutBlanks(
                "A recovery copy of " + Path("notes.qvn") +
                " was cut short. What was written of it is in " + Path(".notes.qvn.save.tmp"))),
            std::string::npos)
      << ScreenWithoutBlanks();
  EXPECT_EQ(ReadFile(".notes.qvn.save.tmp"), kTyped.substr(0, 4));
}

TEST_F(RecoveryTest, UnmodifiedNotesLeaveNothing) {
  EXPECT_EQ(RunAndHangUp("Down Right"), 1);
  EXPECT_EQ(final_line, "");
  EXPECT_FALSE(Exists("notes.qvn.save"));
  EXPECT_TRUE(std::filesystem::is_empty(Path("home")));
}

}  // namespace
}  // namespace app_test
