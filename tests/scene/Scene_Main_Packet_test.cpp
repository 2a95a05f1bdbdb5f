// The lobby's message table against a real TestPeer: each row with the
// result codes it names (and one it does not), what is shown, stored, sent
// back and asked of the registry, and that the lobby never stays without
// input after an answer that shows nothing.
#include <cstring>
#include <string>
#include <vector>

#include "Scene_Main_Test_Env.h"
#include "data/Text_Id.h"
#include "engine/Director.h"
#include "net/messages/All_Codecs.h"
#include "widgets/Menu_Ex.h"

using namespace main_test;

namespace {

// Base for all the message tests. It starts with the lobby running and the traffic from entering
// it settled, so whatever a test counts or reads afterwards belongs to the test itself.
class Lobby_Packet_Test : public Main_Fixture {
 protected:
  // Enters the lobby before the test body runs, so values a test puts in g_PLAYER_INFO are changed
  // under a live lobby and not read on entry.
  void SetUp() override {
    Main_Fixture::SetUp();
    Enter();
    ASSERT_TRUE(Sync());
  }

  // A server message of `type` with result r and every other field at its
  // default, built by the type's codec.
  static PN_Packet Result(unsigned short type, unsigned char r) {
    PN_Packet p;
    // The visitor hands over a message object of the matching type. The requires check discards
    // the assignment for types without m_Result; for those the packet stays unfilled and the type
    // check below reports it.
    const bool known = g_Wire_Visit(type, [&](auto m) {
      if constexpr (requires { m.m_Result; }) {
        m.m_Result = r;
        EXPECT_TRUE(m.Encode(p));
      }
    });
    EXPECT_TRUE(known && p.Get_Type() == type) << "no server codec for " << type;
    return p;
  }

