// Shared set-up of the character-creation tests: the form and its three
// pickers registered with the scene registry, helpers to find the running
// screen and its nodes by name, to press buttons and drag lists through the
// director's normal input dispatch, and to write screenshots into the test's
// working directory.
//
//   class My_Test : public char_test::Character_Fixture {};
//   TEST_F(My_Test, ...) {
//     auto* form = Open_Form();                     // a Scene_Character runs
//     ASSERT_TRUE(Press("Callback_Menu_Year"));
//     auto* year = Wait_For<Scene_CHAR_Year>();    // the picker replaced it
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "data/ACCOUNT_INFO.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "scene/Scene_Registry.h"
#include "scene/Scene_Test_Env.h"
#include "startup/Scene_CHAR_Area_0.h"
#include "startup/Scene_CHAR_Area_1.h"
#include "startup/Scene_CHAR_Year.h"
#include "startup/Scene_Character.h"

namespace char_test {

using scene_test::director;
using scene_test::Step_Until;

inline void Register_Character_Scenes() {
  g_Register_Scene(Scene_Kind::Character, [] { return Scene_Character::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Year, [] { return Scene_CHAR_Year::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Area_0, [] { return Scene_CHAR_Area_0::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Area_1, [] { return Scene_CHAR_Area_1::scene(); });
}

// The screen of the running scene when it is a T (its first child), else nullptr.
template <class T>
T* Running() {
  engine::Scene* scene = director().runningScene();
  if (scene == nullptr || scene->children().empty()) return nullptr;
  return dynamic_cast<T*>(scene->children().front().get());
}

// The first node in the subtree named `name` (and tagged `tag`, unless -1)
// that is visible with all its ancestors; depth first, in drawing order.
inline engine::Node* Find_Node(engine::Node* root, std::string_view name, int tag = -1) {
  if (root == nullptr) return nullptr;
  if (root->name() == name && (tag < 0 || root->tag() == tag) && root->isVisibleInTree()) return root;
  for (const auto& child : root->children()) {
    if (engine::Node* found = Find_Node(child.get(), name, tag)) return found;
  }
  return nullptr;
}

inline engine::Node* Find_Running(std::string_view name, int tag = -1) {
  return Find_Node(director().runningScene(), name, tag);
}

// A touch at a window point: began and ended, then enough frames for a
// button's release animation to finish and fire.
inline void Tap_At(engine::Vec2 at) {
  director().injectTouch(engine::TouchPhase::Began, 1, at);
  director().injectTouch(engine::TouchPhase::Ended, 1, at);
  for (int i = 0; i < 5; ++i) director().step(0.02f);
}

// Taps the centre of the named node; false when no such node is visible.
inline bool Press(std::string_view name, int tag = -1) {
  engine::Node* node = Find_Running(name, tag);
  if (node == nullptr) return false;
  Tap_At(node->worldBoundingBox().center());
  return true;
}

// A drag from one height to another at x, in `steps` moves one frame of
// `dt` apart; the finger then rests for `rest` seconds (one frame) and is
// lifted (no frame after the release).
inline void Drag(float x, float from_y, float to_y, int steps, float dt = 0.016f, float rest = 0.f) {
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{x, from_y});
  for (int i = 1; i <= steps; ++i) {
    const float y = from_y + (to_y - from_y) * static_cast<float>(i) / static_cast<float>(steps);
    director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{x, y});
    director().step(dt);
  }
  if (rest > 0.f) director().step(rest);
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{x, to_y});
}

// Scrolls a list up by `distance` points with no fling (the finger rests
// before it lifts), in drags of at most 450 points from height 150.
inline void Scroll_Up(float distance) {
  constexpr float kFrom = 150.f;
  constexpr float kLongest = 450.f;
  while (distance > 0.f) {
    const float part = distance < kLongest ? distance : kLongest;
    Drag(240.f, kFrom, kFrom + part, 10, 0.016f, 0.15f);
    distance -= part;
  }
}

// Steps frames until a T runs (a replacement is applied between frames).
template <class T>
T* Wait_For(int ms = 4000) {
  T* screen = nullptr;
  Step_Until([&] { return (screen = Running<T>()) != nullptr; }, ms);
  return screen;
}

// Writes a PNG of the frame as it is now into the working directory.
inline void Screenshot(const std::string& name) {
  director().step(0.f);
  EXPECT_TRUE(director().screenshot(name)) << name;
}

class Character_Fixture : public scene_test::Scene_Fixture {
 protected:
  void SetUp() override {
    scene_test::Scene_Fixture::SetUp();
    Register_Character_Scenes();
  }

  // Runs a new form (built from g_ACCOUNT_INFO as it is now).
  Scene_Character* Open_Form() {
    director().replaceScene(Scene_Character::scene());
    director().step(0.f);
    return Running<Scene_Character>();
  }

  // The main connection open and keyed with the peer (as the title or the
  // e-mail creation leave it), then a new form.
  Scene_Character* Open_Connected_Form() {
    if (!Connect_Keyed(peer)) return nullptr;
    return Open_Form();
  }

  // Types into the nickname field as the keyboard would.
  void Type_Nick(const std::string& text) {
    ASSERT_TRUE(Press("Callback_Menu_Nick"));
    director().injectText(text);
    director().step(0.f);
  }

  // A form with everything but the nickname chosen.
  static void Fill_Record(int gender = 0, int year = 20, int area1 = 12, int area2 = 3) {
    g_ACCOUNT_INFO.m_Gender = static_cast<unsigned char>(gender);
    g_ACCOUNT_INFO.m_Year = static_cast<unsigned char>(year);
    g_ACCOUNT_INFO.m_Area1 = static_cast<unsigned char>(area1);
    g_ACCOUNT_INFO.m_Area2 = static_cast<unsigned char>(area2);
  }

  static void Set_Identity(const char* id, const char* pw, int login_type) {
    std::snprintf(g_ACCOUNT_INFO.m_ID, sizeof g_ACCOUNT_INFO.m_ID, "%s", id);
    std::snprintf(g_ACCOUNT_INFO.m_PW, sizeof g_ACCOUNT_INFO.m_PW, "%s", pw);
    g_ACCOUNT_INFO.m_Login_Type = login_type;
  }
};

}  // namespace char_test
