// Scene_Room_OX: the messages of the game (after the base's error and common
// handling and the profile panel, Scene_Base::Packet_Process): entering and
// leaving, moves, questions, answers with the result panel, stop and
// continue, level-ups, the host's change. The social replies go on in
// Scene_Room_OX_Social.cpp.
//
// Seats and positions come from the server: a seat outside the room's seat
// array or a position that is not finite is ignored with a log line.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Screen_Globals.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "host/Host.h"
#include "lobby/Push_Web.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Room_Codecs.h"
#include "rooms/Scene_Room_OX.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Label_Ex.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Util_Ani_Gage.h"

namespace {

constexpr int kLevelCashTree = 10;

// The grade badge of the result panel, cut from the grade picture Info picks.
struct Room_OX_Grade_Sprite : Grade_Sprite {
  // Holds the sprite without owning it. Packet_Answer makes the adapter on the stack around
  // m_pGrade and passes its address to Info.
  explicit Room_OX_Grade_Sprite(engine::Sprite* s) : sprite(s) {}
  void Set_Grade_Picture(int texture, int x, int y, int w, int h) override {
    engine::Texture* t = g_Resource.Get_Texture(texture);
    // If the texture cannot be had, the sprite keeps its present one and only the rectangle
    // changes.
    if (t != nullptr) sprite->setTexture(t);
    sprite->setTextureRect(
        engine::Rect{{static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)}});
  }
  engine::Sprite* sprite;
};

// Seconds a phase lasts: what the login reply gave, never negative or NaN.
float Phase_Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }

// base + range as the range label shows it, kept inside int.
int Saturated_Sum(int a, int b) {
  // Adding in long long first avoids signed overflow: 2147483647 + 1 is held exactly here and then
  // clamped back to 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Returns true for each type handled here, even when the message could not be read or was ignored,
// so it is not offered to another handler. Only types without a case go on to Packet_Social, whose
// answer is passed back.
bool Scene_Room_OX::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_ROOM_IN_MY: {
      Msg_SC_Room_In_My m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Room_In_My(m);
      return true;
    }

    case PT_SC_ROOM_IN_OTHER: {
      Msg_SC_Room_In_Other m;
      if (g_Read_Main_Message(*this, p, m)) Enter_Player(m.m_Player);
      return true;
    }

    case PT_SC_ROOM_OUT: Packet_Room_Out(p); return true;

    case PT_SC_OX_SELECT: {
      Msg_SC_OX_Select m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      if (!Seat_In_Range(m.m_Seat, "PT_SC_OX_SELECT")) return true;
      if (!std::isfinite(m.m_X) || !std::isfinite(m.m_Y)) {
        g_Log_Limited("[OX] PT_SC_OX_SELECT: seat %d position not finite, ignored", m.m_Seat);
        // The move is dropped, but touch is still unlocked for the own seat, as it is after a
        // valid move; without this the player could stay locked out.
        if (m.m_Seat == m_My_Seat) CHK_Touch_Able(true);
        return true;
      }
      Player_Select(m.m_Seat, m.m_Side, m.m_X, m.m_Y);
      if (m.m_Seat == m_My_Seat) {
        // Only the own move makes the view pan, towards the x the server confirmed. The moves of
        // others leave the view alone.
        m_Auto_Pan = true;
        m_Auto_Pan_Target = m.m_X;
        CHK_Touch_Able(true);
      }
      return true;
    }

    case PT_SC_QUIZ: {
      Msg_SC_Quiz m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      // Stored before the handlers run. Player_Admin reads it later to decide whether the host
      // character or the greeting may appear.
      m_Phase = m.m_Kind;
      if (m.m_Kind == WIRE_QUIZ_QUESTION) {
        Packet_Question(m);
      } else if (m.m_Kind == WIRE_QUIZ_ANSWER) {
        Packet_Answer(m);
      }
      return true;
    }

    case PT_SC_GRADE_STOP: {
      Msg_SC_Grade_Stop m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      g_PLAYER_INFO.m_Grade[0] = m.m_Grade_Step;
      // The new amount is stored at once, but the label keeps the old one until
      // Callback_Money_Fly_End, so the number changes when the bag arrives.
      g_PLAYER_INFO.m_Money = m.m_Money;
      m_pMoney_Bag[0]->setVisible(false);
      m_pMoney_Bag[1]->setVisible(false);
      m_pMoney_Fly->stopAllActions();
      // Tiers are laid out four to a row: tier 6 is column 2, row 1. The tier is the one
      // Packet_Answer worked out from the last right answer.
      m_pMoney_Fly->setTextureRect(art::kOx_Money_Bag.Cell(m_Money_Bag_Tier % 4, m_Money_Bag_Tier / 4));
      m_pMoney_Fly->setPosition(0.31f * m_Win_Width, 0.88f * m_Win_Height);
      m_pMoney_Fly->setVisible(true);
      m_pMoney_Fly->runAction(
          engine::Sequence({engine::EaseIn(engine::MoveTo(0.5f, {0.625f * m_Win_Width, 0.973f * m_Win_Height}), 2.f),
                            engine::DelayTime(0.1f), engine::CallFunc([this] { Callback_Money_Fly_End(); })}));
      return true;
    }

    case PT_SC_GRADE_CONTINUE: {
      Msg_SC_Grade_Continue m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      // Callback_Menu_Grade_Continue compares this count with the price next time, so the server's
      // figure replaces the local one here.
      g_PLAYER_INFO.m_Jewel = m.m_Jewels;
      g_Get_Host().regame_end();
      return true;
    }

    case PT_SC_LEVEL_UP: {
      Msg_SC_Level_Up m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      if (!Seat_In_Range(m.m_Seat, "PT_SC_LEVEL_UP")) return true;
      Player_LvUp(m.m_Seat);
      Push_Send_Iq(g_PLAYER_INFO.m_Player_Index, Push_Iq_Room::OX);
      if (m.m_Seat == m_My_Seat) {
        const Player_Info& pl = g_PLAYER_INFO;
        Host& host = g_Get_Host();
        host.trackEvent("PLAYER_INFO", "lvup", pl.m_Nick, pl.m_Level);
        // The test is for equality, so the step is taken only for an own level-up that arrives
        // while the stored level is exactly 10, not for any level above it. The level is read from
        // g_PLAYER_INFO, not from this message.
        if (pl.m_Level == kLevelCashTree) {
          host.trackEvent("PLAYER_INFO", "cashTree", pl.m_Nick, 1.0);
          host.cashTree();
        }
      }
      return true;
    }

    case PT_SC_ROOM_ADMIN: {
      Msg_SC_Room_Admin m;
      // No range check is needed here, because Player_Admin checks the seat itself.
      if (g_Read_Main_Message(*this, p, m)) Player_Admin(m.m_Seat, true);
      return true;
    }

    default: return Packet_Social(p, type);
  }
}

