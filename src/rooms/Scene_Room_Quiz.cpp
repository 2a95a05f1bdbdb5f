// Scene_Room_Quiz: building the room, the per-frame order, touches (the
// profile tap on an avatar), answering and the touch gating.
#include "rooms/Scene_Room_Quiz.h"

#include <cstdio>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Screen_Globals.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/messages/Profile_Codecs.h"
#include "net/messages/Quiz_Codecs.h"
#include "scene/Alarm_Box.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Label_Ex.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"
#include "widgets/Util_Ani_Gage.h"

namespace {

constexpr const char* kQuizClockSound = "Sound_clock.wav";
// Design units (y up); the pictures' own places are those of assets/art/QUIZ_ART.md.
constexpr float kQuizScoreY = 722.f;     // the score plates, under the chat line at the top
constexpr float kQuizScoreWellY = 23.f;  // the plate's dark well, from its bottom
constexpr float kQuizAnswerY0 = 660.f;   // the first answer row
constexpr float kQuizAnswerDY = 54.f;
// The answers stand in two columns: an even index takes the first value and an odd index the
// second.
constexpr float kQuizAnswerX[2] = {0.27f, 0.73f};  // of W
constexpr float kQuizAnswerTextY = 27.f;           // the button body's middle, from its bottom
constexpr float kQuizAnswerFontSize = 14.f;
constexpr float kQuizMarkRight = 24.f;  // the correct mark's centre, left of the button's right end
constexpr float kQuizGageY = 0.69f;     // of H
constexpr float kQuizGageWidth = 400.f;
constexpr float kQuizBoxRestY = 0.24f;   // of H: where the box waits with the waiting message (the question's spot)
constexpr float kQuizBoxTitleY = 182.f;  // the box's header strip under its gloss, from its bottom
constexpr float kQuizButtonY = 40.f;
constexpr float kQuizBadgeY = 520.f;  // the side badges over the team pairs' heads
constexpr float kHostScale = 0.7f;    // the host character stands beside the waiting card

constexpr engine::Color3B kQuizWhite{255, 255, 255};
constexpr engine::Color3B kQuizInk{64, 40, 24};
constexpr engine::Color3B kQuizYellow{255, 255, 0};
constexpr engine::Color3B kQuizGreen{0, 255, 0};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Room_Quiz::scene() { return g_Screen_Scene<Scene_Room_Quiz>(); }

Scene_Room_Quiz::Scene_Room_Quiz() = default;

Scene_Room_Quiz::~Scene_Room_Quiz() {
  // The panel goes with this object; the base must not reach it afterwards.
  m_pPopup = nullptr;
}

// Counts how many tier tops the gold exceeds. The tops belong to their own tier: 99 gives 0, 100
// gives 1, 500 gives 3, and anything from 50000 up gives 9. A negative amount gives 0. The table
// must stay in rising order, because the first top that is not exceeded ends the search.
int Scene_Room_Quiz::Money_Bag_Tier(int gold) {
  static constexpr int kTierTop[] = {99, 299, 499, 799, 9999, 19999, 29999, 39999, 49999};
  int tier = 0;
  for (int top : kTierTop) {
    if (gold <= top) return tier;
    ++tier;
  }
  return tier;
}

// ---- building the room ----

void Scene_Room_Quiz::Init() {
  g_Resource.Remove_All();
  g_List_Scene_ID = g_Scene_List_ID(Is_Single() ? Scene_Kind::Single_Room_Quiz : Scene_Kind::Room_Quiz);
  m_Exit_Target = EXIT_LOBBY;
  // The room starts in the waiting state, so the gage and the clock in updateTime_Process stay
  // idle until the state changes.
  m_State = WIRE_COUPLE_WAITING;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  // The base gets a plain pointer to a member of this object and does not own it; the destructor
  // clears it again.
  m_pPopup = &m_Profile;

  // All widgets are built before the join request is sent and the update is scheduled, since the
  // per-frame code uses the seats, the gage and the typer without null checks. Build_Single comes
  // last because it replaces parts that the earlier steps have made.
  Build_Stage();
  Build_Scores();
  Build_Question_Box();
  Build_Answers();
  Build_Result_Popup();
  Build_Buttons();
  m_Host_Char.Build(*this, kZ_Host, {60.f, 620.f}, {250.f, 624.f}, kHostScale);
  Build_Chat();
  Build_Single();

  // The player cannot touch anything while the join request is under way; nothing in Init turns
  // touch on again.
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Couple_In{});
  // Packets are taken in by updateTime_Process, so replies from the server are handled only once
  // this is scheduled.
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  g_Resource.Play_Music(kMusic, true);
}

