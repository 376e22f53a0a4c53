#include "stamp/dosstamp.h"

#include <bit>
#include <cstdint>

namespace quillon {

Stamp unpackDosStamp(DosStamp packed) {
  const auto bits = std::bit_cast<std::uint32_t>(packed);
  const auto dateWord = static_cast<std::uint16_t>(bits >> 16);
  const auto timeWord = static_cast<std::uint16_t>(bits & 0xFFFF);
  // The date is decoded first, so a value that is no date at all (-1, 0) fails as a date.
  const Stamp date = stampFromDate(static_cast<std::uint16_t>((dateWord >> 9) + 1980),
                                   static_cast<std::uint16_t>((dateWord >> 5) & 15),
                                   static_cast<std::uint16_t>(dateWord & 31));
  const Stamp time = stampFromClock(static_cast<std::uint16_t>(timeWord >> 11),
                                    static_cast<std::uint16_t>((timeWord >> 5) & 63),
                                    static_cast<std::uint16_t>((timeWord & 31) * 2), 0);
  return date + time;
}

DosStamp packDosStamp(Stamp value) noexcept {
  StampDate date;
  StampClock clock;
  dateAndClockOfStamp(value, date, clock);
  if (date.year < 1980 || date.year > 2099)
    return kDosStampOutOfRange;
  const std::uint32_t timeWord = std::uint32_t{clock.second} >> 1 |
                                 std::uint32_t{clock.minute} << 5 | std::uint32_t{clock.hour} << 11;
  const std::uint32_t dateWord =
      std::uint32_t{date.day} | std::uint32_t{date.month} << 5 | (date.year - 1980u) << 9;
  return std::bit_cast<DosStamp>(dateWord << 16 | timeWord);
}

DosStamp joinDosStamp(const DosDateTime& fields) noexcept {
  Stamp ignored = 0;
  if (fields.year < 1980 || fields.year > 2107 ||
      !tryStampFromDate(fields.year, fields.month, fields.day, ignored) || fields.hour > 23 ||
      fields.minute > 59 || fields.second > 59) {
    return kDosStampNotRead;
  }
  const std::uint32_t timeWord = (fields.second >> 1) | (fields.minute << 5) | (fields.hour << 11);
  const std::uint32_t dateWord = fields.day | (fields.month << 5) | ((fields.year - 1980u) << 9);
  return std::bit_cast<DosStamp>(dateWord << 16 | timeWord);
}

bool splitDosStamp(DosStamp packed, DosDateTime& fields) noexcept {
  const auto bits = std::bit_cast<std::uint32_t>(packed);
  const DosDateTime split{static_cast<std::uint16_t>((bits >> 25) + 1980),
                          static_cast<std::uint16_t>((bits >> 21) & 15),
                          static_cast<std::uint16_t>((bits >> 16) & 31),
                          static_cast<std::uint16_t>((bits >> 11) & 31),
                          static_cast<std::uint16_t>((bits >> 5) & 63),
                          static_cast<std::uint16_t>((bits & 31) * 2)};
  Stamp ignored = 0;
  if (!tryStampFromDate(split.year, split.month, split.day, ignored) || split.hour > 23 ||
      split.minute > 59 || split.second > 58) {
    return false;
  }
  fields = split;
  return true;
}

}  // namespace quillon
