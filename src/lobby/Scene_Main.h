// Scene_Main: the lobby, where a logged-in player comes back to between
// games. It shows the player's avatar, jewels, money and hearts with the
// heart timer, four tabs (play, friends, fashion, pet) over the info line, a
// top bar (shop, post, settings, own profile, invite, rank, coupon) and the
// feel and status-line buttons next to the avatar; from here the player
// goes to the room list, multiple-choice play, the shop, the post box, the
// settings, or opens a profile panel (embedded by value, Scene_Profile).
//
//   g_Replace_Scene(Scene_Kind::Main);   // registered as Scene_Main::scene()
//
// Screens it asks for go through the registry; a kind that has no screen
// yet is refused there, and the lobby then gives the player his input back.
//
// Split by concern: Scene_Main.cpp (entering, layout, tabs, tick, touches,
// back key, touch gating), Scene_Main_Buttons.cpp (the buttons, the fly-in
// effect, screen requests), Scene_Main_Packet.cpp (the received messages),
// Scene_Main_Friends.cpp (friend strip, scrolling, friend search, status
// line), Scene_Main_Events.cpp (the attendance, review and coupon popups,
// the coupon keypad and reward display, messages 95 and 97),
// Scene_Main_Fashion.cpp (the fashion and pet item strips: preview, wear,
// buy, messages 53 and 57).
//
// Item strips: one Fashion_Slot_List per part (m_pItem_Strip, tag = part);
// cards Item_Card (tag = item), their buttons Callback_Fashion_Slot_Buy_Price
// and Callback_Fashion_Slot_Buy_Money (Callback_Pet_Slot_Buy_Price on the
// pet's), tag = item; on each card m_pLabel_Item_Name, m_pLabel_Jewel_Price,
// m_pLabel_Money_Price, m_pItem_Lock, m_pItem_Worn, m_pItem_Highlight.
//
// Event popups: m_pPopup_Review (Callback_Review_Box_Yes/_No),
// m_pPopup_Attendance (Callback_Attendance_Menu_OK), m_pPopup_Coupon
// (Callback_Coupon_Num_Button, tag = key; Callback_Coupon_Close,
// Callback_Coupon_Ok; digit labels m_pLabel_Coupon_Num, tag = position),
// the reward display m_pCoupon_Result (m_pLabel_Coupon_Reward,
// m_pLabel_Coupon_Next) and the layers m_pLayer_Event_Black and
// m_pLayer_Attendance.
//
// Node names: buttons after their callbacks (Callback_Menu_OX,
// Callback_Menu_MultipleChoice_Select/_Single/_Team/_Close,
// Callback_Menu_Jewel/_Money/_Heart, Callback_Menu_Shop, Callback_Menu_Post,
// Callback_Menu_Setting, Callback_Menu_Info, Callback_Menu_Feel,
// Callback_Menu_Today, Callback_Menu_W_Invite, Callback_Menu_W_Rank,
// Callback_Menu_Coupon, Callback_Menu_Friend_Find, Callback_Friend_Find_Input,
// Callback_Friend_Find_OK, Callback_Friend_Find_Close,
// Callback_Menu_Fashion_Part (tag = part)); tab headers Tab_Play,
// Tab_Friends, Tab_Fashion, Tab_Pet; friend cards Card (tag = player
// index); fields TextField_Today and TextField_Friend_Find; labels and
// popups by member (m_pLabel_Jewel, m_pLabel_Money, m_pLabel_Heart,
// m_pLabel_Heart_Timer, m_pLabel_OX_Room, m_pLabel_Quiz_Room,
// m_pLabel_Status, m_pLabel_No_Friend, m_pPost_Badge, m_pPopup_Mode,
// m_pPopup_Friend_Find, m_pLayer_Today, m_pFly_Effect, m_pEvent_Icon).
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "lobby/Fashion_Slot_List.h"
#include "lobby/Profile_Replies.h"
#include "lobby/Sceen_Main_Tab_Info.h"
#include "lobby/Scene_Profile.h"
#include "scene/Scene_Base.h"
#include "widgets/AVATAR_INFO.h"
#include "widgets/Popup.h"
#include "widgets/Scroll_List.h"
#include "widgets/Sheet_Button.h"

