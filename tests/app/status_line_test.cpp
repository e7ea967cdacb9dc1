// Row 25: the legend, the clock text and how often it is read, and the lock indicators.
#include "jotter/app/status_line.h"

#include <gtest/gtest.h>

#include <functional>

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

// A clock for ClockState that counts how often it is asked.
struct CountedClock {
  platform::DateTime time;
  int reads = 0;
  std::function<platform::DateTime()> Fn() {
    return [this] {
      ++reads;
      return time;
    };
  }
};

TEST(ClockStateTest, ReadOnceInIntervalPlusTwoCallsWhileTheTimeStands) {
  CountedClock t{At(10, 0, 0)};
  ClockState clock;
  clock.Reset(t.time);
  EXPECT_FALSE(clock.Due(t.Fn()));  // the clock appears on the second call
  EXPECT_TRUE(clock.Due(t.Fn()));
  int calls = 0;
  do ++calls;
  while (!clock.Due(t.Fn()));
  EXPECT_EQ(calls, clock.ClockInterval + 2);
  // Looking at the time costs: the polls do it only now and then.
  EXPECT_LT(t.reads, 2 * (clock.ClockInterval + 4) / ClockState::kTimeCheckCalls + 3);
}

TEST(ClockStateTest, ANewSecondIsSeenWithinAFewCalls) {
  CountedClock t{At(10, 0, 0)};
  ClockState clock;
  clock.Reset(t.time);
  for (const platform::DateTime& next : {At(10, 0, 1), At(0, 0, 0)}) {  // also set back
    t.time = next;
    int calls = 1;
    while (!clock.Due(t.Fn())) ++calls;
    EXPECT_LE(calls, ClockState::kTimeCheckCalls);
  }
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
  for (int i = 0; i < ClockState::kTimeCheckCalls; ++i) HostIdle(pc, clock, 0, 0);
  EXPECT_EQ(Row25().substr(64, 7), " X4:30 ");
  backend.SetNow(At(14, 31, 0));
  for (int i = 0; i < ClockState::kTimeCheckCalls; ++i) HostIdle(pc, clock, 0, 0);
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
