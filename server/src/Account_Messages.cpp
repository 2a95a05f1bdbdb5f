// The account and login messages of Game_Logic: 5, 7, 9, 14, 15, 108, 125, 127.
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "Friend_Entry.h"
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Login_Reply.h"
#include "Mail_Outbox.h"
#include "base/Game_Log.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"

namespace {

// Both limits are inclusive and count bytes, not characters: 3 and 21 bytes pass, 2 and 22 are
// refused.
constexpr int kNickMin = 3, kNickMax = 21;  // the client's nickname rule
constexpr int kPwMin = 6;
// The text of the password mail also promises 24 hours, so the two must change together.
constexpr double kResetSeconds = 24 * 3600;

// Wipes a secret held in a std::string before it is dropped.
struct Secret {
  std::string s;
  ~Secret() {
    // A plain memset on an object about to die may be optimised away; sodium_memzero is not.
    if (!s.empty()) sodium_memzero(s.data(), s.size());
  }
};

// A password out of a decoded message, held as a secret; the message's copy is wiped.
template <std::size_t N>
std::shared_ptr<const std::string> take_secret(Wire_Text<N>& pw) {
  // The copy must be made before the wipe, since view() reads the same field. It is shared because
  // the hashing may run after the handler has returned and its message is gone.
  auto held = g_Hold_Secret(std::string(pw.view()));
  sodium_memzero(pw.m_Text, N);
  return held;
}

// The bytes are read as unsigned, so those from 0x80 up pass. As signed characters they would be
// negative, count as below 0x20 and be refused.
bool has_control(const std::string& s) {
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7f) return true;
  return false;
}

// "ab***f@g***m" keeps what the client's own masking keeps, so the full
// address never leaves the server. Texts without a usable '@' become empty,
// which the client shows as a social login.
std::string mask_email(const std::string& e) {
  const std::size_t at = e.find('@');
  if (at == std::string::npos || at == 0) return {};
  std::string m = e;
  const std::size_t n = m.size();
  for (std::size_t i = 1; i + 1 < at; ++i) m[i] = '*';
  for (std::size_t i = at + 2; i + 1 < n; ++i) m[i] = '*';
  return m;
}

}  // namespace

// Looks the account up, has the password hashed as slow work, then hands the outcome to then: 0
// for a match, 1 for no match, or kCredentials_Not_Checked when the limits forbid hashing. then
// may run before this returns or much later, so an Ok from here says nothing about the password.
// On a database error then is not called at all.
Handle_Result Game_Logic::Check_Credentials(Game_Connection& c, const std::string& id,
                                            std::shared_ptr<const std::string> pw, Credentials_Then then) {
  auto account = std::make_shared<Account_Row>();
  const Db_Result r = m_Db.Find_Account(id, *account);
  if (r == Db_Result::Error) return Handle_Result::Db_Error;
  // An unknown identity gives the same 1 as a wrong password, with an account row that was not
  // found, so then must not use the row unless the check is 0.
  if (r != Db_Result::Ok) return then(c, 1, *account);
  if (!Allow_Hash(c, account->login_id)) return then(c, kCredentials_Not_Checked, *account);
  // 0 the password, 2 the mailed temporary password, 1 neither.
  auto verdict = std::make_shared<int>(1);
  // Taken before the work is queued, so a temporary password that is valid when the request
  // arrives does not expire while it waits for its turn.
  const double now = Now();
  // The first function only hashes and leaves its verdict in shared memory; the second does the
  // database work and the reply. Neither may capture c or a local by reference, as this method can
  // have returned by then; the connection comes back as conn.
  m_Hub.Run_Slow(
      c,
      [this, account, pw, verdict, now] {
        if (m_Hash.Check(account->pw_hash, *pw)) *verdict = 0;
        else if (!account->reset_hash.empty() && now < account->reset_expires && m_Hash.Check(account->reset_hash, *pw))
          *verdict = 2;
      },
      [this, account, verdict, then](Game_Connection& conn) {
        // The guard is told under the same login_id that Allow_Hash asked about, so that both
        // speak of one account. A temporary password counts as a success.
        m_Guard.Checked(account->login_id, *verdict != 1, Now());
        // The stored reset hash is moved over as it is, without hashing again. Only after that is
        // 2 turned into 0, so then never has to know about temporary passwords.
        if (*verdict == 2) {
          // The temporary password becomes the password once it is used.
          if (m_Db.Set_Password(account->player_index, account->reset_hash) != Db_Result::Ok)
            return Handle_Result::Db_Error;
          *verdict = 0;
        }
        return then(conn, *verdict, *account);
      });
  return Handle_Result::Ok;
}

