// Menu_Ex: the game's button menu. It differs from engine::Menu in two ways:
//
//  - a touch only begins inside a band: with axis 1 the touch's x must lie in
//    the x band, with any other axis its y in the y band (limits inclusive,
//    window points). Lists in a scrolling window use it so the buttons that
//    have scrolled out of sight under a frame do not react.
//  - a button fires after the release animation: on release it is shown
//    unselected, scales back to the base scale in 0.05 s and then fires. Only
//    the button under the finger at release fires.
//
//   auto menu = Menu_Ex::create(std::move(yes), std::move(no));
//   menu->Set_Scale_Base(Sx, Sy);               // also resets the band
//   menu->Set_Box(2, 0.13f * H, 0.82f * H);     // react only in that height band
//   layer->addChild(std::move(menu), 10);
//
// A new menu behaves as after Set_Scale_Base(1, 1): base scale 1, axis 0,
// both bands 0 .. 1 000 000. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/Menu.h"

class Menu_Ex : public engine::Menu {
 public:
  static constexpr float kBandMax = 1000000.f;
  // Seconds a released button takes to scale back before it fires.
  static constexpr float kReleaseSeconds = 0.05f;

  Menu_Ex();

  static std::unique_ptr<Menu_Ex> create() { return std::make_unique<Menu_Ex>(); }
  template <class... Items>
  static std::unique_ptr<Menu_Ex> create(std::unique_ptr<Items>... items) {
    auto menu = std::make_unique<Menu_Ex>();
    (menu->addItem(std::move(items)), ...);
    return menu;
  }
  static std::unique_ptr<Menu_Ex> createWithArray(std::vector<std::unique_ptr<engine::MenuItem>> items);

  const char* typeName() const override { return "Menu_Ex"; }

  // The scale a released button returns to; band axis 0, both bands 0 .. 1e6.
  void Set_Scale_Base(float scale_x, float scale_y);
  // Axis 1 sets the x band, any other value the y band; the axis is kept and
  // decides which band a touch is checked against.
  void Set_Box(int axis, float low, float high);
  // Fires the current item (the release animation calls it).
  void TouchBegan_End();

  engine::MenuItem* Current_Item() const { return selectedItem(); }
  int Box_Axis() const { return m_Box_Axis; }
  float Scale_Base_X() const { return m_Scale_Base_X; }
  float Scale_Base_Y() const { return m_Scale_Base_Y; }
  // Whether a window point lies inside the band of the current axis.
  bool In_Box(engine::Vec2 world) const;

  bool onTouchBegan(const engine::Touch& t) override;
  void onTouchMoved(const engine::Touch& t) override;
  void onTouchEnded(const engine::Touch& t) override;

 private:
  float m_Scale_Base_X = 1.f;
  float m_Scale_Base_Y = 1.f;
  int m_Box_Axis = 0;
  float m_Box_X_Low = 0.f;
  float m_Box_X_High = kBandMax;
  float m_Box_Y_Low = 0.f;
  float m_Box_Y_High = kBandMax;
};
