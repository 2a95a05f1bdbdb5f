// Popup: the grow-in / shrink-out behaviour of a popup plate, with an
// optional dim layer behind it, shared by the lobby's, the post box's and
// the profile panel's popups.
//
//   m_Popup = Popup(m_pPopup_Mode, {m_Sx, m_Sy});   // the plate, built hidden by the screen
//   m_Popup.Open();                                  // shown, grows from 0 to its scale in 0.2 s
//   m_Popup.Close([this] { ... });                   // shrinks to 0 in 0.2 s, hides, then calls back
//   if (m_Popup.Is_Open()) return;                   // modal: touches behind it are not the screen's
//
// The plate and dim layer belong to the screen's tree (their names and
// places are the screen's); the popup only drives them. A closing popup is
// still open until it has shrunk. Main thread only.
#pragma once

#include <functional>

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class Popup {
 public:
  static constexpr float kScaleSeconds = 0.2f;

  Popup() = default;
  // `scale` is the plate's scale when open; `dim` (may be null) is shown
  // with the plate and hidden with it.
  Popup(engine::Node* plate, engine::Vec2 scale, engine::Node* dim = nullptr)
      : m_pPlate(plate), m_pDim(dim), m_Scale(scale) {}

  void Open();
  // Shrinks the plate, hides it (and its dim layer), then runs `on_closed`.
  void Close(std::function<void()> on_closed = {});
  // Hides at once, dropping a grow or shrink under way.
  void Hide();
  bool Is_Open() const;

  engine::Node* Get_Plate() const { return m_pPlate; }
  engine::Node* Get_Dim() const { return m_pDim; }

 private:
  engine::Node* m_pPlate = nullptr;
  engine::Node* m_pDim = nullptr;
  engine::Vec2 m_Scale{1.f, 1.f};
};
