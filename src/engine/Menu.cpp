/*
 * Turns touches into button presses. A Menu registers one claimed touch listener; a touch that
 * begins on an item is tracked, moves shift the highlight to whichever item is under the finger,
 * and the release activates that item. Items only know their state and callback, and
 * MenuItemSprite reflects the state by showing one of up to three child images. The menu holds the
 * selected item together with its life token and clears the selection before the callback runs.
 */
#include "engine/Menu.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace engine {

// ---- MenuItem ----

MenuItem::MenuItem() { setAnchorPoint(Vec2{0.5f, 0.5f}); }

MenuItem::MenuItem(Callback callback) : MenuItem() { callback_ = std::move(callback); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may replace itself (setCallback) while it runs.
  Callback cb = callback_;
  // Keep this the last statement: a callback can destroy the item, and no member is touched after
  // it returns.
  cb(this);
}

// The point is converted into the item's own space, so the test is a plain box from (0, 0) to the
// content size. Edges count as inside, so a point on the border of two touching items hits both
// and itemAt() decides.
bool MenuItem::containsWorldPoint(Vec2 world) const {
  const Vec2 p = convertToNodeSpace(world);
  const Size s = contentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// ---- MenuItemSprite ----

MenuItemSprite::MenuItemSprite(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                               std::unique_ptr<Node> disabled, Callback callback)
    : MenuItem(std::move(callback)) {
  setNormalImage(std::move(normal));
  setSelectedImage(std::move(selected));
  setDisabledImage(std::move(disabled));
}

std::unique_ptr<MenuItemSprite> MenuItemSprite::create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                       std::unique_ptr<Node> disabled, Callback callback) {
  return std::make_unique<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                          std::move(callback));
}

// Swaps one image slot. The node owns the image as a child and the returned pointer does not, so
// the caller must store the result over its old pointer; a null image leaves the slot empty.
Node* MenuItemSprite::replaceImage(Node* old, std::unique_ptr<Node> image) {
  if (old) removeChild(old);
  if (!image) return nullptr;
  // The images fill the item: bottom-left anchored at its origin.
  image->setAnchorPoint(Vec2{0, 0});
  image->setPosition(Vec2{0, 0});
  return addChild(std::move(image));
}

void MenuItemSprite::setNormalImage(std::unique_ptr<Node> image) {
  normal_ = replaceImage(normal_, std::move(image));
  // The normal image alone sets the content size, and with it the touch area; a larger selected
  // image does not widen it.
  setContentSize(normal_ ? normal_->contentSize() : Size{0, 0});
  updateImages();
}

void MenuItemSprite::setSelectedImage(std::unique_ptr<Node> image) {
  selected_ = replaceImage(selected_, std::move(image));
  updateImages();
}

void MenuItemSprite::setDisabledImage(std::unique_ptr<Node> image) {
  disabled_ = replaceImage(disabled_, std::move(image));
  updateImages();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

// Disabled wins over selected, and a missing image falls back to the normal one: a disabled item
// without a disabled image keeps showing its normal image.
void MenuItemSprite::updateImages() {
  Node* shown = normal_;
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected()) {
    if (selected_) shown = selected_;
  }
  for (Node* image : {normal_, selected_, disabled_}) {
    if (image) image->setVisible(image == shown);
  }
}

// ---- MenuItemImage ----

namespace {
std::unique_ptr<Node> imageOrNull(const std::string& file) {
  // An empty name means the item has no such image, so no sprite is created for it.
  if (file.empty()) return nullptr;
  return Sprite::create(file);
}
}  // namespace

MenuItemImage::MenuItemImage(const std::string& normalFile, const std::string& selectedFile,
                             const std::string& disabledFile, Callback callback)
    : MenuItemSprite(imageOrNull(normalFile), imageOrNull(selectedFile), imageOrNull(disabledFile),
                     std::move(callback)) {}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                                     const std::string& disabledFile, Callback callback) {
  return std::make_unique<MenuItemImage>(normalFile, selectedFile, disabledFile, std::move(callback));
}

// ---- Menu ----

Menu::Menu() {
  setAnchorPoint(Vec2{0, 0});
  setPosition(Vec2{0, 0});
  registerListener();
}

Menu::~Menu() { EventDispatcher::instance().removeListener(listener_); }

std::unique_ptr<Menu> Menu::createWithArray(std::vector<std::unique_ptr<MenuItem>> items) {
  auto menu = std::make_unique<Menu>();
  for (auto& item : items) menu->addItem(std::move(item));
  return menu;
}

