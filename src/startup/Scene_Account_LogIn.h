// Scene_Account_LogIn: logging in with an e-mail address and password. OK
// checks that both were typed, stores them in g_ACCOUNT_INFO and asks the
// server whether they are right (PT_CS_ACCOUNT_CHK). When they are, the next
// frame writes them to "Setting.dat" (the password protected, see
// Account_Files.h) and hands over to the title, which finds the stored
// account and offers touch-to-start. The find button leads to the password
// search; the quit button and the back key go back to the title.
//
//   g_Register_Scene(Scene_Kind::Account_LogIn, [] { return Scene_Account_LogIn::scene(); });
//
// The password is never logged: its log line shows "(hidden)".
#pragma once

#include <memory>

#include "startup/Scene_Account_Form.h"

class Scene_Account_LogIn : public Scene_Account_Form {
 public:
  enum { FIELD_EMAIL = 0, FIELD_PW = 1 };

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Account_LogIn"; }

  void Init();

  void Callback_Menu_Account() { Open_Field(FIELD_EMAIL); }
  void Callback_Menu_PW() { Open_Field(FIELD_PW); }
  void Callback_Menu_OK();
  void Callback_Menu_Find();
  void Callback_Menu_Quit() override;
  void keyBackClicked() override;

  void Connect() override;
  void Connect_End() override;

  // The per-frame update: the deferred save, then one message.
  void Update_Frame();
  bool Is_Save_Pending() const { return m_Save_Pending; }

 protected:
  bool Packet_Process_Reply(PN_Packet& p, unsigned short type) override;

 private:
  bool m_Save_Pending = false;
};
