#include "data/Resource_Catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Text_Util.h"

std::atomic<int> g_CHK_LOAD{0};
std::atomic<int> g_CHK_LOAD_Count{0};
std::atomic<int> g_CHK_LOAD_Count_Total{0};

namespace {

// The title's progress: each item and grade entry is one step, the settings two.
constexpr int STEPS_AFTER_RESOURCES = 6;
constexpr long long WORD_MAX = 0xFFFF;
// Info::Allocate_Grades refuses larger tables.
constexpr long long GRADE_COUNT_MAX = 65536;

}  // namespace

// Walks the lines of one descrambled entry. Every problem marks the entry as
// malformed (one report for the entry) and is logged, the first few by line.
class Resource_Catalogue::Entry_Reader {
 public:
  Entry_Reader(const std::vector<char>& text, int entry)
      : m_Text(text), m_What("[RESOURCE] Quiz.Pac entry " + std::to_string(entry)), m_Skipped(m_What.c_str()) {}

  // The next line in `line` (valid until the next call). False, marking the
  // entry malformed, when the entry has no more lines: every caller reads a
  // line the entry's counts promised. A line cut by the line buffer comes
  // back empty, so none of its fields is taken.
  bool Next(std::string_view& line) {
    line = {};
    m_Last_Cut = false;
    m_Field_Count = 0;
    const Pack_Line_Status status =
        SH_Packing::GetPackText(m_Line, sizeof m_Line, m_Text.data(), m_Text.size(), m_Position);
    if (status == Pack_Line_Status::END) {
      Fail("the entry ends before the lines its counts announce");
      return false;
    }
    ++m_Line_Number;
    if (status == Pack_Line_Status::CUT) {
      Fail("line longer than the line buffer, ignored");
      m_Last_Cut = true;
      return true;
    }
    line = std::string_view(m_Line, strnlen(m_Line, sizeof m_Line));
    Split(line);
    return true;
  }

  // Field `n` (0-based, tab-separated) of the line Next gave last; false
  // (malformed) when the line has fewer fields.
  bool Field(int n, std::string_view& out) {
    if (n >= m_Field_Count) {
      Fail("missing field");
      return false;
    }
    out = m_Field[n];
    return true;
  }

  // Field `n` as a number in lo .. hi; 0 and false (malformed) otherwise.
  bool Number(int n, long long lo, long long hi, long long& value) {
    value = 0;
    std::string_view field;
    if (!Field(n, field)) return false;
    long long v = 0;
    if (!g_Parse_Number(field, v)) {
      Fail("field is not a number");
      return false;
    }
    if (v < lo || v > hi) {
      Fail("number out of range for its field");
      return false;
    }
    value = v;
    return true;
  }

  // How many lines Next would still return.
  long long Lines_Left() const {
    long long n = 0;
    std::size_t p = m_Position;
    const std::size_t len = m_Text.size();
    while (p < len) {
      ++n;
      const void* cr = std::memchr(m_Text.data() + p, '\r', len - p);
      if (cr == nullptr) break;
      p = static_cast<std::size_t>(static_cast<const char*>(cr) - m_Text.data()) + 1;
      if (p < len && m_Text[p] == '\n') ++p;
    }
    return n;
  }

  void Fail(const char* reason) {
    m_Malformed = true;
    m_Skipped.Add(m_Line_Number, reason);
  }

  // True when the line Next gave last was cut (and handed out empty).
  bool Last_Cut() const { return m_Last_Cut; }
  bool Malformed() const { return m_Malformed; }
  bool Consumed_All() const { return m_Position == m_Text.size(); }

