// Input_Rules: the byte rules for nicknames (ID_CHK) and passwords (PW_CHK).
//
//   switch (ID_CHK(nickname, 3, 21)) { case 1: /* too short */ ... }
//   switch (PW_CHK(password, 6, 12)) { case 4: /* not Latin */ ... }
//
// Lengths are byte counts. Letters of other scripts are recognised by their
// bytes: a three-byte UTF-8 sequence (lead 0xE0-0xEF, two bytes 0x80-0xBF),
// an EUC-KR syllable (0xB0-0xC8, then 0xA1-0xFE) and an EUC-KR Hanja pair
// (0xCA-0xFD, then 0xA1-0xFE), checked in that order. A sequence is only
// taken when all its bytes lie inside the text. A null text counts as "".
#pragma once

// Results of ID_CHK and PW_CHK.
enum INPUT_CHK_RESULT {
  INPUT_CHK_OK = 0,
  INPUT_CHK_TOO_SHORT = 1,
  INPUT_CHK_TOO_LONG = 2,
  INPUT_CHK_NOT_ALLOWED = 3,  // a byte that is not an allowed character
  INPUT_CHK_NOT_LATIN = 4,    // passwords only: a letter of another script
};

// Nickname: ASCII letters and digits, UTF-8 three-byte characters (Hangul)
// and EUC-KR syllables; 2 above `max` bytes, 1 below `min`, 3 for anything
// else (Hanja included), 0 when valid.
int ID_CHK(const char* text, int min, int max);

// Password: ASCII letters and digits only; 2 above `max` bytes, 1 below
// `min`, 4 at a UTF-8 three-byte character or EUC-KR syllable, 3 at a Hanja
// pair or any other byte, 0 when valid.
int PW_CHK(const char* text, int min, int max);
