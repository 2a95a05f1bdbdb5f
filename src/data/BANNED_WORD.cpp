#include "data/BANNED_WORD.h"

#include <cstring>
#include <string>

#include "base/Game_Log.h"
#include "data/Text_Util.h"

BANNED_WORD g_BANNED_WORD;

void BANNED_WORD::Init_Banned_Word() {
  if (m_Count > 0) return;
  std::string data;
  if (!g_Read_Data_File("Banned_Word.txt", data, MAX_FILE_BYTES)) return;
  Load_Banned_Word(data);
}

bool BANNED_WORD::Load_Banned_Word(std::string_view data) {
  Clear();
  Numbered_Lines lines(data);
  long long count = 0;
  if (!lines.Read_Header(count)) {
    g_Log("[BANNED WORD] Banned_Word.txt: no word count in the first line, ignored");
    return false;
  }
  if (count < 0) {
    g_Log("[BANNED WORD] Banned_Word.txt: word count %lld, ignored", count);
    return false;
  }
  if (count > MAX_WORDS) {
    g_Log("[BANNED WORD] Banned_Word.txt: word count %lld, only the first %d words are kept", count, MAX_WORDS);
    count = MAX_WORDS;
  }
  const int size = static_cast<int>(count);
  auto words = std::make_unique<Word[]>(static_cast<size_t>(size));  // zeroed: empty entries
  Skipped_Lines skipped("[BANNED WORD] Banned_Word.txt");
  Numbered_Lines::Entry entry;
  // The header's count is how many lines follow; a shorter file ends early.
  for (int i = 0; i < size && lines.Next(entry); ++i) {
    if (!entry.m_Valid) {
      skipped.Add(lines.Line_Number(), "no number and tab");
    } else if (entry.m_Number < 0 || entry.m_Number >= size) {
      skipped.Add(lines.Line_Number(), "word number outside the count");
    } else {
      g_Store_Text_Field(words[entry.m_Number].data(), WORD_SIZE, entry.m_Text);
    }
  }
  m_Word = std::move(words);
  m_Count = size;
  return true;
}

void BANNED_WORD::Clear() {
  m_Word.reset();
  m_Count = 0;
}

const char* BANNED_WORD::Get_Word(int index) const {
  if (index < 0 || index >= m_Count) return "";
  return m_Word[index].data();
}

int BANNED_WORD::CHK_Text(char* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return 0;
  const std::string_view original(text, strnlen(text, capacity - 1));
  // Until the first hit the text is unchanged, so words are looked up in the
  // caller's buffer and the common no-hit case copies nothing.
  std::string masked;
  bool found = false;
  for (int i = 0; i < m_Count; ++i) {
    const char* word = m_Word[i].data();
    if (word[0] == '\0') continue;
    if (!found) {
      if (original.find(word) == std::string_view::npos) continue;
      masked.assign(original);
      found = true;
    }
    ReplaceString(masked, word, "*");
  }
  if (!found) return 0;
  // Never longer than the original (each word of >= 1 byte became 1 byte).
  const size_t len = masked.size() < capacity ? masked.size() : capacity - 1;
  std::memcpy(text, masked.data(), len);
  text[len] = '\0';
  return 1;
}

int BANNED_WORD::CHK_Text(char* text) {
  if (text == nullptr) return 0;
  return CHK_Text(text, std::strlen(text) + 1);
}
