// The post box under test: a Scene_Post running on the connection the
// shared fixture opened to a real TestPeer, with builders for the server's
// messages and helpers that deliver one and press the screen's buttons.
#pragma once

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/Player_Info.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobby/Scene_Post.h"
#include "net/NT_Packet_Buffer.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "support/Codec_Frames.h"

namespace post_test {

using namespace scene_test;

constexpr int kOwnIndex = 500;
constexpr unsigned char kKey = 0x21;

// One post of a PT_SC_POST_LIST.
struct Post_Spec {
  int id = 1;
  unsigned char kind = 4;
  unsigned char attach = 0;
  int amount = 0;
  int sender = 700;
  std::string nick = "Budi";
  std::string text = "Halo";
  std::string title = "NULL";
};

inline PN_Packet Post_List(const std::vector<Post_Spec>& posts, unsigned char r = 0) {
  Msg_SC_Post_List m;
  m.m_Result = r;
  for (const Post_Spec& s : posts) {
    Wire_Post_Entry e;
    e.m_Id = s.id;
    e.m_Kind = s.kind;
    e.m_Attach = s.attach;
    e.m_Amount = s.amount;
    e.m_Sender = s.sender;
    e.m_Nick = s.nick;
    e.m_Text = s.text;
    e.m_Title = s.title;
    EXPECT_TRUE(m.m_Posts.push_back(e)) << "more posts than one list carries";
  }
  return g_Frame_Of(m);
}

// A PT_SC_PROFILE as the server sends it (four trailing ints included).
struct Profile_Spec {
  unsigned char echo = 4;
  int index = 700;
  std::string nick = "Budi";
  unsigned char gender = 1, age = 20, area1 = 1, area2 = 2, iq = 33;
  unsigned short grade = 300, wins = 7;
  unsigned char feel = 1;
  std::string status = "Halo semua";
  unsigned char items[7] = {1, 2, 0, 1, 0, 0, 1};
  unsigned char levels[7] = {2, 1, 1, 1, 1, 1, 1};
};

inline PN_Packet Profile(const Profile_Spec& s, unsigned char r = 0) {
  Msg_SC_Profile m;
  m.m_Result = r;
  m.m_Echo = s.echo;
  m.m_Player_Index = s.index;
  m.m_Nick = s.nick;
  m.m_Gender = s.gender;
  m.m_Age = s.age;
  m.m_Area1 = s.area1;
  m.m_Area2 = s.area2;
  m.m_Iq = s.iq;
  m.m_Grade = s.grade;
  m.m_Wins = s.wins;
  m.m_Feel = s.feel;
  m.m_Status = s.status;
  std::memcpy(m.m_Wear, s.items, sizeof m.m_Wear);
  std::memcpy(m.m_Levels, s.levels, sizeof m.m_Levels);
  return g_Frame_Of(m);
}

class Post_Fixture : public Scene_Fixture {
 protected:
  void SetUp() override {
    Scene_Fixture::SetUp();
    g_PLAYER_INFO.m_Player_Index = kOwnIndex;
    std::snprintf(g_PLAYER_INFO.m_Nick, sizeof g_PLAYER_INFO.m_Nick, "Aku");
    ASSERT_TRUE(Connect_Keyed(peer));
    g_byKey = kKey;
    g_Register_Scene(Scene_Kind::Post, [] { return Scene_Post::scene(); });
    // The lobby is another module's: a bare scene stands in for it.
    g_Register_Scene(Scene_Kind::Main, [] { return engine::Scene::create(); });
    post = Run_Post();
    ASSERT_NE(post, nullptr);
    list_request = peer.expect(PT_CS_POST_LIST);
    ASSERT_NE(list_request, nullptr);
  }

  void TearDown() override {
    g_BANNED_WORD.Clear();
    Scene_Fixture::TearDown();
  }

  // A new scene with a new post box, applied by one frame.
  static Scene_Post* Run_Post() {
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) old->removeAllChildren();
    d.replaceScene(Scene_Post::scene());
    d.step(0.f);
    return Running_Post();
  }

  static Scene_Post* Running_Post() {
    engine::Scene* scene = director().runningScene();
    if (scene == nullptr || scene->children().empty()) return nullptr;
    return dynamic_cast<Scene_Post*>(scene->children().front().get());
  }

  // Sends a frame from the peer and steps until the screen has taken every
  // queued frame.
  bool Deliver(const PN_Packet& packet) {
    if (gp_NT_Socket == nullptr || !peer.send(packet)) return false;
    NT_Packet_Buffer& queue = gp_NT_Socket->Get_NT_Packet_Buffer();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (queue.Get_Queued_Bytes() <= 0) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Step_Until([&] { return gp_NT_Socket == nullptr || queue.Get_Queued_Bytes() <= 0; });
  }

  bool List(const std::vector<Post_Spec>& posts) { return Deliver(Post_List(posts)); }

  // The next request M the post box sent, read back whole (Decode_Sent).
  template <class M>
  M Expect_Message() {
    std::unique_ptr<PN_Packet> got = peer.expect(M::kType);
    return Decode_Sent<M>(got.get(), kKey);
  }

  // Runs a popup's 0.2 s shrink and its _End step.
  static void Finish_Popup() {
    for (int i = 0; i < 4; ++i) director().step(0.1f);
  }

  // Opens the post with `id`: a non-present post waits for its sender's profile.
  bool Open(int id, const Profile_Spec& sender = Profile_Spec{}) {
    post->Callback_Post_Read(id);
    const int at = [&] {
      for (std::size_t i = 0; i < post->Get_Posts().size(); ++i)
        if (post->Get_Posts()[i].m_Id == id) return static_cast<int>(i);
      return -1;
    }();
    if (at < 0) return false;
    if (post->Get_Posts()[static_cast<std::size_t>(at)].m_Kind != 1) {
      auto asked = peer.expect(PT_CS_PROFILE);
      if (asked == nullptr) return false;
      if (!Deliver(Profile(sender))) return false;
    }
    Finish_Popup();
    return post->Get_Detail()->isVisible();
  }

  std::string Alarm_Text() const { return post->Get_Alarm_Text(); }

  Scene_Post* post = nullptr;
  std::unique_ptr<PN_Packet> list_request;  // the entering request
};

}  // namespace post_test
