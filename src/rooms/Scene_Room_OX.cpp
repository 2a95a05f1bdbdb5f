// Scene_Room_OX: building the room, the per-frame order, touches on the
// field (drag and O/X choice), the camera and the touch gating.
#include "rooms/Scene_Room_OX.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "net/messages/Profile_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Label_Ex.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"
#include "widgets/Util_Ani_Gage.h"

namespace {

constexpr const char* kMusicOX = "MUSIC_oxgame.mp3";
constexpr const char* kSoundClock = "Sound_clock.wav";
constexpr int kDayValue = 100, kNightValue = 200;
// Both hours are inclusive, so the day look covers local times from 7:00 through 18:59.
constexpr int kDayFirstHour = 7, kDayLastHour = 18;

constexpr float kCloudBeyond = 284.f;  // design units past either edge
constexpr float kCloudSeconds[2] = {450.f, 400.f};
constexpr float kCloudY[2] = {0.665f, 0.6f};       // of H
constexpr float kCloudStartX[2] = {0.28f, 0.82f};  // of W, where the first pass begins

constexpr float kQuestionX = 0.5f, kQuestionY = 0.845f;  // of W, H: where the box rests
constexpr float kTyperStep = 0.05f;                      // seconds per character
constexpr float kGageY = 0.728f;                         // of H
constexpr float kGageWidth = 400.f;
constexpr float kTopY = 776.f;  // design y of the info bar
constexpr float kResultY = 0.79f;
constexpr float kButtonY = 70.f;

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kInk{64, 40, 24};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kBlack{0, 0, 0};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Room_OX::scene() { return g_Screen_Scene<Scene_Room_OX>(); }

Scene_Room_OX::Scene_Room_OX() = default;

Scene_Room_OX::~Scene_Room_OX() {
  // The panel goes with this object; the base must not reach it afterwards.
  m_pPopup = nullptr;
}

// The tops are inclusive and ascending, so the first one that is not below the range gives the
// tier. For 1500 the tops 99, 499 and 1499 are passed and 4999 stops the loop at tier 3. A
// negative range lands in tier 0.
int Scene_Room_OX::Money_Bag_Tier(int range) {
  static constexpr int kTierTop[] = {99, 499, 1499, 4999, 9999, 49999, 99999, 499999, 999999};
  int tier = 0;
  for (int top : kTierTop) {
    if (range <= top) return tier;
    ++tier;
  }
  // Above 999999 the loop has counted past its nine tops, which makes 9 the highest tier.
  return tier;
}

// The table is in category order, not sheet order: category 0 is the second cell of the top row
// and category 6 the first. On false the caller's cell is left untouched.
bool Scene_Room_OX::Category_Cell(int category, engine::Vec2& cell) {
  static constexpr engine::Vec2 kCell[] = {{40, 0}, {80, 0}, {0, 40}, {40, 40}, {80, 40}, {0, 80}, {0, 0}};
  if (category < 0 || category >= static_cast<int>(std::size(kCell))) return false;
  cell = kCell[category];
  return true;
}

// x and y are design units and are scaled here, so callers must not multiply by m_Sx or m_Sy
// themselves. The menu takes the item over; the returned pointer is a plain reference to it.
engine::MenuItemSprite* Scene_Room_OX::Add_Button(Menu_Ex* menu, const Art_Sheet& sheet, Sheet_Cell normal,
                                                  const char* name, std::function<void()> on_press, float x, float y,
                                                  int tag) {
  auto item = g_Sheet_Button(sheet, Pressed_Right(normal), name, std::move(on_press), tag);
  item->setPosition(x * m_Sx, y * m_Sy);
  item->setScale(m_Sx, m_Sy);
  return static_cast<engine::MenuItemSprite*>(menu->addChild(std::move(item)));
}

// ---- building the room ----

void Scene_Room_OX::Init() {
  g_Resource.Remove_All();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const bool day = local.tm_hour >= kDayFirstHour && local.tm_hour <= kDayLastHour;
  // Build_Field reads this value back to pick the sky, the clouds and the field picture, so it has
  // to be set before the building starts.
  g_Info.m_Day_Night = day ? kDayValue : kNightValue;
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Room_OX);
  m_Exit_Target = EXIT_LOBBY;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  m_pPopup = &m_Profile;

  // The field comes first because it creates m_pWorld, the node that Build_Seats hands to each
  // seat.
  Build_Field();
  Build_Seats();
  Build_Question_Box();
  Build_Top();
  Build_Result_Panel();
  Build_Buttons();
  Build_Host();
  Build_Invite();
  Build_Feel();
  Build_Chat();

  m_Phase = PHASE_WAITING;
  m_Continue_Price = 0;
  m_Touched_Seat = -1;
  // The gate is closed before the request to enter goes out, and nothing later in Init opens it. A
  // drag still pans the camera meanwhile, since onTouchesBegan does not ask the gate; a tap on the
  // field does nothing.
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Room_In{});
  // The engine's dt is dropped by updateTime_Process, which takes its time step from
  // Get_Time_Delta instead.
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  g_Resource.Play_Music(kMusicOX, true);
}

