#include "stamp/localeformats.h"

#include <cstddef>

#include "stamp/characters.h"

namespace quillon {

LocaleFormats localeFormats;

namespace {

// A locale text item is read into room for 256 characters with its terminator.
constexpr std::size_t kMaxItemCharacters = 255;

const LocaleFormats kBuiltIn;

// The item, unless it is longer than a locale text item can be.
const std::optional<std::string>& readable(const std::optional<std::string>& item) {
  static const std::optional<std::string> kUnreadable;
  return item && countCharacters(*item) > kMaxItemCharacters ? kUnreadable : item;
}

std::string textItem(const std::optional<std::string>& item, const std::string& fallback) {
  return readable(item).value_or(fallback);
}

// Only exactly one character is taken; an empty separator would write and demand nothing
// between the numbers, so it takes the default like a longer one.
std::string separatorItem(const std::optional<std::string>& item, const std::string& fallback) {
  return item && countCharacters(*item) == 1 ? *item : fallback;
}

std::string nameItem(const std::optional<std::string>& item, const std::string& fallback) {
  const std::optional<std::string>& name = readable(item);
  return name && !name->empty() ? *name : fallback;
}

}  // namespace

std::string timePatternOf(bool hourLeadingZero, bool twelveHourClock, bool markerInFront) {
  std::string pattern;
  if (twelveHourClock && markerInFront)
    pattern += "AMPM ";
  pattern += hourLeadingZero ? "hh" : "h";
  pattern += ":mm:ss";
  if (twelveHourClock && !markerInFront)
    pattern += " AMPM";
  return pattern;
}

void rereadLocaleFormats(const LocaleItems& items) {
  LocaleFormats& f = localeFormats;
  f.dateSep = separatorItem(items.dateSeparator, kBuiltIn.dateSep);
  f.dateShortPattern = textItem(items.shortDatePattern, kBuiltIn.dateShortPattern);
  f.timeSep = separatorItem(items.timeSeparator, kBuiltIn.timeSep);
  f.amMark = textItem(items.amMark, kBuiltIn.amMark);
  f.pmMark = textItem(items.pmMark, kBuiltIn.pmMark);
  // An unreadable clock item counts as 0.
  const bool leadingZero = items.hourLeadingZero.value_or(0) != 0;
  const bool twelveHour = items.clockKind.value_or(0) == 0;
  const bool inFront = items.markerInFront.value_or(0) != 0;
  f.timeLongPattern = timePatternOf(leadingZero, twelveHour, inFront);
}

void readLocaleFormats(const LocaleItems& items) {
  rereadLocaleFormats(items);
  LocaleFormats& f = localeFormats;
  for (std::size_t m = 0; m < 12; ++m) {
    f.monthAbbrevs[m] = nameItem(items.monthAbbrevs[m], kBuiltIn.monthAbbrevs[m]);
    f.monthNames[m] = nameItem(items.monthNames[m], kBuiltIn.monthNames[m]);
  }
  // Our days run from Sunday (0) and the locale's from Monday (0): Sunday is the locale's 6.
  for (std::size_t d = 0; d < 7; ++d) {
    const std::size_t localeDay = (d + 6) % 7;
    f.dayAbbrevs[d] = nameItem(items.dayAbbrevs[localeDay], kBuiltIn.dayAbbrevs[d]);
    f.dayNames[d] = nameItem(items.dayNames[localeDay], kBuiltIn.dayNames[d]);
  }
}

}  // namespace quillon
