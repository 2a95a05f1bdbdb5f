// AVATAR_INFO: one player's avatar drawn on a screen layer: a body with
// facial expressions, six worn parts over and under it, an optional pet that
// walks near it on its own shadow, a level-up effect and a room-host badge.
//
//   AVATAR_INFO avatar;                                    // a member of the screen
//   avatar.Init_AVATAR_INFO(layer, Sx, Sy, g_PLAYER_INFO.m_Gender,
//                           g_PLAYER_INFO.m_Wear_Item, 1);  // pet mode 1
//   avatar.Set_Position(240 * Sx, 300 * Sy);
//   avatar.Set_Feel(g_PLAYER_INFO.m_Feel, true);
//   ...
//   avatar.Process(dt);                                    // every frame
//
// Pictures. The body is texture 77 (gender non-zero) or 45 (gender 0) cut in
// 128 x 256 cells: (0,0)/(128,0) normal and its blink, (256,0)/(384,0) happy,
// (0,256)/(128,256) angry, (256,256)/(384,256) sad. Worn parts come from the
// gender's item catalogue of g_Info (male for gender non-zero): part 0 z 2,
// part 1 z 1, part 2 z 4 with its back picture at z 1, part 3 z 6, part 4
// z 0, part 5 z 5 looping 8 frames of its item's rectangle size (two rows of
// four), part 6 the pet. Pet pictures are 84 x 84 cells ((0,0) (84,0) (168,0)
// on the first row, (0,84) (84,84) (168,84) on the second) and face left;
// the pet is mirrored while it walks right. Texture 61 is the pet's shadow,
// 86 and 87 the level-up column and glow (4 x 4 cells of 128 x 128),
// "host_icon.png" the host badge. Every picture comes through
// g_Resource.Get_Texture; a number without a picture gives a sprite that
// shows nothing, never a failure.
//
// Nodes. The root (no picture, anchor (0.5, 0), scaled by the screen's scale
// factors) is added to the layer at z 0 and carries the body, the parts, the
// level-up sprites and the badge; it draws them through one cached picture
// (engine::Picture_Cache), drawn directly while the level-up glows. Pet and shadow are added to the layer
// itself, scaled like the root, so they can walk away from it and sort by
// depth among the other avatars. The layer owns every node; the avatar only
// points at them, and stops touching them once they are gone (a removed
// layer, a screen torn down before its avatar), so a late call is harmless.
// Nodes are named after what they are ("Avatar_Root", "Avatar_Body",
// "Avatar_Part_<p>", "Avatar_Part_2_Back", "Avatar_Pet", "Avatar_Pet_Shadow",
// "Avatar_LvUp_Column", "Avatar_LvUp_Glow", "Avatar_Host") for tree dumps.
//
// Pet modes: 0 roams left and right between x limits (0 .. window width
// until Set_Pet) at the depth of the avatar; 1 wanders around the avatar,
// comes back when it is farther than 70 units (times the x scale), and sorts
// pet and shadow by depth (z 100000 - the shadow's y).
//
// Random waits (expressions 1.00 to 3.99 s, pet walks) come from
// g_Random_Source unless Set_Random_Source gives the avatar its own.
//
// Bad input is bounded: an item number not below its part's catalogue count,
// a part above 6, a feel above 3 (pet feel above 2) or a null item array is
// ignored with a log line and leaves the avatar as it was.
//
// Main thread only. Process allocates nothing: the pet's hops (its jump,
// the shadow's slide and squash) are stepped by Process itself, not by new
// actions.
#pragma once

#include <memory>

#include "engine/Geometry.h"
#include "widgets/Art_Catalogue.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Random_Source;
struct Avatar_Data;
class Avatar_Data_List;

