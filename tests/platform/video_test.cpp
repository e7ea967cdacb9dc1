// BIOS video over the emulated page: modes, character writes, teletype, scrolls, the
// CRT status port and when the screen is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace platform {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Pc pc{backend};

  // Fills rows top..bottom with "A..", "B..", ... so moved rows can be recognised.
  void FillRows(int top, int bottom) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = 0; column < 80; ++column) {
        pc.PutCell(column, row, static_cast<uint8_t>('A' + row), 0x1E);
      }
    }
  }
};

TEST_F(VideoTest, StartsBlankWithTheNormalCursorOfTheDisplay) {
  EXPECT_EQ(pc.GetVideoMode(), 3);
  EXPECT_EQ(RowText(pc, 24), std::string(80, ' '));
  EXPECT_EQ(pc.AttrAt(79, 24), 0x07);
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{6, 7}));
  HeadlessBackend mono_backend;
  mono_backend.SetColour(false);
  Pc mono(mono_backend);
  EXPECT_EQ(mono.GetVideoMode(), 7);
  EXPECT_EQ(mono.VideoSegment(), 0xB000);
  EXPECT_EQ(mono.CursorShape(), (std::pair<uint8_t, uint8_t>{12, 13}));
}

TEST_F(VideoTest, FortyColumnModesHalveTheRowAndModeSetClears) {
  pc.PutCell(3, 3, 'x', 0x70);
  pc.SetCursorPosition(5, 5);
  pc.SetVideoMode(1);
  EXPECT_EQ(pc.Columns(), 40);
  EXPECT_EQ(pc.RowBytes(), 80);
  EXPECT_EQ(RowText(pc, 3), std::string(40, ' '));
  EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{0, 0}));
  pc.PutCell(0, 1, 'y', 0x07);
  EXPECT_EQ(pc.VideoMemory()[80], 'y');  // row 1 starts at byte 80
  pc.SetVideoMode(9);                    // not a text mode here: ignored
  EXPECT_EQ(pc.GetVideoMode(), 1);
}

TEST_F(VideoTest, WriteCharAttrRepeatsFromTheCursorWithoutMovingIt) {
  pc.SetCursorPosition(0, 78);
  pc.WriteCharAttr('*', 0x4F, 4);
  EXPECT_EQ(RectText(pc, 78, 0, 79, 0), "**");
  EXPECT_EQ(RectText(pc, 0, 1, 2, 1), "** ");  // wraps onto the next row
  EXPECT_EQ(pc.AttrAt(1, 1), 0x4F);
  EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{0, 78}));
  pc.SetCursorPosition(24, 79);
  pc.WriteCharAttr('#', 0x07, 50);  // stops at the end of the page
  EXPECT_EQ(pc.CharAt(79, 24), '#');
}

TEST_F(VideoTest, TeletypeActsOnControlsWrapsAndScrollsAtTheBottom) {
  FillRows(0, 24);
  pc.SetCursorPosition(24, 77);
  for (uint8_t ch : std::string("ab\bc\a")) pc.Teletype(ch);
  EXPECT_EQ(RectText(pc, 77, 24, 79, 24), "acY");
  EXPECT_EQ(pc.AttrAt(77, 24), 0x07);
  EXPECT_EQ(backend.Bells(), 1);
  pc.Teletype('d');  // fills the last cell: the page scrolls
  EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{24, 0}));
  EXPECT_EQ(pc.CharAt(0, 0), 'B');
  EXPECT_EQ(RectText(pc, 77, 23, 79, 23), "acd");
  EXPECT_EQ(RowText(pc, 24), std::string(80, ' '));
  pc.Teletype('\r');
  pc.Teletype('\n');
  EXPECT_EQ(pc.CharAt(0, 0), 'C');
}

struct ScrollCase {
  const char* name;
  bool up;
  int lines;
  const char* rows_2_to_5;  // column 10 of rows 2..5 after scrolling rows 2..5, columns 10..12
};