  // The panel on another player, opened as a card tap opens it, so the
  // confirmations have a nickname to show.
  void Open_Other(int index = 777, const std::string& nick = "Budi") {
    // A delivered profile answer opens the panel and also stores the nickname that later boxes
    // print. The nickname outlives the panel, so tests may close it again.
    ASSERT_TRUE(Deliver(Profile(index, nick)));
    ASSERT_TRUE(lobby->Get_Profile().Isvisible());
  }
};

// ---- 20 PT_SC_ROOM_ENTER ----

TEST_F(Lobby_Packet_Test, RoomEnterZeroGoesToTheOXRoom) {
  // Without a registered factory the scene change is refused, which is the case the next test
  // covers.
  g_Register_Scene(Scene_Kind::Room_OX, [] { return Stand_In_Scene(3); });
  // Sent directly and followed with Step_Until, because this answer replaces the lobby that the
  // other tests go on using after Deliver.
  ASSERT_TRUE(peer.send(Result(PT_SC_ROOM_ENTER, 0)));
  EXPECT_TRUE(Step_Until([] { return g_Last_Requested_Scene() == Scene_Kind::Room_OX; }));
  // The scene change takes the lobby away, so the pointer is cleared before anything can use it
  // again.
  lobby = nullptr;
}

TEST_F(Lobby_Packet_Test, RoomEnterZeroWithoutAnOXRoomKeepsTheLobbyUsable) {
  // Input is switched off first, as it would be after a real request. Otherwise the final check
  // would pass even if the answer did nothing.
  lobby->CHK_Touch_Able(false);
  ASSERT_TRUE(Deliver(Result(PT_SC_ROOM_ENTER, 0)));
  // The request is recorded even though no scene could be opened, so this proves that the lobby
  // tried and then recovered.
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Room_OX);
  EXPECT_TRUE(lobby->Is_Scene_Touch());
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

// One answer code and the box it should bring up. The name becomes part of the test name, so it
// may hold only letters, digits and underscores; box_type is not looked at when text is empty.
struct Box_Case {
  const char* name;
  unsigned short type;
  unsigned char r;
  int box_type;
  std::string text;  // "" = no box
};

class Lobby_Box_Test : public Lobby_Packet_Test, public ::testing::WithParamInterface<Box_Case> {};

// Runs once per row. A result with a box is judged by the box alone, while a result without one
// must give input back, since there would be no button for the player to press.
TEST_P(Lobby_Box_Test, ResultShowsItsBox) {
  const Box_Case& c = GetParam();
  // Opened and closed again only to store the nickname Budi, which the InviteAsk0Sent row expects
  // in its text.
  Open_Other();
  ASSERT_TRUE(Tap("Callback_Close"));
  lobby->CHK_Touch_Able(false);  // as after the request
  ASSERT_TRUE(Deliver(Result(c.type, c.r)));
  if (c.text.empty()) {
    EXPECT_FALSE(lobby->Is_Alarm_Box()) << lobby->Get_Alarm_Text();
    EXPECT_TRUE(lobby->Is_Scene_Touch());  // nothing to press: input is back
  } else {
    EXPECT_TRUE(Box_Shows(c.box_type, c.text)) << lobby->Get_Alarm_Text();
  }
}

// The rows with empty text are codes for which nothing is shown. Room entry differs: code 7 gives
// the same full room box as code 1, so an unlisted code is not silent there. The two friend
// requests share most texts, but only the invite names the player.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lobby_Box_Test,
    ::testing::Values(
        Box_Case{"RoomEnter2NoHeart", PT_SC_ROOM_ENTER, 2, ALARM_TYPE_NO_HEART, "Heart kurang\nIngin pindah ke Shop?"},
        Box_Case{"RoomEnter1Full", PT_SC_ROOM_ENTER, 1, ALARM_TYPE_CHK,
                 "Tidak bisa masuk room Benar Salah\n(Sudah penuh)"},
        Box_Case{"RoomEnter7Full", PT_SC_ROOM_ENTER, 7, ALARM_TYPE_CHK,
                 "Tidak bisa masuk room Benar Salah\n(Sudah penuh)"},
        Box_Case{"InviteAsk0Sent", PT_SC_FRIEND_INVATE_ASK, 0, ALARM_TYPE_CHK,
                 "Permintaan teman sudah dikirim ke\n[Budi]"},
        Box_Case{"InviteAsk1Full", PT_SC_FRIEND_INVATE_ASK, 1, ALARM_TYPE_CHK, "Friend list sudah penuh"},
        Box_Case{"InviteAsk2OtherFull", PT_SC_FRIEND_INVATE_ASK, 2, ALARM_TYPE_CHK,
                 "Tidak bisa terima teman baru\nFriend list teman kamu sudah penuh"},
        Box_Case{"InviteAsk3AlreadyFriend", PT_SC_FRIEND_INVATE_ASK, 3, ALARM_TYPE_CHK,
                 "Teman sudah ada di friend list"},
        Box_Case{"InviteAsk4NoGold", PT_SC_FRIEND_INVATE_ASK, 4, ALARM_TYPE_CHK,
                 "Kamu kekurangan Gold\nTidak bisa kirim permintaan teman"},
        Box_Case{"InviteAsk5Nothing", PT_SC_FRIEND_INVATE_ASK, 5, ALARM_TYPE_CHK, ""},
        Box_Case{"Find0Sent", PT_SC_FRIEND_FIND, 0, ALARM_TYPE_CHK, "Permintaan teman sudah dikirim"},
        Box_Case{"Find1Full", PT_SC_FRIEND_FIND, 1, ALARM_TYPE_CHK, "Friend list sudah penuh"},
        Box_Case{"Find2OtherFull", PT_SC_FRIEND_FIND, 2, ALARM_TYPE_CHK,
                 "Tidak bisa terima teman baru\nFriend list teman kamu sudah penuh"},
        Box_Case{"Find3AlreadyFriend", PT_SC_FRIEND_FIND, 3, ALARM_TYPE_CHK, "Teman sudah ada di friend list"},
        Box_Case{"Find4NotFound", PT_SC_FRIEND_FIND, 4, ALARM_TYPE_CHK, "ID tidak ditemukan"},
        Box_Case{"Find9Nothing", PT_SC_FRIEND_FIND, 9, ALARM_TYPE_CHK, ""},
        Box_Case{"CoupleAsk1Busy", PT_SC_COUPLE_ASK, 1, ALARM_TYPE_CHK,
                 "Sekarang dia lagi sibuk\nTunggu sebentar lalu coba lagi "},
        Box_Case{"CoupleAsk2NoHeart", PT_SC_COUPLE_ASK, 2, ALARM_TYPE_CHK, "Kamu kekurangan Heart\nSilakan beli Heart"},
        Box_Case{"CoupleAsk3OtherNoHeart", PT_SC_COUPLE_ASK, 3, ALARM_TYPE_CHK,
                 "Dia kekurangan Heart\nKirim hadiah Heart"},
        Box_Case{"CoupleAsk4Nothing", PT_SC_COUPLE_ASK, 4, ALARM_TYPE_CHK, ""},
        Box_Case{"FriendDel1Nothing", PT_SC_FRIEND_DEL, 1, ALARM_TYPE_CHK, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 41 PT_SC_QUIZ_ENTER ----

struct Quiz_Enter_Case {
  // The mode decides which of the two buttons is tapped and which room scene must be asked for.
  const char* name;
  int mode;
  Scene_Kind kind;
};

class Lobby_Quiz_Enter_Test : public Lobby_Packet_Test, public ::testing::WithParamInterface<Quiz_Enter_Case> {};

// The room follows from the button tapped earlier: both rows send the same answer and still end in
// different scenes. The test therefore has to go through the real menu and cannot just deliver the
// answer.
TEST_P(Lobby_Quiz_Enter_Test, ZeroStoresHeartsAndOpensTheRoomOfTheMode) {
  const Quiz_Enter_Case& c = GetParam();
  g_Register_Scene(c.kind, [] { return Stand_In_Scene(7); });
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Select"));
  // A quarter of a second for the choice between single and team to open, since the next tap needs
  // a button that is there.
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap(c.mode == 1 ? "Callback_Menu_MultipleChoice_Team" : "Callback_Menu_MultipleChoice_Single"));
  // The request does not have to leave at once on the tap, so up to two seconds of steps run
  // before it is looked for.
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  ASSERT_NE(Next(PT_CS_QUIZ_ENTER), nullptr);
  Msg_SC_Quiz_Enter m;
  m.m_Hearts = 4;
  m.m_Seconds = 90.5f;
  ASSERT_TRUE(peer.send(g_Frame_Of(m)));
  EXPECT_TRUE(Step_Until([&] { return g_Last_Requested_Scene() == c.kind; }));
  // Hearts and timer are stored although the lobby is on its way out, so they are in place for the
  // room that follows.
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 4);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 90.5f);
  lobby = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Modes, Lobby_Quiz_Enter_Test,
                         ::testing::Values(Quiz_Enter_Case{"Single", 0, Scene_Kind::Single_Room_Quiz},
                                           Quiz_Enter_Case{"Team", 1, Scene_Kind::Room_Quiz}),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative time means no new timer value: the hearts change to 2 but the timer stays at 33. The
// mode was never chosen here, so the request goes to the single room.
TEST_F(Lobby_Packet_Test, QuizEnterNegativeSecondsKeepsTheHeartTimer) {
  g_PLAYER_INFO.m_Heart_Time = 33.f;
  Msg_SC_Quiz_Enter m;
  m.m_Hearts = 2;
  m.m_Seconds = -1.f;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 2);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 33.f);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Single_Room_Quiz);  // refused: no room yet
  // With no room to go to, the play menu must be usable again, or the player would be stuck in the
  // lobby.
  EXPECT_TRUE(lobby->Get_Menu_Play()->isEnabled());
}

