// Util_Chat_Window and Util_Speak_Box on the real headless director: the
// five-line ring and its wrap, the three kinds of line, feeling icons, the
// expansion of modes 0, 1 and others, and the bubble's size classes and
// feeling faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Util_Chat_Window.h"
#include "widgets/Util_Speak_Box.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// The height of one line, which is also the distance between the lines of an expanded window.
constexpr float kLine = 26.f;

class Chat_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override { scene_ = render_test::freshScene(); }
  void TearDown() override {
    // Removal alone does not free the nodes; the next call does, so that none is left for the
    // following test.
    scene_->removeAllChildren();
    engine::releaseDeferredNodes();
  }

  // The position is scaled by the same factors as the window, and it is set after Init because the
  // window has no nodes before that.
  void Init(int mode, float sx = 1.f, float sy = 1.f) {
    chat_.Init_Util_Chat_Window(scene_, 1000, sx, sy, 480, kLine, mode);
    chat_.Set_Position(240 * sx, 300 * sy);
  }
  // The texts of the shown lines, bottom (newest) first, with their y.
  struct Shown {
    std::string name, text;
    float y;
  };
  // Slots are reused in a ring, so slot order is not display order. Sorting by y puts the newest
  // line first, as it stands at the bottom.
  std::vector<Shown> Shown_Lines() const {
    std::vector<Shown> lines;
    for (int i = 0; i < Util_Chat_Window::kLines; ++i) {
      engine::LabelTTF* name = chat_.Name_Label(i);
      engine::LabelTTF* text = chat_.Text_Label(i);
      // The two labels of a line must be shown or hidden together; one without the other fails in
      // any test that calls this.
      EXPECT_EQ(name->isVisible(), text->isVisible());
      if (text->isVisible()) lines.push_back({name->string(), text->string(), text->position().y});
    }
    std::sort(lines.begin(), lines.end(), [](const Shown& a, const Shown& b) { return a.y < b.y; });
    return lines;
  }
  // Worked out anew at each call, because the box changes when the window expands.
  Vec2 Centre() const { return chat_.Background()->boundingBox().center(); }

  engine::Scene* scene_ = nullptr;
  Util_Chat_Window chat_;
};

TEST_F(Chat_Window_Test, SixLinesKeepTheLastFiveWithTheNewestAtTheBottom) {
  Init(0);
  EXPECT_EQ(chat_.Newest(), -1);
  EXPECT_TRUE(Shown_Lines().empty()) << "nothing shows before the first line";
  for (int i = 1; i <= 6; ++i) chat_.Text_Add("budi", "l" + std::to_string(i), Util_Chat_Window::kKind_Chat);
  EXPECT_EQ(chat_.Newest(), 0) << "the sixth line wraps onto slot 0";
  EXPECT_EQ(chat_.Oldest(), 1);

  std::vector<Shown> shown = Shown_Lines();
  ASSERT_EQ(shown.size(), 1u) << "collapsed: one line";
  EXPECT_EQ(shown[0].text, " : l6");
  EXPECT_FLOAT_EQ(shown[0].y, 0.f);

  ASSERT_TRUE(chat_.Set_Touch(Centre()));
  shown = Shown_Lines();
  ASSERT_EQ(shown.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // Counting up from the bottom, line k is l(6 - k) at y = 26 * k, so l6 stands at 0 and l2 at
    // 104.
    EXPECT_EQ(shown[static_cast<size_t>(k)].text, " : l" + std::to_string(6 - k)) << k;
    EXPECT_FLOAT_EQ(shown[static_cast<size_t>(k)].y, static_cast<float>(k) * kLine) << k;
  }

  // Two more: the ring goes on wrapping and still keeps five.
  chat_.Text_Add("budi", "l7", Util_Chat_Window::kKind_Chat);
  chat_.Text_Add("budi", "l8", Util_Chat_Window::kKind_Chat);
  // l7 went to slot 1 and l8 to slot 2, so the oldest line left is l4 in slot 3. The window stayed
  // expanded while they were added.
  EXPECT_EQ(chat_.Newest(), 2);
  EXPECT_EQ(chat_.Oldest(), 3);
  shown = Shown_Lines();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown.front().text, " : l8");
  EXPECT_EQ(shown.back().text, " : l4");
}

