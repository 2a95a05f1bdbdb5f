// Director: the window, the renderer and the one running scene; it runs the
// frames.
//
//   engine::DirectorConfig cfg;            // 480 x 800 points
//   cfg.headless = true;                   // offscreen driver + software renderer
//   engine::Director& d = engine::Director::instance();
//   if (!d.init(cfg)) return 1;
//   d.runWithScene(Scene_Logo::scene());
//   return d.mainLoop();                   // until end() or the window closes
//
// One frame (step) is, in this order: the functions posted with
// runOnMainThread, the SDL events queued so far (input, window, lifecycle),
// the scheduler (actions and schedules), a pending scene replacement, the
// release of nodes removed during the frame, then drawing and presenting.
// Tests call step(dt) with the dt they want; mainLoop paces 60 frames a second
// with measured time.
//
// A frame is drawn only when its picture differs from the one on screen (see
// Renderer: the frame is recorded and compared at whole pixels); an idle
// frame runs its logic, draws nothing, presents nothing and allocates
// nothing, and the loop sleeps until the next frame's time. A frame that is
// drawn is drawn whole, except in the software renderer, whose output keeps
// the last frame: there only the box where the picture changed is drawn
// again (see Renderer::drawRecorded). drawnFrames() counts the frames drawn.
//
// replaceScene never swaps inside a callback of the old scene: it is applied
// in the next step, after the scheduler; with fadeSeconds > 0 the new scene
// fades in from black (a FadeIn action on it; the old scene is gone at once).
// While paused (pause(), or the window minimised) frames neither update nor
// draw, input is dropped and background music is paused; functions posted
// with runOnMainThread and window events are still handled, so a restore (or
// the control port) gets through. resume() (or the window restored) carries
// on. After a render
// device reset every texture is reloaded and "event_come_to_foreground" is
// posted.
//
// Main thread only, except end(), which any thread (or a signal watcher) may
// call.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"

namespace engine {

class Node;
class Scene;
class Renderer;

struct DirectorConfig {
  int width = 480;  // window size in points
  int height = 800;
  bool headless = false;  // SDL offscreen video driver and the software renderer
  std::string title = "Triviora";
  Color3B clearColor{0, 0, 0};
};

class Director {
 public:
  static Director& instance();

  // Opens SDL video, the window and the renderer. False (logged) on failure.
  // A second call while initialised returns true and changes nothing.
  bool init(const DirectorConfig& config);
  bool isInitialized() const { return window_ != nullptr; }
  // Drops the scenes and textures and closes the window and SDL video.
  void shutdown();

  void runWithScene(std::unique_ptr<Scene> scene);
  void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0.f);
  Scene* runningScene() const { return running_.get(); }
  bool hasPendingScene() const { return pending_ != nullptr; }

  // Exactly one frame, with the given time step in seconds.
  void step(float dt);
  // 60 frames a second until end() or the window is closed; returns 0.
  int mainLoop();
  void end() { endRequested_.store(true); }
  bool endRequested() const { return endRequested_.load(); }

  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // PNG of the current scene as it is now. False (logged) on failure.
  bool screenshot(const std::string& pngPath);

  Size winSize() const { return Size{static_cast<float>(config_.width), static_cast<float>(config_.height)}; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
  Renderer* renderer() const { return renderer_.get(); }
  bool isHeadless() const { return config_.headless; }

  // Frames stepped so far (while paused, no frame is stepped).
  uint64_t frames() const { return frames_; }
  // Frames of those that were drawn and presented (their picture changed).
  uint64_t drawnFrames() const { return drawnFrames_; }

  // Input as the desktop or a phone would deliver it, through normal dispatch.
  // False, and nothing dispatched, while paused.
  bool injectTouch(TouchPhase phase, int id, Vec2 windowPoint);
  bool injectKey(KeyCode key);
  bool injectText(const std::string& utf8);

  // The lifecycle reactions, also called from the SDL events (tests use them).
  void handleDeviceReset();

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

 private:
  Director();
  ~Director();
  void pollEvents();
  void handleEvent(const SDL_Event& e);
  void applyPendingScene();
  void recordScene();
  void setRunning(std::unique_ptr<Scene> scene);

  DirectorConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> pending_;
  float pendingFade_ = 0.f;
  bool paused_ = false;
  std::atomic<bool> endRequested_{false};
  uint64_t frames_ = 0;
  uint64_t drawnFrames_ = 0;
};

}  // namespace engine
