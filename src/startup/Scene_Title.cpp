// Scene_Title: initialisation, the screen's nodes and the intro, the
// per-frame driver, touches, the buttons and the back key. The notice file
// and the login exchange live in Scene_Title_Notice_File.cpp and
// Scene_Title_Login.cpp.
#include "startup/Scene_Title.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/BANNED_WORD.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Loaded_Tables.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/Option_File.h"
#include "data/Player_Info.h"
#include "data/Resource_Catalogue.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MainThread.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Registry.h"
#include "startup/Title_Channel.h"
#include "startup/Title_Patch.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr const char* kMusicTitle = "MUSIC_title.mp3";
constexpr const char* kSoundFlash = "SOUND_flash.wav";
constexpr const char* kBackgroundDay = art::kTitle_Bg_Am.picture;
constexpr const char* kBackgroundNight = art::kTitle_Bg_Pm.picture;
constexpr const char* kLogoPicture = art::kTitle_Logo.picture;
constexpr const char* kSubLogoPicture = art::kTitle_Sub_Logo.picture;
constexpr const char* kTouchStartPicture = art::kTitle_Touch.picture;
constexpr const char* kLoginButtons = art::kT_Btn_Login_Kakao.picture;
constexpr const char* kCheckMark = art::kIcon.picture;
constexpr const char* kNoticePopup = art::kPopup_Notice.picture;

constexpr int kDayNightDay = 100;
constexpr int kDayNightNight = 200;

// The logo plate and its eight letters (the title pieces): each letter's
// cell of the sheet, its place on the plate (points from the plate's
// centre, y up), and the delay of each one's pulse after the plate settled.
constexpr float kLogoY = 0.72f;
// Indexed by letter, left to right: even steps of 50 points across, with the heights rising from
// 12 to 24 and falling back, so the word forms a shallow arch.
constexpr float kLetterDx[8] = {-175.f, -125.f, -75.f, -25.f, 25.f, 75.f, 125.f, 175.f};
constexpr float kLetterDy[8] = {12.f, 18.f, 22.f, 24.f, 24.f, 22.f, 18.f, 12.f};
constexpr float kSubLogoDy = -100.f;
constexpr float kFlashDx[2] = {-170.f, 180.f};
constexpr float kFlashDy[2] = {70.f, -40.f};
// Delays of the first seven letters. The eighth uses kLastPieceDelay, because the end of the intro
// hangs on its pulse.
constexpr float kPieceDelay[7] = {0.2f, 0.4f, 0.5f, 0.3f, 0.1f, 0.2f, 0.3f};
constexpr float kLastPieceDelay = 0.8f;
constexpr float kSubLogoDelay = 0.8f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.1f;

struct Cloud_Path {
  float from_x, to_x, y, seconds;  // fractions of the window, seconds
};
// Cloud 0 covers 2.0 window widths in 390 s, cloud 1 covers 1.5 in 150 s, so the second drifts
// nearly twice as fast. The height y stays the same along the whole path.
constexpr Cloud_Path kCloudPath[2] = {{1.52f, -0.48f, 0.35f, 390.f}, {1.2f, -0.3f, 0.85f, 150.f}};

// The login buttons: cells of the sheet (x 116, 247 x 56, rows 61 apart)
// and their heights as fractions of the window.
constexpr float kLoginCellX = 116.f;
// The pressed picture of a login button lies in the same row as the normal one, 480 points further
// right (116 + 480 = 596).
constexpr float kLoginSelectedX = 596.f;
constexpr float kLoginCellW = 247.f;
constexpr float kLoginCellH = 56.f;
constexpr float kLoginCellY[4] = {6.f, 67.f, 128.f, 189.f};
// Same index as kLoginCellY and the buttons array in Build_Login_Menu. The three must keep one
// order, or a button shows one login and starts another.
constexpr float kLoginButtonY[4] = {0.35f, 0.27f, 0.19f, 0.11f};
constexpr float kAgreementRowY = 0.43f;

