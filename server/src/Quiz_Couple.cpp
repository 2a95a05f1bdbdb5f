// Quiz_Game: team-play requests between two lobbies, from the ask to both
// players' entry into one side of a team room.
#include <algorithm>

#include "Game_Logic.h"
#include "Quiz_Game.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"

namespace {

// PT_SC_COUPLE_ASK results.
constexpr uint8_t kAskSent = 0, kAskBusy = 1, kAskNoHearts = 2, kAskTheirHearts = 3;
// PT_SC_QUIZ_ENTER results for a pair that cannot enter after all.
constexpr uint8_t kEnterNoHearts = 2, kEnterNotNow = 3;

// The cool-down stays 0 for refusals; only a request that was really sent passes the configured
// seconds.
void quiz_send_ask_result(Connection_Hub& hub, Game_Connection& c, uint8_t result, float cool_down = 0) {
  Msg_SC_Couple_Ask out;
  out.m_Result = result;
  out.m_Cool_Down = cool_down;
  g_Send_Server_Message(hub, c, out);
}

}  // namespace

// The result points into the m_Asks vector, so it must not be used after a push_back or an erase
// there.
Quiz_Game::Couple_Ask_State* Quiz_Game::Ask_Of(int player_index) {
  for (Couple_Ask_State& a : m_Asks)
    if (a.asker == player_index || a.asked == player_index) return &a;
  return nullptr;
}

// Matches the player on either side of a request. The other player is sent nothing; his later yes
// or confirmation simply finds no request.
void Quiz_Game::Drop_Asks_Of(int player_index) {
  std::erase_if(m_Asks, [&](const Couple_Ask_State& a) { return a.asker == player_index || a.asked == player_index; });
}

// Ages are measured on the room clock from `at`, which Couple_Request restarts when the asked
// player says yes. A request exactly as old as the limit is still kept: with a limit of 30, one
// asked at 100 survives at 130 and goes at the first call after that.
void Quiz_Game::Expire_Asks(double now) {
  std::erase_if(m_Asks, [&](const Couple_Ask_State& a) {
    if (now - a.at <= m_Config.quiz_couple_confirm_seconds) return false;
    g_Log("quiz: the team-play request of player %d to player %d was not completed in time; dropped", a.asker, a.asked);
    return true;
  });
}

// An unused pass counts as busy, since its holder has paid and is on the way to a room. A pending
// request makes both of its players busy, so a player can be in one request at a time.
bool Quiz_Game::Busy(const Game_Connection& c) const {
  if (In_Room(c) || m_Logic.In_Ox_Room(c) || m_Passes.count(c.id) != 0) return true;
  return std::any_of(m_Asks.begin(), m_Asks.end(),
                     [&](const Couple_Ask_State& a) { return a.asker == c.player_index || a.asked == c.player_index; });
}

