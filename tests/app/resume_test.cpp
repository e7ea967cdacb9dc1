// Each start resumes where the last run on the same notes file ended: the window, the
// cursor and top line, the markers and block, the find strings and the modes come back;
// a command-line window wins; a changed notes file keeps only what does not depend on
// its text; a damaged state is ignored and written anew; QV_STATE=off turns it all off.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "jotter/app/state_format.h"
#include "tests/app/app_fixture.h"
#include "tests/unprivileged.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

// Thirty lines "line 01 abc" to "line 30 abc".
std::string Lines(int from = 1, int to = 30) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(100 + i).substr(1) + " abc\r\n";
  return text;
}

class ResumeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("n.qvn", Lines());
  }
  // The window moved right and down, the first line replaced, the modes toggled, markers
  // 0 and 2 and a block set, and a find that leaves the cursor on line 20 at column 12
  // with line 12 on the top row; then F10.
  void FirstRun(const std::string& notes = "n.qvn") {
    backend.ScrollLockKey();
    backend.Keys("F5 Right Right Down Enter");
    backend.Keys("^Q A");
    backend.Type("line 01\rfirst!\rN\r");
    for (int i = 0; i < 19; ++i) backend.Keys("Down");
    backend.Keys("Up Up Up Home Right Right Right ^K 0 Down Down ^K B Down ^K K ^K 2");
    backend.Keys("^V ^Q ^I ^O ^T ^Q F");
    backend.Type("abc\rU\r");
    backend.Keys("F10");
    ASSERT_EQ(Run({"/QV", notes}), 0);
  }
  // The state file's bytes, and its entries; of another state directory when given.
  std::string ReadState(const std::string& state_home = "") const {
    std::ifstream in(state_home.empty() ? StateFile() : state_home + "/jotter/state",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<app::ResumeEntry> Entries(const std::string& state_home = "") {
    return app::ParseState(ReadState(state_home));
  }
  app::ResumeEntry Entry() {
    const auto entries = Entries();
    return entries.empty() ? app::ResumeEntry{} : entries.front();
  }
  bool FrameAt(int column, int row) { return ShownCells(row, column, column)[0] == kTopLeft; }
  // The status line's line and column, as "Line 20   Col 12".
  std::string LineAndColumn(int frame_left, int frame_top) {
    return ShownCells(frame_top + 1, frame_left + 7, frame_left + 22);
  }
};

TEST_F(ResumeTest, EveryRecordedItemComesBack) {
  FirstRun();
  const app::ResumeEntry first = Entry();
  EXPECT_EQ(first.path, Path("n.qvn"));
  EXPECT_TRUE(first.notes.known);
  EXPECT_EQ(first.window, (app::WindowRect{12, 7, 72, 17}));
  EXPECT_EQ(first.modes, engine::kModeTabMode);
  EXPECT_EQ(first.cursor.line, 20u);
  EXPECT_EQ(first.cursor.column, 12u);
  EXPECT_EQ(first.top.line, 12u);
  EXPECT_FALSE(first.block_hidden);
  EXPECT_EQ(first.find, "abc");
  EXPECT_EQ(first.replace, "first!");
  EXPECT_EQ(first.options, "U");

  // A run that changes nothing leaves exactly what it found: everything was put back.
  backend.Keys("F9");
  ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(Entry(), first);

  // As the user sees it: the window where it was moved, the cursor and top line, the
  // modes, the block, marker 0 and the find string.
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_TRUE(FrameAt(11, 6));
  EXPECT_EQ(LineAndColumn(11, 6), "Line 20   Col 12");
  EXPECT_EQ(ShownCells(8, 12, 22), "line 12 abc");
  EXPECT_EQ(ShownCells(7, 36, 52), std::string(14, ' ') + "Tab");  // neither Insert nor Indent
  EXPECT_EQ(ShownAttr(15, 15), 0x13);  // line 19 from column 4: the block
  EXPECT_EQ(ShownAttr(14, 15), 0x1E);
  backend.Keys("^Q 0");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(LineAndColumn(11, 6), "Line 17   Col 4 ");
  backend.Keys("^L");  // Find next repeats the remembered search
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(LineAndColumn(11, 6), "Line 21   Col 12");
}

TEST_F(ResumeTest, ACommandLineWindowWins) {
  FirstRun();
  struct Case {
    std::vector<std::string> args;
    int frame_left, frame_top;
  };
  const std::vector<Case> cases = {
      {{"/QV", "n.qvn"}, 11, 6},                      // the remembered window
      {{"/QV", "n.qvn", "", "", ""}, 11, 6},          // empty values give none
      {{"/QV", "n.qvn", "3", "2", "40", "9"}, 2, 1},  // all four given
      {{"/QV", "n.qvn", "20"}, 19, 5},                // one given: the rest as without state
  };
  for (const Case& c : cases) {
    RunUntilWaiting(c.args);
    EXPECT_TRUE(FrameAt(c.frame_left, c.frame_top)) << c.args.size() << " " << c.frame_left;
    EXPECT_EQ(LineAndColumn(c.frame_left, c.frame_top), "Line 20   Col 12");
  }
}

TEST_F(ResumeTest, AChangedNotesFileKeepsOnlyWhatDoesNotDependOnItsText) {
  struct Case {
    const char* name;
    std::function<void()> change;
    uint32_t line, column;
  };
  const std::vector<Case> cases = {
      {"a line added on top", [&] { WriteFile("n.qvn", "new\r\n" + ReadFile("n.qvn")); }, 20, 12},
      {"same size and time, other bytes",
       [&] {
         const auto time = fs::last_write_time(Path("n.qvn"));
         std::string text = ReadFile("n.qvn");
         text[text.find("line 05")] = 'L';
         WriteFile("n.qvn", text);
         fs::last_write_time(Path("n.qvn"), time);
       },
       20, 12},
      {"line 20 shorter", [&] { WriteFile("n.qvn", Lines(1, 19) + "short\r\n"); }, 20, 6},
      {"line 20 gone", [&] { WriteFile("n.qvn", Lines(1, 5)); }, 1, 1},
  };
  for (const Case& c : cases) {
    WriteFile("n.qvn", Lines());
    fs::remove(StateFile());
    FirstRun();
    const app::ResumeEntry before = Entry();
    c.change();
    backend.Keys("F9");
    ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
    const app::ResumeEntry after = Entry();
    EXPECT_EQ(after.window, before.window) << c.name;
    EXPECT_EQ(after.modes, before.modes) << c.name;
    EXPECT_EQ(after.find, before.find) << c.name;
    EXPECT_EQ(after.replace, before.replace) << c.name;
    EXPECT_EQ(after.options, before.options) << c.name;
    EXPECT_EQ(after.find_kind, before.find_kind) << c.name;
    EXPECT_EQ(after.cursor.line, c.line) << c.name;
    EXPECT_EQ(after.cursor.column, c.column) << c.name;
    EXPECT_EQ(after.markers, (std::array<uint16_t, 4>{})) << c.name;
    EXPECT_EQ(after.block_begin, 0) << c.name;
    EXPECT_EQ(after.block_end, 0) << c.name;
    EXPECT_TRUE(after.block_hidden) << c.name;
  }
}

TEST_F(ResumeTest, ADamagedStateIsIgnoredAndWrittenAnew) {
  FirstRun();
  const std::string good = ReadState();
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"garbage", std::string("\x7F"
                              "ELF\0\x01\x02\n\xFF\xFE",
                              10)},
      {"cut inside its line", good.substr(0, good.size() / 2)},
      {"empty", ""},
  };
  for (const auto& [name, state] : cases) {
    std::ofstream(StateFile(), std::ios::binary | std::ios::trunc) << state;
    RunUntilWaiting({"/QV", "n.qvn"});
    EXPECT_TRUE(FrameAt(9, 5)) << name;  // the default window
    EXPECT_EQ(LineAndColumn(9, 5), "Line 1    Col 1 ") << name;
    const std::string notes = ReadFile("n.qvn");
    backend.Keys("Down F9");
    ASSERT_EQ(Run({"/QV", "n.qvn"}), 0) << name;
    EXPECT_EQ(ReadFile("n.qvn"), notes) << name;
    EXPECT_EQ(Entries().size(), 1u) << name;
    EXPECT_EQ(Entry().cursor.line, 2u) << name;
  }
}