class Menu_Ex;
class TextField_Ex;
struct Msg_SC_Friend_List;
struct Msg_SC_Main_Info;
struct Msg_SC_Post_Write;
struct Msg_SC_Profile;
struct Msg_SC_Review;
struct Msg_SC_Coupon;
struct Msg_SC_Avatar_Buy;
struct Msg_SC_Avatar_Select;
enum class Scene_Kind;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class MenuItemSprite;
class Node;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

class Scene_Main : public Scene_Base {
 public:
  enum Tab { TAB_PLAY = 0, TAB_FRIENDS = 1, TAB_FASHION = 2, TAB_PET = 3, TAB_COUNT = 4 };
  static constexpr int kFriendCards = 100;
  static constexpr float kCardSpacing = 160.f;  // design units between cards
  static constexpr float kStripX = 0.17f;       // first card, fraction of the width
  static constexpr float kStripY = 0.22f;
  static constexpr float kDragBelow = 0.37f;  // a drag starts below this height
  static constexpr float kTapSlop = 0.03f;    // of the width: farther is no tap
  static constexpr float kFlingDamping = 5.f;
  static constexpr float kStepHold = 0.1f;  // a pause this long cancels the fling
  // A fling slower than this (design units per frame) has stopped: the
  // damping alone only halves it, it would creep on for ever.
  static constexpr float kFlingStop = 0.05f;
  static constexpr int kStatusMax = 23;        // characters of the status line
  static constexpr int kStatusFieldIndex = 0;  // host keyboard field indexes
  static constexpr int kFindFieldIndex = 1;
  static constexpr int kFindMax = 12;
  static constexpr int kZ_Popup = 9000;

  // One horizontal strip: its content width and its scrolling (the strip
  // node is the list's content, moved along x).
  struct Strip_Scroll {
    float width = 0.f;  // content width, design units
    Scroll_List list;
  };
  // The strips' drag band, tap slop and fling for a window of this size.
  static Scroll_List::Settings Strip_Settings(engine::Size win);

  // One card of the friend strip.
  struct Friend_Card {
    int player_index = -1;  // -1: free card
    engine::Sprite* card = nullptr;
    AVATAR_INFO avatar;
    engine::Sprite* online = nullptr;
    engine::LabelTTF* label_iq = nullptr;
    engine::LabelTTF* label_nick = nullptr;
  };

  Scene_Main();
  ~Scene_Main() override;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Main"; }

  // Entering the lobby, in its order (see Scene_Main.cpp).
  void Init();

  void Set_Tap(int tab);
  // ---- fashion and pet items (Scene_Main_Fashion.cpp) ----
  static constexpr int kPetPart = 6;
  // Shows the strip of a fashion part (0 to 5), building its cards the first time.
  void Set_Fashion_Tap(int part);
  // Applies a bought level to the cards of a part (owned, next, locked).
  void Set_Avatar(int part, int level);
  // Marks the worn item of a part, then touches it (Set_Avatar_Touch).
  void Set_Avatar_Select(int part, int item);
  // A tap on a card: previews it on the avatar; a second tap on the
  // highlighted owned item that is not worn asks to wear it (56).
  void Set_Avatar_Touch(int part, int item);
  void Callback_Fashion_Slot_Buy_Money(int tag);
  void Callback_Fashion_Slot_Buy_Price(int tag);
  void Callback_Pet_Slot_Buy_Price(int tag);
  const Fashion_Slot_List& Get_Fashion_Slot(int part) const { return m_Fashion_Slot[part]; }
  int Get_Fashion_Part() const { return m_Fashion_Part; }
  void Result_Alarm_Box(int type, int result) override;
  // Removes the card of a player index and re-places the others.
  void Friend_Del(int player_index);
  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  void TextField_Ex_Input() override;
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  // The per-frame update (one message, strips, avatars, heart timer).
  void updateTime_Process(float dt);

  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  // ---- buttons ----
  void Callback_Menu_OX();
  void Callback_Menu_MultipleChoice_Select();
  void Callback_Menu_MultipleChoice_Single();
  void Callback_Menu_MultipleChoice_Team();
  void Callback_Menu_MultipleChoice_Close();
  void Callback_Menu_Quiz_Effect();
  void Callback_Menu_Quiz_Effect_End();
  void Callback_Menu_OX_Effect();
  void Callback_Menu_OX_Effect_End();
  void Callback_Menu_Jewel();
  void Callback_Menu_Money();
  void Callback_Menu_Heart();
  void Callback_Menu_Shop();
  void Callback_Menu_Post();
  void Callback_Menu_Setting();
  void Callback_Menu_Info();
  void Callback_Menu_Feel();
  void Callback_Menu_Today();
  void Callback_Menu_W_Invite();
  void Callback_Menu_W_Rank();
  void Callback_Menu_Coupon();
  // ---- attendance, review and coupon popups (Scene_Main_Events.cpp) ----
  static constexpr int kCouponDigits = 8;
  static constexpr int kCouponClear = 10;  // keypad tags: 0 to 9 the digits
  static constexpr int kCouponDelete = 11;
  static constexpr int kZ_Event = 10000;
  void Callback_Attendance_Menu_OK();
  void Callback_Attendance_Menu_OK_End();
  void Callback_Review_Box_Yes();
  void Callback_Review_Box_Yes_End();
  void Callback_Review_Box_No();
  void Callback_Review_Box_No_End();
  void Callback_Coupon_Num_Button(int tag);
  void Callback_Coupon_Close();
  void Callback_Coupon_Close_End();
  void Callback_Coupon_Ok();
  void Callback_Coupon_Ok_End();
  void Callback_Coupon_Result_00();
  void Callback_Coupon_Result_01();
  void Callback_Coupon_Result_02();
  void Callback_Menu_Friend_Find();
  void Callback_Friend_Find_Input();
  void Callback_Friend_Find_OK();
  void Callback_Friend_Find_Close();
  // Attaches and detaches the status field's keyboard (readies the field).
  void Callback_Menu_Back();

