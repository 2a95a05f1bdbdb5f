// The OX room's host controls and social side against a real TestPeer: the
// host character's speech in order, the greeting, a host change, start,
// invitations (popup, list, rows, requests and answers), chat lines and
// feelings, the profile popup and its replies, the back key and quitting.
#include <string>
#include <vector>

#include "Scene_Room_OX_Test_Env.h"
#include "data/BANNED_WORD.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Menu.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"
#include "widgets/Util_Chat_Window.h"

// Inside the fixture's namespace rather than a using-directive: the scene
// tests share unity batches with other screens' fixtures.
namespace room_test {
namespace {

// Plays one OX room from the own player's side, in seat 0, while the peer acts as the server. A
// test enters as host or guest, taps a menu entry by its callback name, reads the message that
// went out, and sends the reply that moves the room on. Many steps lock the room's touch until
// such a reply arrives, so the touch state is checked along with the widgets. Animations depend on
// elapsed time, which tests advance themselves before looking at the result.
class Room_OX_Social_Test : public Room_Fixture {
 protected:
  std::string Host_Text() const { return Label("m_pLabel_MC"); }

  // Builds the server's answer with names and levels taken from the position in the list, not from
  // the player index: the third entry is Teman2 at level 12 whatever its index. An index of -1
  // stands for an entry that gets no row.
  static Msg_SC_Invite_List Invite_List(const std::vector<int>& indexes) {
    Msg_SC_Invite_List m;
    for (size_t i = 0; i < indexes.size(); ++i) {
      Wire_Invite_Row r;
      r.m_Player_Index = indexes[i];
      r.m_Name = "Teman" + std::to_string(i);
      r.m_Gender = static_cast<uint8_t>(i % 2);
      r.m_Level = static_cast<uint8_t>(10 + i);
      m.m_Rows.push_back(r);
    }
    return m;
  }

  // Host of a waiting room with the friends' invite list open.
  void Open_Invite_List(const std::vector<int>& indexes) {
    // The helper returns void because the ASSERT macros leave by a plain return. A failure here
    // ends the helper, not the test that called it.
    Enter({}, true);
    // The host character needs about 0.3 + 0.3 + 0.3 = 0.9 s to appear and speak, so one second
    // passes before its menu is used.
    Run_For(1.f);
    ASSERT_TRUE(Tap("Callback_MC_Invite"));
    ASSERT_TRUE(room->Get_Invite_Popup()->isVisible());
    ASSERT_TRUE(Tap("Callback_Menu_Invite_Friend"));
    // 0 asks for friends; the random choice sends 1 in the same message. The choice popup is gone
    // as soon as the request is out, before the list arrives.
    EXPECT_EQ(Next_Message<Msg_CS_Invite_List>().m_Which, 0);
    EXPECT_FALSE(room->Get_Invite_Popup()->isVisible());
    ASSERT_TRUE(Send(Invite_List(indexes)));
    scene_test::Ticks(1);
  }
};

// ---- host character and greeting ----

TEST_F(Room_OX_Social_Test, TheHostCharacterCyclesItsTextsUntilStart) {
  // Entered as host, so the character and its menu appear in place of the greeting and the own
  // avatar carries the host badge.
  Enter({Other(1, 0.6f, 0.3f)}, true);
  EXPECT_TRUE(room->Get_MC()->isVisible());
  EXPECT_TRUE(room->Get_Menu_MC()->isVisible());
  EXPECT_FALSE(room->Get_Greeting()->isVisible());
  EXPECT_NE(room->Get_Seat(0).m_Avatar.Get_Host_Badge(), nullptr);
  Run_For(1.f);  // 0.3 s, the pop (0.3 s), 0.3 s
  EXPECT_TRUE(room->Get_MC_Bubble()->isVisible());
  // The first text is noted before the loop; with eight changes after it, nine texts are compared.
  std::vector<std::string> said{Host_Text()};
  for (int i = 0; i < 8; ++i) {
    Run_For(Scene_Room_OX::kSpeechSeconds, 0.1f);
    said.push_back(Host_Text());
  }
  std::vector<std::string> expected;
  // Text 415 opens once, then the four texts 421, 415, 422, 423 repeat. Nine entries cover the
  // opening and two full rounds, which is what shows that the cycle returns to 421 and not to the
  // opening.
  for (int id : {415, 421, 415, 422, 423, 421, 415, 422, 423}) expected.push_back(g_TEXT.Get_Text(id));
  EXPECT_EQ(said, expected);

  ASSERT_TRUE(Tap("Callback_MC_Start"));
  const Msg_CS_MC_Start start = Next_Message<Msg_CS_MC_Start>();
  EXPECT_EQ(start.m_Start, 1);
  // The room counts as started at once, without waiting for the server, while the character needs
  // a moment more to leave the screen.
  EXPECT_TRUE(room->Is_Started());
  Run_For(0.2f);
  EXPECT_FALSE(room->Get_MC()->isVisible());
  EXPECT_FALSE(room->Get_MC_Bubble()->isVisible());
  EXPECT_FALSE(room->Get_Menu_MC()->isVisible());
}

TEST_F(Room_OX_Social_Test, AGuestIsGreetedOnceAndBecomesHostWhenTheServerSaysSo) {
  // Seat 1 already holds the host, so the own player enters as a guest and gets the greeting
  // instead of the host character.
  Enter({Other(1, 0.6f, 0.3f, 700, "Budi", true)}, false);
  EXPECT_FALSE(room->Get_MC()->isVisible());
  EXPECT_TRUE(room->Get_Greeting()->isVisible());
  // The stages add up to 0.1 + 0.2 + 0.3 + 0.2 = 0.8 s, so at 0.9 s the figure has reached its
  // place at 0.15 * 480 = 72 and the text is out.
  Run_For(0.9f);  // in 0.1 s, after 0.2 s in 0.3 s, after 0.2 s the text
  EXPECT_FLOAT_EQ(room->Get_Greeting_Char()->positionX(), 0.15f * 480);
  EXPECT_EQ(Label("m_pLabel_Greeting"), g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Greeting), {kOwnNick}));
  EXPECT_TRUE(Node("m_pLabel_Greeting")->isVisible());
  Run_For(4.f);
  EXPECT_FALSE(room->Get_Greeting()->isVisible());
  EXPECT_FALSE(room->Get_Greeting_Char()->isVisible());