void Scene_Room_OX::Build_Field() {
  const bool day = g_Info.m_Day_Night == kDayValue;
  addChild(engine::LayerColor::create(day ? engine::Color3B{143, 224, 255} : engine::Color3B{20, 32, 70}, 255), -3);
  // The clouds drift behind the field's own layer, over the sky.
  if (day) {
    // By night this loop is skipped and the m_pCloud entries stay null, so test them before use.
    for (size_t i = 0; i < m_pCloud.size(); ++i) {
      auto* cloud = add(g_Sheet_Sprite(art::kOx_Cloud), -1);
      cloud->setName("m_pCloud");
      cloud->setScale(m_Sx, m_Sy);
      cloud->setPosition(kCloudStartX[i] * m_Win_Width, kCloudY[i] * m_Win_Height);
      // A cloud crosses from right to left. With a window 480 wide and m_Sx 1 the path runs from
      // 764 to -284, 1048 units. Cloud 0 starts at 134.4, has 418.4 units left and so needs about
      // 180 of its 450 seconds for the first pass.
      const engine::Vec2 from{m_Win_Width + kCloudBeyond * m_Sx, kCloudY[i] * m_Win_Height};
      const engine::Vec2 to{-kCloudBeyond * m_Sx, kCloudY[i] * m_Win_Height};
      // The first pass starts where the cloud stands, at the same speed.
      const float first = kCloudSeconds[i] * (cloud->positionX() - to.x) / (from.x - to.x);
      // The shortened first pass runs once, then the cloud is put back at the right and full
      // passes repeat. The endless action must stay last in the sequence, because nothing after it
      // would get a turn.
      cloud->runAction(engine::Sequence(
          {engine::MoveTo(first, to), engine::Place(from),
           engine::RepeatForever(engine::Sequence({engine::MoveTo(kCloudSeconds[i], to), engine::Place(from)}))}));
      m_pCloud[i] = cloud;
    }
  }

  // What is added to this node pans with the camera; what is added to the scene itself, such as
  // the clouds, the question box and the menus, stays fixed on the screen.
  m_pWorld = add(engine::Node::create(), 0);
  m_pWorld->setName("m_pWorld");
  // The field picture spans the 640 units the camera can show: its middle
  // is the O/X border at world x 240.
  m_pField =
      m_pWorld->add(engine::Sprite::create(day ? art::kOx_Field_Day.picture : art::kOx_Field_Night.picture), -10);
  m_pField->setName("m_pField");
  // 0.375 * 640 puts the middle at 240, so the picture reaches from -80 to 560. That is the 480
  // units of the screen plus kCameraLimit at either end, so a larger limit would show past the
  // picture.
  m_pField->setPosition(kOSideLimit * kWorldWidth * m_Sx, 0.5f * m_Win_Height);
  m_pField->setScale(m_Sx, m_Sy);
  // The halves are stretched over the same band in which onTouchesEnded accepts a tap, 0.13 to
  // 0.55 of the height, so a change to the two bounds moves picture and touch area together.
  // Sideways each half is shifted by half its width, which makes them meet at the border.
  const float band_y = 0.5f * (kFieldLow + kFieldHigh) * m_Win_Height;
  for (int side = 0; side < 2; ++side) {
    auto* half = m_pWorld->add(g_Sheet_Sprite(art::kOx_Side, {side, 0}), -9);
    half->setName(side == 0 ? "m_pSide_O" : "m_pSide_X");
    const float centre = kOSideLimit * kWorldWidth + (side == 0 ? -0.5f : 0.5f) * art::kOx_Side.cell.width;
    half->setPosition(centre * m_Sx, band_y);
    half->setScale(m_Sx, (kFieldHigh - kFieldLow) * m_Win_Height / art::kOx_Side.cell.height);
  }

  m_pAnswer_Marker = m_pWorld->add(g_Sheet_Sprite(art::kOx_Answer_Marker), -8);
  m_pAnswer_Marker->setName("m_pAnswer_Marker");
  m_pAnswer_Marker->setScale(m_Sx, m_Sy);
  m_pAnswer_Marker->setVisible(false);
  // The scale and tint loops both take 0.5 seconds out and 0.3 back, so the swelling and the
  // darkening stay in step. The targets include m_Sx and m_Sy because they replace the sprite's
  // scale instead of multiplying it.
  m_pAnswer_Marker->runAction(engine::RepeatForever(engine::Sequence(
      {engine::EaseOut(engine::ScaleTo(0.5f, 1.15f * m_Sx, 1.15f * m_Sy), 2.f), engine::ScaleTo(0.3f, m_Sx, m_Sy)})));
  m_pAnswer_Marker->runAction(
      engine::RepeatForever(engine::Sequence({engine::TintTo(0.5f, kBlack), engine::TintTo(0.3f, kWhite)})));
}

