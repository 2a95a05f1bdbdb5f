/*
 * Plays the phone's host activity with a log file, spawned processes and a local store. Calls that
 * owe the game an answer post a g_Host_* entry to the main thread, and that entry writes the
 * shared records the screens poll. Ads, hooks and page calls end in Log_Call as one JSON line. A
 * link runs in a child process with a watcher thread, listed in m_Children until it is reaped. A
 * purchase goes from purchaseItem, through a sheet if one is drawn, to Answer_Store_Sheet;
 * m_Open_Pack admits one at a time.
 */
#include "host/DesktopHost.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/Atomic_File.h"
#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "host/Host_Entries.h"
#include "host/Store_Sheet.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so that the browser gets the
// same environment.
extern char** environ;

namespace {

constexpr std::size_t PUSH_TOKEN_BYTES = 32;
// Two digits per byte: 32 bytes make 64 characters, the exact length a kept token must have to be
// reused.
constexpr std::size_t PUSH_TOKEN_HEX = PUSH_TOKEN_BYTES * 2;
constexpr std::size_t RECEIPT_NONCE_BYTES = 16;

bool starts_with_nocase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool is_hex(const char* text, std::size_t size) {
  return std::all_of(text, text + size, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a NUL, which needs the extra character and is dropped again below:
  // 32 bytes take a buffer of 65 and leave a string of 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// The store key is 64 hex digits (32 bytes). Anything else is no key.
bool decode_store_key(const std::string& hex, unsigned char (&key)[crypto_auth_KEYBYTES]) {
  std::size_t bin_len = 0;
  const char* end = nullptr;
  // Because an end pointer is passed, sodium_hex2bin stops at the first non-hex character and can
  // still return 0: 64 characters with a 'z' after the first 10 digits would give 5 bytes. The
  // byte count and end checks turn such a partial decode into a failure.
  if (hex.size() != crypto_auth_KEYBYTES * 2 ||
      sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), nullptr, &bin_len, &end) != 0 ||
      bin_len != crypto_auth_KEYBYTES || end != hex.data() + hex.size()) {
    // A failed decode may already have written part of the key; wiping it here leaves the caller
    // nothing to clean up on false.
    sodium_memzero(key, sizeof key);
    return false;
  }
  return true;
}

// The screens learn of it on the main thread, as of every host result.
void Report_Link_Failure(const std::string& url) {
  engine::runOnMainThread([url] { g_Host_Link_Failed(url); });
}

}  // namespace

DesktopHost::DesktopHost(Desktop_Host_Config config) : m_Config(std::move(config)) {
  if (sodium_init() < 0) g_Log("DesktopHost: libsodium could not start; no push token or receipts");
  // The store's item list "loads" by the first frame, as a phone's arrives
  // after start.
  engine::runOnMainThread([] { g_Host_Store_Ready(); });
}

DesktopHost::~DesktopHost() {
  if (m_pSheet != nullptr) m_pSheet->Detach();  // the sheet may outlive this host in its screen
  // Finished watchers are joined and the rest detached, because destroying a std::thread that is
  // still joinable ends the program through std::terminate.
  Reap_Children();
  // A watcher holds nothing of the host: it may outlive it.
  for (Open_Command& child : m_Children) child.watcher.detach();
}

// The configured directory wins over g_Get_Data_Dir(). An empty result means there is no directory
// to keep files in, and callers must test for it. "/a/b" and "/a/b/" lead to the same file.
std::string DesktopHost::Data_File(const char* name) const {
  std::string dir = m_Config.data_dir.empty() ? g_Get_Data_Dir() : m_Config.data_dir;
  if (dir.empty()) return {};
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

// Logging is best effort: without a path, or when the file cannot be opened, the line is dropped
// and the game's call goes on.
void DesktopHost::Log_Call(const char* call, const nlohmann::json& args) {
  const std::string path = m_Config.analytics_log.empty() ? Data_File("analytics.log") : m_Config.analytics_log;
  if (path.empty()) return;
  const nlohmann::json line = {{"call", call}, {"args", args}};
  // Texts from the game may hold bytes that are not UTF-8; replace them
  // instead of failing the whole line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // O_CLOEXEC keeps the descriptor out of a browser that OpenURL may spawn; mode 0600 counts only
  // when the file is created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    g_Log("DesktopHost: cannot open the analytics log (%s)", std::strerror(errno));
    return;
  }
  // One write per line, so lines of concurrent writers never interleave.
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    g_Log("DesktopHost: analytics line not written completely");
  ::close(fd);
}