constexpr float kBlinkSeconds = 0.3f;
constexpr uint8_t kNoticeBlackAlpha = 200;
// The popup picture is 440 x 440: the text well is 384 wide with its
// centre 5 points above the picture's, the OK button 168 points below it.
constexpr float kNoticeLabelWidth = 384.f;
constexpr float kNoticeLabelDy = 5.f;
constexpr float kNoticeOkDy = -168.f;

}  // namespace

// Takes tm_hour, 0 to 23. Both ends count as day: 7 and 18 give kDayNightDay, so day runs from
// 07:00 to 18:59, while 6 and 19 give kDayNightNight.
int g_Day_Night_Flag(int hour) { return hour >= 7 && hour <= 18 ? kDayNightDay : kDayNightNight; }

// ---- creation ----

Scene_Title::Scene_Title() = default;

// Blocks until a running load has finished. The join is required: destroying a std::thread that is
// still joinable ends the program through std::terminate.
Scene_Title::~Scene_Title() {
  // The loading ends by itself; nothing of it touches this screen.
  if (m_Load_Thread.joinable()) m_Load_Thread.join();
}

std::unique_ptr<engine::Scene> Scene_Title::scene() { return g_Screen_Scene<Scene_Title>(); }

void Scene_Title::Init() {
  g_Log("Scene_Title Init");
  m_Result_240_Is_Normal = true;

  // 1. platform and day / night
  g_byOS_Version = OS_VERSION_THIS_PLATFORM;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  g_Info.m_Day_Night = g_Day_Night_Flag(local.tm_hour);

  // 2. music, intro delay, identifier, input, the frame driver
  const int title_id = g_Scene_List_ID(Scene_Kind::Title);
  // g_List_Scene_ID still names the previous screen here, so this test and the next must come
  // before it is overwritten. When a title replaces a title, as in Step_Account_Check, the ids
  // match: the music is not started over and the intro takes kIntroDelayOther.
  if (g_List_Scene_ID != title_id) g_Resource.Play_Music(kMusicTitle, false);
  m_Intro_Delay = g_List_Scene_ID == g_Scene_List_ID(Scene_Kind::Logo) ? kIntroDelayFromLogo : kIntroDelayOther;
  g_List_Scene_ID = title_id;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  scheduleUpdate([this](float dt) { updateTime_Process_Title(dt); });

  // 3. the login tables and the player record
  g_Info.Reset();
  g_PLAYER_INFO.Restore_Initial();

  // 4. the sound switches
  if (g_Read_Option_File(g_Info)) {
    engine::Audio& audio = engine::Audio::instance();
    // Only a stored 0 changes a volume; with another value it stays as it was. Music started in
    // step 2 is silenced through its volume, not stopped.
    if (g_Info.m_Sound_Effect_On == 0) audio.setEffectsVolume(0.f);
    if (g_Info.m_Music_On == 0) audio.setBackgroundMusicVolume(0.f);
  }

  // 5. the screen
  m_nStep = 0;
  // Pending makes the first frame in step 3 run AUTO_ACCOUNT_CHK; the frames after it just watch
  // for a finished host login.
  m_Account_Check_Step = TITLE_ACCOUNT_CHECK_PENDING;
  Build_Screen();

  // 6. the shared set-up, the channel popup, the interstitial
  Init_Scene();
  Title_Channel();
  g_Get_Host().openInterstitial("Scene_Title");

  // The intro and the clouds animate nodes that Build_Screen created, so they start after it. It
  // is the intro's last callback that moves m_nStep from 0 to 1.
  Start_Intro();
  for (int i = 0; i < 2; ++i) Start_Cloud(i);
}

// ---- the screen ----

