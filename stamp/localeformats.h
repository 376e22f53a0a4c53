// LocaleFormats: the date and time conventions of the user's locale, read once at start-up into
// the one process-wide record localeFormats, on which the date-time text rests.
//
// The items come from the platform's locale data as LocaleItems (below); an item the platform
// cannot give takes its default. Texts are UTF-8 and every limit counts whole characters. For
// example, items that are all unreadable leave the defaults: the short date "m/d/yy", "/" and
// ":", a 12-hour clock "h:mm:ss AMPM" with the markers "am" and "pm", and the built-in German
// month and day names.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace quillon {

struct LocaleFormats {
  // One character each: written for "/" and ":" in a pattern, and the one character the parser
  // accepts between the numbers of a date or of a time.
  std::string dateSep = "/";
  std::string timeSep = ":";
  std::string dateShortPattern = "m/d/yy";
  std::string timeLongPattern = "h:mm:ss AMPM";
  // Either may be empty.
  std::string amMark = "am";
  std::string pmMark = "pm";
  // January first.
  std::array<std::string, 12> monthAbbrevs = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                              "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  std::array<std::string, 12> monthNames = {"Januar",    "Februar", "März",     "April",
                                            "Mai",       "Juni",    "Juli",     "August",
                                            "September", "Oktober", "November", "Dezember"};
  // Sunday first.
  std::array<std::string, 7> dayAbbrevs = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  std::array<std::string, 7> dayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                         "Donnerstag", "Freitag", "Samstag"};
};

// Written by readLocaleFormats and rereadLocaleFormats only; read by the date-time text.
extern LocaleFormats localeFormats;

// What the platform read of the user's locale, each item with the meaning the date-time text
// reads into it; nullopt where it could not be read.
struct LocaleItems {
  std::optional<std::string> shortDatePattern;  // in the pattern language of formatStamp
  std::optional<std::string> dateSeparator;     // one character
  std::optional<std::string> timeSeparator;     // one character
  std::optional<std::string> amMark;            // designator of times before noon, may be empty
  std::optional<std::string> pmMark;            // designator of times after noon, may be empty
  std::optional<int> hourLeadingZero;           // not 0 writes the hour with two digits
  std::optional<int> clockKind;                 // 0 is a 12-hour clock, anything else 24-hour
  std::optional<int> markerInFront;             // not 0 puts the marker in front of the time
  std::array<std::optional<std::string>, 12> monthAbbrevs, monthNames;  // January first
  // Monday first, as locales count their days.
  std::array<std::optional<std::string>, 7> dayAbbrevs, dayNames;
};

// Fills all of localeFormats from the items. It cannot fail:
// - an unreadable text item, or one longer than 255 characters, takes its default; an empty one
//   stays empty;
// - a separator must be exactly one character, else the default applies;
// - an unreadable clock item counts as 0;
// - an unreadable or empty name, or one longer than 255 characters, takes the built-in German
//   name.
void readLocaleFormats(const LocaleItems& items);

// After a change of the system settings: reads the separators, the short date pattern, the
// markers and the time pattern again; the month and day names keep their values.
void rereadLocaleFormats(const LocaleItems& items);

// The time pattern the clock items give: the hour with or without leading zero, ":mm:ss", and on
// a 12-hour clock the marker "AMPM " in front or " AMPM" behind.
std::string timePatternOf(bool hourLeadingZero, bool twelveHourClock, bool markerInFront);

}  // namespace quillon
