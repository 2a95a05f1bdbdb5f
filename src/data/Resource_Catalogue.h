// Resource_Catalogue: reads the five entries of the resource pack into the
// resource path table and g_Info, and counts the loading progress.
//
//   Resource_Catalogue catalogue;
//   catalogue.Load(g_Get_File_Path("Quiz.Pac"), g_Info,
//                  [](const std::string& title, const std::string& text) { ... });
//   const std::string& path = catalogue.Get_Path(45);   // "" when none
//
// Entries: 0 the resource list, 1 and 2 the male and female item catalogues,
// 3 the grade table, 4 the ad settings (tab-separated fields, CR LF lines).
// Problems the player should hear about go to the report callback with the
// client's own texts (title, text); CResource shows them as message boxes.
// Everything in the pack is bounded before use: a count larger than the lines
// present, a line longer than PACK_LINE_SIZE, a field that is not a number
// or does not fit its record field, a file name that is not a plain name are
// refused (reported once per entry as a malformed entry) and never read or
// allocated past what the entry holds.
//
// No engine here, so the loading logic is tested and fuzzed on its own.
// Threads: Load runs on the title's loading thread, into a catalogue and an
// Info of their own (Loaded_Tables), while the main thread only polls the
// three counters below.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "data/Info.h"
#include "data/SH_Packing.h"

// Loading progress for the title. g_CHK_LOAD: 0 never loaded, 1 loading for
// the first time, 2 loading finished (or recycled), 10 consumed by the title.
extern std::atomic<int> g_CHK_LOAD;
extern std::atomic<int> g_CHK_LOAD_Count;        // steps loaded so far
extern std::atomic<int> g_CHK_LOAD_Count_Total;  // steps expected

inline constexpr int RESOURCE_SLOT_COUNT = 200;        // texture numbers 0-199
inline constexpr int AVATAR_ITEM_SLOT_MAX = 99;        // items per part the screens lay out
inline constexpr unsigned long PACK_LINE_SIZE = 1024;  // line buffer of the entry reader

enum Pack_Entry_Index {
  PACK_ENTRY_RESOURCE = 0,
  PACK_ENTRY_MALE_ITEM = 1,
  PACK_ENTRY_FEMALE_ITEM = 2,
  PACK_ENTRY_GRADE = 3,
  PACK_ENTRY_SETTING = 4,
  PACK_ENTRY_COUNT = 5,
};

// The texts of the reports (shown as they stand).
inline constexpr const char* PACK_TEXT_TOO_MANY_RESOURCES = "최대 리소스수 초과";
inline constexpr const char* PACK_TITLE_ERROR = "에러";
inline constexpr const char* PACK_TEXT_ENTRY_MISSING = "리소스 정보 파일없다";
inline constexpr const char* PACK_TITLE_PAC_ERROR = "Pac 에러";
inline constexpr const char* PACK_TEXT_ENTRY_MALFORMED = "리소스 정보 오류";
inline constexpr const char* PACK_TITLE_PAC_INFO_ERROR = "Pac 정보 에러";
// printf form: part, AVATAR_ITEM_SLOT_MAX, the count read.
inline constexpr const char* PACK_TEXT_TOO_MANY_ITEMS = "%d 최대 아바타 슬롯 갯수(%d) 넘었다 - %d";
inline constexpr const char* PACK_TITLE_MALE_ITEM = "남자 아바타 정보 에러";
inline constexpr const char* PACK_TITLE_FEMALE_ITEM = "여자 아바타 정보 에러";

// A report for the player: title and text of a message box.
using Resource_Report = std::function<void(const std::string& title, const std::string& text)>;

class Resource_Catalogue {
 public:
  Resource_Catalogue();

  // Opens the pack at `pack_path` and reads its five entries (Load_Pack).
  void Load(const std::string& pack_path, Info& info, const Resource_Report& report);

  // Reads the five entries of an opened pack (a pack that failed to open
  // reads as one without entries):
  //  - entry 0 fills the path table; each named resource adds one to
  //    g_CHK_LOAD_Count, and g_CHK_LOAD_Count_Total becomes named + 6;
  //  - entries 1 and 2 replace the male and female item catalogues, entry 3
  //    the grade table and grades per badge, entry 4 the ad settings, each
  //    adding one (entry 4 two) to g_CHK_LOAD_Count.
  // A missing entry is reported and leaves its part of `info` as it was.
  // g_CHK_LOAD is left to whoever installs the loaded tables: 2 says they are
  // in place, not merely read.
  // g_CHK_LOAD_Count is only added to: the title sets its start value.
  void Load_Pack(SH_Packing& pack, Info& info, const Resource_Report& report);

  // Forgets every path.
  void Clear();
  // Off for a reader other than the title's loading (the local server reads
  // the item prices): the three progress counters are then left alone.
  void Set_Count_Progress(bool on) { m_Count_Progress = on; }

  // The data-directory path of resource `index`; "" when it has none or
  // index is outside 0 .. RESOURCE_SLOT_COUNT - 1.
  const std::string& Get_Path(int index) const;
  // The count the resource list announced (may exceed RESOURCE_SLOT_COUNT).
  int Get_Resource_Count() const { return m_Resource_Count; }
  // Resources stored with a path.
  int Get_Named_Count() const { return m_Named_Count; }
  // True when the last load found entry `entry` (Pack_Entry_Index) and read
  // it, even if some of its lines were refused.
  bool Entry_Read(int entry) const { return entry >= 0 && entry < PACK_ENTRY_COUNT && m_Entry_Read[entry]; }

 private:
  class Entry_Reader;

  void Read_Resources(Entry_Reader& in, const Resource_Report& report);
  void Read_Items(Entry_Reader& in, Avatar_Data_List (&lists)[AVATAR_PART_COUNT], const char* title,
                  const Resource_Report& report);
  void Read_Grades(Entry_Reader& in, Info& info);
  void Read_Settings(Entry_Reader& in, Info& info);

  std::vector<std::string> m_Path;  // RESOURCE_SLOT_COUNT slots
  int m_Resource_Count = 0;
  int m_Named_Count = 0;
  bool m_Entry_Read[PACK_ENTRY_COUNT] = {};
  bool m_Count_Progress = true;
};
