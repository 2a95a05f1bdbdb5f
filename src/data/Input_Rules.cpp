/*
 * Checks nicknames and passwords in one pass over their bytes. Both test the length first, then
 * let one classifier name the character at each position and its width; they differ only in which
 * kinds they accept. The first refused character decides the result.
 */
#include "data/Input_Rules.h"

#include <cstddef>
#include <cstring>

namespace {

enum class Char_Kind { Utf8_Three, Euc_Kr_Syllable, Euc_Kr_Hanja, Ascii_Alnum, Other };

bool in_range(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// What starts at `i`, and how many bytes it takes.
Char_Kind classify(const unsigned char* s, size_t len, size_t i, size_t& width) {
  const unsigned char c = s[i];
  const size_t left = len - i;
  // Must come before the pair test: the bytes EA B0 80 are one Hangul character in UTF-8, but EA
  // B0 alone would pass as a Hanja pair.
  if (in_range(c, 0xE0, 0xEF) && left >= 3 && in_range(s[i + 1], 0x80, 0xBF) && in_range(s[i + 2], 0x80, 0xBF)) {
    width = 3;
    return Char_Kind::Utf8_Three;
  }
  if (left >= 2 && in_range(s[i + 1], 0xA1, 0xFE)) {
    width = 2;
    if (in_range(c, 0xB0, 0xC8)) return Char_Kind::Euc_Kr_Syllable;
    if (in_range(c, 0xCA, 0xFD)) return Char_Kind::Euc_Kr_Hanja;
  }
  // Takes back a width of 2 when the lead byte fits neither range, as with 'A' followed by 0xB0,
  // so the letter counts alone.
  width = 1;
  if (in_range(c, 'A', 'Z') || in_range(c, 'a', 'z') || in_range(c, '0', '9')) {
    return Char_Kind::Ascii_Alnum;
  }
  return Char_Kind::Other;
}

// The length rules shared by both checks; -1 when the length is fine.
int check_length(size_t len, int min, int max) {
  // Signed on both sides, so a negative limit is not turned into a huge unsigned one.
  const long long n = static_cast<long long>(len);
  if (n > max) return INPUT_CHK_TOO_LONG;
  if (n < min) return INPUT_CHK_TOO_SHORT;
  return -1;
}

}  // namespace

int ID_CHK(const char* text, int min, int max) {
  if (text == nullptr) text = "";
  const size_t len = std::strlen(text);
  if (const int r = check_length(len, min, max); r >= 0) return r;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < len;) {
    // Advancing by the whole width keeps trailing bytes from being judged as characters of their
    // own. A single three-byte character already meets a minimum of 3.
    size_t width = 1;
    switch (classify(s, len, i, width)) {
      case Char_Kind::Utf8_Three:
      case Char_Kind::Euc_Kr_Syllable:
      case Char_Kind::Ascii_Alnum: i += width; break;
      case Char_Kind::Euc_Kr_Hanja:
      case Char_Kind::Other: return INPUT_CHK_NOT_ALLOWED;
    }
  }
  return INPUT_CHK_OK;
}

int PW_CHK(const char* text, int min, int max) {
  if (text == nullptr) text = "";
  const size_t len = std::strlen(text);
  if (const int r = check_length(len, min, max); r >= 0) return r;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < len;) {
    size_t width = 1;
    // The order in the text matters: 'a', a Hangul character, then '!' gives 4, while '!' before
    // the Hangul character gives 3.
    switch (classify(s, len, i, width)) {
      case Char_Kind::Utf8_Three:
      case Char_Kind::Euc_Kr_Syllable: return INPUT_CHK_NOT_LATIN;
      case Char_Kind::Euc_Kr_Hanja:
      case Char_Kind::Other: return INPUT_CHK_NOT_ALLOWED;
      case Char_Kind::Ascii_Alnum: i += width; break;
    }
  }
  return INPUT_CHK_OK;
}
