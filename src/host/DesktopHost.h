// DesktopHost: the Host of the desktop program, playing the phone's host
// activity with local means.
//
//   Desktop_Host_Config c;
//   c.data_dir = g_Get_Data_Dir();
//   c.google_id = settings.google_id;  c.store_key = settings.store_key;  ...
//   DesktopHost host(c);               // the store is ready from here on
//   g_Set_Host(&host);                 // and g_Set_Host(nullptr) before it dies
//
// - Links: only http:// and https:// links without control characters are
//   opened (market: links have no desktop handler: logged and dropped; any
//   other scheme is refused with a log line). The link is handed to the open
//   command ("xdg-open") as one argument of a spawned process, never through
//   a shell. A link that cannot open (the command is missing, or exits with
//   a failure, as xdg-open does when the machine has no browser) is reported
//   through Host_Entries (g_Host_Link_Failed, posted to the main thread), and
//   the screen in front shows its address in an alarm box.
// - Social logins: the configured identities. google_login/facebook_login
//   report a finished login through Host_Entries, posted to the main thread
//   so it happens after the call returned, as on the phone. With an empty
//   identity the login fails the way a cancelled phone login does: nothing is
//   reported, a log line says why.
// - Push token: 32 random bytes in hex, made once and kept in
//   "Push_Token.dat" of the data directory (mode 0600); posted through
//   Host_Entries after GetPushToken. Never logged.
// - Store (a sandbox of the phone's store): its item list is "loaded" on the
//   first frame after the host is made (store ready). purchaseItem1..6 opens
//   the purchase sheet (Store_Sheet: the pack, its price, Buy and Cancel)
//   over the running screen; Buy posts a receipt (JSON with the pack index,
//   a random order id, the player index and the time) and its signature
//   (hex of libsodium crypto_auth of the receipt under the 64-hex-digit store
//   key), for the game server to check; Cancel, or the sheet closing with its
//   screen, reports a failed purchase. One purchase at a time: another one
//   asked while the sheet is open fails at once.
// - Ads, analytics hooks, web pages, keyboard limits: one JSON line each,
//   {"call":"<host method>","args":[...]}, appended to analytics_log
//   (default "analytics.log" in the data directory). The ad kit's secret key
//   is written only as "(set)" or "(not set)".
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/Host.h"

struct Desktop_Host_Config {
  std::string data_dir;       // where the push token is kept; "" = g_Get_Data_Dir()
  std::string analytics_log;  // "" = "analytics.log" in the data directory
  std::string google_id;
  std::string facebook_id;
  std::string store_key;    // 64 hex digits; secret
  bool store_sheet = true;  // false: purchases wait for Answer_Store_Sheet without drawing a sheet
  std::string open_command = "xdg-open";
  int update_required = 0;
};

inline constexpr const char* PUSH_TOKEN_FILE_NAME = "Push_Token.dat";

class Store_Sheet;

class DesktopHost : public Host {
 public:
  explicit DesktopHost(Desktop_Host_Config config);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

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

  // Receipt and signature as purchaseItem makes them; false (both empty)
  // when the store key is not 64 hex digits or the receipt cannot be made.
  bool Make_Receipt(int pack_index, std::string& receipt, std::string& signature) const;

  // Answers the open purchase as its sheet's Buy (true) or Cancel would;
  // false when no purchase is open.
  bool Answer_Store_Sheet(bool buy);
  // The pack of the open purchase, -1 when none is open.
  int Open_Purchase() const { return m_Open_Pack; }

  // Waits until every open command started so far has exited and returns how
  // many there were (tests; the destructor leaves the others' watchers to end on their own).
  int Wait_For_Open_Commands();

 private:
  void Log_Call(const char* call, const nlohmann::json& args);
  // The kept token, made and stored on first use; "" when none can be made.
  std::string Load_Or_Make_Push_Token();
  std::string Data_File(const char* name) const;
  // Joins the watchers of open commands that have finished.
  void Reap_Children();

  // One started open command: its watcher waits for the exit (so no process
  // stays a zombie) and reports a failed one.
  struct Open_Command {
    std::thread watcher;
    std::shared_ptr<std::atomic<bool>> done;
  };

  Desktop_Host_Config m_Config;
  int m_Open_Pack = -1;             // the purchase whose sheet is open
  Store_Sheet* m_pSheet = nullptr;  // that sheet, when one is drawn
  std::vector<Open_Command> m_Children;
};
