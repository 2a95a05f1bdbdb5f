// Scene_Account_Form: what the four e-mail account screens share (log in,
// create, find the password, find the e-mail). Each of them is a form: the
// sub-screen background and title bar, a quit button, an OK button, one to
// three text fields lying over their input buttons, help labels, and one
// request to the server sent once the main connection is up.
//
//   class Scene_Account_LogIn : public Scene_Account_Form {
//     void Init() {
//       Init_Form(Scene_Kind::Account_LogIn, TITLE_CELL_LOGIN);   // identifier, background, title, quit button
//       Add_Field(kEmailSpec, [this] { Callback_Menu_Account(); });
//       Add_OK_Button(0.55f, [this] { Callback_Menu_OK(); });
//       scheduleUpdate([this](float) { Packet_Process(); });
//     }
//     bool Packet_Process_Reply(PN_Packet& p, unsigned short type) override;   // the one reply
//   };
//
// The form keeps, per field, the "active" flag: set when the field's input
// button opens its keyboard, cleared only when the back key or the OK button
// closes it. A keyboard that closed by other means (Return, another field)
// leaves the flag set, so the next back press only clears it.
//
// Message 4 (PT_SC_CONNECT) is handled here for every form: the key seed is
// installed and Connect_End() sends the screen's request. Every other type
// goes to Packet_Process_Reply.
//
// Node names: buttons after their callbacks ("Callback_Menu_OK",
// "Callback_Menu_Quit", "Callback_Menu_Account", ...), fields "TextField_*",
// labels after their member ("m_pLabel_Result"). Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"

class Menu_Ex;
class PN_Packet;
class TextField_Ex;

namespace engine {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace engine

class Scene_Account_Form : public Scene_Base {
 public:
  // Pictures (their cells are listed in assets/art/STARTUP_ART.md).
  static constexpr const char* kBackgroundPicture = art::kSub_Bg.picture;
  static constexpr const Art_Sheet& kTitlePicture = art::kSub_Title;
  static constexpr const char* kQuitPicture = art::kBtn_Common_S.picture;
  static constexpr const Art_Sheet& kOKPicture = art::kBtn_Common;
  static constexpr const Art_Sheet& kInputPicture = art::kBtn_Input;
  static constexpr const Art_Sheet& kFindPicture = art::kBtn_Find;

  static constexpr const char* kFieldFont = "arial";
  static constexpr float kFieldFontSize = 24.f;
  static constexpr float kFieldHeight = 34.f;
  static constexpr float kHelpFontSize = 18.f;
  static constexpr float kHelpWidth = 440.f;  // design units the help texts wrap at
  static constexpr int kAlarmFont = 22;

  // One text field of a form.
  struct Field_Layout {
    const char* field_name;   // node name of the field ("TextField_Email")
    const char* button_name;  // node name of its input button = its callback
    int placeholder_text;     // g_TEXT index
    int host_index;           // host keyboard index; -1: neither limited nor announced
    int maximum;              // characters (with host_index >= 0)
    float y;                  // fraction of the window height
    bool secure;              // a password: shown as '*', never logged
  };

  const char* typeName() const override { return "Scene_Account_Form"; }

  // Menus follow the effective touch state.
  void Touch_Able(bool enable) override;
  // Message 4, then the screen's reply (Packet_Process_Reply).
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;

  // ---- for tests and the control port ----
  int Field_Count() const { return static_cast<int>(m_Fields.size()); }
  TextField_Ex* Get_Field(int index) const;
  bool Is_Field_Active(int index) const;
  Menu_Ex* Get_Menu() const { return m_pMenu; }

 protected:
  // The cells of the title bar picture, one per screen.
  enum Title_Cell { TITLE_CELL_LOGIN = 0, TITLE_CELL_CREATE = 1, TITLE_CELL_FIND_PASS = 2, TITLE_CELL_FIND_EMAIL = 3 };

  // Identifier, Init_Scene, touch and keys, the background, the title bar and
  // the quit button (its press calls Callback_Menu_Quit()).
  void Init_Form(Scene_Kind kind, Title_Cell title);
  virtual void Callback_Menu_Quit() = 0;

  // The input button and the field over it; the field's index (its place in
  // the form) is returned. The button's callback is the screen's own, named
  // after layout.button_name.
  int Add_Field(const Field_Layout& layout, std::function<void()> callback);
  engine::MenuItem* Add_OK_Button(float y, std::function<void()> callback);
  engine::MenuItem* Add_Find_Button(const char* name, int cell, float y, std::function<void()> callback);
  // An 18-point help text centred at a height (fraction of H).
  engine::LabelTTF* Add_Help_Label(const char* name, const std::string& text, float y, engine::Color3B color);
  // A help text in a light ink that the white form would wash out gets a
  // dark plate behind it; call again after the label's text changed.
  static void Fit_Help_Plate(engine::LabelTTF& label);

  // An input button was tapped: click sound, keyboard on, flag set, and the
  // host index announced when the field has one.
  void Open_Field(int index);
  // Back key: closes the keyboard of the first active field and clears its
  // flag. False when no field was active.
  bool Close_First_Active_Field();
  // OK and quit: every keyboard closed, every flag cleared.
  void Close_All_Fields();
  std::string Field_Text(int index) const;

  // The reply of the screen's request (and whatever else it takes); p's
  // read cursor stands at the result code.
  virtual bool Packet_Process_Reply(PN_Packet& p, unsigned short type) = 0;

  // Touch off and the main connection opened (or reused).
  void Start_Request();
  void Alarm_Text(int text_index);  // alarm 0 with a g_TEXT entry

 private:
  struct Field {
    TextField_Ex* field = nullptr;
    engine::MenuItem* button = nullptr;
    int host_index = -1;
    bool active = false;
  };

  engine::MenuItem* Add_Button(std::unique_ptr<engine::MenuItem> item, const char* name, engine::Vec2 at);

  std::vector<Field> m_Fields;
  Menu_Ex* m_pMenu = nullptr;
};

// Copies a field's text into a record's buffer: cut to capacity - 1 bytes,
// never inside a UTF-8 character, NUL-terminated.
void g_Copy_Account_Text(char* dest, size_t capacity, const std::string& text);
