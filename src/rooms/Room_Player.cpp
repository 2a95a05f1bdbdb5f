// Room_Player: building, laying out and resetting one seat of the OX room.
#include "rooms/Room_Player.h"

#include <algorithm>
#include <string>

#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Sheet_Button.h"

namespace {

// Keeps one seat's state and its nodes in step. Init_Room_Player builds the nodes once and ends in
// Reset, the empty state a seat returns to when its player leaves. After that, Layout derives the
// node positions from a single feet point, Set_Visible switches the seat as a whole, and Select
// joins facing and placing for a move. Layout measures the name label, so it has to run again
// after the name or its font changes.
constexpr engine::Color3B kNameInk{255, 255, 255};
constexpr engine::Color3B kPopInk{255, 236, 110};  // on the pop-up plate
constexpr engine::Color3B kPopPlate{11, 37, 69};

// "Seat_Ground" in slot 2 becomes "Seat_Ground_2".
std::string Seat_Node_Name(const char* what, int slot) { return std::string(what) + "_" + std::to_string(slot); }

}  // namespace

void Room_Player::Init_Room_Player(engine::Node* world, float sx, float sy, engine::Size win, int slot,
                                   float avatar_scale, engine::Node* bubble_layer) {
  m_Sx = sx;
  m_Sy = sy;
  m_Win = win;

  m_pGround = world->add(g_Sheet_Sprite(art::kOx_Seat_Ground), 0);
  m_pGround->setName(Seat_Node_Name("Seat_Ground", slot));
  m_pGround->setScale(sx, sy);

  const unsigned char no_items[7] = {};
  m_Avatar.Init_AVATAR_INFO(world, sx * avatar_scale, sy * avatar_scale, 0, no_items, 1);

  m_pName_Plate = world->add(g_Sheet_Sprite(art::kOx_Name_Plate), kZ_Label);
  m_pName_Plate->setName(Seat_Node_Name("Seat_Name_Plate", slot));
  // Anchored at its top edge, the plate grows downwards from the name line when a name needs more
  // height.
  m_pName_Plate->setAnchorPoint({0.5f, 1.f});
  m_pName_Label = world->add(engine::LabelTTF::create("", "Arial", kNameFontSize), kZ_Label + 1);
  m_pName_Label->setName("Seat_Name");
  m_pName_Label->setTag(slot);
  // Centred in its plate, so the plate's dark shows all round the name.
  m_pName_Label->setAnchorPoint({0.5f, 0.5f});
  m_pName_Label->setScale(sx, sy);
  m_pName_Label->setColor(kNameInk);

  m_Speak_Box.Init_Util_Speak_Box(bubble_layer != nullptr ? bubble_layer : world,
                                  engine::TextureCache::instance().load(art::kSpeak_Bubble.picture), sx, sy);
  // A default depth: Quiz_Seat sets its own after this method returns.
  m_Speak_Box.Set_Z(kZ_Bubble);

  auto pop_icon = [&](int col, const char* name) {
    auto* icon = world->add(g_Sheet_Sprite(art::kOx_Pop_Icon, {col, 0}), kZ_Pop);
    icon->setName(Seat_Node_Name(name, slot));
    icon->setScale(sx, sy);
    return icon;
  };
  auto pop_label = [&](const char* name) {
    auto* label = world->add(engine::LabelTTF::create("", "Arial", kPopFontSize), kZ_Pop);
    label->setName(Seat_Node_Name(name, slot));
    label->setScale(sx, sy);
    label->setColor(kPopInk);
    auto plate = engine::LayerColor::create(kPopPlate, 255);
    plate->setName("Pop_Plate");
    // Depth -1 puts the plate behind the text. As a child it moves and scales with the label, and
    // Fit_Pop_Plate finds it by its name.
    label->add(std::move(plate), -1);
    return label;
  };
  m_pExp_Icon = pop_icon(0, "Seat_Exp_Icon");
  m_pExp_Label = pop_label("Seat_Exp_Label");
  m_pMoney_Icon = pop_icon(1, "Seat_Money_Icon");
  m_pMoney_Label = pop_label("Seat_Money_Label");

  m_pCouple_Heart = world->add(engine::Sprite::create(art::kBtn_Couple_Heart_On.picture), kZ_Label);
  m_pCouple_Heart->setName(Seat_Node_Name("Seat_Couple_Heart", slot));
  m_pCouple_Heart->setScale(sx, sy);

  // Hides the nodes just built. Reset is not virtual, so a derived seat has to call its own
  // afterwards, as Quiz_Seat does.
  Reset();
}

// Hiding works before the nodes exist, thanks to the null test; showing needs Init_Room_Player
// first. Showing also turns on ground and heart, which Quiz_Seat::Show hides again.
void Room_Player::Set_Visible(bool visible) {
  for (engine::Node* n : {static_cast<engine::Node*>(m_pGround), static_cast<engine::Node*>(m_pName_Label),
                          static_cast<engine::Node*>(m_pName_Plate), static_cast<engine::Node*>(m_pMoney_Icon),
                          static_cast<engine::Node*>(m_pMoney_Label), static_cast<engine::Node*>(m_pExp_Icon),
                          static_cast<engine::Node*>(m_pExp_Label), static_cast<engine::Node*>(m_pCouple_Heart)}) {
    if (n != nullptr) n->setVisible(visible);
  }
  // Hiding always reaches the avatar, but an unused one is not shown.
  if (!visible || m_Avatar.Is_Used()) m_Avatar.Set_Visible(visible);
  // The bubble and the pop-ups only show when something is said or won.
  m_Speak_Box.Set_Visible(false);
  if (visible) {
    for (engine::Node* n : {static_cast<engine::Node*>(m_pMoney_Icon), static_cast<engine::Node*>(m_pMoney_Label),
                            static_cast<engine::Node*>(m_pExp_Icon), static_cast<engine::Node*>(m_pExp_Label)}) {
      n->setVisible(false);
    }
  }
}

