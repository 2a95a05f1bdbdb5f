// Scene_Post: the post box. It lists the messages, presents and friend
// requests the server holds for the player (reading a post deletes it
// there), shows one post in a detail popup, and from there collects its
// present, rejects or accepts a friend request, opens the sender's profile
// (the embedded Scene_Profile in its post-box mode) or writes a message back.
//
//   g_Replace_Scene(Scene_Kind::Post);   // registered as Scene_Post::scene()
//
// The box keeps nothing across visits: every visit asks for the list
// (PT_CS_POST_LIST) and collecting, rejecting or accepting a post rebuilds
// the box with a new one (Post_Refresh). The close button and the back key
// go back to a new lobby.
//
// Node names: Callback_Menu_Quit (close); per row `Row` (tag = row index)
// and its open button Callback_Post_Read (tag = post id); the detail popup
// m_pPost_BG with Callback_Post_Profile, Callback_Post_Reject,
// Callback_Post_Accept, Callback_Post_OK, Callback_Send_Post (reply),
// Callback_Post_DELETE (collect); the writing popup m_pWrite_BG with
// TextField_Post on its plate Field_Area_Post, Callback_Post_Cancle and
// Callback_Post_Send_Post; the labels
// m_pLabel_No_Post, m_pLabel_Greeting, m_pLabel_Name, m_pLabel_Text,
// m_pLabel_Attach. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lobby/Scene_Profile.h"
#include "scene/Scene_Base.h"
#include "widgets/AVATAR_INFO.h"
#include "widgets/Message_Composer.h"
#include "widgets/Popup.h"
#include "widgets/Scroll_List.h"

class Menu_Ex;
class TextField_Ex;
struct Msg_SC_Friend_Invate_Ask;
struct Msg_SC_Post_List;
struct Msg_SC_Post_Read;
struct Msg_SC_Post_Write;
struct Msg_SC_Profile;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Scene_Post : public Scene_Base {
 public:
  static constexpr int kNickSize = 64;
  static constexpr int kTextSize = 256;
  static constexpr int kTitleSize = 256;
  static constexpr int kStatusSize = 128;
  static constexpr int kItemCount = 7;
  static constexpr float kRowStep = 74.f;      // design points between rows
  static constexpr float kListHeight = 516.f;  // the list well, plus a 20-point margin
  static constexpr float kListMargin = 20.f;
  static constexpr int kScrollRows = 8;     // fewer rows never scroll
  static constexpr float kDragLow = 0.13f;  // drag band, fractions of the height
  static constexpr float kDragHigh = 0.82f;
  static constexpr float kTapThreshold = 0.03f;
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kFlingDamping = 5.f;
  static constexpr float kFlingStop = 0.01f;  // points per tick: a slower fling has stopped
  static constexpr int kMessageMax = Message_Composer::kMessageMax;
  static constexpr int kFieldIndex = Message_Composer::kFieldIndex;

  // One post of the received list.
  struct Post {
    int m_Id = -1;  // -1 once collected in this screen
    unsigned char m_Kind = 0;
    unsigned char m_Attach = 0;
    int m_Amount = 0;
    int m_Sender = 0;
    char m_Nick[kNickSize] = {};
    char m_Text[kTextSize] = {};
    char m_Title[kTitleSize] = {};
    engine::Sprite* m_pRow = nullptr;
    engine::LabelTTF* m_pLabel_Title = nullptr;
    engine::LabelTTF* m_pLabel_Second = nullptr;
    engine::MenuItem* m_pButton = nullptr;
  };

  // The sender data of the last PT_SC_PROFILE.
  struct Sender {
    unsigned char m_Echo = 0;
    int m_Index = 0;
    char m_Nick[kNickSize] = {};
    unsigned char m_Gender = 0, m_Age = 0, m_Area1 = 0, m_Area2 = 0, m_Iq = 0;
    unsigned short m_Grade = 0, m_Wins = 0, m_Word3 = 0, m_Word4 = 0;
    unsigned char m_Feel = 0;
    char m_Status[kStatusSize] = {};
    unsigned char m_Items[kItemCount] = {};
    unsigned char m_Levels[kItemCount] = {};
  };

  // The detail popup's buttons, by their row in "post_btn(120x54).png".
  enum Detail_Button { BTN_PROFILE, BTN_REJECT, BTN_ACCEPT, BTN_OK, BTN_REPLY, BTN_COLLECT, BTN_COUNT };

  Scene_Post() = default;
  ~Scene_Post() override;

  static std::unique_ptr<engine::Scene> scene();
  // The list's drag band, tap slop and fling for a window of this size.
  static Scroll_List::Settings List_Settings(engine::Size win);
  const char* typeName() const override { return "Scene_Post"; }

  void Init();
  // The screen's per-frame update: one message, the list's motion, the
  // avatars and the profile panel.
  void updateTime_Process(float dt);

  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Result_Alarm_Box(int type, int result) override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  void Post_Read(int post_id);
  void Post_Info(int position);
  void Post_Refresh();
  void Close(int enable);
  void Touch_Began(engine::Vec2 point);

  void Callback_Post_Read(int post_id);
  void Callback_Post_Profile();
  void Callback_Post_Reject();
  void Callback_Post_Accept();
  void Callback_Post_OK();
  void Callback_Post_DELETE();
  void Callback_Send_Post();
  void Callback_Post_Cancle();
  void Callback_Post_Send_Post();
  void Callback_Menu_Quit();

