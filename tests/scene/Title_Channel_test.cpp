// The channel popup against a real HTTP server: the show steps around the
// blocking fetch, the list's bounds, the rows' states and buttons, pressing a
// channel (real taps through the engine's input), the scrolling limits, the
// fling, refresh, and a list that is missing or empty.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Ink_Bounds.h"
#include "Patch_Test_Server.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "scene/Scene_Test_Env.h"
#include "startup/Title_Channel.h"
#include "widgets/Menu_Ex.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

// Drives the channel popup by hand through its show states while a local HTTP server hands it
// tab-separated lists. The fixture points the global web address at that server, builds the popup
// on the test screen and collects the title states it reports. Open_Popup serves a list and ticks
// three times: indicator, fetch, done. The popup advances when a case calls channel->Tick, whereas
// taps go through the director. The chosen index, the channel records and the server addresses are
// globals, so cases read results there as well as from the popup's getters.
constexpr const char* kListUrlPath = "/channel/index_real.php";

// One row of the served list, its fields in column order. The number picks the record that the
// line fills, so it need not match the line's place in the list.
struct Channel_Line {
  int number;
  std::string name;
  std::string address;
  int port;
  int open;
  int users;
  int capacity;
};

// Only a negative count is replaced by the number of lines. An explicit 0 or 250 is written as
// given, which lets a case announce a count that disagrees with the rows below it.
std::string Channel_List(const std::vector<Channel_Line>& lines, int count = -1) {
  std::string out = "no\tname\taddress\tport\topen\tusers\tmax\n";
  out += std::to_string(count < 0 ? static_cast<int>(lines.size()) : count) + "\tchannels\n";
  for (const Channel_Line& l : lines)
    out += std::to_string(l.number) + "\t" + l.name + "\t" + l.address + "\t" + std::to_string(l.port) + "\t" +
           std::to_string(l.open) + "\t" + std::to_string(l.users) + "\t" + std::to_string(l.capacity) + "\n";
  return out;
}

std::vector<Channel_Line> Open_Channels(int n) {
  std::vector<Channel_Line> lines;
  for (int i = 0; i < n; ++i)
    lines.push_back({i, "Channel " + std::to_string(i + 1), "10.0.0." + std::to_string(i + 1), 41000 + i, 1, 10, 100});
  return lines;
}

// Works in world coordinates, so the point follows a row that has been scrolled and can be handed
// straight to injectTouch.
engine::Vec2 Node_Centre(const engine::Node* n) {
  const engine::Rect r = n->worldBoundingBox();
  return engine::Vec2{r.origin.x + 0.5f * r.size.width, r.origin.y + 0.5f * r.size.height};
}

void Tap_Settled(engine::Vec2 p) {
  // Static, so each tap in the run gets a touch id of its own, starting at 701, and cannot be
  // taken for the continuation of an earlier one.
  static int id = 700;
  ++id;
  director().injectTouch(engine::TouchPhase::Began, id, p);
  director().injectTouch(engine::TouchPhase::Ended, id, p);
  Ticks(2);  // the release animation, then the press
}

// Owns the server, the popup and the log of reported title states. The popup is built on the base
// fixture's screen and its callback writes to states, so it must not outlive either.
class Title_Channel_Test : public Scene_Fixture {
 protected:
  void SetUp() override {
    Scene_Fixture::SetUp();
    ASSERT_TRUE(server.Ok());
    Web_Services web;
    // Set before the popup is built and before any fetch, so the list request goes to this case's
    // own server and port.
    web.channel_url = server.Url();
    g_Set_Web_Services(web);
    channel = std::make_unique<Title_Channel>(*screen, [this](int s) { states.push_back(s); });
    channel->Build(*screen);
  }
  void TearDown() override {
    // The popup goes first because it was built on the screen that the base TearDown handles.
    channel.reset();
    // The web addresses are global; without this reset they would still name this case's server
    // after it has gone.
    g_Set_Web_Services(Web_Services{});
    Scene_Fixture::TearDown();
  }

  float H() const { return director().winSize().height; }

  // The title's notice step, then the three show steps.
  void Open_Popup(const std::string& list) {
    // The list has to be in place before the second tick, which is the one that fetches it.
    server.Put(kListUrlPath, list);
    // The show state is global, so whatever an earlier popup left in it is overwritten here.
    g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
    channel->Show();
    for (int i = 0; i < 3; ++i) channel->Tick(0.1f);
  }

