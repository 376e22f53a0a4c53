/*
 * Writes a Stamp as text by a pattern and reads typed text back into a Stamp, both steered by the
 * shared localeFormats. For writing, the value is decoded once into StampFields and appendFields
 * walks the pattern from left to right, token by token. For reading, a Reader moves over the text
 * once: the date first, then an optional time with a day-half marker before or after it. Both
 * directions look at localeFormats afresh on each call, so changed separators, names or field
 * order take effect with the next call.
 */
#include "stamp/datetext.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "stamp/errors.h"
#include "stamp/localeformats.h"

namespace quillon {

// The result is a full year, since tm_year counts from 1900. If the local time cannot be worked
// out, 1970 stands in, so callers get a usable year and need no error path.
int localClockYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr)
    return 1970;
  return local.tm_year + 1900;
}

// The parser asks through this pointer for a missing year and for the century of a two-digit one,
// so another function can be put in its place. It is called without a null check and must point to
// a function.
int (*currentYear)() = localClockYear;

// ---- UTF-8 by whole characters

namespace {

constexpr bool isContinuation(unsigned char byte) noexcept {
  return (byte & 0xC0) == 0x80;
}

// A byte that starts no well-formed sequence stands for itself, above every code point, so that
// it only ever equals the same byte.
constexpr char32_t kLoneByteBase = 0x110000;

// Expects length to be what characterLength returned for the same position; only then are the
// bytes read here within the text and the bits meaningful.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1)
    return lead < 0x80 ? char32_t{lead} : kLoneByteBase + lead;
  // The mask keeps the lead byte's payload: 5 bits for length 2, 4 for length 3, 3 for length 4.
  // For C3 A9 it leaves 3; shifted by 6 and joined with 0x29 that gives U+00E9.
  char32_t c = lead & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return c;
}

}  // namespace

// The lead byte sets the expected length, then each following byte must confirm it; any failure
// gives 1. The result is therefore at least 1 and never reaches past the end, so loops that
// advance by it finish exactly at text.size(). Needs at < text.size().
std::size_t characterLength(std::string_view text, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    // Stray continuation bytes land here, as do C0, C1 and F5 to FF, which start no well-formed
    // sequence.
    return 1;
  }
  if (text.size() - at < length)
    return 1;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high)
    return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[at + i])))
      return 1;
  }
  return length;
}

std::size_t countCharacters(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += characterLength(text, at))
    ++count;
  return count;
}

// ---- Case folding

namespace {

// Blocks where capital and small letters alternate, the capital on the even (or odd) code point.
struct AlternatingRange {
  // The first entry of a range must be a capital, because foldCase takes its parity as the
  // capitals' parity: U+0139, an odd start, folds to U+013A, and U+013A stays.
  char32_t first, last;  // capital letters within [first, last] have first's parity
};
constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x0182, 0x0185}, {0x01A0, 0x01A5}, {0x01B3, 0x01B6}, {0x01CD, 0x01DC}, {0x01DE, 0x01EF},
    {0x01F4, 0x01F5}, {0x01F8, 0x021F}, {0x0222, 0x0233}, {0x0246, 0x024F}, {0x0370, 0x0373},
    {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},
    {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF}, {0x2C80, 0x2CE3}, {0xA640, 0xA66D}, {0xA680, 0xA69B},
    {0xA722, 0xA72F}, {0xA732, 0xA76F}, {0xA779, 0xA77C}, {0xA77E, 0xA787}, {0xA790, 0xA793},
    {0xA796, 0xA7A9},
};

