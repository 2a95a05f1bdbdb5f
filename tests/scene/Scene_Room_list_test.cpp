// The OX room list against a real TestPeer: entering, the rows of a list
// (full rooms left out, numbered by position, players out of g_Info's
// maximum), the create popup (a list waits at the head of the queue while it
// is open, closing asks again), joining, every answer of its table (20, 114,
// 121, 123), scrolling only from 7 rows, the back key, and screenshots with
// 0, 3 and 10 rooms and with the popup open. Last, the lobby's OX
// invitation path from the request box to the OX room.
#include <algorithm>
#include <string>
#include <vector>

#include "Scene_Main_Test_Env.h"
#include "data/Text_Id.h"
#include "lobby/Scene_Room_list.h"
#include "net/messages/Room_Codecs.h"
#include "widgets/Menu_Ex.h"

using namespace main_test;

namespace {

// One room as a test wants it in the list; Room_List copies it into the wire row.
struct Row_Spec {
  unsigned char kind;
  int room;
  unsigned char players;
};

// Frames a list message from the given rows, in their order, since the order decides each room's
// entry number. A row the message does not take fails the test through the check on push_back.
PN_Packet Room_List(const std::vector<Row_Spec>& rows, unsigned char r = 0) {
  Msg_SC_Room_List m;
  m.m_Result = r;
  for (const Row_Spec& s : rows) {
    Wire_Room_Row row;
    row.m_Kind = s.kind;
    row.m_Room = s.room;
    row.m_Players = s.players;
    EXPECT_TRUE(m.m_Rooms.push_back(row));
  }
  return g_Frame_Of(m);
}

// Builds an answer that consists of the result byte alone, which is enough for refusals and for
// the plain yes of a room enter.
PN_Packet Result_Of(unsigned short type, unsigned char r) {
  PN_Packet p(type);
  p << r;
  return p;
}

// Gives n rooms numbered from 900 with 2 players each, few enough that none is left out as full;
// the number of rows shown is therefore n.
std::vector<Row_Spec> Open_Rooms(int n) {
  std::vector<Row_Spec> rows;
  for (int i = 0; i < n; ++i) rows.push_back({1, 900 + i, 2});
  return rows;
}

class Room_List_Test : public Main_Fixture {
 protected:
  void SetUp() override {
    Main_Fixture::SetUp();
    // The maximum must be set before a list arrives, because the rows print it: 3 players appear
    // as (3/12).
    g_Info.m_OX_Room_Capacity = 12;
    g_Register_Scene(Scene_Kind::Room_List, [] { return Scene_Room_list::scene(); });
    g_Register_Scene(Scene_Kind::Main, [] { return Stand_In_Scene(2); });
    Enter_List();
  }
  void TearDown() override {
    // The pointer only borrows the screen, so it is dropped before the base class takes the scenes
    // down.
    list = nullptr;
    Main_Fixture::TearDown();
  }

  // Puts a new list screen on the director and takes the request it sends on entering. It can be
  // called again within one test, after the lobby has replaced the list.
  void Enter_List() {
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) {
      // The old scene is emptied and its timers and actions are stopped first, so that nothing of
      // it runs on during the change.
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    screen = nullptr;
    auto scene = Scene_Room_list::scene();
    // The raw pointer is taken while the scene is still held here; the move on the next line gives
    // the scene away.
    list = dynamic_cast<Scene_Room_list*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Next(PT_CS_ROOM_LIST), nullptr) << "entering asks for the list";
  }

  // The list arrives and one base tick takes the connecting indicator down.
  void Show_List(const std::vector<Row_Spec>& rows) {
    ASSERT_TRUE(Deliver(Room_List(rows)));
    director().step(0.1f);
    ASSERT_TRUE(list->Is_Touch_Enable());
  }