  std::vector<std::string> State_Texts() const {
    std::vector<std::string> out;
    for (const auto& r : channel->Get_Rows()) out.push_back(r.state->string());
    return out;
  }

  // Moves in equal parts and ends exactly on `to`: 0.2 H to 0.6 H in 4 steps is 80 points a move
  // at a height of 800. The finger stays down, so the caller must send Touch_Ended. A refused
  // touch ends this helper but not the calling test.
  void Drag(float from, float to, int steps) {
    ASSERT_TRUE(channel->Touch_Began(engine::Vec2{240, from}));
    for (int i = 1; i <= steps; ++i) channel->Touch_Moved(engine::Vec2{240, from + (to - from) * i / steps});
  }

  Patch_Test_Server server;
  std::unique_ptr<Title_Channel> channel;
  std::vector<int> states;
};

TEST_F(Title_Channel_Test, TheIndicatorIsUpForOneStepBeforeTheBlockingFetch) {
  server.Put(kListUrlPath, Channel_List(Open_Channels(3)));
  EXPECT_FALSE(channel->Is_Visible());
  EXPECT_EQ(channel->Get_Popup()->zOrder(), 9990);
  g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
  channel->Show();

  // First step: the indicator is up and no request has gone out. The fetch blocks the thread, so
  // an indicator raised in the same step could not be seen before it.
  channel->Tick(0.1f);
  EXPECT_TRUE(screen->Is_NT_Delay());
  EXPECT_EQ(g_SERVER_CHANNEL_Show, CHANNEL_SHOW_FETCH);
  EXPECT_EQ(server.Requests(kListUrlPath), 0);

  channel->Tick(0.1f);
  EXPECT_EQ(server.Requests(kListUrlPath), 1);
  EXPECT_EQ(g_SERVER_CHANNEL_Show, CHANNEL_SHOW_DONE);
  EXPECT_EQ(channel->Get_Rows().size(), 3u);
  EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 3);
  // -1 means that no channel has been chosen; loading a list does not select one.
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);

  channel->Tick(0.1f);
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_EQ(g_SERVER_CHANNEL_Show, CHANNEL_SHOW_IDLE);
  // A further tick in the idle state must not fetch again, hence the request count is still 1.
  channel->Tick(0.1f);
  EXPECT_EQ(server.Requests(kListUrlPath), 1);
  EXPECT_TRUE(channel->Is_Visible());
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(channel->Get_Version_Label()->string(), "Triviora Ver3_1.0.4(21)");
}

