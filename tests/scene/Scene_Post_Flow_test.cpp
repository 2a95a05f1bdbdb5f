// The post box's exchanges with the server: collecting and rejecting
// (PT_CS_POST_READ and its answer), accepting a friend request, the sender's
// profile over the box, writing back, the answers to what the profile panel
// sends, and leaving for the lobby.
#include <cstring>
#include <string>
#include <vector>

#include "Ink_Contrast.h"
#include "Scene_Post_Test_Env.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"

using namespace post_test;

namespace {

// How long the peer listens before a test accepts that nothing was sent. Each such check costs
// this whole time, and a message arriving later would go unnoticed.
constexpr auto kQuiet = std::chrono::milliseconds(200);

// The answer to a heart gift: its cool-down.
PN_Packet Gift_Sent(float cool_down) {
  // m_Result keeps its default, which the box takes as success; the refusal test further down has
  // to set it to 1.
  Msg_SC_Post_Write m;
  m.m_Kind = WIRE_POST_KIND_HEART_GIFT;
  m.m_Gift_Seconds = cool_down;
  return g_Frame_Of(m);
}

// Adds the server's side of an exchange to the shared fixture: frames to deliver as answers, and
// checks on what reached the peer. A typical test opens a post, presses a button through its
// callback, checks the message sent, then delivers the answer and checks g_PLAYER_INFO, the alarm
// box and the requested scene.
class Post_Flow_Test : public Post_Fixture {
 protected:
  // The three numbers are new balances, not gains: with 15 for jewels the test expects m_Jewel to
  // be exactly 15 afterwards, whatever the post's own amount was.
  PN_Packet Read_Answer(int id, int jewels, int money, int hearts) {
    Msg_SC_Post_Read m;
    m.m_Post_Id = id;
    m.m_Jewels = jewels;
    m.m_Money = money;
    m.m_Hearts = hearts;
    return g_Frame_Of(m);
  }

  // Expects a PT_CS_POST_READ of `id`.
  void Expect_Read(int id) { EXPECT_EQ(Expect_Message<Msg_CS_Post_Read>().m_Post_Id, id); }

  // `count` must be taken before the action under test and after earlier messages have reached the
  // peer, or a late one would be counted as new.
  bool Nothing_Sent_After(std::size_t count) { return !peer.waitReceived(count + 1, kQuiet); }

  // Runs the popup's animation after the press, so callers see the state once the box has gone.
  void Press_Alarm_Ok() {
    post->Callback_Alarm_Box_Ok();
    Finish_Popup();
  }
};

// ---- collect and reject ----

struct Read_Case {
  const char* name;
  unsigned char kind;
  bool reject;  // else collect
};

// One body serves both buttons, because collecting and rejecting send the same message with
// nothing but the post's id.
class Post_Read_Test : public Post_Flow_Test, public ::testing::WithParamInterface<Read_Case> {};

TEST_P(Post_Read_Test, ReadingSendsTheIdThenStoresTheAnswerAndRebuildsTheBox) {
  const Read_Case& c = GetParam();
  Post_Spec s;
  s.id = 55;
  s.kind = c.kind;
  s.attach = 1;
  s.amount = 5;
  // A second row makes sure that the id sent is that of the opened post and not simply of the only
  // one in the list.
  Post_Spec other;
  other.id = 56;
  ASSERT_TRUE(List({s, other}));
  ASSERT_TRUE(Open(55));
  if (c.reject) post->Callback_Post_Reject();
  else post->Callback_Post_DELETE();
  Finish_Popup();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_FALSE(post->Is_Touch_Enable());  // waiting for the answer
  Expect_Read(55);

  // Forgets earlier scene requests, so the one checked below can only come from this answer.
  g_Clear_Last_Requested_Scene();
  ASSERT_TRUE(Deliver(Read_Answer(55, 15, 2000, 7)));
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 15);
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 2000);
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 7);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Post);
  // the new box replaces this one and asks for the list again
  ASSERT_TRUE(Step_Until([&] { return Running_Post() != nullptr && Running_Post() != post; }));
  // The request comes from the new box. `post` still names the replaced one, so nothing more is
  // read through it here.
  EXPECT_NE(peer.expect(PT_CS_POST_LIST), nullptr);
}

