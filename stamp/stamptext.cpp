#include "stamp/stamptext.h"

#include "stamp/characters.h"
#include "stamp/localeformats.h"

namespace quillon {

// ---- The pattern formatter

namespace {

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowerAscii(text[at + i]) != lowerAscii(word[i]))
      return false;
  }
  return true;
}

enum class Marker { none, amSlashPm, aSlashP, ampm };

// The marker form beginning at at, if any; they are tried longest first.
Marker markerAt(std::string_view pattern, std::size_t at) {
  if (startsWithIgnoringCase(pattern, at, "am/pm"))
    return Marker::amSlashPm;
  if (startsWithIgnoringCase(pattern, at, "a/p"))
    return Marker::aSlashP;
  if (startsWithIgnoringCase(pattern, at, "ampm"))
    return Marker::ampm;
  return Marker::none;
}

constexpr std::size_t markerLength(Marker marker) noexcept {
  switch (marker) {
    case Marker::amSlashPm:
      return 5;
    case Marker::aSlashP:
      return 3;
    case Marker::ampm:
      return 4;
    case Marker::none:
      break;
  }
  return 0;
}

// The end of the quoted text whose opening quote is at at: the closing quote or the end.
std::size_t quoteEnd(std::string_view pattern, std::size_t at) {
  const std::size_t close = pattern.find(pattern[at], at + 1);
  return close == std::string_view::npos ? pattern.size() : close;
}

// Whether the next a or A after from, outside quotes and before any further h, begins a marker.
bool markerAhead(std::string_view pattern, std::size_t from) {
  std::size_t i = from;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = quoteEnd(pattern, i);
      const std::string_view quoted = pattern.substr(i + 1, end - i - 1);
      if (quoted.find_first_of("hH") != std::string_view::npos)
        return false;
      i = end + 1;
    } else if (c == 'h' || c == 'H') {
      return false;
    } else if (c == 'a' || c == 'A') {
      return markerAt(pattern, i) != Marker::none;
    } else {
      ++i;
    }
  }
  return false;
}

