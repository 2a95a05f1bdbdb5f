// The post box's list: entering, the rows' two lines by kind and attachment,
// the empty list, scrolling from eight rows on, and lists the frame cannot
// hold.
#include <string>
#include <vector>

#include "Scene_Post_Test_Env.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "widgets/Menu_Ex.h"

using namespace post_test;

namespace {

// Drives the post box through real list packets and injected touches, then reads back its rows,
// labels, scroll position and input state. The fixture's SetUp has already opened the screen and
// caught its list request, so a test starts with input off and no list answered. A test then
// delivers a list with List, or a hand-built frame with Deliver; both return after the screen has
// taken the frame, so the checks can follow at once. Scrolling tests add touches on top, either
// through Drag, which ends without speed, or one by one when the release itself matters.
class Post_List_Test : public Post_Fixture {
 protected:
  // Ids run from 100 upwards, and the other fields keep the Post_Spec defaults: kind 4, no
  // attachment, title "NULL".
  std::vector<Post_Spec> Messages(int n) {
    std::vector<Post_Spec> posts;
    for (int i = 0; i < n; ++i) {
      Post_Spec s;
      s.id = 100 + i;
      posts.push_back(s);
    }
    return posts;
  }

  // Moves the finger in five equal parts with a short frame after each, so Drag(300, 330) passes
  // 306, 312, 318, 324 and 330. The closing zero-length frame lets the screen handle the release
  // without time passing.
  void Drag(float from_y, float to_y) {
    director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{60.f, from_y});
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
      const float y = from_y + (to_y - from_y) * static_cast<float>(i) / steps;
      director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{60.f, y});
      director().step(0.01f);
    }
    director().step(0.15f);  // a rest before the release: no fling
    director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{60.f, to_y});
    director().step(0.f);
  }
};

TEST_F(Post_List_Test, EnteringAsksForTheListAndWaitsWithInputOff) {
  // Reads back the request SetUp caught. The input check below must come before List, because the
  // answer is what turns input on.
  Decode_Sent<Msg_CS_Post_List>(list_request.get(), kKey);
  EXPECT_EQ(g_List_Scene_ID, 5);
  EXPECT_EQ(host.Count("openInterstitial(Scene_Post)"), 1);
  EXPECT_FALSE(post->Is_Touch_Enable());
  EXPECT_FALSE(post->Get_Detail()->isVisible());
  EXPECT_FALSE(post->Get_Writing()->isVisible());
  ASSERT_TRUE(List(Messages(2)));
  EXPECT_TRUE(post->Is_Touch_Enable());
}

TEST_F(Post_List_Test, EmptyListShowsTheNoPostLabel) {
  // An empty list is a valid answer, not a failure: the label appears and input still comes back.
  ASSERT_TRUE(List({}));
  EXPECT_TRUE(post->Get_No_Post_Label()->isVisible());
  EXPECT_EQ(post->Get_No_Post_Label()->string(), "Tidak ada pesan");
  EXPECT_TRUE(post->Get_Posts().empty());
  EXPECT_TRUE(post->Is_Touch_Enable());
  // A later list with posts hides it again.
  ASSERT_TRUE(List(Messages(1)));
  EXPECT_FALSE(post->Get_No_Post_Label()->isVisible());
}

// One row's input and the look expected of it. With the title "NULL" the first line is the nick in
// brackets and the second depends on kind and attachment; another title is shown as it is and
// leaves the second line empty.
struct Row_Case {
  const char* name;
  unsigned char kind, attach;
  int amount;
  const char* title;
  const char* want_title;
  const char* want_second;
  bool magenta;
};

class Post_Row_Test : public Post_List_Test, public ::testing::WithParamInterface<Row_Case> {};

TEST_P(Post_Row_Test, RowShowsTitleAndSecondLineByKindAndAttachment) {
  const Row_Case& c = GetParam();
  Post_Spec s;
  s.id = 41;
  s.kind = c.kind;
  s.attach = c.attach;
  s.amount = c.amount;
  s.nick = "Budi";
  s.title = c.title;
  ASSERT_TRUE(List({s}));
  ASSERT_EQ(post->Get_Posts().size(), 1u);
  const Scene_Post::Post& row = post->Get_Posts()[0];
  EXPECT_EQ(row.m_pLabel_Title->string(), c.want_title);
  EXPECT_EQ(row.m_pLabel_Second->string(), c.want_second);
  // The title is magenta for kind 1 and black otherwise; the second line's red channel is expected
  // to be 0 in either case.
  const engine::Color3B want = c.magenta ? engine::Color3B{255, 0, 255} : engine::Color3B{0, 0, 0};
  EXPECT_EQ(row.m_pLabel_Title->color().r, want.r);
  EXPECT_EQ(row.m_pLabel_Title->color().g, want.g);
  EXPECT_EQ(row.m_pLabel_Title->color().b, want.b);
  EXPECT_EQ(row.m_pLabel_Second->color().r, 0);
  EXPECT_EQ(row.m_pButton->name(), "Callback_Post_Read");
  // The button's tag carries the post's id while the row's tag carries its index in the list, so
  // the two must not be mixed up.
  EXPECT_EQ(row.m_pButton->tag(), 41);
  EXPECT_EQ(row.m_pRow->name(), "Row");
  EXPECT_EQ(row.m_pRow->tag(), 0);
}

