// The whole program on the headless PC: start-up, the exit keys, the fatal messages and
// the screen given back at the end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "jotter/app/jotter.h"
#include "jotter/app/reporting.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

std::string Padded(const std::string& text) {
  std::string row = text.substr(0, 80);
  row.resize(80, ' ');
  return row;
}

class RunTest : public AppTest {
 protected:
  // File faults set once the file is loaded, to hit the save.
  void AtFirstKey(std::function<void()> action) { backend.OnFirstInput(std::move(action)); }
  // The message on row 25 in the message colours, or, when it is longer, in the box's
  // lines on the screen last shown (or, after a fatal end, on the PC's screen).
  bool MessageShown(const std::string& message, bool after_fatal_end = false) const {
    auto row = [&](int number) { return after_fatal_end ? Row(number) : Shown(number); };
    const uint8_t attr = after_fatal_end ? Attr(1, 25) : ShownAttr(1, 25);
    if (message.size() <= 80) return row(25) == Padded(message) && attr == 0x4E;
    std::string boxed;
    for (int number = 1; number <= 24; ++number) {
      if (row(number).substr(1, 1) == "\xB3") boxed += row(number).substr(3, 74);
    }
    boxed.erase(std::remove(boxed.begin(), boxed.end(), ' '), boxed.end());
    std::string words = message;
    words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    return boxed == words;
  }
};

TEST_F(RunTest, WithoutTheSwitchNothingIsTouched) {
  const std::vector<std::vector<std::string>> cases = {{}, {"/QVX"}, {"QV", "n"}, {"n", "/QV"}};
  backend.Keys("x");
  for (const auto& args : cases) EXPECT_EQ(Run(args), 0);
  EXPECT_EQ(backend.Presents(), 0);
  EXPECT_EQ(backend.PendingScript(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

// A new notes file is UTF-8 (so other programs show it right), with the DOS line ends
// and ^Z; what is typed comes back as typed.
TEST_F(RunTest, ANewNotesFileIsUtf8WithCrLfAndCtrlZ) {
  backend.Type("caf\x82\r\xD6\xBE");
  backend.Keys("F10");
  EXPECT_EQ(Run({"/QV", "new.qvn"}), 0);
  EXPECT_EQ(ReadFile("new.qvn"), "caf\xC3\xA9\r\n\xE2\x95\x93\xE2\x95\x9B\x1A");
  backend.Keys("Down End x F10");
  EXPECT_EQ(Run({"/QV", "new.qvn"}), 0);
  EXPECT_EQ(ReadFile("new.qvn"), "caf\xC3\xA9\r\n\xE2\x95\x93\xE2\x95\x9Bx\x1A");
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

// A name without a dot means the name with .QVN, unless only the name itself is there: a
// README or a Makefile is edited as it is.
TEST_F(RunTest, ANameWithoutADotEditsTheFileThatIsThere) {
  struct Case {
    const char* typed;
    std::vector<const char*> present;
    const char* edited;
  };
  const Case cases[] = {
      {"README", {"README"}, "README"}, {"README", {"README", "README.QVN"}, "README.QVN"},
      {"README", {}, "README.QVN"},     {"sub/Makefile", {"sub/Makefile"}, "sub/Makefile"},
      {"memo.", {"memo"}, "memo."},  // a final dot: as typed
      {"sub", {}, "sub.QVN"},        // a directory is no file to edit
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
      std::filesystem::remove_all(entry.path());
    }
    std::filesystem::create_directory(Path("sub"));
    for (const char* name : c.present) WriteFile(name, "old\n");
    backend.Keys("x F10");
    EXPECT_EQ(Run({"/QV", c.typed}), 0) << c.typed;
    const bool was_there =
        std::find(c.present.begin(), c.present.end(), std::string(c.edited)) != c.present.end();
    EXPECT_EQ(ReadFile(c.edited), was_there ? "xold\n" : "x\x1A")
        << c.typed << " edits " << c.edited;
    for (const char* name : c.present) {
      if (std::string(name) != c.edited) {
        EXPECT_EQ(ReadFile(name), "old\n") << c.typed;
      }
    }
  }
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

// Lines of LF-ended text: count lines of width letters each.
std::string Lines(int count, int width) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(static_cast<size_t>(width), 'a') + "\n";
  return text;
}

// A message too long for row 25 is shown in a box instead; standard error gets the
// whole text either way.
TEST_F(RunTest, LoadFailuresEndWithTheirReasonOnRow25) {
  const std::string deep = "a-directory-with-a-name-long-enough-to-push-the-message-past-the-row";
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::string name;     // as given on the command line
    std::string message;  // "*" stands for the full file name
  };
  const Case cases[] = {
      {"missing directory", [] {}, "nodir/x.qvn", "Illegal file name *: No such file or directory"},
      {"a link into a missing directory",
       [this] { std::filesystem::create_symlink("nodir/x.qvn", Path("link.qvn")); }, "link.qvn",
       "Illegal file name *: No such file or directory"},
      {"a directory", [this] { std::filesystem::create_directory(Path("d.qvn")); }, "d.qvn",
       "* is a directory"},
      {"no read permission", [this] { backend.faults().fail_open = true; }, "n.qvn",
       "Cannot read *: Permission denied"},
      {"shorter than its size", [this] { backend.faults().read_ends_after = 2; }, "n.qvn",
       "Cannot read *: it changed while it was read"},
      {"too large", [this] { WriteFile("big.qvn", std::string(204800, 'a')); }, "big.qvn",
       "Insufficient text buffer size: * is too large: 204,800 bytes, at most 63,926 fit"},
      // The capacity counts the text as the editor holds it (CR LF line ends), and the
      // message says so where that differs from the file's size.
      {"too large as text", [this] { WriteFile("lf.qvn", Lines(1040, 60)); }, "lf.qvn",
       "Insufficient text buffer size: * is too large: 63,440 bytes (64,480 as text), at most "
       "63,926 fit"},
      {"the capacity's size, too large as text",
       [this] { WriteFile("lf.qvn", Lines(1047, 60) + std::string(58, 'a') + "\n"); }, "lf.qvn",
       "Insufficient text buffer size: * is too large: 63,926 bytes (64,974 as text), at most "
       "63,926 fit"},
      {"a DOS file one byte too large", [this] { WriteFile("dos.qvn", std::string(63927, 'a')); },
       "dos.qvn",
       "Insufficient text buffer size: * is too large: 63,927 bytes, at most 63,926 fit"},
      {"NUL bytes", [this] { WriteFile("bin.qvn", std::string("ab\0c\x1A\0", 6)); }, "bin.qvn",
       "Not a text file: * holds NUL bytes"},
      {"too large, a long name",
       [&] {
         std::filesystem::create_directory(Path(deep));
         WriteFile(deep + "/big.qvn", std::string(204800, 'a'));
       },
       deep + "/big.qvn",
       "Insufficient text buffer size: * is too large: 204,800 bytes, at most 63,926 fit"},
  };
  for (const Case& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    c.setup();
    std::string message = c.message;
    message.replace(message.find('*'), 1, Path(c.name));
    EXPECT_EQ(Run({"/QV", c.name}), 1) << c.what;
    EXPECT_TRUE(MessageShown(message, true)) << c.what;
    if (message.size() <= 80) {
      EXPECT_EQ(Row(25), Padded(message)) << c.what;
      EXPECT_EQ(Attr(1, 25), 0x4E) << c.what;
      EXPECT_EQ(Attr(80, 25), 0x4E) << c.what;
    }
    EXPECT_EQ(backend.FatalReasonGiven(), message) << c.what;
    EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{24, 0})) << c.what;
    backend.faults() = platform::FileFaults{};
  }
  EXPECT_TRUE(std::filesystem::is_directory(Path("d.qvn")));  // the name check left it alone
  EXPECT_FALSE(Exists("nodir"));
  EXPECT_EQ(ReadFile("bin.qvn").size(), 6u);  // nothing written
}

