// Scene_Room_OX: what players do with each other in the room: chat lines
// and feelings (both travel as chat text), the profile popup of another
// player and the replies to what is done from it (team-play requests,
// friend requests, messages and heart gifts), the back key and quitting.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Push_Web.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "rooms/Scene_Room_OX.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"
#include "widgets/Util_Speak_Box.h"

namespace {

constexpr int kChatFieldIndex = 0;  // host keyboard field
constexpr float kFeelMenuX = 300.f, kFeelMenuY0 = 142.f, kFeelMenuDY = 66.f;
constexpr float kChatFieldY = 0.5f;  // of H

}  // namespace

Sheet_Cell Scene_Room_OX::Feel_Sheet_Cell(int feel) {
  const engine::Rect cell = g_Feel_Cell(feel).value_or(FEEL_DEFAULT_CELL);
  return {static_cast<int>(cell.origin.x / art::kRoom_Feel.cell.width),
          static_cast<int>(cell.origin.y / art::kRoom_Feel.cell.height)};
}

// ---- building ----

void Scene_Room_OX::Build_Chat() {
  m_Chat_Window.Init_Util_Chat_Window(this, kZ_Chat_Window, m_Sx, m_Sy, 480.f, 26.f, 0);
  m_Chat_Window.Set_Position(0.5f * m_Win_Width, 0.f);

  m_pChat_Layer = add(engine::LayerColor::create({0, 0, 0}, 150), kZ_Chat_Input);
  m_pChat_Layer->setName("m_pChat_Layer");
  m_pChat_Layer->setVisible(false);
  auto* plate = m_pChat_Layer->add(g_Sheet_Sprite(art::kBtn_Input, {0, 0}), 0);
  plate->setName("m_pChat_Plate");
  plate->setPosition(0.5f * m_Win_Width, kChatFieldY * m_Win_Height);
  plate->setScale(m_Sx, m_Sy);
  auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(Text_Id::Enter_Text), engine::Size{290, 30},
                                                      engine::TextAlignH::Left, "Arial", 20);
  field->setName("TextField_Chat");
  field->setPosition(0.5f * m_Win_Width, kChatFieldY * m_Win_Height);
  field->setScale(m_Sx, m_Sy);
  field->setColor({64, 40, 24});
  m_pChat_Field = m_pChat_Layer->add(std::move(field), 1);
  m_pChat_Field->Set_Scene_Base(this);
  m_pChat_Field->Set_CHAR_Count_Max(kChatFieldIndex, kChatMax);
}

void Scene_Room_OX::Build_Feel() {
  m_pMenu_Feel = add(Menu_Ex::create(), 950);
  m_pMenu_Feel->setName("m_pMenu_Feel");
  m_pMenu_Feel->Set_Scale_Base(m_Sx, m_Sy);
  for (int k = 0; k < kFeelCount; ++k) {
    auto item = g_Sheet_Button(
        art::kRoom_Feel, One_Cell(Feel_Sheet_Cell(k)), "Callback_Menu_Feel_Icon",
        [this](engine::MenuItem* sender) { Callback_Menu_Feel_Icon(sender); }, k);
    item->setPosition(kFeelMenuX * m_Sx, (kFeelMenuY0 + static_cast<float>(k) * kFeelMenuDY) * m_Sy);
    item->setScale(m_Sx, m_Sy);
    m_pMenu_Feel->addItem(std::move(item));
  }
  m_pMenu_Feel->setVisible(false);
}

// ---- chat ----

void Scene_Room_OX::Callback_Menu_CHAT() {
  Play_Click_Sound();
  m_pChat_Layer->setVisible(true);
  m_pChat_Field->setString("");
  m_pChat_Field->attachWithIME();
  m_pChat_Field->Set_CHAR_Count_Index(kChatFieldIndex);
}

void Scene_Room_OX::TextField_Ex_Input() {
  CHK_Touch_Able(false);
  m_pChat_Field->detachWithIME();
  m_pChat_Layer->setVisible(false);
  const std::string typed = m_pChat_Field->text();
  if (typed.empty()) {
    CHK_Touch_Able(true);
    return;
  }
  g_Log("[CHAT] %s", typed.c_str());
  char line[WIRE_CHAT_SIZE] = {};
  std::snprintf(line, sizeof line, "%s", typed.c_str());
  g_BANNED_WORD.CHK_Text(line, sizeof line);
  Msg_CS_Chat m;
  m.m_Text = line;
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
  Play_Click_Sound();
}

void Scene_Room_OX::Close_Chat_Input() {
  m_pChat_Field->detachWithIME();
  m_pChat_Layer->setVisible(false);
}