void Scene_Title::Build_Screen() {
  // Draw order follows the z given to add: background -10, clouds -5, logo plate 2, letters and
  // sub-logo 3, flashes 5, buttons and touch prompt 20, check mark 21, notice from kZ_Notice up.
  // Places are fractions of the window, plus offsets in points that have to be multiplied by m_Sx
  // and m_Sy.
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  auto background = engine::Sprite::create(g_Info.m_Day_Night == kDayNightDay ? kBackgroundDay : kBackgroundNight);
  background->setName("m_pBackground");
  background->setPosition(0.5f * w, 0.5f * h);
  background->setScale(m_Sx, m_Sy);
  // The node moves into the scene's tree, and the member keeps the plain pointer that add returns.
  // The same pattern holds for the other nodes: the members own nothing and must not be deleted.
  m_pBackground = add(std::move(background), -10);

  Build_Clouds();
  Build_Logos();

  for (int i = 0; i < 2; ++i) {
    auto flash = g_Sheet_Sprite(art::kTitle_Flash, {i, 0});
    flash->setName(i == 0 ? "m_pFlash_0" : "m_pFlash_1");
    // With m_Sx and m_Sy at 1, flash 0 lies 170 points left of the plate's centre and 70 above it,
    // flash 1 180 right and 40 below. Both stay hidden until Callback_Title_End.
    flash->setPosition(0.5f * w + kFlashDx[i] * m_Sx, kLogoY * h + kFlashDy[i] * m_Sy);
    flash->setScale(m_Sx, m_Sy);
    flash->setAdditiveBlend(true);
    flash->setVisible(false);
    m_pFlash[static_cast<size_t>(i)] = add(std::move(flash), 5);
  }

  // The patch gauge and its texts (hidden until the patch step needs them).
  m_pPatch = std::make_unique<Title_Patch>(*this, [this](int s) { m_nStep = s; });
  // The setter passed to the constructor above is how the patch step moves the title on: it writes
  // m_nStep, which the driver's switch reads the next time it gets there.
  m_pPatch->Build(*this);

  Build_Login_Menu();

  auto touch = engine::Sprite::create(kTouchStartPicture);
  touch->setName("m_pTouch_Start");
  touch->setPosition(0.5f * w, 0.2f * h);
  touch->setScale(m_Sx, m_Sy);
  touch->setVisible(false);
  // One blink takes 0.6 s. The action is attached once, while the prompt is still hidden, so
  // Step_Ready has nothing to do but make it visible.
  touch->runAction(
      engine::RepeatForever(engine::Sequence({engine::FadeIn(kBlinkSeconds), engine::FadeOut(kBlinkSeconds)})));
  m_pTouch_Start = add(std::move(touch), 20);

  auto fan = g_Sheet_Button(art::kBtn_Facebook, Pressed_Right({0, 0}), "Callback_Fan", [this] { Callback_Fan(); });
  fan->setPosition(0.89f * w, 0.93f * h);
  fan->setScale(m_Sx, m_Sy);
  auto fan_menu = Menu_Ex::create(std::move(fan));
  fan_menu->setName("m_pMenu_Fan");
  fan_menu->Set_Scale_Base(m_Sx, m_Sy);
  fan_menu->setVisible(false);
  m_pMenu_Fan = add(std::move(fan_menu), 20);

  Build_Notice_Popup();
}

void Scene_Title::Build_Logos() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;
  // The letters and the sub-logo are placed around this point as children of the scene, not of the
  // plate. They therefore do not follow the plate's bounce and get their own pulses later.
  const engine::Vec2 centre{0.5f * w, kLogoY * h};
  auto logo = engine::Sprite::create(kLogoPicture);
  logo->setName("m_pLogo");
  logo->setPosition(centre);
  logo->setScale(m_Sx, m_Sy);
  m_pLogo = add(std::move(logo), 2);

  // kTitlePieceCount may not exceed 8, the length of kLetterDx and kLetterDy. Letter 0 lands at
  // centre.x - 175 * m_Sx and centre.y + 12 * m_Sy.
  for (int i = 0; i < kTitlePieceCount; ++i) {
    auto piece = g_Sheet_Sprite(art::kTitle_Letter, {i, 0});
    piece->setPosition(centre.x + kLetterDx[i] * m_Sx, centre.y + kLetterDy[i] * m_Sy);
    piece->setScale(m_Sx, m_Sy);
    m_pTitle_Piece[static_cast<size_t>(i)] = add(std::move(piece), 3);
  }

  auto sub = engine::Sprite::create(kSubLogoPicture);
  sub->setName("m_pSub_Logo");
  sub->setPosition(centre.x, centre.y + kSubLogoDy * m_Sy);
  sub->setScale(m_Sx, m_Sy);
  m_pSub_Logo = add(std::move(sub), 3);
}

