// The province picker and the scrolling list both area pickers share: the
// rows and where they stand, the scroll limit, dragging, the fling, taps
// that choose a row, the drag band, the way back and the message drain.
#include <cmath>

#include "data/Area_Tables.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Scene_CHAR_Test_Env.h"
#include "support/Data_Dir.h"

namespace char_test {
namespace {

// Adds what the picker tests need on top of the character fixture: opening the province picker
// directly, without the form, and the measures in which its rows are laid out.
class Area_0_Test : public Character_Fixture {
 protected:
  // replaceScene() takes effect in a director step. A step of 0 s makes the swap without moving
  // any animation or fling, so each test starts from an untouched list. Callers check the result
  // for null before use.
  Scene_CHAR_Area_0* Open_Provinces() {
    director().replaceScene(Scene_CHAR_Area_0::scene());
    director().step(0.f);
    return Running<Scene_CHAR_Area_0>();
  }

  static std::string Row_Label(engine::Sprite* row) {
    for (const auto& child : row->children()) {
      if (child->name() == "Row_Label") return child->text();
    }
    return "<no label>";
  }

  // Both are read from the window at each call. The worked figures in the comments below take a
  // height of 800, where Sy() is 1.
  float H() const { return director().winSize().height; }
  float Sy() const { return director().winSize().height / 800.f; }
};

TEST_F(Area_0_Test, ListsEveryProvinceThenTheNotChosenRow) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  EXPECT_STREQ(picker->typeName(), "Scene_CHAR_Area_0");
  EXPECT_EQ(g_List_Scene_ID, 8);
  // The rows are the 34 provinces at indexes 0 to 33 and the "not chosen" entry at index 34. The
  // row's tag is the same index that a tap stores.
  ASSERT_EQ(picker->Get_Row_Count(), 35);
  ASSERT_EQ(picker->Get_Rows().size(), 35u);
  for (int i = 0; i < 35; ++i) {
    engine::Sprite* row = picker->Get_Rows()[static_cast<size_t>(i)];
    EXPECT_EQ(row->tag(), i);
    EXPECT_EQ(Row_Label(row), s_AREA_1[i]) << "row " << i;
    // At a height of 800, row 0 stands at 620, row 1 at 550 and row 34 at 620 - 2380 = -1760, far
    // below the screen until the list is scrolled.
    EXPECT_NEAR(row->positionY(), 0.775f * H() - 70.f * static_cast<float>(i) * Sy(), 0.01f) << "row " << i;
    EXPECT_NEAR(row->positionX(), 0.5f * director().winSize().width, 0.01f);
  }
  EXPECT_EQ(Row_Label(picker->Get_Rows().back()), "Pilih lokasi 1");
  // At a height of 800 the limit is 2450 - 490 - 50 = 1910. Scrolled that far, the last row stands
  // at -1760 + 1910 = 150, still inside the part of the screen that takes taps.
  EXPECT_FLOAT_EQ(picker->Get_Scroll_Limit(), (70.f * 35.f - 490.f - 50.f) * Sy());
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), 0.f);
  Screenshot("character_province_picker.png");
}

TEST_F(Area_0_Test, TapChoosesTheProvinceAndKeepsTheRegencyIndex) {
  g_ACCOUNT_INFO.m_Area1 = 34;
  // The regency index is kept by design when the province changes, so it takes on a new meaning:
  // index 5 in Jambi is "Kerinci", which the form shows below.
  g_ACCOUNT_INFO.m_Area2 = 5;
  Log_Capture log;
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  Tap_At(picker->Get_Rows()[3]->worldBoundingBox().center());
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 3);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 5);
  EXPECT_TRUE(log.Mentions("===============>>>> 3"));
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_0_Label()->string(), "Jambi");
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Kerinci");
}

TEST_F(Area_0_Test, DragScrollsTheListWithinItsLimits) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  Scroll_Up(300.f);
  // The list follows the finger one to one: 300 points of travel raise the rows by 300.
  EXPECT_NEAR(picker->Get_List_Height(), 300.f, 0.01f);
  EXPECT_FLOAT_EQ(picker->Get_Fling_Speed(), 0.f) << "the finger rested before lifting";

  // Far past the end: held at the limit.
  for (int i = 0; i < 6; ++i) Scroll_Up(500.f);
  // Six drags of 500 ask for 3000 points, more than the 1910 that the list allows at a height of
  // 800.
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), picker->Get_Scroll_Limit());
  Screenshot("character_province_picker_end.png");

  // And back down past the start: held at 0.
  for (int i = 0; i < 6; ++i) Drag(240.f, 600.f, 110.f, 10, 0.016f, 0.15f);
  // Each drag down covers 600 - 110 = 490 points, 2940 in all, again more than the whole way back.
  // The rest of 0.15 s before lifting keeps a fling out of the result.
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), 0.f);
}