// Blocks of capitals whose small letters lie at a fixed distance.
struct ShiftedRange {
  // The shift is signed, as some small letters lie below their capitals: U+1F08 with -8 gives
  // U+1F00.
  char32_t first, last;
  std::int32_t shift;
};
constexpr ShiftedRange kShifted[] = {
    {0x0041, 0x005A, 32},    {0x00C0, 0x00D6, 32},    {0x00D8, 0x00DE, 32},
    {0x0388, 0x038A, 37},    {0x038E, 0x038F, 63},    {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32},    {0x0400, 0x040F, 80},    {0x0410, 0x042F, 32},
    {0x0531, 0x0556, 48},    {0x10A0, 0x10C5, 7264},  {0x13F8, 0x13FD, -8},
    {0x1C90, 0x1CBA, -3008}, {0x1CBD, 0x1CBF, -3008}, {0x1F08, 0x1F0F, -8},
    {0x1F18, 0x1F1D, -8},    {0x1F28, 0x1F2F, -8},    {0x1F38, 0x1F3F, -8},
    {0x1F48, 0x1F4D, -8},    {0x1F68, 0x1F6F, -8},    {0x1F88, 0x1F8F, -8},
    {0x1F98, 0x1F9F, -8},    {0x1FA8, 0x1FAF, -8},    {0x1FB8, 0x1FB9, -8},
    {0x1FBA, 0x1FBB, -74},   {0x1FC8, 0x1FCB, -86},   {0x1FD8, 0x1FD9, -8},
    {0x1FDA, 0x1FDB, -100},  {0x1FE8, 0x1FE9, -8},    {0x1FEA, 0x1FEB, -112},
    {0x1FF8, 0x1FF9, -128},  {0x1FFA, 0x1FFB, -126},  {0x2160, 0x216F, 16},
    {0x24B6, 0x24CF, 26},    {0x2C00, 0x2C2F, 48},    {0xAB70, 0xABBF, -38864},
    {0xFF21, 0xFF3A, 32},    {0x10400, 0x10427, 40},
};

// Single characters that fold elsewhere.
struct SingleFold {
  // Title-case forms are listed beside the capitals, so U+01C4 and U+01C5 both become U+01C6 and
  // compare equal to it.
  char32_t from, to;
};
constexpr SingleFold kSingles[] = {
    {0x00B5, 0x03BC}, {0x0178, 0x00FF}, {0x017F, 0x0073}, {0x01C4, 0x01C6}, {0x01C5, 0x01C6},
    {0x01C7, 0x01C9}, {0x01C8, 0x01C9}, {0x01CA, 0x01CC}, {0x01CB, 0x01CC}, {0x01F1, 0x01F3},
    {0x01F2, 0x01F3}, {0x0345, 0x03B9}, {0x0376, 0x0377}, {0x037F, 0x03F3}, {0x0386, 0x03AC},
    {0x038C, 0x03CC}, {0x03C2, 0x03C3}, {0x03CF, 0x03D7}, {0x03D0, 0x03B2}, {0x03D1, 0x03B8},
    {0x03D5, 0x03C6}, {0x03D6, 0x03C0}, {0x03F0, 0x03BA}, {0x03F1, 0x03C1}, {0x03F4, 0x03B8},
    {0x03F5, 0x03B5}, {0x03F7, 0x03F8}, {0x03F9, 0x03F2}, {0x03FA, 0x03FB}, {0x03FD, 0x037B},
    {0x03FE, 0x037C}, {0x03FF, 0x037D}, {0x04C0, 0x04CF}, {0x10C7, 0x2D27}, {0x10CD, 0x2D2D},
    {0x1E9B, 0x1E61}, {0x1E9E, 0x00DF}, {0x1FBE, 0x03B9}, {0x2126, 0x03C9}, {0x212A, 0x006B},
    {0x212B, 0x00E5}, {0x2132, 0x214E}, {0x2183, 0x2184}, {0x1F59, 0x1F51}, {0x1F5B, 0x1F53},
    {0x1F5D, 0x1F55}, {0x1F5F, 0x1F57}, {0x1FBC, 0x1FB3}, {0x1FCC, 0x1FC3}, {0x1FEC, 0x1FE5},
    {0x1FFC, 0x1FF3},
};

}  // namespace

// ASCII is settled first, without a table. Other characters go through the three tables in turn
// and the first hit decides. The lone-byte values of codePointAt lie above every table entry and
// come back unchanged, which keeps such bytes equal only to themselves.
char32_t foldCase(char32_t c) noexcept {
  if (c < 0x80)
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  for (const SingleFold& s : kSingles) {
    if (s.from == c)
      return s.to;
  }
  for (const ShiftedRange& r : kShifted) {
    if (c >= r.first && c <= r.last) {
      return static_cast<char32_t>(static_cast<std::int32_t>(c) + r.shift);
    }
  }
  for (const AlternatingRange& r : kAlternating) {
    if (c >= r.first && c <= r.last)
      return (c - r.first) % 2 == 0 ? c + 1 : c;
  }
  return c;
}

// ---- The pattern formatter

namespace {

constexpr bool isAsciiLetter(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr char lowerAscii(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Only ASCII case is ignored, which suffices for the pattern words used here. Needs at <=
// text.size(), else the unsigned subtraction would wrap round and the length check would pass
// wrongly.
bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowerAscii(text[at + i]) != lowerAscii(word[i]))
      return false;
  }
  return true;
}