void Scene_Room_OX::Build_Seats() {
  int capacity = g_Info.m_OX_Room_Capacity;
  // The capacity is forced into 1 to kMaxSeats: 0 gives one seat and 100 gives 64. From here on
  // the size of m_Seat is the capacity, and Get_Capacity and the seat checks rely on it.
  if (capacity < 1 || capacity > kMaxSeats) {
    g_Log("[OX] room capacity %d refused, %d seats kept", capacity, capacity < 1 ? 1 : kMaxSeats);
    capacity = capacity < 1 ? 1 : kMaxSeats;
  }
  m_Seat.clear();
  for (int i = 0; i < capacity; ++i) {
    auto seat = std::make_unique<Room_Player>();
    seat->Init_Room_Player(m_pWorld, m_Sx, m_Sy, {m_Win_Width, m_Win_Height}, i);
    m_Seat.push_back(std::move(seat));
  }
}

void Scene_Room_OX::Build_Question_Box() {
  // Over the info bar: the resting box reaches 3 points into it.
  m_pQuestion_Box = add(g_Sheet_Sprite(art::kOx_Question_Box), 650);
  m_pQuestion_Box->setName("m_pQuestion_Box");
  m_pQuestion_Box->setScale(m_Sx, m_Sy);
  // kQuestionRise is 158 * 0.12, so the box waits 18.96 design units above the top edge.
  m_pQuestion_Box->setPosition(kQuestionX * m_Win_Width, m_Win_Height + kQuestionRise * m_Sy);
  // Parked above the screen its lower part would still show: it is hidden
  // there until a question comes.
  m_pQuestion_Box->setVisible(false);
  const engine::Size box = art::kOx_Question_Box.cell;

  m_pLabel_Question = m_pQuestion_Box->add(
      engine::LabelTTF::create("", "Arial", 21, engine::Size{390, 0}, engine::TextAlignH::Center), 2);
  m_pLabel_Question->setName("m_pLabel_Question");
  // Children of the box are placed in the box's own units without m_Sx or m_Sy, since the box
  // already carries the window scale.
  m_pLabel_Question->setPosition(0.5f * box.width, 0.44f * box.height);
  m_pLabel_Question->setColor(kInk);
  auto typer = Label_Ex::create();
  m_pQuestion_Typer = m_pQuestion_Box->add(std::move(typer), 0);
  m_pQuestion_Typer->setName("m_pQuestion_Typer");
  // The typer writes into m_pLabel_Question, so the label has to exist first. It advances through
  // the Process call in updateTime_Process; at 0.05 seconds a character, 40 characters take 2
  // seconds.
  m_pQuestion_Typer->Set_Label(m_pLabel_Question);
  m_pQuestion_Typer->Init_Ex(kTyperStep);

  m_pCategory_Icon = m_pQuestion_Box->add(g_Sheet_Sprite(art::kOx_Category, {0, 0}), 2);
  m_pCategory_Icon->setName("m_pCategory_Icon");
  m_pCategory_Icon->setPosition(34, box.height - 28);
  m_pLabel_Category = m_pQuestion_Box->add(engine::LabelTTF::create("", "Arial", 17), 2);
  m_pLabel_Category->setName("m_pLabel_Category");
  m_pLabel_Category->setAnchorPoint({0.f, 0.5f});
  m_pLabel_Category->setPosition(60, box.height - 28);
  m_pLabel_Category->setColor({0, 0, 0});  // dark on the box's light header

  // The second money bag: the gold of the next question, on the box as it rises.
  m_pMoney_Bag[1] = m_pQuestion_Box->add(g_Sheet_Sprite(art::kOx_Money_Bag, {0, 0}), 2);
  m_pMoney_Bag[1]->setName("m_pMoney_Bag_Box");
  m_pMoney_Bag[1]->setPosition(box.width - 40, box.height - 30);
  m_pMoney_Bag[1]->setScale(0.6f);
  m_pMoney_Bag[1]->setVisible(false);

  // Both time gauges stand in one frame under the box; the phase picks one.
  m_pGage_Frame = add(g_Sheet_Sprite(art::kOx_Gage_Frame), 498);
  m_pGage_Frame->setName("m_pGage_Frame");
  m_pGage_Frame->setPosition(0.5f * m_Win_Width, kGageY * m_Win_Height);
  m_pGage_Frame->setScale(m_Sx, m_Sy);
  m_pGage_Frame->setVisible(false);
  // The two gauges share one place and start hidden, so no more than one should be shown at a
  // time. updateTime_Process feeds the one that matches the phase.
  auto make_gage = [this](const char* name) {
    auto gage = Util_Ani_Gage::create();
    gage->Init(art::kGage_Bar.picture, 0, 1, art::kGage_Bar.cell.width, art::kGage_Bar.cell.height,
               kGageWidth / art::kGage_Bar.cell.width, 1.f, m_Sx, 0);
    // The x given is the bar's left end: on a 480 wide window with m_Sx 1, half of 480 - 400
    // leaves 40 on either side.
    gage->setPos({0.5f * (m_Win_Width - kGageWidth * m_Sx), kGageY * m_Win_Height});
    gage->setName(name);
    gage->setVisible(false);
    return add(std::move(gage), 499);
  };
  m_pGage_Question = make_gage("m_pGage_Question");
  m_pGage_Answer = make_gage("m_pGage_Answer");
  m_pGage_Answer->Bar()->setColor({150, 230, 120});
}

