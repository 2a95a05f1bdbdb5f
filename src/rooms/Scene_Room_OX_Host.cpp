// Scene_Room_OX: the host's side of the waiting room (the host character
// with its cycling speech, the start button, the invitations of friends and
// online players) and the greeting a guest sees when he comes in.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/messages/Room_Codecs.h"
#include "rooms/Scene_Room_OX.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr float kMCX = 100.f, kMCY = 600.f;  // design units, above the field band
constexpr float kBubbleX = 330.f, kBubbleY = 665.f;
constexpr float kStartY = 560.f, kInviteY = 488.f, kHostMenuX = 330.f;
constexpr float kGreetingY = 0.567f;  // of H
// Design x where the greeting character rests off screen. It is multiplied by m_Sx, so at scale 1
// the sprite waits at x = -128, left of the screen edge, and slides in from there.
constexpr float kGreetingOutside = -128.f;
constexpr float kRowFirstY = 0.77f;  // of H
// Taken off the total height of the rows to get the scroll limit. At scale 1, rows adding up to
// 600 units can scroll by 62, while rows adding up to 500 give -38, which Invite_Touch_Moved
// raises to 0.
constexpr float kRowListSlack = 538.f;
// The cover's card, design y: a row wholly inside it hides under it or shows
// through its window; one that reaches past it would show over the dimmed
// screen, so it is hidden.
constexpr float kCardLow = 70.f, kCardHigh = 730.f;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kInk{64, 40, 24};
constexpr engine::Color3B kWell{228, 244, 254};

// The host character's texts, by speech step (MC_Speech_End).
constexpr Host_Speech_Step kOX_Speech[] = {
    {Text_Id::OX_Host_Invite_Hint, 2},        // step 0
    {Text_Id::OX_Host_Profile_Hint, 0},       // step 1
    {Text_Id::OX_Host_Friend_Hint, 3},        // step 2
    {Text_Id::OX_Host_Grand_Master_Hint, 1},  // step 3
};

}  // namespace

// ---- building ----

void Scene_Room_OX::Build_Host() {
  m_Host_Char.Build(*this, kZ_Host, {kMCX, kMCY}, {kBubbleX, kBubbleY});

  m_pMenu_MC = add(Menu_Ex::create(), kZ_Host + 3);
  m_pMenu_MC->setName("m_pMenu_MC");
  m_pMenu_MC->Set_Scale_Base(m_Sx, m_Sy);
  Add_Button(
      m_pMenu_MC, art::kOx_Btn_Host, {0, 0}, "Callback_MC_Start", [this] { Callback_MC_Start(); }, kHostMenuX, kStartY);
  Add_Button(
      m_pMenu_MC, art::kOx_Btn_Host, {0, 1}, "Callback_MC_Invite", [this] { Callback_MC_Invite(); }, kHostMenuX,
      kInviteY);
  // Everything built here starts hidden. MC_In shows this menu to a host, and the Greeting chain
  // shows the three greeting nodes to a guest, one after the other.
  m_pMenu_MC->setVisible(false);

  m_pGreeting = add(g_Sheet_Sprite(art::kOx_Greeting_Backdrop), kZ_Host);
  m_pGreeting->setName("m_pGreeting");
  m_pGreeting->setPosition(0.5f * m_Win_Width, kGreetingY * m_Win_Height);
  m_pGreeting->setScale(m_Sx, m_Sy);
  m_pGreeting->setVisible(false);
  m_pGreeting_Char = add(g_Sheet_Sprite(art::kOx_Greeting_Char), kZ_Host + 1);
  m_pGreeting_Char->setName("m_pGreeting_Char");
  m_pGreeting_Char->setPosition(kGreetingOutside * m_Sx, kGreetingY * m_Win_Height);
  m_pGreeting_Char->setScale(m_Sx, m_Sy);
  m_pGreeting_Char->setVisible(false);
  m_pLabel_Greeting =
      add(engine::LabelTTF::create("", "Arial", 17, engine::Size{290, 0}, engine::TextAlignH::Center), kZ_Host + 2);
  m_pLabel_Greeting->setName("m_pLabel_Greeting");
  m_pLabel_Greeting->setPosition(0.6f * m_Win_Width, kGreetingY * m_Win_Height);
  m_pLabel_Greeting->setScale(m_Sx, m_Sy);
  m_pLabel_Greeting->setColor(kWhite);
  m_pLabel_Greeting->setVisible(false);
}

