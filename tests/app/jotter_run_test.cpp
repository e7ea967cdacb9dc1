// The whole program on the headless PC: start-up, the exit keys, the fatal messages and
// the screen given back at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "jotter/app/jotter.h"
#include "jotter/app/reporting.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class RunTest : public AppTest {
 protected:
  // File faults set once the file is loaded, to hit the save.
  void AtFirstKey(std::function<void()> action) { backend.OnFirstInput(std::move(action)); }
};

std::string Padded(const std::string& text) {
  std::string row = text.substr(0, 80);
  row.resize(80, ' ');
  return row;
}

TEST_F(RunTest, WithoutTheSwitchNothingIsTouched) {
  const std::vector<std::vector<std::string>> cases = {{}, {"/QVX"}, {"QV", "n"}, {"n", "/QV"}};
  backend.Keys("x");
  for (const auto& args : cases) EXPECT_EQ(Run(args), 0);
  EXPECT_EQ(backend.Presents(), 0);
  EXPECT_EQ(backend.PendingScript(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

TEST_F(RunTest, SwitchAloneEditsTheDefaultFileInTheCurrentDirectory) {
  backend.Keys("h i F10");
  EXPECT_EQ(Run({"/qv"}), 0);
  EXPECT_EQ(ReadFile("qvnotes.qvn"), "hi\x1A");
}

TEST_F(RunTest, ExitKeysSaveOnlyAsTheyShould) {
  struct Case {
    const char* keys;
    std::string file;
  };
  const Case cases[] = {
      {"F9", "abc\r\n"},                                       // abandons
      {"x F9", "abc\r\n"},                                     // abandons even after a change
      {"F10", "abc\r\n"},                                      // not modified: nothing written
      {"x F10", "xabc\r\n\x1A"}, {"^K D", "abc\r\n\x1A"},      // always writes
      {"F2 F9", "abc\r\n"},      {"x F2 F9", "xabc\r\n\x1A"},  // F2 saves and goes on
  };
  for (const Case& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    ForgetState();  // each case starts with the cursor at the start
    backend.Keys(c.keys);
    EXPECT_EQ(Run({"/QV", "n.qvn"}), 0) << c.keys;
    EXPECT_EQ(ReadFile("n.qvn"), c.file) << c.keys;
  }
}

TEST_F(RunTest, ANewFileComesIntoBeingOnlyAtTheFirstSave) {
  backend.Keys("F9");
  EXPECT_EQ(Run({"/QV", "new.qvn"}), 0);
  backend.Keys("F10");
  EXPECT_EQ(Run({"/QV", "new.qvn"}), 0);
  EXPECT_FALSE(Exists("new.qvn"));
  backend.Keys("x F10");
  EXPECT_EQ(Run({"/QV", "new.qvn"}), 0);
  EXPECT_EQ(ReadFile("new.qvn"), "x\x1A");
}

TEST_F(RunTest, TheScreenAndCursorFromBeforeComeBackAtTheEnd) {
  for (int column = 0; column < 80; ++column) {
    for (int row = 0; row < 25; ++row) pc.PutCell(column, row, 'a' + (row + column) % 26, 0x07);
  }
  pc.SetCursorPosition(3, 10);
  pc.SetCursorShape(0, 7);
  const std::vector<uint8_t> before(pc.VideoMemory(), pc.VideoMemory() + 4000);
  WriteFile("n.qvn", "abc\r\n");  // a loaded file also clears row 1 at the start
  backend.Keys("x F5 Right Enter F1 Esc F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(std::vector<uint8_t>(pc.VideoMemory(), pc.VideoMemory() + 4000), before);
  EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{3, 10}));
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{0, 7}));
}

