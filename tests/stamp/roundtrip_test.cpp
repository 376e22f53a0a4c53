/*
 * Checks that a stamp turned into text and parsed again gives the same stamp under differing
 * locale formats. Each row installs its formats in the global localeFormats, then the test walks
 * sampled dates and clock times through stampToText, splitStampText, joinStampText and
 * textToStamp. A row may declare that the half of the day is lost, which changes the expected
 * value rather than skipping the check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stamp/localeformats.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"
#include "tests/stamp/datetext_fixture.h"

namespace quillon {
namespace {

using testing::at;
using testing::Formats;

struct RoundTripRow {
  const char* name;
  Formats formats;
  // Rows that leave this out must read back exactly.
  bool hourLostToEmptyMarkers = false;
};

const RoundTripRow kRoundTripRows[] = {
    {"DayMonthYear24", Formats::dayMonthYear24},
    {"MonthDayYear12MarkerBehind", Formats::monthDayYear12},
    {"MarkerInFront", Formats::markerInFront},
    {"SameSeparators", Formats::sameSeparators},
    {"BlanksInDate", Formats::blanksInDate},
    {"GreekMarkers", Formats::greekMarkers},
    {"EweMarkers", Formats::eweMarkers},
    {"WideSeparators", Formats::wideSeparators},
    {"EmptyMarkersLoseTheHalfDay", Formats::emptyMarkers, true},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripRow> {
 protected:
  testing::FormatsFixture fixture_;
};

struct Clock {
  std::uint16_t hour, minute, second;
};
// Covers both sides of noon and midnight, where a 12-hour clock shows 12 for hours 0 and 12.
constexpr Clock kClocks[] = {{0, 0, 0},   {0, 0, 58},  {1, 7, 58},  {11, 59, 58},
                             {12, 0, 58}, {13, 7, 58}, {23, 59, 58}};

// The text shown for a file, left unedited and joined, reads back as the value shown.
TEST_P(RoundTripTest, UneditedTextsReadBack) {
  // Set before the first conversion, so showing and reading use the same row's formats.
  localeFormats = testing::formatsOf(GetParam().formats);
  for (std::uint16_t year = 1980; year <= 2107; year += 3) {
    for (std::uint16_t month = 1; month <= 12; ++month) {
      const auto day = static_cast<std::uint16_t>(month * 2 + 4);
      for (const Clock& c : kClocks) {
        const Stamp value = at(year, month, day, c.hour, c.minute, c.second);
        const StampText shown = splitStampText(stampToText(value));
        const std::string joined = joinStampText(shown.date, shown.time);
        Stamp expected = value;
        const bool midnight = c.hour == 0 && c.minute == 0 && c.second == 0;
        if (GetParam().hourLostToEmptyMarkers && !midnight) {
          // Without markers the hour shown on a 12-hour clock reads back as a 24-hour one.
          const auto shownHour = static_cast<std::uint16_t>(c.hour % 12 == 0 ? 12 : c.hour % 12);
          // 13:07:58 is expected back as 01:07:58, and 00:00:58 as 12:00:58; exact midnight keeps
          // its own value.
          expected = at(year, month, day, shownHour, c.minute, c.second);
        }
        Stamp read = 0;
        ASSERT_NO_THROW(read = textToStamp(joined)) << "'" << joined << "'";
        ASSERT_EQ(read, expected) << "'" << joined << "'";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::ValuesIn(kRoundTripRows),
                         testing::RowName());

}  // namespace
}  // namespace quillon