void Scene_Title::Build_Clouds() {
  for (int i = 0; i < 2; ++i) {
    auto cloud = g_Sheet_Sprite(art::kTitle_Cloud, {i, 0});
    cloud->setName(i == 0 ? "m_pCloud_0" : "m_pCloud_1");
    cloud->setScale(m_Sx, m_Sy);
    m_pCloud[static_cast<size_t>(i)] = add(std::move(cloud), -5);
  }
}

void Scene_Title::Build_Login_Menu() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;
  auto menu = Menu_Ex::create();
  menu->setName("m_pMenu_Login");
  menu->Set_Scale_Base(m_Sx, m_Sy);

  struct Login_Button {
    const char* name;
    void (Scene_Title::*callback)();
  };
  // Index i picks the handler here, the sheet row in kLoginCellY and the height in kLoginButtonY.
  // Index 0 is thus the topmost button, at 0.35 of the window height, and index 3 the lowest, at
  // 0.11.
  const Login_Button buttons[4] = {{"Callback_Account_LogIn", &Scene_Title::Callback_Account_LogIn},
                                   {"Callback_Account_Create", &Scene_Title::Callback_Account_Create},
                                   {"Callback_Account_LogIn_Facebook", &Scene_Title::Callback_Account_LogIn_Facebook},
                                   {"Callback_Account_LogIn_Google", &Scene_Title::Callback_Account_LogIn_Google}};
  for (int i = 0; i < 4; ++i) {
    const Login_Button& b = buttons[i];
    const Sheet_Rects cells{engine::Rect{{kLoginCellX, kLoginCellY[i]}, {kLoginCellW, kLoginCellH}},
                            engine::Rect{{kLoginSelectedX, kLoginCellY[i]}, {kLoginCellW, kLoginCellH}}};
    // The member pointer is copied into the lambda as cb. A reference to b would dangle, since the
    // buttons array is gone when this method returns and the press comes later.
    auto item = g_Sheet_Button(kLoginButtons, cells, b.name, [this, cb = b.callback] { (this->*cb)(); });
    item->setPosition(0.5f * w, kLoginButtonY[i] * h);
    item->setScale(m_Sx, m_Sy);
    menu->addItem(std::move(item));
  }

  auto agree = g_Sheet_Button(art::kT_Btn_Agreement_Ok, Pressed_Right({0, 0}), "Callback_Terms_CHK",
                              [this] { Callback_Terms_CHK(); });
  agree->setPosition(0.38f * w, kAgreementRowY * h);
  agree->setScale(m_Sx, m_Sy);
  menu->addItem(std::move(agree));
  auto terms = g_Sheet_Button(art::kT_Btn_Agreement, Pressed_Right({0, 0}), "Callback_Terms_Visible",
                              [this] { Callback_Terms_Visible(); });
  terms->setPosition(0.72f * w, kAgreementRowY * h);
  terms->setScale(m_Sx, m_Sy);
  menu->addItem(std::move(terms));

  menu->setVisible(false);
  m_pMenu_Login = add(std::move(menu), 20);

  // The visibility of this mark is itself the record of the player's agreement: Callback_Terms_CHK
  // flips it and Needs_Agreement reads it. It is built hidden, so a new title starts without
  // agreement.
  auto mark = engine::Sprite::create(kCheckMark);
  mark->setName("m_pCheck_Mark");
  mark->setPosition(0.227f * w, 0.435f * h);
  mark->setScale(m_Sx, m_Sy);
  mark->setVisible(false);
  m_pCheck_Mark = add(std::move(mark), 21);
}

