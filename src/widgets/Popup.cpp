// Popup: growing in, shrinking out, hiding.
#include "widgets/Popup.h"

#include <utility>

#include "engine/Actions.h"
#include "engine/Node.h"

// Each step needs the plate, so a popup built without one does nothing here; the dim layer is
// optional.
void Popup::Open() {
  if (m_pPlate == nullptr) return;
  if (m_pDim != nullptr) m_pDim->setVisible(true);
  // Drops a shrink still under way. Its last step would otherwise hide the plate just shown; the
  // `on_closed` of that dropped Close() never runs.
  m_pPlate->stopAllActions();
  m_pPlate->setVisible(true);
  m_pPlate->setScale(0.f);
  m_pPlate->runAction(engine::ScaleTo(kScaleSeconds, m_Scale.x, m_Scale.y));
}

// Without a plate `on_closed` is not called. A second Close() during the shrink replaces the
// first, and only the later callback runs.
void Popup::Close(std::function<void()> on_closed) {
  if (m_pPlate == nullptr) return;
  m_pPlate->stopAllActions();
  // The plate and dim layer, not this object, are what the action outlives.
  engine::Node* plate = m_pPlate;
  engine::Node* dim = m_pDim;
  plate->runAction(engine::Sequence({engine::ScaleTo(kScaleSeconds, 0.f), engine::CallFunc([plate, dim, on_closed] {
                                       plate->setVisible(false);
                                       if (dim != nullptr) dim->setVisible(false);
                                       // Runs last, so the callback already finds Is_Open() false.
                                       if (on_closed) on_closed();
                                     })}));
}

void Popup::Hide() {
  if (m_pPlate == nullptr) return;
  m_pPlate->stopAllActions();
  m_pPlate->setVisible(false);
  if (m_pDim != nullptr) m_pDim->setVisible(false);
}

bool Popup::Is_Open() const { return m_pPlate != nullptr && m_pPlate->isVisible(); }
