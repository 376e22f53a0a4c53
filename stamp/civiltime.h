// CivilTime: a calendar date and a clock time, field by field, with no time zone of its own.
//
// The one shape in which a date and time travels between the calendar of a Stamp (stamp.h), the
// packed MS-DOS form (dosstamp.h) and the local clock of the file system's instants
// (localtime.h). The year counts from 1 in the Gregorian calendar extended backward; a year of 0
// with month and day 0 is no date at all. Each producer says which fields it fills: the calendar
// all of them (dateOfStamp the date alone, clockOfStamp the time of day alone), the packed form
// and the local clock all but the millisecond, which they leave 0.
//
// Example: 2024-12-17 14:30:58.250 is {2024, 12, 17, 14, 30, 58, 250}; as a Stamp it is
// 45643.6048408565, and packed (the millisecond dropped) 0x599173DD.
#pragma once

#include <cstdint>

namespace quillon {

struct CivilTime {
  std::uint16_t year = 0;         // 1-9999; 0 for no date
  std::uint16_t month = 0;        // 1-12
  std::uint16_t day = 0;          // 1 to the month's length
  std::uint16_t hour = 0;         // 0-23
  std::uint16_t minute = 0;       // 0-59
  std::uint16_t second = 0;       // 0-59; 60 only where the local clock counts a leap second
  std::uint16_t millisecond = 0;  // 0-999
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

}  // namespace quillon
