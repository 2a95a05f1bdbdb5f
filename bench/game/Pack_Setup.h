// What a screen benchmark needs before it builds a real screen: the headless
// director, the built art and sounds on the search path, and the local
// server's resource pack installed as the patch leaves it (in a data
// directory of the benchmark's own under the temporary directory). False,
// with a line on stderr, when the pack or the director is missing. Also the
// steps every screen benchmark shares: dressing seats, measuring frames.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "../engine/Busy_Scene.h"
#include "../engine/Frame_Measure.h"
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

// The items (levels 1-3 of every part, the pet included) and the item levels
// (1-4) a bench dresses seat `seat` in, different from seat to seat.
inline void Seat_Items(int seat, unsigned char (&items)[7], unsigned char (&levels)[7]) {
  for (int part = 0; part < 7; ++part) {
    items[part] = static_cast<unsigned char>(1 + (seat + part) % 3);
    levels[part] = static_cast<unsigned char>(1 + (seat + part) % 4);
  }
}

// A screen's frames (drawn whole, or idle) once `ready` says the screen was
// built; skipped with `what` otherwise.
inline void Screen_Frames(benchmark::State& state, bool ready, const char* what) {
  if (!ready) {
    state.SkipWithError(what);
    return;
  }
  frame_measure::Frames(state, state.range(0) != 0);
}

// The engine's reference frame, measured in the same run as a screen.
// Registered last: it leaves an empty scene running.
inline void Reference_Frame(benchmark::State& state) {
  if (!busy_scene::Init_Director()) {
    state.SkipWithError("no headless director");
    return;
  }
  busy_scene::Run(state, false);
}

}  // namespace pack_setup