// Kind 1 with attachment 1 and amount 5 gives "kirim 5 Gem"; kind 2 puts "Sudah" in front. Kind 3
// ignores its attachment, and kind 5 and the unknown kind 9 leave the second line empty even with
// one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Post_Row_Test,
    ::testing::Values(Row_Case{"GameGems", 1, 1, 5, "NULL", "[Budi] ", "kirim 5 Gem", true},
                      Row_Case{"GameGold", 1, 2, 300, "NULL", "[Budi] ", "kirim 300 Gold", true},
                      Row_Case{"GameHearts", 1, 3, 2, "NULL", "[Budi] ", "kirim 2 Heart", true},
                      Row_Case{"GameNothing", 1, 0, 0, "NULL", "[Budi] ", "", true},
                      Row_Case{"PlayerGems", 2, 1, 7, "NULL", "[Budi] ", "Sudah kirim 7 Gem", false},
                      Row_Case{"PlayerGold", 2, 2, 10, "NULL", "[Budi] ", "Sudah kirim 10 Gold", false},
                      Row_Case{"PlayerHeart", 2, 3, 1, "NULL", "[Budi] ", "Sudah kirim 1 Heart", false},
                      Row_Case{"PlayerNothing", 2, 0, 0, "NULL", "[Budi] ", "", false},
                      Row_Case{"FriendRequest", 3, 0, 0, "NULL", "[Budi] ", "kirim permintaan teman", false},
                      Row_Case{"FriendRequestAttached", 3, 2, 9, "NULL", "[Budi] ", "kirim permintaan teman", false},
                      Row_Case{"Message", 4, 0, 0, "NULL", "[Budi] ", "Sudah kirim pesan", false},
                      Row_Case{"Notice", 5, 1, 3, "NULL", "[Budi] ", "", false},
                      Row_Case{"TitledGamePresent", 1, 1, 5, "Hadiah event", "Hadiah event", "", true},
                      Row_Case{"TitledMessage", 4, 0, 0, "Selamat", "Selamat", "", false},
                      Row_Case{"UnknownKind", 9, 1, 5, "NULL", "[Budi] ", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Post_List_Test, RowsStandSeventyFourApartFromTheTop) {
  ASSERT_TRUE(List(Messages(3)));
  const auto& rows = post->Get_Posts();
  ASSERT_EQ(rows.size(), 3u);
  const float h = director().winSize().height;
  // The first row is placed by window height, but the gaps between rows follow the vertical scale,
  // so the two are checked separately.
  EXPECT_FLOAT_EQ(rows[0].m_pRow->position().y, 0.77f * h);
  EXPECT_FLOAT_EQ(rows[0].m_pRow->position().y - rows[1].m_pRow->position().y, 74.f * post->Get_Scale_Y());
  EXPECT_FLOAT_EQ(rows[1].m_pRow->position().y - rows[2].m_pRow->position().y, 74.f * post->Get_Scale_Y());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].m_pRow->tag(), static_cast<int>(i));
}

TEST_F(Post_List_Test, SevenRowsDoNotScrollEightDoUpToTheHighestPosition) {
  // Seven rows take 7 * 74 = 518 units, less than the 536 in the scroll formula below, so there is
  // nothing to scroll.
  ASSERT_TRUE(List(Messages(7)));
  Drag(300.f, 500.f);
  Ticks(5);
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 0.f);

  ASSERT_TRUE(List(Messages(8)));
  // Eight rows take 592 units, which leaves 592 - 536 = 56, times the scale, as the highest
  // position.
  const float top = 8 * 74.f * post->Get_Scale_Y() - 536.f * post->Get_Scale_Y();
  EXPECT_FLOAT_EQ(post->Get_Scroll_Max(), top);
  Drag(300.f, 330.f);
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 30.f);
  Drag(300.f, 600.f);  // far past the end: clamped
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, top);
  Drag(300.f, 0.7f * director().winSize().height);  // starts inside the band, ends at the bottom
  // Dragging down moves the list back, and its position stops at 0.
  Drag(400.f, 100.f);
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 0.f);
}