TEST_F(Title_Channel_Test, RowsShowTheLoadStateAndFullOrClosedChannelsCannotBeEntered) {
  struct Case {
    int open, users, capacity;
    const char* state;
    bool enterable;
  };
  // The load bounds are inclusive: 80 of 100 is already "Ramai" while 79 is "Lancar", and 100 or
  // more is "Penuh". Closed wins over full, as {0, 100, 100} shows, and a capacity of 0 counts as
  // full.
  const std::vector<Case> cases = {
      {1, 100, 100, "Penuh", false}, {1, 80, 100, "Ramai", true},   {1, 79, 100, "Lancar", true},
      {0, 0, 100, "Stop", false},    {1, 150, 100, "Penuh", false}, {0, 100, 100, "Stop", false},
      {1, 0, 0, "Penuh", false},     {1, 0, 100, "Lancar", true},
  };
  std::vector<Channel_Line> lines;
  for (size_t i = 0; i < cases.size(); ++i)
    lines.push_back({static_cast<int>(i), "Ch" + std::to_string(i), "10.1.1.1", 40001, cases[i].open, cases[i].users,
                     cases[i].capacity});
  Open_Popup(Channel_List(lines));
  // Asserted rather than expected, because the loop below indexes the rows by case number.
  ASSERT_EQ(channel->Get_Rows().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Title_Channel::Row& row = channel->Get_Rows()[i];
    EXPECT_EQ(row.state->string(), cases[i].state);
    EXPECT_EQ(row.enter->isEnabled(), cases[i].enterable);
    EXPECT_EQ(row.enter->tag(), static_cast<int>(i));
    EXPECT_EQ(row.enter->name(), "Callback_Button");
    EXPECT_EQ(row.name->string(), "Ch" + std::to_string(i));
    // Rows are 74 points apart, going down from 0.6 H. At a height of 800 row 0 is at 480 and row
    // 7 at -38, so rows are built even where they lie below the window.
    EXPECT_FLOAT_EQ(row.button->positionY(), 0.6f * H() - 74.f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(row.button->positionX(), 240.f);
    EXPECT_EQ(row.menu->Box_Axis(), 2);
    // The press box limits y: the middle of the screen is inside, 0.21 H and 0.83 H are just
    // outside. An x of 0 is accepted although the row is centred on 240.
    EXPECT_TRUE(row.menu->In_Box(engine::Vec2{0, 0.5f * H()}));
    EXPECT_FALSE(row.menu->In_Box(engine::Vec2{0, 0.21f * H()}));
    EXPECT_FALSE(row.menu->In_Box(engine::Vec2{0, 0.83f * H()}));
  }
}

TEST_F(Title_Channel_Test, PressingAnOpenChannelSendsEveryConnectionToIt) {
  Open_Popup(Channel_List({{0, "Satu", "10.0.0.1", 41000, 1, 100, 100}, {1, "Dua", "10.0.0.7", 41007, 1, 5, 100}}));
  ASSERT_EQ(channel->Get_Rows().size(), 2u);

  Tap_Settled(Node_Centre(channel->Get_Rows()[0].enter));  // full: disabled
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);

  Tap_Settled(Node_Centre(channel->Get_Rows()[1].enter));
  EXPECT_EQ(states, std::vector<int>{3});
  EXPECT_EQ(g_SERVER_CHANNEL_Index, 1);
  EXPECT_FALSE(channel->Is_Visible());
  // Entries 0 to 2 all take the chosen channel's address and port; entry 3 is checked below to
  // show that the copying stops there.
  for (int s = 0; s < 3; ++s) {
    EXPECT_STREQ(g_SERVER_INFO[s].m_Address, "10.0.0.7");
    EXPECT_EQ(g_SERVER_INFO[s].m_Port, 41007);
  }
  EXPECT_STRNE(g_SERVER_INFO[3].m_Address, "10.0.0.7");
}

// Button k shows record k, and a line fills the record of its own number: a
// list that numbers its channels otherwise leaves gaps (closed rows).
TEST_F(Title_Channel_Test, RowKShowsRecordK) {
  // Three lines give rows 0 to 2. Number 5 fills record 5, which has no row, and nothing fills
  // record 2, so the third row is blank and disabled.
  Open_Popup(Channel_List({{1, "Dua", "10.0.0.2", 40002, 1, 5, 100},
                           {0, "Satu", "10.0.0.1", 40001, 1, 5, 100},
                           {5, "Enam", "10.0.0.6", 40006, 1, 5, 100}}));
  ASSERT_EQ(channel->Get_Rows().size(), 3u);
  EXPECT_EQ(channel->Get_Rows()[0].name->string(), "Satu");
  EXPECT_EQ(channel->Get_Rows()[1].name->string(), "Dua");
  EXPECT_EQ(channel->Get_Rows()[2].name->string(), "");
  EXPECT_FALSE(channel->Get_Rows()[2].enter->isEnabled());
  EXPECT_STREQ(g_SERVER_CHANNEL_INFO[5].m_Name, "Enam");
}

TEST_F(Title_Channel_Test, ALongChannelNameIsCutBeforeTheStateWell) {
  Open_Popup(Channel_List(
      {{0, "Saluran Utama Semua Pemain", "10.0.0.1", 40001, 1, 5, 100}, {1, "Dua", "10.0.0.2", 40002, 1, 5, 100}}));
  ASSERT_EQ(channel->Get_Rows().size(), 2u);
  const Title_Channel::Row& row = channel->Get_Rows()[0];
  EXPECT_EQ(row.name->lineCount(), 1);
  EXPECT_TRUE(row.name->isCut());
  EXPECT_FALSE(channel->Get_Rows()[1].name->isCut());
  // A step of zero seconds, so the labels are measured without the popup or any animation moving
  // on.
  director().step(0.f);
  const Ink_Bounds name = g_Ink_Bounds(director(), *row.name);
  const Ink_Bounds state = g_Ink_Bounds(director(), *row.state);
  // Without ink the edges compared below would mean nothing, so both labels must have drawn
  // something first.
  ASSERT_TRUE(name.any);
  ASSERT_TRUE(state.any);
  EXPECT_LT(name.right, state.left);
  EXPECT_TRUE(name.Inside(row.button->worldBoundingBox(), 0.f));
}

