// Scene_Account_Find_Pass: the password search. The player types the e-mail
// address of the account; OK asks the server to mail the password there
// (PT_CS_FIND_PASS) and an alarm tells whether it was sent. The find button
// leads on to the e-mail search; the quit button and the back key go back to
// the login screen.
//
//   g_Register_Scene(Scene_Kind::Account_Find_Pass, [] { return Scene_Account_Find_Pass::scene(); });
#pragma once

#include <memory>

#include "startup/Scene_Account_Form.h"

class Scene_Account_Find_Pass : public Scene_Account_Form {
 public:
  enum { FIELD_EMAIL = 0 };

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Account_Find_Pass"; }

  void Init();

  void Callback_Menu_Account() { Open_Field(FIELD_EMAIL); }
  void Callback_Menu_OK();
  void Callback_Menu_Find_Email();
  void Callback_Menu_Quit() override;
  void keyBackClicked() override;

  void Connect() override;
  void Connect_End() override;

 protected:
  bool Packet_Process_Reply(PN_Packet& p, unsigned short type) override;
};
