// Scene_Main: the event popups over the lobby: the daily attendance reward,
// the store-review offer, the coupon entry with its keypad, and the coupon
// reward display. What they offer comes from g_EVENT_INFO (the login reply).
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Game_Log.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Main.h"
#include "net/messages/Event_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr int kReviewAsk = 10;  // review state: offer on the next lobby entry
constexpr int kReviewDone = 1;  // review state: rewarded
// Eight frames of 0.1 seconds give a loop of 0.8 seconds. A sheet passed to Event_Frames needs
// eight cells in its first row.
constexpr int kAnimFrames = 8;
constexpr float kAnimSeconds = 0.1f;
// Marks a place without a digit in the coupon message. It cannot be confused with the character
// codes '0' to '9', which are 48 to 57.
constexpr unsigned char kNoDigit = 255;

constexpr engine::Color3B kInk{64, 40, 24};  // text on the pale plates
constexpr engine::Color3B kOrange{255, 114, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{150, 150, 150};

// Keypad: four rows of three keys, by tag.
constexpr int kKeypad[4][3] = {
    {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {Scene_Main::kCouponClear, 0, Scene_Main::kCouponDelete}};
// Key centres on the plate: column c at 100 + 110c, row r at 396 - 74r. The 0 key in row 3, column
// 1 therefore lies at (210, 174).
constexpr float kKeyX0 = 100.f, kKeyDX = 110.f, kKeyY0 = 396.f, kKeyDY = 74.f;
// Digit i stands at x = 49 + 46i, so the eighth one (i = 7) is at 371.
constexpr float kDigitX0 = 49.f, kDigitDX = 46.f, kDigitY = 480.f;

std::vector<engine::SpriteFrame> Event_Frames(const Art_Sheet& sheet) {
  std::vector<engine::SpriteFrame> frames;
  frames.reserve(kAnimFrames);
  for (int i = 0; i < kAnimFrames; ++i) frames.push_back(engine::SpriteFrame{sheet.picture, sheet.Cell(i, 0)});
  return frames;
}

}  // namespace

// ---- building ----

void Scene_Main::Build_Event_Popups() {
  // This layer is shared by the review offer, the coupon entry and the coupon reward display.
  auto black = engine::LayerColor::create(engine::Color3B{0, 0, 0}, 240);
  black->setName("m_pLayer_Event_Black");
  black->setVisible(false);
  m_pLayer_Event_Black = add(std::move(black), kZ_Event);
  // The attendance popup has a layer of its own because it can be open together with the review
  // offer, which uses the black one.
  auto layer = engine::LayerColor::create(engine::Color3B{0, 0, 0}, 200);
  layer->setName("m_pLayer_Attendance");
  layer->setVisible(false);
  m_pLayer_Attendance = add(std::move(layer), kZ_Event);
  Build_Review_Popup();
  Build_Attendance_Popup();
  // With the switch at any other value the coupon nodes are not built. That is why
  // Callback_Menu_Coupon, Get_Coupon_Entry, Is_Event_Popup and Coupon_Result_Start test their
  // pointers for null.
  if (g_EVENT_INFO.m_Coupon_Switch == 1) {
    Build_Coupon_Popup();
    Build_Coupon_Result();
  }
}

namespace {

// A hidden plate centred on the screen, at the screen's scale.
engine::Sprite* Add_Plate(engine::Node& screen, const Art_Sheet& sheet, const char* name, engine::Vec2 centre,
                          engine::Vec2 scale, int z) {
  // Ownership moves to the screen with add; the pointer returned is a plain reference for the
  // caller, who must not delete it.
  auto plate = g_Sheet_Sprite(sheet);
  plate->setName(name);
  plate->setPosition(centre);
  plate->setScale(scale.x, scale.y);
  plate->setVisible(false);
  return screen.add(std::move(plate), z);
}

// Text goes in at z 2, between the animation at 1 and the button menu at 3. Only the width is
// fixed; the height is passed as 0.
engine::LabelTTF* Add_Text(engine::Node& parent, const char* name, const std::string& text, float size, float x,
                           float y, float width, engine::Color3B color) {
  auto label = engine::LabelTTF::create(text, "Arial", size, engine::Size{width, 0.f}, engine::TextAlignH::Center);
  label->setName(name);
  label->setPosition(x, y);
  label->setColor(color);
  return parent.add(std::move(label), 2);
}

// A dark pill behind a one-line label whose given ink (the orange reward
// line) would be too faint on the pale popup.
void Add_Dark_Plate(engine::LabelTTF& label, float size) {
  constexpr engine::Color3B kPlateColor{64, 40, 24};
  constexpr float kPadX = 14.f, kPadY = 3.f;
  // The text is measured with a throwaway label that has no width limit. The size given must
  // therefore be the one the real label was made with, as in Build_Attendance_Popup, where both
  // are 24.
  const float text_width = engine::LabelTTF::create(label.text(), "Arial", size)->contentSize().width;
  // The label's box shrinks to its text, so the plate frames all of it.
  const float width = std::min(text_width, label.contentSize().width);
  // Text of width 250 in a label of 360 gives a box of 250 and a plate of 250 + 2 x 14 = 278. Text
  // wider than the label keeps the label's width, so the wrapping does not change.
  label.setDimensions(engine::Size{width, 0.f});
  const engine::Size box = label.contentSize();
  auto plate = engine::LayerColor::create(kPlateColor, 255);
  plate->setName("Reward_Plate");
  plate->setContentSize(engine::Size{width + 2 * kPadX, box.height + 2 * kPadY});
  // The plate is a child of the label, so its position counts from the label's own box: it starts
  // one padding to the left and below. The z of -1 puts it behind the text.
  plate->setPosition((box.width - width) / 2.f - kPadX, -kPadY);
  label.add(std::move(plate), -1);
}

// With the menu at the origin and as large as the plate, button positions can be given directly in
// plate coordinates.
Menu_Ex* Add_Plate_Menu(engine::Sprite& plate, const char* name) {
  auto menu = Menu_Ex::create();
  menu->setName(name);
  menu->setPosition(0, 0);
  menu->setContentSize(plate.contentSize());
  return plate.add(std::move(menu), 3);
}

// The loop starts when the popup is built, not when it opens, and nothing here stops it.
engine::Sprite* Add_Animation(engine::Sprite& plate, const Art_Sheet& sheet, float x, float y) {
  auto picture = g_Sheet_Sprite(sheet);
  picture->setName("Event_Animation");
  picture->setPosition(x, y);
  engine::Sprite* raw = plate.add(std::move(picture), 1);
  raw->runAction(engine::RepeatForever(engine::Animate(Event_Frames(sheet), kAnimSeconds)));
  return raw;
}

}  // namespace

// The jewel amount is written into the text now, so g_EVENT_INFO must be filled before the popups
// are built. The plate lies one z step above its dark layer.
void Scene_Main::Build_Review_Popup() {
  const engine::Vec2 centre{0.5f * m_Win_Width, 0.5f * m_Win_Height};
  m_pPopup_Review = Add_Plate(*this, art::kPopup_Event, "m_pPopup_Review", centre, {m_Sx, m_Sy}, kZ_Event + 1);
  m_Review_Popup = Popup(m_pPopup_Review, {m_Sx, m_Sy}, m_pLayer_Event_Black);
  Add_Animation(*m_pPopup_Review, art::kEvent_Review, 200, 300);
  Add_Text(*m_pPopup_Review, "m_pLabel_Review",
           g_Fill_Text(g_TEXT.Get_Text(Text_Id::Review_Offer_N_Gem), {g_EVENT_INFO.m_Review_Jewel}), 24, 200, 160, 360,
           kInk);
  Menu_Ex* menu = Add_Plate_Menu(*m_pPopup_Review, "Menu_Review");
  auto yes = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_YES}), "Callback_Review_Box_Yes",
                            [this] { Callback_Review_Box_Yes(); });
  yes->setPosition(110, 56);
  menu->addItem(std::move(yes));
  auto no = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_NO}), "Callback_Review_Box_No",
                           [this] { Callback_Review_Box_No(); });
  no->setPosition(290, 56);
  menu->addItem(std::move(no));
}

