// formatStamp on any pattern and any value (NaN and infinities too), and the whole road of a
// shown text with that pattern as the short date: nothing crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "stamp/errors.h"
#include "stamp/localeformats.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"
#include "tests/fuzz/fuzz_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  quillon::fuzz::chooseFormats(input);
  double value = 45643.6041666667;
  if (input.size() >= sizeof value) {
    std::memcpy(&value, input.data(), sizeof value);
    input.remove_prefix(sizeof value);
  }
  const std::string text = quillon::formatStamp(input, value);
  (void)text;

  quillon::localeFormats.dateShortPattern = std::string(input);
  const quillon::StampText shown = quillon::splitStampText(quillon::stampToText(value));
  try {
    (void)quillon::textToStamp(quillon::joinStampText(shown.date, shown.time));
  } catch (const quillon::EConvertError&) {
  }
  return 0;
}
