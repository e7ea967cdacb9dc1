// The journal of unsaved notes: written after a pause in typing and during continuous
// typing (never more than once in two seconds), whole and on the disk before it gets its
// name, removed once nothing is unsaved; at the next start after a run that died, the
// question, Y (the text back, one Undo from the file's) and N (a recovery copy beside the
// notes), also for a notes file that changed on disk since; QV_STATE=off keeps none.
#include "jotter/app/journal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

constexpr char kNotes[] = "one\r\ntwo\r\n\x1a";
constexpr char kTyped[] = "abcone\r\ntwo\r\n\x1a";

class JournalTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("n.qvn", kNotes);
  }
  std::string JournalPath() { return app::Journal(pc, Path("n.qvn")).Path(); }
  std::optional<app::JournalEntry> Journal() {
    std::ifstream in(JournalPath(), std::ios::binary);
    if (!in) return std::nullopt;
    return app::ParseJournal({std::istreambuf_iterator<char>(in), {}});
  }
  // How often the journal was put in place.
  long JournalWrites() {
    const std::string tail = " " + JournalPath();
    return std::count_if(backend.FileLog().begin(), backend.FileLog().end(), [&](auto& line) {
      return line.starts_with("rename ") && line.ends_with(tail);
    });
  }
  // A run that types abc, pauses and then dies without ending.
  void RunThatDies() {
    backend.Type("abc");
    backend.Pause(1500);
    RunUntilWaiting({"/QV", "n.qvn"});
    ASSERT_TRUE(Journal());
  }
  // The screen last shown, its rows joined by blanks (a box's lines read on).
  std::string Screen() const {
    std::string rows;
    for (int row = 1; row <= 25; ++row) {
      std::string line = Shown(row);
      const size_t first = line.find_first_not_of(" \xB3");
      const size_t last = line.find_last_not_of(" \xB3");
      if (first != std::string::npos) rows += line.substr(first, last - first + 1) + " ";
    }
    return rows;
  }
};

TEST_F(JournalTest, WrittenAfterAPauseInTypingAsTheSaveWouldWriteIt) {
  backend.Type("abc");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_FALSE(fs::exists(JournalPath())) << "no pause yet";

  backend.Type("abc");
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  const auto entry = Journal();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->bytes, kTyped);
  EXPECT_EQ(entry->path, Path("n.qvn"));
  EXPECT_TRUE(entry->made_from.known);
  EXPECT_EQ(entry->made_from.size, 11);
  EXPECT_EQ(entry->written, "2026-12-23 14:30");
  EXPECT_EQ(fs::status(JournalPath()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // The bytes on the disk under a hidden name, then the name, then the folder's entry.
  const auto& log = backend.FileLog();
  const auto rename =
      std::find_if(log.begin(), log.end(), [](auto& l) { return l.starts_with("rename "); });
  ASSERT_NE(rename, log.end());
  const std::string temp = rename->substr(7, rename->find(' ', 7) - 7);
  ASSERT_NE(rename, log.begin());
  EXPECT_EQ(*(rename - 1), "sync " + temp);
  ASSERT_NE(rename + 1, log.end());
  EXPECT_EQ(*(rename + 1), "sync " + fs::path(JournalPath()).parent_path().string());
  EXPECT_EQ(JournalWrites(), 1);
}

TEST_F(JournalTest, ContinuousTypingIsWrittenEveryTwoSecondsAndNoMoreOften) {
  for (int i = 0; i < 30; ++i) {  // a key every 200 ms for six seconds
    backend.Pause(200);
    backend.Type("x");
  }
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(JournalWrites(), 3);  // at 2.2 s, 4.2 s and after the last key
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->bytes, std::string(30, 'x') + kNotes);
}

TEST_F(JournalTest, GoesAfterASaveAndAfterAbandon) {
  backend.Type("abc");
  backend.Pause(1500);
  backend.Keys("F2");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_FALSE(fs::exists(JournalPath()));
  EXPECT_EQ(ReadFile("n.qvn"), kTyped);

  backend.Type("x");
  backend.Pause(1500);
  backend.Keys("F9");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_GE(JournalWrites(), 1);
  EXPECT_FALSE(fs::exists(JournalPath()));
  EXPECT_EQ(ReadFile("n.qvn"), kTyped);
}

TEST_F(JournalTest, NoneForTextUndoneBackToTheFile) {
  backend.Type("abc");
  backend.Pause(1500);
  backend.Keys("^U");
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_FALSE(fs::exists(JournalPath()));
}

TEST_F(JournalTest, YesBringsTheTextBackAndOneUndoGoesBackToTheFile) {
  RunThatDies();
  backend.WaitIdle();
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(Screen().find("Unsaved notes of 2026-12-23 14:30 were found for " + Dir()),
            std::string::npos)
      << Screen();
  EXPECT_NE(Screen().find("n.qvn. Recover them (Y/N)?"), std::string::npos);
  EXPECT_EQ(Screen().find("changed on disk"), std::string::npos);

  backend.Keys("Y F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kTyped);
  EXPECT_FALSE(fs::exists(JournalPath()));

  WriteFile("n.qvn", kNotes);
  RunThatDies();
  backend.Keys("Y ^U F10");  // modified, and one Undo away from the file's text
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kNotes);
}