// ---- entering and leaving ----

void Scene_Room_OX::Packet_Room_In_My(const Msg_SC_Room_In_My& m) {
  if (m.m_Result == 2) {
    Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
    return;
  }
  // Only result 0 goes on. Result 2 has shown its alarm above, and other values change nothing.
  if (m.m_Result != 0) return;
  // The selected room counts from zero, and the title shows it from one: index 0 reads as room 1.
  m_pLabel_Title->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Room_Row_Title), {g_Info.m_Selected_Room + 1}));
  m_Room_Number = m.m_Room;
  if (Seat_In_Range(m.m_Seat, "PT_SC_ROOM_IN_MY")) {
    // Has to be set before Player_Admin, which compares the seat with m_My_Seat to choose between
    // the host character and the greeting. Set later, neither would appear on entering.
    m_My_Seat = m.m_Seat;
    const Player_Info& pl = g_PLAYER_INFO;
    Player_Admin(m.m_Seat, m.m_Host != 0);
    Player_Set(m.m_Player_Index, m.m_Seat, m.m_Host != 0, pl.m_Nick, pl.m_Exp, m.m_X, m.m_Y, pl.m_Gender,
               pl.m_Wear_Item);
  }
  for (const Wire_Room_Player& e : m.m_Players) Enter_Player(e);
  CHK_Touch_Able(true);
}

// Serves both the list received on entering and players who come in later. A bad entry is dropped
// by itself, and the caller goes on with the next.
void Scene_Room_OX::Enter_Player(const Wire_Room_Player& e) {
  if (!Seat_In_Range(e.m_Seat, "room entry")) return;
  if (!std::isfinite(e.m_X) || !std::isfinite(e.m_Y)) {
    g_Log_Limited("[OX] room entry: seat %d position not finite, ignored", e.m_Seat);
    return;
  }
  Player_Admin(e.m_Seat, e.m_Host != 0);
  Player_Set(e.m_Player_Index, e.m_Seat, e.m_Host != 0, e.m_Name.c_str(), e.m_Value, e.m_X, e.m_Y, e.m_Gender,
             e.m_Wear);
}