// Each button is pressed on a kind whose detail offers it: collect on a message of kind 4, reject
// on a friend request of kind 3.
INSTANTIATE_TEST_SUITE_P(Buttons, Post_Read_Test,
                         ::testing::Values(Read_Case{"Collect", 4, false}, Read_Case{"Reject", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Post_Flow_Test, ReadAnswerMarksTheCollectedPostWhenNoNewBoxCanBeMade) {
  // Takes away the maker of the post scene, so the rebuild that normally follows a read can't
  // happen and the box has to refresh itself.
  g_Register_Scene(Scene_Kind::Post, nullptr);
  Post_Spec s;
  s.id = 55;
  ASSERT_TRUE(List({s}));
  ASSERT_TRUE(Deliver(Read_Answer(55, 1, 2, 3)));
  // this box asks for the list itself instead, and clears the old rows
  EXPECT_TRUE(post->Get_Posts().empty());
  EXPECT_NE(peer.expect(PT_CS_POST_LIST), nullptr);
  // Input stays off until the new list is in; the list with post 57 below then switches it on in
  // the same box.
  EXPECT_FALSE(post->Is_Touch_Enable());
  s.id = 57;
  ASSERT_TRUE(List({s}));
  EXPECT_TRUE(post->Is_Touch_Enable());
}

// ---- accept ----

TEST_F(Post_Flow_Test, AcceptSendsTheSenderAsTheProfileGaveIt) {
  Post_Spec s;
  s.id = 61;
  s.kind = 3;
  s.sender = 733;
  s.nick = "Andi";
  ASSERT_TRUE(List({s}));
  Profile_Spec p;
  p.index = 733;
  p.nick = "Andi";
  p.gender = 1;
  p.iq = 42;
  // The values are in no order and the zero stands before the end, so a sorted copy, or one that
  // stops at a zero byte as a string copy does, would fail the comparison below.
  const unsigned char items[7] = {3, 1, 4, 1, 5, 0, 2};
  std::memcpy(p.items, items, sizeof items);
  ASSERT_TRUE(Open(61, p));
  post->Callback_Post_Accept();
  Finish_Popup();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  // Unlike the OK button, accepting leaves input off when the popup has closed, since the server's
  // answer is still to come.
  EXPECT_FALSE(post->Is_Touch_Enable());
  const Msg_CS_Friend_Invate_Answer got = Expect_Message<Msg_CS_Friend_Invate_Answer>();
  EXPECT_EQ(got.m_Answer, 1);
  EXPECT_EQ(got.m_Sender, 733);
  EXPECT_EQ(got.m_Nick.view(), "Andi");
  EXPECT_EQ(got.m_Gender, 1);
  // The profile's iq travels as m_Level: 42 goes in above and must come out here.
  EXPECT_EQ(got.m_Level, 42);
  EXPECT_EQ(std::memcmp(got.m_Wear, items, 7), 0);
}

TEST_F(Post_Flow_Test, AcceptWithAHundredFriendsSendsNothing) {
  // Fills the player's own list to FRIEND_MAX with different indexes from 1000 up. The box can
  // then see for itself that there is no room and must stop before sending.
  for (int i = 0; i < FRIEND_MAX; ++i) {
    Friend_Info f;
    f.m_Player_Index = 1000 + i;
    ASSERT_TRUE(g_PLAYER_INFO.m_Friend_List.Add(f));
  }
  Post_Spec s;
  s.id = 61;
  s.kind = 3;
  ASSERT_TRUE(List({s}));
  ASSERT_TRUE(Open(61));
  const std::size_t before = peer.receivedCount();
  post->Callback_Post_Accept();
  Finish_Popup();
  EXPECT_TRUE(post->Is_Alarm_Box());
  EXPECT_EQ(post->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(Alarm_Text(), "Friend list sudah penuh");
  EXPECT_TRUE(Nothing_Sent_After(before));
  EXPECT_EQ(post->Get_Posts()[0].m_Id, 61);  // the request stays
}

// One result code of the server's answer to an accepted request, with the text the player reads
// and the number of times the friend_end hook fires.
struct Answer_Case {
  const char* name;
  unsigned char r;
  const char* text;
  int friend_end;
};

class Post_Answer_Test : public Post_Flow_Test, public ::testing::WithParamInterface<Answer_Case> {};

// The order matters here: the friend answer sends the read of the post and puts up the result, and
// the read's answer, arriving while that box is open, is held until OK.
TEST_P(Post_Answer_Test, FriendAnswerReadsThePostFirstAndTellsTheResult) {
  const Answer_Case& c = GetParam();
  Post_Spec s;
  s.id = 61;
  s.kind = 3;
  s.nick = "Andi";
  ASSERT_TRUE(List({s}));
  ASSERT_TRUE(Open(61));
  post->Callback_Post_Accept();
  Finish_Popup();
  ASSERT_NE(peer.expect(PT_CS_FRIEND_INVATE_ANSWER), nullptr);
  Msg_SC_Friend_Invate_Answer answer;
  answer.m_Result = c.r;
  ASSERT_TRUE(Deliver(g_Frame_Of(answer)));
  // The read goes out for each of the four results, not just for success, so a request that could
  // not be fulfilled is read as well.
  Expect_Read(61);
  EXPECT_EQ(host.Count("hook(friend_end)"), c.friend_end);
  ASSERT_TRUE(post->Is_Alarm_Box());
  EXPECT_EQ(Alarm_Text(), c.text);

  // The read's answer waits for the box: the new box comes after OK.
  g_Clear_Last_Requested_Scene();
  ASSERT_TRUE(Deliver(Read_Answer(61, 0, 0, 0)));
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  EXPECT_TRUE(post->Is_Alarm_Box());
  // OK releases the held rebuild. Had it run at once, the new scene would have replaced this one
  // and taken the result text away before the player could read it.
  Press_Alarm_Ok();
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Post);
}

// Only result 0 fires the friend_end hook and names the new friend; 1, 2 and 3 explain why nothing
// was added.
INSTANTIATE_TEST_SUITE_P(
    Results, Post_Answer_Test,
    ::testing::Values(Answer_Case{"Friends", 0, "Sudah jadi teman dengan\n[Andi]\nSilakan cek di Friend list", 1},
                      Answer_Case{"OwnListFull", 1, "Friend list sudah penuh", 0},
                      Answer_Case{"OtherListFull", 2,
                                  "Tidak bisa terima teman baru\nFriend list teman kamu sudah penuh", 0},
                      Answer_Case{"AlreadyFriends", 3, "Teman sudah ada di friend list", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the sender's profile ----

TEST_F(Post_Flow_Test, ProfileOpensThePanelInPostModeAndTakesTheTouches) {
  Post_Spec s;
  s.id = 70;
  s.kind = 4;
  s.sender = 744;
  ASSERT_TRUE(List({s}));
  Profile_Spec p;
  p.index = 744;
  p.nick = "Rina";
  p.status = "Suka kuis";
  ASSERT_TRUE(Open(70, p));
  post->Callback_Post_Profile();
  Finish_Popup();
  Scene_Profile& panel = post->Get_Profile();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_TRUE(panel.Isvisible());
  EXPECT_EQ(panel.Get_Mode(), Scene_Profile::MODE_POST);
  EXPECT_EQ(panel.Get_Player_Index(), 744);
  EXPECT_EQ(panel.Get_Status_Label()->string(), "Suka kuis");
  // s_Post is 1 while the panel is open and goes back to 0 when it is closed by Callback_Close.
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 1);
  EXPECT_FALSE(post->Is_Touch_Enable());
  EXPECT_FALSE(post->Get_Posts()[0].m_pButton->isEnabled());

  // A touch on the screen now goes to the panel.
  {
    // Captured in a scope of its own, so the panel's log line can't be found by the second capture
    // below, which must show that the panel no longer gets touches.
    Log_Capture log;
    director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{240.f, 400.f});
    director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{240.f, 400.f});
    // A step of zero seconds handles the injected touch without moving any animation on.
    director().step(0.f);
    EXPECT_TRUE(log.Mentions("Scene_Profile Touch_Began 1"));
  }
  // Closing the panel gives the box its input back, and touches stay here.
  panel.Callback_Close();
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 0);
  EXPECT_TRUE(post->Is_Touch_Enable());
  EXPECT_TRUE(post->Get_Posts()[0].m_pButton->isEnabled());
  Log_Capture log;
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{240.f, 400.f});
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{240.f, 400.f});
  director().step(0.f);
  EXPECT_FALSE(log.Mentions("Scene_Profile Touch_Began"));
  // This text is also part of the panel's own log line, so it proves something only together with
  // the check above that the panel logged nothing.
  EXPECT_TRUE(log.Mentions("Touch_Began 1"));
}