void Scene_Title::Build_Notice_Popup() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;
  auto black = engine::LayerColor::create(engine::Color3B{0, 0, 0}, kNoticeBlackAlpha);
  black->setName("m_pNotice_Black");
  black->setVisible(false);
  m_pNotice_Black = add(std::move(black), kZ_Notice);

  auto popup = engine::Layer::create();
  popup->setName("m_pNotice_Popup");
  // The layer is as large as the window and anchored in its middle, so scaling it grows or shrinks
  // the popup around the window's centre.
  popup->setContentSize(engine::Size{w, h});
  popup->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  popup->setPosition(0.5f * w, 0.5f * h);
  popup->setVisible(false);

  auto frame = engine::Sprite::create(kNoticePopup);
  frame->setPosition(0.5f * w, 0.5f * h);
  frame->setScale(m_Sx, m_Sy);
  popup->addChild(std::move(frame));

  auto label = engine::LabelTTF::create("", "Arial", static_cast<float>(kNoticeFontSize),
                                        engine::Size{kNoticeLabelWidth, 0}, engine::TextAlignH::Center);
  label->setName("m_pLabel_Notice");
  label->setColor(engine::Color3B{0, 0, 0});
  label->setPosition(0.5f * w, 0.5f * h + kNoticeLabelDy * m_Sy);
  label->setScale(m_Sx, m_Sy);
  // The label and the menu are added through popup while this method still holds it; after the
  // move into the scene below, popup is empty.
  m_pLabel_Notice = popup->add(std::move(label));

  auto ok = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Notice_Yes",
                           [this] { Callback_Notice_Yes(); });
  ok->setPosition(0.5f * w, 0.5f * h + kNoticeOkDy * m_Sy);
  ok->setScale(m_Sx, m_Sy);
  auto menu = Menu_Ex::create(std::move(ok));
  menu->setName("m_pMenu_Notice");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu_Notice = popup->add(std::move(menu));

  m_pNotice_Popup = add(std::move(popup), kZ_Notice + 1);
  // The frame, label and button already carry m_Sx and m_Sy, so the layer around them rests at
  // scale 1. Scaling it by the window factors as well would apply them twice.
  m_Notice = Popup(m_pNotice_Popup, {1.f, 1.f}, m_pNotice_Black);
}

// ---- the intro ----

void Scene_Title::Start_Intro() {
  // After the delay the plate overshoots to 1.05, dips to 0.95 and settles at its normal scale,
  // 0.5 s in all. The letters wait for that: their pulses start from the callback at the end of
  // the chain.
  m_pLogo->runAction(
      engine::Sequence({engine::DelayTime(m_Intro_Delay), engine::ScaleTo(0.3f, 1.05f * m_Sx, 1.05f * m_Sy),
                        engine::ScaleTo(0.1f, 0.95f * m_Sx, 0.95f * m_Sy), engine::ScaleTo(0.1f, m_Sx, m_Sy),
                        engine::CallFunc([this] { Callback_Title_Title_0_End(); })}));
}

void Scene_Title::Callback_Title_Title_0_End() {
  // Builds one wait, grow and shrink chain, 0.2 s long after its delay. It returns a plain vector
  // so that the last letter can append a callback before the sequence is made.
  const auto pulse = [this](float delay) {
    return std::vector<engine::Action>{engine::DelayTime(delay),
                                       engine::ScaleTo(kPulseSeconds, kPulseScale * m_Sx, kPulseScale * m_Sy),
                                       engine::ScaleTo(kPulseSeconds, m_Sx, m_Sy)};
  };
  for (int i = 0; i < 7; ++i)
    m_pTitle_Piece[static_cast<size_t>(i)]->runAction(engine::Sequence(pulse(kPieceDelay[i])));
  m_pSub_Logo->runAction(engine::Sequence(pulse(kSubLogoDelay)));
  // The last letter ends at 0.8 + 0.1 + 0.1 = 1.0 s, together with the sub-logo; the slowest other
  // letter is done at 0.7 s. Only this chain reports the end of the intro, so a longer delay
  // elsewhere would let step 1 begin while something still pulses.
  std::vector<engine::Action> last = pulse(kLastPieceDelay);
  last.push_back(engine::CallFunc([this] { Callback_Title_End(); }));
  m_pTitle_Piece[kTitlePieceCount - 1]->runAction(engine::Sequence(std::move(last)));
}

