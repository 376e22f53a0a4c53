// The round trip of unedited texts in the formats in force.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stamp/stamp.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"

namespace quillon {

// Each value's shown text, cut into the two fields, joined again and parsed, gives the value:
// every month, and the hours around midnight and noon.
inline void expectUneditedTextsReadBack(const std::vector<std::uint16_t>& years) {
  struct Clock {
    std::uint16_t hour, minute, second;
  };
  static constexpr Clock kClocks[] = {{0, 0, 0},  {0, 0, 58},  {11, 59, 58},
                                      {12, 0, 0}, {13, 7, 58}, {23, 59, 58}};
  for (const std::uint16_t year : years) {
    for (std::uint16_t month = 1; month <= 12; ++month) {
      const auto day = static_cast<std::uint16_t>(month + 16);
      for (const Clock& c : kClocks) {
        const Stamp value =
            stampFromDate(year, month, day) + stampFromClock(c.hour, c.minute, c.second, 0);
        const StampText shown = splitStampText(stampToText(value));
        const std::string joined = joinStampText(shown.date, shown.time);
        Stamp read = 0;
        ASSERT_NO_THROW(read = textToStamp(joined)) << "'" << joined << "'";
        ASSERT_EQ(read, value) << "'" << joined << "'";
      }
    }
  }
}

inline std::vector<std::uint16_t> everyYearOfDosStamps() {
  std::vector<std::uint16_t> years;
  for (std::uint16_t year = 1980; year <= 2107; ++year)
    years.push_back(year);
  return years;
}

}  // namespace quillon
