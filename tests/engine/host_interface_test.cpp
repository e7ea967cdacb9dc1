// The host interface: init, load and save of the notes file (the ^Z cut, capacity,
// failures that must not lose data), FullName and backups, the common entry's copy of
// the record, and where the cursor offset lands after an edit call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/core_test_support.h"

namespace engine_test {
namespace {

using engine::EditorLoadFile;
using engine::EditorSaveFile;

// Binary mode keeps line ends and the ^Z byte as they are on disk, so tests can compare exact
// bytes. A file that can't be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// The smallest block that Init accepts, less the 1578 bytes of it that hold no text: 63926 bytes
// of text at most.
constexpr uint16_t kCapacity = 65504 - 1578;

TEST_F(EngineTest, InitFillsTheRecordAndRefusesTooLittleMemory) {
  host.backend.SetLargestFreeBlock(65503);
  EXPECT_EQ(host.Init(), engine::kInitNoMemory);
  EXPECT_FALSE(host.record.BufferBlock);

  host.backend.SetLargestFreeBlock(65504);
  ASSERT_EQ(host.Init(), engine::kInitDone);
  const auto& r = host.record;
  EXPECT_EQ(r.WinLeft, 9);
  EXPECT_EQ(r.WinTop, 5);
  EXPECT_EQ(r.WinRight, 69);
  EXPECT_EQ(r.WinBottom, 15);
  EXPECT_EQ(r.TextCapacity, kCapacity);
  EXPECT_EQ(r.TextPtr, host.E().T() + engine::kTextStart);
  EXPECT_EQ(r.IdleHookPtr, nullptr);  // no host hook: the engine never calls out
  EXPECT_EQ(r.ErrorListPtr[0], 0);    // an empty error list
  EXPECT_EQ(r.ConfigPtr->default_extension, ".QVN");
}

TEST_F(EngineTest, TextRoundTripsThroughSaveAndLoad) {
  const std::string text = "first\r\n\tsecond \xB3\xFF\r\n\r\nlast";
  host.Load(text);
  host.Run();
  ASSERT_EQ(host.Text(), text);
  ASSERT_EQ(EditorSaveFile(host.record, false), engine::kSaveDone);
  const std::string path = engine::EditorFileName(host.record);
  EXPECT_EQ(ReadFile(path), text + "\x1A");  // exactly TextLength + 1 bytes

  ASSERT_EQ(EditorLoadFile(host.record, path), engine::kLoadDone);
  EXPECT_EQ(host.Text(), text);
}

// In 1000 bytes the searched stretch starts at offset 488, so a ^Z at 487 stays as text and one at
// 488 cuts the length to 488. In 600 bytes it starts at 88: the ^Z at 50 is passed over and the
// one at 100 cuts. A file shorter than 512 bytes is searched from its start.
TEST_F(EngineTest, LoadCutsAtTheFirstCtrlZOfTheLast512Bytes) {
  struct Case {
    size_t size;
    std::vector<size_t> ctrl_z_at;
    size_t length;
  };
  const Case cases[] = {
      {100, {0}, 0},      {1000, {10}, 1000},      {1000, {487}, 1000},   {1000, {488}, 488},
      {1000, {999}, 999}, {1000, {600, 700}, 600}, {600, {50, 100}, 100}, {300, {}, 300},
  };
  host.Init();
  for (const Case& c : cases) {
    std::string content(c.size, 'a');
    for (size_t at : c.ctrl_z_at) content[at] = '\x1A';
    const std::string path = host.PathIn("z.txt");
    WriteFile(path, content);
    ASSERT_EQ(EditorLoadFile(host.record, path), engine::kLoadDone);
    EXPECT_EQ(host.record.TextLength, c.length) << "size " << c.size;
    EXPECT_EQ(host.Text(), content.substr(0, c.length));
  }
}

TEST_F(EngineTest, FileOfExactlyTheCapacityLoadsAndEditsOneByteMoreIsRefused) {
  host.Init();
  std::string full;
  while (full.size() < kCapacity) full += std::string(58, 'x') + "\r\n";
  // The loop stops at 1066 lines of 60 bytes, 63960 in all; the cut to 63926 leaves a last line of
  // 26 characters with no line end.
  full.resize(kCapacity);
  full[kCapacity - 1] = 'y';

  host.Load("keep me");
  const std::string big = host.PathIn("big.txt");
  WriteFile(big, full + "z");
  EXPECT_EQ(EditorLoadFile(host.record, big), engine::kLoadTooLarge);
  // Refusing a file for its size leaves the old text in place, though the record already carries
  // the new name. A file that can't be opened empties the text instead.
  EXPECT_EQ(host.Text(), "keep me");
  EXPECT_EQ(engine::EditorFileName(host.record), big);

  EXPECT_EQ(host.Load(full), engine::kLoadDone);
  EXPECT_EQ(host.record.TextLength, kCapacity);
  // An edit call over a full buffer puts its end marker into the spare bytes.
  host.Run();
  EXPECT_EQ(host.Text(), full);
}

TEST_F(EngineTest, SaveBeforeAnyEditCallEndsTheFileInCtrlZ) {
  // There is no Run here: the ^Z must not depend on an earlier edit call having put it behind the
  // text.
  host.Load("ab\r\n");
  ASSERT_EQ(EditorSaveFile(host.record, false), engine::kSaveDone);
  EXPECT_EQ(ReadFile(engine::EditorFileName(host.record)), "ab\r\n\x1A");
}

// A full text is saved with its ^Z behind it, one byte over the capacity: such a file
// loads again, and only such a file.
TEST_F(EngineTest, AFullTextSavedLoadsAgain) {
  host.buffer_size = 1578 + 10;
  const std::string full(10, 'a');
  host.Load(full);
  host.Run();
  ASSERT_EQ(EditorSaveFile(host.record, false), engine::kSaveDone);
  const std::string saved = engine::EditorFileName(host.record);
  EXPECT_EQ(ReadFile(saved), full + "\x1A");
  EXPECT_EQ(EditorLoadFile(host.record, saved), engine::kLoadDone);
  EXPECT_EQ(host.Text(), full);

  struct Case {
    std::string content;
    int result;
  };
  // The capacity is 10, so the one longer file allowed has 11 bytes with ^Z as the last. The
  // first, third and fourth cases have 11 but end in a letter; the second ends in ^Z but has 12.
  // The last case meets both conditions, and its text still ends at the first ^Z, giving abc.
  const Case cases[] = {{full + "b", engine::kLoadTooLarge},
                        {full + "\x1A\x1A", engine::kLoadTooLarge},
                        {"\x1A" + full, engine::kLoadTooLarge},
                        {"abc\x1A" + std::string(7, 'b'), engine::kLoadTooLarge},
                        {"abc\x1A" + std::string(6, 'b') + "\x1A", engine::kLoadDone}};
  const std::string path = host.PathIn("over.txt");
  for (const Case& c : cases) {
    host.Load("keep");
    WriteFile(path, c.content);
    EXPECT_EQ(EditorLoadFile(host.record, path), c.result) << c.content;
    EXPECT_EQ(host.Text(), c.result == engine::kLoadDone ? "abc" : "keep") << c.content;
  }
}

TEST_F(EngineTest, LoadFailuresGiveAnEmptyTextWithTheNewName) {
  host.Init();
  host.Load("old text");
  std::filesystem::create_directory(host.PathIn("dir.QVN"));
  const std::string existing = host.PathIn("there.txt");
  WriteFile(existing, "content");
  struct Case {
    std::string path;
    bool fail_open;
  };
  // The case with the fault comes last: the flag is assigned only after the Load in each round, so
  // it would still be set during the Load of a following one.
  const Case cases[] = {
      {host.PathIn("missing.txt"), false}, {host.PathIn("dir.QVN"), false}, {existing, true}};
  for (const Case& c : cases) {
    host.Load("old text");
    host.backend.faults().fail_open = c.fail_open;
    EXPECT_EQ(EditorLoadFile(host.record, c.path), engine::kLoadOpenFailed) << c.path;
    EXPECT_EQ(host.Text(), "") << c.path;
    EXPECT_EQ(engine::EditorFileName(host.record), c.path);
  }
}

TEST_F(EngineTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  struct Case {
    const char* fault;
    int result;
  };
  const Case cases[] = {{"create", engine::kSaveCreateFailed},
                        {"short write", engine::kSaveWriteFailed},
                        {"close", engine::kSaveCloseFailed}};
  for (const Case& c : cases) {
    host.Load("old notes\r\n");
    const std::string path = engine::EditorFileName(host.record);
    host.Run("n e w");
    ASSERT_TRUE(engine::EditorModified(host.record));
    // The faults are set only after loading and editing, so that they strike the save alone.
    auto& faults = host.backend.faults();
    if (std::string(c.fault) == "create") faults.fail_create = true;
    if (std::string(c.fault) == "short write") faults.short_write_after = 3;
    if (std::string(c.fault) == "close") faults.fail_close = true;

    EXPECT_EQ(EditorSaveFile(host.record, false), c.result) << c.fault;
    // Even a write that breaks off partway must leave the old file whole. The flag stays set
    // because the edits are not on disk yet.
    EXPECT_EQ(ReadFile(path), "old notes\r\n") << c.fault;
    EXPECT_TRUE(engine::EditorModified(host.record)) << c.fault;
    host.backend.faults() = platform::FileFaults{};
  }
}

TEST_F(EngineTest, ModifiedFollowsEditsResetAndSave) {
  host.Load("abc");
  EXPECT_FALSE(engine::EditorModified(host.record));
  host.Run("Down Right");  // moving alone changes nothing
  EXPECT_FALSE(engine::EditorModified(host.record));
  host.Run("x");
  EXPECT_TRUE(engine::EditorModified(host.record));
  EXPECT_EQ(EditorSaveFile(host.record, false), engine::kSaveDone);
  EXPECT_FALSE(engine::EditorModified(host.record));
  host.Run("y");
  engine::EditorReset(host.record);
  EXPECT_FALSE(engine::EditorModified(host.record));
}

TEST(FullNameTest, MakesNamesAbsoluteAndAddsTheExtensionToBareNames) {
  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  const std::string cwd = pc.CurrentDirectory();
  const std::string here = cwd == "/" ? "/" : cwd + "/";
  const std::string long_name(300, 'n');
  struct Case {
    std::string name, expected;
  };
  // The extension is added only when the last path component has no dot. A closing dot counts, so
  // "memo." stays as it is, while "/d.x/notes" still gets .QVN. The rest of the name is kept as
  // given: "sub/../n" is not resolved and 300 characters are not shortened.
  const Case cases[] = {
      {"notes", here + "notes.QVN"},
      {"/srv/y", "/srv/y.QVN"},
      {"a.txt", here + "a.txt"},
      {"memo.", here + "memo."},
      {"Mixed Case+;[x]", here + "Mixed Case+;[x].QVN"},  // kept whole, case kept
      {"/d.x/notes", "/d.x/notes.QVN"},                   // a dot in a directory only
      {"sub/../n", here + "sub/../n.QVN"},
      {long_name, here + long_name + ".QVN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FullName(pc, c.name, ".QVN"), c.expected) << c.name;
  }
}

TEST_F(EngineTest, BackupReplacesAnOlderBackupOfTheSameName) {
  struct Case {
    std::string name, extension, backup;
  };
  // .BAK replaces the extension of the last path component, or is appended if there is none. In
  // "d.x/notes" the only dot belongs to the directory, so the backup is "d.x/notes.BAK" and not
  // "d.BAK".
  const Case cases[] = {{"notes.QVN", ".QVN", "notes.BAK"}, {"d.x/notes", "", "d.x/notes.BAK"}};
  for (const Case& c : cases) {
    EngineHost h;
    h.default_extension = c.extension;
    std::filesystem::create_directory(h.PathIn("d.x"));
    WriteFile(h.PathIn(c.backup), "older backup");
    h.Load("previous", c.name);
    h.Run("x");
    ASSERT_EQ(EditorSaveFile(h.record, true), engine::kSaveDone) << c.name;
    EXPECT_EQ(ReadFile(h.PathIn(c.backup)), "previous") << c.name;
    EXPECT_EQ(ReadFile(h.PathIn(c.name)), "xprevious\x1A") << c.name;
  }
}

TEST_F(EngineTest, RecordIsCopiedInAndBackOnlyAroundAnOperation) {
  std::vector<uint16_t> lengths_seen;
  std::vector<engine::Pos> ends_seen;
  host.idle_hook = [&](uint16_t, uint16_t) {
    lengths_seen.push_back(host.record.TextLength);
    ends_seen.push_back(host.E().text.TextEnd);
  };
  host.Load("xyz");
  host.Run("Enter Enter");
  ASSERT_FALSE(lengths_seen.empty());
  // The hook sees the host's record during the call. It must still say 3 although the two Enters
  // add four bytes; the new length, 7, arrives when the call returns.
  for (uint16_t length : lengths_seen) EXPECT_EQ(length, 3);
  // The first poll: the text with its end marker CR LF, TextEnd on the LF.
  EXPECT_EQ(ends_seen.front(), engine::kTextStart + 4);
  EXPECT_EQ(host.Text(), "\r\n\r\nxyz");
  EXPECT_EQ(host.E().At(engine::kTextStart + host.record.TextLength), engine::kCtrlZ);
}

TEST_F(EngineTest, EmptyTextIsOneEmptyLineAndEndsInCtrlZ) {
  std::vector<engine::Pos> ends_seen;
  host.idle_hook = [&](uint16_t, uint16_t) { ends_seen.push_back(host.E().text.TextEnd); };
  host.Load("");
  host.Run();
  ASSERT_FALSE(ends_seen.empty());
  // With no text, the end marker alone makes the line: CR at kTextStart and LF one further. After
  // the call, ^Z stands where the CR was.
  EXPECT_EQ(ends_seen.front(), engine::kTextStart + 1);
  EXPECT_EQ(host.Text(), "");
  EXPECT_EQ(host.E().At(engine::kTextStart), engine::kCtrlZ);
}

TEST_F(EngineTest, CursorRightOfTheLineEndComesBackAtTheLineEnd) {
  host.Load("0123456789\r\nab");
  host.Run("End Right Right Right");
  // The moves past the end reach cells that no text offset can stand for. The first line has ten
  // characters, so offset 10, on its CR, comes back, and the next call types the x there.
  EXPECT_EQ(host.CursorOffset(), 10);
  host.Run("x");
  EXPECT_EQ(host.Text(), "0123456789x\r\nab");
}

TEST_F(EngineTest, StartCommandsRunBeforeTheKeyboard) {
  host.Load("abc");
  // No keys are passed, so the xy in the text can come only from the start commands.
  EXPECT_EQ(host.Run("", "xy"), kExitF10);
  EXPECT_EQ(host.Text(), "xyabc");
}

TEST_F(EngineTest, WriteAtUsesTheAttributeNumberAfterFF) {
  host.Init();
  // Column and row count from 1 here but from 0 in the checks: 5, 3 is read back at cell 4 of row
  // 2. The FF byte and the number behind it take no cell, so the H stands in the first one.
  engine::EditorWriteAt(host.record, 5, 3, "\xFF\x04Hello");
  EXPECT_EQ(platform::RowText(host.pc, 2).substr(4, 5), "Hello");
  EXPECT_EQ(platform::AttrAt(host.pc, 4, 2), 0x4E);
}

}  // namespace
}  // namespace engine_test
