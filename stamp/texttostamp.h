// Reading a date-time text back into a Stamp, in the conventions held in localeFormats: the
// inverse of stampToText (stamp/stamptext.h) for the texts the user types.
//
// Only numbers are read: the date's two or three, in the order of the first d, m or y of
// dateShortPattern, each two apart by dateSep; then, unless nothing is left, the hour, minute and
// second apart by timeSep, with a day-half marker (amMark or "AM", pmMark or "PM", in any case)
// in front of the time or behind it. Blanks (character 32 only) may stand around every number.
// With the short date "dd.mm.yyyy", "." and ":":
//   "17.12.2024  14:30:00" -> 45643.6041666667       " 17.12.2024" -> 45643.0
//   "17.12"                -> 17 December of the current year
//   "31.04.2024"           -> EConvertError("'31.04.2024' ist kein gültiges Datum und Zeit")
#pragma once

#include <string_view>

#include "stamp/stamp.h"

namespace quillon {

// Raises EConvertError("'<text>' ist kein gültiges Datum und Zeit") for a text it does not
// accept. A year of two digits or fewer is taken in the century of currentYear().
Stamp textToStamp(std::string_view text);

// Where textToStamp takes the current year from when it needs it (localClockYear); tests fix it.
extern int (*currentYear)();

}  // namespace quillon
