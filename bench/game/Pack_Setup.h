// What a screen benchmark needs before it builds a real screen: the headless
// director, the built art and sounds on the search path, and the local
// server's resource pack installed as the patch leaves it (in a data
// directory of the benchmark's own under the temporary directory). False,
// with a line on stderr, when the pack or the director is missing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "../engine/Busy_Scene.h"
#include "data/CResource.h"
#include "data/Loaded_Tables.h"
#include "engine/FileUtils.h"

namespace pack_setup {

inline bool Install(const char* bench_name) {
  if (!busy_scene::Init_Director()) return false;
  const std::string data = (std::filesystem::temp_directory_path() / (std::string(bench_name) + "_data")).string();
  engine::FileUtils& files = engine::FileUtils::instance();
  files.setWritablePath(data);
  files.addSearchPath(std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/art");
  files.addSearchPath(std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/sound");
  // What the patch download leaves in the data directory: the pack and its pictures.
  std::error_code ec;
  std::filesystem::copy(TRIVIORA_SERVER_PATCH_DIR, data,
                        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                        ec);
  const std::string pack = data + "/Quiz.Pac";
  if (ec || !std::filesystem::exists(pack)) {
    std::fprintf(stderr, "%s: no pack in %s (build the server content)\n", bench_name, TRIVIORA_SERVER_PATCH_DIR);
    return false;
  }
  Loaded_Tables tables;
  int reports = 0;
  tables.Load_Catalogue(pack, [&reports](const std::string&, const std::string&) { ++reports; });
  if (reports > 0) return false;
  g_Install_Loaded_Tables(tables);
  return true;
}

}  // namespace pack_setup
