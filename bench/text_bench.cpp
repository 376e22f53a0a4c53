// The date-time text in the user's locale (LC_ALL, as bench/run sets it) against glibc's
// strftime/strptime and Qt's QLocale with the same instants and texts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <clocale>
#include <ctime>
#include <random>
#include <string>

#include "platform/systemlocale.h"
#include "stamp/stamp.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"

namespace {

constexpr std::size_t kInputs = 1024;

// The same instants for every side, as each takes them: a Stamp, a struct tm, a QDateTime. The
// times are whole seconds and never midnight, so every text has its time part.
struct Instant {
  quillon::Stamp stamp;
  std::tm tm;
  QDateTime qt;
};

const std::array<Instant, kInputs>& instants() {
  static const auto table = [] {
    std::array<Instant, kInputs> out{};
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> day(29'221, 73'050);  // 1980-01-01 .. 2099-12-31
    std::uniform_int_distribution<int> second(1, 86'399);
    for (auto& in : out) {
      const int s = second(random);
      in.stamp = day(random) + s / 86'400.0;
      const quillon::CivilTime t = quillon::civilTimeOfStamp(in.stamp);
      in.tm = std::tm{};
      in.tm.tm_year = t.year - 1900;
      in.tm.tm_mon = t.month - 1;
      in.tm.tm_mday = t.day;
      in.tm.tm_hour = t.hour;
      in.tm.tm_min = t.minute;
      in.tm.tm_sec = t.second;
      in.tm.tm_isdst = -1;
      std::tm normal = in.tm;
      std::mktime(&normal);  // fills in the weekday and the day of the year for strftime
      in.tm.tm_wday = normal.tm_wday;
      in.tm.tm_yday = normal.tm_yday;
      in.qt = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    }
    return out;
  }();
  return table;
}

void TextQuillon(benchmark::State& state) {
  const auto& in = instants();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(quillon::stampToText(in[i++ % kInputs].stamp));
}
BENCHMARK(TextQuillon);

void TextGlibc(benchmark::State& state) {
  const auto& in = instants();
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%x %X", &in[i++ % kInputs].tm);
    // A std::string, as stampToText gives one.
    benchmark::DoNotOptimize(std::string(buffer, length));
  }
}
BENCHMARK(TextGlibc);

void TextQt(benchmark::State& state) {
  const auto& in = instants();
  const QLocale locale = quillon::systemTimeLocale();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(locale.toString(in[i++ % kInputs].qt, QLocale::ShortFormat));
}
BENCHMARK(TextQt);

// Each side reads back texts it wrote itself, unedited.
void ParseQuillon(benchmark::State& state) {
  std::array<std::string, kInputs> texts;
  for (std::size_t k = 0; k < kInputs; ++k) {
    const quillon::StampText split =
        quillon::splitStampText(quillon::stampToText(instants()[k].stamp));
    texts[k] = quillon::joinStampText(split.date, split.time);
  }
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(quillon::textToStamp(texts[i++ % kInputs]));
}
BENCHMARK(ParseQuillon);

void ParseGlibc(benchmark::State& state) {
  std::array<std::string, kInputs> texts;
  for (std::size_t k = 0; k < kInputs; ++k) {
    char buffer[128];
    texts[k].assign(buffer, std::strftime(buffer, sizeof buffer, "%x %X", &instants()[k].tm));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    std::tm tm{};
    tm.tm_isdst = -1;
    if (strptime(texts[i++ % kInputs].c_str(), "%x %X", &tm) == nullptr) {
      state.SkipWithError("strptime failed");
      break;
    }
    benchmark::DoNotOptimize(std::mktime(&tm));
  }
}
BENCHMARK(ParseGlibc);

void ParseQt(benchmark::State& state) {
  const QLocale locale = quillon::systemTimeLocale();
  std::array<QString, kInputs> texts;
  for (std::size_t k = 0; k < kInputs; ++k)
    texts[k] = locale.toString(instants()[k].qt, QLocale::ShortFormat);
  std::size_t i = 0;
  for (auto _ : state) {
    const QDateTime read = locale.toDateTime(texts[i++ % kInputs], QLocale::ShortFormat);
    if (!read.isValid()) {
      state.SkipWithError("QLocale::toDateTime failed");
      break;
    }
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(ParseQt);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::setlocale(LC_ALL, "");
  quillon::loadSystemLocaleFormats();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
