// The OX room against a real TestPeer: entering players and moves (their
// world factors), the O/X choice on the field (the middle, drags, the band),
// the question cycle with its clock, answers with the result panel and the
// money bags, stop and continue, level-ups, and what the server sends that
// does not fit the room (seats outside it, positions that are not finite).
#include <cmath>
#include <limits>
#include <string>

#include "Scene_Room_OX_Test_Env.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Menu.h"
#include "scene/Scene_Registry.h"
#include "widgets/Label_Ex.h"
#include "widgets/Util_Ani_Gage.h"

// Inside the fixture's namespace rather than a using-directive: the scene
// tests share unity batches with other screens' fixtures.
namespace room_test {
namespace {

// Adds nothing to the fixture. room is null until Enter or Open_Room has run, so each test opens
// its room before it reads from it.
class Room_OX_Test : public Room_Fixture {};

// World pixels, without the camera offset. The expected values are thus the fraction from the
// message times 480 after an entry, or times 640 after a confirmed move.
float Avatar_X(const Room_Player& s) { return s.m_Avatar.Get_Pos_X(); }

// ---- entering and moving ----

TEST_F(Room_OX_Test, EnteringPlayersStandAt480ThenMovesAt640) {
  // Other adds the seat to the index it is given, so these two players are 701 and 803. The own
  // seat enters at the default fraction 0.3, 0.3.
  Enter({Other(1, 0.5f, 0.25f), Other(3, 0.2f, 0.4f, 800, "Citra", true)});
  EXPECT_EQ(room->Get_My_Seat(), 0);
  EXPECT_EQ(room->Get_Room_Number(), 7);
  EXPECT_TRUE(room->Is_Touch_Enable());
  // The title counts from the row picked in the lobby, plus one; it is not built from the room
  // number 7 that the server sent.
  EXPECT_EQ(Label("m_pLabel_Title"),
            g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Room_Row_Title), {g_Info.m_Selected_Room + 1}));

  const Room_Player& me = room->Get_Seat(0);
  EXPECT_EQ(me.m_Player_Index, kOwnIndex);
  EXPECT_STREQ(me.m_Name, kOwnNick);  // the own block takes the player record's name
  // The entry message carries no experience for the own seat, so the value has to come from the
  // player record, 30 here. Others bring theirs in m_Value.
  EXPECT_EQ(me.m_Value, g_PLAYER_INFO.m_Exp);
  EXPECT_FLOAT_EQ(Avatar_X(me), 0.3f * 480);

  const Room_Player& budi = room->Get_Seat(1);
  EXPECT_EQ(budi.m_Seat, 1);
  EXPECT_STREQ(budi.m_Name, "Budi");
  EXPECT_FLOAT_EQ(Avatar_X(budi), 0.5f * 480);
  EXPECT_FLOAT_EQ(budi.m_Avatar.Get_Pos_Y(), 0.25f * 800);
  // The order falls as y grows: 0.25 * 800 = 200 gives 99799. A player standing lower on the field
  // has the higher order and is drawn in front.
  EXPECT_EQ(budi.m_Avatar.Get_ZOrder(), 99999 - 200);
  EXPECT_TRUE(budi.m_pName_Label->isVisible());
  EXPECT_EQ(budi.m_pName_Label->text(), "Budi");
  EXPECT_FALSE(budi.m_pCouple_Heart->isVisible());
  EXPECT_TRUE(room->Get_Seat(3).m_Host);
  EXPECT_FALSE(room->Get_Seat(2).Is_Occupied());

  // The same fraction moved puts him further right: 640 is the move's factor.
  ASSERT_TRUE(Move(1, WIRE_OX_SIDE_X, 0.5f, 0.3f));
  // 320 instead of the 240 of the entry. budi is a reference taken before the move, so this also
  // needs the room to update the seat in place.
  EXPECT_FLOAT_EQ(Avatar_X(budi), 0.5f * 640);
  EXPECT_EQ(budi.m_Side, WIRE_OX_SIDE_X);
  EXPECT_EQ(budi.m_Avatar.Get_ZOrder(), 99999 - 240);
  EXPECT_FALSE(room->Is_Auto_Pan());  // only the own move pans
}

