// Showcase_Scene: what the desktop program shows until the game's screens
// exist: a small page that puts the engine layer to work (sprites from the
// showcase art, a wrapped label, a menu of image buttons, a text field and
// running actions). It is not the game and says so in its heading.
//
//   engine::Director::instance().runWithScene(app::Showcase_Scene::scene());
//
// Laid out on the 480 x 800 design canvas and scaled by Sx = W / 480 and
// Sy = H / 800 like the screens. Names the control port and tests look for:
//   m_pLabel_Title         heading "Triviora engine showcase"
//   m_pLabel_Info          wrapped description
//   Star (child Star_Glow) pulsing star; drag it to move it
//   Spinner                frame animation
//   Marker                 a still, solid magenta square (render tests)
//   Menu                   the buttons below
//   Callback_Menu_Count    adds one to m_pLabel_Count ("Taps: N")
//   Callback_Menu_Toggle   hides / shows the star
//   Callback_Menu_Disabled a disabled button (never reacts)
//   TextField_Name         tap to type; Return (or "\n") shows the text in
//                          m_pLabel_Echo ("You typed: ...")
//   m_pLabel_Key           the last key: "Key: back" / "Key: menu"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/TextFieldTTF.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

namespace app {

class Showcase_Scene : public engine::Scene {
 public:
  // A scene holding one Showcase_Layer.
  static std::unique_ptr<Showcase_Scene> scene();
  const char* typeName() const override { return "Showcase_Scene"; }
};

class Showcase_Layer : public engine::Layer, public engine::TextFieldDelegate {
 public:
  Showcase_Layer();
  ~Showcase_Layer() override;
  const char* typeName() const override { return "Showcase_Layer"; }

  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void onTouchesCancelled(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;
  void keyMenuClicked() override;

  bool onTextFieldInsertText(engine::TextFieldTTF* sender, std::string& text) override;

 private:
  void Build();
  void Callback_Menu_Count();
  void Callback_Menu_Toggle();

  float m_fSx = 1.f;  // window size / design canvas
  float m_fSy = 1.f;
  int m_iTaps = 0;
  int m_iDrag_Touch = -1;  // the touch moving the star, -1 when none
  engine::Sprite* m_pStar = nullptr;
  engine::Sprite* m_pField_Frame = nullptr;
  engine::TextFieldTTF* m_pTextField = nullptr;
  engine::LabelTTF* m_pLabel_Count = nullptr;
  engine::LabelTTF* m_pLabel_Echo = nullptr;
  engine::LabelTTF* m_pLabel_Key = nullptr;
  engine::LabelTTF* m_pLabel_Toggle = nullptr;
};

}  // namespace app