void Scene_Room_OX::Packet_Room_Out(PN_Packet& p) {
  Msg_SC_Room_Out m;
  if (!g_Read_Main_Message(*this, p, m)) return;
  if (!Seat_In_Range(m.m_Seat, "PT_SC_ROOM_OUT")) return;
  Player_Reset(m.m_Seat);
  // For anyone else, clearing the seat is all there is to do. The rest applies to the own
  // departure, which also changes scene.
  if (m.m_Seat != m_My_Seat) return;
  CHK_Touch_Able(true);
  // Hearts and their times are copied only if the message carried that part; otherwise the stored
  // values stay.
  if (m.m_Own_Tail) {
    Player_Info& pl = g_PLAYER_INFO;
    pl.s_Heart = m.m_Hearts;
    pl.m_Heart_Gift_Time = m.m_Heart_Gift_Time;
    pl.m_Heart_Time = m.m_Heart_Time;
  }
  // The target must be set before the leave request is sent, as Result_Alarm_Box does with
  // EXIT_SHOP. With any other target the scene is not replaced.
  if (m_Exit_Target == EXIT_LOBBY) {
    g_Replace_Scene(Scene_Kind::Main);
  } else if (m_Exit_Target == EXIT_SHOP) {
    g_Replace_Scene(Scene_Kind::Shop);
  }
}

// The host mark is updated for whichever seat is named, but the character or greeting shows only
// for the own seat and only while waiting, so a change of host during a quiz does not bring them
// up.
void Scene_Room_OX::Player_Admin(int seat, bool host) {
  if (!Seat_In_Range(seat, "Player_Admin")) return;
  Room_Player& s = *m_Seat[static_cast<size_t>(seat)];
  s.m_Avatar.Effect_Admin(host);
  s.m_Host = host;
  if (m_Phase != PHASE_WAITING || seat != m_My_Seat) return;
  if (host) {
    MC_In();
  } else {
    Greeting();
  }
}

// ---- questions ----

void Scene_Room_OX::Packet_Question(const Msg_SC_Quiz& m) {
  // 1. the host character leaves, the result panel closes
  MC_Out();
  m_pResult_Panel->setVisible(false);
  m_pMoney_Bag[1]->setVisible(false);
  m_pAnswer_Marker->setVisible(false);
  // 2. the question time
  m_Phase_Timer = Phase_Seconds(g_Info.m_OX_Question_Time);
  m_pGage_Question->setRate_Total(m_Phase_Timer);
  m_pGage_Question->setRate(m_Phase_Timer);
  m_pGage_Question->setVisible(true);
  m_pGage_Answer->setVisible(false);
  m_pGage_Frame->setVisible(true);
  // The cast drops the fraction: 7.5 seconds gives 7.
  m_Last_Second = static_cast<int>(m_Phase_Timer);
  // 3. the category
  m_Category = m.m_Category;
  // Kept for the answer phase: Packet_Answer judges sides by this value and does not take one from
  // its own message.
  m_Answer = m.m_Answer;
  engine::Vec2 cell{};
  // For an unknown category only the label changes, and the icon keeps its last cell. The text ids
  // of the categories have to be consecutive, since the number is added to Category_First.
  if (Category_Cell(m.m_Category, cell)) {
    m_pCategory_Icon->setTextureRect(engine::Rect{cell, art::kOx_Category.cell});
    m_pLabel_Category->setString(g_TEXT.Get_Text(Text_Id::Category_First + m.m_Category));
  } else {
    m_pLabel_Category->setString(g_TEXT.Get_Text(Text_Id::No_Category));
  }
  // 4. the text, typed once the box is in
  m_Question_Shown = true;
  m_Blink_Started = false;
  // The box may still be rising from the previous answer. Unless that sequence is stopped, its
  // last callback would hide the box and open the result panel over the new question.
  m_pQuestion_Box->stopAllActions();
  m_pQuestion_Box->setColor({255, 255, 255});
  m_pQuestion_Typer->Set_String_ANI(m.m_Question.view());
  // 5. the box drops in
  const float x = 0.5f * m_Win_Width;
  m_pQuestion_Box->setPosition(x, m_Win_Height + kQuestionRise * m_Sy);
  m_pQuestion_Box->setVisible(true);
  // The box waits 0.5 s, drops below its place and settles: 0.83, 0.85, 0.84, then 0.845 of the
  // height. The sound plays at 0.6 s, and typing of the text set above starts at 0.8 s, when the
  // box is at rest.
  m_pQuestion_Box->runAction(engine::Sequence(
      {engine::DelayTime(0.5f), engine::MoveTo(0.1f, {x, 0.83f * m_Win_Height}),
       engine::CallFunc([this] { Callback_Question_Appear(); }), engine::MoveTo(0.1f, {x, 0.85f * m_Win_Height}),
       engine::MoveTo(0.05f, {x, 0.84f * m_Win_Height}), engine::MoveTo(0.05f, {x, 0.845f * m_Win_Height}),
       engine::CallFunc([this] { Callback_Question_Appear_End(); })}));
  // 6. everyone looks normal again
  for (auto& s : m_Seat) {
    if (s->Is_Occupied()) s->m_Avatar.Set_Feel(AVATAR_FEEL_NORMAL, true);
  }
  Set_Feel_Icon(AVATAR_FEEL_NORMAL);
}