// ---- writing back ----

class Post_Reply_Test : public Post_Flow_Test {
 protected:
  // Goes the player's way to the writing popup: list, detail, reply button. The profile carries
  // the same sender as the row, 755, which becomes the recipient. A failed ASSERT in here leaves
  // just this helper, and the calling test runs on.
  void Open_Writing() {
    Post_Spec s;
    s.id = 80;
    s.kind = 4;
    s.sender = 755;
    s.nick = "Dewi";
    ASSERT_TRUE(List({s}));
    Profile_Spec p;
    p.index = 755;
    p.nick = "Dewi";
    p.gender = 0;
    p.feel = 3;
    ASSERT_TRUE(Open(80, p));
    post->Callback_Send_Post();
    Finish_Popup();
    ASSERT_TRUE(post->Get_Writing()->isVisible());
  }

  // Taps the field's plate; the keyboard attaches.
  void Type(const std::string& text) {
    // The plate is found by name and measured where it stands now, so the writing popup must
    // already be fully open.
    const engine::Rect box = post->Get_Writing()->getChildByName("Field_Area_Post")->worldBoundingBox();
    const engine::Vec2 at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    director().injectTouch(engine::TouchPhase::Began, 1, at);
    director().injectTouch(engine::TouchPhase::Ended, 1, at);
    director().step(0.f);
    // Injected text goes to the field that holds the keyboard, so it is typed only after the field
    // is known to be attached.
    ASSERT_TRUE(post->Get_Field()->isAttached());
    director().injectText(text);
    director().step(0.f);
  }
};

