// Scroll_List with the settings of the four lists that use it (channel list,
// area picker, friend strip, post list): every fling stops within a bounded
// number of frames and then does no work, a touch inside the slop is a tap,
// the content is clamped at both ends, a pause before the release gives no
// fling, and a drag starts only inside the touch band.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/Node.h"
#include "lobby/Scene_Main.h"
#include "lobby/Scene_Post.h"
#include "startup/Scene_CHAR_Area_0.h"
#include "startup/Title_Channel.h"
#include "widgets/Scroll_List.h"

namespace {

using engine::Vec2;

constexpr engine::Size kWin{480, 800};

struct List_Case {
  const char* name;
  Scroll_List::Settings settings;
  float content, view;  // along the axis, window points
  Vec2 start;           // inside the touch band
  Vec2 outside;         // outside it
};
void PrintTo(const List_Case& c, std::ostream* os) { *os << c.name; }

const List_Case kLists[] = {
    {"ChannelList", Title_Channel::List_Settings(kWin), 74.f * 10, 316.f, {240, 240}, {240, 0.67f * 800}},
    {"AreaPicker", Scene_CHAR_Area_0::List_Settings(kWin), 70.f * 35, 540.f, {240, 300}, {240, 0.13f * 800}},
    {"FriendStrip", Scene_Main::Strip_Settings(kWin), 160.f * 6, 480.f, {400, 150}, {400, 0.37f * 800}},
    {"PostList", Scene_Post::List_Settings(kWin), 74.f * 12, 536.f, {60, 300}, {60, 0.9f * 800}},
};

class Scroll_List_Test : public ::testing::TestWithParam<List_Case> {
 protected:
  void SetUp() override {
    const List_Case& c = GetParam();
    list = Scroll_List(c.settings);
    list.Attach(&content);
    list.Set_Extent(c.content, c.view);
    list.Set_On_Move([this] { ++moves; });
  }

  bool Vertical() const { return GetParam().settings.axis == Scroll_List::Axis::Vertical; }
  // Vertical lists scroll up into their range, strips to the left.
  float Into() const { return Vertical() ? 1.f : -1.f; }
  // The start point moved `along` points into the scroll range.
  Vec2 At(float along) const {
    Vec2 p = GetParam().start;
    (Vertical() ? p.y : p.x) += Into() * along;
    return p;
  }
  // Began at the start, then `steps` moves of `step` points each.
  void Drag(int steps, float step) {
    ASSERT_TRUE(list.Began(At(0)));
    for (int i = 1; i <= steps; ++i) list.Moved(At(step * static_cast<float>(i)));
  }
  float Tap_Slop() const { return GetParam().settings.tap_slop; }

