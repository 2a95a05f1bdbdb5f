// Scene_Character: building the form, its buttons, the OK checks, the
// account-create exchange and leaving the form.
#include "startup/Scene_Character.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Area_Tables.h"
#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Input_Rules.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

constexpr const char* kBackgroundPicture = art::kSub_Bg.picture;

constexpr Sheet_Cell kTitleCell{0, 4};   // "Buat Karakter" of art::kSub_Title
constexpr Sheet_Cell kOkCell{0, 4};      // "OK" of art::kBtn_Common
constexpr Sheet_Cell kRadioEmpty{0, 0};  // of art::kBtn_Radio
constexpr Sheet_Cell kRadioCheck{1, 0};
constexpr Sheet_Cell kInputCell{0, 0};  // of art::kBtn_Input
constexpr Sheet_Cell kPickerCell{0, 1};

// Places, as fractions of the window.
constexpr float kTitleX = 0.5f, kTitleY = 0.93f;
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
constexpr float kOkX = 0.5f, kOkY = 0.23f;
constexpr float kGenderY = 0.72f;
constexpr float kWomanX = 0.22f, kManX = 0.59f;
constexpr float kNickY = 0.63f;
constexpr float kYearY = 0.53f, kArea0Y = 0.43f, kArea1Y = 0.33f;

constexpr float kLabelFontSize = 24.f;
constexpr float kGenderFontSize = 22.f;
// Design points from the radio's centre to its label: just past the button's
// cell, so "Perempuan" at its size still ends before the other radio.
constexpr float kRadioLabelGap = 32.25f;
constexpr float kLabelClearance = 0.5f;  // between a label's box and what follows it
constexpr float kPanelRight = 450.f;     // the inner edge of the form's panel, in design points
// Picker labels are centred on the box left of its chevron (the right 44
// points) and shrunk to fit it, so long regency names stay on the box.
constexpr float kPickerLabelShift = -22.f;
constexpr float kPickerLabelWidth = 256.f;
constexpr engine::Size kNickFieldSize{290.f, 36.f};
constexpr engine::Color3B kBlack{0, 0, 0};

constexpr int kZ_Background = 0;
constexpr int kZ_Title = 1;
constexpr int kZ_Menu = 5;
constexpr int kZ_Over_Menu = 6;  // labels, check marks and the field over their buttons

constexpr const char* kRegencyNotChosen = "Pilih lokasi 2";

// The age ranges the age picker offers, by the value it stores.
struct Year_Range {
  int year;
  const char* text;
};
constexpr Year_Range kYears[] = {{10, "Umur 10~19"}, {20, "Umur 20~29"}, {30, "Umur 30~39"},
                                 {40, "Umur 40~49"}, {50, "Umur 50~59"}, {60, "Umur 60~69"}};

// Keeps a label (already at the screen's scale) on one line of `width`
// design points: a longer text is cut with an ellipsis at its own size.
void Fit_Label(engine::LabelTTF* label, float width) {
  label->setDimensions(engine::Size{width, 0});
  label->setMaxLines(1);
}

// A record text field read up to its NUL, never past its array.
template <std::size_t N>
std::string Field_Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <std::size_t N>
void Set_Field_Text(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

void Delete_Account_File(int login_type) {
  const std::string path = g_Get_File_Path(g_Account_File_Name(login_type));
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) g_Log("Scene_Character: cannot delete %s: %s", g_Account_File_Name(login_type), ec.message().c_str());
}

}  // namespace

std::unique_ptr<engine::Scene> Scene_Character::scene() { return g_Screen_Scene<Scene_Character>(); }

std::string Scene_Character::Year_Text(int year) {
  for (const Year_Range& range : kYears) {
    if (range.year == year) return range.text;
  }
  return g_TEXT.Get_Text(Text_Id::Choose_Age);
}

void Scene_Character::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Character);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  Build_Form();
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
}

// ---- building ----

void Scene_Character::Build_Form() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  Add_Background(kBackgroundPicture, kZ_Background);

  auto title = g_Sheet_Sprite(art::kSub_Title, kTitleCell);
  title->setName("Title_Bar");
  title->setPosition(kTitleX * w, kTitleY * h);
  title->setScale(m_Sx, m_Sy);
  add(std::move(title), kZ_Title);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Character");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), kZ_Menu);

  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });

  auto ok =
      g_Sheet_Button(art::kBtn_Common, Pressed_Right(kOkCell), "Callback_Menu_OK", [this] { Callback_Menu_OK(); });
  ok->setPosition(kOkX * w, kOkY * h);
  ok->setScale(m_Sx, m_Sy);
  m_pMenu->addItem(std::move(ok));

  Build_Gender_Row(kGenderY * h);
  Build_Nick_Row(kNickY * h);
  Build_Picker_Rows();
}