// The first two forms write letters taken from the pattern itself; ampm writes the locale's own
// marks.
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
  // With no closing quote the result is pattern.size(). Callers go on at the result plus one,
  // which may lie one past the end, so their loops must test with < and not with !=.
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
      // An h inside quotes ends the search too, so in "h 'h' ampm" the first hour stays on the
      // 24-hour clock.
      if (quoted.find_first_of("hH") != std::string_view::npos)
        return false;
      i = end + 1;
    } else if (c == 'h' || c == 'H') {
      return false;
    } else if (c == 'a' || c == 'A') {
      // The first unquoted a decides, marker or not: in "h aaa ampm" it belongs to a day name, and
      // the hour before it is written on the 24-hour clock.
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
  // The common short case: 7 uses the pair "07", whole for width 2 and its second digit alone for
  // width 1, while 42 is written whole at either width. A year such as 24 with width 4 must take
  // the longer way to become "0024".
  if (value < 100 && width <= 2) {
    const char* pair = kDigitPairs + 2 * value;
    if (value >= 10 || width == 2) {
      out.append(pair, 2);
    } else {
      out += pair[1];
    }
    return;
  }
  // Digits come out lowest first, so the buffer is filled from its end backward; zeros then go in
  // front: 987 with width 4 becomes "0987".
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

// A year or month of 0 leaves its index at 0. The indexes thus stay usable for the name arrays,
// where subtracting 1 from a month of 0 would give a huge index.
StampFields fieldsOf(Stamp value) noexcept {
  StampFields fields{civilTimeOfStamp(value), 0, 0};
  // weekdayOfStamp: 1 = Sunday; a value outside the calendar takes the names of Sunday.
  if (fields.time.year != 0)
    fields.weekday = static_cast<std::size_t>(weekdayOfStamp(value) - 1);
  if (fields.time.month != 0)
    fields.month = fields.time.month - 1u;
  return fields;
}

// One pass over the pattern with two pieces of memory: the last letter token, which tells minutes
// from months, and whether a marker has gone by, which sets the clock for later hours. Both start
// anew with each call, so two patterns written one after the other do not influence each other.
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
    // An unquoted slash or colon is a placeholder for the locale's separator; to write the
    // character itself in every locale, the pattern must quote it.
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
    // Bytes of multi-byte characters pass here one at a time and unchanged, which keeps them
    // whole. lastLetter stays as it was, so the m in "hh.mm" still counts as minutes.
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
          // The half is cut from the pattern in the case written there: "AM/PM" gives "AM" from
          // its start or "PM" from offset 3.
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
      // The order of tests matters: markers come before day names, and four letters before three,
      // else "aaaa" would be written as a short name and a stray a. An a that begins none of these
      // is copied.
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
    // A run holds identical bytes, so a change of case starts a new token: "Mm" is two month
    // fields of one digit at least, not one of two.
    while (i + run < pattern.size() && pattern[i + run] == c)
      ++run;
    // An m run is minutes only when the last letter token was h. In "hh:mm mm" the first is
    // minutes and, being remembered as n, makes the second the month; in "mm:ss", without an hour,
    // m is the month.
    const char token = letter == 'm' && lastLetter == 'h' ? 'n' : letter;
    lastLetter = token;
    const std::size_t width = run >= 2 ? 2 : 1;
    switch (token) {
      case 'y':
        if (run <= 2) {
          // One y or two give the same two digits, 2024 as "24"; three or more give at least four.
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
        // A marker on either side puts the hour on the 12-hour clock. The look ahead is needed
        // because the hour is written before a later marker is reached. Hours 0 and 12 both become
        // 12, and 13 becomes 1.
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
        // A letter with no meaning here is copied with its whole run.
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
  // A time of midnight is left out, and milliseconds do not count: 00:00:00.250 still gives the
  // date alone. Reading the date alone gives midnight again.
  if (fields.time.hour != 0 || fields.time.minute != 0 || fields.time.second != 0) {
    out += ' ';
    appendFields(out, f.timeLongPattern, fields);
  }
  return out;
}

// ---- Splitting and joining

namespace {
// Counted in characters, not bytes, by splitStampText.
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

// The blank is added even when date already ends in one, as the first part from splitStampText
// does; the parser skips runs of blanks.
std::string joinStampText(std::string_view date, std::string_view time) {
  std::string text;
  text.reserve(date.size() + 1 + time.size());
  text.append(date);
  text += ' ';
  text.append(time);
  return text;
}

// ---- The parser

namespace {

enum class DateOrder { monthDayYear, dayMonthYear, yearMonthDay };

// The first d, m or y in the pattern settles the order of all three fields: "dd/mm/yyyy" is day
// first, "yyyy-mm-dd" year first. A pattern with none of them counts as month first.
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

// A cursor over the text, which must outlive it, since only a view is kept. Each reading step
// skips blanks first and then takes either its whole item or nothing. A failed step may therefore
// be followed by an attempt at another item in the same place.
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
    // The test on the value so far caps it at 999 * 10 + 9 = 9999, which fits 16 bits. "0002024"
    // gives 2024, while "12345" gives 1234 and leaves "5".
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
    // An empty separator is never found; otherwise it would match anywhere without moving the
    // cursor.
    if (sep.empty() || text_.substr(at_, sep.size()) != sep)
      return false;
    at_ += sep.size();
    return true;
  }

  // As many characters as the marker has, compared without regard to case.
  bool marker(std::string_view mark) {
    skipBlanks();
    // An empty mark would match at every place, and a locale without marks would then turn each
    // time into one before noon.
    if (mark.empty())
      return false;
    // A separate position is moved, so a mark that fails halfway leaves at_ in place for the next
    // candidate.
    std::size_t t = at_;
    for (std::size_t m = 0; m < mark.size();) {
      if (t >= text_.size())
        return false;
      const std::size_t markLength = characterLength(mark, m);
      const std::size_t textLength = characterLength(text_, t);
      if (foldCase(codePointAt(mark, m, markLength)) !=
          foldCase(codePointAt(text_, t, textLength))) {
        return false;
      }
      m += markLength;
      t += textLength;
    }
    at_ = t;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

enum class Noon { none, before, after };

// The English marks are accepted in every locale, each after the locale's own mark for the same
// half.
Noon readMarker(Reader& reader, const LocaleFormats& f) {
  if (reader.marker(f.amMark) || reader.marker("AM"))
    return Noon::before;
  if (reader.marker(f.pmMark) || reader.marker("PM"))
    return Noon::after;
  return Noon::none;
}

// Sets result only just before returning true, so a failed read leaves the caller's value alone.
bool tryTextToStamp(std::string_view text, Stamp& result) {
  const LocaleFormats& f = localeFormats;
  Reader reader(text);

  std::uint16_t a = 0, b = 0, c = 0;
  if (!reader.number(a) || !reader.separator(f.dateSep) || !reader.number(b))
    return false;
  const DateOrder order = dateOrderOf(f.dateShortPattern);
  std::uint16_t year = 0, month = 0, day = 0;
  // The year is optional, but a second separator commits to a third number: "17.12" is read,
  // "17.12." is refused.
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
    // Years up to 99 take the current century: with 2024 as the current year, 24 gives 2024 and 89
    // gives 2089. Leading zeros do not prevent this, as "0024" is read as 24 too.
    if (year <= 99)
      year = static_cast<std::uint16_t>(year + currentYear() / 100 * 100);
  } else {
    year = static_cast<std::uint16_t>(currentYear());
    if (order == DateOrder::dayMonthYear) {
      day = a, month = b;
    } else {
      // Without a year, a year-first pattern leaves month before day, the same as a month-first
      // one.
      month = a, day = b;
    }
  }
  // A closing separator, as in "2024. 12. 17.", may follow the date; its absence is no error, so
  // the answer is not used.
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
    // Minutes and seconds may be left out and stay 0, but a separator must have a number after it.
    if (reader.separator(f.timeSep) && !reader.number(second))
      return false;
  }
  // A marker is looked for after the time only if none stood before it; "PM 2:30" and "2:30 PM"
  // read alike.
  if (noon == Noon::none)
    noon = readMarker(reader, f);
  if (noon != Noon::none) {
    if (hour < 1 || hour > 12)
      return false;
    // Twelve becomes 0 before the half is added, so 12 AM gives 0, 12 PM gives 12 and 2 PM gives
    // 14. With a marker, hours 0 and 13 are refused above.
    if (hour == 12)
      hour = 0;
    if (noon == Noon::after)
      hour = static_cast<std::uint16_t>(hour + 12);
  }
  Stamp time = 0;
  if (!tryStampFromClock(hour, minute, second, 0, time))
    return false;
  // The time of day moves a value away from zero on both sides: day -1 at a time of 0.25 is -1.25,
  // not -0.75.
  result = date >= 0 ? date + time : date - time;
  return true;
}

}  // namespace

// Reports unreadable text by throwing EConvertError, with the text quoted as typed in the message;
// the default of 0 is never returned for it.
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