void Scene_Room_Quiz::Build_Stage() {
  auto* bg = add(g_Sheet_Sprite(art::kQuiz_Bg), -10);
  bg->setName("m_pBackground");
  bg->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  bg->setScale(m_Sx, m_Sy);
  m_pStage = add(engine::Node::create(), kZ_Stage);
  m_pStage->setName("m_pStage");
  const float feet = kSeatFeetY * m_Win_Height;
  // Every entry of m_Seat gets an object here, also for seats nobody has taken. Later code can
  // therefore index any valid seat without a null check and asks Is_Occupied to tell whether a
  // player sits there.
  for (int i = 0; i < kSeats; ++i) {
    auto seat = std::make_unique<Quiz_Seat>();
    seat->Init_Quiz_Seat(m_pStage, this, kZ_Bubbles, m_Sx, m_Sy, {m_Win_Width, m_Win_Height}, i);
    // The horizontal place is a fraction of the screen width, one per seat, while all seats share
    // the same height for the feet. Player_Set lays the seat out again with the same values.
    seat->Layout(kSeatX[static_cast<size_t>(i)] * m_Win_Width, feet);
    m_Seat[static_cast<size_t>(i)] = std::move(seat);
  }
}

void Scene_Room_Quiz::Build_Scores() {
  // Team play: the blue side's total left, the red side's right, each with
  // its badge under the pair; single play: one plate per seat (Build_Single
  // replaces these).
  for (int side = 0; side < 2; ++side) {
    // The plate's sheet column is 0 for the left side and 2 for the right, whereas the badge below
    // uses the side number itself, 0 or 1.
    auto* plate = add(g_Sheet_Sprite(art::kQuiz_Score_Plate, {side == 0 ? 0 : 2, 0}), 601);
    plate->setName("m_pScore_Plate");
    plate->setTag(side);
    plate->setPosition((side == 0 ? 0.26f : 0.74f) * m_Win_Width, kQuizScoreY * m_Sy);
    plate->setScale(m_Sx, m_Sy);
    auto* label = plate->add(engine::LabelTTF::create("0", "Arial", 18), 1);
    label->setName("m_pLabel_Score");
    label->setTag(side);
    // The label is a child of the plate, so its place is given in the plate's own units and takes
    // on the plate's scale; multiplying by m_Sx or m_Sy here would scale it twice.
    label->setPosition(0.5f * art::kQuiz_Score_Plate.cell.width, kQuizScoreWellY);
    label->setColor(kQuizWhite);
    m_pLabel_Score[static_cast<size_t>(side)] = label;
    auto* badge = add(g_Sheet_Sprite(art::kQuiz_Side_Badge, {side, 0}), kZ_Stage + 1);
    badge->setName("m_pSide_Badge");
    badge->setTag(side);
    badge->setPosition((side == 0 ? 0.26f : 0.74f) * m_Win_Width, kQuizBadgeY * m_Sy);
    badge->setScale(m_Sx, m_Sy);
  }
  // This is the number of score labels filled in above, and must change together with
  // m_pLabel_Score.
  m_Score_Count = 2;
}

