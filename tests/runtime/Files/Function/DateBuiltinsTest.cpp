// The date built-ins through the registry, with the process time zone fixed by the fixture (UTC,
// or central European time with daylight saving) and the "C" locale for the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/HostEnv.h"
#include "host/HostTime.h"
#include "runtime/Files/Base/DateTime.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Function/FunctionDate.h"

namespace {

using builtin_test::BuiltinTest;
using value_test::Value;

// Dates are counted in days, so a second is 1/86400 and half of one about 0.0000058.
constexpr double kHalfSecond = 0.5 / 86400;
constexpr double kSecond = 1.0 / 86400;
// A POSIX zone rule: one hour ahead of UTC, two in summer, from the last Sunday of March to the
// last Sunday of October at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Held in a function so that the error handler, a lambda without captures, can reach it.
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

// Adds the date group to the base registry and fixes what the results depend on: the process time
// zone, the locale and the flag that chooses local time or UTC. Tests start in UTC, and reported
// errors are gathered in Reports.
class DateBuiltinsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    FunctionDate_Register();
    // Read before they are overwritten below, so that TearDown can put them back.
    savedZone_ = Saved("TZ");
    savedLocale_ = Saved("LC_ALL");
    host::SetTimeZone("UTC0");
    host::SetEnv("LC_ALL", "C");
    g_DateLocalTime = false;
    Reports().clear();
    Error_SetHandler([](const char* text) { Reports().emplace_back(text); });
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    g_DateLocalTime = true;
    host::SetTimeZone(savedZone_.empty() ? nullptr : savedZone_.c_str());
    host::SetEnv("LC_ALL", savedLocale_.empty() ? nullptr : savedLocale_.c_str());
    BuiltinTest::TearDown();
  }

  // A variable that is not set and one that is empty both give an empty text, and TearDown then
  // unsets the variable.
  static std::string Saved(const char* name) {
    const char* value = host::GetEnv(name);
    return value != nullptr ? value : "";
  }
  static double Number(const char* name, std::initializer_list<double> numbers) {
    std::vector<Value> args;
    for (double n : numbers) args.push_back(value_test::Number(n));
    return CallNumbers(name, args);
  }
  // Takes 0, 1, 2 or 6 numbers. The default branch reads six arguments, so no other count may be
  // passed.
  static double CallNumbers(const char* name, const std::vector<Value>& args) {
    switch (args.size()) {
      case 0: return AsNumber(Call(name));
      case 1: return AsNumber(Call(name, {args[0]}));
      case 2: return AsNumber(Call(name, {args[0], args[1]}));
      default: return AsNumber(Call(name, {args[0], args[1], args[2], args[3], args[4], args[5]}));
    }
  }
  static std::string Text(const char* name, double date) { return AsText(Call(name, {value_test::Number(date)})); }
  static double Create(double y, double mo, double d, double h, double mi, double s) {
    return Number("date_create_datetime", {y, mo, d, h, mi, s});
  }

 private:
  std::string savedZone_;
  std::string savedLocale_;
};

