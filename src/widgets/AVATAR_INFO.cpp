/*
 * Builds an avatar from layered sprites, dresses it and animates it together with its pet.
 * Init_AVATAR_INFO makes a root sprite that carries body, worn parts, effects and badge, and
 * Set_Avatar then looks up each item in the catalogue of the avatar's gender. The pet and its
 * shadow are placed on the layer beside the root, so they move on their own. Process has to run
 * every frame: it advances expressions and pet hops with timers, while breathing, bobbing and the
 * part 5 loop are engine actions. The node tree owns the sprites; Held handles notice when they
 * are gone.
 */
#include "widgets/AVATAR_INFO.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/Info.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "widgets/Random_Source.h"

namespace {

// Action tags, so one kind of motion can be replaced without stopping the others.
constexpr int TAG_BREATH = 7301;
constexpr int TAG_PART5_ANIMATION = 7302;
constexpr int TAG_PET_BOB = 7303;
// A hop of the pet: it jumps (a parabola of the step's length in height)
// while its shadow slides under it and squashes to 0.9 and back.
constexpr float PET_HOP_TIME = 0.3f;
constexpr float PET_HOP_SQUASH = 0.9f;

constexpr float BODY_CELL_W = 128.f;
constexpr float BODY_CELL_H = 256.f;
constexpr float PET_CELL = 84.f;
constexpr float LVUP_CELL = 128.f;

// Depths among the root's children. The body is at 3, so parts 0, 1 and 4 are drawn behind it and
// parts 2, 3 and 5 in front. The column and the badge lie over everything at 10.
constexpr int PART_Z[AVATAR_WORN_PART_COUNT] = {2, 1, 4, 6, 0, 5};
// Depth of part 2's second picture: behind the body, while its main picture is in front at 4.
constexpr int PART_BACK_Z = 1;
constexpr const char* PART_NAME[AVATAR_WORN_PART_COUNT] = {"Avatar_Part_0", "Avatar_Part_1", "Avatar_Part_2",
                                                           "Avatar_Part_3", "Avatar_Part_4", "Avatar_Part_5"};

// Expression cells: the cell held for a random wait, then the short one
// (a blink, a grin, a frown) for `second_time` seconds.
struct Body_Expression {
  // Top left corners, in pixels, of 128 x 256 cells laid out four across and two down.
  engine::Vec2 first;
  engine::Vec2 second;
  float second_time;
};
// Indexed by m_Feel, so the rows must stay in the order of the AVATAR_FEEL values. Set_Feel
// rejects values beyond the last one.
constexpr Body_Expression BODY_EXPRESSION[4] = {
    {{0, 0}, {128, 0}, 0.05f},
    {{256, 0}, {384, 0}, 0.5f},
    {{0, 256}, {128, 256}, 0.5f},
    {{256, 256}, {384, 256}, 0.5f},
};

// The pet's two steps; a first time of 0 means a random wait.
struct Pet_Expression {
  engine::Vec2 first;
  float first_time;
  engine::Vec2 second;
  float second_time;
};
// Indexed by m_Pet_Feel, which Pet_Feel limits to 0, 1 and 2. The cells are 84 pixels square,
// three to a row.
constexpr Pet_Expression PET_EXPRESSION[3] = {
    {{0, 0}, 0.f, {84, 0}, 0.1f},
    {{168, 0}, 0.1f, {0, 84}, 0.15f},
    {{84, 84}, 0.1f, {168, 84}, 0.15f},
};

// Seconds between calls of Pet_Step. The walking interval has to stay longer than PET_HOP_TIME: a
// hop started before the last one landed would take the pet's lifted position as its ground.
constexpr float PET_STEP_FIRST = 2.1f;
constexpr float PET_STEP_WALKING = 0.7f;
constexpr float PET_STEP_RESTING = 1.4f;
constexpr float PET_STEP_LENGTH = 30.f;  // times the x scale
constexpr float PET_LEASH = 70.f;        // mode 1: farther than this (times the x scale) comes back
// In mode 1 the depth is this minus the shadow's y, so a pet lower on the screen is drawn over one
// higher up: y 200 gives 99800, y 300 gives 99700.
constexpr int PET_DEPTH_BASE = 100000;

engine::Rect Cell(engine::Vec2 origin, float w, float h) { return engine::Rect{origin, engine::Size{w, h}}; }

// The four numbers are x, y, width and height.
engine::Rect Item_Rect(const unsigned short (&r)[4]) {
  return engine::Rect{engine::Vec2{static_cast<float>(r[0]), static_cast<float>(r[1])},
                      engine::Size{static_cast<float>(r[2]), static_cast<float>(r[3])}};
}

// The level-up sheets: a 4 x 4 grid read row by row; the first cell is 3
// pixels shorter. The column ends on its first cell again.
const std::vector<engine::SpriteFrame>& LvUp_Frames(bool column) {
  // Both lists are built on first use and then shared by all avatars. The pillar copies the glow,
  // so the glow has to be declared first.
  static const std::vector<engine::SpriteFrame> glow = [] {
    std::vector<engine::SpriteFrame> frames;
    for (int i = 0; i < 16; ++i) {
      // Frame 6 is column 2 of row 1, so its cell starts at (256, 128).
      const float x = static_cast<float>(i % 4) * LVUP_CELL;
      const float y = static_cast<float>(i / 4) * LVUP_CELL;
      // An empty texture key keeps the sprite's own texture.
      frames.push_back(engine::SpriteFrame{"", Cell({x, y}, LVUP_CELL, i == 0 ? 125.f : LVUP_CELL)});
    }
    return frames;
  }();
  static const std::vector<engine::SpriteFrame> pillar = [] {
    std::vector<engine::SpriteFrame> frames = glow;
    frames.push_back(glow.front());
    return frames;
  }();
  return column ? pillar : glow;
}

// Only the height changes, between 1.1 and 0.9 of normal; one cycle takes 0.7 seconds. ScaleTo has
// absolute targets, so the screen's factors are part of them.
engine::Action Pet_Bobbing(float sx, float sy) {
  return engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.2f, sx, 1.1f * sy), engine::DelayTime(0.1f),
                                                 engine::ScaleTo(0.3f, sx, 0.9f * sy), engine::DelayTime(0.1f)}));
}

}  // namespace

