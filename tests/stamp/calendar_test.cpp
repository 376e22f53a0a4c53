/*
 * Checks the arithmetic between civil dates and times and a Stamp, a double whose whole part
 * numbers the days from 1899-12-30 and whose fraction is the time of day. Tests encode with
 * tryStampFromDate or stampFromClock, combine the two parts, decode again and compare whole
 * CivilTime values, so fields a decoder does not fill must be zero. Below day zero the fraction is
 * subtracted from the day, because its magnitude is the time. The walks and random values cover
 * the bulk of the range, the row tables its edges. The tests share constants but no changing
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "stamp/errors.h"
#include "stamp/stamp.h"
#include "tests/stamp/civiltime_print.h"

namespace quillon {
namespace {

namespace chr = std::chrono;

// std::chrono counts days from 1970-01-01, which is Stamp 25569.
constexpr int kStampOfUnixEpoch = 25'569;

// Walks every day of the valid range against std::chrono's civil calendar, an independent
// implementation: encoding, decoding, consecutive numbering and the weekday.
TEST(CalendarWalk, EveryDayFromYear1To9999MatchesChrono) {
  const chr::sys_days first = chr::year{1} / chr::January / 1;
  const chr::sys_days last = chr::year{9999} / chr::December / 31;
  // The 0 is never compared: the first day skips the check on its predecessor.
  Stamp previous = 0;
  for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
    const chr::year_month_day ymd{day};
    const auto year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
    const auto month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
    const auto dom = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));

    // A number far below the valid range, so that a success reported without writing the result
    // fails the comparison with the expected day.
    Stamp value = -1e9;
    ASSERT_TRUE(tryStampFromDate(year, month, dom, value)) << static_cast<int>(ymd.year());
    const auto expected = static_cast<double>(day.time_since_epoch().count() + kStampOfUnixEpoch);
    ASSERT_EQ(value, expected) << year << '-' << month << '-' << dom;
    if (day != first) {
      ASSERT_EQ(value, previous + 1);
    }
    previous = value;

    // The decoders at midnight, at noon and in the last millisecond of the day.
    for (const double fraction : {0.0, 0.5, 86'399'999.0 / 86'400'000.0}) {
      // Noon on day -2 is -2.5. Adding the fraction would give -1.5, which is noon on day -1.
      const Stamp at = value < 0 ? value - fraction : value + fraction;
      ASSERT_EQ(dateOfStamp(at), (CivilTime{year, month, dom})) << at;
    }
    const unsigned chronoWeekday = chr::weekday{day}.c_encoding();  // 0 = Sunday
    // Chrono numbers Sunday 0 to Saturday 6, a Stamp's weekday runs from Sunday 1 to Saturday 7,
    // hence the added one.
    ASSERT_EQ(weekdayOfStamp(value), static_cast<int>(chronoWeekday) + 1) << value;
  }
}

// The step of 7 ms shares no factor with 1000, so each millisecond value from 0 to 999 still turns
// up, while the loop makes about 12.3 million passes rather than 86.4 million.
TEST(CalendarWalk, EveryMillisecondOfADayRoundTrips) {
  for (std::uint32_t ms = 0; ms < 86'400'000; ms += 7) {
    // Splits the count by integer division: 52,258,248 ms is 14 hours, then 870 minutes modulo 60
    // is 30, then 58,248 ms of that minute is 58 s and 248 ms.
    const CivilTime clock{.hour = static_cast<std::uint16_t>(ms / 3'600'000),
                          .minute = static_cast<std::uint16_t>(ms / 60'000 % 60),
                          .second = static_cast<std::uint16_t>(ms % 60'000 / 1'000),
                          .millisecond = static_cast<std::uint16_t>(ms % 1'000)};
    const Stamp fraction =
        stampFromClock(clock.hour, clock.minute, clock.second, clock.millisecond);
    ASSERT_GE(fraction, 0.0);
    // A fraction of 1.0 would move the value to another day when it is added to a date.
    ASSERT_LT(fraction, 1.0);
    // On late dates the fraction carries fewer bits; the millisecond must survive anyway.
    for (const double day : {0.0, 45'643.0, 2'958'465.0, -693'593.0}) {
      const Stamp value = day < 0 ? day - fraction : day + fraction;
      ASSERT_EQ(clockOfStamp(value), clock) << "day " << day << " ms " << ms;
    }
  }
}

// One date and whether it can be encoded. The name becomes part of the test's name, so it must be
// unique and made of letters, digits and underscores.
struct DateRow {
  const char* name;
  std::uint16_t year, month, day;
  bool valid;
};

class DateValidity : public testing::TestWithParam<DateRow> {};

TEST_P(DateValidity, EncodesOrRaisesTheDateMessage) {
  const DateRow& row = GetParam();
  // No row encodes to 42, which is a day in 1900, so an unchanged 42 shows that a refused date
  // wrote nothing.
  Stamp value = 42;
  EXPECT_EQ(tryStampFromDate(row.year, row.month, row.day, value), row.valid);
  if (row.valid) {
    // The raising and the non-raising encoder must give exactly the same number.
    EXPECT_EQ(stampFromDate(row.year, row.month, row.day), value);
  } else {
    EXPECT_EQ(value, 42) << "a failed try leaves the value alone";
    try {
      stampFromDate(row.year, row.month, row.day);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.message(), "Ungültiges Argument für Datumskodierung");
    }
  }
}

// Each limit appears with a value just outside it. 1900 is divisible by 100 but not by 400, so it
// has no 29 February, while 2000 has one. Year 2107, month 15, day 31 is what a packed DOS date
// holds when all its bits are set.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DateValidity,
    testing::Values(DateRow{"first_day_of_year_1", 1, 1, 1, true},
                    DateRow{"last_day_of_9999", 9999, 12, 31, true},
                    DateRow{"year_0", 0, 1, 1, false}, DateRow{"year_10000", 10000, 1, 1, false},
                    DateRow{"leap_day_2000", 2000, 2, 29, true},
                    DateRow{"no_leap_day_in_century_1900", 1900, 2, 29, false},
                    DateRow{"leap_day_2024", 2024, 2, 29, true},
                    DateRow{"no_leap_day_2023", 2023, 2, 29, false},
                    DateRow{"april_31", 2024, 4, 31, false}, DateRow{"month_0", 2024, 0, 1, false},
                    DateRow{"month_13", 2024, 13, 1, false},
                    DateRow{"month_15_day_31", 2107, 15, 31, false},
                    DateRow{"day_0", 2024, 1, 0, false}, DateRow{"day_32", 2024, 1, 32, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Clock, RejectsEachFieldOneBeyondItsRangeWithTheTimeMessage) {
  Stamp value = 0;
  EXPECT_TRUE(tryStampFromClock(23, 59, 59, 999, value));
  // Compared exactly: the last millisecond must encode to the double nearest to this quotient,
  // still below 1.
  EXPECT_EQ(value, 86'399'999.0 / 86'400'000.0);
  // The fields not named are zero, so each refusal can come from the one field that is out of
  // range.
  for (const CivilTime bad : {CivilTime{.hour = 24}, CivilTime{.minute = 60},
                              CivilTime{.second = 60}, CivilTime{.millisecond = 1000}}) {
    value = 42;
    EXPECT_FALSE(tryStampFromClock(bad.hour, bad.minute, bad.second, bad.millisecond, value));
    EXPECT_EQ(value, 42);
    try {
      stampFromClock(bad.hour, bad.minute, bad.second, bad.millisecond);
      ADD_FAILURE() << "no exception for " << bad.hour << ':' << bad.minute << ':' << bad.second;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.message(), "Ungültiges Argument für Zeitkodierung");
    }
  }
}

// -1.25 splits into day -1, 1899-12-29, and a quarter of a day, 06:00. Day zero therefore has two
// spellings for one moment: -0.25 and 0.25 both mean 06:00 on 1899-12-30. Rounding the day down
// instead would put -0.25 on the 29th.
TEST(Decoders, NegativeValuesTakeTheDayTowardZeroAndTheTimeAsItsMagnitude) {
  EXPECT_EQ(dateOfStamp(-1.25), (CivilTime{1899, 12, 29}));
  EXPECT_EQ(clockOfStamp(-1.25), (CivilTime{.hour = 6}));
  EXPECT_EQ(dateOfStamp(-0.25), (CivilTime{1899, 12, 30}));
  EXPECT_EQ(clockOfStamp(-0.25), (CivilTime{.hour = 6}));
  EXPECT_EQ(dateOfStamp(0), (CivilTime{1899, 12, 30}));
  EXPECT_EQ(weekdayOfStamp(0), 7) << "1899-12-30 was a Saturday";
  EXPECT_EQ(dateOfStamp(1.25), (CivilTime{1899, 12, 31}));
  EXPECT_EQ(dateOfStamp(2.5), (CivilTime{1900, 1, 1}));
  EXPECT_EQ(clockOfStamp(2.5), (CivilTime{.hour = 12}));
}

// The example of the civil time's header, and each decoder giving its own fields of it.
TEST(Decoders, GiveTheDateAndTheTimeOfDayFromOneValue) {
  const Stamp value = stampFromDate(2024, 12, 17) + stampFromClock(14, 30, 58, 250);
  // The literal is cut to ten decimals, hence the tolerance, which is under 0.01 ms.
  EXPECT_NEAR(value, 45'643.6048408565, 1e-10);
  EXPECT_EQ(civilTimeOfStamp(value), (CivilTime{2024, 12, 17, 14, 30, 58, 250}));
  EXPECT_EQ(dateOfStamp(value), (CivilTime{2024, 12, 17}));
  EXPECT_EQ(clockOfStamp(value),
            (CivilTime{.hour = 14, .minute = 30, .second = 58, .millisecond = 250}));
  EXPECT_EQ(civilTimeOfStamp(-1.25), (CivilTime{1899, 12, 29, 6, 0, 0, 0}));
  EXPECT_EQ(civilTimeOfStamp(-1e300), CivilTime{}) << "no date, and midnight";
}

TEST(Decoders, ValuesBeforeYear1GiveAZeroDate) {
  const Stamp firstDay = stampFromDate(1, 1, 1);
  EXPECT_EQ(dateOfStamp(firstDay), (CivilTime{1, 1, 1}));
  EXPECT_EQ(weekdayOfStamp(firstDay), 2) << "0001-01-01 was a Monday";
  // The first day is -693,593, and -693,593.999 still has that whole part. Subtracting a full day
  // gives -693,594, which has no date.
  EXPECT_EQ(dateOfStamp(firstDay - 0.999), (CivilTime{1, 1, 1})) << "same day, later time";
  EXPECT_EQ(dateOfStamp(firstDay - 1), CivilTime{});
  EXPECT_EQ(dateOfStamp(-1e300), CivilTime{});
}

TEST(Decoders, RoundToTheNearestMillisecondWithHalvesToEven) {
  const double ms = 1.0 / 86'400'000.0;
  // Near 45,000 doubles are less than 0.001 ms apart, so 0.4 and 0.6 ms stay clearly on their own
  // sides of the half.
  EXPECT_EQ(clockOfStamp(45'000 + 0.4 * ms).millisecond, 0);
  EXPECT_EQ(clockOfStamp(45'000 + 0.6 * ms).millisecond, 1);
  // Exact halves: 3/2048 of a day is 126562.5 ms and 1/2048 is 42187.5 ms, both exact in a double
  // (and so on a later day too). The first goes down to its even neighbour, the second up.
  for (const double day : {0.0, 45'000.0, -2.0}) {
    // Places the fraction on the day by the sign rule, so that day -2 tests halves on the
    // magnitude too.
    const auto at = [day](double fraction) { return day < 0 ? day - fraction : day + fraction; };
    EXPECT_EQ(clockOfStamp(at(3.0 / 2048)),
              (CivilTime{.minute = 2, .second = 6, .millisecond = 562}))
        << "day " << day;
    EXPECT_EQ(clockOfStamp(at(1.0 / 2048)), (CivilTime{.second = 42, .millisecond = 188}))
        << "day " << day;
  }
  // The last half millisecond of a day rounds into the next day.
  const Stamp lastDay = stampFromDate(2099, 12, 31);
  // 86,399,999.6 ms rounds to 86,400,000, a full day. Both decoders must carry alike: the old date
  // with a clock of 00:00 would be almost a day too early.
  const Stamp almostMidnight = lastDay + 86'399'999.6 / 86'400'000.0;
  EXPECT_EQ(dateOfStamp(almostMidnight), (CivilTime{2100, 1, 1}));
  EXPECT_EQ(clockOfStamp(almostMidnight), CivilTime{});
}

// The date of a value near the end of its day, where rounding to the millisecond may carry into
// the next (away from zero below zero), and at the ends of the range. dateOfStamp and the date of
// civilTimeOfStamp must agree.
struct DateEdgeRow {
  const char* name;
  Stamp value;
  CivilTime date;
};

// GoogleTest finds this by argument-dependent lookup. Without it a row would be shown as its raw
// bytes.
void PrintTo(const DateEdgeRow& row, std::ostream* out) {
  *out << row.name;
}

class DateEdge : public testing::TestWithParam<DateEdgeRow> {};

TEST_P(DateEdge, GivesTheDateOfTheRoundedValue) {
  const DateEdgeRow& row = GetParam();
  EXPECT_EQ(dateOfStamp(row.value), row.date);
  CivilTime full = civilTimeOfStamp(row.value);
  // Clearing the clock leaves just the date to compare.
  full.hour = full.minute = full.second = full.millisecond = 0;
  EXPECT_EQ(full, row.date) << "civilTimeOfStamp's date";
}

constexpr double kLastWholeMs = 86'399'999.4 / 86'400'000.0;  // rounds to 23:59:59.999
constexpr double kLastHalfMs = 86'399'999.6 / 86'400'000.0;   // rounds to the next midnight

// A fraction of 0.99999 is 86,399,136 ms, still 864 ms before midnight, so it must not carry. On
// leap day a carry crosses into March. Below zero it moves back: -2 is 1899-12-28, and its last
// half millisecond rounds to -3, 1899-12-27. At both ends of the range the carry leaves it, so the
// date is lost.
INSTANTIATE_TEST_SUITE_P(
    Rows, DateEdge,
    testing::Values(
        DateEdgeRow{
            "JustBelow0_99999KeepsItsDay", stampFromDate(2024, 2, 29) + 0.999989, {2024, 2, 29}},
        DateEdgeRow{
            "Fraction0_99999KeepsItsDay", stampFromDate(2024, 2, 29) + 0.99999, {2024, 2, 29}},
        DateEdgeRow{"LastWholeMillisecondKeepsItsDay",
                    stampFromDate(2024, 2, 29) + kLastWholeMs,
                    {2024, 2, 29}},
        DateEdgeRow{"LastHalfMillisecondRoundsIntoTheNextDay",
                    stampFromDate(2024, 2, 29) + kLastHalfMs,
                    {2024, 3, 1}},
        DateEdgeRow{"BelowZeroFraction0_99999KeepsItsDay", -2 - 0.99999, {1899, 12, 28}},
        DateEdgeRow{"BelowZeroLastWholeMillisecondKeepsItsDay", -2 - kLastWholeMs, {1899, 12, 28}},
        DateEdgeRow{
            "BelowZeroLastHalfMillisecondRoundsIntoTheDayBefore", -2 - kLastHalfMs, {1899, 12, 27}},
        DateEdgeRow{"MinusZeroIsDayZero", -0.0, {1899, 12, 30}},
        DateEdgeRow{"FirstDayLateInItsDay", stampFromDate(1, 1, 1) - kLastWholeMs, {1, 1, 1}},
        DateEdgeRow{
            "FirstDayRoundedIntoTheDayBeforeHasNoDate", stampFromDate(1, 1, 1) - kLastHalfMs, {}},
        DateEdgeRow{
            "LastDayLateInItsDay", stampFromDate(9999, 12, 31) + kLastWholeMs, {9999, 12, 31}},
        DateEdgeRow{
            "LastDayRoundedIntoTheNextHasNoDate", stampFromDate(9999, 12, 31) + kLastHalfMs, {}},
        DateEdgeRow{"TenMillionDaysHasNoDate", 1e7, {}},
        DateEdgeRow{"MinusTenMillionDaysHasNoDate", -1e7, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Random values across the range, most of them late in their day: the date alone agrees with the
// date of the full decoding, which rounds and splits every value.
TEST(Decoders, TheDateAloneAgreesWithTheFullDecoding) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 random(1899);
  // Reaches 7 days below the first valid day and 5 above the last, so values without a date are
  // compared as well.
  std::uniform_int_distribution<int> day(-693'600, 2'958'470);
  std::uniform_real_distribution<double> late(0.9999, 1.0);
  std::uniform_real_distribution<double> any(0.0, 1.0);
  for (int i = 0; i < 1'000'000; ++i) {
    // Even passes draw from the last 8.64 seconds of a day. About one in 17,000 of those rounds to
    // midnight, so some thirty of the half million exercise the carry.
    const double fraction = i % 2 == 0 ? late(random) : any(random);
    const int whole = day(random);
    const Stamp value = whole < 0 ? whole - fraction : whole + fraction;
    CivilTime full = civilTimeOfStamp(value);
    full.hour = full.minute = full.second = full.millisecond = 0;
    ASSERT_EQ(dateOfStamp(value), full) << value;
  }
}

// Converting such a double to an integer is undefined in C++, and NaN fails every ordered
// comparison, so a test for too small or too large lets it through. No date may come out, while
// the hour and weekday need only stay within their ranges.
TEST(Decoders, SurviveValuesOutsideTheRange) {
  for (const double odd :
       {1e300, -1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(dateOfStamp(odd), CivilTime{}) << odd;
    const CivilTime clock = clockOfStamp(odd);
    EXPECT_LE(clock.hour, 23);
    const int weekday = weekdayOfStamp(odd);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
  }
}

// Divisible by 4, except centuries not divisible by 400. Year 4 shows that the rule also holds for
// years before the Gregorian calendar was introduced.
TEST(LeapYears, FollowTheGregorianRule) {
  EXPECT_TRUE(hasLeapDay(2000));
  EXPECT_TRUE(hasLeapDay(2024));
  EXPECT_FALSE(hasLeapDay(1900));
  EXPECT_FALSE(hasLeapDay(2023));
  EXPECT_TRUE(hasLeapDay(4));
  EXPECT_FALSE(hasLeapDay(1));
}

}  // namespace
}  // namespace quillon