void Scene_Room_OX::Build_Top() {
  auto* bar = add(g_Sheet_Sprite(art::kOx_Info_Bar), 600);
  bar->setName("m_pInfo_Bar");
  bar->setPosition(0.5f * m_Win_Width, kTopY * m_Sy);
  bar->setScale(m_Sx, m_Sy);
  auto label = [this](const char* name, float x, float size, engine::Vec2 anchor) {
    auto* l = add(engine::LabelTTF::create("", "Arial", size), 601);
    l->setName(name);
    l->setAnchorPoint(anchor);
    l->setPosition(x * m_Sx, kTopY * m_Sy);
    l->setScale(m_Sx, m_Sy);
    l->setColor(kWhite);
    return l;
  };
  m_pLabel_Title = label("m_pLabel_Title", 14, 19, {0.f, 0.5f});
  // The stored room number counts from 0 and the title from 1.
  m_pLabel_Title->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Room_Row_Title), {g_Info.m_Selected_Room + 1}));
  auto* lv = label("m_pLabel_Lv", 160, 15, {0.f, 0.5f});
  lv->setString("Lv");
  m_pLabel_Level = label("m_pLabel_Level", 182, 19, {0.f, 0.5f});
  auto* coin = add(g_Sheet_Sprite(art::kOx_Pop_Icon, {1, 0}), 601);
  coin->setName("m_pMoney_Icon");
  coin->setPosition(0.625f * m_Win_Width - 22 * m_Sx, kTopY * m_Sy);
  coin->setScale(0.8f * m_Sx, 0.8f * m_Sy);
  // The helper expects design units, so the fraction is taken of 480 and not of the window width:
  // 300, with the coin's centre 22 units to its left.
  m_pLabel_Money = label("m_pLabel_Money", 0.625f * 480, 19, {0.f, 0.5f});
  auto gage = Util_Ani_Gage::create();
  constexpr float kExpWidth = 80.f;
  gage->Init(art::kGage_Bar.picture, 0, 1, art::kGage_Bar.cell.width, art::kGage_Bar.cell.height,
             kExpWidth / art::kGage_Bar.cell.width, 0.8f, m_Sx, 0);
  // The bar runs from 388 to 468, 80 units wide, so the percent label centred at 428 sits on its
  // middle.
  gage->setPos({388 * m_Sx, kTopY * m_Sy});
  gage->setName("m_pGage_Exp");
  m_pGage_Exp = add(std::move(gage), 601);
  m_pLabel_Exp = label("m_pLabel_Exp", 428, 15, {0.5f, 0.5f});
  m_pLabel_Exp->setColor({255, 255, 255});
  // This writes into the money, level and experience widgets, so it must stay after the last of
  // them is made.
  Refresh_Own_Counters();
}

void Scene_Room_OX::Refresh_Own_Counters() {
  const Player_Info& pl = g_PLAYER_INFO;
  m_pLabel_Money->setString(std::to_string(pl.m_Money));
  m_pLabel_Level->setString(std::to_string(pl.m_Level));
  // A maximum of 0 or less shows 0% instead of dividing by it. The division is done in double, as
  // whole numbers would give 0 until the bar is full, and the result is cut, not rounded: 199 of
  // 200 is 99.5 and shows as 99%.
  const int percent = pl.m_Exp_Max > 0 ? static_cast<int>(static_cast<double>(pl.m_Exp) / pl.m_Exp_Max * 100.0) : 0;
  m_pLabel_Exp->setString(std::to_string(percent) + "%");
  m_pGage_Exp->setRate_Total(static_cast<float>(pl.m_Exp_Max));
  m_pGage_Exp->setRate(static_cast<float>(pl.m_Exp));
}