// A link to a file not there yet is a name a save can use: the save makes the file.
TEST_F(RunTest, ALinkToAMissingFileIsSavedThrough) {
  std::filesystem::create_directory(Path("elsewhere"));
  std::filesystem::create_symlink("elsewhere/n.qvn", Path("link.qvn"));
  backend.Keys("x F10");
  EXPECT_EQ(Run({"/QV", "link.qvn"}), 0);
  EXPECT_EQ(ReadFile("elsewhere/n.qvn"), "x\x1A");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.qvn")));
}

// Each failure shows its message with the system's reason and waits for a key; the old
// file is as it was and no temporary file is left beside it.
TEST_F(RunTest, AFailedSaveShowsWhyAndLeavesTheOldFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> fault;
    const char* keys;
    std::string message;
  };
  const Case cases[] = {
      {"create fails", [this] { backend.faults().fail_create = true; }, "x F10",
       "Unable to create output file *: Permission denied"},
      {"disk full", [this] { backend.faults().short_write_after = 0; }, "x F2",
       "Error while writing output to *: No space left on device"},
      {"close fails", [this] { backend.faults().fail_close = true; }, "^K D",
       "Unable to close output file *: Input/output error"},
      {"read-only file", [this] { fs::permissions(Path("n.qvn"), fs::perms::owner_read); }, "x F2",
       "Unable to create output file *: Permission denied"},
  };
  for (const Case& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    AtFirstKey(c.fault);
    backend.Keys(c.keys);
    RunUntilWaiting({"/QV", "n.qvn"});
    std::string message = c.message;
    message.replace(message.find('*'), 1, Path("n.qvn"));
    EXPECT_TRUE(MessageShown(message)) << c.what;
    EXPECT_EQ(ReadFile("n.qvn"), "abc\r\n") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), {}), 1) << c.what;
    backend.faults() = platform::FileFaults{};
    fs::permissions(Path("n.qvn"), fs::perms::owner_all);
  }
}