TEST_F(Post_Reply_Test, ReplyShowsTheWritingPopupForTheSender) {
  Open_Writing();
  EXPECT_EQ(host.Count("hook(memo_start)"), 1);
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_EQ(post->Get_Write_Name_Label()->string(), "Dewi");
  EXPECT_EQ(post->Get_Field()->string(), "");
  EXPECT_FALSE(post->Is_Touch_Enable());
  EXPECT_FLOAT_EQ(post->Get_Writing()->scaleX(), post->Get_Scale_X());
}

TEST_F(Post_Reply_Test, TypedReplyIsReadableOnItsField) {
  Open_Writing();
  Type("Halo juga");
  // Measured after typing, because an empty field has no typed ink to compare with its background.
  EXPECT_GE(g_Ink_Contrast(director(), *post->Get_Field()), 4.5);
}

TEST_F(Post_Reply_Test, TappingTheFieldAttachesTheKeyboardWithItsLimit) {
  Open_Writing();
  Type("Halo juga");
  EXPECT_EQ(post->Get_Field()->string(), "Halo juga");
  EXPECT_EQ(post->Get_Field()->Get_CHAR_Count_Max(), 30);
  // The length limit may be reported to the host more than once, but the cursor index exactly
  // once. The 30 is the same limit the field itself reports above.
  EXPECT_GE(host.Count("textInputLength(0,30)"), 1);
  EXPECT_EQ(host.Count("textInputIndex(0)"), 1);
}

