// The multiple-choice rooms against a real TestPeer: entering and leaving,
// the item level bonus, answering and re-answering, the answer with its
// faces and scores, the end (the result popup and the called-off game), the
// single room's host start and host change, bad seats, choices and cut
// messages, chat and feelings, the profile tap, the back key and quitting.
#include <array>
#include <string>
#include <vector>

#include "Scene_Room_Quiz_Test_Env.h"
#include "data/GAME_TEXT.h"
#include "data/Screen_Globals.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "net/messages/Profile_Codecs.h"
#include "support/Data_Dir.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Label_Ex.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"

namespace room_test {
namespace {

// Adds two helpers to the quiz fixture that compare the picture an answer button shows with a cell
// of the art sheet, so the tests can tell a chosen button from an unchosen one without a flag in
// the room.
class Quiz_Room_Test : public Quiz_Fixture {
 protected:
  // Reads the texture rectangle of the button's normal image. The cast gives null when that image
  // is not a Sprite, and the default Rect returned then makes the comparison fail instead of
  // crashing the test.
  engine::Rect Answer_Cell(int i) const {
    auto* normal = dynamic_cast<engine::Sprite*>(room->Get_Answer_Button(i)->normalImage());
    return normal != nullptr ? normal->textureRect() : engine::Rect{};
  }
  // Column 0 of the button art: row 0 is the plain button, row 1 the one the player has pressed.
  static engine::Rect Cell(int row) { return art::kQuiz_Answer_Btn.Cell(0, row); }
};

// ---- the item level bonus ----

struct Bonus_Case {
  // One level for each kind of item; index 6 is the last kind, the one paired with each of the six
  // before it.
  std::array<unsigned char, 7> levels;
  int bonus;
};

// The expected numbers fit (a - 1) + (b - 1) for each of the six pairs, b being the last level.
// For {3, 1, 1, 1, 1, 1, 2} the first pair gives 2 + 1 = 3 and the other five give 1 each, so 8.
// For a last level of 3 it is 6 * 2 = 12. With 2 everywhere and a last level of 0 each pair gives
// 1 - 1 = 0.
TEST(Quiz_Seat_Bonus, TheLastKindCountsWithEachOtherAndEveryStepIsLogged) {
  const Bonus_Case cases[] = {
      {{1, 1, 1, 1, 1, 1, 1}, 0},
      {{3, 1, 1, 1, 1, 1, 2}, 8},
      {{1, 1, 1, 1, 1, 1, 3}, 12},
      {{2, 2, 2, 2, 2, 2, 0}, 0},
  };
  for (const Bonus_Case& c : cases) {
    // A new capture for each case, so that the step count below holds the lines of one call only.
    Log_Capture log;
    EXPECT_EQ(Quiz_Seat::Item_Level_Bonus(c.levels.data()), c.bonus);
    int steps = 0;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test; its
    // bool adds 0 or 1 to the count.
    for (const std::string& line : log.Lines()) steps += line.rfind("Bonus_Point : ", 0) == 0;
    // Six lines, one for each pair with the last kind, also when a pair adds nothing.
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(log.Mentions("sAvatar[AVATAR_KIND_06] : " + std::to_string(c.levels[6])));
    EXPECT_TRUE(log.Mentions("Bonus_Point : " + std::to_string(c.bonus)));
  }
}

// A tier begins exactly on its round number: 99 is still tier 0 and 100 is tier 1, 299 is 1 and
// 300 is 2, 9999 is 4 and 10000 is 5. Tiers 6 to 9 are sampled by one value each, and a negative
// amount falls into tier 0.
TEST(Quiz_Room_Money_Bag, TiersChangeJustAboveEachThreshold) {
  const std::pair<int, int> cases[] = {{0, 0},     {99, 0},    {100, 1},   {299, 1},   {300, 2},   {499, 2},
                                       {500, 3},   {799, 3},   {800, 4},   {9999, 4},  {10000, 5}, {19999, 5},
                                       {29999, 6}, {39999, 7}, {49999, 8}, {50000, 9}, {-5, 0}};
  for (const auto& [gold, tier] : cases) EXPECT_EQ(Scene_Room_Quiz::Money_Bag_Tier(gold), tier) << gold;
}

// ---- creating, entering, leaving ----

TEST_F(Quiz_Room_Test, CreatedTheRoomWaitsWithItsTextsAndMusic) {
  // The room is opened but nobody is seated yet, which is why touch is still off below; entering
  // is what turns it on.
  Open_Quiz(false);
  EXPECT_EQ(g_List_Scene_ID, 7);
  EXPECT_EQ(Label("m_pLabel_Title"), g_TEXT.Get_Text(Text_Id::Quiz_Room_Title));
  EXPECT_EQ(Label("m_pLabel_Waiting"), "[기다리는 중]");
  EXPECT_EQ(Label("m_pLabel_Waiting_Message"), "다른 플레이어를 기다리는 중입니다!!");
  EXPECT_EQ(Label("m_pLabel_Hint_Item"), g_TEXT.Get_Text(385));
  EXPECT_EQ(Label("m_pLabel_Hint_Home"), g_TEXT.Get_Text(347));
  EXPECT_FALSE(room->Is_Scene_Touch());
  // The lobby is the exit target from the start; the shop replaces it only on request, as the last
  // test of this file shows.
  EXPECT_EQ(room->Get_Exit_Target(), Scene_Room_Quiz::EXIT_LOBBY);
}

TEST_F(Quiz_Room_Test, EnteringSeatsEveryoneWithBonusNamesAndFacing) {
  Log_Capture log;
  // The first argument is the own seat, the list holds the seats of the others; seat 3 stays empty
  // for the second half of the test.
  Enter_Team(1, {0, 2});
  EXPECT_TRUE(room->Is_Scene_Touch());
  EXPECT_EQ(room->Get_My_Seat(), 1);
  const Quiz_Seat& me = room->Get_Seat(1);
  EXPECT_EQ(me.m_Player_Index, kQuizOwnIndex);
  EXPECT_EQ(std::string(me.m_Name), kQuizOwnNick);
  // The number after LV. is the item bonus, not the player's level: seat 2 below has level 5 and
  // still shows [LV.0].
  EXPECT_EQ(me.m_pName_Label->text(), "[LV.0]Andi");
  // The own name has no red and full green, while another player's name has full red; the colour
  // tells the player which seat is his.
  EXPECT_EQ(me.m_pName_Label->color().g, 255);
  EXPECT_EQ(me.m_pName_Label->color().r, 0);
  const Quiz_Seat& other = room->Get_Seat(2);
  // The fixture's other players carry the index 700 + seat; the profile test relies on the same
  // rule.
  EXPECT_EQ(other.m_Player_Index, 702);
  EXPECT_EQ(other.m_Level, 5);
  EXPECT_EQ(other.m_pName_Label->text(), "[LV.0]Pemain2");
  EXPECT_EQ(other.m_pName_Label->color().r, 255);
  EXPECT_FALSE(room->Get_Seat(3).Is_Occupied());
  EXPECT_TRUE(log.Mentions("PT_SC_COUPLE_IN_MY [자신] : 1 ["));
  EXPECT_TRUE(log.Mentions("PT_SC_COUPLE_IN_OTHER : 2 ["));

  // Another player sits down on seat 3.
  Msg_SC_Couple_In_Other<Couple_Room::Team> in;
  in.m_Player = Quiz_Player<Couple_Room::Team>(3);
  // Levels 3 and 2 at both ends repeat the bonus case worth 8, so the name label must read [LV.8].
  // This ties the wear levels in the message to the seat's bonus and to its text.
  in.m_Player.m_Wear_Level[0] = 3;
  in.m_Player.m_Wear_Level[6] = 2;
  ASSERT_TRUE(Send(in));
  EXPECT_EQ(room->Get_Seat(3).m_Bonus, 8);
  EXPECT_EQ(room->Get_Seat(3).m_pName_Label->text(), "[LV.8]Pemain3");
}

// The same message type does two jobs, told apart by the seat. Another's seat is only cleared,
// with its label and choice, and no scene is asked for; the own seat ends the room and requests
// the next scene.
TEST_F(Quiz_Room_Test, AnotherLeavingEmptiesHisSeatTheOwnLeaveGoesToTheLobby) {
  Enter_Team(0, {1, 2});
  Msg_SC_Couple_Out out;
  out.m_Seat = 2;
  ASSERT_TRUE(Send(out));
  EXPECT_FALSE(room->Get_Seat(2).Is_Occupied());
  EXPECT_EQ(room->Get_Seat(2).m_pName_Label->text(), "");
  EXPECT_EQ(room->Get_Seat(2).m_Choice, Scene_Room_Quiz::kNoChoice);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());