void Scene_Room_OX::Build_Result_Panel() {
  m_pResult_Panel = add(g_Sheet_Sprite(art::kOx_Result_Banner, {0, 0}), kZ_Result);
  m_pResult_Panel->setName("m_pResult_Panel");
  m_pResult_Panel->setPosition(0.5f * m_Win_Width, kResultY * m_Win_Height);
  m_pResult_Panel->setScale(m_Sx, m_Sy);
  m_pResult_Panel->setVisible(false);
  engine::Sprite* panel = m_pResult_Panel;

  m_pResult_Header = panel->add(g_Sheet_Sprite(art::kOx_Result_Header, {0, 0}), 1);
  m_pResult_Header->setName("m_pResult_Header");
  m_pResult_Header->setPosition(64, 200);
  auto text = [panel](const char* name, float x, float y, float size, float width) {
    auto* l =
        panel->add(engine::LabelTTF::create("", "Arial", size, engine::Size{width, 0}, engine::TextAlignH::Center), 2);
    l->setName(name);
    l->setPosition(x, y);
    l->setColor(kInk);
    return l;
  };
  m_pLabel_Result_Title = text("m_pLabel_Result_Title", 300, 200, 18, 280);
  m_pLabel_Result_Text = text("m_pLabel_Result_Text", 240, 112, 15, 320);
  m_pMoney_Bag[0] = panel->add(g_Sheet_Sprite(art::kOx_Money_Bag, {0, 0}), 2);
  m_pMoney_Bag[0]->setName("m_pMoney_Bag");
  // The bag's place is given on the 480 x 800 design screen and turned into panel units. The
  // panel's centre is at 0.79 * 800 = 632, less 120 gives 512 as the panel's own zero, and 704 -
  // 512 puts the bag at a height of 192.
  m_pMoney_Bag[0]->setPosition(0.31f * 480, 0.88f * 800 - (kResultY * 800 - 120));
  m_pLabel_Gold = text("m_pLabel_Gold", 0.31f * 480, 150, 17, 120);
  m_pLabel_Range = text("m_pLabel_Range", 340, 158, 17, 240);
  m_pGrade = panel->add(engine::Sprite::create(), 2);
  m_pGrade->setName("m_pGrade");
  m_pGrade->setPosition(44, 132);
  m_pLabel_Grade = text("m_pLabel_Grade", 44, 92, 12, 90);

  m_pMenu_Grade = panel->add(Menu_Ex::create(), 3);
  m_pMenu_Grade->setName("m_pMenu_Grade");
  // The row picks the button's normal cell, and Pressed_Right derives the pressed one. The items
  // get no scale of their own because the panel above them is already scaled. m_pMenu_Grade has to
  // exist before the first call.
  auto button = [this](int row, const char* name, std::function<void()> cb, float x) {
    auto item = g_Sheet_Button(art::kOx_Btn_Grade, Pressed_Right({0, row}), name, std::move(cb));
    item->setPosition(x, 40);
    return m_pMenu_Grade->addItem(std::move(item));
  };
  m_pButton_Stop = button(
      0, "Callback_Menu_Grade_Stop", [this] { Callback_Menu_Grade_Stop(); }, 150);
  m_pButton_Continue = button(
      1, "Callback_Menu_Grade_Continue", [this] { Callback_Menu_Grade_Continue(); }, 330);
  // As a child of the button, the price moves and hides together with it.
  m_pLabel_Price = m_pButton_Continue->add(engine::LabelTTF::create("", "Arial", 18), 5);
  m_pLabel_Price->setName("m_pLabel_Price");
  m_pLabel_Price->setPosition(126, 30);
  m_pLabel_Price->setColor(kWhite);

  // The flying bag belongs to the scene and not to the panel, so it is placed in window units,
  // needs its own scale and does not vanish when the panel is hidden.
  m_pMoney_Fly = add(g_Sheet_Sprite(art::kOx_Money_Bag, {0, 0}), 700);
  m_pMoney_Fly->setName("m_pMoney_Fly");
  m_pMoney_Fly->setScale(m_Sx, m_Sy);
  m_pMoney_Fly->setVisible(false);
}

void Scene_Room_OX::Build_Buttons() {
  m_pMenu_Main = add(Menu_Ex::create(), 900);
  m_pMenu_Main->setName("m_pMenu_Main");
  m_pMenu_Main->Set_Scale_Base(m_Sx, m_Sy);
  // Add_Button is not used here because it pairs a cell with Pressed_Right, while this button
  // shows one feeling cell through One_Cell.
  auto feel = g_Sheet_Button(art::kRoom_Feel, One_Cell(Feel_Sheet_Cell(AVATAR_FEEL_NORMAL)), "Callback_Menu_Feel",
                             [this] { Callback_Menu_Feel(); });
  feel->setPosition(300 * m_Sx, kButtonY * m_Sy);
  feel->setScale(m_Sx, m_Sy);
  m_pFeel_Button = static_cast<engine::MenuItemSprite*>(m_pMenu_Main->addChild(std::move(feel)));
  Add_Button(
      m_pMenu_Main, art::kOx_Btn_Room, {0, 0}, "Callback_Menu_CHAT", [this] { Callback_Menu_CHAT(); }, 372, kButtonY);
  Add_Quit_Button(*m_pMenu_Main, 444 * m_Sx, kButtonY * m_Sy, [this] { Callback_Menu_Quit(); });
}

// ---- seats ----

bool Scene_Room_OX::Seat_In_Range(int seat, const char* what) const {
  // Callers cast the seat to size_t right after this test, where a negative number would turn into
  // a huge index.
  if (seat >= 0 && seat < Get_Capacity()) return true;
  g_Log_Limited("[OX] %s: seat %d outside 0..%d, ignored", what, seat, Get_Capacity() - 1);
  return false;
}