void Scene_Main::Build_Attendance_Popup() {
  const engine::Vec2 centre{0.5f * m_Win_Width, 0.5f * m_Win_Height};
  m_pPopup_Attendance = Add_Plate(*this, art::kPopup_Event, "m_pPopup_Attendance", centre, {m_Sx, m_Sy}, kZ_Event + 1);
  m_Attendance_Popup = Popup(m_pPopup_Attendance, {m_Sx, m_Sy}, m_pLayer_Attendance);
  // The amount has to be read at building time: Show_Event_Popups sets it to 0 after opening the
  // popup, while the finished texts keep the number.
  const int jewels = g_EVENT_INFO.m_Attendance_Jewel;
  Add_Animation(*m_pPopup_Attendance, art::kEvent_Attendance, 200, 306);
  Add_Dark_Plate(
      *Add_Text(*m_pPopup_Attendance, "m_pLabel_Attendance_Gem",
                g_Fill_Text(g_TEXT.Get_Text(Text_Id::Attendance_Got_N_Gem), {jewels}), 24, 200, 186, 360, kOrange),
      24);
  Add_Text(*m_pPopup_Attendance, "m_pLabel_Attendance_Daily",
           g_Fill_Text(g_TEXT.Get_Text(Text_Id::Attendance_Every_Day), {jewels}), 20, 200, 134, 360, kInk);
  Menu_Ex* menu = Add_Plate_Menu(*m_pPopup_Attendance, "Menu_Attendance");
  auto ok = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Attendance_Menu_OK",
                           [this] { Callback_Attendance_Menu_OK(); });
  ok->setPosition(200, 56);
  menu->addItem(std::move(ok));
}

