/*
 * Checks the conversions between a Stamp and a DosStamp, a signed 32-bit value with the date in
 * its upper and the time in its lower 16 bits, in steps of two seconds. Expected words are put
 * together here by packFields, apart from the code under test, while stampOf relies on the Stamp
 * encoders. Writing and reading have different ranges: packDosStamp gives 0 outside 1980 to 2099,
 * but splitDosStamp, unpackDosStamp and joinDosStamp go on to 2107. Failure also differs: split
 * returns false, unpack raises and join returns -1. The sweeps at the end make these functions
 * agree with each other.
 */
#include "stamp/dosstamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "stamp/errors.h"
#include "stamp/stamp.h"
#include "tests/stamp/civiltime_print.h"

namespace quillon {
namespace {

// Takes the year from 1980 and half the seconds. For 2024-12-17 14:30:58 the fields 44, 12, 17
// give 0x5991 and 14, 30, 29 give 0x73DD. Nothing is checked, so hour 24 or month 13 can be built
// on purpose, but a number too wide for its field would spill into the next one.
constexpr DosStamp packFields(unsigned yearField, unsigned month, unsigned day, unsigned hour,
                              unsigned minute, unsigned secondsField) {
  return static_cast<DosStamp>(yearField << 25 | month << 21 | day << 16 | hour << 11 |
                               minute << 5 | secondsField);
}

// The plain sum is right only for days from zero up. Below that the time would have to be
// subtracted.
Stamp stampOf(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
              std::uint16_t minute, std::uint16_t second, std::uint16_t millisecond = 0) {
  return stampFromDate(year, month, day) + stampFromClock(hour, minute, second, millisecond);
}

// packDosStamp at the edges of what can be written.
struct PackRow {
  const char* name;
  Stamp value;
  DosStamp packed;
};

// A packed value of 0 stands for refusal. It cannot be a real date, as its month and day are 0;
// the lowest valid word is 0x00210000, 1980-01-01.
class Packing : public testing::TestWithParam<PackRow> {};

TEST_P(Packing, GivesTheFieldsOrZero) {
  const PackRow& row = GetParam();
  EXPECT_EQ(packDosStamp(row.value), row.packed) << std::hex << packDosStamp(row.value);
}

// Seconds are cut, not rounded: 59 and 58.999 both give field 29. The year is judged after
// rounding to the millisecond, so the last 0.4 ms of 2099 count as 2100 and are refused. 2107 fits
// the seven year bits, as 127, and is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Packing,
    testing::Values(
        PackRow{"last_second_of_1979_is_out", stampOf(1979, 12, 31, 23, 59, 59), 0},
        PackRow{"first_second_of_1980", stampOf(1980, 1, 1, 0, 0, 0), packFields(0, 1, 1, 0, 0, 0)},
        PackRow{"last_second_of_2099", stampOf(2099, 12, 31, 23, 59, 59),
                packFields(119, 12, 31, 23, 59, 29)},
        PackRow{"first_second_of_2100_is_out", stampOf(2100, 1, 1, 0, 0, 0), 0},
        PackRow{"a_year_the_format_holds_but_is_not_written", stampOf(2107, 6, 1, 12, 0, 0), 0},
        PackRow{"rounding_into_2100_is_out",
                stampFromDate(2099, 12, 31) + 86'399'999.6 / 86'400'000, 0},
        PackRow{"odd_second_loses_its_low_bit", stampOf(2024, 12, 17, 14, 30, 59),
                packFields(44, 12, 17, 14, 30, 29)},
        PackRow{"milliseconds_are_dropped", stampOf(2024, 12, 17, 14, 30, 58, 999),
                packFields(44, 12, 17, 14, 30, 29)},
        PackRow{"from_2044_the_value_is_negative", stampOf(2044, 1, 1, 0, 0, 0),
                packFields(64, 1, 1, 0, 0, 0)},
        PackRow{"negative_stamp_is_out", -1.25, 0}, PackRow{"zero_stamp_1899_is_out", 0.0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Packing, TheHeaderExampleHoldsAndFrom2044TheSignBitIsSet) {
  EXPECT_EQ(packDosStamp(stampOf(2024, 12, 17, 14, 30, 58)), 0x599173DD);
  // Year field 64 sets bit 31. Packed values compared as signed numbers therefore do not sort by
  // date across 2044.
  EXPECT_LT(packDosStamp(stampOf(2044, 1, 1, 0, 0, 0)), 0);
}

// unpackDosStamp: the date is checked before the time, each failing with its own message.
enum class Failure { none, date, time };

// The expected Stamp counts just for rows without a failure, so the others leave it out.
struct UnpackRow {
  const char* name;
  DosStamp packed;
  Failure failure;
  Stamp expected = 0;
};

class Unpacking : public testing::TestWithParam<UnpackRow> {};

TEST_P(Unpacking, DecodesOrRaisesTheRightMessage) {
  const UnpackRow& row = GetParam();
  // Seven different non-zero numbers, so that a failed split which clears or partly fills the
  // fields is noticed.
  CivilTime fields{1, 2, 3, 4, 5, 6, 7};
  const CivilTime untouched = fields;
  EXPECT_EQ(splitDosStamp(row.packed, fields), row.failure == Failure::none);
  if (row.failure == Failure::none) {
    EXPECT_EQ(unpackDosStamp(row.packed), row.expected);
    return;
  }
  EXPECT_EQ(fields, untouched) << "a failed split leaves the fields alone";
  try {
    unpackDosStamp(row.packed);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.message(), row.failure == Failure::date ? "Ungültiges Argument für Datumskodierung"
                                                        : "Ungültiges Argument für Zeitkodierung");
  }
}

// -1 has all bits set, so its month is 15 and the date fails. 30 February at hour 24 is wrong
// twice and must report the date. Seconds fields 30 and 31 fit their five bits but would mean 60
// and 62 seconds. Year field 120 is 2100, not a leap year.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Unpacking,
    testing::Values(UnpackRow{"first_value_1980", packFields(0, 1, 1, 0, 0, 0), Failure::none,
                              stampFromDate(1980, 1, 1)},
                    UnpackRow{"last_value_2107", packFields(127, 12, 31, 23, 59, 29), Failure::none,
                              stampOf(2107, 12, 31, 23, 59, 58)},
                    UnpackRow{"leap_day_2000", packFields(20, 2, 29, 6, 0, 0), Failure::none,
                              stampOf(2000, 2, 29, 6, 0, 0)},
                    UnpackRow{"minus_one_not_read", -1, Failure::date},
                    UnpackRow{"zero_out_of_range", 0, Failure::date},
                    UnpackRow{"month_0", packFields(44, 0, 1, 0, 0, 0), Failure::date},
                    UnpackRow{"month_13", packFields(44, 13, 1, 0, 0, 0), Failure::date},
                    UnpackRow{"day_0", packFields(44, 1, 0, 0, 0, 0), Failure::date},
                    UnpackRow{"february_29_2100", packFields(120, 2, 29, 0, 0, 0), Failure::date},
                    UnpackRow{"bad_date_and_bad_time_is_a_date_failure",
                              packFields(44, 2, 30, 24, 0, 0), Failure::date},
                    UnpackRow{"hour_24", packFields(0, 1, 1, 24, 0, 0), Failure::time},
                    UnpackRow{"hour_31", packFields(0, 1, 1, 31, 0, 0), Failure::time},
                    UnpackRow{"minute_60", packFields(44, 6, 1, 12, 60, 0), Failure::time},
                    UnpackRow{"minute_63", packFields(44, 6, 1, 12, 63, 0), Failure::time},
                    UnpackRow{"seconds_field_30", packFields(44, 6, 1, 12, 0, 30), Failure::time},
                    UnpackRow{"seconds_field_31", packFields(44, 6, 1, 12, 0, 31), Failure::time}),
    [](const auto& row) { return std::string(row.param.name); });

// 57 halves to 28, which reads back as 56, so up to 1.999 seconds are lost.
TEST(RoundTrip, AnOddSecondWithMillisecondsComesBackOnTheEvenSecond) {
  const DosStamp packed = packDosStamp(stampOf(2024, 7, 14, 12, 34, 57, 999));
  EXPECT_EQ(unpackDosStamp(packed), stampOf(2024, 7, 14, 12, 34, 56));
}

TEST(RoundTrip, EveryEvenSecondOfSomeDays) {
  // The first and last days that can be written, a leap day, and the first day with the sign bit
  // set.
  for (const CivilTime date : {CivilTime{1980, 1, 1}, CivilTime{2000, 2, 29}, CivilTime{2044, 1, 1},
                               CivilTime{2099, 12, 31}}) {
    const Stamp day = stampFromDate(date.year, date.month, date.day);
    for (std::uint32_t second = 0; second < 86'400; second += 2) {
      const Stamp value = day + stampFromClock(static_cast<std::uint16_t>(second / 3'600),
                                               static_cast<std::uint16_t>(second / 60 % 60),
                                               static_cast<std::uint16_t>(second % 60), 0);
      // The sum of day and fraction may lie a hair below the whole second. Cutting it without
      // rounding to the millisecond first would store the field before.
      const DosStamp packed = packDosStamp(value);
      ASSERT_EQ(unpackDosStamp(packed), value) << date.year << ' ' << second;
      // The odd second after it packs the same.
      ASSERT_EQ(packDosStamp(value + 1.0 / 86'400), packed) << date.year << ' ' << second;
    }
  }
}

TEST(RoundTrip, EveryDayFrom1980To2099) {
  // An even second without milliseconds, so packing loses nothing and the results can be compared
  // exactly.
  const Stamp timeOfDay = stampFromClock(13, 57, 42, 0);
  const Stamp first = stampFromDate(1980, 1, 1);
  const Stamp last = stampFromDate(2099, 12, 31);
  // Whole days are exact in a double, so counting in steps of 1 gathers no error and reaches the
  // last day.
  for (Stamp day = first; day <= last; day += 1) {
    const DosStamp packed = packDosStamp(day + timeOfDay);
    CivilTime fields;
    ASSERT_TRUE(splitDosStamp(packed, fields)) << day;
    CivilTime expected = dateOfStamp(day);
    // dateOfStamp leaves the clock at zero, so the time is filled in before the whole value is
    // compared.
    expected.hour = 13, expected.minute = 57, expected.second = 42;
    ASSERT_EQ(fields, expected) << day;
    ASSERT_EQ(joinDosStamp(fields), packed) << day;
    ASSERT_EQ(unpackDosStamp(packed), day + timeOfDay) << day;
  }
}

// splitDosStamp and unpackDosStamp are two readings of the same format; they must agree on which
// values are valid. Every date word is tried with times around the edges, and every time word on
// one date.
TEST(SplitAndUnpack, AgreeOnValidityForEveryDateWordAndEveryTimeWord) {
  // True when both accept the value or both refuse it. What they decode it to is not compared
  // here.
  auto agrees = [](DosStamp packed) {
    CivilTime fields;
    const bool split = splitDosStamp(packed, fields);
    bool unpacked = true;
    try {
      unpackDosStamp(packed);
    } catch (const EConvertError&) {
      unpacked = false;
    }
    return split == unpacked;
  };
  for (std::uint32_t dateWord = 0; dateWord <= 0xFFFF; ++dateWord) {
    // Midnight, the last valid time and an hour that is always refused. Adding 0u turns the signed
    // DosStamp into an unsigned number, since the braced list needs a single element type.
    for (const std::uint32_t timeWord :
         {0u, packFields(0, 0, 0, 23, 59, 29) + 0u, packFields(0, 0, 0, 24, 0, 0) + 0u}) {
      const auto packed = static_cast<DosStamp>(dateWord << 16 | timeWord);
      ASSERT_TRUE(agrees(packed)) << std::hex << packed;
    }
  }
  // The date is valid throughout, so the time word alone decides.
  for (std::uint32_t timeWord = 0; timeWord <= 0xFFFF; ++timeWord) {
    const auto packed = static_cast<DosStamp>(
        static_cast<std::uint32_t>(packFields(44, 12, 17, 0, 0, 0)) | timeWord);
    ASSERT_TRUE(agrees(packed)) << std::hex << packed;
  }
}

// Second 59 is stored as 29. Second 60 would halve to 30, which still fits the field, so it has to
// be refused before packing. 2108 would need year field 128, one more than seven bits hold. The
// result -1 cannot be mistaken for a date, because its month field is 15.
TEST(JoinDosStamp, CoversTheFormatsWholeRangeAndNoMore) {
  EXPECT_EQ(joinDosStamp({2107, 12, 31, 23, 59, 59}), packFields(127, 12, 31, 23, 59, 29));
  EXPECT_EQ(joinDosStamp({2100, 1, 1, 0, 0, 0}), packFields(120, 1, 1, 0, 0, 0));
  EXPECT_EQ(joinDosStamp({1980, 1, 1, 0, 0, 1}), packFields(0, 1, 1, 0, 0, 0));
  EXPECT_EQ(joinDosStamp({2024, 12, 17, 14, 30, 58, 999}), 0x599173DD) << "the millisecond ignored";
  EXPECT_EQ(joinDosStamp({1979, 12, 31, 23, 59, 58}), -1);
  EXPECT_EQ(joinDosStamp({2108, 1, 1, 0, 0, 0}), -1);
  EXPECT_EQ(joinDosStamp({2023, 2, 29, 0, 0, 0}), -1);
  EXPECT_EQ(joinDosStamp({2024, 1, 1, 24, 0, 0}), -1);
  EXPECT_EQ(joinDosStamp({2024, 1, 1, 0, 60, 0}), -1);
  EXPECT_EQ(joinDosStamp({2024, 1, 1, 0, 0, 60}), -1);
}

}  // namespace
}  // namespace quillon
