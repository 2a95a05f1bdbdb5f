// Scene_Main: the friend strip (cards, its scrolling list, Friend_Del),
// the friend search popup and the status-line input.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobby/Scene_Main.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

constexpr const char* kCardPicture = art::kMain_Friend_Card.picture;
constexpr const char* kFindPopupPicture = art::kPopup_Friend_Find.picture;

// On the stage at the right: the cards fill the page below the tabs.
constexpr float kFindButtonX = 405.f, kFindButtonY = 455.f;
constexpr float kCard_Text_Width = 140.f;  // the card (150 wide) less its rim
// A fraction of the window height, while kStatusY below is in design points that are scaled by
// m_Sy.
constexpr float kTodayFieldY = 0.75f;
constexpr float kStatusY = 410.f;  // under the avatar's feet
constexpr float kCardAvatarScale = 0.75f;
// In the card: the avatar's feet on the window's floor, low enough that the
// whole avatar (about 170 points tall at 75 %) stays inside the window; the
// nickname over the IQ line in the dark band below it.
constexpr float kCardFloorY = 58.f;
constexpr float kCardNickY = 37.f, kCardIqY = 20.f;
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

}  // namespace

// ---- building ----

void Scene_Main::Build_Friend_Strip() {
  engine::Node* page = m_pTab_Page[TAB_FRIENDS];
  engine::Node* strip = page->add(engine::Node::create(), 1);
  strip->setName("m_pFriend_Strip");
  // The settings take the real window size, and the list works on the node it is attached to.
  // Build_Friend_Cards later asks the list for its content node and hangs the cards there.
  m_Friend_Scroll.list = Scroll_List(Strip_Settings(engine::Size{m_Win_Width, m_Win_Height}));
  m_Friend_Scroll.list.Attach(strip);
  // Place_Friend_Cards decides whether this label shows, from m_Friend_Card_Count.
  m_pLabel_No_Friend = page->add(engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::No_Friends), "Arial", 22), 2);
  m_pLabel_No_Friend->setName("m_pLabel_No_Friend");
  m_pLabel_No_Friend->setPosition(0.5f * m_Win_Width, kStripY * m_Win_Height);
  m_pLabel_No_Friend->setScale(m_Sx, m_Sy);
  m_pLabel_No_Friend->setColor(kBlack);
  m_pMenu_Friends = page->add(Menu_Ex::create(), 3);
  m_pMenu_Friends->setName("m_pMenu_Friends");
  m_pMenu_Friends->Set_Scale_Base(m_Sx, m_Sy);
  auto find = g_Sheet_Button(art::kMain_Btn_Find, Pressed_Right({0, 0}), "Callback_Menu_Friend_Find",
                             [this] { Callback_Menu_Friend_Find(); });
  find->setPosition(kFindButtonX * m_Sx, kFindButtonY * m_Sy);
  find->setScale(m_Sx, m_Sy);
  // The plain pointer has to be taken before the move below gives the button to the menu. The
  // search callbacks use it to hide and show the button.
  m_pButton_Friend_Find = find.get();
  m_pMenu_Friends->addChild(std::move(find));
}

// Builds the search popup once and leaves it hidden. Its children are placed in the popup's own
// 420 by 260 space, so scaling the popup node alone fits them all to the window.
void Scene_Main::Build_Friend_Find() {
  m_pPopup_Friend_Find = add(engine::Sprite::create(kFindPopupPicture), kZ_Popup + 1);
  engine::Sprite* popup = m_pPopup_Friend_Find;
  popup->setName("m_pPopup_Friend_Find");
  popup->setContentSize(engine::Size{420, 260});
  popup->setPosition(240 * m_Sx, 430 * m_Sy);
  popup->setScale(m_Sx, m_Sy);
  popup->setVisible(false);
  // Opening and hiding go through this wrapper, which gets the window scale along with the sprite.
  m_Find_Popup = Popup(popup, {m_Sx, m_Sy});
  auto* title = popup->add(engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::Find_Friend_By_Id), "Arial", 22), 1);
  title->setPosition(210, 225);
  title->setColor(kBlack);

  Menu_Ex* menu = popup->add(Menu_Ex::create(), 2);
  m_pMenu_Find = menu;
  menu->setPosition(0, 0);
  auto input = g_Sheet_Button(art::kBtn_Input, Pressed_Right({0, 0}), "Callback_Friend_Find_Input",
                              [this] { Callback_Friend_Find_Input(); });
  input->setPosition(210, 140);
  menu->addChild(std::move(input));
  auto ok = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Friend_Find_OK",
                           [this] { Callback_Friend_Find_OK(); });
  ok->setPosition(210, 45);
  menu->addChild(std::move(ok));
  auto close = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 0}), "Callback_Friend_Find_Close",
                              [this] { Callback_Friend_Find_Close(); });
  close->setPosition(392, 232);
  close->setScale(0.8f);
  menu->addChild(std::move(close));

  // The search field ends its input without telling the lobby: OK sends.
  auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(Text_Id::Enter_Id), engine::Size{290, 36},
                                                      engine::TextAlignH::Center, "arial", 24);
  field->setName("TextField_Friend_Find");
  field->setPosition(210, 140);
  field->setColor(kBlack);
  // The field lies on the same spot as the input button, one layer above the menu. Pressing that
  // button is what starts the typing, in Callback_Friend_Find_Input.
  m_pField_Find = popup->add(std::move(field), 3);
}

