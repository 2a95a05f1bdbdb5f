// Scene_Room_list: the open OX (true/false) rooms of the server. The player
// joins one, creates a normal or a secret room in the create popup, or goes
// back to the lobby. A successful join replaces it by the OX room.
//
//   g_Replace_Scene(Scene_Kind::Room_List);   // the lobby's OX button
//
// Every visit asks for the list (PT_CS_ROOM_LIST); rooms with 8 or more
// players are left out, the others become rows numbered by their place in
// the list ("1. Benar Salah", ...). While the create popup is open a new
// list waits at the head of the queue (and every message behind it); closing
// the popup asks for the list again. The list scrolls once it has 7 rows.
//
// Node names: Callback_Menu_Quit (back to the lobby), Callback_Menu_Create_Room;
// per row `Row` (tag = list position) with its labels m_pLabel_Title and
// m_pLabel_Players and its join button Callback_Button (tag = room number);
// the popup m_pPopup_Create with Callback_Menu_Create_Room_Quit,
// Callback_Menu_Create_Room_Normal and Callback_Menu_Create_Room_Secret; the
// labels m_pLabel_No_Room (with its backdrop m_pNo_Room_Hint),
// m_pLabel_Line and m_pLabel_Bonus. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Scene_Base.h"
#include "widgets/Popup.h"
#include "widgets/Scroll_List.h"

class Menu_Ex;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Scene_Room_list : public Scene_Base {
 public:
  static constexpr int kFullRoomPlayers = 8;  // rooms with this many players are not listed
  static constexpr float kRowStep = 74.f;     // design points between rows
  static constexpr float kListView = 444.f;   // the list well ...
  static constexpr float kListMargin = 20.f;  // ... and its margin: 6 rows fit, 7 scroll
  static constexpr float kRowX = 0.5f;        // fractions of the screen
  static constexpr float kRowY = 0.77f;
  static constexpr float kDragLow = 0.13f;
  static constexpr float kDragHigh = 0.82f;
  static constexpr float kTapThreshold = 0.03f;
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kFlingDamping = 5.f;
  static constexpr float kFlingStop = 0.01f;  // points per tick: a slower fling has stopped
  static constexpr float kInviteAnswerSeconds = 5.f;

  // One listed room.
  struct Room {
    unsigned char m_Kind = 0;  // echoed back when joining
    int m_Room = 0;            // the server's room number
    int m_Position = 0;        // place in the shown list, 0-based
    unsigned char m_Players = 0;
    int m_Entry = 0;  // place in the received message
    engine::Sprite* m_pRow = nullptr;
    engine::LabelTTF* m_pLabel_Title = nullptr;
    engine::LabelTTF* m_pLabel_Players = nullptr;
    engine::MenuItem* m_pButton = nullptr;
  };

  Scene_Room_list() = default;
  static std::unique_ptr<engine::Scene> scene();
  // The list's drag band, tap slop and fling for a window of this size.
  static Scroll_List::Settings List_Settings(engine::Size win);
  const char* typeName() const override { return "Scene_Room_list"; }

  void Init();
  // One message (a list waits while the popup is open), then the list's motion.
  void updateTime_Process(float dt);

  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  void Callback_Menu_Quit();
  void Callback_Menu_Create_Room();
  void Callback_Menu_Create_Room_Quit();
  void Callback_Menu_Create_Room_Normal();
  void Callback_Menu_Create_Room_Secret();
  // The join button of a row; its tag is the room number.
  void Callback_Button(engine::MenuItem* sender);

  // ---- what tests and the control port look at ----
  const std::vector<Room>& Get_Rooms() const { return m_Rooms; }
  engine::Node* Get_List() const { return m_pList; }
  const Scroll_List& Get_Scroll() const { return m_Scroll; }
  float Get_Scroll_Max() const { return m_Scroll_Max; }
  bool Is_Create_Open() const { return m_Create.Is_Open(); }
  engine::Sprite* Get_Create_Popup() const { return m_pPopup_Create; }
  engine::LabelTTF* Get_No_Room_Label() const { return m_pLabel_No_Room; }
  engine::Sprite* Get_No_Room_Hint() const { return m_pNo_Room_Hint; }
  Menu_Ex* Get_Menu() const { return m_pMenu; }
  Menu_Ex* Get_List_Menu() const { return m_pList_Menu; }
  Menu_Ex* Get_Create_Menu() const { return m_pMenu_Create; }
  unsigned char Get_Created_Kind() const { return m_Created_Kind; }
  int Get_Created_Room() const { return m_Created_Room; }

 private:
  // ---- building (Scene_Room_list.cpp) ----
  void Build_Screen();
  void Build_Create_Popup();
  void Clear_List();
  void Add_Row(const Room& room);
  // Hides the popup, empties the list and asks for a new one.
  void Refresh_List();
  void Request_List();
  // ---- messages (Scene_Room_list_Packet.cpp) ----
  // True when the message at the head of the queue is a list that must wait
  // for the popup to close.
  bool List_Waits_For_Popup() const;
  void On_Room_List(const Msg_SC_Room_List& m);
  void On_Room_Enter(unsigned char r);
  void On_Room_Create(const Msg_SC_Room_Create& m);
  void On_Room_Request(const Msg_SC_Room_Request& m);
  void On_Room_Confirm(const Msg_SC_Room_Confirm& m);
  void Send_Room_Enter(unsigned char kind, int room);
  void Enable_Menu();

  std::vector<Room> m_Rooms;
  unsigned char m_Created_Kind = 0;
  int m_Created_Room = 0;

  float m_Scroll_Max = 0.f;  // negative while the rows fit the well
  Scroll_List m_Scroll;      // moves m_pList up and down

  Menu_Ex* m_pMenu = nullptr;
  engine::Node* m_pList = nullptr;
  Menu_Ex* m_pList_Menu = nullptr;
  engine::LabelTTF* m_pLabel_No_Room = nullptr;
  engine::Sprite* m_pNo_Room_Hint = nullptr;

  engine::LayerColor* m_pDark = nullptr;  // behind the create popup
  engine::Sprite* m_pPopup_Create = nullptr;
  Menu_Ex* m_pMenu_Create = nullptr;
  Popup m_Create;
};
