// Gallery_Steps: the walk of the screen gallery, one row per step. A fresh
// player ("me") goes through every screen and popup the game has, from the
// title's intro to the post box; a second player ("friend") plays the parts
// that need someone else (a friend request, a message). Each row brings the
// program to what its shot shows; the gallery then lets the frame settle and
// writes NN_<shot>.png. A row with no shot only moves on.
//
// To add a screen, add a row where the walk passes by it (and a way back if
// the next row expects the previous screen):
//   {"room_list", [](Gallery_Players& p) { p.me.tap("Callback_Menu_OX"); p.me.wait_for_screen("Scene_Room_List"); }},
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "e2e/App_Player.h"

struct Gallery_Players {
  App_Player& me;
  App_Player& friend_;
  std::function<bool()> patch_held;     // waits until my patch download is held
  std::function<void()> release_patch;  // lets it finish
};

struct Gallery_Step {
  std::string shot;  // picture name, at most 20 characters; empty: no picture
  std::function<void(Gallery_Players&)> go;
  int settle_frames = 30;  // run before the shot: fades and popups' opening scale have ended
};

namespace gallery_steps {

using json = nlohmann::json;

inline void Alarm_Shows(App_Player& p) { EXPECT_TRUE(p.wait_for_alarm()["alarm"].value("visible", false)); }
inline void Alarm_Ok(App_Player& p) {
  p.tap("Callback_Alarm_Box_Ok");
  p.frames(12);
}
// Waits for the running screen (any step) and its node `name`.
inline void Screen_With(App_Player& p, const std::string& screen, const std::string& name) {
  const json s = p.wait_for_screen(screen);
  EXPECT_EQ(s.value("scene", ""), screen) << s.dump();
  EXPECT_TRUE(p.wait_for_node(name)) << screen << ": " << name;
}
inline void Title_Login_Menu(App_Player& p) {
  p.wait_for_screen("Scene_Title", 3);
  EXPECT_TRUE(p.wait_for_node("Callback_Account_Create"));
}
// The lobby with its event popups answered (attendance taken, review declined).
inline void Lobby(App_Player& p) {
  p.wait_for_lobby();
  Screen_With(p, "Scene_Main", "Tab_Friends");
}
// From the lobby into a multiple-choice room of the mode button given.
inline void Quiz_Mode(App_Player& p, const std::string& mode_button) {
  p.tap("Callback_Menu_MultipleChoice_Select");
  ASSERT_TRUE(p.wait_for_node(mode_button));
  p.frames(20);  // the popup has scaled in
  p.tap(mode_button);
}
inline void Post_Box(App_Player& p) {
  p.tap("Callback_Menu_Post");
  p.wait_for_screen("Scene_Post");
}
inline void Post_Box_With_Post(App_Player& p) {
  Post_Box(p);
  EXPECT_TRUE(p.wait_for_node("Callback_Post_Read"));
}
inline void Back_To_Lobby_From_Post(App_Player& p) {
  p.tap("Callback_Menu_Quit");
  Lobby(p);
}
// The friend's side: from the title to the lobby with a new character.
inline void Friend_Enters_Lobby(App_Player& f) {
  ASSERT_NO_FATAL_FAILURE(f.create_player("galeri.teman@example.com", "rahasia12", "TemanGaleri"));
  f.tap("Callback_Notice_Yes");
  Lobby(f);
}

}  // namespace gallery_steps

