// Nickname and password byte rules.
#include "data/Input_Rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 Hangul syllables (three bytes each).
const std::string k_Ga = "\xEA\xB0\x80";  // 가
// U+B098 takes the lead byte EB where k_Ga has EA, so the table covers more than one Hangul lead
// byte.
const std::string k_Na = "\xEB\x82\x98";  // 나
const std::string k_Da = "\xEB\x8B\xA4";  // 다
// EUC-KR: a syllable and a Hanja pair.
const std::string k_Euc_Ga = "\xB0\xA1";  // 가
// The lead byte CA lies past B0 to C8, the leads of EUC-KR Hangul. Both rules must therefore turn
// this pair down, while k_Euc_Ga passes ID_CHK and gets INPUT_CHK_NOT_LATIN from PW_CHK.
const std::string k_Euc_Hanja = "\xCA\xA1";

// One row of either table; the nickname and password suites share the type because both checks
// take a text and two bounds and return a code.
struct Rule_Case {
  const char* name;
  // Reaches the check through c_str(), so a zero byte inside the text would end it there.
  std::string text;
  // Both bounds count bytes and are inclusive: with 3 and 21, three letters and 21 letters pass,
  // two and 22 do not.
  int min;
  int max;
  int expected;
};

// GoogleTest appends this to the test name, so a row's name must be unique within its table and
// hold no spaces or dashes. The same name may appear in both tables, as Utf8LeadAtEndNotAllowed
// does, because the suites differ.
std::string case_name(const ::testing::TestParamInfo<Rule_Case>& info) { return info.param.name; }

// Empty on purpose: a type of its own gives ID_CHK its own suite name and table, apart from
// PwChkTest.
class IdChkTest : public ::testing::TestWithParam<Rule_Case> {};

TEST_P(IdChkTest, ResultCode) {
  const Rule_Case& c = GetParam();
  EXPECT_EQ(ID_CHK(c.text.c_str(), c.min, c.max), c.expected);
}

// Length is judged before characters: "a_" is two bytes and comes back too short, although the
// underscore is refused too. Rows about characters must therefore lie within the bounds, or the
// length code hides what they test. Bytes are counted, not syllables: three Hangul syllables make
// 9 bytes, which is over a maximum of 8.
INSTANTIATE_TEST_SUITE_P(
    Nicknames, IdChkTest,
    ::testing::Values(Rule_Case{"TwoLettersTooShort", "ab", 3, 21, INPUT_CHK_TOO_SHORT},
                      Rule_Case{"ThreeLettersValid", "abc", 3, 21, INPUT_CHK_OK},
                      Rule_Case{"TwentyOneLettersValid", std::string(21, 'a'), 3, 21, INPUT_CHK_OK},
                      Rule_Case{"TwentyTwoLettersTooLong", std::string(22, 'a'), 3, 21, INPUT_CHK_TOO_LONG},
                      Rule_Case{"EmptyTooShort", "", 3, 21, INPUT_CHK_TOO_SHORT},
                      Rule_Case{"LengthBeforeCharacters", "a_", 3, 21, INPUT_CHK_TOO_SHORT},
                      Rule_Case{"TooLongBeforeCharacters", std::string(22, '!'), 3, 21, INPUT_CHK_TOO_LONG},
                      Rule_Case{"LettersAndDigits", "Budi2024", 3, 21, INPUT_CHK_OK},
                      Rule_Case{"UnderscoreNotAllowed", "budi_s", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"SpaceNotAllowed", "budi s", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"ThreeUtf8HangulValid", k_Ga + k_Na + k_Da, 3, 21, INPUT_CHK_OK},
                      Rule_Case{"HangulAndLatin", "ab" + k_Ga + "9", 3, 21, INPUT_CHK_OK},
                      Rule_Case{"LengthCountsBytes", k_Ga + k_Na + k_Da, 3, 8, INPUT_CHK_TOO_LONG},
                      Rule_Case{"EucKrSyllablesValid", k_Euc_Ga + k_Euc_Ga, 3, 21, INPUT_CHK_OK},
                      Rule_Case{"EucKrHanjaNotAllowed", "ab" + k_Euc_Hanja, 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"Utf8LeadAtEndNotAllowed", "abc\xEA", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"Utf8LeadAndOneByteAtEndNotAllowed", "abc\xEA\x80", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"Utf8TruncatedBeforeLetter", "ab\xEA\x80z", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"EucKrLeadAtEndNotAllowed", "abc\xB0", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"FourByteUtf8NotAllowed", "ab\xF0\x9F\x98\x80", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"LoneContinuationNotAllowed", "ab\x80z", 3, 21, INPUT_CHK_NOT_ALLOWED},
                      // Two-byte UTF-8 such as "é" (C3 A9) has the bytes of an EUC-KR
                      // syllable, and the byte rules take it as one.
                      Rule_Case{"TwoByteUtf8ReadsAsEucKrSyllable", "caf\xC3\xA9", 3, 21, INPUT_CHK_OK}),
    case_name);

