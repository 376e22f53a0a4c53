// Sets localeFormats and the current year for one test and puts both back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stamp/localeformats.h"
#include "stamp/stamp.h"
#include "stamp/texttostamp.h"

namespace quillon::testing {

inline int fixedYear = 2024;
inline int fixedCurrentYear() {
  return fixedYear;
}

class FormatsFixture {
 public:
  FormatsFixture() : savedFormats_(localeFormats), savedYear_(currentYear) {
    currentYear = fixedCurrentYear;
    fixedYear = 2024;
  }
  ~FormatsFixture() {
    localeFormats = savedFormats_;
    currentYear = savedYear_;
  }
  FormatsFixture(const FormatsFixture&) = delete;
  FormatsFixture& operator=(const FormatsFixture&) = delete;

 private:
  LocaleFormats savedFormats_;
  int (*savedYear_)();
};

// A few sets of formats as locales hold them.
enum class Formats {
  dayMonthYear24,  // dd.mm.yyyy, "." and ":", hh:mm:ss, markers vorm./nachm.
  monthDayYear12,  // m/d/yyyy, "/" and ":", h:mm:ss AMPM, markers AM/PM
  markerInFront,   // m/d/yyyy, AMPM h:mm:ss, markers 오전/오후
  emptyMarkers,    // yyyy-mm-dd, "-" and ":", a 12-hour clock without markers
  sameSeparators,  // d.m.yyyy, "." for both, h.mm.ss as fi_FI
  blanksInDate,    // yyyy. mm. dd., "." and ":", as hu_HU
  greekMarkers,    // d/m/yyyy, h:mm:ss AMPM, markers π.μ./μ.μ.
  eweMarkers,      // m/d/yyyy, AMPM h:mm:ss, markers ŋdi/ɣetrɔ as ee_GH
  wideSeparators,  // yyyy。mm。dd with "。" and "ː", two- and three-byte characters
  noDateLetters,   // a pattern without d, m or y: month-day-year
};

inline LocaleFormats formatsOf(Formats which) {
  LocaleFormats f;
  switch (which) {
    case Formats::dayMonthYear24:
      f.dateShortPattern = "dd/mm/yyyy", f.dateSep = ".", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(true, false, false);
      f.amMark = "vorm.", f.pmMark = "nachm.";
      break;
    case Formats::monthDayYear12:
      f.dateShortPattern = "m/d/yyyy", f.dateSep = "/", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, true, false);
      f.amMark = "AM", f.pmMark = "PM";
      break;
    case Formats::markerInFront:
      f.dateShortPattern = "m/d/yyyy", f.dateSep = "/", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, true, true);
      f.amMark = "오전", f.pmMark = "오후";
      break;
    case Formats::emptyMarkers:
      f.dateShortPattern = "yyyy/mm/dd", f.dateSep = "-", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, true, false);
      f.amMark = "", f.pmMark = "";
      break;
    case Formats::sameSeparators:
      f.dateShortPattern = "d/m/yyyy", f.dateSep = ".", f.timeSep = ".";
      f.timeLongPattern = timePatternOf(false, false, false);
      break;
    case Formats::blanksInDate:
      f.dateShortPattern = "yyyy/ mm/ dd/", f.dateSep = ".", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, false, false);
      break;
    case Formats::greekMarkers:
      f.dateShortPattern = "d/m/yyyy", f.dateSep = "/", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, true, false);
      f.amMark = "π.μ.", f.pmMark = "μ.μ.";
      break;
    case Formats::eweMarkers:
      f.dateShortPattern = "m/d/yyyy", f.dateSep = "/", f.timeSep = ":";
      f.timeLongPattern = timePatternOf(false, true, true);
      f.amMark = "ŋdi", f.pmMark = "ɣetrɔ";
      break;
    case Formats::wideSeparators:
      f.dateShortPattern = "yyyy/mm/dd", f.dateSep = "。", f.timeSep = "ː";
      f.timeLongPattern = timePatternOf(true, false, false);
      break;
    case Formats::noDateLetters:
      f.dateShortPattern = "#/#/#", f.dateSep = "/", f.timeSep = ":";
      break;
  }
  return f;
}

// Names a parameterised test by its row's name.
struct RowName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& row) const {
    return row.param.name;
  }
};

inline Stamp at(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour = 0,
                std::uint16_t minute = 0, std::uint16_t second = 0, std::uint16_t millisecond = 0) {
  return stampFromDate(year, month, day) + stampFromClock(hour, minute, second, millisecond);
}

}  // namespace quillon::testing
