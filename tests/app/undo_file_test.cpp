// Undo across runs: the history an end leaves (F10, F9, a hang-up) comes back at the next
// start on the same notes file, so ^U takes back the last pop-up's change and ^Q U makes
// it again; a notes file changed in between drops it; the file keeps within its bound.
#include "jotter/app/undo_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "jotter/app/state_format.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

constexpr char kNotes[] = "first paragraph\r\n\r\nsecond paragraph\r\n\x1a";
constexpr char kWithoutFirstLine[] = "\r\nsecond paragraph\r\n\x1a";

class UndoFileTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("n.qvn", kNotes);
  }
  // The history files in the state folder.
  std::vector<fs::path> HistoryFiles() {
    std::vector<fs::path> found;
    if (!fs::exists(StateHome() + "/jotter")) return found;
    for (const auto& entry : fs::directory_iterator(StateHome() + "/jotter")) {
      if (entry.path().filename().string().starts_with("undo-")) found.push_back(entry.path());
    }
    return found;
  }
  void RunKeys(const std::string& keys) {
    backend.Keys(keys);
    ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
  }
};

TEST_F(UndoFileTest, TheLastRunsChangeIsTakenBackAndMadeAgain) {
  RunKeys("^Y F10");
  EXPECT_EQ(ReadFile("n.qvn"), kWithoutFirstLine);
  ASSERT_EQ(HistoryFiles().size(), 1u);
  EXPECT_EQ(fs::status(HistoryFiles()[0]).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  RunKeys("^U F10");
  EXPECT_EQ(ReadFile("n.qvn"), kNotes);
  RunKeys("^Q U F10");
  EXPECT_EQ(ReadFile("n.qvn"), kWithoutFirstLine);
  const int bells = backend.Bells();
  RunKeys("^U ^U F10");  // and nothing before the first run
  EXPECT_EQ(ReadFile("n.qvn"), kNotes);
  EXPECT_EQ(backend.Bells(), bells + 1);
}

TEST_F(UndoFileTest, TextAbandonedOrLeftAtAHangUpComesBackWithUndo) {
  backend.Type("typed ");
  backend.Keys("F9");
  ASSERT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), kNotes);
  RunKeys("^U F10");
  EXPECT_EQ(ReadFile("n.qvn"), std::string("typed ") + kNotes);

  WriteFile("n.qvn", kNotes);
  backend.Type("x");
  backend.Hangup();
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 1);
  ShowingBackend next;  // a new process: the hung-up one takes no more keys
  next.SetStateDirectory(StateHome());
  platform::Pc next_pc{next};
  next.Keys("Esc ^U F10");  // the box: the hung-up run still holds the file's lock
  EXPECT_EQ(app::JotterMain(next_pc, {"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), std::string("x") + kNotes);
}

TEST_F(UndoFileTest, DroppedWhenTheFileChangedInBetween) {
  RunKeys("^Y F10");
  WriteFile("n.qvn", "edited elsewhere\r\n\x1a");
  const int bells = backend.Bells();
  RunKeys("^U F10");
  EXPECT_EQ(ReadFile("n.qvn"), "edited elsewhere\r\n\x1a");
  EXPECT_EQ(backend.Bells(), bells + 1);
  EXPECT_TRUE(HistoryFiles().empty() ||
              ReadFile(HistoryFiles()[0].string()).find("edited") == std::string::npos);
}

TEST_F(UndoFileTest, ADamagedFileIsPassedOver) {
  RunKeys("^Y F10");
  ASSERT_EQ(HistoryFiles().size(), 1u);
  const std::string path = HistoryFiles()[0].string();
  std::string bytes = ReadFile(path);
  bytes[bytes.size() / 2] ^= 0x55;
  std::ofstream(path, std::ios::binary) << bytes;
  RunKeys("^U F10");
  EXPECT_EQ(ReadFile("n.qvn"), kWithoutFirstLine);
}

TEST_F(UndoFileTest, KeptWithinItsBoundNewestStepsFirst) {
  // 1,920 a replaced by b and back, 50 times: 100 steps of about 23 KB each on disk.
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += std::string(240, 'a') + "\r\n";
  WriteFile("n.qvn", lines + "\x1a");
  for (int i = 0; i < 50; ++i)
    backend.Keys("^Q A a Enter b Enter G N Enter ^Q A b Enter a Enter G N Enter");
  RunKeys("F10");
  ASSERT_EQ(HistoryFiles().size(), 1u);
  const auto size = fs::file_size(HistoryFiles()[0]);
  EXPECT_LE(size, app::kMostHistoryBytes);
  EXPECT_GT(size, app::kMostHistoryBytes - 30000);
  // The newest steps came back, the oldest not: the last Undos of 100 find nothing.
  const int bells = backend.Bells();
  std::string undo;
  for (int i = 0; i < 100; ++i) undo += "^U ";
  RunKeys(undo + "F10");
  EXPECT_GT(backend.Bells() - bells, 20);
  EXPECT_LT(backend.Bells() - bells, 80);
}

TEST_F(UndoFileTest, NoneWithTheStateSwitchedOff) {
  setenv("QV_STATE", "off", 1);
  RunKeys("^Y F10");
  EXPECT_TRUE(HistoryFiles().empty());
  RunKeys("^U F10");
  unsetenv("QV_STATE");
  EXPECT_EQ(ReadFile("n.qvn"), kWithoutFirstLine);
}

}  // namespace
}  // namespace app_test