class PwChkTest : public ::testing::TestWithParam<Rule_Case> {};

TEST_P(PwChkTest, ResultCode) {
  const Rule_Case& c = GetParam();
  EXPECT_EQ(PW_CHK(c.text.c_str(), c.min, c.max), c.expected);
}

// Within the length bounds the first offending character picks the code. "abc!" plus a syllable
// stops at the "!" and is not allowed; "ab", a syllable and "!" stops at the syllable and is not
// Latin. That second text is 2 + 3 + 1 = 6 bytes, just enough for the minimum. A cut-off syllable,
// such as EA B0 at the end, counts as not allowed rather than not Latin.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PwChkTest,
    ::testing::Values(Rule_Case{"TwelveLettersValid", "abcdefghijkl", 6, 12, INPUT_CHK_OK},
                      Rule_Case{"ThirteenLettersTooLong", "abcdefghijklm", 6, 12, INPUT_CHK_TOO_LONG},
                      Rule_Case{"FiveTooShort", "abc12", 6, 12, INPUT_CHK_TOO_SHORT},
                      Rule_Case{"SixValid", "abc123", 6, 12, INPUT_CHK_OK},
                      Rule_Case{"HangulNotLatin", "abc" + k_Ga + "1", 6, 12, INPUT_CHK_NOT_LATIN},
                      Rule_Case{"EucKrSyllableNotLatin", "abcd" + k_Euc_Ga, 6, 12, INPUT_CHK_NOT_LATIN},
                      Rule_Case{"ExclamationNotAllowed", "abcde!", 6, 12, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"HanjaNotAllowed", "abcd" + k_Euc_Hanja, 6, 12, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"FirstOffenceDecides", "abc!" + k_Ga, 6, 12, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"HangulBeforeSymbol", "ab" + k_Ga + "!", 6, 12, INPUT_CHK_NOT_LATIN},
                      Rule_Case{"Utf8LeadAtEndNotAllowed", "abcde\xEA", 6, 12, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"Utf8LeadAndOneByteAtEnd", "abcd\xEA\xB0", 6, 12, INPUT_CHK_NOT_ALLOWED},
                      Rule_Case{"TooLongBeforeCharacters", std::string(13, '!'), 6, 12, INPUT_CHK_TOO_LONG}),
    case_name);

TEST(InputRulesTest, NullTextCountsAsEmpty) {
  EXPECT_EQ(ID_CHK(nullptr, 3, 21), INPUT_CHK_TOO_SHORT);
  EXPECT_EQ(PW_CHK(nullptr, 6, 12), INPUT_CHK_TOO_SHORT);
  // With a minimum of 0 the same null passes, so the bounds give the verdict and null is no error
  // in itself.
  EXPECT_EQ(ID_CHK(nullptr, 0, 21), INPUT_CHK_OK);
}

}  // namespace
