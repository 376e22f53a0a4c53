/*
 * Runs textToStamp over tables of texts and checks the Stamp it returns or the EConvertError it
 * throws. The conversion depends on the shared localeFormats and on the current year, so a test
 * writes what it needs there before it converts. The first table varies the whole format set and
 * the year; the second keeps one format set and swaps its short date pattern. A last test pins the
 * wording of the error.
 */
#include "stamp/texttostamp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stamp/errors.h"
#include "stamp/localeformats.h"
#include "tests/stamp/datetext_fixture.h"

namespace quillon {
namespace {

using testing::at;
using testing::Formats;

struct ParseRow {
  const char* name;
  Formats formats;
  const char* text;
  std::optional<Stamp> expected;  // nullopt: a bad text
  // Supplies the year for a date of two numbers and the century for a year of one or two digits:
  // with 2150, "17.12.89" is expected as 2189.
  int year = 2024;                // the current year
};

// Stands ahead of kParseRows, which copies it: within one file, objects are initialised in the
// order of their definitions.
const std::optional<Stamp> kBad;

// Some expected values need working out. "20245" gives the year its four digits and leaves 5 as
// the hour. Years of one or two digits get the century of the current year, so 0 becomes 2000,
// while 100 stands as written. Before day zero the time is subtracted: 29.12.1899 is day -1 and
// 06:00 is a quarter day, which makes -1.25. With a marker, 12 AM is hour 0, 12 PM is hour 12 and
// 2 PM is hour 14; 0 PM and 13 AM are rejected.
const ParseRow kParseRows[] = {
    // Dates.
    {"DateAlone", Formats::dayMonthYear24, "17.12.2024", at(2024, 12, 17)},
    {"DateAndTime", Formats::dayMonthYear24, "17.12.2024 14:30:58", at(2024, 12, 17, 14, 30, 58)},
    {"UnjoinedMidnightLeadingBlank", Formats::dayMonthYear24, " 17.12.2024", at(2024, 12, 17)},
    {"UnjoinedTwoBlanks", Formats::dayMonthYear24, "17.12.2024  14:30:58",
     at(2024, 12, 17, 14, 30, 58)},
    {"BlanksAroundNumbers", Formats::dayMonthYear24, "  17 . 12 .  2024  ", at(2024, 12, 17)},
    {"MonthDayYear", Formats::monthDayYear12, "12/17/2024", at(2024, 12, 17)},
    {"YearMonthDay", Formats::emptyMarkers, "2024-12-17", at(2024, 12, 17)},
    {"NoOrderLetterIsMonthDayYear", Formats::noDateLetters, "12/17/2024", at(2024, 12, 17)},
    {"TwoNumbersTakeCurrentYearDmy", Formats::dayMonthYear24, "17.12", at(2024, 12, 17)},
    {"TwoNumbersTakeCurrentYearOther", Formats::monthDayYear12, "12/17", at(2031, 12, 17), 2031},
    {"TwoNumbersInYmdAreMonthDay", Formats::emptyMarkers, "12-17 14:00", at(2024, 12, 17, 14)},
    {"TwoDigitYearInCentury", Formats::dayMonthYear24, "17.12.24", at(2024, 12, 17)},
    {"YearNinetyNine", Formats::dayMonthYear24, "17.12.99", at(2099, 12, 17)},
    {"YearZero", Formats::dayMonthYear24, "17.12.0", at(2000, 12, 17)},
    {"CenturyOfTheClock", Formats::dayMonthYear24, "17.12.89", at(2189, 12, 17), 2150},
    {"ThreeDigitYearAsWritten", Formats::dayMonthYear24, "17.12.100", at(100, 12, 17)},
    {"LeadingZerosUnlimited", Formats::dayMonthYear24, "0000017.012.02024", at(2024, 12, 17)},
    {"SeparatorAfterThirdNumber", Formats::dayMonthYear24, "17.12.2024. 14:00",
     at(2024, 12, 17, 14)},
    {"SeparatorAfterSecondNumberAlone", Formats::dayMonthYear24, "17.12.", kBad},
    {"FiveDigitYearGivesHour", Formats::dayMonthYear24, "17.12.20245", at(2024, 12, 17, 5)},
    {"BlanksInsideTheDate", Formats::blanksInDate, "2024.  12. 17. 9:05:08",
     at(2024, 12, 17, 9, 5, 8)},
    {"LeapDay", Formats::dayMonthYear24, "29.02.2024", at(2024, 2, 29)},
    {"NoLeapDay", Formats::dayMonthYear24, "29.02.2023", kBad},
    {"NoLeapDayIn1900", Formats::dayMonthYear24, "29.02.1900", kBad},
    {"ThirtyFirstApril", Formats::dayMonthYear24, "31.04.2024", kBad},
    {"MonthThirteen", Formats::dayMonthYear24, "17.13.2024", kBad},
    {"DayZero", Formats::dayMonthYear24, "0.12.2024", kBad},
    {"BeforeDayZeroSubtractsTime", Formats::dayMonthYear24, "29.12.1899 06:00", Stamp{-1.25}},
    {"OneNumber", Formats::dayMonthYear24, "17", kBad},
    {"Empty", Formats::dayMonthYear24, "", kBad},
    {"Blank", Formats::dayMonthYear24, " ", kBad},
    {"WrongSeparator", Formats::dayMonthYear24, "17/12/2024", kBad},
    {"TabIsNoBlank", Formats::dayMonthYear24, "17.12.2024\t14:00", kBad},
    {"LeadingTab", Formats::dayMonthYear24, "\t17.12.2024", kBad},
    {"EmptyDateTextReadsTimeAsDate", Formats::dayMonthYear24, " 14:30:58", kBad},
    {"EmptyDateTextSameSeparators", Formats::sameSeparators, " 14.30.58", kBad},
    {"MultiByteSeparators", Formats::wideSeparators, "2024。12。17 14ː30ː58",
     at(2024, 12, 17, 14, 30, 58)},
    {"HalfAMultiByteSeparator", Formats::wideSeparators,
     "2024\xe3\x80"
     "12\xe3\x80"
     "17",
     kBad},
    // Times.
    {"HourAlone", Formats::dayMonthYear24, "17.12.2024 14", at(2024, 12, 17, 14)},
    {"HourAndMinute", Formats::dayMonthYear24, "17.12.2024 14:30", at(2024, 12, 17, 14, 30)},
    {"SameSeparatorsForBoth", Formats::sameSeparators, "7.3.1989 14.30.58",
     at(1989, 3, 7, 14, 30, 58)},
    {"ThirdTimeSeparatorIgnored", Formats::dayMonthYear24, "17.12.2024 14:30:58:77",
     at(2024, 12, 17, 14, 30, 58)},
    {"MillisecondsIgnored", Formats::dayMonthYear24, "17.12.2024 14:30:58.123",
     at(2024, 12, 17, 14, 30, 58)},
    {"WordsAfterTimeIgnored", Formats::dayMonthYear24, "17.12.2024 14:30 Uhr",
     at(2024, 12, 17, 14, 30)},
    {"SeparatorWithoutMinute", Formats::dayMonthYear24, "17.12.2024 14:", kBad},
    {"SeparatorWithoutSecond", Formats::dayMonthYear24, "17.12.2024 14:30:", kBad},
    {"WordInsteadOfTime", Formats::dayMonthYear24, "17.12.2024 Uhr", kBad},
    {"Hour24", Formats::dayMonthYear24, "17.12.2024 24:00", kBad},
    {"Minute60", Formats::dayMonthYear24, "17.12.2024 14:60", kBad},
    {"Second60", Formats::dayMonthYear24, "17.12.2024 14:30:60", kBad},
    {"LastSecondOfDay", Formats::dayMonthYear24, "17.12.2024 23:59:59",
     at(2024, 12, 17, 23, 59, 59)},
    // Markers.
    {"TwelveAmIsMidnight", Formats::monthDayYear12, "12/17/2024 12:00 AM", at(2024, 12, 17)},
    {"TwelvePmIsNoon", Formats::monthDayYear12, "12/17/2024 12:00 PM", at(2024, 12, 17, 12)},
    {"PmAddsTwelve", Formats::monthDayYear12, "12/17/2024 2:30:58 PM",
     at(2024, 12, 17, 14, 30, 58)},
    {"ZeroPmIsBad", Formats::monthDayYear12, "12/17/2024 0 PM", kBad},
    {"ThirteenAmIsBad", Formats::monthDayYear12, "12/17/2024 13 AM", kBad},
    {"MarkerAnyCase", Formats::monthDayYear12, "12/17/2024 2:30 pM", at(2024, 12, 17, 14, 30)},
    {"MarkerInFront", Formats::monthDayYear12, "12/17/2024 PM 2:30", at(2024, 12, 17, 14, 30)},
    {"MarkerWithoutBlank", Formats::monthDayYear12, "12/17/2024 2:30PM", at(2024, 12, 17, 14, 30)},
    {"LocaleMarkerBehind", Formats::dayMonthYear24, "17.12.2024 2:30 nachm.",
     at(2024, 12, 17, 14, 30)},
    {"LocaleMarkerUpperCase", Formats::dayMonthYear24, "17.12.2024 NACHM. 2:30",
     at(2024, 12, 17, 14, 30)},
    {"EnglishMarkersBesideLocaleOnes", Formats::dayMonthYear24, "17.12.2024 2:30 pm",
     at(2024, 12, 17, 14, 30)},
    {"EnglishMarkersWithEmptyMarks", Formats::emptyMarkers, "2024-12-17 am 12:30",
     at(2024, 12, 17, 0, 30)},
    {"NoMarkerWithEmptyMarks", Formats::emptyMarkers, "2024-12-17 2:30:58 ",
     at(2024, 12, 17, 2, 30, 58)},
    {"KoreanMarkerInFront", Formats::markerInFront, "12/17/2024 오후 2:30:58",
     at(2024, 12, 17, 14, 30, 58)},
    {"GreekMarkerOtherCase", Formats::greekMarkers, "17/12/2024 2:30 Μ.Μ.",
     at(2024, 12, 17, 14, 30)},
    {"GreekMarkerBeforeNoon", Formats::greekMarkers, "17/12/2024 Π.μ. 12:30",
     at(2024, 12, 17, 0, 30)},
    {"EweMarkerCapitalsInFront", Formats::eweMarkers, "12/17/2024  ƔETRƆ 2:30:00",
     at(2024, 12, 17, 14, 30)},
    {"EweMarkerCapitalsBehindIsAfterNoon", Formats::eweMarkers, "12/17/2024 2:30:00 ƔETRƆ",
     at(2024, 12, 17, 14, 30)},
    {"EweBeforeNoonCapitals", Formats::eweMarkers, "12/17/2024 ŊDI 12:30", at(2024, 12, 17, 0, 30)},
    {"MarkerCutShortDoesNotMatch", Formats::greekMarkers, "17/12/2024 2:30 μ.",
     at(2024, 12, 17, 2, 30)},
    {"MarkerWithoutHour", Formats::monthDayYear12, "12/17/2024 PM", kBad},
};

class TextToStampTest : public ::testing::TestWithParam<ParseRow> {
 protected:
  // gtest makes a new fixture object per row, so this member is constructed before the test body
  // writes the formats and destroyed after it.
  testing::FormatsFixture fixture_;
};

TEST_P(TextToStampTest, ReadsOrRejects) {
  const ParseRow& row = GetParam();
  localeFormats = testing::formatsOf(row.formats);
  // Set for rows without a year of their own too, so that a row's result does not hang on the year
  // another row used.
  testing::fixedYear = row.year;
  if (row.expected) {
    Stamp value = 0;
    ASSERT_NO_THROW(value = textToStamp(row.text)) << "text '" << row.text << "'";
    // Compares without a tolerance: date and time together must come out as exactly the value that
    // at() or the literal gives.
    EXPECT_EQ(value, *row.expected) << "text '" << row.text << "'";
  } else {
    // A return without a throw fails, and so does an exception of a type not derived from
    // EConvertError.
    EXPECT_THROW(textToStamp(row.text), EConvertError) << "text '" << row.text << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, TextToStampTest, ::testing::ValuesIn(kParseRows),
                         testing::RowName());

// The order of the date's numbers comes from the first d, m or y of the short date pattern, in
// either case. Each row reads differently, or not at all, if a capital is passed over.
struct OrderRow {
  const char* name;
  // Replaces just the short date pattern; the separators stay those of dayMonthYear24, so the
  // texts have dots even where the pattern has slashes.
  const char* pattern;
  const char* text;
  Stamp expected;
};

// With "DD/MM/YYYY", "3.4.2024" is 3 April. If the capitals were passed over, no order letter
// would be left and the text would be read month first, as 4 March. In "D/m/yyyy" a skipped D
// would put m first and make 17 the month, which is rejected.
const OrderRow kOrderRows[] = {
    {"CapitalsDayFirst", "DD/MM/YYYY", "3.4.2024", at(2024, 4, 3)},
    {"CapitalDayBeforeSmallMonth", "D/m/yyyy", "17.12.2024", at(2024, 12, 17)},
    {"CapitalMonthBeforeSmallDay", "M/d/yyyy", "12.17.2024", at(2024, 12, 17)},
    {"CapitalYearBeforeSmallMonth", "Y/m/d", "2024.12.17", at(2024, 12, 17)},
    {"CapitalsYearFirst", "YYYY/MM/DD", "2024.12.17", at(2024, 12, 17)},
    {"CapitalsTwoNumbersDayFirst", "DD/MM", "17.12", at(2024, 12, 17)},
};

class DateOrderTest : public ::testing::TestWithParam<OrderRow> {
 protected:
  testing::FormatsFixture fixture_;
};

TEST_P(DateOrderTest, TakesTheFirstOrderLetterInEitherCase) {
  const OrderRow& row = GetParam();
  localeFormats = testing::formatsOf(Formats::dayMonthYear24);
  // Comes after the assignment of the whole format set, which would otherwise overwrite the
  // pattern.
  localeFormats.dateShortPattern = row.pattern;
  Stamp value = 0;
  // No year is set in this test. The row "DD/MM" has two numbers and expects 2024, so it rests on
  // the current year being 2024 when the test starts.
  ASSERT_NO_THROW(value = textToStamp(row.text)) << row.pattern << " '" << row.text << "'";
  EXPECT_EQ(value, row.expected) << row.pattern << " '" << row.text << "'";
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateOrderTest, ::testing::ValuesIn(kOrderRows),
                         testing::RowName());

// Checks that the message quotes the text as passed in, with the leading blank and the trailing x,
// and not just the part that could not be read. 31 April does not exist, so the conversion has to
// fail.
TEST(TextToStampMessage, NamesTheWholeText) {
  testing::FormatsFixture fixture;
  localeFormats = testing::formatsOf(Formats::dayMonthYear24);
  try {
    textToStamp(" 31.04.2024 x");
    // Reached when nothing was thrown; without it such a run would pass, since the check of the
    // message stands in the catch block.
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.message(), "' 31.04.2024 x' ist kein gültiges Datum und Zeit");
  }
}

}  // namespace
}  // namespace quillon
