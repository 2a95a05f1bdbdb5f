// Store_Sheet: the desktop store's purchase sheet, drawn over the running
// screen as a phone's store draws its own: the pack, its price ("IDR ..."),
// Buy (`Store_Buy`) and Cancel (`Store_Cancel`). The DesktopHost opens it for
// purchaseItem1..6 and gets the answer once:
//
//   auto sheet = Store_Sheet::create(pack, win_size, [](bool bought) { ... });
//   running_scene->add(std::move(sheet), Store_Sheet::kZ);
//
// A sheet that goes away unanswered (its screen was replaced) answers
// "not bought" from its destructor; Detach() drops the answer (its host is
// going). An answered sheet hides itself and stays inert in its screen's
// tree. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Scene.h"

class Store_Sheet : public engine::Layer {
 public:
  static constexpr int kZ = 10010;  // over the alarm box and the indicators
  using Answer = std::function<void(bool bought)>;

  Store_Sheet(int pack, engine::Size win, Answer answer);
  ~Store_Sheet() override;
  static std::unique_ptr<Store_Sheet> create(int pack, engine::Size win, Answer answer) {
    return std::make_unique<Store_Sheet>(pack, win, std::move(answer));
  }
  const char* typeName() const override { return "Store_Sheet"; }

  void Detach() { m_Answer = nullptr; }
  bool Is_Open() const { return static_cast<bool>(m_Answer); }

 private:
  void Finish(bool bought);
  Answer m_Answer;
};