void Scene_Room_OX::Player_CHAT(int seat, const std::string& text) {
  if (!Seat_In_Range(seat, "Player_CHAT")) return;
  Room_Player& s = *m_Seat[static_cast<size_t>(seat)];
  s.m_Speak_Box.Set_Text(text);
  s.m_Speak_Box.Set_Visible(true);
  engine::Node* bubble = s.m_Speak_Box.Bubble();
  if (bubble == nullptr) return;
  bubble->stopAllActions();
  const float sx = bubble->scaleX(), sy = bubble->scaleY();  // Set_Text gave the bubble its scale
  bubble->setScale(0.f);
  bubble->runAction(engine::Sequence({engine::ScaleTo(0.1f, sx, sy), engine::DelayTime(kChatBubbleSeconds),
                                      engine::CallFunc([this, seat] { Callback_Player_CHAT_End(seat); })}));
}

void Scene_Room_OX::Callback_Player_CHAT_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End")) return;
  engine::Node* bubble = m_Seat[static_cast<size_t>(seat)]->m_Speak_Box.Bubble();
  if (bubble == nullptr) return;
  bubble->runAction(engine::Sequence(
      {engine::ScaleTo(0.1f, 0.f), engine::CallFunc([this, seat] { Callback_Player_CHAT_End_End(seat); })}));
}

void Scene_Room_OX::Callback_Player_CHAT_End_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End_End")) return;
  m_Seat[static_cast<size_t>(seat)]->m_Speak_Box.Set_Visible(false);
}

// ---- feelings ----

void Scene_Room_OX::Callback_Menu_Feel() {
  Play_Click_Sound();
  m_pMenu_Feel->setVisible(!m_pMenu_Feel->isVisible());
}

void Scene_Room_OX::Callback_Menu_Feel_Icon(engine::MenuItem* sender) {
  Play_Click_Sound();
  if (sender == nullptr) return;
  const int feel = sender->tag();
  if (feel < 0 || feel >= kFeelCount) return;
  Set_Feel_Icon(feel);
  m_pMenu_Feel->setVisible(false);
  Msg_CS_Chat m;
  m.m_Text = kFeelToken[static_cast<size_t>(feel)];
  g_Send_Main_Message(m);
}

void Scene_Room_OX::Set_Feel_Icon(int feel) {
  if (feel < 0 || feel >= kFeelCount || m_pFeel_Button == nullptr) return;
  const std::optional<engine::Rect> cell = g_Feel_Cell(feel);
  if (!cell) return;
  for (engine::Node* image : {m_pFeel_Button->normalImage(), m_pFeel_Button->selectedImage()}) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setTextureRect(*cell);
  }
}

// ---- messages ----

bool Scene_Room_OX::Packet_Social(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_CHAT: {
      Msg_SC_Chat m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      const std::string text(m.m_Text.view());
      if (Seat_In_Range(m.m_Seat, "PT_SC_CHAT")) {
        Player_CHAT(m.m_Seat, text);
        Room_Player& s = *m_Seat[static_cast<size_t>(m.m_Seat)];
        if (const std::optional<int> feel = g_Feel_Of_Token(text)) {
          s.m_Avatar.Set_Feel(static_cast<unsigned char>(*feel), true);
          m_Chat_Window.Feel_Add(s.m_Name, *feel);
        } else {
          m_Chat_Window.Text_Add(s.m_Name, text, 1);
        }
      }
      CHK_Touch_Able(true);
      return true;
    }

    case PT_SC_INVITE_LIST: {
      Msg_SC_Invite_List m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Invite_List(m);
      return true;
    }

    case PT_SC_ROOM_ASK: {
      Msg_SC_Room_Ask m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Room_Ask(m.m_Result);
      return true;
    }

    case PT_SC_PROFILE: {
      Msg_SC_Profile m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Profile(m);
      return true;
    }

    case PT_SC_COUPLE_ASK: {
      g_Log("PT_SC_COUPLE_ASK Receive ");
      Msg_SC_Couple_Ask m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      CHK_Touch_Able(true);
      switch (m.m_Result) {
        case 0:
          if (m.m_Cool_Down >= 0.f) g_PLAYER_INFO.s_fCouple_Time_Respawn = m.m_Cool_Down;
          Set_Couple_Hearts(false);
          g_Log("fCouple_Time_Respawn : %d", static_cast<int>(m.m_Cool_Down));
          g_Log("g_PLAYER_INFO.s_fCouple_Time_Respawn : %d", static_cast<int>(g_PLAYER_INFO.s_fCouple_Time_Respawn));
          Show_Box(Text_Id::Team_Play_Request_Sent);
          break;
        case 1: Show_Box(Text_Id::Other_Busy); break;
        case 2: Show_Box(Text_Id::Not_Enough_Heart_Buy); break;
        case 3: Show_Box(Text_Id::Other_Not_Enough_Heart); break;
        default: break;
      }
      return true;
    }

    case PT_SC_COUPLE_REQUEST: {
      g_Log("PT_SC_COUPLE_REQUEST Receive ");
      Msg_SC_Couple_Request m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      CHK_Touch_Able(true);
      Player_Info& pl = g_PLAYER_INFO;
      pl.m_Other_Player = m.m_Player_Index;
      m.m_Nick.Copy_To(pl.m_Request_Nick);
      g_Log("PT_SC_COUPLE_REQUEST Receive 1 : %d ", m.m_Player_Index);
      g_Log("PT_SC_COUPLE_REQUEST Receive 2 : %d ", static_cast<int>(std::strlen(pl.m_Request_Nick)));
      if (m.m_Result == 0) {
        pl.m_Invite_Time = kInviteAnswerSeconds;
        const std::string text =
            g_Fill_Text(g_TEXT.Get_Text(Text_Id::Team_Play_Request_From), {std::string(m.m_Nick.view())});
        Call_Alarm_Box(ALARM_TYPE_COUPLE, text.c_str(), kAlarmFontSize);
      }
      return true;
    }

    case PT_SC_COUPLE_CONFIRM: {
      g_Log("PT_SC_COUPLE_CONFIRM Receive ");
      Msg_SC_Couple_Confirm m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      CHK_Touch_Able(true);
      Msg_CS_Couple_Confirm back;
      back.m_Value = m.m_Value;
      g_Send_Main_Message(back);
      return true;
    }

    case PT_SC_FRIEND_INVATE_ASK: {
      g_Log("PT_SC_FRIEND_INVATE_ASK : ");
      Msg_SC_Friend_Invate_Ask m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      g_PLAYER_INFO.m_Money = m.m_Money;
      m_pLabel_Money->setString(std::to_string(m.m_Money));
      switch (m.m_Result) {
        case 0: Show_Box(Text_Id::Friend_Request_Sent_To, m_Profile_Nick); break;
        case 1: Show_Box(Text_Id::Friend_List_Full); break;
        case 2: Show_Box(Text_Id::Other_Friend_List_Full); break;
        case 3: Show_Box(Text_Id::Already_In_Friend_List); break;
        case 4: Show_Box(Text_Id::Not_Enough_Gold_For_Request); break;
        default: break;
      }
      return true;
    }

    case PT_SC_POST_WRITE: {
      g_Log("PT_SC_POST_WRITE : ");
      Msg_SC_Post_Write m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Post_Write(m);
      return true;
    }

    default: return false;
  }
}

