#include "stamp/stamp.h"

#include <cmath>
#include <cstdint>

#include "stamp/errors.h"

namespace quillon {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers count 0001-01-01 as day 1; a Stamp counts 1899-12-30 as day 0.
constexpr std::int64_t kDayNumberOfStampZero = 693'594;
// 1970-01-01, the epoch of the civil-date conversion below, as a day number.
constexpr std::int64_t kDayNumberOfUnixEpoch = 719'163;
// 9999-12-31 as a day number: 9999 * 365 + 2424 leap days.
constexpr std::int64_t kLastDayNumber = 3'652'059;
// Far beyond the valid range but small enough that day * kMsPerDay stays exact in an int64.
constexpr double kSplitLimit = 1e7;

static_assert(kLastDayNumber == 9999 * 365 + 9999 / 4 - 9999 / 100 + 9999 / 400,
              "9999-12-31 is the last day of the valid range");
static_assert(kDayNumberOfUnixEpoch - kDayNumberOfStampZero == 25'569, "1970-01-01 is Stamp 25569");

constexpr std::uint16_t kMonthLengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

struct DaySplit {
  std::int64_t dayNumber;  // 0001-01-01 is day 1
  std::int64_t msOfDay;    // [0, 86399999]
};

// Rounds to the millisecond, a half going to the even neighbour, then splits into the day and
// the time of day. Below zero the day is taken toward zero and the time of day is |fraction|.
// Values far outside the range (NaN too) are pinned outside it, where no date is decoded.
DaySplit splitStamp(Stamp value) noexcept {
  if (!(value >= -kSplitLimit))
    value = -kSplitLimit;
  if (value > kSplitLimit)
    value = kSplitLimit;
  const std::int64_t ms = std::llrint(value * static_cast<double>(kMsPerDay));
  if (ms >= 0)
    return {ms / kMsPerDay + kDayNumberOfStampZero, ms % kMsPerDay};
  return {kDayNumberOfStampZero - (-ms) / kMsPerDay, (-ms) % kMsPerDay};
}

}  // namespace

bool tryStampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                      Stamp& value) noexcept {
  // Month first, so that the table is only read for months 1 to 12.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
    return false;
  const auto& lengths = kMonthLengths[hasLeapDay(year) ? 1 : 0];
  if (day > lengths[month - 1])
    return false;
  std::int64_t days = 0;
  for (int m = 0; m < month - 1; ++m)
    days += lengths[m];
  const std::int64_t y = year - 1;                    // [0, 9998]
  days += y * 365 + y / 4 - y / 100 + y / 400 + day;  // the day number, [1, 3652059]
  value = static_cast<Stamp>(days - kDayNumberOfStampZero);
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
  if (!tryStampFromClock(hour, minute, second, millisecond, value)) {
    throw EConvertError(kInvalidTimeMessage);
  }
  return value;
}

StampDate dateOfStamp(Stamp value) noexcept {
  const std::int64_t dayNumber = splitStamp(value).dayNumber;
  if (dayNumber <= 0 || dayNumber > kLastDayNumber)
    return {};

  // The civil date of a count of days, by 400-year eras that start on 1 March so that the leap
  // day ends each year (H. Hinnant, "chrono-Compatible Low-Level Date Algorithms").
  const std::int64_t z = dayNumber - kDayNumberOfUnixEpoch + 719'468;  // days since 0000-03-01
  const std::int64_t era = z / 146'097;                                // [0, 25], z > 0 here
  const std::int64_t doe = z - era * 146'097;                          // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                   // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                       // [0, 11], March first
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;             // [1, 31]
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;              // [1, 12]
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);  // [1, 9999]
  return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
          static_cast<std::uint16_t>(day)};
}

StampClock clockOfStamp(Stamp value) noexcept {
  const std::int64_t ms = splitStamp(value).msOfDay;  // [0, 86399999]
  return {static_cast<std::uint16_t>(ms / 3'600'000), static_cast<std::uint16_t>(ms / 60'000 % 60),
          static_cast<std::uint16_t>(ms % 60'000 / 1'000), static_cast<std::uint16_t>(ms % 1'000)};
}

int weekdayOfStamp(Stamp value) noexcept {
  const std::int64_t dayNumber = splitStamp(value).dayNumber;
  // Day 1, 0001-01-01, was a Monday (2). Taken modulo 7 from below too, for values before it.
  return static_cast<int>((dayNumber % 7 + 7) % 7) + 1;
}

}  // namespace quillon
