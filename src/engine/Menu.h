// Menu, MenuItem, MenuItemSprite, MenuItemImage: buttons.
//
//   auto ok = engine::MenuItemImage::create("btn_ok.png", "btn_ok_on.png", "btn_ok_off.png",
//                                           [this](engine::MenuItem*) { Callback_Menu_OK(); });
//   ok->setPosition(engine::Vec2{240, 120});
//   ok->setName("Callback_Menu_OK");
//   auto menu = engine::Menu::create(std::move(ok), std::move(cancel));
//   layer->addChild(std::move(menu), 10);
//
// A menu sits at (0, 0) with anchor (0, 0) and the window's size, so its
// items' positions are window points (move the menu to move them all).
//
// Touch (the default rules; subclasses may replace onTouch*): a menu is a
// claimed-touch listener at kMenuTouchPriority, so it comes before layers. A
// touch that begins on an enabled, visible item is claimed and the item is
// shown selected; moving off it unselects it, moving onto another item
// selects that one, moving back selects again; releasing activates the item
// under the finger, if any. A menu that is disabled (setEnabled or
// setTouchEnabled false), hidden, or under a hidden ancestor claims nothing,
// and one menu tracks one touch at a time. Hit tests use the items'
// transforms (rotation, scale, ancestors' camera offsets included).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;

  MenuItem();
  explicit MenuItem(Callback callback);
  const char* typeName() const override { return "MenuItem"; }

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Calls the callback when enabled. The callback may remove the item or the
  // menu (the removal is deferred to the end of the frame).
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }

  // Whether a window point falls inside the item's content rectangle.
  bool containsWorldPoint(Vec2 world) const;

 private:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

// An item shown by up to three nodes (normal, selected, disabled) that are
// its children; the one matching the state is visible. Without a selected
// (or disabled) image the normal one is shown in that state.
class MenuItemSprite : public MenuItem {
 public:
  MenuItemSprite(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected, std::unique_ptr<Node> disabled,
                 Callback callback);
  static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                std::unique_ptr<Node> disabled, Callback callback);
  static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                Callback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
  }
  const char* typeName() const override { return "MenuItemSprite"; }

  void setNormalImage(std::unique_ptr<Node> image);
  void setSelectedImage(std::unique_ptr<Node> image);
  void setDisabledImage(std::unique_ptr<Node> image);
  Node* normalImage() const { return normal_; }
  Node* selectedImage() const { return selected_; }
  Node* disabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  Node* replaceImage(Node* old, std::unique_ptr<Node> image);
  void updateImages();

  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
 public:
  // An empty file name means no image for that state.
  MenuItemImage(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
                Callback callback);
  static std::unique_ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                               const std::string& disabledFile, Callback callback);
  static std::unique_ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                               Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
  }
  const char* typeName() const override { return "MenuItemImage"; }
};

class Menu : public Layer {
 public:
  Menu();
  ~Menu() override;

  static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }
  template <class... Items>
  static std::unique_ptr<Menu> create(std::unique_ptr<Items>... items) {
    auto menu = std::make_unique<Menu>();
    (menu->addItem(std::move(items)), ...);
    return menu;
  }
  static std::unique_ptr<Menu> createWithArray(std::vector<std::unique_ptr<MenuItem>> items);

  const char* typeName() const override { return "Menu"; }

  MenuItem* addItem(std::unique_ptr<MenuItem> item, int z = 0, int tag = -1);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }
  // For a menu, touch enabled means it may claim touches (on by default).
  void setTouchEnabled(bool on) override { touchOn_ = on; }
  bool isTouchEnabled() const override { return touchOn_; }

  // Re-registers at another claim priority (lower comes first).
  void setTouchPriority(int priority);
  int touchPriority() const { return priority_; }

  // Lays the items out in a column / row centred on the menu's origin.
  void alignItemsVertically(float padding = 5.f);
  void alignItemsHorizontally(float padding = 5.f);

  // The topmost enabled, visible item under a window point, or nullptr.
  MenuItem* itemAt(Vec2 world) const;
  // The item under the tracked touch (nullptr once it was destroyed).
  MenuItem* selectedItem() const { return selectedLife_.expired() ? nullptr : selectedItem_; }
  bool isTracking() const { return tracking_; }
  // Whether the menu may claim touches now (enabled, visible in its tree).
  bool acceptsTouches() const;

  virtual bool onTouchBegan(const Touch& t);
  virtual void onTouchMoved(const Touch& t);
  virtual void onTouchEnded(const Touch& t);
  virtual void onTouchCancelled(const Touch& t);

 protected:
  void setSelectedItem(MenuItem* item);
  void setTracking(bool on) { tracking_ = on; }

 private:
  void registerListener();

  EventDispatcher::ListenerId listener_ = 0;
  int priority_ = kMenuTouchPriority;
  MenuItem* selectedItem_ = nullptr;
  std::weak_ptr<const void> selectedLife_;
  bool tracking_ = false;
  bool enabled_ = true;
  bool touchOn_ = true;
};

}  // namespace engine
