// The lobby against a real TestPeer: what entering sends and shows, the
// tabs, the feel button, the status line, the friend strip with its
// scrolling and Friend_Del, the friend search, the back key order, the
// touch gating while the profile panel shows, the heart timer, and the
// screenshots of the play and friends tabs.
#include <cstring>
#include <string>
#include <vector>

#include "Ink_Bounds.h"
#include "Scene_Main_Test_Env.h"
#include "data/Text_Id.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "widgets/Menu_Ex.h"

using namespace main_test;

namespace {

// Empty on purpose: it gives the single-case tests their own suite name, while Main_Fixture does
// the set-up. Googletest builds a new fixture for each test, so each one starts with a keyed peer,
// the default records and no lobby. A test changes the records before it calls Enter().
class Lobby_Test : public Main_Fixture {};

TEST_F(Lobby_Test, EnteringSendsMainInfoAndOpensThePlayTab) {
  Enter();
  auto info = Next(PT_CS_MAIN_INFO);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Get_Remaining(), 0);  // the key byte only
  // Enter() wrote 1 (the title) into this global before building the scene, so reading 2 shows
  // that the lobby replaced it with its own id on the way in.
  EXPECT_EQ(g_List_Scene_ID, 2);
  EXPECT_EQ(g_PLAYER_INFO.m_Picture_Cancel, 1);
  EXPECT_EQ(gp_Scene_Base, lobby);
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_PLAY);
  EXPECT_TRUE(Node("m_pPage_Play")->isVisible());
  EXPECT_FALSE(Node("m_pPage_Friends")->isVisible());
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), g_TEXT.Get_Text(Text_Id::Items_Earn_More_Gold));
  EXPECT_EQ(Label("m_pLabel_Jewel"), "12");
  EXPECT_EQ(Label("m_pLabel_Money"), "3400");
  EXPECT_EQ(Label("m_pLabel_Heart"), "5");
  EXPECT_FALSE(lobby->Get_Post_Badge()->isVisible());
  EXPECT_EQ(lobby->Get_Event_Icon(), nullptr);  // no jewel bonus running
  EXPECT_TRUE(host.Called("openInterstitial(Scene_Main)"));
  EXPECT_EQ(Count_Sent(PT_CS_FRIEND_LIST), 0);  // only on the friends tab
}

struct Music_Case {
  const char* name;
  int from;
  bool music;
};

// Each case passes its `from` to Enter(), which stores it in g_List_Scene_ID before Scene_Main is
// built. That is how the lobby can tell which screen came before, and it is the one thing that
// differs between the cases.
class Lobby_Music_Test : public Main_Fixture, public ::testing::WithParamInterface<Music_Case> {};

TEST_P(Lobby_Music_Test, WinterMusicStartsOnlyFromTitleAndRooms) {
  const Music_Case& c = GetParam();
  engine::Audio& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());  // the dummy driver
  // The audio engine is one shared instance that outlives a test, so music left running by an
  // earlier one would make the silent cases fail. Stopping it here means that whatever plays after
  // Enter() was started by the lobby; the stop at the end keeps it from running into the next
  // test.
  audio.stopBackgroundMusic();
  Enter(c.from);
  EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.music);
  EXPECT_EQ(g_List_Scene_ID, 2);
  audio.stopBackgroundMusic();
}

// Ids 1, 3 and 7 start the music, while coming back from 4 or 5 does not. The name field becomes
// the test's suffix, so it must be unique and made of letters and digits, as googletest demands.
INSTANTIATE_TEST_SUITE_P(From, Lobby_Music_Test,
                         ::testing::Values(Music_Case{"Title", 1, true}, Music_Case{"OXRoom", 3, true},
                                           Music_Case{"QuizRoom", 7, true}, Music_Case{"Shop", 4, false},
                                           Music_Case{"PostBox", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, EventIconOnlyWithAJewelBonus) {
  // Set before Enter() because the icon is looked for right after entering.
  // EnteringSendsMainInfoAndOpensThePlayTab covers the other side: without a bonus
  // Get_Event_Icon() is null, not a hidden node, so callers must check the pointer first.
  g_EVENT_INFO.m_Jewel_Bonus = 10;
  Enter();
  ASSERT_NE(lobby->Get_Event_Icon(), nullptr);
  EXPECT_TRUE(lobby->Get_Event_Icon()->isVisible());
}

TEST_F(Lobby_Test, AvatarShowsTheStoredFeelReversed) {
  g_PLAYER_INFO.m_Feel = 2;
  Enter();
  EXPECT_TRUE(lobby->Get_Avatar().Is_Used());
  EXPECT_EQ(lobby->Get_Avatar().Get_Feel(), 2);
}

TEST_F(Lobby_Test, FriendDeletedFlagOpensFriendsTabWithItsBox) {
  g_PLAYER_INFO.m_Friend_Deleted = 1;
  std::snprintf(g_PLAYER_INFO.m_Friend_Deleted_Nick, sizeof g_PLAYER_INFO.m_Friend_Deleted_Nick, "Budi");
  Enter();
  // The lobby takes the flag back to 0 when it acts on it, so the box belongs to one entry and
  // does not come up again on the next. The tab was opened by the flag alone, as nothing was
  // tapped.
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_Deleted, 0);
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_FRIENDS);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Sudah hapus [Budi]\ndari friend list"));
}

TEST_F(Lobby_Test, FriendsTabAsksForTheListOnceAndShowsItsInfoLine) {
  Enter();
  ASSERT_TRUE(Tap("Tab_Friends"));
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_FRIENDS);
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Friend list maksimum sampai 100");
  ASSERT_NE(Next(PT_CS_FRIEND_LIST), nullptr);
  ASSERT_TRUE(Tap("Tab_Play"));
  ASSERT_TRUE(Tap("Tab_Friends"));
  // Proving that no second request was sent needs a fixed point to count at. The lobby's alive
  // answer travels behind anything it sent earlier on the same connection, so once Sync() returns,
  // a repeated request would already be in the peer's list.
  ASSERT_TRUE(Sync());
  // Next() took the request out of the queue, yet it still counts here: receivedTypes() keeps the
  // types of messages already taken. The one request was never answered either, so going back to
  // the tab does not repeat it even while the answer is outstanding.
  EXPECT_EQ(Count_Sent(PT_CS_FRIEND_LIST), 1);
}

TEST_F(Lobby_Test, FashionAndPetTabsShowTheirBonusLines) {
  // The line shows the bought level minus one: level 3 at index 0 reads +2, and level 1 at index
  // 6, the pet's, reads +0. Index 1 is not set here, and its line reads +-1, since the plus sign
  // is fixed text in front of the number.
  g_PLAYER_INFO.m_Buy_Level[0] = 3;
  g_PLAYER_INFO.m_Buy_Level[6] = 1;
  Enter();
  ASSERT_TRUE(Tap("Tab_Fashion"));
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Sejarah], dapat +2 gold");
  ASSERT_TRUE(Tap("Callback_Menu_Fashion_Part", 1));
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Olahraga], dapat +-1 gold");
  ASSERT_TRUE(Tap("Tab_Pet"));
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Semua kategori], dapat +0 gold");
}