 private:
  // Cuts the line at its tabs once, so a field is found without a search.
  // Fields past FIELD_MAX are never read by any entry.
  void Split(std::string_view line) {
    std::size_t start = 0;
    while (m_Field_Count < FIELD_MAX) {
      const std::size_t tab = line.find('\t', start);
      m_Field[m_Field_Count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }

  const std::vector<char>& m_Text;
  std::string m_What;
  Skipped_Lines m_Skipped;
  unsigned long m_Position = 0;
  int m_Line_Number = 0;
  bool m_Malformed = false;
  bool m_Last_Cut = false;
  static constexpr int FIELD_MAX = 24;  // the widest line has 20 fields
  std::string_view m_Field[FIELD_MAX];
  int m_Field_Count = 0;
  char m_Line[PACK_LINE_SIZE] = {};
};

namespace {

// The item record's fields in line order; the last five only on part 2.
struct Item_Field {
  unsigned short Avatar_Data::*m_Word = nullptr;
  int Avatar_Data::*m_Int = nullptr;
  unsigned short (Avatar_Data::*m_Rect)[4] = nullptr;
  int m_Rect_Index = 0;
};

constexpr int ITEM_FIELDS = 15;
constexpr int ITEM_FIELDS_PART_2 = 20;
constexpr int ITEM_PART_WITH_SECOND = 2;

const Item_Field s_Item_Field[ITEM_FIELDS_PART_2] = {
    {&Avatar_Data::m_Value1},
    {&Avatar_Data::m_Card_Texture},
    {nullptr, nullptr, &Avatar_Data::m_Card_Rect, 0},
    {nullptr, nullptr, &Avatar_Data::m_Card_Rect, 1},
    {nullptr, nullptr, &Avatar_Data::m_Card_Rect, 2},
    {nullptr, nullptr, &Avatar_Data::m_Card_Rect, 3},
    {&Avatar_Data::m_Name_Text},
    {nullptr, &Avatar_Data::m_Value8},
    {nullptr, &Avatar_Data::m_Money_Price},
    {nullptr, &Avatar_Data::m_Jewel_Price},
    {&Avatar_Data::m_Body_Texture},
    {nullptr, nullptr, &Avatar_Data::m_Body_Rect, 0},
    {nullptr, nullptr, &Avatar_Data::m_Body_Rect, 1},
    {nullptr, nullptr, &Avatar_Data::m_Body_Rect, 2},
    {nullptr, nullptr, &Avatar_Data::m_Body_Rect, 3},
    {&Avatar_Data::m_Second_Texture},
    {nullptr, nullptr, &Avatar_Data::m_Second_Rect, 0},
    {nullptr, nullptr, &Avatar_Data::m_Second_Rect, 1},
    {nullptr, nullptr, &Avatar_Data::m_Second_Rect, 2},
    {nullptr, nullptr, &Avatar_Data::m_Second_Rect, 3},
};

}  // namespace

Resource_Catalogue::Resource_Catalogue() : m_Path(RESOURCE_SLOT_COUNT) {}

void Resource_Catalogue::Clear() {
  for (std::string& p : m_Path) p.clear();
  m_Resource_Count = 0;
  m_Named_Count = 0;
  std::fill(std::begin(m_Entry_Read), std::end(m_Entry_Read), false);
}

const std::string& Resource_Catalogue::Get_Path(int index) const {
  static const std::string none;
  if (index < 0 || index >= RESOURCE_SLOT_COUNT) return none;
  return m_Path[index];
}

void Resource_Catalogue::Load(const std::string& pack_path, Info& info, const Resource_Report& report) {
  SH_Packing pack;
  if (pack.InitGetPacking(pack_path) == 0) g_Log("[RESOURCE] no usable pack at %s", pack_path.c_str());
  Load_Pack(pack, info, report);
  pack.ResetPack();
}

void Resource_Catalogue::Load_Pack(SH_Packing& pack, Info& info, const Resource_Report& report) {
  const auto tell = [&report](const char* title, const std::string& text) {
    if (report) report(title, text);
  };
  Clear();
  for (int e = 0; e < PACK_ENTRY_COUNT; ++e) {
    // Released at the end of each pass: only one entry is held at a time.
    std::vector<char> text;
    const Pack_Entry_Status status = pack.Read_Entry(static_cast<unsigned short>(e), text);
    if (status == Pack_Entry_Status::MISSING) {
      tell(PACK_TITLE_PAC_ERROR, PACK_TEXT_ENTRY_MISSING);
    } else if (status == Pack_Entry_Status::BROKEN) {
      tell(PACK_TITLE_PAC_INFO_ERROR, PACK_TEXT_ENTRY_MALFORMED);
    } else {
      m_Entry_Read[e] = true;
      Entry_Reader in(text, e);
      switch (e) {
        case PACK_ENTRY_RESOURCE: Read_Resources(in, report); break;
        case PACK_ENTRY_MALE_ITEM: Read_Items(in, info.m_Male_Item, PACK_TITLE_MALE_ITEM, report); break;
        case PACK_ENTRY_FEMALE_ITEM: Read_Items(in, info.m_Female_Item, PACK_TITLE_FEMALE_ITEM, report); break;
        case PACK_ENTRY_GRADE: Read_Grades(in, info); break;
        case PACK_ENTRY_SETTING: Read_Settings(in, info); break;
      }
      if (!in.Consumed_All()) g_Log("[RESOURCE] Quiz.Pac entry %d: bytes left after its last line", e);
      if (in.Malformed() || !in.Consumed_All()) tell(PACK_TITLE_PAC_INFO_ERROR, PACK_TEXT_ENTRY_MALFORMED);
    }
    if (!m_Count_Progress) continue;
    if (e == PACK_ENTRY_RESOURCE) g_CHK_LOAD_Count_Total = m_Named_Count + STEPS_AFTER_RESOURCES;
    else if (e == PACK_ENTRY_SETTING) g_CHK_LOAD_Count += 2;
    else g_CHK_LOAD_Count += 1;
  }
}

void Resource_Catalogue::Read_Resources(Entry_Reader& in, const Resource_Report& report) {
  std::string_view line;
  long long count = 0;
  if (in.Next(line)) in.Number(1, 0, INT_MAX, count);
  m_Resource_Count = static_cast<int>(count);
  if (count > RESOURCE_SLOT_COUNT) {
    g_Log("[RESOURCE] %lld resources listed, only numbers below %d have a slot", count, RESOURCE_SLOT_COUNT);
    if (report) report(PACK_TITLE_ERROR, PACK_TEXT_TOO_MANY_RESOURCES);
  }
  for (long long i = 0; i < count; ++i) {
    if (!in.Next(line)) break;
    std::string_view name;
    if (in.Last_Cut() || !in.Field(1, name) || name == "NONE" || i >= RESOURCE_SLOT_COUNT) continue;
    const std::string path = g_Get_File_Path(std::string(name).c_str());
    if (path.empty()) {
      in.Fail("resource file name refused");
      continue;
    }
    m_Path[i] = path;
    ++m_Named_Count;
    ++g_CHK_LOAD_Count;
  }
}

void Resource_Catalogue::Read_Items(Entry_Reader& in, Avatar_Data_List (&lists)[AVATAR_PART_COUNT], const char* title,
                                    const Resource_Report& report) {
  for (Avatar_Data_List& list : lists) list.Release();
  std::string_view line;
  for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
    long long count = 0;
    if (!in.Next(line)) return;
    in.Number(1, 0, INT_MAX, count);
    if (count > AVATAR_ITEM_SLOT_MAX) {
      char text[160];
      std::snprintf(text, sizeof text, PACK_TEXT_TOO_MANY_ITEMS, part, AVATAR_ITEM_SLOT_MAX, static_cast<int>(count));
      if (report) report(title, text);
    }
    if (!in.Next(line)) return;  // heading
    // The count sizes an allocation, so it may not exceed the lines present.
    const long long left = in.Lines_Left();
    if (count > left) {
      in.Fail("item count above the lines present");
      count = left;
    }
    const long long kept = std::min<long long>(count, Avatar_Data_List::COUNT_MAX);
    if (kept < count) in.Fail("more items than item numbers reach; the rest is ignored");
    lists[part].Allocate(static_cast<int>(kept));
    const int fields = part == ITEM_PART_WITH_SECOND ? ITEM_FIELDS_PART_2 : ITEM_FIELDS;
    for (long long i = 0; i < count; ++i) {
      if (!in.Next(line)) return;
      if (i >= kept || in.Last_Cut()) continue;
      Avatar_Data& item = *lists[part].Get(static_cast<int>(i));
      for (int f = 0; f < fields; ++f) {
        const Item_Field& field = s_Item_Field[f];
        long long v = 0;
        if (field.m_Int != nullptr) {
          in.Number(f, INT_MIN, INT_MAX, v);
          item.*field.m_Int = static_cast<int>(v);
        } else {
          in.Number(f, 0, WORD_MAX, v);
          unsigned short& w = field.m_Word ? item.*field.m_Word : (item.*field.m_Rect)[field.m_Rect_Index];
          w = static_cast<unsigned short>(v);
        }
      }
    }
  }
}

void Resource_Catalogue::Read_Grades(Entry_Reader& in, Info& info) {
  std::string_view line;
  long long count = 0;
  long long per_badge = 0;
  bool read = in.Next(line);
  if (read) in.Number(1, 0, INT_MAX, count);
  if (read && (read = in.Next(line))) in.Number(1, 0, INT_MAX, per_badge);
  info.m_Grades_Per_Badge = per_badge == 0 ? 1 : static_cast<int>(per_badge);
  if (read) read = in.Next(line);  // heading
  if (!read) count = 0;
  const long long left = in.Lines_Left();
  if (count > left) {
    in.Fail("grade count above the lines present");
    count = left;
  }
  const long long kept = std::min<long long>(count, GRADE_COUNT_MAX);
  if (kept < count) in.Fail("more grades than grade values reach; the rest is ignored");
  info.Allocate_Grades(static_cast<int>(kept));
  for (long long i = 0; i < count; ++i) {
    if (!in.Next(line)) break;
    if (i >= kept || in.Last_Cut()) continue;
    long long threshold = 0;
    long long name = 0;
    in.Number(0, INT_MIN, INT_MAX, threshold);
    in.Number(1, INT_MIN, INT_MAX, name);
    info.m_pGrade[i].m_Threshold = static_cast<int>(threshold);
    info.m_pGrade[i].m_Name_Text = static_cast<int>(name);
  }
  info.Fill_Next_Thresholds();
}

void Resource_Catalogue::Read_Settings(Entry_Reader& in, Info& info) {
  std::string_view line;
  if (!in.Next(line) || !in.Next(line)) return;  // heading, then the settings line
  if (in.Last_Cut()) return;
  for (int i = 0; i < 3; ++i) {
    long long v = 0;
    in.Number(i, INT_MIN, INT_MAX, v);
    info.m_Ad_Setting[i] = static_cast<int>(v);
  }
}