// A failed entry either brings up the heart box or shows nothing; in both cases the menus must
// come back.
struct Quiz_Fail_Case {
  const char* name;
  unsigned char r;
  bool no_heart_box;
};

class Lobby_Quiz_Fail_Test : public Lobby_Packet_Test, public ::testing::WithParamInterface<Quiz_Fail_Case> {};

// Goes through the same menu steps as the successful entry, so the menus really are disabled by a
// request when the refusal arrives.
TEST_P(Lobby_Quiz_Fail_Test, FailedEntryGivesTheMenusBack) {
  const Quiz_Fail_Case& c = GetParam();
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Select"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Single"));
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  ASSERT_NE(Next(PT_CS_QUIZ_ENTER), nullptr);
  ASSERT_TRUE(Deliver(Result(PT_SC_QUIZ_ENTER, c.r)));
  EXPECT_EQ(lobby->Is_Alarm_Box(), c.no_heart_box);
  if (c.no_heart_box) {
    EXPECT_EQ(lobby->Get_Alarm_Type(), ALARM_TYPE_NO_HEART);
    // Answers No, so the shop is not opened and the lobby stays in front for the menu checks.
    Close_Box("Callback_Alarm_Box_No");  // the menus come back with the box gone
  }
  EXPECT_TRUE(lobby->Get_Menu_Top()->isEnabled());
  EXPECT_TRUE(lobby->Get_Menu_Play()->isEnabled());
  // No scene may be asked for at all, not even one that would be refused.
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
}