// A system line ignores the text it is given and builds a fixed sentence from the name. The "%s"
// in the chat text must come out unchanged, which shows that chat text is not used as a format
// string.
TEST_F(Chat_Window_Test, LinesOfEachKindTakeTheirTextsAndColours) {
  Init(0);
  struct Case {
    int kind;
    std::string name, text;
    engine::Color3B name_colour, text_colour;
  };
  const engine::Color3B yellow{255, 255, 0}, green{0, 255, 0}, white{255, 255, 255};
  const Case cases[] = {
      {Util_Chat_Window::kKind_System, "[SYSTEM]", " : budi sudah ikut main.", yellow, yellow},
      {Util_Chat_Window::kKind_Chat, "budi", " : halo 100%s", green, white},
  };
  for (const Case& c : cases) {
    chat_.Text_Add("budi", "halo 100%s", c.kind);
    engine::LabelTTF* name = chat_.Name_Label(chat_.Newest());
    engine::LabelTTF* text = chat_.Text_Label(chat_.Newest());
    EXPECT_EQ(name->string(), c.name) << c.kind;
    EXPECT_EQ(text->string(), c.text) << c.kind;
    EXPECT_EQ(name->color(), c.name_colour) << c.kind;
    EXPECT_EQ(text->color(), c.text_colour) << c.kind;
    EXPECT_FLOAT_EQ(name->position().x, 20.f);
    EXPECT_FLOAT_EQ(text->position().x, 120.f);
  }

  // Fill the ring, then an unknown kind takes the next slot (the oldest) and
  // keeps its old line, now shown at the bottom.
  for (int i = 0; i < 3; ++i) chat_.Text_Add("ana", "x", Util_Chat_Window::kKind_Chat);
  chat_.Text_Add("ana", "ignored", 7);
  EXPECT_EQ(chat_.Newest(), 0);
  const std::vector<Shown> shown = Shown_Lines();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "[SYSTEM]");
  EXPECT_FLOAT_EQ(shown[0].y, 0.f);
}

TEST_F(Chat_Window_Test, FeelingIconsShowOnlyOnShownFeelingLines) {
  Init(0);
  chat_.Feel_Add("ana", 1);
  // The slot is kept because later lines move Newest on, while the checks below still need this
  // line.
  const int feel_slot = chat_.Newest();
  engine::Sprite* icon = chat_.Feel_Icon(feel_slot);
  EXPECT_EQ(chat_.Text_Label(feel_slot)->string(), " : ");
  EXPECT_EQ(chat_.Name_Label(feel_slot)->string(), "ana");
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->textureRect(), (Rect{Vec2{0, 192}, Size{64, 64}})) << "happy";
  EXPECT_FLOAT_EQ(icon->scaleX(), 0.5f);
  EXPECT_FLOAT_EQ(icon->position().x, 130.f);
  EXPECT_FLOAT_EQ(icon->position().y, -5.f);

  // A chat line on top: collapsed, the feeling line and its icon are hidden.
  chat_.Text_Add("budi", "hai", Util_Chat_Window::kKind_Chat);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_FALSE(chat_.Feel_Icon(chat_.Newest())->isVisible()) << "a chat line shows no icon";
  ASSERT_TRUE(chat_.Set_Touch(Centre()));
  EXPECT_TRUE(icon->isVisible()) << "expanded, the feeling line shows again";
  // The line has moved up to y 26, and its icon sits 5 below that, at 21.
  EXPECT_FLOAT_EQ(icon->position().y, kLine - 5.f);

  // The four feelings' cells; another number keeps the icon's last cell.
  const Rect cells[] = {{{64, 128}, {64, 64}}, {{0, 192}, {64, 64}}, {{0, 256}, {64, 64}}, {{64, 192}, {64, 64}}};
  for (int feel = 0; feel < 4; ++feel) {
    // The feeling line and the chat line took slots 0 and 1, so these four go to slots 2, 3, 4 and
    // 0. That leaves slot 1 for the next call.
    chat_.Feel_Add("ana", feel);
    EXPECT_EQ(chat_.Feel_Icon(chat_.Newest())->textureRect(), cells[feel]) << feel;
  }
  chat_.Feel_Add("ana", 9);  // lands on the slot of the chat line, whose icon never changed
  engine::Sprite* chat_icon = chat_.Feel_Icon(chat_.Newest());
  EXPECT_EQ(chat_.Newest(), feel_slot + 1);
  // The chat line's icon still has its starting cell, which is the same as that of feeling 0. An
  // unknown number changes no cell but does show the icon.
  EXPECT_EQ(chat_icon->textureRect(), cells[0]);
  EXPECT_TRUE(chat_icon->isVisible());
}