inline constexpr int AVATAR_WORN_PART_COUNT = 6;  // parts 0-5; part 6 is the pet
inline constexpr int AVATAR_PET_PART = 6;
inline constexpr int AVATAR_BODY_TEXTURE_MALE = 77;
inline constexpr int AVATAR_BODY_TEXTURE_FEMALE = 45;
inline constexpr int AVATAR_PET_SHADOW_TEXTURE = 61;
inline constexpr int AVATAR_LVUP_COLUMN_TEXTURE = 86;
inline constexpr int AVATAR_LVUP_GLOW_TEXTURE = 87;
inline constexpr const char* AVATAR_HOST_ICON = art::kHost_Icon.picture;

enum Avatar_Feel : unsigned char {
  AVATAR_FEEL_NORMAL = 0,
  AVATAR_FEEL_HAPPY = 1,
  AVATAR_FEEL_ANGRY = 2,
  AVATAR_FEEL_SAD = 3,
};

class AVATAR_INFO {
 public:
  AVATAR_INFO() = default;
  AVATAR_INFO(const AVATAR_INFO&) = delete;
  AVATAR_INFO& operator=(const AVATAR_INFO&) = delete;

  // Builds the avatar on `layer` and shows the seven items (parts 0-6). A
  // second call first takes the pictures of the first one off their layer.
  // A null layer is refused (the avatar stays unused).
  void Init_AVATAR_INFO(engine::Node* layer, float scale_x, float scale_y, unsigned char gender,
                        const unsigned char* items, int pet_mode);

  // Shows all seven parts (items[0..6]).
  void Set_Avatar(const unsigned char* items);
  // Shows item `item` of part `part`; an item outside the catalogue leaves
  // the part as it was. Item 0 of the pet part is "no pet".
  void Set_Avatar(unsigned char part, unsigned char item);
  // The catalogue of later Set_Avatar calls; also puts the gender's body
  // picture in place (same expression cell), so a reused seat shows the
  // right body.
  void Set_Gender(unsigned char gender);

  void Set_Position(float x, float y);
  float Get_Pos_X() const;
  float Get_Pos_Y() const;
  // The root's z-order among the layer's children (mode 0 pets follow it).
  void Set_ZOrder(int z);
  // The root, and the pet with its shadow when a pet is worn.
  void Set_Visible(bool visible);
  // Mirrors root, body, part pictures and pet; false shows them unmirrored.
  void Set_Reverse(bool reverse);
  // The expression (0-3), restarted from its first cell. With `pet` the pet
  // follows: normal 0, happy 1, sad 2; angry leaves the pet's feel.
  void Set_Feel(unsigned char feel, bool pet);

  // Pet mode (0 or 1; another value keeps the mode) and walking bounds: the
  // x limits of mode 0 and two further bounds kept for callers. Only with a pet.
  void Set_Pet(int kind, float min_x, float max_x, float bound_3, float bound_4);
  // Puts pet and shadow at (x, y) at once (no walk pending) and restarts
  // the pet's bobbing. Only with a pet.
  void Set_Pet_Position(float x, float y);
  // Walk state: no target, next step in 2.1 s, expression from its start.
  void Pet_Init();
  // The pet's expression (0-2), restarted from its first cell.
  void Pet_Feel(unsigned char feel);
  // A new walking target for the pet.
  void Pet_Move(engine::Vec2 target);

  // Plays the level-up column and glow once; both keep their last frame.
  void Effect_LvUp();
  // Shows or hides the room-host badge.
  void Effect_Admin(bool show);

  // Whether `point` (in the layer's space) lies on part 0's picture, edges
  // included. Without a part 0 picture nothing touches.
  bool Is_Touch(engine::Vec2 point) const;
  // Whether Init_AVATAR_INFO built the avatar.
  bool Is_Used() const { return m_Used; }

  // Advances the expressions and the pet by dt seconds.
  void Process(float dt);

  // Draws from `source` (not owned; must outlive the avatar) instead of
  // g_Random_Source; nullptr goes back to g_Random_Source.
  void Set_Random_Source(Random_Source* source) { m_pRandom = source; }

