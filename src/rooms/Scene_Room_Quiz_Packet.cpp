// Scene_Room_Quiz: the messages of the room (after the base's error and
// common handling): entering and leaving, answers chosen, the game's states
// with the result popup, chat; the profile replies go to Profile_Replies.
//
// Seats and choices come from the server: a seat outside 0-3 or a choice
// outside 1-4 is ignored with a log line, and a cut message is dropped by
// its reader.
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Screen_Globals.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "lobby/Push_Web.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Quiz_Codecs.h"
#include "rooms/Scene_Room_Quiz.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Label_Ex.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Util_Ani_Gage.h"

namespace {

// The stops overshoot and settle: on a screen 800 high the box goes to 200, dips to 184 and comes
// to rest at 192. The last value is the low spot the header's kSeatFeetY is placed above.
constexpr float kQuizBoxDownY[3] = {0.25f, 0.23f, 0.24f};  // of H: the question's drop, 0.1 s each
constexpr float kQuizBoxUpY = 0.55f;                       // of H
constexpr engine::Color3B kQuizBoxWhite{255, 255, 255};

}  // namespace

// True means the message is used up, also when it was cut or ignored. Types without a case go to
// Packet_Single first, so a derived room can take its own messages before the profile replies see
// them.
bool Scene_Room_Quiz::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_COUPLE_IN_MY: Packet_Couple_In_My(p); return true;
    case PT_SC_COUPLE_IN_OTHER: Packet_Couple_In_Other(p); return true;
    case PT_SC_COUPLE_OUT: Packet_Couple_Out(p); return true;

    case PT_SC_COUPLE_SELECT: {
      Msg_SC_Couple_Select m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      // Touch comes back before the range checks, so a choice ignored below does not leave the
      // screen locked.
      CHK_Touch_Able(true);
      if (!Seat_In_Range(m.m_Seat, "PT_SC_COUPLE_SELECT")) return true;
      if (m.m_Choice < 1 || m.m_Choice > kAnswers) {
        g_Log_Limited("[QUIZ] PT_SC_COUPLE_SELECT: seat %d choice %d outside 1..%d, ignored", m.m_Seat,
                      static_cast<int>(m.m_Choice), kAnswers);
        return true;
      }
      // Kept by seat until State_Answer compares it with the correct answer and clears it. Both
      // numbers count from 1.
      Seat(m.m_Seat).m_Choice = m.m_Choice;
      return true;
    }

    case PT_SC_COUPLE_QUIZ: {
      Msg_SC_Couple_Quiz m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Couple_Quiz(m);
      return true;
    }

    case PT_SC_COUPLE_CHAT: {
      Msg_SC_Couple_Chat m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      // An empty seat has no player to speak for, so its line is dropped. Feelings arrive here
      // too, as chat text.
      if (Seat_In_Range(m.m_Seat, "PT_SC_COUPLE_CHAT") && Seat(m.m_Seat).Is_Occupied()) {
        const std::string text(m.m_Text.view());
        Player_CHAT(m.m_Seat, text);
        Quiz_Seat& s = Seat(m.m_Seat);
        Room_Chat_Input::Show_Received(m_Chat_Window, s.m_Avatar, s.m_Name, text);
      }
      // Undoes the lock TextField_Ex_Input sets before it sends a line. It runs for an ignored
      // seat as well, otherwise the player would stay locked out.
      CHK_Touch_Able(true);
      return true;
    }

    default:
      if (Packet_Single(p, type)) return true;
      return m_Profile_Replies.Handle(p, type);
  }
}

// ---- entering and leaving ----

template <class Entry>
void Scene_Room_Quiz::Enter_Player(const Entry& e, bool host, const char* log_format) {
  // The check must come before kSeatX is indexed, since the seat number is the server's.
  if (!Seat_In_Range(e.m_Seat, "PT_SC_COUPLE_IN")) return;
  const float x = kSeatX[static_cast<size_t>(e.m_Seat)] * m_Win_Width, y = kSeatFeetY * m_Win_Height;
  // The two calls pass different arguments, so log_format has to fit the room kind: two %d and two
  // %f for the single room, one %d and two %f for the team room.
  if (Is_Single()) {
    g_Log(log_format, e.m_Player_Index, e.m_Seat, static_cast<double>(x), static_cast<double>(y));
  } else {
    g_Log(log_format, e.m_Seat, static_cast<double>(x), static_cast<double>(y));
  }
  Player_Set(e.m_Player_Index, e.m_Seat, host, e.m_Name.c_str(), e.m_Level, e.m_Gender, e.m_Wear, e.m_Wear_Level);
}

