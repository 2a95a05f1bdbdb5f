/*
 * Puts a freshly read pack in force and hands out its pictures and sounds on request. The pack is
 * first read into a separate Loaded_Tables; installing moves the text, word and info tables into
 * their globals, gives the catalogue to g_Resource and sets g_CHK_LOAD last. A texture request
 * goes from slot to catalogue path to texture cache, while sounds skip the slots and go to the
 * audio engine by name.
 */
#include "data/CResource.h"

#include "base/File_Path.h"
#include "data/Info.h"
#include "engine/Audio.h"
#include "engine/Message_Box.h"
#include "engine/TextureCache.h"

CResource g_Resource;

void CResource::Init_Resource() {
  Loaded_Tables tables;
  tables.Load_Catalogue(g_Get_File_Path("Quiz.Pac"), g_Show_Pack_Report);
  g_Install_Loaded_Tables(tables);
}

void CResource::Replace_Catalogue(Resource_Catalogue&& catalogue) {
  m_Texture = Slots{};
  m_Catalogue = std::move(catalogue);
}

void g_Show_Pack_Report(const std::string& title, const std::string& text) { engine::showMessageBox(title, text); }

void g_Install_Loaded_Tables(Loaded_Tables& tables) {
  tables.Install(g_TEXT, g_BANNED_WORD, g_Info);
  g_Resource.Replace_Catalogue(tables.Take_Catalogue());
  g_CHK_LOAD = 2;
}

engine::Texture* CResource::Get_Texture(int index) {
  if (index < 0 || index >= RESOURCE_SLOT_COUNT) return nullptr;
  std::shared_ptr<engine::Texture>& slot = m_Texture[index];
  if (slot) return slot.get();
  const std::string& path = m_Catalogue.Get_Path(index);
  if (path.empty()) return nullptr;
  engine::Texture* t = engine::TextureCache::instance().load(path);
  // A failed load leaves the slot empty, so the next request for this number asks the cache again.
  if (t == nullptr) return nullptr;
  slot = t->shared_from_this();
  return t;
}

void CResource::Remove_All() {
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (auto& slot : m_Texture) {
    // The key is read from the texture itself, so this must come before the reset.
    if (slot) cache.remove(slot->key());
    slot.reset();
  }
  cache.removeAll();
}

void CResource::Play_Sound_Preload(const std::string& name) { engine::Audio::instance().preloadEffect(name); }

void CResource::Play_Sound_Unload(const std::string& name) { engine::Audio::instance().unloadEffect(name); }

int CResource::Play_Sound(const std::string& name) {
  if (!g_Info.m_Sound_Effect_On) return -1;
  return engine::Audio::instance().playEffect(name);
}

bool CResource::Play_Music(const std::string& name, bool loop) {
  if (!g_Info.m_Music_On) return false;
  return engine::Audio::instance().playBackgroundMusic(name, loop);
}