void Scene_Main::Build_Coupon_Popup() {
  const engine::Vec2 centre{0.5f * m_Win_Width, 0.5f * m_Win_Height};
  m_pPopup_Coupon = Add_Plate(*this, art::kPopup_Coupon, "m_pPopup_Coupon", centre, {m_Sx, m_Sy}, kZ_Event + 1);
  m_Coupon_Popup = Popup(m_pPopup_Coupon, {m_Sx, m_Sy}, m_pLayer_Event_Black);
  Add_Text(*m_pPopup_Coupon, "m_pLabel_Coupon_Title", g_TEXT.Get_Text(Text_Id::Coupon_Enter_8_Digits), 20, 191, 549,
           340, kInk);
  // A digit label's visibility tells whether its place has been filled. The "0" it starts with is
  // just a filler and does not count as typed while the label is hidden.
  for (int i = 0; i < kCouponDigits; ++i) {
    auto digit = engine::LabelTTF::create("0", "Arial", 32);
    digit->setName("m_pLabel_Coupon_Num");
    digit->setTag(i);
    digit->setPosition(kDigitX0 + kDigitDX * static_cast<float>(i), kDigitY);
    digit->setColor(kInk);
    digit->setVisible(false);
    m_pLabel_Coupon_Num[static_cast<std::size_t>(i)] = m_pPopup_Coupon->add(std::move(digit), 2);
  }
  // The cursor is the index of the next free place, 0 to kCouponDigits. At kCouponDigits the entry
  // is full.
  m_Coupon_Cursor = 0;

  Menu_Ex* menu = Add_Plate_Menu(*m_pPopup_Coupon, "Menu_Coupon");
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The tag serves twice, as the second index of the key's picture cell and as the argument of
      // the callback. It is captured by value because the button outlives the loop.
      const int tag = kKeypad[r][c];
      auto key = g_Sheet_Button(
          art::kCoupon_Key, Pressed_Right({0, tag}), "Callback_Coupon_Num_Button",
          [this, tag] { Callback_Coupon_Num_Button(tag); }, tag);
      key->setPosition(kKeyX0 + kKeyDX * static_cast<float>(c), kKeyY0 - kKeyDY * static_cast<float>(r));
      menu->addItem(std::move(key));
    }
  }
  auto close = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 0}), "Callback_Coupon_Close",
                              [this] { Callback_Coupon_Close(); });
  close->setPosition(386, 566);
  menu->addItem(std::move(close));
  auto ok = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Coupon_Ok",
                           [this] { Callback_Coupon_Ok(); });
  ok->setPosition(210, 54);
  menu->addItem(std::move(ok));
}