void Scene_Room_OX::Callback_Question_Appear() { g_Resource.Play_Sound("Sound_Quiz_Appear.wav"); }

void Scene_Room_OX::Callback_Question_Appear_End() { m_pQuestion_Typer->Set_Run(); }

// ---- answers ----

void Scene_Room_OX::Packet_Answer(const Msg_SC_Quiz& m) {
  // Stores the server's figures, judges the own answer and prepares the result panel while the
  // question box is still on screen. The panel itself opens only in
  // Callback_Question_DisAppear_End.
  Player_Info& pl = g_PLAYER_INFO;
  // 1. the answer time
  m_Phase_Timer = Phase_Seconds(g_Info.m_OX_Answer_Time);
  m_pGage_Answer->setRate_Total(m_Phase_Timer);
  m_pGage_Answer->setRate(m_Phase_Timer);
  m_pGage_Answer->setVisible(true);
  m_pGage_Question->setVisible(false);
  m_Last_Second = static_cast<int>(m_Phase_Timer);
  // 2. the own EXP pop-up
  if (m.m_Exp_Gain > 0 && Seat_In_Range(m_My_Seat, "EXP pop-up")) {
    Room_Player& me = *m_Seat[static_cast<size_t>(m_My_Seat)];
    me.m_pExp_Label->setString("+");
    Room_Player::Fit_Pop_Plate(*me.m_pExp_Label);
    for (engine::Node* n : {static_cast<engine::Node*>(me.m_pExp_Icon), static_cast<engine::Node*>(me.m_pExp_Label)}) {
      // An earlier pop-up could still be fading and would hide the new one halfway. Starting at
      // opacity 0 lets the node be visible before the fade-in without a flash; the whole pop-up
      // takes 1.3 s.
      n->stopAllActions();
      n->setOpacity(0);
      n->setVisible(true);
      n->runAction(
          engine::Sequence({engine::FadeIn(0.2f), engine::DelayTime(0.8f), engine::FadeOut(0.3f), engine::Hide()}));
    }
  }
  // 3. level and experience, the continue price
  pl.m_Level = m.m_Level;
  pl.m_Exp = m.m_Exp;
  pl.m_Exp_Max = m.m_Exp_Max;
  m_Continue_Price = m.m_Continue_Price;
  m_pLabel_Price->setString(std::to_string(m.m_Continue_Price));
  // 4. the grade reached next
  Room_OX_Grade_Sprite badge(m_pGrade);
  // Step 3 looks up grade 4. The badge receives the picture during this call; if there is no such
  // grade, the null result leaves the name empty.
  const Grade_Info* grade = g_Info.Get_Grade(m.m_Grade_Step + 1, &badge);
  const std::string grade_name = grade != nullptr ? g_TEXT.Get_Text(grade->m_Name_Text) : std::string();
  m_pLabel_Grade->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Next_Grade), {grade_name}));
  // 5.
  Push_Send_Grade(pl.m_Player_Index);
  // 6. right or wrong
  const bool seated = m_My_Seat >= 0 && m_My_Seat < Get_Capacity();
  // The seat is tested first, so an unset seat number never indexes the array. Without a seat the
  // answer counts as wrong.
  const bool correct = seated && m_Seat[static_cast<size_t>(m_My_Seat)]->m_Side == m_Answer;
  if (correct) {
    // The meaning of the number depends on the result. After a right answer it is the step shown
    // in the title, so step 2 passes 3; after a wrong one the plain step is passed and decides
    // whether continuing is offered.
    Set_Answer(true, m.m_Grade_Step + 1);
    m_Money_Bag_Tier = Money_Bag_Tier(m.m_Gold_Range);
    const engine::Rect bag = art::kOx_Money_Bag.Cell(m_Money_Bag_Tier % 4, m_Money_Bag_Tier / 4);
    // Both bags get the same picture: the second shows now, beside the question, and the first
    // belongs to the panel and takes over when it opens.
    for (engine::Sprite* s : m_pMoney_Bag) s->setTextureRect(bag);
    m_pMoney_Bag[1]->setVisible(true);
    m_pLabel_Gold->setString(std::to_string(m.m_Gold_Range));
    // The label shows the lowest and highest amount, not the range itself: base 100 and range 50
    // are filled in as 100 and 150.
    m_pLabel_Range->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Gold_Range),
                                          {m.m_Gold_Base, Saturated_Sum(m.m_Gold_Base, m.m_Gold_Range)}));
  } else {
    Set_Answer(false, m.m_Grade_Step);
  }
  // 7. the own counters
  g_Log("[SYSTEM] 정답 처리 시작 : %d, %d, %d", m.m_Gold_Base, m.m_Gold_Range, pl.m_Money);
  Refresh_Own_Counters();
  // 8. the marker on the right half
  m_pAnswer_Marker->setPosition((m_Answer == WIRE_OX_SIDE_O ? 0.19f : 0.81f) * m_Win_Width, 0.36f * m_Win_Height);
  m_pAnswer_Marker->setVisible(true);
  // 9.
  g_Resource.Play_Sound(correct ? "Sound_Quiz_Correct.wav" : "Sound_Quiz_Wrong.wav");
  // 10. the box rises, then the panel shows
  m_pQuestion_Box->stopAllActions();
  m_pQuestion_Box->setColor({255, 255, 255});
  // This sequence is what opens the panel, through its last callback, 0.3 s from now.
  m_pQuestion_Box->runAction(
      engine::Sequence({engine::MoveTo(0.3f, {0.5f * m_Win_Width, m_Win_Height + kQuestionRise * m_Sy}),
                        engine::CallFunc([this] { Callback_Question_DisAppear_End(); })}));
  // 11. the faces
  for (int i = 0; i < Get_Capacity(); ++i) {
    Room_Player& s = *m_Seat[static_cast<size_t>(i)];
    // Empty seats are skipped, as their side means nothing. The own face also goes to the feel
    // icon.
    if (!s.Is_Occupied()) continue;
    const unsigned char feel = s.m_Side == m_Answer ? AVATAR_FEEL_HAPPY : AVATAR_FEEL_SAD;
    s.m_Avatar.Set_Feel(feel, true);
    if (i == m_My_Seat) Set_Feel_Icon(feel);
  }
}