// The weak token lets the handle tell that the node tree has destroyed the sprite, which the raw
// pointer alone cannot show. Setting null clears the token too.
void AVATAR_INFO::Held::Set(engine::Sprite* s) {
  node = s;
  life = s ? s->lifeToken() : std::weak_ptr<const void>{};
}

engine::Sprite* AVATAR_INFO::Get_Root() const { return m_Root.get(); }
engine::Sprite* AVATAR_INFO::Get_Body() const { return m_Body.get(); }
engine::Sprite* AVATAR_INFO::Get_Part(int part) const {
  if (part < 0 || part >= AVATAR_WORN_PART_COUNT) return nullptr;
  return m_Part[part].get();
}
engine::Sprite* AVATAR_INFO::Get_Part_Back() const { return m_Part_Back.get(); }
engine::Sprite* AVATAR_INFO::Get_Pet() const { return m_Pet.get(); }
engine::Sprite* AVATAR_INFO::Get_Pet_Shadow() const { return m_Pet_Shadow.get(); }
engine::Sprite* AVATAR_INFO::Get_LvUp_Column() const { return m_LvUp_Column.get(); }
engine::Sprite* AVATAR_INFO::Get_LvUp_Glow() const { return m_LvUp_Glow.get(); }
engine::Sprite* AVATAR_INFO::Get_Host_Badge() const { return m_Host_Badge.get(); }

// Gives the first of the per-part lists, to be indexed by a part number that was already checked.
// Gender 0 is female, anything else male.
const Avatar_Data_List* AVATAR_INFO::Catalogue() const {
  return m_Gender != 0 ? g_Info.m_Male_Item : g_Info.m_Female_Item;
}

// A source set on this avatar takes precedence over the shared one.
Random_Source& AVATAR_INFO::Random() const { return m_pRandom ? *m_pRandom : g_Random_Source; }

float AVATAR_INFO::Random_Wait() const { return -static_cast<float>(100 + Random().Below(300)) / 100.f; }

// --- building ---

void AVATAR_INFO::Remove_Pictures() {
  // The root takes its children along; pet and shadow live on the layer.
  for (Held* h : {&m_Root, &m_Pet, &m_Pet_Shadow}) {
    if (engine::Sprite* s = h->get()) s->removeFromParent();
  }
  // Every handle is cleared, including those of the root's children, so that a rebuild makes new
  // sprites and does not reuse removed ones.
  for (Held* h : {&m_Root, &m_Body, &m_Part_Back, &m_Pet, &m_Pet_Shadow, &m_LvUp_Column, &m_LvUp_Glow, &m_Host_Badge}) {
    h->Reset();
  }
  for (Held& h : m_Part) h.Reset();
}