// Builds the reward display as a plain hidden node instead of a Popup: Coupon_Result_Start shows
// it and Coupon_Result_Touch hides it. It lies above the event popups. The title appears with the
// node, while the frame, the reward text and the hint have their own visibility and are brought in
// step by step.
void Scene_Main::Build_Coupon_Result() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;
  auto node = std::make_unique<engine::Node>();
  node->setName("m_pCoupon_Result");
  node->setVisible(false);
  m_pCoupon_Result = add(std::move(node), kZ_Event + 2);

  Add_Text(*m_pCoupon_Result, "m_pLabel_Coupon_Title", g_TEXT.Get_Text(Text_Id::Event_Reward_Title), 34, 0.5f * w,
           0.8f * h, 400, kWhite)
      ->setScale(m_Sx, m_Sy);

  auto frame = g_Sheet_Sprite(art::kCoupon_Result_Frame);
  frame->setName("m_pCoupon_Result_Frame");
  frame->setPosition(0.5f * w, 0.31f * h);
  frame->setScale(m_Sx, m_Sy);
  frame->setVisible(false);
  m_pCoupon_Result_Frame = m_pCoupon_Result->add(std::move(frame), 1);

  // No scale is set here because Coupon_Result_Start sets it to 0 and lets the picture grow. The
  // reward label below is handled the same way in Callback_Coupon_Result_01.
  auto picture = g_Sheet_Sprite(art::kCoupon_Result);
  picture->setName("m_pCoupon_Result_Picture");
  picture->setPosition(0.5f * w, 0.54f * h);
  m_pCoupon_Result_Picture = m_pCoupon_Result->add(std::move(picture), 2);

  m_pLabel_Coupon_Reward =
      Add_Text(*m_pCoupon_Result, "m_pLabel_Coupon_Reward", "", 30, 0.5f * w, 0.31f * h, 340, kWhite);
  m_pLabel_Coupon_Reward->setVisible(false);
  m_pLabel_Coupon_Next = Add_Text(*m_pCoupon_Result, "m_pLabel_Coupon_Next",
                                  g_TEXT.Get_Text(Text_Id::Tap_For_Next_Page), 20, 0.5f * w, 0.17f * h, 400, kWhite);
  m_pLabel_Coupon_Next->setScale(m_Sx, m_Sy);
  m_pLabel_Coupon_Next->setVisible(false);
}

// ---- at entering ----

void Scene_Main::Show_Event_Popups() {
  Player_Info& pl = g_PLAYER_INFO;
  EVENT_INFO& ev = g_EVENT_INFO;
  // The state is tested before it is advanced below. A player at 0 moves to kReviewAsk on this
  // entry and gets the offer on a later one. Refusing leaves the state as it is, so the offer can
  // return; Packet_Review ends it by setting kReviewDone. A nonzero g_Quiz_Out holds the popup
  // back but not the step from 0 to kReviewAsk.
  if (ev.m_Review_Jewel >= 1 && pl.m_Review == kReviewAsk && g_Quiz_Out == 0) {
    CHK_Touch_Able(false);
    m_Review_Popup.Open();
  }
  // First offered on the entry after this one.
  if (ev.m_Review_Jewel > 0 && pl.m_Review == 0) pl.m_Review = kReviewAsk;

  // This can open on top of the review offer in the same call. The two closing callbacks therefore
  // check each other's popup before they give the input back.
  if (ev.m_Attendance_Jewel > 0 && g_Quiz_Out == 0) {
    CHK_Touch_Able(false);
    m_Attendance_Popup.Open();
    // Cleared so that returning to the lobby does not show the same reward again.
    ev.m_Attendance_Jewel = 0;
  }
}

// The reward display is not a Popup, so it is recognised by its node's visibility. That node is
// null when the coupon is switched off.
bool Scene_Main::Is_Event_Popup() const {
  return m_Review_Popup.Is_Open() || m_Attendance_Popup.Is_Open() || m_Coupon_Popup.Is_Open() ||
         (m_pCoupon_Result != nullptr && m_pCoupon_Result->isVisible());
}

// ---- attendance ----

void Scene_Main::Callback_Attendance_Menu_OK() {
  Play_Click_Sound();
  // Input is given back in the End method handed to Close, not at the tap itself.
  m_Attendance_Popup.Close([this] { Callback_Attendance_Menu_OK_End(); });
}

void Scene_Main::Callback_Attendance_Menu_OK_End() {
  // The review offer may still be open beneath it; it keeps the input.
  if (!m_Review_Popup.Is_Open()) CHK_Touch_Able(true);
}

// ---- review ----

void Scene_Main::Callback_Review_Box_Yes() {
  Play_Click_Sound();
  m_Review_Popup.Close([this] { Callback_Review_Box_Yes_End(); });
}