// The template's body is in this source file, so both entry kinds are instantiated here for
// callers in other source files to link against.
template void Scene_Room_Quiz::Enter_Player(const Wire_Couple_Player<Couple_Room::Team>&, bool, const char*);
template void Scene_Room_Quiz::Enter_Player(const Wire_Couple_Player<Couple_Room::Single>&, bool, const char*);

// Seats the own player. The message gives only the index and the seat; name, level, gender and
// worn items come from g_PLAYER_INFO. The index is kept even if the seat is refused, while
// m_My_Seat then keeps its old value.
void Scene_Room_Quiz::Entered_Own(int player_index, int seat, bool host) {
  m_My_Player_Index = player_index;
  if (!Seat_In_Range(seat, "PT_SC_COUPLE_IN_MY")) return;
  m_My_Seat = seat;
  const float x = kSeatX[static_cast<size_t>(seat)] * m_Win_Width, y = kSeatFeetY * m_Win_Height;
  if (Is_Single()) {
    g_Log("PT_SC_COUPLE_IN_MY [자신] %d : %d [%f, %f]", player_index, seat, static_cast<double>(x),
          static_cast<double>(y));
  } else {
    g_Log("PT_SC_COUPLE_IN_MY [자신] : %d [%f, %f]", seat, static_cast<double>(x), static_cast<double>(y));
  }
  const Player_Info& pl = g_PLAYER_INFO;
  Player_Set(player_index, seat, host, pl.m_Nick, pl.m_Level, pl.m_Gender, pl.m_Wear_Item, pl.m_Buy_Level);
}

// Seats the own player, then those listed in the message, and only then gives touch back. The team
// room has no host, so the host flag is false throughout.
void Scene_Room_Quiz::Packet_Couple_In_My(PN_Packet& p) {
  // Read whatever the result byte says.
  Msg_SC_Couple_In_My<Couple_Room::Team> m;
  if (!g_Read_Main_Message(*this, p, m)) return;
  Entered_Own(m.m_Player_Index, m.m_Seat, false);
  for (const auto& e : m.m_Players) Enter_Player(e, false, "PT_SC_COUPLE_IN_OTHER : %d [%f, %f]");
  CHK_Touch_Able(true);
}

void Scene_Room_Quiz::Packet_Couple_In_Other(PN_Packet& p) {
  Msg_SC_Couple_In_Other<Couple_Room::Team> m;
  if (g_Read_Main_Message(*this, p, m)) Enter_Player(m.m_Player, false, "PT_SC_COUPLE_IN_OTHER : %d [%f, %f]");
}

// Another player's leaving only clears the seat. The own seat's leaving is what ends this scene:
// quitting, closing the result and a called-off game just send Msg_CS_Couple_Out and wait for this
// reply.
void Scene_Room_Quiz::Packet_Couple_Out(PN_Packet& p) {
  Msg_SC_Couple_Out m;
  if (!g_Read_Main_Message(*this, p, m)) return;
  if (Is_Single()) g_Log("PT_SC_COUPLE_OUT %d", m.m_Seat);
  if (!Seat_In_Range(m.m_Seat, "PT_SC_COUPLE_OUT")) return;
  Player_Reset(m.m_Seat);
  if (m.m_Seat != m_My_Seat) return;
  CHK_Touch_Able(true);
  // The heart values come only with some replies; without them the stored ones stay as they are.
  if (m.m_Own_Tail) {
    Player_Info& pl = g_PLAYER_INFO;
    pl.s_Heart = m.m_Hearts;
    pl.m_Heart_Gift_Time = m.m_Heart_Gift_Time;
    pl.m_Heart_Time = m.m_Heart_Time;
  }
  // The target is the lobby unless Result_Alarm_Box chose the shop before asking to leave.
  if (m_Exit_Target == EXIT_LOBBY) {
    g_Replace_Scene(Scene_Kind::Main);
  } else if (m_Exit_Target == EXIT_SHOP) {
    g_Replace_Scene(Scene_Kind::Shop);
  }
}

// ---- the game's states ----

