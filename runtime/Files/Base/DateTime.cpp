/*
 * Converts between day-number dates, whole seconds from the Unix epoch and calendar fields, in
 * local time or UTC as one global flag says. Dates pass through seconds on their way to fields,
 * and the host does the calendar work once the range has been checked. The leap-year and month
 * helpers are plain arithmetic and ignore the flag.
 */
#include "runtime/Files/Base/DateTime.h"

#include <cmath>
#include <limits>

// Read on each break-down and compose, so both directions must run under the same setting to
// agree.
bool g_DateLocalTime = true;

namespace {

constexpr int64_t kUtcFirstSecond = -43200;
constexpr int64_t kUtcLastSecond = 32536850399LL;
constexpr int64_t kLocalFirstSecond = 0;
constexpr int64_t kLocalLastSecond = 32536799999LL;

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

int64_t Date_ToSeconds(double date) {
  const double seconds = (date - DATE_UNIX_EPOCH_DAYS) * DATE_SECONDS_PER_DAY;
  // Casting a double outside the 64-bit range is undefined; such a date names no second.
  if (!(std::fabs(seconds) < 9.2e18)) return std::numeric_limits<int64_t>::min();
  // The cast cuts towards zero, dropping any part of a second.
  return static_cast<int64_t>(seconds);
}

double Date_FromSeconds(int64_t seconds) {
  // Half a second is added so that rounding in the day fraction cannot drop a date into the
  // previous second: 10 is stored as 10.5 and Date_ToSeconds cuts it back to 10.
  return (static_cast<double>(seconds) + 0.5) / DATE_SECONDS_PER_DAY + DATE_UNIX_EPOCH_DAYS;
}

// Out-of-range seconds return false before the host is asked. That includes the minimum value
// Date_ToSeconds gives for an unusable date.
bool Date_BreakDownSeconds(int64_t seconds, host::CalendarTime* out) {
  if (g_DateLocalTime) {
    if (seconds < kLocalFirstSecond || seconds > kLocalLastSecond) return false;
    return host::BreakDownLocal(seconds, out);
  }
  if (seconds < kUtcFirstSecond || seconds > kUtcLastSecond) return false;
  return host::BreakDownUtc(seconds, out);
}

bool Date_BreakDown(double date, host::CalendarTime* out) {
  return Date_BreakDownSeconds(Date_ToSeconds(date), out);
}

int64_t Date_Compose(const host::CalendarTime& fields) {
  const int64_t seconds = g_DateLocalTime ? host::ComposeLocal(fields) : host::ComposeUtc(fields);
  const int64_t last = g_DateLocalTime ? kLocalLastSecond : kUtcLastSecond;
  // -1 marks failure, so times before the epoch are refused here even in UTC, where breaking down
  // accepts some.
  return seconds < 0 || seconds > last ? -1 : seconds;
}

bool Date_Now(host::CalendarTime* out) { return Date_BreakDownSeconds(host::TimeNowSeconds(), out); }

// Century years need division by 400: 2000 is a leap year, 1900 is not.
bool Date_IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int32_t Date_DaysInMonth(int64_t year, int32_t month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && Date_IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second) {
  if (year < 0) return 0;
  int32_t days = 0;
  for (int32_t m = 1; m < month && m <= 12; ++m) days += Date_DaysInMonth(year, m);
  // The day counts from 1, hence the - 1. Midnight on 1 March 2024 is 31 + 29 = 60 days, or
  // 5184000 seconds.
  return (days + day - 1) * 86400 + hour * 3600 + minute * 60 + second;
}