TEST_F(RunTest, FatalConditionsEndWithTheirMessageOnRow25) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::string name;  // as given on the command line
    const char* keys;
    std::string message;  // the full file name is appended where it is "*"
  };
  const Case cases[] = {
      {"missing directory", [] {}, "nodir/x.qvn", "", "Illegal file name *"},
      {"a directory", [this] { std::filesystem::create_directory(Path("d.qvn")); }, "d.qvn", "",
       "Illegal file name *"},
      {"too large", [this] { WriteFile("n.qvn", std::string(65504 - 1578 + 1, 'a')); }, "n.qvn", "",
       "Insufficient text buffer size"},
      {"create fails", [this] { AtFirstKey([this] { backend.faults().fail_create = true; }); },
       "n.qvn", "x F10", "Unable to create output file *"},
      {"disk full", [this] { AtFirstKey([this] { backend.faults().short_write_after = 0; }); },
       "n.qvn", "x F2", "Error while writing output to *"},
      {"close fails", [this] { AtFirstKey([this] { backend.faults().fail_close = true; }); },
       "n.qvn", "^K D", "Unable to close output file *"},
  };
  for (const Case& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    c.setup();
    backend.Keys(c.keys);
    std::string message = c.message;
    if (message.back() == '*') message.replace(message.size() - 1, 1, Path(c.name));
    EXPECT_EQ(Run({"/QV", c.name}), 1) << c.what;
    EXPECT_EQ(Row(25), Padded(message)) << c.what;
    EXPECT_EQ(Attr(1, 25), 0x4E) << c.what;
    EXPECT_EQ(Attr(80, 25), 0x4E) << c.what;
    EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{24, 0})) << c.what;
    EXPECT_EQ(backend.PendingScript(), 0u) << c.what;
    backend.faults() = platform::FileFaults{};
  }
  EXPECT_TRUE(std::filesystem::is_directory(Path("d.qvn")));  // the name check left it alone
  EXPECT_FALSE(Exists("nodir"));
}

TEST_F(RunTest, AFailedSaveLeavesTheOldFile) {
  WriteFile("n.qvn", "abc\r\n");
  AtFirstKey([this] { backend.faults().short_write_after = 2; });
  backend.Keys("x F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 1);
  EXPECT_EQ(ReadFile("n.qvn"), "abc\r\n");
}

TEST_F(RunTest, TooLittleMemoryIsReportedAsConsoleOutput) {
  backend.SetLargestFreeBlock(60000);
  EXPECT_EQ(Run({"/QV"}), 1);
  EXPECT_EQ(Row(24).substr(0, 40), "Insufficient heap space for text buffer ");
  EXPECT_EQ(Row(25), std::string(80, ' '));  // the line break scrolled the screen
  EXPECT_FALSE(Exists("qvnotes.qvn"));
}

// The statuses the engine does not give today, and the message row's limits.
class ReportTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(engine::EditorInit(pc, record, 0xFFE0, 10, 6, 70, 16, true, 3, ".QVN",
                                 app::ExitKeyTable, nullptr),
              0);
  }
  engine::EditorControl record;
};

TEST_F(ReportTest, OtherStatusesAndLongNames) {
  EXPECT_THROW(app::ReportLoadResult(pc, record, 9, "x"), app::FatalEnd);
  EXPECT_EQ(Row(25), Padded("Unknown read error"));
  EXPECT_THROW(app::ReportSaveResult(pc, record, 7, "x"), app::FatalEnd);
  EXPECT_EQ(Row(25), Padded("Unknown write error"));
  const std::string name = "/" + std::string(100, 'n');
  EXPECT_THROW(app::ReportSaveResult(pc, record, 1, name), app::FatalEnd);
  EXPECT_EQ(Row(25), ("Unable to create output file " + name).substr(0, 80));
  EXPECT_EQ(Row(24), std::string(80, ' '));  // nothing wrapped onto another row
  EXPECT_THROW(app::ReportInitResult(pc, 5), app::FatalEnd);
  EXPECT_EQ(Row(24).substr(0, 18), "Unknown load error");
  EXPECT_NO_THROW(app::ReportSaveResult(pc, record, 0, "x"));
  EXPECT_NO_THROW(app::ReportInitResult(pc, 0));
}

TEST(ReportMonochromeTest, MessagesAreReverseVideoOnMonochrome) {
  ShowingBackend backend;
  backend.SetColour(false);
  platform::Pc pc(backend);
  engine::EditorControl record;
  ASSERT_EQ(engine::EditorInit(pc, record, 0xFFE0, 10, 6, 70, 16, true, 3, ".QVN",
                               app::ExitKeyTable, nullptr),
            0);
  app::ShowStatusMessage(record, "Hello");
  EXPECT_EQ(platform::RowText(pc, 24), Padded("Hello"));
  EXPECT_EQ(platform::AttrAt(pc, 0, 24), 0x70);
  EXPECT_EQ(platform::AttrAt(pc, 79, 24), 0x70);
}

}  // namespace
}  // namespace app_test