TEST_F(Room_OX_Test, ALeavingPlayerEmptiesHisSeat) {
  Enter({Other(2, 0.5f, 0.25f)});
  Msg_SC_Room_Out out;
  out.m_Seat = 2;
  ASSERT_TRUE(Send(out));
  const Room_Player& s = room->Get_Seat(2);
  // An empty seat has -1 in both its seat number and its player index; a stale index would still
  // point to the player who left.
  EXPECT_EQ(s.m_Seat, -1);
  EXPECT_EQ(s.m_Player_Index, -1);
  EXPECT_FALSE(s.m_pName_Label->isVisible());
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());  // not the own seat: the room stays
}

TEST_F(Room_OX_Test, SeatsOutsideTheRoomAndPositionsNotFiniteAreIgnored) {
  Enter({Other(1, 0.5f, 0.25f)});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int capacity = room->Get_Capacity();
  // The rest of the test depends on this size: capacity itself must be the first seat outside, and
  // seats 4 and 5 must lie inside, or finding them empty would prove nothing about the bad
  // positions.
  ASSERT_EQ(capacity, 10);

  // One below the first seat, one just past the last (seats run from 0 to 9) and one far out. All
  // six kinds of message that carry a seat must get through without upsetting the room.
  for (int seat : {-1, capacity, 1000000}) {
    Msg_SC_Room_In_Other in;
    in.m_Player = Other(seat, 0.5f, 0.3f);
    ASSERT_TRUE(Send(in)) << seat;
    ASSERT_TRUE(Move(seat, WIRE_OX_SIDE_O, 0.2f)) << seat;
    Msg_SC_Level_Up up;
    up.m_Seat = seat;
    ASSERT_TRUE(Send(up)) << seat;
    Msg_SC_Chat chat;
    chat.m_Seat = seat;
    chat.m_Text = "halo";
    ASSERT_TRUE(Send(chat)) << seat;
    Msg_SC_Room_Admin admin;
    admin.m_Seat = seat;
    ASSERT_TRUE(Send(admin)) << seat;
    Msg_SC_Room_Out out;
    out.m_Seat = seat;
    ASSERT_TRUE(Send(out)) << seat;
  }
  // NaN makes ordered comparisons false, so a plain range check can let it through. Each
  // coordinate is spoilt on its own, with the other one valid.
  for (float bad : {nan, inf, -inf}) {
    Msg_SC_Room_In_Other in;
    in.m_Player = Other(4, bad, 0.3f);
    ASSERT_TRUE(Send(in));
    in.m_Player = Other(5, 0.3f, bad);
    ASSERT_TRUE(Send(in));
    ASSERT_TRUE(Move(1, WIRE_OX_SIDE_O, bad));
    ASSERT_TRUE(Move(1, WIRE_OX_SIDE_O, 0.2f, bad));
  }
  EXPECT_FALSE(room->Get_Seat(4).Is_Occupied());
  EXPECT_FALSE(room->Get_Seat(5).Is_Occupied());
  // The moves with a bad y carried a valid x of 0.2. Had the room applied that half, the avatar
  // would stand at 0.2 * 640 = 128 instead of 240, so a move is taken whole or not at all.
  EXPECT_FLOAT_EQ(Avatar_X(room->Get_Seat(1)), 0.5f * 480);  // no move took
  EXPECT_TRUE(std::isfinite(room->Get_Seat(1).m_Avatar.Get_Pos_Y()));

  // An own move that is not finite gives the input back all the same.
  room->CHK_Touch_Able(false);
  // The input is locked here as it is after a tap. Dropping the position must not drop the unlock
  // too, or the player could not touch the field again.
  ASSERT_TRUE(Move(0, WIRE_OX_SIDE_O, nan));
  EXPECT_TRUE(room->Is_Touch_Enable());
  EXPECT_FALSE(room->Is_Auto_Pan());
}