// Code 2 is the one with a box. Code 1 stands for the other failures.
INSTANTIATE_TEST_SUITE_P(Results, Lobby_Quiz_Fail_Test,
                         ::testing::Values(Quiz_Fail_Case{"NoHeart", 2, true}, Quiz_Fail_Case{"Other", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 61 PT_SC_PROFILE ----

TEST_F(Lobby_Packet_Test, ProfileOpensThePanelInModeOneAndUpdatesTheCardFeel) {
  // Two cards are needed: the answer is for 777, so card 0 must change its feel to 3 while card 1
  // stays at 0.
  Open_Friends({Wire_Friend{777, "Budi"}, Wire_Friend{778, "Citra"}});
  ASSERT_TRUE(Deliver(Profile(777, "Budi", 3)));
  Scene_Profile& panel = lobby->Get_Profile();
  EXPECT_TRUE(panel.Isvisible());
  EXPECT_EQ(panel.Get_Mode(), Scene_Profile::MODE_FRIEND);
  EXPECT_EQ(panel.Get_Player_Index(), 777);
  EXPECT_EQ(panel.Get_Status_Label()->string(), "Halo");
  EXPECT_EQ(panel.Get_Wins_Label()->string(), "7 X menang");
  EXPECT_EQ(lobby->Get_Other_Nick(), "Budi");
  EXPECT_EQ(lobby->Get_Friend_Card(0).avatar.Get_Feel(), 3);
  EXPECT_EQ(lobby->Get_Friend_Card(1).avatar.Get_Feel(), 0);
  // The lobby's own input is off while the panel lies over it.
  EXPECT_FALSE(lobby->Is_Touch_Enable());
}

TEST_F(Lobby_Packet_Test, ProfileWithAnyResultStillOpensThePanel) {
  // The last argument is the result code. The panel opens for 3 just as it does for success, so
  // the lobby must not treat a non-zero result as a refusal here.
  ASSERT_TRUE(Deliver(Profile(777, "Budi", 1, 3)));
  EXPECT_TRUE(lobby->Get_Profile().Isvisible());
}

// ---- 65 PT_SC_FRIEND_LIST ----

TEST_F(Lobby_Packet_Test, FriendListRefusedKeepsTheListAndKeyButGivesInputBack) {
  // One known entry is planted so that a refused answer that still cleared or rewrote the list
  // would be noticed.
  g_PLAYER_INFO.m_Friend_List.m_Count = 1;
  g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index = 42;
  lobby->CHK_Touch_Able(false);
  ASSERT_TRUE(Deliver(Result(PT_SC_FRIEND_LIST, 1)));
  EXPECT_EQ(g_byKey, 0x21);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index, 42);
  EXPECT_TRUE(lobby->Is_Scene_Touch());
}

TEST_F(Lobby_Packet_Test, FriendListClearsEveryOldEntry) {
  // Plants the players 900 to 904. The new list has one entry, so 901 to 904 would survive if only
  // the received entries were written.
  for (int i = 0; i < 5; ++i) g_PLAYER_INFO.m_Friend_List.m_Friend[i].m_Player_Index = 900 + i;
  g_PLAYER_INFO.m_Friend_List.m_Count = 5;
  ASSERT_TRUE(Deliver(Friend_List({Wire_Friend{10, "Dewi"}})));
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 1);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index, 10);
  EXPECT_STREQ(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Nick, "Dewi");
  // Unused entries are marked with -1 up to FRIEND_MAX, not just up to the old count.
  for (int i = 1; i < FRIEND_MAX; ++i) EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[i].m_Player_Index, -1);
}

// ---- 71 PT_SC_FRIEND_DEL ----

TEST_F(Lobby_Packet_Test, FriendDelZeroOpensAFreshLobbyThatSaysWhoWasRemoved) {
  g_Register_Scene(Scene_Kind::Main, [] { return Scene_Main::scene(); });
  Open_Friends({Wire_Friend{777, "Budi"}});
  Open_Other(777, "Budi");
  ASSERT_TRUE(Tap("Callback_Delete_Friend"));
  EXPECT_EQ(Next_Message<Msg_CS_Friend_Del>().m_Player_Index, 777);
  Msg_SC_Friend_Del m;
  m.m_Player_Index = 777;
  ASSERT_TRUE(peer.send(g_Frame_Of(m)));
  // Kept only to tell the new lobby from the old one; it must not be dereferenced once the scene
  // has changed.
  Scene_Main* old = lobby;
  // Waits for a different Scene_Main as the first child of the running scene and for the change to
  // be complete. It also moves the fixture's pointer to the new lobby, which the checks below and
  // the later cleanup rely on.
  ASSERT_TRUE(Step_Until([&] {
    engine::Scene* s = director().runningScene();
    auto* now = s && !s->children().empty() ? dynamic_cast<Scene_Main*>(s->children().front().get()) : nullptr;
    if (now != nullptr && now != old) lobby = now;
    return lobby != old && !director().hasPendingScene();
  }));
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_FRIENDS);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Sudah hapus [Budi]\ndari friend list"));
  // This field carries the removed friend over to the next lobby. It must be 0 once the box has
  // been shown, or the message would appear again on the next entry.
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_Deleted, 0);
}