  // The 6 is the heart count that travels with the leave message; it must end up in g_PLAYER_INFO
  // together with both heart timers before the lobby shows them.
  ASSERT_TRUE(Own_Out(0, 6));
  EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Main);
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 6);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 30.f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 120.f);
}

// ---- bad input ----

TEST_F(Quiz_Room_Test, SeatsAndChoicesOutOfRangeAndCutMessagesAreIgnored) {
  Enter_Team(0, {1});
  Log_Capture log;
  Msg_SC_Couple_In_Other<Couple_Room::Team> in;
  // The seats tried are a negative one, the first one past the end (valid are 0 to 3) and a far
  // one.
  for (int seat : {-1, 4, 1000}) {
    // The player is built for a valid seat and only then moved, so the seat number is the one
    // thing wrong with the message.
    in.m_Player = Quiz_Player<Couple_Room::Team>(0);
    in.m_Player.m_Seat = seat;
    ASSERT_TRUE(Send(in));
  }
  Msg_SC_Couple_Out out;
  out.m_Seat = 7;
  ASSERT_TRUE(Send(out));
  Msg_SC_Couple_Chat chat;
  chat.m_Seat = -3;
  chat.m_Text = "halo";
  ASSERT_TRUE(Send(chat));
  // First a bad seat with a good choice, then a good seat with bad choices. Choices count from 1,
  // so 0 is as much out of range as 5, and 255 is the largest value the byte can hold.
  ASSERT_TRUE(Select(9, 2));
  for (uint8_t choice : {0, 5, 255}) ASSERT_TRUE(Select(1, choice));
  EXPECT_EQ(room->Get_Seat(1).m_Choice, Scene_Room_Quiz::kNoChoice);
  EXPECT_TRUE(log.Mentions("[QUIZ] PT_SC_COUPLE_IN: seat 4 outside 0..3, ignored"));
  EXPECT_TRUE(log.Mentions("[QUIZ] PT_SC_COUPLE_SELECT: seat 1 choice 5 outside 1..4, ignored"));

  // A question cut inside its answers changes nothing.
  const PN_Packet whole = g_Frame_Of(Question());
  // Three bytes are missing at the end, so the front of the question could still be read. The room
  // must take all of a message or nothing: the state stays at waiting and the answer buttons stay
  // hidden.
  ASSERT_TRUE(Deliver(g_Cut_Frame(whole, static_cast<unsigned short>(whole.Get_Length() - 3))));
  EXPECT_EQ(room->Get_State(), WIRE_COUPLE_WAITING);
  EXPECT_FALSE(room->Get_Answer_Button(0)->isVisible());
  // Only seats 0 and 1 were filled on entering. The check shows that no bad seat number put a
  // player down somewhere else or emptied a seat that was in use.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(room->Get_Seat(i).Is_Occupied(), i < 2) << i;
}

