// Room_Host_Character: the rooms' host character: a backdrop, the character
// and its speech bubble with a label. It pops in, breathes, and says one text
// after another every 6 seconds from a table of speech steps until it leaves.
//
//   m_Host_Char.Build(*this, kZ_Host, {x, y}, {bubble_x, bubble_y});
//   m_Host_Char.In([this] { MC_In_End(); });          // MC_In
//   m_Host_Char.In_End(first_text, [this] { MC_Speech_End(); });
//   m_Host_Char.Speech_End(kSpeech, [this] { MC_Speech_End(); });
//   m_Host_Char.Out([this] { MC_Out_End(); });  ...  m_Host_Char.Hide();
//
// The nodes belong to the scene given to Build (named m_pMC_Backdrop, m_pMC,
// m_pMC_Bubble, m_pLabel_MC); the speech timer is the scene's. Main thread only.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/Geometry.h"

class Scene_Base;
namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

// One step of the host's speech: the text it says and the step that follows.
struct Host_Speech_Step {
  int text;
  int next;
};

class Room_Host_Character {
 public:
  static constexpr float kSpeechSeconds = 6.f;
  static constexpr float kLabelWidth = 224.f;

  // The character stands at `at`, its bubble at `bubble_at` (design units),
  // drawn at `scale` of the design size.
  void Build(Scene_Base& scene, int z, engine::Vec2 at, engine::Vec2 bubble_at, float scale = 1.f);

  // Shown: after 0.3 s the character pops (1.1, 0.9, 1.0), waits 0.3 s, then `in_end`.
  void In(std::function<void()> in_end);
  // Breathes forever; the bubble pops in when hidden and says `text` in
  // white; the speech step becomes 1; `speech_end` runs after 6 s.
  void In_End(int text, std::function<void()> speech_end);
  // The bubble pops again and the step's text shows (a step outside the
  // table changes nothing); `speech_end` runs again after 6 s.
  void Speech_End(std::span<const Host_Speech_Step> steps, std::function<void()> speech_end);
  // Shrinks character and bubble in 0.1 s, then `out_end`; the speech stops.
  void Out(std::function<void()> out_end);
  // Character, backdrop and bubble hidden.
  void Hide();
  // The bubble pops (0 -> 1.1 -> 0.9 -> 1.0) with `text` in `colour`.
  void Say(const std::string& text, engine::Color3B colour);

  int Step() const { return m_Step; }
  engine::Sprite* Character() const { return m_pMC; }
  engine::Sprite* Bubble() const { return m_pBubble; }
  engine::LabelTTF* Label() const { return m_pLabel; }

 private:
  void Pop_In(engine::Node* node, float delay, std::function<void()> then);

  Scene_Base* m_pScene = nullptr;
  float m_Sx = 1.f, m_Sy = 1.f;
  int m_Step = 0;
  engine::Sprite* m_pBackdrop = nullptr;
  engine::Sprite* m_pMC = nullptr;
  engine::Sprite* m_pBubble = nullptr;
  engine::LabelTTF* m_pLabel = nullptr;
};
