// Scene_Title: the members of the patch step, forwarded to Title_Patch (the
// step itself) and g_Http_File_Download (the blocking transfer).
#include "base/Game_Log.h"
#include "data/Web_Services.h"
#include "startup/Http_File_Download.h"
#include "startup/Scene_Title.h"
#include "startup/Title_Channel.h"
#include "startup/Title_Patch.h"

void Scene_Title::PATCH() {
  if (m_pPatch) m_pPatch->PATCH();
}

void* Scene_Title::do_Patch(void* self) {
  static_cast<Scene_Title*>(self)->PATCH();
  g_Log("do_Patch pthread  종료 \n");
  return nullptr;
}

// `path` chooses the server: "/channel/" the channel-list web server, any
// other the patch file server.
bool Scene_Title::Http_File_Download(const std::string& path, const std::string& name, long size) {
  const Web_Services& web = g_Get_Web_Services();
  const std::string& base = path == ::Title_Channel::kListPath ? web.channel_url : web.patch_url;
  return g_Http_File_Download(base, path, name, size);
}