void Scene_Room_Quiz::Build_Question_Box() {
  m_pQuestion_Box = add(g_Sheet_Sprite(art::kQuiz_Question_Box), kZ_Question);
  m_pQuestion_Box->setName("m_pQuestion_Box");
  m_pQuestion_Box->setScale(m_Sx, m_Sy);
  m_pQuestion_Box->setPosition(0.5f * m_Win_Width, kQuizBoxRestY * m_Win_Height);
  const engine::Size box = art::kQuiz_Question_Box.cell;
  // Makes one centred text on the box. The y values are in the box's own units from its bottom,
  // since the box already carries the screen scale.
  auto label = [this, box](const char* name, const std::string& text, float size, float y, float width) {
    auto* l = m_pQuestion_Box->add(
        engine::LabelTTF::create(text, "Arial", size, engine::Size{width, 0}, engine::TextAlignH::Center), 2);
    l->setName(name);
    l->setPosition(0.5f * box.width, y);
    l->setColor(kQuizInk);
    return l;
  };
  // The header strip holds the question's title, the pale well the rest:
  // the waiting card (state 0) or the question.
  // Narrower than the strip: its ends carry the sparkles.
  m_pLabel_Title = label("m_pLabel_Title", g_TEXT.Get_Text(Text_Id::Quiz_Room_Title), 18, kQuizBoxTitleY, 330);
  // The helper paints every text in dark ink, so the title, which lies on the header strip, is
  // recoloured after it is made.
  m_pLabel_Title->setColor(kQuizWhite);
  m_pLabel_Waiting = label("m_pLabel_Waiting", kWaitingLabel, 16, 138, 380);
  m_pLabel_Waiting_Message = label("m_pLabel_Waiting_Message", kWaitingMessage, 16, 113, 380);
  m_pLabel_Hint_Item = label("m_pLabel_Hint_Item", g_TEXT.Get_Text(Text_Id::Quiz_Item_Level_Hint), 14, 76, 380);
  m_pLabel_Hint_Home = label("m_pLabel_Hint_Home", g_TEXT.Get_Text(Text_Id::Quiz_Home_Key_Warning), 14, 39, 380);
  m_pLabel_Question = label("m_pLabel_Question", "", 20, 85, 380);
  auto typer = Label_Ex::create();
  m_pQuestion_Typer = m_pQuestion_Box->add(std::move(typer), 0);
  m_pQuestion_Typer->setName("m_pQuestion_Typer");
  // The typer writes into the question label, so that label has to exist before this call.
  m_pQuestion_Typer->Set_Label(m_pLabel_Question);
  m_pQuestion_Typer->Init_Ex(kTyperStep);

  m_pGage_Frame = add(g_Sheet_Sprite(art::kOx_Gage_Frame), 498);
  m_pGage_Frame->setName("m_pGage_Frame");
  m_pGage_Frame->setPosition(0.5f * m_Win_Width, kQuizGageY * m_Win_Height);
  m_pGage_Frame->setScale(m_Sx, m_Sy);
  m_pGage_Frame->setVisible(false);
  auto gage = Util_Ani_Gage::create();
  // The bar's picture is stretched by kQuizGageWidth over its cell width, which makes it 400
  // design units wide whatever the width of the picture.
  gage->Init(art::kGage_Bar.picture, 0, 1, art::kGage_Bar.cell.width, art::kGage_Bar.cell.height,
             kQuizGageWidth / art::kGage_Bar.cell.width, 1.f, m_Sx, 0);
  // This is the left end that centres the bar: on a screen 480 wide with m_Sx at 1 it is 0.5 *
  // (480 - 400) = 40, leaving 40 free on each side.
  gage->setPos({0.5f * (m_Win_Width - kQuizGageWidth * m_Sx), kQuizGageY * m_Win_Height});
  gage->setName("m_pGage_Time");
  gage->setVisible(false);
  m_pGage_Time = add(std::move(gage), 499);
}