// After the message a key brings the legend back, the text stays modified and editing
// goes on; F10 and ^K D leave only once a save succeeded.
TEST_F(RunTest, AfterAFailedSaveEditingGoesOnAndOnlyASavedTextLeaves) {
  const struct {
    const char* keys;
    std::string file;
  } cases[] = {
      {"x F10 Esc F9", "abc\r\n"},             // F10 did not leave; F9 still abandons
      {"x F10 Esc F2 F9", "xabc\r\n\x1A"},     // still modified: F2 saves
      {"x ^K D Esc y ^K D", "xyabc\r\n\x1A"},  // the second ^K D saves and leaves
      {"x F3 Esc F9", "abc\r\n"},              // the old file is not printed
  };
  for (const auto& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    ForgetState();  // each case starts with the cursor at the start
    AtFirstKey([this] { backend.faults().fail_create = true; });
    backend.Keys(c.keys);
    EXPECT_EQ(Run({"/QV", "n.qvn"}), 0) << c.keys;
    EXPECT_EQ(ReadFile("n.qvn"), c.file) << c.keys;
    EXPECT_EQ(backend.PendingScript(), 0u) << c.keys;
  }
  EXPECT_EQ(Printed(), "");
  WriteFile("n.qvn", "abc\r\n");
  AtFirstKey([this] { backend.faults().fail_create = true; });
  backend.Keys("x F2 Esc");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(Cells(25, 1, 16), " F1-Help F2-Save");
}

TEST_F(RunTest, AMessageTooLongForRow25IsShownInABox) {
  const std::string deep = "a-directory-with-a-name-long-enough-to-push-the-message-past-the-row";
  std::filesystem::create_directory(Path(deep));
  WriteFile(deep + "/n.qvn", "abc\r\n");
  AtFirstKey([this] { backend.faults().short_write_after = 0; });
  backend.Keys("x F2");
  RunUntilWaiting({"/QV", deep + "/n.qvn"});
  EXPECT_TRUE(MessageShown("Error while writing output to " + Path(deep + "/n.qvn") +
                           ": No space left on device"));
}

TEST_F(RunTest, SavedShowsAfterF2UntilTheNextKey) {
  const struct {
    const char* keys;
    const char* left_of_row25;
  } cases[] = {
      {"x F2", " Saved   F2-Save"},
      {"x F2 y", " F1-Help F2-Save"},
      {"F2", " F1-Help F2-Save"},  // unmodified: nothing saved, nothing said
  };
  for (const auto& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    backend.Keys(c.keys);
    RunUntilWaiting({"/QV", "n.qvn"});
    EXPECT_EQ(Cells(25, 1, 16), c.left_of_row25) << c.keys;
  }
  // As in a terminal: the next key comes only once the program waits with " Saved " shown.
  WriteFile("n.qvn", "abc\r\n");
  backend.Keys("x F2");
  backend.WaitIdle();
  backend.Keys("y");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_EQ(Cells(25, 1, 16), " F1-Help F2-Save");
}

// Nothing of jotter's reads a FIFO notes file while it is open, so a save to one that
// nobody reads fails with its reason instead of saying "Saved" while the bytes go
// nowhere. The load reads it as empty and does not wait for a writer.
TEST_F(RunTest, ASaveToAFifoNobodyReadsFails) {
  ASSERT_EQ(mkfifo(Path("f.qvn").c_str(), 0600), 0);
  backend.Keys("x F2");
  RunUntilWaiting({"/QV", "f.qvn"});
  EXPECT_TRUE(MessageShown("Unable to create output file " + Path("f.qvn") +
                           ": No such device or address"));
  EXPECT_TRUE(std::filesystem::is_fifo(Path("f.qvn")));
}