  // The host left: the own seat takes over while the room waits.
  Msg_SC_Room_Admin admin;
  admin.m_Seat = 0;
  ASSERT_TRUE(Send(admin));
  EXPECT_TRUE(room->Get_Seat(0).m_Host);
  EXPECT_TRUE(room->Get_MC()->isVisible());
  // Visibility is checked through the parents too, because a start button that is itself visible
  // could still sit in a hidden menu.
  EXPECT_TRUE(Node("Callback_MC_Start")->isVisibleInTree());
}

// The seat's host flag and the host character are separate: during a question the flag must change
// with the message, but the character belongs to the waiting room and must stay away.
TEST_F(Room_OX_Social_Test, NoHostCharacterOrGreetingOnceTheGameRuns) {
  Enter({Other(1, 0.6f, 0.3f, 700, "Budi", true)}, false);
  // Five seconds outlast the greeting, so what is checked at the end is that the host change does
  // not bring it back.
  Run_For(5.f);
  ASSERT_TRUE(Send(Question()));
  Msg_SC_Room_Admin admin;
  admin.m_Seat = 0;
  ASSERT_TRUE(Send(admin));  // a host change in the question phase
  EXPECT_TRUE(room->Get_Seat(0).m_Host);
  EXPECT_FALSE(room->Get_MC()->isVisible());
  EXPECT_FALSE(room->Get_Greeting()->isVisible());
}

// Covers the other way into the game: the character has to leave when a question arrives, even
// though the start button was never tapped.
TEST_F(Room_OX_Social_Test, AQuestionSendsTheHostCharacterAway) {
  Enter({}, true);
  Run_For(1.f);
  ASSERT_TRUE(Send(Question()));
  Run_For(0.2f);
  EXPECT_FALSE(room->Get_MC()->isVisible());
  EXPECT_FALSE(room->Get_Menu_MC()->isVisible());
}

// ---- invitations ----

