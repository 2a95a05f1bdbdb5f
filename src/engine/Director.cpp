#include "engine/Director.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/Game_Log.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Notification.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextFieldTTF.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

bool inTree(const Node* n, const Node* root) {
  for (const Node* p = n; p; p = p->parent()) {
    if (p == root) return true;
  }
  return false;
}

}  // namespace

// Never destroyed: nodes and textures must go before SDL does, which only an
// explicit shutdown() can order.
Director& Director::instance() {
  static Director* director = new Director();
  return *director;
}

Director::Director() = default;
Director::~Director() = default;

bool Director::init(const DirectorConfig& config) {
  if (window_) return true;
  if (config.width <= 0 || config.height <= 0) {
    g_Log("Director: bad window size %dx%d", config.width, config.height);
    return false;
  }
  config_ = config;
  if (config_.headless) {
    // Override: a SDL_VIDEODRIVER left in the environment must not open a
    // real window in headless mode.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // Otherwise SDL copies each software frame into an OpenGL texture (Mesa's
    // software GL when there is no GPU), which costs more than the drawing.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    g_Log("Director: SDL video init failed: %s", SDL_GetError());
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const Uint32 windowFlags = config_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                             config_.height, windowFlags);
  if (!window_) {
    g_Log("Director: cannot create the window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (!config_.headless) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    g_Log("Director: cannot create the renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // SDL starts text input with the video system; the keyboard belongs to an
  // attached text field only.
  SDL_StopTextInput();
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, winSize());
  TextureCache::instance().setRenderer(sdlRenderer_);
  paused_ = false;
  endRequested_.store(false);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  g_Log("Director: %dx%d points, video %s, renderer %s", config_.width, config_.height, SDL_GetCurrentVideoDriver(),
        info.name ? info.name : "?");
  return true;
}

void Director::shutdown() {
  if (!window_) return;
  EventDispatcher::instance().setRoot(nullptr);
  if (TextFieldTTF* f = EventDispatcher::instance().attachedTextField()) EventDispatcher::instance().detachTextField(f);
  EventDispatcher::instance().forgetAllTouches();
  pending_.reset();
  if (running_) running_->onExit();
  running_.reset();
  releaseDeferredNodes();
  TextureCache::instance().setRenderer(nullptr);
  renderer_.reset();
  SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (running_) {
    // Already running: swap between frames like any other replacement.
    replaceScene(std::move(scene), 0.f);
    return;
  }
  setRunning(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
  if (!scene) return;
  // A second request in the same frame wins; the first scene never ran.
  pending_ = std::move(scene);
  pendingFade_ = fadeSeconds;
}

void Director::setRunning(std::unique_ptr<Scene> scene) {
  EventDispatcher& input = EventDispatcher::instance();
  // Touches and the keyboard of the old scene end with it.
  input.forgetAllTouches();
  if (TextFieldTTF* f = input.attachedTextField(); f && running_ && inTree(f, running_.get())) {
    input.detachTextField(f);
  }
  std::unique_ptr<Scene> old = std::move(running_);
  if (old) old->onExit();
  running_ = std::move(scene);
  input.setRoot(running_.get());
  running_->onEnter();
  // The old scene goes now, outside any of its callbacks.
  old.reset();
}

void Director::applyPendingScene() {
  if (!pending_) return;
  const float fade = pendingFade_;
  pendingFade_ = 0.f;
  setRunning(std::move(pending_));
  if (fade > 0.f) {
    running_->setOpacity(0);
    running_->runAction(FadeIn(fade));
  }
}

void Director::step(float dt) {
  if (!window_) return;
  drainMainThreadQueue();
  pollEvents();
  if (paused_) return;
  ++frames_;
  Scheduler::instance().update(dt);
  applyPendingScene();
  releaseDeferredNodes();
  recordScene();
  // A frame that would show the same picture is neither drawn nor presented.
  if (!renderer_->recordedDiffers()) return;
  // Only what changed is drawn again where the output keeps the last frame.
  renderer_->drawRecorded(config_.clearColor, true);
  SDL_RenderPresent(sdlRenderer_);
  renderer_->markPresented();
  ++drawnFrames_;
}

void Director::recordScene() {
  renderer_->beginRecording();
  if (running_) {
    RenderState root;
    running_->visit(*renderer_, root);
  }
  renderer_->endRecording();
}

void Director::pollEvents() {
  SDL_Event e;
  // Only what is queued now: events pushed by handlers wait for the next frame.
  SDL_PumpEvents();
  int budget = 256;
  while (budget-- > 0 && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(e);
}

void Director::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: end(); return;
    case SDL_APP_WILLENTERBACKGROUND: pause(); return;
    case SDL_APP_DIDENTERFOREGROUND: resume(); return;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET: handleDeviceReset(); return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: pause(); break;
        case SDL_WINDOWEVENT_RESTORED:
          resume();
          renderer_->invalidate();
          break;
        // The window system lost what was shown: the next frame is drawn.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: renderer_->invalidate(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: EventDispatcher::instance().cancelAllTouches(); break;
        case SDL_WINDOWEVENT_CLOSE: end(); break;
        default: break;
      }
      return;
    default: break;
  }
  if (paused_) return;  // no input reaches a paused scene
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EventDispatcher::instance().handleSdlEvent(e, winSize(), Size{static_cast<float>(w), static_cast<float>(h)});
}

