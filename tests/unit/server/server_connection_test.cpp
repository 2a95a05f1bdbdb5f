// The game port as a byte stream: key seed and scrambling in both
// directions, malformed input closing only its own connection, the idle
// rule, a client that does not read, and triviora-server as a process.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "Raw_Client.h"
#include "Server_Fixture.h"
#include "net/NT_Scramble.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "support/Codec_Frames.h"
#include "support/Peer_Messages.h"

namespace {

// The usual probe for raw connections, since the server answers this request before any login.
Msg_CS_Account_Dup Dup_Request(const std::string& id) {
  Msg_CS_Account_Dup m;
  m.m_ID = id;
  return m;
}

using namespace std::chrono_literals;
using u8 = unsigned char;

class Connection_Test : public Server_Fixture {};

TEST_F(Connection_Test, KeySeedThenScrambledFramesBothWays) {
  Start();
  // Both connections are open and have taken their seeds before either sends, so their keys exist
  // side by side.
  Raw_Client a(Port()), b(Port());
  ASSERT_TRUE(a.Ok());
  ASSERT_TRUE(a.Take_Seed());
  ASSERT_TRUE(b.Take_Seed());
  // Several round trips: each direction's key rolls with every frame.
  for (int i = 0; i < 5; ++i) {
    // The ids run from free0 to free4 at example.com and belong to no account, so the expected
    // answer is 0 in every round. If one side's key fell out of step, the next frame could not be
    // read.
    const PN_Packet dup = g_Frame_Of(Dup_Request("free" + std::to_string(i) + "@example.com"));
    ASSERT_TRUE(a.Send(dup));
    auto reply = a.Receive();
    ASSERT_TRUE(reply) << "round " << i;
    EXPECT_EQ(reply->Get_Type(), PT_SC_ACCOUNT_DUP) << "round " << i;
    EXPECT_EQ(reply->Get_Length(), 1);
    Msg_SC_Account_Dup answer;
    // Set to a value that is not expected, so the 0 checked below must have come from Decode.
    answer.m_Result = 9;
    ASSERT_TRUE(answer.Decode(*reply));
    EXPECT_EQ(answer.m_Result, 0);
  }
  // The other connection has its own seed and keys.
  const PN_Packet dup = g_Frame_Of(Dup_Request("x@example.com"));
  // This is the first frame on b after five round trips on a. Keys shared between connections
  // would have moved on by now, and this frame would be unreadable.
  ASSERT_TRUE(b.Send(dup));
  auto reply = b.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Get_Type(), PT_SC_ACCOUNT_DUP);
}

TEST_F(Connection_Test, SeedsDifferPerConnection) {
  Start();
  Raw_Client a(Port()), b(Port());
  std::string fa, fb;
  ASSERT_TRUE(a.Read_Exact(fa, 41));
  ASSERT_TRUE(b.Read_Exact(fb, 41));
  // Leaves out the first 9 of the 41 bytes and compares the remaining 32.
  EXPECT_NE(fa.substr(9), fb.substr(9));
}

TEST_F(Connection_Test, NothingFollowsTheSeedUntilTheClientSpeaks) {
  Server_Config r = g_Fast_Rules();
  // The 400 ms of waiting below cover eight of these periods, so silence there means checks are
  // held back, not merely late. The 5 seconds for idle closing keep the connection open meanwhile.
  r.alive_check_seconds = 0.05;
  r.idle_close_seconds = 5;
  Start(r);
  Raw_Client a(Port());
  ASSERT_TRUE(a.Take_Seed());
  EXPECT_FALSE(a.Receive(400ms)) << "no alive check before the first frame";
  ASSERT_TRUE(a.Send(g_Frame_Of(Msg_CS_Alive{})));
  auto check = a.Receive(2000ms);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->Get_Type(), PT_SC_ALIVE_CHECK);
}

// Cases that are not raw go through the normal scrambling, so the server can unscramble them and
// has to refuse them for their type or payload.
struct Bad_Case {
  const char* name;
  std::string bytes;  // a whole frame before scrambling, or raw bytes
  bool raw;
};

// Builds the 4-byte header by hand: payload length, then type, each with the low byte first. The
// length leaves out the header, so type 200 with one zero byte becomes 01 00 c8 00 00.
std::string Frame(unsigned short type, const std::string& payload) {
  std::string f(4, '\0');
  f[0] = static_cast<char>(payload.size() & 0xff);
  f[1] = static_cast<char>(payload.size() >> 8);
  f[2] = static_cast<char>(type & 0xff);
  f[3] = static_cast<char>(type >> 8);
  return f + payload;
}