TEST_F(Room_OX_Social_Test, TheInviteListShowsARowPerPlayerAndInvitesOne) {
  // The unknown player stands in the middle so that a gap would show if rows were placed by list
  // position.
  Open_Invite_List({901, -1, 902});
  ASSERT_TRUE(room->Get_Invite_List()->isVisible());
  ASSERT_EQ(room->Get_Invite_Count(), 3);
  EXPECT_NE(room->Get_Invite(0).row, nullptr);
  EXPECT_EQ(room->Get_Invite(1).row, nullptr);  // index -1: kept, no row
  EXPECT_NE(room->Get_Invite(2).row, nullptr);
  EXPECT_EQ(room->Get_Invite(2).label->text(), "Teman2 [Lv.12]");
  // Rows are placed by the number of rows made, 74 apart: the first at 0.77 * 800 = 616, this one
  // at 542, although it is the third entry.
  EXPECT_FLOAT_EQ(room->Get_Invite(2).row->positionY(), 0.77f * 800 - 74);  // the second row
  // The limit counts all three entries, including the one without a row: 222 - 538 = -316. A
  // negative value means that the entries are shorter than the view.
  EXPECT_FLOAT_EQ(room->Get_Invite_Scroll_Limit(), 3 * 74.f - 538.f);
  EXPECT_FALSE(Node("m_pLabel_Invite_Empty")->isVisible());
  // Only the rows take touches over the list.
  EXPECT_FALSE(room->Get_Menu_Main()->isEnabled());
  EXPECT_TRUE(room->Get_Invite(0).menu->isEnabled());

  // The row's button is found by the player index it carries, not by its position in the list.
  ASSERT_TRUE(Tap("Callback_Button", 902));
  const Msg_CS_Room_Request ask = Next_Message<Msg_CS_Room_Request>();
  EXPECT_EQ(ask.m_Other_Index, 902);
  EXPECT_EQ(ask.m_Own_Index, kOwnIndex);
  // The button disappears on tapping, before any answer, so the same player is not invited twice
  // from this row; the other rows keep theirs.
  EXPECT_FALSE(room->Get_Invite(2).button->isVisible());
  EXPECT_TRUE(room->Get_Invite(0).button->isVisible());

  Msg_SC_Room_Ask answer;
  answer.m_Result = 0;
  ASSERT_TRUE(Send(answer));
  EXPECT_TRUE(Box_Shows_Text(Text_Id::OX_Invite_Sent));
}

// Pairs a result code from the server with the text it must show; -1 marks a code that opens no
// box.
struct Ask_Case {
  const char* name;
  unsigned char result;
  int text;  // -1: no box
};

class Room_OX_Ask_Test : public Room_Fixture, public ::testing::WithParamInterface<Ask_Case> {};

TEST_P(Room_OX_Ask_Test, EachInvitationAnswerHasItsText) {
  const Ask_Case& c = GetParam();
  Enter({}, true);
  // Touch is locked first, as after sending an invitation; otherwise the unknown code could not
  // show that it releases the lock.
  room->CHK_Touch_Able(false);
  Msg_SC_Room_Ask answer;
  answer.m_Result = c.result;
  ASSERT_TRUE(Send(answer));
  // An unknown code has no box whose closing could give the touch back, so the room has to do it
  // directly or it would stay locked.
  if (c.text < 0) {
    EXPECT_TRUE(room->Is_Scene_Touch());
    EXPECT_FALSE(room->Is_Alarm_Box());
  } else {
    EXPECT_TRUE(Box_Shows_Text(c.text));
  }
}

