// UTF-8 by whole characters and the case folding of the marker comparison. The folding is checked
// against Qt's, an implementation of its own, on every code point.
#include "stamp/characters.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdio>
#include <string>

namespace quillon {
namespace {

const std::string kAe = "\xc3\xa4";  // ä, two bytes

TEST(FoldCase, FoldsCapitalsOfManyScripts) {
  EXPECT_EQ(foldCase(U'A'), U'a');
  EXPECT_EQ(foldCase(U'z'), U'z');
  EXPECT_EQ(foldCase(U'Ä'), U'ä');
  EXPECT_EQ(foldCase(U'×'), U'×');
  EXPECT_EQ(foldCase(U'Ł'), U'ł');
  EXPECT_EQ(foldCase(U'Ÿ'), U'ÿ');
  EXPECT_EQ(foldCase(U'Σ'), U'σ');
  EXPECT_EQ(foldCase(U'ς'), U'σ');
  EXPECT_EQ(foldCase(U'Ά'), U'ά');
  EXPECT_EQ(foldCase(U'Ё'), U'ё');
  EXPECT_EQ(foldCase(U'Я'), U'я');
  EXPECT_EQ(foldCase(U'Ѣ'), U'ѣ');
  EXPECT_EQ(foldCase(U'Ա'), U'ա');
  EXPECT_EQ(foldCase(U'Ａ'), U'ａ');
  EXPECT_EQ(foldCase(U'Ἀ'), U'ἀ');
  EXPECT_EQ(foldCase(U'오'), U'오');
}

TEST(FoldCase, FoldsLettersOutsideTheBigAlphabets) {
  EXPECT_EQ(foldCase(U'Ɣ'), U'ɣ');  // Ewe, African alphabets
  EXPECT_EQ(foldCase(U'Ɔ'), U'ɔ');
  EXPECT_EQ(foldCase(U'Ŋ'), U'ŋ');
  EXPECT_EQ(foldCase(U'ẞ'), U'ß');  // S: the simple folding, not "ss"
  EXPECT_EQ(foldCase(U'ſ'), U's');
  EXPECT_EQ(foldCase(U'İ'), U'İ');        // only full and Turkic foldings
  EXPECT_EQ(foldCase(U'ꭰ'), U'Ꭰ');      // Cherokee folds to the capitals
  EXPECT_EQ(foldCase(U'𞤀'), U'𞤢');  // Adlam, beyond the BMP
  EXPECT_EQ(foldCase(U'\U0010FFFF'), U'\U0010FFFF');
  EXPECT_EQ(foldCase(char32_t{0x110000 + 0xC3}), char32_t{0x110000 + 0xC3});  // no code point
}

// Qt's own folding of one code point, where it folds it to one.
char32_t qtFolding(char32_t c) {
  // Through a view: QString::fromUcs4 would take U+FEFF for a byte order mark and drop it.
  const QList<uint> folded = QStringView(QChar::fromUcs4(c)).toString().toCaseFolded().toUcs4();
  return folded.size() == 1 ? folded[0] : c;
}

// Unicode promises that the folding of an assigned character never changes, so wherever Qt's
// Unicode version assigns a code point the two must agree. Code points assigned only in the later
// data (CaseFolding.txt may be newer than Qt's tables) Qt folds to themselves; those are counted,
// not compared.
TEST(FoldCase, AgreesWithQtOnEveryCodePointQtAssigns) {
  int compared = 0, newerThanQt = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;  // surrogates are no characters
    if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned) {
      if (foldCase(c) != c)
        ++newerThanQt;
      continue;
    }
    ++compared;
    ASSERT_EQ(static_cast<unsigned>(foldCase(c)), static_cast<unsigned>(qtFolding(c)))
        << "U+" << std::hex << static_cast<unsigned>(c) << " in " << caseFoldingSource();
  }
  EXPECT_GT(compared, 280'000);  // Unicode 14 gives 282,000 a version, private use included
  RecordProperty("FoldingsNewerThanQt", newerThanQt);
  std::printf("%d code points compared with Qt (Unicode version %d); %s folds %d more\n", compared,
              static_cast<int>(QChar::currentUnicodeVersion()),
              std::string(caseFoldingSource()).c_str(), newerThanQt);
}

struct MatchRow {
  const char* name;
  std::string text;
  std::string word;
  std::size_t expected;  // bytes of text matched
};

constexpr std::size_t kNoMatch = std::string_view::npos;

const MatchRow kMatchRows[] = {
    {"SameCase", "pm 2", "pm", 2},
    {"OtherCase", "Pm", "pM", 2},
    {"EweCapitals", "ƔETRƆ 2:30", "ɣetrɔ", 7},
    {"GreekCapitals", "Μ.Μ.", "μ.μ.", 6},
    {"CapitalsOfDifferentLength", "\xe1\xba\x9e!", "\xc3\x9f!", 4},  // ẞ (3 bytes) and ß (2)
    {"TextTooShort", "μ.", "μ.μ.", kNoMatch},
    {"OtherLetter", "am", "pm", kNoMatch},
    {"NoFullFolding", "SS", "ß", kNoMatch},
    {"EmptyWord", "pm", "", 0},
    {"LoneByteEqualsItself",
     "\xff"
     "a",
     "\xff"
     "A",
     2},
    {"LoneByteIsNoCharacter",
     "\xc3"
     "a",
     "\xc3\xa4", kNoMatch},
    {"CutShortSequence", "\xc3\xa4", "\xc3", kNoMatch},
    {"CutShortWordWhereTheTextGoesOn", "\xe0\xa4\x82", "\xe0\xa4", kNoMatch},
    {"CutShortWordMatchesTheSameCutText",
     "\xe0\xa4"
     "x",
     "\xe0\xa4", 2},
};

class MatchIgnoringCaseTest : public ::testing::TestWithParam<MatchRow> {};

TEST_P(MatchIgnoringCaseTest, MatchesWholeCharactersCaseFolded) {
  const MatchRow& row = GetParam();
  EXPECT_EQ(matchIgnoringCase(row.text, row.word), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, MatchIgnoringCaseTest, ::testing::ValuesIn(kMatchRows),
                         [](const ::testing::TestParamInfo<MatchRow>& row) {
                           return std::string(row.param.name);
                         });

TEST(Utf8, CountsWholeCharacters) {
  EXPECT_EQ(countCharacters(""), 0u);
  EXPECT_EQ(countCharacters("a" + kAe + "日\xf0\x9f\x98\x80"), 4u);
  EXPECT_EQ(countCharacters("\xc3"), 1u);              // cut short
  EXPECT_EQ(countCharacters("\xc0\xaf"), 2u);          // overlong
  EXPECT_EQ(countCharacters("\xed\xa0\x80"), 3u);      // a surrogate
  EXPECT_EQ(countCharacters("\xf4\x90\x80\x80"), 4u);  // above U+10FFFF
}

}  // namespace
}  // namespace quillon
