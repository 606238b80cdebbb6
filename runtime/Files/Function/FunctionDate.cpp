// The date and time built-ins: thin handlers over the date-time helpers of DateTime.h. Dates are
// read as reals, counts and fields as int32; results are reals unless they are texts.
#include "runtime/Files/Function/FunctionDate.h"

#include <cmath>
#include <limits>

#include "host/HostTime.h"
#include "runtime/Files/Base/DateTime.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"

namespace {

using host::CalendarTime;

constexpr double kYearSpan = 0.0027378507871321013;  // 1 / 365.25
constexpr double kMonthSpan = 0.03285420944558522;   // 1 / 30.4375
constexpr double kWeekSpan = 0.14285714285714285;    // 1 / 7
constexpr size_t kTextBytes = 1024;

inline void SetReal(RValue* result, double value) { RValue_AssignReal(result, value); }

inline bool BreakDownArg(RValue* args, int32_t index, CalendarTime* out) {
  return Date_BreakDown(KVGR(args, index), out);
}

// Composes the fields; -1 (the value of a failed breakdown) when they cannot be composed, rather
// than a date-time made from the library's -1.
void SetComposed(RValue* result, const CalendarTime& fields) {
  const int64_t seconds = Date_Compose(fields);
  SetReal(result, seconds < 0 ? -1.0 : Date_FromSeconds(seconds));
}

// --- Current time and composition ---------------------------------------------------------------

KV_BUILTIN(F_DateCurrentDatetime) { SetReal(result, Date_FromSeconds(host::TimeNowSeconds())); }

KV_BUILTIN(F_DateCreateDatetime) {
  const int64_t yearsSince1900 = KVGI32(args, 0) - 1900LL;
  const int64_t month = KVGI32(args, 1) - 1LL;
  CalendarTime fields{};
  fields.year = static_cast<int32_t>(yearsSince1900 < 0 ? 0 : yearsSince1900);
  // Clamped into int32: a month that far out fails the composition all the same.
  fields.month = static_cast<int32_t>(month < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min() : month);
  fields.day = KVGI32(args, 2);
  fields.hour = KVGI32(args, 3);
  fields.minute = KVGI32(args, 4);
  fields.second = KVGI32(args, 5);
  fields.isDst = -1;
  const int64_t seconds = Date_Compose(fields);
  if (seconds < 0) {
    Error_Report("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return;
  }
  SetReal(result, Date_FromSeconds(seconds));
}

KV_BUILTIN(F_DateValidDatetime) {
  const int32_t year = KVGI32(args, 0), month = KVGI32(args, 1), day = KVGI32(args, 2);
  const int32_t hour = KVGI32(args, 3), minute = KVGI32(args, 4), second = KVGI32(args, 5);
  const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= Date_DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                     minute <= 59 && second >= 0 && second <= 59;
  SetReal(result, valid ? 1 : 0);
}

// --- Increments ---------------------------------------------------------------------------------

// Adds n x unit to one field and composes; the library carries the overflow into larger units.
// A sum past the int32 range moves its whole larger units into the carry field first (seconds
// into minutes, minutes into hours, hours into days); one that still does not fit is far past the
// year 3000 and cannot be composed.
void Increment(RValue* result, RValue* args, int32_t CalendarTime::*field, int64_t unit,
               int32_t CalendarTime::*carry = nullptr, int64_t perCarry = 1) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  CalendarTime fields;
  if (!BreakDownArg(args, 0, &fields)) {
    SetReal(result, -1);
    return;
  }
  int64_t sum = static_cast<int64_t>(fields.*field) + static_cast<int64_t>(KVGI32(args, 1)) * unit;
  if ((sum < kMin || sum > kMax) && carry != nullptr) {
    const int64_t carried = static_cast<int64_t>(fields.*carry) + sum / perCarry;
    sum %= perCarry;
    if (carried < kMin || carried > kMax) sum = kMax + 1;  // fails below
    else fields.*carry = static_cast<int32_t>(carried);
  }
  if (sum < kMin || sum > kMax) {
    SetReal(result, -1);
    return;
  }
  fields.*field = static_cast<int32_t>(sum);
  SetComposed(result, fields);
}

KV_BUILTIN(F_DateIncYear) { Increment(result, args, &CalendarTime::year, 1); }
KV_BUILTIN(F_DateIncMonth) { Increment(result, args, &CalendarTime::month, 1); }
KV_BUILTIN(F_DateIncWeek) { Increment(result, args, &CalendarTime::day, 7); }
KV_BUILTIN(F_DateIncDay) { Increment(result, args, &CalendarTime::day, 1); }
KV_BUILTIN(F_DateIncHour) { Increment(result, args, &CalendarTime::hour, 1, &CalendarTime::day, 24); }
KV_BUILTIN(F_DateIncMinute) {
  Increment(result, args, &CalendarTime::minute, 1, &CalendarTime::hour, 60);
}
KV_BUILTIN(F_DateIncSecond) {
  Increment(result, args, &CalendarTime::second, 1, &CalendarTime::minute, 60);
}

// --- Fields -------------------------------------------------------------------------------------

// One field of the breakdown, or `failed`.
void GetField(RValue* result, RValue* args, double (*pick)(const CalendarTime&), double failed) {
  CalendarTime fields;
  SetReal(result, BreakDownArg(args, 0, &fields) ? pick(fields) : failed);
}

int32_t SecondsIntoYear(const CalendarTime& f, int32_t dayOffset) {
  return Date_SecondsIntoYear(f.year + 1900, f.month + 1, f.day + dayOffset, f.hour, f.minute, f.second);
}

double DayOfYear(const CalendarTime& f) { return SecondsIntoYear(f, 1) / 86400; }

KV_BUILTIN(F_DateGetYear) {
  GetField(result, args, [](const CalendarTime& f) { return f.year + 1900.0; }, -1);
}
KV_BUILTIN(F_DateGetMonth) {
  GetField(result, args, [](const CalendarTime& f) { return f.month + 1.0; }, -1);
}
KV_BUILTIN(F_DateGetWeek) {
  GetField(result, args, [](const CalendarTime& f) { return std::floor(DayOfYear(f) / 7.0); }, -1);
}
KV_BUILTIN(F_DateGetDay) {
  GetField(result, args, [](const CalendarTime& f) { return double(f.day); }, -1);
}
KV_BUILTIN(F_DateGetHour) {
  GetField(result, args, [](const CalendarTime& f) { return double(f.hour); }, -1);
}
KV_BUILTIN(F_DateGetMinute) {
  GetField(result, args, [](const CalendarTime& f) { return double(f.minute); }, -1);
}
KV_BUILTIN(F_DateGetSecond) {
  GetField(result, args, [](const CalendarTime& f) { return double(f.second); }, -1);
}
KV_BUILTIN(F_DateGetWeekday) {
  GetField(result, args, [](const CalendarTime& f) { return double(f.weekday); }, -1);
}
KV_BUILTIN(F_DateGetDayOfYear) { GetField(result, args, DayOfYear, 0); }
KV_BUILTIN(F_DateGetHourOfYear) {
  GetField(result, args, [](const CalendarTime& f) { return double(SecondsIntoYear(f, 0) / 3600); }, 0);
}
KV_BUILTIN(F_DateGetMinuteOfYear) {
  GetField(result, args, [](const CalendarTime& f) { return double(SecondsIntoYear(f, 0) / 60); }, 0);
}
KV_BUILTIN(F_DateGetSecondOfYear) {
  GetField(result, args, [](const CalendarTime& f) { return double(SecondsIntoYear(f, 0)); }, 0);
}

// --- Spans and comparisons ----------------------------------------------------------------------

inline double Distance(RValue* args) { return std::fabs(KVGR(args, 0) - KVGR(args, 1)); }

KV_BUILTIN(F_DateYearSpan) { SetReal(result, Distance(args) * kYearSpan); }
KV_BUILTIN(F_DateMonthSpan) { SetReal(result, Distance(args) * kMonthSpan); }
KV_BUILTIN(F_DateWeekSpan) { SetReal(result, Distance(args) * kWeekSpan); }
KV_BUILTIN(F_DateDaySpan) { SetReal(result, Distance(args)); }
KV_BUILTIN(F_DateHourSpan) { SetReal(result, Distance(args) * 24); }
KV_BUILTIN(F_DateMinuteSpan) { SetReal(result, Distance(args) * 1440); }
KV_BUILTIN(F_DateSecondSpan) { SetReal(result, Distance(args) * 86400); }

// 0 equal, 1 when a is greater, -1 otherwise (a NaN included).
inline double Compare(double a, double b) { return a == b ? 0 : (a > b ? 1 : -1); }

KV_BUILTIN(F_DateCompareDatetime) { SetReal(result, Compare(KVGR(args, 0), KVGR(args, 1))); }

// Compares the keys of both breakdowns. A date that cannot be broken down is compared by its
// real value instead: the whole days for dates, the fraction for times.
void CompareByKey(RValue* result, RValue* args, double (*key)(const CalendarTime&),
                  double (*fallback)(double)) {
  CalendarTime a, b;
  const double dateA = KVGR(args, 0), dateB = KVGR(args, 1);
  if (Date_BreakDown(dateA, &a) && Date_BreakDown(dateB, &b)) {
    SetReal(result, Compare(key(a), key(b)));
  } else {
    SetReal(result, Compare(fallback(dateA), fallback(dateB)));
  }
}

KV_BUILTIN(F_DateCompareDate) {
  CompareByKey(
      result, args, [](const CalendarTime& f) { return f.year * 366.0 + f.month * 31.0 + f.day; },
      [](double d) { return std::floor(d); });
}
KV_BUILTIN(F_DateCompareTime) {
  CompareByKey(
      result, args, [](const CalendarTime& f) { return f.hour * 3600.0 + f.minute * 60.0 + f.second; },
      [](double d) { return d - std::floor(d); });
}

// --- Date and time parts ------------------------------------------------------------------------

KV_BUILTIN(F_DateDateOf) {
  CalendarTime fields;
  if (!BreakDownArg(args, 0, &fields)) {
    SetReal(result, -1);
    return;
  }
  fields.hour = fields.minute = fields.second = 0;  // the daylight-saving flag stays
  SetComposed(result, fields);
}

KV_BUILTIN(F_DateTimeOf) {
  CalendarTime fields;
  if (!BreakDownArg(args, 0, &fields)) {
    SetReal(result, -1);
    return;
  }
  fields.year = 70;
  fields.month = 0;
  fields.day = 1;
  fields.weekday = 4;
  fields.yearDay = 0;
  fields.isDst = -1;
  SetComposed(result, fields);
}

// --- Texts --------------------------------------------------------------------------------------

void SetFormatted(RValue* result, RValue* args, const char* format) {
  CalendarTime fields;
  if (!BreakDownArg(args, 0, &fields)) {
    RValue_SetString(result, "invalid time");
    return;
  }
  char text[kTextBytes];
  if (host::FormatTimeUserLocale(text, sizeof text, format, fields) == 0) text[0] = '\0';
  RValue_SetString(result, text);
}

KV_BUILTIN(F_DateDatetimeString) { SetFormatted(result, args, "%c"); }
KV_BUILTIN(F_DateDateString) { SetFormatted(result, args, "%x"); }
KV_BUILTIN(F_DateTimeString) { SetFormatted(result, args, "%X"); }

// --- Calendar facts -----------------------------------------------------------------------------

KV_BUILTIN(F_DateDaysInMonth) {
  GetField(result, args,
           [](const CalendarTime& f) { return double(Date_DaysInMonth(f.year + 1900LL, f.month + 1)); }, 0);
}
KV_BUILTIN(F_DateDaysInYear) {
  GetField(result, args, [](const CalendarTime& f) { return Date_IsLeapYear(f.year + 1900LL) ? 366.0 : 365.0; },
           365);
}
KV_BUILTIN(F_DateLeapYear) {
  GetField(result, args, [](const CalendarTime& f) { return Date_IsLeapYear(f.year + 1900LL) ? 1.0 : 0.0; }, 0);
}

KV_BUILTIN(F_DateIsToday) {
  CalendarTime date, now;
  const bool today = BreakDownArg(args, 0, &date) && Date_Now(&now) && date.year == now.year &&
                     date.month == now.month && date.yearDay == now.yearDay;
  SetReal(result, today ? 1 : 0);
}

// --- Timezone setting ---------------------------------------------------------------------------

KV_BUILTIN(F_DateSetTimezone) {
  g_DateLocalTime = KVGI32(args, 0) == 0;
  SetReal(result, 0);
}
KV_BUILTIN(F_DateGetTimezone) { SetReal(result, g_DateLocalTime ? 0 : 1); }

constexpr BuiltinTableEntry kDateBuiltins[] = {
    {"date_current_datetime", F_DateCurrentDatetime, 0},
    {"date_create_datetime", F_DateCreateDatetime, 6},
    {"date_valid_datetime", F_DateValidDatetime, 6},
    {"date_inc_year", F_DateIncYear, 2},
    {"date_inc_month", F_DateIncMonth, 2},
    {"date_inc_week", F_DateIncWeek, 2},
    {"date_inc_day", F_DateIncDay, 2},
    {"date_inc_hour", F_DateIncHour, 2},
    {"date_inc_minute", F_DateIncMinute, 2},
    {"date_inc_second", F_DateIncSecond, 2},
    {"date_get_year", F_DateGetYear, 1},
    {"date_get_month", F_DateGetMonth, 1},
    {"date_get_week", F_DateGetWeek, 1},
    {"date_get_day", F_DateGetDay, 1},
    {"date_get_hour", F_DateGetHour, 1},
    {"date_get_minute", F_DateGetMinute, 1},
    {"date_get_second", F_DateGetSecond, 1},
    {"date_get_weekday", F_DateGetWeekday, 1},
    {"date_get_day_of_year", F_DateGetDayOfYear, 1},
    {"date_get_hour_of_year", F_DateGetHourOfYear, 1},
    {"date_get_minute_of_year", F_DateGetMinuteOfYear, 1},
    {"date_get_second_of_year", F_DateGetSecondOfYear, 1},
    {"date_year_span", F_DateYearSpan, 2},
    {"date_month_span", F_DateMonthSpan, 2},
    {"date_week_span", F_DateWeekSpan, 2},
    {"date_day_span", F_DateDaySpan, 2},
    {"date_hour_span", F_DateHourSpan, 2},
    {"date_minute_span", F_DateMinuteSpan, 2},
    {"date_second_span", F_DateSecondSpan, 2},
    {"date_compare_datetime", F_DateCompareDatetime, 2},
    {"date_compare_date", F_DateCompareDate, 2},
    {"date_compare_time", F_DateCompareTime, 2},
    {"date_date_of", F_DateDateOf, 1},
    {"date_time_of", F_DateTimeOf, 1},
    {"date_datetime_string", F_DateDatetimeString, 1},
    {"date_date_string", F_DateDateString, 1},
    {"date_time_string", F_DateTimeString, 1},
    {"date_days_in_month", F_DateDaysInMonth, 1},
    {"date_days_in_year", F_DateDaysInYear, 1},
    {"date_leap_year", F_DateLeapYear, 1},
    {"date_is_today", F_DateIsToday, 1},
    {"date_set_timezone", F_DateSetTimezone, 1},
    {"date_get_timezone", F_DateGetTimezone, 0},
};

}  // namespace

void FunctionDate_Register() { Function_RegisterTable(kDateBuiltins); }