  // Opens the popup through its button; three ticks of 0.1 seconds let it come up before its state
  // is checked.
  void Open_Popup() {
    ASSERT_TRUE(Tap("Callback_Menu_Create_Room"));
    for (int i = 0; i < 3; ++i) director().step(0.1f);
    ASSERT_TRUE(list->Is_Create_Open());
  }

  bool List_Box_Shows(int type, int text) const {
    return list->Is_Alarm_Box() && list->Get_Alarm_Type() == type && list->Get_Alarm_Text() == g_TEXT.Get_Text(text);
  }

  // Bytes that have arrived but have not yet been handled; the popup test uses this to know that a
  // message is really waiting.
  int Queued_Bytes() const { return gp_NT_Socket->Get_NT_Packet_Buffer().Get_Queued_Bytes(); }

  // Drags in five equal moves at a fixed x, so that only the vertical way counts.
  void Drag_Vertical(float y0, float y1) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, {60.f, y0});
    d.step(0.f);
    for (int i = 1; i <= 5; ++i) {
      d.injectTouch(engine::TouchPhase::Moved, 1, {60.f, y0 + (y1 - y0) * static_cast<float>(i) / 5.f});
      d.step(0.01f);
    }
    d.step(0.15f);  // a rest before the release: no fling
    d.injectTouch(engine::TouchPhase::Ended, 1, {60.f, y1});
    d.step(0.f);
  }

  Scene_Room_list* list = nullptr;
};

TEST_F(Room_List_Test, EnteringShowsTheTextsAndWaitsForTheListWithInputOff) {
  EXPECT_EQ(g_List_Scene_ID, 8);
  EXPECT_EQ(host.Count("openInterstitial(Scene_Room_list)"), 1);
  // Input stays off from the request until a list has arrived; Show_List checks that it comes on
  // again.
  EXPECT_FALSE(list->Is_Touch_Enable());
  EXPECT_EQ(Label("m_pLabel_Line"), "Raih level tertinggi [Grand Master]~!!");
  EXPECT_EQ(Label("m_pLabel_Bonus"), "Bisa dapat bonus di dalam game\njika pakai Item dan Pet");
  EXPECT_FALSE(list->Get_Create_Popup()->isVisible());
  EXPECT_FALSE(list->Get_No_Room_Label()->isVisible());
}

TEST_F(Room_List_Test, RowsLeaveOutFullRoomsAndAreNumberedByPosition) {
  // Rooms with 8, 9 and 255 players are left out and 7 is still listed, so the limit for showing a
  // room is 8, not the 12 printed in the row. 255 must count as a large number and not as a
  // negative one.
  Show_List({{1, 501, 3}, {1, 502, 8}, {2, 503, 0}, {1, 504, 9}, {3, 505, 7}, {1, 506, 255}});
  const std::vector<Scene_Room_list::Room>& rooms = list->Get_Rooms();
  ASSERT_EQ(rooms.size(), 3u);
  const struct {
    int room, entry;
    unsigned char kind;
    const char* title;
    const char* players;
  } want[] = {{501, 0, 1, "1. Benar Salah", "(3/12)"},
              {503, 2, 2, "2. Benar Salah", "(0/12)"},
              {505, 4, 3, "3. Benar Salah", "(7/12)"}};
  const float sy = list->Get_Scale_Y();
  for (int n = 0; n < 3; ++n) {
    const Scene_Room_list::Room& room = rooms[static_cast<size_t>(n)];
    EXPECT_EQ(room.m_Position, n);
    EXPECT_EQ(room.m_Room, want[n].room);
    // m_Entry is the place in the received list, m_Position the place among the rows shown. Room
    // 503 came as entry 2 and stands at position 1, which gives it the title number 2.
    EXPECT_EQ(room.m_Entry, want[n].entry);
    EXPECT_EQ(room.m_Kind, want[n].kind);
    EXPECT_EQ(room.m_pLabel_Title->string(), want[n].title);
    EXPECT_EQ(room.m_pLabel_Players->string(), want[n].players);
    // The button's tag is the room number, by which the tests find it for a tap; the row's tag is
    // its position.
    EXPECT_EQ(room.m_pButton->tag(), want[n].room);
    EXPECT_EQ(room.m_pButton->name(), "Callback_Button");
    EXPECT_EQ(room.m_pRow->tag(), n);
    // Before scaling, the first row lies at 0.77 * 800 = 616 and each further one 74 lower: 616,
    // 542, 468.
    EXPECT_FLOAT_EQ(room.m_pRow->position().y, 0.77f * 800.f * sy - static_cast<float>(n) * 74.f * sy);
  }
  EXPECT_FALSE(list->Get_No_Room_Label()->isVisible());
  EXPECT_FALSE(list->Get_No_Room_Hint()->isVisible());

  // A new list replaces the rows.
  Show_List({{1, 601, 1}});
  ASSERT_EQ(list->Get_Rooms().size(), 1u);
  EXPECT_EQ(list->Get_Rooms()[0].m_pLabel_Title->string(), "1. Benar Salah");
  EXPECT_EQ(Node("Callback_Button", 501), nullptr) << "the old rows' buttons are gone";
}