// Can be called again to rebuild. A null layer still removes the old pictures and then leaves the
// avatar unused.
void AVATAR_INFO::Init_AVATAR_INFO(engine::Node* layer, float scale_x, float scale_y, unsigned char gender,
                                   const unsigned char* items, int pet_mode) {
  // When the old layer is gone its sprites went with it, so there is nothing to remove.
  if (m_Used && !m_Layer_Life.expired()) Remove_Pictures();
  m_Used = false;
  if (layer == nullptr) {
    g_Log("AVATAR_INFO: no layer to build on");
    return;
  }
  m_pLayer = layer;
  m_Layer_Life = layer->lifeToken();
  m_Scale_X = scale_x;
  m_Scale_Y = scale_y;
  m_Gender = gender;
  m_Pet_Mode = pet_mode;
  m_Feel = AVATAR_FEEL_NORMAL;
  // Timers at zero and phase 0 make the first Process show the first cell of the expression
  // straight away.
  m_Feel_Timer = 0.f;
  m_Feel_Phase = 0;
  m_Avatar_Z = 0;
  m_Pet_Show = 0;
  // The avatar's position is usually not known yet; 0 makes Process_Pet put the pet at the root on
  // its next run.
  m_Pet_Placed = 0;
  m_Pet_Feel = 0;
  m_Pet_Timer = 0.f;
  m_Pet_Phase = 0;
  m_Pet_Step_Timer = 0.f;
  m_Pet_Step_Interval = PET_STEP_FIRST;
  m_Pet_Moving = 0;
  m_Pet_Hop = Pet_Hop{};
  m_Pet_Target = engine::Vec2{};
  // Until Set_Pet gives other bounds, the pet may walk across the whole window.
  const engine::Size win = engine::Director::instance().winSize();
  m_Pet_Min_X = 0.f;
  m_Pet_Max_X = win.width;
  m_Pet_Bound_3 = win.height;
  m_Pet_Bound_4 = 0.f;

  auto root = engine::Sprite::create();
  root->setName("Avatar_Root");
  // Anchored at the bottom centre: positions mean the point the avatar stands on, and breathing
  // stretches it upwards from there.
  root->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  root->setScale(scale_x, scale_y);
  // Body, parts and badge draw as one picture: breathing and walking move it
  // whole, and only a change of a part or an expression renders it again.
  root->setCachedPicture(true);
  engine::Sprite* r = layer->add(std::move(root), 0);
  m_Root.Set(r);
  if (r == nullptr) return;

  auto body = engine::Sprite::createWithTexture(
      g_Resource.Get_Texture(gender != 0 ? AVATAR_BODY_TEXTURE_MALE : AVATAR_BODY_TEXTURE_FEMALE),
      Cell(BODY_EXPRESSION[0].first, BODY_CELL_W, BODY_CELL_H));
  body->setName("Avatar_Body");
  body->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  m_Body.Set(r->add(std::move(body), 3));

  // The effect sprites are the root's children, so they follow the avatar;
  // their own scale is what the screen sees of them, times the root's.
  auto column = engine::Sprite::createWithTexture(g_Resource.Get_Texture(AVATAR_LVUP_COLUMN_TEXTURE),
                                                  Cell({0, 0}, LVUP_CELL, LVUP_CELL));
  column->setName("Avatar_LvUp_Column");
  column->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  // Multiplied by the root's scale, this turns the 128 pixel cell into a pillar of 320 x 3840.
  column->setScale(2.5f, 30.f);
  column->setAdditiveBlend(true);
  column->setVisible(false);
  m_LvUp_Column.Set(r->add(std::move(column), 10));

  auto glow = engine::Sprite::createWithTexture(g_Resource.Get_Texture(AVATAR_LVUP_GLOW_TEXTURE),
                                                Cell({0, 0}, LVUP_CELL, LVUP_CELL));
  glow->setName("Avatar_LvUp_Glow");
  glow->setAnchorPoint(engine::Vec2{0.5f, 0.3f});
  glow->setScale(5.f);
  glow->setAdditiveBlend(true);
  glow->setVisible(false);
  m_LvUp_Glow.Set(r->add(std::move(glow), 0));

  auto badge = engine::Sprite::create(AVATAR_HOST_ICON);
  badge->setName("Avatar_Host");
  badge->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  badge->setPosition(0.f, 5.f);
  badge->setScale(0.85f);
  badge->setVisible(false);
  m_Host_Badge.Set(r->add(std::move(badge), 10));

  // Swells and shrinks by one percent in a cycle of 1.6 seconds. The targets include the screen's
  // factors, because ScaleTo replaces the scale set above.
  r->runAction(engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.5f, 1.01f * scale_x, 1.01f * scale_y),
                                                       engine::ScaleTo(0.8f, 0.99f * scale_x, 0.99f * scale_y),
                                                       engine::DelayTime(0.3f)})),
               TAG_BREATH);
  m_Used = true;
  // With null items this just logs, and the bare body stays.
  Set_Avatar(items);
}

