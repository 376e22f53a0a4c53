/*
 * Checks how a Stamp becomes text and how such text is cut and joined again. The cases stand in
 * tables: a parameterized suite hands each row to formatStamp, stampToText or splitStampText and
 * compares the result with the exact text expected. The formatting functions get separators, marks
 * and names from the shared record localeFormats, not from arguments, so those suites hold a
 * FormatsFixture and fill the record before the call. Splitting and joining are checked on their
 * arguments alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stamp/localeformats.h"
#include "stamp/stamptext.h"
#include "tests/stamp/datetext_fixture.h"

namespace quillon {
namespace {

using testing::at;

// The expected text also depends on what SetUp puts in force: "d/m/yy" gives "7-3-24" because
// dateSep is "-" there.
struct FormatRow {
  const char* name;
  const char* pattern;
  Stamp value;
  const char* expected;
};

// 7 March 2024 was a Thursday ("Do"); 17 December 2024 a Tuesday.
const Stamp kMorning = at(2024, 3, 7, 9, 5, 8);
// Hour 14 reads 2 on a 12-hour clock, so a row shows which clock was used. Day and month have two
// digits, so a one-letter token that cut its number would show.
const Stamp kAfternoon = at(2024, 12, 17, 14, 30, 58);
// Hour 0 has to read 12 with the am mark on a 12-hour clock, where a plain remainder by 12 would
// give 0.
const Stamp kMidnight = at(2024, 12, 17);
// Hour 12 keeps its number but takes the pm mark, so the mark changes at 12 and not at 13.
const Stamp kNoon = at(2024, 12, 17, 12);

// Two rules depend on the neighbours of a token. An m is a minute only if the last token letter
// was h: in "h m m" the first m gives 5 and itself counts as n, so the second gives the month, 3.
// An h looks ahead for a marker, and another h stops the search: in "h h AMPM" the first stays 14
// and only the second becomes 2.
const FormatRow kFormatRows[] = {
    // Runs and their counts.
    {"DayOneDigit", "d", kMorning, "7"},
    {"DayTwoDigits", "dd", kMorning, "07"},
    {"DayAbbrev", "ddd", kMorning, "Do"},
    {"DayName", "dddd", kMorning, "Donnerstag"},
    {"DayLongerRunIsName", "dddddd", kMorning, "Donnerstag"},
    {"MonthOneDigit", "m", kMorning, "3"},
    {"MonthTwoDigits", "mm", kMorning, "03"},
    {"MonthAbbrev", "mmm", kMorning, "Mär"},
    {"MonthName", "mmmm", kMorning, "März"},
    {"MonthLongerRunIsName", "mmmmmm", kMorning, "März"},
    {"YearOneLetterIsTwoDigits", "y", at(2005, 1, 1), "05"},
    {"YearTwoDigits", "yy", at(2005, 1, 1), "05"},
    {"YearThreeLettersIsFour", "yyy", kMorning, "2024"},
    {"YearFourDigitsPadded", "yyyy", at(5, 1, 1), "0005"},
    {"YearLongRunNotWider", "yyyyyy", kMorning, "2024"},
    {"OneDigitTokenNeverCuts", "d", kAfternoon, "17"},
    {"HourOneDigit", "h", kMorning, "9"},
    {"HourTwoDigits", "hh", kMorning, "09"},
    {"HourLongerRunIsTwo", "hhhh", kMorning, "09"},
    {"MinuteN", "n nn nnn", kMorning, "5 05 05"},
    {"Second", "s ss sss", kMorning, "8 08 08"},
    // Case: any case is the token, but a run is the very same character.
    {"UpperCaseTokens", "DD.MM.YYYY", kMorning, "07.03.2024"},
    {"MixedCaseIsTwoRuns", "dD", kMorning, "77"},
    {"MixedCaseMonthIsTwoRuns", "Mm", kMorning, "33"},
    // m after h is a minute.
    {"MAfterHIsMinute", "h:m", kMorning, "9ː5"},
    {"MmAfterHhIsMinute", "hh:mm:ss", kMorning, "09ː05ː08"},
    {"MAfterHUpperCase", "H:MM", kMorning, "9ː05"},
    {"MBeforeHIsMonth", "m h", kMorning, "3 9"},
    {"MinuteRunOfThreeIsTwoDigits", "h mmm", kMorning, "9 05"},
    {"QuotedTextKeepsLastLetter", "h'x'm", kMorning, "9x5"},
    {"OtherLetterResetsLastLetter", "hxm", kMorning, "9x3"},
    {"DayBetweenMakesMonth", "h d m", kMorning, "9 7 3"},
    {"MinuteCountsAsN", "h m m", kMorning, "9 5 3"},
    {"MarkerLettersBetween", "hAMPMm", kAfternoon, "2nachm.12"},
    // The three marker forms.
    {"AmPmFormBeforeNoon", "h AM/PM", kMorning, "9 AM"},
    {"AmPmFormAfterNoon", "h AM/PM", kAfternoon, "2 PM"},
    {"AmPmFormKeepsCase", "h Am/pM", kAfternoon, "2 pM"},
    {"APFormBeforeNoon", "h a/p", kMorning, "9 a"},
    {"APFormAfterNoon", "h A/P", kAfternoon, "2 P"},
    {"AmpmFormUsesMarks", "h ampm", kMorning, "9 vorm."},
    {"AmpmFormUsesPmMark", "h AMPM", kAfternoon, "2 nachm."},
    {"MidnightIsTwelveAm", "h AM/PM", kMidnight, "12 AM"},
    {"NoonIsTwelvePm", "hh AM/PM", kNoon, "12 PM"},
    {"LongDayFormOfA", "AAAA aaa", kMorning, "Donnerstag Do"},
    {"LoneAIsItself", "a", kMorning, "a"},
    // The 12-hour rule.
    {"HourWithoutMarkerIs24", "h", kAfternoon, "14"},
    {"MarkerInFrontMakes12", "AMPM h", kAfternoon, "nachm. 2"},
    {"MarkerFarBehindMakes12", "h:nn:ss xqz AM/PM", kAfternoon, "2ː30ː58 xqz PM"},
    {"FurtherHourBlocksLookAhead", "h h AMPM", kAfternoon, "14 2 nachm."},
    {"QuotedHourBlocksLookAhead", "h 'h' AMPM", kAfternoon, "14 h nachm."},
    {"QuotedAIsSkipped", "h 'a' AMPM", kAfternoon, "2 a nachm."},
    {"NextANotAMarkerStops", "h a AMPM", kAfternoon, "14 a nachm."},
    {"QuotedMarkerIsNoMarker", "'AMPM' h", kAfternoon, "AMPM 14"},
    // Separators and quotes.
    {"SlashIsDateSep", "d/m/yy", kMorning, "7-3-24"},
    {"ColonIsTimeSep", "h:n:s", kMorning, "9ː5ː8"},
    {"SingleQuotes", "'dd mm' d", kMorning, "dd mm 7"},
    {"DoubleQuotes", "\"d/m\" d", kMorning, "d/m 7"},
    {"OtherQuoteInside", "'a\"b' \"c'd\"", kMorning, "a\"b c'd"},
    {"EmptyQuote", "d''d", kMorning, "77"},
    {"UnclosedQuoteRunsToEnd", "d 'mm yy", kMorning, "7 mm yy"},
    {"OtherCharactersAsTheyAre", "d. z#1 \xc3\xa4日", kMorning, "7. z#1 ä日"},
    {"EmptyPattern", "", kMorning, ""},
};

class FormatStampTest : public ::testing::TestWithParam<FormatRow> {
 protected:
  // Each value differs from the built-in default. With "/" and ":" in force, a separator copied
  // from the pattern would look the same as one taken from the record.
  void SetUp() override {
    localeFormats.dateSep = "-";
    localeFormats.timeSep = "ː";  // two bytes
    // Unlike AM and PM, so the rows can tell the ampm form, which writes these marks, from the
    // AM/PM form, which writes the pattern's own letters.
    localeFormats.amMark = "vorm.";
    localeFormats.pmMark = "nachm.";
  }
  // A member, so it is constructed before SetUp changes the record and destroyed after the test
  // body has run.
  testing::FormatsFixture fixture_;
};

TEST_P(FormatStampTest, WritesTheTokens) {
  const FormatRow& row = GetParam();
  EXPECT_EQ(formatStamp(row.pattern, row.value), row.expected) << "pattern " << row.pattern;
}

// gtest wants names that are unique within a suite and made of letters, digits and underscores; a
// new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Tokens, FormatStampTest, ::testing::ValuesIn(kFormatRows),
                         testing::RowName());

// Names a preset instead of holding a record; the test turns it into one with formatsOf.
struct TextRow {
  const char* name;
  testing::Formats formats;
  Stamp value;
  const char* expected;
};

// The time is left out when hour, minute and second are all zero: 400 milliseconds past midnight
// still gives the date alone, one second past gives both. An empty marker removes only its own
// text, so the blank before AMPM remains and the result ends in a blank.
const TextRow kTextRows[] = {
    {"DayMonthYear24", testing::Formats::dayMonthYear24, kAfternoon, "17.12.2024 14:30:58"},
    {"MidnightIsTheDateAlone", testing::Formats::dayMonthYear24, kMidnight, "17.12.2024"},
    {"MillisecondsAloneAreMidnight", testing::Formats::dayMonthYear24,
     at(2024, 12, 17, 0, 0, 0, 400), "17.12.2024"},
    {"OneSecondAfterMidnight", testing::Formats::dayMonthYear24, at(2024, 12, 17, 0, 0, 1),
     "17.12.2024 00:00:01"},
    {"MarkerBehind", testing::Formats::monthDayYear12, kAfternoon, "12/17/2024 2:30:58 PM"},
    {"MidnightHourOnTwelveHourClock", testing::Formats::monthDayYear12, at(2024, 12, 17, 0, 0, 1),
     "12/17/2024 12:00:01 AM"},
    {"MarkerInFront", testing::Formats::markerInFront, kAfternoon, "12/17/2024 오후 2:30:58"},
    {"EmptyMarkersLeaveTheBlank", testing::Formats::emptyMarkers, kAfternoon,
     "2024-12-17 2:30:58 "},
    {"BlanksInTheDate", testing::Formats::blanksInDate, kMorning, "2024. 03. 07. 9:05:08"},
};

class StampToTextTest : public ::testing::TestWithParam<TextRow> {
 protected:
  testing::FormatsFixture fixture_;
};

TEST_P(StampToTextTest, WritesDateAndTime) {
  // Replaces the whole record, so no field keeps a value from before. It must come before
  // stampToText, which reads the record.
  localeFormats = testing::formatsOf(GetParam().formats);
  EXPECT_EQ(stampToText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, StampToTextTest, ::testing::ValuesIn(kTextRows),
                         testing::RowName());

// A short date that names the day, as some locales' do: each day of a week by its own name, and
// a value before 1899-12-30 too (where the day count runs below zero).
struct DayNameRow {
  const char* name;
  const char* datePattern;
  const char* timePattern;
  Stamp first;  // seven days from here
  const char* firstExpected;
  const char* lastExpected;
};

// Runs a row over seven consecutive days, so that a wrong weekday index shows as a wrong or
// repeated name.
class StampToTextDayNames : public ::testing::TestWithParam<DayNameRow> {
 protected:
  testing::FormatsFixture fixture_;
};

TEST_P(StampToTextDayNames, NameEachDayOfTheWeek) {
  const DayNameRow& row = GetParam();
  // Supplies the separators and the other fields; the row then overrides just the two patterns.
  localeFormats = testing::formatsOf(testing::Formats::dayMonthYear24);
  localeFormats.dateShortPattern = row.datePattern;
  localeFormats.timeLongPattern = row.timePattern;
  EXPECT_EQ(stampToText(row.first), row.firstExpected);
  std::vector<std::string> names;
  for (int day = 0; day < 7; ++day) {
    // Adding an integer moves the stamp by whole days and keeps its time of day: six days after
    // 16.12.2024 14:30:58 is 22.12.2024 14:30:58.
    const std::string text = stampToText(row.first + day);
    // Keeps the text before the first blank: the day's name where the date pattern opens with it,
    // otherwise the date.
    names.push_back(text.substr(0, text.find(' ')));
  }
  EXPECT_EQ(stampToText(row.first + 6), row.lastExpected);
  // std::unique drops only neighbouring duplicates, so equal names must first be brought together.
  // It returns the end if it dropped nothing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "a name twice in one week";
}

// The row that starts at midnight has no time in its texts, since every day of its week is at
// midnight too. The row of 1800 has a negative day count, for which C++'s % can give a negative
// remainder, no use as a weekday index.
const DayNameRow kDayNameRows[] = {
    // 16 December 2024 was a Monday.
    {"AbbrevInTheDate", "ddd dd/mm/yyyy", "hh:mm:ss", at(2024, 12, 16, 14, 30, 58),
     "Mo 16.12.2024 14:30:58", "So 22.12.2024 14:30:58"},
    {"NameInTheDate", "dddd d/m/yyyy", "hh:mm:ss", at(2024, 12, 16), "Montag 16.12.2024",
     "Sonntag 22.12.2024"},
    {"NameInTheTimeOnly", "dd/mm/yyyy", "hh:mm:ss aaaa", at(2024, 12, 16, 9),
     "16.12.2024 09:00:00 Montag", "22.12.2024 09:00:00 Sonntag"},
    // 1 January 1800 was a Wednesday.
    {"BeforeTheCountBegins", "ddd dd/mm/yyyy", "hh:mm:ss", at(1800, 1, 1), "Mi 01.01.1800",
     "Di 07.01.1800"},
};

INSTANTIATE_TEST_SUITE_P(Texts, StampToTextDayNames, ::testing::ValuesIn(kDayNameRows),
                         testing::RowName());

struct SplitRow {
  const char* name;
  std::string text;
  StampText expected;
};

// Globals of one file are initialized in order, so this is ready when kSplitRows calls repeated
// with it.
const std::string kAe = "\xc3\xa4";  // ä, two bytes

// The count is of pieces, not bytes: 45 times kAe is 90 bytes. A count of zero gives an empty
// string.
std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += piece;
  return text;
}

// The blank stays at the end of the first part, and without one everything goes to the second. The
// second part holds at most 40 characters, counted as UTF-8: 41 times ä, 82 bytes, is cut to 80
// bytes. A byte that forms no character, such as 0xff, counts as one.
const SplitRow kSplitRows[] = {
    {"DateAndTime", "17.12.2024 14:30:58", {"17.12.2024 ", "14:30:58"}},
    {"NoBlankIsAllTime", "17.12.2024", {"", "17.12.2024"}},
    {"CutAtFirstBlank", "2024. 12. 17. 14:30", {"2024. ", "12. 17. 14:30"}},
    {"Empty", "", {"", ""}},
    {"LeadingBlank", " x", {" ", "x"}},
    {"TabIsNoBlank", "a\tb c", {"a\tb ", "c"}},
    {"TimeOfFortyKept", "d " + repeated("x", 40), {"d ", repeated("x", 40)}},
    {"TimeCutAtForty", "d " + repeated("x", 45), {"d ", repeated("x", 40)}},
    {"CutCountsCharacters", "d " + repeated(kAe, 45), {"d ", repeated(kAe, 40)}},
    {"NoBlankCutAtForty", repeated(kAe, 41), {"", repeated(kAe, 40)}},
    {"LoneBytesCountOne", "d " + repeated("\xff", 41), {"d ", repeated("\xff", 40)}},
};

class SplitStampTextTest : public ::testing::TestWithParam<SplitRow> {};

TEST_P(SplitStampTextTest, CutsAtTheFirstBlank) {
  EXPECT_EQ(splitStampText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitStampTextTest, ::testing::ValuesIn(kSplitRows),
                         testing::RowName());

TEST(JoinStampText, PutsOneBlankAndTrimsNothing) {
  EXPECT_EQ(joinStampText("17.12.2024 ", "14:30:58"), "17.12.2024  14:30:58");
  EXPECT_EQ(joinStampText("", "17.12.2024"), " 17.12.2024");
  EXPECT_EQ(joinStampText(" a ", " b "), " a   b ");
}

}  // namespace
}  // namespace quillon