// ---- the game ----

TEST_F(Quiz_Room_Test, WaitingShowsTheHostCharacterAndCyclesItsTexts) {
  Enter_Team(0, {1});
  ASSERT_TRUE(Send(State(WIRE_COUPLE_WAITING)));
  // A team room has two score labels, one for each side, and the waiting state sets both to 0.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(room->Get_Score_Label(i)->text(), "0");
  EXPECT_EQ(Label("m_pLabel_Title"), "");
  Run_For(1.f);
  EXPECT_TRUE(room->Get_MC()->isVisible());
  // The first text is read after one second; the five rounds below each wait one speech period and
  // read the next, which gives six texts in all.
  std::vector<std::string> said{Label("m_pLabel_MC")};
  for (int i = 0; i < 5; ++i) {
    Run_For(Scene_Room_Quiz::kSpeechSeconds, 0.1f);
    said.push_back(Label("m_pLabel_MC"));
  }
  std::vector<std::string> expected;
  // The order is fixed and repeats itself unevenly: 335 comes back in third place and 336 in
  // sixth, so the texts cannot be checked by counting ids upwards.
  for (int id : {335, 336, 335, 346, 356, 336}) expected.push_back(g_TEXT.Get_Text(id));
  EXPECT_EQ(said, expected);

  ASSERT_TRUE(Send(State(WIRE_COUPLE_STARTING)));
  Run_For(0.4f);
  EXPECT_EQ(Label("m_pLabel_MC"), g_TEXT.Get_Text(337));
  EXPECT_EQ(Node("m_pLabel_MC")->color().b, 0);
  // The bubble's size is 0.7 times the room's own horizontal scale, so the check holds on other
  // screen sizes as well.
  EXPECT_FLOAT_EQ(room->Get_MC_Bubble()->scaleX(), room->Get_Scale_X() * 0.7f);
}