void DesktopHost::Reap_Children() {
  std::erase_if(m_Children, [](Open_Command& child) {
    // The acquire load pairs with the watcher's release store. Setting done is the watcher's last
    // step, so the join below has next to nothing to wait for.
    if (!child.done->load(std::memory_order_acquire)) return false;
    child.watcher.join();
    return true;
  });
}

// Blocks until the listed watchers end, so their failure reports are already posted when it
// returns. The count covers entries still in m_Children; those reaped by a later OpenURL are gone
// from it.
int DesktopHost::Wait_For_Open_Commands() {
  int waited = 0;
  for (Open_Command& child : m_Children) {
    child.watcher.join();
    ++waited;
  }
  m_Children.clear();
  return waited;
}

void DesktopHost::OpenURL(const std::string& url) {
  Reap_Children();
  // No valid link holds control characters; they would only garble the log
  // line or the browser's command line.
  if (std::any_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; })) {
    g_Log("OpenURL: refused a link with control characters");
    return;
  }
  // This scheme would be refused below as well; the separate test only gives it its own log
  // message.
  if (starts_with_nocase(url, "market:")) {
    g_Log("OpenURL: store links have no desktop handler; ignored");
    return;
  }
  if (!starts_with_nocase(url, "http://") && !starts_with_nocase(url, "https://")) {
    g_Log("OpenURL: only http and https links are opened; refused \"%.200s\"", url.c_str());
    return;
  }
  if (m_Config.open_command.empty()) {
    g_Log("OpenURL: no open command configured");
    return;
  }
  // An argument vector, no shell: the link cannot become a command.
  std::string command = m_Config.open_command;
  // The argument vector needs writable char pointers, hence the copies; both strings must live
  // until posix_spawnp has returned.
  std::string argument = url;
  char* argv[] = {command.data(), argument.data(), nullptr};
  // The program ignores SIGPIPE and may block signals; the browser it starts
  // should not inherit either.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  // Without these two flags the spawn would ignore the signal set and the mask prepared above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // The error number is the return value, not errno. The "p" form searches PATH, so a bare
  // "xdg-open" is enough.
  const int error = ::posix_spawnp(&pid, command.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    g_Log("OpenURL: cannot start \"%s\" (%s)", command.c_str(), std::strerror(error));
    Report_Link_Failure(url);
    return;
  }
  // Shared rather than owned by the list entry, because a detached watcher may still set it after
  // m_Children is gone.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread watcher([pid, url, done] {
    int status = 0;
    pid_t waited = 0;
    // Only an interrupted wait is repeated; any other waitpid error leaves the loop and counts as
    // a failed link below.
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      g_Log("OpenURL: the open command failed (no browser?)");
      Report_Link_Failure(url);
    }
    done->store(true, std::memory_order_release);
  });
  m_Children.push_back({std::move(watcher), std::move(done)});
}

