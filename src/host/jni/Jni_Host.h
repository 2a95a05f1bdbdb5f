// Jni_Host: the Host of the Android build. Each call goes to the method of
// the same name on the Java host class "com/norvel/Triviora/Quiz": static
// methods on the class, the social-login and cashTree methods on the
// activity object its static getJavaActivity() returns.
//
//   static Jni_Host host;     // the bridge installs one when it is loaded
//   g_Set_Host(&host);
//
// Every call works from any thread (a native thread is attached to the VM),
// checks and clears a Java exception it caused (logged, never a crash) and
// does nothing when there is no VM. Results that Java sends back (ids) are
// copied with bounds.
#pragma once

#include <jni.h>

#include <string>

#include "host/Host.h"

class Jni_Host : public Host {
 public:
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
};
