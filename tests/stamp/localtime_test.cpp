#include "stamp/localtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/stamp/zone_guard.h"

namespace quillon {
namespace {

using testing_support::ZoneGuard;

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
    const CivilTime skipped{2024, 3, 10, 2, second / 60, second % 60};
    EXPECT_EQ(instantOfLocalTime(skipped, std::nullopt), change + second);
    EXPECT_FALSE(localTimeAt(change + second) == skipped);
  }
}

}  // namespace
}  // namespace quillon
