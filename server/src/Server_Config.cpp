/*
 * Reads the server's TOML settings into a Server_Config. The text or file is parsed by toml++,
 * then apply walks its tables, joins table and key into a name such as "quiz.win_gold" and looks
 * up the setter for it. Each setter checks the type and range and writes one setting, or says what
 * was expected. All of them write to a copy that replaces the caller's config only when everything
 * passed, so a refused config changes nothing. Unknown keys are logged and skipped; a bad value
 * fails the whole load.
 */
#include "Server_Config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "base/Game_Log.h"

namespace {

using Setter = std::function<bool(const toml::node&, Server_Config&, std::string&)>;

// Makes a setter for an int member. Both bounds must lie within int, because the cast after the
// check relies on them.
Setter int_key(int Server_Config::*field, long long lo, long long hi) {
  // Captured by value: the setter is kept in a static table and outlives this call's parameters.
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const auto v = n.value<long long>();
    // value() may convert from other types, so is_integer() is what refuses 5.0 where 5 is wanted.
    if (!n.is_integer() || !v || *v < lo || *v > hi) {
      // Worded to follow "must be" in the error that apply builds.
      why = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    c.*field = static_cast<int>(*v);
    return true;
  };
}

Setter seconds_key(double Server_Config::*field, double lo, double hi) {
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const auto v = n.value<double>();  // integers convert too
    // The isfinite test is needed for nan, which is neither below lo nor above hi and would pass
    // both comparisons.
    if (!(n.is_integer() || n.is_floating_point()) || !v || !std::isfinite(*v) || *v < lo || *v > hi) {
      why = "a number of seconds from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    c.*field = *v;
    return true;
  };
}

// For limits that may exceed int, such as the 4 GiB top of the password memory limit.
Setter u64_key(unsigned long long Server_Config::*field, unsigned long long lo, unsigned long long hi) {
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const auto v = n.value<long long>();
    // TOML integers are signed, so the value is read signed and its sign tested before the cast,
    // which would turn -1 into 18446744073709551615.
    if (!n.is_integer() || !v || *v < 0 || static_cast<unsigned long long>(*v) < lo ||
        static_cast<unsigned long long>(*v) > hi) {
      why = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    c.*field = static_cast<unsigned long long>(*v);
    return true;
  };
}

// At most 31 bytes, which leaves one of the 32 for a closing zero. The size is in bytes, so
// accented letters count for more than one. A zero inside the text would cut it short as a C
// string.
Setter marker_key(std::string Server_Config::*field) {
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const auto v = n.value<std::string>();
    // The marker travels in the client's 32-byte password field.
    if (!n.is_string() || !v || v->empty() || v->size() > 31 || v->find('\0') != std::string::npos) {
      // This setting's value is kept out of the error text, which may end up in a log.
      why = "a text of 1 to 31 bytes (value not shown)";
      return false;
    }
    c.*field = *v;
    return true;
  };
}

// Checks only the text: an empty path is accepted, and whether the file exists is not tested here.
Setter path_key(std::string Server_Config::*field) {
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const auto v = n.value<std::string>();
    if (!n.is_string() || !v || v->size() > 4096 || v->find('\0') != std::string::npos) {
      why = "a file path of at most 4096 bytes";
      return false;
    }
    c.*field = *v;
    return true;
  };
}

bool set_notices(const toml::node& n, Server_Config& c, std::string& why) {
  const toml::array* a = n.as_array();
  // Set before the checks so that each early return already has its reason; apply reads it only on
  // failure.
  why = "an array of texts of at most 255 bytes each (at most 20)";
  if (a == nullptr || a->size() > 20) return false;
  // Collected aside, so a bad entry late in the array leaves the old notices whole. An empty array
  // is valid and clears them.
  std::vector<std::string> out;
  for (const toml::node& e : *a) {
    const auto s = e.value<std::string>();
    if (!e.is_string() || !s || s->size() > 255 || s->find('\0') != std::string::npos) return false;
    out.push_back(*s);
  }
  c.notices = std::move(out);
  return true;
}