int Director::mainLoop() {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  auto last = Clock::now();
  auto next = last + frame;
  while (!endRequested_.load() && window_) {
    const auto now = Clock::now();
    // Time spent paused is not a frame's worth of game time.
    const float dt = paused_ ? 0.f : std::chrono::duration<float>(now - last).count();
    last = now;
    step(dt);
    const auto after = Clock::now();
    if (after < next) {
      std::this_thread::sleep_for(next - after);
      next += frame;
    } else {
      next = after + frame;  // a slow frame does not cause a burst of catch-up frames
    }
  }
  return 0;
}

void Director::pause() {
  if (paused_) return;
  paused_ = true;
  Audio::instance().pauseBackgroundMusic();
}

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  if (renderer_) renderer_->invalidate();
  Audio::instance().resumeBackgroundMusic();
}

void Director::handleDeviceReset() {
  const int n = TextureCache::instance().reloadAll();
  if (renderer_) renderer_->invalidate();
  g_Log("Director: render device reset, %d textures reloaded", n);
  NotificationCenter::instance().post("event_come_to_foreground");
}

bool Director::screenshot(const std::string& pngPath) {
  if (!window_ || pngPath.empty()) return false;
  // Drawn now into the back buffer (not presented): the picture of the scene
  // as it is, whether or not the last frame was drawn.
  recordScene();
  renderer_->drawRecorded(config_.clearColor);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  // Written to a new file of its own beside the target (mkstemp: never an
  // existing file or a planted link) and renamed over it, so a reader never
  // sees half a PNG and nothing at the target is written through.
  std::string tmp = pngPath + ".tmp.XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && file == nullptr) ::close(fd);
  SDL_RWops* out = file != nullptr ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
  if (file != nullptr && out == nullptr) std::fclose(file);
  if (fd < 0) tmp.clear();
  if (out != nullptr && !ok) SDL_RWclose(out);
  // Closes `out` whatever happens.
  ok = ok && out != nullptr && IMG_SavePNG_RW(shot, out, 1) == 0;
  SDL_FreeSurface(shot);
  if (ok && std::rename(tmp.c_str(), pngPath.c_str()) != 0) ok = false;
  if (!ok) {
    if (!tmp.empty()) std::remove(tmp.c_str());
    g_Log("Director: screenshot to %s failed: %s", pngPath.c_str(), SDL_GetError());
  }
  return ok;
}

bool Director::injectTouch(TouchPhase phase, int id, Vec2 windowPoint) {
  if (paused_) return false;
  EventDispatcher::instance().dispatchTouch(phase, id, windowPoint);
  return true;
}

bool Director::injectKey(KeyCode key) {
  if (paused_) return false;
  EventDispatcher::instance().dispatchKey(key);
  return true;
}

bool Director::injectText(const std::string& utf8) {
  if (paused_) return false;
  EventDispatcher::instance().dispatchText(utf8);
  return true;
}

}  // namespace engine