// Codes 0 to 3 have texts; 4 is the first value past them and stands for whatever else a server
// might send.
INSTANTIATE_TEST_SUITE_P(Results, Room_OX_Ask_Test,
                         ::testing::Values(Ask_Case{"Sent", 0, Text_Id::OX_Invite_Sent},
                                           Ask_Case{"Busy", 1, Text_Id::Other_Busy},
                                           Ask_Case{"NoHeart", 2, Text_Id::Not_Enough_Heart_Buy},
                                           Ask_Case{"OtherNoHeart", 3, Text_Id::Other_Not_Enough_Heart},
                                           Ask_Case{"Unknown", 4, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty label depends on the entries received, not on the rows made: two unknown players give
// no row but still count as a list.
TEST_F(Room_OX_Social_Test, AListOfUnknownPlayersShowsNoRowsAndNoEmptyLabel) {
  Open_Invite_List({-1, -1});
  EXPECT_TRUE(room->Get_Invite_List()->isVisible());
  EXPECT_EQ(room->Get_Invite(0).row, nullptr);
  EXPECT_EQ(room->Get_Invite(1).row, nullptr);
  EXPECT_FALSE(Node("m_pLabel_Invite_Empty")->isVisible());
}

// Zero entries with a successful result is a valid answer and keeps the list open; a failed result
// closes it instead.
TEST_F(Room_OX_Social_Test, AnEmptyListSaysNobodyIsOnline) {
  Open_Invite_List({});
  EXPECT_TRUE(Node("m_pLabel_Invite_Empty")->isVisible());
  EXPECT_EQ(Label("m_pLabel_Invite_Empty"), g_TEXT.Get_Text(Text_Id::OX_No_User_Online));
}

TEST_F(Room_OX_Social_Test, ALongListScrollsWithinItsLimitAndHidesRowsPastTheCard) {
  Open_Invite_List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  // Twelve rows need 888 and the view takes 538, so the container can move by 350 at most.
  const float limit = 12 * 74.f - 538.f;
  EXPECT_FALSE(room->Get_Invite(11).row->isVisible());  // far below the card
  // The finger travels 600, more than the 350 allowed, so the position has to stop at the limit.
  // Row 11 then moves from 616 - 11 * 74 = -198 to 152, inside the card, while row 0 goes off the
  // top.
  Drag({240, 300}, {{240, 500}, {240, 900}});
  EXPECT_FLOAT_EQ(room->Get_Invite_Container()->positionY(), limit);
  EXPECT_TRUE(room->Get_Invite(11).row->isVisible());
  EXPECT_FALSE(room->Get_Invite(0).row->isVisible());
  // The way back travels 580, again more than the distance to go, and must stop at 0.
  Drag({240, 600}, {{240, 100}, {240, 20}});
  EXPECT_FLOAT_EQ(room->Get_Invite_Container()->positionY(), 0.f);
}

// A failed result leaves nothing to pick from, so the whole invitation closes and the main menu,
// switched off while it was open, works again.
TEST_F(Room_OX_Social_Test, AFailedListClosesTheInvitation) {
  Enter({}, true);
  Run_For(1.f);
  ASSERT_TRUE(Tap("Callback_MC_Invite"));
  ASSERT_TRUE(Tap("Callback_Menu_Invite_Random"));
  EXPECT_EQ(Next_Message<Msg_CS_Invite_List>().m_Which, 1);
  Msg_SC_Invite_List failed;
  failed.m_Result = 1;
  ASSERT_TRUE(Send(failed));
  scene_test::Ticks(1);
  EXPECT_FALSE(room->Is_Invite_Open());
  EXPECT_TRUE(room->Get_Menu_Main()->isEnabled());
}

// The back key acts on the topmost thing first. The first press closes the list without a room-out
// message; the second finds nothing open and asks to leave.
TEST_F(Room_OX_Social_Test, TheBackKeyClosesTheInviteListInsteadOfLeaving) {
  Open_Invite_List({901});
  Back();
  EXPECT_FALSE(room->Is_Invite_Open());
  EXPECT_FALSE(Sent(PT_CS_ROOM_OUT));
  EXPECT_TRUE(room->Get_Menu_Main()->isEnabled());

  // With nothing open the back key leaves; the lobby comes with the answer.
  Back();
  ASSERT_NE(Next(PT_CS_ROOM_OUT), nullptr);
  // Touch stays locked while the answer is awaited, so no further action can start in a room that
  // is being left.
  EXPECT_FALSE(room->Is_Scene_Touch());
  Msg_SC_Room_Out out;
  out.m_Seat = 0;
  out.m_Own_Tail = true;
  // The number of hearts comes with the answer and replaces the player's own count before the
  // lobby is shown.
  out.m_Hearts = 3;
  ASSERT_TRUE(peer.send(g_Frame_Of(out)));
  ASSERT_TRUE(Step_Until([] { return g_Last_Requested_Scene().has_value(); }));
  EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Main);
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 3);
}

TEST_F(Room_OX_Social_Test, QuitEndsTheQuizAndAsksToLeave) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  ASSERT_NE(Next(PT_CS_ROOM_OUT), nullptr);
  EXPECT_EQ(host.Count("hook(quiz_end)"), 1);
  // With this flag at 1, a profile picture that arrives late is not placed any more, which matters
  // once the room is on its way out.
  EXPECT_EQ(g_PLAYER_INFO.m_Picture_Cancel, 1);
  EXPECT_FALSE(room->Is_Scene_Touch());
}

// ---- chat and feelings ----