TEST_F(Quiz_Room_Test, AQuestionShowsItsTitleAnswersAndTypesItself) {
  Enter_Team(0, {1, 2, 3});
  ASSERT_TRUE(Send(State(WIRE_COUPLE_WAITING)));
  // The arguments are the question's number, its category and the time. The number counts from 0
  // on the wire and from 1 on the screen, so 4 is shown as 5 in the title.
  ASSERT_TRUE(Send(Question(4, 2, 10)));
  EXPECT_EQ(room->Get_State(), WIRE_COUPLE_QUESTION);
  EXPECT_TRUE(room->Is_Question_Shown());
  // Category 2 has its name in text 52; the name and the number fill the two places of text 330.
  EXPECT_EQ(Label("m_pLabel_Title"), g_Fill_Text(g_TEXT.Get_Text(330), {std::string(g_TEXT.Get_Text(52)), 5}));
  const char* answers[] = {"1. Jakarta", "2. Bandung", "3. Surabaya", "4. Medan"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(room->Get_Answer_Button(i)->isVisibleInTree());
    EXPECT_EQ(Node("m_pLabel_Answer", i)->text(), answers[i]);
    EXPECT_EQ(Answer_Cell(i), Cell(0));
    EXPECT_FALSE(room->Get_Correct_Mark(i)->isVisible());
  }
  EXPECT_TRUE(room->Get_Menu_Answer()->isEnabled());
  Run_For(0.5f);
  EXPECT_FALSE(room->Get_MC()->isVisible());
  // Half a second is enough for the box to reach its place at 0.24 of an 800 high screen, that is
  // 192, while the text inside is still being typed.
  EXPECT_NEAR(room->Get_Question_Box()->positionY(), 0.24f * 800.f, 0.5f);
  EXPECT_NE(Label("m_pLabel_Question"), "Ibu kota Indonesia adalah?");  // still typing
  Run_For(2.f);
  EXPECT_EQ(Label("m_pLabel_Question"), "Ibu kota Indonesia adalah?");

  // A category the room has no name for, a long answer (on two lines inside
  // the button's body), and the clock near the end.
  Msg_SC_Couple_Quiz odd = Question(0, 9, 3);
  odd.m_Answers[3] = "Kemanusiaan yang Adil dan Beradab";
  ASSERT_TRUE(Send(odd));
  const engine::Node* long_answer = Node("m_pLabel_Answer", 3);
  EXPECT_GT(long_answer->contentSize().height, 20.f);                                      // it wrapped
  EXPECT_LE(long_answer->contentSize().height, art::kQuiz_Answer_Btn.cell.height - 14.f);  // inside the body
  // Category 9 falls back to text 0 instead of reading past the known names, and question 0 is
  // shown as number 1.
  EXPECT_EQ(Label("m_pLabel_Title"), g_Fill_Text(g_TEXT.Get_Text(330), {std::string(g_TEXT.Get_Text(0)), 1}));
  // This question was given 3 instead of 10, so one and a half seconds are enough to start the
  // blinking and to count the clock at least once.
  Run_For(1.5f);
  EXPECT_TRUE(room->Is_Blink_Started());
  EXPECT_GE(room->Get_Clock_Count(), 1);
}