void Scene_Room_OX::Callback_Question_DisAppear_End() {
  m_pQuestion_Box->setVisible(false);
  m_pResult_Panel->setVisible(true);
  m_pMoney_Bag[1]->setVisible(false);
}

// ---- the result panel ----

void Scene_Room_OX::Set_Answer(bool correct, int number) {
  // Row 0 of both the banner and the header sheet is for a right answer, row 1 for a wrong one.
  const int row = correct ? 0 : 1;
  m_pResult_Panel->setTextureRect(art::kOx_Result_Banner.Cell(0, row));
  m_pResult_Header->setTextureRect(art::kOx_Result_Header.Cell(0, row));
  for (engine::Node* n : {static_cast<engine::Node*>(m_pMoney_Bag[0]), static_cast<engine::Node*>(m_pLabel_Gold),
                          static_cast<engine::Node*>(m_pLabel_Range), static_cast<engine::Node*>(m_pGrade),
                          static_cast<engine::Node*>(m_pLabel_Grade)}) {
    // The bag, gold, range and grade parts belong to a right answer only. They are set both ways
    // each time because the same panel is used again for the next result.
    n->setVisible(correct);
  }
  if (correct) {
    m_pLabel_Result_Title->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Go_On_After), {number}));
    m_pLabel_Result_Text->setDimensions({320, 0});
    m_pLabel_Result_Text->setString(g_TEXT.Get_Text(Text_Id::OX_Stop_Keeps_Gold));
    // Has to be shown explicitly, since a wrong answer at step 0 may have hidden it before.
    m_pLabel_Result_Text->setVisible(true);
    m_pButton_Stop->setVisible(true);
    m_pButton_Continue->setVisible(false);
    m_pLabel_Price->setVisible(false);
  } else {
    m_pLabel_Result_Title->setString(g_TEXT.Get_Text(Text_Id::OX_Start_Over));
    m_pLabel_Result_Text->setDimensions({250, 0});
    m_pLabel_Result_Text->setString(g_TEXT.Get_Text(Text_Id::OX_Continue_Keeps_Step));
    m_pButton_Stop->setVisible(false);
    // At step 0 there is no progress to keep, so text, button and price are all hidden; from step
    // 1 on they appear together.
    const bool can_continue = number > 0;
    m_pLabel_Result_Text->setVisible(can_continue);
    m_pButton_Continue->setVisible(can_continue);
    m_pLabel_Price->setVisible(can_continue);
  }
}

