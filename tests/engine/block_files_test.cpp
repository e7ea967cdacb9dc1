// Writing the block to a file, reading a file in as the block, and printing: the files
// and printer bytes produced, the questions and messages on the prompt line, and the
// text left behind when something fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"
#include "tests/unprivileged.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

// Binary mode brings CR, LF and 1Ah back exactly as stored. A file that can't be opened gives an
// empty string, so a comparison with expected bytes fails instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length comes from the string and not from a terminating NUL, so test files may hold NUL
// bytes; an earlier file of the same name is emptied first.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs code with the process in another working directory.
class InDirectory {
 public:
  // old_ is initialised before the body changes the directory, so the destructor has the right
  // place to go back to. The working directory belongs to the whole process: keep the object alive
  // until host.Run() has handled the name.
  explicit InDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// A full-width window, so whole paths fit into the messages.
class BlockFileTest : public ::testing::Test {
 protected:
  // PromptWatch sets host.idle_hook, which has to be in place before the engine is initialised, so
  // it is built here and not in the tests.
  BlockFileTest() : watch(host) {
    host.x1 = 1;
    host.x2 = 80;
  }
  // ^K W (or ^K R) with the name typed at the prompt, then the further keys.
  void WriteAs(const std::string& name, const std::string& then = "") {
    // These calls queue keys for the next host.Run(). The name goes through Type because Keys
    // splits its argument at blanks, which would break a name such as "Mixed Case".
    host.Keys("^K W");
    host.Type(name);
    host.Keys("Enter");
    host.Keys(then);
  }
  void ReadFrom(const std::string& name, const std::string& then = "") {
    host.Keys("^K R");
    host.Type(name);
    host.Keys("Enter");
    host.Keys(then);
  }

  // Must stay declared before watch: members are built in this order, and watch keeps a reference
  // to host and writes to it in its constructor.
  EngineHost host;
  PromptWatch watch;
};

TEST_F(BlockFileTest, WriteGivesTheBlockAndOneEndOfFileByte) {
  const std::string path = host.PathIn("out.txt");
  // In these marked texts [ and ] are the block's ends and | is the cursor. The block here is six
  // bytes, so the file must have seven, the last one 1Ah; the text and its modified flag must not
  // change.
  host.LoadMarked("a[bc\r\n\td]|e");
  WriteAs(path);
  host.Run();
  EXPECT_EQ(ReadFile(path), "bc\r\n\td\x1A");
  EXPECT_EQ(host.Marked(), "a[bc\r\n\td]|e");
  EXPECT_FALSE(engine::EditorModified(host.record));
  EXPECT_TRUE(watch.Saw("Write block to file: " + path)) << watch.All();
}

TEST_F(BlockFileTest, NamesWithoutExtensionGetTheDefaultOne) {
  // The dot in the directory's name must not count as an extension: "dir.d/memo" still gets .QVN.
  // A dot at the very end does count, so "memo." stays as typed.
  fs::create_directory(host.PathIn("dir.d"));
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"memo", "memo.QVN"},
      {"memo.", "memo."},
      {"a.txt", "a.txt"},
      {"dir.d/memo", "dir.d/memo.QVN"},
      {"Mixed Case", "Mixed Case.QVN"},
  };
  host.LoadMarked("[ab]|");
  for (const auto& c : cases) {
    WriteAs(host.PathIn(c.typed));
    host.Run();
    EXPECT_EQ(ReadFile(host.PathIn(c.written)), "ab\x1A") << c.typed;
  }
  // Now the name has no directory at all and must end up in the current one, still with the
  // default extension.
  InDirectory here(host.Dir());
  WriteAs("relative");
  host.Run();
  EXPECT_EQ(ReadFile(host.PathIn("relative.QVN")), "ab\x1A");
}

