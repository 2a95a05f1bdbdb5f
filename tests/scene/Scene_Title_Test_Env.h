// Shared set-up of the title tests: the real Scene_Title runs headless
// against a real HTTP server (the patch list, "Quiz.txt" and the channel
// list, from memory) and a TestPeer as the game server, with a recording
// host, a temporary data directory and a log capture.
//
//   TEST_F(Title_Fixture, X) {
//     Scene_Title* title = Run_Title();            // a new title in front
//     ASSERT_TRUE(Run_Until_State(title, 9));      // through intro, patch, notice file
//     ...
//   }
//
// Login_Reply_Values holds one value per field of the login reply;
// Write_Login_Reply puts them on the wire as Msg_SC_Login, so tests can
// check every field in the records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Resource_Catalogue.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Web_Services.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Patch_Test_Server.h"
#include "scene/Scene_Test_Env.h"
#include "startup/Scene_Title.h"
#include "support/Data_Dir.h"

namespace title_test {

using scene_test::director;

struct Friend_Values {
  int index = 0;
  std::string nick;
  uint8_t online = 0, gender = 0, level = 0, feel = 0;
  uint16_t grade = 0;
  uint8_t wear[7] = {};
};

struct Login_Reply_Values {
  uint8_t key = 0x5C;
  int player_index = 4711;
  std::string nick = "Budi";
  uint8_t gender = 1, age = 20, area1 = 10, area2 = 3, level = 7;
  int exp = 1200, exp_needed = 2000, jewels = 35, money = 98765, hearts = 4;
  uint8_t feel = 2;
  std::string status = "Halo semua";
  uint16_t grades[4] = {310, 12, 7, 9};
  uint8_t review = 10;
  float gift_cooldown = 12.5f, heart_timer = 240.f, couple_time = 3.25f;
  int value_a = 11, values_bcd[3] = {22, 33, 44};
  int ox_capacity = 30;
  std::vector<Friend_Values> friends;
  std::optional<int> friend_count;  // none: friends.size()
  uint8_t buy_level[7] = {1, 2, 3, 4, 5, 6, 7};
  uint8_t wear[7] = {11, 12, 13, 14, 15, 16, 17};
  uint8_t ox_question = 9, ox_answer = 4;
  struct Shop_Row {
    int money_amount, money_price, heart_amount, heart_price;
    uint16_t unused_word;
    float unused_float;
    uint16_t jewel_amount;
    float jewel_price;
  };
  Shop_Row shop[6] = {{1000, 1, 5, 2, 0, 0.f, 10, 15000.f},       {3000, 3, 10, 4, 0, 0.f, 30, 45000.f},
                      {5000, 5, 20, 8, 0, 0.f, 50, 75000.f},      {10000, 9, 40, 15, 0, 0.f, 100, 150000.f},
                      {30000, 25, 80, 28, 0, 0.f, 300, 450000.f}, {50000, 40, 160, 50, 7, 1.5f, 500, 750000.f}};
  std::vector<std::string> notices;
  std::optional<int> notice_count;  // none: notices.size()
  int events[4] = {5, 3, 1, 20};
  uint16_t settings_word = 77, max_hearts = 5;
  int lobby_counters[4] = {2, 40, 3, 1};
  int update_value = 9;
};

inline Wire_Friend_Entry Wire_Friend(const Friend_Values& f) {
  Wire_Friend_Entry w;
  w.m_Player_Index = f.index;
  w.m_Nick = f.nick;
  w.m_Online = f.online;
  w.m_Gender = f.gender;
  w.m_Level = f.level;
  w.m_Feel = f.feel;
  w.m_Grade = f.grade;
  std::memcpy(w.m_Wear, f.wear, sizeof w.m_Wear);
  return w;
}

// The reply as Msg_SC_Login holds it (the lists only up to their capacity).
inline Msg_SC_Login Login_Reply_Message(const Login_Reply_Values& v) {
  Msg_SC_Login m;
  Wire_Login_Player& pl = m.m_Player;
  pl.m_Key = v.key;
  pl.m_Player_Index = v.player_index;
  pl.m_Nick = v.nick;
  pl.m_Gender = v.gender;
  pl.m_Age = v.age;
  pl.m_Area1 = v.area1;
  pl.m_Area2 = v.area2;
  pl.m_Level = v.level;
  pl.m_Exp = v.exp;
  pl.m_Exp_Max = v.exp_needed;
  pl.m_Jewel = v.jewels;
  pl.m_Money = v.money;
  pl.m_Heart = v.hearts;
  pl.m_Feel = v.feel;
  pl.m_Status = v.status;
  std::memcpy(pl.m_Grade, v.grades, sizeof pl.m_Grade);
  pl.m_Review = v.review;
  pl.m_Heart_Gift_Time = v.gift_cooldown;
  pl.m_Heart_Time = v.heart_timer;
  pl.m_Couple_Time_Respawn = v.couple_time;
  pl.m_Player_Value_A = v.value_a;
  std::memcpy(pl.m_Player_Value, v.values_bcd, sizeof pl.m_Player_Value);
  pl.m_OX_Room_Capacity = v.ox_capacity;
  for (const Friend_Values& f : v.friends) m.m_Friends.push_back(Wire_Friend(f));
  for (int i = 0; i < 7; ++i) m.m_Shop.m_Avatar[i] = {v.buy_level[i], v.wear[i]};
  m.m_Shop.m_OX_Question_Seconds = v.ox_question;
  m.m_Shop.m_OX_Answer_Seconds = v.ox_answer;
  for (int i = 0; i < 6; ++i) {
    const auto& r = v.shop[i];
    m.m_Shop.m_Pack[i] = {r.money_amount, r.money_price,  r.heart_amount, r.heart_price,
                          r.unused_word,  r.unused_float, r.jewel_amount, r.jewel_price};
  }
  for (const std::string& n : v.notices) m.m_Notices.push_back(Wire_Notice(n));
  std::memcpy(m.m_Tail.m_Event, v.events, sizeof m.m_Tail.m_Event);
  m.m_Tail.m_Settings_Word = v.settings_word;
  m.m_Tail.m_Max_Heart = v.max_hearts;
  std::memcpy(m.m_Tail.m_Lobby_Count, v.lobby_counters, sizeof m.m_Tail.m_Lobby_Count);
  m.m_Tail.m_Update_Value = v.update_value;
  return m;
}

// Appends `part` as its codec writes it, with the text that the codec cut
// to `cut` (written at offset `at` of the part) put back whole as `text`.
template <class Part>
void Put_Stretched(PN_Packet& p, const Part& part, std::size_t at, std::string_view cut, const std::string& text) {
  PN_Packet scratch;
  Wire_Writer writer(scratch);
  writer(part);
  const char* bytes = scratch.Get_Buffer() + PN_Packet::kHeaderSize;
  const int split = static_cast<int>(at + cut.size());
  p.WriteData(bytes, split);
  p.WriteData(text.data() + cut.size(), static_cast<int>(text.size() - cut.size()));
  p.WriteData(bytes + split, scratch.Get_Written() - split);
}

// The reply on the wire. A reply that the codec could carry is its encoding;
// the overfull and broken ones (more entries than the client keeps, texts
// past their fields, counts that lie, a reply that ends after the friends)
// are written part by part with the same parts.
inline void Write_Login_Reply(PN_Packet& p, const Login_Reply_Values& v, bool stop_after_friends = false) {
  const Msg_SC_Login m = Login_Reply_Message(v);
  const bool texts_fit = v.nick.size() < WIRE_NICK_SIZE && v.status.size() < WIRE_STATUS_SIZE;
  bool entries_fit = v.friends.size() <= m.m_Friends.kMax && v.notices.size() <= m.m_Notices.kMax;
  for (const Friend_Values& f : v.friends) entries_fit = entries_fit && f.nick.size() < WIRE_NICK_SIZE;
  for (const std::string& n : v.notices) entries_fit = entries_fit && n.size() < WIRE_NOTICE_SIZE;
  if (texts_fit && entries_fit && !v.friend_count && !v.notice_count && !stop_after_friends) {
    m.Encode(p);
    return;
  }
  p.Clear();
  p.Set_Type(PT_SC_LOGIN);
  Wire_Writer w(p);
  w(m.m_Result);
  Put_Stretched(p, m.m_Player, 5, m.m_Player.m_Nick.view(), v.nick);  // after the key byte and the index
  w(v.friend_count.value_or(static_cast<int>(v.friends.size())));
  for (const Friend_Values& f : v.friends) {
    const Wire_Friend_Entry e = Wire_Friend(f);
    Put_Stretched(p, e, 4, e.m_Nick.view(), f.nick);  // after the index
  }
  if (stop_after_friends) return;
  w(m.m_Shop, v.notice_count.value_or(static_cast<int>(v.notices.size())));
  for (const std::string& n : v.notices) {
    const Wire_Notice cut(n);
    Put_Stretched(p, cut, 0, cut.view(), n);
  }
  w(m.m_Tail);
}

inline PN_Packet Result_Only(unsigned short type, unsigned char result) {
  PN_Packet p(type);
  p << result;
  return p;
}

// "Quiz.txt" with every link set, the flag given and the three server
// entries pointing at `port`.
inline std::string Quiz_Text(const std::string& flag, int port) {
  const std::string p = std::to_string(port);
  return "[Quiz]\r\n" + flag +
         "\thttp://check.example/maint\r\n-\r\nhttp://agree.example/terms\r\n-\r\n"
         "http://fan.example/page\r\n-\r\nhttp://notice.example/n\r\n-\r\nhttp://ios.example/r\r\n-\r\n"
         "http://store.example/app\r\n-\r\n3\r\n0\t127.0.0.1\t" +
         p + "\r\n1\t127.0.0.1\t" + p + "\r\n2\t127.0.0.1\t" + p + "\r\n";
}

// Two open channels (numbers 0 and 1) on `port`.
inline std::string Channel_List(int port) {
  const std::string p = std::to_string(port);
  return "[Channel]\n2\n0\tSatu\t127.0.0.1\t" + p + "\t1\t10\t100\n1\tDua\t127.0.0.1\t" + p + "\t1\t85\t100\n";
}

class Title_Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    director();
    g_Reset_All_Records();
    g_CHK_LOAD.store(0);
    g_CHK_LOAD_Count.store(0);
    g_CHK_LOAD_Count_Total.store(0);
    g_Clear_Scene_Registry();
    g_Set_Host(&host);
    ASSERT_TRUE(data_dir.Ok());
    ASSERT_TRUE(http.Ok());
    ASSERT_TRUE(peer.ok());
    Web_Services web;
    web.patch_url = http.Url();
    web.channel_url = http.Url();
    g_Set_Web_Services(web);
    http.Put("/Quiz/PatchList.txt", "0\r\n0\r\n\r\n\r\n");  // version 0: nothing to patch (over 9 bytes)
    http.Put("/Quiz/Quiz.txt", Quiz_Text("NO", peer.port()));
    http.Put("/channel/index_real.php", Channel_List(peer.port()));
  }

  void TearDown() override {
    // What the title logged helps to read a failure.
    if (HasFailure()) {
      for (const std::string& line : log.Lines()) std::fprintf(stderr, "  log: %s\n", line.c_str());
    }
    Run_Empty_Scene();
    Scene_Base::NT_DISCONNECT();
    engine::drainMainThreadQueue();
    g_Set_Host(nullptr);
    g_Clear_Scene_Registry();
    g_Reset_All_Records();
    g_Set_Web_Services({});
    g_List_Scene_ID = 0;
    g_CHK_LOAD.store(0);
  }

  static void Run_Empty_Scene() {
    engine::Director& d = director();
    d.resume();
    if (engine::Scene* old = d.runningScene()) old->removeAllChildren();
    d.replaceScene(engine::Scene::create());
    d.step(0.f);
  }

  // A new title in front, as if `previous` had run before it.
  Scene_Title* Run_Title(int previous = 1) {
    engine::Director& d = director();
    d.resume();
    g_List_Scene_ID = previous;
    auto scene = Scene_Title::scene();
    auto* title = dynamic_cast<Scene_Title*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    return title;
  }

  // A chosen channel that the notice step finds (no popup).
  void Choose_Channel(int port) {
    g_SERVER_CHANNEL_Count_Max = 1;
    g_SERVER_CHANNEL_INFO[0].m_Channel = 7;
    std::snprintf(g_SERVER_CHANNEL_INFO[0].m_Address, sizeof g_SERVER_CHANNEL_INFO[0].m_Address, "127.0.0.1");
    g_SERVER_CHANNEL_INFO[0].m_Port = port;
    g_SERVER_CHANNEL_Index = 7;
  }

  // Frames of 0.1 s until the title reaches `state`.
  bool Run_Until_State(Scene_Title* title, int state, int ms = 10000) {
    return Step_Frames_Until([&] { return title->Get_Step() == state; }, ms);
  }
  static bool Step_Frames_Until(const std::function<bool()>& pred, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      director().step(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A tap at the centre of a node, then frames for the button's release.
  static void Tap(const engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    Tap_At(engine::Vec2{box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height});
  }
  static void Tap_At(engine::Vec2 point) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, point);
    d.step(0.f);
    d.injectTouch(engine::TouchPhase::Ended, 1, point);
    for (int i = 0; i < 3; ++i) d.step(0.05f);
  }
  // The first node of that name under `root` that is visible in the tree.
  static engine::Node* Find_Visible(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->name() == name && root->isVisibleInTree()) return root;
    for (const auto& child : root->children()) {
      if (engine::Node* n = Find_Visible(child.get(), name)) return n;
    }
    return nullptr;
  }

  // Touch-to-start, the connection, the key seed: returns the login the
  // peer received (nullptr when none came).
  std::unique_ptr<PN_Packet> Touch_To_Login(TestPeer& p, unsigned short expected = PT_CS_LOGIN) {
    Tap_At(engine::Vec2{240.f, 400.f});
    if (!p.waitClient()) return nullptr;
    const uint8_t seed[NT_KEY_SIZE] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6,
                                       7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4};
    if (!p.sendSeed(seed, 1)) return nullptr;
    std::unique_ptr<PN_Packet> request;
    Step_Frames_Until(
        [&] {
          request = p.expect(expected, std::chrono::milliseconds(1));
          return request != nullptr;
        },
        8000);
    return request;
  }

  // Sends a reply from the peer and steps frames of 0 s until `taken`.
  static bool Deliver(TestPeer& p, const PN_Packet& packet, const std::function<bool()>& taken) {
    if (!p.send(packet)) return false;
    return scene_test::Step_Until(taken);
  }

  Temp_Data_Dir data_dir;
  Recording_Host host;
  Log_Capture log;
  scene_test::Patch_Test_Server http;
  TestPeer peer;
};

}  // namespace title_test