  // ---- what tests and the control port look at ----
  int Get_Tab() const { return m_Tab; }
  int Get_Friend_Card_Count() const { return m_Friend_Card_Count; }
  const Friend_Card& Get_Friend_Card(int i) const { return m_Card[i]; }
  const Strip_Scroll& Get_Friend_Scroll() const { return m_Friend_Scroll; }
  Scene_Profile& Get_Profile() { return m_Profile; }
  AVATAR_INFO& Get_Avatar() { return m_Avatar; }
  engine::LabelTTF* Get_Label_Heart() const { return m_pLabel_Heart; }
  engine::LabelTTF* Get_Label_Heart_Timer() const { return m_pLabel_Heart_Timer; }
  engine::LabelTTF* Get_Label_Jewel() const { return m_pLabel_Jewel; }
  engine::LabelTTF* Get_Label_Money() const { return m_pLabel_Money; }
  engine::LabelTTF* Get_Label_OX_Room() const { return m_pLabel_OX_Room; }
  engine::LabelTTF* Get_Label_Quiz_Room() const { return m_pLabel_Quiz_Room; }
  engine::LabelTTF* Get_Label_Status() const { return m_pLabel_Status; }
  engine::LabelTTF* Get_Label_No_Friend() const { return m_pLabel_No_Friend; }
  engine::Sprite* Get_Post_Badge() const { return m_pPost_Badge; }
  engine::Sprite* Get_Popup_Mode() const { return m_pPopup_Mode; }
  engine::Sprite* Get_Popup_Friend_Find() const { return m_pPopup_Friend_Find; }
  engine::LayerColor* Get_Layer_Today() const { return m_pLayer_Today; }
  engine::Sprite* Get_Fly_Effect() const { return m_pFly_Effect; }
  engine::Sprite* Get_Event_Icon() const { return m_pEvent_Icon; }
  TextField_Ex* Get_Field_Today() const { return m_pField_Today; }
  TextField_Ex* Get_Field_Find() const { return m_pField_Find; }
  Menu_Ex* Get_Menu_Top() const { return m_pMenu_Top; }
  Menu_Ex* Get_Menu_Play() const { return m_pMenu_Play; }
  Sceen_Main_Tab_Info& Get_Tab_Info() { return m_Tab_Info; }
  int Get_Quiz_Mode() const { return m_Quiz_Mode; }
  const std::string& Get_Other_Nick() const { return m_Profile_Replies.Nick(); }
  int Get_Other_Index() const { return m_Profile_Replies.Player_Index(); }
  bool Is_Find_Input() const { return m_Find_Input; }
  engine::Sprite* Get_Popup_Review() const { return m_pPopup_Review; }
  engine::Sprite* Get_Popup_Attendance() const { return m_pPopup_Attendance; }
  engine::Sprite* Get_Popup_Coupon() const { return m_pPopup_Coupon; }
  engine::Node* Get_Coupon_Result() const { return m_pCoupon_Result; }
  engine::LabelTTF* Get_Coupon_Reward_Label() const { return m_pLabel_Coupon_Reward; }
  int Get_Coupon_Cursor() const { return m_Coupon_Cursor; }
  // The entered code as shown: a digit per visible label, '_' per hidden one.
  std::string Get_Coupon_Entry() const;
  bool Is_Coupon_Dismiss() const { return m_Coupon_Dismiss; }
  // An event popup or the reward display is on screen (the back key then
  // offers no quit box).
  bool Is_Event_Popup() const;

