// The post box's detail popup: opening a post (at once for the game's
// presents, after the sender's profile otherwise), what it shows and which
// buttons it offers by kind and attachment, and input while it shows.
#include <string>
#include <vector>

#include "Scene_Post_Test_Env.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "widgets/Menu_Ex.h"

using namespace post_test;

namespace {

using Btn = Scene_Post::Detail_Button;

// Adds one visibility helper to the shared fixture, and Post_Kind_Test inherits it for the
// table-driven cases. The tests take one path: List delivers the rows, Open or Callback_Post_Read
// brings up the detail, and Finish_Popup lets the popup's animation end before sizes or positions
// are checked.
class Post_Detail_Test : public Post_Fixture {
 protected:
  bool Shown(Btn b) const { return post->Get_Detail_Button(b)->isVisible(); }
};

TEST_F(Post_Detail_Test, OpeningAMessageAsksForTheSendersProfileThenShowsIt) {
  Post_Spec s;
  s.id = 77;
  s.kind = 4;
  s.sender = 712;
  s.nick = "Sari";
  s.text = "Apa kabar?";
  ASSERT_TRUE(List({s}));
  post->Callback_Post_Read(77);
  // Input goes off with the request and the detail stays hidden until the profile arrives, so no
  // other row can be tapped while the sender is still unknown.
  EXPECT_FALSE(post->Is_Touch_Enable());
  const Msg_CS_Profile asked = Expect_Message<Msg_CS_Profile>();
  // The same 4 comes back as p.echo in the profile below and ends up in Get_Sender().m_Echo.
  EXPECT_EQ(asked.m_Echo, 4);
  EXPECT_EQ(asked.m_Player_Index, 712);
  EXPECT_FALSE(post->Get_Detail()->isVisible());

  Profile_Spec p;
  p.echo = 4;
  p.index = 712;
  p.nick = "Sari";
  p.gender = 1;
  p.feel = 2;
  ASSERT_TRUE(Deliver(Profile(p)));
  EXPECT_TRUE(post->Get_Detail()->isVisible());
  EXPECT_EQ(post->Get_Current_Id(), 77);
  EXPECT_EQ(post->Get_Sender().m_Echo, 4);
  EXPECT_EQ(post->Get_Sender().m_Index, 712);
  EXPECT_EQ(post->Get_Reply_Target(), 712);
  EXPECT_EQ(post->Get_Greeting_Label()->string(), "Hai [Aku]");
  EXPECT_EQ(post->Get_Name_Label()->string(), "Sari");
  // The writing popup's name label is filled as soon as the detail opens, before any reply button
  // is pressed.
  EXPECT_EQ(post->Get_Write_Name_Label()->string(), "Sari");
  EXPECT_EQ(post->Get_Text_Label()->string(), "Apa kabar?");
  EXPECT_EQ(post->Get_Avatar().Get_Gender(), 1);
  EXPECT_EQ(post->Get_Avatar().Get_Feel(), 2);
  // it grows in over 0.2 s
  Finish_Popup();
  EXPECT_FLOAT_EQ(post->Get_Detail()->scaleX(), post->Get_Scale_X());
}

TEST_F(Post_Detail_Test, GamePresentOpensAtOnceWithoutAsking) {
  Post_Spec s;
  s.id = 5;
  s.kind = 1;
  s.attach = 2;
  s.amount = 300;
  ASSERT_TRUE(List({s}));
  // Counted after List, so whatever was sent up to then is left out; waiting for before + 1 means
  // waiting for one more message. Here the timeout is the passing result, so the test takes the
  // full 200 ms.
  const std::size_t before = peer.receivedCount();
  post->Callback_Post_Read(5);
  EXPECT_TRUE(post->Get_Detail()->isVisible());
  EXPECT_EQ(host.Count("hook(present_end)"), 1);
  ASSERT_FALSE(peer.waitReceived(before + 1, std::chrono::milliseconds(200)));
}

TEST_F(Post_Detail_Test, OpenButtonOfAnUnknownPostDoesNothing) {
  Log_Capture log;
  ASSERT_TRUE(List({Post_Spec{}}));
  // The lookup must fail before input is switched off. No request goes out for a missing post, so
  // no answer would come to switch input on again.
  post->Callback_Post_Read(999);
  EXPECT_TRUE(post->Is_Touch_Enable());
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_TRUE(log.Mentions("no post 999"));
}

TEST_F(Post_Detail_Test, ProfileForAPostNoLongerCurrentGivesInputBack) {
  Log_Capture log;
  ASSERT_TRUE(List({Post_Spec{}}));
  // a profile nobody asked for in this list
  ASSERT_TRUE(Deliver(Profile(Profile_Spec{})));
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_TRUE(post->Is_Touch_Enable());
  // With no post opened the current id reads -1, which matches no row, so the profile is dropped
  // and the detail stays closed.
  EXPECT_TRUE(log.Mentions("PT_SC_PROFILE: no post -1"));
}

// One post by kind and attachment, with all that its detail must show or hide.
struct Kind_Case {
  const char* name;
  unsigned char kind, attach;
  int amount;
  // profile, reject, accept, OK, reply, collect
  bool buttons[6];
  bool present;             // the present box instead of the avatar
  const char* attach_text;  // nullptr: no attachment line
};

class Post_Kind_Test : public Post_Detail_Test, public ::testing::WithParamInterface<Kind_Case> {};

TEST_P(Post_Kind_Test, DetailOffersTheButtonsOfItsKind) {
  const Kind_Case& c = GetParam();
  Post_Spec s;
  s.id = 31;
  s.kind = c.kind;
  s.attach = c.attach;
  s.amount = c.amount;
  ASSERT_TRUE(List({s}));
  ASSERT_TRUE(Open(31));
  // The loop index serves both as the enum value and as the table column, so the columns of
  // `buttons` must keep the order of Detail_Button, and BTN_COUNT must not grow past 6 without a
  // wider array.
  for (int b = 0; b < Scene_Post::BTN_COUNT; ++b) EXPECT_EQ(Shown(static_cast<Btn>(b)), c.buttons[b]) << "button " << b;
  EXPECT_EQ(post->Get_Present()->isVisible(), c.present);
  // Checked with an ASSERT because the next line goes through this pointer.
  ASSERT_NE(post->Get_Avatar().Get_Root(), nullptr);
  EXPECT_EQ(post->Get_Avatar().Get_Root()->isVisible(), !c.present);
  // The hook fires once when the present box is shown, also for the notice of kind 5, and not at
  // all when the avatar is shown.
  EXPECT_EQ(host.Count("hook(present_end)"), c.present ? 1 : 0);
  EXPECT_EQ(post->Get_Attach_Label()->isVisible(), c.attach_text != nullptr);
  EXPECT_EQ(post->Get_Attach_Icon()->isVisible(), c.attach_text != nullptr);
  // A null text means the line is hidden; it must not reach the string comparison, which needs a
  // real string.
  if (c.attach_text) {
    EXPECT_EQ(post->Get_Attach_Label()->string(), c.attach_text);
  }
}

// Collect does not depend on the attachment alone: kinds 1 and 2 lose the button when attach is 0,
// while kinds 4 and 5 keep it. The line's wording follows attach: 2 with amount 50 gives "50
// Gold", but 3 with amount 1 gives "1 buah".
INSTANTIATE_TEST_SUITE_P(
    Kinds, Post_Kind_Test,
    ::testing::Values(Kind_Case{"GamePresentGems", 1, 1, 5, {false, false, false, true, false, true}, true, "5 Gem"},
                      Kind_Case{"GameNothing", 1, 0, 0, {false, false, false, true, false, false}, true, nullptr},
                      Kind_Case{"PlayerHeart", 2, 3, 1, {true, false, false, true, true, true}, false, "1 buah"},
                      Kind_Case{"PlayerNothing", 2, 0, 0, {true, false, false, true, true, false}, false, nullptr},
                      Kind_Case{"FriendRequest", 3, 0, 0, {true, true, true, true, false, false}, false, nullptr},
                      Kind_Case{"Message", 4, 0, 0, {true, false, false, true, true, true}, false, nullptr},
                      Kind_Case{"MessageWithGold", 4, 2, 50, {true, false, false, true, true, true}, false, "50 Gold"},
                      Kind_Case{"Notice", 5, 0, 0, {false, false, false, true, false, true}, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The message area shows the post's own words; a player's present (a heart
// comes with the text "0") and a friend request bring none, so it names
// what the post is, as its row in the list does.
TEST_F(Post_Detail_Test, MessageAreaSaysWhatAPostWithoutWordsIs) {
  const struct {
    const char* what;
    unsigned char kind, attach;
    int amount;
    const char* text;
    const char* shown;
  } cases[] = {
      {"heart from a player", 2, 3, 1, "0", "Sudah kirim 1 Heart"},
      {"friend request", 3, 0, 0, "", "kirim permintaan teman"},
      {"message", 4, 0, 0, "Apa kabar?", "Apa kabar?"},
      {"present from the game", 1, 1, 5, "Hadiah harian", "Hadiah harian"},
  };
  // Pre-incremented below, so the rounds use ids 41 to 44 and an id left over from an earlier
  // round can't match.
  int id = 40;
  for (const auto& c : cases) {
    // Puts the row's name into a failure message, since all rows share the same lines below.
    SCOPED_TRACE(c.what);
    Post_Spec s;
    s.id = ++id;
    s.kind = c.kind;
    s.attach = c.attach;
    s.amount = c.amount;
    s.text = c.text;
    ASSERT_TRUE(List({s}));
    ASSERT_TRUE(Open(id));
    EXPECT_EQ(post->Get_Text_Label()->string(), c.shown);
    EXPECT_EQ(post->Get_Name_Label()->string(), "Budi");
    // Closes the detail, so the next round starts with none open and input on.
    post->Callback_Post_OK();
    Finish_Popup();
  }
}

TEST_F(Post_Detail_Test, InputStaysOffWhileTheDetailShows) {
  Log_Capture log;
  ASSERT_TRUE(List({Post_Spec{}}));
  ASSERT_TRUE(Open(1));
  // A request to switch input on is turned into off while the detail is visible; the two log lines
  // below prove that this path was taken.
  post->Touch_Able(true);
  EXPECT_FALSE(post->Is_Touch_Enable());
  EXPECT_FALSE(post->Get_Menu()->isEnabled());
  EXPECT_FALSE(post->Get_Posts()[0].m_pButton->isEnabled());
  EXPECT_TRUE(log.Mentions("---------- Scene_Post::Touch_Able == m_pPost_BG ----------"));
  EXPECT_TRUE(log.Mentions("---------- bAble == false ----------"));
  // the popup's own buttons still work
  EXPECT_TRUE(post->Get_Detail_Button(Scene_Post::BTN_OK)->isEnabled());
}

TEST_F(Post_Detail_Test, OkClosesTheDetailAndKeepsThePost) {
  ASSERT_TRUE(List({Post_Spec{}}));
  ASSERT_TRUE(Open(1));
  const std::size_t before = peer.receivedCount();
  post->Callback_Post_OK();
  EXPECT_TRUE(post->Get_Detail()->isVisible());  // shrinking first
  Finish_Popup();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_TRUE(post->Is_Touch_Enable());
  EXPECT_EQ(post->Get_Posts()[0].m_Id, 1);
  EXPECT_TRUE(post->Get_Posts()[0].m_pButton->isEnabled());
  // OK only closes: no read goes to the server, which is why the row is still there and can be
  // opened again.
  EXPECT_FALSE(peer.waitReceived(before + 1, std::chrono::milliseconds(200)));
}

TEST_F(Post_Detail_Test, DetailButtonsAreNamedAfterTheirCallbacks) {
  // Listed in the order of Detail_Button, since the index picks both the button and its expected
  // name. Reply is named Callback_Send_Post and collect Callback_Post_DELETE.
  const char* names[] = {"Callback_Post_Profile", "Callback_Post_Reject", "Callback_Post_Accept",
                         "Callback_Post_OK",      "Callback_Send_Post",   "Callback_Post_DELETE"};
  for (int b = 0; b < Scene_Post::BTN_COUNT; ++b)
    EXPECT_EQ(post->Get_Detail_Button(static_cast<Btn>(b))->name(), names[b]);
}

// Taps the middle of a node, as the control port does, and lets a menu's
// release animation finish.
void Tap(engine::Node* node) {
  const engine::Rect box = node->worldBoundingBox();
  // The middle in world coordinates: a box starting at x 100 and 60 wide is tapped at 130. The box
  // is measured now, so a popup must have finished growing before its buttons are tapped.
  const engine::Vec2 at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  director().injectTouch(engine::TouchPhase::Began, 1, at);
  director().injectTouch(engine::TouchPhase::Ended, 1, at);
  for (int i = 0; i < 3; ++i) director().step(0.05f);
}

TEST_F(Post_Detail_Test, RowAndDetailButtonsWorkByTouch) {
  Post_Spec s;
  s.id = 12;
  s.kind = 1;
  ASSERT_TRUE(List({s}));
  // Kind 1 opens without asking for a profile, so the detail is visible right after the tap with
  // no answer delivered.
  Tap(post->Get_Posts()[0].m_pButton);
  ASSERT_TRUE(post->Get_Detail()->isVisible());
  Finish_Popup();
  Tap(post->Get_Detail_Button(Scene_Post::BTN_OK));
  Finish_Popup();
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_TRUE(post->Is_Touch_Enable());
}

TEST_F(Post_Detail_Test, ScreenshotOfAnOpenDetail) {
  Post_Spec s;
  s.id = 9;
  s.kind = 4;
  s.attach = 2;
  s.amount = 50;
  s.nick = "Sari";
  s.text = "Halo, main bareng nanti malam yuk! Aku tunggu di room Benar Salah.";
  ASSERT_TRUE(List({s}));
  Profile_Spec p;
  p.nick = "Sari";
  p.gender = 0;
  ASSERT_TRUE(Open(9, p));
  // Passes when the picture could be written; its content is not compared with anything. The long
  // text above gives the message area several words to lay out.
  EXPECT_TRUE(director().screenshot("post_detail.png"));

  Post_Spec request;
  request.id = 10;
  request.kind = 3;
  request.nick = "Andi";
  request.text = "";
  // No OK is pressed between the three pictures, so each Open has to replace what the one before
  // left in the detail.
  ASSERT_TRUE(List({request}));
  Profile_Spec a;
  a.nick = "Andi";
  ASSERT_TRUE(Open(10, a));
  EXPECT_TRUE(director().screenshot("post_detail_request.png"));

  Post_Spec gift;
  gift.id = 11;
  gift.kind = 1;
  gift.attach = 1;
  gift.amount = 5;
  gift.text = "Hadiah harian";
  ASSERT_TRUE(List({gift}));
  ASSERT_TRUE(Open(11));
  EXPECT_TRUE(director().screenshot("post_detail_present.png"));
}

}  // namespace