class Malformed_Test : public Server_Fixture, public ::testing::WithParamInterface<Bad_Case> {};

TEST_P(Malformed_Test, ClosesOnlyThatConnection) {
  Start();
  // Logged in before the bad bytes are sent and used after the close, so it proves that an
  // existing session survives.
  auto bystander = Player("Saksi");
  Raw_Client bad(Port());
  ASSERT_TRUE(bad.Take_Seed());
  const Bad_Case& t = GetParam();
  if (t.raw) {
    ASSERT_TRUE(bad.Send_Bytes(t.bytes.data(), t.bytes.size()));
  } else {
    PN_Packet p;
    // The bytes already include the header, so they replace the whole packet buffer instead of
    // being appended as payload.
    p.CopyToBuffer(t.bytes.data(), static_cast<int>(t.bytes.size()));
    ASSERT_TRUE(bad.Send(p));
  }
  EXPECT_TRUE(bad.Closed_By_Server());
  ASSERT_TRUE(g_Send_Message(*bystander, Msg_CS_Main_Info{}));
  EXPECT_TRUE(bystander->Got(PT_SC_MAIN_INFO, 5000ms)) << "the other connection is still served";
}

// Lengths are given explicitly because the payloads contain NUL bytes, and because a literal's own
// closing NUL would end the login text that is meant to have no end. That literal is also split
// after \x03, or the letters abc would be read as more hex digits. The nickname and email cases
// put the terminator after 64 and 128 characters, one place too late for their fields; 127
// characters of email are accepted in a test below.
INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed_Test,
    ::testing::Values(
        // 9000 > 8188: the length field alone is enough to refuse it.
        Bad_Case{"LengthOver8188", std::string("\x28\x23\x0f\x00", 4) + std::string(64, 'x'), true},
        Bad_Case{"UnusedType", Frame(200, std::string("\0", 1)), false},
        Bad_Case{"TypeOne", Frame(1, std::string("\0", 1)), false},
        Bad_Case{"ServerOnlyType", Frame(PT_SC_LOGIN, std::string("\0", 1)), false},
        Bad_Case{"LoginTextWithoutTerminator",
                 Frame(PT_CS_LOGIN, std::string("\x02\x03"
                                                "abc",
                                                5)),
                 false},
        Bad_Case{"CreateCutShort", Frame(PT_CS_ACCOUNT_CREATE, std::string("a@b.c\0pw12345\0Nick\0\x01\x14", 22)),
                 false},
        Bad_Case{"NicknamePastItsField", Frame(PT_CS_FIND_EMAIL, std::string(64, 'n') + std::string("\0", 1)), false},
        Bad_Case{"EmailPastItsField", Frame(PT_CS_ACCOUNT_DUP, std::string(128, 'e') + std::string("\0", 1)), false},
        Bad_Case{"KeepAliveWithoutKey", Frame(PT_CS_ALIVE, ""), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every client message type with random payloads (fixed seed): each one is
// answered, ignored or ends its connection, and the server keeps serving.
TEST_F(Connection_Test, RandomPayloadsOfEveryTypeNeverBreakTheServer) {
  Start();
  auto bystander = Player("Saksi");
  auto victim = Player("Acak");
  // With a fixed seed mt19937 gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(20261223);
  std::vector<unsigned short> types;
  for (const Packet_Type_Info& t : g_Packet_Types())
    if (t.m_Direction == PACKET_DIR_CS) types.push_back(t.m_Type);
  // Types 0 and 131 are sent in addition to the client types taken from the table.
  types.push_back(0);
  types.push_back(131);
  int closed = 0;
  for (int round = 0; round < 3; ++round) {
    for (unsigned short type : types) {
      // An earlier packet may have ended the session, so a new one is opened before going on.
      // Until the server has finished with the old session the login answers 240, hence the
      // repeated tries.
      if (!victim->Connected()) {
        ++closed;
        victim = std::make_unique<Client_Peer>();
        ASSERT_TRUE(victim->Connect(Port()));
        Decoded_Login d;
        for (int i = 0; i < 200 && d.result != 0; ++i) {
          d = Login(*victim, "Acak@example.com", "secret12");
          if (d.result == 240) std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(d.result, 0);
      }
      // Request already puts in the session's key byte, so the random bytes follow a correct key
      // and reach the code that reads the payload.
      PN_Packet p = victim->Request(type);
      const int n = static_cast<int>(rng() % 300);
      for (int i = 0; i < n; ++i) {
        // Mostly printable with some NULs, so texts end inside the payload now and then.
        const unsigned v = rng() % 64;
        // One value in 64 gives a NUL, the others a letter from a to z: 27 becomes 'b'. The
        // longest payload, 299 bytes, holds between four and five NULs on average.
        p << static_cast<u8>(v == 0 ? 0 : 'a' + v % 26);
      }
      if (!victim->Send(p)) {
        ASSERT_TRUE(victim->Wait_Closed()) << "a failed send means the server closed it";
      }
    }
  }
  // The last refusal may still be on its way to the client (sends into a
  // closed connection succeed until the close is seen).
  if (!victim->Connected() || victim->Wait_Closed(2000ms)) ++closed;
  ASSERT_TRUE(g_Send_Message(*bystander, Msg_CS_Main_Info{}));
  EXPECT_TRUE(bystander->Got(PT_SC_MAIN_INFO, 5000ms));
  // Without a single refusal the random data would have tested little, so the test insists on at
  // least one.
  EXPECT_GT(closed, 0) << "some of it was refused";
}

TEST_F(Connection_Test, ConnectionsBeyondTheLimitAreRefusedAndTheRestServed) {
  Server_Config r = g_Fast_Rules();
  r.max_connections = 2;
  Start(r);
  Raw_Client a(Port()), b(Port());
  // Taking both seeds first makes sure that a and b hold the two places before the third
  // connection arrives.
  ASSERT_TRUE(a.Take_Seed());
  ASSERT_TRUE(b.Take_Seed());
  Raw_Client extra(Port());
  EXPECT_TRUE(extra.Closed_By_Server()) << "no seed, just closed";
  const PN_Packet dup = g_Frame_Of(Dup_Request("x@example.com"));
  ASSERT_TRUE(a.Send(dup));
  auto reply = a.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Get_Type(), PT_SC_ACCOUNT_DUP);
}

TEST_F(Connection_Test, WrongKeyByteAfterLoginCloses) {
  Start();
  auto a = Player("Kunci");
  Msg_CS_Main_Info wrong;
  // The cast wraps 255 to 0, so the result differs from the real key whatever that is. The message
  // is encoded by hand here, as g_Send_Message is what supplies the right key elsewhere.
  wrong.m_Key = static_cast<u8>(a->Key() + 1);
  PN_Packet p;
  ASSERT_TRUE(wrong.Encode(p));
  ASSERT_TRUE(a->Send(p));
  EXPECT_TRUE(a->Wait_Closed());
}

TEST_F(Connection_Test, TheLongestTextsThatFitAreAccepted) {
  Start();
  Raw_Client c(Port());
  ASSERT_TRUE(c.Take_Seed());
  // With its terminator this makes 128 bytes, the largest email that fits; one character more is
  // refused in the malformed cases.
  const PN_Packet dup = g_Frame_Of(Dup_Request(std::string(127, 'e')));
  ASSERT_TRUE(c.Send(dup));
  auto reply = c.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Get_Type(), PT_SC_ACCOUNT_DUP);
}

TEST_F(Connection_Test, QuietClientGetsAliveCheckAndSilentOneIsClosed) {
  Server_Config r = g_Fast_Rules();
  // The loop below runs for 1.2 seconds, twice the idle limit, so the answering client stays
  // connected only if its replies count. About eight checks fit into that time; asking for two
  // leaves room for a slow machine.
  r.alive_check_seconds = 0.15;
  r.idle_close_seconds = 0.6;
  Start(r);
  auto answering = Player("Jawab");
  auto silent = Player("Diam");
  // The answering client replies to every check; the silent one never does.
  const auto until = std::chrono::steady_clock::now() + 1200ms;
  int checks = 0;
  while (std::chrono::steady_clock::now() < until) {
    // The short wait keeps replies well inside the 0.6 second limit.
    if (answering->Got(PT_SC_ALIVE_CHECK, 20ms)) {
      ++checks;
      PN_Packet alive = answering->Request(PT_CS_ALIVE);
      ASSERT_TRUE(answering->Send(alive));
    }
  }
  EXPECT_GE(checks, 2) << "a check per quiet period";
  EXPECT_TRUE(answering->Connected());
  // The check was sent while the loop ran and only has to be picked up, so a short wait is enough.
  EXPECT_TRUE(silent->Got(PT_SC_ALIVE_CHECK, 100ms));
  EXPECT_TRUE(silent->Wait_Closed(2000ms));
  EXPECT_FALSE(answering->Socket().Is_DisConnected());
}

TEST_F(Connection_Test, ClientThatDoesNotReadIsClosedWithoutBlockingOthers) {
  Server_Config r = g_Fast_Rules();
  // A small limit, so a few unread replies are enough to pass it.
  r.output_limit_bytes = 16384;
  Start(r);
  auto reader = Player("Baca");
  {
    // Posts with long texts make every post list reply close to a frame.
    auto filler = Player("Isi");
    Client_Peer setup;
    ASSERT_TRUE(setup.Connect(Port()));
    ASSERT_EQ(Create(setup, "lambat@example.com", "secret12", "Lambat"), 0);
  }
  const int slow_index = Index_Of("Isi") + 1;  // "Lambat" was created right after "Isi"
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/server/triviora.db").c_str(), &db), SQLITE_OK);
  // The server has the same database open. With this timeout a lock it holds is waited for, up to
  // 5 seconds, instead of failing the insert at once.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* st = nullptr;
  // Written straight into the server's table, so a change to the columns of posts has to be
  // repeated here.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO posts (recipient, kind, attachment, amount, sender, sender_nick, text, "
                               "title, created) VALUES (?, 5, 0, 0, 0, 'Triviora', ?, 'NULL', 1e12)",
                               -1, &st, nullptr),
            SQLITE_OK);
  const std::string text(250, 't');
  // 30 texts of 250 bytes make 7500 bytes, close to the frame limit of 8188. Three such replies
  // already exceed the output limit of 16384.
  for (int i = 0; i < 30; ++i) {
    sqlite3_bind_int(st, 1, slow_index);
    sqlite3_bind_text(st, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(st);
  }
  // Finalized before the close, because sqlite3_close refuses to close a connection that still has
  // open statements.
  sqlite3_finalize(st);
  sqlite3_close(db);

  Raw_Client slow(Port(), 4096);
  ASSERT_TRUE(slow.Take_Seed());
  Msg_CS_Login login;
  login.m_ID = "lambat@example.com";
  login.m_PW = "secret12";
  ASSERT_TRUE(slow.Send(g_Frame_Of(login)));
  // This one reply has to be read, since each later request must carry the key it brings.
  auto reply = slow.Receive();
  ASSERT_TRUE(reply);
  const Decoded_Login d = g_Decode_Login(*reply);
  ASSERT_EQ(d.result, 0);
  // Ask for far more than any socket buffer holds, and read nothing.
  bool refused = false;
  // Up to 4000 lists of about 7500 bytes would be 30 MB. The loop ends early once a send fails,
  // which is how the close shows on this side; every 200 requests the other client makes a full
  // round trip to show it is still served.
  for (int i = 0; i < 4000 && !refused; ++i) {
    Msg_CS_Post_List ask;
    ask.m_Key = d.key;
    PN_Packet list;
    ask.Encode(list);
    refused = !slow.Send(list);
    if (i % 200 == 0) {
      ASSERT_TRUE(g_Send_Message(*reader, Msg_CS_Main_Info{}));
      ASSERT_TRUE(reader->Got(PT_SC_MAIN_INFO, 5000ms)) << "served while the slow client floods, at " << i;
    }
  }
  EXPECT_TRUE(slow.Closed_By_Server(10000ms));
  ASSERT_TRUE(g_Send_Message(*reader, Msg_CS_Main_Info{}));
  EXPECT_TRUE(reader->Got(PT_SC_MAIN_INFO, 5000ms));
}