// Checks the fields, hashes the password as slow work and only then creates the account and player
// together. The reply carries 1 for a taken identity, 2 for a taken nickname and 3 for a refusal
// before hashing; on success the result keeps its default and the new player index is sent.
Handle_Result Game_Logic::On_Account_Create(Game_Connection& c, Msg_CS_Account_Create& m) {
  auto account = std::make_shared<Account_Row>();
  auto player = std::make_shared<Player_Row>();
  account->login_id = m.m_ID.view();
  auto pw = take_secret(m.m_PW);
  player->nick = m.m_Nick.view();
  player->gender = m.m_Gender;
  player->age = m.m_Year;
  player->area1 = m.m_Area1;
  player->area2 = m.m_Area2;
  account->login_type = m.m_Login_Type;

  // The first rule broken wins. Its text goes only to the log, while the client gets 3 whichever
  // rule it was.
  const char* refused = nullptr;
  const int type = account->login_type;
  const int nick_size = static_cast<int>(player->nick.size());
  // The type's range is tested before the rules that depend on it. Types 1 and 2 must send the
  // configured marker as their password, and just type 0 has a minimum length. Ages are the tens
  // from 10 to 60: 30 passes, 25 does not.
  if (account->login_id.empty() || has_control(account->login_id)) refused = "empty or unprintable identity";
  else if (type < 0 || type > 2) refused = "unknown login type";
  else if (type == 0 && static_cast<int>(pw->size()) < kPwMin) refused = "password too short";
  else if (type == 1 && !Password_Hash::Same_Secret(*pw, m_Config.google_password_marker))
    refused = "not the Google login marker";
  else if (type == 2 && !Password_Hash::Same_Secret(*pw, m_Config.facebook_password_marker))
    refused = "not the Facebook login marker";
  else if (nick_size < kNickMin || nick_size > kNickMax || has_control(player->nick))
    refused = "nickname length or characters";
  else if (player->gender > 1) refused = "gender";
  else if (player->age < 10 || player->age > 60 || player->age % 10 != 0) refused = "age range";
  else if (player->area1 > 33 || player->area2 > 38) refused = "area";
  if (refused != nullptr) {
    g_Log("game: connection %llu: account create refused: %s", cid(c), refused);
    Msg_SC_Account_Create reply;
    reply.m_Result = 3;
    Send(c, reply);
    return Handle_Result::Ok;
  }

  // No account exists yet to count against, so the limits are asked with an empty name.
  if (!Allow_Hash(c, "")) {
    Msg_SC_Account_Create reply;
    reply.m_Result = 3;
    Send(c, reply);
    return Handle_Result::Ok;
  }
  // Starts as false and becomes true only when Make succeeds. The hash itself lands in the shared
  // account row that Create_Account stores later.
  auto hashed = std::make_shared<bool>(false);
  m_Hub.Run_Slow(
      c, [this, account, pw, hashed] { *hashed = m_Hash.Make(*pw, account->pw_hash); },
      [this, account, player, hashed](Game_Connection& conn) {
        if (!*hashed) {
          g_Log("game: connection %llu: password hashing failed (out of memory?)", cid(conn));
          return Handle_Result::Db_Error;
        }
        const double now = Now();
        player->jewels = m_Config.start_jewels;
        player->money = m_Config.start_money;
        player->hearts = m_Config.start_hearts;
        player->heart_base = now;
        player->exp_needed = m_Config.start_exp_needed;
        bool nick_taken = false;
        // Duplicates are settled here, at the moment of storing. An earlier answer from
        // On_Account_Dup cannot be relied on, since another client may take the identity in
        // between. nick_taken has a meaning only when the result is Exists.
        const Db_Result res = m_Db.Create_Account(*account, *player, nick_taken);
        if (res == Db_Result::Error) return Handle_Result::Db_Error;
        Msg_SC_Account_Create reply;
        if (res == Db_Result::Exists) {
          reply.m_Result = nick_taken ? 2 : 1;
        } else {
          reply.m_Player_Index = player->player_index;
          g_Log("game: connection %llu: account created, player %d", cid(conn), player->player_index);
        }
        Send(conn, reply);
        return Handle_Result::Ok;
      });
  return Handle_Result::Ok;
}

