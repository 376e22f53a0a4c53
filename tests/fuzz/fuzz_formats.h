// Formats in force for a fuzz input, chosen by its first byte, and the current year by its second
// and third: so that one input replays the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stamp/localeformats.h"
#include "stamp/texttostamp.h"

namespace quillon::fuzz {

inline int fuzzYear = 2024;
inline int fixedYear() {
  return fuzzYear;
}

// Takes three bytes off the front of data (fewer when there are fewer).
inline void chooseFormats(std::string_view& data) {
  const auto byte = [&data]() -> unsigned {
    if (data.empty())
      return 0;
    const auto b = static_cast<unsigned char>(data.front());
    data.remove_prefix(1);
    return b;
  };
  LocaleFormats f;
  switch (byte() % 6) {
    case 0:
      f.dateShortPattern = "dd/mm/yyyy", f.dateSep = ".", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(true, false, false);
      break;
    case 1:
      f.dateShortPattern = "m/d/yyyy", f.amMark = "AM", f.pmMark = "PM";
      break;
    case 2:
      f.dateShortPattern = "yyyy/ m/ d/", f.dateSep = ".", f.amMark = "오전", f.pmMark = "오후";
      f.timeLongPattern = timePatternOf(false, true, true);
      break;
    case 3:
      f.dateShortPattern = "d/m/yyyy", f.dateSep = ".", f.timeSep = ".";
      f.amMark = "π.μ.", f.pmMark = "μ.μ.";
      break;
    case 4:
      f.dateShortPattern = "yyyy/mm/dd", f.dateSep = "。", f.timeSep = "ː";
      f.amMark = "", f.pmMark = "";
      break;
    default:
      break;  // the defaults
  }
  localeFormats = f;
  const unsigned high = byte();
  fuzzYear = static_cast<int>((high << 8 | byte()) % 9999 + 1);
  currentYear = fixedYear;
}

}  // namespace quillon::fuzz