// Builds two separate views: the popup that asks whom to invite, and the list that
// Packet_Invite_List fills. The popup's buttons are children of its scaled sprite, so they use the
// picture's own units. The list layer itself is not scaled, so its children multiply positions and
// scales by m_Sx and m_Sy themselves.
void Scene_Room_OX::Build_Invite() {
  // The choice of whom to invite.
  m_pInvite_Popup = add(g_Sheet_Sprite(art::kOx_Invite_Popup), kZ_Popup);
  m_pInvite_Popup->setName("m_pInvite_Popup");
  m_pInvite_Popup->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  m_pInvite_Popup->setScale(m_Sx, m_Sy);
  m_pInvite_Popup->setVisible(false);
  const engine::Size popup = art::kOx_Invite_Popup.cell;
  m_pMenu_Invite = m_pInvite_Popup->add(Menu_Ex::create(), 1);
  m_pMenu_Invite->setName("m_pMenu_Invite");
  // Captures only this; the sheet, cell, name and position come in as arguments. The item is
  // positioned before it is moved into the menu, because the local owner is empty afterwards.
  auto popup_button = [this](const Art_Sheet& sheet, Sheet_Cell cell, const char* name, std::function<void()> cb,
                             engine::Vec2 at) {
    auto item = g_Sheet_Button(sheet, Pressed_Right(cell), name, std::move(cb));
    item->setPosition(at);
    m_pMenu_Invite->addItem(std::move(item));
  };
  popup_button(art::kOx_Btn_Invite, {0, 0}, "Callback_Menu_Invite_Friend", [this] { Callback_Menu_Invite_Friend(); },
               {0.5f * popup.width, 168});
  popup_button(art::kOx_Btn_Invite, {0, 1}, "Callback_Menu_Invite_Random", [this] { Callback_Menu_Invite_Random(); },
               {0.5f * popup.width, 92});
  popup_button(art::kBtn_Common_S, {0, 0}, "Callback_Menu_Invite_Close", [this] { Callback_Menu_Invite_Close(); },
               {popup.width - 30, popup.height - 30});

  // The list: a pale well, the rows' container, and a cover over both that
  // hides the rows scrolled out of the band.
  const float low = kInviteBandLow * m_Win_Height, high = kInviteBandHigh * m_Win_Height;
  m_pInvite_List = add(engine::Layer::create(), kZ_Popup);
  m_pInvite_List->setName("m_pInvite_List");
  m_pInvite_List->setVisible(false);
  // low and high are already screen units, so the height must not be multiplied by m_Sy again;
  // only the design width of 420 is scaled. Subtracting 210, half of that width, centres the well.
  auto* well = m_pInvite_List->add(engine::LayerColor::create(kWell, 255, 420 * m_Sx, high - low), 0);
  well->setName("m_pInvite_Well");
  well->setPosition(0.5f * m_Win_Width - 210 * m_Sx, low);
  m_pInvite_Container = m_pInvite_List->add(engine::Node::create(), 1);
  m_pInvite_Container->setName("m_pInvite_Container");
  // The z order carries the effect: well 0, rows 1, cover 2. A cover below the rows would no
  // longer hide those scrolled out of the band, and the close button at 3 has to stay above the
  // cover.
  auto* cover = m_pInvite_List->add(g_Sheet_Sprite(art::kOx_Invite_Cover), 2);
  cover->setName("m_pInvite_Cover");
  cover->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  cover->setScale(m_Sx, m_Sy);
  m_pMenu_Invite_List = m_pInvite_List->add(Menu_Ex::create(), 3);
  m_pMenu_Invite_List->setName("m_pMenu_Invite_List");
  m_pMenu_Invite_List->Set_Scale_Base(m_Sx, m_Sy);
  auto close = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 0}), "Callback_Menu_Invite_Close",
                              [this] { Callback_Menu_Invite_Close(); });
  close->setPosition(428 * m_Sx, 716 * m_Sy);
  close->setScale(m_Sx, m_Sy);
  m_pMenu_Invite_List->addItem(std::move(close));
  m_pInvite_Empty = m_pInvite_List->add(g_Sheet_Sprite(art::kOx_Empty_Backdrop), 4);
  m_pInvite_Empty->setName("m_pInvite_Empty");
  m_pInvite_Empty->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  m_pInvite_Empty->setScale(m_Sx, m_Sy);
  m_pLabel_Invite_Empty =
      m_pInvite_List->add(engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::OX_No_User_Online), "Arial", 20), 5);
  m_pLabel_Invite_Empty->setName("m_pLabel_Invite_Empty");
  m_pLabel_Invite_Empty->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  m_pLabel_Invite_Empty->setScale(m_Sx, m_Sy);
  m_pLabel_Invite_Empty->setColor(kInk);
}

