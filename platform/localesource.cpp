#include "platform/localesource.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <utility>

#include "stamp/characters.h"

namespace quillon {
namespace {

bool isBidiMark(char16_t c) {
  return c == u'\u200E' || c == u'\u200F' || c == u'\u061C' || (c >= u'\u202A' && c <= u'\u202E') ||
         (c >= u'\u2066' && c <= u'\u2069');
}

QString withoutBidiMarks(QString text) {
  text.removeIf([](QChar c) { return isBidiMark(c.unicode()); });
  return text;
}

std::string utf8(const QString& text) {
  return withoutBidiMarks(text).toStdString();
}

// A piece of a Qt date or time format (Qt's reading of CLDR's patterns): a field (a run of one
// format letter) or literal text.
struct QtFormatPiece {
  char16_t letter = 0;  // 0 for literal text
  int count = 0;
  QString text;
};

// Reads a Qt format: text between single quotes is literal, two single quotes are one; a run of
// one of fieldLetters is a field (d and M at most four long, as Qt reads them); every other
// character is literal.
QList<QtFormatPiece> qtFormatPieces(const QString& format, QStringView fieldLetters) {
  QList<QtFormatPiece> pieces;
  auto literal = [&pieces](QChar c) {
    if (pieces.isEmpty() || pieces.back().letter != 0)
      pieces.append(QtFormatPiece{});
    pieces.back().text += c;
  };
  const qsizetype n = format.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = format[i];
    if (c == u'\'') {
      if (i + 1 < n && format[i + 1] == u'\'') {
        literal(c);
        i += 2;
        continue;
      }
      ++i;
      while (i < n) {
        if (format[i] == u'\'') {
          if (i + 1 < n && format[i + 1] == u'\'') {
            literal(format[i]);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal(format[i++]);
      }
      continue;
    }
    if (!fieldLetters.contains(c)) {
      literal(c);
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < n && format[i + run] == c)
      ++run;
    if (c == u'd' || c == u'M')
      run = qMin<qsizetype>(run, 4);
    pieces.append(QtFormatPiece{c.unicode(), static_cast<int>(run), {}});
    i += run;
  }
  return pieces;
}

// One punctuation or symbol character, blanks and marks apart; nullopt otherwise.
std::optional<std::string> separatorOf(const QString& literal) {
  QString text = withoutBidiMarks(literal);
  text.remove(u' ');
  if (text.size() != 1 || !(text[0].isPunct() || text[0].isSymbol()))
    return std::nullopt;
  return text.toStdString();
}

// The literal text between the first two fields of a short date.
QString firstDateLiteral(const QList<QtFormatPiece>& pieces) {
  qsizetype first = -1;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (pieces[i].letter == 0)
      continue;
    if (first >= 0)
      return i == first + 2 ? pieces[first + 1].text : QString();
    first = i;
  }
  return {};
}

constexpr char16_t kDateLetters[] = u"dMy";

struct DateItems {
  std::optional<std::string> pattern;
  std::optional<std::string> separator;
};

DateItems shortDateOf(const QLocale& locale) {
  if (locale.language() == QLocale::C)
    return {"m/d/yyyy", "/"};
  const QList<QtFormatPiece> pieces =
      qtFormatPieces(locale.dateFormat(QLocale::ShortFormat), kDateLetters);
  DateItems items;
  items.separator = separatorOf(firstDateLiteral(pieces));
  qsizetype lastField = -1;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (pieces[i].letter != 0)
      lastField = i;
  }
  std::string pattern;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QtFormatPiece& piece = pieces[i];
    if (i > lastField &&
        std::any_of(piece.text.cbegin(), piece.text.cend(), [](QChar c) { return c.isLetter(); })) {
      // A word after the date (bg_BG's "d.MM.yy 'г'.") would stand where the parser looks for
      // the hour, so an unedited date and time could never be written back.
      break;
    }
    const bool betweenFields = i > 0 && i + 1 < pieces.size();
    if (piece.letter == 0 && betweenFields && items.separator &&
        withoutBidiMarks(piece.text).count(u' ') == withoutBidiMarks(piece.text).size()) {
      // Blanks alone between two numbers (kkj_CM's "dd/MM yyyy") could never be read back,
      // since the parser wants the separator between every two numbers.
      pattern += '/';
      continue;
    }
    switch (piece.letter) {
      case u'd':
        pattern.append(static_cast<std::size_t>(piece.count), 'd');
        break;
      case u'M':
        pattern.append(static_cast<std::size_t>(piece.count), 'm');
        break;
      case u'y':
        pattern += "yyyy";  // two digits would read back in the current century
        break;
      default:
        for (const QChar c : withoutBidiMarks(piece.text)) {
          const std::string character = QString(c).toStdString();
          if (items.separator && character == *items.separator) {
            pattern += '/';
          } else if (c == u'\'') {
            pattern += "\"'\"";
          } else if (isAsciiLetter(c.unicode()) || c == u'"' || c == u'/' || c == u':') {
            pattern += '\'' + character + '\'';
          } else {
            pattern += character;
          }
        }
        break;
    }
  }
  items.pattern = std::move(pattern);
  return items;
}

