/*
 * Routes each client message to its handler and holds the rules those handlers and the rooms
 * share: heart refill, friend requests, friend notices and admin commands. Handle checks the
 * message type first, then the key byte, then the login, and only then dispatches, so the lobby
 * and shop handlers can count on a logged-in player. Player rows are loaded from the database,
 * changed in memory and saved back, while replies leave through the hub. A closing connection
 * comes back through On_Disconnect, which takes the player out of the rooms and tells friends.
 */
#include "Game_Logic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include <sodium.h>

#include "Friend_Entry.h"
#include "Game_Connection.h"
#include "Http_Content.h"
#include "Ox_Game.h"
#include "Quiz_Game.h"
#include "base/Game_Log.h"
#include "net/Packet_Types.h"
#include "net/messages/Message_Shapes.h"

// The config, database and hub are kept as references and must outlive this object. The rooms
// receive *this while it is still being built: m_Quiz and m_Prices do not exist yet when Ox_Game's
// constructor runs, so a room constructor may store the reference but must not use those members
// through it.
Game_Logic::Game_Logic(const Server_Config& config, Game_Database& db, Connection_Hub& hub)
    : m_Config(config),
      m_Db(db),
      m_Hub(hub),
      m_Hash(config.password_ops_limit, config.password_mem_limit),
      m_Searches_By_Address(config.searches_per_address_per_hour),
      m_Searches_By_Account(config.searches_per_account_per_hour),
      m_Guard(config),
      m_Coupon_Tries(config.coupon_tries_per_hour),
      m_Ox(std::make_unique<Ox_Game>(config, db, hub, *this, &Game_Logic::Steady_Seconds, std::random_device{}())),
      m_Quiz(std::make_unique<Quiz_Game>(config, db, hub, *this, &Game_Logic::Steady_Seconds, std::random_device{}())) {
  m_Ox->Load_Questions();
  m_Quiz->Load_Questions();
  m_Prices.Load(config.item_pack.empty() ? g_Http_Default_Patch_Dir() + "/Quiz.Pac" : config.item_pack);
}

// Defaulted here because the header only forward-declares Ox_Game and Quiz_Game, and unique_ptr
// needs the complete types to delete them.
Game_Logic::~Game_Logic() = default;

void Game_Logic::Tick() {
  {
    // The inner block destroys the OX batch before the quiz batch is made, so the two never
    // overlap.
    const Ox_Game::Batch batch(*m_Ox);
    m_Ox->Tick();
  }
  const Quiz_Game::Batch batch(*m_Quiz);
  m_Quiz->Tick();
}

bool Game_Logic::Has_Timers() const { return m_Ox->Has_Timers() || m_Quiz->Has_Timers(); }

void Game_Logic::Set_Room_Clock(const std::function<double()>& clock, uint32_t seed) {
  m_Ox->Set_Clock(clock, seed);
  // A different seed, so that both kinds of rooms do not draw the same random sequence.
  m_Quiz->Set_Clock(clock, seed + 1);
}

bool Game_Logic::In_Ox_Room(const Game_Connection& c) const { return m_Ox->In_Room(c); }

// Unaffected by changes to the system time, but its zero point is arbitrary: use it for intervals
// and never store it.
double Game_Logic::Steady_Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Game_Logic::Now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

// Messages that a client sends before it is logged in: no key byte.
bool is_pre_login(unsigned short type) {
  switch (type) {
    case PT_CS_ACCOUNT_CREATE:
    case PT_CS_ACCOUNT_CHK:
    case PT_CS_LOGIN:
    case PT_CS_ACCOUNT_DUP:
    case PT_CS_LOGIN_DUP:
    case PT_CS_FIND_EMAIL:
    case PT_CS_FIND_PASS: return true;
    default: return false;
  }
}

