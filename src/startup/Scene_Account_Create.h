// Scene_Account_Create: registering a new e-mail account. The player types
// an e-mail address, a password and its confirmation; OK checks them in a
// fixed order (each failure is an alarm with its text), stores them in
// g_ACCOUNT_INFO and asks the server whether the address is free
// (PT_CS_ACCOUNT_DUP). A free address hands over to character creation,
// which completes the registration; the quit button and the back key go
// back to the title.
//
//   g_Register_Scene(Scene_Kind::Account_Create, [] { return Scene_Account_Create::scene(); });
//
// The passwords are never logged: their log lines show "(hidden)".
#pragma once

#include <memory>

#include "startup/Scene_Account_Form.h"

class Scene_Account_Create : public Scene_Account_Form {
 public:
  // Field indexes (also their host keyboard indexes).
  enum { FIELD_EMAIL = 0, FIELD_PW = 1, FIELD_PW_RE = 2 };

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Account_Create"; }

  void Init();

  void Callback_Menu_Account() { Open_Field(FIELD_EMAIL); }
  void Callback_Menu_PW_0() { Open_Field(FIELD_PW); }
  void Callback_Menu_PW_1() { Open_Field(FIELD_PW_RE); }
  void Callback_Menu_OK();
  void Callback_Menu_Quit() override;
  void keyBackClicked() override;

  void Connect_End() override;

  // The OK checks on the three texts, in order: 0 when all pass, otherwise
  // the g_TEXT index of the alarm to show.
  static int CHK_Input(const char* email, const char* pw, const char* pw_re);

 protected:
  bool Packet_Process_Reply(PN_Packet& p, unsigned short type) override;
};