void Scene_Room_Quiz::Packet_Couple_Quiz(const Msg_SC_Couple_Quiz& m) {
  // Stored before the switch, so an unknown state is remembered too but changes nothing else.
  m_State = m.m_State;
  switch (m.m_State) {
    case WIRE_COUPLE_WAITING: State_Waiting(); break;
    case WIRE_COUPLE_STARTING: State_Starting(); break;
    case WIRE_COUPLE_QUESTION:
      // Set before the call, because State_Question fills the gauge from the timer and
      // State_Answer works out its delay from it.
      m_Phase_Timer = m.m_Seconds;
      State_Question(m);
      break;
    case WIRE_COUPLE_ANSWER:
      m_Phase_Timer = m.m_Seconds;
      State_Answer(m);
      break;
    case WIRE_COUPLE_END: State_End(m); break;
    default: break;
  }
}

// MC_In starts the host character's chain: MC_In_End follows the entrance, then MC_Speech_End
// calls itself again after each text.
void Scene_Room_Quiz::State_Waiting() {
  MC_In();
  m_pLabel_Title->setString("");
  m_pQuestion_Typer->Set_String_ANI("");
  m_pLabel_Question->setString("");
  for (engine::Node* n :
       {static_cast<engine::Node*>(m_pLabel_Waiting), static_cast<engine::Node*>(m_pLabel_Waiting_Message),
        static_cast<engine::Node*>(m_pLabel_Hint_Item), static_cast<engine::Node*>(m_pLabel_Hint_Home)})
    n->setVisible(true);
  // Music already playing is left alone rather than restarted. MC_Ready stops it when a game
  // starts, so a return to waiting brings it back.
  if (!engine::Audio::instance().isBackgroundMusicPlaying()) g_Resource.Play_Music(kMusic, true);
  for (int i = 0; i < m_Score_Count; ++i) m_pLabel_Score[static_cast<size_t>(i)]->setString("0");
}

void Scene_Room_Quiz::State_Starting() {
  m_pLabel_Title->setString("");
  m_pQuestion_Typer->Set_String_ANI("");
  m_pLabel_Question->setString("");
  MC_Ready();
}

// Callers stop the box's running actions first, or two moves would pull at it together. A delay of
// zero or less adds no waiting step, and the move starts at once.
void Scene_Room_Quiz::Question_Box_To(float y, float seconds, float delay) {
  const float x = 0.5f * m_Win_Width;
  std::vector<engine::Action> steps;
  if (delay > 0.f) steps.push_back(engine::DelayTime(delay));
  steps.push_back(engine::MoveTo(seconds, {x, y * m_Win_Height}));
  m_pQuestion_Box->runAction(engine::Sequence(std::move(steps)));
}