TEST_F(Room_OX_Social_Test, AChatLineIsMaskedSentAndShownWhenItComesBack) {
  // An empty word list lets the line pass unchanged, so the text sent can be compared with the
  // text typed.
  g_BANNED_WORD.Clear();
  Enter({Other(1, 0.6f, 0.3f)});
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  EXPECT_TRUE(room->Get_Chat_Layer()->isVisible());
  EXPECT_EQ(room->Get_Chat_Field()->Get_CHAR_Count_Max(), Scene_Room_OX::kChatMax);
  // The closing newline submits the line and closes the input; it is not part of the text sent.
  Type("halo semua\n");
  EXPECT_FALSE(room->Get_Chat_Layer()->isVisible());
  EXPECT_EQ(std::string(Next_Message<Msg_CS_Chat>().m_Text.view()), "halo semua");
  EXPECT_FALSE(room->Is_Scene_Touch());  // until the line comes back

  Msg_SC_Chat back;
  back.m_Seat = 0;
  back.m_Text = "halo semua";
  ASSERT_TRUE(Send(back));
  EXPECT_TRUE(room->Is_Scene_Touch());
  Util_Chat_Window& chat = room->Get_Chat_Window();
  // Checked first because Newest serves as an index below and a negative value would address no
  // line.
  ASSERT_GE(chat.Newest(), 0);
  EXPECT_EQ(chat.Name_Label(chat.Newest())->text(), kOwnNick);
  EXPECT_EQ(chat.Text_Label(chat.Newest())->text(), " : halo semua");
  const Util_Speak_Box& bubble = room->Get_Seat(0).m_Speak_Box;
  EXPECT_TRUE(bubble.Bubble()->isVisible());
  // The bubble is temporary while the chat window keeps the line; 5.3 s is enough for it to be
  // gone.
  Run_For(5.3f);
  EXPECT_FALSE(bubble.Bubble()->isVisible());
}

// Submitting nothing must leave touch on. The lock after a chat line is released by its return,
// and here no line would ever return.
TEST_F(Room_OX_Social_Test, AnEmptyChatLineSendsNothing) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  Type("\n");
  EXPECT_FALSE(Sent(PT_CS_CHAT));
  EXPECT_TRUE(room->Is_Scene_Touch());
}

// The input layer takes the back key before the room does, so the press closes it and no room-out
// message is sent.
TEST_F(Room_OX_Social_Test, TheBackKeyClosesTheChatInput) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_CHAT"));
  Back();
  EXPECT_FALSE(room->Get_Chat_Layer()->isVisible());
  EXPECT_FALSE(Sent(PT_CS_ROOM_OUT));
  EXPECT_TRUE(room->Is_Touch_Enable());
}

// Feelings arrive as chat text. A known token sets the sender's face, and the chat window gets a
// line with the name but an empty text after the colon instead of the raw token.
TEST_F(Room_OX_Social_Test, AFeelingTokenChangesTheFaceAndWritesAFeelingLine) {
  Enter({Other(1, 0.6f, 0.3f)});
  Msg_SC_Chat m;
  m.m_Seat = 1;
  m.m_Text = "AVATAR_FEEL_ANGRY";
  ASSERT_TRUE(Send(m));
  EXPECT_EQ(room->Get_Seat(1).m_Avatar.Get_Feel(), AVATAR_FEEL_ANGRY);
  Util_Chat_Window& chat = room->Get_Chat_Window();
  EXPECT_EQ(chat.Text_Label(chat.Newest())->text(), " : ");
  EXPECT_EQ(chat.Name_Label(chat.Newest())->text(), "Budi");
  EXPECT_TRUE(room->Get_Seat(1).m_Speak_Box.Bubble()->isVisible());  // the bubble still gets the text
}

// A feeling uses the same message as a chat line but does not lock touch, so play goes on without
// waiting for its return.
TEST_F(Room_OX_Social_Test, AFeelingButtonSendsItsTokenWithoutLockingTouch) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Feel"));
  EXPECT_TRUE(room->Get_Menu_Feel()->isVisible());
  ASSERT_TRUE(Tap("Callback_Menu_Feel_Icon", AVATAR_FEEL_SAD));
  EXPECT_EQ(std::string(Next_Message<Msg_CS_Chat>().m_Text.view()), "AVATAR_FEEL_SAD");
  EXPECT_FALSE(room->Get_Menu_Feel()->isVisible());
  EXPECT_TRUE(room->Is_Scene_Touch());
  // The button's image is held as a general node, so the cast is asserted before its texture
  // rectangle is read. The face changes without any reply from the server: its cell starts at 64,
  // 192, column 1 and row 3 of a grid of 64 counted from 0.
  auto* face = dynamic_cast<engine::Sprite*>(room->Get_Feel_Button()->normalImage());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->textureRect(), (engine::Rect{{64, 192}, {64, 64}}));
}

// ---- profile popup and its replies ----