// Tests credentials without logging in, and reports a check that was not made as 1, like a wrong
// password. It still goes through Check_Credentials, so testing a temporary password here already
// makes it the account's password.
Handle_Result Game_Logic::On_Account_Check(Game_Connection& c, Msg_CS_Account_Chk& m) {
  const std::string id(m.m_ID.view());
  auto pw = take_secret(m.m_PW);
  return Check_Credentials(c, id, pw, [this](Game_Connection& conn, int check, const Account_Row&) {
    Msg_SC_Account_Chk reply;
    reply.m_Result = check == 0 ? 0 : 1;
    Send(conn, reply);
    return Handle_Result::Ok;
  });
}

Handle_Result Game_Logic::On_Account_Dup(Game_Connection& c, const Msg_CS_Account_Dup& m) {
  Account_Row account;
  const Db_Result res = m_Db.Find_Account(std::string(m.m_ID.view()), account);
  if (res == Db_Result::Error) return Handle_Result::Db_Error;
  Msg_SC_Account_Dup reply;
  reply.m_Result = res == Db_Result::Ok ? 1 : 0;
  Send(c, reply);
  return Handle_Result::Ok;
}

// Replies 1 for a full server or a check not made, 2 for wrong credentials and 240 when the player
// is online on another connection; otherwise Log_In sends the reply. Nothing is taken over here:
// that is left to On_Login_Dup.
Handle_Result Game_Logic::On_Login(Game_Connection& c, Msg_CS_Login& m) {
  // The client kind, the platform and the client's key byte before login are
  // not used; the server hands out a new key.
  const std::string id(m.m_ID.view());
  auto pw = take_secret(m.m_PW);
  return Check_Credentials(c, id, pw, [this](Game_Connection& conn, int check, const Account_Row& account) {
    if (check == kCredentials_Not_Checked) {
      // "Server full": the client keeps its stored account and can try again,
      // where "wrong password" would make it forget the owner's credentials.
      Send_Login_Result(conn, 1);
      return Handle_Result::Ok;
    }
    if (check != 0) {
      g_Log("game: connection %llu: login refused: wrong credentials", cid(conn));
      Send_Login_Result(conn, 2);
      return Handle_Result::Ok;
    }
    // Looked up only after the hashing, because others may log in or out meanwhile. The limit
    // applies just to players not yet online: with max_players at 100 and 100 online, a newcomer
    // is refused, but a player repeating the login on this connection goes through.
    Game_Connection* other = m_Hub.Online(account.player_index);
    if (other == &conn) {
      g_Log("game: connection %llu: player %d logs in again", cid(conn), account.player_index);
    } else if (other != nullptr) {
      g_Log("game: connection %llu: player %d is online on connection %llu", cid(conn), account.player_index,
            cid(*other));
      Send_Login_Result(conn, 240);
      return Handle_Result::Ok;
    } else if (m_Hub.Online_Count() >= m_Config.max_players) {
      g_Log("game: connection %llu: login refused: server full", cid(conn));
      Send_Login_Result(conn, 1);
      return Handle_Result::Ok;
    }
    return Log_In(conn, account);
  });
}

