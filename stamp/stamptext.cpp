#include "stamp/stamptext.h"

#include <cstdint>
#include <vector>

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

// The weekday costs a second split of the value; only day names need it.
StampFields fieldsOf(Stamp value, bool withWeekday) noexcept {
  StampFields fields{civilTimeOfStamp(value), 0, 0};
  // weekdayOfStamp: 1 = Sunday; a value outside the calendar takes the names of Sunday.
  if (withWeekday && fields.time.year != 0)
    fields.weekday = static_cast<std::size_t>(weekdayOfStamp(value) - 1);
  if (fields.time.month != 0)
    fields.month = fields.time.month - 1u;
  return fields;
}

// A pattern read once into the pieces it writes, so that a pattern written again and again
// (the locale's short date and time) is not read token by token at every call. Texts are
// offsets into the pattern the pieces were read from.
enum class PieceKind : std::uint8_t {
  text,  // pattern text: plain characters, quoted text, letters that are no token
  dateSep,
  timeSep,
  ownMarker,     // AM/PM, A/P: width letters at at before noon, at pmAt after
  localeMarker,  // AMPM
  dayAbbrev,
  dayName,
  monthAbbrev,
  monthName,
  year2,
  year4,
  month,
  day,
  hour,
  hour12,
  minute,
  second,
};

struct StampPatternPiece {
  PieceKind kind;
  std::uint8_t width;
  std::size_t at, length, pmAt;
};

void addText(std::vector<StampPatternPiece>& pieces, std::size_t at, std::size_t length) {
  if (length == 0)
    return;
  if (!pieces.empty() && pieces.back().kind == PieceKind::text &&
      pieces.back().at + pieces.back().length == at) {
    pieces.back().length += length;
    return;
  }
  pieces.push_back({PieceKind::text, 0, at, length, 0});
}

void addPiece(std::vector<StampPatternPiece>& pieces, PieceKind kind, std::size_t width = 0) {
  pieces.push_back({kind, static_cast<std::uint8_t>(width), 0, 0, 0});
}

// Reads a pattern of formatStamp's own language (stamp/stamptext.h), not a Qt or CLDR format:
// m is the month and n the minute, "/" and ":" stand for the locale's separators.
std::vector<StampPatternPiece> stampPatternPieces(std::string_view pattern) {
  std::vector<StampPatternPiece> pieces;
  char lastLetter = 0;  // lower case; an m taken as a minute counts as n
  bool markerBefore = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = quoteEnd(pattern, i);
      addText(pieces, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == '/') {
      addPiece(pieces, PieceKind::dateSep);
      ++i;
      continue;
    }
    if (c == ':') {
      addPiece(pieces, PieceKind::timeSep);
      ++i;
      continue;
    }
    if (!isAsciiLetter(c)) {
      addText(pieces, i, 1);
      ++i;
      continue;
    }
    const char letter = lowerAscii(c);
    if (letter == 'a') {
      lastLetter = 'a';
      const Marker marker = markerAt(pattern, i);
      switch (marker) {
        case Marker::amSlashPm:
          pieces.push_back({PieceKind::ownMarker, 2, i, 0, i + 3});
          break;
        case Marker::aSlashP:
          pieces.push_back({PieceKind::ownMarker, 1, i, 0, i + 2});
          break;
        case Marker::ampm:
          addPiece(pieces, PieceKind::localeMarker);
          break;
        case Marker::none:
          break;
      }
      if (marker != Marker::none) {
        markerBefore = true;
        i += markerLength(marker);
      } else if (startsWithIgnoringCase(pattern, i, "aaaa")) {
        addPiece(pieces, PieceKind::dayName);
        i += 4;
      } else if (startsWithIgnoringCase(pattern, i, "aaa")) {
        addPiece(pieces, PieceKind::dayAbbrev);
        i += 3;
      } else {
        addText(pieces, i, 1);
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
        addPiece(pieces, run <= 2 ? PieceKind::year2 : PieceKind::year4);
        break;
      case 'm':
        if (run <= 2) {
          addPiece(pieces, PieceKind::month, run);
        } else {
          addPiece(pieces, run == 3 ? PieceKind::monthAbbrev : PieceKind::monthName);
        }
        break;
      case 'd':
        if (run <= 2) {
          addPiece(pieces, PieceKind::day, run);
        } else {
          addPiece(pieces, run == 3 ? PieceKind::dayAbbrev : PieceKind::dayName);
        }
        break;
      case 'h':
        addPiece(
            pieces,
            markerBefore || markerAhead(pattern, i + run) ? PieceKind::hour12 : PieceKind::hour,
            width);
        break;
      case 'n':
        addPiece(pieces, PieceKind::minute, width);
        break;
      case 's':
        addPiece(pieces, PieceKind::second, width);
        break;
      default:
        addText(pieces, i, run);
        break;
    }
    i += run;
  }
  return pieces;
}