TEST_F(Title_Channel_Test, AButtonWhoseChannelIsNotListedOnlyClicks) {
  Open_Popup(Channel_List(Open_Channels(2)));
  // A copy, not a reference: it has to keep the old address for the comparison after the press.
  const SERVER_INFO before = g_SERVER_INFO[1];
  // Called directly because no row carries the tag 55 when two channels are listed.
  channel->Callback_Button(55);
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(channel->Is_Visible());
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_STREQ(g_SERVER_INFO[1].m_Address, before.m_Address);
}

TEST_F(Title_Channel_Test, RowsOutsideTheWindowBandCannotBePressed) {
  Open_Popup(Channel_List(Open_Channels(10)));
  const Title_Channel::Row& low = channel->Get_Rows()[5];  // y = 0.6 H - 370, below 0.22 H
  ASSERT_LT(Node_Centre(low.enter).y, 0.22f * H());
  Tap_Settled(Node_Centre(low.enter));
  EXPECT_TRUE(states.empty());

  // At a height of 800 the row starts at 480 - 370 = 110, below the band edge at 176. The 200
  // points of drag bring it to 310, well under the upper edge at 656.
  Drag(0.3f * H(), 0.3f * H() + 200.f, 4);  // row 5 moves up into the band
  channel->Touch_Ended(engine::Vec2{240, 0.3f * H() + 200.f});
  channel->Tick(0.2f);  // lets any fling settle
  // Checks the position before tapping, so a failed press cannot be blamed on a row that never
  // reached the band.
  ASSERT_GT(Node_Centre(low.enter).y, 0.22f * H());
  ASSERT_LT(Node_Centre(low.enter).y, 0.82f * H());
  Tap_Settled(Node_Centre(low.enter));
  EXPECT_EQ(states, std::vector<int>{3});
  EXPECT_EQ(g_SERVER_CHANNEL_Index, 5);
}

TEST_F(Title_Channel_Test, FourChannelsDoNotScrollAndTenScrollWithinTheirLimit) {
  // Four rows take 4 * 74 = 296 points, less than the 316 in view, so there is nothing to scroll
  // and the drag leaves the height at 0.
  Open_Popup(Channel_List(Open_Channels(4)));
  Drag(0.3f * H(), 0.6f * H(), 5);
  channel->Touch_Ended(engine::Vec2{240, 0.6f * H()});
  for (int i = 0; i < 5; ++i) channel->Tick(0.05f);
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), 0.f);

  channel->Callback_Channel_Reflesh();
  for (int i = 0; i < 3; ++i) channel->Tick(0.1f);  // same server list: four channels
  server.Put(kListUrlPath, Channel_List(Open_Channels(10)));
  channel->Callback_Channel_Reflesh();
  for (int i = 0; i < 3; ++i) channel->Tick(0.1f);
  ASSERT_EQ(channel->Get_Rows().size(), 10u);
  // Ten rows of 74 points less the 316 in view leave 424 to scroll, scaled to the screen.
  const float limit = (740.f - 316.f) * screen->Get_Scale_Y();
  EXPECT_FLOAT_EQ(channel->Get_Scroll_Limit(), limit);

  Drag(0.2f * H(), 0.6f * H(), 4);  // 320 up
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), 0.4f * H());
  channel->Touch_Moved(engine::Vec2{240, 0.66f * H()});
  // A drag that began inside the band goes on when the finger leaves it. Here the finger is 0.7 H
  // above its start, 560 points at a height of 800, and the list stops at the limit.
  channel->Touch_Moved(engine::Vec2{240, 0.9f * H()});  // past the limit
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), limit);
  channel->Touch_Ended(engine::Vec2{240, 0.9f * H()});
  // The release may leave a fling running upwards; each step of it has to respect the limit too.
  for (int i = 0; i < 20; ++i) {
    channel->Tick(0.05f);
    EXPECT_LE(channel->Get_List_Height(), limit);
  }

  // Starts at 0.6 H because a drag must begin inside the touch band, then pulls the list back down
  // towards 0.
  Drag(0.6f * H(), 0.14f * H(), 2);
  channel->Touch_Moved(engine::Vec2{240, -500.f});  // below the top
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), 0.f);
  channel->Touch_Ended(engine::Vec2{240, -500.f});
  for (int i = 0; i < 20; ++i) {
    channel->Tick(0.05f);
    EXPECT_GE(channel->Get_List_Height(), 0.f);
  }
}