// The configured capacity is held between 1 and the seat limit: 0 and -3 both give one seat,
// 100000 comes down to 64.
TEST_F(Room_OX_Test, SeatsFollowTheRoomCapacityWithinTheSeatLimit) {
  const struct {
    int capacity, seats;
  } cases[] = {{4, 4}, {0, 1}, {-3, 1}, {Scene_Room_OX::kMaxSeats, Scene_Room_OX::kMaxSeats}, {100000, 64}};
  for (const auto& c : cases) {
    // Set before the room opens, and a new room is opened for each case, so that the room starts
    // with this value.
    g_Info.m_OX_Room_Capacity = c.capacity;
    Open_Room();
    EXPECT_EQ(room->Get_Capacity(), c.seats) << c.capacity;
    // The last seat takes a player; the one after it is outside the room.
    Msg_SC_Room_In_Other in;
    // Open_Room is used without Enter, so the own player holds no seat. In the one-seat cases seat
    // 0 is therefore still free for this player.
    in.m_Player = Other(c.seats - 1, 0.5f, 0.3f);
    ASSERT_TRUE(Send(in));
    EXPECT_TRUE(room->Get_Seat(c.seats - 1).Is_Occupied()) << c.capacity;
    in.m_Player = Other(c.seats, 0.5f, 0.3f);
    // Index c.seats is one past the end. Nothing is read back for it; the message just has to be
    // handled without harm.
    ASSERT_TRUE(Send(in));
  }
}

TEST_F(Room_OX_Test, RefusedEntryWithoutHeartsOffersTheShop) {
  Open_Room();
  Msg_SC_Room_In_My m;
  // Result 2 refuses the entry for lack of hearts. Enter leaves this field at its default, which
  // lets the player in.
  m.m_Result = 2;
  ASSERT_TRUE(Send(m));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop)));
  // Still -1: a refused entry must not hand out a seat, although the same message type assigns one
  // on success.
  EXPECT_EQ(room->Get_My_Seat(), -1);
}

// ---- the O/X choice ----

struct Tap_Case {
  const char* name;
  // Touch position on the 480 x 800 screen. The camera has not been panned in these cases, so it
  // is also the world position.
  float x, y;
  bool chooses;
  // Compared only when chooses is true; the cases outside the band fill in 0.
  unsigned char side;
};

class Room_OX_Tap_Test : public Room_Fixture, public ::testing::WithParamInterface<Tap_Case> {};

TEST_P(Room_OX_Tap_Test, ATapChoosesBySideInsideTheBand) {
  const Tap_Case& c = GetParam();
  Enter();
  Tap_At({c.x, c.y});
  if (!c.chooses) {
    // A tap outside the band must send nothing and must also leave the input on, since no server
    // answer would come to release it.
    EXPECT_FALSE(Sent(PT_CS_OX_SELECT));
    EXPECT_TRUE(room->Is_Touch_Enable());
    return;
  }
  const Msg_CS_OX_Select m = Next_Message<Msg_CS_OX_Select>();
  EXPECT_EQ(m.m_Side, c.side);
  // The x fraction is taken over 640, the same factor a confirmed move is multiplied by, so the
  // avatar lands where the player tapped: 240 / 640 = 0.375, and 0.375 * 640 = 240.
  EXPECT_FLOAT_EQ(m.m_X, c.x / 640.f);
  EXPECT_FLOAT_EQ(m.m_Y, c.y / 800.f);
  EXPECT_FALSE(room->Is_Touch_Enable());                     // until the server confirms the move
  EXPECT_FLOAT_EQ(Avatar_X(room->Get_Seat(0)), 0.3f * 480);  // the avatar waits for it
}

