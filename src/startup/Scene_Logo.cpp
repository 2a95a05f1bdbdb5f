/*
 * Puts a window-scaled logo in the centre of a white layer and lets a timed action chain call
 * Callback_Logo_End, which prepares the social logins before it asks for the title.
 */
#include "startup/Scene_Logo.h"

#include "base/Game_Log.h"
#include "data/Account_Files.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"

namespace {
constexpr const char* kLogoPicture = art::kLogo_Splash.picture;
}

std::unique_ptr<engine::Scene> Scene_Logo::scene() { return g_Screen_Scene<Scene_Logo>(); }

void Scene_Logo::Init() {
  g_Log("Scene_Logo Init");
  // The title reads this id before it writes its own: finding Logo there, it starts its music and
  // takes kIntroDelayFromLogo.
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Logo);
  setTouchEnabled(true);
  engine::Audio& audio = engine::Audio::instance();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();

  auto back = engine::LayerColor::create(engine::Color3B{255, 255, 255}, 255);
  add(std::move(back));
  auto logo = engine::Sprite::create(kLogoPicture);
  logo->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  logo->setScale(m_Sx, m_Sy);
  add(std::move(logo), 1);

  runAction(engine::Sequence({engine::DelayTime(kLogoSeconds), engine::CallFunc([this] { Callback_Logo_End(); })}));
}

void Scene_Logo::Callback_Logo_End() {
  Host& host = g_Get_Host();
  host.facebook_init();
  // Each login's init comes before its check, and the check is made just where an account file of
  // that type exists.
  if (g_Account_File_Exists(LOGIN_TYPE_FACEBOOK)) host.facebook_login_check();
  host.google_init();
  if (g_Account_File_Exists(LOGIN_TYPE_GOOGLE)) host.google_login_check();
  g_Replace_Scene(Scene_Kind::Title, kFadeSeconds);
}