// An answer can be changed while the question runs. Each press sends its choice, moves the
// highlight at once and turns touch off; the server's echo for the own seat turns touch on again
// and so allows the next press.
TEST_F(Quiz_Room_Test, TwoPressesSendTwoChoicesAndTheLastEchoIsKept) {
  Enter_Team(0, {1, 2, 3});
  ASSERT_TRUE(Send(Question()));
  Run_For(0.4f);
  ASSERT_TRUE(Tap("Callback_Menu_1"));
  // Buttons count from 0 and choices from 1: the button with index 1 sends choice 2, the one with
  // index 3 sends choice 4.
  EXPECT_EQ(Next_Message<Msg_CS_Couple_Select>().m_Choice, 2);
  EXPECT_FALSE(room->Is_Scene_Touch());
  // The highlight is checked before the echo has arrived: it follows the press, not the server's
  // answer.
  EXPECT_EQ(Answer_Cell(1), Cell(1));
  EXPECT_EQ(Answer_Cell(0), Cell(0));
  ASSERT_TRUE(Select(0, 2));
  EXPECT_TRUE(room->Is_Scene_Touch());

  ASSERT_TRUE(Tap("Callback_Menu_3"));
  EXPECT_EQ(Next_Message<Msg_CS_Couple_Select>().m_Choice, 4);
  EXPECT_EQ(Answer_Cell(3), Cell(1));
  // The earlier button must fall back to the plain row, or two answers would look chosen.
  EXPECT_EQ(Answer_Cell(1), Cell(0));
  ASSERT_TRUE(Select(0, 4));
  EXPECT_EQ(room->Get_Seat(0).m_Choice, 4);
}

TEST_F(Quiz_Room_Test, TheAnswerMarksTheRightButtonSumsTheSidesAndShowsTheFaces) {
  Enter_Team(2, {0, 1, 3});
  ASSERT_TRUE(Send(Question()));
  Run_For(0.5f);
  ASSERT_TRUE(Select(2, 3));  // own: right
  ASSERT_TRUE(Select(0, 1));  // wrong
  ASSERT_TRUE(Select(3, 3));  // right; seat 1 chose nothing
  // Choice 3 is right, so button index 2 gets the mark. The list holds one score for each seat:
  // seats 0 and 1 are one side, 10 + 20 = 30, and seats 2 and 3 the other, 30 + 5 = 35.
  ASSERT_TRUE(Send(Answer_Of(3, {10, 20, 30, 5}, 3)));
  EXPECT_FALSE(room->Get_Menu_Answer()->isEnabled());
  EXPECT_TRUE(room->Get_Correct_Mark(2)->isVisible());
  EXPECT_FALSE(room->Get_Correct_Mark(0)->isVisible());
  EXPECT_EQ(room->Get_Score_Label(0)->text(), "30");
  EXPECT_EQ(room->Get_Score_Label(1)->text(), "35");
  EXPECT_EQ(room->Get_Seat(2).m_Avatar.Get_Feel(), AVATAR_FEEL_HAPPY);
  EXPECT_EQ(room->Get_Seat(3).m_Avatar.Get_Feel(), AVATAR_FEEL_HAPPY);
  EXPECT_EQ(room->Get_Seat(0).m_Avatar.Get_Feel(), AVATAR_FEEL_SAD);
  EXPECT_EQ(room->Get_Seat(1).m_Avatar.Get_Feel(), AVATAR_FEEL_SAD);  // no answer is a wrong one
  // The same message clears the choices that decide the faces, so the faces must be worked out
  // first. Without the clearing, an old choice would count as an answer to the next question.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(room->Get_Seat(i).m_Choice, Scene_Room_Quiz::kNoChoice);
  // The box rises once the answer time is nearly over.
  Run_For(2.f);
  // After two seconds the box is still under 240; one second later it has come to rest at 0.55 *
  // 800 = 440.
  EXPECT_LT(room->Get_Question_Box()->positionY(), 0.3f * 800.f);
  Run_For(1.f);
  EXPECT_NEAR(room->Get_Question_Box()->positionY(), 0.55f * 800.f, 0.5f);
}

