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

Sheet_Cell Scene_Room_OX::Feel_Sheet_Cell(int feel) { return Room_Chat_Input::Feel_Sheet_Cell(feel); }

// ---- building ----

void Scene_Room_OX::Build_Chat() {
  // The two scale factors and the half-width position keep the chat window centred on any screen
  // size; the second offset, 0, puts it at the bottom edge.
  m_Chat_Window.Init_Util_Chat_Window(this, kZ_Chat_Window, m_Sx, m_Sy, 480.f, 26.f, 0);
  m_Chat_Window.Set_Position(0.5f * m_Win_Width, 0.f);
  m_Chat.Build_Input(*this, kZ_Chat_Input);
  // The layer and field pointers are copies of what m_Chat made, so they must be read after
  // Build_Input. keyBackClicked uses m_pChat_Layer without a null check and relies on this having
  // run.
  m_pChat_Layer = m_Chat.Layer();
  m_pChat_Field = m_Chat.Field();
}

void Scene_Room_OX::Build_Feel() {
  m_Chat.Build_Feel_Menu(*this, 950, [this](engine::MenuItem* sender) { Callback_Menu_Feel_Icon(sender); });
  m_pMenu_Feel = m_Chat.Feel_Menu();
}

// ---- chat ----

void Scene_Room_OX::Callback_Menu_CHAT() {
  Play_Click_Sound();
  m_Chat.Open();
}

void Scene_Room_OX::TextField_Ex_Input() {
  // Touch is switched off before the line is read, and each way out settles it: an empty line or a
  // failed send turns it on again here, while a line that was sent leaves it off until PT_SC_CHAT
  // arrives.
  CHK_Touch_Able(false);
  const std::string line = m_Chat.Take_Line();
  if (line.empty()) {
    CHK_Touch_Able(true);
    return;
  }
  Msg_CS_Chat m;
  m.m_Text = line;
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
  Play_Click_Sound();
}

void Scene_Room_OX::Close_Chat_Input() { m_Chat.Close(); }

// The bubble runs through three steps chained by callbacks: Pop_Bubble shows the text,
// Callback_Player_CHAT_End shrinks the bubble, and Callback_Player_CHAT_End_End hides it. Each
// step carries the seat number instead of a pointer and checks it again before indexing m_Seat.
void Scene_Room_OX::Player_CHAT(int seat, const std::string& text) {
  if (!Seat_In_Range(seat, "Player_CHAT")) return;
  Room_Chat_Input::Pop_Bubble(m_Seat[static_cast<size_t>(seat)]->m_Speak_Box, text,
                              [this, seat] { Callback_Player_CHAT_End(seat); });
}

void Scene_Room_OX::Callback_Player_CHAT_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End")) return;
  Room_Chat_Input::Shrink_Bubble(m_Seat[static_cast<size_t>(seat)]->m_Speak_Box,
                                 [this, seat] { Callback_Player_CHAT_End_End(seat); });
}

void Scene_Room_OX::Callback_Player_CHAT_End_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End_End")) return;
  m_Seat[static_cast<size_t>(seat)]->m_Speak_Box.Set_Visible(false);
}

// ---- feelings ----

void Scene_Room_OX::Callback_Menu_Feel() {
  Play_Click_Sound();
  m_Chat.Toggle_Feel_Menu();
}

void Scene_Room_OX::Callback_Menu_Feel_Icon(engine::MenuItem* sender) {
  Play_Click_Sound();
  const char* token = Room_Chat_Input::Token_Of(sender);
  // An item without a token stops here, so neither the button's picture nor the open menu changes
  // and nothing is sent.
  if (token == nullptr) return;
  // The item's tag is the feeling number. The own button changes at once, without waiting for the
  // server, while the other players learn of it from the token sent as chat text.
  Set_Feel_Icon(sender->tag());
  m_Chat.Hide_Feel_Menu();
  Msg_CS_Chat m;
  m.m_Text = token;
  g_Send_Main_Message(m);
}

void Scene_Room_OX::Set_Feel_Icon(int feel) { Room_Chat_Input::Set_Feel_Icon(m_pFeel_Button, feel); }

// ---- messages ----

bool Scene_Room_OX::Packet_Social(PN_Packet& p, unsigned short type) {
  // True means the packet type was dealt with here. A packet that cannot be read also gives true,
  // so it is not passed on to m_Profile_Replies, which sees only the types not listed.
  switch (type) {
    case PT_SC_CHAT: {
      Msg_SC_Chat m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      const std::string text(m.m_Text.view());
      if (Seat_In_Range(m.m_Seat, "PT_SC_CHAT")) {
        Player_CHAT(m.m_Seat, text);
        Room_Player& s = *m_Seat[static_cast<size_t>(m.m_Seat)];
        Room_Chat_Input::Show_Received(m_Chat_Window, s.m_Avatar, s.m_Name, text);
      }
      // This stands outside the seat check, so a chat packet with a bad seat number still ends the
      // touch block set by TextField_Ex_Input.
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

    default: return m_Profile_Replies.Handle(p, type);
  }
}

Profile_Replies::Style Scene_Room_OX::Profile_Reply_Style() {
  Profile_Replies::Style style;
  style.mode = Scene_Profile::MODE_OX_ROOM;
  style.couple_answer_timer = true;
  style.keep_friend_money = true;
  style.on_couple_sent = [this] { Set_Couple_Hearts(false); };
  // The money is read when the callback runs, not when the style is built, so the label shows the
  // value of that moment.
  style.on_money = [this] { m_pLabel_Money->setString(std::to_string(g_PLAYER_INFO.m_Money)); };
  return style;
}

// ---- back key and quit ----

void Scene_Room_OX::keyBackClicked() {
  // The open chat input comes before the touch check, so the back key can close it even while
  // touch is off. After that the key closes an open invite list, or else asks to leave the room.
  if (m_pChat_Layer->isVisible()) {
    Close_Chat_Input();
    CHK_Touch_Able(true);
    return;
  }
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  if (!Is_Invite_Open()) {
    // With touch off, a second press of the back key returns at the check above and does not send
    // a second leave request.
    CHK_Touch_Able(false);
    g_Send_Main_Message(Msg_CS_Room_Out{});
  } else {
    Callback_Menu_Invite_Close();
  }
}

void Scene_Room_OX::Callback_Menu_Quit() {
  Play_Click_Sound();
  // Unlike the back key, this way out also ends the host's quiz, closes the chat input and sets
  // m_Picture_Cancel before the leave request goes out.
  g_Get_Host().quiz_end();
  CHK_Touch_Able(false);
  Close_Chat_Input();
  g_PLAYER_INFO.m_Picture_Cancel = 1;
  g_Send_Main_Message(Msg_CS_Room_Out{});
}