void Scene_Room_OX::Player_Set(int player_index, int seat, bool host, const char* name, int value, float x, float y,
                               unsigned char gender, const unsigned char* items) {
  if (!Seat_In_Range(seat, "Player_Set")) return;
  // The position is tested before anything is written, so a refused message leaves the seat
  // exactly as it was.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    g_Log_Limited("[OX] Player_Set: seat %d position not finite, ignored", seat);
    return;
  }
  Room_Player& s = *m_Seat[static_cast<size_t>(seat)];
  s.m_Player_Index = player_index;
  s.m_Seat = seat;
  s.m_Host = host;
  // snprintf cuts a name that is too long and still ends it with a zero byte; a null name becomes
  // an empty one.
  std::snprintf(s.m_Name, sizeof s.m_Name, "%s", name != nullptr ? name : "");
  s.m_Value = value;
  s.m_Side = 1;
  s.m_Gender = gender;
  // An entering player's x is a fraction of 480 units, while Player_Select takes a fraction of
  // 640. With m_Sx 1 an x of 0.5 means 240 here and 320 there, so the two factors must not be
  // swapped or merged.
  const float px = x * kEnterWidth * m_Sx;
  const float py = y * m_Win_Height;
  s.m_Avatar.Set_Gender(gender);
  if (items != nullptr) s.m_Avatar.Set_Avatar(items);
  s.m_Avatar.Set_Position(px, py);
  s.m_Avatar.Set_ZOrder(Room_Player::Depth_At(py));
  s.Set_Reverse(px);
  s.m_pName_Label->setString(s.m_Name);
  s.Layout(px, py);
  s.Set_Visible(true);
  // This follows Set_Visible(true) so that the heart ends hidden whatever that call shows.
  s.m_pCouple_Heart->setVisible(false);
}

void Scene_Room_OX::Player_Reset(int seat) {
  if (!Seat_In_Range(seat, "Player_Reset")) return;
  // The seat object stays in m_Seat and is emptied in place, so seat numbers and the capacity do
  // not shift when a player goes.
  m_Seat[static_cast<size_t>(seat)]->Reset();
}

void Scene_Room_OX::Player_Select(int seat, unsigned char side, float x, float y) {
  if (!Seat_In_Range(seat, "Player_Select")) return;
  if (!std::isfinite(x) || !std::isfinite(y)) {
    g_Log_Limited("[OX] Player_Select: seat %d position not finite, ignored", seat);
    return;
  }
  m_Seat[static_cast<size_t>(seat)]->Select(side, x * kWorldWidth * m_Sx, y * m_Win_Height);
}

void Scene_Room_OX::Player_LvUp(int seat) {
  if (!Seat_In_Range(seat, "Player_LvUp")) return;
  m_Seat[static_cast<size_t>(seat)]->m_Avatar.Effect_LvUp();
  g_Resource.Play_Sound("Sound_levelup.wav");
}

// ---- per frame ----

void Scene_Room_OX::updateTime_Process(float) {
  // 1. one message
  Packet_Process();
  // 2. the phase timer
  const float dt = Get_Time_Delta();
  // The message is handled first, so a phase time it has just set already loses this frame's step.
  m_Phase_Timer -= dt;
  // At 0 the timer just rests: running out does not change m_Phase in this function.
  if (m_Phase_Timer < 0.f) m_Phase_Timer = 0.f;
  // 3. the phase's gauge
  if (m_Phase == PHASE_QUESTION) {
    m_pGage_Question->setRate(m_Phase_Timer);
  } else if (m_Phase == PHASE_ANSWER) {
    m_pGage_Answer->setRate(m_Phase_Timer);
  }
  // 4. typing
  m_pQuestion_Typer->Process(dt);
  // 5. the clock
  Run_Clock();
  // 6. avatars
  for (auto& s : m_Seat) {
    if (s->Is_Occupied()) s->m_Avatar.Process(dt);
  }
  // 7. the camera
  Run_Auto_Pan(dt);
  // 8. the team-play cool-down
  Player_Info& pl = g_PLAYER_INFO;
  // The cool-down is kept in g_PLAYER_INFO and not in the room, so it does not depend on this
  // scene's lifetime.
  if (pl.s_fCouple_Time_Respawn > 0.f) {
    pl.s_fCouple_Time_Respawn -= dt;
    if (pl.s_fCouple_Time_Respawn < 0.f) pl.s_fCouple_Time_Respawn = 0.f;
  }
  // Comparing with exactly 0 works because the step above sets 0 once the time has run below it.
  // m_Hearts_Off makes this happen once per cool-down and not on each frame.
  if (pl.s_fCouple_Time_Respawn == 0.f && m_Hearts_Off) Set_Couple_Hearts(true);
  // 9. the invitation answer timer closes an unanswered box
  if (pl.m_Invite_Time > 0.f) {
    pl.m_Invite_Time -= dt;
    if (pl.m_Invite_Time <= 0.f) {
      pl.m_Invite_Time = 0.f;
      if (Get_Alarm_Box() != nullptr) Get_Alarm_Box()->setVisible(false);
      if (Get_Dim_Layer() != nullptr) Get_Dim_Layer()->setVisible(false);
      CHK_Touch_Able(true);
    }
  }
  // 10. the profile popup
  m_Profile.Process(dt);
}

