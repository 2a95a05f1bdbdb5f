// Audio: sound effects by name and one background music, on SDL_mixer.
//
//   engine::Audio& audio = engine::Audio::instance();
//   audio.init();                                   // once, at start
//   audio.preloadEffect("SOUND_UI_Click.wav");
//   audio.playEffect("SOUND_UI_Click.wav");
//   audio.playBackgroundMusic("BGM_Lobby.ogg", true);
//
// Names resolve through FileUtils::fullPathForFilename (the writable path
// first, then the search paths); an absolute path is used as is. Effects are
// loaded on first play (or by preloadEffect) and kept until unloadEffect.
// A name that cannot be found or decoded is logged once (and tried again on
// the next call, so a file that arrives with a patch is picked up). Volumes
// are 0..1 (out-of-range and NaN values are clamped) and are kept even while
// no device is open.
//
// When SDL audio or the mixer cannot start (no device on a server), init()
// returns false, logs one line, and every other call is a silent no-op.
// Threads: main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Audio {
 public:
  static Audio& instance();

  // Opens SDL audio and the mixer; idempotent. False when unavailable.
  bool init();
  bool isAvailable() const { return open_; }
  // Frees every sound and closes the mixer; init() may be called again.
  void shutdown();

  // False when the file is missing or unreadable (or audio is unavailable).
  bool preloadEffect(const std::string& name);
  void unloadEffect(const std::string& name);
  // The mixer channel playing it, or -1 when nothing is played.
  int playEffect(const std::string& name);
  void stopAllEffects();
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }

  // Replaces the current music. False when it cannot be played.
  bool playBackgroundMusic(const std::string& name, bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while music is loaded and not stopped (also while paused; ask
  // isBackgroundMusicPaused for that), and false once a non-looping one ended.
  bool isBackgroundMusicPlaying() const;
  bool isBackgroundMusicPaused() const;
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }

  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

 private:
  Audio() = default;
  ~Audio();
  std::string resolve(const std::string& name) const;
  Mix_Chunk* loadEffect(const std::string& name);

  bool open_ = false;
  bool initTried_ = false;  // the failure line is logged once
  std::map<std::string, Mix_Chunk*> effects_;
  mutable std::set<std::string> missing_;  // names already reported as unusable
  Mix_Music* music_ = nullptr;
  float effectsVolume_ = 1.f;
  float musicVolume_ = 1.f;
};

}  // namespace engine
