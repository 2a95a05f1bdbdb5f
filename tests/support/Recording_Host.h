// Recording_Host: a Host for tests that writes down every call it receives,
// in order, as one short string each, and answers the calls that return
// something with values the test sets beforehand.
//
//   Recording_Host host;
//   host.google_id = "g-123";
//   g_Set_Host(&host);                 // and g_Set_Host(nullptr) afterwards
//   ... run the code under test ...
//   EXPECT_EQ(host.Calls(), (std::vector<std::string>{"OpenURL(http://x)"}));
//   EXPECT_TRUE(host.Called("hook(memo_start)"));
//
// Call strings: the method name, then its arguments in parentheses joined by
// ',' with no spaces, e.g. "textInputLength(1,12)", "purchaseItem(0,jewel)",
// "adKitInit(id,secret)", "GetPushToken()". The purchaseItemN and hook
// helpers of Host arrive as "purchaseItem(N-1,text)" and "hook(name)".
// Thread-safe, so calls made from a worker thread are recorded too.
// Free of engine code: it only needs the Host interface.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/Host.h"

class Recording_Host : public Host {
 public:
  // Results returned by the calls that have one.
  std::string google_id;
  std::string facebook_id;
  int update_required = 0;

  std::vector<std::string> Calls() const;
  bool Called(const std::string& call) const;
  // How many recorded calls equal `call` exactly.
  int Count(const std::string& call) const;
  // How many recorded calls begin with `prefix` (e.g. "hook(").
  int Count_Prefix(const std::string& prefix) const;
  void Clear();

  void GetPushToken() override;
  void OpenURL(const std::string& url) override;
  void openQuizIntroduce(int player_index) override;
  void openQuizRank(int player_index) override;
  void badgetDefault() override;
  void hideBannerAd() override;
  void showMediumAd() override;
  void hideMediumAd() override;

  void google_init() override;
  void google_login_check() override;
  void google_login() override;
  void google_logout() override;
  void facebook_init() override;
  void facebook_login_check() override;
  void facebook_login() override;
  void facebook_logout() override;
  std::string google_getId() override;
  std::string facebook_getId() override;

  void adKitInit(const std::string& client_id, const std::string& secret_key) override;
  void adKit(const std::string& call, const std::vector<std::string>& args) override;
  int get_update() override;
  void textInputLength(int field_index, int maximum) override;
  void textInputIndex(int field_index) override;
  void purchaseItem(int pack_index, const std::string& text) override;
  void cashTree() override;
  void hook(const std::string& name) override;

 private:
  void Record(std::string call);

  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Calls;
};
