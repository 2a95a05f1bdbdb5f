// Push_Web: the GET calls to the push web service. The service sends push
// notifications to the other player's phone (a message, a heart, a jewel
// present), records the own player's progress and returns profile pictures.
//
//   Push_Send_Heart(friend_index);                       // after PT_SC_POST_WRITE kind 2
//   Push_Send_Iq(g_PLAYER_INFO.m_Player_Index, Push_Iq_Room::OX);
//   Push_Get_Profile_Pic("profile", index, lifeToken(),
//       [this](const engine::HttpResponse& r) { Show_Picture(r.body); });
//
// Every URL is the push web service's base URL (g_Get_Web_Services().push_url)
// followed by a fixed path and a query of integers only. With no base URL
// nothing is sent and one log line says so; the functions return false then.
// The push and progress calls go out with no owner and no answer handling:
// a failed report is lost, and a screen being replaced does not cancel it.
// Main thread, like every send of the engine's HTTP client.
#pragma once

#include <functional>
#include <memory>

#include "engine/HttpClient.h"

// The OX room reports its IQ under "//http/memo_iq.php", the multiple-choice
// rooms under "/http/memo_iq.php"; the service tells the two apart by the
// path, so the caller says which room it is.
enum class Push_Iq_Room { OX, Quiz };

// A message was delivered to send_player_index (from the own player).
bool Push_Send(int send_player_index);
// A heart present was sent to send_player_index.
bool Push_Send_Heart(int send_player_index);
// A jewel present was bought for send_player_index.
bool Push_Send_Jewel(int send_player_index);
// Progress of player_index (the own one) after an OX answer.
bool Push_Send_Grade(int player_index);
// Progress of player_index after an OX level-up or a multiple-choice game.
bool Push_Send_Iq(int player_index, Push_Iq_Room room);

// Loads the profile picture of player_index under the given tag (null: "").
// on_picture runs on the main thread only for a successful answer with a
// body, and not at all once owner has expired.
bool Push_Get_Profile_Pic(const char* tag, int player_index, std::weak_ptr<const void> owner,
                          std::function<void(const engine::HttpResponse&)> on_picture);
