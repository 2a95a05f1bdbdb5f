#include "lobby/Push_Web.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/Game_Log.h"
#include "data/Player_Info.h"
#include "data/Web_Services.h"

namespace {

constexpr const char* TAG_PUSH = "Push Send";
constexpr const char* TAG_GRADE = "Grade Send";

// One "?name=value" or "&name=value" part; the value is always an int, so
// nothing from outside can change the path or add parameters.
void append_part(std::string& url, char separator, const char* name, int value) {
  char part[256];
  const int n = std::snprintf(part, sizeof part, "%c%s=%d", separator, name, value);
  if (n > 0) url.append(part, static_cast<size_t>(n) < sizeof part ? static_cast<size_t>(n) : sizeof part - 1);
}

// The base URL, or empty (with the log line) when no service is set.
std::string base_url(const char* caller) {
  const std::string& base = g_Get_Web_Services().push_url;
  if (base.empty()) g_Log("%s: no push web service set, nothing sent", caller);
  return base;
}

void send(std::string url, const char* tag) {
  engine::HttpClient::instance().get(url, tag, std::weak_ptr<const void>{}, [](const engine::HttpResponse&) {});
}

// The three notifications: the recipient, then the sender (the own player).
bool send_notification(const char* caller, const char* path, int send_player_index) {
  std::string url = base_url(caller);
  if (url.empty()) return false;
  url += path;
  append_part(url, '?', "Send_Player_Index", send_player_index);
  append_part(url, '&', "Player_Index", g_PLAYER_INFO.m_Player_Index);
  send(std::move(url), TAG_PUSH);
  return true;
}

bool send_progress(const char* caller, const char* path, int player_index) {
  std::string url = base_url(caller);
  if (url.empty()) return false;
  url += path;
  append_part(url, '?', "Player_Index", player_index);
  send(std::move(url), TAG_GRADE);
  return true;
}

}  // namespace

bool Push_Send(int send_player_index) {
  return send_notification("Push_Send", "/gcm/gcm_send_quiz.php", send_player_index);
}

bool Push_Send_Heart(int send_player_index) {
  return send_notification("Push_Send_Heart", "/gcm/gcm_send_quiz_heart.php", send_player_index);
}

bool Push_Send_Jewel(int send_player_index) {
  return send_notification("Push_Send_Jewel", "/gcm/gcm_send_quiz_jewel.php", send_player_index);
}

bool Push_Send_Grade(int player_index) {
  return send_progress("Push_Send_Grade", "/http/memo_grade.php", player_index);
}

bool Push_Send_Iq(int player_index, Push_Iq_Room room) {
  // The doubled slash is what the service has always received from the OX
  // room; it is kept, not tidied.
  const char* path = room == Push_Iq_Room::OX ? "//http/memo_iq.php" : "/http/memo_iq.php";
  return send_progress("Push_Send_Iq", path, player_index);
}

bool Push_Get_Profile_Pic(const char* tag, int player_index, std::weak_ptr<const void> owner,
                          std::function<void(const engine::HttpResponse&)> on_picture) {
  std::string url = base_url("getFBProfilePic");
  if (url.empty()) return false;
  url += "/http/image_return.php";
  append_part(url, '?', "vp_mb_id", player_index);
  engine::HttpClient::instance().get(url, tag != nullptr ? tag : "", std::move(owner),
                                     [on_picture = std::move(on_picture)](const engine::HttpResponse& r) {
                                       // No picture, nothing to show: the old one stays.
                                       if (r.ok && !r.body.empty() && on_picture) on_picture(r);
                                     });
  return true;
}