// The info line's icon cell follows the tab and, on the fashion tab, the part.
TEST_F(Lobby_Test, InfoLineIconFollowsTabAndPart) {
  Enter();
  // Reads the top left corner of the texture part the icon shows, which identifies the picture
  // without comparing pixels. The node must exist and be a Sprite, because neither the lookup nor
  // the static_cast is checked.
  auto cell = [this] {
    const engine::Rect r = static_cast<engine::Sprite*>(Node("m_pTab_Info_Icon"))->textureRect();
    return std::make_pair(r.origin.x, r.origin.y);
  };
  EXPECT_EQ(cell(), std::make_pair(0.f, 0.f));
  ASSERT_TRUE(Tap("Tab_Fashion"));
  EXPECT_EQ(cell(), std::make_pair(40.f, 0.f));  // part 0
  // The cells are 40 apart, three to a row, and part p uses cell p + 1, as cell 0 belongs to the
  // play tab. Column is (p + 1) % 3 and row (p + 1) / 3: part 3 is cell 4, column 1, row 1, so
  // {40, 40}; part 5 is cell 6, so {0, 80}.
  const std::pair<float, float> want[6] = {{40, 0}, {80, 0}, {0, 40}, {40, 40}, {80, 40}, {0, 80}};
  // Counts down because part 0 is already selected when the tab opens. Starting at 5 and ending at
  // 0 makes each tap change the part, so a tap without effect cannot pass on the cell left from
  // before.
  for (int part = 5; part >= 0; --part) {
    ASSERT_TRUE(Tap("Callback_Menu_Fashion_Part", part));
    EXPECT_EQ(cell(), want[part]) << "part " << part;
  }
  ASSERT_TRUE(Tap("Tab_Pet"));
  EXPECT_EQ(cell(), std::make_pair(0.f, 0.f));
  ASSERT_TRUE(Tap("Tab_Play"));
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), g_TEXT.Get_Text(Text_Id::Items_Earn_More_Gold));
}

TEST_F(Lobby_Test, TouchEndedOnThePlayTabRefreshesTheRoomCounts) {
  Enter();
  // Takes the request sent on entering out of the peer's queue. Without this the Next() after the
  // touch would find that older message and pass even if the touch had sent nothing.
  ASSERT_NE(Next(PT_CS_MAIN_INFO), nullptr);
  Touch_At({240, 500});  // the floor: no button there
  EXPECT_NE(Next(PT_CS_MAIN_INFO), nullptr);
}

TEST_F(Lobby_Test, FeelCyclesAndSendsEachValue) {
  Enter();
  // The value goes up by one and wraps after 3. Five taps from 0 run through the wrap and one step
  // beyond it, so a counter that sticks at 0 would show as well.
  const unsigned char expected[] = {1, 2, 3, 0, 1};
  for (unsigned char want : expected) {
    ASSERT_TRUE(Tap("Callback_Menu_Feel"));
    // Waiting for each message before the next tap pairs every tap with its own value. Next() also
    // checks the leading key byte against g_byKey before the body is decoded.
    EXPECT_EQ(Next_Message<Msg_CS_Feel>().m_Feel, want);
    EXPECT_EQ(g_PLAYER_INFO.m_Feel, want);
    EXPECT_EQ(lobby->Get_Avatar().Get_Feel(), want);
  }
}

struct Status_Case {
  const char* name;
  std::string typed;
  std::string kept;
};

// Each case puts `typed` into the field and expects `kept` in three places: the message to the
// server, g_PLAYER_INFO and the label. The three have to agree, or the player would see another
// status line than the one sent.
class Lobby_Status_Test : public Main_Fixture, public ::testing::WithParamInterface<Status_Case> {};

TEST_P(Lobby_Status_Test, StatusLineIsCutTo23CharactersAndSent) {
  const Status_Case& c = GetParam();
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Today"));
  EXPECT_TRUE(lobby->Get_Layer_Today()->isVisible());
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  ASSERT_TRUE(lobby->Get_Field_Today()->isAttached());
  // This limit works on keyboard input. The test then goes round it with setString(), which leaves
  // the cut to the code that runs when the input ends.
  EXPECT_EQ(lobby->Get_Field_Today()->Get_CHAR_Count_Max(), 23);
  // A paste goes past the keyboard's limit, so the cut is the lobby's.
  lobby->Get_Field_Today()->setString(c.typed);
  // A newline through the text path ends the input like the Enter key: the lobby cuts the text,
  // stores and sends it, hides the layer and turns touches on again.
  Type("\n");
  EXPECT_FALSE(lobby->Get_Layer_Today()->isVisible());
  EXPECT_EQ(Next_Message<Msg_CS_Today>().m_Status.view(), c.kept);
  EXPECT_EQ(std::string(g_PLAYER_INFO.m_Status), c.kept);
  EXPECT_EQ(Label("m_pLabel_Status"), c.kept);
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

// The limit counts characters, not bytes. The last case has 3 two-byte characters and 26 letters,
// 29 in all; 23 stay, which is the 3 and the letters a to t, or 26 bytes. Its literals are split
// after \xA9 because a hex escape takes in all hex digits that follow, and the a of the alphabet
// would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Lobby_Status_Test,
    ::testing::Values(Status_Case{"Short", "Halo semua", "Halo semua"},
                      Status_Case{"Exactly23", "abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuvw"},
                      Status_Case{"TwentyFourCut", "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvw"},
                      // "é" is two bytes and counts as one character
                      Status_Case{"MultiByteCountsAsOne",
                                  "\xC3\xA9\xC3\xA9\xC3\xA9"
                                  "abcdefghijklmnopqrstuvwxyz",
                                  "\xC3\xA9\xC3\xA9\xC3\xA9"
                                  "abcdefghijklmnopqrst"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, BannedWordInStatusShowsBoxAndSendsNothing) {
  // Loaded after SetUp() and before the lobby exists. g_BANNED_WORD is global, so TearDown()
  // clears it again; otherwise the word would still be banned in the tests that follow.
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("x\t1\r\n0\tjelek\r\n"));
  std::snprintf(g_PLAYER_INFO.m_Status, sizeof g_PLAYER_INFO.m_Status, "lama");
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Today"));
  // The field starts with the status line to edit.
  EXPECT_EQ(lobby->Get_Field_Today()->string(), "lama");
  // The field was opened with "lama" in it and Type() adds to what is there, so it is emptied
  // first. The box then quotes just the new text, with the banned word replaced by a single star:
  // "kamu jelek" becomes "kamu *".
  lobby->Get_Field_Today()->setString("");
  Type("kamu jelek\n");
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, "Ada kata yang tidak bisa digunakan\nkamu *"));
  EXPECT_EQ(std::string(g_PLAYER_INFO.m_Status), "lama");
  // A count of zero means something only after the lobby's alive answer has arrived, because a
  // status message sent before it would have reached the peer first.
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_TODAY), 0);
}

