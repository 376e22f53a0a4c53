// Local time of the file system's instants, by the time-zone rules in force at each instant (the
// rules of TZ, as `ls -l` and `stat` show them), and back.
//
// Going back is not one-to-one. When clocks go back, an hour of local times happens twice; when
// they go forward, an hour never happens. instantOfLocalTime resolves both so that a time that was
// read and is written back unchanged lands on the instant it came from:
//   - a repeated local time gives the one of its two instants whose 2-second slot holds `current`
//     (the instant the file has now), and the earlier one when neither does;
//   - a skipped local time is taken with the UTC offset in force just before the skip, so it lands
//     as far after the change as it lies after the skipped hour's start. In Europe/Berlin on
//     2024-03-31, 02:30 (which never happened) gives 01:30 UTC, which is 03:30 CEST;
//   - a leap second (23:59:60, in zones that count them) is never the result: the midnight after
//     it is the second after it.
#pragma once

#include <cstdint>
#include <optional>

namespace quillon {

// A local calendar date and clock time to the second.
struct CivilTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59 (60 only from zones that count leap seconds)
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The local time at an instant (seconds since 1970-01-01 UTC). Empty when the system cannot
// convert it (years beyond what it or the calendar can hold).
std::optional<CivilTime> localTimeAt(std::int64_t instant) noexcept;

// The instant at which the local clock shows `local` (a valid date and time), resolved as above.
// Empty when no instant near it can be converted.
std::optional<std::int64_t> instantOfLocalTime(const CivilTime& local,
                                               std::optional<std::int64_t> current) noexcept;

// The year of the local clock now (the time-zone rules in force now); 1970 when the system cannot
// tell.
int localClockYear();

}  // namespace quillon