class ScrollTest : public VideoTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, MovesOnlyTheRectangleAndFillsWithTheAttribute) {
  const ScrollCase& c = GetParam();
  FillRows(0, 24);
  if (c.up) {
    pc.ScrollUp(c.lines, 0x30, 2, 10, 5, 12);
  } else {
    pc.ScrollDown(c.lines, 0x30, 2, 10, 5, 12);
  }
  std::string column;
  for (int row = 2; row <= 5; ++row) column += static_cast<char>(pc.CharAt(10, row));
  EXPECT_EQ(column, c.rows_2_to_5);
  EXPECT_EQ(pc.CharAt(9, 2), 'C');  // outside the rectangle nothing moves
  EXPECT_EQ(pc.CharAt(13, 5), 'F');
  EXPECT_EQ(pc.CharAt(10, 1), 'B');
  EXPECT_EQ(pc.CharAt(10, 6), 'G');
  for (int row = 2; row <= 5; ++row) {
    EXPECT_EQ(pc.AttrAt(12, row), column[row - 2] == ' ' ? 0x30 : 0x1E);
  }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ScrollTest,
                         ::testing::Values(ScrollCase{"UpOne", true, 1, "DEF "},
                                           ScrollCase{"UpTwo", true, 2, "EF  "},
                                           ScrollCase{"DownOne", false, 1, " CDE"},
                                           ScrollCase{"DownThree", false, 3, "   C"},
                                           ScrollCase{"ZeroClears", true, 0, "    "},
                                           ScrollCase{"TooManyClears", false, 9, "    "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, ScrollClipsARectanglePastThePage) {
  FillRows(0, 24);
  pc.ScrollUp(1, 0x07, 20, 70, 30, 90);
  EXPECT_EQ(pc.CharAt(79, 20), 'V');
  EXPECT_EQ(pc.CharAt(79, 24), ' ');
  EXPECT_EQ(pc.CharAt(69, 20), 'U');
}

TEST_F(VideoTest, CrtStatusAlternatesSoRetraceWaitsEndAndWritesAreRecorded) {
  std::vector<uint8_t> reads;
  for (int i = 0; i < 4; ++i) reads.push_back(pc.InPort(kCrtStatusPort));
  EXPECT_EQ(reads, (std::vector<uint8_t>{0x00, 0x09, 0x00, 0x09}));
  // A horizontal retrace wait: while bit 0 is set, then until it is set.
  int count = 0;
  while (pc.InPort(kCrtStatusPort) & 1) ++count;
  while (!(pc.InPort(kCrtStatusPort) & 1)) ++count;
  EXPECT_LE(count, 2);
  EXPECT_TRUE(pc.PortWrites().empty());
  pc.OutPort(kCgaModePort, 0x29);
  EXPECT_EQ(pc.PortWrites(), (std::vector<std::pair<uint16_t, uint8_t>>{{kCgaModePort, 0x29}}));
}

// A clock that moves on a whole flush interval at every look, so every flush check of the
// status reads shows the screen; the frames are kept.
class FrameRecorder : public HeadlessBackend {
 public:
  void Present(const ScreenImage& screen) override {
    frames.emplace_back(screen.cells, screen.cells + Pc::kPageBytes);
    HeadlessBackend::Present(screen);
  }
  long long MonotonicMs() override { return now_ms += Pc::kFlushIntervalMs; }
  std::vector<std::vector<uint8_t>> frames;
  long long now_ms = 0;
};

// The cells a retrace-waiting copy writes, the frames shown in the middle of it and what
// the port answers afterwards are those of the loop of reads it stands for, from every
// phase of the port and of its flush checks.
TEST(RetraceWriteTest, WritesCellsAsTheLoopOfStatusReadsDoes) {
  std::vector<uint8_t> cells(2 * 200);
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>('!' + i % 90);
  for (int reads_before = 0; reads_before < 140; ++reads_before) {
    for (int count : {1, 2, 31, 33, 200}) {
      for (int offset : {0, 3840}) {
        FrameRecorder loop_backend, call_backend;
        Pc by_loop(loop_backend), by_call(call_backend);
        for (int i = 0; i < reads_before; ++i) {
          by_loop.InPort(kCrtStatusPort);
          by_call.InPort(kCrtStatusPort);
        }
        const int shown = std::min(count, (Pc::kPageBytes - offset) / 2);
        for (int cell = 0; cell < shown; ++cell) {
          while (by_loop.InPort(kCrtStatusPort) & 1) {
          }
          while (!(by_loop.InPort(kCrtStatusPort) & 1)) {
          }
          by_loop.VideoMemory()[offset + 2 * cell] = cells[2 * cell];
          by_loop.VideoMemory()[offset + 2 * cell + 1] = cells[2 * cell + 1];
        }
        by_call.WriteCellsInRetraces(offset, cells.data(), count);
        SCOPED_TRACE(testing::Message()
                     << reads_before << " reads before, " << count << " cells at " << offset);
        ASSERT_EQ(call_backend.frames, loop_backend.frames);
        ASSERT_TRUE(std::equal(by_call.VideoMemory(), by_call.VideoMemory() + Pc::kPageBytes,
                               by_loop.VideoMemory()));
        for (int i = 0; i < 65; ++i) {
          ASSERT_EQ(by_call.InPort(kCrtStatusPort), by_loop.InPort(kCrtStatusPort));
        }
        ASSERT_EQ(call_backend.frames, loop_backend.frames);
      }
    }
  }
}

TEST_F(VideoTest, ContinuousWorkIsShownAtMostEvery16Ms) {
  pc.Flush();
  int presents = backend.Presents();
  pc.Flush();  // within the interval: deferred
  pc.Bell();
  EXPECT_EQ(backend.Presents(), presents);
  pc.Delay(20);
  pc.Bell();  // the next platform call after the interval shows it
  EXPECT_EQ(backend.Presents(), presents + 1);
  EXPECT_EQ(backend.SleptMs(), 20);
}

// The last screen goes with the end: a terminal gives its own screen back then, so it is
// shown first only for a fatal end, whose message the user reads.
TEST_F(VideoTest, EndHandsTheLastScreenToTheBackendShowingItOnlyWhenFatal) {
  for (bool fatal : {false, true}) {
    pc.Flush();
    const int presents = backend.Presents();
    pc.PutCell(0, 0, fatal ? 'F' : 'N', 0x07);
    pc.End(fatal);
    EXPECT_TRUE(backend.Ended());
    EXPECT_EQ(backend.EndedFatal(), fatal);
    EXPECT_EQ(backend.Presents(), presents + (fatal ? 1 : 0)) << fatal;
  }
}

}  // namespace
}  // namespace platform
