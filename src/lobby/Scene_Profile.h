// Scene_Profile: the profile card one player's details are shown on, with
// the actions that concern that player (heart, message, present, friendship).
// It is not a screen of its own but an Embedded_Panel: the lobby, the post
// box and the rooms own one by value, hand it their input while it shows
// (m_pPopup) and call Process every frame:
//
//   Profile_Record r;
//   r.owner = this;  r.screen = {m_Win_Width, m_Win_Height};  r.sx = m_Sx;  r.sy = m_Sy;
//   r.mode = Scene_Profile::MODE_FRIEND;  r.player_index = index;  r.nick = nick;  ...
//   m_Profile.Init_Profile(r);
//   ... m_Profile.Process(dt); ... if (m_Profile.Isvisible()) m_Profile.Touch_Began(p);
//
// Its layers live in the owning scene (z 9989-10000); it has no connection
// and no tick of its own, and sends on the main connection.
#pragma once

#include <array>
#include <string>

#include "engine/Geometry.h"
#include "scene/Embedded_Panel.h"
#include "scene/Scene_Base.h"
#include "widgets/AVATAR_INFO.h"
#include "widgets/Message_Composer.h"

class Menu_Ex;
class TextField_Ex;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

// What the card shows of one player, and where: Init_Profile's one argument.
struct Profile_Record {
  Scene_Base* owner = nullptr;  // the screen whose layer holds the card
  engine::Size screen;          // the owner's window size
  float sx = 1.f;               // the owner's scale
  float sy = 1.f;
  unsigned char mode = 0;  // Scene_Profile::Mode
  int post_id = 0;         // the letter the card was opened from (post box)
  int player_index = 0;
  unsigned char gender = 0;
  unsigned char age = 0;  // 10, 20, ... 60: the decade shown
  unsigned char area1 = 0;
  unsigned char area2 = 0;
  unsigned char iq = 0;
  unsigned short grade = 0;
  unsigned short wins = 0;
  std::string nick;
  unsigned char feel = 0;
  std::string status;
  const unsigned char* items = nullptr;   // 7 worn items; none: all 0
  const unsigned char* levels = nullptr;  // 7 part levels; none: all 1
};

class Scene_Profile : public Embedded_Panel {
 public:
  enum Mode : unsigned char {
    MODE_OX_ROOM = 0,
    MODE_FRIEND = 1,
    MODE_POST = 2,
    MODE_OWN = 3,
    MODE_QUIZ_ROOM = 4,
  };
  enum Button { BTN_CLOSE, BTN_HEART, BTN_INVITE, BTN_DELETE, BTN_PRESENT, BTN_MESSAGE, BTN_COUPLE, BTN_COUNT };
  static constexpr int kCategoryCount = 6;
  static constexpr int kItemCount = 7;
  static constexpr int kZ_Dark = 9989;
  static constexpr int kZ_Panel = 9990;
  static constexpr int kZ_Dark_Writing = 9993;
  static constexpr int kZ_Writing = 9994;
  static constexpr int kMessageMax = Message_Composer::kMessageMax;

  Scene_Profile() { setVisible(false); }
  ~Scene_Profile() override = default;
  const char* typeName() const override { return "Scene_Profile"; }

  // Shows the card of r's player in r's owner (refused for a second owner).
  void Init_Profile(const Profile_Record& r);

  void Close(int enable_owner) override;
  bool Isvisible() const;
  void Touch_Able(bool enable) override;
  void Touch_Began(engine::Vec2 point);
  void Process(float dt);
  // The panel takes no message itself; the owning scene handles the answers.
  bool Packet_Process(PN_Packet& p, bool& result);
  void getFBProfilePic(const char* name, int player_index);

  void Callback_Close();
  void Callback_Send_Heart();
  void Callback_Invite_Friend();
  void Callback_Delete_Friend();
  void Callback_Send_Present();
  void Callback_Send_Post();
  void Callback_Post_Cancle();
  void Callback_Post_Send_Post();
  void Callback_Couple_Invite();