// With a y scale of 1.5 a line is 39 high on the screen. In mode 1 the window moves down by 4 * 39
// = 156, from 450 to 294, and so keeps its top edge. Mode 2 keeps its size, yet its tap still
// shows all five lines.
TEST_F(Chat_Window_Test, TapsExpandByMode) {
  struct Case {
    int mode;
    float collapsed_height, expanded_height, expanded_y;
  };
  const float sy = 1.5f;
  const Case cases[] = {
      {0, kLine, 5 * kLine, 300 * sy},                   // grows upward
      {1, kLine, 5 * kLine, 300 * sy - 4 * kLine * sy},  // grows downward, top edge kept
      {2, kLine, kLine, 300 * sy},                       // never resizes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    scene_ = render_test::freshScene();
    Util_Chat_Window chat;
    chat.Init_Util_Chat_Window(scene_, 1000, 2.f, sy, 480, kLine, c.mode);
    chat.Set_Position(480, 300 * sy);
    // Five lines fill the ring, so an expanded window has one to show in each slot.
    for (int i = 0; i < 5; ++i) chat.Text_Add("budi", "x", Util_Chat_Window::kKind_Chat);
    engine::Sprite* bg = chat.Background();
    EXPECT_EQ(bg->anchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_EQ(bg->opacity(), 100);
    EXPECT_FALSE(bg->isCascadeOpacityEnabled()) << "the lines are not dimmed with the plate";
    // Taken before the tap, to be compared with the top edge of the expanded window in mode 1.
    const float top = bg->boundingBox().maxY();

    // One unit above the top edge is outside, so the tap must be refused and must not switch the
    // window.
    EXPECT_FALSE(chat.Set_Touch(Vec2{480, bg->boundingBox().maxY() + 1})) << "above the window";
    EXPECT_FALSE(chat.Is_Expanded());

    // The centre is read again for each tap, because the box may have grown or moved since the
    // last one.
    ASSERT_TRUE(chat.Set_Touch(bg->boundingBox().center()));
    EXPECT_TRUE(chat.Is_Expanded());
    // The height is that of the texture rectangle, before scaling, so it is 26 or 130 whatever the
    // y scale is.
    EXPECT_FLOAT_EQ(bg->textureRect().size.height, c.expanded_height);
    EXPECT_FLOAT_EQ(bg->position().y, c.expanded_y);
    if (c.mode == 1) {
      EXPECT_FLOAT_EQ(bg->boundingBox().maxY(), top);
    }
    int shown = 0;
    for (int i = 0; i < 5; ++i) shown += chat.Text_Label(i)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 5);

    ASSERT_TRUE(chat.Set_Touch(bg->boundingBox().center()));
    EXPECT_FALSE(chat.Is_Expanded());
    EXPECT_FLOAT_EQ(bg->textureRect().size.height, c.collapsed_height);
    // The second tap must also undo the shift of mode 1, or the window would sink further with
    // each pair of taps.
    EXPECT_FLOAT_EQ(bg->position().y, 300 * sy);
    shown = 0;
    for (int i = 0; i < 5; ++i) shown += chat.Text_Label(i)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    scene_->removeAllChildren();
  }
}

// Before Init each call must do nothing: the added lines leave Newest at -1, and a touch is not
// taken.
TEST_F(Chat_Window_Test, NothingHappensBeforeInit) {
  chat_.Text_Add("budi", "x", 1);
  chat_.Feel_Add("budi", 1);
  chat_.Text_Visible();
  EXPECT_FALSE(chat_.Set_Touch(Vec2{0, 0}));
  EXPECT_EQ(chat_.Newest(), -1);
  EXPECT_EQ(chat_.Name_Label(0), nullptr);
  Init(0);
  // Slots run from 0 to 4, so 5 and -1 are the nearest wrong indexes, and both must give null.
  EXPECT_EQ(chat_.Name_Label(5), nullptr);
  EXPECT_EQ(chat_.Name_Label(-1), nullptr);
}

// ---- Util_Speak_Box ----

