// Pasted text in the edit window: typed as it stands (indentation not piled up, line
// ends as line breaks, tabs by the tab mode), full lines broken instead of refused, the
// capacity rule ending the paste, and the keys typed after it working as before.
#include <string>

#include "tests/engine/core_test_support.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

constexpr uint16_t kInsertIndent = engine::kModeInsert | engine::kModeIndent;
constexpr uint16_t kTabMode = engine::kModeTabMode;

struct PasteCase {
  const char* name;
  std::string start;
  std::string paste;
  uint16_t modes;
  std::string expected;
};

class PasteTest : public EngineTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, Result) {
  const PasteCase& c = GetParam();
  host.LoadMarked(c.start);
  host.record.ModeFlags = c.modes;
  host.backend.Paste(c.paste);
  host.Run();
  EXPECT_EQ(host.Marked(), c.expected);
  EXPECT_EQ(host.backend.Bells(), 0);
}

const std::string kFullLine(247, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTest,
    ::testing::Values(
        PasteCase{"IndentationKeptAsPasted", "|x", "a\r\n  b\r\n    c\r\nd", kInsertIndent,
                  "a\r\n  b\r\n    c\r\nd|x"},
        PasteCase{"EachLineEndOnce", "|", "a\r\nb\nc\rd\r\n", kInsertIndent,
                  "a\r\nb\r\nc\r\nd\r\n|"},
        PasteCase{"TabAlignsWithoutTabMode", "ab cd\r\n|", "\tx", kInsertIndent, "ab cd\r\n   x|"},
        PasteCase{"TabCharacterInTabMode", "|", "a\tb", kInsertIndent | kTabMode, "a\tb|"},
        PasteCase{"OverwriteModeOverwrites", "|abc\r\ndef", "xy\nz", 0, "xyc\r\nz|ef"},
        // FFh is a character here, not the key of a command.
        PasteCase{"EveryPrintableByteIsText", "|", "a\xFF\x80", kInsertIndent, "a\xFF\x80|"},
        // Broken where typing would ring the bell.
        PasteCase{"LongLineBrokenNotRefused", "|", std::string(250, 'a'), kInsertIndent,
                  std::string(247, 'a') + "\r\naaa|"},
        // The text behind the cursor makes room first, then the pasted text goes on.
        PasteCase{"FullLineMovesItsTail", "|" + kFullLine, "xy", kInsertIndent,
                  "xy|\r\n" + kFullLine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, KeysTypedAfterAPasteKeepAutoIndent) {
  host.LoadMarked("|");
  host.backend.Paste("  a");
  host.Keys("Enter b");
  host.Run();
  EXPECT_EQ(host.Marked(), "  a\r\n  b|");
  EXPECT_EQ(host.record.ModeFlags, kInsertIndent);
}

TEST_F(EngineTest, PasteBeyondTheRoomLeftStopsWithTheCapacityError) {
  // Room for 9 text bytes during an edit call.
  host.buffer_size = engine::kTextStart + 1 + 10;
  // While the error waits for Esc, the rest of the paste ("jklmnop") is gone from the
  // keyboard; the user's own Esc and the keys behind it are still there.
  int waits_with_error = 0;
  bool paste_left = false;
  std::string keys_left;
  host.idle_hook = [&](uint16_t, uint16_t) {
    if (!host.record.BufferBlock) return;
    if (host.WindowRow(0).find("ERROR: Out of space. Press <ESC>") == std::string::npos) return;
    if (waits_with_error++ > 0) return;
    paste_left = host.pc.InPaste();
    platform::BiosKey key;
    if (host.pc.KeyWaiting(&key))
      keys_left = key.ascii == 0x1B ? "Esc" : std::string(1, char(key.ascii));
  };
  host.Load("");
  host.backend.Paste("abcdefghijklmnop");
  host.Keys("Esc ^H");  // the typed Backspace after the Esc still works
  host.Run();
  EXPECT_GT(waits_with_error, 0) << "the error was not shown";
  EXPECT_FALSE(paste_left);
  EXPECT_EQ(keys_left, "Esc");
  EXPECT_EQ(host.Text(), "abcdefgh");
}

TEST_F(EngineTest, PastedLineEndsCountAgainstTheRoomLeft) {
  host.buffer_size = engine::kTextStart + 1 + 10;
  PromptLog log(host);
  host.Load("");
  host.backend.Paste("abcd\r\nefgh\r\nij");
  host.Keys("Esc");
  host.Run();
  EXPECT_TRUE(log.Saw("ERROR: Out of space")) << log.All();
  EXPECT_EQ(host.Text(), "abcd\r\nefg");
}

TEST_F(EngineTest, PastedCarriageReturnAnswersAPrompt) {
  host.LoadMarked("|one two");
  host.Keys("^Q F");
  host.backend.Paste("two\r");
  host.Keys("Enter");  // no options
  host.Run();
  EXPECT_EQ(host.Marked(), "one two|");
}

}  // namespace
}  // namespace engine_test