void Scene_Room_OX::Packet_Profile(const Msg_SC_Profile& m) {
  m_Profile_Index = m.m_Player_Index;
  m_Profile_Nick = std::string(m.m_Nick.view());
  g_PLAYER_INFO.m_Other_Player = m.m_Player_Index;
  m_Profile.Init_Profile({.owner = this,
                          .screen = {m_Win_Width, m_Win_Height},
                          .sx = m_Sx,
                          .sy = m_Sy,
                          .mode = Scene_Profile::MODE_OX_ROOM,
                          .post_id = 0,
                          .player_index = m.m_Player_Index,
                          .gender = m.m_Gender,
                          .age = m.m_Age,
                          .area1 = m.m_Area1,
                          .area2 = m.m_Area2,
                          .iq = m.m_Iq,
                          .grade = m.m_Grade,
                          .wins = m.m_Wins,
                          .nick = m_Profile_Nick,
                          .feel = m.m_Feel,
                          .status = std::string(m.m_Status.view()),
                          .items = m.m_Wear,
                          .levels = m.m_Levels});
  Touch_Able(false);
}

void Scene_Room_OX::Packet_Post_Write(const Msg_SC_Post_Write& m) {
  CHK_Touch_Able(true);
  Player_Info& pl = g_PLAYER_INFO;
  if (m.m_Kind == WIRE_POST_KIND_MESSAGE) {
    if (m.m_Result == 0) {
      pl.s_Heart = m.m_Hearts;
      pl.m_Heart_Gift_Time = m.m_Gift_Seconds;
      pl.m_Heart_Time = m.m_Heart_Seconds;
      g_Log("g_PLAYER_INFO.s_Heart : %d", pl.s_Heart);
      Push_Send(m_Profile_Index);
      Show_Box(Text_Id::Message_Sent_To, m_Profile_Nick);
    } else {
      Show_Box(Text_Id::Not_Enough_Heart_For_Message);
    }
  } else if (m.m_Kind == WIRE_POST_KIND_HEART_GIFT) {
    Push_Send_Heart(m_Profile_Index);
    pl.m_Heart_Gift_Time = m.m_Gift_Seconds;
    Show_Box(Text_Id::Heart_Sent_To, m_Profile_Nick);
  }
}

// ---- back key and quit ----

void Scene_Room_OX::keyBackClicked() {
  if (m_pChat_Layer->isVisible()) {
    Close_Chat_Input();
    CHK_Touch_Able(true);
    return;
  }
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  if (!Is_Invite_Open()) {
    CHK_Touch_Able(false);
    g_Send_Main_Message(Msg_CS_Room_Out{});
  } else {
    Callback_Menu_Invite_Close();
  }
}

void Scene_Room_OX::Callback_Menu_Quit() {
  Play_Click_Sound();
  g_Get_Host().quiz_end();
  CHK_Touch_Able(false);
  Close_Chat_Input();
  g_PLAYER_INFO.m_Picture_Cancel = 1;
  g_Send_Main_Message(Msg_CS_Room_Out{});
}