TEST_F(Lobby_Test, BackKeyLeavesStatusInputWithoutSending) {
  std::snprintf(g_PLAYER_INFO.m_Status, sizeof g_PLAYER_INFO.m_Status, "lama");
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Today"));
  Type("baru");
  Back();
  EXPECT_FALSE(lobby->Get_Layer_Today()->isVisible());
  EXPECT_FALSE(lobby->Get_Field_Today()->isAttached());
  EXPECT_EQ(std::string(g_PLAYER_INFO.m_Status), "lama");
  // The typed "baru" is thrown away and the field is set back to the stored line, so the next
  // opening starts from the status that is really in force and not from an abandoned edit.
  EXPECT_EQ(lobby->Get_Field_Today()->string(), "lama");
  EXPECT_EQ(Label("m_pLabel_Status"), "lama");
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_TODAY), 0);
  EXPECT_FALSE(lobby->Is_Alarm_Box());  // that back press did not ask to quit
}

// ---- friend strip ----

std::vector<Wire_Friend> Friends(int n) {
  // Indices run from 700 and nicknames from Teman0, so tests can name a friend by number: entry 1
  // is 701, "Teman1". The fields left out of the braces keep the defaults of Wire_Friend, online
  // with iq 10; a test changes single entries before sending the list.
  std::vector<Wire_Friend> v;
  for (int i = 0; i < n; ++i) v.push_back(Wire_Friend{700 + i, "Teman" + std::to_string(i)});
  return v;
}

TEST_F(Lobby_Test, EmptyFriendListShowsNoFriendLabel) {
  Enter();
  Open_Friends({});
  EXPECT_EQ(lobby->Get_Friend_Card_Count(), 0);
  EXPECT_TRUE(lobby->Get_Label_No_Friend()->isVisible());
  EXPECT_EQ(lobby->Get_Label_No_Friend()->string(), "Tidak ada teman");
  EXPECT_EQ(Node("Card"), nullptr);
  EXPECT_EQ(g_PLAYER_INFO.s_friend_count, 0);
}

TEST_F(Lobby_Test, FriendListBuildsOneCardPerFriend) {
  Enter();
  std::vector<Wire_Friend> friends = Friends(3);
  friends[1].online = 0;
  friends[2].iq = 42;
  Open_Friends(friends);
  EXPECT_EQ(g_byKey, 0x33);
  EXPECT_EQ(lobby->Get_Friend_Card_Count(), 3);
  EXPECT_FALSE(lobby->Get_Label_No_Friend()->isVisible());
  EXPECT_EQ(g_PLAYER_INFO.s_friend_count, 3);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 3);
  for (int i = 0; i < 3; ++i) {
    const Scene_Main::Friend_Card& c = lobby->Get_Friend_Card(i);
    EXPECT_EQ(c.player_index, 700 + i);
    ASSERT_NE(c.card, nullptr);
    EXPECT_EQ(c.card->tag(), 700 + i);
    EXPECT_EQ(c.card->name(), "Card");
    // Cards stand 160 apart from a first one at 0.17 of the 480 wide window: x is 81.6, 241.6 and
    // 401.6 for three friends. The tag equals the player index, which is what lets Tap("Card",
    // 701) pick one card among nodes of the same name.
    EXPECT_FLOAT_EQ(c.card->position().x, 0.17f * 480.f + 160.f * i);
    EXPECT_FLOAT_EQ(c.card->position().y, 0.22f * 800.f);
    EXPECT_EQ(c.label_nick->string(), "Teman" + std::to_string(i));
    EXPECT_TRUE(c.avatar.Is_Used());
  }
  // rfind with start 0 can match at the very beginning only, so this is a test for a prefix; the
  // rest of the label after the slash is left open.
  EXPECT_EQ(lobby->Get_Friend_Card(2).label_iq->string().rfind("[IQ.42/", 0), 0u);
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Scroll().width, 480.f);
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

// A list cut short or counting more than it holds is refused whole: the
// friends, the cards and the key stay as they were, and input comes back.
TEST_F(Lobby_Test, FriendListThatDoesNotHoldItsCountIsRefusedWhole) {
  Enter();
  Open_Friends(Friends(1));
  // The good frame carries key 0x44, not the 0x33 in use. If the lobby took over the key before it
  // had checked the entries, g_byKey would change and the check in the loop would show it.
  const PN_Packet whole = Friend_List(Friends(2), 0x44);
  PN_Packet lying = whole;
  const int count_at = PN_Packet::kHeaderSize + 2;  // after the result and the key
  const int fifty = 50;
  // The frame holds two friends but now claims 50. memcpy writes the int into the byte buffer
  // without needing an aligned address at that offset.
  std::memcpy(lying.Get_Buffer() + count_at, &fifty, sizeof fifty);
  PN_Packet cut;  // the second entry stops inside its nickname
  cut.CopyToBuffer(whole.Get_Buffer(), whole.Get_Frame_Size() - 14);
  // The length at the start of the frame must shrink by the same 14 bytes as the data. With the
  // old length the receiver would wait for 14 more bytes and take them from the alive check that
  // Sync() sends next, so the frame would not count as cut short at all.
  const unsigned short cut_length = static_cast<unsigned short>(whole.Get_Length() - 14);
  std::memcpy(cut.Get_Buffer(), &cut_length, sizeof cut_length);
  const PN_Packet* frames[] = {&lying, &cut};
  for (const PN_Packet* p : frames) {
    Log_Capture log;
    // Puts the lobby into the state of a request under way, with input off. Is_Scene_Touch() being
    // true at the end of the round can then only come from the refusal turning it on again.
    lobby->CHK_Touch_Able(false);
    ASSERT_TRUE(Deliver(*p));
    EXPECT_TRUE(log.Mentions("PT_SC_FRIEND_LIST (65) refused"));
    EXPECT_EQ(lobby->Get_Friend_Card_Count(), 1);
    EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 1);
    EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index, 700);
    // The unused slot still reads -1, so entries that decoded well before the fault was met did
    // not get into the list one by one.
    EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[1].m_Player_Index, -1);
    EXPECT_EQ(g_byKey, 0x33);
    EXPECT_TRUE(lobby->Is_Scene_Touch());
  }
}