// Decodes a client message whole with its codec and hands it on; a refused
// one (the codec logs why) is bad input and closes the connection.
template <class M, class H>
Handle_Result decode_then(const Game_Connection& c, const PN_Packet& p, H&& handle) {
  // The message lives only until this function returns. A handler that answers later, from a
  // Run_Slow follow-up, must copy or move out what it needs.
  M m;
  PN_Packet frame(p);
  if (!m.Decode(frame)) {
    g_Log("game: connection %llu: malformed %s", static_cast<unsigned long long>(c.id), g_Packet_Type_Name(M::kType));
    return Handle_Result::Bad_Input;
  }
  const Handle_Result r = handle(m);
  sodium_memzero(&m, sizeof m);  // passwords and tokens
  return r;
}

}  // namespace

Handle_Result Game_Logic::Handle(Game_Connection& c, const PN_Packet& p) {
  const unsigned short type = p.Get_Type();
  const Packet_Type_Info* info = g_Find_Packet_Type(type);
  if (info == nullptr || info->m_Direction != PACKET_DIR_CS) {
    g_Log_Limited("game: connection %llu sent type %u, which no client sends", static_cast<unsigned long long>(c.id),
                  type);
    return Handle_Result::Bad_Input;
  }
  if (type != PT_CS_ALIVE) {
    g_Log_Limited("game: connection %llu %s", static_cast<unsigned long long>(c.id), info->m_Name);
  }
  // Routed before the key check and whatever the login state, so these handlers cannot assume that
  // player_index is unset.
  if (is_pre_login(type)) {
    const auto on = [&](auto handler) { return [this, &c, handler](auto& m) { return (this->*handler)(c, m); }; };
    switch (type) {
      case PT_CS_ACCOUNT_CREATE: return decode_then<Msg_CS_Account_Create>(c, p, on(&Game_Logic::On_Account_Create));
      case PT_CS_ACCOUNT_CHK: return decode_then<Msg_CS_Account_Chk>(c, p, on(&Game_Logic::On_Account_Check));
      case PT_CS_LOGIN: return decode_then<Msg_CS_Login>(c, p, on(&Game_Logic::On_Login));
      case PT_CS_ACCOUNT_DUP: return decode_then<Msg_CS_Account_Dup>(c, p, on(&Game_Logic::On_Account_Dup));
      case PT_CS_LOGIN_DUP: return decode_then<Msg_CS_Login_Dup>(c, p, on(&Game_Logic::On_Login_Dup));
      case PT_CS_FIND_EMAIL: return decode_then<Msg_CS_Find_Email>(c, p, on(&Game_Logic::On_Find_Email));
      case PT_CS_FIND_PASS: return decode_then<Msg_CS_Find_Pass>(c, p, on(&Game_Logic::On_Find_Pass));
    }
  }

  // Every other client message starts with the key byte. Before login the
  // client's key is still 0 (keep-alive and push token may come that early).
  Wire_Key_Lead lead;
  // The key byte is read from a copy, so p still holds the whole message for the handler's own
  // codec.
  PN_Packet frame(p);
  if (!lead.Decode_Any(frame)) {
    g_Log_Limited("game: connection %llu: %s without its key byte", static_cast<unsigned long long>(c.id),
                  info->m_Name);
    return Handle_Result::Bad_Input;
  }
  const bool logged_in = c.player_index >= 0;
  if (logged_in && lead.m_Key != c.key) {
    g_Log_Limited("game: connection %llu: %s with a wrong key byte", static_cast<unsigned long long>(c.id),
                  info->m_Name);
    return Handle_Result::Bad_Input;
  }

  switch (type) {
    case PT_CS_ALIVE: return Handle_Result::Ok;  // the receive time is all it carries
    case PT_CS_PUSH_TOKEN:
      return decode_then<Msg_CS_Push_Token>(c, p, [&](Msg_CS_Push_Token& m) { return On_Push_Token(c, m); });
    default: break;
  }
  // Returning Ok drops the message but keeps the connection open, unlike a wrong key byte after
  // login.
  if (!logged_in) {
    g_Log_Limited("game: connection %llu: %s before login ignored", static_cast<unsigned long long>(c.id),
                  info->m_Name);
    return Handle_Result::Ok;
  }
  switch (type) {
    case PT_CS_PROFILE: return On_Profile(c, p);
    case PT_CS_TODAY: return On_Today(c, p);
    case PT_CS_FEEL: return On_Feel(c, p);
    case PT_CS_FRIEND_LIST: return On_Friend_List(c, p);
    case PT_CS_FRIEND_INVATE_ASK: return On_Friend_Ask(c, p);
    case PT_CS_FRIEND_INVATE_ANSWER: return On_Friend_Answer(c, p);
    case PT_CS_FRIEND_DEL: return On_Friend_Del(c, p);
    case PT_CS_FRIEND_FIND: return On_Friend_Find(c, p);
    case PT_CS_MAIN_INFO: return On_Main_Info(c, p);
    case PT_CS_QUIZ_ENTER: return On_Quiz_Enter(c, p);
    case PT_CS_POST_LIST: return On_Post_List(c, p);
    case PT_CS_POST_READ: return On_Post_Read(c, p);
    case PT_CS_POST_WRITE: return On_Post_Write(c, p);
    case PT_CS_HEART_TIME: return On_Heart_Time(c, p);
    case PT_CS_JEWEL_BUY: return On_Jewel_Buy(c, p);
    case PT_CS_MONEY_BUY: return On_Money_Buy(c, p);
    case PT_CS_HEART_BUY: return On_Heart_Buy(c, p);
    case PT_CS_REVIEW: return On_Review(c, p);
    case PT_CS_COUPON: return On_Coupon(c, p);
    case PT_CS_AVATAR_BUY: return On_Avatar_Buy(c, p);
    case PT_CS_AVATAR_SELECT: return On_Avatar_Select(c, p);
    default:
      if (Is_Room_Message(type)) return On_Room_Message(c, p);
      if (Is_Quiz_Message(type)) return On_Quiz_Message(c, p);
      g_Log("game: %s is not served yet; ignored", info->m_Name);
      return Handle_Result::Ok;
  }
}