void Scene_Title::Callback_Title_End() {
  // From the next frame the driver's switch runs the patch step. Until this point m_nStep is 0 and
  // the switch has no work to do.
  m_nStep = 1;
  g_Resource.Play_Sound(kSoundFlash);
  for (engine::Sprite* flash : m_pFlash) flash->setVisible(true);
}

// Puts the cloud back at the start of its path and sends it off again. The callback at the end of
// the move calls this method for the same cloud, which makes the drift endless.
void Scene_Title::Start_Cloud(int which) {
  const Cloud_Path& path = kCloudPath[which];
  engine::Sprite* cloud = m_pCloud[static_cast<size_t>(which)];
  cloud->stopAllActions();
  cloud->setPosition(path.from_x * m_Win_Width, path.y * m_Win_Height);
  cloud->runAction(
      engine::Sequence({engine::MoveTo(path.seconds, engine::Vec2{path.to_x * m_Win_Width, path.y * m_Win_Height}),
                        engine::CallFunc([this, which] {
                          if (which == 0) Callback_Title_Cloud_0_End();
                          else Callback_Title_Cloud_1_End();
                        })}));
}

void Scene_Title::Callback_Title_Cloud_0_End() { Start_Cloud(0); }
void Scene_Title::Callback_Title_Cloud_1_End() { Start_Cloud(1); }

// ---- the driver ----

void Scene_Title::updateTime_Process_Title(float dt) {
  // 1. the loading percentage
  const int load = g_CHK_LOAD.load();
  const int total = g_CHK_LOAD_Count_Total.load();
  if ((load == 1 || load == 2) && total > 0 && m_pLabel_Loading != nullptr) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%",
                  static_cast<double>(g_CHK_LOAD_Count.load()) / static_cast<double>(total) * 100.0);
    m_pLabel_Loading->setString(text);
  }

  // 2. one received message
  Packet_Process();

  // 3. the channel popup's steps and scrolling
  if (m_nStep == 9 || (m_pChannel && m_pChannel->Is_Visible())) m_pChannel->Tick(dt);

  // 4. the state's work
  switch (m_nStep) {
    case 1: m_pPatch->Tick(); break;
    case 2: Step_Notice_File(); break;
    case 3: Step_Account_Check(); break;
    case 5: Step_Ready(); break;
    case 7: Step_Loading(); break;
    case 8:
      // Tested again on every frame of step 8, so touches that something else switched back on are
      // switched off again.
      if (Is_Touch_Enable()) Touch_Able(false);
      break;
    default: break;
  }

  // 5. loaded: on to the lobby
  if (g_CHK_LOAD.load() == 2) {
    // The 10 keeps this block from asking for the lobby again on the frames that follow. As it is
    // not 0 either, a later Step_Loading that finds it takes the short way without a new load.
    g_CHK_LOAD.store(10);
    if (m_pLoading != nullptr) m_pLoading->setVisible(false);
    g_Replace_Scene(Scene_Kind::Main);
  }
}

void Scene_Title::Step_Account_Check() {
  // Runs on every frame of step 3. The step is marked done before the call, so the account check
  // is started once per title.
  if (m_Account_Check_Step == TITLE_ACCOUNT_CHECK_PENDING) {
    m_Account_Check_Step = TITLE_ACCOUNT_CHECK_DONE;
    g_Log("[SYSTEM] => 계정 체크");
    AUTO_ACCOUNT_CHK();
  } else if (m_Account_Check_Step == TITLE_ACCOUNT_CHECK_DONE && g_ACCOUNT_INFO.m_Login_Step.load() == 3) {
    // A host login just finished: a new title runs the sequence again and
    // its account check continues the social login.
    g_ACCOUNT_INFO.m_Login_Step.store(1);
    // The -1 keeps this title from polling on while it is being replaced. The login step goes from
    // 3 to 1 first, because a 3 left in the shared record could match in the new title too and
    // replace it in turn.
    m_nStep = -1;
    g_Replace_Scene(Scene_Kind::Title);
  }
}

