// The locale source over a QLocale: Qt's locale data turned into the typed items that
// readLocaleFormats reads, each with its meaning there.
//
// - The short date is Qt's short date format in the pattern language of formatStamp, with a
//   two-digit year widened to four digits (else 1989 would be read back as 2089). Its separator is
//   the character between the first two fields, blanks apart; where only blanks stand between
//   two fields, the separator takes their place, since the parser needs it between the numbers.
// - The time separator is the character between hour and minute in Qt's short time format; the
//   three clock settings come from the same format: "HH"/"hh" is a leading zero, an AM/PM field
//   a 12-hour clock, one before the hour a marker in front.
// - The C/POSIX locale takes POSIX's numeric conventions instead: "m/d/yyyy" with "/", and a
//   24-hour clock "hh:mm:ss" with ":".
// - Bidirectional formatting marks (U+200E, U+200F, U+061C, U+202A-U+202E, U+2066-U+2069) are
//   removed from every item: they are invisible, cannot be typed back, and would sit between the
//   numbers where the parser expects the separator.
// - A separator that is not one punctuation or symbol character is reported unreadable, so that
//   the default ("/" or ":") applies and the text stays readable.
// Example: ar_EG's "d\u200F/M\u200F/yyyy" gives "d/m/yyyy" with "/"; de_DE's "dd.MM.yy" gives
// "dd/mm/yyyy" with "."; ko_KR's "yy. M. d." gives "yyyy/ m/ d/" with ".".
#pragma once

#include <QLocale>

#include "stamp/localeformats.h"

namespace quillon {

// Reads Qt's short date and time formats once each, and the markers and names.
LocaleItems localeItemsOf(const QLocale& locale);

}  // namespace quillon