  // --- what the avatar holds (screens lay out around it, tests look) ---
  unsigned char Get_Feel() const { return m_Feel; }
  unsigned char Get_Pet_Feel() const { return m_Pet_Feel; }
  unsigned char Get_Gender() const { return m_Gender; }
  int Get_Pet_Mode() const { return m_Pet_Mode; }
  int Get_ZOrder() const { return m_Avatar_Z; }
  bool Is_Pet_Shown() const { return m_Pet_Show != 0; }
  bool Is_Pet_Moving() const { return m_Pet_Moving != 0; }
  engine::Vec2 Get_Pet_Target() const { return m_Pet_Target; }
  // nullptr when not built or already gone with its layer.
  engine::Sprite* Get_Root() const;
  engine::Sprite* Get_Body() const;
  // Parts 0-5 (nullptr until first shown); Get_Part_Back is part 2's second picture.
  engine::Sprite* Get_Part(int part) const;
  engine::Sprite* Get_Part_Back() const;
  engine::Sprite* Get_Pet() const;
  engine::Sprite* Get_Pet_Shadow() const;
  engine::Sprite* Get_LvUp_Column() const;
  engine::Sprite* Get_LvUp_Glow() const;
  engine::Sprite* Get_Host_Badge() const;

 private:
  // A node the layer owns, with the token that says it still exists.
  struct Held {
    engine::Sprite* node = nullptr;
    std::weak_ptr<const void> life;

    engine::Sprite* get() const { return node != nullptr && !life.expired() ? node : nullptr; }
    void Set(engine::Sprite* s);
    void Reset() { *this = Held{}; }
  };

  const Avatar_Data_List* Catalogue() const;
  Random_Source& Random() const;
  float Random_Wait() const;  // -(100 + random below 300) / 100 seconds
  engine::Sprite* Make_Part_Sprite(Held& slot, int z, const char* name);
  void Show_Worn_Part(int part, const Avatar_Data& item);
  void Show_Pet(unsigned char item, const Avatar_Data& data);
  void Start_Pet_Bobbing();
  void Stop_Pet_Walk();
  void Remove_Pictures();

  void Process_Expression(float dt);
  void Process_Pet(float dt);
  void Pet_Step();
  void Advance_Pet_Hop(float dt);
  void Choose_Pet_Target();
  void Process_Pet_Expression(float dt);

  engine::Node* m_pLayer = nullptr;
  std::weak_ptr<const void> m_Layer_Life;
  Held m_Root;
  Held m_Body;
  Held m_Part[AVATAR_WORN_PART_COUNT];
  Held m_Part_Back;
  Held m_Pet;
  Held m_Pet_Shadow;
  Held m_LvUp_Column;
  Held m_LvUp_Glow;
  Held m_Host_Badge;
  Random_Source* m_pRandom = nullptr;

  bool m_Used = false;
  float m_Scale_X = 1.f;
  float m_Scale_Y = 1.f;
  unsigned char m_Gender = 0;
  unsigned char m_Feel = AVATAR_FEEL_NORMAL;
  float m_Feel_Timer = 0.f;  // counts up to 0
  int m_Feel_Phase = 0;
  int m_Avatar_Z = 0;

  unsigned char m_Pet_Show = 0;
  unsigned char m_Pet_Placed = 0;
  unsigned char m_Pet_Feel = 0;
  float m_Pet_Timer = 0.f;  // counts up to 0
  int m_Pet_Phase = 0;
  int m_Pet_Mode = 0;
  float m_Pet_Step_Timer = 0.f;
  float m_Pet_Step_Interval = 2.1f;
  int m_Pet_Moving = 0;
  engine::Vec2 m_Pet_Target{};
  struct Pet_Hop {
    bool active = false;
    float time = 0.f;  // seconds since the hop began
    engine::Vec2 pet_from{};
    engine::Vec2 shadow_from{};
    engine::Vec2 step{};
    float height = 0.f;
  };
  Pet_Hop m_Pet_Hop;
  float m_Pet_Min_X = 0.f;
  float m_Pet_Max_X = 0.f;
  float m_Pet_Bound_3 = 0.f;  // window height at creation
  float m_Pet_Bound_4 = 0.f;
};