void Scene_Room_OX::Callback_Menu_Grade_Stop() {
  Play_Click_Sound();
  g_Log("Callback_Menu_Grade_Stop => 도전 포기");
  g_Send_Main_Message(Msg_CS_Grade_Stop{});
  // Closes without waiting for the reply. The money changes only when PT_SC_GRADE_STOP arrives and
  // starts the flying bag.
  m_pResult_Panel->setVisible(false);
}

void Scene_Room_OX::Callback_Money_Fly_End() {
  m_pMoney_Fly->setVisible(false);
  // Stops a pulse still running, so that two scalings do not work against each other. The targets
  // are absolute, 1.2 times and then 1 times the screen scale, so repeated pulses do not add up.
  m_pLabel_Money->stopAllActions();
  m_pLabel_Money->runAction(engine::Sequence(
      {engine::ScaleTo(0.1f, 1.2f * m_Sx, 1.2f * m_Sy), engine::DelayTime(0.3f), engine::ScaleTo(0.1f, m_Sx, m_Sy)}));
  m_pLabel_Money->setString(std::to_string(g_PLAYER_INFO.m_Money));
  g_Resource.Play_Sound("SOUND_Avatar_Buy.wav");
}

void Scene_Room_OX::Callback_Menu_Grade_Continue() {
  g_Log("Callback_Menu_Grade_Stop => 재 도전");
  Play_Click_Sound();
  g_Get_Host().regame_start();
  // Having exactly the price is enough: 3 jewels pay a price of 3. On refusal the panel stays
  // open, so the player can still choose.
  if (g_PLAYER_INFO.m_Jewel < m_Continue_Price) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::OX_Not_Enough_Gem), kAlarmFontSize);
    return;
  }
  g_Send_Main_Message(Msg_CS_Grade_Continue{});
  m_pResult_Panel->setVisible(false);
}

void Scene_Room_OX::Result_Alarm_Box(int type, int result) {
  // Only the jewel question is answered here; each other alarm type goes to the base class.
  if (type != ALARM_TYPE_NO_JEWEL) {
    Scene_Base::Result_Alarm_Box(type, result);
    return;
  }
  if (result == ALARM_RESULT_YES) {
    g_Log("Result_Alarm_Box - ALARM_TYPE_NO_JEWEL - ALARM_RESULT_YES");
    g_Shop_Tab_Index = 0;
    // Set before the request goes out, because Packet_Room_Out reads it to choose the next scene.
    // Touch stays locked until that reply unlocks it.
    m_Exit_Target = EXIT_SHOP;
    CHK_Touch_Able(false);
    g_Send_Main_Message(Msg_CS_Room_Out{});
  } else {
    g_Log("Result_Alarm_Box - ALARM_TYPE_NO_JEWEL - ALARM_RESULT_NO");
  }
}

void Scene_Room_OX::Show_Box(int text, const std::string& value) {
  // The filled text is kept in a local, so the pointer from c_str() stays valid for the whole call
  // below.
  const std::string shown = g_Fill_Text(g_TEXT.Get_Text(text), {value});
  Call_Alarm_Box(ALARM_TYPE_CHK, shown.c_str(), kAlarmFontSize);
}