TEST_F(Lobby_Test, FriendDelHidesTheCardAndReplacesTheOthers) {
  Enter();
  Open_Friends(Friends(4));
  lobby->Friend_Del(701);
  // The count falls to 3 but the slots do not move: slot 1 stays in place with a hidden card and
  // index -1, and the others keep their numbers. Code that walks the cards must therefore skip the
  // -1 slots rather than stop at the count. Only the positions close up, slot 2 going to 241.6 and
  // slot 3 to 401.6.
  EXPECT_EQ(lobby->Get_Friend_Card_Count(), 3);
  EXPECT_FALSE(lobby->Get_Friend_Card(1).card->isVisible());
  EXPECT_EQ(lobby->Get_Friend_Card(1).player_index, -1);
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Card(0).card->position().x, 0.17f * 480.f);
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Card(2).card->position().x, 0.17f * 480.f + 160.f);
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Card(3).card->position().x, 0.17f * 480.f + 320.f);
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Scroll().width, 480.f);
  // The lowest offset is the window width minus the strip width, at most 0. Three cards make 480 -
  // 480 = 0, so the shortened strip can no longer scroll.
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Scroll().list.Low(), 0.f);
  lobby->Friend_Del(9999);  // not a friend: nothing changes
  EXPECT_EQ(lobby->Get_Friend_Card_Count(), 3);
}

TEST_F(Lobby_Test, FriendDelPullsAScrolledStripBackInsideItsEnd) {
  Enter();
  Open_Friends(Friends(6));  // 960 wide: offsets -480 .. 0
  // Pulls the strip 360 to the left, and the 40 frames after it let the fling run out. The ASSERT
  // makes sure there is a real offset to correct, since a strip resting near 0 would pass without
  // any pulling back.
  Drag(400, 40, 150, 12);
  for (int i = 0; i < 40; ++i) director().step(0.1f);
  const float before = lobby->Get_Friend_Scroll().list.Offset();
  ASSERT_LT(before, -200.f);
  // Each removal takes 160 off the width, 960 to 800, 640 and 480, and so moves the lowest offset
  // from -480 to -320, -160 and 0. An offset left below that limit would show empty space behind
  // the last card.
  lobby->Friend_Del(700);
  lobby->Friend_Del(701);
  lobby->Friend_Del(702);  // 480 wide now: no scrolling at all
  EXPECT_FLOAT_EQ(lobby->Get_Friend_Scroll().list.Offset(), 0.f);
}

TEST_F(Lobby_Test, TappingACardAsksForTheProfile) {
  Enter();
  Open_Friends(Friends(2));
  ASSERT_TRUE(Tap("Card", 701));
  const Msg_CS_Profile asked = Next_Message<Msg_CS_Profile>();
  EXPECT_EQ(asked.m_Echo, 0);
  EXPECT_EQ(asked.m_Player_Index, 701);
  // Input stays off after the request, so a second card cannot be tapped while the profile is
  // still on its way. No answer is sent here, which is why it is still off.
  EXPECT_FALSE(lobby->Is_Scene_Touch());
}

TEST_F(Lobby_Test, DragScrollsTheStripWithoutTappingAndFlingStops) {
  Enter();
  Open_Friends(Friends(6));
  Drag(400, 200, 150, 10);
  // The strip followed the finger (the release frame already flings on).
  const float after_drag = lobby->Get_Friend_Scroll().list.Offset();
  EXPECT_LE(after_drag, -200.f);
  EXPECT_LT(lobby->Get_Friend_Scroll().list.Speed(), 0.f);  // flung on to the left
  // Six seconds of frames are enough for the fling to slow to nothing. The extra frame below then
  // checks that the strip really rests and does not creep on at speed 0.
  for (int i = 0; i < 60; ++i) director().step(0.1f);
  EXPECT_EQ(lobby->Get_Friend_Scroll().list.Speed(), 0.f);
  const float rest = lobby->Get_Friend_Scroll().list.Offset();
  EXPECT_LT(rest, after_drag);
  EXPECT_GE(rest, -480.f);
  director().step(0.1f);
  EXPECT_EQ(lobby->Get_Friend_Scroll().list.Offset(), rest);
  ASSERT_TRUE(Sync());
  // The drag began and ended on the strip, where the cards lie, so this is the check that the
  // lobby tells a movement from a tap before it asks for a profile.
  EXPECT_EQ(Count_Sent(PT_CS_PROFILE), 0);  // a drag is no tap
}

TEST_F(Lobby_Test, PauseBeforeReleaseDoesNotFling) {
  Enter();
  Open_Friends(Friends(6));
  engine::Director& d = director();
  // Driven by hand because Drag() releases right after its last move. Here the finger goes from
  // 400 to 250 in five moves of 30 and then rests through two frames that carry time, and the
  // release comes at the same 250, so there is no movement left to fling with.
  d.injectTouch(engine::TouchPhase::Began, 1, {400, 150});
  d.step(0.f);
  for (int i = 1; i <= 5; ++i) {
    d.injectTouch(engine::TouchPhase::Moved, 1, {400.f - 30.f * i, 150});
    d.step(0.f);
  }
  d.step(0.1f);  // held still for 0.1 s
  d.step(0.05f);
  d.injectTouch(engine::TouchPhase::Ended, 1, {250, 150});
  d.step(0.f);
  EXPECT_EQ(lobby->Get_Friend_Scroll().list.Speed(), 0.f);
}

TEST_F(Lobby_Test, NarrowStripDoesNotScroll) {
  Enter();
  Open_Friends(Friends(2));
  // Two cards are 320 wide, less than the 480 of the window. The offset range is then just 0, and
  // a drag of 300 must leave the strip exactly where it is.
  Drag(400, 100, 150, 10);
  EXPECT_EQ(lobby->Get_Friend_Scroll().list.Offset(), 0.f);
}

// ---- friend search ----

struct Find_Case {
  const char* name;
  std::string typed;
  int text;  // the box shown; 0 = the request is sent
};

class Lobby_Find_Test : public Main_Fixture, public ::testing::WithParamInterface<Find_Case> {};