// Wants exactly 64 characters, the hex form of 32 bytes, and stores them as text without decoding.
// The digit test casts to unsigned char because isxdigit is undefined for negative char values.
bool set_store_key(const toml::node& n, Server_Config& c, std::string& why) {
  why = "64 hex digits";
  const auto v = n.value<std::string>();
  if (!n.is_string() || !v || v->size() != 64 ||
      !std::all_of(v->begin(), v->end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; }))
    return false;
  c.store_key = *v;
  return true;
}

// One column of the six shop rows.
template <typename T>
Setter shop_key(T Shop_Row::*field, double hi) {
  // One key fills one member across all shop rows: the first number goes to row 0, the last to row
  // 5. `hi` must fit the member's type, as the cast below relies on it.
  return [=](const toml::node& n, Server_Config& c, std::string& why) {
    const toml::array* a = n.as_array();
    why = "an array of 6 numbers from 0 to " + std::to_string(static_cast<long long>(hi));
    // The size test comes first because the loop dereferences a->get(i), which is null past the
    // end.
    if (a == nullptr || a->size() != SHOP_PACKS) return false;
    // Held here until all six numbers have passed, so no row changes when a later one is refused.
    std::array<T, SHOP_PACKS> vals{};
    for (std::size_t i = 0; i < SHOP_PACKS; ++i) {
      const toml::node& e = *a->get(i);
      const auto v = e.value<double>();
      if (!(e.is_integer() || e.is_floating_point()) || !v || !std::isfinite(*v) || *v < 0 || *v > hi) return false;
      // Numbers are read as double for each column; in an integer column the cast drops the
      // fraction, so 2.9 becomes 2.
      vals[i] = static_cast<T>(*v);
    }
    for (std::size_t i = 0; i < SHOP_PACKS; ++i) c.shop[i].*field = vals[i];
    return true;
  };
}