// Letters in a paste are text, not an answer: the question stays until Y or N is typed.
TEST_F(JournalTest, APasteDoesNotAnswerTheQuestion) {
  RunThatDies();
  backend.Paste("no, yes");
  backend.WaitIdle();
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(Screen().find("Recover them (Y/N)?"), std::string::npos) << Screen();
  EXPECT_TRUE(fs::exists(JournalPath()));
  EXPECT_FALSE(fs::exists(fs::path(Dir()) / "n.qvn.save"));

  backend.Keys("Y F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kTyped);
}

TEST_F(JournalTest, NoKeepsTheTextInARecoveryCopyBesideTheNotes) {
  RunThatDies();
  backend.Keys("N");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(Screen().find("are in " + Dir()), std::string::npos) << Screen();
  EXPECT_EQ(ReadFile("n.qvn.save"), kTyped);
  EXPECT_FALSE(fs::exists(JournalPath()));

  backend.Keys("Esc F10");  // the box, then the file's own text
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kNotes);
}

// A code page 437 text can keep a character the code page lacks only as UTF-8: the journal
// holds it so, also while its line is still being typed, and Y takes it back as that
// character, which the save then asks to keep.
TEST_F(JournalTest, ACodePageTextKeepsTypedCharactersTheCodePageLacks) {
  WriteFile("n.qvn", "\x82t\r\n\x1a");
  backend.TypeUtf8("\u20ac");
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->bytes, "\u20ac\u00e9t\r\n\x1a");

  backend.Keys("Y F10 Y");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), "\u20ac\u00e9t\r\n\x1a");
}

// The journal and the recovery copy made from it hold what the save would write: a line
// only walked through keeps its trailing blanks, and a file that ended with a line end
// still does after typing on its last line.
TEST_F(JournalTest, HoldsTheTextAsTheSaveWritesIt) {
  struct Case {
    const char* file;
    const char* keys;
    const char* saved;
  };
  for (const Case& c : {Case{"one   \r\ntwo\r\n\x1a", "Down", "one   \r\nxtwo\r\n\x1a"},
                        Case{"a\n", "Down", "a\nx\n"}}) {
    WriteFile("n.qvn", c.file);
    backend.Keys(c.keys);
    backend.Type("x");
    backend.Pause(1500);
    RunUntilWaiting({"/QV", "n.qvn"});
    ASSERT_TRUE(Journal()) << c.file;
    EXPECT_EQ(Journal()->bytes, c.saved) << c.file;
    backend.Keys("N");
    RunUntilWaiting({"/QV", "n.qvn"});
    EXPECT_EQ(ReadFile("n.qvn.save"), c.saved);
    backend.Keys("Esc F9");
    EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
    fs::remove(Path("n.qvn.save"));
  }
}

// Outside DOS text a ^Z before the last byte is a character: Y takes all of the text back.
TEST_F(JournalTest, YesKeepsTheTextBehindAControlZOfAnLfFile) {
  WriteFile("n.qvn",
            "before\x1a"
            "after\n");
  backend.Type("x");
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  backend.Keys("Y F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"),
            "xbefore\x1a"
            "after\n");
}

TEST_F(JournalTest, KeptWhenTheTerminalGoesAwayAtTheQuestion) {
  RunThatDies();
  backend.Hangup();  // before any answer: the text is neither in the editor nor a copy
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 1);
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->bytes, kTyped);
  EXPECT_FALSE(fs::exists(Path("n.qvn.save")));  // nothing was unsaved in this run
}

TEST_F(JournalTest, KeptWhenNoRecoveryCopyCanBeWritten) {
  RunThatDies();
  const std::string journal = JournalPath();
  fs::permissions(Dir(), fs::perms::owner_read | fs::perms::owner_exec);
  backend.faults().fail_create = true;
  backend.Keys("N Esc F9");
  setenv("HOME", "/nonexistent", 1);
  Run({"/QV", "n.qvn"});
  fs::permissions(Dir(), fs::perms::owner_all);
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->bytes, kTyped);
}

TEST_F(JournalTest, AFileChangedOnDiskSinceIsSaidSo) {
  RunThatDies();
  WriteFile("n.qvn", "elsewhere\r\n\x1a");
  backend.WaitIdle();
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(Screen().find("changed on disk since"), std::string::npos) << Screen();
  backend.Keys("Y F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kTyped);
}

TEST_F(JournalTest, AJournalOfTheFilesOwnTextIsRemovedWithoutAQuestion) {
  RunThatDies();
  WriteFile("n.qvn", kTyped);  // saved after all, by another run
  backend.Keys("F9");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_FALSE(fs::exists(JournalPath()));
}

TEST_F(JournalTest, NoneWithTheStateSwitchedOff) {
  setenv("QV_STATE", "off", 1);
  backend.Type("abc");
  backend.Pause(1500);
  RunUntilWaiting({"/QV", "n.qvn"});
  unsetenv("QV_STATE");
  EXPECT_FALSE(fs::exists(StateHome() + "/jotter"));
}

TEST(JournalFormatTest, ReadsBackWhatItWritesAndNothingCutOrDamaged) {
  const app::JournalEntry entry{
      "/a b/n\n.qvn", {true, 12, 345, 678}, "2027-01-05 14:03", std::string("x\r\n\0\x1a", 5)};
  const std::string bytes = app::FormatJournal(entry);
  EXPECT_EQ(app::ParseJournal(bytes), entry);
  app::JournalEntry in_utf8 = entry;
  in_utf8.in_utf8 = true;
  EXPECT_EQ(app::ParseJournal(app::FormatJournal(in_utf8)), in_utf8);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(app::ParseJournal(bytes.substr(0, cut))) << cut;
  }
  std::string damaged = bytes;
  damaged.back() ^= 1;
  EXPECT_FALSE(app::ParseJournal(damaged));
  EXPECT_FALSE(app::ParseJournal(bytes + "x"));
}

}  // namespace
}  // namespace app_test