// --- parts ---

void AVATAR_INFO::Set_Avatar(const unsigned char* items) {
  if (items == nullptr) {
    g_Log("AVATAR_INFO::Set_Avatar: no items");
    return;
  }
  // Reads AVATAR_PART_COUNT entries, so the caller's array must be at least that long.
  for (int p = 0; p < AVATAR_PART_COUNT; ++p) Set_Avatar(static_cast<unsigned char>(p), items[p]);
}

// An unknown part or item is logged and changes nothing, so the part keeps its previous look.
void AVATAR_INFO::Set_Avatar(unsigned char part, unsigned char item) {
  // Has to come before the lookup, which indexes the catalogue with the part number.
  if (part >= AVATAR_PART_COUNT) {
    g_Log("AVATAR_INFO::Set_Avatar: part %d does not exist", part);
    return;
  }
  if (m_Root.get() == nullptr) return;  // not built, or gone with its layer
  const Avatar_Data* data = Catalogue()[part].Get(item);
  if (data == nullptr) {
    g_Log("AVATAR_INFO::Set_Avatar: part %d has no item %d (%d items)", part, item, Catalogue()[part].Get_Count());
    return;
  }
  if (part == AVATAR_PET_PART) {
    Show_Pet(item, *data);
  } else {
    Show_Worn_Part(part, *data);
  }
}

// Returns the slot's sprite if it is still alive and otherwise creates it under the root, so
// changing clothes reuses one sprite per slot. nullptr when the root is gone.
engine::Sprite* AVATAR_INFO::Make_Part_Sprite(Held& slot, int z, const char* name) {
  if (engine::Sprite* s = slot.get()) return s;
  engine::Sprite* root = m_Root.get();
  if (root == nullptr) return nullptr;
  auto s = engine::Sprite::create();
  s->setName(name);
  s->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  // A part made after a Set_Reverse faces like the rest.
  s->setFlipX(root->isFlipX());
  slot.Set(root->add(std::move(s), z));
  return slot.get();
}

void AVATAR_INFO::Show_Worn_Part(int part, const Avatar_Data& item) {
  engine::Sprite* s = Make_Part_Sprite(m_Part[part], PART_Z[part], PART_NAME[part]);
  if (s == nullptr) return;
  engine::Texture* texture = g_Resource.Get_Texture(item.m_Body_Texture);
  const engine::Rect rect = Item_Rect(item.m_Body_Rect);
  s->setTextureKeepRect(texture);
  s->setTextureRect(rect);

  // The item's rect supplies just the frame size here; its origin is not used. Frame 5, for
  // example, starts at (w, h).
  if (part == 5) {
    // Eight frames from the texture's top left, two rows of four.
    const float w = rect.size.width;
    const float h = rect.size.height;
    std::vector<engine::SpriteFrame> frames;
    frames.reserve(8);
    for (int i = 0; i < 8; ++i) {
      frames.push_back(
          engine::SpriteFrame{"", Cell({static_cast<float>(i % 4) * w, static_cast<float>(i / 4) * h}, w, h)});
    }
    s->setTextureRect(frames.front().rect);
    // The previous item's loop must end first, or two animations would set the rect in turn. The
    // new loop takes 0.8 seconds.
    s->stopActionByTag(TAG_PART5_ANIMATION);
    s->runAction(engine::RepeatForever(engine::Animate(std::move(frames), 0.1f)), TAG_PART5_ANIMATION);
    return;
  }
  if (part == 2) {
    // An item of part 2 may have a second picture behind the body. For one without it the sprite
    // is hidden, not removed, and serves again later.
    if (item.m_Second_Texture != 0) {
      engine::Sprite* back = Make_Part_Sprite(m_Part_Back, PART_BACK_Z, "Avatar_Part_2_Back");
      if (back == nullptr) return;
      back->setTextureKeepRect(g_Resource.Get_Texture(item.m_Second_Texture));
      back->setTextureRect(Item_Rect(item.m_Second_Rect));
      back->setVisible(true);
    } else if (engine::Sprite* back = m_Part_Back.get()) {
      back->setVisible(false);
    }
  }
}

// --- pet ---

void AVATAR_INFO::Start_Pet_Bobbing() {
  engine::Sprite* pet = m_Pet.get();
  if (pet == nullptr) return;
  pet->stopActionByTag(TAG_PET_BOB);
  pet->setScale(m_Scale_X, m_Scale_Y);
  pet->runAction(Pet_Bobbing(m_Scale_X, m_Scale_Y), TAG_PET_BOB);
}

