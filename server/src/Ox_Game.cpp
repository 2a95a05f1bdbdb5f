// Ox_Game: rooms, seats, the host and invitations. The question cycle is in
// Ox_Game_Play.cpp, the bots in Ox_Bots.cpp.
#include "Ox_Game.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Http_Content.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"

namespace {
constexpr double kEmptyRoomSeconds = 30;   // a created room nobody entered is closed after this
constexpr double kInvitationSeconds = 30;  // an invitation can be accepted this long
constexpr int kRandomInvites = 20;         // rows of the online-players invite list
constexpr uint8_t kKindNormal = 1, kKindSecret = 2;
}  // namespace

// The configuration, database, hub and logic are kept as references and must outlive this object.
// The same seed and the same calls give the same random choices.
Ox_Game::Ox_Game(const Server_Config& cfg, Game_Database& db, Connection_Hub& hub, const Game_Logic& logic, Clock clock,
                 uint32_t seed)
    : m_Config(cfg), m_Db(db), m_Hub(hub), m_Logic(logic), m_Clock(std::move(clock)), m_Rng(seed) {}

bool Ox_Game::Load_Questions() {
  const std::string path = m_Config.ox_questions_file.empty() ? g_Http_Default_Content_Dir() + "/ox_questions.txt"
                                                              : m_Config.ox_questions_file;
  m_Has_Bank = m_Bank.Load_File(path);
  return m_Has_Bank;
}

// ---- lookups ----

Ox_Game::Where Ox_Game::Find(const Game_Connection& c) {
  // Two steps: connection id to room number and seat, then number to room. If either is missing
  // the result has a null room and seat -1. A seat marked gone is still found until it is freed.
  auto it = m_Seat_Of.find(c.id);
  if (it == m_Seat_Of.end()) return {};
  Ox_Room* r = Room(it->second.first);
  if (r == nullptr) return {};
  return {r, it->second.second};
}

Ox_Room* Ox_Game::Room(int number) {
  auto it = m_Rooms.find(number);
  return it == m_Rooms.end() ? nullptr : it->second.get();
}

// The connection that may be sent to for this seat, or null. The id is compared because the player
// may be online again through a newer connection, which must not hear the room on behalf of the
// old seat.
Game_Connection* Ox_Game::Connection_Of(const Ox_Seat& s) {
  if (!s.used || s.bot || s.gone) return nullptr;
  Game_Connection* c = m_Hub.Online(s.player_index);
  return c != nullptr && c->id == s.connection ? c : nullptr;
}

Wire_Room_Player Ox_Game::Entry(const Ox_Room& r, int seat) const {
  const Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  Wire_Room_Player e;
  e.m_Player_Index = s.player_index;
  e.m_Seat = seat;
  e.m_Host = r.host == seat ? 1 : 0;
  e.m_Name = s.name;
  e.m_Value = s.exp;
  e.m_X = s.x;
  e.m_Y = s.y;
  e.m_Gender = s.gender;
  std::memcpy(e.m_Wear, s.wear, sizeof e.m_Wear);
  return e;
}

void Ox_Game::Place(Ox_Seat& s, int seat) {
  // The client draws an entering avatar at x * 480 of the 640-unit world, so
  // x from 0.14 (half an avatar from the screen's edge) to 0.3 keeps it whole
  // on the O half, where a new seat stands. Seats take four rows (a name
  // plate's height apart, so names stay apart) in three columns, with a little
  // jitter; y up to 0.32 keeps the heads below the host's greeter in the
  // field's top corner.
  std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
  // Seat 5 is column 1, row 1: x about 0.22, y about 0.205. Seat 12 wraps round to the spot of
  // seat 0, and then just the jitter tells them apart.
  s.x = 0.15f + 0.07f * static_cast<float>((seat / 4) % 3) + jitter(m_Rng);
  s.y = 0.16f + 0.045f * static_cast<float>(seat % 4) + 0.3f * jitter(m_Rng);
  s.side = WIRE_OX_SIDE_O;
}

// ---- the room list and creating ----