TEST_F(Area_0_Test, LastRowIsReachedByScrollingAndChoosesIndex34) {
  g_ACCOUNT_INFO.m_Area1 = 12;
  g_ACCOUNT_INFO.m_Area2 = 0;
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  for (int i = 0; i < 5; ++i) Scroll_Up(500.f);
  ASSERT_FLOAT_EQ(picker->Get_List_Height(), picker->Get_Scroll_Limit());
  const engine::Vec2 last = picker->Get_Rows().back()->worldBoundingBox().center();
  // A touch that begins at or below 0.13 of the height is ignored by the list, so the last row
  // must have come to stand above that line. At a height of 800 it is 150 against 104.
  ASSERT_GT(last.y, 0.13f * H());
  Tap_At(last);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, AREA_1_NOT_CHOSEN);
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  // Choosing the last row sets the province to "not chosen", and the form then shows both prompts.
  EXPECT_EQ(form->Get_Area_0_Label()->string(), "Pilih lokasi 1");
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Pilih lokasi 2");
}

TEST_F(Area_0_Test, TapAfterScrollingChoosesTheRowUnderTheFinger) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  // Ten row pitches of 70 points. At a height of 800, row 10 rises from 620 - 700 = -80 to 620.
  Scroll_Up(70.f * 10.f * Sy());
  // Row 10 now stands where row 0 stood.
  Tap_At(engine::Vec2{240.f, 0.775f * H()});
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 10);
  ASSERT_NE(Wait_For<Scene_Character>(), nullptr);
}

// One touch height and whether the list accepts it. Accepting means both that a drag begins and
// that lifting at the same point picks the row there.
struct Band_Case {
  const char* name;
  float y;  // of the height
  bool chooses;
};

class Area_0_Band_Test : public Area_0_Test, public ::testing::WithParamInterface<Band_Case> {};

// The band matters apart from the rows. At a height of 800, row 7 covers 95 to 165 while the
// band's low edge is at 104: a touch at 120 picks the row, one at 100 hits the same row but is
// refused, and one at exactly 104 is refused too, so the edge itself lies outside.
TEST_P(Area_0_Band_Test, OnlyTouchesInsideTheBandStartADrag) {
  const Band_Case& c = GetParam();
  g_ACCOUNT_INFO.m_Area1 = 34;
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  const float y = c.y * H();
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{240.f, y});
  EXPECT_EQ(picker->Is_Dragging(), c.chooses);
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{240.f, y});
  director().step(0.f);
  EXPECT_EQ(g_Last_Requested_Scene() == Scene_Kind::Character, c.chooses);
  // The province starts at 34 and the accepted heights lie on rows 0 and 7, so any change from 34
  // means that a row was chosen.
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1 != 34, c.chooses);
}

// Row 0 covers 0.775 H +- 35 points, row 7 0.1625 H +- 35 points.
INSTANTIATE_TEST_SUITE_P(
    Heights, Area_0_Band_Test,
    ::testing::Values(Band_Case{"FirstRow", 0.775f, true}, Band_Case{"RowSevenInside", 0.15f, true},
                      Band_Case{"RowSevenUnderTheBand", 0.125f, false}, Band_Case{"AtTheLowEdge", 0.13f, false},
                      Band_Case{"TopOfTheFirstRow", 0.8125f, true}, Band_Case{"TitleArea", 0.9f, false}),
    [](const ::testing::TestParamInfo<Band_Case>& info) { return std::string(info.param.name); });

TEST_F(Area_0_Test, ATouchThatMovedThreePercentIsNoTapEvenWhenItComesBack) {
  g_ACCOUNT_INFO.m_Area1 = 34;
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  const float y = picker->Get_Rows()[2]->worldBoundingBox().center().y;
  // At a height of 800 the slop is 24 points. The first touch strays by 25 and loses its right to
  // be a tap for good, though it ends where it began; the second strays by 22 and keeps it.
  const float slop = 0.03f * H();
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{240.f, y});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{240.f, y + slop + 1.f});
  director().step(0.016f);
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{240.f, y});
  director().step(0.2f);
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{240.f, y});
  director().step(0.f);
  // The finger is back over row 2 when it lifts, so comparing just the start and end points would
  // wrongly choose that row.
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 34);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());

  // A smaller wobble is still a tap.
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{240.f, y});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{240.f, y + slop - 2.f});
  director().step(0.2f);
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{240.f, y});
  director().step(0.2f);
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{240.f, y});
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 2);
}

TEST_F(Area_0_Test, AFlickKeepsTheListGlidingAndTheSpeedDecays) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  Drag(240.f, 150.f, 350.f, 10);  // 20 points per frame, lifted at once
  const float released_at = picker->Get_List_Height();
  // Ten frames of 20 points each. The speed left at release is the travel of the last frames, in
  // points per tick, not per second.
  EXPECT_NEAR(released_at, 200.f, 0.01f);
  EXPECT_NEAR(picker->Get_Fling_Speed(), 20.f, 0.01f);

  director().step(0.02f);
  // v = 20 - 20 * 5 * 0.02 = 18, then the list moves by it.
  EXPECT_NEAR(picker->Get_Fling_Speed(), 18.f, 0.01f);
  EXPECT_NEAR(picker->Get_List_Height(), released_at + 18.f, 0.01f);
  for (int i = 0; i < 200; ++i) director().step(0.02f);
  const float glided = picker->Get_List_Height();
  EXPECT_GT(glided, released_at + 150.f);
  // Each step of 0.02 s keeps 90 % of the speed, so the glide adds up to 18 + 16.2 + 14.58 and so
  // on, which tends to 18 / 0.1 = 180 points. The bounds of 150 and 220 leave room around that.
  EXPECT_LT(glided, released_at + 220.f) << "at most the sum of the decaying steps";
  EXPECT_LT(std::fabs(picker->Get_Fling_Speed()), 0.01f);
}

