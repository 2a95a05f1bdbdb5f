// Scene_Logo: the first screen the application start shows. It prepares the
// host's Facebook and Google logins (a stored social login is checked again)
// and hands over to the title a tenth of a second later.
//
//   g_Register_Scene(Scene_Kind::Logo, [] { return Scene_Logo::scene(); });
//
// It does not call Init_Scene (no connection, no tick, no alarm box), makes
// no HTTP request and ignores touches.
#pragma once

#include <memory>

#include "scene/Scene_Base.h"

namespace engine {
class Scene;
}

class Scene_Logo : public Scene_Base {
 public:
  static constexpr float kLogoSeconds = 0.1f;
  static constexpr float kFadeSeconds = 0.1f;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Logo"; }

  void Init();
  // The host calls of the social logins, then the title (0.1 s fade).
  void Callback_Logo_End();
};