void Scene_Room_Quiz::State_Question(const Msg_SC_Couple_Quiz& m) {
  MC_Out();
  // The answer menu is open during the question only; State_Answer and State_End disable it again.
  m_pMenu_Answer->setEnabled(true);
  // The delayed rise from State_Answer may still be pending and would fight the drop. Stopping an
  // action halfway can leave a tint, hence the reset to white.
  m_pQuestion_Box->stopAllActions();
  m_pQuestion_Box->setColor(kQuizBoxWhite);
  const float x = 0.5f * m_Win_Width;
  m_pQuestion_Box->runAction(engine::Sequence({engine::MoveTo(0.1f, {x, kQuizBoxDownY[0] * m_Win_Height}),
                                               engine::MoveTo(0.1f, {x, kQuizBoxDownY[1] * m_Win_Height}),
                                               engine::MoveTo(0.1f, {x, kQuizBoxDownY[2] * m_Win_Height})}));
  g_Resource.Play_Sound("Sound_Quiz_Appear.wav");
  // Total and current value are both the whole phase, so the gauge starts full.
  m_pGage_Time->setRate_Total(m_Phase_Timer);
  m_pGage_Time->setRate(m_Phase_Timer);
  m_pGage_Time->setVisible(true);
  m_pGage_Frame->setVisible(true);
  m_Last_Second = static_cast<int>(m_Phase_Timer);
  m_Blink_Started = false;
  m_Category = m.m_Category;
  m_Kept_Byte = m.m_Kept_Byte;
  // Shown from 1, matching the choices 1 to 4 that Callback_Menu_0 to Callback_Menu_3 pass on.
  for (int i = 0; i < kAnswers; ++i)
    m_pLabel_Answer[static_cast<size_t>(i)]->setString(
        g_Fill_Text("%d. %s", {i + 1, std::string(m.m_Answers[i].view())}));
  m_Question_Shown = 1;
  // The category texts must have consecutive ids: category 3 gives Category_First + 3, while 7 or
  // more gives No_Category.
  const int category_text = m.m_Category <= 6 ? Text_Id::Category_First + m.m_Category : Text_Id::No_Category;
  // The question number counts from 0 on the wire, so 0 is shown as 1.
  m_pLabel_Title->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Quiz_Question_Title),
                                        {std::string(g_TEXT.Get_Text(category_text)), m.m_Number + 1}));
  for (engine::Node* n :
       {static_cast<engine::Node*>(m_pLabel_Waiting), static_cast<engine::Node*>(m_pLabel_Waiting_Message),
        static_cast<engine::Node*>(m_pLabel_Hint_Item), static_cast<engine::Node*>(m_pLabel_Hint_Home)})
    n->setVisible(false);
  m_pQuestion_Typer->Set_String_ANI(m.m_Question.view());
  m_pQuestion_Typer->Set_Run();
  // Makes all four buttons usable again and takes down the mark State_Answer set for the previous
  // question.
  for (int i = 0; i < kAnswers; ++i) {
    engine::MenuItemSprite* b = m_pAnswer[static_cast<size_t>(i)];
    b->setVisible(true);
    b->setEnabled(true);
    m_pCorrect_Mark[static_cast<size_t>(i)]->setVisible(false);
  }
  Show_Answer_Cells(0);
  // Clears the happy or sad faces left from the last answer; the feeling button follows for the
  // own player.
  for (auto& s : m_Seat) {
    if (s->Is_Occupied()) s->m_Avatar.Set_Feel(AVATAR_FEEL_NORMAL, true);
  }
  Set_Feel_Icon(AVATAR_FEEL_NORMAL);
}

void Scene_Room_Quiz::State_Answer(const Msg_SC_Couple_Quiz& m) {
  m_pMenu_Answer->setEnabled(false);
  m_pQuestion_Box->stopAllActions();
  m_pQuestion_Box->setColor(kQuizBoxWhite);
  // The rise ends 0.2 s before the phase does: with 5 s it waits 4.5 s and moves for 0.3 s. A
  // phase of half a second or less gives no delay.
  Question_Box_To(kQuizBoxUpY, 0.3f, m_Phase_Timer - 0.5f);
  m_pGage_Time->setVisible(false);
  m_pGage_Frame->setVisible(false);
  Show_Scores(m.m_Scores);
  const unsigned char answer = m.m_Answer;
  // An answer outside 1 to 4 sets no mark and counts as wrong for everybody, so every seated
  // player looks sad.
  const bool known = answer >= 1 && answer <= kAnswers;
  if (!known) g_Log_Limited("[QUIZ] PT_SC_COUPLE_QUIZ: answer %d outside 1..%d, no mark", answer, kAnswers);
  if (known) m_pCorrect_Mark[static_cast<size_t>(answer - 1)]->setVisible(true);
  const bool seated = m_My_Seat >= 0 && m_My_Seat < kSeats;
  // Must be read before the loop below, which resets the choices.
  const bool right = seated && known && Seat(m_My_Seat).m_Choice == answer;
  g_Resource.Play_Sound(right ? "Sound_Quiz_Correct.wav" : "Sound_Quiz_Wrong.wav");
  for (int i = 0; i < kSeats; ++i) {
    Quiz_Seat& s = Seat(i);
    if (!s.Is_Occupied()) continue;
    const unsigned char feel = known && s.m_Choice == answer ? AVATAR_FEEL_HAPPY : AVATAR_FEEL_SAD;
    s.m_Avatar.Set_Feel(feel, true);
    if (i == m_My_Seat) Set_Feel_Icon(feel);
    // Cleared so that an old choice cannot count for the next question.
    s.m_Choice = kNoChoice;
  }
  m_Blink_Started = false;
}

// Team scores by side: seats 0 and 1 on the first label, 2 and 3 on the second, so 30, 20, 10, 5
// shows 50 and 15. The sum is made in long long, as two int32_t values could overflow. The array
// must hold four scores.
void Scene_Room_Quiz::Show_Scores(const int32_t* scores) {
  m_pLabel_Score[0]->setString(std::to_string(static_cast<long long>(scores[0]) + scores[1]));
  m_pLabel_Score[1]->setString(std::to_string(static_cast<long long>(scores[2]) + scores[3]));
}

