// The game rules file: defaults, overrides, and refused values.
#include <gtest/gtest.h>

#include <filesystem>

#include "Server_Config.h"

namespace {

// Fixes a few exact values and, for the rest, the relations a usable game needs, such as hearts
// above zero and a refill time that is not zero.
TEST(Server_Config, DefaultsArePlayable) {
  const Server_Config c;
  EXPECT_EQ(c.ox_room_capacity, 10);
  EXPECT_GT(c.max_hearts, 0);
  EXPECT_GT(c.heart_refill_seconds, 0);
  EXPECT_EQ(c.alive_check_seconds, 30);
  // A connection has to be asked whether it is alive before it can be closed for silence. The
  // parser refuses a file that breaks this order.
  EXPECT_GT(c.idle_close_seconds, c.alive_check_seconds);
  // Six packs, which is also the number of entries a column under [shop] must have.
  EXPECT_EQ(c.shop.size(), 6u);
  EXPECT_EQ(c.password_ops_limit, 2u);
}

TEST(Server_Config, OverridesTakeEffectAndKeepTheRest) {
  Server_Config c;
  std::string error;
  // Keys under [ox], [quiz] and [store] land in fields with that prefix, so room_capacity becomes
  // ox_room_capacity, while [player], [login] and [network] keys carry none. The unknown table
  // [mystery] is passed over without an error, even though its key has the same name as the one
  // under [store].
  ASSERT_TRUE(g_Parse_Server_Config(R"(
[player]
start_money = 42
heart_refill_seconds = 0.5
[ox]
room_capacity = 8
[quiz]
questions_per_game = 5
couple_cooldown_seconds = 2.5
[login]
notices = ["satu", "dua"]
[shop]
money_amount = [1, 2, 3, 4, 5, 6]
jewel_price = [1.5, 2, 3, 4, 5, 6]
[network]
alive_check_seconds = 1
idle_close_seconds = 3
[store]
key = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
[mystery]
key = 1
)",
                                    c, error))
      << error;
  EXPECT_EQ(c.start_money, 42);
  EXPECT_DOUBLE_EQ(c.heart_refill_seconds, 0.5);
  EXPECT_EQ(c.ox_room_capacity, 8);
  EXPECT_EQ(c.quiz_questions_per_game, 5);
  EXPECT_DOUBLE_EQ(c.quiz_couple_cooldown_seconds, 2.5);
  // Compared with a fresh Server_Config instead of a number, so a new default needs no change
  // here. The [quiz] table was present but did not name this key, so its default has to survive.
  EXPECT_EQ(c.quiz_win_gold, Server_Config{}.quiz_win_gold);
  ASSERT_EQ(c.notices.size(), 2u);
  EXPECT_EQ(c.notices[1], "dua");
  // A shop column is spread over the packs by position: the sixth amount goes to shop[5], the
  // first price to shop[0].
  EXPECT_EQ(c.shop[5].money_amount, 6);
  EXPECT_FLOAT_EQ(c.shop[0].jewel_price, 1.5f);
  EXPECT_EQ(c.shop[0].money_price, Server_Config{}.shop[0].money_price) << "other columns untouched";
  EXPECT_EQ(c.start_jewels, Server_Config{}.start_jewels);
  EXPECT_EQ(c.store_key, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
}

// Holds bare pointers, so any text built at run time must outlive the test run.
struct Bad_Config {
  const char* name;
  const char* text;
  const char* names;  // the key the message must name
};

class Server_Config_Bad : public ::testing::TestWithParam<Bad_Config> {};

// The rules passed in must come out untouched when any key is bad. The case Negative shows why 5
// is set first: its file gives a valid start_money of 1 before the bad max_hearts, so a parser
// that stored values as it went would leave 1 behind.
TEST_P(Server_Config_Bad, IsRefusedAndLeavesTheRulesAlone) {
  Server_Config c;
  c.start_money = 5;
  std::string error;
  EXPECT_FALSE(g_Parse_Server_Config(GetParam().text, c, error));
  // Looks for a part of the message, so its wording may change as long as the key is still named.
  EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
  EXPECT_EQ(c.start_money, 5);
}

// Kept at namespace scope and above the list of cases, because the case stores only the pointer
// from c_str() and this string has to be built before it and stay alive.
const std::string kLongNotice = "[login]\nnotices = [\"" + std::string(256, 'x') + "\"]\n";

// It has 64 characters, as many as the key accepted above, so the length is right and the refusal
// must come from the digits. The case StoreKeyShort covers the length.
const std::string kNotHexKey = "[store]\nkey = \"" + std::string(64, 'z') + "\"\n";

// Each case breaks one rule. Some limits depend on another key: an idle close of 4 seconds is
// refused because the check comes at 5. A file that is not TOML has no key to blame, so its
// message must contain "server config" instead. The names become part of the test names, which
// allow letters and digits and must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, Server_Config_Bad,
    ::testing::Values(Bad_Config{"WrongType", "[player]\nstart_money = \"lots\"\n", "player.start_money"},
                      Bad_Config{"Negative", "[player]\nstart_money = 1\nmax_hearts = -1\n", "player.max_hearts"},
                      Bad_Config{"ZeroRefill", "[player]\nheart_refill_seconds = 0\n", "heart_refill_seconds"},
                      Bad_Config{"ShortShopColumn", "[shop]\nmoney_amount = [1, 2]\n", "shop.money_amount"},
                      Bad_Config{"StoreKeyShort", "[store]\nkey = \"0011\"\n", "store.key"},
                      Bad_Config{"StoreKeyNotHex", kNotHexKey.c_str(), "store.key"},
                      Bad_Config{"LongNotice", kLongNotice.c_str(), "login.notices"},
                      Bad_Config{"MarkerTooLong",
                                 "[login]\ngoogle_password_marker = \"0123456789012345678901234567890123\"\n",
                                 "google_password_marker"},
                      Bad_Config{"IdleNotAfterCheck", "[network]\nalive_check_seconds = 5\nidle_close_seconds = 4\n",
                                 "idle_close_seconds"},
                      Bad_Config{"MoreBotsThanSeats", "[quiz]\nbots_until_players = 5\n", "quiz.bots_until_players"},
                      Bad_Config{"NoQuizQuestionTime", "[quiz]\nquestion_seconds = 0\n", "quiz.question_seconds"},
                      Bad_Config{"NotToml", "[player\nstart_money = 1\n", "server config"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is loaded over the defaults and compared with a second, untouched set. A value in the
// file that differs from the code fails here, so a changed default has to be changed in both
// places. A key the file leaves out keeps its default and passes.
TEST(Server_Config, TheExampleFileSaysTheDefaults) {
  Server_Config c;
  std::string error;
  // Built from the source directory macro, so the test does not depend on the directory it is
  // started in.
  const auto file = std::filesystem::path(TRIVIORA_SOURCE_DIR) / "server/rules.example.toml";
  ASSERT_TRUE(g_Load_Server_Config(file.string(), c, error)) << error;
  const Server_Config d;
  EXPECT_EQ(c.start_money, d.start_money);
  EXPECT_EQ(c.max_hearts, d.max_hearts);
  EXPECT_DOUBLE_EQ(c.heart_refill_seconds, d.heart_refill_seconds);
  EXPECT_EQ(c.notices, d.notices);
  // Compared pack by pack and column by column, so a failure points at the one number that
  // differs.
  for (int i = 0; i < SHOP_PACKS; ++i) {
    EXPECT_EQ(c.shop[i].money_amount, d.shop[i].money_amount);
    EXPECT_EQ(c.shop[i].money_price, d.shop[i].money_price);
    EXPECT_EQ(c.shop[i].heart_amount, d.shop[i].heart_amount);
    EXPECT_EQ(c.shop[i].heart_price, d.shop[i].heart_price);
    EXPECT_EQ(c.shop[i].jewel_amount, d.shop[i].jewel_amount);
    EXPECT_EQ(c.shop[i].jewel_price, d.shop[i].jewel_price);
  }
  EXPECT_EQ(c.output_limit_bytes, d.output_limit_bytes);
  EXPECT_EQ(c.max_connections, d.max_connections);
  EXPECT_EQ(c.max_connections_per_address, d.max_connections_per_address);
  // Fields in fractional seconds are compared with the few rounding steps of tolerance that
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(c.login_deadline_seconds, d.login_deadline_seconds);
  EXPECT_EQ(c.password_mem_limit, d.password_mem_limit);
  EXPECT_EQ(c.hash_threads, d.hash_threads);
  EXPECT_EQ(c.searches_per_address_per_hour, d.searches_per_address_per_hour);
  EXPECT_EQ(c.searches_per_account_per_hour, d.searches_per_account_per_hour);
  EXPECT_EQ(c.hashes_per_address_per_minute, d.hashes_per_address_per_minute);
  EXPECT_EQ(c.hashes_per_account_per_minute, d.hashes_per_account_per_minute);
  EXPECT_EQ(c.hashes_queued_per_address, d.hashes_queued_per_address);
  EXPECT_EQ(c.login_failures_before_lockout, d.login_failures_before_lockout);
  EXPECT_DOUBLE_EQ(c.login_lockout_seconds, d.login_lockout_seconds);
  EXPECT_EQ(c.post_keep_days, d.post_keep_days);
  EXPECT_EQ(c.store_key, d.store_key);
  EXPECT_EQ(c.reports_per_address_per_hour, d.reports_per_address_per_hour);
  EXPECT_EQ(c.report_keep_days, d.report_keep_days);
  EXPECT_EQ(c.ox_room_capacity, d.ox_room_capacity);
  EXPECT_EQ(c.ox_entry_hearts, d.ox_entry_hearts);
  EXPECT_EQ(c.ox_questions_per_game, d.ox_questions_per_game);
  EXPECT_EQ(c.ox_gold_per_step, d.ox_gold_per_step);
  EXPECT_EQ(c.ox_continue_jewels, d.ox_continue_jewels);
  EXPECT_EQ(c.ox_exp_per_right, d.ox_exp_per_right);
  EXPECT_EQ(c.ox_max_rooms, d.ox_max_rooms);
  EXPECT_EQ(c.ox_bots_until_players, d.ox_bots_until_players);
  EXPECT_EQ(c.ox_bot_right_percent, d.ox_bot_right_percent);
  EXPECT_EQ(c.ox_questions_file, d.ox_questions_file);
  EXPECT_EQ(c.quiz_entry_hearts, d.quiz_entry_hearts);
  EXPECT_EQ(c.quiz_questions_per_game, d.quiz_questions_per_game);
  EXPECT_EQ(c.quiz_question_seconds, d.quiz_question_seconds);
  EXPECT_EQ(c.quiz_answer_seconds, d.quiz_answer_seconds);
  EXPECT_EQ(c.quiz_points_per_right, d.quiz_points_per_right);
  EXPECT_EQ(c.quiz_gold_per_right, d.quiz_gold_per_right);
  EXPECT_EQ(c.quiz_win_gold, d.quiz_win_gold);
  EXPECT_EQ(c.quiz_exp_per_right, d.quiz_exp_per_right);
  EXPECT_EQ(c.quiz_bots_until_players, d.quiz_bots_until_players);
  EXPECT_DOUBLE_EQ(c.quiz_bot_join_seconds, d.quiz_bot_join_seconds);
  EXPECT_EQ(c.quiz_bot_right_percent, d.quiz_bot_right_percent);
  EXPECT_DOUBLE_EQ(c.quiz_couple_cooldown_seconds, d.quiz_couple_cooldown_seconds);
  EXPECT_DOUBLE_EQ(c.quiz_couple_confirm_seconds, d.quiz_couple_confirm_seconds);
  EXPECT_EQ(c.quiz_questions_file, d.quiz_questions_file);
}

// A wrong path has to be reported, not answered with silent defaults: the load returns false and
// fills in the message.
TEST(Server_Config, MissingFileIsAnError) {
  Server_Config c;
  std::string error;
  EXPECT_FALSE(g_Load_Server_Config("/nonexistent/rules.toml", c, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
