// Art_Catalogue: the pictures the screens draw, by name, with the size of
// one cell (the whole picture when it is not cut into cells). A picture
// named "name(WxH).png" is cut into W x H cells; assets/art/sizes.txt holds
// the exact sizes the build checks.
//
//   engine::Sprite::create(art::kMain_Bg.picture);
//   engine::Sprite::create(art::kMain_Tab.picture, art::kMain_Tab.Cell(0, t));
//   g_Sheet_Button(art::kBtn_Common, Pressed_Right(ALARM_BUTTON_OK), "Callback_Friend_Find_OK", ...);
//
// The cell size is also what a button or sprite measures while its picture
// is missing, so layouts and tests work without the art.
#pragma once

#include "engine/Geometry.h"

struct Art_Sheet {
  const char* picture;
  engine::Size cell;

  // The texture rectangle of cell (col, row).
  constexpr engine::Rect Cell(int col, int row) const { return engine::sheetCell(cell.width, cell.height, col, row); }
};

namespace art {

// ---- Shared by every screen ----
inline constexpr Art_Sheet kBtn_Common{"btn_common(102x54).png", {102, 54}};
inline constexpr Art_Sheet kBtn_Common_S{"btn_common_s(64x64).png", {64, 64}};
inline constexpr Art_Sheet kBtn_Facebook{"btn_facebook(70x70).png", {70, 70}};
inline constexpr Art_Sheet kBtn_Find{"btn_find(168x54).png", {168, 54}};
inline constexpr Art_Sheet kBtn_Input{"btn_input(324x70).png", {324, 70}};
inline constexpr Art_Sheet kBtn_Radio{"btn_radio(64x64).png", {64, 64}};
inline constexpr Art_Sheet kConnecting{"connecting(128x128).png", {128, 128}};
inline constexpr Art_Sheet kGage_Bar{"gage_bar(19x18).png", {19, 18}};
inline constexpr Art_Sheet kHost_Icon{"host_icon.png", {45, 32}};
inline constexpr Art_Sheet kLoading{"loading(128x128).png", {128, 128}};
inline constexpr Art_Sheet kNumber_Atlas_Gold{"number_atlas_gold(16x24).png", {16, 24}};
inline constexpr Art_Sheet kPopup_Common{"popup_common(408x246).png", {408, 246}};
inline constexpr Art_Sheet kSub_Bg{"sub_bg(480x800).png", {480, 800}};
inline constexpr Art_Sheet kSub_List_Cover{"sub_list_cover(480x800).png", {480, 800}};
inline constexpr Art_Sheet kSub_Title{"sub_title(210x30).png", {210, 30}};

// ---- Start-up screens (logo, title, channel list, account and character screens) ----
inline constexpr Art_Sheet kChannel_Btn{"channel_btn.png", {410, 74}};
inline constexpr Art_Sheet kIcon{"icon(64x64).png", {64, 64}};
inline constexpr Art_Sheet kLogo_Splash{"logo_splash(480x800).png", {480, 800}};
inline constexpr Art_Sheet kPopup_Channel_Bg{"popup_channel_bg.png", {480, 800}};
inline constexpr Art_Sheet kPopup_Channel_Cover{"popup_channel_cover.png", {480, 800}};
inline constexpr Art_Sheet kPopup_Notice{"popup_notice(440x440).png", {440, 440}};
inline constexpr Art_Sheet kT_Btn_Agreement{"t_btn_agreement(84x34).png", {84, 34}};
inline constexpr Art_Sheet kT_Btn_Agreement_Ok{"t_btn_agreement_ok(184x34).png", {184, 34}};
inline constexpr Art_Sheet kT_Btn_Login_Kakao{"t_btn_login_kakao(480x250).png", {480, 250}};
inline constexpr Art_Sheet kTitle_Bg_Am{"title_bg_am(480x800).png", {480, 800}};
inline constexpr Art_Sheet kTitle_Bg_Pm{"title_bg_pm(480x800).png", {480, 800}};
inline constexpr Art_Sheet kTitle_Cloud{"title_cloud(256x128).png", {256, 128}};
inline constexpr Art_Sheet kTitle_Flash{"title_flash(160x160).png", {160, 160}};
inline constexpr Art_Sheet kTitle_Gage_Bar{"title_gage_bar(432x14).png", {432, 14}};
inline constexpr Art_Sheet kTitle_Gage_Bg{"title_gage_bg(444x26).png", {444, 26}};
inline constexpr Art_Sheet kTitle_Patch_Plate{"title_patch_plate(464x100).png", {464, 100}};
inline constexpr Art_Sheet kTitle_Letter{"title_letter(60x80).png", {60, 80}};
inline constexpr Art_Sheet kTitle_Logo{"title_logo(440x240).png", {440, 240}};
inline constexpr Art_Sheet kTitle_Sub_Logo{"title_sub_logo(280x56).png", {280, 56}};
inline constexpr Art_Sheet kTitle_Touch{"title_touch(360x64).png", {360, 64}};

// ---- Lobby ----
inline constexpr Art_Sheet kMain_Bg{"main_bg(480x800).png", {480, 800}};
inline constexpr Art_Sheet kMain_Btn_Find{"main_btn_find(140x54).png", {140, 54}};
inline constexpr Art_Sheet kMain_Btn_Mode{"main_btn_mode(170x150).png", {170, 150}};
inline constexpr Art_Sheet kMain_Btn_Ox{"main_btn_ox(200x180).png", {200, 180}};
inline constexpr Art_Sheet kMain_Btn_Quiz{"main_btn_quiz(200x180).png", {200, 180}};
inline constexpr Art_Sheet kMain_Btn_Top{"main_btn_top(60x60).png", {60, 60}};
inline constexpr Art_Sheet kMain_Counter{"main_counter(136x40).png", {136, 40}};
inline constexpr Art_Sheet kMain_Event_Icon{"main_event_icon(48x48).png", {48, 48}};
inline constexpr Art_Sheet kMain_Feel{"main_feel(60x60).png", {60, 60}};
inline constexpr Art_Sheet kMain_Fly_Effect{"main_fly_effect(96x96).png", {96, 96}};
inline constexpr Art_Sheet kMain_Friend_Card{"main_friend_card(150x240).png", {150, 240}};
inline constexpr Art_Sheet kMain_Item_Buy{"main_item_buy(68x36).png", {68, 36}};
inline constexpr Art_Sheet kMain_Item_Card{"main_item_card(150x186).png", {150, 186}};
inline constexpr Art_Sheet kMain_Item_Frame{"main_item_frame(150x186).png", {150, 186}};
inline constexpr Art_Sheet kMain_Item_Mark{"main_item_mark(40x40).png", {40, 40}};
inline constexpr Art_Sheet kMain_Info_Line{"main_info_line(460x40).png", {460, 40}};
inline constexpr Art_Sheet kMain_Online{"main_online(20x20).png", {20, 20}};
inline constexpr Art_Sheet kMain_Post_Badge{"main_post_badge(28x28).png", {28, 28}};
inline constexpr Art_Sheet kMain_Room_Count{"main_room_count(170x32).png", {170, 32}};
inline constexpr Art_Sheet kMain_Tab{"main_tab(120x52).png", {120, 52}};
inline constexpr Art_Sheet kMain_Tab_Info_Icon{"main_tab_info_icon(40x40).png", {40, 40}};
inline constexpr Art_Sheet kMain_Top_Bar{"main_top_bar(480x96).png", {480, 96}};
inline constexpr Art_Sheet kPopup_Friend_Find{"popup_friend_find(420x260).png", {420, 260}};
inline constexpr Art_Sheet kPopup_Mode{"popup_mode(400x320).png", {400, 320}};

// ---- Post box ----
inline constexpr Art_Sheet kPopup_Post{"popup_post(420x540).png", {420, 540}};
inline constexpr Art_Sheet kPopup_Post_Write{"popup_post_write(420x420).png", {420, 420}};
inline constexpr Art_Sheet kPost_Attach_Icon{"post_attach_icon(32x32).png", {32, 32}};
inline constexpr Art_Sheet kPost_Bg{"post_bg(480x800).png", {480, 800}};
inline constexpr Art_Sheet kPost_Btn{"post_btn(120x54).png", {120, 54}};
inline constexpr Art_Sheet kPost_Btn_Open{"post_btn_open(84x48).png", {84, 48}};
inline constexpr Art_Sheet kPost_Btn_Write{"post_btn_write(120x54).png", {120, 54}};
inline constexpr Art_Sheet kPost_Present{"post_present(120x120).png", {120, 120}};
inline constexpr Art_Sheet kPost_Row{"post_row(440x70).png", {440, 70}};

// ---- Shop and the desktop store sheet ----
inline constexpr Art_Sheet kShop_Bg{"shop_bg(480x800).png", {480, 800}};
inline constexpr Art_Sheet kShop_Tab{"shop_tab(140x56).png", {140, 56}};  // rows: jewel, money, heart
inline constexpr Art_Sheet kShop_Row{"shop_row(440x66).png", {440, 66}};
inline constexpr Art_Sheet kShop_Btn_Buy{"shop_btn_buy(96x48).png", {96, 48}};  // rows: jewel, money, heart
inline constexpr Art_Sheet kShop_Badge{"shop_badge(96x40).png", {96, 40}};
inline constexpr Art_Sheet kShop_Present_Banner{"shop_present_banner(460x120).png", {460, 120}};
inline constexpr Art_Sheet kShop_Present_Gift{"shop_present_gift(56x56).png", {56, 56}};
inline constexpr Art_Sheet kStore_Sheet{"store_sheet(400x300).png", {400, 300}};
inline constexpr Art_Sheet kStore_Btn{"store_btn(120x54).png", {120, 54}};  // rows: buy, cancel

// ---- Profile panel ----
inline constexpr Art_Sheet kPopup_Memo{"popup_memo.png", {420, 420}};
inline constexpr Art_Sheet kPopup_Profile{"popup_profile.png", {480, 800}};
inline constexpr Art_Sheet kProfile_Btn_Close{"profile_btn_close.png", {64, 64}};
inline constexpr Art_Sheet kProfile_Btn_Couple{"profile_btn_couple.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Btn_Delete{"profile_btn_delete.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Btn_Friend{"profile_btn_friend.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Btn_Heart{"profile_btn_heart.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Btn_Message{"profile_btn_message.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Btn_Present{"profile_btn_present.png", {68, 68}};
inline constexpr Art_Sheet kProfile_Bubble{"profile_bubble.png", {250, 64}};
inline constexpr Art_Sheet kProfile_Timer{"profile_timer.png", {26, 26}};

// ---- OX room list ----
inline constexpr Art_Sheet kPopup_Room_Create{"popup_room_create(400x320).png", {400, 320}};
inline constexpr Art_Sheet kRoom_Create_Btn{"room_create_btn(160x150).png", {160, 150}};
inline constexpr Art_Sheet kRoom_List_Bg{"room_list_bg(480x800).png", {480, 800}};
inline constexpr Art_Sheet kRoom_List_Btn_Create{"room_list_btn_create(180x64).png", {180, 64}};
inline constexpr Art_Sheet kRoom_List_Btn_Join{"room_list_btn_join(102x54).png", {102, 54}};
inline constexpr Art_Sheet kRoom_List_Cover{"room_list_cover(480x800).png", {480, 800}};
inline constexpr Art_Sheet kRoom_List_None{"room_list_none(400x150).png", {400, 150}};
inline constexpr Art_Sheet kRoom_List_Row{"room_list_row(410x74).png", {410, 74}};

// ---- Rooms ----
// The chat window's plate: plain white, tinted black and see-through by the window.
inline constexpr Art_Sheet kChat_Window_Bg{"chat_window_bg.png", {480, 130}};
// Feeling faces (resource texture 30): 64 x 64 cells, 2 columns x 5 rows.
inline constexpr Art_Sheet kRoom_Feel{"room_feel(64x64).png", {64, 64}};
// Speech bubbles: one column of five cells 100 wide, at y 0, 80, 160 (80 high),
// 240 (112 high) and 352 (130 high), by the text's height.
inline constexpr Art_Sheet kSpeak_Bubble{"speak_bubble.png", {100, 80}};

// ---- OX room ----
inline constexpr Art_Sheet kOx_Gage_Frame{"gage_frame.png", {412, 30}};  // behind a 400-wide gage_bar
inline constexpr Art_Sheet kOx_Field_Day{"ox_field_day(640x800).png", {640, 800}};
inline constexpr Art_Sheet kOx_Field_Night{"ox_field_night(640x800).png", {640, 800}};
inline constexpr Art_Sheet kOx_Cloud{"ox_cloud(200x100).png", {200, 100}};
inline constexpr Art_Sheet kOx_Side{"ox_side(320x336).png", {320, 336}};  // O half, X half
inline constexpr Art_Sheet kOx_Seat_Ground{"ox_seat_ground(90x34).png", {90, 34}};
inline constexpr Art_Sheet kOx_Name_Plate{"ox_name_plate(40x26).png", {40, 26}};
inline constexpr Art_Sheet kOx_Question_Box{"ox_question_box(440x158).png", {440, 158}};
inline constexpr Art_Sheet kOx_Answer_Marker{"ox_answer_marker(150x150).png", {150, 150}};
inline constexpr Art_Sheet kOx_Category{"ox_category(40x40).png", {40, 40}};
inline constexpr Art_Sheet kOx_Info_Bar{"ox_info_bar(480x48).png", {480, 48}};
inline constexpr Art_Sheet kOx_Pop_Icon{"ox_pop_icon(32x32).png", {32, 32}};                // EXP, gold
inline constexpr Art_Sheet kOx_Result_Banner{"ox_result_banner(480x240).png", {480, 240}};  // right, wrong
inline constexpr Art_Sheet kOx_Result_Header{"ox_result_header(100x48).png", {100, 48}};    // right, wrong
inline constexpr Art_Sheet kOx_Btn_Grade{"ox_btn_grade(150x60).png", {150, 60}};            // stop, continue rows
inline constexpr Art_Sheet kOx_Money_Bag{"ox_money_bag(64x64).png", {64, 64}};              // tiers 0-9, four a row
inline constexpr Art_Sheet kOx_Host_Char{"ox_host_char(160x200).png", {160, 200}};
inline constexpr Art_Sheet kOx_Host_Backdrop{"ox_host_backdrop(220x220).png", {220, 220}};
inline constexpr Art_Sheet kOx_Host_Bubble{"ox_host_bubble(260x120).png", {260, 120}};
inline constexpr Art_Sheet kOx_Greeting_Char{"ox_greeting_char(128x160).png", {128, 160}};
inline constexpr Art_Sheet kOx_Greeting_Backdrop{"ox_greeting_backdrop(480x200).png", {480, 200}};
inline constexpr Art_Sheet kOx_Btn_Host{"ox_btn_host(140x60).png", {140, 60}};  // start, invite rows
inline constexpr Art_Sheet kOx_Invite_Popup{"ox_invite_popup(400x300).png", {400, 300}};
inline constexpr Art_Sheet kOx_Btn_Invite{"ox_btn_invite(150x60).png", {150, 60}};        // friends, random rows
inline constexpr Art_Sheet kOx_Invite_Cover{"ox_invite_cover(480x800).png", {480, 800}};  // window over the band
inline constexpr Art_Sheet kOx_Invite_Row{"ox_invite_row(410x74).png", {410, 74}};
inline constexpr Art_Sheet kOx_Gender_Icon{"ox_gender_icon(50x50).png", {50, 50}};  // x 0 male, x 50 female
inline constexpr Art_Sheet kOx_Btn_Row_Invite{"ox_btn_row_invite(96x50).png", {96, 50}};
inline constexpr Art_Sheet kOx_Empty_Backdrop{"ox_empty_backdrop(360x80).png", {360, 80}};
inline constexpr Art_Sheet kOx_Btn_Room{"ox_btn_room(64x64).png", {64, 64}};  // chat row
inline constexpr Art_Sheet kBtn_Couple_Heart_On{"btn_couple_heart_on(59x58).png", {59, 58}};
inline constexpr Art_Sheet kBtn_Couple_Heart_Off{"btn_couple_heart_off(59x58).png", {59, 58}};
// ---- Settings ----
inline constexpr Art_Sheet kSetting_Panel{"setting_panel(404x532).png", {404, 532}};
inline constexpr Art_Sheet kSetting_Title{"setting_title(210x30).png", {210, 30}};
// Row 1 holds the switch cells: column 0 "on", column 1 "off".
inline constexpr Art_Sheet kBtn_Option_Switch{"btn_option_switch(102x54).png", {102, 54}};
inline constexpr Art_Sheet kSub_Title_Agree{"sub_title_agree(210x30).png", {210, 30}};
inline constexpr Art_Sheet kBtn_Option_Email{"btn_option_email.png", {404, 80}};
inline constexpr Art_Sheet kBtn_Option_Google{"btn_option_google.png", {404, 80}};
inline constexpr Art_Sheet kBtn_Option_Facebook{"btn_option_facebook.png", {404, 80}};
// The report button is the rectangle (79, 2, 247, 56) of this picture.
inline constexpr Art_Sheet kBtn_Option_Report{"btn_option_report(404x60).png", {404, 60}};

// ---- Attendance, review and coupons (lobby popups) ----
inline constexpr Art_Sheet kPopup_Event{"popup_event(400x420).png", {400, 420}};
inline constexpr Art_Sheet kEvent_Attendance{"event_attendance(160x160).png", {160, 160}};  // 8 frames
inline constexpr Art_Sheet kEvent_Review{"event_review(160x160).png", {160, 160}};          // 8 frames
inline constexpr Art_Sheet kPopup_Coupon{"popup_coupon(420x600).png", {420, 600}};
// Row = keypad tag (0 to 9 digits, 10 clear, 11 delete); columns normal, pressed.
inline constexpr Art_Sheet kCoupon_Key{"coupon_key(96x64).png", {96, 64}};
// Frame 0 the closed gift, frame 1 the opened one.
inline constexpr Art_Sheet kCoupon_Result{"coupon_result(230x230).png", {230, 230}};
// Cell 0 money, cell 1 jewels.
inline constexpr Art_Sheet kCoupon_Reward_Icon{"coupon_reward_icon(128x128).png", {128, 128}};
inline constexpr Art_Sheet kCoupon_Result_Frame{"coupon_result_frame(360x80).png", {360, 80}};

// ---- Multiple-choice rooms ----
inline constexpr Art_Sheet kQuiz_Bg{"quiz_bg(480x800).png", {480, 800}};  // stage floor with the four places
// Cell (0,0) normal, (0,1) selected.
inline constexpr Art_Sheet kQuiz_Answer_Btn{"quiz_answer_btn(202x50).png", {202, 50}};
inline constexpr Art_Sheet kQuiz_Correct_Mark{"quiz_correct_mark(40x40).png", {40, 40}};
inline constexpr Art_Sheet kQuiz_Question_Box{"quiz_question_box(440x220).png", {440, 220}};  // header strip on top
// Columns blue, green, red, orange.
inline constexpr Art_Sheet kQuiz_Score_Plate{"quiz_score_plate(100x44).png", {100, 44}};
inline constexpr Art_Sheet kSingle_Table{"g_single_table(440x150).png", {440, 150}};
inline constexpr Art_Sheet kQuiz_Result_Popup{"quiz_result_popup(400x420).png", {400, 420}};
inline constexpr Art_Sheet kQuiz_Side_Badge{"quiz_side_badge(60x28).png", {60, 28}};  // "TIM A", "TIM B"

}  // namespace art
