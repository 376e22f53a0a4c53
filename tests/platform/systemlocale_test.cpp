// Runs once per locale environment (see CMakeLists.txt): the formats read at start-up from the
// environment's locale are Qt's system locale's, and unedited texts read back.
#include "platform/systemlocale.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>
#include <string>

#include "platform/localesource.h"
#include "stamp/localeformats.h"
#include "tests/platform/roundtrip.h"

namespace quillon {
namespace {

TEST(SystemLocale, IsQtsSystemLocale) {
  const QLocale ours = systemTimeLocale();
  const QLocale qts = QLocale::system();
  EXPECT_EQ(ours.dateFormat(QLocale::ShortFormat), qts.dateFormat(QLocale::ShortFormat));
  EXPECT_EQ(ours.timeFormat(QLocale::ShortFormat), qts.timeFormat(QLocale::ShortFormat));
  EXPECT_EQ(ours.amText(), qts.amText());
  EXPECT_EQ(ours.pmText(), qts.pmText());
  EXPECT_EQ(ours.monthName(3, QLocale::ShortFormat), qts.monthName(3, QLocale::ShortFormat));
  EXPECT_EQ(ours.dayName(7, QLocale::LongFormat), qts.dayName(7, QLocale::LongFormat));
}

TEST(SystemLocale, UneditedTextsReadBackEveryYear) {
  const LocaleFormats saved = localeFormats;
  loadSystemLocaleFormats();
  SCOPED_TRACE(localeFormats.dateShortPattern + " | " + localeFormats.timeLongPattern);
  // The expected locale is named by the test's entry, to see that the environment took effect.
  if (const char* expected = std::getenv("QUILLON_EXPECTED_SHORT_DATE")) {
    EXPECT_EQ(localeFormats.dateShortPattern, expected);
  }
  expectUneditedTextsReadBack(everyYearOfDosStamps());
  localeFormats = saved;
}

}  // namespace
}  // namespace quillon
