// Date-times of the script library: a real number of days since 30 December 1899 00:00, whose
// fraction is the time of day (1 January 1970 00:00 UTC is 25569). Calendar fields come from the
// host's conversions, in local time or in UTC as the one process-wide timezone setting says.
//
// Invariants: a date-time converts to whole seconds by truncation toward zero and back to the
// middle of its second ((t + 0.5) / 86400 + 25569); breakdowns accept only UTC -43,200 to
// 32,536,850,399 seconds and local 0 to 32,536,799,999 (up to the end of the year 3000), and
// compositions succeed only from 1 January 1970 in the chosen zone up to the same limits, so a
// composed date-time can always be broken down again.
#pragma once
#include <cstdint>

#include "host/HostTime.h"

constexpr double DATE_UNIX_EPOCH_DAYS = 25569.0;
constexpr double DATE_SECONDS_PER_DAY = 86400.0;

// The timezone setting: true (the start value) for local time, false for UTC.
extern bool g_DateLocalTime;

// Seconds since 1970 of a date-time, truncated toward zero. A value that no second can hold
// (NaN, infinities, beyond the 64-bit range) gives INT64_MIN, which every breakdown refuses.
int64_t Date_ToSeconds(double date);
double Date_FromSeconds(int64_t seconds);

// The calendar fields of a date-time by the timezone setting; false when it cannot be broken down.
bool Date_BreakDown(double date, host::CalendarTime* out);
bool Date_BreakDownSeconds(int64_t seconds, host::CalendarTime* out);
// The seconds of the fields by the timezone setting (the library normalises overflowing fields);
// -1 when they cannot be composed.
int64_t Date_Compose(const host::CalendarTime& fields);

// The current time broken down by the timezone setting (read by the current_* variables).
bool Date_Now(host::CalendarTime* out);

// Divisible by 4, and by 400 or not by 100.
bool Date_IsLeapYear(int64_t year);
// Days of month 1-12 of the year; 0 for a month outside 1-12.
int32_t Date_DaysInMonth(int64_t year, int32_t month);
// (days of the months before the month + day - 1) x 86400 + hour x 3600 + minute x 60 + second;
// 0 for a negative year.
int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second);