Handle_Result Ox_Game::Room_List(Game_Connection& c) {
  Msg_SC_Room_List out;
  for (const auto& [number, r] : m_Rooms) {
    if (r->Secret()) continue;
    // The map is ordered by number, so when the message is full it is the highest room numbers
    // that are left out.
    if (!out.m_Rooms.push_back(Wire_Room_Row{r->kind, number, static_cast<uint8_t>(r->Players())})) break;
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Creates the room without seating its creator. The reply carries the kind and number that
// Room_Enter asks for, and Tick closes the room if nobody enters in time.
Handle_Result Ox_Game::Room_Create(Game_Connection& c, const Msg_CS_Room_Create& m) {
  Msg_SC_Room_Create out;
  // The second test keeps the room counter from overflowing; numbers count upwards and are not
  // reused after a room closes.
  if (static_cast<int>(m_Rooms.size()) >= m_Config.ox_max_rooms || m_Next_Room == INT32_MAX) {
    g_Log("ox: connection %llu: room not created, %d rooms exist", cid(c), static_cast<int>(m_Rooms.size()));
    out.m_Result = 1;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  auto r = std::make_unique<Ox_Room>();
  r->number = m_Next_Room++;
  r->kind = m.m_Secret != 0 ? kKindSecret : kKindNormal;
  r->created = m_Clock();
  r->seats.resize(static_cast<std::size_t>(m_Config.ox_room_capacity));
  out.m_Kind = r->kind;
  out.m_Room = r->number;
  // Logged before the move below, which leaves r empty.
  g_Log("ox: player %d created %s room %d", c.player_index, r->Secret() ? "a secret" : "a", r->number);
  m_Rooms[r->number] = std::move(r);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// ---- entering ----

bool Ox_Game::Make_Room_For_Human(Ox_Room& r) {
  // Searches from the last seat down, so the bot in the highest seat goes first. The test reads i
  // before lowering it, which lets the unsigned index stop cleanly at 0.
  for (std::size_t i = r.seats.size(); i-- > 0;) {
    if (r.seats[i].used && r.seats[i].bot) {
      Free_Seat(r, static_cast<int>(i), "makes room for a player");
      return true;
    }
  }
  return false;
}

// Refusals are 3 for an unknown room or wrong kind, 2 for too few hearts and 1 for a full room.
// Hearts are charged after these checks, and the new seat stays unannounced until Room_In.
Handle_Result Ox_Game::Room_Enter(Game_Connection& c, const Msg_CS_Room_Enter& m) {
  Msg_SC_Room_Enter out;
  Ox_Room* r = Room(m.m_Room);
  const Where now_in = Find(c);
  if (now_in.room != nullptr && now_in.room == r) {  // asked twice: the seat is already his
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  // The kind must match too: naming a secret room's number with the normal kind is answered like a
  // room that does not exist.
  if (r == nullptr || r->kind != m.m_Kind) {
    g_Log("ox: connection %llu: no room %d of kind %u", cid(c), m.m_Room, m.m_Kind);
    out.m_Result = 3;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  // Hearts run on wall time, as they are stored with the player; rooms and invitations run on the
  // injected clock.
  const double wall = Game_Logic::Now();
  const bool refilled = m_Logic.Refill(p, wall);
  if (p.hearts < m_Config.ox_entry_hearts) {
    // Even a refused player keeps hearts that have grown back, so the row is saved when Refill
    // reports a change.
    if (refilled && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
    out.m_Result = 2;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  // A full room gives up a bot before it refuses a player. This comes after the hearts check, so
  // someone who cannot pay does not cost the room a bot.
  if (r->Players() >= static_cast<int>(r->seats.size()) && !Make_Room_For_Human(*r)) {
    out.m_Result = 1;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  auto free = std::find_if(r->seats.begin(), r->seats.end(), [](const Ox_Seat& s) { return !s.used; });
  if (free == r->seats.end()) {  // cannot happen after the check above; refused all the same
    out.m_Result = 1;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  m_Logic.Spend_Hearts(p, m_Config.ox_entry_hearts, wall);
  // Saved before the player's seats change: if the database fails, he still sits in his old room.
  if (m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  if (now_in.room != nullptr) Free_Seat(*now_in.room, now_in.seat, "went to another room");
  r = Room(m.m_Room);  // freeing the old seat may close that room, never this one
  if (r == nullptr) return Handle_Result::Ok;

  const int seat = static_cast<int>(free - r->seats.begin());
  Ox_Seat& s = *free;
  // Clears whatever the seat's last holder left, such as streaks and flags, before the new
  // player's values go in.
  s = Ox_Seat{};
  s.used = true;
  s.player_index = c.player_index;
  s.connection = c.id;
  s.name = p.nick;
  s.exp = p.exp;
  s.level = p.level;
  s.gender = static_cast<uint8_t>(p.gender);
  std::memcpy(s.wear, p.wear, sizeof s.wear);
  Place(s, seat);
  // The first player to enter becomes the host, even before he is announced.
  if (r->host < 0) r->host = seat;
  m_Seat_Of[c.id] = {r->number, seat};
  // Entering any room uses up a waiting invitation.
  m_Invitations.erase(c.player_index);
  g_Log("ox: player %d takes seat %d of room %d", c.player_index, seat, r->number);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Second half of entering: the newcomer gets his own seat and the announced seats, and the others
// are told about him. Calling it again resends the list without a second announcement.
Handle_Result Ox_Game::Room_In(Game_Connection& c) {
  const Where w = Find(c);
  if (w.room == nullptr) {
    g_Log("ox: connection %llu: room in without a seat", cid(c));
    Msg_SC_Room_In_My refused;
    refused.m_Result = 1;
    g_Send_Server_Message(m_Hub, c, refused);
    return Handle_Result::Ok;
  }
  Ox_Room& r = *w.room;
  Ox_Seat& me = r.seats[static_cast<std::size_t>(w.seat)];
  Msg_SC_Room_In_My out;
  out.m_Player_Index = me.player_index;
  out.m_Seat = w.seat;
  out.m_Room = r.number;
  out.m_Host = r.host == w.seat ? 1 : 0;
  out.m_X = me.x;
  out.m_Y = me.y;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    // Seats still between Room_Enter and Room_In are skipped; they announce themselves later, to
    // this player as well.
    if (static_cast<int>(i) != w.seat && r.seats[i].announced) out.m_Players.push_back(Entry(r, static_cast<int>(i)));
  }
  if (!me.announced) {
    me.announced = true;
    Msg_SC_Room_In_Other other;
    other.m_Player = Entry(r, w.seat);
    Broadcast(r, other, w.seat);
  }
  // Sent before the bots are seated. The list was built without them, so each new bot reaches this
  // player as an ordinary arrival after it.
  g_Send_Server_Message(m_Hub, c, out);
  Fill_Bots(r);
  return Handle_Result::Ok;
}

// ---- leaving and the host ----

void Ox_Game::Pass_Host(Ox_Room& r) {
  // Takes the first announced human seat, or failing that the first human one. With seat 1
  // unannounced, seat 2 a bot and seats 3 and 4 announced, seat 1 is picked first, seat 3 replaces
  // it and seat 4 changes nothing.
  r.host = -1;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    const Ox_Seat& s = r.seats[i];
    if (s.used && !s.bot && (r.host < 0 || (s.announced && !r.seats[static_cast<std::size_t>(r.host)].announced)))
      r.host = static_cast<int>(i);
  }
  if (r.host < 0) return;
  g_Log("ox: room %d: seat %d is the host now", r.number, r.host);
  Msg_SC_Room_Admin admin;
  admin.m_Seat = r.host;
  Broadcast(r, admin);
}

// May destroy the room: when no human is left it is closed, bots and all, and r is dangling on
// return. Callers that go on using a room must look it up again.
void Ox_Game::Free_Seat(Ox_Room& r, int seat, const char* why) {
  Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  if (!s.used) return;
  g_Log("ox: room %d: seat %d (player %d) %s", r.number, seat, s.player_index, why);
  // Read before the reset below, which also clears the connection id needed to erase the lookup
  // entry.
  const bool was_announced = s.announced;
  if (!s.bot) m_Seat_Of.erase(s.connection);
  // Emptied before the broadcast, so the leaving player is not among its receivers; Room_Out sends
  // him a fuller message of his own.
  s = Ox_Seat{};
  if (was_announced) {
    Msg_SC_Room_Out out;
    out.m_Seat = seat;
    Broadcast(r, out);
  }
  if (r.Humans() == 0) {
    Close_Room(r.number);
    return;
  }
  if (r.host == seat) Pass_Host(r);
}

void Ox_Game::Close_Room(int number) {
  auto it = m_Rooms.find(number);
  if (it == m_Rooms.end()) return;
  // Drops the lookup entries of players still seated, or Find would go on pointing at a room
  // number that is gone. Bots have no entry.
  for (const Ox_Seat& s : it->second->seats) {
    if (s.used && !s.bot) m_Seat_Of.erase(s.connection);
  }
  g_Log("ox: room %d closed", number);
  m_Rooms.erase(it);
}

// Answers even without a seat, with seat -1, so the client still gets its hearts and timers. The
// seat is freed first, so the others see him go even if the database then fails.
Handle_Result Ox_Game::Room_Out(Game_Connection& c) {
  const Where w = Find(c);
  Msg_SC_Room_Out own;
  own.m_Seat = w.seat;
  own.m_Own_Tail = true;
  if (w.room != nullptr) {
    Free_Seat(*w.room, w.seat, "left");
  } else {
    g_Log("ox: connection %llu: room out without a seat", cid(c));
  }
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double wall = Game_Logic::Now();
  // The && order matters: the row is saved just when Refill changed it, and a failed save then
  // counts as an error.
  if (m_Logic.Refill(p, wall) && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  own.m_Hearts = p.hearts;
  own.m_Heart_Gift_Time = m_Logic.Gift_Cooldown(p, wall);
  own.m_Heart_Time = m_Logic.Seconds_To_Heart(p, wall);
  g_Send_Server_Message(m_Hub, c, own);
  return Handle_Result::Ok;
}

void Ox_Game::Leave(Game_Connection& c) {
  m_Invitations.erase(c.player_index);
  const Where w = Find(c);
  if (w.room == nullptr) return;
  // From here Connection_Of returns null for the seat, so broadcasts skip it while it still counts
  // as taken.
  w.room->seats[static_cast<std::size_t>(w.seat)].gone = true;
  m_Leaving.push_back(c.id);
  // Outside a batch the seat is freed now, inside one of its own: the room
  // out it sends may close another connection, whose leave must wait too.
  if (m_Depth == 0) {
    // Raises the depth from 0 to 1; leaving the block brings it back to 0, and that runs
    // Flush_Leaves.
    const Batch now(*this);
  }
}

// Runs when the last Batch closes. Say freeing A's seat closes B's connection: B is queued because
// the depth is 1, and the inner Batch ends with a nested flush that frees B once A is done.
void Ox_Game::Flush_Leaves() {
  while (!m_Leaving.empty()) {
    const uint64_t id = m_Leaving.back();
    // Taken off the list before the seat is freed, so the nested flush does not meet the same id
    // again.
    m_Leaving.pop_back();
    auto it = m_Seat_Of.find(id);
    // The seat may already be gone, for instance when its room was closed meanwhile.
    if (it == m_Seat_Of.end()) continue;
    Ox_Room* r = Room(it->second.first);
    if (r == nullptr) continue;
    Batch batch(*this);  // a leave this one causes is taken after it
    Free_Seat(*r, it->second.second, "disconnected");
  }
}

// ---- chat ----

Handle_Result Ox_Game::Chat(Game_Connection& c, const Msg_CS_Chat& m) {
  const Where w = Find(c);
  if (w.room == nullptr || !w.room->seats[static_cast<std::size_t>(w.seat)].announced || m.m_Text.empty()) {
    g_Log("ox: connection %llu: chat outside a room or empty; ignored", cid(c));
    return Handle_Result::Ok;
  }
  Msg_SC_Chat out;
  out.m_Seat = w.seat;
  out.m_Text = m.m_Text.view();
  // No seat is excepted, so the speaker gets his own line back with the rest.
  Broadcast(*w.room, out);
  return Handle_Result::Ok;
}

// ---- invitations ----

Handle_Result Ox_Game::Invite_List(Game_Connection& c, const Msg_CS_Invite_List& m) {
  // Which 0 lists friends, 1 random online players; either way just those online and not seated in
  // an OX room are offered.
  Msg_SC_Invite_List out;
  const Where w = Find(c);
  if (w.room == nullptr || (m.m_Which != 0 && m.m_Which != 1)) {
    out.m_Result = 1;
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  std::vector<int> candidates;
  if (m.m_Which == 0) {
    if (m_Db.Friends_Of(c.player_index, candidates) != Db_Result::Ok) return Handle_Result::Db_Error;
  } else {
    // Asks for up to 80 players to fill 20 rows, since the filter below drops the asker and anyone
    // in a room.
    candidates = m_Hub.Online_Players(kRandomInvites * 4);
    std::shuffle(candidates.begin(), candidates.end(), m_Rng);
  }
  const std::size_t limit = m.m_Which == 0 ? static_cast<std::size_t>(WIRE_INVITE_MAX) : kRandomInvites;
  for (int index : candidates) {
    if (out.m_Rows.size() >= limit) break;
    Game_Connection* other = m_Hub.Online(index);
    if (index == c.player_index || other == nullptr || Find(*other).room != nullptr) continue;
    Player_Row p;
    const Db_Result found = m_Db.Load_Player(index, p);
    if (found == Db_Result::Error) return Handle_Result::Db_Error;
    // A player without a row is passed over, while a real database error above ends the request.
    if (found != Db_Result::Ok) continue;
    Wire_Invite_Row row;
    row.m_Player_Index = index;
    row.m_Name = p.nick;
    row.m_Kept_Byte = 1;
    row.m_Gender = static_cast<uint8_t>(p.gender);
    row.m_Level = static_cast<uint8_t>(p.level);
    row.m_Kept_Word = static_cast<uint16_t>(p.grade);
    out.m_Rows.push_back(row);
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// The inviter gets a result in each case except a database failure: 1 when he has no room or the
// other is absent or seated, 2 when his own hearts are short, 3 when the other's are.
Handle_Result Ox_Game::Room_Request(Game_Connection& c, const Msg_CS_Room_Request& m) {
  Msg_SC_Room_Ask out;
  const Where w = Find(c);
  const int target = m.m_Other_Index;
  Game_Connection* other = target == c.player_index ? nullptr : m_Hub.Online(target);
  if (w.room == nullptr || other == nullptr || Find(*other).room != nullptr) {
    out.m_Result = 1;  // busy (or not there)
    g_Send_Server_Message(m_Hub, c, out);
    return Handle_Result::Ok;
  }
  Player_Row me, them;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok || m_Db.Load_Player(target, them) != Db_Result::Ok)
    return Handle_Result::Db_Error;
  const double wall = Game_Logic::Now();
  // Refilled on local copies to judge today's hearts; neither row is saved here.
  m_Logic.Refill(me, wall);
  m_Logic.Refill(them, wall);
  if (me.hearts < m_Config.ox_entry_hearts) {
    out.m_Result = 2;
  } else if (them.hearts < m_Config.ox_entry_hearts) {
    out.m_Result = 3;
  } else {
    // One invitation is kept per invited player, so a newer one replaces the older, whoever sent
    // it.
    m_Invitations[target] = Invitation{c.player_index, w.room->number, m_Clock()};
    Msg_SC_Room_Request ask;
    ask.m_Player_Index = c.player_index;
    ask.m_Nick = me.nick;
    g_Send_Server_Message(m_Hub, *other, ask);
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Accepting does not seat the player or check his hearts. It returns the room's kind and number,
// and Room_Enter does the rest.
Handle_Result Ox_Game::Room_Confirm(Game_Connection& c, const Msg_CS_Room_Confirm& m) {
  Msg_SC_Room_Confirm out;
  auto it = m_Invitations.find(c.player_index);
  Ox_Room* r = nullptr;
  // The answer must name the inviter on record, so a reply to an invitation since replaced is
  // refused.
  if (it != m_Invitations.end() && it->second.inviter == m.m_Other_Index &&
      m_Clock() - it->second.at <= kInvitationSeconds) {
    r = Room(it->second.room);
  }
  // Erased whatever the outcome: an invitation can be answered once, even if the answer came late
  // or named someone else.
  if (it != m_Invitations.end()) m_Invitations.erase(it);
  // A full room is still offered while a bot sits in it, because Room_Enter can take that seat.
  if (r == nullptr || (r->Players() >= static_cast<int>(r->seats.size()) && r->Bots() == 0)) {
    g_Log("ox: connection %llu: invitation of player %d is gone", cid(c), m.m_Other_Index);
    out.m_Result = 1;
  } else {
    out.m_Kind = r->kind;
    out.m_Room = r->number;
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// ---- the clock ----

void Ox_Game::Tick() {
  const double now = m_Clock();
  // Rooms to close are collected and closed after the loop, as erasing one inside it would
  // invalidate the iterator in use.
  std::vector<int> empty;
  for (auto& [number, rp] : m_Rooms) {
    Ox_Room& r = *rp;
    // Free_Seat closes a room when its last player goes, so a room found empty here has been
    // waiting since it was created.
    if (r.Players() == 0) {
      if (now - r.created >= kEmptyRoomSeconds) empty.push_back(number);
      continue;
    }
    // Before the phase check, so a bot's move that falls due in the same tick as the reveal still
    // counts.
    if (r.phase == Ox_Phase::Question) Run_Bots(r, now);
    // One step per room and tick: a question is revealed, and once the answer time is over the
    // next is asked or the game ends. With 10 questions per game, the tenth answer phase leads to
    // End_Game.
    if (r.phase != Ox_Phase::Waiting && now >= r.phase_end) {
      if (r.phase == Ox_Phase::Question) {
        Reveal(r);
      } else if (r.asked >= m_Config.ox_questions_per_game) {
        End_Game(r);
      } else {
        Ask(r);
      }
    }
  }
  for (int number : empty) Close_Room(number);
  for (auto it = m_Invitations.begin(); it != m_Invitations.end();) {
    // Strictly later than the limit, matching Room_Confirm, which still accepts at exactly 30
    // seconds.
    it = now - it->second.at > kInvitationSeconds ? m_Invitations.erase(it) : std::next(it);
  }
}
