// F3: the notes file from disk to the printer, and the boxes that explain why nothing
// was printed.
#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

using PrintTest = AppTest;

TEST_F(PrintTest, LineByLineWithAClosingFormFeed) {
  WriteFile("n.qvn", "one\r\n\r\ntwo\r\n" + std::string(300, 'a') +
                         "\r\nlast\x1A"
                         "after");
  backend.Keys("F3 F9");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(Printed(), "one\r\n\r\ntwo\r\n" + std::string(255, 'a') + "\r\nlast\r\n\f\r\n");
  EXPECT_EQ(backend.PrintJobs(), 1);
}

// The printer gets code page 437 text as the editor shows it, whatever the file's format:
// a UTF-8 file with LF line ends, and a code page 437 file whose bytes typing made UTF-8.
TEST_F(PrintTest, EachFileIsPrintedAsTheEditorReadsIt) {
  WriteFile("u.qvn", "caf\xC3\xA9\n\x1Aok\n");
  backend.Keys("F3 F9");
  EXPECT_EQ(Run({"/QV", "u.qvn"}), 0);
  EXPECT_EQ(Printed(), "caf\x82\r\n\x1Aok\r\n\f\r\n");

  EXPECT_EQ(TypeUtf8LikeBytesInACodePageFile("c.qvn", "F3 F9"), "caf\xD6\xBE\r\n\x1A");
  EXPECT_EQ(Printed().substr(Printed().size() - 10), "caf\xD6\xBE\r\n\f\r\n");
}

// A UTF-8 notes file prints its characters: the spooler gets them as they are, a printer
// file the code page bytes (the square for one the code page lacks). So does ^K P.
TEST_F(PrintTest, AUtf8FilePrintsItsCharacters) {
  const std::string line = "caf\u00E9 \u201Cq\u201D \U0001F389";
  WriteFile("n.txt", "\xEF\xBB\xBF" + line + "\n" + std::string(300, 'a') + "\u20AC\n");
  backend.Keys("F3 ^K P");
  backend.WaitIdle();  // a key while ^K P prints stops it
  backend.Keys("F9");
  EXPECT_EQ(Run({"/QV", "n.txt"}), 0);
  const std::vector<uint8_t>& spooled = backend.PrinterOutputAsUtf8();
  const std::string notes = line + "\r\n" + std::string(255, 'a') + "\r\n\f\r\n";
  EXPECT_EQ(std::string(spooled.begin(), spooled.end()),
            notes + line + "\r\n" + std::string(300, 'a') + "\u20AC\r\n\r");
  EXPECT_EQ(Printed().substr(0, 12), "caf\x82 \xFEq\xFE \xFE\r\n");
}

TEST_F(PrintTest, AChangedTextIsSavedFirstUnderItsFullName) {
  // The typed name has no extension: the engine saves notes.QVN (it is there too, so the
  // name means it), which is what prints.
  WriteFile("notes", "not this\r\n");
  WriteFile("notes.QVN", "");
  backend.Keys("x F3 F9");
  EXPECT_EQ(Run({"/QV", "notes"}), 0);
  EXPECT_EQ(ReadFile("notes.QVN"), "x\x1A");
  EXPECT_EQ(Printed(), "x\r\n\f\r\n");
}

TEST_F(PrintTest, PrinterNotReadyShowsTheBoxUntilAKey) {
  backend.SetPrinterReady(false);
  backend.Keys("F3");
  RunUntilWaiting({"/QV"});
  EXPECT_EQ(ShownCells(21, 29, 51), "\xDA" + std::string(21, '\xC4') + "\xBF");
  EXPECT_EQ(ShownCells(22, 29, 51), "\xB3 Printer not ready.. \xB3");
  EXPECT_EQ(ShownCells(23, 29, 51), "\xC0" + std::string(21, '\xC4') + "\xD9");
  EXPECT_EQ(ShownAttr(30, 22), 0x4E);
  EXPECT_EQ(ShownAttr(29, 21), 0x4E);

  // The key that closes the box is consumed, not typed.
  WriteFile("n.qvn", "abc\r\n");
  backend.Keys("F3 x F10");
  EXPECT_EQ(Run({"/QV", "n.qvn"}), 0);
  EXPECT_EQ(ReadFile("n.qvn"), "abc\r\n");
  EXPECT_EQ(Printed(), "");
}

TEST_F(PrintTest, FailuresAreExplainedAndEditingGoesOn) {
  struct Case {
    const char* what;
    bool jobs_fail;
    std::string text;
  };
  const Case cases[] = {
      {"never saved", false, " Cannot print: unable to read " + Path("new.qvn") + " "},
      {"job refused", true, " The printer did not accept the notes "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path("new.qvn"));
    ForgetState();  // each case starts with the cursor at the start
    backend.SetPrintJobsFail(c.jobs_fail);
    if (c.jobs_fail) WriteFile("new.qvn", "abc\r\n");
    backend.Keys("F3");
    RunUntilWaiting({"/QV", "new.qvn"});
    EXPECT_NE(Shown(22).find(c.text), std::string::npos) << c.what << ": " << Shown(22);
    backend.Keys("F3 Esc y F10");
    EXPECT_EQ(Run({"/QV", "new.qvn"}), 0) << c.what;
    EXPECT_EQ(ReadFile("new.qvn").substr(0, 1), "y") << c.what;
  }
}

// A hang-up while a block is printed (the print tests for a key after each byte) cancels
// the job: nothing of it reaches the printer, and the unsaved notes are still kept.
TEST_F(PrintTest, AHangupWhileABlockIsPrintedCancelsTheJob) {
  std::string text;
  for (int line = 0; line < 300; ++line) text += std::string(60, 'a') + "\r\n";
  WriteFile("n.qvn", text);
  backend.Keys("x ^K P");
  backend.Hangup();
  std::string final_line;
  EXPECT_EQ(app::JotterMain(pc, {"/QV", "n.qvn"}, final_line), 1);
  pc.End(true);
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(backend.PrintJobs(), 0);
  EXPECT_EQ(ReadFile("n.qvn.save").substr(0, 2), "xa");
}

}  // namespace
}  // namespace app_test