TEST_F(Title_Channel_Test, ATouchOutsideTheDragBandNeverDrags) {
  Open_Popup(Channel_List(Open_Channels(10)));
  // Both edges of the band are exclusive: 0.13 and 0.67 are refused, while 0.131 is accepted
  // below. Moves that follow a refused touch are ignored.
  for (const float y : {0.f, 0.10f, 0.13f, 0.67f, 0.70f, 0.99f}) {
    SCOPED_TRACE(y);
    EXPECT_FALSE(channel->Touch_Began(engine::Vec2{240, y * H()}));
    EXPECT_FALSE(channel->Is_Dragging());
    channel->Touch_Moved(engine::Vec2{240, y * H() + 150.f});
    channel->Touch_Ended(engine::Vec2{240, y * H() + 150.f});
    channel->Tick(0.05f);
    EXPECT_FLOAT_EQ(channel->Get_List_Height(), 0.f);
  }
  EXPECT_TRUE(channel->Touch_Began(engine::Vec2{240, 0.131f * H()}));
  EXPECT_TRUE(channel->Is_Dragging());
  channel->Touch_Ended(engine::Vec2{240, 0.131f * H()});
  channel->Hide();
  // 0.4 H lies inside the band, so it is the hidden popup that refuses the touch.
  EXPECT_FALSE(channel->Touch_Began(engine::Vec2{240, 0.4f * H()}));
}

TEST_F(Title_Channel_Test, AFlickFlingsOnAndAFingerThatRestsDoesNot) {
  Open_Popup(Channel_List(Open_Channels(10)));
  Drag(0.3f * H(), 0.3f * H() + 60.f, 3);  // 20 points per move
  const float released_at = channel->Get_List_Height();
  channel->Touch_Ended(engine::Vec2{240, 0.3f * H() + 60.f});
  // The fling takes over the length of the last move, 60 / 3 = 20 points, not the whole 60 of the
  // drag.
  EXPECT_FLOAT_EQ(channel->Get_Fling_Speed(), 20.f);
  channel->Tick(0.02f);
  EXPECT_GT(channel->Get_List_Height(), released_at);
  float previous_speed = channel->Get_Fling_Speed();
  // The speed must fall on each step without turning negative. The bound of 200 steps ends the
  // loop even if the speed never reaches 0.
  for (int i = 0; i < 200 && channel->Get_Fling_Speed() != 0.f; ++i) {
    channel->Tick(0.02f);
    EXPECT_LT(channel->Get_Fling_Speed(), previous_speed);
    EXPECT_GE(channel->Get_Fling_Speed(), 0.f);
    previous_speed = channel->Get_Fling_Speed();
  }
  channel->Tick(0.3f);  // a step past the decay snaps to 0
  EXPECT_EQ(channel->Get_Fling_Speed(), 0.f);

  Drag(0.3f * H(), 0.3f * H() + 60.f, 3);
  // A tick between the last move and the release clears the speed, so letting go after a pause
  // leaves the list where it is.
  channel->Tick(0.1f);  // the finger rests
  const float rested_at = channel->Get_List_Height();
  channel->Touch_Ended(engine::Vec2{240, 0.3f * H() + 60.f});
  EXPECT_EQ(channel->Get_Fling_Speed(), 0.f);
  channel->Tick(0.02f);
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), rested_at);
}