// Creates the pet and its shadow on first need, then dresses the pet. Item 0 also passes through
// here, so the sprites exist but stay hidden.
void AVATAR_INFO::Show_Pet(unsigned char item, const Avatar_Data& data) {
  if (m_Pet.get() == nullptr || m_Pet_Shadow.get() == nullptr) {
    // m_pLayer is a raw pointer, so the layer's life token decides whether it may still be used.
    engine::Node* layer = m_Layer_Life.expired() ? nullptr : m_pLayer;
    if (layer == nullptr) return;
    auto shadow = engine::Sprite::createWithTexture(g_Resource.Get_Texture(AVATAR_PET_SHADOW_TEXTURE),
                                                    Cell({0, 0}, PET_CELL, PET_CELL));
    shadow->setName("Avatar_Pet_Shadow");
    shadow->setAnchorPoint(engine::Vec2{0.5f, 0.f});
    shadow->setScale(m_Scale_X, m_Scale_Y);
    // Added before the pet, at the same depth, so that the pet is drawn over its shadow.
    m_Pet_Shadow.Set(layer->add(std::move(shadow), 0));
    auto pet = engine::Sprite::create();
    pet->setName("Avatar_Pet");
    pet->setAnchorPoint(engine::Vec2{0.5f, 0.f});
    pet->setScale(m_Scale_X, m_Scale_Y);
    if (engine::Sprite* root = m_Root.get()) pet->setFlipX(root->isFlipX());
    m_Pet.Set(layer->add(std::move(pet), 0));
    m_Pet_Placed = 0;
    Start_Pet_Bobbing();
  }
  engine::Sprite* pet = m_Pet.get();
  engine::Sprite* shadow = m_Pet_Shadow.get();
  if (pet == nullptr || shadow == nullptr) return;
  pet->setTextureKeepRect(g_Resource.Get_Texture(data.m_Body_Texture));
  pet->setTextureRect(Item_Rect(data.m_Body_Rect));
  Pet_Init();
  // Remembered apart from the sprites' visibility, so that Set_Visible does not reveal a pet the
  // avatar does not have.
  m_Pet_Show = item != 0 ? 1 : 0;
  pet->setVisible(m_Pet_Show != 0);
  shadow->setVisible(m_Pet_Show != 0);
}

// Restarts the walk and expression timers for a new pet. Position and mood stay, and a hop already
// under way still lands.
void AVATAR_INFO::Pet_Init() {
  m_Pet_Step_Timer = 0.f;
  m_Pet_Step_Interval = PET_STEP_FIRST;
  m_Pet_Moving = 0;
  m_Pet_Timer = 0.f;
  m_Pet_Phase = 0;
}

// The limit matches the three rows of PET_EXPRESSION.
void AVATAR_INFO::Pet_Feel(unsigned char feel) {
  if (feel > 2) {
    g_Log("AVATAR_INFO::Pet_Feel: no pet feel %d", feel);
    return;
  }
  m_Pet_Feel = feel;
  m_Pet_Timer = 0.f;
  m_Pet_Phase = 0;
}

// Just records the target; the next Pet_Step begins hopping towards it.
void AVATAR_INFO::Pet_Move(engine::Vec2 target) {
  m_Pet_Target = target;
  m_Pet_Moving = 1;
}

// A hop cut short would leave the shadow squashed, so its scale is restored here.
void AVATAR_INFO::Stop_Pet_Walk() {
  m_Pet_Hop.active = false;
  if (engine::Sprite* shadow = m_Pet_Shadow.get()) shadow->setScale(m_Scale_X, m_Scale_Y);
  m_Pet_Moving = 0;
}

// Places pet and shadow from the hop's starting points and its elapsed time instead of adding up
// small moves, so uneven frames cause no drift.
void AVATAR_INFO::Advance_Pet_Hop(float dt) {
  if (!m_Pet_Hop.active) return;
  engine::Sprite* pet = m_Pet.get();
  engine::Sprite* shadow = m_Pet_Shadow.get();
  if (pet == nullptr || shadow == nullptr) {
    m_Pet_Hop.active = false;
    return;
  }
  Pet_Hop& h = m_Pet_Hop;
  h.time += dt;
  // Capped at 1, so a long frame lands exactly on the end of the step and not beyond it.
  const float p = std::min(h.time / PET_HOP_TIME, 1.f);
  // A parabola that is 0 at both ends and peaks halfway: with a height of 30, p = 0.25 lifts by
  // 22.5 and p = 0.5 by the full 30.
  const float lift = p >= 1.f ? 0.f : h.height * 4.f * p * (1.f - p);
  pet->setPosition(h.pet_from.x + h.step.x * p, h.pet_from.y + h.step.y * p + lift);
  shadow->setPosition(h.shadow_from + h.step * p);
  // Down to the squash over the first half, back up over the second.
  const float squash = 1.f - (1.f - PET_HOP_SQUASH) * (1.f - std::fabs(2.f * p - 1.f));
  // At p = 0.25 the squash is 0.95, at p = 0.5 it is 0.9, and on landing it is 1 again.
  shadow->setScale(m_Scale_X * squash, m_Scale_Y * squash);
  if (p >= 1.f) h.active = false;
}