TEST_F(Post_List_Test, DragStartsOnlyInsideTheListBand) {
  ASSERT_TRUE(List(Messages(10)));
  const float h = director().winSize().height;
  // Ten rows leave 740 - 536 = 204 scaled units to scroll, so an accepted upward drag of 40 would
  // show as a changed position.
  Drag(0.10f * h, 0.10f * h + 40.f);  // below the band
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 0.f);
  Drag(0.90f * h, 0.90f * h - 40.f);  // above it
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 0.f);
}

TEST_F(Post_List_Test, ReleaseWhileMovingFlingsAndSlowsToAStop) {
  ASSERT_TRUE(List(Messages(12)));
  // Drag would rest before its release and lose the speed, so the touches are injected by hand. No
  // frame runs between them, and the last move of 10 is still fresh when the finger lifts.
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{60.f, 300.f});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{60.f, 310.f});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{60.f, 320.f});
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{60.f, 320.f});
  director().step(0.f);
  // dragged 20, and the release frame already moves by the last step
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 30.f);
  director().step(0.05f);  // v = 10 - 10 * 5 * 0.05
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 37.5f);
  // Losing a quarter of its speed per frame, the fling would still have about 7.5 * 0.75^60, tiny
  // but not zero, after these frames. The exact comparison with 0 below therefore needs a real
  // cutoff.
  for (int i = 0; i < 60; ++i) director().step(0.05f);
  const float settled = post->Get_List()->position().y;
  director().step(0.05f);
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, settled);
  EXPECT_LE(settled, post->Get_Scroll_Max());
  // Stopped for good: no speed left creeping towards the smallest float.
  EXPECT_EQ(post->Get_Scroll().Speed(), 0.f);
  EXPECT_FALSE(post->Get_Scroll().Is_Moving());
}

TEST_F(Post_List_Test, PauseBeforeReleaseDoesNotFling) {
  ASSERT_TRUE(List(Messages(12)));
  director().injectTouch(engine::TouchPhase::Began, 1, engine::Vec2{60.f, 300.f});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{60.f, 310.f});
  director().injectTouch(engine::TouchPhase::Moved, 1, engine::Vec2{60.f, 320.f});
  director().step(0.f);
  director().step(0.15f);  // the step timer runs out while the finger rests
  director().injectTouch(engine::TouchPhase::Ended, 1, engine::Vec2{60.f, 320.f});
  director().step(0.f);
  // These frames would carry the list on if any speed had survived the rest; it must stay at the
  // dragged distance, 320 - 300 = 20.
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  EXPECT_FLOAT_EQ(post->Get_List()->position().y, 20.f);
}

TEST_F(Post_List_Test, RowsOutsideTheWellAreHiddenAndCannotBePressed) {
  ASSERT_TRUE(List(Messages(10)));
  const auto& rows = post->Get_Posts();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(rows[i].m_pRow->isVisible()) << i;
  // Row 8 begins 8 * 74 = 592 units down, beyond the 536 that fit. Row 7 spans 518 to 592 and
  // crosses the edge, so it is left unchecked.
  EXPECT_FALSE(rows[8].m_pRow->isVisible());
  EXPECT_FALSE(rows[9].m_pButton->isVisible());
  // Two row heights are 148 units, within the 204 that ten rows can scroll, so the drag isn't
  // clamped. Row 8 then spans 444 to 518 and fits.
  Drag(300.f, 300.f + 2 * 74.f * post->Get_Scale_Y());
  EXPECT_FALSE(rows[0].m_pRow->isVisible());
  EXPECT_TRUE(rows[8].m_pRow->isVisible());
}

// Frames the codec would never build; a server may still send them. The
// post texts are written by hand on purpose.
PN_Packet Raw_Post_List(unsigned short count, const std::vector<Post_Spec>& posts) {
  PN_Packet p(PT_SC_POST_LIST);
  // The count is written as given, whatever the number of posts, which lets a caller build a frame
  // whose count is false.
  p << static_cast<unsigned char>(0) << count;
  for (const Post_Spec& s : posts)
    p << s.id << s.kind << s.attach << s.amount << s.sender << s.nick.c_str() << s.text.c_str() << s.title.c_str();
  return p;
}