TEST_F(Room_List_Test, NoListedRoomShowsTheLabelAndHint) {
  // An empty list and a list with only full rooms must look the same to the player.
  const std::vector<std::vector<Row_Spec>> lists = {{}, {{1, 501, 8}, {1, 502, 12}}};
  for (const auto& rows : lists) {
    // Two open rooms come first in each round, so the label is seen going away and coming back
    // rather than just staying as it was.
    Show_List(Open_Rooms(2));
    EXPECT_FALSE(list->Get_No_Room_Label()->isVisible());
    Show_List(rows);
    EXPECT_TRUE(list->Get_Rooms().empty());
    EXPECT_TRUE(list->Get_No_Room_Label()->isVisible()) << rows.size();
    EXPECT_TRUE(list->Get_No_Room_Hint()->isVisible());
    EXPECT_EQ(list->Get_No_Room_Label()->string(), "Tidak ada Room. Silakan buat Room");
  }
}

TEST_F(Room_List_Test, JoiningSendsTheRowsKindAndNumberAndKeepsItsPosition) {
  // Room 702 is full and not listed, so 703 is entry 2 but position 1; this keeps the two numbers
  // apart in the checks below.
  Show_List({{4, 701, 1}, {1, 702, 8}, {6, 703, 5}});
  ASSERT_TRUE(Tap("Callback_Button", 703));
  const Msg_CS_Room_Enter enter = Next_Message<Msg_CS_Room_Enter>();
  EXPECT_EQ(enter.m_Kind, 6);
  EXPECT_EQ(enter.m_Room, 703);
  EXPECT_EQ(g_Info.m_Selected_Room, 1) << "the list position, not the entry";
  EXPECT_EQ(host.Count("hook(quiz_start)"), 1);
  EXPECT_FALSE(list->Is_Scene_Touch()) << "until the room answers";
}