TEST_F(Lobby_Packet_Test, FriendDelZeroWithoutAFreshLobbySaysItHere) {
  Open_Friends({Wire_Friend{777, "Budi"}, Wire_Friend{778, "Citra"}});
  Open_Other(777, "Budi");
  ASSERT_TRUE(Tap("Callback_Delete_Friend"));
  Msg_SC_Friend_Del m;
  m.m_Player_Index = 777;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // A new lobby was asked for but none is registered, so the current one has to take the friend
  // off its own list and show the box itself.
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
  // One of the two cards is left, so the strip was rebuilt in place.
  EXPECT_EQ(lobby->Get_Friend_Card_Count(), 1);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Sudah hapus [Budi]\ndari friend list"));
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_Deleted, 0);
}

// ---- 87 PT_SC_MAIN_INFO ----

struct Main_Info_Case {
  // The four counters are listed in the order in which they travel in the message. Only ox, b and
  // quiz affect the two labels.
  const char* name;
  int unread, a, ox, b, quiz;
  const char* ox_label;
  const char* quiz_label;
  bool badge;
};

class Lobby_Main_Info_Test : public Lobby_Packet_Test, public ::testing::WithParamInterface<Main_Info_Case> {};

// The OX label shows its counter as it is. The quiz label is 0 when b is 0; otherwise it shows
// quiz, but at least 1. So b = 5 with quiz = 0 gives 1, and b = 0 with quiz = 6 gives 0.
TEST_P(Lobby_Main_Info_Test, RoomCountRule) {
  const Main_Info_Case& c = GetParam();
  Msg_SC_Main_Info m;
  m.m_Unread = c.unread;
  const int counts[4] = {c.a, c.ox, c.b, c.quiz};
  for (int i = 0; i < 4; ++i) m.m_Lobby_Count[i] = counts[i];
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(lobby->Get_Label_OX_Room()->string(), c.ox_label);
  EXPECT_EQ(lobby->Get_Label_Quiz_Room()->string(), c.quiz_label);
  EXPECT_EQ(lobby->Get_Post_Badge()->isVisible(), c.badge);
  const int stored[4] = {c.a, c.ox, c.b, c.quiz};
  // The counters are stored as received, before the label rule: in the row whose quiz label reads
  // 1, the stored value is still 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_PLAYER_INFO.m_Lobby_Count[i], stored[i]);
}

// The first row takes neither special path, the next two each trigger one side of the quiz rule,
// and the last one checks the badge with all counters at 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, Lobby_Main_Info_Test,
    ::testing::Values(Main_Info_Case{"Plain", 0, 1, 4, 1, 3, "Room : 4", "Room : 3", false},
                      Main_Info_Case{"NoQuizRoomShowsOne", 0, 1, 0, 5, 0, "Room : 0", "Room : 1", false},
                      Main_Info_Case{"CounterBZeroShowsZero", 0, 1, 2, 0, 6, "Room : 2", "Room : 0", false},
                      Main_Info_Case{"UnreadPostsShowTheBadge", 3, 0, 0, 0, 0, "Room : 0", "Room : 0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 93 PT_SC_POST_WRITE ----

TEST_F(Lobby_Packet_Test, MessageSentStoresHeartsAndConfirms) {
  // The confirmation names the receiver, and the answer does not carry that name, so a profile has
  // to be open first.
  Open_Other(777, "Budi");
  Msg_SC_Post_Write m;
  m.m_Kind = WIRE_POST_KIND_MESSAGE;
  m.m_Hearts = 3;
  m.m_Gift_Seconds = 12.5f;
  m.m_Heart_Seconds = 250.f;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 3);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 12.5f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 250.f);
  // The label is checked apart from the stored value, because both have to follow the answer.
  EXPECT_EQ(lobby->Get_Label_Heart()->string(), "3");
  EXPECT_TRUE(host.Called("hook(memo_end)"));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Pesan sudah dikirim ke\n[Budi]"));
}

TEST_F(Lobby_Packet_Test, MessageRefusedAsksToShopForHearts) {
  Open_Other(777, "Budi");
  Msg_SC_Post_Write m;
  m.m_Result = 1;
  m.m_Kind = WIRE_POST_KIND_MESSAGE;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // A refused message also sets this flag, and the box offers the shop in place of a plain notice.
  EXPECT_EQ(g_PLAYER_INFO.m_Picture_Cancel, 1);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop)));
  EXPECT_FALSE(host.Called("hook(memo_end)"));
}

