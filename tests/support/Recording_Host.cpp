/*
 * Turns each host call into a line of text and appends it to m_Calls through Record, the one place
 * that adds to the list. The query methods read the same list, and m_Mutex guards it on both
 * sides. That mutex is not recursive, so no method may call Record or a query while holding it.
 * Methods with a result therefore record first and then lock again to read the value the test set.
 */
#include "support/Recording_Host.h"

#include <algorithm>

void Recording_Host::Record(std::string call) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Calls.push_back(std::move(call));
}

// Returns a copy, so the caller can go through it while other threads go on recording.
std::vector<std::string> Recording_Host::Calls() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Calls;
}

// Takes no lock itself because Count does.
bool Recording_Host::Called(const std::string& call) const { return Count(call) > 0; }

int Recording_Host::Count(const std::string& call) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
}

int Recording_Host::Count_Prefix(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // compare looks at no more than the first prefix.size() characters, so "hook(" matches
  // "hook(memo_start)", a call shorter than the prefix does not match, and an empty prefix counts
  // every call.
  return static_cast<int>(std::count_if(
      m_Calls.begin(), m_Calls.end(), [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
}

// Drops only the recorded calls; google_id, facebook_id and update_required keep their values.
void Recording_Host::Clear() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Calls.clear();
}

void Recording_Host::GetPushToken() { Record("GetPushToken()"); }
void Recording_Host::OpenURL(const std::string& url) { Record("OpenURL(" + url + ")"); }
void Recording_Host::openQuizIntroduce(int player_index) {
  Record("openQuizIntroduce(" + std::to_string(player_index) + ")");
}
void Recording_Host::openQuizRank(int player_index) { Record("openQuizRank(" + std::to_string(player_index) + ")"); }
void Recording_Host::badgetDefault() { Record("badgetDefault()"); }
void Recording_Host::hideBannerAd() { Record("hideBannerAd()"); }
void Recording_Host::showMediumAd() { Record("showMediumAd()"); }
void Recording_Host::hideMediumAd() { Record("hideMediumAd()"); }

void Recording_Host::google_init() { Record("google_init()"); }
void Recording_Host::google_login_check() { Record("google_login_check()"); }
void Recording_Host::google_login() { Record("google_login()"); }
void Recording_Host::google_logout() { Record("google_logout()"); }
void Recording_Host::facebook_init() { Record("facebook_init()"); }
void Recording_Host::facebook_login_check() { Record("facebook_login_check()"); }
void Recording_Host::facebook_login() { Record("facebook_login()"); }
void Recording_Host::facebook_logout() { Record("facebook_logout()"); }

std::string Recording_Host::google_getId() {
  Record("google_getId()");
  std::lock_guard<std::mutex> lock(m_Mutex);
  return google_id;
}

std::string Recording_Host::facebook_getId() {
  Record("facebook_getId()");
  std::lock_guard<std::mutex> lock(m_Mutex);
  return facebook_id;
}

void Recording_Host::adKitInit(const std::string& client_id, const std::string& secret_key) {
  Record("adKitInit(" + client_id + "," + secret_key + ")");
}

// Recorded as the call itself: "setUserId(12)", "trackEvent(PLAYER_INFO,Year,30,1.000000)".
void Recording_Host::adKit(const std::string& call, const std::vector<std::string>& args) {
  std::string line = call + "(";
  // The comma goes before each argument but the first: {"a","b"} adds "a" and then ",b", and an
  // empty list leaves just the parentheses. A comma inside an argument is not marked, so {"a,b"}
  // gives the same line.
  for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
  Record(line + ")");
}

int Recording_Host::get_update() {
  Record("get_update()");
  std::lock_guard<std::mutex> lock(m_Mutex);
  return update_required;
}

void Recording_Host::textInputLength(int field_index, int maximum) {
  Record("textInputLength(" + std::to_string(field_index) + "," + std::to_string(maximum) + ")");
}
void Recording_Host::textInputIndex(int field_index) { Record("textInputIndex(" + std::to_string(field_index) + ")"); }
void Recording_Host::purchaseItem(int pack_index, const std::string& text) {
  Record("purchaseItem(" + std::to_string(pack_index) + "," + text + ")");
}
void Recording_Host::cashTree() { Record("cashTree()"); }
void Recording_Host::hook(const std::string& name) { Record("hook(" + name + ")"); }
