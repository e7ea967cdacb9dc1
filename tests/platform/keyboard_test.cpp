// The BIOS keyboard over the headless backend: the idle sleep of key tests, the key
// buffer, lock toggles, pastes, mouse presses and hang-ups.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace platform {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Pc pc{backend};

  // Runs empty key tests, failing if one of them finds a key.
  void EmptyTests(int count) {
    for (int i = 0; i < count; ++i) ASSERT_FALSE(pc.KeyWaiting()) << "test " << i;
  }
};

TEST_F(KeyboardTest, ThousandEmptyTestsSleepOnceAndAskTheBackendOnlyAtTheStart) {
  backend.AdvanceClockWhenIdle(1, 5);
  EmptyTests(Pc::kIdleTests - 1);
  EXPECT_EQ(backend.IdleWaits(), 0);
  EXPECT_EQ(backend.Polls(), 1);  // the first test of the run; the rest answer from it
  EmptyTests(1);
  EXPECT_EQ(backend.IdleWaits(), 1);
  // A new run starts: it asks again, and sleeps again after another thousand.
  EmptyTests(Pc::kIdleTests);
  EXPECT_EQ(backend.IdleWaits(), 2);
  EXPECT_EQ(backend.Polls(), 2);
}

// A program that only waits for a key sleeps sooner; the tests of work in between count
// toward it, so one past the mark sleeps at once.
TEST_F(KeyboardTest, AWaitLoopSleepsAfterFewerTests) {
  backend.AdvanceClockWhenIdle(1, 5);
  for (int i = 0; i < Pc::kWaitLoopTests - 1; ++i) ASSERT_FALSE(pc.KeyWaitingWhileIdle());
  EXPECT_EQ(backend.IdleWaits(), 0);
  EXPECT_FALSE(pc.KeyWaitingWhileIdle());
  EXPECT_EQ(backend.IdleWaits(), 1);
  EmptyTests(Pc::kWaitLoopTests + 10);
  EXPECT_EQ(backend.IdleWaits(), 1);
  EXPECT_FALSE(pc.KeyWaitingWhileIdle());
  EXPECT_EQ(backend.IdleWaits(), 2);
}

// A backend whose steady clock moves on by a second in each wait for input.
class WaitingBackend : public HeadlessBackend {
 public:
  long long MonotonicMs() override { return now_ms; }
  void WaitInput(int timeout_ms, std::vector<InputEvent>& out) override {
    if (timeout_ms != 0) {
      now_ms += 1000;
      timeouts.push_back(timeout_ms);
    }
    HeadlessBackend::WaitInput(timeout_ms, out);
  }
  long long now_ms = 0;
  std::vector<int> timeouts;
};

// An idle sleep lasts until the next whole second, or minute for a clock of minutes.
TEST(KeyboardSleepTest, LastsUntilTheNextStepOfTheClock) {
  struct {
    int step, second, hundredths, sleep_ms;
  } const cases[] = {
      {1, 20, 50, 500},
      {60, 20, 50, 39500},
      {60, 59, 99, 10},
      {60, 0, 0, 60000},
  };
  for (const auto& c : cases) {
    WaitingBackend backend;
    backend.AdvanceClockWhenIdle(1, 1);
    DateTime now;
    now.hour = 12;
    now.second = static_cast<uint8_t>(c.second);
    now.hundredths = static_cast<uint8_t>(c.hundredths);
    backend.SetNow(now);
    Pc pc{backend};
    pc.SetClockStep(c.step);
    for (int i = 0; i < Pc::kIdleTests; ++i) pc.KeyWaiting();
    EXPECT_EQ(backend.timeouts, std::vector<int>{c.sleep_ms}) << c.step << " " << c.second;
  }
}

// Once the program is leaving, what it draws is not shown by the flush interval, nor at
// a normal end; a wait for a key shows it after all.
TEST(KeyboardSleepTest, WhatALeavingProgramDrawsIsNotShown) {
  WaitingBackend backend;
  Pc pc{backend};
  backend.AdvanceClockWhenIdle(1, 1);
  pc.Flush();
  const int presents = backend.Presents();
  pc.Leaving();
  pc.ScrollUp(0, 0x07, 0, 0, 24, 79);
  backend.now_ms += 1000;
  pc.PutCell(0, 0, 'Z', 0x07);
  pc.Flush();
  pc.Bell();
  EXPECT_EQ(backend.Presents(), presents);
  for (int i = 0; i < Pc::kIdleTests; ++i) pc.KeyWaiting();
  EXPECT_EQ(backend.Presents(), presents + 1);
  backend.now_ms += 1000;
  pc.Bell();
  EXPECT_EQ(backend.Presents(), presents + 2) << "shown again by the interval";
  pc.Leaving();
  pc.PutCell(0, 0, 'Y', 0x07);
  pc.End(false);
  EXPECT_EQ(backend.Presents(), presents + 2);
}

TEST_F(KeyboardTest, ClockAndShiftReadsKeepTheRunOtherCallsBreakIt) {
  backend.AdvanceClockWhenIdle(1, 5);
  for (int i = 0; i < Pc::kIdleTests; ++i) {
    pc.Now();
    pc.ShiftState();
    pc.TakeMouse(nullptr);
    pc.KeyWaiting();
  }
  EXPECT_EQ(backend.IdleWaits(), 1);
  for (int i = 0; i < 3 * Pc::kIdleTests; ++i) {
    pc.InPort(kCrtStatusPort);
    pc.KeyWaiting();
  }
  EXPECT_EQ(backend.IdleWaits(), 1);
}

