#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/systemlocale.h"
#include "stamp/localeformats.h"

namespace quillon {
namespace {

// Puts an environment variable back as it was.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name))
      value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// A change of the locale reaches the formats on reload, though Qt keeps its system locale;
// the names stay as they were read at start-up.
TEST(ReloadSystemLocaleFormats, FollowsTheEnvironmentAndKeepsNames) {
  const LocaleFormats saved = localeFormats;
  const SavedVariable all("LC_ALL"), time("LC_TIME");
  ASSERT_EQ(setenv("LC_ALL", "en_US.UTF-8", 1), 0);
  loadSystemLocaleFormats();
  EXPECT_EQ(localeFormats.dateShortPattern, "m/d/yyyy");
  EXPECT_EQ(localeFormats.monthNames[2], "March");

  ASSERT_EQ(setenv("LC_ALL", "de_DE.UTF-8", 1), 0);
  reloadSystemLocaleFormats();
  EXPECT_EQ(localeFormats.dateShortPattern, "dd/mm/yyyy");
  EXPECT_EQ(localeFormats.dateSep, ".");
  EXPECT_EQ(localeFormats.timeLongPattern, "hh:mm:ss");
  EXPECT_EQ(localeFormats.monthNames[2], "March");
  EXPECT_EQ(localeFormats.dayNames[0], "Sunday");

  ASSERT_EQ(unsetenv("LC_ALL"), 0);
  ASSERT_EQ(setenv("LC_TIME", "POSIX", 1), 0);
  reloadSystemLocaleFormats();
  EXPECT_EQ(localeFormats.dateShortPattern, "m/d/yyyy");
  EXPECT_EQ(localeFormats.timeLongPattern, "hh:mm:ss");
  localeFormats = saved;
}

}  // namespace
}  // namespace quillon