void Scene_Room_OX::Run_Clock() {
  if (!m_Question_Shown || m_Phase != PHASE_QUESTION) return;
  const int whole = static_cast<int>(m_Phase_Timer);
  // The rest of the method runs once for each new whole second, not once per frame.
  if (whole == m_Last_Second) return;
  m_Last_Second = whole;
  // With kClockFrom at 2 the clock first sounds when the timer falls below 3: 2.99 is cut to 2,
  // then 1.99 to 1 and 0.99 to 0, three sounds at a normal frame rate. The second is stored before
  // this test, so earlier seconds are used up silently.
  if (static_cast<float>(whole) > kClockFrom) return;
  // The tint loop never ends by itself, so the flag keeps later ticks from stacking another one on
  // the box.
  if (!m_Blink_Started) {
    m_Blink_Started = true;
    m_pQuestion_Box->runAction(
        engine::RepeatForever(engine::Sequence({engine::TintTo(0.2f, kYellow), engine::TintTo(0.8f, kWhite)})));
  }
  ++m_Clock_Count;
  g_Resource.Play_Sound(kSoundClock);
}

void Scene_Room_OX::Run_Auto_Pan(float dt) {
  if (!m_Auto_Pan) return;
  const float centre = m_Camera_Offset + 0.5f * m_Win_Width;
  // The target is a fraction of the world's width. With m_Sx 1 and a 480 wide window, 0.375 gives
  // 240, which is offset 0; 0.75 gives 480 and would need offset 240, so that pan stops at the
  // bound of 80.
  const float target = m_Sx * kWorldWidth * m_Auto_Pan_Target;
  const float d = std::fabs(target - centre);
  if (d < 1.f) {
    m_Camera_Offset = target - 0.5f * m_Win_Width;
    m_Auto_Pan = false;
  } else {
    // The step shrinks with the distance: 100 units away, a frame of 0.1 seconds moves 100 * 0.5 *
    // 0.1 = 5 units. Such a pan only creeps up on its target, which is why the last unit is jumped
    // above.
    m_Camera_Offset += (target > centre ? 1.f : -1.f) * d * kPanRate * dt;
  }
  // A pan that runs into a bound ends there. One that starts on a bound and
  // heads inward goes on, also through a frame of no time.
  if (Clamp_Camera()) m_Auto_Pan = false;
  Apply_Camera();
}

bool Scene_Room_OX::Clamp_Camera() {
  const float limit = kCameraLimit * m_Sx;
  // An offset exactly on a bound counts as inside and returns false; Run_Auto_Pan needs this to
  // start a pan from the edge.
  if (m_Camera_Offset >= -limit && m_Camera_Offset <= limit) return false;
  m_Camera_Offset = m_Camera_Offset < 0.f ? -limit : limit;
  return true;
}

// The world node gets its offset here, so a change to m_Camera_Offset shows only after this call.
// Touch code uses the same relation: world x is screen x plus the offset.
void Scene_Room_OX::Apply_Camera() { m_pWorld->setCameraOffset({m_Camera_Offset, 0.f}); }

// ---- touches ----

bool Scene_Room_OX::Is_Invite_Open() const {
  return (m_pInvite_Popup != nullptr && m_pInvite_Popup->isVisible()) ||
         (m_pInvite_List != nullptr && m_pInvite_List->isVisible());
}

void Scene_Room_OX::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  const engine::Vec2 at = touches.front().location;
  // The layers are asked from the top down, and the first open one keeps the touch. m_Dragging is
  // set only when the touch gets through to the field, so the move and end handlers can go by that
  // flag.
  if (m_Profile.Isvisible()) {
    m_Profile.Touch_Began(at);
    return;
  }
  if (m_pInvite_List->isVisible()) {
    Invite_Touch_Began(at);
    return;
  }
  if (m_pInvite_Popup->isVisible() || m_pChat_Layer->isVisible()) return;
  if (m_Chat_Window.Set_Touch(at)) return;
  m_Dragging = true;
  m_Drag_Anchor = at.x - m_Camera_Offset;
  m_Tap_Candidate = true;
  m_Touch_Start_X = at.x;
  // A finger on the field takes the camera over from a running automatic pan.
  m_Auto_Pan = false;
  m_Touched_Seat = -1;
  const engine::Vec2 world{at.x + m_Camera_Offset, at.y};
  for (int i = 0; i < Get_Capacity(); ++i) {
    const Room_Player& s = *m_Seat[static_cast<size_t>(i)];
    // Names are tested in world coordinates, and the own seat is skipped. Where names overlap, the
    // lowest seat number wins.
    if (i != m_My_Seat && s.Is_Occupied() && s.Is_Name_Touch(world)) {
      m_Touched_Seat = i;
      break;
    }
  }
}