// Checks run from cheap to costly: own index, cool-down, presence, then the database for hearts.
// Nobody pays here; hearts are looked at again and spent in Admit_Pair once both have confirmed.
Handle_Result Quiz_Game::Couple_Ask(Game_Connection& c, const Msg_CS_Couple_Ask& m) {
  const int me = c.player_index;
  if (m.m_Own_Index != me) {
    g_Log("quiz: connection %llu: team-play request with another player's index (%d); refused", cid(c), m.m_Own_Index);
    quiz_send_ask_result(m_Hub, c, kAskBusy);
    return Handle_Result::Ok;
  }
  const double now = m_Clock();
  Expire_Asks(now);  // a request past its time no longer makes anyone busy
  // The cool-down counts from the last request that went out. Refused ones never reach the
  // m_Last_Ask update below, so they do not lengthen the wait.
  auto last = m_Last_Ask.find(me);
  if (last != m_Last_Ask.end() && now - last->second < m_Config.quiz_couple_cooldown_seconds) {
    g_Log("quiz: player %d: a new team-play request within the cool-down; refused", me);
    quiz_send_ask_result(m_Hub, c, kAskBusy);
    return Handle_Result::Ok;
  }
  // Asking oneself becomes a null target and is refused like an offline player.
  Game_Connection* other = m.m_Other_Index == me ? nullptr : m_Hub.Online(m.m_Other_Index);
  if (other == nullptr || Busy(*other) || Busy(c)) {
    g_Log("quiz: player %d: team-play request to player %d refused (offline or busy)", me, m.m_Other_Index);
    quiz_send_ask_result(m_Hub, c, kAskBusy);
    return Handle_Result::Ok;
  }
  Player_Row mine, theirs;
  if (m_Db.Load_Player(me, mine) != Db_Result::Ok || m_Db.Load_Player(m.m_Other_Index, theirs) != Db_Result::Ok)
    return Handle_Result::Db_Error;
  // Hearts refill by wall time, while requests and cool-downs use m_Clock; the two must not be
  // mixed. The refilled rows only serve the comparisons below and are not saved.
  const double wall = Game_Logic::Now();
  m_Logic.Refill(mine, wall);
  m_Logic.Refill(theirs, wall);
  if (mine.hearts < m_Config.quiz_entry_hearts) {
    quiz_send_ask_result(m_Hub, c, kAskNoHearts);
    return Handle_Result::Ok;
  }
  if (theirs.hearts < m_Config.quiz_entry_hearts) {
    quiz_send_ask_result(m_Hub, c, kAskTheirHearts);
    return Handle_Result::Ok;
  }
  Couple_Ask_State a;
  a.asker = me;
  a.asked = m.m_Other_Index;
  a.at = now;
  m_Asks.push_back(a);
  m_Last_Ask[me] = now;
  g_Log("quiz: player %d asks player %d for team play", me, a.asked);
  quiz_send_ask_result(m_Hub, c, kAskSent, static_cast<float>(m_Config.quiz_couple_cooldown_seconds));
  Msg_SC_Couple_Request ask;
  ask.m_Player_Index = me;
  ask.m_Nick = mine.nick;
  g_Send_Server_Message(m_Hub, *other, ask);
  return Handle_Result::Ok;
}

Handle_Result Quiz_Game::Couple_Ready(Game_Connection& c) {
  g_Log("quiz: player %d says yes to team play", c.player_index);
  return Handle_Result::Ok;
}