void Scene_Room_Quiz::Build_Answers() {
  m_pMenu_Answer = add(Menu_Ex::create(), kZ_Answers);
  m_pMenu_Answer->setName("m_pMenu_Answer");
  m_pMenu_Answer->Set_Scale_Base(m_Sx, m_Sy);
  static constexpr const char* kName[kAnswers] = {"Callback_Menu_0", "Callback_Menu_1", "Callback_Menu_2",
                                                  "Callback_Menu_3"};
  const engine::Size cell = art::kQuiz_Answer_Btn.cell;
  for (int i = 0; i < kAnswers; ++i) {
    // Choices are counted from 1 while the buttons are counted from 0, so the third button, index
    // 2, reports choice 3. Show_Answer_Cells relies on the same shift.
    auto item = g_Sheet_Button(art::kQuiz_Answer_Btn, One_Cell({0, 0}), kName[i], [this, i] { Answer_Pressed(i + 1); });
    // The remainder picks the column and the integer division the row. Index 3 gives the right
    // column and the second row, at 660 - 54 = 606 design units.
    item->setPosition(kQuizAnswerX[i % 2] * m_Win_Width,
                      (kQuizAnswerY0 - static_cast<float>(i / 2) * kQuizAnswerDY) * m_Sy);
    item->setScale(m_Sx, m_Sy);
    // The menu takes over the item; the pointers to the button, its text and its mark are kept
    // only to reach them later, and do not own them.
    auto* button = static_cast<engine::MenuItemSprite*>(m_pMenu_Answer->addChild(std::move(item)));
    // Starting 10 from the left and 56 narrower than the button, the text ends 46 before the right
    // end. This leaves room for the correct mark, whose centre is 24 from that end.
    auto* text = button->add(engine::LabelTTF::create("", "Arial", kQuizAnswerFontSize,
                                                      engine::Size{cell.width - 56, 0}, engine::TextAlignH::Left),
                             1);
    // A long answer takes two lines, both inside the button's white body.
    text->setMaxLines(2);
    text->setName("m_pLabel_Answer");
    text->setTag(i);
    text->setAnchorPoint({0.f, 0.5f});
    text->setPosition(10, kQuizAnswerTextY);
    text->setColor(kQuizInk);
    auto* mark = button->add(g_Sheet_Sprite(art::kQuiz_Correct_Mark), 2);
    mark->setName("Correct_Mark");
    mark->setTag(i);
    mark->setPosition(cell.width - kQuizMarkRight, kQuizAnswerTextY);
    mark->setVisible(false);
    m_pAnswer[static_cast<size_t>(i)] = button;
    m_pLabel_Answer[static_cast<size_t>(i)] = text;
    m_pCorrect_Mark[static_cast<size_t>(i)] = mark;
    button->setVisible(false);
  }
  // The buttons are hidden and their menu is disabled separately, so both have to be undone before
  // an answer can be given.
  m_pMenu_Answer->setEnabled(false);
}