std::string DesktopHost::Load_Or_Make_Push_Token() {
  const std::string path = Data_File(PUSH_TOKEN_FILE_NAME);
  char kept[PUSH_TOKEN_HEX + 1] = {};
  // A kept token is reused only if the read yields exactly 64 bytes, all hex digits. A missing,
  // short or damaged file falls through to a new token, which then replaces it.
  if (!path.empty() && g_Read_File_Prefix(path, kept, sizeof kept) == static_cast<long>(PUSH_TOKEN_HEX) &&
      is_hex(kept, PUSH_TOKEN_HEX)) {
    std::string token(kept, PUSH_TOKEN_HEX);
    sodium_memzero(kept, sizeof kept);
    return token;
  }
  // The buffer may hold part of a token even when it was rejected, so it is wiped on this path
  // too.
  sodium_memzero(kept, sizeof kept);
  unsigned char raw[PUSH_TOKEN_BYTES];
  randombytes_buf(raw, sizeof raw);
  std::string token = to_hex(raw, sizeof raw);
  sodium_memzero(raw, sizeof raw);
  if (path.empty() || !g_Write_File_Atomic(path, token.data(), token.size(), 0600))
    g_Log("GetPushToken: the new push token could not be kept; a new one is made next time");
  return token;
}

void DesktopHost::GetPushToken() {
  std::string token = Load_Or_Make_Push_Token();
  // Delivered later, like the phone's push service answering.
  engine::runOnMainThread([token = std::move(token)] { g_Host_Push_Token(token); });
}

// The braces build a JSON array: player 7 is logged as "args":[7].
void DesktopHost::openQuizIntroduce(int player_index) { Log_Call("openQuizIntroduce", {player_index}); }
void DesktopHost::openQuizRank(int player_index) { Log_Call("openQuizRank", {player_index}); }
void DesktopHost::badgetDefault() { Log_Call("badgetDefault", nlohmann::json::array()); }
void DesktopHost::hideBannerAd() { Log_Call("hideBannerAd", nlohmann::json::array()); }
void DesktopHost::showMediumAd() { Log_Call("showMediumAd", nlohmann::json::array()); }
void DesktopHost::hideMediumAd() { Log_Call("hideMediumAd", nlohmann::json::array()); }

// The desktop has no sign-in service to prepare or query.
void DesktopHost::google_init() {}
void DesktopHost::google_login_check() {}
void DesktopHost::google_logout() {}
void DesktopHost::facebook_init() {}
void DesktopHost::facebook_login_check() {}
void DesktopHost::facebook_logout() {}

void DesktopHost::google_login() {
  if (m_Config.google_id.empty()) {
    g_Log("google_login: no Google identity configured; login not finished");
    return;
  }
  // Only the login type is posted; the identity itself is read through google_getId.
  engine::runOnMainThread([] { g_Host_Social_Login_Result(LOGIN_TYPE_GOOGLE); });
}

void DesktopHost::facebook_login() {
  if (m_Config.facebook_id.empty()) {
    g_Log("facebook_login: no Facebook identity configured; login not finished");
    return;
  }
  engine::runOnMainThread([] { g_Host_Social_Login_Result(LOGIN_TYPE_FACEBOOK); });
}

std::string DesktopHost::google_getId() { return m_Config.google_id; }
std::string DesktopHost::facebook_getId() { return m_Config.facebook_id; }

void DesktopHost::adKit(const std::string& call, const std::vector<std::string>& args) { Log_Call(call.c_str(), args); }

void DesktopHost::adKitInit(const std::string& client_id, const std::string& secret_key) {
  Log_Call("adKitInit", {client_id, secret_key.empty() ? "(not set)" : "(set)"});
}

int DesktopHost::get_update() { return m_Config.update_required; }

void DesktopHost::textInputLength(int field_index, int maximum) { Log_Call("textInputLength", {field_index, maximum}); }
void DesktopHost::textInputIndex(int field_index) { Log_Call("textInputIndex", {field_index}); }

// Clears both outputs first, so a false return never leaves an earlier receipt in them.
bool DesktopHost::Make_Receipt(int pack_index, std::string& receipt, std::string& signature) const {
  receipt.clear();
  signature.clear();
  unsigned char key[crypto_auth_KEYBYTES];
  if (!decode_store_key(m_Config.store_key, key)) return false;
  unsigned char order[RECEIPT_NONCE_BYTES];
  randombytes_buf(order, sizeof order);
  const nlohmann::json body = {{"order", to_hex(order, sizeof order)},
                               {"pack", pack_index},
                               {"player", g_PLAYER_INFO.m_Player_Index},
                               {"time", static_cast<long long>(std::time(nullptr))}};
  // The signature covers exactly these bytes. Parsing and dumping the receipt again before the
  // check could change them and break the match, so it must travel as it is.
  receipt = body.dump();
  unsigned char mac[crypto_auth_BYTES];
  crypto_auth(mac, reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size(), key);
  sodium_memzero(key, sizeof key);
  signature = to_hex(mac, sizeof mac);
  return true;
}

