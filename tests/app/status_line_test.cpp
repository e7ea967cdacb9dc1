// Row 25: the legend, the clock text and how often it is read, and the lock indicators.
#include "jotter/app/status_line.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace app {
namespace {

platform::DateTime At(int hour, int minute, int second = 0) {
  platform::DateTime t;
  t.hour = static_cast<uint8_t>(hour);
  t.minute = static_cast<uint8_t>(minute);
  t.second = static_cast<uint8_t>(second);
  return t;
}

TEST(ClockTextTest, TwoDigitsOnTheTwentyFourHourClock) {
  EXPECT_EQ(ClockText(At(9, 5)), " 09:05 ");
  EXPECT_EQ(ClockText(At(23, 59)), " 23:59 ");
  EXPECT_EQ(ClockText(At(0, 0)), " 00:00 ");
  EXPECT_EQ(ClockText(At(12, 30)), " 12:30 ");
}

TEST(ClockStateTest, ReadOnceInIntervalPlusTwoCallsWhileTheTimeStands) {
  ClockState clock;
  const platform::DateTime now = At(10, 0, 0);
  clock.Reset(now);
  EXPECT_FALSE(clock.Due(now));  // the clock appears on the second call
  EXPECT_TRUE(clock.Due(now));
  int calls = 0;
  do ++calls;
  while (!clock.Due(now));
  EXPECT_EQ(calls, clock.ClockInterval + 2);
}

TEST(ClockStateTest, ReadAtOnceWhenASecondHasPassed) {
  ClockState clock;
  clock.Reset(At(10, 0, 0));
  EXPECT_TRUE(clock.Due(At(10, 0, 1)));
  EXPECT_FALSE(clock.Due(At(10, 0, 1)));
  EXPECT_TRUE(clock.Due(At(0, 0, 0)));  // past midnight, or the clock set back
}

class RowTest : public ::testing::Test {
 protected:
  std::string Row25() const { return platform::RowText(pc, 24); }
  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
};

TEST_F(RowTest, LegendClockAndIndicatorsShareTheRow) {
  backend.SetNow(At(9, 5));
  ClockState clock;
  DrawKeyLegend(pc, clock);
  HostIdle(pc, clock, 1, platform::kCapsLock | platform::kScrollLock);
  EXPECT_EQ(Row25().substr(64, 7), std::string(7, ' '));  // not yet at the first call
  HostIdle(pc, clock, 0, 0);                              // indicators untouched without a change
  EXPECT_EQ(Row25(),
            " F1-Help F2-Save F3-Print F5-Resize F9-Abandon F10-Save & Exit   09:05 CL    SL ");
  for (int column = 0; column < 80; ++column) {
    ASSERT_EQ(platform::AttrAt(pc, column, 24), 0x70) << column;
  }
}

TEST_F(RowTest, ClockIsWrittenOnlyWhenItsTextChanges) {
  backend.SetNow(At(14, 30, 0));
  ClockState clock;
  DrawKeyLegend(pc, clock);
  HostIdle(pc, clock, 0, 0);
  HostIdle(pc, clock, 0, 0);
  ASSERT_EQ(Row25().substr(64, 7), " 14:30 ");
  pc.PutCell(65, 24, 'X', 0x70);   // a mark that a rewrite would remove
  backend.SetNow(At(14, 30, 40));  // read again, same text
  HostIdle(pc, clock, 0, 0);
  EXPECT_EQ(Row25().substr(64, 7), " X4:30 ");
  backend.SetNow(At(14, 31, 0));
  HostIdle(pc, clock, 0, 0);
  EXPECT_EQ(Row25().substr(64, 7), " 14:31 ");
}

TEST_F(RowTest, LockIndicators) {
  struct Case {
    uint16_t flags;
    const char* text;
  };
  const Case cases[] = {
      {0, "         "},
      {platform::kCapsLock | platform::kScrollLock, "CL    SL "},
      {platform::kNumLock, "   NL    "},
      {0x70, "CL NL SL "},
  };
  for (const Case& c : cases) {
    DrawLockIndicators(pc, c.flags);
    EXPECT_EQ(Row25().substr(71), c.text) << c.flags;
  }
}

}  // namespace
}  // namespace app