void Game_Logic::On_Disconnect(Game_Connection& c) {
  if (c.player_index < 0) return;
  // Copied first, because Set_Logged_In overwrites c.player_index and the friend notices still
  // need the number.
  const int me = c.player_index;
  m_Ox->Leave(c);
  m_Quiz->Leave(c);
  // Comes before the friend notices: a notice can overflow a friend's output and close that
  // connection too, and its own notices must then find this player offline.
  m_Hub.Set_Logged_In(c, -1);
  std::vector<int> friends;
  if (m_Db.Friends_Of(me, friends) == Db_Result::Ok) {
    for (int f : friends) Send_Friend_State(f, me, false);
  }
  g_Log("game: player %d logged out (connection %llu)", me, static_cast<unsigned long long>(c.id));
}

// ---- shared rules ----

bool Game_Logic::Refill(Player_Row& p, double now) const {
  const double period = m_Config.heart_refill_seconds;
  // Full: nothing runs; the next period starts when a heart is spent
  // (Start_Heart_Period), so a full player costs no database write.
  if (p.hearts >= m_Config.max_hearts) return false;
  // No period recorded, or one that starts in the future because the system clock was set back.
  // Without the restart, refilling would stall until the clock caught up.
  if (p.heart_base <= 0 || p.heart_base > now) {
    p.heart_base = now;
    return true;
  }
  // Example with a 600 s period, a maximum of 5, 2 hearts and a base 1300 s ago: floor(1300 / 600)
  // = 2 periods, so hearts become 4 and the base moves on by 1200 s. The remaining 100 s count
  // towards the next heart.
  const double periods = std::floor((now - p.heart_base) / period);
  if (periods < 1) return false;
  const double room = m_Config.max_hearts - p.hearts;
  if (periods >= room) {
    // The base is left as it is, since it has no meaning at the maximum; Spend_Hearts sets it
    // anew.
    p.hearts = m_Config.max_hearts;
  } else {
    p.hearts += static_cast<int>(periods);
    p.heart_base += periods * period;
  }
  return true;
}

void Game_Logic::Spend_Hearts(Player_Row& p, int hearts, double now) const {
  // Tested before the subtraction, while p.hearts still shows whether the player was full. Below
  // the maximum a period is already running and must not restart.
  if (p.hearts >= m_Config.max_hearts && p.hearts - hearts < m_Config.max_hearts) p.heart_base = now;
  p.hearts -= hearts;
}