// Builds the status label and the hidden dark layer with its plate. The text field for that layer
// is left to Create_Today_Field, so m_pField_Today must not be used before that has run.
void Scene_Main::Build_Today() {
  m_pLabel_Status = add(
      engine::LabelTTF::create(g_PLAYER_INFO.m_Status, "Arial", 18, engine::Size{440, 0}, engine::TextAlignH::Center),
      6);
  m_pLabel_Status->setName("m_pLabel_Status");
  m_pLabel_Status->setPosition(0.5f * m_Win_Width, kStatusY * m_Sy);
  m_pLabel_Status->setScale(m_Sx, m_Sy);
  m_pLabel_Status->setColor(kBlack);

  // One step above the search popup in drawing order.
  m_pLayer_Today = add(engine::LayerColor::create(engine::Color3B{50, 50, 50}, 200), kZ_Popup + 2);
  m_pLayer_Today->setName("m_pLayer_Today");
  m_pLayer_Today->setVisible(false);
  auto* plate = m_pLayer_Today->add(g_Sheet_Sprite(art::kBtn_Input), 1);
  plate->setPosition(0.5f * m_Win_Width, kTodayFieldY * m_Win_Height);
  plate->setScale(m_Sx * 1.4f, m_Sy);
}

// Makes the status field on first use and does nothing on later calls, so a caller can run it each
// time before touching m_pField_Today. Text already in the field is kept on those later calls.
void Scene_Main::Create_Today_Field() {
  if (m_pField_Today != nullptr) return;
  auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(Text_Id::Enter_New_Text), engine::Size{420, 36},
                                                      engine::TextAlignH::Center, "arial", 22);
  field->setName("TextField_Today");
  // Ties the field to this scene. The search field gets no such link.
  field->Set_Scene_Base(this);
  field->setPosition(0.5f * m_Win_Width, kTodayFieldY * m_Win_Height);
  field->setScale(m_Sx, m_Sy);
  field->setColor(kBlack);
  field->setString(g_PLAYER_INFO.m_Status);
  m_pField_Today = m_pLayer_Today->add(std::move(field), 2);
}

// ---- the strip ----

Scroll_List::Settings Scene_Main::Strip_Settings(engine::Size win) {
  Scroll_List::Settings s;
  s.axis = Scroll_List::Axis::Horizontal;
  // The drag band and the tap slop are fractions of the window, so the same gesture behaves alike
  // on small and large screens. With a slop of 0.02, for example, a 500 wide window would allow 10
  // points.
  s.band.high.y = kDragBelow * win.height;
  s.tap_slop = kTapSlop * win.width;
  s.damping = kFlingDamping;
  s.speed_reset_seconds = kStepHold;
  s.stop_speed = kFlingStop;
  return s;
}

// The width is kept in unscaled design points, the same unit as kDesignWidth, and the scale is
// passed on separately. Multiplying s.width by m_Sx here would count the scale twice. No cells
// give a width of 0.
void Scene_Main::Set_Strip_Width(Strip_Scroll& s, int cells) {
  s.width = kCardSpacing * static_cast<float>(cells);
  // Narrower than the screen: no scrolling.
  s.list.Set_Extent(s.width, kDesignWidth, m_Sx);
}

