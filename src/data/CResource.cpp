#include "data/CResource.h"

#include "base/File_Path.h"
#include "data/Info.h"
#include "engine/Audio.h"
#include "engine/MainThread.h"
#include "engine/Message_Box.h"
#include "engine/TextureCache.h"

CResource g_Resource;

void CResource::Init_Resource() {
  // Textures belong to the renderer's thread: the old shares are handed to
  // the main thread to be let go there.
  bool any = false;
  for (const auto& t : m_Texture) any = any || t != nullptr;
  if (any) {
    auto old = std::make_shared<Slots>(std::move(m_Texture));
    engine::runOnMainThread([old] {});
    m_Texture = Slots{};
  }
  m_Catalogue.Load(g_Get_File_Path("Quiz.Pac"), g_Info,
                   [](const std::string& title, const std::string& text) {
                     engine::showMessageBox(title, text);
                   });
}

engine::Texture* CResource::Get_Texture(int index) {
  if (index < 0 || index >= RESOURCE_SLOT_COUNT) return nullptr;
  std::shared_ptr<engine::Texture>& slot = m_Texture[index];
  if (slot) return slot.get();
  const std::string& path = m_Catalogue.Get_Path(index);
  if (path.empty()) return nullptr;
  engine::Texture* t = engine::TextureCache::instance().load(path);
  if (t == nullptr) return nullptr;
  slot = t->shared_from_this();
  return t;
}

void CResource::Remove_All() {
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (auto& slot : m_Texture) {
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
