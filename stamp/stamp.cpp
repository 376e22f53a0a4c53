#include "stamp/stamp.h"

#include <cmath>
#include <cstdint>

#include "stamp/errors.h"

namespace quillon {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers count 0001-01-01 as day 1; a Stamp counts 1899-12-30 as day 0.
constexpr std::int64_t kDayNumberOfStampZero = 693'594;
// 9999-12-31 as a day number: 9999 * 365 + 2424 leap days.
constexpr std::int64_t kLastDayNumber = 3'652'059;
// Far beyond the valid range but small enough that day * kMsPerDay stays exact in an int64.
constexpr double kSplitLimit = 1e7;
constexpr std::int64_t kSplitLimitMs = 10'000'000 * kMsPerDay;

static_assert(kLastDayNumber == 9999 * 365 + 9999 / 4 - 9999 / 100 + 9999 / 400,
              "9999-12-31 is the last day of the valid range");

// The lengths in a common year; 29 February is the one day that depends on the year.
constexpr std::uint8_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The civil conversions count in a computational calendar whose years begin on 1 March, so that
// the leap day is the last day of its year, and whose day 0 is 0000-03-01 (proleptic Gregorian).
// The steps are Neri and Schneider's ("Euclidean affine functions and applications to calendar
// algorithms", 2021), as in the standard library's std::chrono, the calendar benchmark's peer:
// unsigned 32-bit arithmetic with divisions by constants, which the valid range fits as it is.
constexpr std::uint32_t kDaysPer400Years = 146'097;  // 400 * 365 + 97 leap days
// Day number 0 (0000-12-31) and Stamp 0 (1899-12-30) counted from 0000-03-01.
constexpr std::uint32_t kDaysOfDayNumberZero = 305;
constexpr auto kDaysOfStampZero =
    static_cast<std::uint32_t>(kDayNumberOfStampZero) + kDaysOfDayNumberZero;
constexpr std::uint32_t kMarchBasedDayOfJanuary1 = 306;  // 1 January is day 306 of its March year

static_assert(4 * (kLastDayNumber + kDaysOfDayNumberZero) + 3 < (std::int64_t{1} << 32),
              "the scaled day counts of the valid range fit in 32 bits");

// Days from 0000-03-01 of a valid date: year [1, 9999], month [1, 12], day [1, 31].
constexpr std::uint32_t daysFromCivil(std::uint32_t year, std::uint32_t month,
                                      std::uint32_t day) noexcept {
  const std::uint32_t inJanOrFeb = month < 3 ? 1 : 0;
  const std::uint32_t yearOfMarch = year - inJanOrFeb;                 // [0, 9999]
  const std::uint32_t monthOfMarch = inJanOrFeb ? month + 12 : month;  // [3, 14]
  const std::uint32_t century = yearOfMarch / 100;                     // [0, 99]
  // 365.25 days a year, less the leap days that the century years other than every fourth skip.
  const std::uint32_t daysOfYears =
      1'461 * yearOfMarch / 4 - century + century / 4;  // [0, 3652059]
  // The days before the month, counted from March: 31, 30, 31, 30, 31, 31, ... as a line.
  const std::uint32_t daysOfMonths = (979 * monthOfMarch - 2'919) / 32;  // [0, 337]
  return daysOfYears + daysOfMonths + day - 1;
}

// The date of a day counted from 0000-03-01, for days [306, 3652364] (0001-01-01 to 9999-12-31);
// the clock fields are left 0.
constexpr CivilTime civilFromDays(std::uint32_t days) noexcept {
  // Centuries, then years within the century, then months within the year, each by one
  // Euclidean affine function whose quotient and remainder are both used.
  const std::uint32_t scaledDays = 4 * days + 3;
  const std::uint32_t century = scaledDays / kDaysPer400Years;           // [0, 99]
  const std::uint32_t dayOfCentury = scaledDays % kDaysPer400Years / 4;  // [0, 36524]
  const std::uint64_t scaledYears = std::uint64_t{2'939'745} * (4 * dayOfCentury + 3);
  const auto yearOfCentury = static_cast<std::uint32_t>(scaledYears >> 32);  // [0, 99]
  const std::uint32_t dayOfYear =
      static_cast<std::uint32_t>(scaledYears) / 2'939'745 / 4;  // [0, 365], 0 = 1 March
  const std::uint32_t scaledMonths = 2'141 * dayOfYear + 197'913;
  const std::uint32_t monthOfMarch = scaledMonths >> 16;             // [3, 14]
  const std::uint32_t dayOfMonth = (scaledMonths & 0xFFFF) / 2'141;  // [0, 30]
  const std::uint32_t inJanOrFeb = dayOfYear >= kMarchBasedDayOfJanuary1 ? 1 : 0;
  CivilTime date;
  date.year = static_cast<std::uint16_t>(100 * century + yearOfCentury + inJanOrFeb);  // [1, 9999]
  date.month = static_cast<std::uint16_t>(inJanOrFeb ? monthOfMarch - 12 : monthOfMarch);
  date.day = static_cast<std::uint16_t>(dayOfMonth + 1);
  return date;
}

static_assert(daysFromCivil(1, 1, 1) == kDaysOfDayNumberZero + 1, "0001-01-01 is day number 1");
static_assert(daysFromCivil(1899, 12, 30) == kDaysOfStampZero, "1899-12-30 is Stamp 0");
static_assert(daysFromCivil(9999, 12, 31) == kLastDayNumber + kDaysOfDayNumberZero,
              "9999-12-31 is the last day number");
static_assert(civilFromDays(kDaysOfDayNumberZero + 1).year == 1 &&
                  civilFromDays(daysFromCivil(2000, 2, 29)).day == 29 &&
                  civilFromDays(daysFromCivil(2000, 3, 1)).month == 3 &&
                  civilFromDays(daysFromCivil(1900, 3, 1) - 1).day == 28 &&
                  civilFromDays(kLastDayNumber + kDaysOfDayNumberZero).month == 12,
              "the conversions invert each other at the edges and around a leap day");

static_assert(static_cast<double>(kSplitLimitMs) == kSplitLimit * static_cast<double>(kMsPerDay),
              "the pinned values are exact");

struct DaySplit {
  std::int64_t dayNumber;  // 0001-01-01 is day 1
  std::int64_t msOfDay;    // [0, 86399999]
};

// Rounds to the millisecond, a half going to the even neighbour (the default rounding mode), then
// splits into the day and the time of day. Below zero the day is taken toward zero and the time
// of day is |fraction|, which is what integer division and remainder give. Values far outside the
// range (NaN too) are pinned outside it, where no date is decoded.
DaySplit splitStamp(Stamp value) noexcept {
  std::int64_t ms = value > 0 ? kSplitLimitMs : -kSplitLimitMs;
  if (value >= -kSplitLimit && value <= kSplitLimit)
    ms = std::llrint(value * static_cast<double>(kMsPerDay));
  const std::int64_t msOfDay = ms % kMsPerDay;  // (-86400000, 86400000)
  return {ms / kMsPerDay + kDayNumberOfStampZero, msOfDay < 0 ? -msOfDay : msOfDay};
}

CivilTime dateOfDayNumber(std::int64_t dayNumber) noexcept {
  if (dayNumber <= 0 || dayNumber > kLastDayNumber)
    return {};
  return civilFromDays(static_cast<std::uint32_t>(dayNumber) + kDaysOfDayNumberZero);
}

void setClockOfMs(std::int64_t msOfDay, CivilTime& time) noexcept {
  const auto ms = static_cast<std::uint32_t>(msOfDay);  // [0, 86399999]
  time.hour = static_cast<std::uint16_t>(ms / 3'600'000);
  time.minute = static_cast<std::uint16_t>(ms / 60'000 % 60);
  time.second = static_cast<std::uint16_t>(ms / 1'000 % 60);
  time.millisecond = static_cast<std::uint16_t>(ms % 1'000);
}

}  // namespace

bool tryStampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                      Stamp& value) noexcept {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
    return false;
  const bool leapDay = month == 2 && day == 29 && hasLeapDay(year);
  if (day > kMonthLengths[month - 1] && !leapDay)
    return false;
  const std::uint32_t days = daysFromCivil(year, month, day);
  // Before 1899-12-30 the difference wraps and reads back negative as a signed number.
  value = static_cast<Stamp>(static_cast<std::int32_t>(days - kDaysOfStampZero));
  return true;
}

Stamp stampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  Stamp value = 0;
  if (!tryStampFromDate(year, month, day, value))
    throw EConvertError(kInvalidDateMessage);
  return value;
}

bool tryStampFromClock(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                       std::uint16_t millisecond, Stamp& value) noexcept {
  if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
    return false;
  const std::int64_t ms = hour * 3'600'000LL + minute * 60'000LL + second * 1'000LL + millisecond;
  value = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return true;
}

Stamp stampFromClock(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                     std::uint16_t millisecond) {
  Stamp value = 0;
  if (!tryStampFromClock(hour, minute, second, millisecond, value))
    throw EConvertError(kInvalidTimeMessage);
  return value;
}

CivilTime civilTimeOfStamp(Stamp value) noexcept {
  const DaySplit split = splitStamp(value);
  CivilTime time = dateOfDayNumber(split.dayNumber);
  setClockOfMs(split.msOfDay, time);
  return time;
}

CivilTime dateOfStamp(Stamp value) noexcept {
  // A fraction below 0.99999 of a day (0.86 seconds short of the next) stays within its day when
  // rounded to the millisecond, so the date is the whole part; only the rest needs the split.
  if (value > -kSplitLimit && value < kSplitLimit) {
    const auto whole = static_cast<std::int64_t>(value);  // toward zero
    const double fraction = value - static_cast<double>(whole);
    if (fraction < 0.99999 && fraction > -0.99999)
      return dateOfDayNumber(whole + kDayNumberOfStampZero);
  }
  return dateOfDayNumber(splitStamp(value).dayNumber);
}

CivilTime clockOfStamp(Stamp value) noexcept {
  CivilTime time;
  setClockOfMs(splitStamp(value).msOfDay, time);
  return time;
}

int weekdayOfStamp(Stamp value) noexcept {
  const std::int64_t dayNumber = splitStamp(value).dayNumber;
  // Day 1, 0001-01-01, was a Monday (2). Taken modulo 7 from below too, for values before it.
  return static_cast<int>((dayNumber % 7 + 7) % 7) + 1;
}

}  // namespace quillon