class Speak_Box_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    speak_.Init_Util_Speak_Box(scene_, nullptr, 1.5f, 2.f);
    speak_.Set_Position(100, 200);
  }
  void TearDown() override {
    scene_->removeAllChildren();
    engine::releaseDeferredNodes();
  }

  engine::Scene* scene_ = nullptr;
  Util_Speak_Box speak_;
};

// The upper edges 18, 37, 56 and 75 belong to the lower class, so 18 gives 0 and 18.01 gives 1.
// Negative heights give class 0, and so must NaN. NaN fails every "less than" test, so a chain of
// such tests would let it fall through to the last class.
TEST(Speak_Box_Classes, HeightEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float height;
    int size_class;
  } cases[] = {{0, 0},      {18, 0}, {18.01f, 1}, {37, 1},  {37.01f, 2}, {56, 2},
               {56.01f, 3}, {75, 3}, {75.01f, 4}, {500, 4}, {-3, 0},     {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(Util_Speak_Box::Class_For_Height(c.height), c.size_class) << c.height;

  // The cells are stacked without gaps: the one at 240 is 112 high, so the next starts at 352. The
  // label rises by 12 per class and stays at x 50, the middle of a cell 100 wide.
  const struct {
    int size_class;
    Rect cell;
    float label_y;
  } cells[] = {{0, {{0, 0}, {100, 80}}, 23},
               {1, {{0, 80}, {100, 80}}, 35},
               {2, {{0, 160}, {100, 80}}, 47},
               {3, {{0, 240}, {100, 112}}, 59},
               {4, {{0, 352}, {100, 130}}, 71}};
  for (const auto& c : cells) {
    EXPECT_EQ(Util_Speak_Box::Class_Cell(c.size_class), c.cell) << c.size_class;
    EXPECT_EQ(Util_Speak_Box::Label_Position(c.size_class), (Vec2{50, c.label_y})) << c.size_class;
  }
}

TEST_F(Speak_Box_Test, TextsPickTheirClassByTheirHeight) {
  // A bubble holds this text from Init on, until the first Set_Text.
  EXPECT_EQ(speak_.Label()->string(), "TEST");
  EXPECT_EQ(speak_.Bubble()->anchorPoint(), (Vec2{0.5f, 0.3f}));
  EXPECT_FLOAT_EQ(speak_.Label()->dimensions().width, 95.f);
  EXPECT_EQ(speak_.Label()->color(), (engine::Color3B{0, 0, 0}));

  // The class follows the height of the wrapped label, not the number of characters. "satu dua
  // tiga empat lima" has no line break of its own but is high enough for class 3, and the longest
  // text stays in 4, the last class.
  const struct {
    std::string text;
    int size_class;
  } cases[] = {
      {"", 0},
      {"halo", 1},
      {"halo\nsemua", 2},
      {"satu dua tiga empat lima", 3},  // wraps at 95 units
      {"satu\ndua\ntiga\nempat", 4},
      {"satu dua tiga empat lima enam tujuh delapan", 4},
  };
  for (const auto& c : cases) {
    speak_.Set_Text(c.text);
    const float h = speak_.Label()->contentSize().height;
    EXPECT_EQ(speak_.Size_Class(), Util_Speak_Box::Class_For_Height(h)) << c.text;
    // The check above ties the class to the measured height; this one pins the class itself, so a
    // change of font or wrapping shows up here with the height in the message.
    EXPECT_EQ(speak_.Size_Class(), c.size_class) << c.text << " is " << h << " high";
    EXPECT_EQ(speak_.Label()->string(), c.text);
    EXPECT_TRUE(speak_.Label()->isVisible());
    EXPECT_FALSE(speak_.Feel_Icon()->isVisible());
    // The hidden icon is also put at its place for text lines, which differs from the {50, 33}
    // used for a face.
    EXPECT_EQ(speak_.Feel_Icon()->position(), (Vec2{50, 23}));
    EXPECT_EQ(speak_.Label()->position(), Util_Speak_Box::Label_Position(c.size_class));
    EXPECT_EQ(speak_.Bubble()->textureRect(), Util_Speak_Box::Class_Cell(c.size_class));
    EXPECT_FLOAT_EQ(speak_.Bubble()->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(speak_.Bubble()->scaleY(), 2.f);
  }
}

TEST_F(Speak_Box_Test, FeelingTokensShowTheFaceOnAHalfWideBubble) {
  // The tokens are matched exactly as spelt here, "NORAML" included.
  const struct {
    const char* token;
    Rect cell;
  } cases[] = {{"AVATAR_FEEL_NORAML", {{64, 128}, {64, 64}}},
               {"AVATAR_FEEL_HAPPY", {{0, 192}, {64, 64}}},
               {"AVATAR_FEEL_ANGRY", {{0, 256}, {64, 64}}},
               {"AVATAR_FEEL_SAD", {{64, 192}, {64, 64}}}};
  for (const auto& c : cases) {
    speak_.Set_Text(c.token);
    EXPECT_FALSE(speak_.Label()->isVisible()) << c.token;
    EXPECT_EQ(speak_.Label()->string(), "");
    EXPECT_EQ(speak_.Label()->position(), (Vec2{50, 35}));
    EXPECT_TRUE(speak_.Feel_Icon()->isVisible());
    EXPECT_EQ(speak_.Feel_Icon()->position(), (Vec2{50, 33}));
    EXPECT_EQ(speak_.Feel_Icon()->textureRect(), c.cell) << c.token;
    // The bubble is half as wide as for text: 1.5 * 0.5 = 0.75, with its height unchanged.
    EXPECT_FLOAT_EQ(speak_.Bubble()->scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(speak_.Bubble()->scaleY(), 2.f);
    // The box is measured in world units, so it includes the bubble's scales of 0.75 and 2. To
    // come out at 1.5 / 2 the face must be doubled in width itself: 64 * 2 * 0.75 = 96 wide by 64
    // * 2 = 128 high.
    const engine::Rect face = speak_.Feel_Icon()->worldBoundingBox();
    EXPECT_FLOAT_EQ(face.size.width / face.size.height, 1.5f / 2.f) << "the face keeps its shape on the narrow bubble";
    // The label is empty here, which as plain text would give class 0, so a face must set class 1
    // itself.
    EXPECT_EQ(speak_.Size_Class(), 1);
    EXPECT_EQ(speak_.Bubble()->textureRect(), Util_Speak_Box::Class_Cell(1));
  }
  // Near misses are chat text; a plain line brings the full width back.
  for (const char* text : {"AVATAR_FEEL_NORMAL", "avatar_feel_sad", "AVATAR_FEEL_SAD "}) {
    // The other spelling, lower case and one trailing space are each enough to make it plain text.
    // These run after the tokens, so they also prove that the face is hidden again and its own
    // scale is back at 1.
    speak_.Set_Text(text);
    EXPECT_TRUE(speak_.Label()->isVisible()) << text;
    EXPECT_EQ(speak_.Label()->string(), text);
    EXPECT_FALSE(speak_.Feel_Icon()->isVisible());
    EXPECT_FLOAT_EQ(speak_.Bubble()->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(speak_.Feel_Icon()->scaleX(), 1.f);
  }
}

TEST_F(Speak_Box_Test, OnlyTheFirstInitCountsAndNothingRunsBeforeIt) {
  Util_Speak_Box fresh;
  // There are no nodes yet, so these calls must return without touching any, and must not create a
  // bubble either.
  fresh.Set_Text("halo");
  fresh.Set_Visible(false);
  fresh.Set_Z(3);
  EXPECT_EQ(fresh.Bubble(), nullptr);

  engine::Sprite* bubble = speak_.Bubble();
  // The different scales would show if the second call had any effect. The same bubble pointer
  // shows that no new nodes were made.
  speak_.Init_Util_Speak_Box(scene_, nullptr, 9.f, 9.f);
  EXPECT_EQ(speak_.Bubble(), bubble);
  EXPECT_FLOAT_EQ(bubble->scaleX(), 1.5f);

  speak_.Set_Visible(false);
  // Hiding and depth must reach the parts as well as the bubble, so each is checked on its own.
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_FALSE(speak_.Label()->isVisible());
  speak_.Set_Z(7);
  EXPECT_EQ(bubble->zOrder(), 7);
  EXPECT_EQ(speak_.Label()->zOrder(), 7);
  EXPECT_EQ(speak_.Feel_Icon()->zOrder(), 7);
  // Still the position given in SetUp, so neither the second Init nor the later calls have moved
  // the bubble.
  EXPECT_EQ(bubble->position(), (Vec2{100, 200}));
}

}  // namespace