TEST_F(Quiz_Room_Test, TheEndShowsTheResultAndItsCloseLeaves) {
  Enter_Team(1, {0, 2, 3});
  ASSERT_TRUE(Send(Question()));
  // 300 is the gold won and 9000 the player's new total, which replaces the money in
  // g_PLAYER_INFO.
  ASSERT_TRUE(Send(End(WIRE_COUPLE_END_NORMAL, 300, 9000)));
  EXPECT_TRUE(room->Get_Result_Popup()->isVisible());
  EXPECT_EQ(Label("m_pLabel_Gold"), "300");
  // 300 is the first amount of tier 2, and the tier is also the column of the bag picture in the
  // art sheet.
  EXPECT_EQ(room->Get_Money_Bag_Tier(), 2);
  EXPECT_EQ(room->Get_Money_Bag()->textureRect(), art::kOx_Money_Bag.Cell(2, 0));
  EXPECT_EQ(Label("m_pLabel_Result_Money"), "9000");
  EXPECT_EQ(Label("m_pLabel_Result_Exp"), "25%");
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 9000);
  EXPECT_EQ(g_PLAYER_INFO.m_Grade[1], 11);
  EXPECT_EQ(g_PLAYER_INFO.m_Grade[3], 13);
  EXPECT_EQ(room->Get_Seat(0).m_Avatar.Get_Feel(), AVATAR_FEEL_HAPPY);
  EXPECT_EQ(room->Get_Seat(1).m_Avatar.Get_Feel(), AVATAR_FEEL_HAPPY);

  // Reset here so that the 1 checked below can come only from closing the popup.
  g_Quiz_Out = 0;
  ASSERT_TRUE(Tap("Callback_Result_Close"));
  ASSERT_NE(Next(PT_CS_COUPLE_OUT), nullptr);
  EXPECT_FALSE(room->Get_Result_Popup()->isVisible());
  EXPECT_EQ(g_Quiz_Out, 1);
  // Closing only asks to leave. Touch stays off until the server's answer for the own seat
  // arrives, and that answer, not the button, requests the lobby.
  EXPECT_FALSE(room->Is_Scene_Touch());
  ASSERT_TRUE(Own_Out(1));
  EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Main);
}

TEST_F(Quiz_Room_Test, AGameCalledOffLeavesWithoutTheResult) {
  Enter_Team(0, {1, 2, 3});
  // The chat is opened first so that the end has something to close; a called-off game must not
  // leave the chat layer lying over the room.
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  g_Quiz_Out = 0;
  ASSERT_TRUE(Send(End(WIRE_COUPLE_END_CALLED_OFF)));
  // The request to leave goes out without a tap, since there is no result popup whose close button
  // could send it.
  ASSERT_NE(Next(PT_CS_COUPLE_OUT), nullptr);
  EXPECT_FALSE(room->Get_Result_Popup()->isVisible());
  EXPECT_FALSE(room->Get_Chat_Layer()->isVisible());
  EXPECT_EQ(g_Quiz_Out, 1);
  EXPECT_FALSE(room->Is_Scene_Touch());
}

// ---- the single room ----