// The result code is ignored for heart gifts, so 0, 1 and 7 must all confirm and store the new
// waiting time.
TEST_F(Lobby_Packet_Test, HeartGiftConfirmsWhateverTheResult) {
  for (unsigned char r : {0, 1, 7}) {
    Open_Other(777, "Budi");
    ASSERT_TRUE(Tap("Callback_Close"));
    Msg_SC_Post_Write m;
    m.m_Result = r;
    m.m_Kind = WIRE_POST_KIND_HEART_GIFT;
    // The time differs in each round, 60, 61 and 67, so a value left by an earlier round cannot
    // satisfy the check.
    m.m_Gift_Seconds = 60.f + r;
    ASSERT_TRUE(Deliver(g_Frame_Of(m)));
    EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 60.f + r);
    EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Heart sudah dikirim ke\n[Budi]")) << "r " << int(r);
    // The box has to go before the next round, which opens the panel again and expects a new box.
    Close_Box();
  }
}

TEST_F(Lobby_Packet_Test, OtherPostKindsShowNothingButGiveInputBack) {
  lobby->CHK_Touch_Able(false);
  Msg_SC_Post_Write m;
  // Kind 1 is neither a message nor a heart gift, the two kinds the lobby reacts to visibly.
  m.m_Kind = 1;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_FALSE(lobby->Is_Alarm_Box());
  EXPECT_TRUE(lobby->Is_Scene_Touch());
}

// ---- 99 to 102: team play ----

TEST_F(Lobby_Packet_Test, CoupleAskZeroClosesThePanelAndStoresTheCoolDown) {
  Open_Other();
  Msg_SC_Couple_Ask m;
  m.m_Cool_Down = 45.f;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // The panel must close before the box appears, since the request was made from the panel and is
  // finished now.
  EXPECT_FALSE(lobby->Get_Profile().Isvisible());
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 45.f);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Sudah kirim permintaan main Team Play"));
}

TEST_F(Lobby_Packet_Test, CoupleAskNegativeCoolDownIsNotStored) {
  // Set to 5 beforehand, so a stored -2 or a reset to 0 would both be noticed.
  g_PLAYER_INFO.s_fCouple_Time_Respawn = 5.f;
  Msg_SC_Couple_Ask m;
  m.m_Cool_Down = -2.f;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 5.f);
}

TEST_F(Lobby_Packet_Test, CoupleRequestAsksAndYesSendsReadyThenRequest) {
  Msg_SC_Couple_Request m;
  m.m_Player_Index = 321;
  m.m_Nick = "Eka";
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // The asker is remembered when the question arrives, because the Yes button later needs the
  // index for its request.
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 321);
  EXPECT_STREQ(g_PLAYER_INFO.m_Request_Nick, "Eka");
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_COUPLE, "[Eka] minta main Team Play\nIngin main bersama?"));
  Close_Box("Callback_Alarm_Box_Yes");
  // Ready goes out ahead of the request, so it is read first. Its content is not of interest here,
  // only that it was sent.
  Next_Message<Msg_CS_Couple_Ready>();
  const Msg_CS_Couple_Request req = Next_Message<Msg_CS_Couple_Request>();
  EXPECT_EQ(req.m_Other_Index, 321);
  EXPECT_EQ(req.m_Own_Index, kOwnIndex);
}

TEST_F(Lobby_Packet_Test, CoupleRequestRefusedStoresTheAskerButAsksNothing) {
  Msg_SC_Couple_Request m;
  m.m_Result = 1;
  m.m_Player_Index = 321;
  m.m_Nick = "Eka";
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // The index is stored before the result is looked at, so even a refused request replaces the
  // remembered player.
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 321);
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

TEST_F(Lobby_Packet_Test, CoupleConfirmIsSentStraightBackWhateverTheResult) {
  for (unsigned char r : {0, 3}) {
    Msg_SC_Couple_Confirm m;
    m.m_Result = r;
    // A value that depends on the result, 9000 and then 9003, so each reply must match its own
    // message and not the previous one.
    m.m_Value = 9000 + r;
    ASSERT_TRUE(Deliver(g_Frame_Of(m)));
    EXPECT_EQ(Next_Message<Msg_CS_Couple_Confirm>().m_Value, 9000 + r);
  }
}

// A confirmed team-play request: the server's room-in answer that follows
// opens the team room, whatever mode the lobby had.
TEST_F(Lobby_Packet_Test, CoupleConfirmTakesTheNextQuizEnterToTheTeamRoom) {
  // Makes sure the lobby starts in single mode; otherwise the change to team mode below would
  // prove nothing.
  ASSERT_EQ(lobby->Get_Quiz_Mode(), 0);
  g_Register_Scene(Scene_Kind::Room_Quiz, [] { return Stand_In_Scene(7); });
  Msg_SC_Couple_Confirm m;
  m.m_Value = 77;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(Next_Message<Msg_CS_Couple_Confirm>().m_Value, 77);
  EXPECT_EQ(lobby->Get_Quiz_Mode(), 1);
  // An entry answer with nothing but defaults, and no menu was touched, so the team room can only
  // come from the mode set by the confirmation.
  ASSERT_TRUE(peer.send(g_Frame_Of(Msg_SC_Quiz_Enter{})));
  EXPECT_TRUE(Step_Until([] { return g_Last_Requested_Scene() == Scene_Kind::Room_Quiz; }));
  lobby = nullptr;
}