// Works like On_Login, except that a session of the same player on another connection is closed
// instead of causing a refusal. The full password check comes first, so knowing an identity is not
// enough to end its session.
Handle_Result Game_Logic::On_Login_Dup(Game_Connection& c, Msg_CS_Login_Dup& m) {
  const std::string id(m.m_ID.view());
  auto pw = take_secret(m.m_PW);
  return Check_Credentials(c, id, pw, [this](Game_Connection& conn, int check, const Account_Row& account) {
    if (check != 0) {
      Send_Login_Result(conn, check == kCredentials_Not_Checked ? 1 : 2);
      return Handle_Result::Ok;
    }
    Game_Connection* other = m_Hub.Online(account.player_index);
    // One session replaces another here, so the player limit is not tested in this branch; it is
    // tested only when the player was not online.
    if (other != nullptr && other != &conn) {
      g_Log("game: connection %llu takes over player %d from connection %llu", cid(conn), account.player_index,
            cid(*other));
      // The notice has to go out before the close, or the old client would not learn why it was
      // dropped.
      Send(*other, Msg_SC_Double_Login{});
      m_Hub.Close(*other, "double login", true);
    } else if (other == nullptr && m_Hub.Online_Count() >= m_Config.max_players) {
      Send_Login_Result(conn, 1);
      return Handle_Result::Ok;
    }
    // The client waits in its title screen; the login reply takes it on.
    return Log_In(conn, account);
  });
}

// Brings the stored player up to date, marks the connection as logged in, sends the reply and
// tells the friends. The row, friend list and post count are handled before Set_Logged_In, so a
// database error in any of them ends the login before the player counts as online.
Handle_Result Game_Logic::Log_In(Game_Connection& c, const Account_Row& account) {
  // A connection may log in to a second account without closing; the first player's session is
  // ended before the new one begins. An index below 0 means no one is logged in.
  if (c.player_index >= 0 && c.player_index != account.player_index) On_Disconnect(c);
  Login_Reply reply;
  Player_Row& p = reply.player;
  const Db_Result found = m_Db.Load_Player(account.player_index, p);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  if (found != Db_Result::Ok) {
    g_Log("game: connection %llu: account %d has no player", cid(c), account.player_index);
    Send_Login_Result(c, 2);
    return Handle_Result::Ok;
  }
  const double now = Now();
  // Changes only the row in memory. It has to come before Save_Player, which stores it together
  // with the attendance reward in one write.
  Refill(p, now);
  // Numbers the days by whole multiples of 86400 seconds: 172799 gives day 1 and 172800 gives day
  // 2.
  const long long today = static_cast<long long>(now / 86400.0);
  // Storing today's number with the jewels is what limits the reward to one a day. With a reward
  // of 0 the day is not marked, so a reward switched on later that day is still paid.
  if (p.attendance_day != today && m_Config.attendance_jewels > 0) {
    p.attendance_day = today;
    p.jewels += m_Config.attendance_jewels;
    reply.events[0] = m_Config.attendance_jewels;
  }
  if (m_Db.Save_Player(p) == Db_Result::Error) return Handle_Result::Db_Error;
  if (g_Load_Friend_Entries(m_Db, m_Hub, p.player_index, reply.friends) != Db_Result::Ok)
    return Handle_Result::Db_Error;
  int unread = 0;
  if (m_Db.Count_Posts(p.player_index, unread) != Db_Result::Ok) return Handle_Result::Db_Error;

  // A repeated login of the same player on this connection skips the block and keeps its key.
  if (c.player_index != p.player_index) {
    // randombytes_uniform(255) yields 0 to 254, so the key lies in 1 to 255 and is never 0.
    c.key = static_cast<uint8_t>(1 + randombytes_uniform(255));
    c.nick = p.nick;
    m_Hub.Set_Logged_In(c, p.player_index);
  }
  // The token came in before the login and was parked on the connection by On_Push_Token; now
  // there is a player to store it for.
  if (!c.push_token.empty()) {
    if (m_Db.Set_Push_Token(p.player_index, c.push_platform, c.push_token, now) == Db_Result::Error)
      return Handle_Result::Db_Error;
    // clear() only resets the length and leaves the bytes in memory, so they are wiped first.
    sodium_memzero(c.push_token.data(), c.push_token.size());
    c.push_token.clear();
  }
  reply.key = c.key;
  reply.gift_cooldown = Gift_Cooldown(p, now);
  reply.heart_timer = Seconds_To_Heart(p, now);
  reply.events[1] = m_Config.review_jewels;
  reply.events[2] = m_Config.coupon_switch;
  reply.events[3] = m_Config.jewel_bonus_percent;
  reply.lobby_counters[0] = unread;
  // Read after Set_Logged_In, so that the number is taken with this player already online.
  reply.lobby_counters[1] = m_Hub.Online_Count();
  reply.lobby_counters[2] = 0;  // open OX rooms
  reply.lobby_counters[3] = 1;  // multiple-choice play offered
  PN_Packet out;
  g_Write_Login_Reply(out, reply, m_Config);
  m_Hub.Send(c, out);
  g_Log("game: connection %llu: player %d logged in", cid(c), p.player_index);

  std::vector<int> friends;
  // The reply is already on its way, so a failed lookup here only leaves the friends without the
  // notice and does not undo the login.
  if (m_Db.Friends_Of(p.player_index, friends) == Db_Result::Ok) {
    for (int f : friends) Send_Friend_State(f, p.player_index, true);
  }
  return Handle_Result::Ok;
}

