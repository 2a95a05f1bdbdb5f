// The push web calls against a real HTTP server on 127.0.0.1: the exact
// request line each call produces (the raw target, so a doubled slash or a
// reordered query would show), nothing sent without a configured service,
// and the profile picture's answer handling.
#include "lobby/Push_Web.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/Player_Info.h"
#include "data/Web_Services.h"
#include "engine/MainThread.h"
#include "scene/Recording_Web_Service.h"
#include "support/Data_Dir.h"

namespace {

using namespace std::chrono_literals;

// Points the push web service at url ("" = none); the other services stay unset.
void Use_Push_Service(const std::string& url) {
  Web_Services services;
  services.push_url = url;
  g_Set_Web_Services(services);
}

class Push_Web_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_index_ = g_PLAYER_INFO.m_Player_Index;
    Use_Push_Service(service.url());
  }
  void TearDown() override {
    engine::drainMainThreadQueue();
    Use_Push_Service("");
    g_PLAYER_INFO.m_Player_Index = saved_index_;
  }

  // Runs the main thread's queue until done() holds (the HTTP answers are
  // handed over there), for at most ten seconds.
  static bool Drain_Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::drainMainThreadQueue();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  Recording_Web_Service service;
  int saved_index_ = -1;
};

struct Push_Case {
  const char* name;
  int own_index;
  std::function<bool()> call;
  const char* target;
};

TEST_F(Push_Web_Test, EveryCallSendsItsExactPathAndQuery) {
  const Push_Case cases[] = {
      {"message", 4321, [] { return Push_Send(77); }, "/gcm/gcm_send_quiz.php?Send_Player_Index=77&Player_Index=4321"},
      {"heart", 4321, [] { return Push_Send_Heart(78); },
       "/gcm/gcm_send_quiz_heart.php?Send_Player_Index=78&Player_Index=4321"},
      {"jewel", 4321, [] { return Push_Send_Jewel(79); },
       "/gcm/gcm_send_quiz_jewel.php?Send_Player_Index=79&Player_Index=4321"},
      {"grade", 4321, [] { return Push_Send_Grade(4321); }, "/http/memo_grade.php?Player_Index=4321"},
      {"iq from the OX room keeps its doubled slash", 4321, [] { return Push_Send_Iq(4321, Push_Iq_Room::OX); },
       "//http/memo_iq.php?Player_Index=4321"},
      {"iq from a multiple-choice room", 4321, [] { return Push_Send_Iq(4321, Push_Iq_Room::Quiz); },
       "/http/memo_iq.php?Player_Index=4321"},
      {"not logged in: the own index is -1", -1, [] { return Push_Send(5); },
       "/gcm/gcm_send_quiz.php?Send_Player_Index=5&Player_Index=-1"},
      {"negative recipient", 12, [] { return Push_Send_Heart(-7); },
       "/gcm/gcm_send_quiz_heart.php?Send_Player_Index=-7&Player_Index=12"},
      {"extremes of int", INT_MAX, [] { return Push_Send_Jewel(INT_MIN); },
       "/gcm/gcm_send_quiz_jewel.php?Send_Player_Index=-2147483648&Player_Index=2147483647"},
      {"negative progress index", 0, [] { return Push_Send_Grade(-2147483647); },
       "/http/memo_grade.php?Player_Index=-2147483647"},
  };
  std::vector<std::string> expected;
  for (const Push_Case& c : cases) {
    g_PLAYER_INFO.m_Player_Index = c.own_index;
    EXPECT_TRUE(c.call()) << c.name;
    expected.push_back(c.target);
  }
  // One worker sends them in order, so the list lines up with the table.
  ASSERT_TRUE(service.Wait_Requests(expected.size()));
  const std::vector<std::string> got = service.Targets();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << cases[i].name;
}

TEST_F(Push_Web_Test, ABaseUrlWithATrailingSlashGivesTheSamePaths) {
  Use_Push_Service(service.url() + "/");
  g_PLAYER_INFO.m_Player_Index = 3;
  ASSERT_TRUE(Push_Send_Iq(3, Push_Iq_Room::OX));
  ASSERT_TRUE(Push_Send(9));
  ASSERT_TRUE(service.Wait_Requests(2));
  EXPECT_EQ(service.Targets(), (std::vector<std::string>{"//http/memo_iq.php?Player_Index=3",
                                                         "/gcm/gcm_send_quiz.php?Send_Player_Index=9&Player_Index=3"}));
}

