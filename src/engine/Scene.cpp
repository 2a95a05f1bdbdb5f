#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

Scene::Scene() {
  setAnchorPoint(Vec2{0, 0});
  setContentSize(Director::instance().winSize());
}

Layer::Layer() {
  setAnchorPoint(Vec2{0, 0});
  setContentSize(Director::instance().winSize());
}

LayerColor::LayerColor(Color3B color, uint8_t opacity) : LayerColor(color, opacity, 0, 0) {
  setContentSize(Director::instance().winSize());
}

LayerColor::LayerColor(Color3B color, uint8_t opacity, float width, float height) {
  setColor(color);
  setOpacity(opacity);
  // The fill is this layer's own look: a dim backdrop must not darken or fade
  // what sits on it (children still get what the layer inherited).
  setCascadeColorEnabled(false);
  setCascadeOpacityEnabled(false);
  setContentSize(Size{width, height});
}

void LayerColor::draw(Renderer& r, const RenderState& s) {
  // The node's own colour and opacity are already in the state.
  r.drawSolidRect(Rect{Vec2{0, 0}, contentSize()}, Color3B{255, 255, 255}, 255, s);
}

}  // namespace engine