// ---- 121 and 123: OX invitations ----

TEST_F(Lobby_Packet_Test, RoomRequestAsksAndYesConfirmsWithBothIndexes) {
  Msg_SC_Room_Request m;
  m.m_Player_Index = 654;
  m.m_Nick = "Fajar";
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // Accepting the question shown also starts a time limit of 5 for the invitation; a refused one
  // leaves it at 0, as the next test shows.
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Invite_Time, 5.f);
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 654);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_ROOM_REQUEST, "[Fajar] ajak kamu main Benar Salah\nApa kamu mau main?"));
  Close_Box("Callback_Alarm_Box_Yes");
  // The confirmation takes the inviter from the stored index and adds the player's own, so both
  // ends of the invitation reach the server.
  const Msg_CS_Room_Confirm confirm = Next_Message<Msg_CS_Room_Confirm>();
  EXPECT_EQ(confirm.m_Other_Index, 654);
  EXPECT_EQ(confirm.m_Own_Index, kOwnIndex);
}

TEST_F(Lobby_Packet_Test, RoomRequestRefusedStoresTheInviterAndKeepsInput) {
  Msg_SC_Room_Request m;
  m.m_Result = 2;
  m.m_Player_Index = 654;
  m.m_Nick = "Fajar";
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // As with team play, the inviter is stored even though no question is asked.
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 654);
  EXPECT_FALSE(lobby->Is_Alarm_Box());
  EXPECT_EQ(g_PLAYER_INFO.m_Invite_Time, 0.f);
  EXPECT_TRUE(lobby->Is_Scene_Touch());
}

TEST_F(Lobby_Packet_Test, RoomConfirmZeroJoinsTheRoom) {
  Msg_SC_Room_Confirm m;
  m.m_Kind = 2;
  m.m_Room = 1234;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  const Msg_CS_Room_Enter enter = Next_Message<Msg_CS_Room_Enter>();
  // Kind and room are passed on unchanged from the confirmation, so the lobby joins exactly the
  // room the server named.
  EXPECT_EQ(enter.m_Kind, 2);
  EXPECT_EQ(enter.m_Room, 1234);
  EXPECT_FALSE(lobby->Is_Scene_Touch());  // until the room answers
}

TEST_F(Lobby_Packet_Test, RoomConfirmRefusedSendsNothingAndGivesInputBack) {
  ASSERT_TRUE(Deliver(Result(PT_SC_ROOM_CONFIRM, 1)));
  // Gives a wrongly sent room request time to reach the peer before the count is taken.
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_ROOM_ENTER), 0);
  EXPECT_TRUE(lobby->Is_Scene_Touch());
}

// ---- answers cut short ----

// An answer that ends before its last field is refused whole: nothing of it
// is shown, stored, sent back or asked of the registry, and the lobby has its
// input back.
struct Cut_Case {
  // Holds a function and not a finished packet, so the message is built when the test runs and not
  // while the parameter list is set up. The lambdas capture nothing, which is what lets them
  // convert to a plain function pointer.
  const char* name;
  PN_Packet (*whole)();
};

class Lobby_Cut_Test : public Lobby_Packet_Test, public ::testing::WithParamInterface<Cut_Case> {};