TEST_P(Lobby_Find_Test, SearchChecksInOrderThenSends) {
  const Find_Case& c = GetParam();
  Enter();
  // With the own nickname in the list as well, both refusals would fit kOwnNick, and the box tells
  // which check ran first. User_Already_Registered would mean that the list was searched before
  // the nickname was compared with the player's own.
  Open_Friends({Wire_Friend{700, "Budi"}, Wire_Friend{701, kOwnNick}});  // a stale own entry
  ASSERT_TRUE(Tap("Callback_Menu_Friend_Find"));
  ASSERT_TRUE(lobby->Get_Popup_Friend_Find()->isVisible());
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Friend_Find_Input"));
  ASSERT_TRUE(lobby->Get_Field_Find()->isAttached());
  Type(c.typed);
  ASSERT_TRUE(Tap("Callback_Friend_Find_OK"));
  EXPECT_FALSE(lobby->Get_Popup_Friend_Find()->isVisible());
  EXPECT_FALSE(lobby->Get_Field_Find()->isAttached());
  // A refused search shows its box and sends nothing, which Sync() makes certain before the count.
  // An accepted one sends the nickname as typed and keeps touches off, as the answer has not come
  // yet.
  if (c.text != 0) {
    EXPECT_TRUE(Box_Shows_Text(c.text)) << lobby->Get_Alarm_Text();
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Count_Sent(PT_CS_FRIEND_FIND), 0);
  } else {
    EXPECT_EQ(Next_Message<Msg_CS_Friend_Find>().m_Nick.view(), c.typed);
    EXPECT_FALSE(lobby->Is_Touch_Enable());
  }
}

INSTANTIATE_TEST_SUITE_P(Checks, Lobby_Find_Test,
                         ::testing::Values(Find_Case{"Empty", "", Text_Id::Id_Not_Found},
                                           // the own nickname is caught before the list is looked at
                                           Find_Case{"OwnNickname", kOwnNick, Text_Id::Other_Friend_List_Full},
                                           Find_Case{"AlreadyAFriend", "Budi", Text_Id::User_Already_Registered},
                                           Find_Case{"NewNickname", "Citra", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, SearchCloseGivesInputBack) {
  Enter();
  Open_Friends({});
  ASSERT_TRUE(Tap("Callback_Menu_Friend_Find"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Friend_Find_Input"));
  ASSERT_TRUE(Tap("Callback_Friend_Find_Close"));
  EXPECT_FALSE(lobby->Get_Popup_Friend_Find()->isVisible());
  EXPECT_FALSE(lobby->Get_Field_Find()->isAttached());
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

// ---- back key ----

TEST_F(Lobby_Test, BackKeyClosesTheModePopupFirst) {
  Enter();
  ASSERT_NE(Next(PT_CS_MAIN_INFO), nullptr);
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Select"));
  ASSERT_TRUE(lobby->Get_Popup_Mode()->isVisible());
  EXPECT_FALSE(lobby->Get_Menu_Top()->isEnabled());
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  // Makes sure that requests from the entering and the opening tap have arrived before they are
  // counted. One that came in later would raise the number and look like a refresh sent through
  // the popup.
  ASSERT_TRUE(Sync());
  // The popup is modal: the layer takes no tab touch and sends no refresh
  // (the header lies under the popup's buttons, so the touch is handed to
  // the layer directly).
  const int refreshes = Count_Sent(PT_CS_MAIN_INFO);
  const engine::Vec2 tab = Main_Fixture::Centre(Node("Tab_Friends"));
  lobby->onTouchesBegan({engine::Touch{1, tab, tab, tab}});
  lobby->onTouchesEnded({engine::Touch{1, tab, tab, tab}});
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_PLAY);
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_MAIN_INFO), refreshes);
  Back();
  EXPECT_FALSE(lobby->Get_Popup_Mode()->isVisible());
  EXPECT_TRUE(lobby->Get_Menu_Top()->isEnabled());
  EXPECT_TRUE(lobby->Get_Menu_Play()->isEnabled());
  EXPECT_NE(Next(PT_CS_MAIN_INFO), nullptr);
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

TEST_F(Lobby_Test, BackKeyClosesTheSearchKeyboardButKeepsThePopup) {
  Enter();
  Open_Friends({});
  ASSERT_TRUE(Tap("Callback_Menu_Friend_Find"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Friend_Find_Input"));
  Back();
  EXPECT_FALSE(lobby->Get_Field_Find()->isAttached());
  // The first press ends the text input alone: the field lets go of the keyboard and the input
  // flag falls, while the popup stays. The two must change together, or the next press would still
  // be taken as one for the keyboard.
  EXPECT_FALSE(lobby->Is_Find_Input());
  EXPECT_TRUE(lobby->Get_Popup_Friend_Find()->isVisible());
  Back();  // input is off behind the popup: no quit box
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

TEST_F(Lobby_Test, BackKeyAsksToQuitOnceAndNotAgainWhileTheBoxShows) {
  g_Info.m_Ad_Flag[AD_FLAG_MEDIUM].store(1);
  g_Info.m_Ad_Setting[1] = 1;
  Enter();
  Back();
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_QUIT, g_TEXT.Get_Text(Text_Id::Quit_Game_Ask)));
  EXPECT_EQ(host.Count("hook(quiz_end_session)"), 1);
  EXPECT_EQ(host.Count("showMediumAd()"), 1);
  // The box looks the same whether it was left alone or opened a second time, so its type and text
  // prove little. The number of showMediumAd() calls, still 1, is what shows that the press did
  // not run the quit question again.
  Back();
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_QUIT, g_TEXT.Get_Text(Text_Id::Quit_Game_Ask)));
  EXPECT_EQ(host.Count("showMediumAd()"), 1);
}

TEST_F(Lobby_Test, BackKeyDoesNothingWhileTheProfilePanelShows) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Info"));
  ASSERT_TRUE(lobby->Get_Profile().Isvisible());
  Back();
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

// ---- touch gating ----

TEST_F(Lobby_Test, OwnProfileOpensInModeThreeAndForcesLobbyInputOff) {
  g_PLAYER_INFO.m_Grade[1] = 9;  // the wins word of the own record
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Info"));
  Scene_Profile& panel = lobby->Get_Profile();
  ASSERT_TRUE(panel.Isvisible());
  EXPECT_EQ(panel.Get_Mode(), Scene_Profile::MODE_OWN);
  // The own profile can be checked right after the tap because it is filled from g_PLAYER_INFO;
  // the test waits for no message. The 9 put into the record before Enter() shows up in the wins
  // label.
  EXPECT_EQ(panel.Get_Player_Index(), kOwnIndex);
  EXPECT_EQ(panel.Get_Wins_Label()->string(), "9 X menang");
  lobby->Touch_Able(true);  // asked for, refused while the panel shows
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  EXPECT_FALSE(lobby->Get_Menu_Top()->isEnabled());
  EXPECT_FALSE(lobby->Get_Menu_Play()->isEnabled());
  // The panel's buttons have to be left out when the lobby's menus are switched off. If this one
  // were off as well, the panel could not be closed by touch and the lobby would stay locked
  // behind it.
  EXPECT_TRUE(panel.Get_Button(Scene_Profile::BTN_CLOSE)->isEnabled());
  // Tabs are not switched behind the panel.
  Touch_At(Main_Fixture::Centre(Node("Tab_Friends")));
  EXPECT_EQ(lobby->Get_Tab(), Scene_Main::TAB_PLAY);
  ASSERT_TRUE(Tap("Callback_Close"));
  EXPECT_FALSE(panel.Isvisible());
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_TRUE(lobby->Get_Menu_Top()->isEnabled());
}

TEST_F(Lobby_Test, ProfileClosingReadiesTheStatusFieldAgain) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Info"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Close"));
  // Closing the panel only raises a flag; the lobby handles it in its own update. This frame gives
  // it the chance to do so before the results are looked at.
  director().step(0.f);
  // The panel raised the flag; the lobby's frame took it down again.
  EXPECT_TRUE(host.Called("hideBannerAd()"));
  EXPECT_EQ(g_PLAYER_INFO.m_Quit_Ad_Shown, 0);
  ASSERT_NE(lobby->Get_Field_Today(), nullptr);
  EXPECT_FALSE(lobby->Get_Field_Today()->isAttached());
}