TEST_F(Post_Reply_Test, GoodTextIsSentToTheReplyTarget) {
  Open_Writing();
  Type("Halo juga");
  post->Callback_Post_Send_Post();
  Finish_Popup();
  EXPECT_FALSE(post->Get_Writing()->isVisible());
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 0);
  // The popup is gone, but input stays off until the server answers the message, as it does after
  // a read.
  EXPECT_FALSE(post->Is_Touch_Enable());
  const Msg_CS_Post_Write got = Expect_Message<Msg_CS_Post_Write>();
  EXPECT_EQ(got.m_Kind, 4);
  // A reply carries words only, so both attachment fields must be zero.
  EXPECT_EQ(got.m_Attach, 0);
  EXPECT_EQ(got.m_Amount, 0);
  EXPECT_EQ(got.m_Recipient, 755);
  EXPECT_EQ(got.m_Text.view(), "Halo juga");
}

TEST_F(Post_Reply_Test, BannedWordSendsNothingAndKeepsTheText) {
  // Loads a table with a header row and a single word. The text typed below has that word after
  // another one, so the check has to find it inside a longer message.
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("WORD\t1\r\n0\tjelek\r\n"));
  Open_Writing();
  Type("kamu jelek");
  const std::size_t before = peer.receivedCount();
  post->Callback_Post_Send_Post();
  Finish_Popup();
  EXPECT_TRUE(post->Is_Alarm_Box());
  EXPECT_EQ(post->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(Alarm_Text(), "Ada kata yang tidak bisa digunakan\n");
  // The refused text stays in the field, so the player can change it instead of typing it all
  // again.
  EXPECT_EQ(post->Get_Field()->string(), "kamu jelek");
  EXPECT_TRUE(Nothing_Sent_After(before));
}

TEST_F(Post_Reply_Test, CancelClosesTheWritingAndGivesInputBack) {
  Open_Writing();
  const std::size_t before = peer.receivedCount();
  post->Callback_Post_Cancle();
  Finish_Popup();
  EXPECT_FALSE(post->Get_Writing()->isVisible());
  // Nothing was sent, so there is no answer to wait for and input comes back with the closing
  // itself.
  EXPECT_TRUE(post->Is_Touch_Enable());
  EXPECT_TRUE(Nothing_Sent_After(before));
}

TEST_F(Post_Reply_Test, FieldStillOpensAfterTheProfilePanelSentAHeart) {
  ASSERT_TRUE(List({Post_Spec{}}));
  ASSERT_TRUE(Open(1));
  post->Callback_Post_Profile();
  Finish_Popup();
  post->Get_Profile().Callback_Send_Heart();  // closes the panel, s_Post stays 1
  const Msg_CS_Post_Write gift = Expect_Message<Msg_CS_Post_Write>();
  EXPECT_EQ(gift.m_Kind, WIRE_POST_KIND_HEART_GIFT);
  ASSERT_TRUE(Deliver(Gift_Sent(600.f)));
  // The gift's result box must be closed first, since the steps below need the post box free for a
  // new list and detail.
  Press_Alarm_Ok();
  // Makes sure the flag really is still set before writing starts. The field must take the
  // keyboard all the same, which Type checks by asserting that it is attached.
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 1);
  Open_Writing();
  Type("masih bisa");
  EXPECT_EQ(post->Get_Field()->string(), "masih bisa");
}