TEST_F(Room_List_Test, AListWaitsAtTheHeadWhileThePopupIsOpenAndClosingAsksAgain) {
  Show_List(Open_Rooms(2));
  Open_Popup();
  EXPECT_FALSE(list->Get_Menu()->isEnabled());
  EXPECT_FALSE(list->Get_List_Menu()->isEnabled());

  // A list and an alive check behind it: neither is taken while the popup is open.
  const int alives = Count_Sent(PT_CS_ALIVE);
  ASSERT_TRUE(peer.send(Room_List(Open_Rooms(5))));
  ASSERT_TRUE(peer.send(Msg_SC_Alive_Check{}));
  // Waits until the bytes are really here; otherwise the second of stepping below could pass
  // simply because nothing had arrived.
  ASSERT_TRUE(Step_Until([&] { return Queued_Bytes() > 0; }));
  for (int i = 0; i < 20; ++i) director().step(0.05f);
  EXPECT_EQ(list->Get_Rooms().size(), 2u);
  EXPECT_EQ(Count_Sent(PT_CS_ALIVE), alives);

  ASSERT_TRUE(Tap("Callback_Menu_Create_Room_Quit"));
  EXPECT_FALSE(list->Is_Create_Open());
  ASSERT_NE(Next(PT_CS_ROOM_LIST), nullptr) << "closing refreshes";
  // The answer to the alive check can only go out after the held list was handled, so the row
  // count is ready to be checked once it is seen.
  ASSERT_TRUE(Step_Until([&] { return Count_Sent(PT_CS_ALIVE) == alives + 1; }));
  EXPECT_EQ(list->Get_Rooms().size(), 5u) << "the held list, applied after the close";

  // The answer to the new request replaces it once more.
  Show_List(Open_Rooms(1));
  EXPECT_EQ(list->Get_Rooms().size(), 1u);
  EXPECT_TRUE(list->Get_Menu()->isEnabled());
  EXPECT_TRUE(list->Get_List_Menu()->isEnabled());
  EXPECT_TRUE(list->Get_Rooms()[0].m_pButton->isEnabled());
}

TEST_F(Room_List_Test, CreatingSendsTheKindAndARefusalRefreshesTheList) {
  const struct {
    const char* button;
    unsigned char secret;
    // The position remembered before the server answers: an ordinary room goes behind the 3 listed
    // ones, at 3, while a secret one is stored as 0.
    int position;
  } cases[] = {{"Callback_Menu_Create_Room_Normal", 0, 3}, {"Callback_Menu_Create_Room_Secret", 1, 0}};
  for (const auto& c : cases) {
    Show_List(Open_Rooms(3));
    Open_Popup();
    ASSERT_TRUE(Tap(c.button)) << c.button;
    EXPECT_FALSE(list->Is_Create_Open());
    EXPECT_EQ(Next_Message<Msg_CS_Room_Create>().m_Secret, c.secret) << c.button;
    EXPECT_EQ(g_Info.m_Selected_Room, c.position) << c.button;

    // A refusal empties the rows and asks for the list again without an alarm box; the menu is
    // usable once the new list has come.
    ASSERT_TRUE(Deliver(Result_Of(PT_SC_ROOM_CREATE, 1)));
    ASSERT_NE(Next(PT_CS_ROOM_LIST), nullptr) << c.button;
    EXPECT_TRUE(list->Get_Rooms().empty());
    EXPECT_FALSE(list->Is_Alarm_Box()) << "no message for a refused creation";
    Show_List(Open_Rooms(2));
    EXPECT_TRUE(list->Get_Menu()->isEnabled()) << "the screen's menu is back with the new list";
  }
}

// The player taps nothing after the creation: the answer's kind and number are stored and sent
// straight on in the enter request.
TEST_F(Room_List_Test, ACreatedRoomIsJoinedAtOnce) {
  Show_List(Open_Rooms(3));
  Open_Popup();
  ASSERT_TRUE(Tap("Callback_Menu_Create_Room_Normal"));
  ASSERT_NE(Next(PT_CS_ROOM_CREATE), nullptr);
  Msg_SC_Room_Create made;
  made.m_Kind = 7;
  made.m_Room = 4321;
  ASSERT_TRUE(Deliver(g_Frame_Of(made)));
  const Msg_CS_Room_Enter enter = Next_Message<Msg_CS_Room_Enter>();
  EXPECT_EQ(enter.m_Kind, 7);
  EXPECT_EQ(enter.m_Room, 4321);
  EXPECT_EQ(list->Get_Created_Kind(), 7);
  EXPECT_EQ(list->Get_Created_Room(), 4321);
  EXPECT_EQ(g_Info.m_Selected_Room, 3);
}

