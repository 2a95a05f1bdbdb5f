// Scene_Account_Find_Email: the e-mail search. The player types a character
// name; OK asks the server which e-mail address belongs to it
// (PT_CS_FIND_EMAIL) and the screen shows the address masked (Mask_Email), so
// a stranger who knows a name learns only enough to recognise the address.
// The quit button and the back key go back to the password search.
//
//   g_Register_Scene(Scene_Kind::Account_Find_Email, [] { return Scene_Account_Find_Email::scene(); });
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "startup/Scene_Account_Form.h"

class Scene_Account_Find_Email : public Scene_Account_Form {
 public:
  enum { FIELD_NICK = 0 };

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Account_Find_Email"; }

  void Init();

  void Callback_Menu_Account() { Open_Field(FIELD_NICK); }
  void Callback_Menu_OK();
  void Callback_Menu_Quit() override;
  void keyBackClicked() override;

  void Connect() override;
  void Connect_End() override;

  // Masks an address for showing: with p the character position of the first
  // '@' and n the length in characters, the characters 1 .. p-2 and
  // p+2 .. n-2 become '*' (the first character, the one before the '@', the
  // '@', the one after it and the last stay). False, and `masked` empty, when
  // there is no '@' or it is the first character (an account of a social
  // login has no address). Characters are UTF-8 characters, so a masked
  // address is still valid text.
  static bool Mask_Email(std::string_view address, std::string& masked);

  engine::LabelTTF* Get_Result_Label() const { return m_pLabel_Result; }

 protected:
  bool Packet_Process_Reply(PN_Packet& p, unsigned short type) override;

 private:
  engine::LabelTTF* m_pLabel_Result = nullptr;
};
