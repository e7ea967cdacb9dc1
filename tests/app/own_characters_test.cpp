// Characters the code page lacks, typed or pasted into the notes: in each file format what
// the screen shows and the bytes saved, the question before a code page 437 file becomes
// UTF-8, undo and redo, block copy and move, and a prompt that refuses one.
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// Curly quotes, a dash and the euro sign take one cell; the party popper and the CJK
// character two; the combining accent none: those three show as the square.
const std::string kEntered = "\u201Cq\u201D \u2014 \u20AC \U0001F389 \u65E5 \u00E9 e\u0301";
const std::string kShown = "\u201Cq\u201D \u2014 \u20AC \u25A0 \u25A0 \u00E9 e\u25A0";
constexpr int kTextRow = 7, kPromptRow = 6, kTextColumn = 10;

class OwnCharacters : public AppTest {
 protected:
  // A run of its own on the notes file: the keys, then the program to its end.
  struct Session {
    ShowingBackend backend;
    platform::Pc pc{backend};
    int Main(const std::string& name) { return app::JotterMain(pc, {"/QV", name}); }
    void Until(const std::string& name) {
      try {
        Main(name);
        ADD_FAILURE() << "the program ended";
      } catch (const platform::ScriptExhausted&) {
      }
    }
    // Row and column 1-based, as the screen's.
    std::string Text(int row, int column, int count) const {
      return backend.ShownText(row - 1, column - 1, count);
    }
  };
  static void Enter(Session& run, bool paste, const std::string& text) {
    run.backend.Keys("End");
    if (paste) {
      run.backend.PasteUtf8(text);
    } else {
      run.backend.TypeUtf8(text);
    }
  }
};

TEST_F(OwnCharacters, EachFormatShowsAndSavesWhatWasTypedOrPasted) {
  // The whole question does not fit the window's 61 columns: its short form.
  const std::string q = "Save it as UTF-8 to keep 7 new characters (Y/N)?" + std::string(13, ' ');
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: a new notes file
    bool paste;
    std::string question;  // the prompt line after F10, "" when none is asked
    std::string answer;
    std::optional<std::string> saved;  // none: the file stays as it was
  };
  const Case cases[] = {
      {"Utf8Lf", "a\n", false, "", "", "a" + kEntered + "\n"},
      {"Utf8LfPasted", "a\n", true, "", "", "a" + kEntered + "\n"},
      {"AsciiLf", "a\nb\n", false, "", "", "a" + kEntered + "\nb\n"},
      {"AsciiDos", "a\r\n", true, "", "", "a" + kEntered + "\r\n\x1A"},
      {"NewFile", std::nullopt, false, "", "", kEntered + "\x1A"},
      {"Cp437Yes", "\x82t\x82\r\n", false, q, "Y", "\u00E9t\u00E9" + kEntered + "\r\n\x1A"},
      {"Cp437No", "\x82t\x82\r\n", true, q, "N", std::nullopt},
  };
  setenv("QV_STATE", "off", 1);  // each run starts at the text's start
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".txt";
    if (c.file) WriteFile(name, *c.file);
    const std::string before = c.file ? ReadFile(name) : "";
    const std::string line_before = c.file ? c.file->substr(0, c.file->find_first_of("\r\n")) : "";
    const std::string shown_before = platform::Cp437ToUtf8(line_before);

    {  // each run in a block of its own: it holds the file's lock until it is gone
      Session look;
      Enter(look, c.paste, kEntered);
      look.Until(name);
      const int columns = static_cast<int>(line_before.size()) + 16;
      EXPECT_EQ(look.Text(kTextRow, kTextColumn, columns), shown_before + kShown);
      // A character shown as itself is in the text's colours, the square in the block's.
      const int quote = kTextColumn - 1 + static_cast<int>(line_before.size());
      EXPECT_EQ(look.backend.ShownTextAttr(quote, kTextRow - 1),
                look.backend.ShownTextAttr(quote - 1, kTextRow - 1));
      EXPECT_NE(look.backend.ShownTextAttr(quote + 9, kTextRow - 1),
                look.backend.ShownTextAttr(quote + 8, kTextRow - 1));
    }
    if (!c.question.empty()) {
      Session ask;
      Enter(ask, c.paste, kEntered);
      ask.backend.Keys("F10");
      ask.Until(name);
      EXPECT_EQ(ask.Text(kPromptRow, kTextColumn, 61), c.question);
    }
    if (c.file) {
      WriteFile(name, *c.file);
    } else {
      std::filesystem::remove(Path(name));
    }

    Session save;
    Enter(save, c.paste, kEntered);
    save.backend.Keys("F10 " + c.answer);
    if (c.answer == "N") save.backend.Keys("Space F9");  // the message; F10 did not leave
    EXPECT_EQ(save.Main(name), 0);
    if (c.saved) {
      EXPECT_EQ(ReadFile(name), *c.saved);
    } else {
      EXPECT_EQ(ReadFile(name), before);
    }
  }
}

// The save that makes a code page 437 file UTF-8 still reads the loaded lines as code page
// 437: a line only walked through keeps the blanks at its end.
TEST_F(OwnCharacters, YesKeepsTheBlanksOfLinesOnlyWalkedThrough) {
  WriteFile("n.txt", "\x82   \r\nb\r\n");
  backend.Keys("Down");
  backend.TypeUtf8("\u20AC");
  backend.Keys("F10 Y");
  EXPECT_EQ(Run({"/QV", "n.txt"}), 0);
  EXPECT_EQ(ReadFile("n.txt"), "\u00E9   \r\n\u20ACb\r\n\x1A");
}