// ---- host character ----

void Scene_Room_OX::MC_In() {
  // The menu appears at once, while the character is still coming in. From here control passes by
  // callbacks: MC_In_End starts the first speech, and MC_Speech_End carries the talk on.
  m_pMenu_MC->setVisible(true);
  m_Host_Char.In([this] { MC_In_End(); });
}

void Scene_Room_OX::MC_In_End() {
  m_Host_Char.In_End(Text_Id::OX_Host_Invite_Hint, [this] { MC_Speech_End(); });
}

// Hands itself over as the callback again, which is what keeps the speech going through the
// kOX_Speech table after each text.
void Scene_Room_OX::MC_Speech_End() {
  m_Host_Char.Speech_End(kOX_Speech, [this] { MC_Speech_End(); });
}

// Called both by the start button and by Packet_Question, so it may run a second time in one
// round. The menu stays visible until MC_Out_End.
void Scene_Room_OX::MC_Out() {
  m_Host_Char.Out([this] { MC_Out_End(); });
}

void Scene_Room_OX::MC_Out_End() {
  m_Host_Char.Hide();
  m_pMenu_MC->setVisible(false);
}

void Scene_Room_OX::Callback_MC_Start() {
  m_Started = true;
  MC_Out();
  Msg_CS_MC_Start m;
  m.m_Start = 1;
  g_Send_Main_Message(m);
}

// ---- greeting ----

void Scene_Room_OX::Greeting() {
  // A seat that is not the host's must not show the host's controls, so these go first. Then a
  // chain of callbacks runs: backdrop opens (0.1 s), character slides in (0.5 s with its delay),
  // text stands (3.2 s), character leaves (0.2 s), backdrop closes (0.2 s), about 4.2 s in all.
  m_pMenu_MC->setVisible(false);
  m_Host_Char.Hide();
  const Player_Info& pl = g_PLAYER_INFO;
  m_pLabel_Greeting->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Greeting), {pl.m_Nick}));
  m_pGreeting->stopAllActions();
  m_pGreeting->setVisible(true);
  // The height starts at zero and grows to m_Sy, so the backdrop unfolds vertically at full width.
  // Callback_MC_OUT_End folds it up the same way.
  m_pGreeting->setScale(m_Sx, 0.f);
  m_pGreeting->runAction(
      engine::Sequence({engine::ScaleTo(0.1f, m_Sx, m_Sy), engine::CallFunc([this] { Callback_MC_IN_BG_End(); })}));
}

// Puts the character back at its outside position first, so that a repeated greeting slides in
// from the edge and not from wherever an earlier run was stopped.
void Scene_Room_OX::Callback_MC_IN_BG_End() {
  const float y = kGreetingY * m_Win_Height;
  m_pGreeting_Char->stopAllActions();
  m_pGreeting_Char->setPosition(kGreetingOutside * m_Sx, y);
  m_pGreeting_Char->setVisible(true);
  m_pGreeting_Char->runAction(engine::Sequence({engine::DelayTime(0.2f), engine::MoveTo(0.3f, {0.15f * m_Win_Width, y}),
                                                engine::CallFunc([this] { Callback_MC_IN_End(); })}));
}

// The label was given its text in Greeting but is still hidden; Show reveals it 0.2 s after the
// character has arrived, and it then stands for 3 s.
void Scene_Room_OX::Callback_MC_IN_End() {
  m_pLabel_Greeting->runAction(engine::Sequence({engine::DelayTime(0.2f), engine::Show(), engine::DelayTime(3.f),
                                                 engine::CallFunc([this] { Callback_MC_IN_Talk_End(); })}));
}

void Scene_Room_OX::Callback_MC_IN_Talk_End() {
  m_pLabel_Greeting->setVisible(false);
  m_pGreeting_Char->runAction(
      engine::Sequence({engine::MoveTo(0.2f, {kGreetingOutside * m_Sx, kGreetingY * m_Win_Height}),
                        engine::CallFunc([this] { Callback_MC_OUT_End(); })}));
}

void Scene_Room_OX::Callback_MC_OUT_End() {
  m_pGreeting->runAction(engine::Sequence({engine::DelayTime(0.1f), engine::ScaleTo(0.1f, m_Sx, 0.f),
                                           engine::CallFunc([this] { Callback_MC_OUT_BG_End(); })}));
}