float Game_Logic::Seconds_To_Heart(const Player_Row& p, double now) const {
  if (p.hearts >= m_Config.max_hearts) return 0.0f;
  // Call after Refill, or an elapsed period shows as 0 instead of the time to the next heart. With
  // a 600 s period and a base 450 s ago, 150 is left.
  const double left = m_Config.heart_refill_seconds - (now - p.heart_base);
  return static_cast<float>(left < 0 ? 0 : left);
}

float Game_Logic::Gift_Cooldown(const Player_Row& p, double now) const {
  // Zero means that no gift was sent yet, so there is nothing to wait for.
  if (p.gift_time <= 0) return 0.0f;
  const double left = m_Config.heart_gift_seconds - (now - p.gift_time);
  return static_cast<float>(left < 0 ? 0 : left);
}

// The order of the checks decides the result code. The money test comes after the open-request
// test, so asking again gives 0 even to a player who could no longer pay.
int Game_Logic::Request_Friend(Player_Row& from, int to, int cost) {
  if (to == from.player_index) return 2;
  bool yes = false;
  if (m_Db.Are_Friends(from.player_index, to, yes) != Db_Result::Ok) return -1;
  if (yes) return 3;
  int mine = 0, theirs = 0;
  if (m_Db.Friend_Count(from.player_index, mine) != Db_Result::Ok) return -1;
  if (mine >= FRIEND_LIMIT) return 1;
  if (m_Db.Friend_Count(to, theirs) != Db_Result::Ok) return -1;
  if (theirs >= FRIEND_LIMIT) return 2;
  // One open request per pair is enough; asking again is still "sent".
  if (m_Db.Has_Request(from.player_index, to, yes) != Db_Result::Ok) return -1;
  if (yes) return 0;
  if (from.money < cost) return 4;
  Post_Row post;
  post.recipient = to;
  post.kind = 3;
  post.sender = from.player_index;
  post.sender_nick = from.nick;
  post.created = Now();
  // A free request leaves the player row untouched, so the single insert needs no transaction.
  if (cost <= 0) return m_Db.Add_Post(post) == Db_Result::Ok ? 0 : -1;
  from.money -= cost;
  // The post and the reduced money are committed together, so neither a charge without a request
  // nor a request without its charge is stored.
  if (!m_Db.Begin()) return -1;
  if (m_Db.Add_Post(post) != Db_Result::Ok || m_Db.Save_Player(from) != Db_Result::Ok || !m_Db.Commit()) {
    m_Db.Rollback();
    return -1;
  }
  return 0;
}

void Game_Logic::Send_Friend_Add(int to, const Player_Row& f) {
  Game_Connection* c = m_Hub.Online(to);
  if (c == nullptr) return;
  Msg_SC_Friend_Update m;
  m.m_Code = FRIEND_UPDATE_ADD;
  m.m_Player_Index = f.player_index;
  m.m_Nick = f.nick;  // nicknames hold at most 21 bytes
  m.m_Gender = static_cast<uint8_t>(f.gender);
  m.m_Level = static_cast<uint8_t>(f.level);
  // The message's size sets the length, so f.wear must be at least that large.
  std::memcpy(m.m_Wear, f.wear, sizeof m.m_Wear);
  Send(*c, m);
  // The add notice sets no online flag, so an online friend needs a state notice after it; the
  // client must know the friend first.
  if (m_Hub.Online(f.player_index) != nullptr) Send_Friend_State(to, f.player_index, true);
}

void Game_Logic::Send_Friend_Remove(int to, int friend_index) {
  Game_Connection* c = m_Hub.Online(to);
  if (c == nullptr) return;
  Msg_SC_Friend_Update m;
  m.m_Code = FRIEND_UPDATE_REMOVE;
  m.m_Player_Index = friend_index;
  Send(*c, m);
}