TEST_F(Room_List_Test, RoomEnterAnswers) {
  g_Register_Scene(Scene_Kind::Room_OX, [] { return Stand_In_Scene(3); });
  Show_List(Open_Rooms(3));
  // 2: no hearts, with the shop offer.
  ASSERT_TRUE(Deliver(Result_Of(PT_SC_ROOM_ENTER, 2)));
  EXPECT_TRUE(List_Box_Shows(ALARM_TYPE_NO_HEART, Text_Id::Not_Enough_Heart_Go_Shop));
  // Missing hearts say nothing about the rooms, so the rows stay; the refusals below mean the list
  // is out of date, so it is cleared and asked for again.
  EXPECT_EQ(list->Get_Rooms().size(), 3u);
  Close_Box("Callback_Alarm_Box_No");
  // Any other refusal: the room is full; the list is asked for again.
  for (unsigned char r : {1, 7}) {
    Show_List(Open_Rooms(3));
    ASSERT_TRUE(Deliver(Result_Of(PT_SC_ROOM_ENTER, r)));
    // The cast prints the result as a number; an unsigned char would be written as a character.
    EXPECT_TRUE(List_Box_Shows(ALARM_TYPE_CHK, Text_Id::OX_Room_Full)) << int(r);
    EXPECT_TRUE(list->Get_Rooms().empty());
    ASSERT_NE(Next(PT_CS_ROOM_LIST), nullptr);
    Close_Box();
  }
  // 0: the OX room replaces the list.
  ASSERT_TRUE(peer.send(Result_Of(PT_SC_ROOM_ENTER, 0)));
  EXPECT_TRUE(Step_Until([] { return g_Last_Requested_Scene() == Scene_Kind::Room_OX; }));
  list = nullptr;
}

// No scene is registered for the OX room here, so the request is recorded but the list stays on
// screen. The tap had turned touch off, and it must come back on or the player would be stuck.
TEST_F(Room_List_Test, RoomEnterZeroWithoutAnOXRoomKeepsTheListUsable) {
  Show_List(Open_Rooms(1));
  ASSERT_TRUE(Tap("Callback_Button", 900));
  ASSERT_NE(Next(PT_CS_ROOM_ENTER), nullptr);
  ASSERT_TRUE(Deliver(Result_Of(PT_SC_ROOM_ENTER, 0)));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Room_OX);
  EXPECT_TRUE(list->Is_Scene_Touch());
}

TEST_F(Room_List_Test, InvitationsAskWithInputOnAndAConfirmJoins) {
  Show_List(Open_Rooms(2));
  Msg_SC_Room_Request request;
  request.m_Player_Index = 654;
  request.m_Nick = "Fajar";
  ASSERT_TRUE(Deliver(g_Frame_Of(request)));
  EXPECT_TRUE(list->Is_Alarm_Box());
  EXPECT_EQ(list->Get_Alarm_Type(), ALARM_TYPE_ROOM_REQUEST);
  EXPECT_EQ(list->Get_Alarm_Text(), "[Fajar] ajak kamu main Benar Salah\nApa kamu mau main?");
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Invite_Time, 5.f);
  Close_Box("Callback_Alarm_Box_No");
  EXPECT_TRUE(list->Is_Scene_Touch()) << "a declined invitation leaves the list usable";
  EXPECT_EQ(Count_Sent(PT_CS_ROOM_CONFIRM), 0);
  ASSERT_TRUE(Deliver(g_Frame_Of(request)));
  Close_Box("Callback_Alarm_Box_Yes");
  const Msg_CS_Room_Confirm confirm = Next_Message<Msg_CS_Room_Confirm>();
  // The index from the invitation goes back as the other player's, next to the own one, so the
  // server can match the two.
  EXPECT_EQ(confirm.m_Other_Index, 654);
  EXPECT_EQ(confirm.m_Own_Index, main_test::kOwnIndex);

  // A confirm with a result other than 0 joins nothing; only the full answer below, with kind and
  // room, sends the enter request.
  ASSERT_TRUE(Deliver(Result_Of(PT_SC_ROOM_CONFIRM, 3)));
  EXPECT_EQ(Count_Sent(PT_CS_ROOM_ENTER), 0);
  EXPECT_TRUE(list->Is_Scene_Touch());
  Msg_SC_Room_Confirm accepted;
  accepted.m_Kind = 2;
  accepted.m_Room = 1234;
  ASSERT_TRUE(Deliver(g_Frame_Of(accepted)));
  const Msg_CS_Room_Enter enter = Next_Message<Msg_CS_Room_Enter>();
  EXPECT_EQ(enter.m_Kind, 2);
  EXPECT_EQ(enter.m_Room, 1234);
  EXPECT_FALSE(list->Is_Scene_Touch());
}

