#include "stamp/localtime.h"

#include <time.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <ctime>

namespace quillon {
namespace {

constexpr std::int64_t kSecondsPerHour = 3'600;
// No zone's offset from UTC has gone beyond 15 hours; this bounds where the instants of one local
// time can lie.
constexpr std::int64_t kOffsetBoundHours = 26;
// Sampling the offsets once an hour across that window finds every offset in force there:
// zones do not change twice within an hour.
constexpr std::size_t kSamples = 2 * kOffsetBoundHours + 1;

static_assert(sizeof(std::time_t) == 8, "file times beyond 2038 need a 64-bit time_t");

// Whether the file's current time lies in the 2-second slot that begins at the instant: writing
// its own local time back then keeps the file at that instant.
bool holdsCurrent(std::int64_t instant, std::optional<std::int64_t> current) noexcept {
  return current && *current - instant >= 0 && *current - instant < 2;
}

// The local time read as if it were UTC: seconds since 1970-01-01 00:00 of the same calendar.
std::int64_t naiveSeconds(const CivilTime& local) noexcept {
  namespace chr = std::chrono;
  const chr::sys_days day = chr::year{local.year} / chr::month{local.month} / chr::day{local.day};
  return static_cast<std::int64_t>(day.time_since_epoch().count()) * 86'400 +
         local.hour * kSecondsPerHour + local.minute * 60 + local.second;
}

}  // namespace

std::optional<CivilTime> localTimeAt(std::int64_t instant) noexcept {
  const std::time_t t = instant;
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr)
    return std::nullopt;
  // The calendar's years; files are never dated outside them.
  if (tm.tm_year < 1 - 1900 || tm.tm_year > 9'999 - 1900)
    return std::nullopt;
  return CivilTime{static_cast<std::uint16_t>(tm.tm_year + 1900),
                   static_cast<std::uint16_t>(tm.tm_mon + 1),
                   static_cast<std::uint16_t>(tm.tm_mday),
                   static_cast<std::uint16_t>(tm.tm_hour),
                   static_cast<std::uint16_t>(tm.tm_min),
                   static_cast<std::uint16_t>(tm.tm_sec),
                   0};
}

namespace {

// Whether the local clock shows the wanted time at the instant. A leap second (23:59:60) shows no
// time that can be asked for: read as if it were UTC it would be 00:00:00 of the next day, and a
// write of that midnight would land in the leap second, which reads back as no valid time.
bool shows(std::int64_t instant, std::int64_t wanted) noexcept {
  const std::optional<CivilTime> shown = localTimeAt(instant);
  return shown && shown->second < 60 && naiveSeconds(*shown) == wanted;
}

// Samples the offsets once an hour across the whole window. Only for windows that the quick path
// below cannot resolve: one that holds more than one change, or times the system cannot convert.
std::optional<std::int64_t> scanInstantOfLocalTime(std::int64_t wanted,
                                                   std::optional<std::int64_t> current) noexcept {
  // The offsets in force around the wanted time, and the one in force at the last sample that
  // shows an earlier local time (the offset before a skip, should the time lie in one).
  std::array<std::int64_t, kSamples> offsets{};
  std::size_t offsetCount = 0;
  std::optional<std::int64_t> offsetBefore;
  for (std::int64_t k = -kOffsetBoundHours; k <= kOffsetBoundHours; ++k) {
    const std::int64_t sample = wanted + k * kSecondsPerHour;
    const std::optional<CivilTime> shown = localTimeAt(sample);
    if (!shown)
      continue;
    const std::int64_t offset = naiveSeconds(*shown) - sample;
    if (naiveSeconds(*shown) < wanted)
      offsetBefore = offset;
    bool known = false;
    for (std::size_t i = 0; i < offsetCount; ++i)
      known = known || offsets[i] == offset;
    if (!known)
      offsets[offsetCount++] = offset;
  }

  // Every instant that shows the wanted local time, in ascending order.
  std::array<std::int64_t, kSamples> instants{};
  std::size_t instantCount = 0;
  for (std::size_t i = 0; i < offsetCount; ++i) {
    const std::int64_t candidate = wanted - offsets[i];
    if (!shows(candidate, wanted))
      continue;
    std::size_t at = instantCount++;
    for (; at > 0 && instants[at - 1] > candidate; --at)
      instants[at] = instants[at - 1];
    instants[at] = candidate;
  }

  if (instantCount == 0) {
    if (!offsetBefore)
      return std::nullopt;
    return wanted - *offsetBefore;
  }
  for (std::size_t i = 0; i < instantCount; ++i) {
    if (holdsCurrent(instants[i], current))
      return instants[i];
  }
  return instants[0];
}

// The offset from UTC at an instant, as the difference between the local clock and UTC.
std::optional<std::int64_t> offsetAt(std::int64_t instant) noexcept {
  const std::optional<CivilTime> shown = localTimeAt(instant);
  if (!shown)
    return std::nullopt;
  return naiveSeconds(*shown) - instant;
}

}  // namespace

// No zone changes its offset twice within the window (in the time-zone database the closest
// changes lie about a week apart), so the offsets at its two ends are the only ones in force in it.
// Each candidate instant is then checked; a result that one change cannot give sends the
// question to the full scan instead.
std::optional<std::int64_t> instantOfLocalTime(const CivilTime& local,
                                               std::optional<std::int64_t> current) noexcept {
  const std::int64_t wanted = naiveSeconds(local);
  const std::optional<std::int64_t> before = offsetAt(wanted - kOffsetBoundHours * kSecondsPerHour);
  const std::optional<std::int64_t> after = offsetAt(wanted + kOffsetBoundHours * kSecondsPerHour);
  if (!before || !after)
    return scanInstantOfLocalTime(wanted, current);
  const std::int64_t early = wanted - *before;  // shows the wanted time if the change comes later
  if (*before == *after) {
    if (shows(early, wanted))
      return early;
    return scanInstantOfLocalTime(wanted, current);
  }
  const std::int64_t late = wanted - *after;  // shows the wanted time if the change came before
  const bool earlyShows = shows(early, wanted);
  const bool lateShows = shows(late, wanted);
  if (earlyShows != lateShows)
    return earlyShows ? early : late;
  if (earlyShows && *before > *after) {
    // Clocks went back: the wanted time happened twice, early first.
    return holdsCurrent(late, current) && !holdsCurrent(early, current) ? late : early;
  }
  if (!earlyShows && *before < *after) {
    // Clocks went forward over the wanted time: the offset before the change.
    return early;
  }
  return scanInstantOfLocalTime(wanted, current);
}

int localClockYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr)
    return 1970;
  return local.tm_year + 1900;
}

}  // namespace quillon
