/*
 * Plays sound effects and one music track through SDL_mixer, with open_ as the gate: init() sets
 * it once the device is up, and the playback calls do nothing before that. An effect name goes
 * through loadEffect(), which returns the cached chunk or resolves the path and decodes the file,
 * and then onto a free channel. Music skips the cache: music_ holds the single loaded track and is
 * freed before the next one loads. Volumes live here as 0..1 floats and are pushed to the mixer
 * whenever it is open.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Game_Log.h"
#include "engine/FileUtils.h"

namespace engine {
namespace {

// NaN and out-of-range values from settings files end up inside 0..1.
float clampVolume(float v) { return v >= 0.f ? std::min(v, 1.f) : 0.f; }

int toMixVolume(float v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

}  // namespace

Audio& Audio::instance() {
  // Destroyed at program exit, so the destructor has to cope with SDL already being gone.
  static Audio audio;
  return audio;
}

Audio::~Audio() {
  // At exit the director may already have shut SDL down; then the mixer's
  // memory goes with the process.
  if (open_ && SDL_WasInit(SDL_INIT_AUDIO)) shutdown();
}

bool Audio::init() {
  if (open_) return true;
  bool firstTry = !initTried_;
  initTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (firstTry) g_Log("Audio: no sound (SDL audio: %s)", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs no decoder; the rest is optional
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (firstTry) g_Log("Audio: no sound (mixer: %s)", Mix_GetError());
    // Undoes the earlier steps so that a later init() starts from scratch.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Sixteen effects can sound at once; a seventeenth gets -1 from playEffect().
  Mix_AllocateChannels(16);
  open_ = true;
  // Channel -1 means all allocated channels, so this has to follow the allocation. Volumes set
  // before init() reach the mixer here.
  Mix_Volume(-1, toMixVolume(effectsVolume_));
  Mix_VolumeMusic(toMixVolume(musicVolume_));
  return true;
}

void Audio::shutdown() {
  if (!open_) return;
  // Playback stops first, and chunks and music are freed while the mixer is still open. Resetting
  // missing_ and initTried_ lets the next session log its failures again; the stored volumes
  // survive.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
  effects_.clear();
  missing_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  initTried_ = false;
}

std::string Audio::resolve(const std::string& name) const {
  std::string path = FileUtils::instance().fullPathForFilename(name);
  if (path.empty() && missing_.insert(name).second) g_Log("Audio: sound file not found: %s", name.c_str());
  return path;
}

// The chunk stays owned by effects_, so callers must not free it or keep it past unloadEffect() or
// shutdown(). Failures are not cached.
Mix_Chunk* Audio::loadEffect(const std::string& name) {
  auto it = effects_.find(name);
  if (it != effects_.end()) return it->second;
  std::string path = resolve(name);
  if (path.empty()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) {
    if (missing_.insert(name).second) g_Log("Audio: cannot load %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  effects_.emplace(name, chunk);
  return chunk;
}

bool Audio::preloadEffect(const std::string& name) { return open_ && loadEffect(name) != nullptr; }

void Audio::unloadEffect(const std::string& name) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return;
  Mix_FreeChunk(it->second);  // halts the channels still playing it
  effects_.erase(it);
}

int Audio::playEffect(const std::string& name) {
  if (!open_) return -1;
  Mix_Chunk* chunk = loadEffect(name);
  if (chunk == nullptr) return -1;
  return Mix_PlayChannel(-1, chunk, 0);  // -1 when every channel is busy
}

void Audio::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  if (open_) Mix_Volume(-1, toMixVolume(effectsVolume_));
}

bool Audio::playBackgroundMusic(const std::string& name, bool loop) {
  if (!open_) return false;
  // Stopping comes before the lookup, so a missing new track leaves silence, not the old music.
  stopBackgroundMusic();
  std::string path = resolve(name);
  if (path.empty()) return false;
  music_ = Mix_LoadMUS(path.c_str());
  if (music_ == nullptr) {
    g_Log("Audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
    return false;
  }
  Mix_VolumeMusic(toMixVolume(musicVolume_));
  // -1 repeats until halted, 1 plays the track through once.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    g_Log("Audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
    Mix_FreeMusic(music_);
    music_ = nullptr;
    return false;
  }
  return true;
}

void Audio::stopBackgroundMusic() {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
}

void Audio::pauseBackgroundMusic() {
  if (open_ && music_) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
  if (open_ && music_) Mix_ResumeMusic();
}

bool Audio::isBackgroundMusicPlaying() const { return open_ && music_ && Mix_PlayingMusic() != 0; }

bool Audio::isBackgroundMusicPaused() const { return open_ && music_ && Mix_PausedMusic() != 0; }

void Audio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  if (open_) Mix_VolumeMusic(toMixVolume(musicVolume_));
}

}  // namespace engine
