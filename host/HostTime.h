// Calendar time of the host system: the current time in seconds, breaking seconds down into
// calendar fields and composing fields into seconds, in the process's time zone or in UTC, and
// formatting fields in the user's default locale without touching the process locale.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// The fields of a broken-down time, as the C library keeps them.
struct CalendarTime {
  int32_t second;   // 0-60
  int32_t minute;   // 0-59
  int32_t hour;     // 0-23
  int32_t day;      // day of the month, 1-31
  int32_t month;    // 0-11
  int32_t year;     // years since 1900
  int32_t weekday;  // 0 = Sunday
  int32_t yearDay;  // 0-365
  int32_t isDst;    // > 0 daylight saving, 0 not, < 0 unknown (composition: let the library decide)
};

// Seconds since 1 January 1970 00:00 UTC.
int64_t TimeNowSeconds();

// False when the library cannot convert the seconds.
bool BreakDownLocal(int64_t seconds, CalendarTime* out);
bool BreakDownUtc(int64_t seconds, CalendarTime* out);
// The seconds of the fields; the library normalises fields outside their ranges. -1 when it
// cannot convert them (the library's own answer for a failure).
int64_t ComposeLocal(const CalendarTime& fields);
int64_t ComposeUtc(const CalendarTime& fields);

// strftime of the fields in the user's default locale (from the environment, as an empty locale
// name selects), into buffer; the process locale is left alone. The length written, 0 when the
// text does not fit.
size_t FormatTimeUserLocale(char* buffer, size_t size, const char* format, const CalendarTime& fields);

// Sets the process's time zone (the TZ variable; null removes it) and makes the library read it.
void SetTimeZone(const char* zone);

}  // namespace host