void Scene_Room_Quiz::Build_Result_Popup() {
  m_pResult_Popup = add(g_Sheet_Sprite(art::kQuiz_Result_Popup), kZ_Result);
  m_pResult_Popup->setName("m_pResult_Popup");
  m_pResult_Popup->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  m_pResult_Popup->setScale(m_Sx, m_Sy);
  m_pResult_Popup->setVisible(false);
  engine::Sprite* popup = m_pResult_Popup;
  const engine::Size size = art::kQuiz_Result_Popup.cell;
  auto text = [popup](const char* name, const std::string& s, float x, float y, float font, engine::Color3B ink) {
    auto* l = popup->add(engine::LabelTTF::create(s, "Arial", font), 2);
    l->setName(name);
    l->setPosition(x, y);
    l->setColor(ink);
    return l;
  };
  // The wells' places, from the popup's bottom left ("Hasil" is part of the picture).
  m_pMoney_Bag = popup->add(g_Sheet_Sprite(art::kOx_Money_Bag, {0, 0}), 2);
  m_pMoney_Bag->setName("m_pMoney_Bag");
  // Heights in this popup are written as a distance down from its top edge, taken from the full
  // height because y runs upwards.
  m_pMoney_Bag->setPosition(100, size.height - 139);
  m_pLabel_Gold = text("m_pLabel_Gold", "0", 254, size.height - 139, 30, kQuizInk);
  m_pLabel_Result_Money = text("m_pLabel_Result_Money", "0", 219, size.height - 223, 20, kQuizInk);
  m_pLabel_Result_Exp = text("m_pLabel_Result_Exp", "0%", 306, size.height - 272, 17, kQuizInk);
  auto gage = Util_Ani_Gage::create();
  constexpr float kExpWidth = 260.f;
  // The screen scale is passed as 1 here, unlike for the time gage, because this bar is a child of
  // the popup and takes on the popup's scale.
  gage->Init(art::kGage_Bar.picture, 0, 1, art::kGage_Bar.cell.width, art::kGage_Bar.cell.height,
             kExpWidth / art::kGage_Bar.cell.width, 1.f, 1.f, 0);
  gage->setPos({70, size.height - 299});
  gage->setName("m_pGage_Exp");
  m_pGage_Exp = popup->add(std::move(gage), 2);
  m_pMenu_Result = popup->add(Menu_Ex::create(), 3);
  m_pMenu_Result->setName("m_pMenu_Result");
  auto close = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Result_Close",
                              [this] { Callback_Result_Close(); });
  close->setPosition(0.5f * size.width, size.height - 364);
  m_pMenu_Result->addItem(std::move(close));
}

void Scene_Room_Quiz::Build_Buttons() {
  m_pMenu_Main = add(Menu_Ex::create(), 900);
  m_pMenu_Main->setName("m_pMenu_Main");
  m_pMenu_Main->Set_Scale_Base(m_Sx, m_Sy);
  auto feel = g_Sheet_Button(art::kRoom_Feel, One_Cell(Room_Chat_Input::Feel_Sheet_Cell(AVATAR_FEEL_NORMAL)),
                             "Callback_Menu_Feel", [this] { Callback_Menu_Feel(); });
  feel->setPosition(300 * m_Sx, kQuizButtonY * m_Sy);
  feel->setScale(m_Sx, m_Sy);
  // The pointer is kept so that the button's picture can follow the chosen feeling; the other
  // buttons of this menu are not needed again.
  m_pFeel_Button = static_cast<engine::MenuItemSprite*>(m_pMenu_Main->addChild(std::move(feel)));
  auto chat =
      g_Sheet_Button(art::kOx_Btn_Room, Pressed_Right({0, 0}), "Callback_Menu_CHAT", [this] { Callback_Menu_CHAT(); });
  chat->setPosition(372 * m_Sx, kQuizButtonY * m_Sy);
  chat->setScale(m_Sx, m_Sy);
  m_pMenu_Main->addChild(std::move(chat));
  Add_Quit_Button(*m_pMenu_Main, 444 * m_Sx, kQuizButtonY * m_Sy, [this] { Callback_Menu_Quit(); });
}

// ---- seats ----

bool Scene_Room_Quiz::Seat_In_Range(int seat, const char* what) const {
  if (seat >= 0 && seat < kSeats) return true;
  g_Log_Limited("[QUIZ] %s: seat %d outside 0..%d, ignored", what, seat, kSeats - 1);
  return false;
}

std::string Scene_Room_Quiz::Seat_Name_Text(int bonus, const char* name) const {
  return g_Fill_Text(g_TEXT.Get_Text(Text_Id::Quiz_Seat_Name), {bonus, std::string(name)});
}

