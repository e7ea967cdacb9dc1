// The calendar program: start-up, key loop and the return to the saved screen.
#include "calendar/calendar_main.h"

#include "calendar/month_grid.h"
#include "calendar/paging.h"
#include "calendar/string_routines.h"
#include "calendar/video_routines.h"
#include "platform/toolkit/toolkit.h"

namespace calendar {
namespace {

constexpr int ScreenSlot = 12;
const std::string kLaunchSwitch = "/QV";

// Code page 437 arrows: right, left, up, down.
const std::string CalendarLegend =
    " Months \x1A\x1B"
    " Years \x18\x19"
    " Esc-Quit ";

constexpr int kLegendRow = 22;
constexpr uint8_t kLegendForeground = 14;  // yellow
constexpr uint8_t kLegendBackground = 4;   // red
constexpr uint16_t kGridColumn = 26;
constexpr uint16_t kGridRow = 6;

// Today is marked only in its own month: the same day number in another month or year
// is not today. 0 marks no day.
uint16_t MarkedDay(const ShownDate& shown, const platform::DateTime& today) {
  return shown.ShownYear == today.year && shown.ShownMonth == today.month ? today.day : 0;
}

void RunKeyLoop(platform::Pc& pc, ShownDate& shown, const platform::DateTime& today) {
  VideoDateUnit unit(pc);
  toolkit::ExtendedKeyReader reader;
  const GridColours colours;
  bool quit = false;
  while (!quit) {
    toolkit::HideCursor(pc);
    DrawMonth(unit, shown.ShownMonth, shown.ShownYear, kGridColumn, kGridRow, colours,
              MarkedDay(shown, today));
    uint8_t key = reader.Read(pc);
    if (key == 0) key = reader.Read(pc);
    quit = ApplyKey(shown, key);
  }
}

}  // namespace

bool LaunchSwitchGiven(const std::vector<std::string>& args) {
  return !args.empty() && UpperCase(args[0]) == kLaunchSwitch;
}

int CalendarMain(platform::Pc& pc, const std::vector<std::string>& args) {
  if (!LaunchSwitchGiven(args)) return 0;

  toolkit::SaveScreen(pc, ScreenSlot);
  const platform::DateTime today = pc.Now();
  ShownDate shown{today.year, today.month};
  toolkit::WriteCentred(pc, kLegendRow, 1, 80, kLegendForeground, kLegendBackground,
                        CalendarLegend);
  RunKeyLoop(pc, shown, today);

  pc.Leaving();
  toolkit::NormalCursor(pc);
  toolkit::RestoreScreen(pc, ScreenSlot);
  toolkit::ReleaseScreen(pc, ScreenSlot);
  return 0;
}

}  // namespace calendar
