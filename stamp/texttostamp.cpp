/*
 * Parses a typed date and time from left to right, with one cursor that moves forward only.
 * tryTextToStamp takes the date numbers first, assigns them by the pattern's order, and then reads
 * an optional time with its day-half marker. Each refused step ends the parse with false, and
 * textToStamp turns that into the exception. The formats come from the shared localeFormats, so
 * the same text can give different results when these change.
 */
#include "stamp/texttostamp.h"

#include <cstdint>
#include <string>
#include <utility>

#include "stamp/characters.h"
#include "stamp/errors.h"
#include "stamp/localeformats.h"
#include "stamp/localtime.h"

namespace quillon {

int (*currentYear)() = localClockYear;

namespace {

enum class DateOrder { monthDayYear, dayMonthYear, yearMonthDay };

// The first d, m or y in either case decides, so "dd.mm.yyyy" is settled at its first character. A
// pattern with none of them counts as month first.
DateOrder dateOrderOf(std::string_view pattern) {
  for (const char c : pattern) {
    switch (lowerAscii(c)) {
      case 'd':
        return DateOrder::dayMonthYear;
      case 'm':
        return DateOrder::monthDayYear;
      case 'y':
        return DateOrder::yearMonthDay;
      default:
        break;
    }
  }
  return DateOrder::monthDayYear;
}

// Holds a view, so the text must outlive the reader. A failed separator or marker consumes at most
// blanks, which lets callers try alternatives one after another.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() const { return at_ == text_.size(); }

  void skipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ')
      ++at_;
  }

  // Digits while the value is below 1000: leading zeros are free, at most four digits of a value
  // of 1000 or more are taken, and the rest stay for the next step.
  bool number(std::uint16_t& value) {
    skipBlanks();
    unsigned read = 0;
    std::size_t digits = 0;
    // The limit is tested before each digit: "20241" gives 2024 and leaves "1", while "00017"
    // gives 17.
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && read < 1000) {
      read = read * 10 + static_cast<unsigned>(text_[at_] - '0');
      ++at_;
      ++digits;
    }
    value = static_cast<std::uint16_t>(read);  // at most 9999
    return digits > 0;
  }

  bool separator(std::string_view sep) {
    skipBlanks();
    // An empty separator would match anywhere without moving the cursor, so it counts as absent.
    if (sep.empty() || text_.substr(at_, sep.size()) != sep)
      return false;
    at_ += sep.size();
    return true;
  }

  // As many characters as the marker has, compared without regard to case.
  bool marker(std::string_view mark) {
    skipBlanks();
    if (mark.empty() || atEnd())
      return false;
    // A digit equals only itself, case blind too: the common text, a number next, is told
    // without the comparison.
    const char next = text_[at_];
    if (next >= '0' && next <= '9' && mark.front() != next)
      return false;
    const std::size_t length = matchIgnoringCase(text_.substr(at_), mark);
    if (length == std::string_view::npos)
      return false;
    // Advances by the length matched in the text, not by the marker's own size.
    at_ += length;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

enum class Noon { none, before, after };

Noon readMarker(Reader& reader, const LocaleFormats& f) {
  if (reader.marker(f.amMark) || reader.marker("AM"))
    return Noon::before;
  if (reader.marker(f.pmMark) || reader.marker("PM"))
    return Noon::after;
  return Noon::none;
}

// Writes result only on success.
bool tryTextToStamp(std::string_view text, Stamp& result) {
  const LocaleFormats& f = localeFormats;
  Reader reader(text);

  std::uint16_t a = 0, b = 0, c = 0;
  if (!reader.number(a) || !reader.separator(f.dateSep) || !reader.number(b))
    return false;
  const DateOrder order = dateOrderOf(f.dateShortPattern);
  std::uint16_t year = 0, month = 0, day = 0;
  // A second separator commits to a third number: "17.12" passes, "17.12." does not.
  if (reader.separator(f.dateSep)) {
    if (!reader.number(c))
      return false;
    switch (order) {
      case DateOrder::monthDayYear:
        month = a, day = b, year = c;
        break;
      case DateOrder::dayMonthYear:
        day = a, month = b, year = c;
        break;
      case DateOrder::yearMonthDay:
        year = a, month = b, day = c;
        break;
    }
    // With a current year of 2025, 24 becomes 24 + 2000 = 2024.
    if (year <= 99)
      year = static_cast<std::uint16_t>(year + currentYear() / 100 * 100);
  } else {
    year = static_cast<std::uint16_t>(currentYear());
    if (order == DateOrder::dayMonthYear) {
      day = a, month = b;
    } else {
      month = a, day = b;
    }
  }
  // Accepts a closing separator after a full date, as in "2024.12.17.".
  reader.separator(f.dateSep);
  reader.skipBlanks();
  Stamp date = 0;
  if (!tryStampFromDate(year, month, day, date))
    return false;
  if (reader.atEnd()) {
    result = date;
    return true;
  }

  Noon noon = readMarker(reader, f);
  std::uint16_t hour = 0, minute = 0, second = 0;
  if (!reader.number(hour))
    return false;
  if (reader.separator(f.timeSep)) {
    if (!reader.number(minute))
      return false;
    if (reader.separator(f.timeSep) && !reader.number(second))
      return false;
  }
  // A marker behind the time is looked for only when none stood in front.
  if (noon == Noon::none)
    noon = readMarker(reader, f);
  if (noon != Noon::none) {
    if (hour < 1 || hour > 12)
      return false;
    // 12 AM becomes 0 and 12 PM becomes 0 + 12 = 12; 3 PM becomes 15.
    if (hour == 12)
      hour = 0;
    if (noon == Noon::after)
      hour = static_cast<std::uint16_t>(hour + 12);
  }
  Stamp time = 0;
  if (!tryStampFromClock(hour, minute, second, 0, time))
    return false;
  // The time of day counts away from zero on negative dates: -2 at 06:00 is -2.25, not -1.75.
  result = date >= 0 ? date + time : date - time;
  return true;
}

}  // namespace

Stamp textToStamp(std::string_view text) {
  Stamp value = 0;
  if (!tryTextToStamp(text, value)) {
    std::string message = "'";
    message.append(text);
    message += "' ist kein gültiges Datum und Zeit";
    throw EConvertError(std::move(message));
  }
  return value;
}

}  // namespace quillon
