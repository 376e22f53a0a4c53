#include "stamp/localeformats.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/stamp/datetext_fixture.h"

namespace quillon {
namespace {

using Item = LocaleItem;

struct Entry {
  Item item;
  int index;
  std::optional<std::string> text;
};

// A locale that holds exactly the given items; every other one is unreadable.
LocaleSource sourceOf(std::vector<Entry> entries) {
  std::map<std::pair<Item, int>, std::optional<std::string>> items;
  for (Entry& e : entries)
    items[{e.item, e.index}] = std::move(e.text);
  return [items](Item item, int index) -> std::optional<std::string> {
    const auto found = items.find({item, index});
    return found == items.end() ? std::nullopt : found->second;
  };
}

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += piece;
  return text;
}

struct ReadRow {
  const char* name;
  std::vector<Entry> items;
  std::function<void(LocaleFormats&)> expect;  // changes to the built-in defaults
};

const std::string kAe = "\xc3\xa4";

const ReadRow kReadRows[] = {
    {"NothingReadableGivesDefaults", {}, [](LocaleFormats&) {}},
    {"ItemsTakenAsTheyAre",
     {{Item::shortDatePattern, 0, "dd/mm/yyyy"},
      {Item::dateSeparator, 0, "."},
      {Item::timeSeparator, 0, "."},
      {Item::amMark, 0, "ap."},
      {Item::pmMark, 0, "ip."},
      {Item::hourLeadingZero, 0, "1"},
      {Item::clockKind, 0, "1"}},
     [](LocaleFormats& f) {
       f.dateShortPattern = "dd/mm/yyyy", f.dateSep = ".", f.timeSep = ".";
       f.amMark = "ap.", f.pmMark = "ip.", f.timeLongPattern = "hh:mm:ss";
     }},
    {"EmptyTextItemsStayEmpty",
     {{Item::shortDatePattern, 0, ""}, {Item::amMark, 0, ""}, {Item::pmMark, 0, ""}},
     [](LocaleFormats& f) { f.dateShortPattern = "", f.amMark = "", f.pmMark = ""; }},
    {"TwoCharacterSeparatorsTakeDefaults",
     {{Item::dateSeparator, 0, ". "}, {Item::timeSeparator, 0, "::"}},
     [](LocaleFormats&) {}},
    {"EmptySeparatorsTakeDefaults",
     {{Item::dateSeparator, 0, ""}, {Item::timeSeparator, 0, ""}},
     [](LocaleFormats&) {}},
    {"OneMultiByteCharacterIsASeparator",
     {{Item::dateSeparator, 0, "。"}, {Item::timeSeparator, 0, "ː"}},
     [](LocaleFormats& f) { f.dateSep = "。", f.timeSep = "ː"; }},
    {"TextOf255CharactersKept",
     {{Item::amMark, 0, repeated(kAe, 255)}},
     [](LocaleFormats& f) { f.amMark = repeated(kAe, 255); }},
    {"TextOf256CharactersTakesDefault",
     {{Item::amMark, 0, repeated("x", 256)}, {Item::shortDatePattern, 0, repeated(kAe, 256)}},
     [](LocaleFormats&) {}},
    {"TwelveHourMarkerInFrontLeadingZero",
     {{Item::hourLeadingZero, 0, "1"}, {Item::clockKind, 0, "0"}, {Item::markerInFront, 0, "1"}},
     [](LocaleFormats& f) { f.timeLongPattern = "AMPM hh:mm:ss"; }},
    {"AnyNonZeroCounts",
     {{Item::hourLeadingZero, 0, "-2"}, {Item::clockKind, 0, "+7"}},
     [](LocaleFormats& f) { f.timeLongPattern = "hh:mm:ss"; }},
    {"NoWholeNumberCountsAsZero",
     {{Item::hourLeadingZero, 0, "1x"}, {Item::clockKind, 0, " 1"}, {Item::markerInFront, 0, ""}},
     [](LocaleFormats&) {}},
    {"UnreadableClockKindIsTwelveHour",
     {{Item::hourLeadingZero, 0, "1"}, {Item::markerInFront, 0, "1"}},
     [](LocaleFormats& f) { f.timeLongPattern = "AMPM hh:mm:ss"; }},
    {"MonthsJanuaryFirst",
     {{Item::monthAbbrev, 0, "jan"}, {Item::monthName, 11, "december"}},
     [](LocaleFormats& f) { f.monthAbbrevs[0] = "jan", f.monthNames[11] = "december"; }},
    {"DaysCountedFromMonday",
     {{Item::dayAbbrev, 0, "mon"}, {Item::dayAbbrev, 6, "sun"}, {Item::dayName, 5, "saturday"}},
     [](LocaleFormats& f) {
       f.dayAbbrevs[1] = "mon", f.dayAbbrevs[0] = "sun", f.dayNames[6] = "saturday";
     }},
    {"EmptyOrLongNamesAreGerman",
     {{Item::monthName, 2, ""}, {Item::dayName, 0, ""}, {Item::monthAbbrev, 4, repeated("x", 256)}},
     [](LocaleFormats&) {}},
};

// The built-in defaults, each written out here, so that a changed default shows instead of being
// compared with itself.
LocaleFormats builtInDefaults() {
  LocaleFormats f;
  f.dateSep = "/";
  f.timeSep = ":";
  f.dateShortPattern = "m/d/yy";
  f.timeLongPattern = "h:mm:ss AMPM";  // the three clock items at "0": h, a 12-hour clock, behind
  f.amMark = "am";
  f.pmMark = "pm";
  f.monthAbbrevs = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                    "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  f.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  f.dayAbbrevs = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  f.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  return f;
}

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
  testing::FormatsFixture fixture_;
};

