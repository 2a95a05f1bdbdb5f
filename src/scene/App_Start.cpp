/*
 * Connects the application's life cycle to the engine: launch puts the first screen up, and the
 * other calls pause, resume or restore what the engine holds. It works on shared engine instances
 * and keeps no state itself.
 */
#include "scene/App_Start.h"

#include "base/Game_Log.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Notification.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "host/Host.h"
#include "scene/Scene_Registry.h"

bool g_Application_Did_Finish_Launching(const App_Start_Config& config) {
  engine::Director& director = engine::Director::instance();
  const engine::Size win = director.winSize();
  // Width and height fall back separately, and both values serve only the log line.
  const float frame_w = config.frame_width > 0.f ? config.frame_width : win.width;
  const float frame_h = config.frame_height > 0.f ? config.frame_height : win.height;
  g_Log("%fx%f : %fx%f", frame_w, frame_h, win.width, win.height);

  std::unique_ptr<engine::Scene> logo = g_Create_Scene(Scene_Kind::Logo);
  // Noted before the move below empties `logo`.
  const bool started = logo != nullptr;
  if (!started) {
    g_Log("App_Start: no logo screen registered");
  } else if (director.runningScene() == nullptr) {
    director.runWithScene(std::move(logo));
  } else {
    director.replaceScene(std::move(logo));
  }

  g_Get_Host().adKitInit(config.ad_client_id, config.ad_secret_key);
  return started;
}

void g_Application_Did_Enter_Background() {
  engine::Director::instance().pause();
  engine::Audio::instance().pauseBackgroundMusic();
}

void g_Application_Will_Enter_Foreground() {
  engine::Director::instance().resume();
  engine::Audio::instance().resumeBackgroundMusic();
}

void g_Application_Renderer_Restarted() {
  // Textures are reloaded first, so whoever handles the event finds them ready.
  engine::TextureCache::instance().reloadAll();
  engine::NotificationCenter::instance().post("event_come_to_foreground");
}
