// Game_Logic: the game rules behind every message the server handles.
//
// One handler per client message, on the game loop's thread. A handler gets
// the message decoded whole by its codec (net/messages/; a refused one closes
// the connection as bad input), works on the database and answers through
// the hub:
//
//   Game_Logic logic(config, db, hub);
//   switch (logic.Handle(connection, frame)) {
//     case Handle_Result::Ok: break;
//     case Handle_Result::Bad_Input:   close: a malformed message
//     case Handle_Result::Db_Error:    close: the database failed
//   }
//
// A handler that needs a password hash hands it to the hub (Run_Slow) and
// answers from the follow-up, so the loop is never held up by a hash.
//
// Messages of later features (rooms, shop, ...) that the catalogue knows are
// logged and ignored; a type outside the catalogue's client messages is bad
// input. Logged-in messages must start with the session's key byte.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Avatar_Prices.h"
#include "Connection_Hub.h"
#include "Game_Database.h"
#include "Hash_Guard.h"
#include "Password_Hash.h"
#include "Report_Quota.h"
#include "Server_Config.h"
#include "net/PN_Packet.h"
#include "net/messages/Account_Codecs.h"
#include "net/messages/Common_Codecs.h"

struct Game_Connection;
class Ox_Game;
class Quiz_Game;

class Game_Logic {
 public:
  Game_Logic(const Server_Config& config, Game_Database& db, Connection_Hub& hub);
  ~Game_Logic();

  Handle_Result Handle(Game_Connection& c, const PN_Packet& p);
  // Where mails go (Mail_Outbox); without one a password search is refused.
  void Set_Outbox(std::string path) { m_Outbox = std::move(path); }
  // The session ends (connection closed): friends learn it, state is saved.
  void On_Disconnect(Game_Connection& c);
  // Runs what is due in the rooms (questions, answers, bots); called often by the loop.
  void Tick();
  // Whether Tick has something due soon (rooms, answers awaited); without it
  // the loop may sleep longer between ticks.
  bool Has_Timers() const;
  // The OX rooms; their clock and random seed may be replaced before the first message.
  Ox_Game& Rooms() { return *m_Ox; }
  // The multiple-choice rooms.
  Quiz_Game& Quiz_Rooms() { return *m_Quiz; }
  // Replaces the clock and the random seed of both kinds of rooms (tests).
  void Set_Room_Clock(const std::function<double()>& clock, uint32_t seed);
  bool In_Ox_Room(const Game_Connection& c) const;
  // Admin commands (also used by the command line when no server runs).
  std::string Apply_Admin(const Admin_Command_Row& cmd, bool& ok);

  // Wall-clock unix seconds: heart timers and cool-downs outlive the process.
  static double Now();
  // Steady seconds: the rooms' clock unless a test gives them another.
  static double Steady_Seconds();

  // The heart rules, shared with the rooms (Ox_Game).
  // Brings hearts up to date with the refill timer; true when changed.
  bool Refill(Player_Row& p, double now) const;
  // Takes hearts (after Refill); leaving the maximum starts the refill period.
  void Spend_Hearts(Player_Row& p, int hearts, double now) const;
  float Seconds_To_Heart(const Player_Row& p, double now) const;
  float Gift_Cooldown(const Player_Row& p, double now) const;

 private:
  // Accounts and login (Account_Messages.cpp).
  // The messages are not const where the handler wipes a secret in them.
  Handle_Result On_Account_Create(Game_Connection& c, Msg_CS_Account_Create& m);
  Handle_Result On_Account_Check(Game_Connection& c, Msg_CS_Account_Chk& m);
  Handle_Result On_Account_Dup(Game_Connection& c, const Msg_CS_Account_Dup& m);
  Handle_Result On_Login(Game_Connection& c, Msg_CS_Login& m);
  Handle_Result On_Login_Dup(Game_Connection& c, Msg_CS_Login_Dup& m);
  Handle_Result On_Find_Email(Game_Connection& c, const Msg_CS_Find_Email& m);
  Handle_Result On_Find_Pass(Game_Connection& c, const Msg_CS_Find_Pass& m);
  Handle_Result On_Push_Token(Game_Connection& c, Msg_CS_Push_Token& m);
  // Looks the account up, checks the password off the loop (Run_Slow) and
  // calls `then` on the loop with 0 (right), 1 (wrong or unknown account) or
  // kCredentials_Not_Checked (too many checks for the address or the account
  // just now: nothing is known about the password).
  static constexpr int kCredentials_Not_Checked = 3;
  using Credentials_Then = std::function<Handle_Result(Game_Connection&, int check, const Account_Row&)>;
  Handle_Result Check_Credentials(Game_Connection& c, const std::string& id, std::shared_ptr<const std::string> pw,
                                  Credentials_Then then);
  Handle_Result Log_In(Game_Connection& c, const Account_Row& account);
  // False (logged) when the connection's address or the searched account has
  // used its searches of the hour; `what` is counted against both.
  bool Allow_Search(Game_Connection& c, const std::string& what);
  // False (logged) when a password hash for `account` ("" for a new one) may
  // not run now for this connection (Hash_Guard, and the address's queued ones).
  bool Allow_Hash(Game_Connection& c, const std::string& account);