// The list of accepted keys with their ranges; a new setting needs an entry here or apply skips it
// as unknown. Some limits protect other code: Quiz_Game casts the quiz question and answer seconds
// to one byte without clamping, and the limit of 255 is what keeps them whole.
const std::map<std::string, Setter>& setters() {
  // Stays below the int limit of 2147483647, so int_key's cast holds.
  constexpr long long kBig = 1000000000;
  // Built on the first call and shared by later ones, so lookups do not rebuild it.
  static const std::map<std::string, Setter> table = {
      {"player.start_money", int_key(&Server_Config::start_money, 0, kBig)},
      {"player.start_jewels", int_key(&Server_Config::start_jewels, 0, kBig)},
      {"player.start_hearts", int_key(&Server_Config::start_hearts, 0, 65535)},
      {"player.max_hearts", int_key(&Server_Config::max_hearts, 0, 65535)},
      {"player.heart_refill_seconds", seconds_key(&Server_Config::heart_refill_seconds, 0.01, 86400.0 * 30)},
      {"player.heart_gift_seconds", seconds_key(&Server_Config::heart_gift_seconds, 0, 86400.0 * 30)},
      {"player.heart_gift_amount", int_key(&Server_Config::heart_gift_amount, 1, 100)},
      {"player.message_heart_cost", int_key(&Server_Config::message_heart_cost, 0, 100)},
      {"player.friend_request_money", int_key(&Server_Config::friend_request_money, 0, kBig)},
      {"player.start_exp_needed", int_key(&Server_Config::start_exp_needed, 1, kBig)},
      {"ox.question_seconds", int_key(&Server_Config::ox_question_seconds, 1, 255)},
      {"ox.answer_seconds", int_key(&Server_Config::ox_answer_seconds, 1, 255)},
      {"ox.room_capacity", int_key(&Server_Config::ox_room_capacity, 1, 64)},
      {"ox.entry_hearts", int_key(&Server_Config::ox_entry_hearts, 0, 100)},
      {"ox.questions_per_game", int_key(&Server_Config::ox_questions_per_game, 1, 1000)},
      {"ox.gold_per_step", int_key(&Server_Config::ox_gold_per_step, 0, 100000)},
      {"ox.continue_jewels", int_key(&Server_Config::ox_continue_jewels, 0, 10000)},
      {"ox.exp_per_right", int_key(&Server_Config::ox_exp_per_right, 0, 100000)},
      {"ox.max_rooms", int_key(&Server_Config::ox_max_rooms, 1, 256)},
      {"ox.bots_until_players", int_key(&Server_Config::ox_bots_until_players, 0, 64)},
      {"ox.bot_right_percent", int_key(&Server_Config::ox_bot_right_percent, 0, 100)},
      {"ox.questions_file", path_key(&Server_Config::ox_questions_file)},
      {"quiz.entry_hearts", int_key(&Server_Config::quiz_entry_hearts, 0, 100)},
      {"quiz.questions_per_game", int_key(&Server_Config::quiz_questions_per_game, 1, 255)},
      {"quiz.question_seconds", int_key(&Server_Config::quiz_question_seconds, 1, 255)},
      {"quiz.answer_seconds", int_key(&Server_Config::quiz_answer_seconds, 1, 255)},
      {"quiz.points_per_right", int_key(&Server_Config::quiz_points_per_right, 0, 100000)},
      {"quiz.gold_per_right", int_key(&Server_Config::quiz_gold_per_right, 0, 100000)},
      {"quiz.win_gold", int_key(&Server_Config::quiz_win_gold, 0, 1000000)},
      {"quiz.exp_per_right", int_key(&Server_Config::quiz_exp_per_right, 0, 100000)},
      {"quiz.bots_until_players", int_key(&Server_Config::quiz_bots_until_players, 0, 4)},
      {"quiz.bot_join_seconds", seconds_key(&Server_Config::quiz_bot_join_seconds, 0, 3600)},
      {"quiz.bot_right_percent", int_key(&Server_Config::quiz_bot_right_percent, 0, 100)},
      {"quiz.couple_cooldown_seconds", seconds_key(&Server_Config::quiz_couple_cooldown_seconds, 0, 86400)},
      {"quiz.couple_confirm_seconds", seconds_key(&Server_Config::quiz_couple_confirm_seconds, 1, 3600)},
      {"quiz.questions_file", path_key(&Server_Config::quiz_questions_file)},
      {"event.attendance_jewels", int_key(&Server_Config::attendance_jewels, 0, kBig)},
      {"event.review_jewels", int_key(&Server_Config::review_jewels, 0, kBig)},
      {"event.coupon_switch", int_key(&Server_Config::coupon_switch, 0, 1)},
      {"event.jewel_bonus_percent", int_key(&Server_Config::jewel_bonus_percent, 0, 1000)},
      {"event.coupon_tries_per_hour", int_key(&Server_Config::coupon_tries_per_hour, 1, 1000)},
      {"login.notices", set_notices},
      {"login.settings_word", int_key(&Server_Config::settings_word, 0, 65535)},
      {"login.max_players", int_key(&Server_Config::max_players, 1, 100000)},
      {"login.google_password_marker", marker_key(&Server_Config::google_password_marker)},
      {"login.facebook_password_marker", marker_key(&Server_Config::facebook_password_marker)},
      {"store.key", set_store_key},
      {"shop.money_amount", shop_key(&Shop_Row::money_amount, kBig)},
      {"shop.money_price", shop_key(&Shop_Row::money_price, kBig)},
      {"shop.heart_amount", shop_key(&Shop_Row::heart_amount, kBig)},
      {"shop.heart_price", shop_key(&Shop_Row::heart_price, kBig)},
      {"shop.jewel_amount", shop_key(&Shop_Row::jewel_amount, 65535)},
      {"shop.jewel_price", shop_key(&Shop_Row::jewel_price, 1e9)},
      {"network.alive_check_seconds", seconds_key(&Server_Config::alive_check_seconds, 0.01, 86400)},
      {"network.idle_close_seconds", seconds_key(&Server_Config::idle_close_seconds, 0.01, 86400)},
      {"network.output_limit_bytes", int_key(&Server_Config::output_limit_bytes, 16384, 64 * 1024 * 1024)},
      {"network.max_connections", int_key(&Server_Config::max_connections, 1, 100000)},
      {"network.max_connections_per_address", int_key(&Server_Config::max_connections_per_address, 1, 100000)},
      {"network.login_deadline_seconds", seconds_key(&Server_Config::login_deadline_seconds, 0.01, 86400)},
      {"network.admin_poll_seconds", seconds_key(&Server_Config::admin_poll_seconds, 0.01, 60)},
      {"security.password_ops_limit", u64_key(&Server_Config::password_ops_limit, 1, 100)},
      // libsodium's floor is 8 KiB; tests use a few MiB to stay quick.
      {"security.password_mem_limit", u64_key(&Server_Config::password_mem_limit, 8192, 1ull << 32)},
      {"security.hash_threads", int_key(&Server_Config::hash_threads, 1, 16)},
      {"security.searches_per_address_per_hour", int_key(&Server_Config::searches_per_address_per_hour, 1, 1000000)},
      {"security.searches_per_account_per_hour", int_key(&Server_Config::searches_per_account_per_hour, 1, 1000000)},
      {"security.hashes_per_address_per_minute", int_key(&Server_Config::hashes_per_address_per_minute, 1, 1000000)},
      {"security.hashes_per_account_per_minute", int_key(&Server_Config::hashes_per_account_per_minute, 1, 1000000)},
      {"security.hashes_queued_per_address", int_key(&Server_Config::hashes_queued_per_address, 1, 100000)},
      {"security.login_failures_before_lockout", int_key(&Server_Config::login_failures_before_lockout, 1, 1000000)},
      {"security.login_lockout_seconds", seconds_key(&Server_Config::login_lockout_seconds, 0.01, 86400)},
      {"post.keep_days", int_key(&Server_Config::post_keep_days, 1, 3650)},
      {"report.per_address_per_hour", int_key(&Server_Config::reports_per_address_per_hour, 1, 1000000)},
      {"report.keep_days", int_key(&Server_Config::report_keep_days, 1, 3650)},
  };
  return table;
}

