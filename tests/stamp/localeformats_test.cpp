/*
 * Checks how the items read from a locale become the record localeFormats. A table row is a pair
 * of edits: one sets items in an otherwise unreadable LocaleItems, the other applies the resulting
 * changes to a record that starts as builtInDefaults. The test runs readLocaleFormats over a
 * record already holding other values and compares field by field. Separate tests cover the
 * default-constructed record, a second read that keeps the names of the first, and the building of
 * the time pattern.
 */
#include "stamp/localeformats.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/stamp/datetext_fixture.h"

namespace quillon {
namespace {

// The items of a locale; a test sets those it holds, every other one is unreadable.
using Items = std::function<void(LocaleItems&)>;

// Starts from a fresh LocaleItems on each call, so no item carries over from one row or read to
// the next.
LocaleItems itemsOf(const Items& set) {
  LocaleItems items;
  set(items);
  return items;
}

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += piece;
  return text;
}

// Both edits are functions, so a row states just what differs from nothing readable and from the
// defaults.
struct ReadRow {
  const char* name;
  Items items;
  std::function<void(LocaleFormats&)> expect;  // changes to the built-in defaults
};

// One character in two bytes, which tells a limit in characters from one in bytes: 255 of them are
// 510 bytes and still accepted.
const std::string kAe = "\xc3\xa4";

// What counts as usable depends on the item. Patterns and marks may be empty and have up to 255
// characters; a separator must be exactly one character, of any byte length; a month or day name
// must not be empty or reach 256 characters. Whatever fails its rule gives way to the default.
const ReadRow kReadRows[] = {
    {"NothingReadableGivesDefaults", [](LocaleItems&) {}, [](LocaleFormats&) {}},
    {"ItemsTakenAsTheyAre",
     [](LocaleItems& i) {
       i.shortDatePattern = "dd/mm/yyyy", i.dateSeparator = ".", i.timeSeparator = ".";
       // A non-zero clockKind means a 24-hour clock, so the time pattern has no marker although
       // both marks are set.
       i.amMark = "ap.", i.pmMark = "ip.", i.hourLeadingZero = 1, i.clockKind = 1;
     },
     [](LocaleFormats& f) {
       f.dateShortPattern = "dd/mm/yyyy", f.dateSep = ".", f.timeSep = ".";
       f.amMark = "ap.", f.pmMark = "ip.", f.timeLongPattern = "hh:mm:ss";
     }},
    {"EmptyTextItemsStayEmpty",
     [](LocaleItems& i) { i.shortDatePattern = "", i.amMark = "", i.pmMark = ""; },
     [](LocaleFormats& f) { f.dateShortPattern = "", f.amMark = "", f.pmMark = ""; }},
    {"TwoCharacterSeparatorsTakeDefaults",
     [](LocaleItems& i) { i.dateSeparator = ". ", i.timeSeparator = "::"; }, [](LocaleFormats&) {}},
    {"EmptySeparatorsTakeDefaults",
     [](LocaleItems& i) { i.dateSeparator = "", i.timeSeparator = ""; }, [](LocaleFormats&) {}},
    {"OneMultiByteCharacterIsASeparator",
     [](LocaleItems& i) { i.dateSeparator = "。", i.timeSeparator = "ː"; },
     [](LocaleFormats& f) { f.dateSep = "。", f.timeSep = "ː"; }},
    {"TextOf255CharactersKept", [](LocaleItems& i) { i.amMark = repeated(kAe, 255); },
     [](LocaleFormats& f) { f.amMark = repeated(kAe, 255); }},
    {"TextOf256CharactersTakesDefault",
     [](LocaleItems& i) { i.amMark = repeated("x", 256), i.shortDatePattern = repeated(kAe, 256); },
     [](LocaleFormats&) {}},
    {"TwelveHourMarkerInFrontLeadingZero",
     [](LocaleItems& i) { i.hourLeadingZero = 1, i.clockKind = 0, i.markerInFront = 1; },
     [](LocaleFormats& f) { f.timeLongPattern = "AMPM hh:mm:ss"; }},
    {"AnyNonZeroCounts", [](LocaleItems& i) { i.hourLeadingZero = -2, i.clockKind = 7; },
     [](LocaleFormats& f) { f.timeLongPattern = "hh:mm:ss"; }},
    {"UnreadableClockItemsCountAsZero", [](LocaleItems& i) { i.markerInFront = 0; },
     [](LocaleFormats&) {}},
    {"UnreadableClockKindIsTwelveHour",
     [](LocaleItems& i) { i.hourLeadingZero = 1, i.markerInFront = 1; },
     [](LocaleFormats& f) { f.timeLongPattern = "AMPM hh:mm:ss"; }},
    {"MonthsJanuaryFirst",
     [](LocaleItems& i) { i.monthAbbrevs[0] = "jan", i.monthNames[11] = "december"; },
     [](LocaleFormats& f) { f.monthAbbrevs[0] = "jan", f.monthNames[11] = "december"; }},
    {"DaysCountedFromMonday",
     [](LocaleItems& i) {
       i.dayAbbrevs[0] = "mon", i.dayAbbrevs[6] = "sun", i.dayNames[5] = "saturday";
     },
     [](LocaleFormats& f) {
       // The items count days from Monday, the record from Sunday, so item i lands at (i + 1) % 7:
       // Saturday goes from 5 to 6, and Sunday wraps from 6 to 0.
       f.dayAbbrevs[1] = "mon", f.dayAbbrevs[0] = "sun", f.dayNames[6] = "saturday";
     }},
    {"EmptyOrLongNamesAreGerman",
     [](LocaleItems& i) {
       // An empty name is replaced, whereas an empty mark or date pattern is kept.
       i.monthNames[2] = "", i.dayNames[0] = "", i.monthAbbrevs[4] = repeated("x", 256);
     },
     [](LocaleFormats&) {}},
};

// The built-in defaults, each written out here, so that a changed default shows instead of being
// compared with itself.
LocaleFormats builtInDefaults() {
  // Every field that expectSameFormats compares is assigned below, so nothing of the default
  // record itself gets into the comparison.
  LocaleFormats f;
  f.dateSep = "/";
  f.timeSep = ":";
  f.dateShortPattern = "m/d/yy";
  f.timeLongPattern = "h:mm:ss AMPM";  // the three clock items at 0: h, a 12-hour clock, behind
  f.amMark = "am";
  f.pmMark = "pm";
  f.monthAbbrevs = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                    "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  f.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // Index 0 is Sunday, here and in the full names.
  f.dayAbbrevs = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  f.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  return f;
}

// Compares field by field, so a failure names the field that differs. A field added to the record
// goes unchecked until it has a line here and in builtInDefaults.
void expectSameFormats(const LocaleFormats& actual, const LocaleFormats& expected) {
  EXPECT_EQ(actual.dateSep, expected.dateSep);
  EXPECT_EQ(actual.timeSep, expected.timeSep);
  EXPECT_EQ(actual.dateShortPattern, expected.dateShortPattern);
  EXPECT_EQ(actual.timeLongPattern, expected.timeLongPattern);
  EXPECT_EQ(actual.amMark, expected.amMark);
  EXPECT_EQ(actual.pmMark, expected.pmMark);
  EXPECT_EQ(actual.monthAbbrevs, expected.monthAbbrevs);
  EXPECT_EQ(actual.monthNames, expected.monthNames);
  EXPECT_EQ(actual.dayAbbrevs, expected.dayAbbrevs);
  EXPECT_EQ(actual.dayNames, expected.dayNames);
}

class ReadLocaleFormatsTest : public ::testing::TestWithParam<ReadRow> {
 protected:
  // Lives as long as the test object, and so spans the test's changes to the shared localeFormats.
  testing::FormatsFixture fixture_;
};

TEST_P(ReadLocaleFormatsTest, TakesItemsOrDefaults) {
  // Something else in force before, so that every field is seen to be written.
  localeFormats = testing::formatsOf(testing::Formats::wideSeparators);
  // No locale item or default is "?", so one left in the result would reveal a name that was not
  // written.
  localeFormats.monthNames.fill("?");
  localeFormats.dayAbbrevs.fill("?");
  readLocaleFormats(itemsOf(GetParam().items));
  LocaleFormats expected = builtInDefaults();
  // Edits the expected record only after it holds the defaults; an edit that does nothing means
  // the items must change nothing.
  GetParam().expect(expected);
  expectSameFormats(localeFormats, expected);
}

INSTANTIATE_TEST_SUITE_P(Items, ReadLocaleFormatsTest, ::testing::ValuesIn(kReadRows),
                         testing::RowName());

// What the record holds before the locale is read.
TEST(ReadLocaleFormats, BuiltInDefaultsAreTheDefaultRecord) {
  LocaleFormats f;
  EXPECT_EQ(f.dateShortPattern, "m/d/yy");
  EXPECT_EQ(f.timeLongPattern, "h:mm:ss AMPM");
  EXPECT_EQ(f.monthAbbrevs[2], "Mär");
  EXPECT_EQ(f.monthNames[8], "September");
  EXPECT_EQ(f.dayAbbrevs[0], "So");
  EXPECT_EQ(f.dayNames[6], "Samstag");
  expectSameFormats(f, builtInDefaults());
}

// The second read offers other names, which must be ignored, while everything else follows it. An
// item missing from it does not keep its earlier value: amMark was "vorm." and is expected back at
// the default "am".
TEST(RereadLocaleFormats, FollowsNewSettingsButKeepsNames) {
  testing::FormatsFixture fixture;
  readLocaleFormats(itemsOf([](LocaleItems& i) {
    i.shortDatePattern = "dd/mm/yyyy", i.dateSeparator = ".", i.amMark = "vorm.";
    i.monthNames[0] = "janvier", i.dayAbbrevs[6] = "dim.";
  }));
  rereadLocaleFormats(itemsOf([](LocaleItems& i) {
    i.shortDatePattern = "yyyy/mm/dd", i.dateSeparator = "-", i.timeSeparator = ".";
    i.pmMark = "PM", i.clockKind = 1, i.monthNames[0] = "January", i.dayAbbrevs[6] = "Sun";
  }));
  LocaleFormats expected = builtInDefaults();
  expected.dateShortPattern = "yyyy/mm/dd", expected.dateSep = "-", expected.timeSep = ".";
  // The second read leaves the leading zero unreadable, which counts as 0, and sets a 24-hour
  // clock, hence a single h and no marker.
  expected.pmMark = "PM", expected.timeLongPattern = "h:mm:ss";
  // Both names come from the first read; "dim." was item 6, counted from Monday, and so stands at
  // index 0.
  expected.monthNames[0] = "janvier", expected.dayAbbrevs[0] = "dim.";
  expectSameFormats(localeFormats, expected);
}

// The flags are leading zero, 12-hour clock and marker in front. The third matters only if the
// second is set: (true, false, true) gives "hh:mm:ss" without a marker.
TEST(TimePatternOf, BuildsHourMinuteSecondAndMarker) {
  EXPECT_EQ(timePatternOf(false, false, false), "h:mm:ss");
  EXPECT_EQ(timePatternOf(true, false, true), "hh:mm:ss");
  EXPECT_EQ(timePatternOf(false, true, false), "h:mm:ss AMPM");
  EXPECT_EQ(timePatternOf(true, true, true), "AMPM hh:mm:ss");
}

}  // namespace
}  // namespace quillon