  // ---- what tests and the control port look at ----
  const std::vector<Post>& Get_Posts() const { return m_Posts; }
  int Get_Current_Id() const { return m_Current_Id; }
  int Get_Reply_Target() const { return m_Reply_Target; }
  const Sender& Get_Sender() const { return m_Sender; }
  engine::Node* Get_List() const { return m_pList; }
  float Get_Scroll_Max() const { return m_Scroll_Max; }
  const Scroll_List& Get_Scroll() const { return m_Scroll; }
  engine::LabelTTF* Get_No_Post_Label() const { return m_pLabel_No_Post; }
  engine::Sprite* Get_Detail() const { return m_pPost_BG; }
  engine::Sprite* Get_Writing() const { return m_pWrite_BG; }
  engine::MenuItem* Get_Detail_Button(Detail_Button b) const { return m_pDetail_Button[b]; }
  engine::LabelTTF* Get_Greeting_Label() const { return m_pLabel_Greeting; }
  engine::LabelTTF* Get_Name_Label() const { return m_pLabel_Name; }
  engine::LabelTTF* Get_Text_Label() const { return m_pLabel_Text; }
  engine::LabelTTF* Get_Attach_Label() const { return m_pLabel_Attach; }
  engine::Sprite* Get_Attach_Icon() const { return m_pAttach_Icon; }
  engine::Sprite* Get_Present() const { return m_pPresent; }
  engine::LabelTTF* Get_Write_Name_Label() const { return m_pLabel_Write_Name; }
  TextField_Ex* Get_Field() const { return m_pField; }
  Scene_Profile& Get_Profile() { return m_Profile; }
  const AVATAR_INFO& Get_Avatar() const { return m_Avatar; }
  Menu_Ex* Get_Menu() const { return m_pMenu; }
  Menu_Ex* Get_List_Menu() const { return m_pList_Menu; }

 private:
  // A row's two lines.
  static std::string Row_Title(const Post& post);
  static std::string Row_Second(const Post& post);
  // The line of a post's kind and attachment, whatever its title.
  static std::string Kind_Line(const Post& post);
  // The detail's message area: the post's text, or its kind's line when it
  // brings no words of its own.
  static std::string Detail_Text(const Post& post);
  // ---- building (Scene_Post.cpp) ----
  void Build_Screen();
  void Build_Detail();
  void Build_Writing();
  void Clear_List();
  void Add_Row(int n);
  // After a new list: the scroll range (m_Scroll_Max) and the rows shown.
  void Place_Rows();
  // Shows only the rows inside the list well (after every move).
  void Show_Rows_In_Well();
  // ---- detail (Scene_Post_Detail.cpp) ----
  void Show_Detail_Buttons(unsigned char kind, unsigned char attach);
  void Layout_Detail_Buttons();
  void Hide_Detail();
  // Shrinks a popup out (click sound first), then runs `end`.
  void Close_Popup(Popup& popup, void (Scene_Post::*end)());
  void Callback_Post_Reject_End();
  void Callback_Post_Accept_End();
  void Callback_Post_OK_End();
  void Callback_Post_DELETE_End();
  void Callback_Post_Profile_End();
  void Callback_Send_Post_End();
  void Callback_Post_Cancle_End();
  void Callback_Post_Send_Post_End();
  int Find_Post(int post_id) const;  // list position, -1 when none
  // ---- messages (Scene_Post_Packet.cpp) ----
  void On_Post_List(const Msg_SC_Post_List& m);
  void On_Post_Read(const Msg_SC_Post_Read& m);
  void On_Profile(const Msg_SC_Profile& m);
  void On_Friend_Answer(unsigned char r);
  void On_Post_Write(const Msg_SC_Post_Write& m);
  void On_Friend_Ask(const Msg_SC_Friend_Invate_Ask& m);
  void Show_Box(int text, const std::string& value);

  std::vector<Post> m_Posts;
  Sender m_Sender;
  int m_Current_Id = -1;
  int m_Reply_Target = 0;
  bool m_Refresh_Pending = false;  // a rebuild waits for the box now shown

  // list motion
  float m_Scroll_Max = 0.f;  // negative when the rows fit the well
  Scroll_List m_Scroll;      // moves m_pList up and down

  Menu_Ex* m_pMenu = nullptr;
  engine::Node* m_pList = nullptr;
  Menu_Ex* m_pList_Menu = nullptr;
  engine::LabelTTF* m_pLabel_No_Post = nullptr;

  engine::LayerColor* m_pDark = nullptr;  // behind the detail and writing popups
  engine::Sprite* m_pPost_BG = nullptr;
  Popup m_Detail;  // grows m_pPost_BG in and out
  Menu_Ex* m_pDetail_Menu = nullptr;
  std::array<engine::MenuItem*, BTN_COUNT> m_pDetail_Button{};
  engine::LabelTTF* m_pLabel_Greeting = nullptr;
  engine::LabelTTF* m_pLabel_Name = nullptr;
  engine::LabelTTF* m_pLabel_Text = nullptr;
  engine::LabelTTF* m_pLabel_Attach = nullptr;
  engine::Sprite* m_pAttach_Icon = nullptr;
  engine::Sprite* m_pPresent = nullptr;
  AVATAR_INFO m_Avatar;

  Message_Composer m_Composer;            // the writing popup
  engine::Sprite* m_pWrite_BG = nullptr;  // its plate
  TextField_Ex* m_pField = nullptr;       // its field
  engine::LabelTTF* m_pLabel_Write_Name = nullptr;
  AVATAR_INFO m_Write_Avatar;

  // Declared last: its widgets live in this screen's tree, and it goes
  // first when the screen is destroyed.
  Scene_Profile m_Profile;
};