TEST_F(Room_List_Test, OnlySevenRowsOrMoreScroll) {
  const float sy = list->Get_Scale_Y();
  const float h = 800.f * sy;
  for (int rows : {6, 7, 10}) {
    Show_List(Open_Rooms(rows));
    // The rows' total height less the 464 that fit: 6 rows give -20 and cannot scroll, 7 give 54
    // and 10 give 276, each times the screen scale.
    const float high = (static_cast<float>(rows) * 74.f - 464.f) * sy;
    EXPECT_FLOAT_EQ(list->Get_Scroll_Max(), high) << rows;
    EXPECT_EQ(list->Get_Scroll().Can_Scroll(), rows >= 7) << rows;
    // The drag covers 0.4 of the height, 320 before scaling, which is more than either limit, so
    // the list must stop at its end.
    Drag_Vertical(0.3f * h, 0.7f * h);
    EXPECT_FLOAT_EQ(list->Get_List()->position().y, rows >= 7 ? high : 0.f) << rows << " rows, clamped";
    // A drag of 80 the other way takes 10 rows from 276 to 196, but 7 rows only from 54 to 0,
    // where the list is clamped again.
    Drag_Vertical(0.7f * h, 0.6f * h);
    EXPECT_FLOAT_EQ(list->Get_List()->position().y, rows >= 7 ? std::max(0.f, high - 0.1f * h) : 0.f) << rows;
    // Outside the band nothing drags.
    const float before = list->Get_List()->position().y;
    Drag_Vertical(0.9f * h, 0.5f * h);
    EXPECT_FLOAT_EQ(list->Get_List()->position().y, before) << rows;
  }
  // The popup stops the list from moving.
  Show_List(Open_Rooms(10));
  Open_Popup();
  Drag_Vertical(0.3f * h, 0.7f * h);
  EXPECT_FLOAT_EQ(list->Get_List()->position().y, 0.f);
}

TEST_F(Room_List_Test, BackKeyGoesToTheLobbyClosingAnOpenPopupFirst) {
  // Input off (waiting for the list): the back key does nothing.
  Back();
  EXPECT_NE(g_Last_Requested_Scene(), Scene_Kind::Main);
  for (bool popup : {false, true}) {
    SCOPED_TRACE(popup);
    // In the second round the lobby has replaced the list, so a new one is entered.
    if (list == nullptr) Enter_List();
    Show_List(Open_Rooms(2));
    if (popup) Open_Popup();
    const int asked = Count_Sent(PT_CS_ROOM_LIST);
    g_Clear_Scene_Registry();  // forgets the last request too
    // Clearing the registry removed the lobby as well, so it is registered again before the back
    // key asks for it.
    g_Register_Scene(Scene_Kind::Main, [] { return Stand_In_Scene(2); });
    Back();
    list = nullptr;  // replaced by the lobby
    EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
    if (popup) {
      ASSERT_NE(Next(PT_CS_ROOM_LIST), nullptr) << "the popup closes as its close button does";
    }
    director().step(0.f);
    // One more request if the popup was open, none otherwise: leaving the list does not refresh it
    // by itself.
    EXPECT_EQ(Count_Sent(PT_CS_ROOM_LIST), asked + (popup ? 1 : 0));
  }
}