void DesktopHost::purchaseItem(int pack_index, const std::string& text) {
  // Packs count from 0 but the logged names from 1: pack 0 becomes "purchaseItem1". The call is
  // logged before the checks, so refused purchases appear too.
  const std::string call = "purchaseItem" + std::to_string(pack_index + 1);
  Log_Call(call.c_str(), {text});
  unsigned char key[crypto_auth_KEYBYTES];
  // Decoded only to learn whether the key is usable, so a bad key fails the purchase before a
  // sheet opens; Make_Receipt decodes it again when it signs.
  const bool has_key = decode_store_key(m_Config.store_key, key);
  sodium_memzero(key, sizeof key);
  if (pack_index < 0 || pack_index >= SHOP_PACK_COUNT) {
    g_Log("purchaseItem: pack %d does not exist; purchase failed", pack_index);
  } else if (!has_key) {
    g_Log("purchaseItem: the store key is not 64 hex digits; purchase failed");
  } else if (m_Open_Pack >= 0) {
    g_Log("purchaseItem: pack %d asked while pack %d is open; purchase failed", pack_index, m_Open_Pack);
  } else {
    m_Open_Pack = pack_index;
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (m_Config.store_sheet && scene != nullptr) {
      const engine::Size win = engine::Director::instance().winSize();
      // The sheet's own answer clears m_pSheet first, so Answer_Store_Sheet does not detach or
      // hide a sheet that is already reporting back. The callback holds this, which is why the
      // destructor must detach the sheet.
      auto sheet = Store_Sheet::create(pack_index, win, [this](bool bought) {
        m_pSheet = nullptr;
        Answer_Store_Sheet(bought);
      });
      m_pSheet = scene->add(std::move(sheet), Store_Sheet::kZ);
    }
    // The purchase now stays open until Answer_Store_Sheet is called, by the sheet or from
    // outside.
    return;
  }
  // The refusals above all end here, and an already open purchase keeps its m_Open_Pack.
  engine::runOnMainThread([] { g_Host_Purchase_Cancelled(); });
}

bool DesktopHost::Answer_Store_Sheet(bool buy) {
  if (m_Open_Pack < 0) return false;
  const int pack_index = m_Open_Pack;
  // Closed before anything else happens, so a second answer to the same purchase finds -1 and
  // returns false.
  m_Open_Pack = -1;
  // Still set only when the answer came from outside the sheet, which must then be silenced and
  // hidden.
  if (m_pSheet != nullptr) {
    Store_Sheet* sheet = m_pSheet;
    m_pSheet = nullptr;
    sheet->Detach();
    sheet->setVisible(false);
  }
  std::string receipt;
  std::string signature;
  // Buy without a receipt is reported like Cancel, so the shop gets a result either way.
  if (buy && Make_Receipt(pack_index, receipt, signature)) {
    engine::runOnMainThread([pack_index, receipt = std::move(receipt), signature = std::move(signature)] {
      g_Host_Purchase_Done(pack_index, receipt, signature);
    });
  } else {
    g_Log("purchaseItem%d: %s", pack_index + 1, buy ? "no receipt could be made; purchase failed" : "cancelled");
    engine::runOnMainThread([] { g_Host_Purchase_Cancelled(); });
  }
  return true;
}

void DesktopHost::cashTree() { Log_Call("cashTree", nlohmann::json::array()); }
void DesktopHost::hook(const std::string& name) { Log_Call(name.c_str(), nlohmann::json::array()); }
