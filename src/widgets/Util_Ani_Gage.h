// Util_Ani_Gage: a bar gauge (time left, experience). The bar is a sprite cut
// to a width of current / total of the full width; it can slide to a new
// value, and in mode 1 it plays a nine-frame strip (frames stacked top to
// bottom in the picture) while it shows.
//
//   auto gage = Util_Ani_Gage::create();
//   gage->Init("gage_bar(19x18).png", 0, 10, 19, 18, 400.f / 19, 1, Sx, 0);
//   gage->setPos(engine::Vec2{40, 700});
//   gage->setRate_Total(10);  gage->setRate(7.5f);    // three quarters, at once
//   gage->setNew(2.f);  gage->Set_Run(0.05f);          // slide, 5 % of the way per update
//   layer->addChild(std::move(gage));
//
// The update runs every 0.01 s. With a total that is not above 0 the bar has
// width 0 (the screens set the total before a rate). setPos, setTexture and
// setVisible act on the bar sprite. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Util_Ani_Gage : public engine::Layer {
 public:
  static constexpr int kFrames = 9;
  static constexpr int kBarDepth = 1000;
  static constexpr float kUpdateSeconds = 0.01f;

  Util_Ani_Gage() = default;
  static std::unique_ptr<Util_Ani_Gage> create() { return std::make_unique<Util_Ani_Gage>(); }

  const char* typeName() const override { return "Util_Ani_Gage"; }

  // mode 0: plain bar; mode 1: nine-frame strip. The bar starts from the
  // picture's rectangle (0, 0, 19, 18), anchored at (0, 0.5), scaled by
  // (scale_x * factor, scale_y * factor). A second Init replaces the bar.
  void Init(const std::string& picture, float current, float total, float full_width, float height, float scale_x,
            float scale_y, float factor, int mode);
  void Init(engine::Texture* picture, float current, float total, float full_width, float height, float scale_x,
            float scale_y, float factor, int mode);

  void setPos(engine::Vec2 point);
  void setTexture(engine::Texture* texture);
  void setVisible(bool visible) override;

  void setRate_Total(float total) { m_Total = total; }
  // current = target = value at once; stops a slide.
  void setRate(float value);
  // current = target = p * total at once; stops a slide.
  void setPercent(float p);
  // The target of the next slide.
  void setNew(float value) { m_Target = value; }
  // Slides toward the target by (target - current) * fraction per update.
  void Set_Run(float fraction);

  engine::Sprite* Bar() const { return m_pBar; }
  bool Is_Run() const { return m_Run; }
  float Current() const { return m_Current; }
  float Target() const { return m_Target; }
  float Total() const { return m_Total; }
  float Step() const { return m_Step; }
  int Mode() const { return m_Mode; }
  int Frame_Index() const { return m_Frame_Index; }
  const engine::Rect& Frame_Rect(int i) const { return m_Frame_Rect[static_cast<size_t>(i % kFrames)]; }

 private:
  void Init_Bar(std::unique_ptr<engine::Sprite> bar, float current, float total, float full_width, float height,
                float scale_x, float scale_y, float factor, int mode);
  void Update_Gage();
  // value / total of the full width; 0 for a total not above 0 and for a
  // value that gives no positive width.
  float Width_For(float value) const;
  void Set_Bar_Width(float width);
  void Set_Frame_Width(float width);

  engine::Sprite* m_pBar = nullptr;
  bool m_Run = false;
  float m_Current = 0.f;
  float m_Target = 0.f;
  float m_Total = 0.f;
  float m_Width_Full = 0.f;
  float m_Height = 0.f;
  int m_Mode = 0;
  std::array<engine::Rect, kFrames> m_Frame_Rect{};
  // The frame timer counts updates of 0.01 s; a frame shows when it reaches
  // 0, then it waits 5 updates (-0.05 s). Kept in whole updates so float sums
  // never shift the rhythm.
  int m_Frame_Timer = 0;
  int m_Frame_Index = 0;
  float m_Step = 0.f;
};
