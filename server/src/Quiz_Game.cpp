// Quiz_Game: entering, seats, leaving, the single room's host, chat and the
// clock. The question cycle is in Quiz_Game_Play.cpp, the bots in
// Quiz_Bots.cpp, the team-play requests in Quiz_Couple.cpp.
#include "Quiz_Game.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"

#ifndef TRIVIORA_SERVER_CONTENT_DIR
// Used when the build sets no directory; being relative, it is resolved against the working
// directory of the server.
#define TRIVIORA_SERVER_CONTENT_DIR "server/content"
#endif

namespace {
constexpr int kQuizMaxRooms = 1000;  // rooms that may exist at once (four seats each)
constexpr int kModeSingle = 0, kModeTeam = 1;

const char* quiz_kind_name(Couple_Room k) { return k == Couple_Room::Team ? "team" : "single"; }
}  // namespace

// The config, database, hub and logic are kept as references and must outlive this object.
Quiz_Game::Quiz_Game(const Server_Config& cfg, Game_Database& db, Connection_Hub& hub, const Game_Logic& logic,
                     Clock clock, uint32_t seed)
    : m_Config(cfg), m_Db(db), m_Hub(hub), m_Logic(logic), m_Clock(std::move(clock)), m_Rng(seed) {}

bool Quiz_Game::Load_Questions() {
  // An empty setting selects the built-in file.
  const std::string path = m_Config.quiz_questions_file.empty()
                               ? std::string(TRIVIORA_SERVER_CONTENT_DIR) + "/quiz_questions.txt"
                               : m_Config.quiz_questions_file;
  m_Has_Bank = m_Bank.Load_File(path);
  return m_Has_Bank;
}

// ---- lookups ----

Quiz_Game::Where Quiz_Game::Find(const Game_Connection& c) {
  auto it = m_Seat_Of.find(c.id);
  if (it == m_Seat_Of.end()) return {};
  Quiz_Room* r = Room(it->second.first);
  // A seat entry whose room no longer exists counts as no seat; callers test `room` and get a seat
  // of -1.
  if (r == nullptr) return {};
  return {r, it->second.second};
}

// A kept seat is matched by player index, because its player has not sat down and so has no entry
// in m_Seat_Of yet.
bool Quiz_Game::In_Room(const Game_Connection& c) const {
  if (m_Seat_Of.count(c.id) != 0) return true;
  for (const auto& [number, r] : m_Rooms) {
    for (const Quiz_Seat& s : r->seats)
      if (!s.used && s.kept_for == c.player_index) return true;
  }
  return false;
}

Quiz_Room* Quiz_Game::Room(int number) {
  auto it = m_Rooms.find(number);
  return it == m_Rooms.end() ? nullptr : it->second.get();
}

// Bots and leaving seats have no one to send to. The id check matters when a player is online
// again on a new connection: the index matches, but the old seat's messages must not go to it.
Game_Connection* Quiz_Game::Connection_Of(const Quiz_Seat& s) {
  if (!s.used || s.bot || s.gone) return nullptr;
  Game_Connection* c = m_Hub.Online(s.player_index);
  return c != nullptr && c->id == s.connection ? c : nullptr;
}

// The entrant gets his own seat in the message's fields and the other used seats, bots included,
// as a list. The others get only his entry, and he is left out of that broadcast.
template <Couple_Room R>
void Quiz_Game::Announce(Quiz_Room& r, int seat, Game_Connection& c, bool to_others) {
  Msg_SC_Couple_In_My<R> mine;
  const Quiz_Seat& me = r.seats[static_cast<std::size_t>(seat)];
  mine.m_Player_Index = me.player_index;
  mine.m_Seat = seat;
  mine.m_Host = r.host == seat ? 1 : 0;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    if (static_cast<int>(i) != seat && r.seats[i].used) mine.m_Players.push_back(Entry<R>(r, static_cast<int>(i)));
  }
  g_Send_Server_Message(m_Hub, c, mine);
  if (!to_others) return;
  Msg_SC_Couple_In_Other<R> other;
  other.m_Player = Entry<R>(r, seat);
  Broadcast(r, other, seat);
}

