// BANNED_WORD: the banned-word filter for chat lines, status lines, posts and
// nicknames (the global g_BANNED_WORD), filled from "Banned_Word.txt".
//
//   g_BANNED_WORD.Init_Banned_Word();            // title's loading thread
//   char chat[128] = ...;
//   if (g_BANNED_WORD.CHK_Text(chat, sizeof chat)) { /* words are now "*" */ }
//
// Every occurrence of every banned word (in file order) becomes one "*". The
// match is on bytes, case-sensitive. A word is at least one byte and becomes
// exactly one byte, so the text can only keep its length or get shorter: the
// rewrite in place never needs more room than the text already has, and never
// writes past strlen(text) + 1 (nor past `capacity`).
//
// Threads: loading writes the word array without a lock, so it must not run
// while another thread filters. Nothing here needs the main thread.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

class BANNED_WORD {
 public:
  static constexpr size_t WORD_SIZE = 64;  // bytes per entry, NUL included
  // More words than this is not a word list; the rest of the file is ignored.
  static constexpr int MAX_WORDS = 10000;
  static constexpr size_t MAX_FILE_BYTES = 4 << 20;

  BANNED_WORD() = default;

  // Loads "Banned_Word.txt" of the data directory unless words are already
  // loaded; a missing file leaves the filter empty, silently.
  void Init_Banned_Word();

  // Replaces the words by the contents of a "Banned_Word.txt" held in memory.
  // Lines with a number outside 0 to count - 1 (count capped at MAX_WORDS),
  // without a tab or without a number are skipped; a word longer than 63
  // bytes is cut. True when the header was usable.
  bool Load_Banned_Word(std::string_view data);

  // Drops every word (the next Init_Banned_Word reads the file again).
  void Clear();

  // Masks the banned words of `text`, a NUL-terminated buffer of `capacity`
  // bytes. Only the first capacity - 1 bytes are read; a buffer without a NUL
  // among them that gets masked receives its NUL at the end. 1 if a word was
  // found, else 0 (the text is then untouched).
  int CHK_Text(char* text, size_t capacity);
  // The same on a NUL-terminated text whose capacity is not known: safe
  // because the result is never longer than the text.
  int CHK_Text(char* text);

  int Get_Count() const { return m_Count; }
  // Entry `index` ("" outside the table or when the file had no such line).
  const char* Get_Word(int index) const;

 private:
  using Word = std::array<char, WORD_SIZE>;
  std::unique_ptr<Word[]> m_Word;
  int m_Count = 0;
};

extern BANNED_WORD g_BANNED_WORD;