void Scene_Title::Step_Ready() {
  // The prompt's visibility doubles as the "already done" flag: step 5 comes here every frame, but
  // the log line and the two nodes are handled once.
  if (m_pTouch_Start->isVisible()) return;
  g_Log("[SYSTEM] => 로그인 준비 끝 \n- 터치 게임 시작 -");
  m_pTouch_Start->setVisible(true);
  m_pMenu_Fan->setVisible(true);
}

void Scene_Title::Step_Loading() {
  CHK_Touch_Able(false);
  // Makes this a single shot: the driver calls it on one frame, and from then on g_CHK_LOAD alone
  // decides when the lobby opens.
  m_nStep = -1;
  if (m_pLoading != nullptr) m_pLoading->setVisible(true);
  if (g_CHK_LOAD.load() != 0) {
    // Tables from an earlier load are used again. The driver tests for 2 right after its switch,
    // so the lobby is requested in this same frame.
    g_CHK_LOAD.store(2);
    g_Log("[SYSTEM] => 로딩 시작 - 재활용");
    return;
  }
  g_CHK_LOAD.store(1);
  g_Log("[SYSTEM] => 로딩 시작 - 처음");
  // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
  // waited for first.
  if (m_Load_Thread.joinable()) m_Load_Thread.join();
  m_Load_Thread = std::thread([this] { do_Load(this); });
}

// Body of the worker thread. The argument is not used: the results go to the tables object and the
// shared counters, not to the screen.
void* Scene_Title::do_Load(void* self) {
  (void)self;
  // Built aside and installed between two frames: no frame reads a half-loaded
  // table, and g_CHK_LOAD becomes 2 only once the tables are in place.
  auto tables = std::make_shared<Loaded_Tables>();
  tables->Load_Texts();
  // The texts count as one unit of the percentage: with a total of 50 the label would now read
  // "2%".
  g_CHK_LOAD_Count.store(1);
  tables->Load_Catalogue(g_Get_File_Path("Quiz.Pac"), g_Show_Pack_Report);
  // The lambda shares ownership of the tables, so they outlive this function until the main thread
  // has installed them. It captures nothing of the title, and so does not depend on this screen
  // still existing when it runs.
  engine::runOnMainThread([tables] { g_Install_Loaded_Tables(*tables); });
  g_Log("do_Load pthread  종료 \n");
  return nullptr;
}

void Scene_Title::Join_Load() {
  // Waits for the worker itself. The installation it posts runs separately on the main thread and
  // may still be queued when this returns.
  if (m_Load_Thread.joinable()) m_Load_Thread.join();
}

// ---- touches and keys ----

void Scene_Title::Touch_Able(bool enable) {
  // The null tests allow a call before Build_Screen has made the menus. The notice's menu is not
  // switched here; Callback_Notice_Yes handles that one.
  if (m_pMenu_Login != nullptr) m_pMenu_Login->setEnabled(enable);
  if (m_pMenu_Fan != nullptr) m_pMenu_Fan->setEnabled(enable);
  if (m_pChannel && m_pChannel->Is_Visible()) m_pChannel->Set_Touch_Able(enable);
  Scene_Base::Touch_Able(enable);
}

void Scene_Title::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  // A visible channel popup takes the touch whatever the step, so a tap on it cannot start the
  // login underneath. Only the first touch of the event counts.
  if (m_pChannel && m_pChannel->Is_Visible()) {
    m_pChannel->Touch_Began(touches.front().location);
    return;
  }
  // A tap starts the connection only in step 5, when the prompt has been shown.
  // CHK_Touch_Able(false) below then makes a second tap stop at this test.
  if (m_nStep != 5 || !Is_Touch_Enable()) return;
  // The scene's own wish, so the connection's idle state cannot switch
  // touches back on while the login is in flight.
  CHK_Touch_Able(false);
  Play_Click_Sound();
  Connect();
}

void Scene_Title::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  if (m_pChannel && m_pChannel->Is_Visible()) m_pChannel->Touch_Moved(touches.front().location);
}

void Scene_Title::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  if (m_pChannel && m_pChannel->Is_Visible()) m_pChannel->Touch_Ended(touches.front().location);
}