TEST_F(KeyboardTest, SleepShowsTheScreenAndAdvancesTheIdleClock) {
  backend.AdvanceClockWhenIdle(1, 1);
  pc.PutCell(0, 0, 'Z', 0x07);
  int presents = backend.Presents();
  EmptyTests(Pc::kIdleTests);
  EXPECT_GT(backend.Presents(), presents);
  EXPECT_EQ(pc.Now().second, 1);
  // The idle clock is used up: the next sleep fails the test with the screen in it.
  try {
    EmptyTests(Pc::kIdleTests);
    FAIL() << "no ScriptExhausted";
  } catch (const ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find(" 0|Z "), std::string::npos) << e.what();
  }
}

TEST_F(KeyboardTest, SleepingBetweenKeyTestsWithNoScriptLeftFailsInsteadOfHanging) {
  // A question that blinks its cursor sleeps between short runs of key tests.
  EXPECT_THROW(
      for (int i = 0; i < 1'000'000; ++i) {
        pc.Delay(50);
        pc.KeyWaiting();
      },
      ScriptExhausted);
}

TEST_F(KeyboardTest, WaitIdleHoldsBackKeysUntilTheProgramWaits) {
  backend.Type("a");
  backend.WaitIdle();
  backend.Type("b");
  EXPECT_EQ(pc.ReadKey(), (BiosKey{'a', 0x1E}));
  EmptyTests(Pc::kIdleTests - 1);  // 'b' is not delivered before the program idles
  BiosKey key;
  EXPECT_TRUE(pc.KeyWaiting(&key));
  EXPECT_EQ(key, (BiosKey{'b', 0x30}));
  EXPECT_EQ(backend.IdleWaits(), 1);
}

TEST_F(KeyboardTest, KeyTestDoesNotRemoveReadDoesAndPushFrontGoesFirst) {
  backend.Keys("x F1");
  BiosKey key;
  ASSERT_TRUE(pc.KeyWaiting(&key));
  ASSERT_TRUE(pc.KeyWaiting(&key));
  EXPECT_EQ(key.ascii, 'x');
  EXPECT_EQ(pc.ReadKey(), (BiosKey{'x', 0x2D}));
  pc.PushFront({'q', 0x10});
  EXPECT_EQ(pc.ReadKey().ascii, 'q');
  EXPECT_EQ(pc.ReadKey(), (BiosKey{0, 0x3B}));
  EXPECT_THROW(pc.ReadKey(), ScriptExhausted);
}

TEST_F(KeyboardTest, ScrollLockTogglesAndHardwareLocksShowThrough) {
  backend.SetHardwareLocks(kCapsLock | kNumLock | kScrollLock);
  EXPECT_EQ(pc.ShiftState(), kCapsLock | kNumLock);  // scroll lock is ours, not the keyboard's
  backend.ScrollLockKey();
  backend.Type("k");
  EXPECT_EQ(pc.ReadKey().ascii, 'k');
  EXPECT_EQ(pc.ShiftState(), kCapsLock | kNumLock | kScrollLock);
  backend.SetHardwareLocks(0);
  EXPECT_EQ(pc.ShiftState(), kScrollLock);
  pc.SetShiftState(kCapsLock);  // the keyboard decides the hardware locks
  EXPECT_EQ(pc.ShiftState(), 0);
}

TEST_F(KeyboardTest, PasteIsDeliveredWholeAndLastsUntilItsKeysAreRead) {
  backend.Type("t");
  backend.Paste("ab");
  EXPECT_EQ(pc.ReadKey().ascii, 't');
  ASSERT_TRUE(pc.KeyWaiting());
  EXPECT_TRUE(pc.InPaste());
  EXPECT_EQ(pc.ReadKey().ascii, 'a');
  EXPECT_TRUE(pc.InPaste());
  EXPECT_EQ(pc.ReadKey().ascii, 'b');
  EXPECT_FALSE(pc.InPaste());
}

TEST_F(KeyboardTest, MousePressesQueueForTheToolkit) {
  backend.Mouse(MouseButton::Right, 5, 7);
  EXPECT_FALSE(pc.KeyWaiting());
  InputEvent press;
  ASSERT_TRUE(pc.TakeMouse(&press));
  EXPECT_EQ(press.button, MouseButton::Right);
  EXPECT_EQ(press.column, 5);
  EXPECT_EQ(press.row, 7);
  EXPECT_FALSE(pc.TakeMouse(&press));
}

TEST_F(KeyboardTest, HangupCallsTheHandlerOnceThenEveryWaitRaises) {
  int calls = 0;
  pc.SetHangupHandler([](void* count) { ++*static_cast<int*>(count); }, &calls);
  backend.Type("a");
  backend.Hangup();
  EXPECT_EQ(pc.ReadKey().ascii, 'a');  // keys typed before it still arrive
  EXPECT_THROW(pc.KeyWaiting(), Hangup);
  EXPECT_THROW(pc.ReadKey(), Hangup);
  EXPECT_THROW(pc.KeyWaiting(), Hangup);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