 private:
  // Scene_Main.cpp (Add_Button, Build_*), Scene_Main_Buttons.cpp (the rest)
  void Build_Top_Bar();
  void Build_Play_Tab();
  void Build_Fashion_Tab();
  void Build_Tabs();
  void Build_Popups();
  void Build_Avatar();
  // Puts a shown pet beside the lobby avatar.
  void Place_Lobby_Pet();
  // A button of two cells side by side (normal, pressed), named after its
  // callback; Add_Button places it at design (x, y) at the screen's scale.
  std::unique_ptr<engine::MenuItemSprite> Make_Button(const Art_Sheet& sheet, Sheet_Cell normal, const char* name,
                                                      void (Scene_Main::*cb)(), int tag = -1);
  engine::MenuItemSprite* Add_Button(Menu_Ex* menu, const Art_Sheet& sheet, Sheet_Cell normal, const char* name,
                                     void (Scene_Main::*cb)(), float x, float y, int tag = -1);
  void Open_Profile_Own();
  // Asks the registry for a screen; a refused request gives the input back.
  bool Go_To(Scene_Kind kind);
  // The feel button's face and the avatar's expression.
  void Show_Feel(unsigned char feel);
  // The mode popup's single (0) and team (1) buttons.
  void Choose_Quiz_Mode(int mode);
  void Play_Fly_Effect(void (Scene_Main::*end)());
  void Refresh_Counters();
  void Send_Main_Info();

  // Scene_Main_Friends.cpp
  void Build_Friend_Strip();
  void Build_Friend_Find();
  void Build_Today();
  // The status field, made once (at entering, by Callback_Menu_Back).
  void Create_Today_Field();
  void Build_Friend_Cards();
  void Place_Friend_Cards();
  void Set_Strip_Width(Strip_Scroll& s, int cells);
  void Friend_Card_Tap(engine::Vec2 at);
  bool Back_Today();

  // Scene_Main_Packet.cpp
  // What the lobby adds to the shared handling of the profile panel's replies.
  Profile_Replies::Style Profile_Reply_Style();
  // The answer to a friend request from the search (130).
  void Packet_Friend_Find_Result(unsigned char r);
  void Packet_Friend_List(const Msg_SC_Friend_List& m);
  void Packet_Main_Info(const Msg_SC_Main_Info& m);
  void Show_Box(int text, const std::string& value = std::string());

  // Scene_Main_Fashion.cpp
  void Build_Fashion_Slots(int part);
  void Show_Pet_Tab();
  // The current item strip (of the fashion part or the pet), nullptr on other tabs.
  Fashion_Slot_List* Current_Slots();
  void Fashion_Card_Tap(engine::Vec2 at);
  // The buy buttons' common steps: lock check, balance check, the box.
  void Buy_Item(int part, int item, bool money, int box_type);
  // 53 and 57; true when `type` is one of them.
  bool Packet_Fashion(PN_Packet& p, unsigned short type);
  void Packet_Avatar_Buy(const Msg_SC_Avatar_Buy& m);
  void Packet_Avatar_Select(const Msg_SC_Avatar_Select& m);

  // Scene_Main_Events.cpp
  void Build_Event_Popups();
  void Build_Review_Popup();
  void Build_Attendance_Popup();
  void Build_Coupon_Popup();
  void Build_Coupon_Result();
  // Review and attendance, decided at entering (after the screen is built).
  void Show_Event_Popups();
  void Packet_Review(const Msg_SC_Review& m);
  void Packet_Coupon(const Msg_SC_Coupon& m);
  void Coupon_Result_Start();
  // A touch while the reward display waits for it: the display goes.
  bool Coupon_Result_Touch();