void Scene_Character::Build_Gender_Row(float y) {
  struct Radio {
    float x;
    const char* name;
    const char* label_name;
    const char* check_name;
    int text;
    void (Scene_Character::*callback)();
    engine::Sprite** check;
  };
  const Radio radios[] = {
      {kWomanX, "Callback_Menu_Woman", "Label_Woman", "m_pCheck_Woman", Text_Id::Female,
       &Scene_Character::Callback_Menu_Woman, &m_pCheck_Woman},
      {kManX, "Callback_Menu_Man", "Label_Man", "m_pCheck_Man", Text_Id::Male, &Scene_Character::Callback_Menu_Man,
       &m_pCheck_Man},
  };
  for (const Radio& radio : radios) {
    const engine::Vec2 at{radio.x * m_Win_Width, y};
    auto callback = radio.callback;
    auto button =
        g_Sheet_Button(art::kBtn_Radio, One_Cell(kRadioEmpty), radio.name, [this, callback] { (this->*callback)(); });
    button->setPosition(at);
    button->setScale(m_Sx, m_Sy);
    m_pMenu->addItem(std::move(button));

    // The mark is its own sprite over the empty button, so pressing the
    // button never hides it.
    auto check = g_Sheet_Sprite(art::kBtn_Radio, kRadioCheck);
    check->setName(radio.check_name);
    check->setPosition(at);
    check->setScale(m_Sx, m_Sy);
    *radio.check = add(std::move(check), kZ_Over_Menu);

    auto label = engine::LabelTTF::create(g_TEXT.Get_Text(radio.text), "Arial", kGenderFontSize);
    label->setAnchorPoint(engine::Vec2{0.f, 0.5f});
    label->setHorizontalAlignment(engine::TextAlignH::Left);
    // Up to the next radio button's cell (or the panel's edge), never over it.
    const float label_x = radio.x * kDesignWidth + kRadioLabelGap;
    const float label_end =
        &radio == &radios[0] ? kManX * kDesignWidth - 0.5f * art::kBtn_Radio.cell.width : kPanelRight;
    Fit_Label(label.get(), label_end - kLabelClearance - label_x);
    label->setName(radio.label_name);
    label->setPosition(at.x + kRadioLabelGap * m_Sx, at.y);
    label->setScale(m_Sx, m_Sy);
    label->setColor(kBlack);
    add(std::move(label), kZ_Over_Menu);
  }
  Show_Gender(g_ACCOUNT_INFO.m_Gender);
}

void Scene_Character::Build_Nick_Row(float y) {
  const engine::Vec2 at{0.5f * m_Win_Width, y};
  auto button = g_Sheet_Button(art::kBtn_Input, Pressed_Right(kInputCell), "Callback_Menu_Nick",
                               [this] { Callback_Menu_Nick(); });
  button->setPosition(at);
  button->setScale(m_Sx, m_Sy);
  m_pMenu->addItem(std::move(button));

  const std::string nick = Field_Text(g_ACCOUNT_INFO.m_Nick);
  auto field =
      TextField_Ex::textFieldWithPlaceHolder(nick.empty() ? std::string(g_TEXT.Get_Text(Text_Id::Enter_Id)) : nick,
                                             kNickFieldSize, engine::TextAlignH::Center, "arial", kLabelFontSize);
  field->setName("TextField_Nick");
  field->setPosition(at);
  field->setScale(m_Sx, m_Sy);
  field->setColor(kBlack);
  field->Set_Scene_Base(this);
  field->Set_CHAR_Count_Max(kNickFieldIndex, kNickMax);
  if (!nick.empty()) field->setString(nick);
  m_pTextField_Nick = add(std::move(field), kZ_Over_Menu);
}

void Scene_Character::Build_Picker_Rows() {
  const ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  struct Picker {
    float y;
    const char* name;
    const char* label_name;
    void (Scene_Character::*callback)();
    std::string text;
    engine::LabelTTF** label;
  };
  const Picker pickers[] = {
      {kYearY, "Callback_Menu_Year", "m_pLabel_Year", &Scene_Character::Callback_Menu_Year, Year_Text(account.m_Year),
       &m_pLabel_Year},
      {kArea0Y, "Callback_Menu_Area_0", "m_pLabel_Area_0", &Scene_Character::Callback_Menu_Area_0,
       g_Get_Area_1(account.m_Area1), &m_pLabel_Area_0},
      {kArea1Y, "Callback_Menu_Area_1", "m_pLabel_Area_1", &Scene_Character::Callback_Menu_Area_1,
       g_Get_Area_2(account.m_Area1, account.m_Area2), &m_pLabel_Area_1},
  };
  for (const Picker& picker : pickers) {
    const engine::Vec2 at{0.5f * m_Win_Width, picker.y * m_Win_Height};
    auto callback = picker.callback;
    auto button = g_Sheet_Button(art::kBtn_Input, Pressed_Right(kPickerCell), picker.name,
                                 [this, callback] { (this->*callback)(); });
    button->setPosition(at);
    button->setScale(m_Sx, m_Sy);
    m_pMenu->addItem(std::move(button));

    auto label = engine::LabelTTF::create(picker.text, "Arial", kLabelFontSize);
    label->setName(picker.label_name);
    label->setPosition(at.x + kPickerLabelShift * m_Sx, at.y);
    label->setColor(kBlack);
    label->setScale(m_Sx, m_Sy);
    Fit_Label(label.get(), kPickerLabelWidth);
    *picker.label = add(std::move(label), kZ_Over_Menu);
  }
}