// Without a pet the whole call is ignored, bounds included. An unknown mode is logged and the old
// one kept, but the bounds are still taken.
void AVATAR_INFO::Set_Pet(int kind, float min_x, float max_x, float bound_3, float bound_4) {
  if (m_Pet.get() == nullptr) return;
  if (kind == 0 || kind == 1) {
    m_Pet_Mode = kind;
  } else {
    g_Log("AVATAR_INFO::Set_Pet: no pet mode %d", kind);
  }
  m_Pet_Min_X = min_x;
  m_Pet_Max_X = max_x;
  m_Pet_Bound_3 = bound_3;
  m_Pet_Bound_4 = bound_4;
}

void AVATAR_INFO::Set_Pet_Position(float x, float y) {
  engine::Sprite* pet = m_Pet.get();
  engine::Sprite* shadow = m_Pet_Shadow.get();
  if (pet == nullptr || shadow == nullptr) return;
  // Must come before the new position is set: an active hop would otherwise pull the pet back to
  // its old path in the next frame.
  Stop_Pet_Walk();
  pet->setPosition(x, y);
  shadow->setPosition(x, y);
  // Marks the pet as placed, so Process_Pet does not move it to the avatar.
  m_Pet_Placed = 1;
  Start_Pet_Bobbing();
}

// --- place and look ---

void AVATAR_INFO::Set_Gender(unsigned char gender) {
  m_Gender = gender;
  if (engine::Sprite* body = m_Body.get()) {
    body->setTextureKeepRect(
        g_Resource.Get_Texture(gender != 0 ? AVATAR_BODY_TEXTURE_MALE : AVATAR_BODY_TEXTURE_FEMALE));
  }
}

// The pet is not a child of the root, so it does not move along; it comes after the avatar by its
// own steps.
void AVATAR_INFO::Set_Position(float x, float y) {
  if (engine::Sprite* root = m_Root.get()) root->setPosition(x, y);
}

float AVATAR_INFO::Get_Pos_X() const {
  engine::Sprite* root = m_Root.get();
  return root ? root->positionX() : 0.f;
}

float AVATAR_INFO::Get_Pos_Y() const {
  engine::Sprite* root = m_Root.get();
  return root ? root->positionY() : 0.f;
}

// The value is kept because a pet outside mode 1 takes it over as its own depth in the next
// Process.
void AVATAR_INFO::Set_ZOrder(int z) {
  m_Avatar_Z = z;
  if (engine::Sprite* root = m_Root.get()) root->setZOrder(z);
}

void AVATAR_INFO::Set_Visible(bool visible) {
  if (engine::Sprite* root = m_Root.get()) root->setVisible(visible);
  if (m_Pet_Show == 0) return;
  if (engine::Sprite* pet = m_Pet.get()) pet->setVisible(visible);
  if (engine::Sprite* shadow = m_Pet_Shadow.get()) shadow->setVisible(visible);
}

// The root's flag also serves as a memory: parts and pets created later copy it.
void AVATAR_INFO::Set_Reverse(bool reverse) {
  for (const Held* h : {&m_Root, &m_Body, &m_Part_Back, &m_Pet}) {
    if (engine::Sprite* s = h->get()) s->setFlipX(reverse);
  }
  for (const Held& h : m_Part) {
    if (engine::Sprite* s = h.get()) s->setFlipX(reverse);
  }
}

void AVATAR_INFO::Set_Feel(unsigned char feel, bool pet) {
  if (feel > AVATAR_FEEL_SAD) {
    g_Log("AVATAR_INFO::Set_Feel: no feel %d", feel);
    return;
  }
  // Timer and phase start over, so the next Process shows the new expression without waiting for
  // the old one to end.
  m_Feel = feel;
  m_Feel_Timer = 0.f;
  m_Feel_Phase = 0;
  if (!pet) return;
  switch (feel) {
    case AVATAR_FEEL_NORMAL: Pet_Feel(0); break;
    case AVATAR_FEEL_HAPPY: Pet_Feel(1); break;
    case AVATAR_FEEL_SAD: Pet_Feel(2); break;
    default: break;  // an angry avatar's pet keeps its mood
  }
}