// A state file its user may not read (read by nobody, since root reads anything): the
// start is as without one, and the end writes a good one in its place.
TEST_F(ResumeTest, AnUnreadableStateIsPassedOverAndWrittenAnew) {
  if (const char* shared = test_support::UnprivilegedDir()) {
    const std::string notes = std::string(shared) + "/n.qvn",
                      state = std::string(shared) + "/state";
    backend.SetStateDirectory(state);
    RunUntilWaiting({"/QV", notes});
    EXPECT_TRUE(FrameAt(9, 5));  // not the remembered window
    EXPECT_EQ(LineAndColumn(9, 5), "Line 1    Col 1 ");
    backend.Keys("Down F9");
    ASSERT_EQ(Run({"/QV", notes}), 0);
    std::ifstream in(notes, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              Lines());
    const std::vector<app::ResumeEntry> entries = Entries(state);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].cursor.line, 2u);
    EXPECT_EQ(fs::status(state + "/jotter/state").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    return;
  }
  char shared[] = "/tmp/qv_unreadable_state_XXXXXX";
  ASSERT_NE(mkdtemp(shared), nullptr);
  const std::string notes = std::string(shared) + "/n.qvn", state = std::string(shared) + "/state";
  WriteFile(notes, Lines());
  // A state that remembers a moved window and line 5 for these notes, that no one may read.
  app::ResumeEntry entry;
  entry.path = notes;
  entry.window = {12, 7, 72, 17};
  entry.cursor = {0, 5, 1};
  fs::create_directories(state + "/jotter");
  std::ofstream(state + "/jotter/state", std::ios::binary) << app::FormatState({entry});
  fs::permissions(state + "/jotter/state", fs::perms::none);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  for (const std::string& path : {std::string(shared), notes, state, state + "/jotter"}) {
    test_support::GiveToNobody(path);
  }
  fs::current_path(shared);  // a directory the unprivileged run may start in
  EXPECT_TRUE(test_support::RunUnprivilegedPart(shared));
  fs::remove_all(shared);
}

