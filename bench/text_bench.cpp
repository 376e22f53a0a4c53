// The date-time text in the user's locale (LC_ALL, as bench/run sets it) against glibc's
// strftime/strptime and Qt's QLocale, each doing the same work: writing from a value ready for
// it, and reading the very texts that textToStamp reads into a value that stands for an instant.
// Qt writes and reads with a format that gives the same text as ours (four-digit year, seconds);
// the set-up checks that every side writes and reads what ours does (glibc's "%x %X" gives ours
// in de_DE, as bench/run sets it, but not in every locale: in en_US, for one, glibc's clock text
// is not ours, and the row reports the mismatch).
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
#include <vector>

#include "bench/interleave.h"
#include "platform/systemlocale.h"
#include "stamp/localeformats.h"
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

// A std::string, as stampToText gives one.
std::string writtenByGlibc(const std::tm& tm) {
  char buffer[128];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%x %X", &tm);
  return std::string(buffer, length);
}

void TextGlibc(benchmark::State& state) {
  const auto& in = instants();
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (writtenByGlibc(in[k].tm) != quillon::stampToText(in[k].stamp)) {
      state.SkipWithError("strftime does not write the text ours writes");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(writtenByGlibc(in[i++ % kInputs].tm));
}

// Qt's format for the text that ours writes, from the short date and time patterns: the same
// fields in the same order with the same separators. Empty when a pattern holds something this
// does not translate (the set-up then reports it).
QString qtFormatOf(const std::string& pattern) {
  QString out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c)
      ++run;
    const auto repeat = [&](char letter, std::size_t count) {
      out += QString(static_cast<qsizetype>(count), QChar(letter));
    };
    switch (c) {
      case 'd':
        repeat('d', std::min<std::size_t>(run, 2));
        break;
      case 'm':
        // A minute after an hour, else the month.
        repeat(out.contains(QLatin1Char('H')) ? 'm' : 'M', std::min<std::size_t>(run, 2));
        break;
      case 'n':
        repeat('m', std::min<std::size_t>(run, 2));
        break;
      case 'y':
        repeat('y', run > 2 ? 4 : 2);
        break;
      case 'h':
        repeat('H', std::min<std::size_t>(run, 2));
        break;
      case 's':
        repeat('s', std::min<std::size_t>(run, 2));
        break;
      case '/':
        out += QString::fromStdString(quillon::localeFormats.dateSep);
        break;
      case ':':
        out += QString::fromStdString(quillon::localeFormats.timeSep);
        break;
      case ' ':
      case '.':
      case '-':
      case ',':
        out += QString(static_cast<qsizetype>(run), QChar(c));
        break;
      default:
        return {};
    }
    i += run;
  }
  return out;
}

QString qtDateFormat() {
  return qtFormatOf(quillon::localeFormats.dateShortPattern);
}
QString qtTimeFormat() {
  return qtFormatOf(quillon::localeFormats.timeLongPattern);
}

void TextQt(benchmark::State& state) {
  const auto& in = instants();
  const QLocale locale = quillon::systemTimeLocale();
  const QString format = qtDateFormat() + QLatin1Char(' ') + qtTimeFormat();
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (locale.toString(in[k].qt, format).toStdString() != quillon::stampToText(in[k].stamp)) {
      state.SkipWithError("Qt's format does not write the text ours writes");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(locale.toString(in[i++ % kInputs].qt, format));
}

// The texts every side reads: ours, as the edit fields give them back, date and time joined
// with one more blank.
const std::array<std::string, kInputs>& texts() {
  static const auto table = [] {
    std::array<std::string, kInputs> out;
    for (std::size_t k = 0; k < kInputs; ++k) {
      const quillon::StampText split =
          quillon::splitStampText(quillon::stampToText(instants()[k].stamp));
      out[k] = quillon::joinStampText(split.date, split.time);
    }
    return out;
  }();
  return table;
}

void ParseQuillon(benchmark::State& state) {
  const auto& in = texts();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(quillon::textToStamp(in[i++ % kInputs]));
}

// strptime's blank takes any run of blanks, so "%x %X" reads the joined text; timegm makes of
// the fields one number, as textToStamp makes a Stamp, with no time-zone work on either side.
bool readByGlibc(const std::string& text, std::time_t& out) {
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%x %X", &tm);
  if (end == nullptr || *end != '\0')
    return false;
  out = timegm(&tm);
  return true;
}

void ParseGlibc(benchmark::State& state) {
  const auto& in = texts();
  for (std::size_t k = 0; k < kInputs; ++k) {
    const std::tm& want = instants()[k].tm;
    std::time_t got = 0;
    std::tm back{};
    if (!readByGlibc(in[k], got) || gmtime_r(&got, &back) == nullptr ||
        back.tm_year != want.tm_year || back.tm_mon != want.tm_mon ||
        back.tm_mday != want.tm_mday || back.tm_hour != want.tm_hour ||
        back.tm_min != want.tm_min || back.tm_sec != want.tm_sec) {
      state.SkipWithError("strptime does not read the text ours reads");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    std::time_t read = 0;
    if (!readByGlibc(in[i++ % kInputs], read)) {
      state.SkipWithError("strptime failed");
      break;
    }
    benchmark::DoNotOptimize(read);
  }
}

void ParseQt(benchmark::State& state) {
  const auto& in = texts();
  const QLocale locale = quillon::systemTimeLocale();
  const QString format = qtDateFormat() + QStringLiteral("  ") + qtTimeFormat();
  std::array<QString, kInputs> qtTexts;
  for (std::size_t k = 0; k < kInputs; ++k) {
    qtTexts[k] = QString::fromStdString(in[k]);
    if (locale.toDateTime(qtTexts[k], format) != instants()[k].qt) {
      state.SkipWithError("Qt's format does not read the text ours reads");
      return;
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const QDateTime read = locale.toDateTime(qtTexts[i++ % kInputs], format);
    if (!read.isValid()) {
      state.SkipWithError("QLocale::toDateTime failed");
      break;
    }
    benchmark::DoNotOptimize(read);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::setlocale(LC_ALL, "");
  quillon::loadSystemLocaleFormats();
  using quillon::bench::Entry;
  return quillon::bench::runInterleaved(
      argc, argv,
      {{{Entry{"TextQuillon", TextQuillon}, Entry{"TextGlibc", TextGlibc},
         Entry{"TextQt", TextQt}}},
       {{Entry{"ParseQuillon", ParseQuillon}, Entry{"ParseGlibc", ParseGlibc},
         Entry{"ParseQt", ParseQt}}}});
}
