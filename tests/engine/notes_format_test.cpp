// Every notes file comes back as it was: loaded, saved without edits, and saved after
// an edit of one line, in its own line ends, encoding and end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kGrin = "\xF0\x9F\x98\x80";
const std::string kOpenQuote = "\xE2\x80\x9C";
const std::string kCloseQuote = "\xE2\x80\x9D";
const std::string kSquareGlyph = "\xE2\x96\xA0";  // the placeholder's own glyph
const std::string kEAcute = "\xC3\xA9";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A word typed at a prompt, as key names.
std::string Spelled(const std::string& word) {
  std::string keys;
  for (char c : word) keys += (keys.empty() ? "" : " ") + std::string(1, c);
  return keys;
}

// Loads the file, types the keys, ends with ^K D and saves as the host does; the bytes
// on disk.
std::string SavedAfter(EngineHost& h, const std::string& file, const std::string& keys) {
  EXPECT_EQ(h.Load(file), engine::kLoadDone);
  EXPECT_EQ(h.RunRaw(keys.empty() ? "^K D" : keys + " ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(engine::EditorSaveFile(h.record, false), engine::kSaveDone);
  return ReadFile(engine::EditorFileName(h.record));
}

struct FileCase {
  const char* name;
  std::string file;
  std::string unedited;  // saved without edits
  std::string keys;      // one line edited
  std::string edited;
  std::string notice = "";  // the keys first answer this load notice with Esc
};

TEST(NotesFormat, EachFileIsSavedInItsOwnFormat) {
  const std::string z = "\x1A";
  const FileCase cases[] = {
      {"DosWithCtrlZ", "one\r\ntwo\r\n" + z, "one\r\ntwo\r\n" + z, "Down End x",
       "one\r\ntwox\r\n" + z},
      {"DosWithoutCtrlZ", "one\r\ntwo", "one\r\ntwo" + z, "Down End x", "one\r\ntwox" + z},
      {"LfOnly", "one\ntwo\nthree\n", "one\ntwo\nthree\n", "Down End x", "one\ntwox\nthree\n"},
      {"LfWithoutFinalLineEnd", "one\ntwo", "one\ntwo", "Down End x", "one\ntwox"},
      {"LfWithCtrlZ", "one\ntwo\n" + z, "one\ntwo\n" + z, "Down End x", "one\ntwox\n" + z},
      {"CrOnly", "one\rtwo\rthree\r", "one\rtwo\rthree\r", "Down End x", "one\rtwox\rthree\r"},
      // Outside a DOS file only the last byte can be the end mark: any other ^Z is text.
      {"LfWithCtrlZInside", "before \x1A after\nnext\n", "before \x1A after\nnext\n", "End x",
       "before \x1A afterx\nnext\n"},
      {"CrWithCtrlZInside", "a\x1A\rb\r\x1A", "a\x1A\rb\r\x1A", "Down End x", "a\x1A\rbx\r\x1A"},
      {"Utf8CrLfWithCtrlZInside", kEAcute + "\x1A" + kEAcute + "\r\n",
       kEAcute + "\x1A" + kEAcute + "\r\n", "End x", kEAcute + "\x1A" + kEAcute + "x\r\n"},
      // A ^Z that ends the text is followed by the end mark, so it comes back as text.
      {"LfTextEndingInCtrlZ", "one\n\x1A\x1A", "one\n\x1A\x1A", "Down End x", "one\n\x1Ax\x1A"},
      {"LfCtrlZLeftLast", "a\none\x1Ax", "a\none\x1Ax", "Down End Backspace", "a\none\x1A\x1A"},
      {"Utf8WithBom", kBom + "caf" + kEAcute + "\r\ntwo\r\n",
       kBom + "caf" + kEAcute + "\r\ntwo\r\n", "Down End x",
       kBom + "caf" + kEAcute + "\r\ntwox\r\n"},
      {"Utf8WithoutBom", "caf" + kEAcute + "\nt" + kEAcute + "\n",
       "caf" + kEAcute + "\nt" + kEAcute + "\n", "Down End x",
       "caf" + kEAcute + "\nt" + kEAcute + "x\n"},
      {"Utf8OutsideTheCodePage",
       kOpenQuote + "q" + kCloseQuote + " " + kEuro + "\n" + kGrin + " e\xCC\x81!\n",
       kOpenQuote + "q" + kCloseQuote + " " + kEuro + "\n" + kGrin + " e\xCC\x81!\n",
       "Down Right Right x End y",
       kOpenQuote + "q" + kCloseQuote + " " + kEuro + "\n" + kGrin + " xe\xCC\x81!y\n",
       // The quotes and the euro sign show as themselves; the notice takes no key.
       "2 characters shown as \xFE are kept as they are"},
      {"Cp437NotUtf8", "na\x8Bve\ncaf\x82\n", "na\x8Bve\ncaf\x82\n", "Down End \x82",
       "na\x8Bve\ncaf\x82\x82\n"},
      {"MixedLineEnds", "one\r\ntwo\nthree\rfour", "one\r\ntwo\nthree\rfour", "Esc Down End x",
       "one\r\ntwox\r\nthree\r\nfour", "Mixed line ends become CR LF once edited. Press <ESC>"},
      // Each lone CR ends a line of its own: ^Y takes just that line.
      {"LoneCrInCrLf", "one\rtwo\r\nthree\r\n", "one\rtwo\r\nthree\r\n", "Esc ^Y",
       "two\r\nthree\r\n", "Mixed line ends"},
  };
  for (const FileCase& c : cases) {
    EngineHost unedited;
    const bool esc = c.notice.starts_with("Mixed");  // the one notice that waits for Esc
    EXPECT_EQ(SavedAfter(unedited, c.file, esc ? "Esc" : ""), c.unedited) << c.name;
    EngineHost edited;
    PromptWatch log(edited);
    EXPECT_EQ(SavedAfter(edited, c.file, c.keys), c.edited) << c.name;
    if (!c.notice.empty()) {
      EXPECT_TRUE(log.Saw(c.notice)) << c.name << "\n" << log.All();
    }
  }
}

TEST(NotesFormat, TypedCharactersAreSavedInUtf8) {
  // ASCII is UTF-8 as well, whatever its line ends; a DOS file keeps its ^Z. Only a file
  // that holds code page 437 beyond ASCII stays code page 437.
  struct Case {
    std::string file, saved;
  };
  const Case cases[] = {
      {"caf" + kEAcute + "\n", "caf" + kEAcute + kEAcute + "\xC2\xA3\n"},
      {"cafe\n", "cafe" + kEAcute + "\xC2\xA3\n"},
      {"cafe\r\n", "cafe" + kEAcute + "\xC2\xA3\r\n\x1A"},
      {"cafe\r\n\x1A", "cafe" + kEAcute + "\xC2\xA3\r\n\x1A"},
      {"", kEAcute + "\xC2\xA3\x1A"},
      {"caf\x82\r\n", "caf\x82\x82\x9C\r\n\x1A"},
  };
  for (const Case& c : cases) {
    EngineHost h;
    EXPECT_EQ(SavedAfter(h, c.file, "End \x82 \x9C"), c.saved) << c.file;
  }
}

// As every control character of the text: its letter, in the status line's colours.
TEST(NotesFormat, ACtrlZInsideALfFileIsShownAsAControlCharacter) {
  EngineHost h;
  ASSERT_EQ(h.Load("before \x1A after\n"), engine::kLoadDone);
  h.RunRaw("^K D");
  EXPECT_EQ(h.WindowRow(1).substr(0, 14), "before Z after") << h.Dump();
  EXPECT_EQ(h.WindowAttr(7, 1), h.WindowAttr(0, 0)) << "in the status line's colours";
}

// Code page 437 characters typed (╓╛ is D6 BE, which is UTF-8 too) come back as typed:
// a new file is UTF-8, and a code page 437 file that the host knows as one stays one.
TEST(NotesFormat, TypedCodePageCharactersComeBackAsTyped) {
  struct Case {
    const char* name;
    std::string file;
    bool known_code_page;
    std::string saved;
  };
  const Case cases[] = {
      {"EmptyFile", "", false, "\xE2\x95\x93\xE2\x95\x9B\x1A"},
      {"Cp437File", "\x82", true, "\xD6\xBE\r\n\x1A"},
  };
  for (const Case& c : cases) {
    EngineHost h;
    std::string keys = "\xD6 \xBE";
    if (!c.file.empty()) keys = "^Y " + keys + " Enter";
    const std::string saved = SavedAfter(h, c.file, keys);
    EXPECT_EQ(saved, c.saved) << c.name;
    EngineHost again;
    ASSERT_EQ(again.Init(), engine::kInitDone);
    if (c.known_code_page) engine::EditorExpectCodePage(again.record);
    EXPECT_EQ(again.Load(saved), engine::kLoadDone);
    EXPECT_EQ(again.Text().substr(0, 2), "\xD6\xBE") << c.name;
  }
}

// A save after an edit writes the lines the user left alone as they were loaded, with
// the blanks at their ends that walking through them took off the text; a file that
// ended with a line end still does after typing on its last line, and a DOS file keeps
// its own end.
TEST(NotesFormat, UntouchedLinesComeBackByteForByte) {
  const std::string e = kEuro;
  struct Case {
    const char* name;
    std::string file, keys, saved;
  };
  const Case cases[] = {
      {"WalkedThroughEditElsewhere", "one   \ntwo  \nthree\n", "Down Down End x",
       "one   \ntwo  \nthreex\n"},
      {"TheEditedLineLosesThem", "one   \ntwo  \nthree\n", "Down End x Down",
       "one   \ntwox\nthree\n"},
      {"ALineDeletedBetween", "one  \ndel\ntwo \n", "Down ^Y", "one  \ntwo \n"},
      {"ALineAddedBetween", "one  \ntwo \n", "Down Enter Up x", "one  \nx\ntwo \n"},
      {"PlaceholderBehindGivenBackBlanks", e + " \n" + e + "\n", "Esc Down End x Up",
       e + " \n" + e + "x\n"},
      {"CrOnly", "a \rb\r", "Down End x", "a \rbx\r"},
      {"FinalLineEndAfterTypingOnTheLastLine", "one\ntwo\n", "Ctrl-End x", "one\ntwo\nx\n"},
      {"Utf8FinalLineEnd", kEAcute + "\r\n", "Ctrl-End x", kEAcute + "\r\nx\r\n"},
      {"DosKeepsItsEnd", "one  \r\ntwo\r\n", "Ctrl-End x", "one  \r\ntwo\r\nx\x1A"},
  };
  for (const Case& c : cases) {
    EngineHost h;
    EXPECT_EQ(SavedAfter(h, c.file, c.keys), c.saved) << c.name;
  }
}

// The lines given back are those of the file as last loaded or saved, in one run of
// loads, saves and edits: the journal's image (EditorUnsavedImage) and the next save
// both follow each new file image, never an earlier one.
TEST(NotesFormat, BlanksComeFromTheLatestLoadOrSave) {
  EngineHost h;
  const std::string path = h.PathIn("notes.txt");
  auto unsaved_image = [&h] { return engine::EditorUnsavedImage(h.record).value_or("none"); };
  // The first edit, seen by the journal before its save.
  ASSERT_EQ(h.Load("a  \nb\n"), engine::kLoadDone);
  EXPECT_EQ(h.RunRaw("Down End x ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(unsaved_image(), "a  \nbx\n");
  EXPECT_EQ(engine::EditorSaveFile(h.record, false), engine::kSaveDone);
  EXPECT_EQ(unsaved_image(), "none");
  // Saved with an x behind it, the first line has no blanks of its own any more.
  EXPECT_EQ(h.RunRaw("Up End x ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(engine::EditorSaveFile(h.record, false), engine::kSaveDone);
  EXPECT_EQ(h.RunRaw("End Backspace ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(unsaved_image(), "a\nbx\n");
  EXPECT_EQ(engine::EditorSaveFile(h.record, false), engine::kSaveDone);
  EXPECT_EQ(ReadFile(path), "a\nbx\n");
  // Another file in the same format: its lines alone give blanks back.
  ASSERT_EQ(h.Load("a\nb  \nc\n", "other.txt"), engine::kLoadDone);
  EXPECT_EQ(h.RunRaw("Down Down End x ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(unsaved_image(), "a\nb  \ncx\n");
  EXPECT_EQ(engine::EditorSaveFile(h.record, false), engine::kSaveDone);
  EXPECT_EQ(ReadFile(h.PathIn("other.txt")), "a\nb  \ncx\n");
  // The first file loaded again, as a reload of a file changed on disk does.
  ASSERT_EQ(h.Load("a  \nb  \n"), engine::kLoadDone);
  EXPECT_EQ(h.RunRaw("Down Down End x ^K D"), engine::kExitSaveAndExit);
  EXPECT_EQ(unsaved_image(), "a  \nb  \nx\n");
}

// Near the capacity what a save gives back must not keep the file from loading: the
// blanks come back from the top as far as they fit, then none, and the final line end
// only while it fits; the typed text is always written whole and loads again.
TEST(NotesFormat, WhatASaveGivesBackStaysWithinTheCapacity) {
  const auto buffer_size = static_cast<uint16_t>(engine::kTextStart + 1 + 12);
  struct Case {
    const char* name;
    std::string file, keys, saved;
  };
  const Case cases[] = {
      {"AllBlanksFit", "a  \r\nb  \r\nc", "Down Down Ctrl-End End x", "a  \r\nb  \r\ncx\x1A"},
      {"TheFirstLinesBlanksFit", "a  \r\nb  \r\nc", "Down Down Ctrl-End End x x x",
       "a  \r\nb\r\ncxxx\x1A"},
      {"NoBlanksFit", "a  \r\nb  \r\nc", "Down Down Ctrl-End End x x x x", "a\r\nb\r\ncxxxx\x1A"},
      {"LineEndBeforeBlanks", "a \nb\n", "Down Ctrl-End x x x x", "a\nb\nxxxx\n"},
      {"LineEndFits", "a\n", "Ctrl-End x x x x x x x", "a\nxxxxxxx\n"},
      {"NoRoomForTheLineEnd", "a\n", "Ctrl-End x x x x x x x x", "a\nxxxxxxxx"},
  };
  for (const Case& c : cases) {
    EngineHost h;
    h.buffer_size = buffer_size;
    const std::string saved = SavedAfter(h, c.file, c.keys);
    EXPECT_EQ(saved, c.saved) << c.name;
    EngineHost again;
    again.buffer_size = buffer_size;
    EXPECT_EQ(again.Load(saved), engine::kLoadDone) << c.name;
  }
}

TEST_F(EngineTest, UnmodifiedSaveKeepsWhatTheCursorTookOffLineEnds) {
  // Visiting a line drops its trailing blanks from the text, which is no edit.
  EXPECT_EQ(SavedAfter(host, "one  \ntwo\t\n", "Down Down"), "one  \ntwo\t\n");
}

// A placeholder follows every edit of its line and of the text; deleted it is gone, and
// a copy of it is only the glyph.
TEST(NotesFormat, PlaceholdersFollowTheEdits) {
  const std::string e = kEuro, g = kGrin;
  struct Case {
    const char* name;
    std::string file;
    std::string keys;
    std::string saved;
  };
  const Case cases[] = {
      {"InsertBefore", "a" + e + "b" + g + "\n", "Right x", "ax" + e + "b" + g + "\n"},
      {"InsertBetween", "a" + e + "b" + g + "\n", "Right Right x", "a" + e + "xb" + g + "\n"},
      {"DeleteOne", "a" + e + "b" + g + "\n", "Right Del", "ab" + g + "\n"},
      {"BackspaceOne", "a" + e + "b" + g + "\n", "Right Right Right Right Backspace",
       "a" + e + "b\n"},
      {"OverwriteOne", "a" + e + "b" + g + "\n", "Ins Right x", "axb" + g + "\n"},
      {"OverwriteWithTheGlyph", "a" + e + "b\n", "Ins Right \xFE", "a" + kSquareGlyph + "b\n"},
      {"TabInFront", "a" + e + "b\n", "^P ^I", "\ta" + e + "b\n"},
      {"SplitBetween", "a" + e + "b" + g + "\n", "Right Right Enter", "a" + e + "\nb" + g + "\n"},
      {"JoinLines", "a" + e + "\nb" + g + "\n", "Down Backspace", "a" + e + "b" + g + "\n"},
      {"DeleteLineAbove", "a" + e + "\nb" + g + "\n", "^Y", "b" + g + "\n"},
      {"LineAboveGrows", "x\na" + e + "\n", "End y y y", "xyyy\na" + e + "\n"},
      {"CopyIsTheGlyph", "a" + e + "\nb\n", "^K B Right Right ^K K Down End ^K C",
       "a" + e + "\nba" + kSquareGlyph + "\n"},
      {"MoveKeepsIt", "a" + e + "\nb\n", "^K B Right Right ^K K Down End ^K V", "\nba" + e + "\n"},
      {"DeleteBlock", "a" + e + "b" + g + "\n", "^K B Right Right ^K K ^K Y", "b" + g + "\n"},
      {"ReplaceAround", "a" + e + "a" + g + "\n", "^Q A a Enter z z Enter G N Enter",
       "zz" + e + "zz" + g + "\n"},
      // Undo and redo put back whole stretches: a placeholder they did not change stays.
      // Undone, the line is as it was loaded, blank and all.
      {"UndoTyping", "a" + e + "b \n", "x y ^U", "a" + e + "b \n"},
      {"UndoRestoredLine", "a" + e + "b \nc\n", "x ^Q L ^U", "xa" + e + "b\nc\n"},
      {"UndoDeletedLine", "a" + e + "\nb" + g + "\n", "^Y ^U", "a" + e + "\nb" + g + "\n"},
      {"RedoAfterUndo", "a" + e + "\nb\n", "Down x ^U ^Q U", "a" + e + "\nxb\n"},
  };
  for (const Case& c : cases) {
    EngineHost h;
    EXPECT_EQ(SavedAfter(h, c.file, "Esc " + c.keys), c.saved) << c.name;
  }
}

TEST_F(EngineTest, PlaceholderStandsOutInTheBlockColours) {
  host.Load("a" + kEuro + kSquareGlyph + "\n");
  host.Run("Esc");
  const engine::Engine& e = host.E();
  EXPECT_EQ(host.WindowRow(1).substr(0, 3), "a\xFE\xFE");
  EXPECT_EQ(host.WindowAttr(0, 1), e.video.AttributeSet[engine::kAttrText]);
  EXPECT_EQ(host.WindowAttr(1, 1), e.video.AttributeSet[engine::kAttrBlock]);
  EXPECT_EQ(host.WindowAttr(2, 1), e.video.AttributeSet[engine::kAttrText]);  // the glyph itself
  // The line being edited shows it the same way.
  host.Run("Right Right x");
  EXPECT_EQ(host.WindowAttr(1, 1), e.video.AttributeSet[engine::kAttrBlock]);
}

TEST_F(EngineTest, CapacityCountsTheEnginesForm) {
  // 40 euro signs take 120 bytes in the file and 40 in the text; 40 LFs take 80.
  std::string euros;
  for (int i = 0; i < 40; ++i) euros += kEuro;
  host.buffer_size = static_cast<uint16_t>(engine::kTextStart + 1 + 60);
  EXPECT_EQ(host.Load(euros), engine::kLoadDone);
  EXPECT_EQ(host.Text().size(), 40u);
  EngineHost lf;
  lf.buffer_size = host.buffer_size;
  EXPECT_EQ(lf.Load(std::string(40, '\n')), engine::kLoadTooLarge);
}

// A block file is read as its own text and written in the notes file's format.
TEST(NotesFormat, BlockFilesAreConverted) {
  struct Case {
    const char* name;
    std::string notes;
    std::string block_file;
    std::string saved;
    std::string notice;
  };
  const Case cases[] = {
      // The euro sign shows as itself: only the wide character is counted.
      {"Utf8IntoUtf8", "n" + kEAcute + "\n", "x" + kEuro + kGrin + "\ny\n",
       "x" + kEuro + kGrin + "\ny\nn" + kEAcute + "\n",
       "1 character shown as \xFE is kept as it is. Press <ESC>"},
      {"Utf8IntoCp437", "n\x82\r\n", "x" + kEuro + kEAcute + "\ny\n",
       "x\xFE\x82\r\ny\r\nn\x82\r\n\x1A",
       "1 character not in the code page is now \xFE. Press <ESC>"},
      {"CrIntoLf", "n\n", "x\ry\r", "x\ny\nn\n", ""},
  };
  for (const Case& c : cases) {
    EngineHost h;
    PromptWatch log(h);
    {
      std::ofstream out(h.PathIn("block.txt"), std::ios::binary);
      out << c.block_file;
    }
    const std::string keys = "^K R " + Spelled(h.PathIn("block.txt")) + " Enter" +
                             std::string(c.notice.empty() ? "" : " Esc");
    EXPECT_EQ(SavedAfter(h, c.notes, keys), c.saved) << c.name;
    if (!c.notice.empty()) {
      EXPECT_TRUE(log.Saw(c.notice)) << c.name << "\n" << log.All();
    }
  }
  // Written back out, the block is in the notes file's format.
  EngineHost h;
  SavedAfter(h, kOpenQuote + "a\nb\n",
             "Esc ^K B Down End ^K K ^K W " + Spelled(h.PathIn("out.txt")) + " Enter");
  EXPECT_EQ(ReadFile(h.PathIn("out.txt")), kOpenQuote + "a\nb");
}

}  // namespace
}  // namespace engine_test
