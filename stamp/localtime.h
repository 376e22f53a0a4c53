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

#include "stamp/civiltime.h"

namespace quillon {

// The local time at an instant (seconds since 1970-01-01 UTC), to the second: the millisecond is
// 0. Empty when the system cannot convert it or the year lies outside 1-9999.
std::optional<CivilTime> localTimeAt(std::int64_t instant) noexcept;

// The instant at which the local clock shows `local` (a valid date and time; the millisecond is
// not looked at), resolved as above. Empty when no instant near it can be converted.
std::optional<std::int64_t> instantOfLocalTime(const CivilTime& local,
                                               std::optional<std::int64_t> current) noexcept;

// The year of the local clock now (the time-zone rules in force now); 1970 when the system cannot
// tell.
int localClockYear();

}  // namespace quillon
