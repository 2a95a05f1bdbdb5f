/*
 * Keeps numbered texts in fixed-size slots, filled in two layers: the constructor writes the
 * built-in texts, then a numbered file may overlay single slots. Reading the file and interpreting
 * its contents are separate steps, so a text held in memory takes the same path as one from disk.
 * Lookups hand out pointers into the slots, not copies.
 */
#include "data/GAME_TEXT.h"

#include <string>

#include "base/Game_Log.h"
#include "data/Text_Util.h"

GAME_TEXT g_TEXT;

GAME_TEXT::GAME_TEXT() : m_Text(std::make_unique<Slot[]>(TEXT_COUNT)) {
  for (const GAME_TEXT_DEFAULT& text : Defaults()) {
    if (text.m_Slot < 0 || text.m_Slot >= TEXT_COUNT) continue;
    // Defaults are plain texts: copied as they stand, without the file's
    // backslash rule.
    const std::string_view value(text.m_Text);
    // Leaves room for the NUL: a 300-byte default keeps 255 bytes and gets its NUL at index 255.
    const size_t len = value.size() < TEXT_SIZE ? value.size() : TEXT_SIZE - 1;
    value.copy(m_Text[text.m_Slot].data(), len);
    m_Text[text.m_Slot][len] = '\0';
  }
}

bool GAME_TEXT::Init_Text() {
  std::string data;
  if (!g_Read_Data_File("Text_Data.txt", data, MAX_FILE_BYTES)) return false;
  // The result is dropped on purpose of the contract: true means the file was read, even when its
  // header was refused.
  Load_Text_Data(data);
  return true;
}

bool GAME_TEXT::Load_Text_Data(std::string_view data) {
  Numbered_Lines lines(data);
  long long count = 0;
  if (!lines.Read_Header(count)) {
    g_Log("[TEXT] Text_Data.txt: no text count in the first line, ignored");
    return false;
  }
  if (count < 0) {
    g_Log("[TEXT] Text_Data.txt: text count %lld, ignored", count);
    return false;
  }
  // A count larger than the lines that follow simply ends with the file.
  Skipped_Lines skipped("[TEXT] Text_Data.txt");
  Numbered_Lines::Entry entry;
  // A skipped line uses up the count too: a count of 3 with one bad line among three stores two
  // texts. A repeated number overwrites the earlier text.
  for (long long i = 0; i < count && lines.Next(entry); ++i) {
    if (!entry.m_Valid) {
      skipped.Add(lines.Line_Number(), "no number and tab");
    } else if (entry.m_Number < 0 || entry.m_Number >= TEXT_COUNT) {
      skipped.Add(lines.Line_Number(), "text number outside 0-511");
    } else {
      g_Store_Text_Field(m_Text[entry.m_Number].data(), TEXT_SIZE, entry.m_Text);
    }
  }
  return true;
}

const char* GAME_TEXT::Get_Text(int index) const {
  // The null test covers a table whose slots were moved away.
  if (index < 0 || index >= TEXT_COUNT || !m_Text) return "";
  return m_Text[index].data();
}
