// The renderer and lifecycle entries of the Android host's view.
//
// Java side (class com.norvel.Triviora.QuizRenderer), every call on the
// renderer thread (onSurfaceCreated / onDrawFrame, and onPause / onResume
// handed over with GLSurfaceView.queueEvent), because the director is used
// from one thread only:
//   native void nativeSetFilesDir(String dir);              // before nativeInit
//   native void nativeAddSearchPath(String dir);            // where pictures and sounds are
//   native void nativeSetAdKit(String clientId, String secretKey);
//   native void nativeInit(int width, int height);          // each surface start
//   native void nativeRender();                             // each frame
//   native void nativeOnPause();  native void nativeOnResume();
//
// The first nativeInit creates the director with the surface's size and
// launches the application; a later one means the render context was lost
// and rebuilt, so textures are reloaded and "event_come_to_foreground" goes
// out.
#include <jni.h>

#include <chrono>
#include <string>

#include <SDL.h>

#include "app/Game_Scenes.h"
#include "base/Game_Log.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/jni/Jni_Env.h"
#include "scene/App_Start.h"

namespace {

constexpr int k_Size_Min = 16;
constexpr int k_Size_Max = 8192;
constexpr std::size_t k_Path_Max = 4096;
constexpr std::size_t k_Ad_Setting_Max = 256;

App_Start_Config s_Config;
bool s_Launched = false;
std::chrono::steady_clock::time_point s_Last_Frame;

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeSetFilesDir(JNIEnv* env, jobject, jstring dir) {
  std::string path;
  if (!g_Jni_Copy_String(env, dir, k_Path_Max, path) || path.empty()) {
    g_Log("nativeSetFilesDir: missing or too long a directory; ignored");
    return;
  }
  // The engine's writable directory is the game's data directory too.
  if (engine::FileUtils::instance().setWritablePath(path))
    engine::Log::init(engine::FileUtils::instance().writablePath());
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeAddSearchPath(JNIEnv* env, jobject, jstring dir) {
  std::string path;
  if (!g_Jni_Copy_String(env, dir, k_Path_Max, path) || path.empty()) {
    g_Log("nativeAddSearchPath: missing or too long a directory; ignored");
    return;
  }
  engine::FileUtils::instance().addSearchPath(path);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeSetAdKit(JNIEnv* env, jobject, jstring client_id,
                                                                            jstring secret_key) {
  std::string id;
  std::string key;
  if (!g_Jni_Copy_String(env, client_id, k_Ad_Setting_Max, id) ||
      !g_Jni_Copy_String(env, secret_key, k_Ad_Setting_Max, key)) {
    g_Log("nativeSetAdKit: missing or too long an ad kit setting; ignored");
    return;
  }
  s_Config.ad_client_id = std::move(id);
  s_Config.ad_secret_key = std::move(key);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeInit(JNIEnv*, jobject, jint width, jint height) {
  if (s_Launched) {
    g_Application_Renderer_Restarted();
    return;
  }
  if (width < k_Size_Min || width > k_Size_Max || height < k_Size_Min || height > k_Size_Max) {
    g_Log("nativeInit: surface size %dx%d refused", static_cast<int>(width), static_cast<int>(height));
    return;
  }
  // The VM handles SIGINT and SIGTERM itself; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  engine::DirectorConfig config;
  config.width = width;
  config.height = height;
  engine::Director& director = engine::Director::instance();
  if (!director.init(config)) {
    // No display to open a window on (a desktop JVM without one): draw
    // offscreen rather than not start at all.
    g_Log("nativeInit: no window; drawing offscreen");
    config.headless = true;
    if (!director.init(config)) {
      g_Log("nativeInit: the director could not start");
      return;
    }
  }
  engine::Audio::instance().init();  // without a sound device the game runs silent
  s_Launched = true;
  s_Last_Frame = std::chrono::steady_clock::now();
  g_Register_Game_Scenes();
  App_Start_Config start = s_Config;
  start.frame_width = static_cast<float>(width);
  start.frame_height = static_cast<float>(height);
  g_Application_Did_Finish_Launching(start);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeRender(JNIEnv*, jobject) {
  if (!s_Launched) return;
  const auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - s_Last_Frame).count();
  s_Last_Frame = now;
  // A frame after a long stall (debugger, background) is not a jump in time.
  if (dt < 0.f) dt = 0.f;
  if (dt > 0.25f) dt = 0.25f;
  engine::Director::instance().step(dt);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeOnPause(JNIEnv*, jobject) {
  if (s_Launched) g_Application_Did_Enter_Background();
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizRenderer_nativeOnResume(JNIEnv*, jobject) {
  if (!s_Launched) return;
  s_Last_Frame = std::chrono::steady_clock::now();
  g_Application_Will_Enter_Foreground();
}

}  // extern "C"
