// Room_Player: one seat of the OX room: who sits there and the nodes that
// show him on the field (ground sprite, avatar, name label on its plate,
// speech bubble, the money and EXP pop-ups, the couple heart).
//
//   Room_Player& seat = m_Seat[n];
//   seat.Init_Room_Player(world, Sx, Sy, win);      // once, when the room is built
//   seat.Set_Reverse(x);  seat.Layout(x, y);  seat.Set_Visible(true);
//   seat.Select(side, x, y);                        // a confirmed O/X move
//   seat.Reset();                                   // the player left
//
// Every node lives on the world layer given to Init_Room_Player (the field
// the room pans like a camera); the seat only points at them. Positions are
// window points of that layer. Main thread only.
#pragma once

#include "engine/Geometry.h"
#include "widgets/AVATAR_INFO.h"
#include "widgets/Util_Speak_Box.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

struct Room_Player {
  static constexpr int kNameSize = 64;
  // Depth of an avatar standing at y points: lower avatars draw in front.
  static constexpr int kDepthTop = 99999;
  // Above every avatar: plates and labels, then bubbles, then pop-ups.
  static constexpr int kZ_Label = 100000;
  static constexpr int kZ_Bubble = 100100;
  static constexpr int kZ_Pop = 100200;
  static constexpr float kPetDrop = 3.f;         // the pet stands this far below the feet
  static constexpr float kNameDrop = 0.01f;      // of H, the name below the feet
  static constexpr float kPlatePadding = 20.f;   // design units beside the name
  static constexpr float kPlateRim = 4.f;        // design units above and below it
  static constexpr float kBubbleRise = 0.22f;    // of H, the bubble and EXP pop-up over the feet
  static constexpr float kExpIconShift = 0.04f;  // of W, the icons left of their labels

  // Sizes the dark plate under a pop-up label (the EXP "+", the money) to its
  // text; the pop-ups pass over the field, hair and clothes alike.
  static void Fit_Pop_Plate(engine::LabelTTF& label);
  static constexpr float kMoneyAboveExp = 0.04f;  // of H
  static constexpr float kNameFontSize = 18.f;
  static constexpr float kPopFontSize = 20.f;

  static int Depth_At(float y) { return kDepthTop - static_cast<int>(y); }
  // Gap between the name label and the couple heart, by the window's width.
  static float Heart_Gap(float win_width) { return win_width > 1280 ? 140.f : win_width > 720 ? 70.f : 20.f; }

  int m_Player_Index = -1;  // -1 while the seat is empty
  int m_Seat = -1;          // -1 while the seat is empty
  bool m_Host = false;
  engine::Sprite* m_pGround = nullptr;
  AVATAR_INFO m_Avatar;
  float m_Avatar_X = 0.5f;  // the avatar's remembered x (Set_Reverse compares with it)
  char m_Name[kNameSize] = {};
  int m_Value = 0;
  unsigned char m_Side = 1;  // 1 O, 0 X
  unsigned char m_Gender = 0;
  engine::LabelTTF* m_pName_Label = nullptr;
  engine::Sprite* m_pName_Plate = nullptr;
  Util_Speak_Box m_Speak_Box;
  engine::Sprite* m_pMoney_Icon = nullptr;
  engine::LabelTTF* m_pMoney_Label = nullptr;
  engine::Sprite* m_pExp_Icon = nullptr;
  engine::LabelTTF* m_pExp_Label = nullptr;
  engine::Sprite* m_pCouple_Heart = nullptr;

  Room_Player() = default;
  Room_Player(const Room_Player&) = delete;
  Room_Player& operator=(const Room_Player&) = delete;

  // Builds the seat's nodes on `world` (all hidden); `slot` names them. The
  // avatar is drawn at `avatar_scale` of the design size; the speech bubble
  // goes on `bubble_layer` when one is given.
  void Init_Room_Player(engine::Node* world, float sx, float sy, engine::Size win, int slot, float avatar_scale = 1.f,
                        engine::Node* bubble_layer = nullptr);
  bool Is_Occupied() const { return m_Seat >= 0; }
  // Every node of the seat, the speech bubble included.
  void Set_Visible(bool visible);
  // Faces the avatar the way a move to x goes (mirrored when x is right of
  // the remembered x) and remembers x.
  void Set_Reverse(float x);
  // Places every node around the feet point (x, y) and sets the depths.
  void Layout(float x, float y);
  // A confirmed move: the side is stored and the seat goes to (x, y) at once.
  void Select(unsigned char side, float x, float y);
  // The empty seat: no player, nothing shown, no host mark.
  void Reset();
  // Whether a point of the world layer lies on the name label.
  bool Is_Name_Touch(engine::Vec2 world_point) const;

 private:
  float m_Sx = 1.f;
  float m_Sy = 1.f;
  engine::Size m_Win{};
};