TEST_F(Connection_Test, PasswordHashingDoesNotHoldUpOtherClients) {
  Server_Config r = g_Fast_Rules();
  r.password_ops_limit = 8;  // about half a second per hash: far longer than a lobby round trip
  // 64 shifted by 20 bits is 64 MiB.
  r.password_mem_limit = 64ull << 20;
  Start(r);
  auto lobby = Player("Lobi");
  Client_Peer joining;
  ASSERT_TRUE(joining.Connect(Port()));
  Msg_CS_Account_Create create;
  create.m_ID = "baru@example.com";
  create.m_PW = "secret12";
  create.m_Nick = "Pendatang";
  create.m_Year = 20;
  create.m_Area1 = 1;
  create.m_Area2 = 1;
  ASSERT_TRUE(joining.Send(create));
  ASSERT_TRUE(g_Send_Message(*lobby, Msg_CS_Main_Info{}));
  EXPECT_TRUE(lobby->Got(PT_SC_MAIN_INFO, 5000ms));
  // The order carries the proof: the create request went out first, the lobby has its answer, and
  // a wait of 0 ms finds no create reply yet. This holds as long as a hash takes longer than a
  // lobby round trip, so the hashing limits above must stay high.
  EXPECT_FALSE(joining.Got(PT_SC_ACCOUNT_CREATE, 0ms)) << "the lobby was answered while the hash ran";
  EXPECT_TRUE(joining.Got(PT_SC_ACCOUNT_CREATE, 10000ms));
}