// The band runs from 0.13 * 800 = 104 to 0.55 * 800 = 440 with both edges included, so 103 and 441
// are refused. The middle, 240, belongs to O and 241 is already X.
INSTANTIATE_TEST_SUITE_P(Field, Room_OX_Tap_Test,
                         ::testing::Values(Tap_Case{"ExactlyTheMiddleIsO", 240.f, 300.f, true, WIRE_OX_SIDE_O},
                                           Tap_Case{"RightOfTheMiddleIsX", 241.f, 300.f, true, WIRE_OX_SIDE_X},
                                           Tap_Case{"FarLeftIsO", 10.f, 300.f, true, WIRE_OX_SIDE_O},
                                           Tap_Case{"BandBottomEdge", 100.f, 0.13f * 800, true, WIRE_OX_SIDE_O},
                                           Tap_Case{"BandTopEdge", 400.f, 0.55f * 800, true, WIRE_OX_SIDE_X},
                                           Tap_Case{"BelowTheBand", 100.f, 0.13f * 800 - 1, false, 0},
                                           Tap_Case{"AboveTheBand", 100.f, 0.55f * 800 + 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Room_OX_Test, TheOwnConfirmedMovePansTheCameraWithinItsLimit) {
  Enter();
  Tap_At({400, 300});
  ASSERT_NE(Next(PT_CS_OX_SELECT), nullptr);
  ASSERT_TRUE(Move(0, WIRE_OX_SIDE_X, 0.95f));
  scene_test::Ticks(1);  // the base's tick sees the answer came
  EXPECT_TRUE(room->Is_Touch_Enable());
  EXPECT_FLOAT_EQ(Avatar_X(room->Get_Seat(0)), 0.95f * 640);
  EXPECT_TRUE(room->Is_Auto_Pan());
  // The target is kept as the fraction from the message, not as pixels.
  EXPECT_FLOAT_EQ(room->Get_Auto_Pan_Target(), 0.95f);
  Run_For(20.f, 0.1f);
  // The target lies beyond the right bound: the pan stops there.
  EXPECT_FALSE(room->Is_Auto_Pan());
  // Centring on 0.95 * 640 = 608 would need an offset of 608 - 240 = 368. The bound is 80, and the
  // pan has to end there rather than wait for a target it cannot reach.
  EXPECT_FLOAT_EQ(room->Get_Camera_Offset(), 80.f);
  EXPECT_FLOAT_EQ(room->Get_World()->cameraOffset().x, 80.f);

  // A target inside the bounds is reached and centred.
  ASSERT_TRUE(Move(0, WIRE_OX_SIDE_O, 0.4f));
  EXPECT_TRUE(room->Is_Auto_Pan());
  Run_For(30.f, 0.1f);
  EXPECT_FALSE(room->Is_Auto_Pan());
  // 0.4 * 640 = 256, less half the screen width of 240, gives an offset of 16. The camera may stop
  // up to one pixel away from it.
  EXPECT_NEAR(room->Get_Camera_Offset(), 0.4f * 640 - 240, 1.f);
}

TEST_F(Room_OX_Test, DragsPanTheFieldAndNeverChoose) {
  Enter();
  // 3% of the screen width, 14.4 pixels. A touch that moves less than this is a tap; from exactly
  // this distance on it is a drag.
  const float slop = 0.03f * 480;
  // Just under the slop is still a tap.
  Drag({200, 300}, {{200 + slop - 0.5f, 300}});
  // Takes the choice out of the queue, so that the check for no further choice below cannot find
  // this one.
  ASSERT_NE(Next(PT_CS_OX_SELECT), nullptr);
  ASSERT_TRUE(Move(0, WIRE_OX_SIDE_O, 0.3f));

  // The tick after the confirmed move gives the input back. Without it the drags below would meet
  // a locked field, and sending no choice would prove nothing.
  scene_test::Ticks(1);
  // Exactly the slop (from x 1, where both sums are exact in float), a far
  // drag, and one that went far and came back.
  Drag({1, 300}, {{1 + slop, 300}});
  Drag({300, 300}, {{150, 300}, {100, 300}});
  // Ends one pixel from its start, so comparing just the end points would take it for a tap. The
  // farthest distance, 60, is what counts.
  Drag({200, 300}, {{260, 300}, {201, 300}});
  EXPECT_FALSE(Sent(PT_CS_OX_SELECT));

  // The field follows the finger: dragging left shows more of the right.
  Drag({100, 300}, {{400, 300}});  // far right: clamped to the left bound
  // The finger went 300 to the right, which would take the offset far below the left bound of -80.
  EXPECT_FLOAT_EQ(room->Get_Camera_Offset(), -80.f);
  Drag({300, 300}, {{260, 300}});
  // 40 to the left from the bound: -80 + 40 = -40.
  EXPECT_FLOAT_EQ(room->Get_Camera_Offset(), -40.f);
  // A tap on the panned field: world x = touch x + offset.
  Tap_At({280, 300});
  const Msg_CS_OX_Select m = Next_Message<Msg_CS_OX_Select>();
  // 280 - 40 = 240, exactly the middle and so O. A room that forgot the offset would read 280 and
  // choose X.
  EXPECT_FLOAT_EQ(m.m_X, 240.f / 640.f);
  EXPECT_EQ(m.m_Side, WIRE_OX_SIDE_O);
}

TEST_F(Room_OX_Test, TappingAnotherPlayersNameAsksForHisProfile) {
  Enter({Other(2, 0.5f, 0.25f)});
  const Room_Player& budi = room->Get_Seat(2);
  // The name is tried before the field: the tap gives a profile request and no choice, and the
  // input is locked as it is after a choice.
  Tap_At(Centre(budi.m_pName_Label));
  const Msg_CS_Profile m = Next_Message<Msg_CS_Profile>();
  EXPECT_EQ(m.m_Echo, 0);
  EXPECT_EQ(m.m_Player_Index, budi.m_Player_Index);
  EXPECT_FALSE(Sent(PT_CS_OX_SELECT));
  EXPECT_FALSE(room->Is_Touch_Enable());
}

// ---- questions ----

TEST_F(Room_OX_Test, AQuestionDropsInTypesAndTicksTheClockAt210) {
  Enter();
  EXPECT_FALSE(room->Get_Question_Box()->isVisible());  // parked above the screen, out of sight
  ASSERT_TRUE(Send(Question("Air mendidih pada 100 derajat?", 1, 3)));
  EXPECT_TRUE(room->Get_Question_Box()->isVisible());
  EXPECT_EQ(room->Get_Phase(), Scene_Room_OX::PHASE_QUESTION);
  EXPECT_TRUE(room->Is_Question_Shown());
  EXPECT_EQ(Label("m_pLabel_Category"), g_TEXT.Get_Text(Text_Id::Category_First + 3));
  EXPECT_EQ(room->Get_Category_Icon()->textureRect(), (engine::Rect{{40, 40}, {40, 40}}));
  EXPECT_TRUE(room->Get_Question_Gage()->isVisible());
  // The length comes from the settings in g_Info, 5.5 seconds here; the question message brings
  // none.
  EXPECT_FLOAT_EQ(room->Get_Question_Gage()->Total(), kQuestionSeconds);

  // After the drop (0.5 + 0.3 s) the box rests at 0.845 H and typing runs.
  Run_For(0.9f);
  EXPECT_FLOAT_EQ(room->Get_Question_Box()->positionY(), 0.845f * 800);
  EXPECT_TRUE(room->Get_Question_Typer()->Is_Run());
  Run_For(2.f);
  EXPECT_EQ(room->Get_Question_Typer()->Shown_Text(), "Air mendidih pada 100 derajat?");

  // 2.9 seconds have already passed, so this runs well beyond the end. The timer must stop at 0
  // and not go negative.
  Run_For(kQuestionSeconds);
  EXPECT_FLOAT_EQ(room->Get_Phase_Timer(), 0.f);
  EXPECT_EQ(room->Get_Clock_Count(), 3);  // at 2, 1 and 0 seconds left
  EXPECT_TRUE(room->Is_Blink_Started());
  EXPECT_LT(room->Get_Question_Gage()->Current(), 0.01f);

  // The next question blinks and ticks again, once per whole second.
  ASSERT_TRUE(Send(Question()));
  // A new question resets the blinking, while the clock count runs on through the room's life: 3
  // from before and 3 more make 6.
  EXPECT_FALSE(room->Is_Blink_Started());
  // Frames of 0.25 seconds put several of them into one whole second, which must still tick once.
  Run_For(kQuestionSeconds + 0.5f, 0.25f);
  EXPECT_EQ(room->Get_Clock_Count(), 6);
}

TEST_F(Room_OX_Test, AQuestionOfAnUnknownCategoryKeepsTheIconAndSaysSo) {
  Enter();
  // A known category first, so that the icon has a definite picture to keep when category 9
  // arrives.
  ASSERT_TRUE(Send(Question("?", 1, 2)));
  const engine::Rect icon = room->Get_Category_Icon()->textureRect();
  ASSERT_TRUE(Send(Question("?", 1, 9)));
  EXPECT_EQ(room->Get_Category_Icon()->textureRect(), icon);
  EXPECT_EQ(Label("m_pLabel_Category"), g_TEXT.Get_Text(Text_Id::No_Category));
}

// ---- answers ----

TEST_F(Room_OX_Test, ARightAnswerOffersToStopWithTheGoldOfTheNextQuestion) {
  Enter({Other(1, 0.6f, 0.3f)});
  ASSERT_TRUE(Move(1, WIRE_OX_SIDE_X, 0.6f));  // Budi is wrong, the own seat stands on O
  ASSERT_TRUE(Send(Question("?", WIRE_OX_SIDE_O)));
  // Step 2, 5 experience, gold base 1000 with range 4999, and a continue price of 7.
  ASSERT_TRUE(Send(Answer(2, 5, 1000, 4999, 7)));
  EXPECT_EQ(room->Get_Phase(), Scene_Room_OX::PHASE_ANSWER);
  // The message carries the new total, which replaces the old 30; the gain of 5 is not added to
  // it. 60 of 120 then shows as 50%.
  EXPECT_EQ(g_PLAYER_INFO.m_Exp, 60);
  EXPECT_EQ(room->Get_Continue_Price(), 7);
  EXPECT_EQ(Label("m_pLabel_Exp"), "50%");
  // The range is a width and not an upper end: the text runs from 1000 to 1000 + 4999 = 5999.
  EXPECT_EQ(Label("m_pLabel_Range"), g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Gold_Range), {1000, 5999}));
  EXPECT_EQ(Label("m_pLabel_Gold"), "4999");
  // The tier follows the range alone. 4999 is the last value of tier 3, whose picture starts at 3
  // * 64 = 192 in the sheet.
  EXPECT_EQ(room->Get_Money_Bag_Tier(), 3);
  EXPECT_EQ(room->Get_Money_Bag(0)->textureRect(), (engine::Rect{{192, 0}, {64, 64}}));
  EXPECT_TRUE(room->Get_Answer_Marker()->isVisible());
  EXPECT_FLOAT_EQ(room->Get_Answer_Marker()->positionX(), 0.19f * 480);
  EXPECT_EQ(room->Get_Seat(0).m_Avatar.Get_Feel(), AVATAR_FEEL_HAPPY);
  EXPECT_EQ(room->Get_Seat(1).m_Avatar.Get_Feel(), AVATAR_FEEL_SAD);
  EXPECT_TRUE(room->Get_Seat(0).m_pExp_Icon->isVisible());
  EXPECT_EQ(room->Get_Seat(0).m_pExp_Label->text(), "+");

  // The panel opens once the box has risen.
  EXPECT_FALSE(room->Get_Result_Panel()->isVisible());
  Run_For(0.4f);
  ASSERT_TRUE(room->Get_Result_Panel()->isVisible());
  EXPECT_FALSE(room->Get_Question_Box()->isVisible());
  EXPECT_EQ(room->Get_Result_Panel()->textureRect(), (engine::Rect{{0, 0}, {480, 240}}));
  // The title names the step after the one in the message: 2 + 1 = 3.
  EXPECT_EQ(Label("m_pLabel_Result_Title"), g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Go_On_After), {3}));
  EXPECT_TRUE(room->Get_Button_Stop()->isVisibleInTree());
  EXPECT_FALSE(room->Get_Button_Continue()->isVisibleInTree());
  Run_For(1.5f);
  EXPECT_FALSE(room->Get_Seat(0).m_pExp_Icon->isVisible());  // the pop-up hid itself

  // Stop: the gold flies to the money counter.
  ASSERT_TRUE(Tap("Callback_Menu_Grade_Stop"));
  ASSERT_NE(Next(PT_CS_GRADE_STOP), nullptr);
  EXPECT_FALSE(room->Get_Result_Panel()->isVisible());
  Msg_SC_Grade_Stop stop;
  stop.m_Grade_Step = 3;
  stop.m_Money = 9000;
  ASSERT_TRUE(Send(stop));
  // The record changes as soon as the answer arrives, while the counter on the screen is checked
  // after the flight has ended.
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 9000);
  EXPECT_TRUE(room->Get_Money_Fly()->isVisible());
  EXPECT_FALSE(room->Get_Money_Bag(0)->isVisible());
  Run_For(1.2f);
  EXPECT_FALSE(room->Get_Money_Fly()->isVisible());
  EXPECT_EQ(Label("m_pLabel_Money"), "9000");
}