inline std::vector<Gallery_Step> g_Gallery_Steps() {
  using namespace gallery_steps;
  const std::string nick = "PemainGaleri", email = "galeri@example.com", password = "rahasia42";
  return {
      // Start-up: logo, patch, channels.
      // The logo stands for a tenth of a second, too short to be caught: the
      // first shot is the title's intro.
      {"title_intro",
       [](Gallery_Players& p) { p.me.wait_for([](const json& s) { return s.value("scene", "") == "Scene_Title"; }); }},
      {"title_patch",
       [](Gallery_Players& p) {
         // The first patch file is held back, so the gauge stays up.
         EXPECT_TRUE(p.patch_held());
         EXPECT_TRUE(p.me.wait_for_node("m_pLabel_Patch_Status"));
       }},
      {"title_channels",
       [](Gallery_Players& p) {
         p.release_patch();
         p.me.wait_for_screen("Scene_Title", 9);
         EXPECT_TRUE(p.me.wait_for_node("Callback_Button", -99, 3600));
       }},
      {"title_login_menu",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Button");  // the first open channel
         Title_Login_Menu(p.me);
       }},
      {"title_terms_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Account_Create");  // the agreement is not ticked yet
         Alarm_Shows(p.me);
       }},
      // The account forms, each with the alarm of an empty form.
      {"account_login",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         Title_Login_Menu(p.me);
         p.me.tap("Callback_Account_LogIn");
         Screen_With(p.me, "Scene_Account_LogIn", "Callback_Menu_OK");
       }},
      {"account_login_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         Alarm_Shows(p.me);
       }},
      {"account_find_pass",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.tap("Callback_Menu_Find");
         Screen_With(p.me, "Scene_Account_Find_Pass", "Callback_Menu_Find_Email");
       }},
      {"account_pass_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         Alarm_Shows(p.me);
       }},
      {"account_find_email",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.tap("Callback_Menu_Find_Email");
         Screen_With(p.me, "Scene_Account_Find_Email", "Callback_Menu_OK");
       }},
      {"account_email_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         Alarm_Shows(p.me);
       }},
      {"account_create",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         // Back the way the player came: find e-mail, find password, log-in, title.
         for (const char* screen : {"Scene_Account_Find_Pass", "Scene_Account_LogIn", "Scene_Title"}) {
           p.me.ok({{"cmd", "key"}, {"key", "back"}});
           p.me.wait_for_screen(screen);
         }
         Title_Login_Menu(p.me);
         p.me.tap("Callback_Terms_CHK");
         p.me.tap("Callback_Account_Create");
         Screen_With(p.me, "Scene_Account_Create", "Callback_Menu_OK");
       }},
      {"account_create_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         Alarm_Shows(p.me);
       }},
      // The character form and its pickers.
      {"character",
       [=](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.type_into("Callback_Menu_Account", email);
         p.me.type_into("Callback_Menu_PW_0", password);
         p.me.type_into("Callback_Menu_PW_1", password);
         p.me.tap("Callback_Menu_OK");
         Screen_With(p.me, "Scene_Character", "Callback_Menu_OK");
       }},
      {"character_alarm",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         Alarm_Shows(p.me);
       }},
      {"char_year",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.tap("Callback_Menu_Woman");
         p.me.tap("Callback_Menu_Year");
         Screen_With(p.me, "Scene_CHAR_Year", "Callback_Menu_Btn");
       }},
      {"char_area_0",
       [](Gallery_Players& p) {
         p.me.ok({{"cmd", "tap"}, {"name", "Callback_Menu_Btn"}});  // the first age range
         p.me.wait_for_screen("Scene_Character");
         p.me.tap("Callback_Menu_Area_0");
         Screen_With(p.me, "Scene_CHAR_Area_0", "Row");
       }},
      {"char_area_1",
       [](Gallery_Players& p) {
         p.me.ok({{"cmd", "tap"}, {"name", "Row"}});  // the first province
         p.me.wait_for_screen("Scene_Character");
         p.me.tap("Callback_Menu_Area_1");
         Screen_With(p.me, "Scene_CHAR_Area_1", "Row");
       }},
      {"character_filled",
       [=](Gallery_Players& p) {
         p.me.tap_tagged("Row", 1);  // row 0 of a regency list is its "choose" line
         p.me.wait_for_screen("Scene_Character");
         p.me.type_into("Callback_Menu_Nick", nick);
       }},
      {"character_done",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_OK");
         const json s = p.me.wait_for_alarm(3600);
         EXPECT_EQ(s["alarm"].value("type", -1), 10) << s.dump();
       }},
      {"title_touch_start",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.wait_for_screen("Scene_Title", 5);
         EXPECT_TRUE(p.me.wait_for_node("m_pTouch_Start"));
       }},
      {"title_notice",
       [](Gallery_Players& p) {
         p.me.ok({{"cmd", "tap"}, {"x", 240}, {"y", 300}});
         EXPECT_TRUE(p.me.wait_for_node("Callback_Notice_Yes", -99, 3600));
       }},
      // The lobby: the day's attendance, its tabs and popups.
      {"lobby_attendance",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Notice_Yes");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Attendance_Menu_OK", -99, 3600));
       }},
      {"lobby_play", [](Gallery_Players& p) { Lobby(p.me); }},
      {"lobby_mode_popup",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_MultipleChoice_Select");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_MultipleChoice_Close"));
       }},
      {"lobby_status_input",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_MultipleChoice_Close");
         Lobby(p.me);
         p.me.tap("Callback_Menu_Today");
         EXPECT_TRUE(p.me.wait_for_node("m_pLayer_Today"));
       }},
      {"lobby_quit_alarm",
       [](Gallery_Players& p) {
         p.me.ok({{"cmd", "key"}, {"key", "back"}});  // leaves the status line as it was
         Lobby(p.me);
         p.me.ok({{"cmd", "key"}, {"key", "back"}});
         Alarm_Shows(p.me);
       }},
      {"lobby_fashion",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Alarm_Box_No");
         Lobby(p.me);
         p.me.tap("Tab_Fashion");
       }},
      // The money button of the first item for sale asks before buying; No keeps the gold.
      {"lobby_fashion_buy",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Fashion_Slot_Buy_Money");
         Alarm_Shows(p.me);
       }},
      {"lobby_pet",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Alarm_Box_No");
         Lobby(p.me);
         p.me.tap("Tab_Pet");
       }},
      {"lobby_friends",
       [](Gallery_Players& p) {
         p.me.tap("Tab_Friends");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_Friend_Find"));
       }},
      {"lobby_friend_find",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Friend_Find");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Friend_Find_OK"));
       }},
      // A friend asks to be friends; the post box, the card, the profile.
      {"",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Friend_Find_Close");
         ASSERT_NO_FATAL_FAILURE(Friend_Enters_Lobby(p.friend_));
         p.friend_.tap("Tab_Friends");
         p.friend_.tap("Callback_Menu_Friend_Find");
         p.friend_.type_into("Callback_Friend_Find_Input", "PemainGaleri");
         p.friend_.tap("Callback_Friend_Find_OK");
         Alarm_Shows(p.friend_);
         Alarm_Ok(p.friend_);
       }},
      {"post_list", [](Gallery_Players& p) { Post_Box_With_Post(p.me); }},
      {"post_request",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Post_Read");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Post_Accept"));
       }},
      {"post_accepted",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Post_Accept");
         Alarm_Shows(p.me);
       }},
      {"lobby_friend_card",
       [](Gallery_Players& p) {
         Alarm_Ok(p.me);
         p.me.wait_for_screen("Scene_Post");
         Back_To_Lobby_From_Post(p.me);
         p.me.tap("Tab_Friends");
         EXPECT_TRUE(p.me.wait_for_node("Card"));
       }},
      {"profile",
       [](Gallery_Players& p) {
         p.me.tap("Card");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Send_Post"));
       }},
      {"profile_message",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Send_Post");
         EXPECT_TRUE(p.me.wait_for_node("Profile_Field_Area"));
       }},
      // The friend writes back: a message in the post box, read and answered.
      {"",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Post_Cancle");
         p.me.frames(20);
         p.me.tap("Callback_Close");
         Lobby(p.me);
         Post_Box(p.friend_);  // the friend's next lobby lists the new friend
         Back_To_Lobby_From_Post(p.friend_);
         p.friend_.tap("Tab_Friends");
         ASSERT_TRUE(p.friend_.wait_for_node("Card"));
         p.friend_.tap("Card");
         ASSERT_TRUE(p.friend_.wait_for_node("Callback_Send_Post"));
         p.friend_.tap("Callback_Send_Post");
         ASSERT_TRUE(p.friend_.wait_for_node("Profile_Field_Area"));
         p.friend_.tap("Profile_Field_Area");
         p.friend_.ok({{"cmd", "text"}, {"text", "Halo, main kuis yuk\n"}});
         p.friend_.frames(3);
         p.friend_.tap("Callback_Post_Send_Post");
         Alarm_Shows(p.friend_);
         Alarm_Ok(p.friend_);
       }},
      {"post_message",
       [](Gallery_Players& p) {
         Post_Box_With_Post(p.me);
         p.me.tap("Callback_Post_Read");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Send_Post"));
       }},
      {"post_reply",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Send_Post");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Post_Send_Post"));
       }},
      // The OX rooms: the list, a new room with its host, a guest, a question and its answer.
      {"room_list",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Post_Cancle");
         p.me.frames(20);
         Back_To_Lobby_From_Post(p.me);
         p.me.open_room_list();
         EXPECT_TRUE(p.me.wait_for_node("m_pLabel_No_Room"));
       }},
      {"room_create",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Create_Room");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_Create_Room_Normal"));
       }},
      {"ox_host",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Create_Room_Normal");
         Screen_With(p.me, "Scene_Room_OX", "Callback_MC_Start");
       },
       60},
      {"ox_invite",
       [](Gallery_Players& p) {
         p.me.tap("Callback_MC_Invite");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_Invite_Friend"));
       }},
      {"ox_invite_list",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Invite_Friend");
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_Invite_Close"));
       }},
      {"ox_two_players",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Invite_Close");
         if (p.friend_.has_node("Callback_Close"))
           p.friend_.tap("Callback_Close");  // the profile the message left open
         Lobby(p.friend_);
         p.friend_.tap("Tab_Play");  // the friend was on the friends tab
         p.friend_.open_room_list();
         EXPECT_TRUE(p.friend_.wait_for_node("Row", 0));
         p.friend_.tap("Callback_Button");
         Screen_With(p.friend_, "Scene_Room_OX", "m_pField");
         EXPECT_TRUE(p.me.wait_for_node("Seat_Name", 1));
       }},
      {"ox_question",
       [](Gallery_Players& p) {
         p.me.tap("Callback_MC_Start");
         EXPECT_TRUE(p.me.wait_for_node("m_pGage_Question", -99, 1800));
       },
       150},  // the question has dropped in and typed itself
      {"ox_result", [](Gallery_Players& p) { EXPECT_TRUE(p.me.wait_for_node("m_pResult_Panel", -99, 1800)); }},
      {"ox_chat_feel",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_CHAT");
         p.me.ok({{"cmd", "text"}, {"text", "Halo semua\n"}});
         p.me.frames(6);
         p.me.tap("Callback_Menu_Feel");
       }},
      // The shop from the lobby: its three tabs and the store's purchase sheet.
      {"shop_jewels",
       [](Gallery_Players& p) {
         p.friend_.tap("Callback_Menu_Quit");
         p.me.tap("Callback_Menu_Quit");
         Lobby(p.me);
         p.me.tap("Callback_Menu_Shop");
         p.me.wait_for_screen("Scene_Shop");
       }},
      {"shop_money", [](Gallery_Players& p) { p.me.tap("Tab_Money"); }},
      {"shop_hearts", [](Gallery_Players& p) { p.me.tap("Tab_Heart"); }},
      {"store_sheet",
       [](Gallery_Players& p) {
         p.me.tap("Tab_Jewel");
         p.me.tap_tagged("Callback_Buy_Jewel", 0);
         EXPECT_TRUE(p.me.wait_for_node("Store_Cancel"));
       }},
      // The multiple-choice rooms: the team room waiting (bots sit down after
      // a few seconds and the game starts), its question with a choice, the
      // answer, the result; the single room's host with his start button.
      {"",
       [](Gallery_Players& p) {
         p.me.tap("Store_Cancel");
         p.me.frames(20);
         p.me.tap("Callback_Menu_Quit");
         Lobby(p.me);
       }},
      {"quiz_team_wait",
       [](Gallery_Players& p) {
         Quiz_Mode(p.me, "Callback_Menu_MultipleChoice_Team");
         Screen_With(p.me, "Scene_Room_Quiz", "m_pMC_Bubble");
       },
       20},
      {"quiz_question",
       [](Gallery_Players& p) {
         EXPECT_TRUE(p.me.wait_for_node("Callback_Menu_0", -99, 1800));
         p.me.tap("Callback_Menu_1");
       },
       90},  // the question has typed itself
      {"quiz_answer", [](Gallery_Players& p) { EXPECT_TRUE(p.me.wait_for_node("Correct_Mark", -99, 1800)); }},
      {"quiz_result", [](Gallery_Players& p) { EXPECT_TRUE(p.me.wait_for_node("Callback_Result_Close", -99, 1800)); }},
      {"quiz_single_host",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Result_Close");
         Lobby(p.me);
         Quiz_Mode(p.me, "Callback_Menu_MultipleChoice_Single");
         Screen_With(p.me, "Scene_Single_Room_Quiz", "Callback_Menu_Start");
       },
       60},
      {"",
       [](Gallery_Players& p) {
         p.me.tap("Callback_Menu_Quit");
         Lobby(p.me);
       }},
  };
}
