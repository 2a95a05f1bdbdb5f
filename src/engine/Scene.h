// Scene, Layer, LayerColor: the containers a screen is built from.
//
//   auto scene = engine::Scene::create();
//   auto* layer = scene->add(std::make_unique<Scene_Title>());   // a Layer subclass
//   layer->setTouchEnabled(true);
//   layer->setKeypadEnabled(true);
//   engine::Director::instance().runWithScene(std::move(scene));
//
// A Scene is the root the director runs; a Layer receives the touches no
// menu or claimed listener took (onTouches*) and the back and menu keys
// (keyBackClicked, keyMenuClicked), see EventDispatcher. Both start with the
// window's size as their content size and anchor (0, 0). LayerColor fills its
// content rectangle with a colour and an opacity (its node colour and
// opacity, so tint and fade actions work on it). Its own colour and opacity
// do not cascade: children of a dim backdrop draw as they are, with only what
// the LayerColor inherited from its parents.
#pragma once

#include <memory>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class Renderer;

class Scene : public Node {
 public:
  Scene();
  static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
  const char* typeName() const override { return "Scene"; }
};

class Layer : public Node {
 public:
  Layer();
  static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
  const char* typeName() const override { return "Layer"; }

  // Off by default, as screens switch them on in their init.
  virtual void setTouchEnabled(bool on) { touchEnabled_ = on; }
  virtual bool isTouchEnabled() const { return touchEnabled_; }
  void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // Touches nobody claimed, one touch per call from SDL (injected batches too).
  virtual void onTouchesBegan(const std::vector<Touch>& touches) { (void)touches; }
  virtual void onTouchesMoved(const std::vector<Touch>& touches) { (void)touches; }
  virtual void onTouchesEnded(const std::vector<Touch>& touches) { (void)touches; }
  virtual void onTouchesCancelled(const std::vector<Touch>& touches) { (void)touches; }

  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
};

class LayerColor : public Layer {
 public:
  // Window-sized.
  LayerColor(Color3B color, uint8_t opacity);
  LayerColor(Color3B color, uint8_t opacity, float width, float height);
  static std::unique_ptr<LayerColor> create(Color3B color, uint8_t opacity) {
    return std::make_unique<LayerColor>(color, opacity);
  }
  static std::unique_ptr<LayerColor> create(Color3B color, uint8_t opacity, float width, float height) {
    return std::make_unique<LayerColor>(color, opacity, width, height);
  }
  const char* typeName() const override { return "LayerColor"; }
  void draw(Renderer& r, const RenderState& s) override;
};

}  // namespace engine