// Applies the parsed tables over the values already in `cfg`; a key that is absent keeps its
// present value.
bool apply(const toml::table& root, Server_Config& cfg, std::string& error) {
  // The working copy that makes the load all or nothing: with nine good keys and a bad tenth, the
  // nine are dropped with it.
  Server_Config next = cfg;
  for (const auto& [group, node] : root) {
    const toml::table* t = node.as_table();
    // A bare key at the top level, outside any table, lands here and is skipped without failing
    // the load.
    if (t == nullptr) {
      g_Log("server config: '%s' is not a table; ignored", std::string(group.str()).c_str());
      continue;
    }
    for (const auto& [key, value] : *t) {
      const std::string name = std::string(group.str()) + "." + std::string(key.str());
      auto it = setters().find(name);
      if (it == setters().end()) {
        g_Log("server config: unknown key '%s' ignored", name.c_str());
        continue;
      }
      std::string why;
      // The first refused value ends the load, with an error such as "server config:
      // 'quiz.win_gold' must be an integer from 0 to 1000000".
      if (!it->second(value, next, why)) {
        error = "server config: '" + name + "' must be " + why;
        return false;
      }
    }
  }
  // Checked after the loop because the two keys may come in either order, or only one may be given
  // and meet the other's present value. Equal values are refused too.
  if (next.idle_close_seconds <= next.alive_check_seconds) {
    error = "server config: 'network.idle_close_seconds' must be above 'network.alive_check_seconds'";
    return false;
  }
  cfg = std::move(next);
  return true;
}

}  // namespace

// Syntax errors arrive as exceptions from toml++ and are turned into false with the line in
// `error`. They are thrown before apply runs, so `cfg` is untouched.
bool g_Parse_Server_Config(const std::string& text, Server_Config& cfg, std::string& error) {
  try {
    return apply(toml::parse(text), cfg, error);
  } catch (const toml::parse_error& e) {
    std::ostringstream s;
    s << "server config: " << e.description() << " (line " << e.source().begin.line << ")";
    error = s.str();
    return false;
  }
}

// Same as g_Parse_Server_Config but from a file, with the path in syntax errors. toml++ reports a
// file it cannot open as a parse_error as well, so a missing file also returns false here.
bool g_Load_Server_Config(const std::string& path, Server_Config& cfg, std::string& error) {
  try {
    return apply(toml::parse_file(path), cfg, error);
  } catch (const toml::parse_error& e) {
    std::ostringstream s;
    s << "server config " << path << ": " << e.description() << " (line " << e.source().begin.line << ")";
    error = s.str();
    return false;
  }
}
