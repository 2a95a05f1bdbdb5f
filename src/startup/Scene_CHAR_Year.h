// Scene_CHAR_Year: the age-range picker of the character form. Six buttons,
// "Umur 10~19" to "Umur 60~69", tagged with the value they store in
// g_ACCOUNT_INFO.m_Year (10 to 60); a press stores it and goes back to a new
// Scene_Character. The quit button and the back key go back unchanged.
//
//   g_Replace_Scene(Scene_Kind::CHAR_Year);   // registered as Scene_CHAR_Year::scene()
//
// Messages only drain through the common handling; a PT_SC_ROOM_IN_MY (22)
// arriving here enables touch again and nothing more.
//
// Node names: Callback_Menu_Btn (tag = the age value), Callback_Menu_Quit.
// Main thread only.
#pragma once

#include <memory>

#include "scene/Scene_Base.h"

class Menu_Ex;

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine

class Scene_CHAR_Year : public Scene_Base {
 public:
  static constexpr int kButtons = 6;

  static std::unique_ptr<engine::Scene> scene();

  const char* typeName() const override { return "Scene_CHAR_Year"; }

  void Init();
  // Per frame: one received message.
  void updateTime_Process(float dt);

  // An age button; its tag is the value stored.
  void Callback_Menu_Btn(engine::MenuItem* sender);
  void Callback_Menu_Quit();
  void keyBackClicked() override;

  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Touch_Able(bool enable) override;

  Menu_Ex* Get_Menu() const { return m_pMenu; }

 private:
  Menu_Ex* m_pMenu = nullptr;
};