TEST_F(Post_Reply_Test, ScreenshotOfTheWritingPopup) {
  Open_Writing();
  Type("Halo juga, sampai nanti!");
  EXPECT_TRUE(director().screenshot("post_writing.png"));
}

// ---- answers to what was sent from here ----

TEST_F(Post_Flow_Test, MessageDeliveredStoresHeartsAndTimersAndNamesTheRecipient) {
  Post_Spec s;
  s.nick = "Dewi";
  ASSERT_TRUE(List({s}));
  // Opening the detail is what gives the box the name Dewi; it is closed again, and the text below
  // must still use that name.
  ASSERT_TRUE(Open(1));
  post->Callback_Post_OK();
  Finish_Popup();
  Msg_SC_Post_Write m;
  m.m_Kind = WIRE_POST_KIND_MESSAGE;
  m.m_Hearts = 4;
  m.m_Gift_Seconds = 30.f;
  m.m_Heart_Seconds = 120.f;
  // Takes the place of a real send, which would have switched input off while waiting. The answer
  // is then delivered on its own.
  post->CHK_Touch_Able(false);
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 4);
  // The two times differ, 30 and 120, so a swap of the gift's cool-down and the heart timer would
  // show.
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 30.f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 120.f);
  EXPECT_EQ(host.Count("hook(memo_end)"), 1);
  ASSERT_TRUE(post->Is_Alarm_Box());
  EXPECT_EQ(post->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(Alarm_Text(), "Pesan sudah dikirim ke\n[Dewi]");
}

TEST_F(Post_Flow_Test, MessageRefusedOffersHearts) {
  ASSERT_TRUE(List({Post_Spec{}}));
  g_PLAYER_INFO.s_Heart = 0;
  Msg_SC_Post_Write m;
  m.m_Result = 1;
  m.m_Kind = WIRE_POST_KIND_MESSAGE;
  post->CHK_Touch_Able(false);
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  ASSERT_TRUE(post->Is_Alarm_Box());
  // A type of its own, not ALARM_TYPE_CHK, because this box asks whether to go to the shop instead
  // of merely telling a result.
  EXPECT_EQ(post->Get_Alarm_Type(), ALARM_TYPE_NO_HEART);
  EXPECT_EQ(Alarm_Text(), "Heart kurang\nIngin pindah ke Shop?");
  EXPECT_EQ(host.Count("hook(memo_end)"), 0);
}

TEST_F(Post_Flow_Test, HeartGiftStoresTheCoolDownAndNamesTheProfilePlayer) {
  ASSERT_TRUE(List({Post_Spec{}}));
  Profile_Spec sender;
  // The nick is set in the profile and not in the post's row, so the result text must take it from
  // the player whose panel sent the heart.
  sender.nick = "Rina";
  ASSERT_TRUE(Open(1, sender));
  post->Callback_Post_Profile();
  Finish_Popup();
  post->Get_Profile().Callback_Send_Heart();
  const Msg_CS_Post_Write gift = Expect_Message<Msg_CS_Post_Write>();
  EXPECT_EQ(gift.m_Kind, WIRE_POST_KIND_HEART_GIFT);
  ASSERT_TRUE(Deliver(Gift_Sent(600.f)));
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 600.f);
  ASSERT_TRUE(post->Is_Alarm_Box());
  EXPECT_EQ(Alarm_Text(), "Heart sudah dikirim ke\n[Rina]");
}

struct Ask_Case {
  const char* name;
  unsigned char r;
  const char* text;  // nullptr: no box
};

class Post_Ask_Test : public Post_Flow_Test, public ::testing::WithParamInterface<Ask_Case> {};