struct ClockItems {
  std::optional<std::string> separator;
  std::optional<int> hourLeadingZero;
  std::optional<int> clockKind;
  std::optional<int> markerInFront;
};

constexpr char16_t kTimeLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

ClockItems clockOf(const QLocale& locale) {
  if (locale.language() == QLocale::C)
    return {":", 1, 1, 0};
  const QList<QtFormatPiece> pieces =
      qtFormatPieces(locale.timeFormat(QLocale::ShortFormat), kTimeLetters);
  qsizetype hour = -1, marker = -1;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const char16_t letter = pieces[i].letter;
    if (hour < 0 && (letter == u'h' || letter == u'H'))
      hour = i;
    if (marker < 0 && (letter == u'a' || letter == u'A'))
      marker = i;
  }
  if (hour < 0)
    return {};
  std::optional<std::string> separator;
  if (hour + 2 < pieces.size() && pieces[hour + 1].letter == 0 && pieces[hour + 2].letter == u'm') {
    separator = separatorOf(pieces[hour + 1].text);
  }
  return {std::move(separator), pieces[hour].count >= 2 ? 1 : 0, marker < 0 ? 1 : 0,
          marker >= 0 && marker < hour ? 1 : 0};
}

}  // namespace

LocaleItems localeItemsOf(const QLocale& locale) {
  DateItems date = shortDateOf(locale);
  ClockItems clock = clockOf(locale);
  LocaleItems items;
  items.shortDatePattern = std::move(date.pattern);
  items.dateSeparator = std::move(date.separator);
  items.timeSeparator = std::move(clock.separator);
  items.hourLeadingZero = clock.hourLeadingZero;
  items.clockKind = clock.clockKind;
  items.markerInFront = clock.markerInFront;
  items.amMark = utf8(locale.amText());
  items.pmMark = utf8(locale.pmText());
  for (std::size_t m = 0; m < 12; ++m) {
    const int month = static_cast<int>(m) + 1;
    items.monthAbbrevs[m] = utf8(locale.monthName(month, QLocale::ShortFormat));
    items.monthNames[m] = utf8(locale.monthName(month, QLocale::LongFormat));
  }
  // Qt counts the days from Monday = 1, as the items do from Monday = 0.
  for (std::size_t d = 0; d < 7; ++d) {
    const int day = static_cast<int>(d) + 1;
    items.dayAbbrevs[d] = utf8(locale.dayName(day, QLocale::ShortFormat));
    items.dayNames[d] = utf8(locale.dayName(day, QLocale::LongFormat));
  }
  return items;
}

}  // namespace quillon