// Charges a search to two allowances, first that of the address, then that of the name searched.
// Once the address has none left the second is not touched, so such requests do not use up the
// allowance of the account they aim at. Callers prefix the text with "nick:" or "id:", which keeps
// equal nicknames and identities apart.
bool Game_Logic::Allow_Search(Game_Connection& c, const std::string& what) {
  const double now = Now();
  std::string key = what;  // identities and nicknames compare without case
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // above 0x7f may be as plain char.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const char* refused = nullptr;
  if (!m_Searches_By_Address.Take(std::to_string(c.address), now)) refused = "its address";
  else if (!m_Searches_By_Account.Take(key, now)) refused = "the account searched";
  if (refused == nullptr) return true;
  g_Log_Limited("game: connection %llu: search refused: %s used its searches of the hour", cid(c), refused);
  return false;
}

// Has to be asked before each piece of hashing work is queued. The first test bounds how much one
// address can have waiting: with a limit of 2, a request is refused while two are pending. The
// guard then judges address and account, and a null pointer from it means allowed.
bool Game_Logic::Allow_Hash(Game_Connection& c, const std::string& account) {
  const char* refused = nullptr;
  if (m_Hub.Slow_From(c.address) >= m_Config.hashes_queued_per_address)
    refused = "its address has as many password checks waiting as it may";
  else refused = m_Guard.Refusal(c.address, account, Now());
  if (refused == nullptr) return true;
  g_Log_Limited("game: connection %llu: password check refused: %s", cid(c), refused);
  return false;
}

// A spent allowance and an unknown nickname both give 1, so the client cannot tell them apart. For
// an account with another login type the result keeps its default and no address is filled in.
Handle_Result Game_Logic::On_Find_Email(Game_Connection& c, const Msg_CS_Find_Email& m) {
  if (!Allow_Search(c, "nick:" + std::string(m.m_Nick.view()))) {
    Msg_SC_Find_Email reply;
    reply.m_Result = 1;
    Send(c, reply);
    return Handle_Result::Ok;
  }
  int index = 0;
  const Db_Result found = m_Db.Find_Player_By_Nick(std::string(m.m_Nick.view()), index);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  Account_Row account;
  // The account is looked up only when the nickname was found; otherwise index is still 0 and
  // would name the wrong account.
  const Db_Result acc = found == Db_Result::Ok ? m_Db.Find_Account_By_Index(index, account) : Db_Result::Not_Found;
  if (acc == Db_Result::Error) return Handle_Result::Db_Error;
  Msg_SC_Find_Email reply;
  if (acc != Db_Result::Ok) {
    reply.m_Result = 1;
  } else if (account.login_type == 0) {
    reply.m_Email = mask_email(account.login_id);  // identities hold at most 127 bytes, as the field
  }
  Send(c, reply);
  return Handle_Result::Ok;
}