void Scene_Character::Show_Gender(int gender) {
  m_pCheck_Woman->setVisible(gender == 0);
  m_pCheck_Man->setVisible(gender == 1);
}

// ---- buttons ----

void Scene_Character::Callback_Menu_Woman() {
  Play_Click_Sound();
  g_ACCOUNT_INFO.m_Gender = 0;
  Show_Gender(0);
}

void Scene_Character::Callback_Menu_Man() {
  Play_Click_Sound();
  g_ACCOUNT_INFO.m_Gender = 1;
  Show_Gender(1);
}

void Scene_Character::Callback_Menu_Nick() {
  Play_Click_Sound();
  m_pTextField_Nick->attachWithIME();
  m_Nick_Active = true;
  m_pTextField_Nick->Set_CHAR_Count_Index(kNickFieldIndex);
}

void Scene_Character::Callback_Menu_Year() { Open_Picker(Scene_Kind::CHAR_Year); }
void Scene_Character::Callback_Menu_Area_0() { Open_Picker(Scene_Kind::CHAR_Area_0); }
void Scene_Character::Callback_Menu_Area_1() { Open_Picker(Scene_Kind::CHAR_Area_1); }

void Scene_Character::Open_Picker(Scene_Kind picker) {
  Play_Click_Sound();
  // The new form after the picker reads the nickname back from the record.
  Set_Field_Text(g_ACCOUNT_INFO.m_Nick, m_pTextField_Nick->inputText());
  Close_Keyboard();
  g_Replace_Scene(picker);
}

void Scene_Character::Close_Keyboard() {
  if (m_pTextField_Nick->isAttached()) m_pTextField_Nick->detachWithIME();
  m_Nick_Active = false;
}

void Scene_Character::TextField_Ex_Input() { m_Nick_Active = false; }

void Scene_Character::Callback_Menu_OK() {
  Play_Click_Sound();
  const std::string nick = m_pTextField_Nick->inputText();
  g_Log("Nick : %s", nick.c_str());
  g_Log("Year : %s", m_pLabel_Year->string().c_str());
  g_Log("Area1 : %s", m_pLabel_Area_0->string().c_str());
  g_Log("Area2 : %s", m_pLabel_Area_1->string().c_str());

  const std::string error = First_Form_Error();
  if (!error.empty()) {
    Call_Alarm_Box(ALARM_TYPE_CHK, error.c_str(), kAlarmFontSize);
    return;
  }
  Set_Field_Text(g_ACCOUNT_INFO.m_Nick, nick);
  CHK_Touch_Able(false);
  // The connection is open: Connect() only hands over to Connect_End. Had it
  // dropped, the server's key message leads there too.
  Connect();
}

std::string Scene_Character::First_Form_Error() {
  const std::string nick = m_pTextField_Nick->inputText();

  // The filter masks in place, so it works on a copy; the alarm shows the
  // copy with the banned words as stars.
  std::vector<char> masked(nick.begin(), nick.end());
  masked.push_back('\0');
  if (g_BANNED_WORD.CHK_Text(masked.data(), masked.size()) != 0)
    return g_Fill_Text(g_TEXT.Get_Text(Text_Id::Banned_Word_In), {masked.data()});

  if (!m_pCheck_Woman->isVisible() && !m_pCheck_Man->isVisible()) return g_TEXT.Get_Text(Text_Id::Please_Choose_Gender);
  if (nick.empty()) return g_TEXT.Get_Text(Text_Id::Please_Enter_Id);
  switch (ID_CHK(nick.c_str(), kNickMinBytes, kNickMaxBytes)) {
    case INPUT_CHK_TOO_SHORT: return g_TEXT.Get_Text(Text_Id::Id_Too_Short);
    case INPUT_CHK_TOO_LONG: return g_TEXT.Get_Text(Text_Id::Id_Too_Long);
    case INPUT_CHK_NOT_ALLOWED: return g_TEXT.Get_Text(Text_Id::No_Special_Characters);
    default: break;
  }
  if (m_pLabel_Year->string() == g_TEXT.Get_Text(Text_Id::Choose_Age)) {
    g_Log("Year : %s", m_pLabel_Year->string().c_str());
    return g_TEXT.Get_Text(Text_Id::Please_Choose_Age);
  }
  if (m_pLabel_Area_0->string() == s_AREA_1[AREA_1_NOT_CHOSEN]) return g_TEXT.Get_Text(Text_Id::Please_Choose_Area_1);
  if (m_pLabel_Area_1->string() == kRegencyNotChosen) return g_TEXT.Get_Text(Text_Id::Please_Choose_Area_2);
  return {};
}