TEST_F(OwnCharacters, NoKeepsTheNotesOpenWithAMessage) {
  WriteFile("n.txt", "\x82\r\n");
  backend.TypeUtf8("\u20AC");
  backend.Keys("F10 N");
  RunUntilWaiting({"/QV", "n.txt"});
  // The message names the whole path: in a box, as a long message is.
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += Shown(row) + "\n";
  EXPECT_NE(screen.find("Not saved: " + Path("n.txt").substr(0, 40)), std::string::npos) << screen;
  EXPECT_NE(screen.find("still open"), std::string::npos) << screen;
  // The question is answered: while the message waits for its key, no (Y/N) is asked.
  EXPECT_EQ(Shown(kPromptRow).find("(Y/N)"), std::string::npos) << screen;
  EXPECT_EQ(ReadFile("n.txt"), "\x82\r\n");
}

// A window too narrow for even the question's second sentence asks it whole in a box, so
// the (Y/N) is never cut off; Y saves.
TEST_F(OwnCharacters, ANarrowWindowAsksInABox) {
  const std::vector<std::string> narrow = {"/QV", "w.txt", "10", "6", "40", "16"};
  WriteFile("w.txt", "\x82\r\n");
  {
    Session ask;
    ask.backend.TypeUtf8("\u20AC");
    ask.backend.Keys("F10");
    try {
      app::JotterMain(ask.pc, narrow);
      ADD_FAILURE() << "the program ended";
    } catch (const platform::ScriptExhausted&) {
    }
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += ask.Text(row, 1, 80) + "\n";
    EXPECT_NE(screen.find("new character (Y/N)?"), std::string::npos) << screen;
  }
  Session save;
  save.backend.TypeUtf8("\u20AC");
  save.backend.Keys("F10 Y");
  EXPECT_EQ(app::JotterMain(save.pc, narrow), 0);
  EXPECT_EQ(ReadFile("w.txt"), "\u20AC\u00E9\r\n\x1A");
}

// Undo takes a typed character back and Redo puts it in again, as itself; a block copy
// of it is only the square, a block move keeps it.
TEST_F(OwnCharacters, UndoRedoAndBlocksKeepThemAsLoadedOnesAre) {
  struct Case {
    const char* name;
    std::string keys_after;
    std::string saved;
  };
  const Case cases[] = {
      {"UndoneAndRedone", "^U ^U ^Q U", "ab\u20AC\n\n"},
      {"Undone", "^U", "ab\n\n"},
      {"Copied", "Home ^K B Right Right Right ^K K Down Home ^K C", "ab\u20AC\nab\u25A0\n"},
      {"Moved", "Home ^K B Right Right Right ^K K Down Home ^K V", "\nab\u20AC\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("QV_STATE", "off", 1);
    WriteFile("u.txt", "ab\n\n");
    Session run;
    run.backend.Keys("End");
    run.backend.TypeUtf8("\u20AC");
    run.backend.Pause(1500);  // the typing run ends: its own undo step
    run.backend.Keys(c.keys_after + " F10");
    EXPECT_EQ(run.Main("u.txt"), 0);
    EXPECT_EQ(ReadFile("u.txt"), c.saved);
  }
}

// Rows drawn again, by a sideways scroll and back, show the character only where its cell
// is on the screen: scrolled away it is gone, scrolled back it is there again.
TEST_F(OwnCharacters, RowsDrawnAgainShowThemWhereTheirCellsAre) {
  setenv("QV_STATE", "off", 1);
  struct Case {
    const char* name;
    std::string keys;
    std::string shown;  // the second line's first three cells
  };
  const Case cases[] = {
      {"ScrolledAway", "", "   "},
      {"ScrolledBack", "Home", "ab\u20AC"},
      {"ScrolledBackTwice", "Home End Home", "ab\u20AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("s.txt", "x\nab\u20AC\n");
    Session run;
    run.backend.Keys("End");
    run.backend.Type(std::string(70, 'y'));
    run.backend.Keys(c.keys);
    run.Until("s.txt");
    EXPECT_EQ(run.Text(kTextRow + 1, kTextColumn, 3), c.shown);
  }
}

// A code page 437 text that holds such a character writes its block files and the
// recovery copy after a hang-up in UTF-8, each character as itself.
TEST_F(OwnCharacters, BlockFilesThePrintJobAndTheRecoveryCopyKeepThemInUtf8) {
  std::string final_line;
  WriteFile("c.txt", "\x82\r\n");
  backend.Keys("End");
  backend.TypeUtf8("\u20AC");
  backend.Keys("Home ^K B End ^K K ^K W b . t x t Enter ^K P");
  backend.WaitIdle();
  backend.Hangup();
  EXPECT_EQ(app::JotterMain(pc, {"/QV", "c.txt"}, final_line), 1);
  EXPECT_EQ(ReadFile("b.txt"), "\u00E9\u20AC\x1A");
  const std::vector<uint8_t>& printed = backend.PrinterOutputAsUtf8();
  EXPECT_EQ(std::string(printed.begin(), printed.end()), "\u00E9\u20AC");
  EXPECT_EQ(ReadFile("c.txt.save"), "\u00E9\u20AC\r\n\x1A");
  EXPECT_EQ(ReadFile("c.txt"), "\x82\r\n");
}

TEST_F(OwnCharacters, APromptRefusesOneWithTheBell) {
  WriteFile("f.txt", "x\u20ACy\n");
  backend.Keys("^Q F");
  backend.TypeUtf8("\u20AC");
  backend.Keys("y Enter Enter");
  backend.TypeUtf8("!");
  backend.Keys("F10");
  EXPECT_EQ(Run({"/QV", "f.txt"}), 0);
  EXPECT_EQ(backend.Bells(), 1);
  // The search was for "y" alone: the text typed goes in behind it.
  EXPECT_EQ(ReadFile("f.txt"), "x\u20ACy!\n");
}

}  // namespace
}  // namespace app_test