void appendPieces(std::string& out, std::string_view pattern,
                  const std::vector<StampPatternPiece>& pieces, const StampFields& fields) {
  const LocaleFormats& f = localeFormats;
  const CivilTime& time = fields.time;
  const bool beforeNoon = time.hour < 12;
  for (const StampPatternPiece& piece : pieces) {
    switch (piece.kind) {
      case PieceKind::text:
        out.append(pattern.substr(piece.at, piece.length));
        break;
      case PieceKind::dateSep:
        out += f.dateSep;
        break;
      case PieceKind::timeSep:
        out += f.timeSep;
        break;
      case PieceKind::ownMarker:
        out.append(pattern.substr(beforeNoon ? piece.at : piece.pmAt, piece.width));
        break;
      case PieceKind::localeMarker:
        out += beforeNoon ? f.amMark : f.pmMark;
        break;
      case PieceKind::dayAbbrev:
        out += f.dayAbbrevs[fields.weekday];
        break;
      case PieceKind::dayName:
        out += f.dayNames[fields.weekday];
        break;
      case PieceKind::monthAbbrev:
        out += f.monthAbbrevs[fields.month];
        break;
      case PieceKind::monthName:
        out += f.monthNames[fields.month];
        break;
      case PieceKind::year2:
        appendNumber(out, time.year % 100u, 2);
        break;
      case PieceKind::year4:
        appendNumber(out, time.year, 4);
        break;
      case PieceKind::month:
        appendNumber(out, time.month, piece.width);
        break;
      case PieceKind::day:
        appendNumber(out, time.day, piece.width);
        break;
      case PieceKind::hour:
        appendNumber(out, time.hour, piece.width);
        break;
      case PieceKind::hour12:
        appendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, piece.width);
        break;
      case PieceKind::minute:
        appendNumber(out, time.minute, piece.width);
        break;
      case PieceKind::second:
        appendNumber(out, time.second, piece.width);
        break;
    }
  }
}

// The pieces of the last pattern seen; read again only when the pattern differs, which also
// follows every reread of the locale formats.
bool namesDay(const std::vector<StampPatternPiece>& pieces) {
  for (const StampPatternPiece& piece : pieces) {
    if (piece.kind == PieceKind::dayAbbrev || piece.kind == PieceKind::dayName)
      return true;
  }
  return false;
}

struct ReadPattern {
  std::string pattern;
  std::vector<StampPatternPiece> pieces;
  bool dayNamed = false;

  const ReadPattern& of(const std::string& now) {
    if (now != pattern) {
      pieces = stampPatternPieces(now);
      dayNamed = namesDay(pieces);
      pattern = now;
    }
    return *this;
  }
};

}  // namespace

void appendFormattedStamp(std::string& out, std::string_view pattern, Stamp value) {
  const std::vector<StampPatternPiece> pieces = stampPatternPieces(pattern);
  appendPieces(out, pattern, pieces, fieldsOf(value, namesDay(pieces)));
}

std::string formatStamp(std::string_view pattern, Stamp value) {
  std::string out;
  appendFormattedStamp(out, pattern, value);
  return out;
}

std::string stampToText(Stamp value) {
  const LocaleFormats& f = localeFormats;
  thread_local ReadPattern date, time;
  const ReadPattern& d = date.of(f.dateShortPattern);
  const ReadPattern& t = time.of(f.timeLongPattern);
  const StampFields fields = fieldsOf(value, d.dayNamed || t.dayNamed);
  std::string out;
  out.reserve(f.dateShortPattern.size() + f.timeLongPattern.size() + 16);
  appendPieces(out, d.pattern, d.pieces, fields);
  if (fields.time.hour != 0 || fields.time.minute != 0 || fields.time.second != 0) {
    out += ' ';
    appendPieces(out, t.pattern, t.pieces, fields);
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