void Scene_Main::Build_Friend_Cards() {
  // A second list replaces the cards of the first one.
  engine::Node* strip = m_Friend_Scroll.list.Get_Content();
  // The online mark and both labels are children of the card and leave with it, so their pointers
  // are cleared together with the card's. An index of -1 marks the slot as free, and placing,
  // tapping and counting skip such slots.
  for (Friend_Card& c : m_Card) {
    if (c.card != nullptr) strip->removeChild(c.card);
    c.card = nullptr;
    c.online = nullptr;
    c.label_iq = c.label_nick = nullptr;
    c.player_index = -1;
  }
  int pos = 0;
  const Friend_List& list = g_PLAYER_INFO.m_Friend_List;
  // Walks the whole array instead of trusting m_Count, since a negative player index marks an
  // unused entry. Only used entries advance pos, so the cards are packed: player indexes 7, -1, 9
  // fill slots 0 and 1. The second limit keeps pos inside m_Card.
  for (int i = 0; i < FRIEND_MAX && pos < kFriendCards; ++i) {
    const Friend_Info& f = list.m_Friend[i];
    if (f.m_Player_Index < 0) continue;
    Friend_Card& c = m_Card[pos];
    c.player_index = f.m_Player_Index;
    c.card = strip->add(engine::Sprite::create(kCardPicture), 1, f.m_Player_Index);
    c.card->setName("Card");
    c.card->setContentSize(engine::Size{150, 240});
    c.card->setScale(m_Sx, m_Sy);
    c.avatar.Init_AVATAR_INFO(c.card, kCardAvatarScale, kCardAvatarScale, f.m_Gender, f.m_Wear_Item, 0);
    c.avatar.Set_Position(75, kCardFloorY);
    c.avatar.Set_ZOrder(1);
    c.avatar.Set_Pet(0, 15, 135, 0, 0);
    c.avatar.Set_Pet_Position(30, kCardFloorY);
    // Feelings run up to 3 here, and a higher value falls back to 0, so 5 is shown as 0.
    c.avatar.Set_Feel(f.m_Feel <= 3 ? f.m_Feel : 0, true);
    c.online = c.card->add(g_Sheet_Sprite(art::kMain_Online, {f.m_Online ? 1 : 0, 0}), 3);
    c.online->setPosition(17, 224);
    // The grade may not be found. The name is then left empty, and level 12 reads "[IQ.12/]".
    const Grade_Info* g = g_Info.Get_Grade(f.m_Grade, nullptr);
    char iq[160];
    std::snprintf(iq, sizeof iq, "[IQ.%d/%s]", f.m_Level, g ? g_TEXT.Get_Text(g->m_Name_Text) : "");
    c.label_iq = c.card->add(engine::LabelTTF::create(iq, "Arial", 13), 3);
    c.label_iq->setDimensions(engine::Size{kCard_Text_Width, 0});
    c.label_iq->setMaxLines(1);
    c.label_iq->setPosition(75, kCardIqY);
    c.label_iq->setColor(kWhite);
    // The nickname is a fixed array that may fill all NICK_SIZE bytes with no closing zero, so
    // strnlen bounds the read.
    c.label_nick =
        c.card->add(engine::LabelTTF::create(std::string(f.m_Nick, strnlen(f.m_Nick, NICK_SIZE)), "Arial", 16), 3);
    c.label_nick->setPosition(75, kCardNickY);
    c.label_nick->setDimensions(engine::Size{kCard_Text_Width, 0});  // a long nickname is cut on its line
    c.label_nick->setMaxLines(1);
    c.label_nick->setColor(kWhite);
    ++pos;
  }
  // The count must be stored before Place_Friend_Cards reads it for the empty label. The new width
  // is set before the scroll goes back to the start, because an old offset means nothing for the
  // new list.
  m_Friend_Card_Count = pos;
  Set_Strip_Width(m_Friend_Scroll, pos);
  m_Friend_Scroll.list.Scroll_To(0.f);
  Place_Friend_Cards();
}

// Lays the live cards side by side. The slot number grows only for cards in use, so a deleted
// friend leaves no gap: with the second of three cards gone, the third moves from slot 2 to slot
// 1. m_Friend_Card_Count must be up to date before the call.
void Scene_Main::Place_Friend_Cards() {
  int slot = 0;
  for (Friend_Card& c : m_Card) {
    if (c.player_index < 0 || c.card == nullptr) continue;
    c.card->setPosition(kStripX * m_Win_Width + kCardSpacing * m_Sx * static_cast<float>(slot), kStripY * m_Win_Height);
    ++slot;
  }
  if (m_pLabel_No_Friend) m_pLabel_No_Friend->setVisible(m_Friend_Card_Count < 1);
}