TEST_F(Room_List_Test, QuitButtonGoesToTheLobbyWithoutAsking) {
  Show_List(Open_Rooms(2));
  const int asked = Count_Sent(PT_CS_ROOM_LIST);
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
  // The quit button leaves directly, so the number of list requests stays the same.
  EXPECT_EQ(Count_Sent(PT_CS_ROOM_LIST), asked);
  list = nullptr;
}

TEST_F(Room_List_Test, TouchAbleSwitchesTheMenuAndEveryJoinButton) {
  Show_List(Open_Rooms(3));
  list->Touch_Able(false);
  EXPECT_FALSE(list->Get_Menu()->isEnabled());
  // Each join button carries its own enabled state, so switching only the screen's menu would
  // leave the rooms open to taps.
  for (const auto& room : list->Get_Rooms()) EXPECT_FALSE(room.m_pButton->isEnabled());
  list->Touch_Able(true);
  EXPECT_TRUE(list->Get_Menu()->isEnabled());
  for (const auto& room : list->Get_Rooms()) EXPECT_TRUE(room.m_pButton->isEnabled());
}

TEST_F(Room_List_Test, Screenshots) {
  for (int rows : {0, 3, 10}) {
    Show_List(Open_Rooms(rows));
    // A step of no time draws the new rows without moving any timer on.
    director().step(0.f);
    EXPECT_TRUE(director().screenshot("room_list_" + std::to_string(rows) + ".png"));
  }
  Open_Popup();
  director().step(0.f);
  EXPECT_TRUE(director().screenshot("room_list_popup.png"));
}

// ---- the lobby's way in by invitation ----

class Lobby_Invitation_Test : public Main_Fixture {};

// The lobby handles the invitation by the same steps as the list: the request opens a box, yes
// sends the confirm, the accepted answer sends the enter request, and result 0 asks for the OX
// room.
TEST_F(Lobby_Invitation_Test, RequestBoxYesConfirmAndEnterReachTheOXRoom) {
  g_Register_Scene(Scene_Kind::Room_OX, [] { return Stand_In_Scene(3); });
  Enter();
  Msg_SC_Room_Request request;
  request.m_Player_Index = 77;
  request.m_Nick = "Gita";
  ASSERT_TRUE(Deliver(g_Frame_Of(request)));
  ASSERT_TRUE(Box_Shows(ALARM_TYPE_ROOM_REQUEST, "[Gita] ajak kamu main Benar Salah\nApa kamu mau main?"));
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Invite_Time, 5.f);
  Close_Box("Callback_Alarm_Box_Yes");
  const Msg_CS_Room_Confirm confirm = Next_Message<Msg_CS_Room_Confirm>();
  EXPECT_EQ(confirm.m_Other_Index, 77);
  EXPECT_EQ(confirm.m_Own_Index, main_test::kOwnIndex);
  Msg_SC_Room_Confirm accepted;
  accepted.m_Kind = 1;
  accepted.m_Room = 55;
  ASSERT_TRUE(Deliver(g_Frame_Of(accepted)));
  const Msg_CS_Room_Enter enter = Next_Message<Msg_CS_Room_Enter>();
  EXPECT_EQ(enter.m_Kind, 1);
  EXPECT_EQ(enter.m_Room, 55);
  ASSERT_TRUE(peer.send(Result_Of(PT_SC_ROOM_ENTER, 0)));
  EXPECT_TRUE(Step_Until([] { return g_Last_Requested_Scene() == Scene_Kind::Room_OX; }));
  // The OX room has replaced the lobby, so the borrowed pointer must not be used any more.
  lobby = nullptr;
}

}  // namespace