TEST_F(Room_OX_Social_Test, TheProfileOfAnotherPlayerOpensAndHoldsTheRoomsTouch) {
  Enter({Other(1, 0.6f, 0.3f)});
  Msg_SC_Profile p;
  p.m_Player_Index = 701;
  p.m_Nick = "Budi";
  p.m_Age = 20;
  ASSERT_TRUE(Send(p));
  EXPECT_TRUE(room->Get_Profile().Isvisible());
  EXPECT_EQ(room->Get_Profile().Get_Mode(), Scene_Profile::MODE_OX_ROOM);
  room->Touch_Able(true);
  EXPECT_FALSE(room->Is_Touch_Enable());  // forced off while the popup shows
  EXPECT_FALSE(room->Get_Menu_Main()->isEnabled());

  // The reply sets a result and the new money but no name, so the Budi in the box has to come from
  // the profile that is still open.
  Msg_SC_Friend_Invate_Ask f;
  f.m_Result = 0;
  f.m_Money = 1200;
  ASSERT_TRUE(Send(f));
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 1200);
  EXPECT_EQ(Label("m_pLabel_Money"), "1200");
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Friend_Request_Sent_To), {"Budi"})));
}

// One reply type serves written messages and heart gifts; kind and result together choose the
// text. The profile is opened first because the texts name its player.
TEST_F(Room_OX_Social_Test, MessagesAndHeartGiftsAnswerWithTheirTexts) {
  Enter({Other(1, 0.6f, 0.3f)});
  Msg_SC_Profile p;
  p.m_Player_Index = 701;
  p.m_Nick = "Budi";
  ASSERT_TRUE(Send(p));

  Msg_SC_Post_Write sent;
  sent.m_Kind = WIRE_POST_KIND_MESSAGE;
  sent.m_Hearts = 2;
  sent.m_Gift_Seconds = 30.f;
  sent.m_Heart_Seconds = 60.f;
  ASSERT_TRUE(Send(sent));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 2);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Message_Sent_To), {"Budi"})));

  Msg_SC_Post_Write refused;
  // A non-zero result with the same kind must lead to the refusal text, not to the confirmation
  // shown just before.
  refused.m_Result = 1;
  refused.m_Kind = WIRE_POST_KIND_MESSAGE;
  ASSERT_TRUE(Send(refused));
  EXPECT_TRUE(Box_Shows_Text(Text_Id::Not_Enough_Heart_For_Message));

  Msg_SC_Post_Write gift;
  gift.m_Kind = WIRE_POST_KIND_HEART_GIFT;
  gift.m_Gift_Seconds = 90.f;
  ASSERT_TRUE(Send(gift));
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 90.f);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Heart_Sent_To), {"Budi"})));
}

TEST_F(Room_OX_Social_Test, TeamPlayRepliesCoolDownAskAndConfirm) {
  Enter({Other(1, 0.6f, 0.3f)});
  Msg_SC_Couple_Ask asked;
  asked.m_Cool_Down = 12.f;
  ASSERT_TRUE(Send(asked));
  // Compared with 11 and not with 12, since some time may already have run off while the reply was
  // being handled.
  EXPECT_GT(g_PLAYER_INFO.s_fCouple_Time_Respawn, 11.f);
  EXPECT_TRUE(Box_Shows_Text(Text_Id::Team_Play_Request_Sent));
  // The cool-down runs although no profile has been opened in this room, and 12.5 s overshoots the
  // 12 s so that the stop at exactly 0 is covered.
  Run_For(12.5f, 0.25f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 0.f);

  Msg_SC_Couple_Request req;
  req.m_Player_Index = 701;
  req.m_Nick = "Budi";
  ASSERT_TRUE(Send(req));
  // The asking player is stored with index and nick, apart from the box text, so an answer given
  // later still knows whom it concerns.
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 701);
  EXPECT_STREQ(g_PLAYER_INFO.m_Request_Nick, "Budi");
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_COUPLE, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Team_Play_Request_From), {"Budi"})));
  // Unanswered, the box closes by itself after five seconds.
  Run_For(5.5f, 0.25f);
  EXPECT_FALSE(room->Get_Alarm_Box()->isVisible());
  EXPECT_TRUE(room->Is_Scene_Touch());

  Msg_SC_Couple_Confirm confirm;
  confirm.m_Value = 4242;
  ASSERT_TRUE(Send(confirm));
  // The value is sent back unchanged; 4242 is arbitrary and merely has to be recognizable.
  EXPECT_EQ(Next_Message<Msg_CS_Couple_Confirm>().m_Value, 4242);
}

}  // namespace
}  // namespace room_test
