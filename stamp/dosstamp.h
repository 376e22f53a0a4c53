// DosStamp: a packed MS-DOS date and time of local time, in 32 bits.
//
//   bits 31-25 year - 1980 (0-127)   bits 24-21 month (1-12)   bits 20-16 day (1-31)
//   bits 15-11 hour (0-23)           bits 10-5 minute (0-59)   bits 4-0 second / 2 (0-29)
//
// The date word is the high half, the time word the low half. From 2044 on bit 31 is set and the
// signed value is negative, so a DosStamp is never compared with zero for its meaning. Two values
// that are no date have a meaning of their own: -1, "not read" (only from readLastWrite), and 0,
// "year outside what can be written" (only from packDosStamp).
//
// Example: 2024-12-17 14:30:58 packs to date word (44 << 9 | 12 << 5 | 17) = 0x5991 and time word
// (14 << 11 | 30 << 5 | 29) = 0x73DD, so 0x599173DD.
#pragma once

#include <cstdint>

#include "stamp/stamp.h"

namespace quillon {

using DosStamp = std::int32_t;

inline constexpr DosStamp kDosStampNotRead = -1;
inline constexpr DosStamp kDosStampOutOfRange = 0;

// Raises EConvertError: with the date message when the date fields are invalid (tested first),
// else with the time message when the time fields are.
Stamp unpackDosStamp(DosStamp packed);

// 0 for a year outside 1980-2099 (not 2107: later years are not written). The millisecond is
// dropped and an odd second loses its lowest bit. Never raises.
DosStamp packDosStamp(Stamp value) noexcept;

// The whole range of the format, 1980-2107, for file times (unlike packDosStamp, which stops at
// 2099), with the date and time as fields: the second already doubled, the millisecond 0 and
// ignored. joinDosStamp gives -1 for a year outside 1980-2107 or any other invalid field; an odd
// second loses its lowest bit. splitDosStamp gives false for a value that is no valid date and
// time (0 and -1 among them) and leaves fields alone.
DosStamp joinDosStamp(const CivilTime& fields) noexcept;
bool splitDosStamp(DosStamp packed, CivilTime& fields) noexcept;

}  // namespace quillon
