// The text of a date-time value, in the conventions held in localeFormats.
//
// stampToText writes a Stamp as the short date and, unless the time is midnight, a blank and the
// time; splitStampText cuts that text at its first blank into the date text (which keeps the
// blank) and the time text; joinStampText puts two texts together with one blank; textToStamp
// (stamp/texttostamp.h) reads a joined text back. With the short date "dd.mm.yyyy", ":" and a
// 24-hour clock "hh:mm:ss":
//   45643.6041666667 -> "17.12.2024 14:30:00" -> {"17.12.2024 ", "14:30:00"}
//                    -> "17.12.2024  14:30:00" -> 45643.6041666667
//   45643.0          -> "17.12.2024"          -> {"", "17.12.2024"} -> " 17.12.2024" -> 45643.0
//
// Texts are UTF-8; every rule that counts characters takes whole characters (stamp/characters.h).
// A blank is character 32 only. Nothing here reads the locale: the formats are read once into
// localeFormats.
#pragma once

#include <string>
#include <string_view>

#include "stamp/stamp.h"

namespace quillon {

// Writes value by the pattern. Tokens (letters in any case; a run is one letter repeated in the
// very same case):
//   y yy: year mod 100, two digits      yyy and longer: the year, at least four digits
//   m mm: month, one or two digits      mmm: monthAbbrevs     mmmm and longer: monthNames
//   d dd: day, one or two digits        ddd: dayAbbrevs       dddd and longer: dayNames
//   h hh: hour   n nn: minute   s ss: second (longer runs as two); m right after an h is a minute
//   AM/PM, A/P: the pattern's own letters before or after the slash; AMPM: amMark or pmMark
//   AAA, AAAA: dayAbbrevs, dayNames
//   "/": dateSep   ":": timeSep   '...' and "...": the text between, an unclosed quote runs on
// An h writes a 12-hour hour when a marker form stands before it, or when the next a/A after it
// (before any further h) begins a marker form. Every other character, other letters included,
// is written as it is. It cannot fail.
std::string formatStamp(std::string_view pattern, Stamp value);
// The same, appended to out.
void appendFormattedStamp(std::string& out, std::string_view pattern, Stamp value);

std::string stampToText(Stamp value);

struct StampText {
  std::string date;  // up to and with the first blank; empty when the text has none
  std::string time;  // the rest, at most 40 characters
  friend bool operator==(const StampText&, const StampText&) = default;
};
StampText splitStampText(std::string_view text);

std::string joinStampText(std::string_view date, std::string_view time);

}  // namespace quillon