TEST_P(ReadLocaleFormatsTest, TakesItemsOrDefaults) {
  // Something else in force before, so that every field is seen to be written.
  localeFormats = testing::formatsOf(testing::Formats::wideSeparators);
  localeFormats.monthNames.fill("?");
  localeFormats.dayAbbrevs.fill("?");
  readLocaleFormats(sourceOf(GetParam().items));
  LocaleFormats expected = builtInDefaults();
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

TEST(RereadLocaleFormats, FollowsNewSettingsButKeepsNames) {
  testing::FormatsFixture fixture;
  readLocaleFormats(sourceOf({{Item::shortDatePattern, 0, "dd/mm/yyyy"},
                              {Item::dateSeparator, 0, "."},
                              {Item::amMark, 0, "vorm."},
                              {Item::monthName, 0, "janvier"},
                              {Item::dayAbbrev, 6, "dim."}}));
  rereadLocaleFormats(sourceOf({{Item::shortDatePattern, 0, "yyyy/mm/dd"},
                                {Item::dateSeparator, 0, "-"},
                                {Item::timeSeparator, 0, "."},
                                {Item::pmMark, 0, "PM"},
                                {Item::clockKind, 0, "1"},
                                {Item::monthName, 0, "January"},
                                {Item::dayAbbrev, 6, "Sun"}}));
  LocaleFormats expected = builtInDefaults();
  expected.dateShortPattern = "yyyy/mm/dd", expected.dateSep = "-", expected.timeSep = ".";
  expected.pmMark = "PM", expected.timeLongPattern = "h:mm:ss";
  expected.monthNames[0] = "janvier", expected.dayAbbrevs[0] = "dim.";
  expectSameFormats(localeFormats, expected);
}

TEST(TimePatternOf, BuildsHourMinuteSecondAndMarker) {
  EXPECT_EQ(timePatternOf(false, false, false), "h:mm:ss");
  EXPECT_EQ(timePatternOf(true, false, true), "hh:mm:ss");
  EXPECT_EQ(timePatternOf(false, true, false), "h:mm:ss AMPM");
  EXPECT_EQ(timePatternOf(true, true, true), "AMPM hh:mm:ss");
}

}  // namespace
}  // namespace quillon