struct Wrong_Case {
  const char* name;
  int grade_step;
  // Independent of the answer being wrong: the server can grant experience for a wrong answer too,
  // and the pop-up follows this number.
  int exp_gain;
  bool continue_shown;
};

class Room_OX_Wrong_Test : public Room_Fixture, public ::testing::WithParamInterface<Wrong_Case> {};

TEST_P(Room_OX_Wrong_Test, AWrongAnswerOffersToContinueOnlyPastTheFirstStep) {
  const Wrong_Case& c = GetParam();
  Enter();
  // The own player has made no choice. Entering at x = 0.3 already puts the seat on O, which is
  // what the answer is judged by.
  ASSERT_TRUE(Send(Question("?", WIRE_OX_SIDE_X)));  // the own seat stands on O
  ASSERT_TRUE(Send(Answer(c.grade_step, c.exp_gain)));
  EXPECT_EQ(room->Get_Seat(0).m_pExp_Icon->isVisible(), c.exp_gain > 0);
  EXPECT_EQ(room->Get_Seat(0).m_Avatar.Get_Feel(), AVATAR_FEEL_SAD);
  EXPECT_FLOAT_EQ(room->Get_Answer_Marker()->positionX(), 0.81f * 480);
  Run_For(0.4f);
  ASSERT_TRUE(room->Get_Result_Panel()->isVisible());
  // Right and wrong share one texture of two 480 x 240 halves; a wrong answer uses the one that
  // starts at y = 240.
  EXPECT_EQ(room->Get_Result_Panel()->textureRect(), (engine::Rect{{0, 240}, {480, 240}}));
  EXPECT_EQ(Label("m_pLabel_Result_Title"), g_TEXT.Get_Text(Text_Id::OX_Start_Over));
  EXPECT_FALSE(room->Get_Button_Stop()->isVisibleInTree());
  EXPECT_FALSE(room->Get_Money_Bag(0)->isVisible());
  EXPECT_EQ(room->Get_Button_Continue()->isVisibleInTree(), c.continue_shown);
}