// Each answer loses only its last byte, so all the earlier fields could still be read. That makes
// it a check that nothing is applied until the whole message has been decoded.
TEST_P(Lobby_Cut_Test, AnswerCutShortIsRefusedWholeAndGivesInputBack) {
  const Cut_Case& c = GetParam();
  const PN_Packet whole = c.whole();
  // Hearts 5 and player 42 differ from what the rows carry, for example 1 heart or player 777, so
  // a partly applied answer would be visible.
  g_PLAYER_INFO.s_Heart = 5;
  g_PLAYER_INFO.m_Other_Player = 42;
  const std::string ox_label = lobby->Get_Label_OX_Room()->string();
  lobby->CHK_Touch_Able(false);
  // Must exist before the delivery, or the refusal would be logged without being captured.
  Log_Capture log;
  ASSERT_TRUE(Deliver(g_Cut_Frame(whole, static_cast<unsigned short>(whole.Get_Length() - 1))));
  // The log line has to name the type and its number, followed by the word refused.
  EXPECT_TRUE(log.Mentions(std::string(g_Packet_Type_Name(whole.Get_Type())) + " (" + std::to_string(whole.Get_Type()) +
                           ") refused"));
  EXPECT_TRUE(lobby->Is_Scene_Touch());
  EXPECT_FALSE(lobby->Is_Alarm_Box()) << lobby->Get_Alarm_Text();
  EXPECT_FALSE(lobby->Get_Profile().Isvisible());
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 5);
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 42);
  EXPECT_EQ(lobby->Get_Label_OX_Room()->string(), ox_label);
  // These are the two answers the lobby would send by itself, for a room confirmation and a
  // team-play confirmation.
  EXPECT_EQ(Count_Sent(PT_CS_ROOM_ENTER) + Count_Sent(PT_CS_COUPLE_CONFIRM), 0);
}

// Covers messages of different lengths and field types. Where a row sets a field, it is mostly one
// that would show if applied: the 9 in MainInfo would turn the OX label into Room : 9.
INSTANTIATE_TEST_SUITE_P(Answers, Lobby_Cut_Test,
                         ::testing::Values(Cut_Case{"QuizEnter",
                                                    [] {
                                                      Msg_SC_Quiz_Enter m;
                                                      m.m_Hearts = 1;
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"Profile",
                                                    [] {
                                                      Msg_SC_Profile m;
                                                      m.m_Player_Index = 777;
                                                      m.m_Nick = "Budi";
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"FriendDel",
                                                    [] {
                                                      Msg_SC_Friend_Del m;
                                                      m.m_Player_Index = 777;
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"MainInfo",
                                                    [] {
                                                      Msg_SC_Main_Info m;
                                                      m.m_Lobby_Count[1] = 9;
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"PostWrite",
                                                    [] {
                                                      Msg_SC_Post_Write m;
                                                      m.m_Kind = WIRE_POST_KIND_MESSAGE;
                                                      m.m_Hearts = 1;
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"CoupleAsk", [] { return g_Frame_Of(Msg_SC_Couple_Ask{}); }},
                                           Cut_Case{"CoupleRequest",
                                                    [] {
                                                      Msg_SC_Couple_Request m;
                                                      m.m_Nick = "Eka";
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"CoupleConfirm",
                                                    [] { return g_Frame_Of(Msg_SC_Couple_Confirm{}); }},
                                           Cut_Case{"RoomRequest",
                                                    [] {
                                                      Msg_SC_Room_Request m;
                                                      m.m_Nick = "Fajar";
                                                      return g_Frame_Of(m);
                                                    }},
                                           Cut_Case{"RoomConfirm", [] { return g_Frame_Of(Msg_SC_Room_Confirm{}); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- order of handling ----

TEST_F(Lobby_Packet_Test, ErrorCodeGoesToTheErrorPathNotTheTable) {
  // The message is complete and has a valid type, so only the result code 250 can keep its
  // counters and unread posts from being applied.
  Msg_SC_Main_Info m;
  m.m_Result = 250;
  m.m_Unread = 3;
  m.m_Lobby_Count[1] = 9;
  // Not sent with Deliver, because the connection does not outlast this answer. The box is what
  // the test waits for.
  ASSERT_TRUE(peer.send(g_Frame_Of(m)));
  ASSERT_TRUE(Step_Until([&] { return lobby->Is_Alarm_Box(); }));
  EXPECT_EQ(lobby->Get_Alarm_Type(), ALARM_TYPE_PACKET_ERROR);
  // The error path also drops the socket, so nothing can be sent or received after it.
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_NE(lobby->Get_Label_OX_Room()->string(), "Room : 9");
  EXPECT_FALSE(lobby->Get_Post_Badge()->isVisible());
}

TEST_F(Lobby_Packet_Test, UnknownTypeIsDroppedAndTheNextOneHandled) {
  PN_Packet odd(PT_SC_ROOM_LIST);
  // One byte and three ints, written by hand. The lobby has no row for this type, so the content
  // is never interpreted.
  odd << static_cast<unsigned char>(0) << 1 << 2 << 3;
  ASSERT_TRUE(peer.send(odd));
  Msg_SC_Main_Info m;
  const int counts[4] = {1, 6, 1, 1};
  for (int i = 0; i < 4; ++i) m.m_Lobby_Count[i] = counts[i];
  // Handling this one shows that the dropped packet was consumed whole and neither blocked the
  // queue nor shifted the data behind it.
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(lobby->Get_Label_OX_Room()->string(), "Room : 6");
}

}  // namespace