// ---- heart timer ----

TEST_F(Lobby_Test, HeartTimerShowsMinutesAndSecondsBelowTheMaximum) {
  g_PLAYER_INFO.s_Heart = 3;
  // The fraction is dropped, not rounded: 125 whole seconds are 2 minutes and 5 seconds, "02:05".
  // The frames up to the check carry no time, so the value does not count down in between.
  g_PLAYER_INFO.m_Heart_Time = 125.7f;
  Enter();
  director().step(0.f);
  EXPECT_TRUE(lobby->Get_Label_Heart_Timer()->isVisible());
  EXPECT_EQ(lobby->Get_Label_Heart_Timer()->string(), "02:05");
  EXPECT_EQ(Label("m_pLabel_Heart"), "3");
  // 5 equals the m_Max_Heart set by the fixture, and at the maximum there is nothing to wait for,
  // so the timer hides. The lobby reads the record again in each of these frames; no message or
  // call tells it about the change.
  g_PLAYER_INFO.s_Heart = 5;
  director().step(0.f);
  EXPECT_FALSE(lobby->Get_Label_Heart_Timer()->isVisible());
  EXPECT_EQ(Label("m_pLabel_Heart"), "5");
  EXPECT_EQ(g_PLAYER_INFO.m_Lobby_Ticked, 1);
}

// ---- buttons that leave the lobby ----

struct Leave_Case {
  const char* name;
  const char* button;
  Scene_Kind kind;
  int shop_tab;  // -1: not the shop
};

class Lobby_Leave_Test : public Main_Fixture, public ::testing::WithParamInterface<Leave_Case> {};

// No maker is registered for these screens, so the request is recorded but yields no scene. The
// lobby then stays on show and has to undo the lock it put on for the change, or the player would
// sit before dead buttons.
TEST_P(Lobby_Leave_Test, ButtonAsksForItsScreenAndStaysUsableWhenThereIsNone) {
  const Leave_Case& c = GetParam();
  Enter();
  ASSERT_TRUE(Tap(c.button));
  EXPECT_EQ(g_Last_Requested_Scene(), c.kind);
  if (c.shop_tab >= 0) {
    EXPECT_EQ(g_Shop_Tab_Index, c.shop_tab);
  }
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_TRUE(lobby->Get_Menu_Top()->isEnabled());
  EXPECT_FALSE(director().hasPendingScene());
}

// The three counters lead to their own shop tabs, 0, 1 and 2, and the plain shop button to 0. Post
// and Setting carry -1, which skips the check of the tab.
INSTANTIATE_TEST_SUITE_P(Buttons, Lobby_Leave_Test,
                         ::testing::Values(Leave_Case{"Jewel", "Callback_Menu_Jewel", Scene_Kind::Shop, 0},
                                           Leave_Case{"Money", "Callback_Menu_Money", Scene_Kind::Shop, 1},
                                           Leave_Case{"Heart", "Callback_Menu_Heart", Scene_Kind::Shop, 2},
                                           Leave_Case{"Shop", "Callback_Menu_Shop", Scene_Kind::Shop, 0},
                                           Leave_Case{"Post", "Callback_Menu_Post", Scene_Kind::Post, -1},
                                           Leave_Case{"Setting", "Callback_Menu_Setting", Scene_Kind::Setting, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, PostButtonClearsTheAppBadgeFirst) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_Post"));
  EXPECT_TRUE(host.Called("badgetDefault()"));
}

TEST_F(Lobby_Test, InviteAndRankOpenHostPagesWithTheOwnIndex) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_W_Invite"));
  ASSERT_TRUE(Tap("Callback_Menu_W_Rank"));
  EXPECT_TRUE(host.Called("openQuizIntroduce(500)"));
  EXPECT_TRUE(host.Called("openQuizRank(500)"));
}

TEST_F(Lobby_Test, OXWithoutHeartsAsksToShop) {
  g_PLAYER_INFO.s_Heart = 0;
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_OX"));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop)));
  // The hearts are checked before the effect starts, so the player is asked at once and does not
  // watch the animation first.
  EXPECT_FALSE(lobby->Get_Fly_Effect()->isVisible());
}

TEST_F(Lobby_Test, OXFlyInEffectEndsInTheRoomList) {
  // With a maker registered the request produces a real pending scene, which the loop below waits
  // for. It stops as soon as the scene is pending, because a further step would put it in place
  // and destroy the lobby that the raw pointer refers to.
  g_Register_Scene(Scene_Kind::Room_List, [] { return Stand_In_Scene(8); });
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_OX"));
  EXPECT_TRUE(lobby->Get_Fly_Effect()->isVisible());
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  EXPECT_NE(g_Last_Requested_Scene(), Scene_Kind::Room_List);
  for (int i = 0; i < 20 && !director().hasPendingScene(); ++i) director().step(0.1f);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Room_List);
  lobby = nullptr;
}

TEST_F(Lobby_Test, OXWithoutARoomListGivesInputBack) {
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_OX"));
  // Two seconds of frames take the effect to its end, where the room list is asked for. With no
  // maker there is nothing to change to, so the effect must be hidden and touches turned on again
  // by the lobby itself.
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Room_List);
  EXPECT_FALSE(lobby->Get_Fly_Effect()->isVisible());
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

struct Mode_Case {
  const char* name;
  const char* button;
  int mode;
};

// Mode 0 is single and 1 is team. Each case taps its button in the popup, lets the fly-in effect
// run and reads the same number both from the message and from the lobby.
class Lobby_Mode_Test : public Main_Fixture, public ::testing::WithParamInterface<Mode_Case> {};

