// The calendar program on the headless PC: the launch switch, the first screen, the
// paging keys and the return to the screen it popped up over.
#include "calendar/calendar_main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/headless/headless_backend.h"

namespace calendar {
namespace {

using platform::DateTime;
using platform::HeadlessBackend;
using platform::Pc;
using platform::ScriptExhausted;

// Counts every call that reaches the backend, which is where the terminal would be.
class CountingBackend : public HeadlessBackend {
 public:
  int calls = 0;
  void Present(const platform::ScreenImage& s) override { ++calls, HeadlessBackend::Present(s); }
  void WaitInput(int t, std::vector<platform::InputEvent>& out) override {
    ++calls, HeadlessBackend::WaitInput(t, out);
  }
  void Bell() override { ++calls, HeadlessBackend::Bell(); }
  uint8_t HardwareLocks() override { return ++calls, HeadlessBackend::HardwareLocks(); }
  DateTime Now() override { return ++calls, HeadlessBackend::Now(); }
  bool ColourDisplay() override { return ++calls, HeadlessBackend::ColourDisplay(); }
  uint32_t LargestFreeBlock() override { return ++calls, HeadlessBackend::LargestFreeBlock(); }
  bool PrinterReady() override { return ++calls, HeadlessBackend::PrinterReady(); }
  bool SubmitPrintJob(const platform::PrintJob& b) override {
    return ++calls, HeadlessBackend::SubmitPrintJob(b);
  }
  void End(const platform::ScreenImage& s, bool f, int r) override {
    ++calls, HeadlessBackend::End(s, f, r);
  }
};

// The PC with a screen the calendar pops up over: a pattern and a visible cursor.
struct Program {
  explicit Program(DateTime today = {2026, 12, 23, 3, 14, 30, 0, 0}) {
    backend.SetNow(today);
    pc = std::make_unique<Pc>(backend);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        pc->PutCell(column, row, static_cast<uint8_t>('A' + (row + column) % 26), 0x1E);
      }
    }
    pc->SetCursorPosition(3, 7);
    pc->SetCursorShape(1, 12);
    std::memcpy(before, pc->VideoMemory(), sizeof before);
    backend.calls = 0;
  }
  // Runs until the calendar waits for a key after the given ones.
  void RunUntilIdle(const std::string& keys) {
    if (!keys.empty()) backend.Keys(keys);
    EXPECT_THROW(CalendarMain(*pc, {"/QV"}), ScriptExhausted);
  }
  std::string Text(int column, int row, int width) const {  // 1-based
    return platform::RowText(*pc, row - 1).substr(column - 1, width);
  }
  std::string Title() const {
    const std::string text = Text(27, 7, 27);
    return text.substr(text.find_first_not_of(' '),
                       text.find_last_not_of(' ') - text.find_first_not_of(' ') + 1);
  }
  bool ScreenAsBefore() const { return std::memcmp(before, pc->VideoMemory(), sizeof before) == 0; }

  CountingBackend backend;
  std::unique_ptr<Pc> pc;
  uint8_t before[Pc::kPageBytes];
};

TEST(CalendarMain, WithoutTheSwitchReturnsAtOnceTouchingNothing) {
  const std::vector<std::vector<std::string>> command_lines = {
      {}, {""}, {"QV"}, {"/Q"}, {"/QVX"}, {"x", "/QV"}, {"/QV "}};
  for (const auto& args : command_lines) {
    Program program;
    program.backend.Keys("Esc");
    EXPECT_EQ(CalendarMain(*program.pc, args), 0);
    EXPECT_EQ(program.backend.calls, 0);
    EXPECT_EQ(program.backend.PendingScript(), 1u);
    EXPECT_TRUE(program.ScreenAsBefore());
    EXPECT_TRUE(program.pc->PortWrites().empty());
  }
}

