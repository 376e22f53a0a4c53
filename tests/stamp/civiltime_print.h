// Prints a CivilTime in test failures as 2024-12-17 14:30:58.250 rather than as bytes.
#pragma once

#include <iomanip>
#include <ostream>

#include "stamp/civiltime.h"

namespace quillon {

inline void PrintTo(const CivilTime& t, std::ostream* out) {
  const char fill = out->fill('0');
  *out << std::setw(4) << t.year << '-' << std::setw(2) << t.month << '-' << std::setw(2) << t.day
       << ' ' << std::setw(2) << t.hour << ':' << std::setw(2) << t.minute << ':' << std::setw(2)
       << t.second << '.' << std::setw(3) << t.millisecond;
  out->fill(fill);
}

}  // namespace quillon
