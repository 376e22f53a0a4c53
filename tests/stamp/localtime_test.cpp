#include "stamp/localtime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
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

// The earlier resolution of a local time, which sampled the offsets once an hour across 26 hours
// on either side and checked every instant they give: slow, but plainly right under the one
// assumption that zones do not change twice within an hour. The quick one must agree with it.
std::int64_t naiveSecondsOf(const CivilTime& local) {
  namespace chr = std::chrono;
  const chr::sys_days day = chr::year{local.year} / local.month / local.day;
  return static_cast<std::int64_t>(day.time_since_epoch().count()) * 86'400 + local.hour * 3'600 +
         local.minute * 60 + local.second;
}

std::optional<std::int64_t> instantByHourlyScan(const CivilTime& local,
                                                std::optional<std::int64_t> current) {
  constexpr std::int64_t kBoundHours = 26;
  const std::int64_t wanted = naiveSecondsOf(local);
  std::vector<std::int64_t> offsets;
  std::optional<std::int64_t> offsetBefore;
  for (std::int64_t k = -kBoundHours; k <= kBoundHours; ++k) {
    const std::int64_t sample = wanted + k * 3'600;
    const std::optional<CivilTime> shown = localTimeAt(sample);
    if (!shown)
      continue;
    const std::int64_t offset = naiveSecondsOf(*shown) - sample;
    if (naiveSecondsOf(*shown) < wanted)
      offsetBefore = offset;
    if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
      offsets.push_back(offset);
  }
  std::vector<std::int64_t> instants;
  for (const std::int64_t offset : offsets) {
    const std::optional<CivilTime> shown = localTimeAt(wanted - offset);
    if (shown && naiveSecondsOf(*shown) == wanted)
      instants.push_back(wanted - offset);
  }
  std::sort(instants.begin(), instants.end());
  if (instants.empty()) {
    if (!offsetBefore)
      return std::nullopt;
    return wanted - *offsetBefore;
  }
  if (current) {
    for (const std::int64_t instant : instants) {
      if (*current - instant >= 0 && *current - instant < 2)
        return instant;
    }
  }
  return instants.front();
}

struct ZoneYears {
  const char* name;
  const char* zone;
  std::vector<int> years;
};

class AgreesWithTheHourlyScan : public testing::TestWithParam<ZoneYears> {};

// Every 15 minutes over the local days around each change of offset in the given years (found by
// asking the zone once an hour through the year), with no current time and with current times on
// and beside each instant the time can have.
TEST_P(AgreesWithTheHourlyScan, AroundEveryChangeOfTheYears) {
  const ZoneYears& row = GetParam();
  const ZoneGuard zone(row.zone);
  const auto offsetAt = [](std::int64_t instant) {
    const std::time_t t = instant;
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
  };
  int changes = 0;
  for (const int year : row.years) {
    const auto startOfYear = [](int y) { return CivilTime{static_cast<std::uint16_t>(y), 1, 1}; };
    const std::int64_t start = naiveSecondsOf(startOfYear(year)) - 86'400;
    const std::int64_t end = naiveSecondsOf(startOfYear(year + 1)) + 86'400;
    for (std::int64_t t = start; t < end; t += 3'600) {
      if (offsetAt(t) == offsetAt(t + 3'600))
        continue;
      ++changes;
      // From the local midnight two days before the change to two days after it.
      const std::optional<CivilTime> changeDay = localTimeAt(t);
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
        const std::optional<std::int64_t> plain = instantByHourlyScan(local, std::nullopt);
        ASSERT_EQ(instantOfLocalTime(local, std::nullopt), plain)
            << row.zone << ' ' << naive << " without a current time";
        ASSERT_TRUE(plain.has_value());
        for (const std::int64_t shift : {0, 1, 2, -1, 1'800, 1'801, 3'600, 3'601, 7'200, -3'600}) {
          const std::int64_t current = *plain + shift;
          ASSERT_EQ(instantOfLocalTime(local, current), instantByHourlyScan(local, current))
              << row.zone << ' ' << naive << " with the current time " << current;
        }
      }
    }
  }
  EXPECT_GT(changes, 0) << "the years hold no change of offset in " << row.zone;
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AgreesWithTheHourlyScan,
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