TEST_F(Area_0_Test, AFlingComesToAFullStopAndTheListStaysPut) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  Drag(240.f, 150.f, 350.f, 10);
  // 20 points per tick, 10 % less every 0.02 s: below the stop speed within
  // 73 frames; a speed that only ever shrank would still be moving the list.
  int frames = 0;
  // The comparison with 0 is exact on purpose, because the speed must be set to 0 and not just
  // become small. The cap of 100 turns an endless fling into a failed check instead of a hanging
  // test.
  while (picker->Get_Fling_Speed() != 0.f && frames < 100) {
    director().step(0.02f);
    ++frames;
  }
  // 20 x 0.9^72 is about 0.0101 and 20 x 0.9^73 about 0.0091, so 73 frames are enough to fall
  // below 0.01.
  EXPECT_LE(frames, 73);
  EXPECT_EQ(picker->Get_Fling_Speed(), 0.f);
  EXPECT_FALSE(picker->Get_Scroll().Is_Moving());
  const float rest = picker->Get_List_Height();
  for (int i = 0; i < 100; ++i) director().step(0.02f);
  EXPECT_EQ(picker->Get_List_Height(), rest);
}

TEST_F(Area_0_Test, ALongFrameStopsTheFlingWhenTheSpeedWouldChangeSign) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  Drag(240.f, 150.f, 350.f, 10);
  const float released_at = picker->Get_List_Height();
  // The new speed would be 20 - 20 x 5 x 0.25 = -5, which would send the list backwards. It is set
  // to 0 instead, and since the list moves by the new speed, it does not move in this frame at
  // all.
  director().step(0.25f);  // 5 x 0.25 > 1: the decay overshoots
  EXPECT_FLOAT_EQ(picker->Get_Fling_Speed(), 0.f);
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), released_at);
}

TEST_F(Area_0_Test, AFingerThatRestsBeforeLiftingGivesNoFling) {
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  // Same drag as for the flick, but with 0.1 s of rest before the finger lifts. The distance
  // dragged stays; the speed is gone.
  Drag(240.f, 150.f, 350.f, 10, 0.016f, 0.1f);
  EXPECT_FLOAT_EQ(picker->Get_Fling_Speed(), 0.f);
  const float height = picker->Get_List_Height();
  for (int i = 0; i < 10; ++i) director().step(0.02f);
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), height);
}

TEST_F(Area_0_Test, QuitButtonAndBackKeyReturnWithoutAChange) {
  for (const bool back_key : {false, true}) {
    g_ACCOUNT_INFO.m_Area1 = 5;
    g_ACCOUNT_INFO.m_Area2 = 2;
    ASSERT_NE(Open_Provinces(), nullptr);
    // The first round leaves a request for the character form behind. Without clearing it, the
    // check in the second round would pass even if the back key did nothing.
    g_Clear_Last_Requested_Scene();
    if (back_key) {
      // The key is handled with the director's next step, while the button's callback is pressed
      // by name.
      director().injectKey(engine::KeyCode::Back);
      director().step(0.f);
    } else {
      ASSERT_TRUE(Press("Callback_Menu_Quit"));
    }
    EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Character);
    ASSERT_NE(Wait_For<Scene_Character>(), nullptr);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 5);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 2);
  }
}

TEST_F(Area_0_Test, TouchesAreRefusedUntilMessage22GivesTouchBack) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_ACCOUNT_INFO.m_Area1 = 34;
  Scene_CHAR_Area_0* picker = Open_Provinces();
  ASSERT_NE(picker, nullptr);
  // The lock covers taps, drags and the back key alike. What comes in meanwhile is dropped, not
  // kept for later: the checks below find province, list height and requested scene unchanged.
  picker->CHK_Touch_Able(false);
  Tap_At(picker->Get_Rows()[1]->worldBoundingBox().center());
  Drag(240.f, 150.f, 350.f, 10);
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 34);
  EXPECT_FLOAT_EQ(picker->Get_List_Height(), 0.f);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());

  PN_Packet room(PT_SC_ROOM_IN_MY);
  // The body is one byte, an int and two floats, in that order; the types written here decide the
  // layout, so the literals must keep theirs.
  room << static_cast<unsigned char>(0) << 3 << 0.25f << 0.75f;
  ASSERT_TRUE(peer.send(room));
  // The message comes over a real connection and takes effect when the picker drains its messages,
  // so the test steps until touch is back.
  ASSERT_TRUE(Step_Until([&] { return picker->Is_Touch_Enable(); }));
  Tap_At(picker->Get_Rows()[1]->worldBoundingBox().center());
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 1);
}

}  // namespace
}  // namespace char_test
