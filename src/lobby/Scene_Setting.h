// Scene_Setting: the settings screen, reached from the lobby's settings
// button. It switches the sound effects and the music on and off (kept in
// "Option.txt" when the screen is left by its close button or the back key),
// opens the terms page and the report page in the browser, and logs the
// player out of the kind of account he logged in with.
//
//   g_Replace_Scene(Scene_Kind::Setting);   // registered as Scene_Setting::scene()
//
// Leaving: the close button saves the switches, tells the server
// (PT_CS_SHOP_OUT) and opens a new lobby; the back key saves and opens the
// lobby without a message; a touch that no button takes opens the lobby at
// once and saves nothing (the switches stay in force for this run only). A
// logout deletes only the credential file of its login type and starts over
// at the logo screen; nothing is sent.
//
// Node names: the buttons after their callbacks (Callback_Menu_Quit,
// Callback_Menu_Sound (tag 100), Callback_Menu_Music (tag 200),
// Callback_Menu_Agree, Callback_Menu_LogOut, Callback_Menu_Logout_Google,
// Callback_Menu_Logout_Facebook, Callback_Menu_Report) and the hint label
// m_pLabel_Report. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Scene_Base.h"

class Menu_Ex;

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemSprite;
class Scene;
}  // namespace engine

class Scene_Setting : public Scene_Base {
 public:
  static constexpr int kTag_Sound = 100;
  static constexpr int kTag_Music = 200;

  Scene_Setting() = default;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Setting"; }

  // The report page for a nickname: the report site's base URL, the fixed
  // path and the nickname percent-encoded as the query value, so no
  // character of a nickname ('&', '#', '%', a space, Hangul) changes what
  // the address means. Empty when no report site is set.
  static std::string Report_Address(const std::string& report_base, const std::string& nick);
  // The terms page on the push web service's host; empty when none is set.
  static std::string Terms_Address(const std::string& push_base);

  void Init();
  void updateTime_Process(float dt);  // only the message pump

  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  // Writes both switches to "Option.txt"; false (logged) when it cannot.
  bool Option_Save();

  void Callback_Menu_Sound();
  void Callback_Menu_Music();
  void Callback_Menu_Agree();
  void Callback_Menu_Report();
  void Callback_Menu_LogOut();
  void Callback_Menu_Logout_Google();
  void Callback_Menu_Logout_Facebook();
  void Callback_Menu_Quit();

  // ---- what tests and the control port look at ----
  Menu_Ex* Get_Menu() const { return m_pMenu; }
  engine::MenuItemSprite* Get_Sound_Button() const { return m_pSound; }
  engine::MenuItemSprite* Get_Music_Button() const { return m_pMusic; }
  engine::MenuItem* Get_Logout_Email() const { return m_pLogout_Email; }
  engine::MenuItem* Get_Logout_Google() const { return m_pLogout_Google; }
  engine::MenuItem* Get_Logout_Facebook() const { return m_pLogout_Facebook; }
  engine::LabelTTF* Get_Report_Label() const { return m_pLabel_Report; }

 private:
  void Build_Screen();
  // Shows the switch's state: "on" for normal and pressed while on, "off"
  // for every state while off (the disabled image is always "off").
  static void Show_Switch(engine::MenuItemSprite& button, bool on);
  // Flips one switch of g_Info and the audio volume it controls.
  void Flip_Switch(unsigned char& flag, engine::MenuItemSprite* button, void (*set_volume)(float));
  // The steps every logout shares; `login_type` names the credential file.
  void Logout(int login_type);
  void Go_Lobby();

  Menu_Ex* m_pMenu = nullptr;
  engine::MenuItemSprite* m_pSound = nullptr;
  engine::MenuItemSprite* m_pMusic = nullptr;
  engine::MenuItem* m_pLogout_Email = nullptr;
  engine::MenuItem* m_pLogout_Google = nullptr;
  engine::MenuItem* m_pLogout_Facebook = nullptr;
  engine::LabelTTF* m_pLabel_Report = nullptr;
};