TEST_F(Quiz_Room_Test, TheSingleHostStartsAndOnlyHeSeesStartWhileWaiting) {
  Log_Capture log;
  // The own seat 0 enters as host and the last argument marks seat 1 as host too. The flag is kept
  // for each seat as it was delivered, so both seats carry it and seat 2 does not.
  Enter_Single(0, true, {1, 2}, 1);
  Scene_Single_Room_Quiz* single = Single();
  ASSERT_NE(single, nullptr);
  EXPECT_NE(Node("m_pSingle_Table"), nullptr);
  EXPECT_EQ(room->Get_Score_Label_Count(), 4);
  EXPECT_EQ(room->Get_Seat(0).m_pName_Label->text(), "[LV.0]\nAndi");
  EXPECT_TRUE(room->Get_Seat(0).m_Host);
  EXPECT_NE(room->Get_Seat(0).m_Avatar.Get_Host_Badge(), nullptr);
  EXPECT_TRUE(room->Get_Seat(1).m_Host);
  EXPECT_FALSE(room->Get_Seat(2).m_Host);
  EXPECT_TRUE(single->Get_Start_Button()->isVisibleInTree());
  EXPECT_TRUE(log.Mentions("PT_SC_COUPLE_IN_MY [자신] 500 : 0 ["));
  EXPECT_TRUE(log.Mentions("PT_SC_COUPLE_IN_MY [다른플레이어] 701  : 1 ["));

  ASSERT_TRUE(Tap("Callback_Menu_Start"));
  EXPECT_EQ(Next_Message<Msg_CS_Couple_Start>().m_Start, 1);

  // Scores one a seat; the host text of the single room.
  ASSERT_TRUE(Send(Question()));
  // Right after the question the button may still be showing, so this fails only when it shows in
  // a state other than the question. A moment later it must be hidden in any case.
  EXPECT_FALSE(single->Get_Start_Button()->isVisibleInTree() && room->Get_State() != WIRE_COUPLE_QUESTION);
  Run_For(0.3f);
  EXPECT_FALSE(single->Get_Start_Button()->isVisibleInTree());
  // Unlike the team room, nothing is summed here: the four labels show 3, 7, 11 and 0 just as they
  // came.
  ASSERT_TRUE(Send(Answer_Of(1, {3, 7, 11, 0})));
  const char* scores[] = {"3", "7", "11", "0"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(room->Get_Score_Label(i)->text(), scores[i]);
}

TEST_F(Quiz_Room_Test, AHostChangeGivesTheNewHostTheStartButton) {
  Enter_Single(2, false, {0, 1}, 0);
  Scene_Single_Room_Quiz* single = Single();
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->Get_Start_Button()->isVisibleInTree());
  ASSERT_TRUE(Send(State(WIRE_COUPLE_WAITING)));
  Run_For(1.f);
  // While waiting, the single room's host character says text 425, which is not one of the team
  // room's waiting texts.
  EXPECT_EQ(Label("m_pLabel_MC"), g_TEXT.Get_Text(425));
  EXPECT_FALSE(single->Get_Start_Button()->isVisibleInTree());

  // Another seat's host change shows no start button here.
  Msg_SC_Room_Admin admin;
  // Seat 1 becomes host, but the player here sits on seat 2. The host flag follows the message's
  // seat, while the start button depends on the own seat alone.
  admin.m_Seat = 1;
  ASSERT_TRUE(Send(admin));
  EXPECT_TRUE(room->Get_Seat(1).m_Host);
  EXPECT_FALSE(single->Get_Start_Button()->isVisibleInTree());
  admin.m_Seat = 2;
  ASSERT_TRUE(Send(admin));
  EXPECT_TRUE(room->Get_Seat(2).m_Host);
  EXPECT_TRUE(single->Get_Start_Button()->isVisibleInTree());
  admin.m_Seat = 9;  // ignored
  ASSERT_TRUE(Send(admin));
}

// ---- chat, feelings, profile ----

TEST_F(Quiz_Room_Test, ChatLinesAndFeelingsTravelAsChatText) {
  Enter_Team(0, {1});
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  EXPECT_TRUE(room->Get_Chat_Layer()->isVisible());
  EXPECT_EQ(room->Get_Chat_Field()->Get_CHAR_Count_Max(), Scene_Room_Quiz::kChatMax);
  Type("halo semua");
  // The newline acts as the send key; it is not part of the text that goes out.
  Type("\n");
  EXPECT_EQ(std::string(Next_Message<Msg_CS_Couple_Chat>().m_Text.view()), "halo semua");
  // Touch is off from sending until the own line comes back from the server; the bubble over the
  // seat also comes from that echo.
  EXPECT_FALSE(room->Is_Scene_Touch());
  Msg_SC_Couple_Chat back;
  back.m_Seat = 0;
  back.m_Text = "halo semua";
  ASSERT_TRUE(Send(back));
  EXPECT_TRUE(room->Is_Scene_Touch());
  EXPECT_TRUE(room->Get_Seat(0).m_Speak_Box.Bubble()->isVisible());
  Run_For(5.5f);
  EXPECT_FALSE(room->Get_Seat(0).m_Speak_Box.Bubble()->isVisible());

  // A feeling: the token goes out, touch stays on; coming back it changes the face.
  ASSERT_TRUE(Tap("Callback_Menu_Feel"));
  ASSERT_TRUE(Tap("Callback_Menu_Feel_Icon", 2));
  // Feelings have no message of their own. The icon with tag 2 sends this word as chat text, and a
  // line holding such a word changes the sender's face when it arrives.
  EXPECT_EQ(std::string(Next_Message<Msg_CS_Couple_Chat>().m_Text.view()), "AVATAR_FEEL_ANGRY");
  EXPECT_TRUE(room->Is_Scene_Touch());
  back.m_Seat = 1;
  back.m_Text = "AVATAR_FEEL_SAD";
  ASSERT_TRUE(Send(back));
  EXPECT_EQ(room->Get_Seat(1).m_Avatar.Get_Feel(), AVATAR_FEEL_SAD);
}