TEST_P(Post_Ask_Test, FriendAskAnswerStoresMoneyThenTellsTheResult) {
  const Ask_Case& c = GetParam();
  ASSERT_TRUE(List({Post_Spec{}}));
  Profile_Spec sender;
  sender.nick = "Rina";
  ASSERT_TRUE(Open(1, sender));
  // The detail is closed before the answer comes, yet the result below still names Rina, so the
  // sender has to outlive the popup.
  post->Callback_Post_OK();
  Finish_Popup();
  post->CHK_Touch_Able(false);
  Msg_SC_Friend_Invate_Ask m;
  m.m_Result = c.r;
  m.m_Money = 4321;
  ASSERT_TRUE(Deliver(g_Frame_Of(m)));
  // The balance is stored whatever the result, even for a refusal or for the unknown code 9.
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 4321);
  EXPECT_EQ(post->Is_Alarm_Box(), c.text != nullptr);
  if (c.text) {
    EXPECT_EQ(Alarm_Text(), c.text);
  } else {
    // With no box there is no OK to press, so the answer itself must give input back; otherwise
    // the post box would stay dead.
    EXPECT_TRUE(post->Is_Touch_Enable());
  }
}

// Codes 0 to 4 each have a text, and only 0 names the player. Code 9 stands for any result the box
// does not know: the money is stored and no box appears.
INSTANTIATE_TEST_SUITE_P(
    Results, Post_Ask_Test,
    ::testing::Values(Ask_Case{"Asked", 0, "Permintaan teman sudah dikirim ke\n[Rina]"},
                      Ask_Case{"OwnListFull", 1, "Friend list sudah penuh"},
                      Ask_Case{"OtherListFull", 2, "Tidak bisa terima teman baru\nFriend list teman kamu sudah penuh"},
                      Ask_Case{"AlreadyFriends", 3, "Teman sudah ada di friend list"},
                      Ask_Case{"NoGold", 4, "Kamu kekurangan Gold\nTidak bisa kirim permintaan teman"},
                      Ask_Case{"Unknown", 9, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- leaving ----

TEST_F(Post_Flow_Test, CloseReportsTheShopOutAndGoesToTheLobby) {
  ASSERT_TRUE(List({Post_Spec{}}));
  post->Callback_Menu_Quit();
  EXPECT_EQ(host.Count("hideBannerAd()"), 1);
  EXPECT_EQ(Expect_Message<Msg_CS_Shop_Out>().m_Player_Index, post_test::kOwnIndex);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
  // The lobby is requested at once, but the running scene is replaced in the next step.
  director().step(0.f);
  EXPECT_EQ(Running_Post(), nullptr);
}

TEST_F(Post_Flow_Test, CloseButtonIsReachableByName) {
  ASSERT_TRUE(List({Post_Spec{}}));
  // The button carries the name of its callback, as the detail's buttons do, and is looked up
  // directly under the menu.
  engine::Node* quit = post->Get_Menu()->getChildByName("Callback_Menu_Quit");
  ASSERT_NE(quit, nullptr);
  const engine::Rect box = quit->worldBoundingBox();
  const engine::Vec2 at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  director().injectTouch(engine::TouchPhase::Began, 1, at);
  director().injectTouch(engine::TouchPhase::Ended, 1, at);
  for (int i = 0; i < 3; ++i) director().step(0.05f);  // the release animation
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
}

TEST_F(Post_Flow_Test, BackKeyGoesToTheLobbyOnlyWhileInputIsOn) {
  // Taken before any key is pressed, so the check at the end covers both presses of Back.
  const std::size_t before = peer.receivedCount();
  // still waiting for the list: ignored
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  ASSERT_TRUE(List({Post_Spec{}}));
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_EQ(host.Count("hideBannerAd()"), 1);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
  // Back leaves without the shop-out message that Callback_Menu_Quit sends, though both hide the
  // banner and ask for the lobby.
  EXPECT_TRUE(Nothing_Sent_After(before));
}

TEST_F(Post_Flow_Test, LeavingWithoutALobbyKeepsTheBoxUsable) {
  // Without a maker for the lobby the request can't be carried out, so the box keeps running and
  // must have its input on again.
  g_Register_Scene(Scene_Kind::Main, nullptr);
  ASSERT_TRUE(List({Post_Spec{}}));
  post->Callback_Menu_Quit();
  director().step(0.f);
  EXPECT_EQ(Running_Post(), post);
  EXPECT_TRUE(post->Is_Touch_Enable());
}

// ---- answers cut short ----

// An answer that ends before its last field is refused whole: no balance,
// cool-down or sender changes, no box, no rebuild, and input comes back.
struct Post_Cut_Case {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to. The frame is built when
  // the test runs, not when the cases are registered.
  PN_Packet (*whole)();
};

class Post_Cut_Test : public Post_Flow_Test, public ::testing::WithParamInterface<Post_Cut_Case> {};

TEST_P(Post_Cut_Test, AnswerCutShortIsRefusedWholeAndGivesInputBack) {
  const Post_Cut_Case& c = GetParam();
  Post_Spec s;
  s.id = 55;
  ASSERT_TRUE(List({s}));
  // Four known values, all different from what the answers carry, such as 9 jewels, 600 seconds or
  // 4321 money. A handler that stored some fields before noticing the missing end would be caught
  // below.
  g_PLAYER_INFO.m_Jewel = 1;
  g_PLAYER_INFO.m_Money = 2;
  g_PLAYER_INFO.s_Heart = 3;
  g_PLAYER_INFO.m_Heart_Gift_Time = 4.f;
  // Puts the box into the state of waiting for an answer, so that the return of input can be seen.
  post->CHK_Touch_Able(false);
  g_Clear_Last_Requested_Scene();
  const PN_Packet whole = c.whole();
  Log_Capture log;
  // Drops just the last byte: a frame of length n is delivered as n - 1, so only the end of the
  // last field is missing.
  ASSERT_TRUE(Deliver(g_Cut_Frame(whole, static_cast<unsigned short>(whole.Get_Length() - 1))));
  EXPECT_TRUE(log.Mentions(std::string(g_Packet_Type_Name(whole.Get_Type())) + " (" + std::to_string(whole.Get_Type()) +
                           ") refused"));
  EXPECT_TRUE(post->Is_Touch_Enable());
  // Prints the text of the unwanted box if one does appear, which tells which handler put it up.
  EXPECT_FALSE(post->Is_Alarm_Box()) << Alarm_Text();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  // The size is asserted first because the next line reads row 0. One row still being there also
  // shows that the list was neither cleared nor asked for again.
  ASSERT_EQ(post->Get_Posts().size(), 1u);
  EXPECT_EQ(post->Get_Posts()[0].m_Id, 55);
  // No sender was set before, so the index must still be 0; the cut profile carries 712.
  EXPECT_EQ(post->Get_Sender().m_Index, 0);
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 1);
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 2);
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 3);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 4.f);
}

// Covers one answer for each kind of state it could change: balances, the current sender, the
// gift's cool-down, and money with a result box.
INSTANTIATE_TEST_SUITE_P(Answers, Post_Cut_Test,
                         ::testing::Values(Post_Cut_Case{"PostRead",
                                                         [] {
                                                           Msg_SC_Post_Read m;
                                                           m.m_Post_Id = 55;
                                                           m.m_Jewels = 9;
                                                           return g_Frame_Of(m);
                                                         }},
                                           Post_Cut_Case{"Profile",
                                                         [] {
                                                           Profile_Spec sender;
                                                           sender.index = 712;
                                                           return Profile(sender);
                                                         }},
                                           Post_Cut_Case{"HeartGift", [] { return Gift_Sent(600.f); }},
                                           Post_Cut_Case{"FriendAsk",
                                                         [] {
                                                           Msg_SC_Friend_Invate_Ask m;
                                                           m.m_Money = 4321;
                                                           return g_Frame_Of(m);
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