// A list that is cut short, or counts more posts than it holds or than one
// list carries, is refused whole: the rows shown stay, and input comes back.
TEST_F(Post_List_Test, ListThatDoesNotHoldItsCountIsRefusedWhole) {
  // This post, id 100, must survive each refused frame below.
  ASSERT_TRUE(List(Messages(1)));
  Post_Spec a, b;
  a.id = 10;
  b.id = 11;
  const PN_Packet lying = Raw_Post_List(60000, {a, b});
  // All the counted posts are really present here, so the limit alone is the reason to refuse.
  const PN_Packet too_many = Raw_Post_List(WIRE_POST_LIST_MAX + 1, std::vector<Post_Spec>(WIRE_POST_LIST_MAX + 1));
  // the second post stops inside its texts (one long text without its end)
  PN_Packet cut = Raw_Post_List(2, {a});
  // The fields follow the order Raw_Post_List writes: id, kind, attachment, amount, sender. Their
  // types matter, since each one decides how many bytes go into the packet.
  cut << 11 << static_cast<unsigned char>(4) << static_cast<unsigned char>(0) << 0 << 700;
  // Listed character by character because a string literal would bring its own terminating zero.
  const char unterminated[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  cut.WriteData(unterminated, sizeof unterminated);
  const PN_Packet* frames[] = {&lying, &too_many, &cut};
  for (const PN_Packet* p : frames) {
    Log_Capture log;
    // Input is switched off first, so finding it on afterwards shows that the refusal itself
    // restored it.
    post->CHK_Touch_Able(false);
    // Deliver succeeds even for a refused frame, because it reports that the frame left the queue
    // and not that it was accepted.
    ASSERT_TRUE(Deliver(*p));
    EXPECT_TRUE(log.Mentions("PT_SC_POST_LIST (89) refused"));
    ASSERT_EQ(post->Get_Posts().size(), 1u);
    EXPECT_EQ(post->Get_Posts()[0].m_Id, 100);
    EXPECT_TRUE(post->Is_Touch_Enable());
  }
}

TEST_F(Post_List_Test, StringsLongerThanTheirFieldsAreCut) {
  Post_Spec s;
  s.nick = std::string(100, 'n');
  s.text = std::string(400, 't');
  s.title = std::string(300, 'T');
  Post_Spec after;
  after.id = 2;
  ASSERT_TRUE(Deliver(Raw_Post_List(2, {s, after})));
  ASSERT_EQ(post->Get_Posts().size(), 2u);
  const Scene_Post::Post& row = post->Get_Posts()[0];
  // The fields are read as C strings, so these lengths hold only if the cut text is also
  // terminated.
  EXPECT_EQ(std::string(row.m_Nick), std::string(63, 'n'));
  EXPECT_EQ(std::string(row.m_Text), std::string(255, 't'));
  EXPECT_EQ(std::string(row.m_Title), std::string(255, 'T'));
  EXPECT_EQ(post->Get_Posts()[1].m_Id, 2);  // the next post still decodes
  // the long title stays left of the open button, cut on one line at its own size
  const engine::LabelTTF* title = row.m_pLabel_Title;
  // Content width times scale gives the width on screen; the small margin absorbs float rounding.
  EXPECT_LE(title->contentSize().width * title->scaleX(), 270.f + 0.01f);
  EXPECT_EQ(title->lineCount(), 1);
  EXPECT_TRUE(title->isCut());
  EXPECT_FLOAT_EQ(title->scaleX(), 1.f);
  EXPECT_FLOAT_EQ(title->fontSize(), 18.f);
}

TEST_F(Post_List_Test, ScreenshotOfAListWithSeveralKinds) {
  std::vector<Post_Spec> posts;
  // One post of each kind from 1 to 5, with values in Post_Spec's member order: id, kind,
  // attachment, amount, sender, nick, text, title. Reordering that struct would silently change
  // these rows.
  const Post_Spec kinds[] = {
      {1, 1, 1, 5, 0, "Triviora", "Hadiah harian", "NULL"},
      {2, 2, 3, 1, 701, "Sari", "", "NULL"},
      {3, 3, 0, 0, 702, "Andi", "", "NULL"},
      {4, 4, 0, 0, 703, "Budi", "Halo!", "NULL"},
      {5, 5, 0, 0, 0, "Admin", "Info", "Pemeliharaan server"},
  };
  for (const Post_Spec& s : kinds) posts.push_back(s);
  ASSERT_TRUE(List(posts));
  director().step(0.f);
  // Checks that the picture could be made, not what it shows.
  EXPECT_TRUE(director().screenshot("post_list.png"));
}

}  // namespace