  // Lobby (Lobby_Messages.cpp): each reads its whole message with its codec
  // (Server_Message_Io.h) from the frame.
  Handle_Result On_Profile(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Today(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Feel(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Friend_List(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Friend_Ask(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Friend_Answer(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Friend_Del(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Friend_Find(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Main_Info(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Quiz_Enter(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Post_List(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Post_Read(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Post_Write(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Heart_Time(Game_Connection& c, const PN_Packet& frame);

  // OX rooms (Room_Messages.cpp): decoded there, served by Ox_Game.
  static bool Is_Room_Message(unsigned short type);
  Handle_Result On_Room_Message(Game_Connection& c, const PN_Packet& frame);
  // Multiple-choice rooms and team-play requests (Quiz_Messages.cpp): decoded there, served by Quiz_Game.
  static bool Is_Quiz_Message(unsigned short type);
  Handle_Result On_Quiz_Message(Game_Connection& c, const PN_Packet& frame);

  // Shop (Shop_Messages.cpp).
  Handle_Result On_Jewel_Buy(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Money_Buy(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Heart_Buy(Game_Connection& c, const PN_Packet& frame);
  template <class In, class Out>
  Handle_Result On_Pack_Buy(Game_Connection& c, const PN_Packet& frame, bool money);
  // Jewels a store pack credits: its amount plus the event's bonus.
  int Jewels_Of_Pack(int pack) const;

  // Avatar items (Avatar_Messages.cpp): buying in level order, wearing owned items.
  Handle_Result On_Avatar_Buy(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Avatar_Select(Game_Connection& c, const PN_Packet& frame);

  // Events (Event_Messages.cpp): the review reward and coupon codes.
  Handle_Result On_Review(Game_Connection& c, const PN_Packet& frame);
  Handle_Result On_Coupon(Game_Connection& c, const PN_Packet& frame);

  // Shared rules.
  // Friend request from -> to (a post for `to`), charging `cost` money for a
  // new request (an open one is not asked again, nor charged). Result codes
  // of 67/130: 0 sent, 1 own list full, 2 their list full or oneself,
  // 3 already friends, 4 not enough money, -1 database.
  int Request_Friend(Player_Row& from, int to, int cost);
  void Send_Friend_Add(int to, const Player_Row& friend_row);
  void Send_Friend_Remove(int to, int friend_index);
  void Send_Friend_State(int to, int friend_index, bool online);
  // A login reply that is its result only (1 full, 2 wrong credentials, 240 online elsewhere).
  void Send_Login_Result(Game_Connection& c, unsigned char result);
  // Encodes a message of the codecs and sends it.
  template <class M>
  void Send(Game_Connection& c, const M& m) {
    PN_Packet p;
    m.Encode(p);
    m_Hub.Send(c, p);
  }
  void Send_Heart_Time(Game_Connection& c, const Player_Row& p, double now);

  const Server_Config& m_Config;
  Game_Database& m_Db;
  Connection_Hub& m_Hub;
  Password_Hash m_Hash;
  std::string m_Outbox;
  Report_Quota m_Searches_By_Address;
  Report_Quota m_Searches_By_Account;
  Hash_Guard m_Guard;
  Report_Quota m_Coupon_Tries;  // by player index
  std::unique_ptr<Ox_Game> m_Ox;
  std::unique_ptr<Quiz_Game> m_Quiz;
  Avatar_Prices m_Prices;
};

// True for a coupon code: exactly 8 ASCII digits.
bool g_Is_Coupon_Code(const std::string& code);