void Scene_Room_Quiz::State_End(const Msg_SC_Couple_Quiz& m) {
  m_pMenu_Answer->setEnabled(false);
  m_pQuestion_Box->stopAllActions();
  m_pQuestion_Box->setColor(kQuizBoxWhite);
  Question_Box_To(kQuizBoxUpY, 0.3f, 0.f);
  m_pGage_Time->setVisible(false);
  m_pGage_Frame->setVisible(false);
  // A called-off game has no result to show, so the room asks to leave at once, with touch locked
  // until Packet_Couple_Out changes the scene.
  if (m.m_Reason == WIRE_COUPLE_END_CALLED_OFF) {
    CHK_Touch_Able(false);
    m_Chat.Close();
    g_Quiz_Out = 1;
    g_Send_Main_Message(Msg_CS_Couple_Out{});
    return;
  }
  Show_Result(m);
}

void Scene_Room_Quiz::Show_Result(const Msg_SC_Couple_Quiz& m) {
  m_pResult_Popup->setVisible(true);
  Player_Info& pl = g_PLAYER_INFO;
  // m_Money is the new total and replaces the stored one; m_Gold is the amount shown as earned.
  pl.m_Money = m.m_Money;
  // The three grades go to slots 1 to 3; slot 0 is not touched.
  for (int i = 0; i < 3; ++i) pl.m_Grade[i + 1] = m.m_Grade[i];
  // Seat 3, for example, gives 2, so seats 2 and 3 cheer.
  const int first = m_My_Seat <= 1 ? 0 : 2;  // the own side's two seats
  for (int i = first; i < first + 2; ++i) {
    if (Seat(i).Is_Occupied()) Seat(i).m_Avatar.Set_Feel(AVATAR_FEEL_HAPPY, true);
  }
  m_pLabel_Gold->setString(g_Fill_Text("%d", {m.m_Gold}));
  m_Money_Bag_Tier = Money_Bag_Tier(m.m_Gold);
  // The sheet has four bags to a row: tier 6 gives 2 and 1.
  m_pMoney_Bag->setTextureRect(art::kOx_Money_Bag.Cell(m_Money_Bag_Tier % 4, m_Money_Bag_Tier / 4));
  g_Resource.Play_Sound("MG_UI_Finish.wav");
  m_pLabel_Result_Money->setString(std::to_string(pl.m_Money));
  // Guards against division by zero and drops the fraction: 50 of 150 shows 33%.
  const int percent = pl.m_Exp_Max > 0 ? static_cast<int>(static_cast<double>(pl.m_Exp) / pl.m_Exp_Max * 100.0) : 0;
  m_pLabel_Result_Exp->setString(std::to_string(percent) + "%");
  m_pGage_Exp->setRate_Total(static_cast<float>(pl.m_Exp_Max));
  m_pGage_Exp->setRate(static_cast<float>(pl.m_Exp));
  Push_Send_Iq(m_My_Player_Index, Push_Iq_Room::Quiz);
}

// Hides the popup and asks to leave; the scene itself stays until the server's reply reaches
// Packet_Couple_Out.
void Scene_Room_Quiz::Callback_Result_Close() {
  Play_Click_Sound();
  m_pResult_Popup->setVisible(false);
  CHK_Touch_Able(false);
  m_Chat.Close();
  g_Quiz_Out = 1;
  g_Send_Main_Message(Msg_CS_Couple_Out{});
}

void Scene_Room_Quiz::Result_Alarm_Box(int type, int result) {
  if (type != ALARM_TYPE_NO_JEWEL) {
    Scene_Base::Result_Alarm_Box(type, result);
    return;
  }
  if (result == ALARM_RESULT_YES) {
    g_Log("Result_Alarm_Box - ALARM_TYPE_NO_JEWEL - ALARM_RESULT_YES");
    g_Shop_Tab_Index = 0;
    // Set before the request goes out, so that Packet_Couple_Out finds the shop as its target.
    m_Exit_Target = EXIT_SHOP;
    CHK_Touch_Able(false);
    g_Send_Main_Message(Msg_CS_Couple_Out{});
  } else {
    g_Log("Result_Alarm_Box - ALARM_TYPE_NO_JEWEL - ALARM_RESULT_NO");
  }
}
