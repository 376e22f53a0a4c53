#include "stamp/localtime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/stamp/civiltime_print.h"
#include "tests/stamp/zone_guard.h"

namespace quillon {
namespace {

using testing_support::ZoneGuard;
using testing_support::zoneInstalled;

struct LocalRow {
  const char* name;
  const char* zone;
  CivilTime local;
  std::optional<std::int64_t> current;
  std::int64_t expected;  // seconds since 1970-01-01 UTC
};

class LocalToInstant : public testing::TestWithParam<LocalRow> {};

TEST_P(LocalToInstant, FollowsTheZoneRulesOfThatDay) {
  const LocalRow& row = GetParam();
  if (!zoneInstalled(row.zone))
    GTEST_SKIP() << "the zone " << row.zone << " is not installed (tzdata, /usr/share/zoneinfo)";
  const ZoneGuard zone(row.zone);
  EXPECT_EQ(instantOfLocalTime(row.local, row.current), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalToInstant,
    testing::Values(LocalRow{"berlin_summer_is_two_hours_ahead",
                             "Europe/Berlin",
                             {2024, 7, 1, 12, 0, 0},
                             std::nullopt,
                             1'719'828'000},
                    LocalRow{"berlin_winter_is_one_hour_ahead",
                             "Europe/Berlin",
                             {2024, 1, 15, 12, 0, 0},
                             std::nullopt,
                             1'705'316'400},
                    LocalRow{"berlin_repeated_hour_takes_the_earlier",
                             "Europe/Berlin",
                             {2024, 10, 27, 2, 30, 0},
                             std::nullopt,
                             1'729'989'000},
                    LocalRow{"berlin_repeated_hour_keeps_the_files_later_instant",
                             "Europe/Berlin",
                             {2024, 10, 27, 2, 30, 0},
                             1'729'992'601,
                             1'729'992'600},
                    LocalRow{"berlin_repeated_hour_keeps_the_files_earlier_instant",
                             "Europe/Berlin",
                             {2024, 10, 27, 2, 30, 0},
                             1'729'989'000,
                             1'729'989'000},
                    LocalRow{"berlin_repeated_hour_ignores_an_unrelated_current_time",
                             "Europe/Berlin",
                             {2024, 10, 27, 2, 30, 0},
                             1'729'992'602,
                             1'729'989'000},
                    LocalRow{"berlin_skipped_time_takes_the_offset_before",
                             "Europe/Berlin",
                             {2024, 3, 31, 2, 30, 0},
                             std::nullopt,
                             1'711'848'600},
                    LocalRow{"berlin_start_of_skipped_hour_is_the_change",
                             "Europe/Berlin",
                             {2024, 3, 31, 2, 0, 0},
                             1'711'846'800,
                             1'711'846'800},
                    LocalRow{"new_york_repeated_hour_takes_the_earlier",
                             "America/New_York",
                             {2024, 11, 3, 1, 30, 0},
                             std::nullopt,
                             1'730'611'800},
                    LocalRow{"new_york_repeated_hour_keeps_the_files_later_instant",
                             "America/New_York",
                             {2024, 11, 3, 1, 30, 0},
                             1'730'615'400,
                             1'730'615'400},
                    LocalRow{"new_york_skipped_time_takes_the_offset_before",
                             "America/New_York",
                             {2024, 3, 10, 2, 30, 0},
                             std::nullopt,
                             1'710'055'800},
                    // Zones that count leap seconds: 1'483'228'826 is the leap second at the end
                    // of 2016 (23:59:60 UTC), which shows no time that can be asked for.
                    LocalRow{"leap_seconds_the_second_after_the_leap_second",
                             "right/Europe/Berlin",
                             {2017, 1, 1, 1, 0, 0},
                             1'483'228'827,
                             1'483'228'827},
                    LocalRow{"leap_seconds_the_second_after_without_a_current_time",
                             "right/Europe/Berlin",
                             {2017, 1, 1, 1, 0, 0},
                             std::nullopt,
                             1'483'228'827},
                    LocalRow{"leap_seconds_the_second_before_the_leap_second",
                             "right/Europe/Berlin",
                             {2017, 1, 1, 0, 59, 59},
                             1'483'228'826,
                             1'483'228'825},
                    LocalRow{"leap_seconds_utc_new_year",
                             "right/UTC",
                             {2017, 1, 1, 0, 0, 0},
                             1'483'228'827,
                             1'483'228'827},
                    LocalRow{"utc_is_the_time_itself",
                             "UTC",
                             {2107, 12, 31, 23, 59, 58},
                             std::nullopt,
                             4'354'819'198}),
    [](const auto& row) { return std::string(row.param.name); });

struct Change {
  const char* name;
  const char* zone;
  std::int64_t at;  // the instant the clocks change
};

class AroundAChange : public testing::TestWithParam<Change> {};

// Every even second from three hours before a change to three hours after: the local time read at
// an instant goes back to that instant when the instant itself (or the odd second after it) is
// what the file has now. Without it, the earlier of the instants that show that time is taken.
TEST_P(AroundAChange, ReadingAndWritingBackRestoresTheInstant) {
  const Change& change = GetParam();
  const ZoneGuard zone(change.zone);
  for (std::int64_t t = change.at - 3 * 3'600; t <= change.at + 3 * 3'600; t += 2) {
    const std::optional<CivilTime> local = localTimeAt(t);
    ASSERT_TRUE(local.has_value()) << t;
    ASSERT_EQ(instantOfLocalTime(*local, t), t) << t;
    ASSERT_EQ(instantOfLocalTime(*local, t + 1), t) << t;
    // An hour earlier shows the same local time only inside a repeated hour.
    const bool repeated = localTimeAt(t - 3'600) == local;
    ASSERT_EQ(instantOfLocalTime(*local, std::nullopt), repeated ? t - 3'600 : t) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AroundAChange,
    testing::Values(Change{"berlin_spring", "Europe/Berlin", 1'711'846'800},
                    Change{"berlin_autumn", "Europe/Berlin", 1'729'990'800},
                    Change{"new_york_spring", "America/New_York", 1'710'054'000},
                    Change{"new_york_autumn", "America/New_York", 1'730'613'600}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LocalTimeAt, ShowsWhatTheZoneShowsOnEitherSideOfTheYear) {
  const ZoneGuard zone("Europe/Berlin");
  EXPECT_EQ(localTimeAt(1'719'828'000), (CivilTime{2024, 7, 1, 12, 0, 0}));
  EXPECT_EQ(localTimeAt(1'705'316'400), (CivilTime{2024, 1, 15, 12, 0, 0}));
  EXPECT_EQ(localTimeAt(-1), (CivilTime{1970, 1, 1, 0, 59, 59}));
}

// Every local time of the skipped hour lands the length of the skip later than it says, so no two
// of them meet and the order of times is kept.
TEST(SkippedHour, EveryTimeInItMovesForwardByTheSkip) {
  const ZoneGuard zone("America/New_York");
  const std::int64_t change = 1'710'054'000;  // 2024-03-10 02:00 EST = 03:00 EDT
  for (int second = 0; second < 3'600; second += 2) {
    const CivilTime skipped{2024,
                            3,
                            10,
                            2,
                            static_cast<std::uint16_t>(second / 60),
                            static_cast<std::uint16_t>(second % 60)};
    EXPECT_EQ(instantOfLocalTime(skipped, std::nullopt), change + second);
    EXPECT_FALSE(localTimeAt(change + second) == skipped);
  }
}

// Zones whose rules are written out in TZ (no tzdata needed) with two changes within a day of
// each other, which one change cannot explain: the offsets at the ends of the window around the
// time agree, and the time is resolved by sampling the whole window. The answers follow from the
// rules by hand (and agree with zdump).
struct ScanRow {
  const char* name;
  const char* zone;
  CivilTime local;
  std::int64_t expected;  // seconds since 1970-01-01 UTC
};

class TwoChangesInADay : public testing::TestWithParam<ScanRow> {};

TEST_P(TwoChangesInADay, FollowTheOffsetInForce) {
  const ScanRow& row = GetParam();
  const ZoneGuard zone(row.zone);
  EXPECT_EQ(instantOfLocalTime(row.local, std::nullopt), row.expected);
  EXPECT_EQ(instantOfLocalTime(row.local, row.expected + 1), row.expected);
}

// One day of summer time, 2024-04-10 00:00 UTC (00:00 becomes 01:00) to 23:00 UTC (24:00 becomes
// 23:00).
constexpr char kOneDayOfSummerTime[] = "AAA0BBB-1,J100/0,J101/0";
// Half an hour of summer time from 2024-04-10 02:00 (to 02:30) to 14:00 (back to 13:30).
constexpr char kHalfAnHourForHalfADay[] = "AAA-10:30BBB-11,J100/2,J100/14";
// Summer time over the new year: 2024-12-31 12:00 (to 13:00) to 2025-01-01 12:00 (back to 11:00).
constexpr char kOverTheNewYear[] = "AAA3BBB2,J365/12,J1/12";

INSTANTIATE_TEST_SUITE_P(
    Rules, TwoChangesInADay,
    testing::Values(
        ScanRow{"midday_of_the_summer_day",
                kOneDayOfSummerTime,
                {2024, 4, 10, 12, 0, 0},
                1'712'746'800},
        ScanRow{"skipped_time_takes_the_offset_before",
                kOneDayOfSummerTime,
                {2024, 4, 10, 0, 30, 0},
                1'712'709'000},
        ScanRow{
            "half_hour_summer_time", kHalfAnHourForHalfADay, {2024, 4, 10, 8, 0, 0}, 1'712'696'400},
        ScanRow{"half_hour_skip_takes_the_offset_before",
                kHalfAnHourForHalfADay,
                {2024, 4, 10, 2, 15, 0},
                1'712'677'500},
        ScanRow{"new_years_midnight_in_summer_time",
                kOverTheNewYear,
                {2025, 1, 1, 0, 0, 0},
                1'735'696'800},
        ScanRow{"skip_on_new_years_eve", kOverTheNewYear, {2024, 12, 31, 12, 30, 0}, 1'735'659'000},
        // At the calendar's edges one end of the window lies outside it and cannot be converted.
        ScanRow{"last_hour_of_the_calendar", "UTC", {9999, 12, 31, 23, 0, 0}, 253'402'297'200},
        ScanRow{"first_hour_of_the_calendar", "UTC", {1, 1, 1, 0, 30, 0}, -62'135'595'000}),
    [](const auto& row) { return std::string(row.param.name); });

// The zone's offset from UTC at an instant, as the C library reports it.
long gmtOffsetAt(std::int64_t instant) {
  const std::time_t t = instant;
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}

struct OffsetChange {
  std::int64_t at;  // the first second of the new offset
  long before;
  long after;
};

// Every change of offset in [from, to): found once an hour (zones do not change twice within an
// hour) and narrowed to its second by halving.
std::vector<OffsetChange> changesBetween(std::int64_t from, std::int64_t to) {
  std::vector<OffsetChange> changes;
  for (std::int64_t t = from; t < to; t += 3'600) {
    const long before = gmtOffsetAt(t);
    const long after = gmtOffsetAt(t + 3'600);
    if (before == after)
      continue;
    std::int64_t low = t;           // shows the offset before
    std::int64_t high = t + 3'600;  // shows the offset after
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (gmtOffsetAt(middle) == before ? low : high) = middle;
    }
    changes.push_back({high, before, after});
  }
  return changes;
}

// The local time's fields read as if they were UTC.
std::int64_t naiveSecondsOf(const CivilTime& local) {
  namespace chr = std::chrono;
  const chr::sys_days day = chr::year{local.year} / local.month / local.day;
  return static_cast<std::int64_t>(day.time_since_epoch().count()) * 86'400 + local.hour * 3'600 +
         local.minute * 60 + local.second;
}

// What a local time resolves to, worked out from the changes alone: between two changes the
// offset is constant, so the instants that show the time are those naive - offset that lie in the
// stretch of their offset. `changes` holds every change within a day of the time.
std::optional<std::int64_t> expectedInstant(const std::vector<OffsetChange>& changes,
                                            std::int64_t naive,
                                            std::optional<std::int64_t> current) {
  std::vector<std::int64_t> instants;
  for (std::size_t i = 0; i <= changes.size(); ++i) {
    const long offset = i == 0 ? changes.front().before : changes[i - 1].after;
    const std::int64_t candidate = naive - offset;
    const bool afterStart = i == 0 || candidate >= changes[i - 1].at;
    const bool beforeEnd = i == changes.size() || candidate < changes[i].at;
    if (afterStart && beforeEnd)
      instants.push_back(candidate);
  }
  if (instants.empty()) {
    // Skipped: the clocks jumped over it at a change, and the offset before that change counts.
    for (const OffsetChange& change : changes) {
      if (change.at + change.before <= naive && naive < change.at + change.after)
        return naive - change.before;
    }
    return std::nullopt;
  }
  for (const std::int64_t instant : instants) {
    if (current && *current - instant >= 0 && *current - instant < 2)
      return instant;
  }
  return instants.front();
}

struct ZoneYears {
  const char* name;
  const char* zone;
  std::vector<int> years;
};

class AgreesWithTheChanges : public testing::TestWithParam<ZoneYears> {};

// Every 15 minutes over the local days around each change of offset in the given years, with no
// current time and with current times on and beside each instant the time can have.
TEST_P(AgreesWithTheChanges, AroundEveryChangeOfTheYears) {
  const ZoneYears& row = GetParam();
  const ZoneGuard zone(row.zone);
  int walked = 0;
  for (const int year : row.years) {
    const auto startOfYear = [](int y) { return CivilTime{static_cast<std::uint16_t>(y), 1, 1}; };
    const std::int64_t start = naiveSecondsOf(startOfYear(year)) - 86'400;
    const std::int64_t end = naiveSecondsOf(startOfYear(year + 1)) + 86'400;
    // A week more on either side, so that the days walked see every change near them.
    const std::vector<OffsetChange> changes = changesBetween(start - 7 * 86'400, end + 7 * 86'400);
    for (const OffsetChange& change : changes) {
      if (change.at < start || change.at >= end)
        continue;
      ++walked;
      // From the local midnight two days before the change to two days after it.
      const std::optional<CivilTime> changeDay = localTimeAt(change.at);
      ASSERT_TRUE(changeDay.has_value());
      const std::int64_t first =
          naiveSecondsOf({changeDay->year, changeDay->month, changeDay->day, 0, 0, 0}) - 2 * 86'400;
      for (std::int64_t naive = first; naive < first + 5 * 86'400; naive += 15 * 60) {
        // The naive seconds as a calendar date and clock time.
        const std::time_t asUtc = naive;
        std::tm tm{};
        gmtime_r(&asUtc, &tm);
        const CivilTime local{static_cast<std::uint16_t>(tm.tm_year + 1900),
                              static_cast<std::uint16_t>(tm.tm_mon + 1),
                              static_cast<std::uint16_t>(tm.tm_mday),
                              static_cast<std::uint16_t>(tm.tm_hour),
                              static_cast<std::uint16_t>(tm.tm_min),
                              static_cast<std::uint16_t>(tm.tm_sec)};
        const std::optional<std::int64_t> plain = expectedInstant(changes, naive, std::nullopt);
        ASSERT_TRUE(plain.has_value()) << row.zone << ' ' << naive;
        ASSERT_EQ(instantOfLocalTime(local, std::nullopt), plain)
            << row.zone << ' ' << naive << " without a current time";
        for (const std::int64_t shift : {0, 1, 2, -1, 1'800, 1'801, 3'600, 3'601, 7'200, -3'600}) {
          const std::int64_t current = *plain + shift;
          ASSERT_EQ(instantOfLocalTime(local, current), expectedInstant(changes, naive, current))
              << row.zone << ' ' << naive << " with the current time " << current;
        }
      }
    }
  }
  EXPECT_GT(walked, 0) << "the years hold no change of offset in " << row.zone;
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AgreesWithTheChanges,
    testing::Values(
        ZoneYears{"berlin", "Europe/Berlin", {1980, 1996, 2024, 2060}},
        ZoneYears{"new_york", "America/New_York", {1974, 2006, 2007, 2024, 2099}},
        // Half an hour of summer time.
        ZoneYears{"lord_howe", "Australia/Lord_Howe", {1985, 2024, 2050}},
        // Summer time abandoned in 2011 for a new standard offset, which changed again in 2014.
        ZoneYears{"moscow", "Europe/Moscow", {2010, 2011, 2014}},
        // The standard offset went from -4:00 to -4:30 in 2007 and back in 2016.
        ZoneYears{"caracas", "America/Caracas", {2007, 2016}},
        // A whole day skipped at the end of 2011, from -10:00 to +14:00.
        ZoneYears{"apia", "Pacific/Apia", {2011, 2012}},
        // Changes at midnight, so that the skipped hour holds the start of a day.
        ZoneYears{"sao_paulo", "America/Sao_Paulo", {2018}},
        // Two hours of summer time.
        ZoneYears{"troll", "Antarctica/Troll", {2024}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillon
