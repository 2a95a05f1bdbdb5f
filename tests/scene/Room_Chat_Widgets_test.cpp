// The chat window and the speech bubbles drawn with the built art, as a room
// shows them: the bubble's text stays readable in every size class, a
// feeling face shows in the bubble and after a chat line, and a screenshot
// of the whole set is kept for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "scene/Ink_Contrast.h"
#include "scene/Scene_Test_Env.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Util_Chat_Window.h"
#include "widgets/Util_Speak_Box.h"

namespace {

using scene_test::director;

class Room_Chat_Widgets_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& d = director();
    d.resume();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
    }
    auto scene = engine::Scene::create();
    scene_ = scene.get();
    d.replaceScene(std::move(scene));
    d.step(0.f);
    // A light room floor behind the widgets.
    scene_->add(engine::LayerColor::create(engine::Color3B{200, 230, 250}, 255), -1);
    bubbles_ = engine::TextureCache::instance().load(art::kSpeak_Bubble.picture);
    feel_ = engine::TextureCache::instance().load(art::kRoom_Feel.picture);
    ASSERT_NE(bubbles_, nullptr);
    ASSERT_NE(feel_, nullptr);
  }
  void TearDown() override { scene_->removeAllChildren(); }

  engine::Scene* scene_ = nullptr;
  engine::Texture* bubbles_ = nullptr;
  engine::Texture* feel_ = nullptr;
};

TEST_F(Room_Chat_Widgets_Test, BubbleTextsReadInEveryClassAndTheSetLooksRight) {
  const char* texts[] = {"", "halo", "halo\nsemua", "satu dua tiga empat lima", "satu dua tiga empat lima enam tujuh"};
  Util_Speak_Box speak[6];
  for (int i = 0; i < 5; ++i) {
    speak[i].Init_Util_Speak_Box(scene_, bubbles_, 0.9f, 0.9f);
    speak[i].Feel_Icon()->setTextureKeepRect(feel_);
    speak[i].Set_Position(50.f + 95.f * static_cast<float>(i % 5), 620.f);
    speak[i].Set_Text(texts[i]);
    EXPECT_EQ(speak[i].Size_Class(), i) << texts[i];
  }
  speak[5].Init_Util_Speak_Box(scene_, bubbles_, 0.9f, 0.9f);
  speak[5].Feel_Icon()->setTextureKeepRect(feel_);
  speak[5].Set_Position(240, 440);
  speak[5].Set_Text("AVATAR_FEEL_HAPPY");

  Util_Chat_Window chat;
  chat.Init_Util_Chat_Window(scene_, 1000, 1.f, 1.f, 480, 26, 0);
  chat.Set_Position(240, 60);
  for (int i = 0; i < 5; ++i) chat.Feel_Icon(i)->setTextureKeepRect(feel_);
  chat.Text_Add("budi", "", Util_Chat_Window::kKind_System);
  chat.Text_Add("budi", "halo semua!", Util_Chat_Window::kKind_Chat);
  chat.Feel_Add("ana", 3);
  chat.Text_Add("ana", "ayo main", Util_Chat_Window::kKind_Chat);
  ASSERT_TRUE(chat.Set_Touch(chat.Background()->boundingBox().center()));
  director().step(0.f);

  for (int i = 1; i < 5; ++i) EXPECT_GE(g_Ink_Contrast(director(), *speak[i].Label()), 4.5) << texts[i];
  EXPECT_GT(g_Ink_Contrast(director(), *speak[5].Feel_Icon()), 2.0) << "the face shows in the bubble";
  EXPECT_GT(g_Ink_Contrast(director(), *chat.Feel_Icon(2)), 2.0) << "the face shows after the chat line";
  EXPECT_TRUE(director().screenshot("room_chat_widgets.png"));
}

}  // namespace