// ---- entering ----

Handle_Result Quiz_Game::Enter(Game_Connection& c, const Msg_CS_Quiz_Enter& m) {
  Msg_SC_Quiz_Enter out;
  if (m.m_Mode != kModeSingle && m.m_Mode != kModeTeam) {
    g_Log("quiz: connection %llu: entry with mode %d refused", cid(c), m.m_Mode);
    out.m_Result = 3;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  const Where w = Find(c);
  // Freeing the seat may close the room, so `w` must not be used after this line.
  if (w.room != nullptr) Free_Seat(*w.room, w.seat, "entered again from the lobby");  // a lobby that missed its leave
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double wall = Game_Logic::Now();
  const bool refilled = m_Logic.Refill(p, wall);
  const Couple_Room kind = m.m_Mode == kModeTeam ? Couple_Room::Team : Couple_Room::Single;
  if (auto held = m_Passes.find(c.id); held != m_Passes.end()) {  // paid already: an entry asked twice
    // No hearts are spent on this path, so a refill has to be saved here or it would be lost.
    if (refilled && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
    // A new mode replaces the pass and drops the partner, while the same mode keeps it: a pair's
    // player who asks for team again still sits with his partner, but one who asks for single
    // comes in alone.
    if (held->second.kind != kind) held->second = Pass{kind, -1};
    g_Log("quiz: player %d asked to enter again; the entry is not paid twice", c.player_index);
    out.m_Hearts = p.hearts;
    out.m_Seconds = m_Logic.Seconds_To_Heart(p, wall);
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  if (p.hearts < m_Config.quiz_entry_hearts) {
    if (refilled && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
    out.m_Result = 2;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  m_Logic.Spend_Hearts(p, m_Config.quiz_entry_hearts, wall);
  // The payment is stored before the pass is given, so a failed write lets nobody in on hearts
  // that were never taken.
  if (m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const Pass pass{kind, -1};
  m_Passes[c.id] = pass;
  g_Log("quiz: player %d may enter a %s room", c.player_index, quiz_kind_name(pass.kind));
  out.m_Hearts = p.hearts;
  out.m_Seconds = m_Logic.Seconds_To_Heart(p, wall);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Null when the room limit is reached or the numbers have run out. Numbers only go up and are not
// reused, so an old number cannot lead to a newer room. The map owns each room through a
// unique_ptr, which keeps its address fixed while other rooms are added or erased.
Quiz_Room* Quiz_Game::New_Room(Couple_Room kind) {
  if (static_cast<int>(m_Rooms.size()) >= kQuizMaxRooms || m_Next_Room == INT32_MAX) return nullptr;
  auto r = std::make_unique<Quiz_Room>();
  r->number = m_Next_Room++;
  r->kind = kind;
  Quiz_Room* raw = r.get();
  m_Rooms[raw->number] = std::move(r);
  g_Log("quiz: %s room %d opened", quiz_kind_name(kind), raw->number);
  return raw;
}

// Walks the rooms in order of number and takes the first fitting seat, so older rooms fill up
// first. For a pair, i must be even, and that test comes before i + 1 is read, so the index stays
// within the seats. With seat 1 taken and the rest free, a single entrant gets seat 0 and a pair
// gets seats 2 and 3.
Quiz_Room* Quiz_Game::Room_For(Couple_Room kind, bool pair, int& seat) {
  for (auto& [number, rp] : m_Rooms) {
    Quiz_Room& r = *rp;
    if (r.kind != kind || r.Running()) continue;
    for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) {
      const bool free = r.seats[static_cast<std::size_t>(i)].Free_For_Player();
      // A pair takes the first seat of a side whose two seats are free.
      if (free && (!pair || (i % 2 == 0 && r.seats[static_cast<std::size_t>(i + 1)].Free_For_Player()))) {
        seat = i;
        return &r;
      }
    }
  }
  // Seat 0 of a new room suits a single entrant and a pair alike. It is set even when New_Room
  // returns null, so callers must test the room.
  seat = 0;
  return New_Room(kind);
}

Quiz_Game::Where Quiz_Game::Kept_For(int player_index) {
  for (auto& [number, rp] : m_Rooms) {
    for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) {
      const Quiz_Seat& s = rp->seats[static_cast<std::size_t>(i)];
      if (!s.used && s.kept_for == player_index) return {rp.get(), i};
    }
  }
  return {};
}

void Quiz_Game::Sit(Quiz_Room& r, int seat, Game_Connection& c, const Player_Row& p) {
  Quiz_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  // Starts from a blank seat, so that a keep, a bot's data or the last player's results do not
  // carry over.
  s = Quiz_Seat{};
  s.used = true;
  s.player_index = c.player_index;
  s.connection = c.id;
  s.name = p.nick;
  // Clamped before narrowing, since a level of 300 would otherwise wrap to 44 in a uint8_t.
  s.level = static_cast<uint8_t>(std::clamp(p.level, 0, 255));
  s.gender = static_cast<uint8_t>(p.gender);
  std::memcpy(s.wear, p.wear, sizeof s.wear);
  std::memcpy(s.wear_level, p.buy_level, sizeof s.wear_level);
  // The first to sit in a single room without a host becomes its host; team rooms have none.
  if (!r.Team() && r.host < 0) r.host = seat;
  m_Seat_Of[c.id] = {r.number, seat};
}

void Quiz_Game::Refuse_Seat(Game_Connection& c) {
  // The single room's form with no players: a team room's codec reads the
  // same bytes as the same refusal (its count ends a byte earlier, and bytes
  // after the last field are ignored), so either scene reads it whole.
  Msg_SC_Couple_In_My<Couple_Room::Single> refused;
  refused.m_Result = 1;
  refused.m_Player_Index = c.player_index;
  refused.m_Seat = -1;
  g_Send_Server_Message(m_Hub, c, refused);
}

// Seats a player from a seat kept for him or from his pass. The first of a team pair to come in
// has the neighbouring seat kept, and the second is then found by Kept_For wherever that room is.
Handle_Result Quiz_Game::Couple_In(Game_Connection& c) {
  if (const Where here = Find(c); here.room != nullptr) {  // asked twice: the seat is already his
    g_Log("quiz: connection %llu: came in twice; his room is sent again", cid(c));
    if (here.room->Team()) {
      Announce<Couple_Room::Team>(*here.room, here.seat, c, false);
    } else {
      Announce<Couple_Room::Single>(*here.room, here.seat, c, false);
    }
    return Handle_Result::Ok;
  }
  auto pass_it = m_Passes.find(c.id);
  Where kept = Kept_For(c.player_index);
  if (pass_it == m_Passes.end() && kept.room == nullptr) {
    g_Log("quiz: connection %llu: came in without an accepted entry; no seat", cid(c));
    Refuse_Seat(c);
    return Handle_Result::Ok;
  }
  // Copied because the pass is erased below. The fallback covers a player with a kept seat but no
  // pass; its kind is not used for choosing a room, as the kept room is taken.
  const Pass pass = pass_it != m_Passes.end() ? pass_it->second : Pass{Couple_Room::Team, -1};
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;

  Quiz_Room* r = kept.room;
  int seat = kept.seat;
  // False for the second of a pair: his seat is already kept, so no further one needs reserving.
  const bool pair = pass.partner >= 0 && kept.room == nullptr;
  if (r == nullptr) r = Room_For(pass.kind, pair, seat);
  if (r == nullptr) {
    g_Log("quiz: connection %llu: no room could be opened; no seat", cid(c));
    Refuse_Seat(c);
    return Handle_Result::Ok;
  }
  // The pass is used up only once the row is loaded and a room is found, so a database error or a
  // full server leaves the paid entry valid for another try.
  if (pass_it != m_Passes.end()) m_Passes.erase(pass_it);
  Sit(*r, seat, c, p);
  if (pair) {
    // Room_For gave a pair an even seat, so seat + 1 is the other half of the same side. If the
    // partner does not come in time, Tick gives the seat up.
    Quiz_Seat& partner_seat = r->seats[static_cast<std::size_t>(seat + 1)];
    partner_seat.kept_for = pass.partner;
    partner_seat.kept_until = m_Clock() + m_Config.quiz_couple_confirm_seconds;
  }
  g_Log("quiz: player %d takes seat %d of %s room %d", c.player_index, seat, quiz_kind_name(r->kind), r->number);
  if (r->Team()) {
    Announce<Couple_Room::Team>(*r, seat, c, true);
  } else {
    Announce<Couple_Room::Single>(*r, seat, c, true);
  }
  // Only the entrant needs the state; the others in the room were already waiting.
  Send_State(*r, WIRE_COUPLE_WAITING, 0, &c);
  // A team room starts by itself on its last seat, while a single room waits for its host, so here
  // it can only plan bots.
  if (r->Team() && r->Players() == WIRE_COUPLE_SEATS) {
    Begin_Game(*r);
  } else {
    Plan_Bots(*r);
  }
  return Handle_Result::Ok;
}

// ---- leaving and the host ----

void Quiz_Game::Pass_Host(Quiz_Room& r) {
  // Clearing the host first also drives the loop, which stops at the first fitting seat. Bots and
  // players about to be freed are passed over, and with no one left the host stays -1 and nothing
  // is sent.
  r.host = -1;
  for (int i = 0; i < WIRE_COUPLE_SEATS && r.host < 0; ++i) {
    const Quiz_Seat& s = r.seats[static_cast<std::size_t>(i)];
    if (s.used && !s.bot && !s.gone) r.host = i;
  }
  if (r.host < 0) return;
  g_Log("quiz: room %d: seat %d is the host now", r.number, r.host);
  Msg_SC_Room_Admin admin;
  admin.m_Seat = r.host;
  Broadcast(r, admin);
}

void Quiz_Game::Free_Seat(Quiz_Room& r, int seat, const char* why) {
  Quiz_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  if (!s.used) return;
  g_Log("quiz: room %d: seat %d (player %d) %s", r.number, seat, s.player_index, why);
  const bool human = !s.bot;
  // Must come before the reset below, which wipes the connection id.
  if (human) m_Seat_Of.erase(s.connection);
  // Reset before the broadcast, so the leaver is not among its receivers; Couple_Out sends him his
  // own copy.
  s = Quiz_Seat{};
  Msg_SC_Couple_Out out;
  out.m_Seat = seat;
  Broadcast(r, out);
  if (r.Humans() == 0) {
    // Destroys the room, so `r` and `s` are dangling from here on and the function must return.
    Close_Room(r.number);
    return;
  }
  if (human && r.Team() && r.Running()) Call_Off(r);
  if (!r.Team() && r.host == seat) Pass_Host(r);
}

void Quiz_Game::Close_Room(int number) {
  auto it = m_Rooms.find(number);
  if (it == m_Rooms.end()) return;
  // Seat entries are removed with the room so that no connection stays mapped to a room that is
  // gone. Bots have no entry.
  for (const Quiz_Seat& s : it->second->seats) {
    if (s.used && !s.bot) m_Seat_Of.erase(s.connection);
  }
  g_Log("quiz: room %d closed", number);
  m_Rooms.erase(it);
}

Handle_Result Quiz_Game::Couple_Out(Game_Connection& c) {
  const Where w = Find(c);
  Msg_SC_Couple_Out own;
  // Read before the seat is freed. Without a seat this is -1, and the client still gets its answer
  // with hearts and timers.
  own.m_Seat = w.seat;
  own.m_Own_Tail = true;
  if (w.room != nullptr) {
    Free_Seat(*w.room, w.seat, "left");
  } else {
    g_Log("quiz: connection %llu: left without a seat", cid(c));
  }
  // An unused entry is given up here without paying its hearts back.
  m_Passes.erase(c.id);
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double wall = Game_Logic::Now();
  if (m_Logic.Refill(p, wall) && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  own.m_Hearts = p.hearts;
  own.m_Heart_Gift_Time = m_Logic.Gift_Cooldown(p, wall);
  own.m_Heart_Time = m_Logic.Seconds_To_Heart(p, wall);
  g_Send_Server_Message(m_Hub, c, own);
  return Handle_Result::Ok;
}

void Quiz_Game::Leave(Game_Connection& c) {
  m_Passes.erase(c.id);
  Drop_Asks_Of(c.player_index);
  // A seat kept for him is given to whoever comes next.
  const Where kept = Kept_For(c.player_index);
  if (kept.room != nullptr) kept.room->seats[static_cast<std::size_t>(kept.seat)].kept_for = -1;
  const Where w = Find(c);
  if (w.room == nullptr) return;
  // From now on Connection_Of returns null for this seat, so broadcasts skip it even while the
  // freeing has to wait.
  w.room->seats[static_cast<std::size_t>(w.seat)].gone = true;
  m_Leaving.push_back(c.id);
  // Outside a batch the seat is freed now, inside one of its own: the leave
  // it sends may close another connection, whose leave must wait too.
  if (m_Depth == 0) {
    // The work happens in the destructor at the end of this block: it brings the depth back to 0
    // and runs Flush_Leaves.
    const Batch now(*this);
  }
}

// Takes ids off the list before handling them, so nested calls never free the same entry twice. An
// id without a seat entry has been dealt with already, for example by its room closing, and is
// skipped.
void Quiz_Game::Flush_Leaves() {
  while (!m_Leaving.empty()) {
    const uint64_t id = m_Leaving.back();
    m_Leaving.pop_back();
    auto it = m_Seat_Of.find(id);
    if (it == m_Seat_Of.end()) continue;
    Quiz_Room* r = Room(it->second.first);
    if (r == nullptr) continue;
    Batch batch(*this);  // a leave this one causes is taken after it
    Free_Seat(*r, it->second.second, "disconnected");
  }
}

// ---- chat ----

Handle_Result Quiz_Game::Chat(Game_Connection& c, const Msg_CS_Couple_Chat& m) {
  const Where w = Find(c);
  if (w.room == nullptr || m.m_Text.empty()) {
    g_Log("quiz: connection %llu: chat outside a room or empty; ignored", cid(c));
    return Handle_Result::Ok;
  }
  Msg_SC_Couple_Chat out;
  out.m_Seat = w.seat;
  // The broadcast has no exception, so the sender gets his own line back too.
  out.m_Text = m.m_Text.view();
  Broadcast(*w.room, out);
  return Handle_Result::Ok;
}

// ---- the clock ----

void Quiz_Game::Tick() {
  const double now = m_Clock();
  // Room numbers are copied first because rooms can be closed during the loop, which would break
  // an iterator into m_Rooms. Each is looked up again and skipped if it has gone.
  std::vector<int> numbers;
  numbers.reserve(m_Rooms.size());
  for (const auto& [number, r] : m_Rooms) numbers.push_back(number);
  for (int number : numbers) {
    Quiz_Room* r = Room(number);
    if (r == nullptr) continue;
    for (Quiz_Seat& s : r->seats) {
      if (!s.used && s.kept_for >= 0 && now >= s.kept_until) {
        g_Log("quiz: room %d: the seat kept for player %d is given up", r->number, s.kept_for);
        s.kept_for = -1;
      }
    }
    // Checked after the run-out keeps are cleared, so a room held open only by such a keep closes
    // in the same tick.
    if (r->Humans() == 0 && r->Kept() == 0) {
      Close_Room(number);
      continue;
    }
    Run_Phase(*r, now);
  }
  Expire_Asks(now);
}
