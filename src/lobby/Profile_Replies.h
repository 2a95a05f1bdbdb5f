// Profile_Replies: what a screen that embeds the profile panel (Scene_Profile)
// does with the server's answers around it: PT_SC_PROFILE opens the panel, and
// the replies to what the player did from it (team-play request sent or
// received, team-play confirm, friend request, message or heart gift) show
// their boxes. The lobby, the OX room and the multiple-choice rooms each own
// one; the few points where they differ are the Style flags and hooks.
//
//   Profile_Replies m_Replies{*this, m_Profile, {m_Win_Width, m_Win_Height}, Reply_Style()};
//   ... in Packet_Process_Screen: if (m_Replies.Handle(p, type)) return true;
//
// It also remembers the player whose panel opened last (index and name), for
// the reply boxes and the push calls. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

class PN_Packet;
class Scene_Base;
class Scene_Profile;
struct Msg_SC_Profile;

class Profile_Replies {
 public:
  static constexpr float kInviteAnswerSeconds = 5.f;

  struct Style {
    unsigned char mode = 0;              // Scene_Profile::Mode the panel opens in
    bool team_play_replies = true;       // the screen takes the team-play replies (99, 100, 102)
    bool close_on_couple_sent = false;   // the panel closes once a team-play request went out
    bool couple_answer_timer = false;    // a received team-play request's box closes after 5 s
    bool keep_friend_money = false;      // PT_SC_FRIEND_INVATE_ASK's money goes into the player record
    bool touch_back_on_silence = false;  // an answer with no box gives the input back
    bool no_heart_goes_shop = false;     // a refused message offers the shop (else text 355)
    std::function<void(const Msg_SC_Profile&)> on_opened;  // after the panel opened
    std::function<void()> on_couple_sent;                  // after a team-play request went out
    std::function<void()> on_couple_confirm;               // before PT_CS_COUPLE_CONFIRM goes out
    std::function<void()> on_money;                        // the record's money changed
    std::function<void()> on_message_sent;                 // a message went out (hearts changed)
  };

  // `screen` is the scene's window size (the panel is laid out in it).
  Profile_Replies(Scene_Base& scene, Scene_Profile& profile, engine::Size screen, Style style);

  // Takes PT_SC_PROFILE, PT_SC_FRIEND_INVATE_ASK, PT_SC_POST_WRITE and (where
  // the style says so) PT_SC_COUPLE_ASK, PT_SC_COUPLE_REQUEST and
  // PT_SC_COUPLE_CONFIRM; false for any other type. A cut message is dropped with the reader's log line.
  bool Handle(PN_Packet& p, unsigned short type);

  // Opens the panel with the profile message's fields.
  void Open(const Msg_SC_Profile& m);
  // The player the boxes name (the lobby's own profile sets itself).
  void Set_Player(int player_index, const std::string& nick);
  int Player_Index() const { return m_Player_Index; }
  const std::string& Nick() const { return m_Nick; }

  // An alarm of ALARM_TYPE_CHK with a text filled with `value`.
  void Show_Box(int text, const std::string& value = std::string()) const;

 private:
  void Couple_Ask(PN_Packet& p);
  void Couple_Request(PN_Packet& p);
  void Couple_Confirm(PN_Packet& p);
  void Friend_Invate_Ask(PN_Packet& p);
  void Post_Write(PN_Packet& p);

  Scene_Base& m_Scene;
  Scene_Profile& m_Profile;
  engine::Size m_Screen;
  Style m_Style;
  int m_Player_Index = 0;
  std::string m_Nick;
};