void Scene_Room_OX::Callback_MC_OUT_BG_End() {
  m_pGreeting->setVisible(false);
  m_pGreeting_Char->setVisible(false);
  m_pLabel_Greeting->setVisible(false);
}

// ---- invitations ----

void Scene_Room_OX::Callback_MC_Invite() {
  // Both menus stay disabled while the popup or the list is open. Callback_Menu_Invite_Close is
  // the step that enables them again, so each way out of the invitation has to pass through it.
  Play_Click_Sound();
  m_pMenu_Main->setEnabled(false);
  m_pMenu_MC->setEnabled(false);
  m_pInvite_Popup->setVisible(true);
}

void Scene_Room_OX::Callback_Menu_Invite_Friend() { Request_Invite_List(0); }

void Scene_Room_OX::Callback_Menu_Invite_Random() { Request_Invite_List(1); }

// Closes the popup, drops the old rows and locks touch until Packet_Invite_List unlocks it. The
// argument goes to the server as it is: 0 from the friends button, 1 from the random one.
void Scene_Room_OX::Request_Invite_List(int which) {
  Play_Click_Sound();
  m_pInvite_Popup->setVisible(false);
  m_pInvite_List->setVisible(false);
  Free_Invite_Rows();
  CHK_Touch_Able(false);
  Msg_CS_Invite_List m;
  m.m_Which = which;
  // When sending fails there will be no reply to unlock touch, so it is unlocked here.
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
}

// The entries hold plain pointers to nodes owned by the scene tree. Each row is removed together
// with its icon, label and menu, and the vector is cleared right after, so that no entry keeps a
// pointer to a removed node.
void Scene_Room_OX::Free_Invite_Rows() {
  for (Invite_Entry& e : m_Invite) {
    if (e.row != nullptr) e.row->removeFromParent();
  }
  m_Invite.clear();
  // Undoes the scrolling; otherwise a new list would open at the offset of the old one.
  m_pInvite_Container->setPositionY(0.f);
}

void Scene_Room_OX::Packet_Invite_List(const Msg_SC_Invite_List& m) {
  // A refused request ends the whole invitation: closing also enables the menus that
  // Callback_MC_Invite disabled.
  if (m.m_Result != 0) {
    Callback_Menu_Invite_Close();
    CHK_Touch_Able(true);
    return;
  }
  m_pInvite_Popup->setVisible(false);
  m_pInvite_List->setVisible(true);
  Free_Invite_Rows();
  const int count = static_cast<int>(m.m_Rows.size());
  m_List_Scroll_Limit = static_cast<float>(count) * kInviteRowHeight * m_Sy - kRowListSlack * m_Sy;
  int rows = 0;
  for (const Wire_Invite_Row& r : m.m_Rows) {
    Invite_Entry e;
    e.player_index = r.m_Player_Index;
    r.m_Name.Copy_To(e.name);
    e.kept_byte = r.m_Kept_Byte;
    e.gender = r.m_Gender;
    e.level = r.m_Level;
    e.kept_word = r.m_Kept_Word;
    // A negative player index gets an entry but no row, so its row and button stay null and the
    // other methods test for that before using them.
    if (e.player_index >= 0) {
      // Counts visible rows only, so a skipped entry leaves no gap: if the second of three has a
      // negative index, the third still takes position 1.
      const int i = rows++;
      e.row = m_pInvite_Container->add(g_Sheet_Sprite(art::kOx_Invite_Row), 0, i);
      e.row->setName("Row");
      e.row->setPosition(0.5f * m_Win_Width,
                         kRowFirstY * m_Win_Height - static_cast<float>(i) * kInviteRowHeight * m_Sy);
      e.row->setScale(m_Sx, m_Sy);
      // Gender 0 takes the cell in column 1; every other value takes column 0.
      e.gender_icon = e.row->add(g_Sheet_Sprite(art::kOx_Gender_Icon, {e.gender == 0 ? 1 : 0, 0}), 1);
      e.gender_icon->setPosition(30, 38.5f);
      e.label = e.row->add(
          engine::LabelTTF::create(g_Fill_Text("%s [Lv.%d]", {e.name, static_cast<int>(e.level)}), "Arial", 20), 1);
      e.label->setAnchorPoint({0.f, 0.5f});
      e.label->setPosition(50, 38.5f);
      e.label->setColor(kInk);
      e.menu = e.row->add(Menu_Ex::create(), 2);
      e.menu->Set_Scale_Base(1.f, 1.f);
      // Uses the same band limits as Invite_Touch_Began, in screen units; they do not move with
      // the row.
      e.menu->Set_Box(2, kInviteBandLow * m_Win_Height, kInviteBandHigh * m_Win_Height);
      auto button = g_Sheet_Button(
          art::kOx_Btn_Row_Invite, Pressed_Right({0, 0}), "Callback_Button",
          [this](engine::MenuItem* sender) { Callback_Button(sender); }, e.player_index);
      button->setPosition(350, 38.5f);
      e.button = e.menu->addItem(std::move(button));
    }
    m_Invite.push_back(e);
  }
  // The new rows were all created visible, so those outside the card have to be hidden before the
  // list is first drawn.
  Show_Rows_In_Card();
  const bool empty = count <= 0;
  m_pInvite_Empty->setVisible(empty);
  m_pLabel_Invite_Empty->setVisible(empty);
  CHK_Touch_Able(true);
}