TEST_P(Lobby_Mode_Test, ModeChoiceFliesInThenSendsQuizEnter) {
  const Mode_Case& c = GetParam();
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Select"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap(c.button));
  EXPECT_FALSE(lobby->Get_Popup_Mode()->isVisible());
  EXPECT_TRUE(host.Called("hook(couple_start)"));
  EXPECT_EQ(Count_Sent(PT_CS_QUIZ_ENTER), 0);  // not before the effect ends
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  EXPECT_EQ(Next_Message<Msg_CS_Quiz_Enter>().m_Mode, c.mode);
  EXPECT_EQ(lobby->Get_Quiz_Mode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, Lobby_Mode_Test,
                         ::testing::Values(Mode_Case{"Single", "Callback_Menu_MultipleChoice_Single", 0},
                                           Mode_Case{"Team", "Callback_Menu_MultipleChoice_Team", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, ModeChoiceWithoutHeartsGivesMenusBackAndAsksToShop) {
  g_PLAYER_INFO.s_Heart = 0;
  Enter();
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Select"));
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Menu_MultipleChoice_Team"));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop)));
  // Runs as many frames as the case with hearts needs to send its message, so a request that was
  // merely delayed by the effect would have had its time.
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  EXPECT_EQ(Count_Sent(PT_CS_QUIZ_ENTER), 0);
}

// ---- layout ----

TEST_F(Lobby_Test, TheThreeCountersShareOneBaselineAndOneFontSize) {
  g_PLAYER_INFO.s_Heart = 3;
  // 599 seconds are 09:59. The three frames below carry 0.3 seconds and may move the last digit,
  // which is why just the start "09:5" is compared.
  g_PLAYER_INFO.m_Heart_Time = 599.f;
  Enter();
  for (int i = 0; i < 3; ++i) director().step(0.1f);
  auto* heart = dynamic_cast<engine::LabelTTF*>(Node("m_pLabel_Heart"));
  auto* timer = dynamic_cast<engine::LabelTTF*>(Node("m_pLabel_Heart_Timer"));
  ASSERT_NE(heart, nullptr);
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->isVisible());
  EXPECT_EQ(timer->string().rfind("09:5", 0), 0u) << timer->string();  // the widest minutes a refill shows
  const engine::Rect heart_box = heart->worldBoundingBox();
  for (const char* name : {"m_pLabel_Jewel", "m_pLabel_Money"}) {
    SCOPED_TRACE(name);
    auto* other = dynamic_cast<engine::LabelTTF*>(Node(name));
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(heart->fontSize(), other->fontSize());
    const engine::Rect box = other->worldBoundingBox();
    // The boxes are in window coordinates, so labels on different plates can be compared directly.
    // Equal font size, equal height and equal lower edge together put the digits on the same line.
    EXPECT_FLOAT_EQ(heart_box.origin.y, box.origin.y) << "baseline";
    EXPECT_FLOAT_EQ(heart_box.size.height, box.size.height);
  }
  // The timer beside the count on the same plate, never over it.
  const engine::Rect timer_box = timer->worldBoundingBox();
  EXPECT_LE(timer_box.origin.x + timer_box.size.width, heart_box.origin.x);
  const engine::Rect plate = Node("Callback_Menu_Heart")->worldBoundingBox();
  EXPECT_GE(timer_box.origin.y, plate.origin.y);
  EXPECT_LE(timer_box.origin.y + timer_box.size.height, plate.origin.y + plate.size.height);
  EXPECT_GE(timer_box.origin.x, plate.origin.x);
}

TEST_F(Lobby_Test, TheSearchButtonDoesNotShowBesideItsOpenPopup) {
  Enter();
  Open_Friends({Wire_Friend{700, "Budi"}});
  engine::Node* button = Node("Callback_Menu_Friend_Find");
  ASSERT_NE(button, nullptr);
  // Both ways out of the popup must bring the button back. The OK comes with an empty field and so
  // raises a box as well, which the end of the round presses away; the close button raises none,
  // hence the test for the box there.
  for (const char* close : {"Callback_Friend_Find_Close", "Callback_Friend_Find_OK"}) {
    SCOPED_TRACE(close);
    ASSERT_TRUE(button->isVisible());
    ASSERT_TRUE(Tap("Callback_Menu_Friend_Find"));
    for (int i = 0; i < 5; ++i) director().step(0.05f);
    ASSERT_TRUE(lobby->Get_Popup_Friend_Find()->isVisible());
    // Hidden, or else entirely under the popup.
    if (button->isVisible()) {
      const engine::Rect popup = lobby->Get_Popup_Friend_Find()->worldBoundingBox();
      const engine::Rect box = button->worldBoundingBox();
      EXPECT_GE(box.origin.x, popup.origin.x);
      EXPECT_LE(box.origin.x + box.size.width, popup.origin.x + popup.size.width);
      EXPECT_GE(box.origin.y, popup.origin.y);
      EXPECT_LE(box.origin.y + box.size.height, popup.origin.y + popup.size.height);
    }
    ASSERT_TRUE(Tap(close));
    for (int i = 0; i < 5; ++i) director().step(0.05f);
    EXPECT_FALSE(lobby->Get_Popup_Friend_Find()->isVisible());
    EXPECT_TRUE(button->isVisible()) << "back once the popup closed";
    for (int i = 0; i < 5; ++i) director().step(0.1f);  // any box the empty search showed
    if (lobby->Is_Alarm_Box()) {
      ASSERT_TRUE(Tap("Callback_Alarm_Box_Ok"));
      for (int i = 0; i < 10; ++i) director().step(0.06f);
    }
  }
}

// Texts stay in the plates and cards they sit on, at their own size.
TEST_F(Lobby_Test, HeartTimerInkStaysInsideItsPlate) {
  g_PLAYER_INFO.s_Heart = 3;
  g_PLAYER_INFO.m_Heart_Time = 599.f;
  Enter();
  for (int i = 0; i < 3; ++i) director().step(0.1f);
  auto* timer = lobby->Get_Label_Heart_Timer();
  ASSERT_EQ(timer->string().rfind("09:5", 0), 0u) << timer->string();
  // The label's box may be wider or higher than what is drawn in it. The ink is measured as drawn,
  // which is what the eye would see crossing the rim of the plate.
  const Ink_Bounds ink = g_Ink_Bounds(director(), *timer);
  ASSERT_TRUE(ink.any);
  EXPECT_TRUE(ink.Inside(Node("Callback_Menu_Heart")->worldBoundingBox(), 0.f));
  EXPECT_TRUE(ink.Inside(timer->worldBoundingBox()));
}

TEST_F(Lobby_Test, InfoLineKeepsItsFontSizeAndStaysOnItsPlate) {
  g_PLAYER_INFO.m_Buy_Level[0] = 1;  // "+0"
  Enter();
  engine::LabelTTF* line = lobby->Get_Tab_Info().Get_Label();
  ASSERT_NE(line, nullptr);
  // "kategori" and "+0" at the line's own size: drawn alone at 16 points
  // on the same scale, no taller than the line's ink.
  auto* reference = lobby->add(engine::LabelTTF::create("kategori +0", "Arial", 16), 30);
  reference->setPosition(240, 600);
  reference->setColor(engine::Color3B{0, 0, 0});
  director().step(0.f);
  const Ink_Bounds alone = g_Ink_Bounds(director(), *reference);
  // Hidden as soon as it has been measured; the lobby owns the label and would go on drawing it
  // into the later frames, where it could be mixed up with what is measured there.
  reference->setVisible(false);
  ASSERT_TRUE(alone.any);
  // The lobby starts on the play tab, so this order makes each tap a real change and ends with the
  // return to the first line. Equal scales on both axes rule out a text squeezed to fit, and
  // isCut() rules out one shortened to fit.
  for (const char* tab : {"Tab_Fashion", "Tab_Pet", "Tab_Friends", "Tab_Play"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(Tap(tab));
    director().step(0.1f);
    EXPECT_FLOAT_EQ(line->fontSize(), 16.f);
    EXPECT_FLOAT_EQ(line->scaleX(), line->scaleY());
    EXPECT_FALSE(line->isCut()) << line->string();
    const Ink_Bounds ink = g_Ink_Bounds(director(), *line);
    ASSERT_TRUE(ink.any);
    EXPECT_GE(ink.Height(), alone.Height() - 1.f);
    EXPECT_TRUE(ink.Inside(Node("m_pTab_Info_Plate")->worldBoundingBox(), 0.f));
  }
}

TEST_F(Lobby_Test, ALongNicknameOnAFriendCardIsCutOnOneLine) {
  Enter();
  std::vector<Wire_Friend> friends = Friends(2);
  friends[0].nick = "NamaPanggilanYangSangatPanjangSekali";
  Open_Friends(friends);
  for (int i = 0; i < 5; ++i) director().step(0.1f);
  ASSERT_EQ(lobby->Get_Friend_Card_Count(), 2);
  const Scene_Main::Friend_Card& card = lobby->Get_Friend_Card(0);
  // The label keeps the full nickname and shortens just what it draws, so code reading string()
  // gets the real name. The neighbour with its short name shows that cutting depends on the width
  // and is not done to all cards.
  EXPECT_EQ(card.label_nick->string(), friends[0].nick);
  EXPECT_EQ(card.label_nick->lineCount(), 1);
  EXPECT_TRUE(card.label_nick->isCut());
  EXPECT_FALSE(lobby->Get_Friend_Card(1).label_nick->isCut());
  const Ink_Bounds ink = g_Ink_Bounds(director(), *card.label_nick);
  ASSERT_TRUE(ink.any);
  EXPECT_TRUE(ink.Inside(card.card->worldBoundingBox(), 0.f));
}

TEST_F(Lobby_Test, ProfileStatusAndNicknameStayClearOfTheirPlates) {
  Enter();
  Msg_SC_Profile m;
  m.m_Player_Index = 701;
  m.m_Nick = "NamaPanggilanYangSangatPanjangSekaliLagi";
  m.m_Age = 20;
  const std::string long_status = "Status yang sangat panjang sekali sampai tidak muat di gelembungnya";
  m.m_Status = long_status;
  for (uint8_t& level : m.m_Levels) level = 1;
  // The lobby opens the panel when a profile arrives, even though no card was tapped here, so the
  // test can choose the texts freely and make both too long.
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  for (int i = 0; i < 10; ++i) director().step(0.1f);
  engine::LabelTTF* status = lobby->Get_Profile().Get_Status_Label();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->string(), long_status);
  EXPECT_EQ(status->lineCount(), 1);
  EXPECT_TRUE(status->isCut());
  EXPECT_FLOAT_EQ(status->fontSize(), 20.f);
  // Clear of the bubble's rims on both sides (its body is 216 of its 250 points).
  const engine::Rect bubble = status->parent()->worldBoundingBox();
  // The limits are given in the bubble's own 250 points, and the factor turns them into window
  // units. At a drawn width of 125, for example, it is 0.5, and the left limit of 30 becomes 15
  // from the edge.
  const float sx = bubble.size.width / 250.f;
  const Ink_Bounds ink = g_Ink_Bounds(director(), *status);
  ASSERT_TRUE(ink.any);
  EXPECT_GE(ink.left, bubble.origin.x + 30.f * sx);
  EXPECT_LE(ink.right, bubble.origin.x + 232.f * sx);
  // The nickname keeps to one line of the info plate.
  engine::LabelTTF* nick = lobby->Get_Profile().Get_Nick_Label();
  EXPECT_EQ(nick->lineCount(), 1);
  EXPECT_TRUE(nick->isCut());
  EXPECT_FLOAT_EQ(nick->fontSize(), 16.f);
  EXPECT_LE(nick->contentSize().width, 210.f);
}

// ---- screenshots ----

TEST_F(Lobby_Test, ScreenshotsOfThePlayAndFriendsTabs) {
  g_PLAYER_INFO.s_Heart = 3;
  g_PLAYER_INFO.m_Heart_Time = 200.f;
  std::snprintf(g_PLAYER_INFO.m_Status, sizeof g_PLAYER_INFO.m_Status, "Ayo main kuis!");
  g_EVENT_INFO.m_Jewel_Bonus = 20;
  Enter();
  Msg_SC_Main_Info info;
  info.m_Unread = 2;
  const int counts[4] = {1, 4, 1, 3};
  for (int i = 0; i < 4; ++i) info.m_Lobby_Count[i] = counts[i];
  // The fixture's own reply to PT_CS_MAIN_INFO is a default message, so the unread number and the
  // four room counts in the picture have to come from this one.
  ASSERT_TRUE(Deliver(g_Frame_Of(info)));
  for (int i = 0; i < 10; ++i) director().step(0.1f);
  // The check is that the picture could be taken; its contents are not compared with a stored one.
  // The ten frames before it give animations one second to settle, so that the picture shows the
  // screen at rest.
  EXPECT_TRUE(director().screenshot("lobby_play.png"));
  std::vector<Wire_Friend> friends = Friends(4);
  friends[1].gender = 1;
  friends[2].online = 0;
  Open_Friends(friends);
  for (int i = 0; i < 10; ++i) director().step(0.1f);
  EXPECT_TRUE(director().screenshot("lobby_friends.png"));
  ASSERT_TRUE(Tap("Tab_Fashion"));
  director().step(0.1f);
  EXPECT_TRUE(director().screenshot("lobby_fashion.png"));
  // Sent without a request, as in the profile layout test. Index and nickname match the second
  // friend of the list above, so the panel belongs to one of the cards shown earlier.
  ASSERT_TRUE(Deliver(Profile(701, "Teman1")));
  for (int i = 0; i < 10; ++i) director().step(0.1f);
  EXPECT_TRUE(director().screenshot("lobby_profile.png"));
}

}  // namespace
