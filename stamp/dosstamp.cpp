/*
 * Converts between packed DOS values and either a Stamp or separate calendar fields. Both
 * directions meet in one pair of unchecked shift-and-mask helpers, so each public function does
 * its own range checks: before packing, after unpacking. The Stamp pair raises or returns 0 on bad
 * input, the field pair reports it by -1 or false.
 */
#include "stamp/dosstamp.h"

#include <bit>
#include <cstdint>

namespace quillon {
namespace {

// The format's bit layout, in one place for both directions. Fields are taken as they stand:
// the callers check them.
constexpr DosStamp packFields(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                              std::uint32_t hour, std::uint32_t minute,
                              std::uint32_t second) noexcept {
  const std::uint32_t timeWord = second >> 1 | minute << 5 | hour << 11;
  const std::uint32_t dateWord = day | month << 5 | (year - 1980u) << 9;
  return std::bit_cast<DosStamp>(dateWord << 16 | timeWord);
}

// Masks alone do not make fields valid: month can come out as 0 or 13-15, and second bits 30 and
// 31 give 60 and 62.
constexpr CivilTime unpackFields(DosStamp packed) noexcept {
  const auto bits = std::bit_cast<std::uint32_t>(packed);
  return {static_cast<std::uint16_t>((bits >> 25) + 1980),
          static_cast<std::uint16_t>((bits >> 21) & 15),
          static_cast<std::uint16_t>((bits >> 16) & 31),
          static_cast<std::uint16_t>((bits >> 11) & 31),
          static_cast<std::uint16_t>((bits >> 5) & 63),
          static_cast<std::uint16_t>((bits & 31) * 2),
          0};
}

}  // namespace

Stamp unpackDosStamp(DosStamp packed) {
  const CivilTime f = unpackFields(packed);
  // The date is decoded first, so a value that is no date at all (-1, 0) fails as a date.
  const Stamp date = stampFromDate(f.year, f.month, f.day);
  const Stamp time = stampFromClock(f.hour, f.minute, f.second, 0);
  return date + time;
}

DosStamp packDosStamp(Stamp value) noexcept {
  // Rounds to the millisecond first, so a value within half a millisecond of New Year 1980 already
  // passes the year check.
  const CivilTime t = civilTimeOfStamp(value);
  if (t.year < 1980 || t.year > 2099)
    return kDosStampOutOfRange;
  return packFields(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

DosStamp joinDosStamp(const CivilTime& fields) noexcept {
  Stamp ignored = 0;
  // The year bound protects the unsigned subtraction in packFields: 1979 would wrap to year bits
  // 127 and read back as 2107.
  if (fields.year < 1980 || fields.year > 2107 ||
      !tryStampFromDate(fields.year, fields.month, fields.day, ignored) || fields.hour > 23 ||
      fields.minute > 59 || fields.second > 59) {
    return kDosStampNotRead;
  }
  return packFields(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                    fields.second);
}

bool splitDosStamp(DosStamp packed, CivilTime& fields) noexcept {
  const CivilTime split = unpackFields(packed);
  Stamp ignored = 0;
  // No year check is needed, since seven bits span just 1980-2107.
  if (!tryStampFromDate(split.year, split.month, split.day, ignored) || split.hour > 23 ||
      split.minute > 59 || split.second > 58) {
    return false;
  }
  fields = split;
  return true;
}

}  // namespace quillon