  Scene_Profile m_Profile;
  Profile_Replies m_Profile_Replies{*this, m_Profile, {m_Win_Width, m_Win_Height}, Profile_Reply_Style()};
  Sceen_Main_Tab_Info m_Tab_Info;
  AVATAR_INFO m_Avatar;
  std::array<Friend_Card, kFriendCards> m_Card;
  int m_Friend_Card_Count = 0;
  Strip_Scroll m_Friend_Scroll;
  std::array<Fashion_Slot_List, 7> m_Fashion_Slot;  // parts 0-5 and the pet

  int m_Tab = -1;
  int m_Fashion_Part = 0;
  bool m_Friend_List_Requested = false;
  int m_Quiz_Mode = 0;
  bool m_Find_Input = false;
  std::string m_Find_Nick;

  engine::Sprite* m_pBackground = nullptr;
  Menu_Ex* m_pMenu_Top = nullptr;
  Menu_Ex* m_pMenu_Play = nullptr;
  Menu_Ex* m_pMenu_Friends = nullptr;
  engine::MenuItem* m_pButton_Friend_Find = nullptr;  // hidden while its popup shows
  Menu_Ex* m_pMenu_Fashion = nullptr;
  Menu_Ex* m_pMenu_Mode = nullptr;
  Menu_Ex* m_pMenu_Find = nullptr;
  std::array<engine::Sprite*, TAB_COUNT> m_pTab{};
  std::array<engine::Node*, TAB_COUNT> m_pTab_Page{};
  engine::MenuItemSprite* m_pFeel_Button = nullptr;
  engine::MenuItemSprite* m_pCoupon_Button = nullptr;
  std::array<engine::MenuItemSprite*, 6> m_pPart_Button{};

  engine::LabelTTF* m_pLabel_Jewel = nullptr;
  engine::LabelTTF* m_pLabel_Money = nullptr;
  engine::LabelTTF* m_pLabel_Heart = nullptr;
  engine::LabelTTF* m_pLabel_Heart_Timer = nullptr;
  engine::LabelTTF* m_pLabel_OX_Room = nullptr;
  engine::LabelTTF* m_pLabel_Quiz_Room = nullptr;
  engine::LabelTTF* m_pLabel_Status = nullptr;
  engine::LabelTTF* m_pLabel_No_Friend = nullptr;
  engine::Sprite* m_pPost_Badge = nullptr;
  engine::Sprite* m_pEvent_Icon = nullptr;
  engine::Sprite* m_pFly_Effect = nullptr;
  engine::Sprite* m_pPopup_Mode = nullptr;
  Popup m_Mode_Popup;  // grows m_pPopup_Mode in
  engine::Sprite* m_pPopup_Friend_Find = nullptr;
  Popup m_Find_Popup;  // grows m_pPopup_Friend_Find in
  engine::LayerColor* m_pLayer_Today = nullptr;
  TextField_Ex* m_pField_Today = nullptr;
  TextField_Ex* m_pField_Find = nullptr;

  // attendance, review and coupons
  engine::LayerColor* m_pLayer_Event_Black = nullptr;  // behind the review and coupon popups
  engine::LayerColor* m_pLayer_Attendance = nullptr;
  engine::Sprite* m_pPopup_Review = nullptr;
  Popup m_Review_Popup;
  engine::Sprite* m_pPopup_Attendance = nullptr;
  Popup m_Attendance_Popup;
  engine::Sprite* m_pPopup_Coupon = nullptr;  // built only while coupons are switched on
  Popup m_Coupon_Popup;
  std::array<engine::LabelTTF*, kCouponDigits> m_pLabel_Coupon_Num{};
  int m_Coupon_Cursor = 0;
  engine::Node* m_pCoupon_Result = nullptr;
  engine::Sprite* m_pCoupon_Result_Picture = nullptr;
  engine::Sprite* m_pCoupon_Result_Frame = nullptr;
  engine::LabelTTF* m_pLabel_Coupon_Reward = nullptr;
  engine::LabelTTF* m_pLabel_Coupon_Next = nullptr;
  int m_Coupon_Reward_Jewel = 0;
  int m_Coupon_Reward_Money = 0;
  bool m_Coupon_Dismiss = false;
};
