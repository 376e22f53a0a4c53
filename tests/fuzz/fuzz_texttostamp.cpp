// textToStamp on any text, in several formats: it gives a value in the calendar's range or
// raises EConvertError, and never crashes, hangs or reads out of bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stamp/characters.h"
#include "stamp/errors.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"
#include "tests/fuzz/fuzz_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  quillon::fuzz::chooseFormats(input);
  try {
    const quillon::Stamp value = quillon::textToStamp(input);
    // 0001-01-01 and the end of 9999-12-31.
    if (!std::isfinite(value) || value < -693'594.0 || value >= 2'958'466.0)
      std::abort();
    // A value read is shown again without failing, and its text is cut where it should be.
    const quillon::StampText shown = quillon::splitStampText(quillon::stampToText(value));
    if (quillon::countCharacters(shown.time) > 40)
      std::abort();
  } catch (const quillon::EConvertError& e) {
    if (e.message() != "'" + std::string(input) + "' ist kein gültiges Datum und Zeit")
      std::abort();
  }
  return 0;
}