// Fills a seat for a player who is in the room and shows it. The data fields are set first and the
// label and avatar are drawn from them, so the bonus and name must be stored before Seat_Name_Text
// is called.
void Scene_Room_Quiz::Player_Set(int player_index, int seat, bool host, const char* name, int level,
                                 unsigned char gender, const unsigned char* items, const unsigned char* item_levels) {
  if (!Seat_In_Range(seat, "Player_Set")) return;
  Quiz_Seat& s = Seat(seat);
  s.m_Host = host;
  // A null name becomes an empty string, and one too long for m_Name is cut to fit with its
  // closing zero.
  std::snprintf(s.m_Name, sizeof s.m_Name, "%s", name != nullptr ? name : "");
  m_Chat_Window.Text_Add(s.m_Name, g_TEXT.Get_Text(Text_Id::Quiz_Entered), 0);
  s.m_Bonus = Quiz_Seat::Item_Level_Bonus(item_levels);
  s.m_Player_Index = player_index;
  s.m_Seat = seat;
  s.m_Level = level;
  s.m_Gender = gender;
  // A choice left by an earlier player in this seat must not count for the new one.
  s.m_Choice = kNoChoice;
  s.m_Avatar.Set_Gender(gender);
  // Without an item list Set_Avatar is skipped and the avatar stays as Set_Gender left it.
  if (items != nullptr) s.m_Avatar.Set_Avatar(items);
  s.m_pName_Label->setString(Seat_Name_Text(s.m_Bonus, s.m_Name));
  // The player's own name is green. This compares with m_My_Seat, so that must be known before the
  // own seat is filled, or the name comes out white.
  s.m_pName_Label->setColor(seat == m_My_Seat ? kQuizGreen : kQuizWhite);
  s.Layout(kSeatX[static_cast<size_t>(seat)] * m_Win_Width, kSeatFeetY * m_Win_Height);
  s.m_Avatar.Set_Pet(0, 0.2f * m_Win_Width, 0.8f * m_Win_Width, 0.f, 0.f);
  s.m_Avatar.Set_Pet_Position(0.5f * m_Win_Width, 0.77f * m_Win_Height);
  // Seats 0 and 2 are mirrored, seats 1 and 3 are not.
  s.m_Avatar.Set_Reverse(seat == 0 || seat == 2);
  // Shown last, when the name, avatar and pet are all in place.
  s.Show(true);
}

void Scene_Room_Quiz::Player_Reset(int seat) {
  if (!Seat_In_Range(seat, "Player_Reset")) return;
  Seat(seat).Reset();
}

// ---- per frame ----

void Scene_Room_Quiz::updateTime_Process(float) {
  Packet_Process();
  const float dt = Get_Time_Delta();
  m_Phase_Timer -= dt;
  // The timer stops at zero instead of going negative, so a late packet from the server leaves the
  // gage empty and the clock at second 0.
  if (m_Phase_Timer < 0.f) m_Phase_Timer = 0.f;
  // The gage is given the remaining time itself, not a share of it, so its full value has to be in
  // the same unit as m_Phase_Timer.
  if (m_State == WIRE_COUPLE_QUESTION || m_State == WIRE_COUPLE_ANSWER) m_pGage_Time->setRate(m_Phase_Timer);
  Run_Clock();
  m_pQuestion_Typer->Process(dt);
  for (auto& s : m_Seat) {
    if (s->Is_Occupied()) s->m_Avatar.Process(dt);
  }
  m_Profile.Process(dt);
}

// Sounds the clock once for each whole second near the end of a question. The frame rate does not
// matter, because frames falling in the same second are dropped: going from 5.9 to 5.1 does
// nothing new, while reaching 4.98 turns the second from 5 to 4 and lets the code go on.
void Scene_Room_Quiz::Run_Clock() {
  if (m_Question_Shown != 1 || m_State != WIRE_COUPLE_QUESTION) return;
  const int whole = static_cast<int>(m_Phase_Timer);
  if (whole == m_Last_Second) return;
  m_Last_Second = whole;
  // The second has already been stored at this point, so the early part of the countdown is
  // followed silently. A second equal to kClockFrom does sound.
  if (static_cast<float>(whole) > kClockFrom) return;
  // The flag lets only the first tick start the blinking; without it every tick would add another
  // endless action to the box.
  if (!m_Blink_Started) {
    m_Blink_Started = true;
    // One blink takes 0.2 + 0.8 = 1 second, the same pace as the clock sound.
    m_pQuestion_Box->runAction(
        engine::RepeatForever(engine::Sequence({engine::TintTo(0.2f, kQuizYellow), engine::TintTo(0.8f, kQuizWhite)})));
  }
  ++m_Clock_Count;
  g_Resource.Play_Sound(kQuizClockSound);
}

