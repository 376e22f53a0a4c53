#include "stamp/stamp.h"

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "stamp/errors.h"

namespace quillon {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers count 0001-01-01 as day 1; a Stamp counts 1899-12-30 as day 0.
constexpr std::int64_t kDayNumberOfStampZero = 693'594;
// 1970-01-01, the epoch of the civil-date conversion below, as a day number.
constexpr std::int64_t kDayNumberOfUnixEpoch = 719'163;
// 9999-12-31 as a day number: 9999 * 365 + 2424 leap days.
constexpr std::int64_t kLastDayNumber = 3'652'059;
// Far beyond the valid range but small enough that day * kMsPerDay stays exact in an int64.
constexpr double kSplitLimit = 1e7;
constexpr std::int64_t kSplitLimitMs = 10'000'000 * kMsPerDay;

static_assert(kLastDayNumber == 9999 * 365 + 9999 / 4 - 9999 / 100 + 9999 / 400,
              "9999-12-31 is the last day of the valid range");
// std::chrono's calendar counts days from 1970-01-01, which is Stamp 25569.
constexpr std::int64_t kStampOfUnixEpoch = kDayNumberOfUnixEpoch - kDayNumberOfStampZero;
static_assert(kStampOfUnixEpoch == 25'569, "1970-01-01 is Stamp 25569");

constexpr std::uint8_t kMonthLengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// 1.5 * 2^52: added to a double below 2^51 in magnitude, it leaves no bits below the units, so the
// sum is rounded to a whole number by the rounding mode (to nearest, halves to even). std::llrint
// does the same but is a call into the C library.
constexpr double kRoundingShift = 6'755'399'441'055'744.0;
static_assert(static_cast<double>(kSplitLimitMs) == kSplitLimit * static_cast<double>(kMsPerDay) &&
                  kSplitLimitMs < (std::int64_t{1} << 51),
              "the pinned values are exact and stay below 2^51 milliseconds");

struct DaySplit {
  std::int64_t dayNumber;  // 0001-01-01 is day 1
  std::int64_t msOfDay;    // [0, 86399999]
};

// Rounds to the millisecond, a half going to the even neighbour, then splits into the day and
// the time of day. Below zero the day is taken toward zero and the time of day is |fraction|,
// which is what integer division and remainder give. Values far outside the range (NaN too) are
// pinned outside it, where no date is decoded.
DaySplit splitStamp(Stamp value) noexcept {
  // The integer is pinned, not the double: with a pinned double GCC divides with idiv.
  std::int64_t ms = value > 0 ? kSplitLimitMs : -kSplitLimitMs;
  if (value >= -kSplitLimit && value <= kSplitLimit) {
    const double scaled = value * static_cast<double>(kMsPerDay);
    // In [2^52, 2^53) the low bits of a double are the whole number above 2^52, so the
    // difference of the bit patterns is the rounded value, without a conversion instruction.
    ms = std::bit_cast<std::int64_t>(scaled + kRoundingShift) -
         std::bit_cast<std::int64_t>(kRoundingShift);
  }
  const std::int64_t msOfDay = ms % kMsPerDay;  // (-86400000, 86400000)
  return {ms / kMsPerDay + kDayNumberOfStampZero, msOfDay < 0 ? -msOfDay : msOfDay};
}

// Out of line, so that the encoders' usual path builds no exception frame.
[[noreturn, gnu::cold, gnu::noinline]] void raiseConvertError(const char* message) {
  throw EConvertError(message);
}

// Given field by field, GCC 12 builds a returned StampDate or StampClock from 16-bit stores and
// reads it back whole, which stalls the processor's store forwarding for longer than the whole
// calendar takes. Filled from one integer, the value stays in a register. Fields in [0, 65535].
StampDate makeDate(std::uint32_t year, std::uint32_t month, std::uint32_t day) noexcept {
  static_assert(std::endian::native == std::endian::little && offsetof(StampDate, month) == 2,
                "year and month share the first four bytes, year first");
  const std::uint32_t yearMonth = year | month << 16;
  const auto dayField = static_cast<std::uint16_t>(day);
  static_assert(std::is_trivially_copyable_v<StampDate>);
  StampDate date;
  std::memcpy(static_cast<void*>(&date), &yearMonth, sizeof yearMonth);
  date.day = dayField;
  return date;
}

StampClock makeClock(std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
                     std::uint64_t millisecond) noexcept {
  static_assert(sizeof(StampClock) == sizeof(std::uint64_t) && offsetof(StampClock, minute) == 2 &&
                    offsetof(StampClock, second) == 4 && offsetof(StampClock, millisecond) == 6,
                "four 16-bit fields, hour first");
  const std::uint64_t bits = hour | minute << 16 | second << 32 | millisecond << 48;
  return std::bit_cast<StampClock>(bits);
}

}  // namespace

// The civil calendar is std::chrono's (days since 1970-01-01); only the checks and the shift to
// the Stamp's day 0 are ours.
bool tryStampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                      Stamp& value) noexcept {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
    return false;
  // A table rather than year_month_day::ok(), whose test for February is a branch that random
  // dates mispredict.
  if (day > kMonthLengths[hasLeapDay(year) ? 1 : 0][month - 1])
    return false;
  const chr::year_month_day date{chr::year{year}, chr::month{month}, chr::day{day}};
  const std::int64_t days = chr::sys_days{date}.time_since_epoch().count();
  value = static_cast<Stamp>(days + kStampOfUnixEpoch);
  return true;
}

Stamp stampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  Stamp value = 0;
  if (!tryStampFromDate(year, month, day, value))
    raiseConvertError(kInvalidDateMessage);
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
    raiseConvertError(kInvalidTimeMessage);
  return value;
}

StampDate dateOfStamp(Stamp value) noexcept {
  const std::int64_t dayNumber = splitStamp(value).dayNumber;
  if (dayNumber <= 0 || dayNumber > kLastDayNumber)
    return {};
  const chr::year_month_day date{chr::sys_days{chr::days{dayNumber - kDayNumberOfUnixEpoch}}};
  return makeDate(static_cast<unsigned>(static_cast<int>(date.year())),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

StampClock clockOfStamp(Stamp value) noexcept {
  const auto ms = static_cast<std::uint32_t>(splitStamp(value).msOfDay);  // [0, 86399999]
  return makeClock(ms / 3'600'000, ms / 60'000 % 60, ms % 60'000 / 1'000, ms % 1'000);
}

int weekdayOfStamp(Stamp value) noexcept {
  const std::int64_t dayNumber = splitStamp(value).dayNumber;
  // Day 1, 0001-01-01, was a Monday (2). Taken modulo 7 from below too, for values before it.
  return static_cast<int>((dayNumber % 7 + 7) % 7) + 1;
}

}  // namespace quillon