void Scene_Room_OX::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (touches.empty() || m_Profile.Isvisible()) return;
  const engine::Vec2 at = touches.front().location;
  if (m_pInvite_List->isVisible()) {
    Invite_Touch_Moved(at);
    return;
  }
  if (!m_Dragging) return;
  // This comes down to the offset at the press plus the way the finger went left. Pressed at 200
  // with offset 10 the anchor is 190; at 170 the result is 200 + 30 - 190 = 40, which is 10 + 30.
  m_Camera_Offset = m_Touch_Start_X + (m_Touch_Start_X - at.x) - m_Drag_Anchor;
  Clamp_Camera();
  Apply_Camera();
  // On a 480 wide window the slop is 14.4. Once passed, the tap is lost even if the finger comes
  // back, as the flag is set again only by a new press.
  if (std::fabs(at.x - m_Touch_Start_X) >= kTapSlop * m_Win_Width) m_Tap_Candidate = false;
}

void Scene_Room_OX::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  // A drag in the invite list does not set m_Dragging, so its flag is cleared before that test
  // returns.
  m_List_Dragging = false;
  if (!m_Dragging) return;
  m_Dragging = false;
  const engine::Vec2 at = touches.front().location;
  // The distance is measured again because the finger may be lifted at a place no move event
  // reported.
  const bool tap = m_Tap_Candidate && std::fabs(at.x - m_Touch_Start_X) < kTapSlop * m_Win_Width;
  if (!tap || !Is_Touch_Enable() || Is_Invite_Open() || m_Profile.Isvisible()) return;
  if (at.y < kFieldLow * m_Win_Height || at.y > kFieldHigh * m_Win_Height) return;
  Field_Tap(at);
}

void Scene_Room_OX::Field_Tap(engine::Vec2 at) {
  const float world_x = at.x + m_Camera_Offset;
  if (m_Touched_Seat >= 0 && m_Touched_Seat < Get_Capacity()) {
    const Room_Player& s = *m_Seat[static_cast<size_t>(m_Touched_Seat)];
    // The name must be hit at the press and again at the release, and the player may have left in
    // between. If either fails, the tap falls through and counts as an O or X choice.
    if (s.Is_Occupied() && s.Is_Name_Touch({world_x, at.y})) {
      CHK_Touch_Able(false);
      Msg_CS_Profile ask;
      ask.m_Echo = 0;
      ask.m_Player_Index = s.m_Player_Index;
      g_Send_Main_Message(ask);
      Play_Click_Sound();
      return;
    }
  }
  // Closing the gate before sending keeps a second tap from sending another choice.
  CHK_Touch_Able(false);
  // The fractions match what Player_Select multiplies back, so the avatar is not moved here.
  const float fx = world_x / (kWorldWidth * m_Sx);
  const float fy = at.y / m_Win_Height;
  Msg_CS_OX_Select m;
  // The border itself belongs to O: with m_Sx 1, world x 240 gives 0.375 and is O, while 241 gives
  // about 0.377 and is X.
  m.m_Side = fx <= kOSideLimit ? WIRE_OX_SIDE_O : WIRE_OX_SIDE_X;
  m.m_X = fx;
  m.m_Y = fy;
  if (m.m_Side == WIRE_OX_SIDE_O) {
    g_Log("OX_SELECT_O [%f]", static_cast<double>(fx));
  } else {
    g_Log("OX_SELECT_X [%f]", static_cast<double>(fx));
  }
  g_Resource.Play_Sound("SOUND_UI_Click.wav");
  // If the send fails no answer can be expected, so the gate is opened again at once.
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
}

// ---- touch gating ----

void Scene_Room_OX::Touch_Able(bool enable) {
  // While the profile is open a request to enable is turned into a disable, and the base gets the
  // changed value too.
  if (m_Profile.Isvisible() && enable) {
    g_Log("---------- Scene_Room_OX::Touch_Able == true ----------");
    enable = false;
  }
  Scene_Base::Touch_Able(enable);
  const bool list_open = m_pInvite_List != nullptr && m_pInvite_List->isVisible();
  if (list_open) {
    for (Invite_Entry& e : m_Invite) {
      if (e.menu != nullptr) e.menu->setEnabled(enable);
    }
  }
  // Here the main and grade menus keep the state they had. After the list closes, touches must be
  // enabled once more to wake them; disabling always goes on to both.
  if (enable && list_open) return;  // only the rows take touches over the list
  if (m_pMenu_Main != nullptr) m_pMenu_Main->setEnabled(enable);
  if (m_pMenu_Grade != nullptr) m_pMenu_Grade->setEnabled(enable);
}

void Scene_Room_OX::Set_Couple_Hearts(bool on) {
  engine::Texture* t = engine::TextureCache::instance().load(on ? art::kBtn_Couple_Heart_On.picture
                                                                : art::kBtn_Couple_Heart_Off.picture);
  // Lighting also covers hidden hearts, so one that was dimmed and then hidden does not come back
  // with the off picture.
  for (auto& s : m_Seat) {
    // The cool-down's end lights every heart; a request only dims the ones shown.
    if (on || s->m_pCouple_Heart->isVisible()) s->m_pCouple_Heart->setTexture(t);
  }
  // updateTime_Process reads this flag to know that the hearts must be lit again when the
  // cool-down ends.
  m_Hearts_Off = !on;
}