// Input stays off here, since Packet_Review gives it back for either result. The message is sent
// whether or not there was a store link to open.
void Scene_Main::Callback_Review_Box_Yes_End() {
  const char* link = g_Info.m_Link_Store;
  if (link[0] != '\0') {
    g_Get_Host().OpenURL(link);
  } else {
    g_Log("Callback_Review_Box_Yes_End: no store link, no page to open");
  }
  g_Send_Main_Message(Msg_CS_Review{});
}

void Scene_Main::Callback_Review_Box_No() {
  Play_Click_Sound();
  m_Review_Popup.Close([this] { Callback_Review_Box_No_End(); });
}

void Scene_Main::Callback_Review_Box_No_End() {
  // Mirrors Callback_Attendance_Menu_OK_End: whichever of the two popups closes last gives the
  // input back. No message is sent for a refusal.
  if (!m_Attendance_Popup.Is_Open()) CHK_Touch_Able(true);
}

// Result 0 carries the new jewel total, not the amount of the reward, so it replaces the stored
// value; the amount in the text comes from g_EVENT_INFO. Any other result leaves the totals and
// the review state alone and just gives the input back.
void Scene_Main::Packet_Review(const Msg_SC_Review& m) {
  if (m.m_Result == 0) {
    g_PLAYER_INFO.m_Jewel = m.m_Jewels;
    Refresh_Counters();
    g_PLAYER_INFO.m_Review = kReviewDone;
    // Input is restored before the box is opened, so whatever the box does to the input is not
    // undone here.
    CHK_Touch_Able(true);
    const std::string text =
        g_Fill_Text(g_TEXT.Get_Text(Text_Id::Review_Rewarded_N_Gem), {g_EVENT_INFO.m_Review_Jewel});
    Call_Alarm_Box(ALARM_TYPE_CHK, text.c_str(), kAlarmFontSize);
    return;
  }
  CHK_Touch_Able(true);
}

// ---- coupon ----

void Scene_Main::Callback_Menu_Coupon() {
  Play_Click_Sound();
  // The tap is dropped with no change to the input if the coupon is off, its popup was not built,
  // or m_Lobby_Ticked is still 0.
  if (g_EVENT_INFO.m_Coupon_Switch != 1 || m_pPopup_Coupon == nullptr || g_PLAYER_INFO.m_Lobby_Ticked == 0) return;
  CHK_Touch_Able(false);
  m_Coupon_Popup.Open();
}

// Gives one character per place, with '_' for an unfilled one: after typing 1 and 2 the result is
// "12______". The result is empty if the labels were not built.
std::string Scene_Main::Get_Coupon_Entry() const {
  std::string entry;
  for (engine::LabelTTF* label : m_pLabel_Coupon_Num) {
    if (label == nullptr) return {};
    entry += label->isVisible() && !label->string().empty() ? label->string()[0] : '_';
  }
  return entry;
}

// Handles all twelve keys. Clear and delete are sorted out first, so that what remains can be
// checked as a digit from 0 to 9.
void Scene_Main::Callback_Coupon_Num_Button(int tag) {
  Play_Click_Sound();
  if (tag == kCouponClear) {
    m_Coupon_Cursor = 0;
    for (engine::LabelTTF* label : m_pLabel_Coupon_Num) {
      label->setString("0");
      label->setVisible(false);
    }
    return;
  }
  if (tag == kCouponDelete) {
    // The cursor stands one past the last digit, so it steps back before the label is blanked.
    // With three digits typed it goes from 3 to 2 and blanks place 2. With nothing typed it stays
    // at 0 and blanks a place that is already empty.
    m_Coupon_Cursor = m_Coupon_Cursor > 0 ? m_Coupon_Cursor - 1 : 0;
    engine::LabelTTF* label = m_pLabel_Coupon_Num[static_cast<std::size_t>(m_Coupon_Cursor)];
    label->setString("0");
    label->setVisible(false);
    return;
  }
  // The cursor check also protects the array: with eight digits typed the cursor is 8, one past
  // the last label.
  if (tag < 0 || tag > 9 || m_Coupon_Cursor >= kCouponDigits) return;  // a ninth digit is ignored
  engine::LabelTTF* label = m_pLabel_Coupon_Num[static_cast<std::size_t>(m_Coupon_Cursor)];
  label->setString(std::to_string(tag));
  label->setVisible(true);
  ++m_Coupon_Cursor;
}