void Game_Logic::Send_Friend_State(int to, int friend_index, bool online) {
  Game_Connection* c = m_Hub.Online(to);
  if (c == nullptr) return;
  Msg_SC_Friend_Update m;
  m.m_Code = FRIEND_UPDATE_STATE;
  m.m_Player_Index = friend_index;
  m.m_Online = online ? 1 : 0;
  Send(*c, m);
}

void Game_Logic::Send_Login_Result(Game_Connection& c, unsigned char result) {
  Msg_SC_Login m;
  m.m_Result = result;
  Send(c, m);
}

void Game_Logic::Send_Heart_Time(Game_Connection& c, const Player_Row& p, double now) {
  Msg_SC_Heart_Time m;
  m.m_Hearts = p.hearts;
  m.m_Seconds = Seconds_To_Heart(p, now);
  Send(c, m);
}

// ---- admin commands ----

std::string Game_Logic::Apply_Admin(const Admin_Command_Row& cmd, bool& ok) {
  ok = false;
  int index = -1;
  char* end = nullptr;
  const long parsed = std::strtol(cmd.target.c_str(), &end, 10);
  // Only a whole positive number counts as a player index: "42" is player 42, while "42x", "0" and
  // "-5" are looked up as nicknames. A nickname made of digits alone is therefore reached only by
  // its index.
  if (!cmd.target.empty() && end != nullptr && *end == '\0' && parsed > 0 && parsed < 2147483647L) {
    index = static_cast<int>(parsed);
  } else {
    const Db_Result r = m_Db.Find_Player_By_Nick(cmd.target, index);
    if (r == Db_Result::Error) return "database error";
    if (r != Db_Result::Ok) return "no such player";
  }
  Player_Row player;
  const Db_Result found = m_Db.Load_Player(index, player);
  if (found == Db_Result::Error) return "database error";
  if (found != Db_Result::Ok) return "no such player";

  if (cmd.command == "grant") {
    const double now = Now();
    // Hearts earned so far are credited first, so the grant changes the current number and not an
    // outdated one.
    Refill(player, now);
    // Kept inside the wire's fields and never below zero.
    auto add = [](int value, long long delta, long long hi) {
      // The sum is made in 64 bits before clamping: 100 with -250 gives 0, and 2147483000 with
      // 1000 gives 2147483647.
      return static_cast<int>(std::clamp(static_cast<long long>(value) + delta, 0LL, hi));
    };
    player.jewels = add(player.jewels, cmd.jewels, 2147483647LL);
    player.money = add(player.money, cmd.money, 2147483647LL);
    const int hearts = add(player.hearts, cmd.hearts, 65535);
    // Taking hearts away must start the refill period when the player was full. With a maximum of
    // 5, going from 5 to 3 sets heart_base to now. A grant may also lift hearts above the maximum,
    // where Refill leaves them alone.
    if (hearts < player.hearts) Spend_Hearts(player, player.hearts - hearts, now);
    player.hearts = hearts;
    if (m_Db.Save_Player(player) != Db_Result::Ok) return "database error";
    ok = true;
    Game_Connection* c = m_Hub.Online(index);
    if (c != nullptr && cmd.hearts != 0) Send_Heart_Time(*c, player, now);
    return "granted";
  }
  if (cmd.command == "present") {
    Post_Row post;
    post.recipient = index;
    post.kind = 1;
    post.attachment = cmd.attachment;
    post.amount = cmd.amount;
    post.sender = 0;
    post.sender_nick = "Triviora";
    post.text = cmd.text;
    post.created = Now();
    if (m_Db.Add_Post(post) != Db_Result::Ok) return "database error";
    ok = true;
    return "present " + std::to_string(post.post_id) + " sent";
  }
  if (cmd.command == "logout") {
    // A player who is offline already has the wanted state, so this counts as success too.
    ok = true;
    Game_Connection* c = m_Hub.Online(index);
    if (c == nullptr) return "not online";
    // Sent before Close, whose last argument asks for a flush, so that the client still receives
    // the notice.
    Send(*c, Msg_SC_Logout{});
    m_Hub.Close(*c, "logged out by the admin", true);
    return "logged out";
  }
  return "unknown command";
}
