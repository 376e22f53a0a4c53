// textToStamp in every locale Qt knows against the same work in en_US: the same instants, each
// locale reading the texts it writes itself. The two take turns, repetition by repetition, and
// each turn starts with its formats read and one untimed pass. Prints one line a locale: its
// name, then the nanoseconds a text of each repetition, a tab, the same for en_US.
// Usage: bench_locales [--repetitions=N]
#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/localesource.h"
#include "stamp/localeformats.h"
#include "stamp/stamp.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"

namespace {

constexpr std::size_t kInputs = 512;
constexpr int kPasses = 8;

std::vector<quillon::Stamp> instants() {
  std::vector<quillon::Stamp> out(kInputs);
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> day(29'221, 73'050);  // 1980-01-01 .. 2099-12-31
  std::uniform_int_distribution<int> second(1, 86'399);
  for (auto& s : out)
    s = day(random) + second(random) / 86'400.0;
  return out;
}

// The texts of the instants in the locale now read, as the edit fields give them back; empty
// when one of them does not read back.
std::vector<std::string> textsOf(const std::vector<quillon::Stamp>& stamps) {
  std::vector<std::string> out;
  for (const quillon::Stamp s : stamps) {
    const quillon::StampText split = quillon::splitStampText(quillon::stampToText(s));
    out.push_back(quillon::joinStampText(split.date, split.time));
    try {
      if (std::abs(quillon::textToStamp(out.back()) - s) > 1.0 / 86'400)
        return {};
    } catch (...) {
      return {};
    }
  }
  return out;
}

double nanosecondsAText(const QLocale& locale, const std::vector<std::string>& texts) {
  quillon::readLocaleFormats(quillon::localeItemsOf(locale));
  double sink = 0;
  for (const std::string& t : texts)
    sink += quillon::textToStamp(t);
  const auto begin = std::chrono::steady_clock::now();
  for (int p = 0; p < kPasses; ++p) {
    for (const std::string& t : texts)
      sink += quillon::textToStamp(t);
  }
  const auto end = std::chrono::steady_clock::now();
  volatile double keep = sink;
  (void)keep;
  return std::chrono::duration<double, std::nano>(end - begin).count() /
         (kPasses * static_cast<double>(texts.size()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  int repetitions = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--repetitions=", 14) == 0)
      repetitions = std::max(1, std::atoi(argv[i] + 14));
  }
  const std::vector<quillon::Stamp> stamps = instants();
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  quillon::readLocaleFormats(quillon::localeItemsOf(english));
  const std::vector<std::string> englishTexts = textsOf(stamps);

  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  std::vector<std::string> seen;
  int unreadable = 0;
  for (const QLocale& locale : locales) {
    const std::string name = locale.name().toStdString();
    if (locale.language() == QLocale::C ||
        std::find(seen.begin(), seen.end(), name) != seen.end()) {
      continue;
    }
    seen.push_back(name);
    quillon::readLocaleFormats(quillon::localeItemsOf(locale));
    const std::vector<std::string> texts = textsOf(stamps);
    if (texts.empty()) {
      ++unreadable;
      std::fprintf(stderr, "bench_locales: %s does not read its own texts back\n", name.c_str());
      continue;
    }
    std::vector<double> ours, peer;
    for (int r = 0; r < repetitions; ++r) {
      ours.push_back(nanosecondsAText(locale, texts));
      peer.push_back(nanosecondsAText(english, englishTexts));
    }
    std::printf("%s", name.c_str());
    for (const double v : ours)
      std::printf(" %.2f", v);
    std::printf("\t");
    for (const double v : peer)
      std::printf(" %.2f", v);
    std::printf("\n");
  }
  return unreadable == 0 ? 0 : 1;
}
