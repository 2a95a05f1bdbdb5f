#include "engine/Message_Box.h"

#include <SDL.h>

#include "base/Game_Log.h"
#include "engine/Director.h"
#include "engine/MainThread.h"

namespace engine {

void showMessageBox(const std::string& title, const std::string& text) {
  g_Log("[MESSAGE BOX] %s: %s", title.c_str(), text.c_str());
  // The director is initialised at program start, before any worker thread
  // that reports through here exists, so this read does not race its init.
  const Director& director = Director::instance();
  if (!director.isInitialized() || director.isHeadless()) return;
  runOnMainThread([title, text] {
    const Director& d = Director::instance();
    if (!d.isInitialized() || d.isHeadless()) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
      g_Log("[MESSAGE BOX] cannot show it: %s", SDL_GetError());
  });
}

}  // namespace engine
