// A notes file name holding control characters (a newline, an ESC) in every message that
// names it: on row 25, in a box, on the prompt line and on standard error it is shown
// escaped, so it can neither break the message nor steer the terminal. A name in UTF-8
// is shown on the screen character by character in the code page, as UTF-8 on standard
// error.
#include <filesystem>
#include <functional>
#include <string>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

const std::string kName = "a\nb\x1b[2Jc.qvn";
const std::string kShown = "a\\nb\\x1b[2Jc.qvn";

class FileNameMessagesTest : public AppTest {
 protected:
  // The whole screen, row after row: as last shown while the program waits for a key,
  // or as the PC holds it after a fatal end.
  std::string Screen(bool after_fatal_end = false) const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += after_fatal_end ? Row(row) : Shown(row);
    return text;
  }
  // Names the notes file only in its escaped form.
  void ExpectShownEscaped(const std::string& text, const char* what) const {
    EXPECT_NE(text.find(kShown), std::string::npos) << what << ": " << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << what;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << what;
  }
};

TEST_F(FileNameMessagesTest, EveryMessageShowsTheNameEscaped) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<void()> setup;
    const char* keys;
  } waiting[] = {
      {"failed save",
       [this] { backend.OnFirstInput([this] { backend.faults().fail_create = true; }); }, "x F2"},
      {"changed on disk",
       [this] { backend.OnFirstInput([this] { WriteFile(kName, "changed\r\n"); }); }, "x F2"},
      {"print cannot read",
       [this] { backend.OnFirstInput([this] { backend.faults().fail_open = true; }); }, "F3"},
      {"save cut short", [this] { WriteFile(kName + ".before-save", "old notes"); }, ""},
  };
  for (const auto& c : waiting) {
    WriteFile(kName, "abc\r\n");
    c.setup();
    backend.Keys(c.keys);
    RunUntilWaiting({"/QV", kName, "2", "2", "79", "23"});  // room for the name in a question
    ExpectShownEscaped(Screen(), c.what);
    backend.faults() = platform::FileFaults{};
    fs::remove(Path(kName + ".before-save"));
  }

  fs::remove(Path(kName));
  EXPECT_EQ(Run({"/QV", "nodir/" + kName}), 1);  // a fatal end: row 25 and standard error
  ExpectShownEscaped(Screen(true), "fatal end, screen");
  ExpectShownEscaped(backend.FatalReasonGiven(), "fatal end, standard error");
}

TEST_F(FileNameMessagesTest, AnotherJotterOnTheFileIsToldEscaped) {
  WriteFile(kName, "abc\r\n");
  platform::HeadlessBackend other_backend;
  platform::Pc other(other_backend);
  ASSERT_EQ(other.LockFile(Path(kName)), platform::FileLock::Held);
  RunUntilWaiting({"/QV", kName});
  ExpectShownEscaped(Screen(), "open elsewhere");
}

TEST_F(FileNameMessagesTest, TheRecoveryCopyIsNamedEscaped) {
  WriteFile(kName, "abc\r\n");
  std::string final_line;
  backend.Keys("x");
  backend.Hangup();
  EXPECT_EQ(app::JotterMain(pc, {"/QV", kName}, final_line), 1);
  ExpectShownEscaped(final_line, "recovery copy");
  EXPECT_TRUE(std::filesystem::exists(Path(kName + ".save")));  // the file has its real name
}

TEST_F(FileNameMessagesTest, AUtf8NameIsShownCharacterByCharacter) {
  const std::string name = "n\xC3\xB6\n\xE2\x9C\x93\xFF.qvn";  // n, o umlaut, LF, check mark, FFh
  const std::string on_screen = "n\x94\\n\xFE\\xff.qvn";
  const std::string on_standard_error = "n\xC3\xB6\\n\xE2\x9C\x93\\xff.qvn";
  const auto top_row = [this] { return Shown(2); };  // the window placed at 2,2
  const auto box = [this] { return Screen(); };
  const struct {
    const char* what;
    std::string setup_file;
    std::function<std::string()> where;
  } waiting[] = {
      {"status line", "", top_row},
      {"box", name + ".before-save", box},
  };
  for (const auto& c : waiting) {
    WriteFile(name, "abc\r\n");
    if (!c.setup_file.empty()) WriteFile(c.setup_file, "old notes");
    RunUntilWaiting({"/QV", name, "2", "2", "79", "23"});
    EXPECT_NE(c.where().find(on_screen), std::string::npos) << c.what << ": " << c.where();
    if (!c.setup_file.empty()) std::filesystem::remove(Path(c.setup_file));
  }

  WriteFile(name, std::string("a\0b", 3));  // a fatal end: row 25 and standard error
  EXPECT_EQ(Run({"/QV", name}), 1);
  EXPECT_NE(Row(25).find("Not a text file: " + Path(on_screen)), std::string::npos) << Row(25);
  EXPECT_NE(backend.FatalReasonGiven().find(Path(on_standard_error)), std::string::npos)
      << backend.FatalReasonGiven();
}

}  // namespace
}  // namespace app_test