TEST_F(Connection_Test, MessagesBehindASlowStepKeepTheirOrder) {
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "urut@example.com", "secret12", "Urut"), 0);
  // A check (hashed off the loop) and a duplicate query sent back to back:
  // the answers come in the order asked.
  Msg_CS_Account_Chk check;
  check.m_ID = "urut@example.com";
  check.m_PW = "secret12";
  const PN_Packet dup = g_Frame_Of(Dup_Request("urut@example.com"));
  ASSERT_TRUE(c.Send(check));
  ASSERT_TRUE(c.Send(dup));
  // Waiting for the last answer is enough: the check's reply must have come in before it, as the
  // two final entries of the list show.
  ASSERT_TRUE(c.Got(PT_SC_ACCOUNT_DUP, 5000ms));
  const auto types = c.Received_Types();
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types[types.size() - 2], PT_SC_ACCOUNT_CHK);
  EXPECT_EQ(types.back(), PT_SC_ACCOUNT_DUP);
}

TEST_F(Connection_Test, LockedDatabaseEndsThatConnectionAndTheServerGoesOn) {
  Start();
  auto writer = Player("Tulis");
  auto bystander = Player("Saksi");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/server/triviora.db").c_str(), &db), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write; other
  // connections can still read but not write.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

  Msg_CS_Today today;
  today.m_Status = "tidak tersimpan";
  ASSERT_TRUE(g_Send_Message(*writer, today));
  EXPECT_TRUE(writer->Wait_Closed()) << "a write that cannot be made ends the connection";
  ASSERT_TRUE(g_Send_Message(*bystander, Msg_CS_Main_Info{}));
  EXPECT_TRUE(bystander->Got(PT_SC_MAIN_INFO, 5000ms)) << "reads still work while the lock is held";

  // Releases the lock without having changed anything, so the login below meets a normal database
  // again.
  ASSERT_EQ(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  Client_Peer again;
  ASSERT_TRUE(again.Connect(Port()));
  const Decoded_Login d = Login(again, "Tulis@example.com", "secret12");
  EXPECT_EQ(d.result, 0);
  EXPECT_STREQ(d.status, "") << "nothing half-written";
}

#ifdef TRIVIORA_SERVER_EXE
TEST(Server_Process, StartsPrintsItsPortsServesAndStopsOnSigterm) {
  Temp_Dir dir;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child sends its standard output into the pipe and becomes the server. If the program
  // cannot be started it leaves through _exit, so it does not run the rest of the test as a second
  // copy. Port 0 lets the system choose free ports, which is why the printed line is needed.
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const std::string data = dir.path() + "/data";
    ::execl(TRIVIORA_SERVER_EXE, TRIVIORA_SERVER_EXE, "--http-port", "0", "--game-port", "0", "--data", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The line may arrive in pieces, so reading goes on until the newline. The 100 ms poll returns
  // often enough for the deadline to be noticed when nothing is printed.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{out[0], POLLIN, 0};
    if (::poll(&pfd, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    // The parent has closed its own copy of the write end, so a read of 0 means the server ended
    // without finishing the line.
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int http_port = 0, game_port = 0;
  EXPECT_EQ(std::sscanf(line.c_str(), "triviora-server http_port=%d game_port=%d", &http_port, &game_port), 2) << line;
  EXPECT_GT(http_port, 0);
  EXPECT_GT(game_port, 0);
  // Skipped when no port was read, so the test still goes on to stop the process.
  if (game_port > 0) {
    Client_Peer c;
    ASSERT_TRUE(c.Connect(game_port));
    const PN_Packet dup = g_Frame_Of(Dup_Request("proses@example.com"));
    ASSERT_TRUE(c.Send(dup));
    EXPECT_TRUE(c.Got(PT_SC_ACCOUNT_DUP, 5000ms));
  }
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = -1;
  pid_t done = 0;
  // WNOHANG returns 0 while the process is running, so 1000 tries 10 ms apart give it 10 seconds
  // to stop.
  for (int i = 0; i < 1000 && done == 0; ++i) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(10ms);
  }
  // Killed and then waited for, so that neither a running server nor a zombie outlives the failed
  // test.
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "no exit within 10 s of SIGTERM";
  }
  // A process that SIGTERM simply killed would fail here; the server has to handle the signal and
  // exit by itself. The exit code has a meaning only in that case.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