// "00" to "99", so that a number below 100 is written as one pair of bytes.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal, padded with zeros to width, never cut. Built in a buffer and appended once.
void appendNumber(std::string& out, unsigned value, std::size_t width) {
  if (value < 100 && width <= 2) {
    const char* pair = kDigitPairs + 2 * value;
    if (value >= 10 || width == 2) {
      out.append(pair, 2);
    } else {
      out += pair[1];
    }
    return;
  }
  char digits[16];
  std::size_t count = 0;
  do {
    digits[sizeof digits - ++count] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  // Widths are 1, 2 or 4; more zeros than the buffer holds are never asked for.
  while (count < width && count < sizeof digits)
    digits[sizeof digits - ++count] = '0';
  out.append(digits + sizeof digits - count, count);
}

// What the tokens write of one value, decoded once for the whole pattern.
struct StampFields {
  CivilTime time;
  std::size_t weekday;  // 0 = Sunday; also for a value outside the calendar
  std::size_t month;    // 0 = January; also for a value outside the calendar
};

StampFields fieldsOf(Stamp value) noexcept {
  StampFields fields{civilTimeOfStamp(value), 0, 0};
  // weekdayOfStamp: 1 = Sunday; a value outside the calendar takes the names of Sunday.
  if (fields.time.year != 0)
    fields.weekday = static_cast<std::size_t>(weekdayOfStamp(value) - 1);
  if (fields.time.month != 0)
    fields.month = fields.time.month - 1u;
  return fields;
}

void appendFields(std::string& out, std::string_view pattern, const StampFields& fields) {
  const LocaleFormats& f = localeFormats;
  const CivilTime& time = fields.time;
  const std::size_t weekday = fields.weekday;
  const std::size_t month = fields.month;
  const bool beforeNoon = time.hour < 12;

  char lastLetter = 0;  // lower case; an m taken as a minute counts as n
  bool markerBefore = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = quoteEnd(pattern, i);
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c == '/') {
      out += f.dateSep;
      ++i;
      continue;
    }
    if (c == ':') {
      out += f.timeSep;
      ++i;
      continue;
    }
    if (!isAsciiLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    const char letter = lowerAscii(c);
    if (letter == 'a') {
      lastLetter = 'a';
      const Marker marker = markerAt(pattern, i);
      switch (marker) {
        case Marker::amSlashPm:
          out.append(pattern.substr(beforeNoon ? i : i + 3, 2));
          break;
        case Marker::aSlashP:
          out += pattern[beforeNoon ? i : i + 2];
          break;
        case Marker::ampm:
          out += beforeNoon ? f.amMark : f.pmMark;
          break;
        case Marker::none:
          break;
      }
      if (marker != Marker::none) {
        markerBefore = true;
        i += markerLength(marker);
      } else if (startsWithIgnoringCase(pattern, i, "aaaa")) {
        out += f.dayNames[weekday];
        i += 4;
      } else if (startsWithIgnoringCase(pattern, i, "aaa")) {
        out += f.dayAbbrevs[weekday];
        i += 3;
      } else {
        out += c;
        ++i;
      }
      continue;
    }

    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c)
      ++run;
    const char token = letter == 'm' && lastLetter == 'h' ? 'n' : letter;
    lastLetter = token;
    const std::size_t width = run >= 2 ? 2 : 1;
    switch (token) {
      case 'y':
        if (run <= 2) {
          appendNumber(out, time.year % 100u, 2);
        } else {
          appendNumber(out, time.year, 4);
        }
        break;
      case 'm':
        if (run <= 2) {
          appendNumber(out, time.month, run);
        } else if (run == 3) {
          out += f.monthAbbrevs[month];
        } else {
          out += f.monthNames[month];
        }
        break;
      case 'd':
        if (run <= 2) {
          appendNumber(out, time.day, run);
        } else if (run == 3) {
          out += f.dayAbbrevs[weekday];
        } else {
          out += f.dayNames[weekday];
        }
        break;
      case 'h': {
        unsigned hour = time.hour;
        if (markerBefore || markerAhead(pattern, i + run)) {
          hour = hour % 12 == 0 ? 12 : hour % 12;
        }
        appendNumber(out, hour, width);
        break;
      }
      case 'n':
        appendNumber(out, time.minute, width);
        break;
      case 's':
        appendNumber(out, time.second, width);
        break;
      default:
        out.append(pattern.substr(i, run));
        break;
    }
    i += run;
  }
}

}  // namespace

void appendFormattedStamp(std::string& out, std::string_view pattern, Stamp value) {
  appendFields(out, pattern, fieldsOf(value));
}

std::string formatStamp(std::string_view pattern, Stamp value) {
  std::string out;
  appendFormattedStamp(out, pattern, value);
  return out;
}

std::string stampToText(Stamp value) {
  const LocaleFormats& f = localeFormats;
  const StampFields fields = fieldsOf(value);
  std::string out;
  out.reserve(f.dateShortPattern.size() + f.timeLongPattern.size() + 16);
  appendFields(out, f.dateShortPattern, fields);
  if (fields.time.hour != 0 || fields.time.minute != 0 || fields.time.second != 0) {
    out += ' ';
    appendFields(out, f.timeLongPattern, fields);
  }
  return out;
}

// ---- Splitting and joining

namespace {
constexpr std::size_t kMaxTimeCharacters = 40;
}

StampText splitStampText(std::string_view text) {
  const std::size_t blank = text.find(' ');
  const std::size_t cut = blank == std::string_view::npos ? 0 : blank + 1;
  std::string_view rest = text.substr(cut);
  std::size_t end = 0;
  for (std::size_t count = 0; end < rest.size() && count < kMaxTimeCharacters; ++count) {
    end += characterLength(rest, end);
  }
  return {std::string(text.substr(0, cut)), std::string(rest.substr(0, end))};
}

std::string joinStampText(std::string_view date, std::string_view time) {
  std::string text;
  text.reserve(date.size() + 1 + time.size());
  text.append(date);
  text += ' ';
  text.append(time);
  return text;
}

}  // namespace quillon
