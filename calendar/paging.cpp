// The paging keys of the calendar.
#include "calendar/paging.h"

#include "calendar/date_arithmetic.h"
#include "platform/toolkit/keys.h"

namespace calendar {
namespace {

// Moves to the given year and month when that year can be shown.
void MoveTo(ShownDate& shown, long year, uint16_t month) {
  if (year < kFirstYear || year > kLastYear) return;
  shown.ShownYear = static_cast<uint16_t>(year);
  shown.ShownMonth = month;
}

}  // namespace

bool ApplyKey(ShownDate& shown, uint8_t key) {
  const long year = shown.ShownYear;
  const uint16_t month = shown.ShownMonth;
  switch (key) {
    case keys::kScanUp:
      MoveTo(shown, year - 1, month);
      break;
    case keys::kScanDown:
      MoveTo(shown, year + 1, month);
      break;
    case keys::kScanLeft:
      if (month == 1) {
        MoveTo(shown, year - 1, 12);
      } else {
        MoveTo(shown, year, month - 1);
      }
      break;
    case keys::kScanRight:
      if (month == 12) {
        MoveTo(shown, year + 1, 1);
      } else {
        MoveTo(shown, year, month + 1);
      }
      break;
    case keys::kEsc:
      return true;
    default:
      break;
  }
  return false;
}

}  // namespace calendar