TEST(CalendarMain, ShowsTodaysMonthInTheBoxWithTheLegendBelow) {
  Program program;
  program.RunUntilIdle("");
  EXPECT_EQ(program.Title(), "December - 2026");
  // The box spans columns 26 to 54 and rows 6 to 21; the legend is right under it.
  EXPECT_EQ(program.Text(26, 6, 29), "\xC9" + std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(program.Text(26, 21, 29).front(), '\xC8');
  EXPECT_EQ(program.Text(54, 21, 1), "\xBC");
  EXPECT_EQ(program.Text(26, 22, 29), " Months \x1A\x1B Years \x18\x19 Esc-Quit ");
  for (int column = 26; column <= 54; ++column)
    EXPECT_EQ(AttrAt(*program.pc, column - 1, 21), 0x4E);
  EXPECT_EQ(AttrAt(*program.pc, 25, 5), 0x70);  // frame
  EXPECT_EQ(AttrAt(*program.pc, 26, 7), 0x71);  // weekday header
  // 23 December 2026 is a Wednesday in the fourth week: it blinks.
  EXPECT_EQ(program.Text(39, 16, 3), " 23");
  EXPECT_EQ(AttrAt(*program.pc, 38, 15), 0xF0);
  EXPECT_EQ(AttrAt(*program.pc, 34, 15), 0x70);
  EXPECT_EQ(AttrAt(*program.pc, 26, 9), 0x7C);  // 29 November
  // The cursor is hidden while the grid is up.
  EXPECT_TRUE(program.pc->CursorShape().first & 0x20);

  // Everything outside the box and the legend keeps what was there.
  Program untouched;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool grid = column >= 26 && column <= 54 && row >= 6 && row <= 22;
      if (grid) continue;
      ASSERT_EQ(program.Text(column, row, 1), untouched.Text(column, row, 1))
          << column << "," << row;
      ASSERT_EQ(AttrAt(*program.pc, column - 1, row - 1), 0x1E);
    }
  }
}

TEST(CalendarMain, KeysPageByMonthAndYear) {
  struct Case {
    DateTime today;
    std::string keys;
    std::string title;
  };
  const DateTime december{2026, 12, 23};
  const DateTime january{2026, 1, 5};
  const Case cases[] = {
      {december, "Left", "November - 2026"},
      {december, "Right", "January - 2027"},
      {january, "Left", "December - 2025"},
      {january, "Right Right", "March - 2026"},
      {december, "Up", "December - 2025"},
      {december, "Down Down", "December - 2028"},
      {december, "K", "November - 2026"},
      {december, "M", "January - 2027"},
      {december, "H", "December - 2025"},
      {december, "P", "December - 2027"},
      {december, "k m h p", "December - 2026"},
      {december, "Enter Home F1 a", "December - 2026"},
      {december, "Left Left Up Right", "November - 2025"},
  };
  for (const auto& c : cases) {
    Program program(c.today);
    program.RunUntilIdle(c.keys);
    EXPECT_EQ(program.Title(), c.title) << c.keys;
  }
}

// Today's number blinks in today's month only; no day blinks in any other month, even
// one whose grid holds the same number, nor in the same month of another year.
TEST(CalendarMain, TodayIsMarkedOnlyInItsOwnMonth) {
  const auto blinking_cells = [](const Program& program) {
    int count = 0;
    for (int row = 5; row < 21; ++row) {
      for (int column = 25; column < 54; ++column)
        count += (AttrAt(*program.pc, column, row) & 0x80) != 0;
    }
    return count;
  };
  // Marked: the three cells of " 23".
  const std::pair<const char*, int> cases[] = {{"", 3},       {"Left", 0}, {"Right", 0},
                                               {"Up", 0},     {"Down", 0}, {"Left Right", 3},
                                               {"Up Down", 3}};
  for (const auto& [keys, blinking] : cases) {
    Program program;
    program.RunUntilIdle(keys);
    EXPECT_EQ(blinking_cells(program), blinking) << keys;
  }
}

TEST(CalendarMain, KeysStopAtTheFirstAndLastYear) {
  struct Case {
    DateTime today;
    std::string keys;
    std::string title;
  };
  const Case cases[] = {
      {{1, 1, 1}, "Left", "January - 1"},
      {{1, 1, 1}, "Up", "January - 1"},
      {{1, 2, 1}, "Left Left", "January - 1"},
      {{2, 3, 1}, "Up Up", "March - 1"},
      {{9999, 12, 1}, "Right", "December - 9999"},
      {{9999, 12, 1}, "Down", "December - 9999"},
      {{9998, 12, 1}, "Down Down Left", "November - 9999"},
  };
  for (const auto& c : cases) {
    Program program(c.today);
    program.RunUntilIdle(c.keys);
    EXPECT_EQ(program.Title(), c.title) << c.today.year << " " << c.keys;
  }
}

TEST(CalendarMain, EscPutsBackTheScreenAndTheCursor) {
  for (const char* arg : {"/QV", "/qv"}) {
    Program program;
    program.backend.Keys("Left Up Esc");
    EXPECT_EQ(CalendarMain(*program.pc, {arg, "ignored"}), 0);
    EXPECT_TRUE(program.ScreenAsBefore()) << platform::ScreenDump(*program.pc);
    EXPECT_EQ(program.pc->CursorPosition(), std::make_pair(uint8_t{3}, uint8_t{7}));
    EXPECT_EQ(program.pc->CursorShape(), std::make_pair(uint8_t{1}, uint8_t{12}));
    EXPECT_EQ(program.backend.PendingScript(), 0u);
  }
}

}  // namespace
}  // namespace calendar