// Compares before storing: from 300 to 420 mirrors the avatar, and a second call with 420 turns it
// back, since equal is not right of.
void Room_Player::Set_Reverse(float x) {
  m_Avatar.Set_Reverse(x > m_Avatar_X);
  m_Avatar_X = x;
}

void Room_Player::Layout(float x, float y) {
  const float W = m_Win.width, H = m_Win.height;
  // y 300 gives depth 99699 and y 500 gives 99499. With y at 0 or above, avatars stay below
  // kZ_Label.
  const int depth = Depth_At(y);
  m_pGround->setPosition(x, y);
  m_pGround->setZOrder(depth - 1);
  m_Avatar.Set_Position(x, y);
  m_Avatar.Set_ZOrder(depth);
  if (m_Avatar.Is_Pet_Shown()) m_Avatar.Set_Pet_Position(x, y - kPetDrop);

  const float name_y = y - kNameDrop * H;
  // A name on two lines gets a plate as tall as it.
  const engine::Size cell = art::kOx_Name_Plate.cell;
  // With a 24-unit cell, a 40-unit label needs 44 units, while an 18-unit one keeps the cell's 24.
  const float plate_h = std::max(cell.height, m_pName_Label->contentSize().height + kPlateRim) * m_Sy;
  // Half a plate below the plate's top edge, which centres the label in it at either height.
  m_pName_Label->setPosition(x, name_y - 0.5f * plate_h);
  m_pName_Plate->setPosition(x, name_y);
  const float label_w = m_pName_Label->contentSize().width * m_Sx;
  const float plate_w = label_w + kPlatePadding * m_Sx;
  // The scale is the wanted size over the cell size: a label of 80 units at m_Sx 1.5 wants 120 +
  // 30 = 150, so a 100-unit cell is scaled by 1.5.
  m_pName_Plate->setScale(plate_w / cell.width, plate_h / cell.height);
  m_pCouple_Heart->setPosition(x + label_w + Heart_Gap(W), name_y - 0.5f * plate_h);

  // In a window 720 high the bubble sits 158.4 above the feet and the money 28.8 above that, so
  // both pop-ups can show together.
  const float bubble_y = y + kBubbleRise * H;
  m_Speak_Box.Set_Position(x, bubble_y);
  m_pExp_Icon->setPosition(x - kExpIconShift * W, bubble_y);
  m_pExp_Label->setPosition(x, bubble_y);
  m_pMoney_Icon->setPosition(x - kExpIconShift * W, bubble_y + kMoneyAboveExp * H);
  m_pMoney_Label->setPosition(x, bubble_y + kMoneyAboveExp * H);
}

// Layout does not update m_Avatar_X, so calling it alone would leave the facing and the remembered
// x as they were.
void Room_Player::Select(unsigned char side, float x, float y) {
  m_Side = side;
  Set_Reverse(x);
  Layout(x, y);
}

// m_Seat at -1 is what makes Is_Occupied false. The remembered x returns to 0.5, so the next
// player's facing does not depend on where the last one stood.
void Room_Player::Reset() {
  m_Player_Index = -1;
  m_Seat = -1;
  m_Avatar_X = 0.5f;
  m_Name[0] = '\0';
  m_Value = 0;
  m_Side = 1;
  m_Gender = 0;
  Set_Visible(false);
  if (m_pName_Label != nullptr) {
    // Actions still running on the label would otherwise carry over to the next player's name.
    m_pName_Label->stopAllActions();
    m_pName_Label->setString("");
  }
  m_Host = false;
  if (m_Avatar.Is_Used()) m_Avatar.Effect_Admin(false);
}

// A hidden label takes no touch, so a seat that was reset answers false. The plate's rim around
// the name does not count.
bool Room_Player::Is_Name_Touch(engine::Vec2 world_point) const {
  if (m_pName_Label == nullptr || !m_pName_Label->isVisible()) return false;
  return m_pName_Label->boundingBox().containsPoint(world_point);
}

// Call it after the label's text changes. A text of 40 x 20 gets a plate of 50 x 24 placed at (-5,
// -2), which leaves the same margin on opposite sides. Sizes are in the label's own units, so its
// scale applies to the plate too.
void Room_Player::Fit_Pop_Plate(engine::LabelTTF& label) {
  constexpr float kPadX = 5.f, kPadY = 2.f;
  for (const auto& child : label.children()) {
    if (child->name() != "Pop_Plate") continue;
    const engine::Size box = label.contentSize();
    child->setContentSize(engine::Size{box.width + 2 * kPadX, box.height + 2 * kPadY});
    child->setPosition(-kPadX, -kPadY);
  }
}