// Takes a friend off the strip without rebuilding it. The card is only hidden and its slot marked
// free, and its node stays until Build_Friend_Cards removes it. The rest is then recounted,
// narrowed and moved together.
void Scene_Main::Friend_Del(int player_index) {
  for (Friend_Card& c : m_Card) {
    if (c.player_index != player_index || c.card == nullptr) continue;
    c.player_index = -1;
    c.card->setVisible(false);
    c.avatar.Set_Visible(false);
  }
  int count = 0;
  for (const Friend_Card& c : m_Card)
    if (c.player_index >= 0) ++count;
  m_Friend_Card_Count = count;
  Set_Strip_Width(m_Friend_Scroll, count);
  Place_Friend_Cards();
  // A shorter strip may leave the offset past its new end.
  m_Friend_Scroll.list.Clamp();
}

// Finds the card under a touch and asks the server for that friend's profile. The test uses world
// boxes, so the strip's scroll offset and the card's scale are already in them. The first card
// that contains the point wins.
void Scene_Main::Friend_Card_Tap(engine::Vec2 at) {
  for (const Friend_Card& c : m_Card) {
    // A card can be visible itself while a parent is hidden, so the whole chain up the tree is
    // checked.
    if (c.player_index < 0 || c.card == nullptr || !c.card->isVisibleInTree()) continue;
    if (!c.card->worldBoundingBox().containsPoint(at)) continue;
    Play_Click_Sound();
    // Input goes off before the request so that a second tap can't send another one. If the send
    // fails no answer will come, so it is switched on again at once.
    CHK_Touch_Able(false);
    Msg_CS_Profile m;
    m.m_Player_Index = c.player_index;
    if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
    return;
  }
}

// ---- friend search ----

void Scene_Main::Callback_Menu_Friend_Find() {
  Play_Click_Sound();
  // The popup doesn't open over the profile panel or a message box.
  if (m_Profile.Isvisible() || Is_Alarm_Box()) return;
  m_pField_Find->setString("");
  // The button reaches past the popup's right edge; it would show beside it.
  m_pButton_Friend_Find->setVisible(false);
  m_Find_Popup.Open();
  // Lobby input stays off while the popup is up. Close gives it back, while OK leaves it off for a
  // message box or the server's answer.
  CHK_Touch_Able(false);
}

void Scene_Main::Callback_Friend_Find_Input() {
  Play_Click_Sound();
  m_pField_Find->Set_CHAR_Count_Max(kFindFieldIndex, kFindMax);
  m_pField_Find->attachWithIME();
  m_pField_Find->Set_CHAR_Count_Index(kFindFieldIndex);
  // Remembers that typing was started, so that Close and OK know to detach the field from the
  // keyboard.
  m_Find_Input = true;
}

void Scene_Main::Callback_Friend_Find_Close() {
  Play_Click_Sound();
  m_Find_Popup.Hide();
  m_pButton_Friend_Find->setVisible(true);
  CHK_Touch_Able(true);
  if (m_Find_Input) {
    m_pField_Find->detachWithIME();
    m_Find_Input = false;
  }
}

// Closes the popup and checks the nickname locally before asking the server. An empty name, the
// player's own name and a name already in the friend list each end in a box, with nothing sent.
void Scene_Main::Callback_Friend_Find_OK() {
  Play_Click_Sound();
  if (m_Find_Input || m_pField_Find->isAttached()) {
    m_pField_Find->detachWithIME();
    m_Find_Input = false;
  }
  m_Find_Popup.Hide();
  m_pButton_Friend_Find->setVisible(true);
  // Kept in a member, so the name outlives this call and the field can be cleared for the next
  // search.
  m_Find_Nick = m_pField_Find->string();
  if (m_Find_Nick.empty()) {
    Show_Box(Text_Id::Id_Not_Found);
    return;
  }
  if (m_Find_Nick == std::string(g_PLAYER_INFO.m_Nick, strnlen(g_PLAYER_INFO.m_Nick, NICK_SIZE))) {
    Show_Box(Text_Id::Other_Friend_List_Full);
    return;
  }
  const Friend_List& list = g_PLAYER_INFO.m_Friend_List;
  // The stored count is forced into 0 to FRIEND_MAX so the loop can't leave the array: -1 becomes
  // 0, and FRIEND_MAX + 5 becomes FRIEND_MAX.
  const int count = list.m_Count < 0 ? 0 : (list.m_Count > FRIEND_MAX ? FRIEND_MAX : list.m_Count);
  for (int i = 0; i < count; ++i) {
    const Friend_Info& f = list.m_Friend[i];
    if (m_Find_Nick == std::string(f.m_Nick, strnlen(f.m_Nick, NICK_SIZE))) {
      Show_Box(Text_Id::User_Already_Registered);
      return;
    }
  }
  // Input stays off until the result arrives. Packet_Friend_Find_Result then shows a box for codes
  // 0 to 4 and gives the input back for other codes.
  CHK_Touch_Able(false);
  Msg_CS_Friend_Find m;
  m.m_Nick = m_Find_Nick;
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
}