TEST_F(RunTest, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo) {
  const struct {
    const char* keys;
    std::string file;
  } cases[] = {
      {"x F2 N F9", "changed\r\n"},
      {"x F10 N F9", "changed\r\n"},
      {"x F2 Y F9", "xabc\r\n\x1A"},
      {"x F2 Y x F2 F9", "xxabc\r\n\x1A"},  // after that save the file is ours again
  };
  for (const auto& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    ForgetState();  // each case starts with the cursor at the start
    AtFirstKey([this] { WriteFile("n.qvn", "changed\r\n"); });
    backend.Keys(c.keys);
    EXPECT_EQ(Run({"/QV", "n.qvn"}), 0) << c.keys;
    EXPECT_EQ(ReadFile("n.qvn"), c.file) << c.keys;
    EXPECT_EQ(backend.PendingScript(), 0u) << c.keys;
  }
  WriteFile("n.qvn", "abc\r\n");
  AtFirstKey([this] { WriteFile("n.qvn", "changed\r\n"); });
  backend.Keys("x F2");
  RunUntilWaiting({"/QV", "n.qvn"});
  // The window's 61 columns: the name's tail, the question and a column for the cursor.
  EXPECT_EQ(Cells(6, 10, 70), "...vn changed on disk since it was loaded. Overwrite (Y/N)?  ");
}

// The bytes decide, not the length or the time: other bytes of the same length with the
// load's time put back ask; the same bytes written anew do not.
TEST_F(RunTest, AChangeOnDiskIsTheBytesWhateverTheLengthAndTime) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    const char* on_disk;
    bool asked;
  } cases[] = {
      {"same length, other bytes", "abd\r\n", true},
      {"same bytes rewritten", "abc\r\n", false},
  };
  for (const auto& c : cases) {
    WriteFile("n.qvn", "abc\r\n");
    ForgetState();
    AtFirstKey([this, &c] {
      const auto loaded = fs::last_write_time(Path("n.qvn"));
      WriteFile("n.qvn", c.on_disk);
      if (c.asked) fs::last_write_time(Path("n.qvn"), loaded);
    });
    backend.Keys("x F2");
    RunUntilWaiting({"/QV", "n.qvn"});
    EXPECT_EQ(Cells(6, 10, 70).find("changed on disk") != std::string::npos, c.asked) << c.what;
    EXPECT_EQ(ReadFile("n.qvn"), c.asked ? c.on_disk : "xabc\r\n\x1A") << c.what;
  }
}

TEST_F(RunTest, AStartSaysWhenAnotherJotterHasTheFileOrASaveWasCutShort) {
  auto screen = [this] {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Shown(row) + "\n";
    return text;
  };
  WriteFile("n.qvn", "abc\r\n");
  platform::HeadlessBackend other_backend;
  platform::Pc other(other_backend);  // a second program on the same file
  ASSERT_EQ(other.LockFile(Path("n.qvn")), platform::FileLock::Held);
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(screen().find("is already open in another jotter"), std::string::npos) << screen();
  backend.Keys("Esc x F10");  // the box is only a word: editing goes on
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), "xabc\r\n\x1A");

  WriteFile("n.qvn.before-save", "old notes");
  RunUntilWaiting({"/QV", "n.qvn"});
  EXPECT_NE(screen().find("was cut short"), std::string::npos) << screen();
  EXPECT_NE(screen().find("n.qvn.before-save"), std::string::npos) << screen();
  // Each save cut short left a copy of its own: all are named.
  WriteFile("n.qvn.before-save.1", "older notes");
  WriteFile("n.qvn.before-save.2", "newer notes");
  RunUntilWaiting({"/QV", "n.qvn"});
  const std::string copy = Path("n.qvn.before-save");
  EXPECT_TRUE(MessageShown("3 saves of " + Path("n.qvn") +
                           " were cut short. The notes as they were before each are in " + copy +
                           ", " + copy + ".1 and " + copy + ".2."))
      << screen();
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
  backend.Keys("Esc");
  EXPECT_FALSE(app::ReportSaveResult(pc, record, 7, "x"));
  EXPECT_EQ(Row(25), Padded("Unknown write error"));
  const std::string name = "/" + std::string(100, 'n');
  // Too long for row 25: a box, broken where no blank or "/" is near the end; row 25 and
  // the rows around the box stay as they were.
  const std::string text = "Not a text file: " + name + " holds NUL bytes";
  EXPECT_THROW(app::ReportLoadResult(pc, record, engine::kLoadNotText, name), app::FatalEnd);
  EXPECT_EQ(Cells(12, 4, 77), text.substr(0, 74));
  EXPECT_EQ(Cells(13, 4, 77), Padded(text.substr(74)).substr(0, 74));
  EXPECT_EQ(Cells(14, 2, 2), "\xC0");
  EXPECT_EQ(Row(25), Padded("Unknown write error"));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(backend.FatalReasonGiven(), text);  // standard error gets it whole
  EXPECT_THROW(app::ReportInitResult(pc, 5), app::FatalEnd);
  EXPECT_EQ(Row(24).substr(0, 18), "Unknown load error");
  EXPECT_TRUE(app::ReportSaveResult(pc, record, 0, "x"));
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
