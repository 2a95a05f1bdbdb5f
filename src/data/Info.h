// Info: the client's settings and catalogues (g_Info), shared by every screen.
//
// Filled by the notice file and the login reply (links, shop tables, room
// timings), by "Option.txt" (sound switches), by the resource pack (item
// catalogues, grade table, ad settings) and by the host (store and ad flags).
// Screens read and write the fields directly on the main thread:
//
//   g_Info.Reset();                                  // before every login
//   const Grade_Info* g = g_Info.Get_Grade(player.m_Grade[0], &badge);
//   if (g) label.setText(g_TEXT.Get_Text(g->m_Name_Text));
//
// Fields the host bridge writes from its own thread are atomic.
#pragma once

#include <memory>

#include "data/Atomic_Field.h"

// One line of an avatar item catalogue (one item of one part).
struct Avatar_Data {
  unsigned short m_Zero = 0;           // always 0 in the catalogue
  unsigned short m_Value1 = 0;         // catalogue value, unused by the client
  unsigned short m_Card_Texture = 0;   // texture of the item's card picture
  unsigned short m_Card_Rect[4] = {};  // x, y, w, h in that texture
  unsigned short m_Name_Text = 0;      // text index of the name; 0 = none
  int m_Value8 = 0;                    // catalogue value, unused by the client
  int m_Money_Price = 0;               // 0 = not sold for money
  int m_Jewel_Price = 0;               // 0 = not sold for jewels
  unsigned short m_Body_Texture = 0;   // picture drawn on the avatar
  unsigned short m_Body_Rect[4] = {};
  unsigned short m_Second_Texture = 0;  // part 2 only; 0 = none
  unsigned short m_Second_Rect[4] = {};
};

// The items of one avatar part; owns its array.
class Avatar_Data_List {
 public:
  // Item numbers are words, so a catalogue never holds more than this.
  static constexpr int COUNT_MAX = 65536;

  // Replaces the list by `count` zeroed items. A negative count or one above
  // COUNT_MAX is refused (false) and leaves the list as it was.
  bool Allocate(int count);
  void Release();
  // The item at `index`, or nullptr outside 0 .. Get_Count()-1.
  Avatar_Data* Get(int index);
  const Avatar_Data* Get(int index) const;
  int Get_Count() const { return m_Count; }

 private:
  std::unique_ptr<Avatar_Data[]> m_pData;
  int m_Count = 0;
};

// One grade of the grade table.
struct Grade_Info {
  int m_Threshold = 0;       // lowest grade value of this grade
  int m_Name_Text = 0;       // text index of the grade's name
  int m_Next_Threshold = 0;  // the following grade's threshold; the last repeats its own
};

// What Get_Grade needs of a sprite. The data library has no engine, so the
// screens implement this over their engine sprite.
struct Grade_Sprite {
  virtual ~Grade_Sprite() = default;
  virtual void Set_Grade_Picture(int texture, int x, int y, int w, int h) = 0;
};

inline constexpr int AVATAR_PART_COUNT = 7;  // parts 0-5 clothing, 6 pet
inline constexpr int SHOP_PACK_COUNT = 6;
inline constexpr int GRADE_BADGE_TEXTURE = 149;
inline constexpr int GRADE_BADGE_CELL = 48;  // badge cells are 48 x 48, 5 per row

// Indexes of Info::m_Ad_Flag.
enum Ad_Flag_Index {
  AD_FLAG_CHANNEL = 0,
  AD_FLAG_ROOM_LIST = 1,
  AD_FLAG_BANNER = 2,
  AD_FLAG_MEDIUM = 3,
  AD_FLAG_MIDDLE = 4,
  AD_FLAG_COUNT = 5,
};

inline constexpr int INFO_LINK_SIZE = 128;

struct Info {
  int m_Day_Night = 0;  // 100 by day (local hour 7-18), 200 otherwise
  char m_Link_Server_Check[INFO_LINK_SIZE] = {};
  char m_Link_Agreement[INFO_LINK_SIZE] = {};
  char m_Link_Notice[INFO_LINK_SIZE] = {};
  char m_Link_Fan_Page[INFO_LINK_SIZE] = {};
  char m_Link_iOS_Review[INFO_LINK_SIZE] = {};
  char m_Link_Store[INFO_LINK_SIZE] = {};
  // Written by the host's store callbacks, read by the shop.
  Atomic_Field<unsigned char> m_Store_Ready{0};
  Atomic_Field<unsigned char> m_Purchase_Pending{0};
  Atomic_Field<int> m_iap_Result{-1};  // -1 failed/cancelled; 0-5 the pack sold

  // Shop tables: entry r of each column belongs to shop pack r.
  int m_Shop_Money_Amount[SHOP_PACK_COUNT] = {};
  int m_Shop_Heart_Amount[SHOP_PACK_COUNT] = {};
  int m_Shop_Money_Price[SHOP_PACK_COUNT] = {};  // in jewels
  int m_Shop_Heart_Price[SHOP_PACK_COUNT] = {};  // in jewels
  unsigned short m_Shop_Unused_Word[SHOP_PACK_COUNT] = {};
  unsigned short m_Shop_Jewel_Amount[SHOP_PACK_COUNT] = {};
  float m_Shop_Unused_Float[SHOP_PACK_COUNT] = {};
  float m_Shop_Jewel_Price[SHOP_PACK_COUNT] = {};  // in rupiah

  unsigned char m_Sound_Effect_On = 1;  // "Option.txt" byte 0
  unsigned char m_Music_On = 1;         // "Option.txt" byte 1
  int m_OX_Room_Capacity = 10;
  float m_OX_Question_Time = 0;  // seconds
  float m_OX_Answer_Time = 0;    // seconds
  unsigned short m_Settings_Word = 0;
  unsigned short m_Max_Heart = 0;  // the heart refill stops here

  Avatar_Data_List m_Male_Item[AVATAR_PART_COUNT];
  Avatar_Data_List m_Female_Item[AVATAR_PART_COUNT];

  std::unique_ptr<Grade_Info[]> m_pGrade;
  int m_Grade_Count = 0;
  int m_Grades_Per_Badge = 0;  // the pack's 0 is stored as 1

  Atomic_Field<unsigned char> m_Ad_Flag[AD_FLAG_COUNT] = {};  // written by the host
  int m_Ad_Setting[3] = {};  // only [1] is used: 1 = medium ad on quit and in the lobby
  int m_Selected_Room = 0;
  int m_Analytics_Sent = 0;

  // Grade lookup: the first grade whose threshold is at least `value`, else
  // the last grade; nullptr (and the sprite untouched) with no grade table.
  // A given sprite gets the grade's badge cell of texture 149.
  const Grade_Info* Get_Grade(int value, Grade_Sprite* sprite) const;

  // Replaces the grade table by `count` zeroed grades (count 0 empties it).
  // A negative count or one above 65536 is refused and changes nothing.
  bool Allocate_Grades(int count);
  // Sets every grade's next threshold from the following grade's threshold.
  void Fill_Next_Thresholds();

  // Before every login: zero the shop tables, no purchase pending, no result.
  void Reset();
  // Everything back to the values at program start (tests, a fresh session).
  void Restore_Initial();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern Info& g_Info;