void Scene_Main::Callback_Coupon_Close() {
  Play_Click_Sound();
  // The typed digits are not reset here, nor when Callback_Menu_Coupon opens the popup. They stay
  // in the labels until the clear or delete key removes them.
  m_Coupon_Popup.Close([this] { Callback_Coupon_Close_End(); });
}

void Scene_Main::Callback_Coupon_Close_End() { CHK_Touch_Able(true); }

void Scene_Main::Callback_Coupon_Ok() {
  Play_Click_Sound();
  m_Coupon_Popup.Close([this] { Callback_Coupon_Ok_End(); });
}

// Builds the code from the labels, the one place where the typed digits are kept. The message goes
// out only if all places are filled; then input stays off until Packet_Coupon handles the answer.
void Scene_Main::Callback_Coupon_Ok_End() {
  Msg_CS_Coupon out;
  bool complete = true;
  for (int i = 0; i < kCouponDigits; ++i) {
    engine::LabelTTF* label = m_pLabel_Coupon_Num[static_cast<std::size_t>(i)];
    const std::string text = label->string();
    const bool digit = label->isVisible() && !text.empty() && text[0] >= '0' && text[0] <= '9';
    // The character code is sent, not the number: a typed 7 goes out as 55.
    out.m_Code[i] = digit ? static_cast<unsigned char>(text[0]) : kNoDigit;
    if (digit) g_Log("======> [%d] %c", i, text[0]);
    complete = complete && digit;
  }
  // An incomplete code is rejected here with the same text the server's refusal would show,
  // without a message being sent.
  if (!complete) {
    CHK_Touch_Able(true);
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Coupon_Code_Wrong), kAlarmFontSize);
    return;
  }
  g_Send_Main_Message(out);
}

void Scene_Main::Packet_Coupon(const Msg_SC_Coupon& m) {
  // A refusal gives the input back before showing its box. Nothing was changed by the request, so
  // there is nothing to undo.
  if (m.m_Result != COUPON_OK) {
    CHK_Touch_Able(true);
    Show_Box(m.m_Result == COUPON_USED ? Text_Id::Coupon_Already_Used : Text_Id::Coupon_Code_Wrong);
    return;
  }
  // The answer carries new totals as well as the reward amounts. The totals replace the stored
  // ones; the reward amounts are kept for the display and must not be added on top.
  g_PLAYER_INFO.m_Jewel = m.m_Jewels;
  g_PLAYER_INFO.m_Money = m.m_Money;
  Refresh_Counters();
  m_Coupon_Reward_Jewel = m.m_Reward_Jewels;
  m_Coupon_Reward_Money = m.m_Reward_Money;
  g_Log("%s", g_Fill_Text(g_TEXT.Get_Text(Text_Id::Coupon_Reward_Log), {m.m_Reward_Jewels, m.m_Reward_Money}).c_str());
  // Jewels come first: a reward of 5 jewels and 100 money names the 5 jewels.
  // Callback_Coupon_Result_01 picks its icon by the same order, so text and picture agree. With
  // neither amount above 0 the text stays empty.
  std::string reward;
  if (m.m_Reward_Jewels > 0) {
    reward = g_Fill_Text(g_TEXT.Get_Text(Text_Id::Coupon_Got_N_Gem), {m.m_Reward_Jewels});
  } else if (m.m_Reward_Money > 0) {
    reward = g_Fill_Text(g_TEXT.Get_Text(Text_Id::Coupon_Got_N_Gold), {m.m_Reward_Money});
  }
  if (m_pLabel_Coupon_Reward != nullptr) m_pLabel_Coupon_Reward->setString(reward);
  Coupon_Result_Start();
}

// ---- the reward display ----

