// CResource: the client's pictures by number and sounds by name (g_Resource).
//
//   g_Resource.Init_Resource();              // load and install in one go
//   engine::Texture* body = g_Resource.Get_Texture(77);
//   if (body) sprite->setTexture(body);      // nullptr: nothing to show
//   g_Resource.Play_Sound("SOUND_UI_Click.wav");
//
// Init_Resource reads "Quiz.Pac" of the data directory (Resource_Catalogue):
// the resource paths, the item catalogues, the grade table and the ad
// settings of g_Info; its problems are shown as engine message boxes. A
// texture is loaded through engine::TextureCache the first time its number
// is asked for and kept in one of RESOURCE_SLOT_COUNT slots; numbers without
// a slot, without a path, or whose file is missing yield nullptr.
//
// Threads: the title's loading thread reads the pack into a Loaded_Tables of
// its own and the main thread installs it (g_Install_Loaded_Tables); every
// member here is main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/Loaded_Tables.h"
#include "data/Resource_Catalogue.h"

namespace engine {
class Texture;
}

class CResource {
 public:
  CResource() = default;
  CResource(const CResource&) = delete;
  CResource& operator=(const CResource&) = delete;

  // Loads the pack and installs it at once (Replace_Catalogue), then marks the
  // loading finished (g_CHK_LOAD 2).
  void Init_Resource();
  // Takes a catalogue loaded aside; the texture slots are emptied, so every
  // number is looked up in the new catalogue.
  void Replace_Catalogue(Resource_Catalogue&& catalogue);

  // The texture of resource `index`, loaded on first use; nullptr when none.
  engine::Texture* Get_Texture(int index);

  // Removes every loaded texture from the cache, empties the slots, then
  // clears the whole texture cache.
  void Remove_All();

  void Play_Sound_Preload(const std::string& name);
  void Play_Sound_Unload(const std::string& name);
  // Plays an effect once when g_Info.m_Sound_Effect_On; the mixer channel,
  // or -1 when nothing plays.
  int Play_Sound(const std::string& name);
  // Replaces the background music when g_Info.m_Music_On; true when it plays.
  bool Play_Music(const std::string& name, bool loop);

  const Resource_Catalogue& Get_Catalogue() const { return m_Catalogue; }

 private:
  using Slots = std::array<std::shared_ptr<engine::Texture>, RESOURCE_SLOT_COUNT>;

  Resource_Catalogue m_Catalogue;
  // Shares of the loaded textures: a slot never points at freed memory, even
  // when other code clears the cache.
  Slots m_Texture;
};

extern CResource g_Resource;

// Main thread: moves tables loaded aside into g_TEXT, g_BANNED_WORD, g_Info
// and g_Resource (Loaded_Tables::Install), then marks the loading finished
// (g_CHK_LOAD 2), so the title goes on only once the tables are in place.
void g_Install_Loaded_Tables(Loaded_Tables& tables);

// The pack's reports for the player, as engine message boxes (any thread).
void g_Show_Pack_Report(const std::string& title, const std::string& text);