// ---- status line ----

void Scene_Main::Callback_Menu_Today() {
  Play_Click_Sound();
  // Must come first, because the lines below use the field without a null check.
  Create_Today_Field();
  m_pLayer_Today->setVisible(true);
  m_pField_Today->Set_CHAR_Count_Max(kStatusFieldIndex, kStatusMax);
  CHK_Touch_Able(false);
  m_pField_Today->attachWithIME();
  m_pField_Today->Set_CHAR_Count_Index(kStatusFieldIndex);
}

void Scene_Main::Callback_Menu_Back() {
  // The field may not exist yet if the status input was never opened.
  Create_Today_Field();
  m_pField_Today->attachWithIME();
  m_pField_Today->detachWithIME();
}

// Takes the typed status line: hides the layer, cuts the text to length, checks it for banned
// words, then stores, shows and sends it. The old status stays in place until the check has
// passed.
void Scene_Main::TextField_Ex_Input() {
  m_pLayer_Today->setVisible(false);
  std::string text = m_pField_Today->string();
  if (TextField_Ex::Text_Count(text) > kStatusMax) {
    // The longest prefix of 23 characters: cut before the 24th lead byte.
    int chars = 0;
    std::size_t cut = 0;
    for (; cut < text.size(); ++cut) {
      const unsigned char b = static_cast<unsigned char>(text[cut]);
      // In UTF-8, bytes 0x80 to 0xBF continue a character and other bytes start one, so the cut
      // never splits a character. With a limit of 2, "aéb" is 61 C3 A9 62: 61 and C3 are counted,
      // A9 is passed over, and the loop stops at 62 with cut at 3.
      if (b < 0x80 || b > 0xBF) {
        if (chars == kStatusMax) break;
        ++chars;
      }
    }
    text.resize(cut);
    m_pField_Today->setString(text);
  }
  // The copy has the size of m_Status, so the check sees as much text as would be stored. The
  // check and the box work on this copy, and text itself stays as typed.
  char buf[sizeof g_PLAYER_INFO.m_Status];
  std::snprintf(buf, sizeof buf, "%s", text.c_str());
  if (g_BANNED_WORD.CHK_Text(buf, sizeof buf)) {
    Show_Box(Text_Id::Banned_Word_In, buf);
    return;
  }
  // Stored first, so the label and the message both carry exactly the stored text.
  std::snprintf(g_PLAYER_INFO.m_Status, sizeof g_PLAYER_INFO.m_Status, "%s", text.c_str());
  m_pLabel_Status->setString(g_PLAYER_INFO.m_Status);
  Msg_CS_Today m;
  m.m_Status = g_PLAYER_INFO.m_Status;
  g_Send_Main_Message(m);
  CHK_Touch_Able(true);
}

// Cancels the status input. Returns false and changes nothing if the layer isn't up, and true once
// it has closed it. Callback_Menu_Today creates the field before it shows the layer, which is why
// the field isn't checked for null here.
bool Scene_Main::Back_Today() {
  if (m_pLayer_Today == nullptr || !m_pLayer_Today->isVisible()) return false;
  // Leaving the input keeps the status line that was sent: the typed text
  // was neither checked nor sent.
  m_pField_Today->detachWithIME();
  m_pLayer_Today->setVisible(false);
  m_pField_Today->setString(g_PLAYER_INFO.m_Status);
  m_pLabel_Status->setString(g_PLAYER_INFO.m_Status);
  CHK_Touch_Able(true);
  return true;
}
