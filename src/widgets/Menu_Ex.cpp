#include "widgets/Menu_Ex.h"

#include "engine/Actions.h"

Menu_Ex::Menu_Ex() { Set_Scale_Base(1.f, 1.f); }

std::unique_ptr<Menu_Ex> Menu_Ex::createWithArray(std::vector<std::unique_ptr<engine::MenuItem>> items) {
  auto menu = std::make_unique<Menu_Ex>();
  for (auto& item : items) menu->addItem(std::move(item));
  return menu;
}

void Menu_Ex::Set_Scale_Base(float scale_x, float scale_y) {
  m_Scale_Base_X = scale_x;
  m_Scale_Base_Y = scale_y;
  m_Box_Axis = 0;
  m_Box_X_Low = 0.f;
  m_Box_X_High = kBandMax;
  m_Box_Y_Low = 0.f;
  m_Box_Y_High = kBandMax;
}

void Menu_Ex::Set_Box(int axis, float low, float high) {
  m_Box_Axis = axis;
  if (axis == 1) {
    m_Box_X_Low = low;
    m_Box_X_High = high;
  } else {
    m_Box_Y_Low = low;
    m_Box_Y_High = high;
  }
}

bool Menu_Ex::In_Box(engine::Vec2 world) const {
  if (m_Box_Axis == 1) return world.x >= m_Box_X_Low && world.x <= m_Box_X_High;
  return world.y >= m_Box_Y_Low && world.y <= m_Box_Y_High;
}

void Menu_Ex::TouchBegan_End() {
  if (engine::MenuItem* item = selectedItem()) item->activate();
}

bool Menu_Ex::onTouchBegan(const engine::Touch& t) {
  if (isTracking() || !acceptsTouches()) return false;
  if (!In_Box(t.location)) return false;
  engine::MenuItem* item = itemAt(t.location);
  setSelectedItem(item);
  if (!item) return false;
  setTracking(true);
  item->selected();
  item->stopAllActions();
  return true;
}

void Menu_Ex::onTouchMoved(const engine::Touch& t) {
  if (!isTracking()) return;
  engine::MenuItem* now = itemAt(t.location);
  engine::MenuItem* old = selectedItem();
  if (now == old) return;
  if (old) {
    old->stopAllActions();
    old->unselected();
  }
  setSelectedItem(now);
  if (now) now->selected();
}

void Menu_Ex::onTouchEnded(const engine::Touch& t) {
  if (!isTracking()) return;
  // The release point counts as a last move, so the button under the finger
  // now is the one that fires.
  onTouchMoved(t);
  setTracking(false);
  engine::MenuItem* item = selectedItem();
  if (!item) return;
  item->stopAllActions();
  item->unselected();
  // The call-back fires the released button itself rather than whatever is
  // current 0.05 s later: a new touch in between may have changed that. The
  // action belongs to the item, so it is dropped with the item (and so with
  // this menu, which owns it).
  auto* released = item;
  auto life = item->lifeToken();
  item->runAction(engine::Sequence(
      {engine::ScaleTo(kReleaseSeconds, m_Scale_Base_X, m_Scale_Base_Y), engine::CallFunc([released, life] {
         if (!life.expired()) released->activate();
       })}));
}
