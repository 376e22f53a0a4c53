#include "stamp/characters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace quillon {

// ---- UTF-8 by whole characters

namespace {

constexpr bool isContinuation(unsigned char byte) noexcept {
  return (byte & 0xC0) == 0x80;
}

// A byte that starts no well-formed sequence stands for itself, above every code point, so that
// it only ever equals the same byte.
constexpr char32_t kLoneByteBase = 0x110000;

char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1)
    return lead < 0x80 ? char32_t{lead} : kLoneByteBase + lead;
  char32_t c = lead & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return c;
}

}  // namespace

std::size_t characterLength(std::string_view text, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return 1;
  }
  if (text.size() - at < length)
    return 1;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high)
    return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[at + i])))
      return 1;
  }
  return length;
}

std::size_t countCharacters(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += characterLength(text, at))
    ++count;
  return count;
}

// ---- Case folding

namespace {

// first, first + step, ... up to last fold to themselves + delta; see gen_casefolding.cpp.
struct FoldRange {
  char32_t first, last;
  std::uint8_t step;
  std::int32_t delta;
};

#include "stamp/casefolding_table.inc"

static_assert(std::is_sorted(std::begin(kFoldRanges), std::end(kFoldRanges),
                             [](const FoldRange& a, const FoldRange& b) {
                               return a.last < b.first;
                             }),
              "the ranges are sorted and apart, as the search needs");

// Nothing folds onto an ASCII digit (every range's targets lie apart from "0" to "9"), so a
// digit in a text equals only the same digit: the marker search leans on it.
static_assert(std::none_of(std::begin(kFoldRanges), std::end(kFoldRanges),
                           [](const FoldRange& r) {
                             return static_cast<std::int32_t>(r.first) + r.delta <= '9' &&
                                    static_cast<std::int32_t>(r.last) + r.delta >= '0';
                           }),
              "no character folds onto a digit");

constexpr char32_t kLastFolded = std::end(kFoldRanges)[-1].last;

// One bit a code point up to the last that folds: whether it folds to another. Most characters
// compared are small letters, digits and punctuation that fold to themselves; the bit spares
// them the search. The bits are kept in two stages: the code points in blocks of 512, each block
// an index into the distinct blocks of bits, as most blocks (whole scripts without capitals) are
// alike; one table of bits would put 15.6 kB in every start's pages, these take 1.5 kB.
constexpr std::size_t kBlockBits = 512;
using FoldBlock = std::array<std::uint64_t, kBlockBits / 64>;
constexpr std::size_t kBlocks = kLastFolded / kBlockBits + 1;

constexpr std::array<FoldBlock, kBlocks> kAllFoldBlocks = [] {
  std::array<FoldBlock, kBlocks> blocks{};
  for (const FoldRange& r : kFoldRanges) {
    for (char32_t c = r.first; c <= r.last; c += r.step)
      blocks[c / kBlockBits][c % kBlockBits / 64] |= std::uint64_t{1} << (c % 64);
  }
  return blocks;
}();

// Each block's place among the distinct blocks, numbered in the order they first come.
constexpr std::array<std::size_t, kBlocks> kBlockPlaces = [] {
  std::array<std::size_t, kBlocks> places{};
  std::size_t distinct = 0;
  for (std::size_t b = 0; b < kBlocks; ++b) {
    std::size_t same = 0;
    while (same < b && kAllFoldBlocks[same] != kAllFoldBlocks[b])
      ++same;
    places[b] = same < b ? places[same] : distinct++;
  }
  return places;
}();

constexpr std::size_t kDistinctBlocks =
    *std::max_element(std::begin(kBlockPlaces), std::end(kBlockPlaces)) + 1;
static_assert(kDistinctBlocks <= 256, "a block's place fits a byte");

struct FoldBits {
  std::array<std::uint8_t, kBlocks> index;
  std::array<FoldBlock, kDistinctBlocks> blocks;
};

constexpr FoldBits kFoldBits = [] {
  FoldBits bits{};
  for (std::size_t b = 0; b < kBlocks; ++b) {
    bits.index[b] = static_cast<std::uint8_t>(kBlockPlaces[b]);
    bits.blocks[kBlockPlaces[b]] = kAllFoldBlocks[b];
  }
  return bits;
}();

constexpr bool folds(char32_t c) noexcept {
  const FoldBlock& block = kFoldBits.blocks[kFoldBits.index[c / kBlockBits]];
  return ((block[c % kBlockBits / 64] >> (c % 64)) & 1u) != 0;
}

}  // namespace

char32_t foldCase(char32_t c) noexcept {
  if (c < 0x80)
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c > kLastFolded || !folds(c))
    return c;
  // The last range that starts at or before c; it holds c, since c folds.
  const FoldRange* after =
      std::upper_bound(std::begin(kFoldRanges), std::end(kFoldRanges), c,
                       [](char32_t value, const FoldRange& range) { return value < range.first; });
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + after[-1].delta);
}

namespace {

// Whether the characters of length bytes at a and b are the same bytes.
bool sameBytes(const char* a, const char* b, std::size_t length) noexcept {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i])
      return false;
  }
  return true;
}

}  // namespace

std::size_t matchIgnoringCase(std::string_view text, std::string_view word) noexcept {
  // Most markers are typed as shown: the same bytes match at once, unless the text's next byte
  // would continue a character that the word's end cuts short.
  if (text.substr(0, word.size()) == word &&
      (text.size() == word.size() ||
       !isContinuation(static_cast<unsigned char>(text[word.size()])))) {
    return word.size();
  }
  std::size_t t = 0;
  for (std::size_t w = 0; w < word.size();) {
    if (t >= text.size())
      return std::string_view::npos;
    const auto wordLead = static_cast<unsigned char>(word[w]);
    const auto textLead = static_cast<unsigned char>(text[t]);
    if (wordLead < 0x80 && textLead < 0x80) {
      // ASCII folds within ASCII.
      if (foldCase(wordLead) != foldCase(textLead))
        return std::string_view::npos;
      ++w, ++t;
      continue;
    }
    const std::size_t wordLength = characterLength(word, w);
    const std::size_t textLength = characterLength(text, t);
    // Most markers are typed in the case shown: the same bytes need no folding.
    if (wordLength != textLength || !sameBytes(word.data() + w, text.data() + t, wordLength)) {
      if (foldCase(codePointAt(word, w, wordLength)) != foldCase(codePointAt(text, t, textLength)))
        return std::string_view::npos;
    }
    w += wordLength;
    t += textLength;
  }
  return t;
}

std::string_view caseFoldingSource() noexcept {
  return kCaseFoldingVersion;
}

}  // namespace quillon