TEST_F(Title_Channel_Test, RefreshReturnsToTheTopAndRebuildsTheList) {
  Open_Popup(Channel_List(Open_Channels(10)));
  Drag(0.2f * H(), 0.5f * H(), 3);
  ASSERT_GT(channel->Get_List_Height(), 0.f);

  // Replaced before the tap, so the rebuilt list can be told from the old one by its name and its
  // single row.
  server.Put(kListUrlPath, Channel_List({{0, "Baru", "10.9.9.9", 42000, 0, 0, 50}}));
  Tap_Settled(Node_Centre(channel->Get_Refresh_Button()));
  EXPECT_FALSE(channel->Is_Dragging());
  EXPECT_FLOAT_EQ(channel->Get_List_Height(), 0.f);
  EXPECT_TRUE(channel->Get_Rows().empty());
  EXPECT_EQ(channel->Get_List_Layer()->childrenCount(), 0u);
  // The taps' own frames do not advance the popup: it still waits in its first show step, with the
  // old rows already gone.
  EXPECT_EQ(g_SERVER_CHANNEL_Show, CHANNEL_SHOW_START);

  for (int i = 0; i < 3; ++i) channel->Tick(0.1f);
  ASSERT_EQ(channel->Get_Rows().size(), 1u);
  EXPECT_EQ(channel->Get_Rows()[0].name->string(), "Baru");
  EXPECT_EQ(State_Texts(), std::vector<std::string>{"Stop"});
  // One request from opening the popup and one from the refresh.
  EXPECT_EQ(server.Requests(kListUrlPath), 2);
  EXPECT_FALSE(screen->Is_NT_Delay());
}

TEST_F(Title_Channel_Test, AnUnavailableListHidesThePopupAndTheAccountCheckGoesOn) {
  server.Remove(kListUrlPath);
  g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
  channel->Show();
  for (int i = 0; i < 3; ++i) channel->Tick(0.1f);
  EXPECT_FALSE(channel->Is_Visible());
  // The same state that pressing a channel reports, so the title moves on without a choice.
  EXPECT_EQ(states, std::vector<int>{3});
  EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 0);
  EXPECT_FALSE(screen->Is_NT_Delay());
}

TEST_F(Title_Channel_Test, AListOfNoChannelsLeavesThePopupEmptyForARefresh) {
  // A count of 0, a count line holding just a tab, and a negative count all end as zero channels.
  // Unlike a missing list, none of them reports a state or hides the popup.
  for (const std::string& list :
       {Channel_List({}, 0), std::string("heading\n\t\n0\t\t\t\n"), std::string("heading\n-4\nxxxxx\n")}) {
    SCOPED_TRACE(list);
    states.clear();
    Open_Popup(list);
    EXPECT_TRUE(channel->Is_Visible());
    EXPECT_TRUE(channel->Get_Rows().empty());
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 0);
    EXPECT_FALSE(screen->Is_NT_Delay());
  }
}

TEST_F(Title_Channel_Test, MoreThanAHundredChannelsShowAHundredRows) {
  std::vector<Channel_Line> lines = Open_Channels(100);
  // The list announces 250 channels but carries 100 lines; the count is cut to 100, and so are the
  // rows.
  Open_Popup(Channel_List(lines, 250));
  EXPECT_EQ(channel->Get_Rows().size(), 100u);
  EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 100);
  // 100 rows of 74 points make 7400, less the 316 in view.
  EXPECT_FLOAT_EQ(channel->Get_Scroll_Limit(), (7400.f - 316.f) * screen->Get_Scale_Y());
}

TEST_F(Title_Channel_Test, TouchGatingSwitchesEveryMenuOfThePopup) {
  Open_Popup(Channel_List(Open_Channels(3)));
  channel->Set_Touch_Able(false);
  for (const auto& r : channel->Get_Rows()) EXPECT_FALSE(r.menu->isEnabled());
  // Row 0 is open and inside the press band, so the disabled menu is what stops this tap.
  Tap_Settled(Node_Centre(channel->Get_Rows()[0].enter));
  EXPECT_TRUE(states.empty());
  channel->Set_Touch_Able(true);
  for (const auto& r : channel->Get_Rows()) EXPECT_TRUE(r.menu->isEnabled());
}

TEST_F(Title_Channel_Test, ScreenshotOfThePopup) {
  std::vector<Channel_Line> lines = Open_Channels(6);
  // Changes three rows so that one picture holds all four states: row 1 is full, row 2 is busy at
  // 85 of 100, row 3 is closed and the rest are free.
  lines[1].users = 100;
  lines[2].users = 85;
  lines[3].open = 0;
  Open_Popup(Channel_List(lines));
  director().step(0.f);
  const std::string path = (fs::current_path() / "title_channel_popup.png").string();
  ASSERT_TRUE(director().screenshot(path));
  // Checks that a picture was written, not how it looks; it stays in the working directory to be
  // viewed.
  EXPECT_GT(fs::file_size(path), 0u);
}

}  // namespace
}  // namespace scene_test
