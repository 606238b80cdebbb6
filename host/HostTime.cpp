/*
 * Converts between seconds and calendar fields through the C library, with CalendarTime standing
 * in for std::tm at the interface. The local functions follow the zone that SetTimeZone puts into
 * the environment, the UTC ones do not.
 */
#include "host/HostTime.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>

namespace host {

namespace {

void ToCalendar(const std::tm& tm, CalendarTime* out) {
  out->second = tm.tm_sec;
  out->minute = tm.tm_min;
  out->hour = tm.tm_hour;
  out->day = tm.tm_mday;
  out->month = tm.tm_mon;
  out->year = tm.tm_year;
  out->weekday = tm.tm_wday;
  out->yearDay = tm.tm_yday;
  out->isDst = tm.tm_isdst;
}

// Members of std::tm without a counterpart in CalendarTime stay zero.
std::tm FromCalendar(const CalendarTime& fields) {
  std::tm tm{};
  tm.tm_sec = fields.second;
  tm.tm_min = fields.minute;
  tm.tm_hour = fields.hour;
  tm.tm_mday = fields.day;
  tm.tm_mon = fields.month;
  tm.tm_year = fields.year;
  tm.tm_wday = fields.weekday;
  tm.tm_yday = fields.yearDay;
  tm.tm_isdst = fields.isDst;
  return tm;
}

}  // namespace

int64_t TimeNowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

bool BreakDownLocal(int64_t seconds, CalendarTime* out) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  ToCalendar(tm, out);
  return true;
}

bool BreakDownUtc(int64_t seconds, CalendarTime* out) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return false;
  ToCalendar(tm, out);
  return true;
}

int64_t ComposeLocal(const CalendarTime& fields) {
  std::tm tm = FromCalendar(fields);
  // mktime normalises the struct it is given, for example 32 January into 1 February; the copy
  // keeps the caller's fields as they were.
  return static_cast<int64_t>(std::mktime(&tm));
}

int64_t ComposeUtc(const CalendarTime& fields) {
  std::tm tm = FromCalendar(fields);
  return static_cast<int64_t>(timegm(&tm));
}

size_t FormatTimeUserLocale(char* buffer, size_t size, const char* format, const CalendarTime& fields) {
  const std::tm tm = FromCalendar(fields);
  locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) {
    // The environment names a locale that is not installed: the "C" formats.
    user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // With no locale object to be had, plain strftime formats in the process's current locale.
    if (user == static_cast<locale_t>(0)) return std::strftime(buffer, size, format, &tm);
  }
  // The locale object is passed for this call alone, so other threads see no change.
  const size_t length = strftime_l(buffer, size, format, &tm, user);
  freelocale(user);
  return length;
}

void SetTimeZone(const char* zone) {
  if (zone != nullptr) {
    setenv("TZ", zone, 1);
  } else {
    unsetenv("TZ");
  }
  // localtime_r need not look at TZ again by itself, so without this call a new zone could go
  // unnoticed.
  tzset();
}

}  // namespace host
