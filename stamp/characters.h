// Texts as whole characters: UTF-8 decoding and the case-blind comparison of the day-half
// markers; and the ASCII case of pattern letters and file-name endings.
//
// Texts are UTF-8. A byte that starts no well-formed sequence (a cut-short, overlong or surrogate
// form, or one above U+10FFFF) counts as one character of its own, which equals only the same
// byte. Case is folded by Unicode's simple case folding (CaseFolding.txt's C and S mappings, read
// when the project is built): each character to one character, so "ƔETRƆ" equals "ɣetrɔ" and
// "Μ.Μ." equals "μ.μ.", but "STRASSE" does not equal "straße".
#pragma once

#include <cstddef>
#include <string_view>

namespace quillon {

template <class Char>
constexpr bool isAsciiLetter(Char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr char lowerAscii(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the character at byte at (at < text.size()): the length of a well-formed
// sequence, else 1.
std::size_t characterLength(std::string_view text, std::size_t at) noexcept;
std::size_t countCharacters(std::string_view text) noexcept;

// The simple case folding of c; every character without a folding, and every value that is no
// code point, folds to itself.
char32_t foldCase(char32_t c) noexcept;

// The number of bytes at the start of text that equal word character by character, case folded;
// npos when text does not start with word (an empty word matches with 0 bytes).
// An ASCII digit equals only itself: no other character folds onto a digit.
std::size_t matchIgnoringCase(std::string_view text, std::string_view word) noexcept;

// The file the folding was generated from, "CaseFolding-15.0.0.txt" and the like.
std::string_view caseFoldingSource() noexcept;

}  // namespace quillon