TEST_F(Push_Web_Test, WithoutAServiceNothingIsSentAndEachCallLogsOnce) {
  g_PLAYER_INFO.m_Player_Index = 1;
  Use_Push_Service("");
  {
    Log_Capture log;
    const std::function<bool()> calls[] = {
        [] { return Push_Send(2); },
        [] { return Push_Send_Heart(2); },
        [] { return Push_Send_Jewel(2); },
        [] { return Push_Send_Grade(1); },
        [] { return Push_Send_Iq(1, Push_Iq_Room::OX); },
        [] { return Push_Send_Iq(1, Push_Iq_Room::Quiz); },
        [] { return Push_Get_Profile_Pic("pic", 1, {}, [](const engine::HttpResponse&) {}); },
    };
    for (const auto& call : calls) EXPECT_FALSE(call());
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
      if (line.find("no push web service") != std::string::npos) lines.push_back(line);
    EXPECT_EQ(lines.size(), std::size(calls)) << "one line per call";
  }
  // Requests go out one after another: once this marker has arrived, any
  // earlier request would have arrived before it.
  Use_Push_Service(service.url());
  ASSERT_TRUE(Push_Send_Grade(1));
  ASSERT_TRUE(service.Wait_Requests(1));
  EXPECT_EQ(service.Targets(), std::vector<std::string>{"/http/memo_grade.php?Player_Index=1"});
}

TEST_F(Push_Web_Test, ProfilePictureArrivesWithItsTagAndBytes) {
  const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
  service.Answer("/http/image_return.php", 200, png);
  std::vector<engine::HttpResponse> answers;
  ASSERT_TRUE(
      Push_Get_Profile_Pic("My_Picture", -3, {}, [&answers](const engine::HttpResponse& r) { answers.push_back(r); }));
  ASSERT_TRUE(Drain_Until([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0].tag, "My_Picture");
  EXPECT_EQ(answers[0].body, png);
  EXPECT_EQ(service.Targets(), std::vector<std::string>{"/http/image_return.php?vp_mb_id=-3"});
}

TEST_F(Push_Web_Test, ProfilePictureWithoutABodyOrOwnerDoesNothing) {
  // Each row is one failing load, followed by a load that succeeds: requests
  // are answered in order, so once the second has been handled, the first
  // would have been too.
  struct Row {
    const char* name;
    int status;
    const char* body;
    bool owner_expires;
  };
  const Row rows[] = {
      {"empty answer", 200, "", false},
      {"not found", 404, "missing", false},
      {"server error", 500, "oops", false},
      {"owner gone before the answer", 200, "picture", true},
  };
  for (const Row& row : rows) {
    service.Answer("/http/image_return.php", row.status, row.body);
    service.Answer("/gcm/gcm_banner.php", 200, "marker");  // any other path answers with a body
    std::vector<std::string> seen;
    auto owner = std::make_shared<int>(0);
    ASSERT_TRUE(Push_Get_Profile_Pic("failing", 5, owner, [&seen](const engine::HttpResponse& r) {
      seen.push_back(r.tag);
    })) << row.name;
    if (row.owner_expires) owner.reset();
    bool marker = false;
    engine::HttpClient::instance().get(service.url() + "/gcm/gcm_banner.php", "marker", {},
                                       [&marker](const engine::HttpResponse&) { marker = true; });
    ASSERT_TRUE(Drain_Until([&] { return marker; })) << row.name;
    EXPECT_TRUE(seen.empty()) << row.name;
  }
}

TEST_F(Push_Web_Test, ProfilePictureWithANullTagIsSentUntagged) {
  service.Answer("/http/image_return.php", 200, "img");
  std::vector<engine::HttpResponse> answers;
  ASSERT_TRUE(Push_Get_Profile_Pic(nullptr, 0, {}, [&](const engine::HttpResponse& r) { answers.push_back(r); }));
  ASSERT_TRUE(Drain_Until([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0].tag, "");
  EXPECT_EQ(answers[0].body, "img");
}

}  // namespace