// Only another player's avatar asks for a profile; a tap on the own seat sends nothing and leaves
// touch as it was.
TEST_F(Quiz_Room_Test, TappingAnotherSeatsAvatarAsksForHisProfileAndOnlyThat) {
  Enter_Team(0, {1, 2, 3});
  Tap_Seat(0);
  EXPECT_FALSE(Sent(PT_CS_PROFILE));
  EXPECT_TRUE(room->Is_Scene_Touch());
  Msg_SC_Profile profile;
  for (int seat : {3, 1, 2}) {
    Tap_Seat(seat);
    const Msg_CS_Profile ask = Next_Message<Msg_CS_Profile>();
    EXPECT_EQ(ask.m_Echo, 0);
    EXPECT_EQ(ask.m_Player_Index, 700 + seat);
    EXPECT_FALSE(room->Is_Scene_Touch());
    // The profile opens; touch stays off while it shows.
    profile.m_Player_Index = ask.m_Player_Index;
    profile.m_Nick = "Pemain" + std::to_string(seat);
    ASSERT_TRUE(Send(profile));
    EXPECT_TRUE(room->Get_Profile().Isvisible());
    // The last profile, that of seat 2, stays open on purpose: the check after the loop needs one
    // that is showing.
    if (seat != 2) {
      room->Get_Profile().Close(1);
      Run_For(0.3f);
      EXPECT_TRUE(room->Is_Scene_Touch());
    }
  }

  // While it shows, touch is forced off, with its log line.
  Log_Capture log;
  // Asking for touch while a profile is open must leave it off, or taps would reach the menu
  // behind the profile.
  room->Touch_Able(true);
  EXPECT_FALSE(room->Is_Touch_Enable());
  EXPECT_FALSE(room->Get_Menu_Main()->isEnabled());
  EXPECT_TRUE(log.Mentions("---------- Scene_Room_OX::Touch_Able == true ----------"));
}

// ---- leaving by hand ----

TEST_F(Quiz_Room_Test, TheBackKeyClosesTheChatFirstThenLeaves) {
  Enter_Team(0, {1});
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  Back();
  EXPECT_FALSE(room->Get_Chat_Layer()->isVisible());
  // The first press is used up by the chat layer, so no request to leave may go out with it.
  EXPECT_FALSE(Sent(PT_CS_COUPLE_OUT));
  Back();
  ASSERT_NE(Next(PT_CS_COUPLE_OUT), nullptr);
  EXPECT_FALSE(room->Is_Scene_Touch());
  Back();  // touch is off: nothing more
  EXPECT_FALSE(Sent(PT_CS_COUPLE_OUT));
}

TEST_F(Quiz_Room_Test, QuitEndsTheGameSessionAndAsksToLeave) {
  Enter_Team(0, {1});
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  ASSERT_NE(Next(PT_CS_COUPLE_OUT), nullptr);
  // Quitting ends the session through the platform hook exactly once, besides sending the request
  // to leave.
  EXPECT_EQ(host.Count("hook(couple_end)"), 1);
  EXPECT_EQ(g_PLAYER_INFO.m_Picture_Cancel, 1);
  EXPECT_FALSE(room->Is_Scene_Touch());
}

TEST_F(Quiz_Room_Test, NoJewelAnsweredYesLeavesForTheShop) {
  Enter_Team(0, {1});
  // The box's answer is handed in directly, without showing the box. It only changes the exit
  // target; the room is still left through the usual request, and the scene changes when the own
  // leave is confirmed.
  room->Result_Alarm_Box(ALARM_TYPE_NO_JEWEL, ALARM_RESULT_YES);
  ASSERT_NE(Next(PT_CS_COUPLE_OUT), nullptr);
  EXPECT_EQ(room->Get_Exit_Target(), Scene_Room_Quiz::EXIT_SHOP);
  ASSERT_TRUE(Own_Out(0));
  EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Shop);
}

}  // namespace
}  // namespace room_test