// Only a file without a dot that is there, with no .QVN beside it, is taken as named.
TEST_F(BlockFileTest, ANameWithoutADotIsTheFileThatIsThere) {
  const struct {
    const char* typed;
    bool bare_present, with_extension_present;
    const char* file;
  } cases[] = {
      {"README", true, false, "README"},
      {"README", true, true, "README.QVN"},
      {"README", false, true, "README.QVN"},
  };
  for (const auto& c : cases) {
    // Both names are removed for each row, since the write at the end of the previous row left one
    // of them behind.
    fs::remove(host.PathIn("README"));
    fs::remove(host.PathIn("README.QVN"));
    if (c.bare_present) WriteFile(host.PathIn("README"), "bare");
    if (c.with_extension_present) WriteFile(host.PathIn("README.QVN"), "qvn");
    // Taken before the keys run, because the write below changes this same file.
    const std::string before = ReadFile(host.PathIn(c.file));
    host.LoadMarked("[ab]|");
    ReadFrom(host.PathIn(c.typed));
    host.Run();
    // The text read in replaces the old block marks, with the cursor at its beginning. The write
    // that follows therefore saves just that text: "bare" in README becomes "bare" and 1Ah, after
    // Y to the overwrite question.
    EXPECT_EQ(host.Marked(), "ab[|" + before + "]") << c.file;
    WriteAs(host.PathIn(c.typed), "Y");
    host.Run();
    EXPECT_EQ(ReadFile(host.PathIn(c.file)), before + "\x1A") << c.file;
  }
}

TEST_F(BlockFileTest, WriteWithoutAShownValidBlockAsksNothing) {
  // The second column makes each block unusable. In the last row F8 puts the end at offset 1,
  // Right moves on, and F7 puts the beginning at 2, behind the end.
  const char* setups[][2] = {
      {"[ab]|c", "^K H"},       // hidden
      {"ab|c", "F7 F8"},        // empty
      {"a|bc", "F8 Right F7"},  // reversed
  };
  for (const auto& setup : setups) {
    host.LoadMarked(setup[0]);
    host.Keys(setup[1]);
    host.Run("^K W");
  }
  // One check covers all three setups, since watch keeps its lines from one Run to the next.
  EXPECT_FALSE(watch.Saw("Write block to file")) << watch.All();
}

TEST_F(BlockFileTest, OverwriteIsAskedAndNoBringsTheSameNameBack) {
  const std::string path = host.PathIn("old.txt");
  WriteFile(path, "old");
  host.LoadMarked("[new]|");
  WriteAs(path, "N ^A Enter");  // refused, then an empty name ends the command
  host.Run();
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_TRUE(watch.Saw("Overwrite old " + path + " (Y/N)?")) << watch.All();

  // Enter straight after N can work only if the prompt came back with the path already filled in;
  // an empty answer would have ended the command as above.
  WriteAs(path, "N Enter Y");  // refused, the same name again, accepted
  host.Run();
  EXPECT_EQ(ReadFile(path), "new\x1A");
}

