/*
 * Checks how Qt's locales turn into locale items and then into the formats in force. A table pins
 * the expected formats of chosen locales, and a sweep compares the shown dates of numeric locales
 * with Qt's own text. Both send the result of localeItemsOf through readLocaleFormats, which fills
 * the global localeFormats, and then check that shown texts parse back to their values. Since that
 * record is shared, the tests that fill it hold a SavedFormats.
 */
#include "platform/localesource.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "stamp/localeformats.h"
#include "stamp/stamp.h"
#include "stamp/stamptext.h"
#include "tests/platform/roundtrip.h"

namespace quillon {
namespace {

// Puts localeFormats back at the end of the scope, also when a failed ASSERT leaves the test
// early. Copying is barred because a copy would write the record back a second time, at a moment
// of its own.
class SavedFormats {
 public:
  SavedFormats() : saved_(localeFormats) {}
  ~SavedFormats() { localeFormats = saved_; }
  SavedFormats(const SavedFormats&) = delete;
  SavedFormats& operator=(const SavedFormats&) = delete;

 private:
  LocaleFormats saved_;
};

// A locale and the formats expected from it. In the patterns "/" and ":" stand for the separators
// given beside them: "dd/mm/yyyy" with "." shows 17 January 2024 as 17.01.2024.
struct LocaleRow {
  const char* name;
  const char* locale;
  const char* pattern;
  const char* dateSep;
  const char* timeSep;
  const char* timePattern;
  const char* amMark;
  const char* pmMark;
};

// The marks are expected even where the time pattern has no AMPM, as for fi_FI. The values rest on
// the locale data built into Qt, so another Qt version may call for other rows.
const LocaleRow kLocaleRows[] = {
    {"de_DE", "de_DE", "dd/mm/yyyy", ".", ":", "hh:mm:ss", "AM", "PM"},
    {"en_US", "en_US", "m/d/yyyy", "/", ":", "h:mm:ss AMPM", "AM", "PM"},
    {"en_GB", "en_GB", "dd/mm/yyyy", "/", ":", "hh:mm:ss", "am", "pm"},
    {"fi_FI", "fi_FI", "d/m/yyyy", ".", ".", "h:mm:ss", "ap.", "ip."},
    {"hu_HU", "hu_HU", "yyyy/ mm/ dd/", ".", ":", "h:mm:ss", "de.", "du."},
    {"ko_KR", "ko_KR", "yyyy/ m/ d/", ".", ":", "AMPM h:mm:ss", "오전", "오후"},
    {"ja_JP", "ja_JP", "yyyy/mm/dd", "/", ":", "h:mm:ss", "午前", "午後"},
    {"ee_GH_markerInFront", "ee_GH", "m/d/yyyy", "/", ":", "AMPM h:mm:ss", "ŋdi", "ɣetrɔ"},
    {"ar_EG_marksRemoved", "ar_EG", "d/m/yyyy", "/", ":", "h:mm:ss AMPM", "ص", "م"},
    {"C_takesPosixConventions", "C", "m/d/yyyy", "/", ":", "hh:mm:ss", "AM", "PM"},
    {"POSIX_isC", "POSIX", "m/d/yyyy", "/", ":", "hh:mm:ss", "AM", "PM"},
    {"bg_BG_wordAfterDateDropped", "bg_BG", "d/mm/yyyy", ".", ":", "h:mm:ss", "пр.об.", "сл.об."},
    {"kkj_CM_separatorForBlanksBetweenNumbers", "kkj_CM", "dd/mm/yyyy", "/", ":", "hh:mm:ss", "AM",
     "PM"},
    {"fr_CA_wordAsTimeSeparatorGivesColon", "fr_CA", "yyyy/mm/dd", "-", ":", "hh:mm:ss", "a.m.",
     "p.m."},
};

class LocaleSourceTest : public ::testing::TestWithParam<LocaleRow> {
 protected:
  // GoogleTest makes a new fixture for each row, so every row saves the formats before its body
  // runs and restores them afterwards.
  SavedFormats saved_;
};

TEST_P(LocaleSourceTest, DerivesTheItems) {
  const LocaleRow& row = GetParam();
  readLocaleFormats(localeItemsOf(QLocale(QString::fromLatin1(row.locale))));
  EXPECT_EQ(localeFormats.dateShortPattern, row.pattern);
  EXPECT_EQ(localeFormats.dateSep, row.dateSep);
  EXPECT_EQ(localeFormats.timeSep, row.timeSep);
  EXPECT_EQ(localeFormats.timeLongPattern, row.timePattern);
  EXPECT_EQ(localeFormats.amMark, row.amMark);
  EXPECT_EQ(localeFormats.pmMark, row.pmMark);
  // Works on the formats in force, so it must follow readLocaleFormats. The years 1980 and 2107
  // are the ends of the range in everyYearOfDosStamps.
  expectUneditedTextsReadBack({1980, 1989, 2024, 2107});
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleSourceTest, ::testing::ValuesIn(kLocaleRows),
                         [](const ::testing::TestParamInfo<LocaleRow>& r) {
                           return std::string(r.param.name);
                         });

// Indices start at 0, so 2 is March and day 6 is Sunday. The items begin the week on Monday,
// unlike localeFormats.dayNames, where reload_test.cpp expects Sunday at index 0.
TEST(LocaleSourceNames, MonthsFromJanuaryDaysFromMonday) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const LocaleItems items = localeItemsOf(german);
  EXPECT_EQ(items.monthNames[2], "März");
  EXPECT_EQ(items.monthAbbrevs[0], "Jan.");
  EXPECT_EQ(items.dayNames[0], "Montag");
  EXPECT_EQ(items.dayAbbrevs[6], "So.");
  EXPECT_EQ(items.dayNames[6], "Sonntag");
}

// The clock settings as numbers, from Qt's short time format.
TEST(LocaleSourceClock, SettingsAsNumbers) {
  // A clockKind of 0 goes with the twelve-hour pattern "AMPM h:mm:ss" in the table, and 1 with
  // "hh:mm:ss". The fields are optional, so an item left unset fails the comparison with 0 too.
  const LocaleItems korean = localeItemsOf(QLocale(QStringLiteral("ko_KR")));
  EXPECT_EQ(korean.hourLeadingZero, 0);
  EXPECT_EQ(korean.clockKind, 0);
  EXPECT_EQ(korean.markerInFront, 1);
  const LocaleItems german = localeItemsOf(QLocale(QStringLiteral("de_DE")));
  EXPECT_EQ(german.hourLeadingZero, 1);
  EXPECT_EQ(german.clockKind, 1);
  EXPECT_EQ(german.markerInFront, 0);
  EXPECT_EQ(localeItemsOf(QLocale::c()).clockKind, 1);
}

// Qt's own text of a date by its short format, year widened, with ASCII digits and without the
// invisible marks: what the shown date must be.
std::string qtShortDate(const QLocale& locale, const QDate& date) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // The lookarounds match a "yy" only when it stands alone: "dd.MM.yy" becomes "dd.MM.yyyy", while
  // an existing "yyyy" is left as it is.
  format.replace(QRegularExpression(QStringLiteral("(?<!y)yy(?!y)")), QStringLiteral("yyyy"));
  QString text;
  // Walks whole code points, because some scripts have digits beyond 16 bits that would otherwise
  // arrive as two surrogates.
  for (const char32_t c : locale.toString(date, format).toUcs4()) {
    // These are Unicode's direction marks, embeddings, overrides and isolates.
    if (c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069)) {
      continue;
    }
    // Gives -1 for anything but a digit. The Arabic-Indic three, U+0663, gives 3 and is written as
    // "3".
    const int digit = QChar::digitValue(c);
    if (digit >= 0) {
      text += QChar(u'0' + digit);
    } else {
      text += QString::fromUcs4(&c, 1);
    }
  }
  return text.toStdString();
}