// --- effects ---

void AVATAR_INFO::Effect_LvUp() {
  struct Effect {
    engine::Sprite* sprite;
    bool column;
  };
  for (const Effect& e : {Effect{m_LvUp_Column.get(), true}, Effect{m_LvUp_Glow.get(), false}}) {
    if (e.sprite == nullptr) continue;
    const std::vector<engine::SpriteFrame>& frames = LvUp_Frames(e.column);
    e.sprite->setVisible(true);
    // Lets the effect be triggered again while it is still playing; it then starts over from the
    // first frame.
    e.sprite->stopAllActions();
    e.sprite->setTextureRect(frames.front().rect);
    e.sprite->runAction(engine::Animate(frames, 0.05f, 1));
  }
}

void AVATAR_INFO::Effect_Admin(bool show) {
  if (engine::Sprite* badge = m_Host_Badge.get()) badge->setVisible(show);
}

// Tests the rectangle of part 0, not the body's. False as long as that part has no texture.
bool AVATAR_INFO::Is_Touch(engine::Vec2 point) const {
  engine::Sprite* root = m_Root.get();
  engine::Sprite* part = m_Part[0].get();
  if (root == nullptr || part == nullptr || part->texture() == nullptr) return false;
  // The screen's scale factors, not the breathing of the moment.
  const engine::Rect box = part->boundingBox();
  // The box is relative to the root. With the root at x 200, a box from -64 of width 128 and a
  // factor of 1.5, it spans 104 to 296 on the screen.
  const engine::Rect on_screen{
      engine::Vec2{root->positionX() + box.origin.x * m_Scale_X, root->positionY() + box.origin.y * m_Scale_Y},
      engine::Size{box.size.width * m_Scale_X, box.size.height * m_Scale_Y}};
  return on_screen.containsPoint(point);
}

// --- every frame ---

void AVATAR_INFO::Process(float dt) {
  if (m_Root.get() == nullptr) return;
  // Runs before the pet, whose expression reads the m_Feel_Phase set here in the same frame.
  Process_Expression(dt);
  Process_Pet(dt);
}

void AVATAR_INFO::Process_Expression(float dt) {
  // The timer is set to a negative wait and counts up; nothing changes until it reaches zero.
  m_Feel_Timer += dt;
  if (m_Feel_Timer < 0.f) return;
  const Body_Expression& e = BODY_EXPRESSION[m_Feel];
  engine::Sprite* body = m_Body.get();
  // The phase tells which cell comes next. Phase 0 shows the long-held cell and waits 1 second or
  // more; phase 1 shows the short one for second_time.
  if (m_Feel_Phase == 0) {
    if (body) body->setTextureRect(Cell(e.first, BODY_CELL_W, BODY_CELL_H));
    m_Feel_Timer = Random_Wait();
    m_Feel_Phase = 1;
  } else {
    if (body) body->setTextureRect(Cell(e.second, BODY_CELL_W, BODY_CELL_H));
    m_Feel_Timer = -e.second_time;
    m_Feel_Phase = 0;
  }
}

void AVATAR_INFO::Process_Pet(float dt) {
  engine::Sprite* pet = m_Pet.get();
  engine::Sprite* shadow = m_Pet_Shadow.get();
  engine::Sprite* root = m_Root.get();
  if (pet == nullptr || shadow == nullptr || root == nullptr) return;

  // Done here and not at creation, so that the avatar's position set after Init_AVATAR_INFO is the
  // one used.
  if (m_Pet_Placed == 0) {
    pet->setPosition(root->position());
    shadow->setPosition(root->positionX(), root->positionY() - 1.f);
    m_Pet_Placed = 1;
  }

  // In mode 1 the pet roams up and down, so its depth follows its shadow, which stays on the
  // ground during a hop. Otherwise it shares the avatar's depth.
  const int z = m_Pet_Mode == 1 ? PET_DEPTH_BASE - static_cast<int>(shadow->positionY()) : m_Avatar_Z;
  if (shadow->zOrder() != z || pet->zOrder() != z) {
    // The shadow first, so the pet stays drawn over it at the same depth.
    shadow->setZOrder(z);
    pet->setZOrder(z);
  }

  m_Pet_Step_Timer += dt;
  if (m_Pet_Step_Timer >= m_Pet_Step_Interval) {
    m_Pet_Step_Timer = 0.f;
    Pet_Step();
  }
  // A hop begun now takes this frame's time too, as an action started now would.
  Advance_Pet_Hop(dt);
  Process_Pet_Expression(dt);
}