// A state folder or file that someone else could have put there (a symlink, a folder of
// another owner or one that others may write) is passed over: no state for the run, and
// nothing is written through it; the file a link leads to keeps its bytes and its owner.
// A symlinked lock file lets the state be read but never stored.
TEST_F(ResumeTest, AStateThatIsNotTheUsersAloneIsPassedOverAndNeverWrittenThrough) {
  app::ResumeEntry entry;  // remembers a moved window for these notes
  entry.path = Path("n.qvn");
  entry.window = {12, 7, 72, 17};
  const std::string state = app::FormatState({entry});
  const std::string folder = StateHome() + "/jotter", planted = StateHome() + "/planted";
  fs::create_directories(planted);
  WriteFile(planted + "/state", state);
  test_support::GiveToNobody(planted);
  test_support::GiveToNobody(planted + "/state");
  auto own_folder = [&](fs::perms perms) {
    fs::create_directory(folder);
    fs::permissions(folder, perms);
    WriteFile(folder + "/state", state);
  };
  const struct {
    const char* what;
    std::function<void()> plant;
    bool recalled, stored;
    bool root_only = false;
  } cases[] = {
      {"the user's own folder", [&] { own_folder(fs::perms::owner_all); }, true, true},
      {"the state file a symlink",
       [&] {
         fs::create_directory(folder);
         fs::create_symlink(planted + "/state", folder + "/state");
       },
       false, false},
      {"the folder a symlink", [&] { fs::create_directory_symlink(planted, folder); }, false,
       false},
      {"a folder its group may write",
       [&] { own_folder(fs::perms::owner_all | fs::perms::group_all); }, false, false},
      {"a folder others may write",
       [&] { own_folder(fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec); },
       false, false},
      {"a folder of another owner",
       [&] {
         own_folder(fs::perms::owner_all);
         test_support::GiveToNobody(folder);
       },
       false, false, true},
      {"the lock file a symlink",
       [&] {
         own_folder(fs::perms::owner_all);
         fs::create_symlink(planted + "/state", folder + "/state.lock");
       },
       true, false},
  };
  struct stat planted_before {};
  ASSERT_EQ(stat((planted + "/state").c_str(), &planted_before), 0);
  for (const auto& c : cases) {
    if (c.root_only && geteuid() != 0) continue;  // only root can give a folder away
    ForgetState();
    c.plant();
    RunUntilWaiting({"/QV", "n.qvn"});
    EXPECT_EQ(FrameAt(11, 6), c.recalled) << c.what;
    backend.Keys("Down F9");
    ASSERT_EQ(Run({"/QV", "n.qvn"}), 0) << c.what;
    struct stat planted_after {};
    ASSERT_EQ(stat((planted + "/state").c_str(), &planted_after), 0) << c.what;
    EXPECT_EQ(ReadFile(planted + "/state"), state) << c.what;
    EXPECT_EQ(planted_after.st_uid, planted_before.st_uid) << c.what;
    EXPECT_EQ(planted_after.st_ino, planted_before.st_ino) << c.what;
    if (fs::is_symlink(folder)) continue;
    EXPECT_EQ(ReadFile(folder + "/state") != state, c.stored) << c.what;
  }
  ForgetState();
}