void Scene_Main::Coupon_Result_Start() {
  // With the coupon nodes not built there is no display to tap away, so the input has to be given
  // back at once.
  if (m_pCoupon_Result == nullptr) {
    CHK_Touch_Able(true);
    return;
  }
  // Input must be off during the display, because Coupon_Result_Touch ignores taps while it is on.
  // The dismiss flag stays false until the last step, so a tap cannot cut the animation short.
  CHK_Touch_Able(false);
  m_Coupon_Dismiss = false;
  m_pLayer_Event_Black->setVisible(true);
  m_pCoupon_Result->setVisible(true);
  // Puts the picture back to its first cell, full colour and zero scale, and hides the later
  // parts, since an earlier reward may have left them changed.
  engine::Sprite* pic = m_pCoupon_Result_Picture;
  pic->stopAllActions();
  pic->setDisplayFrame(engine::SpriteFrame{art::kCoupon_Result.picture, art::kCoupon_Result.Cell(0, 0)});
  pic->setColor(kWhite);
  pic->setScale(0.f);
  m_pLabel_Coupon_Reward->setVisible(false);
  m_pCoupon_Result_Frame->setVisible(false);
  m_pLabel_Coupon_Next->setVisible(false);
  const float sx = m_Sx, sy = m_Sy;
  // The picture swings around its final size and settles on it, then waits briefly. The next step
  // comes after 0.3 + 0.2 + 0.1 + 0.05 + 0.1 + 0.1 = 0.85 seconds.
  pic->runAction(
      engine::Sequence({engine::ScaleTo(0.3f, 1.1f * sx, 1.1f * sy), engine::ScaleTo(0.2f, 0.9f * sx, 0.9f * sy),
                        engine::ScaleTo(0.1f, 1.1f * sx, 1.1f * sy), engine::ScaleTo(0.05f, 0.9f * sx, 0.9f * sy),
                        engine::ScaleTo(0.1f, sx, sy), engine::DelayTime(0.1f),
                        engine::CallFunc([this] { Callback_Coupon_Result_00(); })}));
}

// Second step: swaps in the next cell and brightens it from grey to white in 0.3 seconds before
// the reward is shown.
void Scene_Main::Callback_Coupon_Result_00() {
  engine::Sprite* pic = m_pCoupon_Result_Picture;
  pic->setDisplayFrame(engine::SpriteFrame{art::kCoupon_Result.picture, art::kCoupon_Result.Cell(1, 0)});
  pic->setColor(kGrey);
  pic->runAction(
      engine::Sequence({engine::TintTo(0.3f, kWhite), engine::CallFunc([this] { Callback_Coupon_Result_01(); })}));
}

void Scene_Main::Callback_Coupon_Result_01() {
  engine::Sprite* pic = m_pCoupon_Result_Picture;
  // Cell 1 is the jewel icon and cell 0 the money icon. With neither reward the picture from the
  // step before stays.
  if (m_Coupon_Reward_Jewel > 0) {
    pic->setDisplayFrame(engine::SpriteFrame{art::kCoupon_Reward_Icon.picture, art::kCoupon_Reward_Icon.Cell(1, 0)});
  } else if (m_Coupon_Reward_Money > 0) {
    pic->setDisplayFrame(engine::SpriteFrame{art::kCoupon_Reward_Icon.picture, art::kCoupon_Reward_Icon.Cell(0, 0)});
  }
  m_pCoupon_Result_Frame->setVisible(true);
  if (g_Info.m_Sound_Effect_On != 0) engine::Audio::instance().playEffect("SOUND_flash.wav");
  m_pLabel_Coupon_Reward->setVisible(true);
  // The label starts at zero scale and grows to the screen's scale, which is first applied to it
  // here.
  m_pLabel_Coupon_Reward->setScale(0.f);
  const float sx = m_Sx, sy = m_Sy;
  m_pLabel_Coupon_Reward->runAction(
      engine::Sequence({engine::ScaleTo(0.2f, 1.1f * sx, 1.1f * sy), engine::ScaleTo(0.1f, sx, sy),
                        engine::CallFunc([this] { Callback_Coupon_Result_02(); })}));
}

// Last step, about 1.45 seconds after the start: from now on a tap can close the display.
void Scene_Main::Callback_Coupon_Result_02() {
  m_pLabel_Coupon_Next->setVisible(true);
  m_Coupon_Dismiss = true;
}

// Returns true if the tap was used to close the display, so the caller knows it has been consumed.
// Clearing the flag first keeps a second tap from closing it again.
bool Scene_Main::Coupon_Result_Touch() {
  if (Is_Touch_Enable() || !m_Coupon_Dismiss) return false;
  m_Coupon_Dismiss = false;
  m_pLayer_Event_Black->setVisible(false);
  m_pCoupon_Result->setVisible(false);
  CHK_Touch_Able(true);
  return true;
}