// One callback serves all rows. The sender's tag is the player index given to g_Sheet_Button when
// the row was made, and it is looked up again because the list may have been replaced since.
void Scene_Room_OX::Callback_Button(engine::MenuItem* sender) {
  Play_Click_Sound();
  if (sender == nullptr) return;
  const int target = sender->tag();
  auto it = std::find_if(m_Invite.begin(), m_Invite.end(),
                         [target](const Invite_Entry& e) { return e.player_index == target && e.button != nullptr; });
  if (it == m_Invite.end()) return;
  CHK_Touch_Able(false);
  Msg_CS_Room_Request m;
  m.m_Other_Index = target;
  m.m_Own_Index = g_PLAYER_INFO.m_Player_Index;
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
  it->button->setVisible(false);
}

// The result is an index into kText: 0 means sent, 1 busy, 2 too few hearts here, 3 too few on the
// other side. Larger values only unlock touch. Being unsigned, the result needs no test for below
// zero.
void Scene_Room_OX::Packet_Room_Ask(unsigned char result) {
  CHK_Touch_Able(true);
  static constexpr int kText[] = {Text_Id::OX_Invite_Sent, Text_Id::Other_Busy, Text_Id::Not_Enough_Heart_Buy,
                                  Text_Id::Other_Not_Enough_Heart};
  if (result < std::size(kText)) Show_Box(kText[result]);
}

void Scene_Room_OX::Callback_Menu_Invite_Close() {
  Play_Click_Sound();
  m_pMenu_Main->setEnabled(true);
  m_pMenu_MC->setEnabled(true);
  m_pInvite_Popup->setVisible(false);
  m_pInvite_List->setVisible(false);
  m_pInvite_Empty->setVisible(false);
  m_pLabel_Invite_Empty->setVisible(false);
  CHK_Touch_Able(true);
}

// A drag counts only if it begins inside the band. The grab offset keeps the list under the
// finger: with the container at 0 and a touch at y 300 it is -300, so moving to 340 puts the
// container at 40.
void Scene_Room_OX::Invite_Touch_Began(engine::Vec2 at) {
  m_List_Dragging = at.y >= kInviteBandLow * m_Win_Height && at.y <= kInviteBandHigh * m_Win_Height;
  if (m_List_Dragging) m_List_Grab = m_pInvite_Container->positionY() - at.y;
}

void Scene_Room_OX::Invite_Touch_Moved(engine::Vec2 at) {
  const int rows = static_cast<int>(
      std::count_if(m_Invite.begin(), m_Invite.end(), [](const Invite_Entry& e) { return e.row != nullptr; }));
  if (!m_List_Dragging || rows <= kInviteRowsShown) return;
  // Raising the container brings up the lower rows, so 0 is the top of the list. std::clamp needs
  // its upper bound not below the lower one, and a short list has a negative limit, hence the
  // std::max.
  const float y = std::clamp(at.y + m_List_Grab, 0.f, std::max(0.f, m_List_Scroll_Limit));
  m_pInvite_Container->setPositionY(y);
  Show_Rows_In_Card();
}

// Has to run after each change of the container's position or of the rows, since visibility is not
// derived anywhere else.
void Scene_Room_OX::Show_Rows_In_Card() {
  const float half = 0.5f * kInviteRowHeight * m_Sy;
  for (Invite_Entry& e : m_Invite) {
    if (e.row == nullptr) continue;
    const float y = e.row->positionY() + m_pInvite_Container->positionY();
    // Tests the row's edges, not its centre. At scale 1 a row whose lower edge is at 70 is shown,
    // and one whose lower edge is at 69 is hidden.
    e.row->setVisible(y - half >= kCardLow * m_Sy && y + half <= kCardHigh * m_Sy);
  }
}
