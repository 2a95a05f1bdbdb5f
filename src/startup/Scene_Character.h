// Scene_Character: the character form a new player fills in before the
// account exists (nickname, gender, age range, province, regency). OK checks
// the form, then sends PT_CS_ACCOUNT_CREATE on the main connection, which is
// already open when the form is reached (from the title for a social
// identity without an account, from the e-mail account creation otherwise).
//
//   g_Replace_Scene(Scene_Kind::Character);   // registered as Scene_Character::scene()
//
// The form keeps nothing of its own: every value lives in g_ACCOUNT_INFO,
// and the three pickers (Scene_CHAR_Year, Scene_CHAR_Area_0,
// Scene_CHAR_Area_1) replace the form, write one field and come back to a
// new form, which rebuilds itself from the record.
//
// The end: the server's "created" stores the credentials in the file of the
// login type and raises the GO_TITLE alarm (its OK goes to the title, which
// logs in with them); the quit button or the back key abandon the creation
// (social sign-out or the stored e-mail cleared, connection closed, back to
// the title or to the e-mail account creation). m_PW is never logged.
//
// Node names: Callback_Menu_Woman, Callback_Menu_Man, Callback_Menu_Nick,
// Callback_Menu_Year, Callback_Menu_Area_0, Callback_Menu_Area_1,
// Callback_Menu_OK, Callback_Menu_Quit; TextField_Nick; the labels
// m_pLabel_Year, m_pLabel_Area_0, m_pLabel_Area_1; the check marks
// m_pCheck_Woman and m_pCheck_Man. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "scene/Scene_Base.h"

class Menu_Ex;
class TextField_Ex;
enum class Scene_Kind;

namespace engine {
class LabelTTF;
class Scene;
class Sprite;
}  // namespace engine

class Scene_Character : public Scene_Base {
 public:
  static constexpr int kNickMax = 12;      // characters the field takes
  static constexpr int kNickMinBytes = 3;  // ID_CHK bounds
  static constexpr int kNickMaxBytes = 21;
  static constexpr int kNickFieldIndex = 0;  // the host keyboard's field index
  static constexpr int kCreatedFontSize = 20;

  // A new scene holding a new, initialised form.
  static std::unique_ptr<engine::Scene> scene();

  const char* typeName() const override { return "Scene_Character"; }

  // Builds the form from g_ACCOUNT_INFO and schedules updateTime_Process on
  // every frame.
  void Init();

  // The screen's per-frame update: one received message, then the created
  // step. (The base's 0.1 s tick of the same name keeps running through the
  // schedule Init_Scene made.)
  void updateTime_Process(float dt);

  void Callback_Menu_Woman();
  void Callback_Menu_Man();
  void Callback_Menu_Nick();
  void Callback_Menu_Year();
  void Callback_Menu_Area_0();
  void Callback_Menu_Area_1();
  void Callback_Menu_OK();
  void Callback_Menu_Quit();
  void keyBackClicked() override;

  void Connect_End() override;
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Touch_Able(bool enable) override;
  void TextField_Ex_Input() override;

  // ---- what tests and the control port look at ----
  TextField_Ex* Get_Nick_Field() const { return m_pTextField_Nick; }
  engine::LabelTTF* Get_Year_Label() const { return m_pLabel_Year; }
  engine::LabelTTF* Get_Area_0_Label() const { return m_pLabel_Area_0; }
  engine::LabelTTF* Get_Area_1_Label() const { return m_pLabel_Area_1; }
  engine::Sprite* Get_Check_Woman() const { return m_pCheck_Woman; }
  engine::Sprite* Get_Check_Man() const { return m_pCheck_Man; }
  Menu_Ex* Get_Menu() const { return m_pMenu; }
  bool Is_Nick_Active() const { return m_Nick_Active; }
  bool Is_Created() const { return m_Created; }

  // The age label of a record value: "Umur 10~19" ... "Umur 60~69", or
  // text 376 ("Pilih usia") for 0 and for any value no picker gives.
  static std::string Year_Text(int year);

 private:
  void Build_Form();
  void Build_Gender_Row(float y);
  void Build_Nick_Row(float y);
  void Build_Picker_Rows();
  void Show_Gender(int gender);
  // Field text into m_Nick (bounded), keyboard closed, then the picker.
  void Open_Picker(Scene_Kind picker);
  void Close_Keyboard();
  // The first failing check's alarm text, or "" when the form is complete.
  std::string First_Form_Error();
  void Store_Created_Account();
  void Abandon();

  Menu_Ex* m_pMenu = nullptr;
  TextField_Ex* m_pTextField_Nick = nullptr;
  engine::LabelTTF* m_pLabel_Year = nullptr;
  engine::LabelTTF* m_pLabel_Area_0 = nullptr;
  engine::LabelTTF* m_pLabel_Area_1 = nullptr;
  engine::Sprite* m_pCheck_Woman = nullptr;
  engine::Sprite* m_pCheck_Man = nullptr;
  bool m_Nick_Active = false;  // the nickname keyboard is open
  bool m_Created = false;      // the server created the account; handled on the next frame
};