// Alternates between resting, where a target is chosen, and walking, one hop per call. A target
// chosen now is first approached at the next call, 1.4 seconds later. Relies on Process_Pet having
// checked the sprites.
void AVATAR_INFO::Pet_Step() {
  engine::Sprite* pet = m_Pet.get();
  engine::Sprite* shadow = m_Pet_Shadow.get();
  if (m_Pet_Moving == 0) {
    m_Pet_Step_Interval = PET_STEP_RESTING;
    Choose_Pet_Target();
    return;
  }
  m_Pet_Step_Interval = PET_STEP_WALKING;
  // Measured from the shadow, which marks the pet's place on the ground.
  const engine::Vec2 way = m_Pet_Target - shadow->position();
  const float distance = way.length();
  // Within one point counts as arrived. This also keeps a zero distance out of the division below.
  if (distance < 1.f) {
    m_Pet_Moving = 0;
    m_Pet_Step_Interval = PET_STEP_RESTING;
    return;
  }
  if (way.x != 0.f) pet->setFlipX(way.x > 0.f);  // the pictures face left
  // The last hop is shortened to end on the target: at scale 1, a distance of 50 becomes hops of
  // 30 and 20.
  const float length = std::min(distance, PET_STEP_LENGTH * m_Scale_X);
  const engine::Vec2 step = way * (length / distance);
  // Driven by Process rather than by new actions: a hop allocates nothing.
  m_Pet_Hop = Pet_Hop{true, 0.f, pet->position(), shadow->position(), step, length * m_Scale_Y};
  shadow->setScale(m_Scale_X, m_Scale_Y);
}

void AVATAR_INFO::Choose_Pet_Target() {
  engine::Sprite* shadow = m_Pet_Shadow.get();
  engine::Sprite* root = m_Root.get();
  Random_Source& random = Random();
  auto sign = [&random] { return random.Below(2) == 0 ? -1.f : 1.f; };
  const engine::Vec2 from = shadow->position();

  // Outside mode 1 the pet walks along its present height. The target is held within the bounds:
  // from x 20, a move of 50 to the left would give -30 and becomes 0 when the minimum is 0.
  if (m_Pet_Mode != 1) {
    const float s = sign();
    float x = from.x + s * static_cast<float>(10 + random.Below(50)) * m_Scale_X;
    x = std::max(m_Pet_Min_X, std::min(x, m_Pet_Max_X));
    Pet_Move(engine::Vec2{x, from.y});
    return;
  }
  const engine::Vec2 avatar = root->position();
  // At x scale 1, a pet 90 points away is over the leash of 70 and heads for a spot close to the
  // avatar.
  if (from.distance(avatar) > PET_LEASH * m_Scale_X) {
    // Sign and size are drawn in separate statements, which fixes the order of the random numbers;
    // inside one expression the language would leave it open, and a repeatable source could give
    // other walks.
    const float sx = sign();
    const float dx = sx * static_cast<float>(random.Below(20));
    const float sy = sign();
    const float dy = sy * static_cast<float>(random.Below(20));
    Pet_Move(engine::Vec2{avatar.x + dx, avatar.y + dy});
    return;
  }
  // Within the leash the pet strolls from where it stands. This may take it past the leash, in
  // which case the next choice brings it back.
  const float sx = sign();
  const float dx = sx * static_cast<float>(10 + random.Below(90)) * m_Scale_X;
  const float sy = sign();
  const float dy = sy * static_cast<float>(10 + random.Below(90)) * m_Scale_Y;
  Pet_Move(engine::Vec2{from.x + dx, from.y + dy});
}

void AVATAR_INFO::Process_Pet_Expression(float dt) {
  engine::Sprite* pet = m_Pet.get();
  m_Pet_Timer += dt;
  // While the body holds its second cell the branch for phase 1 is not taken, so the timer stays
  // past zero and the test is repeated in each frame until the body is back on its first cell.
  if (m_Pet_Timer < 0.f) return;
  const Pet_Expression& e = PET_EXPRESSION[m_Pet_Feel];
  if (m_Pet_Phase == 0) {
    pet->setTextureRect(Cell(e.first, PET_CELL, PET_CELL));
    // A first time of 0, as in the first row of the table, selects the random wait.
    m_Pet_Timer = e.first_time > 0.f ? -e.first_time : Random_Wait();
    m_Pet_Phase = 1;
  } else if (m_Feel_Phase == 1) {
    // The pet's second look waits for the body's own.
    pet->setTextureRect(Cell(e.second, PET_CELL, PET_CELL));
    m_Pet_Timer = -e.second_time;
    m_Pet_Phase = 0;
  }
}
