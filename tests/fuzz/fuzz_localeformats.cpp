// The locale items themselves, of any bytes and lengths, through readLocaleFormats: the record it
// fills keeps its limits, every value's text is shown and read without a crash, and wherever the
// items make an unedited text readable, it reads back as the value shown.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "stamp/characters.h"
#include "stamp/errors.h"
#include "stamp/localeformats.h"
#include "stamp/stamp.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"

namespace quillon {
namespace {

int fuzzYear = 2024;
int fixedYear() {
  return fuzzYear;
}

// A text item of up to max bytes, or unreadable.
std::optional<std::string> item(FuzzedDataProvider& data, std::size_t max) {
  if (!data.ConsumeBool())
    return std::nullopt;
  return data.ConsumeRandomLengthString(max);
}

// A clock setting of any value, or unreadable.
std::optional<int> number(FuzzedDataProvider& data) {
  if (!data.ConsumeBool())
    return std::nullopt;
  return data.ConsumeIntegral<int>();
}

LocaleItems itemsOf(FuzzedDataProvider& data) {
  LocaleItems items;
  // Long enough for the 255-character limit in characters of four bytes.
  items.shortDatePattern = item(data, 1100);
  items.dateSeparator = item(data, 8);
  items.timeSeparator = item(data, 8);
  items.amMark = item(data, 1100);
  items.pmMark = item(data, 1100);
  items.hourLeadingZero = number(data);
  items.clockKind = number(data);
  items.markerInFront = number(data);
  // The names only while the input lasts: most inputs are about the other items.
  for (std::size_t m = 0; m < 12 && data.remaining_bytes() > 0; ++m) {
    items.monthAbbrevs[m] = item(data, 64);
    items.monthNames[m] = item(data, 64);
  }
  for (std::size_t d = 0; d < 7 && data.remaining_bytes() > 0; ++d) {
    items.dayAbbrevs[d] = item(data, 64);
    items.dayNames[d] = item(data, 64);
  }
  return items;
}

void check(bool holds) {
  if (!holds)
    std::abort();
}

// The limits readLocaleFormats promises, whatever the items.
void checkLimits(const LocaleFormats& f) {
  check(countCharacters(f.dateSep) == 1 && countCharacters(f.timeSep) == 1);
  for (const std::string* text : {&f.dateShortPattern, &f.amMark, &f.pmMark})
    check(countCharacters(*text) <= 255);
  bool known = false;
  for (const bool zero : {false, true}) {
    for (const bool twelve : {false, true}) {
      for (const bool front : {false, true})
        known = known || f.timeLongPattern == timePatternOf(zero, twelve, front);
    }
  }
  check(known);
  for (const auto* names : {&f.monthAbbrevs, &f.monthNames}) {
    for (const std::string& name : *names)
      check(!name.empty() && countCharacters(name) <= 255);
  }
  for (const auto* names : {&f.dayAbbrevs, &f.dayNames}) {
    for (const std::string& name : *names)
      check(!name.empty() && countCharacters(name) <= 255);
  }
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A short date that writes the three numbers alone, each two apart by one "/" and blanks, in the
// order its first letter gives the parser: d m y, m d y or y m d, with a year of 4 digits.
bool isNumericShortDate(std::string_view pattern) {
  std::string order;
  int separators = 0;  // since the last number
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (c == '/') {
      if (order.empty() || ++separators > 1)
        return false;
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c)
      ++run;
    const char letter = c == 'D' ? 'd' : c == 'M' ? 'm' : c == 'Y' ? 'y' : c;
    const bool fits = letter == 'y' ? run >= 3 : (letter == 'd' || letter == 'm') && run <= 2;
    if (!fits || order.find(letter) != std::string::npos || (!order.empty() && separators != 1))
      return false;
    order += letter;
    separators = 0;
    i += run;
  }
  return order == "dmy" || order == "mdy" || order == "ymd";
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A marker the parser finds where it stands and nowhere else: not where the hour begins, nor
// taken for the date separator that may follow the year, and no blank to be cut at.
bool isPlainMarker(std::string_view mark, const LocaleFormats& f) {
  return !mark.empty() && !isDigit(mark.front()) && !startsWith(mark, f.dateSep) &&
         mark.find(' ') == std::string_view::npos;
}

// Whether every unedited text of these formats must read back as the value shown.
bool readsBack(const LocaleFormats& f) {
  if (!isNumericShortDate(f.dateShortPattern))
    return false;
  for (const std::string* sep : {&f.dateSep, &f.timeSep}) {
    if (*sep == " " || isDigit(sep->front()))
      return false;
  }
  const bool twelveHour = f.timeLongPattern.find("AMPM") != std::string::npos;
  if (!twelveHour) {
    // The parser looks for a marker in front of every time: none may begin with the hour.
    return (f.amMark.empty() || !isDigit(f.amMark.front())) &&
           (f.pmMark.empty() || !isDigit(f.pmMark.front()));
  }
  // Before noon the parser tries amMark and "AM" before pmMark: neither may match an after-noon
  // marker.
  return isPlainMarker(f.amMark, f) && isPlainMarker(f.pmMark, f) &&
         matchIgnoringCase(f.pmMark, f.amMark) == std::string_view::npos &&
         matchIgnoringCase(f.pmMark, "AM") == std::string_view::npos;
}

}  // namespace
}  // namespace quillon

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace quillon;
  FuzzedDataProvider data(bytes, size);
  fuzzYear = data.ConsumeIntegralInRange(1, 9999);
  currentYear = fixedYear;
  // A value of whole seconds from year 100 on (a year below 100 reads back in the current
  // century); Stamps below zero take the time away, as the parser makes them.
  const auto year = data.ConsumeIntegralInRange<std::uint16_t>(100, 9999);
  const auto month = data.ConsumeIntegralInRange<std::uint16_t>(1, 12);
  const auto day = data.ConsumeIntegralInRange<std::uint16_t>(1, 28);
  const auto hour = data.ConsumeIntegralInRange<std::uint16_t>(0, 23);
  const auto minute = data.ConsumeIntegralInRange<std::uint16_t>(0, 59);
  const auto second = data.ConsumeIntegralInRange<std::uint16_t>(0, 59);
  const Stamp date = stampFromDate(year, month, day);
  const Stamp time = stampFromClock(hour, minute, second, 0);
  const Stamp value = date >= 0 ? date + time : date - time;

  readLocaleFormats(itemsOf(data));
  checkLimits(localeFormats);
  const LocaleFormats read = localeFormats;
  // A second read of the settings leaves the names alone.
  rereadLocaleFormats(LocaleItems{});
  check(localeFormats.monthNames == read.monthNames && localeFormats.dayAbbrevs == read.dayAbbrevs);
  localeFormats = read;

  const std::string text = stampToText(value);
  const StampText shown = splitStampText(text);
  check(countCharacters(shown.time) <= 40);
  const std::string joined = joinStampText(shown.date, shown.time);
  std::optional<Stamp> back;
  try {
    back = textToStamp(joined);
  } catch (const EConvertError&) {
  }
  // The cut at 40 characters loses the end of a long time text.
  if (shown.date + shown.time == text && readsBack(localeFormats)) {
    check(back.has_value() && *back == value);
  }
  return 0;
}
