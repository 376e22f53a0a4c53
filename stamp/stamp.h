// Stamp: a local date and time as a count of days.
//
// The whole part counts days from 30 December 1899 (day 0); the fraction is the time of day as a
// part of 24 hours, kept to the millisecond. The calendar is the Gregorian one, extended back to
// year 1; the valid range is 0001-01-01 00:00:00.000 to 9999-12-31 23:59:59.999. A Stamp has no
// time zone: it always means local time.
//
// Below zero the whole days are taken toward zero and the time of day is the absolute value of
// the fraction:
//    0.0  -> 1899-12-30 00:00        1.25 -> 1899-12-31 06:00
//   -0.25 -> 1899-12-30 06:00       -1.25 -> 1899-12-29 06:00
//
// The calendar functions allocate nothing and make no system call.
#pragma once

#include <cstdint>

#include "stamp/civiltime.h"

namespace quillon {

using Stamp = double;

// A year divisible by 4 and either not by 100 or by 400.
constexpr bool hasLeapDay(std::uint16_t year) noexcept {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Midnight at the start of the date, a whole number. Valid: years 1-9999, months 1-12, days
// within the month. stampFromDate raises EConvertError otherwise; tryStampFromDate gives false
// and leaves value alone.
Stamp stampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
bool tryStampFromDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                      Stamp& value) noexcept;

// The time of day as a fraction in [0, 1). Valid: hour <= 23, minute <= 59, second <= 59,
// millisecond <= 999. stampFromClock raises EConvertError otherwise.
Stamp stampFromClock(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                     std::uint16_t millisecond);
bool tryStampFromClock(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                       std::uint16_t millisecond, Stamp& value) noexcept;

// The decoders round the value to the nearest millisecond (a half to the even neighbour). The
// date is 0, 0, 0 for a value outside 0001-01-01 to 9999-12-31.
// civilTimeOfStamp gives the date and the time of day from one rounding and split of the value;
// dateOfStamp gives the date alone (the clock fields 0), clockOfStamp the time of day alone (the
// date fields 0).
CivilTime civilTimeOfStamp(Stamp value) noexcept;
CivilTime dateOfStamp(Stamp value) noexcept;
CivilTime clockOfStamp(Stamp value) noexcept;
// 1 = Sunday ... 7 = Saturday.
int weekdayOfStamp(Stamp value) noexcept;

}  // namespace quillon
