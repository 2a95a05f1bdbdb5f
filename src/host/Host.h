// Host: every call the game makes into the activity that hosts it (links,
// social logins, the app store, ads, analytics hooks, keyboard limits, push
// token). The desktop program installs a DesktopHost, the Android build the
// JNI bridge; tests install a recording host.
//
//   g_Set_Host(&my_host);          // the host outlives every screen
//   g_Get_Host().OpenURL(url);
//
// Calls are made from the main thread. Results that come back later (a social
// login, a purchase, a push token) arrive as single-field writes to the shared
// records (see Host_Entries.h), never as calls into a screen.
#pragma once

#include <string>
#include <vector>

class Host {
 public:
  virtual ~Host() = default;

  virtual void GetPushToken() = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void openQuizIntroduce(int player_index) = 0;
  virtual void openQuizRank(int player_index) = 0;
  virtual void badgetDefault() = 0;
  virtual void hideBannerAd() = 0;
  virtual void showMediumAd() = 0;
  virtual void hideMediumAd() = 0;

  // Social logins; the outcome is written into g_ACCOUNT_INFO by the host.
  virtual void google_init() = 0;
  virtual void google_login_check() = 0;
  virtual void google_login() = 0;
  virtual void google_logout() = 0;
  virtual void facebook_init() = 0;
  virtual void facebook_login_check() = 0;
  virtual void facebook_login() = 0;
  virtual void facebook_logout() = 0;
  virtual std::string google_getId() = 0;
  virtual std::string facebook_getId() = 0;

  // The ad and analytics kit, initialised once at launch with two settings.
  virtual void adKitInit(const std::string& client_id, const std::string& secret_key) = 0;
  // One call of the ad and analytics kit by name, with its arguments as text
  // (the screens use the named forms below).
  virtual void adKit(const std::string& call, const std::vector<std::string>& args) = 0;
  void openInterstitial(const std::string& placement) { adKit("openInterstitial", {placement}); }
  void trackEvent(const std::string& category, const std::string& action, const std::string& label, double value) {
    adKit("trackEvent", {category, action, label, std::to_string(value)});
  }
  // A sale: revenue in `currency`, with the store's receipt and signature.
  void trackPurchaseEvent(const std::string& name, double revenue, const std::string& currency,
                          const std::string& receipt, const std::string& signature) {
    adKit("trackPurchaseEvent", {name, std::to_string(revenue), currency, receipt, signature});
  }
  void setUserId(const std::string& id) { adKit("setUserId", {id}); }
  void setUserBirth(const std::string& date) { adKit("setUserBirth", {date}); }
  void setUserGender(const std::string& gender) { adKit("setUserGender", {gender}); }
  void setUserLevel(int level) { adKit("setUserLevel", {std::to_string(level)}); }
  void setUserFriends(int friends) { adKit("setUserFriends", {std::to_string(friends)}); }
  void setUserAccountType(const std::string& type) { adKit("setUserAccountType", {type}); }

  virtual int get_update() = 0;  // 1: the app must be updated

  virtual void textInputLength(int field_index, int maximum) = 0;
  virtual void textInputIndex(int field_index) = 0;

  // Jewel pack 1 to 6 (pack index 0 to 5).
  virtual void purchaseItem(int pack_index, const std::string& text) = 0;
  virtual void cashTree() = 0;
  void purchaseItem1(const std::string& text) { purchaseItem(0, text); }
  void purchaseItem2(const std::string& text) { purchaseItem(1, text); }
  void purchaseItem3(const std::string& text) { purchaseItem(2, text); }
  void purchaseItem4(const std::string& text) { purchaseItem(3, text); }
  void purchaseItem5(const std::string& text) { purchaseItem(4, text); }
  void purchaseItem6(const std::string& text) { purchaseItem(5, text); }

  // Analytics hooks around user actions ("memo_start", "quiz_end_session", ...).
  virtual void hook(const std::string& name) = 0;
  void memo_start() { hook("memo_start"); }
  void memo_end() { hook("memo_end"); }
  void couple_start() { hook("couple_start"); }
  void couple_end() { hook("couple_end"); }
  void pet_buy_start() { hook("pet_buy_start"); }
  void pet_buy_end() { hook("pet_buy_end"); }
  void regame_start() { hook("regame_start"); }
  void regame_end() { hook("regame_end"); }
  void present_start() { hook("present_start"); }
  void present_end() { hook("present_end"); }
  void item_start() { hook("item_start"); }
  void item_end() { hook("item_end"); }
  void friend_start() { hook("friend_start"); }
  void friend_end() { hook("friend_end"); }
  void money_buy_start() { hook("money_buy_start"); }
  void money_buy_end() { hook("money_buy_end"); }
  void heart_buy_start() { hook("heart_buy_start"); }
  void heart_buy_end() { hook("heart_buy_end"); }
  void jewel_buy_start() { hook("jewel_buy_start"); }
  void jewel_buy_end() { hook("jewel_buy_end"); }
  void quiz_start() { hook("quiz_start"); }
  void quiz_end() { hook("quiz_end"); }
  void quiz_start_session() { hook("quiz_start_session"); }
  void quiz_end_session() { hook("quiz_end_session"); }
};

// The installed host. Until one is installed, a host that does nothing.
Host& g_Get_Host();
void g_Set_Host(Host* host);