TEST_F(ResumeTest, TheLeastRecentlyUsedOfMoreThanAHundredFilesIsDropped) {
  std::vector<app::ResumeEntry> others;
  for (int i = 1; i <= 100; ++i) {
    app::ResumeEntry entry;
    entry.path = "/elsewhere/" + std::to_string(i);
    others.push_back(entry);  // "/elsewhere/1" the most recent, "/elsewhere/100" the oldest
  }
  fs::create_directories(fs::path(StateFile()).parent_path());
  std::ofstream(StateFile(), std::ios::binary) << app::FormatState(others);
  backend.Keys("F9");
  ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
  const std::vector<app::ResumeEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries.front().path, Path("n.qvn"));
  EXPECT_EQ(entries[1].path, "/elsewhere/1");
  EXPECT_EQ(entries.back().path, "/elsewhere/99");
}

// Typing into a code page 437 file can make its bytes valid UTF-8 (╓╛ is D6 BE); the state
// remembers the file as code page 437, so the next run reads it as it was written.
TEST_F(ResumeTest, ACodePage437FileStaysOneWhereTypingMadeItValidUtf8) {
  // Types é (82h in the code page) at the end of the first line, then F10; the file.
  auto type_e_acute = [this](const std::string& first_keys) {
    backend.Keys(first_keys);
    backend.Type("\x82");
    backend.Keys("F10");
    EXPECT_EQ(Run({"/QV", "cp.qvn"}), 0);
    return ReadFile("cp.qvn");
  };
  ASSERT_EQ(TypeUtf8LikeBytesInACodePageFile("cp.qvn", "F10"), "caf\xD6\xBE\r\n\x1A");
  EXPECT_EQ(type_e_acute("End"), "caf\xD6\xBE\x82\r\n\x1A");
  // A file changed since it was written is read by its bytes again (and the load says
  // that a character shows as a placeholder).
  WriteFile("cp.qvn", "caf\xD6\xBE\r\n");
  EXPECT_EQ(type_e_acute("Esc End"), "caf\xD6\xBE\xC3\xA9\r\n");
}

// A run that dies after its save (kill -9, a crash) never reaches its end: the save itself
// has the file remembered as code page 437 text.
TEST_F(ResumeTest, ACodePage437FileStaysOneWhenTheRunDiesAfterItsSave) {
  WriteFile("cp.qvn", "caf\x82\r\n");
  backend.Keys("End Backspace");
  backend.Type("\xD6\xBE");
  backend.Keys("F2");
  RunUntilWaiting({"/QV", "cp.qvn"});
  ASSERT_EQ(ReadFile("cp.qvn"), "caf\xD6\xBE\r\n\x1A");

  backend.Keys("End");
  backend.Type("\x82");
  backend.Keys("F10");
  EXPECT_EQ(Run({"/QV", "cp.qvn"}), 0);
  EXPECT_EQ(ReadFile("cp.qvn"), "caf\xD6\xBE\x82\r\n\x1A");
}

TEST_F(ResumeTest, StateOffReadsAndWritesNothing) {
  FirstRun();
  const std::string state = ReadState();
  setenv("QV_STATE", "off", 1);
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_TRUE(FrameAt(9, 5));
  EXPECT_EQ(LineAndColumn(9, 5), "Line 1    Col 1 ");
  backend.Keys("Down Down x F10");
  ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadState(), state);

  fs::remove_all(fs::path(StateFile()).parent_path());
  backend.Keys("F10");
  ASSERT_EQ(Run({"/QV", "other.qvn"}), 0);
  EXPECT_FALSE(fs::exists(fs::path(StateFile()).parent_path()));
}

TEST_F(ResumeTest, AHangUpIsRecordedAfterTheRecoveryCopy) {
  backend.Keys("Down Down Down Right Right x");
  backend.Hangup();
  std::string final_line;
  EXPECT_EQ(app::JotterMain(pc, {"/QV", "n.qvn"}, final_line), 1);
  EXPECT_TRUE(Exists("n.qvn.save"));
  const app::ResumeEntry entry = Entry();
  EXPECT_FALSE(entry.notes.known);  // the file does not hold the change
  EXPECT_EQ(entry.cursor.line, 4u);
  EXPECT_EQ(entry.cursor.column, 4u);
  // The notes as they were: the cursor goes back to the same line and column (a new
  // terminal, as the old one is gone; the first PC still holds the notes file's lock, so
  // the start says that another jotter has it open, until a key).
  platform::HeadlessBackend next_backend;
  next_backend.SetStateDirectory(StateHome());
  platform::Pc next_pc(next_backend);
  next_backend.Keys("Esc F9");
  EXPECT_EQ(app::JotterMain(next_pc, {"/QV", "n.qvn"}), 0);
  EXPECT_EQ(next_backend.PendingScript(), 0u);
  EXPECT_EQ(Entry().cursor.line, 4u);
  EXPECT_EQ(Entry().cursor.column, 4u);
  EXPECT_TRUE(Entry().notes.known);
}

}  // namespace
}  // namespace app_test