INSTANTIATE_TEST_SUITE_P(Steps, Room_OX_Wrong_Test,
                         ::testing::Values(Wrong_Case{"FirstStepNoExp", 0, 0, false},
                                           Wrong_Case{"SecondStepWithExp", 1, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A static function of the range, so no room or connection is needed. Each tier is tried at its
// first and last value, and the last tier runs up to the largest int.
TEST(Room_OX_Money_Bag, TiersChangeAtTheirEdges) {
  const struct {
    int range, tier;
  } cases[] = {{0, 0},      {99, 0},     {100, 1},    {499, 1},    {500, 2},     {1499, 2},      {1500, 3},
               {4999, 3},   {5000, 4},   {9999, 4},   {10000, 5},  {49999, 5},   {50000, 6},     {99999, 6},
               {100000, 7}, {499999, 7}, {500000, 8}, {999999, 8}, {1000000, 9}, {2147483647, 9}};
  for (const auto& c : cases) EXPECT_EQ(Scene_Room_OX::Money_Bag_Tier(c.range), c.tier) << c.range;
}

struct Continue_Case {
  const char* name;
  int jewels;
  bool sent;
};

class Room_OX_Continue_Test : public Room_Fixture, public ::testing::WithParamInterface<Continue_Case> {};

TEST_P(Room_OX_Continue_Test, ContinueAsksTheServerOnlyWithEnoughJewels) {
  const Continue_Case& c = GetParam();
  Enter();
  // Overrides the 12 jewels of the set-up, after entering and before the tap that compares them
  // with the price.
  g_PLAYER_INFO.m_Jewel = c.jewels;
  ASSERT_TRUE(Send(Question("?", WIRE_OX_SIDE_X)));
  // Step 2, because the continue button is not offered at step 0. The price is 5, so 4 jewels are
  // one short and 5 are just enough.
  ASSERT_TRUE(Send(Answer(2, 0, 0, 0, 5)));
  Run_For(0.4f);
  ASSERT_TRUE(Tap("Callback_Menu_Grade_Continue"));
  // The hook fires on the tap itself, in both cases, even when the jewels then turn out to be too
  // few.
  EXPECT_EQ(host.Count("hook(regame_start)"), 1);
  if (!c.sent) {
    EXPECT_TRUE(Box_Shows_Text(Text_Id::OX_Not_Enough_Gem));
    EXPECT_FALSE(Sent(PT_CS_GRADE_CONTINUE));
    EXPECT_TRUE(room->Get_Result_Panel()->isVisible());
    return;
  }
  ASSERT_NE(Next(PT_CS_GRADE_CONTINUE), nullptr);
  EXPECT_FALSE(room->Get_Result_Panel()->isVisible());
  Msg_SC_Grade_Continue paid;
  // The server sends the jewels that remain, not the amount paid, and the record takes that number
  // over.
  paid.m_Jewels = c.jewels - 5;
  ASSERT_TRUE(Send(paid));
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, c.jewels - 5);
  EXPECT_EQ(host.Count("hook(regame_end)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Jewels, Room_OX_Continue_Test,
                         ::testing::Values(Continue_Case{"OneShort", 4, false}, Continue_Case{"Exactly", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Room_OX_Test, NoJewelAlarmYesLeavesForTheShop) {
  Enter();
  // Called directly, without a box on the screen, since just the handling of the result is tested.
  // NO is tried first to show that it does not lead to the shop.
  room->Result_Alarm_Box(ALARM_TYPE_NO_JEWEL, ALARM_RESULT_NO);
  EXPECT_EQ(room->Get_Exit_Target(), Scene_Room_OX::EXIT_LOBBY);
  room->Result_Alarm_Box(ALARM_TYPE_NO_JEWEL, ALARM_RESULT_YES);
  EXPECT_EQ(room->Get_Exit_Target(), Scene_Room_OX::EXIT_SHOP);
  EXPECT_EQ(g_Shop_Tab_Index, 0);
  // The room asks to leave first. The scene changes once the server has answered for the own seat.
  ASSERT_NE(Next(PT_CS_ROOM_OUT), nullptr);
  Msg_SC_Room_Out out;
  out.m_Seat = 0;
  // Marks the message as the own leave answer, which also brings the hearts and their times for
  // the player record.
  out.m_Own_Tail = true;
  out.m_Hearts = 4;
  out.m_Heart_Gift_Time = 10.f;
  out.m_Heart_Time = 50.f;
  // Sent straight from the peer, with the steps run until a scene is asked for, because this
  // answer ends the stay in the room.
  ASSERT_TRUE(peer.send(g_Frame_Of(out)));
  ASSERT_TRUE(Step_Until([] { return g_Last_Requested_Scene().has_value(); }));
  EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Shop);
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 4);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 50.f);
}

// ---- level-ups ----

struct Level_Case {
  const char* name;
  int seat;
  // Goes into the own player record before the message is sent, also when another seat levels up.
  unsigned char level;
  int lvup_events, cash_trees;
};

class Room_OX_Level_Test : public Room_Fixture, public ::testing::WithParamInterface<Level_Case> {};

TEST_P(Room_OX_Level_Test, OnlyTheOwnLevelUpIsTrackedAndLevelTenGrowsTheCashTree) {
  const Level_Case& c = GetParam();
  Enter({Other(1, 0.6f, 0.3f)});
  // The message built here names just a seat. In the case OtherAtTen the own level is 10 as well,
  // so the missing cash tree is due to the seat and not to the level.
  g_PLAYER_INFO.m_Level = c.level;
  Msg_SC_Level_Up up;
  up.m_Seat = c.seat;
  ASSERT_TRUE(Send(up));
  // The effect above the avatar shows for the other player too; what differs is the tracking and
  // the cash tree.
  EXPECT_TRUE(room->Get_Seat(c.seat).m_Avatar.Get_LvUp_Column()->isVisible());
  // Matches the start of the recorded call, so the arguments after the event name are left
  // unchecked.
  EXPECT_EQ(host.Count_Prefix("trackEvent(PLAYER_INFO,lvup,"), c.lvup_events);
  EXPECT_EQ(host.Count_Prefix("trackEvent(PLAYER_INFO,cashTree,"), c.cash_trees);
  EXPECT_EQ(host.Count("cashTree()"), c.cash_trees);
}

// Level 9 against 10 at the own seat shows the edge of the cash tree; seat 1 at the same level 10
// shows that it belongs to the own player.
INSTANTIATE_TEST_SUITE_P(Seats, Room_OX_Level_Test,
                         ::testing::Values(Level_Case{"OwnAtNine", 0, 9, 1, 0}, Level_Case{"OwnAtTen", 0, 10, 1, 1},
                                           Level_Case{"OtherAtTen", 1, 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace room_test
