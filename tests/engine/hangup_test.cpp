// An edit call that a hang-up ends: the host's record is copied back with the text as
// the user left it, and EditorSaveImage gives what a save would write, including the
// line being edited, also when it no longer fits the buffer; nothing is shown or asked.
#include <string>

#include "tests/engine/core_test_support.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

const std::string kZ = "\x1A";

// A buffer that leaves `free_bytes` of room during an edit call on a text of this size.
uint16_t BufferFor(size_t text_size, size_t free_bytes) {
  return static_cast<uint16_t>(engine::kTextStart + 2 + text_size + free_bytes);
}

// Runs the keys, then a hang-up; returns the bytes a save would write.
std::string ImageAfterHangup(EngineHost& host, const std::string& keys) {
  host.Keys(keys);
  host.backend.Hangup();
  EXPECT_THROW(host.RunRaw(), platform::Hangup);
  EXPECT_TRUE(engine::EditorModified(host.record));
  return engine::EditorSaveImage(host.record);
}

struct HangupCase {
  const char* name;
  const char* start;
  const char* keys;
  std::string expected;
};

class HangupTest : public EngineTest, public ::testing::WithParamInterface<HangupCase> {};

TEST_P(HangupTest, SaveImageHoldsTheTextAsLeft) {
  const HangupCase& c = GetParam();
  host.LoadMarked(c.start);
  EXPECT_EQ(ImageAfterHangup(host, c.keys), c.expected);
  // The record is current: a save now writes the same bytes.
  EXPECT_EQ(host.Text() + kZ, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HangupTest,
    ::testing::Values(HangupCase{"LineStillBeingEdited", "|first\r\nsecond", "n e w Space",
                                 "new first\r\nsecond" + kZ},
                      HangupCase{"LastLine", "first\r\n|second", "x", "first\r\nxsecond" + kZ},
                      HangupCase{"StoredLines", "|a\r\nb", "x Down y Enter", "xa\r\nby\r\n" + kZ},
                      HangupCase{"InAPrompt", "|a", "x ^Q F f i n", "xa" + kZ}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, HangupWhileALongLineWaitsForItsSplitKeepsTheLineWhole) {
  const std::string long_line(300, 'a');
  host.LoadMarked("|x\r\n" + long_line);
  EXPECT_EQ(ImageAfterHangup(host, "y Down"), "yx\r\n" + long_line + kZ);
}

// The line being edited grew past the room left: it goes into the image, the text
// around it unchanged, whatever ended the line in the text.
TEST_F(EngineTest, LineThatNoLongerFitsStillReachesTheImage) {
  struct Case {
    const char* start;
    std::string expected;
  };
  const Case cases[] = {
      {"|ab\r\ncd", "xxxxxxxxxxab\r\ncd" + kZ},
      {"ab\r\n|cd", "ab\r\nxxxxxxxxxxcd" + kZ},
      {"|ab\ncd", "xxxxxxxxxxab\ncd"},  // an LF file keeps its LF and gets no ^Z
  };
  for (const Case& c : cases) {
    EngineHost h;
    PromptLog log(h);
    h.buffer_size = BufferFor(ParseMarked(c.start).text.size(), 4);
    h.LoadMarked(c.start);
    EXPECT_EQ(ImageAfterHangup(h, "x x x x x x x x x x"), c.expected) << c.start;
    EXPECT_FALSE(log.Saw("ERROR")) << log.All();
    EXPECT_EQ(h.WindowRow(0).find("ERROR"), std::string::npos);
  }
}

TEST_F(EngineTest, HangupShowsNoSpaceWarning) {
  host.buffer_size = BufferFor(2, 100);
  host.LoadMarked("|ab");
  EXPECT_EQ(ImageAfterHangup(host, "x"), "xab" + kZ);
  EXPECT_EQ(host.WindowRow(0).find("WARNING"), std::string::npos) << host.Dump();
}

}  // namespace
}  // namespace engine_test