// ---- answering ----

void Scene_Room_Quiz::Show_Answer_Cells(int selected) {
  for (int i = 0; i < kAnswers; ++i) {
    const engine::Rect cell = art::kQuiz_Answer_Btn.Cell(0, i + 1 == selected ? 1 : 0);
    engine::MenuItemSprite* b = m_pAnswer[static_cast<size_t>(i)];
    // All three pictures of a button get the same cell, so the mark stays the same whether the
    // button is idle, pressed or disabled. The cast also skips a picture that is missing or is not
    // a sprite.
    for (engine::Node* image : {b->normalImage(), b->selectedImage(), b->disabledImage()}) {
      if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setTextureRect(cell);
    }
  }
}

// The chosen button is marked at once, without waiting for the server. Touch stays off after a
// successful send, which keeps a second answer from following the first; only a failed send turns
// it on again here.
void Scene_Room_Quiz::Answer_Pressed(int choice) {
  Play_Click_Sound();
  Show_Answer_Cells(choice);
  CHK_Touch_Able(false);
  Msg_CS_Couple_Select m;
  m.m_Choice = static_cast<uint8_t>(choice);
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
}

// ---- touches ----

void Scene_Room_Quiz::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  const engine::Vec2 at = touches.front().location;
  // While the profile is open it gets the touch alone, and neither the chat window nor the seats
  // see it.
  if (m_Profile.Isvisible()) {
    m_Profile.Touch_Began(at);
    return;
  }
  // Remembers for onTouchesEnded that this touch belongs to the chat, so lifting the finger over
  // an avatar after touching the chat window does not open a profile.
  m_Touch_Taken = m_Chat.Is_Open() || m_Chat_Window.Set_Touch(at);
}

void Scene_Room_Quiz::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  // The conditions are checked again at the end of the touch, since a packet or a popup may have
  // changed them since it began.
  if (touches.empty() || !Is_Touch_Enable() || m_Profile.Isvisible() || m_Chat.Is_Open()) return;
  if (m_Touch_Taken) return;
  const engine::Vec2 at = touches.front().location;
  // Each seat on its own: the first occupied other seat whose avatar holds the point.
  for (int i = 0; i < kSeats; ++i) {
    const Quiz_Seat& s = *m_Seat[static_cast<size_t>(i)];
    if (i == m_My_Seat || !s.Is_Occupied() || !s.m_Avatar.Is_Touch(at)) continue;
    // Touch goes off before the request, so a second tap cannot ask for another profile while the
    // first is awaited. If the send fails no reply will come, so it is turned on again.
    CHK_Touch_Able(false);
    Msg_CS_Profile ask;
    ask.m_Echo = 0;
    ask.m_Player_Index = s.m_Player_Index;
    if (!g_Send_Main_Message(ask)) CHK_Touch_Able(true);
    // Leaves after the first match, so overlapping avatars lead to one request, for the lower seat
    // number.
    return;
  }
}

// ---- touch gating ----

void Scene_Room_Quiz::Touch_Able(bool enable) {
  // While the profile is open, a call to turn touch on is changed into turning it off. A reply
  // that arrives late thus cannot wake the room's buttons under the popup.
  if (m_Profile.Isvisible() && enable) {
    g_Log("---------- Scene_Room_OX::Touch_Able == true ----------");
    enable = false;
  }
  Scene_Base::Touch_Able(enable);
  // The menu is missing until Build_Buttons has run, and touch may be switched before that.
  if (m_pMenu_Main != nullptr) m_pMenu_Main->setEnabled(enable);
}

// Only asks the server to let the player go; the scene is not changed here. Touch goes off first,
// so nothing else is pressed while the answer is awaited.
void Scene_Room_Quiz::Leave_Room() {
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Couple_Out{});
}
