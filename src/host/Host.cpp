#include "host/Host.h"

#include <atomic>

namespace {

// Stands in until a real host is installed (and in headless runs), so the
// game can call the host unconditionally.
class Null_Host final : public Host {
 public:
  void GetPushToken() override {}
  void OpenURL(const std::string&) override {}
  void openQuizIntroduce(int) override {}
  void openQuizRank(int) override {}
  void badgetDefault() override {}
  void hideBannerAd() override {}
  void showMediumAd() override {}
  void hideMediumAd() override {}
  void google_init() override {}
  void google_login_check() override {}
  void google_login() override {}
  void google_logout() override {}
  void facebook_init() override {}
  void facebook_login_check() override {}
  void facebook_login() override {}
  void facebook_logout() override {}
  std::string google_getId() override { return {}; }
  std::string facebook_getId() override { return {}; }
  void adKitInit(const std::string&, const std::string&) override {}
  void adKit(const std::string&, const std::vector<std::string>&) override {}
  int get_update() override { return 0; }
  void textInputLength(int, int) override {}
  void textInputIndex(int) override {}
  void purchaseItem(int, const std::string&) override {}
  void cashTree() override {}
  void hook(const std::string&) override {}
};

Null_Host s_Null_Host;
// Atomic because the JNI bridge may install its host from the renderer thread
// while another thread already asks for it.
std::atomic<Host*> s_Host{nullptr};

}  // namespace

Host& g_Get_Host() {
  Host* host = s_Host.load(std::memory_order_acquire);
  return host ? *host : s_Null_Host;
}

void g_Set_Host(Host* host) { s_Host.store(host, std::memory_order_release); }