// ---- the exchange ----

void Scene_Character::Connect_End() {
  g_Log("---------- PT_CS_ACCOUNT_CREATE : Connect_End() ----------");
  const ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  Msg_CS_Account_Create m;
  m.m_ID = Field_Text(account.m_ID);
  m.m_PW = Field_Text(account.m_PW);
  m.m_Nick = Field_Text(account.m_Nick);
  m.m_Gender = account.m_Gender;
  m.m_Year = account.m_Year;
  m.m_Area1 = account.m_Area1;
  m.m_Area2 = account.m_Area2;
  m.m_Login_Type = account.m_Login_Type.load();
  Send_Main(m);
}

bool Scene_Character::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_CONNECT: Packet_Process_Connect(p); return true;

    case PT_SC_ACCOUNT_CREATE: {
      Msg_SC_Account_Create reply;
      if (!reply.Decode(p)) {
        // Logged by the codec. Whether the account exists is not known: the
        // form comes back with the error alarm and the player may try again.
        Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Packet_Error), kAlarmFontSize);
        return true;
      }
      if (reply.m_Result == 0) {
        g_ACCOUNT_INFO.m_Player_Index = reply.m_Player_Index;
        g_Log("Packet>>g_ACCOUNT_INFO.m_Player_Index : %d", reply.m_Player_Index);
        m_Created = true;
      } else if (reply.m_Result == 1) {
        Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Email_Taken), kAlarmFontSize);
      } else {
        Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Id_Taken), kAlarmFontSize);
      }
      return true;
    }

    default: return false;
  }
}

void Scene_Character::updateTime_Process(float dt) {
  (void)dt;
  Packet_Process();
  if (m_Created) Store_Created_Account();
}

void Scene_Character::Store_Created_Account() {
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  m_Created = false;
  account.m_Login_Step = 2;
  const int login_type = account.m_Login_Type.load();
  if (!g_Write_Account_File(login_type, account.m_ID, account.m_PW)) {
    // The title then finds no stored login and asks for it again.
    g_Log("Scene_Character: the credentials of login type %d could not be stored", login_type);
  }
  CHK_Touch_Able(false);
  Call_Alarm_Box(ALARM_TYPE_GO_TITLE, g_TEXT.Get_Text(Text_Id::Account_Created_Welcome), kCreatedFontSize);
}

void Scene_Character::Touch_Able(bool enable) {
  if (m_pMenu != nullptr) m_pMenu->setEnabled(enable);
  Scene_Base::Touch_Able(enable);
}

// ---- leaving ----

void Scene_Character::Callback_Menu_Quit() {
  Play_Click_Sound();
  Close_Keyboard();
  Abandon();
}

void Scene_Character::keyBackClicked() {
  if (m_Nick_Active) {
    Close_Keyboard();
    return;
  }
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  Abandon();
}

void Scene_Character::Abandon() {
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  const int login_type = account.m_Login_Type.load();
  const bool social = login_type == LOGIN_TYPE_GOOGLE || login_type == LOGIN_TYPE_FACEBOOK;
  if (login_type == LOGIN_TYPE_GOOGLE) {
    g_Get_Host().google_logout();
    Delete_Account_File(LOGIN_TYPE_GOOGLE);
  } else if (login_type == LOGIN_TYPE_FACEBOOK) {
    g_Get_Host().facebook_logout();
    Delete_Account_File(LOGIN_TYPE_FACEBOOK);
  } else {
    std::memset(account.m_ID, 0, sizeof account.m_ID);
    // With no "Setting.dat" there is no stored e-mail to forget.
    g_Clear_Setting_Identity();
  }
  account.m_Login_Step = 0;
  NT_DISCONNECT();
  if (social) {
    account.m_Login_Type = LOGIN_TYPE_EMAIL;
    g_Replace_Scene(Scene_Kind::Title);
  } else {
    g_Replace_Scene(Scene_Kind::Account_Create);
  }
}