TEST_F(BlockFileTest, DiskFullLeavesAnExistingFileIntactAndNoNewFile) {
  const std::string existing = host.PathIn("precious.txt");
  const std::string fresh = host.PathIn("fresh.txt");
  WriteFile(existing, "precious");
  host.LoadMarked("[0123456789]|");

  // The block and its 1Ah make 11 bytes, so a limit of 3 strikes in the middle of the data. For
  // the old bytes to survive, the file may not be emptied before all the new ones are stored.
  host.backend.faults().short_write_after = 3;
  WriteAs(existing, "Y Esc");
  host.Run();
  EXPECT_EQ(ReadFile(existing), "precious");

  host.backend.faults().short_write_after = 3;
  WriteAs(fresh, "Esc");
  host.Run();
  // Without an older file to keep, the first few bytes must not stay behind as a new file either.
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(watch.Saw("Disk full. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "[0123456789]|");
}

// A FIFO never makes the editor wait: with nobody reading, the write cannot be made;
// with a writer that sends nothing, the read takes what is there (nothing).
TEST_F(BlockFileTest, AFifoIsNeverWaitedFor) {
  const std::string fifo = host.PathIn("pipe.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  host.LoadMarked("[ab]|");
  // The FIFO already exists, hence the Y. The first Esc closes the error message, ^U interrupts
  // the prompt that comes back, and the last Esc closes the message about that.
  WriteAs(fifo, "Y Esc ^U Esc");
  host.Run();
  EXPECT_TRUE(watch.Saw("Unable to create " + fifo + ". Press <ESC>")) << watch.All();
  // The read end has to be opened first: a non-blocking open for writing fails while a FIFO has no
  // reader. For the same reason the assertion on writer also shows that reader was opened.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  host.LoadMarked("x|y");
  // The open but silent writer matters here: without it the read would meet a plain end of file
  // and the test would not show that the engine declines to wait for data.
  ReadFrom(fifo);
  host.Run();
  EXPECT_EQ(host.Marked(), "x[]|y");
  close(writer);
  close(reader);
}

TEST_F(BlockFileTest, DiskFullOnADevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string device = host.PathIn("full.dev");
  // /dev/full refuses every write with "no space left". The link gives it a name with a dot in the
  // test's directory, so no default extension is added.
  fs::create_symlink("/dev/full", device);
  host.LoadMarked("[ab]|");
  WriteAs(device, "Y Esc");
  host.Run();
  EXPECT_TRUE(watch.Saw("Disk full. Press <ESC>")) << watch.All();
  // Cleaning up after the failed write must not follow the link and remove the device itself.
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(BlockFileTest, UnableToCreateBringsThePromptBack) {
  const std::string path = host.PathIn("no/such/dir/x.txt");
  host.LoadMarked("[ab]|");
  WriteAs(path, "Esc ^A Enter");
  host.Run();
  // The prompt with this path is on screen before the error too, so a plain Saw would prove
  // nothing; the order shows that it came back afterwards.
  EXPECT_TRUE(watch.SawInOrder("Unable to create " + path + ". Press <ESC>",
                               "Write block to file: " + path))
      << watch.All();
}

// A file the user may not write (a 0444 file, also for root) is never overwritten, even
// after a yes.
TEST_F(BlockFileTest, AReadOnlyFileIsNotOverwritten) {
  const std::string path = host.PathIn("kept.txt");
  WriteFile(path, "precious");
  // Root may open a 0444 file for writing, so an engine that waited for the open to fail would
  // overwrite it under root. The refusal has to come from the mode bits.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  host.LoadMarked("[ab]|");
  WriteAs(path, "Y Esc ^A Enter");
  host.Run();
  EXPECT_TRUE(watch.Saw("Unable to create " + path + ". Press <ESC>")) << watch.All();
  EXPECT_EQ(ReadFile(path), "precious");
}

TEST_F(BlockFileTest, ALongPathWorksAndItsQuestionStaysOnThePromptLine) {
  std::string deep = host.Dir();
  // Each step adds 31 characters, 186 in all, which is more than the 80 columns of the window.
  for (int i = 0; i < 6; ++i) deep += "/a_rather_long_directory_name_" + std::to_string(i);
  fs::create_directories(deep);
  WriteFile(deep + "/memo.QVN", "old");
  host.LoadMarked("[ab]|\r\nsecond line");
  {
    // Four letters are typed, but the question shows the whole path. It must lose its front part
    // to "..." and keep the end, where the file name and the (Y/N) stand.
    InDirectory inside(deep);
    WriteAs("memo", "Y");
    host.Run();
  }
  EXPECT_EQ(ReadFile(deep + "/memo.QVN"), "ab\x1A");
  EXPECT_TRUE(watch.Saw("Overwrite old ...")) << watch.All();
  EXPECT_TRUE(watch.Saw("_5/memo.QVN (Y/N)?")) << watch.All();
  // Row 0 is the prompt line, so row 2 is the second line of text. A question that ran over the
  // right edge would have damaged the rows below.
  EXPECT_EQ(host.WindowRow(2).substr(0, 11), "second line");
}

TEST_F(BlockFileTest, ReadInsertsTheFileUpToItsFirstEndOfFileByteAsTheShownBlock) {
  // The first literal is split because a hex escape takes in all hex digits after it: "\x1Acd"
  // would be one escape. Reading stops before 1Ah, so "cd" never reaches the text.
  const struct {
    const char* bytes;
    size_t size;
    const char* after;
  } cases[] = {
      {"ab\x1A"
       "cd",
       5, "x[|ab]y"},
      {"", 0, "x[]|y"},
      {"ab\r\ncd", 6, "x[|ab\r\ncd]y"},
      {"\x1A", 1, "x[]|y"},
  };
  const std::string path = host.PathIn("in.txt");
  for (const auto& c : cases) {
    WriteFile(path, std::string(c.bytes, c.size));
    host.LoadMarked("x|y");
    ReadFrom(path);
    host.Run();
    EXPECT_EQ(host.Marked(), c.after) << "file of " << c.size << " bytes";
    // Reading in nothing still counts as a change: this also holds for the empty file and for the
    // one that starts with 1Ah.
    EXPECT_TRUE(engine::EditorModified(host.record));
  }
}

TEST_F(BlockFileTest, ReadBeyondALinesEndInsertsAfterBlanks) {
  const std::string path = host.PathIn("in.txt");
  WriteFile(path, "XY");
  host.LoadMarked("ab|\r\ncd");
  // The cursor now stands two columns past "ab". Those columns become real blanks in the text, but
  // they stay outside the new block.
  host.Keys("Right Right");
  ReadFrom(path);
  host.Run();
  EXPECT_EQ(host.Marked(), "ab  [|XY]\r\ncd");
}

TEST_F(BlockFileTest, NameIsOfferedAgainInTheNextEditCall) {
  const std::string path = host.PathIn("kept.txt");
  host.LoadMarked("[ab]|cd");
  WriteAs(path);
  // This call performs the write and then moves the cursor from offset 2 to 3. The next call types
  // no name, so its Enter must accept the one kept from here.
  host.Run("Right");
  host.Run("^K R Enter");
  EXPECT_EQ(host.Marked(), "abc[|ab]d");
}

// G = free - 500 is the room; a file must be shorter than G.
TEST(BlockFileRoom, ReadNeedsRoomBeyondTheLast500Bytes) {
  // With 510 bytes free G is 10, so 9 bytes fit and 10 do not. With 500 free G is 0, and even an
  // empty file is refused.
  const struct {
    size_t free_bytes;
    size_t file_size;
    bool fits;
  } cases[] = {
      {500, 0, false}, {501, 0, true}, {501, 1, false}, {510, 9, true}, {510, 10, false},
  };
  for (const auto& c : cases) {
    const std::string text = "ab";
    // Each row needs a host of its own, because the buffer size has to be set before the text is
    // loaded.
    EngineHost host;
    host.buffer_size = BufferLeaving(text.size(), c.free_bytes);
    PromptWatch watch(host);
    const std::string path = host.PathIn("in.txt");
    WriteFile(path, std::string(c.file_size, 'z'));
    host.LoadMarked("a|b");
    host.Keys("^K R");
    host.Type(path);
    host.Keys(c.fits ? "Enter" : "Enter Esc");
    host.Run();
    std::string expected = "a|b";
    if (c.fits) expected = c.file_size ? "a[|" + std::string(c.file_size, 'z') + "]b" : "a[]|b";
    EXPECT_EQ(host.Marked(), expected) << c.free_bytes << " free, " << c.file_size << " bytes";
    EXPECT_EQ(watch.Saw("ERROR: Out of space. Press <ESC>"), !c.fits) << watch.All();
    EXPECT_FALSE(watch.Saw("WARNING")) << watch.All();
  }
}

// A file nobody may read (read by nobody, since root reads anything) is not found either.
TEST_F(BlockFileTest, ReadOfAnUnopenableNameSaysNotFoundAndAsksAgain) {
  std::vector<std::string> names;
  // The directory is given in the part that RunUnprivilegedPart starts, where just the unreadable
  // file is tried. Otherwise the names are a missing file and a directory, both with a dot so that
  // the message shows them unchanged.
  if (const char* shared = test_support::UnprivilegedDir()) {
    names = {std::string(shared) + "/secret.txt"};
  } else {
    fs::create_directory(host.PathIn("folder.d"));
    names = {host.PathIn("missing.txt"), host.PathIn("folder.d")};
  }
  for (const std::string& name : names) {
    host.LoadMarked("a|b");
    ReadFrom(name, "Esc ^U Esc");
    host.Run();
    EXPECT_TRUE(watch.Saw("File " + name + " not found. Press <ESC>")) << watch.All();
    EXPECT_EQ(host.Marked(), "a|b");
  }
  EXPECT_TRUE(watch.Saw("*** INTERRUPTED")) << watch.All();
  // Keeps the unprivileged part from setting up and starting another one.
  if (test_support::UnprivilegedDir() != nullptr) return;
  char shared[] = "/tmp/qv_unreadable_XXXXXX";
  ASSERT_NE(mkdtemp(shared), nullptr);
  // mkdtemp makes the directory for its owner alone. Opening it up lets the other user get as far
  // as the file, so that the file's own mode 0 is what stops the read.
  chmod(shared, 0755);
  WriteFile(std::string(shared) + "/secret.txt", "secret");
  chmod((std::string(shared) + "/secret.txt").c_str(), 0);
  EXPECT_TRUE(test_support::RunUnprivilegedPart(shared));
  fs::remove_all(shared);
}

// An empty answer names the directory with the default extension alone, never a file,
// even where a file of exactly that name exists.
TEST_F(BlockFileTest, ReadOfAnEmptyNameSaysNotFound) {
  WriteFile(host.PathIn(".QVN"), "hidden");
  InDirectory here(host.Dir());
  host.LoadMarked("a|b");
  // Unlike the write, where an empty name ends the command, the read reports an error and asks
  // again, so ^U is needed to get out.
  ReadFrom("", "Esc ^U Esc");
  host.Run();
  EXPECT_TRUE(watch.Saw("File " + host.PathIn(".QVN") + " not found. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "a|b");
  EXPECT_FALSE(engine::EditorModified(host.record));
}

TEST_F(BlockFileTest, ReadRefusesAFileWithNulBytes) {
  const std::string path = host.PathIn("binary.dat");
  // The explicit length is needed: converted from the literal alone, the string would end at the
  // NUL and hold just "a".
  WriteFile(path, std::string("a\0b", 3));
  host.LoadMarked("x|y");
  ReadFrom(path, "Esc");
  host.Run();
  EXPECT_TRUE(watch.Saw("File " + path + " holds NUL bytes. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "x|y");
}

TEST(BlockPrint, SendsTheShownValidBlockElseTheWholeTextWithItsLastCR) {
  // The whole text goes out with the CR of the line end that the edit call appends, but without
  // its LF: "ab\r\ncd" prints as "ab\r\ncd\r". A block gets nothing added.
  const struct {
    const char* text;
    const char* keys;
    std::string printed;
  } cases[] = {
      {"a[bc\r\n]d|", "", "bc\r\n"},
      {"ab\r\ncd|", "", "ab\r\ncd\r"},
      {"a[bc]d|", "^K H", "abcd\r"},
      {"a|bcd", "F8 Right F7", "abcd\r"},
  };
  for (const auto& c : cases) {
    EngineHost printer;
    printer.LoadMarked(c.text);
    printer.Keys(c.keys);
    printer.Keys("^K P");
    printer.backend.WaitIdle();  // no key may wait while it prints
    printer.Run();
    const auto& out = printer.backend.PrinterOutput();
    EXPECT_EQ(std::string(out.begin(), out.end()), c.printed) << c.text << " " << c.keys;
    EXPECT_EQ(printer.backend.PrintJobs(), 1);
  }
}

// The key is already waiting when printing starts, so one character gets out before it is noticed.
// Right must not move the cursor afterwards, and F10, otherwise an exit key, must not act either.
TEST(BlockPrint, AKeyStopsPrintingAndIsThrownAway) {
  for (const char* key : {"x", "Right", "F10"}) {
    EngineHost printer;
    printer.LoadMarked("ab|cd");
    printer.Keys("^K P");
    printer.Keys(key);
    printer.backend.WaitIdle();
    printer.Run();
    const auto& out = printer.backend.PrinterOutput();
    EXPECT_EQ(std::string(out.begin(), out.end()), "a") << key;
    EXPECT_EQ(printer.Marked(), "ab|cd") << key;
  }
}

TEST_F(BlockFileTest, ARefusedPrintJobIsReported) {
  host.backend.SetPrintJobsFail(true);
  host.LoadMarked("ab|");
  host.Keys("^K P");
  // Esc is sent after this wait so that it answers the message; queued earlier, it could be taken
  // as the key that stops the printing.
  host.backend.WaitIdle();
  host.Run("Esc");
  EXPECT_TRUE(watch.Saw("Printing failed. Press <ESC>")) << watch.All();
}

}  // namespace
}  // namespace engine_test
