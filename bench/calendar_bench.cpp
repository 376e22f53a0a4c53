// The calendar and the packed stamp against what the standard library and plain shifts do with
// the same inputs and the same checks.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>

#include "bench/interleave.h"
#include "stamp/dosstamp.h"
#include "stamp/stamp.h"

namespace {

namespace chr = std::chrono;
using quillon::Stamp;

constexpr std::size_t kInputs = 4096;

// Both sides hand each field of the result on, as a caller would use them. The whole struct is not
// handed on: storing it in 16-bit pieces and loading it again whole stalls the processor for
// longer than the calendar takes, and the row would measure that stall instead.
template <typename... Fields>
void keepFields(Fields... fields) {
  (benchmark::DoNotOptimize(fields), ...);
}

struct Ymd {
  std::uint16_t year, month, day;
};

// The same pseudo-random valid dates for both sides.
const std::array<Ymd, kInputs>& dates() {
  static const auto table = [] {
    std::array<Ymd, kInputs> out{};
    std::mt19937 random(1980);
    std::uniform_int_distribution<int> day(1, 3'652'059);
    for (auto& d : out) {
      const chr::year_month_day ymd{chr::sys_days{chr::days{day(random) - 719'163}}};
      d = {static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
           static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
           static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()))};
    }
    return out;
  }();
  return table;
}

void CalendarQuillon(benchmark::State& state) {
  const auto& in = dates();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ymd& d = in[i++ % kInputs];
    const Stamp value = quillon::stampFromDate(d.year, d.month, d.day);
    const quillon::CivilTime date = quillon::dateOfStamp(value);
    keepFields(date.year, date.month, date.day);
  }
}

void CalendarChrono(benchmark::State& state) {
  const auto& in = dates();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ymd& d = in[i++ % kInputs];
    // stampFromDate refuses an invalid date; so does this side.
    const chr::year_month_day given{chr::year{d.year} / chr::month{d.month} / chr::day{d.day}};
    if (!given.ok()) {
      state.SkipWithError("invalid date");
      break;
    }
    const chr::year_month_day date{chr::sys_days{given}};
    keepFields(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
               static_cast<unsigned>(date.day()));
  }
}

// Stamps from 1980 to 2099, at random times of day.
const std::array<Stamp, kInputs>& stamps() {
  static const auto table = [] {
    std::array<Stamp, kInputs> out{};
    std::mt19937 random(2099);
    std::uniform_int_distribution<int> day(29'221, 73'050);  // 1980-01-01 .. 2099-12-31
    std::uniform_int_distribution<int> second(0, 86'399);
    for (auto& s : out)
      s = day(random) + second(random) / 86'400.0;
    return out;
  }();
  return table;
}

void PackQuillon(benchmark::State& state) {
  const auto& in = stamps();
  std::size_t i = 0;
  for (auto _ : state) {
    const quillon::DosStamp packed = quillon::packDosStamp(in[i++ % kInputs]);
    benchmark::DoNotOptimize(quillon::unpackDosStamp(packed));
  }
}

// The floor: the same conversion written out by hand, with the standard library's calendar and
// the checks that packDosStamp and unpackDosStamp make: the year range when packing, every field
// when unpacking.
void PackByHand(benchmark::State& state) {
  const auto& in = stamps();
  std::size_t i = 0;
  for (auto _ : state) {
    const Stamp value = in[i++ % kInputs];
    const auto ms = std::llrint(value * 86'400'000.0);
    const auto dayNumber = ms / 86'400'000;
    const auto msOfDay = ms % 86'400'000;
    const chr::year_month_day ymd{chr::sys_days{chr::days{dayNumber - 25'569}}};
    const auto year = static_cast<std::uint32_t>(static_cast<int>(ymd.year()));
    if (year < 1980 || year > 2099) {
      state.SkipWithError("year out of range");
      break;
    }
    const std::uint32_t date = static_cast<unsigned>(ymd.day()) |
                               static_cast<unsigned>(ymd.month()) << 5 | (year - 1980) << 9;
    const auto secs = static_cast<std::uint32_t>(msOfDay / 1000);
    const std::uint32_t time = (secs % 60) >> 1 | (secs / 60 % 60) << 5 | (secs / 3600) << 11;
    const std::uint32_t packed = date << 16 | time;
    benchmark::DoNotOptimize(packed);

    const std::uint32_t d = packed >> 16, t = packed & 0xFFFF;
    const chr::year_month_day fields{chr::year{static_cast<int>((d >> 9) + 1980)} /
                                     chr::month{(d >> 5) & 15} / chr::day{d & 31}};
    if (!fields.ok() || (t >> 11) > 23 || ((t >> 5) & 63) > 59 || (t & 31) > 29) {
      state.SkipWithError("invalid packed value");
      break;
    }
    const chr::sys_days back{fields};
    const double unpacked = static_cast<double>(back.time_since_epoch().count() + 25'569) +
                            ((t >> 11) * 3600 + ((t >> 5) & 63) * 60 + (t & 31) * 2) / 86'400.0;
    benchmark::DoNotOptimize(unpacked);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using quillon::bench::Entry;
  return quillon::bench::runInterleaved(
      argc, argv,
      {{{Entry{"CalendarQuillon", CalendarQuillon}, Entry{"CalendarChrono", CalendarChrono}}},
       {{Entry{"PackQuillon", PackQuillon}, Entry{"PackByHand", PackByHand}}}});
}