  // ---- widgets (tests and the control port look at them) ----
  engine::MenuItem* Get_Button(Button b) const { return m_pButton[b]; }
  engine::LayerColor* Get_Dark() const { return m_pDark; }
  engine::Sprite* Get_Panel() const { return m_pPanel; }
  engine::Sprite* Get_Writing() const { return m_pWriting; }
  TextField_Ex* Get_Field() const { return m_pField; }
  engine::Sprite* Get_Field_Area() const { return m_pField_Area; }
  engine::LabelTTF* Get_Bonus_Label(int i) const { return m_pBonus[i]; }
  engine::LabelTTF* Get_Item_Level_Label() const { return m_pItem_Level; }
  engine::LabelTTF* Get_Hint() const { return m_pHint; }
  engine::LabelTTF* Get_Heart_Timer() const { return m_pHeart_Timer; }
  engine::Sprite* Get_Heart_Timer_Icon() const { return m_pHeart_Icon; }
  engine::LabelTTF* Get_Couple_Timer() const { return m_pCouple_Timer; }
  engine::LabelTTF* Get_Age_Label() const { return m_pAge; }
  engine::LabelTTF* Get_Wins_Label() const { return m_pWins; }
  engine::LabelTTF* Get_Status_Label() const { return m_pStatus; }
  engine::LabelTTF* Get_Nick_Label() const { return m_pNick; }
  engine::Sprite* Get_Picture() const { return m_pPicture; }
  bool Is_Writing() const;
  unsigned char Get_Mode() const { return m_Mode; }
  int Get_Player_Index() const { return m_Player_Index; }

 private:
  void Create_Panel();
  void Create_Writing();
  void Add_Button(Button b, const char* name, const Art_Sheet& picture, void (Scene_Profile::*cb)(), float x, float y);
  void Show_Cool_Down(float seconds, Button b, engine::Sprite* icon, engine::LabelTTF* label);
  void Run_Cool_Down(float& seconds, float dt, Button b, engine::Sprite* icon, engine::LabelTTF* label);
  void End_Writing();
  bool Send_Post_Write(unsigned char kind, unsigned char attach, int amount, const char* text);

  unsigned char m_Mode = 0;
  int m_Post_Id = 0;
  int m_Player_Index = 0;
  char m_Nick[64] = {};
  unsigned char m_Gender = 0, m_Age = 0, m_Iq = 0;
  std::array<unsigned char, kItemCount> m_Items{};
  unsigned char m_Feel = 0;
  char m_Status[128] = {};

  engine::LayerColor* m_pDark = nullptr;
  engine::Sprite* m_pPanel = nullptr;
  AVATAR_INFO m_Avatar;
  AVATAR_INFO m_Writing_Avatar;
  engine::LabelTTF* m_pNick = nullptr;
  engine::LabelTTF* m_pAge = nullptr;
  engine::LabelTTF* m_pArea = nullptr;
  engine::LabelTTF* m_pIq = nullptr;
  engine::LabelTTF* m_pWins = nullptr;
  engine::LabelTTF* m_pGrade = nullptr;
  engine::LabelTTF* m_pStatus = nullptr;
  engine::Sprite* m_pBubble = nullptr;
  std::array<engine::LabelTTF*, kCategoryCount> m_pBonus{};
  engine::LabelTTF* m_pItem_Level = nullptr;
  engine::LabelTTF* m_pHint = nullptr;
  Menu_Ex* m_pMenu = nullptr;
  std::array<engine::MenuItem*, BTN_COUNT> m_pButton{};
  engine::Sprite* m_pHeart_Icon = nullptr;
  engine::LabelTTF* m_pHeart_Timer = nullptr;
  engine::Sprite* m_pCouple_Icon = nullptr;
  engine::LabelTTF* m_pCouple_Timer = nullptr;
  Message_Composer m_Composer;           // the message popup
  engine::Sprite* m_pWriting = nullptr;  // its plate, field and well
  TextField_Ex* m_pField = nullptr;
  engine::Sprite* m_pField_Area = nullptr;
  engine::Sprite* m_pPicture = nullptr;
};
