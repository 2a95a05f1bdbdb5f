/*
 * Takes a snapshot of the program's global records as one JSON object, with a helper for each
 * section and g_State_To_Json joining the results. The helpers only read the globals and copy
 * values out, so the returned JSON stays valid when the records change later. Members read with
 * load() are atomics; the others are plain reads and rely on no other thread writing them
 * meanwhile. Fixed character fields pass through text, and most plain arrays through list.
 */
#include "app/State_Json.h"

#include <cstring>
#include <string>

#include "data/ACCOUNT_INFO.h"
#include "data/EVENT_INFO.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"

namespace {

using nlohmann::json;

// A fixed text field as a string: stops at its NUL or at its capacity, and
// bytes that are not UTF-8 are replaced so the dump always serialises.
template <std::size_t N>
json text(const char (&field)[N]) {
  // strnlen keeps the read inside the field when it is filled to the last byte with no NUL: a
  // char[4] holding a, b, c, d gives "abcd" without looking at a fifth byte.
  const json j = std::string(field, strnlen(field, N));
  // The dump swaps each invalid sequence for U+FFFD and the parse turns the result back into a
  // JSON string. Without this round trip a nick cut in the middle of a multi-byte character would
  // make a later default dump() throw.
  return json::parse(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// N is deduced from the array itself, so the output follows the declared size and a bare pointer
// does not compile. The atomic ad flags do not go through here; info_json loads them one by one.
template <typename T, std::size_t N>
json list(const T (&values)[N]) {
  json a = json::array();
  for (const auto& v : values) a.push_back(v);
  return a;
}

json player_json() {
  const Player_Info& p = g_PLAYER_INFO;
  // Starting from json::array() matters for the empty case: a default json is null, so a player
  // without friends would give null instead of [].
  json friends = json::array();
  for (const auto& f : p.m_Friend_List.m_Friend) {
    // A negative index is treated as an empty slot. The position in "friends" is therefore not the
    // slot number: with slots 0 and 2 in use, slot 2 comes out as entry 1. "friend_count" is the
    // record's own counter and is not derived from this loop.
    if (f.m_Player_Index < 0) continue;
    friends.push_back({{"player_index", f.m_Player_Index},
                       {"nick", text(f.m_Nick)},
                       {"online", f.m_Online},
                       {"gender", f.m_Gender},
                       {"level", f.m_Level},
                       {"grade", f.m_Grade},
                       {"feel", f.m_Feel},
                       {"wear_item", list(f.m_Wear_Item)}});
  }
  // A braced list becomes a JSON object only if each element is a pair that starts with a string.
  // One entry that breaks this pattern would turn the whole result into an array, so keep it when
  // adding fields.
  return {
      {"nick", text(p.m_Nick)},
      {"request_nick", text(p.m_Request_Nick)},
      {"player_index", p.m_Player_Index},
      {"other_player", p.m_Other_Player},
      {"gender", p.m_Gender},
      {"age", p.m_Age},
      {"area1", p.m_Area1},
      {"area2", p.m_Area2},
      {"level", p.m_Level},
      {"exp", p.m_Exp},
      {"exp_max", p.m_Exp_Max},
      {"jewel", p.m_Jewel},
      {"money", p.m_Money},
      {"heart", p.s_Heart},
      {"grade", list(p.m_Grade)},
      {"buy_level", list(p.m_Buy_Level)},
      {"wear_item", list(p.m_Wear_Item)},
      {"friend_count", p.m_Friend_List.m_Count},
      {"friends", friends},
      {"status", text(p.m_Status)},
      {"feel", p.m_Feel},
      {"review", p.m_Review},
      {"heart_gift_time", p.m_Heart_Gift_Time},
      {"heart_time", p.m_Heart_Time},
      {"couple_time_respawn", p.s_fCouple_Time_Respawn},
      {"invite_time", p.m_Invite_Time},
      {"select_index", p.m_Select_Index},
      {"select_part", p.m_Select_Part},
      {"buy_confirm", list(p.m_Buy_Confirm)},
      {"s_friend_count", p.s_friend_count},
      {"friend_deleted", p.m_Friend_Deleted},
      {"friend_deleted_nick", text(p.m_Friend_Deleted_Nick)},
      {"player_value_a", p.m_Player_Value_A},
      {"update_value", p.m_Update_Value},
      {"my_profile", p.s_My_Profile.load()},
      {"picture_cancel", p.m_Picture_Cancel},
      {"player_values_bcd", list(p.m_Player_Value)},
      {"post", p.s_Post},
      {"quit_ad_shown", p.m_Quit_Ad_Shown},
      {"lobby_count", list(p.m_Lobby_Count)},
      {"lobby_ticked", p.m_Lobby_Ticked},
      {"alive_time", p.m_Alive_Time},
  };
}

json account_json() {
  // The login step and type are two separate atomic loads, so a change made between them can show
  // one old and one new value.
  const ACCOUNT_INFO& a = g_ACCOUNT_INFO;
  // m_PW and m_PW_Re are secrets and are left out on purpose.
  return {
      {"id", text(a.m_ID)},
      {"gender", a.m_Gender},
      {"nick", text(a.m_Nick)},
      {"year", a.m_Year},
      {"area1", a.m_Area1},
      {"area2", a.m_Area2},
      {"player_index", a.m_Player_Index},
      {"login_step", a.m_Login_Step.load()},
      {"login_type", a.m_Login_Type.load()},
  };
}

json info_json() {
  const Info& i = g_Info;
  json ad_flags = json::array();
  for (const auto& f : i.m_Ad_Flag) ad_flags.push_back(f.load());
  json shop = json::array();
  // The shop record keeps six parallel arrays, and this turns them into one object per pack: entry
  // r collects index r of each. All six must hold at least SHOP_PACK_COUNT values.
  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    shop.push_back({{"money_amount", i.m_Shop_Money_Amount[r]},
                    {"heart_amount", i.m_Shop_Heart_Amount[r]},
                    {"money_price", i.m_Shop_Money_Price[r]},
                    {"heart_price", i.m_Shop_Heart_Price[r]},
                    {"jewel_amount", i.m_Shop_Jewel_Amount[r]},
                    {"jewel_price", i.m_Shop_Jewel_Price[r]}});
  }
  json male = json::array(), female = json::array();
  for (int p = 0; p < AVATAR_PART_COUNT; ++p) {
    // Only the number of items is reported, not the items. The position in both arrays is the part
    // number, so male[p] and female[p] describe the same part.
    male.push_back(i.m_Male_Item[p].Get_Count());
    female.push_back(i.m_Female_Item[p].Get_Count());
  }
  return {
      {"day_night", i.m_Day_Night},
      {"link_server_check", text(i.m_Link_Server_Check)},
      {"link_agreement", text(i.m_Link_Agreement)},
      {"link_notice", text(i.m_Link_Notice)},
      {"link_fan_page", text(i.m_Link_Fan_Page)},
      {"link_ios_review", text(i.m_Link_iOS_Review)},
      {"link_store", text(i.m_Link_Store)},
      {"store_ready", i.m_Store_Ready.load()},
      {"purchase_pending", i.m_Purchase_Pending.load()},
      {"iap_result", i.m_iap_Result.load()},
      {"shop", shop},
      {"sound_effect_on", i.m_Sound_Effect_On},
      {"music_on", i.m_Music_On},
      {"ox_room_capacity", i.m_OX_Room_Capacity},
      {"ox_question_time", i.m_OX_Question_Time},
      {"ox_answer_time", i.m_OX_Answer_Time},
      {"settings_word", i.m_Settings_Word},
      {"max_heart", i.m_Max_Heart},
      {"male_item_count", male},
      {"female_item_count", female},
      {"grade_count", i.m_Grade_Count},
      {"grades_per_badge", i.m_Grades_Per_Badge},
      {"ad_flags", ad_flags},
      {"ad_settings", list(i.m_Ad_Setting)},
      {"selected_room", i.m_Selected_Room},
      {"analytics_sent", i.m_Analytics_Sent},
      {"os_version", g_byOS_Version},
  };
}

json push_json() {
  // The token identifies this device to the push service: length only.
  return {{"state", g_PUSH_INFO.m_State.load()}, {"token_length", g_PUSH_INFO.Get_Token_Length()}};
}

json channels_json() {
  json list_json = json::array();
  // The count is a separate global, so the table size bounds the loop as well and a count that is
  // too large cannot read past the end. "count" below still reports the raw value and can then
  // exceed the length of "list"; a count of 0 gives an empty list.
  for (int k = 0; k < g_SERVER_CHANNEL_Count_Max && k < SERVER_CHANNEL_MAX; ++k) {
    const SERVER_CHANNEL_INFO& c = g_SERVER_CHANNEL_INFO[k];
    list_json.push_back({{"channel", c.m_Channel},
                         {"name", text(c.m_Name)},
                         {"address", text(c.m_Address)},
                         {"port", c.m_Port},
                         {"open", c.m_Open},
                         {"users", c.m_Users},
                         {"capacity", c.m_Capacity}});
  }
  json servers = json::array();
  // All three entries are written whether or not they are filled in, so a reader can index
  // "servers" from 0 to 2. g_SERVER_INFO must have at least three elements.
  for (int s = 0; s < 3; ++s) {
    servers.push_back({{"id", g_SERVER_INFO[s].m_ID},
                       {"address", text(g_SERVER_INFO[s].m_Address)},
                       {"port", g_SERVER_INFO[s].m_Port},
                       {"status", g_SERVER_INFO[s].m_Status}});
  }
  return {{"count", g_SERVER_CHANNEL_Count_Max},
          {"index", g_SERVER_CHANNEL_Index},
          {"show", g_SERVER_CHANNEL_Show},
          {"list", list_json},
          {"servers", servers}};
}

// Joins three globals in one section: the event values, the notice texts and the present's target
// player.
json events_json() {
  const EVENT_INFO& e = g_EVENT_INFO;
  json notices = json::array();
  // Bounded like the channel list: with m_Count = 2 only notices 0 and 1 are written, and the loop
  // never passes NOTICE_TEXT_MAX.
  for (int n = 0; n < g_NOTICE_TEXT_INFO.m_Count && n < NOTICE_TEXT_MAX; ++n)
    notices.push_back(text(g_NOTICE_TEXT_INFO.m_Notice[n]));
  return {{"attendance_jewel", e.m_Attendance_Jewel},
          {"review_jewel", e.m_Review_Jewel},
          {"coupon_switch", e.m_Coupon_Switch},
          {"jewel_bonus", e.m_Jewel_Bonus},
          {"notice_index", g_NOTICE_TEXT_INFO.m_Index},
          {"notices", notices},
          {"present_player_index", g_PRESENT_INFO.m_Player_Index},
          {"present_nick", text(g_PRESENT_INFO.m_Nick)}};
}

}  // namespace

// The default nlohmann::json keeps object keys sorted, so the dump starts with "account" and not
// with "player". Readers should look sections up by name and not rely on the order written here.
nlohmann::json g_State_To_Json() {
  return {{"player", player_json()}, {"account", account_json()},   {"info", info_json()},
          {"push", push_json()},     {"channels", channels_json()}, {"events", events_json()}};
}