// Mails a temporary password for an account of login type 0. Every refusal sends the same 1,
// whether the outbox is not set, a limit is reached, the identity is unknown or the login type is
// another. After that come the hashing, the storing of the hash and the mail, in this order.
Handle_Result Game_Logic::On_Find_Pass(Game_Connection& c, const Msg_CS_Find_Pass& m) {
  const std::string id(m.m_ID.view());
  // The outbox is tested first, so a server without one does not spend the search allowances.
  if (m_Outbox.empty() || !Allow_Search(c, "id:" + id)) {
    Msg_SC_Find_Pass reply;
    reply.m_Result = 1;
    Send(c, reply);
    return Handle_Result::Ok;
  }
  auto account = std::make_shared<Account_Row>();
  const Db_Result found = m_Db.Find_Account(id, *account);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  if (found != Db_Result::Ok || account->login_type != 0) {
    Msg_SC_Find_Pass reply;
    reply.m_Result = 1;
    Send(c, reply);
    return Handle_Result::Ok;
  }
  if (!Allow_Hash(c, "")) {
    Msg_SC_Find_Pass reply;
    reply.m_Result = 1;
    Send(c, reply);
    return Handle_Result::Ok;
  }
  // Only a hash of the password is kept, so the mail carries a temporary
  // one; the old password keeps working until the temporary one is used.
  auto temp = g_Hold_Secret(Password_Hash::Random_Password(10));
  // Stays empty when hashing fails. The second function tests for that instead of a separate flag,
  // and so never stores an empty reset hash.
  auto hash = std::make_shared<std::string>();
  m_Hub.Run_Slow(
      c, [this, temp, hash] { m_Hash.Make(*temp, *hash); },
      [this, account, temp, hash](Game_Connection& conn) {
        if (hash->empty()) return Handle_Result::Db_Error;
        // Read after the hashing, so the 24 hours run from the moment the hash is stored, not from
        // the request.
        const double now = Now();
        // Only the hash goes to the database; the password itself only to the
        // owner-only outbox file. The hash is stored first: a mail without it
        // would hand out a password that does not work.
        if (m_Db.Set_Reset(account->player_index, *hash, now + kResetSeconds) != Db_Result::Ok)
          return Handle_Result::Db_Error;
        Outbox_Mail mail{account->login_id, "Triviora: kata sandi sementara",
                         "Halo,\n\nKata sandi sementara untuk akun Triviora kamu: " + *temp +
                             "\nBerlaku 24 jam. Setelah login, kata sandi ini menjadi kata sandi kamu.\n"};
        const bool queued = g_Append_Outbox(m_Outbox, mail, now);
        // The body holds the temporary password in plain text, so this copy is wiped whether or
        // not the mail was queued.
        sodium_memzero(mail.body.data(), mail.body.size());
        Msg_SC_Find_Pass reply;
        if (queued) {
          g_Log("game: connection %llu: password mail queued for player %d", cid(conn), account->player_index);
        } else {
          reply.m_Result = 1;
          g_Log("game: connection %llu: password mail for player %d not queued", cid(conn), account->player_index);
        }
        Send(conn, reply);
        return Handle_Result::Ok;
      });
  return Handle_Result::Ok;
}

// Stores the token at once for a logged-in player, or parks it on the connection for Log_In to
// store. A second token sent before the login replaces the first. No reply is sent in either case.
Handle_Result Game_Logic::On_Push_Token(Game_Connection& c, Msg_CS_Push_Token& m) {
  const int platform = m.m_Platform;
  // The local copy is wiped by its destructor on both return paths; the field of the message has
  // to be wiped by hand, after the copy is made.
  Secret token{std::string(m.m_Token.view())};
  sodium_memzero(m.m_Token.m_Text, sizeof m.m_Token.m_Text);
  if (c.player_index < 0) {
    // Kept until the login says whose it is.
    c.push_platform = platform;
    c.push_token = token.s;
    return Handle_Result::Ok;
  }
  return m_Db.Set_Push_Token(c.player_index, platform, token.s, Now()) == Db_Result::Ok ? Handle_Result::Ok
                                                                                        : Handle_Result::Db_Error;
}