// The asked player's yes: m_Other_Index names the asker. Only a request with value 0 matches, so a
// second yes cannot replace a pairing value both clients already hold.
Handle_Result Quiz_Game::Couple_Request(Game_Connection& c, const Msg_CS_Couple_Request& m) {
  const int me = c.player_index;
  auto it = std::find_if(m_Asks.begin(), m_Asks.end(), [&](const Couple_Ask_State& a) {
    return a.asker == m.m_Other_Index && a.asked == me && a.value == 0;
  });
  if (m.m_Own_Index != me || it == m_Asks.end()) {
    g_Log("quiz: connection %llu: no team-play request of player %d for own index %d; refused", cid(c), m.m_Other_Index,
          m.m_Own_Index);
    quiz_send_ask_result(m_Hub, c, kAskBusy);
    return Handle_Result::Ok;
  }
  Game_Connection* asker = m_Hub.Online(it->asker);
  // Busy() cannot be used here: this very request is still in m_Asks and would make the asker
  // busy.
  if (asker == nullptr || In_Room(*asker) || m_Logic.In_Ox_Room(*asker) || m_Passes.count(asker->id) != 0) {
    g_Log("quiz: player %d: the asker %d went away or into a room; team play dropped", me, it->asker);
    m_Asks.erase(it);
    quiz_send_ask_result(m_Hub, c, kAskBusy);
    return Handle_Result::Ok;
  }
  // 0 marks a request not yet accepted, so the pairing value must never be 0; the range starts at
  // 1.
  int value = 0;
  while (value == 0) value = std::uniform_int_distribution<int>(1, INT32_MAX)(m_Rng);
  it->value = value;
  it->at = m_Clock();  // the confirmations get their own time
  Msg_SC_Couple_Confirm out;
  out.m_Value = value;
  g_Send_Server_Message(m_Hub, *asker, out);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Called once for each side. The first matching value only sets that player's flag, the second
// admits the pair. A repeat from the same player sets the same flag again, and a wrong value
// leaves the request waiting.
Handle_Result Quiz_Game::Couple_Confirm(Game_Connection& c, const Msg_CS_Couple_Confirm& m) {
  const int me = c.player_index;
  auto it = std::find_if(m_Asks.begin(), m_Asks.end(),
                         [&](const Couple_Ask_State& a) { return a.value != 0 && (a.asker == me || a.asked == me); });
  if (it == m_Asks.end() || it->value != m.m_Value) {
    g_Log("quiz: player %d: a team-play confirmation that matches no request; ignored", me);
    return Handle_Result::Ok;
  }
  (it->asker == me ? it->asker_confirmed : it->asked_confirmed) = true;
  if (!it->asker_confirmed || !it->asked_confirmed) return Handle_Result::Ok;
  // Copied because the erase invalidates `it`. The request is gone before the admission is tried,
  // so after a refusal or a database error the pair has to ask anew.
  const Couple_Ask_State a = *it;
  m_Asks.erase(it);
  return Admit_Pair(a) ? Handle_Result::Ok : Handle_Result::Db_Error;
}

// True means the pair was answered, even with a refusal; false is kept for database failures,
// which the caller turns into Db_Error.
bool Quiz_Game::Admit_Pair(const Couple_Ask_State& a) {
  Game_Connection* conn[2] = {m_Hub.Online(a.asker), m_Hub.Online(a.asked)};
  if (conn[0] == nullptr || conn[1] == nullptr) {
    g_Log("quiz: team pair %d and %d: one of them went away", a.asker, a.asked);
    for (Game_Connection* c : conn) {
      if (c == nullptr) continue;
      Msg_SC_Quiz_Enter out;
      out.m_Result = kEnterNotNow;
      g_Send_Server_Message(m_Hub, *c, out);
    }
    return true;
  }
  Player_Row p[2];
  if (m_Db.Load_Player(a.asker, p[0]) != Db_Result::Ok || m_Db.Load_Player(a.asked, p[1]) != Db_Result::Ok)
    return false;
  const double wall = Game_Logic::Now();
  bool short_of_hearts = false;
  // Both rows are refilled even when the first is already short, because the answers below compare
  // each player's own hearts.
  for (Player_Row& row : p) {
    m_Logic.Refill(row, wall);
    short_of_hearts = short_of_hearts || row.hearts < m_Config.quiz_entry_hearts;
  }
  if (short_of_hearts) {
    g_Log("quiz: team pair %d and %d: not enough hearts any more", a.asker, a.asked);
    for (int i = 0; i < 2; ++i) {
      Msg_SC_Quiz_Enter out;
      // Each is told his own reason. With an entry price of 2 and hearts of 1 and 5, the first
      // gets kEnterNoHearts and the second kEnterNotNow.
      out.m_Result = p[i].hearts < m_Config.quiz_entry_hearts ? kEnterNoHearts : kEnterNotNow;
      g_Send_Server_Message(m_Hub, *conn[i], out);
    }
    return true;
  }
  // Changes only the rows in memory. The transaction below stores both or neither, so one player
  // cannot pay for an entry the other failed to get.
  for (Player_Row& row : p) m_Logic.Spend_Hearts(row, m_Config.quiz_entry_hearts, wall);
  if (!m_Db.Begin()) return false;
  if (m_Db.Save_Player(p[0]) != Db_Result::Ok || m_Db.Save_Player(p[1]) != Db_Result::Ok || !m_Db.Commit()) {
    m_Db.Rollback();
    return false;
  }
  g_Log("quiz: players %d and %d enter team play together", a.asker, a.asked);
  // Passes are given only after the commit. Each names the other player (p[1 - i]), so whichever
  // comes in first can have the seat beside him kept for his partner.
  for (int i = 0; i < 2; ++i) {
    Pass pass;
    pass.kind = Couple_Room::Team;
    pass.partner = p[1 - i].player_index;
    m_Passes[conn[i]->id] = pass;
    Msg_SC_Quiz_Enter out;
    out.m_Hearts = p[i].hearts;
    out.m_Seconds = m_Logic.Seconds_To_Heart(p[i], wall);
    g_Send_Server_Message(m_Hub, *conn[i], out);
  }
  return true;
}