TEST_F(DateBuiltinsTest, CreateLandsHalfASecondIntoItsSecond) {
  // Day 0 is 30 December 1899, which puts 1 January 1970 at 25569. The added half second keeps a
  // date inside its second when it is cut to whole seconds, even if the fraction was rounded a
  // little down.
  EXPECT_DOUBLE_EQ(Create(1970, 1, 1, 0, 0, 0), 25569 + kHalfSecond);
  EXPECT_DOUBLE_EQ(Create(2000, 2, 29, 12, 0, 0), 36585.5 + kHalfSecond);
  EXPECT_DOUBLE_EQ(Create(2001, 1, 31, 8, 0, 0), 36922.33333912037);
  // The library normalises fields outside their ranges.
  EXPECT_DOUBLE_EQ(Create(2000, 13, 1, 0, 0, 0), Create(2001, 1, 1, 0, 0, 0));
  // Day 0 of March is the day before 1 March, 28 February in 2001.
  EXPECT_DOUBLE_EQ(Create(2001, 3, 0, 0, 0, 0), Create(2001, 2, 28, 0, 0, 0));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DateBuiltinsTest, FieldGettersOverATableOfDates) {
  struct Case {
    int year, month, day, hour, minute, second;
    int weekday, dayOfYear, week, hourOfYear, minuteOfYear, secondOfYear, daysInMonth, daysInYear, leap;
  };
  // The week is the day of the year divided by 7, with no regard to the weekday: day 60 gives 8,
  // day 6 gives 0 and day 7 gives 1. The hour, minute and second of the year count from 0, so
  // 05:00 on 2 January is hour 24 + 5 = 29 and minute 1740. Weekday 0 is Sunday.
  const Case cases[] = {
      {2000, 2, 29, 12, 0, 0, 2, 60, 8, 1428, 85680, 5140800, 29, 366, 1},       // leap by 400
      {2100, 2, 28, 6, 30, 15, 0, 59, 8, 1398, 83910, 5034615, 28, 365, 0},      // not leap by 100
      {2024, 12, 31, 23, 59, 59, 2, 366, 52, 8783, 527039, 31622399, 31, 366, 1},
      {2001, 1, 6, 0, 0, 0, 6, 6, 0, 120, 7200, 432000, 31, 365, 0},             // week 0
      {2001, 1, 7, 0, 0, 0, 0, 7, 1, 144, 8640, 518400, 31, 365, 0},             // week 1
      {2001, 1, 2, 5, 0, 0, 2, 2, 0, 29, 1740, 104400, 31, 365, 0},
      {1970, 1, 1, 0, 0, 0, 4, 1, 0, 0, 0, 0, 31, 365, 0},
      {3000, 12, 31, 23, 59, 59, 3, 365, 52, 8759, 525599, 31535999, 31, 365, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    const double date = Create(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(Number("date_get_year", {date}), c.year);
    EXPECT_EQ(Number("date_get_month", {date}), c.month);
    EXPECT_EQ(Number("date_get_day", {date}), c.day);
    EXPECT_EQ(Number("date_get_hour", {date}), c.hour);
    EXPECT_EQ(Number("date_get_minute", {date}), c.minute);
    EXPECT_EQ(Number("date_get_second", {date}), c.second);
    EXPECT_EQ(Number("date_get_weekday", {date}), c.weekday);
    EXPECT_EQ(Number("date_get_day_of_year", {date}), c.dayOfYear);
    EXPECT_EQ(Number("date_get_week", {date}), c.week);
    EXPECT_EQ(Number("date_get_hour_of_year", {date}), c.hourOfYear);
    EXPECT_EQ(Number("date_get_minute_of_year", {date}), c.minuteOfYear);
    EXPECT_EQ(Number("date_get_second_of_year", {date}), c.secondOfYear);
    EXPECT_EQ(Number("date_days_in_month", {date}), c.daysInMonth);
    EXPECT_EQ(Number("date_days_in_year", {date}), c.daysInYear);
    EXPECT_EQ(Number("date_leap_year", {date}), c.leap);
  }
}

TEST_F(DateBuiltinsTest, ValidDatetimeTable) {
  struct Case {
    double year, month, day, hour, minute, second;
    double valid;
  };
  // Fields are judged as given and not normalised as in creation, so hour 24, second 60 and day 0
  // are refused. So is a date before 1970, even a real one.
  const Case cases[] = {
      {2000, 2, 29, 0, 0, 0, 1},   {1900, 2, 29, 0, 0, 0, 0},  {2100, 2, 29, 0, 0, 0, 0},
      {2024, 2, 29, 23, 59, 59, 1}, {1969, 12, 31, 0, 0, 0, 0}, {1970, 1, 1, 0, 0, 0, 1},
      {2000, 1, 1, 24, 0, 0, 0},   {2000, 1, 1, 0, 60, 0, 0},  {2000, 1, 1, 0, 0, 60, 0},
      {2000, 0, 1, 0, 0, 0, 0},    {2000, 13, 1, 0, 0, 0, 0},  {2000, 4, 31, 0, 0, 0, 0},
      {2000, 4, 0, 0, 0, 0, 0},    {-5, 1, 1, 0, 0, 0, 0},     {2000, 1, 1, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number("date_valid_datetime", {c.year, c.month, c.day, c.hour, c.minute, c.second}), c.valid)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST_F(DateBuiltinsTest, IncrementsNormaliseThroughTheLibrary) {
  struct Case {
    const char* name;
    double n;
    int year, month, day, hour, minute, second;
  };
  const double start = Create(2001, 1, 31, 8, 0, 0);
  // The step is added to its own field and the sum normalised: 5 weeks are 35 days, from 31
  // January to 7 March, and 481 minutes back from 08:00 is one minute before midnight.
  const Case cases[] = {
      {"date_inc_month", 1, 2001, 3, 3, 8, 0, 0},  // 31 February is 3 March
      {"date_inc_year", 3, 2004, 1, 31, 8, 0, 0},
      {"date_inc_week", 5, 2001, 3, 7, 8, 0, 0},
      {"date_inc_day", -31, 2000, 12, 31, 8, 0, 0},
      {"date_inc_hour", 16, 2001, 2, 1, 0, 0, 0},
      {"date_inc_minute", -481, 2001, 1, 30, 23, 59, 0},
      {"date_inc_second", 86400 * 365, 2002, 1, 31, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double date = Number(c.name, {start, c.n});
    EXPECT_DOUBLE_EQ(date, Create(c.year, c.month, c.day, c.hour, c.minute, c.second));
  }
  // 29 February 2001 does not exist and becomes 1 March.
  EXPECT_DOUBLE_EQ(Number("date_inc_year", {Create(2000, 2, 29, 0, 0, 0), 1}), Create(2001, 3, 1, 0, 0, 0));
}

// Seconds past the field's int32 range are carried into the minutes: 2^31 - 1 seconds after
// 08:00:30 on 31 January 2001 is 11:14:37 on 18 February 2069.
TEST_F(DateBuiltinsTest, LargeSecondIncrementsCarryIntoMinutes) {
  // The 30 seconds matter: 30 + 2147483647 is past the int32 limit. The sum, 2147483677, is
  // 35791394 minutes and 37 seconds, hence the 37 in the expected time.
  const double start = Create(2001, 1, 31, 8, 0, 30);
  EXPECT_DOUBLE_EQ(Number("date_inc_second", {start, 2147483647.0}), Create(2069, 2, 18, 11, 14, 37));
  EXPECT_DOUBLE_EQ(Number("date_inc_second", {Create(2069, 2, 18, 11, 14, 37), -2147483647.0}), start);
}

// A date that cannot be broken down, and a result that cannot be composed, both give -1: never
// a made-up date-time next to 1 January 1970.
TEST_F(DateBuiltinsTest, IncrementsThatCannotBeComputedGiveMinusOne) {
  const double start = Create(2001, 1, 31, 8, 0, 0);
  // Date 0 lies far before the range that can be broken down, so the increment fails before
  // anything is added.
  EXPECT_EQ(Number("date_inc_day", {0, 1}), -1);                    // 30 December 1899
  EXPECT_EQ(Number("date_inc_year", {start, 1000}), -1);            // past the year 3000
  EXPECT_EQ(Number("date_inc_year", {start, -40}), -1);             // before 1970
  EXPECT_EQ(Number("date_inc_hour", {start, 2147483647.0}), -1);    // past the year 3000
  EXPECT_EQ(Number("date_date_of", {0}), -1);
  EXPECT_EQ(Number("date_time_of", {0}), -1);
}

TEST_F(DateBuiltinsTest, BreakdownRangeLimitsOfBothZones) {
  struct Case {
    bool local;
    double date;
    double year;  // -1: refused
  };
  // The last seconds accepted: 21:59:59 on 19 January 3001 in UTC, and 14 hours less in local
  // time. The half second keeps each on its own second after rounding.
  const double utcLast = 25569 + (32536850399.0 + 0.5) / 86400;
  const double localLast = 25569 + (32536799999.0 + 0.5) / 86400;
  // The process zone is still UTC here, so the local rows differ from the others by their accepted
  // range and not by an offset. Local time starts at the epoch itself, while UTC reaches half a
  // day before it.
  const Case cases[] = {
      {false, 25568.5, 1969},                 // -43,200 s: half a day before the epoch
      {false, 25568.5 - 2 * kSecond, -1},
      {false, utcLast, 3001},
      {false, utcLast + kSecond, -1},
      {true, 25569 + kHalfSecond, 1970},      // the epoch itself
      {true, 25569 - 1.5 * kSecond, -1},
      {true, localLast, 3001},
      {true, localLast + kSecond, -1},
      {false, 0, -1},                         // 30 December 1899
      {false, std::nan(""), -1},
      {false, 1e300, -1},
  };
  for (const Case& c : cases) {
    g_DateLocalTime = c.local;
    EXPECT_EQ(Number("date_get_year", {c.date}), c.year) << (c.local ? "local " : "UTC ") << c.date;
  }
}

TEST_F(DateBuiltinsTest, FailedBreakdownGivesEachBuiltinsOwnValue) {
  EXPECT_EQ(Number("date_get_month", {0}), -1);
  EXPECT_EQ(Number("date_get_week", {0}), -1);
  EXPECT_EQ(Number("date_get_day_of_year", {0}), 0);
  EXPECT_EQ(Number("date_get_second_of_year", {0}), 0);
  EXPECT_EQ(Number("date_days_in_month", {0}), 0);
  // The length of a year that is not leap, in keeping with the 0 from the leap-year check below.
  EXPECT_EQ(Number("date_days_in_year", {0}), 365);
  EXPECT_EQ(Number("date_leap_year", {0}), 0);
  EXPECT_EQ(Number("date_is_today", {0}), 0);
  EXPECT_EQ(Text("date_datetime_string", 0), "invalid time");
  EXPECT_EQ(Text("date_date_string", 0), "invalid time");
  EXPECT_EQ(Text("date_time_string", 0), "invalid time");
}

TEST_F(DateBuiltinsTest, StringsUseTheLocaleFormats) {
  const double date = Create(2000, 2, 29, 12, 34, 56);
  EXPECT_EQ(Text("date_datetime_string", date), "Tue Feb 29 12:34:56 2000");
  // The "C" locale puts the month first and writes the year with two digits.
  EXPECT_EQ(Text("date_date_string", date), "02/29/00");
  EXPECT_EQ(Text("date_time_string", date), "12:34:56");
}

TEST_F(DateBuiltinsTest, SpansAreSymmetricAndNeverNegative) {
  struct Case {
    const char* name;
    double perDay;
  };
  // Each factor is how many of the unit fit in a day. A year counts as 365.25 days and a month as
  // a twelfth of that, 30.4375.
  const Case cases[] = {
      {"date_year_span", 1 / 365.25}, {"date_month_span", 1 / 30.4375}, {"date_week_span", 1 / 7.0},
      {"date_day_span", 1},           {"date_hour_span", 24},           {"date_minute_span", 1440},
      {"date_second_span", 86400},
  };
  for (const Case& c : cases) {
    // The dates are half a day apart, so the hour span is 12 in whichever order they are given.
    EXPECT_DOUBLE_EQ(Number(c.name, {36585.5, 36585}), 0.5 * c.perDay) << c.name;
    EXPECT_DOUBLE_EQ(Number(c.name, {36585, 36585.5}), 0.5 * c.perDay) << c.name;
  }
  EXPECT_EQ(Number("date_hour_span", {36585.5, 36585}), 12);
}

TEST_F(DateBuiltinsTest, ComparisonsByDateTimeDayAndTimeOfDay) {
  const double morning = Create(2001, 5, 5, 8, 0, 0);
  const double evening = Create(2001, 5, 5, 20, 0, 0);
  const double nextMorning = Create(2001, 5, 6, 8, 0, 0);
  EXPECT_EQ(Number("date_compare_datetime", {morning, evening}), -1);
  EXPECT_EQ(Number("date_compare_datetime", {evening, morning}), 1);
  EXPECT_EQ(Number("date_compare_datetime", {morning, morning}), 0);
  // A date that is not a number compares as the earlier one.
  EXPECT_EQ(Number("date_compare_datetime", {std::nan(""), morning}), -1);
  EXPECT_EQ(Number("date_compare_date", {morning, evening}), 0);
  EXPECT_EQ(Number("date_compare_date", {nextMorning, evening}), 1);
  EXPECT_EQ(Number("date_compare_time", {morning, nextMorning}), 0);
  EXPECT_EQ(Number("date_compare_time", {morning, evening}), -1);
  // Dates outside the breakdown range compare by their whole days and fractions.
  EXPECT_EQ(Number("date_compare_date", {0.25, 0.75}), 0);
  // The fractions are 0.75 and 0.25, so the first is later in the day although its date is
  // earlier.
  EXPECT_EQ(Number("date_compare_time", {0.75, 1.25}), 1);
}

TEST_F(DateBuiltinsTest, DateOfAndTimeOfSplitADateTime) {
  const double date = Create(2001, 5, 5, 20, 15, 30);
  EXPECT_DOUBLE_EQ(Number("date_date_of", {date}), Create(2001, 5, 5, 0, 0, 0));
  // The time of day is placed on 1 January 1970: 20:15:30 is 72930 seconds, plus the usual half.
  EXPECT_DOUBLE_EQ(Number("date_time_of", {date}), 25569 + (20 * 3600 + 15 * 60 + 30.5) / 86400);
}

TEST_F(DateBuiltinsTest, LocalTimeFollowsTheProcessZoneWithDaylightSaving) {
  // The zone and the flag are set before any date is made, because creation reads its fields in
  // the zone chosen at that moment.
  host::SetTimeZone(kCentralEurope);
  g_DateLocalTime = true;
  const double summerNoon = Create(2021, 7, 1, 12, 0, 0);  // 10:00 UTC
  const double winterNoon = Create(2021, 1, 1, 12, 0, 0);  // 11:00 UTC
  EXPECT_DOUBLE_EQ(summerNoon, 25569 + (1625133600 + 0.5) / 86400);
  EXPECT_DOUBLE_EQ(winterNoon, 25569 + (1609498800 + 0.5) / 86400);
  EXPECT_EQ(Number("date_get_hour", {summerNoon}), 12);
  EXPECT_DOUBLE_EQ(Number("date_inc_day", {winterNoon, 3}), Create(2021, 1, 4, 12, 0, 0));
  // Midnight is taken in local time, which is 22:00 UTC on the day before.
  EXPECT_DOUBLE_EQ(Number("date_date_of", {summerNoon}), Create(2021, 7, 1, 0, 0, 0));
  // The same two dates are now read in UTC: noon is two hours less in summer and one hour less in
  // winter.
  g_DateLocalTime = false;
  EXPECT_EQ(Number("date_get_hour", {summerNoon}), 10);
  EXPECT_EQ(Number("date_get_hour", {winterNoon}), 11);
}

TEST_F(DateBuiltinsTest, CreateBeforeTheEpochInTheChosenZoneReportsAnError) {
  host::SetTimeZone(kCentralEurope);
  g_DateLocalTime = true;
  // Midnight on 1 January 1970 in this zone is 23:00 UTC on the day before, an hour short of the
  // epoch. Called directly and not through the number helper, because the kind of the result is
  // checked too.
  const Value result = Call("date_create_datetime", {value_test::Number(1970), value_test::Number(1), value_test::Number(1),
                                                     value_test::Number(0), value_test::Number(0), value_test::Number(0)});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
  EXPECT_EQ(KindOf(result), KIND_UNDEFINED);
  Reports().clear();
  Call("date_create_datetime", {value_test::Number(1960), value_test::Number(6), value_test::Number(1),
                                value_test::Number(0), value_test::Number(0), value_test::Number(0)});
  EXPECT_EQ(Reports().size(), 1u);
  Reports().clear();
  // The same fields in UTC fall exactly on the epoch and are accepted without a report.
  g_DateLocalTime = false;
  EXPECT_DOUBLE_EQ(Create(1970, 1, 1, 0, 0, 0), 25569 + kHalfSecond);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DateBuiltinsTest, TimezoneSettingAndToday) {
  EXPECT_EQ(Number("date_set_timezone", {5}), 0);
  // Any setting is read back as 0 or 1: the 5 put in comes out as 1, which stands for UTC, and 0
  // is local time.
  EXPECT_EQ(Number("date_get_timezone", {}), 1);
  EXPECT_FALSE(g_DateLocalTime);
  EXPECT_EQ(Number("date_set_timezone", {0}), 0);
  EXPECT_EQ(Number("date_get_timezone", {}), 0);
  EXPECT_TRUE(g_DateLocalTime);

  const double now = Number("date_current_datetime", {});
  // The clock runs on between the two readings, so five seconds of difference are allowed.
  EXPECT_NEAR(now, Date_FromSeconds(host::TimeNowSeconds()), 5 * kSecond);
  EXPECT_EQ(Number("date_is_today", {now}), 1);
  EXPECT_EQ(Number("date_is_today", {now - 2}), 0);
  // 366 days on can be the same day and month of the next year, so the year must take part in the
  // comparison.
  EXPECT_EQ(Number("date_is_today", {now + 366}), 0);
}

TEST(DateHelpers, SecondsIntoYearAndLeapYears) {
  EXPECT_EQ(Date_SecondsIntoYear(2001, 1, 2, 5, 0, 0), 29 * 3600);
  // January and February 2000 have 31 + 29 = 60 days; the next line has 59 for 2001.
  EXPECT_EQ(Date_SecondsIntoYear(2000, 3, 1, 0, 0, 0), 60 * 86400);
  EXPECT_EQ(Date_SecondsIntoYear(2001, 3, 1, 0, 0, 0), 59 * 86400);
  // A negative year gives 0 and no negative count.
  EXPECT_EQ(Date_SecondsIntoYear(-1, 3, 1, 0, 0, 0), 0);
  EXPECT_TRUE(Date_IsLeapYear(2000));
  EXPECT_FALSE(Date_IsLeapYear(1900));
  EXPECT_TRUE(Date_IsLeapYear(2024));
  EXPECT_FALSE(Date_IsLeapYear(2023));
  EXPECT_EQ(Date_ToSeconds(25569 + 1.5 / 86400), 1);
  // A second and a half before the epoch gives -1, where rounding down would give -2.
  EXPECT_EQ(Date_ToSeconds(25569 - 1.5 / 86400), -1);  // toward zero
}

}  // namespace
