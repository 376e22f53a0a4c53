// LocaleFormats: the date and time conventions of the user's locale, read once at start-up into
// the one process-wide record localeFormats, on which the date-time text rests.
//
// The items come from a LocaleSource (the platform's locale data turned into the meanings below);
// an item the source cannot give takes its default. Texts are UTF-8 and every limit counts whole
// characters. For example, a source that gives nothing at all leaves the defaults: the short date
// "m/d/yy", "/" and ":", a 12-hour clock "h:mm:ss AMPM" with the markers "am" and "pm", and the
// built-in German month and day names.
#pragma once

#include <array>
#include <functional>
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

// The items a locale source gives, each with the meaning the date-time text reads into it.
enum class LocaleItem {
  shortDatePattern,  // the short date in the pattern language of formatStamp
  dateSeparator,     // one character
  timeSeparator,     // one character
  amMark,            // designator of times before noon, may be empty
  pmMark,            // designator of times after noon, may be empty
  hourLeadingZero,   // a whole number: not 0 writes the hour with two digits
  clockKind,         // a whole number: 0 is a 12-hour clock, anything else a 24-hour one
  markerInFront,     // a whole number: not 0 puts the marker in front of the time
  monthAbbrev,       // index 0-11, January first
  monthName,         // index 0-11, January first
  dayAbbrev,         // index 0-6, Monday first, as locales count their days
  dayName,           // index 0-6, Monday first
};

// One item of the locale, or nullopt when it cannot be read. index only counts for the names.
using LocaleSource = std::function<std::optional<std::string>(LocaleItem item, int index)>;

// Fills all of localeFormats from the source. It cannot fail:
// - an unreadable text item, or one longer than 255 characters, takes its default; an empty one
//   stays empty;
// - a separator must be exactly one character, else the default applies;
// - a clock item that is not a whole number counts as 0 (and an unreadable one is "0");
// - an unreadable or empty name takes the built-in German name.
void readLocaleFormats(const LocaleSource& source);

// After a change of the system settings: reads the separators, the short date pattern, the
// markers and the time pattern again; the month and day names keep their values.
void rereadLocaleFormats(const LocaleSource& source);

// The time pattern the clock items give: the hour with or without leading zero, ":mm:ss", and on
// a 12-hour clock the marker "AMPM " in front or " AMPM" behind.
std::string timePatternOf(bool hourLeadingZero, bool twelveHourClock, bool markerInFront);

}  // namespace quillon
