#include "stamp/localeformats.h"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <utility>

#include "stamp/characters.h"

namespace quillon {

LocaleFormats localeFormats;

namespace {

// A locale text item is read into room for 256 characters with its terminator.
constexpr std::size_t kMaxItemCharacters = 255;

const LocaleFormats kBuiltIn;

std::optional<std::string> readItem(const LocaleSource& source, LocaleItem item, int index) {
  if (!source)
    return std::nullopt;
  std::optional<std::string> text = source(item, index);
  if (text && countCharacters(*text) > kMaxItemCharacters)
    return std::nullopt;
  return text;
}

std::string textItem(const LocaleSource& source, LocaleItem item, const std::string& fallback) {
  std::optional<std::string> text = readItem(source, item, 0);
  return text ? std::move(*text) : fallback;
}

// Only exactly one character is taken; an empty separator would write and demand nothing
// between the numbers, so it takes the default like a longer one.
std::string separatorItem(const LocaleSource& source, LocaleItem item,
                          const std::string& fallback) {
  std::optional<std::string> text = readItem(source, item, 0);
  return text && countCharacters(*text) == 1 ? std::move(*text) : fallback;
}

// Read as text ("0" when unreadable); a text that is no whole number counts as 0.
int clockItem(const LocaleSource& source, LocaleItem item) {
  const std::string text = textItem(source, item, "0");
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return 0;
  return value;
}

std::string nameItem(const LocaleSource& source, LocaleItem item, int index,
                     const std::string& fallback) {
  std::optional<std::string> text = readItem(source, item, index);
  return text && !text->empty() ? std::move(*text) : fallback;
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

void rereadLocaleFormats(const LocaleSource& source) {
  LocaleFormats& f = localeFormats;
  f.dateSep = separatorItem(source, LocaleItem::dateSeparator, kBuiltIn.dateSep);
  f.dateShortPattern = textItem(source, LocaleItem::shortDatePattern, kBuiltIn.dateShortPattern);
  f.timeSep = separatorItem(source, LocaleItem::timeSeparator, kBuiltIn.timeSep);
  f.amMark = textItem(source, LocaleItem::amMark, kBuiltIn.amMark);
  f.pmMark = textItem(source, LocaleItem::pmMark, kBuiltIn.pmMark);
  const bool leadingZero = clockItem(source, LocaleItem::hourLeadingZero) != 0;
  const bool twelveHour = clockItem(source, LocaleItem::clockKind) == 0;
  const bool inFront = clockItem(source, LocaleItem::markerInFront) != 0;
  f.timeLongPattern = timePatternOf(leadingZero, twelveHour, inFront);
}

void readLocaleFormats(const LocaleSource& source) {
  rereadLocaleFormats(source);
  LocaleFormats& f = localeFormats;
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    f.monthAbbrevs[i] = nameItem(source, LocaleItem::monthAbbrev, m, kBuiltIn.monthAbbrevs[i]);
    f.monthNames[i] = nameItem(source, LocaleItem::monthName, m, kBuiltIn.monthNames[i]);
  }
  // Our days run from Sunday (0) and the locale's from Monday (0): Sunday is the locale's 6.
  for (int d = 0; d < 7; ++d) {
    const auto i = static_cast<std::size_t>(d);
    const int localeDay = (d + 6) % 7;
    f.dayAbbrevs[i] = nameItem(source, LocaleItem::dayAbbrev, localeDay, kBuiltIn.dayAbbrevs[i]);
    f.dayNames[i] = nameItem(source, LocaleItem::dayName, localeDay, kBuiltIn.dayNames[i]);
  }
}

}  // namespace quillon