  engine::Node content;
  Scroll_List list;
  int moves = 0;
};

TEST_P(Scroll_List_Test, AFlingStopsWithinABoundedNumberOfFramesAndThenDoesNoWork) {
  for (const float dt : {1.f / 60.f, 0.02f, 0.05f}) {
    SCOPED_TRACE(dt);
    list.Reset(0.f);
    Drag(3, 20.f);
    const float released_at = list.Offset();
    list.Ended(At(60.f));
    ASSERT_FLOAT_EQ(list.Speed(), 20.f * Into());

    // The speed falls geometrically, by (1 - damping dt) per frame, to the
    // stop threshold; it never creeps on below it.
    const Scroll_List::Settings& s = GetParam().settings;
    const int bound = static_cast<int>(std::ceil(std::log(s.stop_speed / 20.f) / std::log(1.f - s.damping * dt))) + 1;
    const int two_seconds = static_cast<int>(std::ceil(2.f / dt));
    int frames = 0;
    while (list.Is_Moving() && frames <= two_seconds) {
      list.Tick(dt);
      ++frames;
    }
    EXPECT_LE(frames, bound);
    EXPECT_LE(frames, two_seconds) << "a flick is over within two seconds";
    EXPECT_EQ(list.Speed(), 0.f);
    EXPECT_GE(std::fabs(list.Offset() - released_at), 20.f * (1.f - s.damping * dt)) << "it glided on";

    const float rest = list.Offset();
    const int moves_at_rest = moves;
    for (int i = 0; i < 1000; ++i) list.Tick(dt);
    EXPECT_EQ(list.Offset(), rest);
    EXPECT_EQ(moves, moves_at_rest) << "a stopped list is not moved again";
  }
}

TEST_P(Scroll_List_Test, ATouchInsideTheSlopIsATapAndOneThatLeftItIsNot) {
  if (Tap_Slop() <= 0.f) {
    // The channel rows take presses on their buttons: no touch is a tap.
    ASSERT_TRUE(list.Began(At(0)));
    EXPECT_FALSE(list.Ended(At(0)));
    return;
  }
  ASSERT_TRUE(list.Began(At(0)));
  EXPECT_TRUE(list.Ended(At(0))) << "no move at all";

  ASSERT_TRUE(list.Began(At(0)));
  list.Moved(At(Tap_Slop() - 1.f));
  list.Moved(At(0));
  EXPECT_TRUE(list.Ended(At(0))) << "a wobble inside the slop";

  ASSERT_TRUE(list.Began(At(0)));
  list.Moved(At(-(Tap_Slop() - 1.f)));
  EXPECT_TRUE(list.Ended(At(-(Tap_Slop() - 1.f)))) << "against the scroll direction too";

  ASSERT_TRUE(list.Began(At(0)));
  list.Moved(At(Tap_Slop() + 0.5f));
  list.Moved(At(0));
  EXPECT_FALSE(list.Ended(At(0))) << "it left the slop, even though it came back";

  ASSERT_TRUE(list.Began(At(0)));
  EXPECT_FALSE(list.Ended(At(Tap_Slop() + 0.5f))) << "lifted outside the slop";

  ASSERT_TRUE(list.Began(At(0)));
  list.Cancel();
  EXPECT_FALSE(list.Ended(At(0))) << "a cancelled touch";
}

TEST_P(Scroll_List_Test, TheContentIsClampedAtBothEnds) {
  const float over = GetParam().content - GetParam().view;
  const float far_end = Into() * over;  // the end the list scrolls to
  EXPECT_FLOAT_EQ(Vertical() ? list.High() : list.Low(), far_end);
  EXPECT_FLOAT_EQ(Vertical() ? list.Low() : list.High(), 0.f);

  Drag(10, 500.f);
  EXPECT_FLOAT_EQ(list.Offset(), far_end);
  list.Ended(At(5000.f));
  for (int i = 0; i < 200; ++i) list.Tick(0.02f);
  EXPECT_FLOAT_EQ(list.Offset(), far_end) << "the fling stays at the end";
  EXPECT_EQ(list.Speed(), 0.f);

  Drag(10, -500.f);
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);
  list.Ended(At(-5000.f));
  for (int i = 0; i < 200; ++i) list.Tick(0.02f);
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);

  list.Scroll_To(-10.f * far_end);
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);
  list.Scroll_To(10.f * far_end);
  EXPECT_FLOAT_EQ(list.Offset(), far_end);

  // Content that fits the view does not scroll and does not fling.
  list.Set_Extent(GetParam().view, GetParam().view);
  list.Clamp();
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);
  EXPECT_FALSE(list.Can_Scroll());
  Drag(3, 20.f);
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);
  list.Ended(At(60.f));
  EXPECT_EQ(list.Speed(), 0.f);
}

TEST_P(Scroll_List_Test, APauseBeforeTheReleaseGivesNoFling) {
  const float pause = GetParam().settings.speed_reset_seconds;
  ASSERT_GT(pause, 0.f);

  Drag(3, 20.f);
  list.Tick(pause);  // the finger rests
  list.Ended(At(60.f));
  EXPECT_EQ(list.Speed(), 0.f);
  const float rest = list.Offset();
  list.Tick(0.02f);
  EXPECT_EQ(list.Offset(), rest);

  Drag(3, 20.f);
  list.Tick(0.5f * pause);  // a shorter rest keeps the last step
  list.Ended(At(60.f));
  EXPECT_FLOAT_EQ(list.Speed(), 20.f * Into());
}

TEST_P(Scroll_List_Test, ADragStartsOnlyInsideTheTouchBand) {
  EXPECT_FALSE(list.Began(GetParam().outside));
  EXPECT_FALSE(list.Is_Dragging());
  list.Moved(GetParam().outside + Vec2{100, 100});
  EXPECT_FLOAT_EQ(list.Offset(), 0.f);
  EXPECT_TRUE(list.Began(GetParam().start));
  EXPECT_TRUE(list.Is_Dragging());
}

INSTANTIATE_TEST_SUITE_P(Lists, Scroll_List_Test, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<List_Case>& info) { return std::string(info.param.name); });

TEST(Scroll_List_Band, EdgesBelongToTheBandOnlyWhenSaidSo) {
  Scroll_List::Band open;
  open.low = {0, 100};
  open.high = {480, 200};
  Scroll_List::Band closed = open;
  closed.edges_inside = true;
  for (const Vec2 p : {Vec2{10, 100}, Vec2{10, 200}, Vec2{0, 150}, Vec2{480, 150}}) {
    EXPECT_FALSE(open.Contains(p)) << p.x << "," << p.y;
    EXPECT_TRUE(closed.Contains(p)) << p.x << "," << p.y;
  }
  EXPECT_TRUE(open.Contains({10, 150}));
  EXPECT_FALSE(closed.Contains({10, 99.9f}));
  Scroll_List::Band below;  // unbounded but for its top
  below.high.y = 296;
  EXPECT_TRUE(below.Contains({-1e9f, -1e9f}));
  EXPECT_FALSE(below.Contains({0, 296}));
}

}  // namespace