void Scene_Title::keyBackClicked() {
  if (!Is_Touch_Enable()) return;
  // Leaving is possible during the intro (0), the account check (3), the touch prompt (5) and step
  // 9. In other steps, among them the patch (1) and the loading (7), the key does nothing, and
  // with touches off it is ignored altogether.
  if (m_nStep == 0 || m_nStep == 3 || m_nStep == 5 || m_nStep == 9) {
    g_Log("[SYSTEM] => back key: the application ends");
    engine::Director::instance().end();
  }
}

// ---- buttons ----

bool Scene_Title::Needs_Agreement() {
  // True means "stop": the alarm has been raised and the caller must return before it changes the
  // login type or the scene.
  if (m_pCheck_Mark->isVisible()) return false;
  Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Agree_To_Terms_First), kAlarmFontSize);
  return true;
}

void Scene_Title::Callback_Account_LogIn() {
  Play_Click_Sound();
  // An existing account needs no agreement, so the check mark is not asked for here, unlike in the
  // three handlers below. The type is stored before the scene changes, so the next screen can read
  // it.
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_EMAIL);
  g_Replace_Scene(Scene_Kind::Account_LogIn);
}

void Scene_Title::Callback_Account_Create() {
  Play_Click_Sound();
  if (Needs_Agreement()) return;
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_EMAIL);
  g_Replace_Scene(Scene_Kind::Account_Create);
}

void Scene_Title::Callback_Account_LogIn_Facebook() {
  Play_Click_Sound();
  if (Needs_Agreement()) return;
  // Any value but 0 means a social login is already under way, and a second press is dropped. The
  // type is set before the host call. The outcome is not returned here: Step_Account_Check sees it
  // when m_Login_Step reaches 3.
  if (g_ACCOUNT_INFO.m_Login_Step.load() != 0) return;
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_FACEBOOK);
  g_Get_Host().facebook_login();
}

void Scene_Title::Callback_Account_LogIn_Google() {
  Play_Click_Sound();
  if (Needs_Agreement()) return;
  // The step is shared by both social logins, so a Facebook login in progress blocks this button
  // too.
  if (g_ACCOUNT_INFO.m_Login_Step.load() != 0) return;
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
  g_Get_Host().google_login();
}

void Scene_Title::Callback_Terms_CHK() {
  Play_Click_Sound();
  m_pCheck_Mark->setVisible(!m_pCheck_Mark->isVisible());
}

void Scene_Title::Callback_Terms_Visible() {
  Play_Click_Sound();
  g_Get_Host().OpenURL(g_Info.m_Link_Agreement);
}

void Scene_Title::Callback_Fan() {
  Play_Click_Sound();
  g_Get_Host().OpenURL(g_Info.m_Link_Fan_Page);
}

void Scene_Title::Show_Notice(int index) {
  // An index outside 0 to NOTICE_TEXT_MAX - 1 returns before the text or the popup is touched.
  if (index < 0 || index >= NOTICE_TEXT_MAX) return;
  m_pLabel_Notice->setString(g_NOTICE_TEXT_INFO.m_Notice[index]);
  m_Notice.Open();
}

void Scene_Title::Callback_Notice_Yes() {
  Play_Click_Sound();
  m_pMenu_Notice->setEnabled(false);  // one press per notice
  // Shrinks out and hides; the next notice, if any, grows in at once.
  m_Notice.Close([this] {
    // This runs once the popup has closed; the button is enabled again here so that the next
    // notice can be confirmed.
    m_pMenu_Notice->setEnabled(true);
    Notice_Text_Info& notices = g_NOTICE_TEXT_INFO;
    // m_Index is the next notice to show, not the one just closed. With a count of 2 and m_Index
    // at 1, this press shows notice 1 and leaves 2; the following press finds 2 >= 2 and moves on
    // to the loading step.
    if (notices.m_Index >= notices.m_Count) {
      m_nStep = 7;
      return;
    }
    Show_Notice(notices.m_Index);
    ++notices.m_Index;
  });
}