// Numbers for day, month and year only, and no word between them.
bool shortDateIsNumeric(const QString& format) {
  // Three or more letters in a run stand for a day or month name. The loop below also sees quoted
  // text, where a letter other than d, M or y rules the format out.
  if (format.contains(QStringLiteral("ddd")) || format.contains(QStringLiteral("MMM"))) {
    return false;
  }
  for (const QChar c : format) {
    if (c.isLetter() && c != u'd' && c != u'M' && c != u'y')
      return false;
  }
  return true;
}

// Every locale Qt knows whose short date is numeric: the shown date is Qt's own, and unedited
// texts read back as the value shown.
TEST(LocaleSweep, NumericShortDatesShowAsQtAndReadBack) {
  SavedFormats saved;
  const std::vector<std::uint16_t> years = {1980, 1989, 1999, 2000, 2024, 2099, 2107};
  int numeric = 0;
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // C is left out because its formats follow the POSIX conventions, as its table row shows, and
    // not Qt's own text.
    if (locale.language() == QLocale::C || !shortDateIsNumeric(format))
      continue;
    ++numeric;
    // Where blanks alone part two numbers the separator stands there instead (a row above).
    const bool shownAsQt = !format.contains(QRegularExpression(QStringLiteral("[dMy] +[dMy]")));
    SCOPED_TRACE(locale.name().toStdString() + " " +
                 locale.dateFormat(QLocale::ShortFormat).toStdString());
    readLocaleFormats(localeItemsOf(locale));
    for (const std::uint16_t year : years) {
      for (std::uint16_t month = 1; month <= 12; ++month) {
        // Runs from 17 to 28: valid in every month, and above 12, so a day and month that changed
        // places cannot pass unnoticed.
        const auto day = static_cast<std::uint16_t>(month + 16);
        const std::string shown =
            formatStamp(localeFormats.dateShortPattern, stampFromDate(year, month, day));
        // Locales left out of this comparison still go through the round trip below.
        if (shownAsQt) {
          ASSERT_EQ(shown, qtShortDate(locale, QDate(year, month, day)));
        }
      }
    }
    // A fatal failure inside the helper returns only from the helper; this wrapper ends the sweep
    // as well, at the locale named in the trace.
    ASSERT_NO_FATAL_FAILURE(expectUneditedTextsReadBack(years));
  }
  EXPECT_GT(numeric, 500);  // the sweep saw the locales at all
}

}  // namespace
}  // namespace quillon