void Menu::registerListener() {
  EventDispatcher& d = EventDispatcher::instance();
  // The priority is given at registration, so a change means registering anew; the old listener
  // goes first, or each touch would arrive twice.
  if (listener_) d.removeListener(listener_);
  TouchListener l;
  // The dispatcher drops these with the menu (its life token), so `this` is
  // never used after the menu is gone.
  l.onBegan = [this](const Touch& t) { return onTouchBegan(t); };
  l.onMoved = [this](const Touch& t) { onTouchMoved(t); };
  l.onEnded = [this](const Touch& t) { onTouchEnded(t); };
  l.onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
  listener_ = d.addClaimedTouchListener(this, priority_, std::move(l));
}

void Menu::setTouchPriority(int priority) {
  if (priority == priority_) return;
  priority_ = priority;
  registerListener();
}

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item, int z, int tag) {
  if (!item) return nullptr;
  return add(std::move(item), z, tag);
}

void Menu::setSelectedItem(MenuItem* item) {
  selectedItem_ = item;
  // The weak token expires with the item, which the raw pointer alone cannot show.
  selectedLife_ = item ? item->lifeToken() : std::weak_ptr<const void>();
}

bool Menu::acceptsTouches() const { return enabled_ && touchOn_ && isVisibleInTree(); }

MenuItem* Menu::itemAt(Vec2 world) const {
  const auto& kids = children();
  // Topmost first: later in draw order (higher z, later added) wins.
  std::vector<Node*> order;
  order.reserve(kids.size());
  for (const auto& c : kids) order.push_back(c.get());
  // A stable sort keeps children of equal z in the order added. With z values 0, 5, 5 the walk
  // from the back tries the third child first, then the second, then the first.
  std::stable_sort(order.begin(), order.end(), [](Node* a, Node* b) { return a->zOrder() < b->zOrder(); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // Children that are no menu items, and hidden or disabled items, are passed over, so an item
    // beneath them can still be hit.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->containsWorldPoint(world)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(const Touch& t) {
  // One touch at a time: a second finger is refused while the first is tracked.
  if (tracking_ || !acceptsTouches()) return false;
  MenuItem* item = itemAt(t.location);
  if (!item) return false;
  setSelectedItem(item);
  tracking_ = true;
  item->selected();
  return true;
}

void Menu::onTouchMoved(const Touch& t) {
  if (!tracking_) return;
  MenuItem* now = itemAt(t.location);
  MenuItem* old = selectedItem();
  // Either side may be null: sliding off an item only unselects it, and sliding back on selects it
  // again while the touch lasts.
  if (now == old) return;
  if (old) old->unselected();
  setSelectedItem(now);
  if (now) now->selected();
}

void Menu::onTouchEnded(const Touch& t) {
  if (!tracking_) return;
  // The release point counts as a last move: the item under the finger now
  // is the one that fires.
  onTouchMoved(t);
  tracking_ = false;
  MenuItem* item = selectedItem();
  // Tracking and selection are reset before activate(), because the callback can destroy this
  // menu; nothing here may use members after that call.
  setSelectedItem(nullptr);
  if (!item) return;
  item->unselected();
  item->activate();
}

// Removes the highlight without activating anything.
void Menu::onTouchCancelled(const Touch&) {
  if (!tracking_) return;
  tracking_ = false;
  if (MenuItem* item = selectedItem()) item->unselected();
  setSelectedItem(nullptr);
}

void Menu::alignItemsVertically(float padding) {
  // Starting at -padding cancels the one gap too many that the loop adds. Heights 40 and 20 with
  // padding 10 give 70, so y starts at 35 and the centres land at 15 and -25, a column from 35 to
  // -35 around the menu's origin.
  float height = -padding;
  for (const auto& c : children()) height += c->contentSize().height * c->scaleY() + padding;
  float y = height / 2.f;
  for (const auto& c : children()) {
    const float h = c->contentSize().height * c->scaleY();
    c->setPosition(Vec2{0, y - h / 2.f});
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  float width = -padding;
  for (const auto& c : children()) width += c->contentSize().width * c->scaleX() + padding;
  // Same scheme from left to right: widths 30 and 50 with padding 10 give 90, so x starts at -45
  // and the centres land at -30 and 20. The positions are centres, which fits the (0.5, 0.5)
  // anchor MenuItem sets.
  float x = -width / 2.f;
  for (const auto& c : children()) {
    const float w = c->contentSize().width * c->scaleX();
    c->setPosition(Vec2{x + w / 2.f, 0});
    x += w + padding;
  }
}

}  // namespace engine
