// Accounts over real sockets: create, check, login (every field of the
// reply), double login, the two searches, and what the log never shows.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Raw_Client.h"
#include "Server_Fixture.h"
#include "net/messages/Lobby_Codecs.h"
#include "support/Data_Dir.h"
#include "support/Peer_Messages.h"

namespace {

class Account_Test : public Server_Fixture {};

// Sends `request` and returns the result byte of the Reply (255: none or refused).
template <class Reply, class Request>
unsigned char Simple_Result(Client_Peer& c, const Request& request) {
  // 254 means the request could not be sent. Like 255, it lies outside the result codes the tests
  // expect, so a transport failure shows up as a mismatch and not as a server answer.
  if (!c.Send(request)) return 254;
  auto r = c.Expect(Reply::kType);
  Reply reply;
  if (!r || !reply.Decode(*r)) return 255;
  return reply.m_Result;
}

// Builds a request that names an account and leaves the other fields at their defaults. M can be
// any message with an m_ID.
template <class M>
M Identity(const std::string& id) {
  M m;
  m.m_ID = id;
  return m;
}

// Serves creation, password check and double login alike, since those messages share m_ID and
// m_PW. Callers fill in the remaining fields afterwards.
template <class M>
M Credentials(const std::string& id, const std::string& pw) {
  M m;
  m.m_ID = id;
  m.m_PW = pw;
  return m;
}

// The same over a raw client, which may come from another address.
template <class Reply, class Request>
unsigned char Raw_Result(Raw_Client& c, const Request& request) {
  if (!c.Send(request)) return 254;
  auto r = c.Receive();
  Reply reply;
  // Receive takes no type, so the type is checked here; a packet of another type gives 255 just as
  // a missing or undecodable one does.
  if (!r || r->Get_Type() != Reply::kType || !reply.Decode(*r)) return 255;
  return reply.m_Result;
}

// Binary mode keeps database bytes intact for the searches for secrets. A file that does not exist
// reads as an empty string, which matters for the -wal and -shm files, as they may be absent.
std::string File_Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary password of the last mail in the outbox file ("" when none).
std::string Last_Temporary_Password(const std::string& outbox) {
  const std::string text = File_Text(outbox);
  const std::string marker = "kamu: ";
  // The search runs from the end because mails are looked up last first. Text shorter than ten
  // characters after the marker is returned as it is, so the caller checks the length.
  const std::size_t at = text.rfind(marker);
  return at == std::string::npos ? std::string() : text.substr(at + marker.size(), 10);
}

// Returns the first column of the first row as text. A failed open, a failed prepare, no row and a
// NULL value all give an empty string, so callers cannot tell these apart.
std::string Db_Text(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  // Read-only mode also means that a missing database is not created by looking at it. This is a
  // second connection beside the server's own, so it sees only committed data.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0) != nullptr)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text pointer belongs to the statement, so it had to be copied into `out` first.
    // Finalizing comes before the close, which would otherwise be refused as busy; after a failed
    // prepare `st` is null and this does nothing.
    sqlite3_finalize(st);
  }
  // SQLite can hand back a handle even when the open fails, so the close is outside the branch.
  sqlite3_close(db);
  return out;
}

TEST_F(Account_Test, CreateCheckLoginGivesEveryFieldOfTheReply) {
  Server_Config r = g_Fast_Rules();
  // The second notice holds a backslash followed by the letter n, not a line break. The reply must
  // carry those two characters unchanged.
  r.notices = {"Selamat datang", "Event\\nbaru"};
  r.settings_word = 7;
  r.max_hearts = 6;
  // Fewer hearts than the maximum of 6, so the reply is expected to carry a running refill timer,
  // checked below against the 300 seconds set here.
  r.start_hearts = 4;
  r.start_money = 1234;
  r.start_jewels = 56;
  r.attendance_jewels = 3;
  r.ox_question_seconds = 12;
  r.ox_answer_seconds = 4;
  r.ox_room_capacity = 9;
  r.heart_refill_seconds = 300;
  Start(r);

  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  const auto dup = Identity<Msg_CS_Account_Dup>("budi@example.com");
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Dup>(c, dup), 0) << "a free e-mail";

  Msg_CS_Account_Create create = Credentials<Msg_CS_Account_Create>("budi@example.com", "rahasia1");
  create.m_Nick = "Budi";
  create.m_Gender = 1;
  create.m_Year = 30;
  create.m_Area1 = 10;
  create.m_Area2 = 4;
  ASSERT_TRUE(c.Send(create));
  auto created = c.Expect(PT_SC_ACCOUNT_CREATE);
  ASSERT_TRUE(created);
  Msg_SC_Account_Create reply;
  ASSERT_TRUE(reply.Decode(*created));
  ASSERT_EQ(reply.m_Result, 0);
  const int index = reply.m_Player_Index;
  EXPECT_GT(index, 0);
  // Encoding the decoded fields again gives the length that they alone need. A longer packet from
  // the server would mean bytes that Decode left unread.
  PN_Packet same;
  reply.Encode(same);
  EXPECT_EQ(created->Get_Length(), same.Get_Length()) << "nothing after the player index";

  EXPECT_EQ(Simple_Result<Msg_SC_Account_Dup>(c, dup), 1) << "now taken";
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Chk>(c, Credentials<Msg_CS_Account_Chk>("budi@example.com", "rahasia1")), 0);
  // A wrong password is 1 in this check, while a login answers 2 for the same mistake.
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Chk>(c, Credentials<Msg_CS_Account_Chk>("budi@example.com", "rahasia2")), 1);

  const Decoded_Login d = Login(c, "BUDI@example.com", "rahasia1");  // e-mails ignore case
  ASSERT_EQ(d.result, 0);
  EXPECT_NE(d.key, 0);
  EXPECT_EQ(d.index, index);
  EXPECT_STREQ(d.nick, "Budi");
  EXPECT_EQ(d.gender, 1);
  EXPECT_EQ(d.age, 30);
  EXPECT_EQ(d.area1, 10);
  EXPECT_EQ(d.area2, 4);
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.exp, 0);
  EXPECT_EQ(d.exp_needed, 100);
  EXPECT_EQ(d.jewels, 56 + 3) << "start jewels plus today's attendance";
  EXPECT_EQ(d.money, 1234);
  EXPECT_EQ(d.hearts, 4);
  EXPECT_EQ(d.feel, 0);
  EXPECT_STREQ(d.status, "");
  for (unsigned short g : d.grade) EXPECT_EQ(g, 0);
  EXPECT_EQ(d.review, 0);
  EXPECT_EQ(d.gift_cooldown, 0.0f);
  // A range, because time passes between the login and the reply: the timer may have lost up to
  // ten seconds of its 300 but may not exceed them.
  EXPECT_GT(d.heart_timer, 290.0f);
  EXPECT_LE(d.heart_timer, 300.0f);
  EXPECT_EQ(d.couple_time, 0.0f);
  for (int v : d.values) EXPECT_EQ(v, 0);
  EXPECT_EQ(d.capacity, 9);
  EXPECT_EQ(d.friend_count, 0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(d.buy_level[i], 1) << "part " << i;
    EXPECT_EQ(d.wear[i], 0) << "part " << i;
  }
  EXPECT_EQ(d.question_time, 12);
  EXPECT_EQ(d.answer_time, 4);
  for (int i = 0; i < 6; ++i) {
    // The test leaves the shop rows as g_Fast_Rules gave them, so the reply is compared with the
    // configuration and not with fixed numbers.
    const Shop_Row& want = r.shop[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.shop[i].money_amount, want.money_amount) << "pack " << i;
    EXPECT_EQ(d.shop[i].money_price, want.money_price) << "pack " << i;
    EXPECT_EQ(d.shop[i].heart_amount, want.heart_amount) << "pack " << i;
    EXPECT_EQ(d.shop[i].heart_price, want.heart_price) << "pack " << i;
    EXPECT_EQ(d.shop[i].unused_word, 0);
    EXPECT_EQ(d.shop[i].unused_float, 0.0f);
    EXPECT_EQ(d.shop[i].jewel_amount, want.jewel_amount) << "pack " << i;
    EXPECT_EQ(d.shop[i].jewel_price, want.jewel_price) << "pack " << i;
  }
  ASSERT_EQ(d.notice_count, 2);
  EXPECT_EQ(d.notices[0], "Selamat datang");
  EXPECT_EQ(d.notices[1], "Event\\nbaru");
  // The first event value is the attendance credited by this very login, here 3. A second login on
  // the same day reports 0, as the next test shows.
  EXPECT_EQ(d.events[0], 3);
  EXPECT_EQ(d.events[1], r.review_jewels);
  EXPECT_EQ(d.events[2], r.coupon_switch);
  EXPECT_EQ(d.events[3], r.jewel_bonus_percent);
  EXPECT_EQ(d.settings_word, 7);
  EXPECT_EQ(d.max_hearts, 6);
  EXPECT_EQ(d.counters[0], 0) << "no posts";
  EXPECT_EQ(d.counters[1], 1) << "one player online";
  EXPECT_EQ(d.counters[2], 0) << "no OX rooms yet";
  EXPECT_EQ(d.counters[3], 1) << "multiple choice offered";
  EXPECT_EQ(d.update_value, 0);
  EXPECT_EQ(d.remaining, 0) << "nothing after the update value";
}

TEST_F(Account_Test, AttendanceIsCreditedOncePerDay) {
  Server_Config r = g_Fast_Rules();
  r.attendance_jewels = 5;
  r.start_jewels = 10;
  Start(r);
  Decoded_Login first;
  auto a = Player("Sari", &first);
  EXPECT_EQ(first.jewels, 15);
  EXPECT_EQ(first.events[0], 5);
  // Dropping the client ends its session, but the server notices only later. Until then a new
  // login gets 240, which the loop below waits out.
  a.reset();
  Client_Peer again;
  ASSERT_TRUE(again.Connect(Port()));
  Decoded_Login second;
  // At most 200 attempts with 10 ms between those answered 240, so about two seconds of waiting.
  // The body runs only while the result is nonzero, so a default Decoded_Login must not start at
  // 0.
  for (int i = 0; i < 200 && second.result != 0; ++i) {  // the old session ends asynchronously
    second = Login(again, "Sari@example.com", "secret12");
    if (second.result == 240) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(second.result, 0);
  // Still 10 + 5 = 15; a second credit would make it 20.
  EXPECT_EQ(second.jewels, 15);
  EXPECT_EQ(second.events[0], 0);
}

// One account request and its expected result: 0 created, 1 login id taken, 2 nick taken, 3
// refused by the field rules. In the rows below, type 0 is an e-mail account, 1 Google and 2
// Facebook.
struct Create_Case {
  const char* name;
  const char* id;
  const char* pw;
  const char* nick;
  unsigned char gender, age, area1, area2;
  int type;
  unsigned char want;
};

class Account_Create_Test : public Server_Fixture, public ::testing::WithParamInterface<Create_Case> {};

TEST_P(Account_Create_Test, RefusesWhatTheRulesDoNotAllow) {
  Start();
  Client_Peer first;
  ASSERT_TRUE(first.Connect(Port()));
  // The account that the EmailTaken and NickTaken rows collide with. Those rows spell it in
  // another case, so they also show that case is ignored for both names.
  ASSERT_EQ(Create(first, "taken@example.com", "secret12", "Taken"), 0);

  const Create_Case& t = GetParam();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  Msg_CS_Account_Create m = Credentials<Msg_CS_Account_Create>(t.id, t.pw);
  m.m_Nick = t.nick;
  m.m_Gender = t.gender;
  // m_Year carries the age choice, not a year of birth. The rows show 0 and 35 refused, and 10 and
  // 20 accepted.
  m.m_Year = t.age;
  m.m_Area1 = t.area1;
  m.m_Area2 = t.area2;
  m.m_Login_Type = t.type;
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Create>(c, m), t.want);
  EXPECT_TRUE(c.Connected()) << "a refused account is an answer, not a fault";
}

// After the nick come gender, age, two area values, login type and expected result. A refused
// e-mail row breaks one rule at a time, so its code points to that rule; EmailTaken also changes
// the nick to avoid a second collision. The name becomes part of the test name, so it must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Account_Create_Test,
    ::testing::Values(
        Create_Case{"Fine", "new@example.com", "secret12", "Baru", 0, 10, 0, 0, 0, 0},
        Create_Case{"EmailTaken", "TAKEN@example.com", "secret12", "Other", 0, 10, 0, 0, 0, 1},
        Create_Case{"NickTaken", "new@example.com", "secret12", "taken", 0, 10, 0, 0, 0, 2},
        Create_Case{"NickTooShort", "new@example.com", "secret12", "ab", 0, 10, 0, 0, 0, 3},
        Create_Case{"NickTooLong", "new@example.com", "secret12", "abcdefghijklmnopqrstuv", 0, 10, 0, 0, 0, 3},
        Create_Case{"EmptyId", "", "secret12", "Baru", 0, 10, 0, 0, 0, 3},
        Create_Case{"ShortPassword", "new@example.com", "12345", "Baru", 0, 10, 0, 0, 0, 3},
        Create_Case{"GenderNotChosen", "new@example.com", "secret12", "Baru", 2, 10, 0, 0, 0, 3},
        Create_Case{"AgeNotChosen", "new@example.com", "secret12", "Baru", 0, 0, 0, 0, 0, 3},
        Create_Case{"AgeOffTheTable", "new@example.com", "secret12", "Baru", 0, 35, 0, 0, 0, 3},
        Create_Case{"ProvinceNotChosen", "new@example.com", "secret12", "Baru", 0, 10, 34, 0, 0, 3},
        Create_Case{"UnknownLoginType", "new@example.com", "secret12", "Baru", 0, 10, 0, 0, 3, 3},
        Create_Case{"GoogleWithItsMarker", "g-1234", "TRIVIORA_GOOGLE_LOGIN", "Gugel", 1, 20, 1, 1, 1, 0},
        Create_Case{"GoogleWithoutItsMarker", "g-1234", "secret12", "Gugel", 1, 20, 1, 1, 1, 3},
        Create_Case{"FacebookWithItsMarker", "f-99", "TRIVIORA_FACEBOOK_LOGIN", "Fesbuk", 1, 20, 1, 1, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown account and a wrong password share the result 2, so the login reply alone does not
// tell which part was wrong.
struct Login_Case {
  const char* name;
  const char* id;
  const char* pw;
  unsigned char want;
};

class Login_Result_Test : public Server_Fixture, public ::testing::WithParamInterface<Login_Case> {};

TEST_P(Login_Result_Test, AnswersWithTheResultCode) {
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  // Creation and login use the same connection, so the Right row also shows that creating an
  // account does not stand in the way of logging in.
  ASSERT_EQ(Create(c, "ana@example.com", "secret12", "Ana"), 0);
  EXPECT_EQ(Login(c, GetParam().id, GetParam().pw).result, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Cases, Login_Result_Test,
                         ::testing::Values(Login_Case{"Right", "ana@example.com", "secret12", 0},
                                           Login_Case{"WrongPassword", "ana@example.com", "secret13", 2},
                                           Login_Case{"UnknownAccount", "nobody@example.com", "secret12", 2},
                                           Login_Case{"EmptyPassword", "ana@example.com", "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Account_Test, ServerFullRefusesTheLoginBeyondMaxPlayers) {
  Server_Config r = g_Fast_Rules();
  r.max_players = 1;
  Start(r);
  // `a` has to stay alive to the end of the test, because its session fills the only place.
  // Creating an account still succeeds on a full server; only the login is turned away.
  auto a = Player("Satu");
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "dua@example.com", "secret12", "Dua"), 0);
  EXPECT_EQ(Login(c, "dua@example.com", "secret12").result, 1);
}

TEST_F(Account_Test, DoubleLoginGives240ThenLoginDupMovesTheSession) {
  Start();
  auto old = Player("Rina");
  Client_Peer fresh;
  ASSERT_TRUE(fresh.Connect(Port()));
  // The plain login is refused with 240 and changes nothing. Taking over the session needs the
  // separate Login_Dup message, sent below on the same connection.
  EXPECT_EQ(Login(fresh, "rina@example.com", "secret12").result, 240);
  EXPECT_TRUE(old->Connected()) << "the first session is untouched by the refused login";

  ASSERT_TRUE(fresh.Send(Credentials<Msg_CS_Login_Dup>("rina@example.com", "secret12")));
  // The old client has to receive the notice before its connection closes, so the two checks stand
  // in this order. The new client then gets an ordinary login reply.
  EXPECT_TRUE(old->Got(PT_SC_DOUBLE_LOGIN, std::chrono::milliseconds(5000)));
  EXPECT_TRUE(old->Wait_Closed());
  auto reply = fresh.Expect(PT_SC_LOGIN);
  ASSERT_TRUE(reply);
  const Decoded_Login d = g_Decode_Login(*reply);
  EXPECT_EQ(d.result, 0);
  EXPECT_STREQ(d.nick, "Rina");
  // This reply was decoded by hand and not through Login, so its key is given to the client here,
  // before the next message goes out.
  fresh.Set_Key(d.key);
  ASSERT_TRUE(g_Send_Message(fresh, Msg_CS_Main_Info{}));
  EXPECT_TRUE(fresh.Got(PT_SC_MAIN_INFO, std::chrono::milliseconds(5000))) << "the new session works";
}

TEST_F(Account_Test, LoginDupWithWrongPasswordLeavesTheOldSession) {
  Start();
  auto old = Player("Tono");
  Client_Peer fresh;
  ASSERT_TRUE(fresh.Connect(Port()));
  EXPECT_EQ(Simple_Result<Msg_SC_Login>(fresh, Credentials<Msg_CS_Login_Dup>("tono@example.com", "wrongpw1")), 2);
  // Silence can only be shown by waiting, so this line costs the full 200 ms when the test passes.
  EXPECT_FALSE(old->Got(PT_SC_DOUBLE_LOGIN, std::chrono::milliseconds(200)));
  EXPECT_TRUE(old->Connected());
}

TEST_F(Account_Test, FindEmailSendsOnlyTheMaskedAddress) {
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "budiman@example.com", "secret12", "Budiman"), 0);
  ASSERT_EQ(Create(c, "g-777", "TRIVIORA_GOOGLE_LOGIN", "Googler", nullptr, 1), 0);

  // The first and last characters on both sides of the @ remain: "budiman" keeps b and n around
  // five stars, and "example.com" keeps e and m around nine, the dot included. The Google account
  // is found, without regard to case, but has no address to show.
  struct Case {
    const char* nick;
    unsigned char result;
    const char* shown;
  } cases[] = {{"Budiman", 0, "b*****n@e*********m"}, {"googler", 0, ""}, {"Nobody", 1, ""}};
  for (const Case& t : cases) {
    Msg_CS_Find_Email request;
    request.m_Nick = t.nick;
    ASSERT_TRUE(c.Send(request));
    auto r = c.Expect(PT_SC_FIND_EMAIL);
    ASSERT_TRUE(r) << t.nick;
    Msg_SC_Find_Email reply;
    ASSERT_TRUE(reply.Decode(*r)) << t.nick;
    EXPECT_EQ(reply.m_Result, t.result) << t.nick;
    EXPECT_STREQ(reply.m_Email.c_str(), t.shown) << t.nick;
  }
}

TEST_F(Account_Test, FindPassMailsATemporaryPasswordThatNeverReachesTheLog) {
  // Created before the server starts, so that output from the start onwards is captured too.
  Log_Capture log;
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "lupa@example.com", "original1", "Lupa"), 0);
  ASSERT_EQ(Create(c, "g-55", "TRIVIORA_GOOGLE_LOGIN", "Sosial", nullptr, 1), 0);

  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("tidakada@example.com")), 1);
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("g-55")), 1)
      << "a social login has no password to mail";
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("lupa@example.com")), 0);

  // The mail, temporary password and all, is only in the owner's outbox file.
  const std::string data = dir.path() + "/server";
  const std::string outbox = data + "/outbox";
  struct stat st {};
  ASSERT_EQ(::stat(outbox.c_str(), &st), 0) << "no outbox file";
  // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(File_Text(outbox).find("To: lupa@example.com"), std::string::npos);
  const std::string temp = Last_Temporary_Password(outbox);
  ASSERT_EQ(temp.size(), 10u);
  const std::string db = data + "/triviora.db";
  // With write-ahead logging, a recent change can sit in the -wal file before it reaches the main
  // one, so a search of the main file alone could miss it.
  for (const char* file : {"/triviora.db", "/triviora.db-wal", "/triviora.db-shm"})
    EXPECT_EQ(File_Text(data + file).find(temp), std::string::npos) << "the temporary password is in " << file;

  // This login must come before the temporary password is used. Its first use, even in a mere
  // account check, makes it the real password, after which "original1" gives 1.
  EXPECT_EQ(Login(c, "lupa@example.com", "original1").result, 0) << "the old password still works";
  Client_Peer other;
  ASSERT_TRUE(other.Connect(Port()));
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Chk>(other, Credentials<Msg_CS_Account_Chk>("lupa@example.com", temp)), 0)
      << "the mailed password works";
  EXPECT_EQ(Simple_Result<Msg_SC_Account_Chk>(other, Credentials<Msg_CS_Account_Chk>("lupa@example.com", "original1")),
            1)
      << "once used, it replaced the old one";

  EXPECT_FALSE(log.Mentions(temp));
  EXPECT_FALSE(log.Mentions("original1"));
  // Indonesian for "temporary password": the log must not contain the wording of the mail any more
  // than the password itself.
  EXPECT_FALSE(log.Mentions("Kata sandi sementara"));
  // rfind with position 0 only tests the start of the string. An empty result from Db_Text fails
  // this check as well.
  EXPECT_NE(Db_Text(db, "SELECT pw_hash FROM accounts WHERE login_id = 'lupa@example.com'").rfind("$argon2", 0),
            std::string::npos)
      << "stored as a libsodium hash";
}

TEST_F(Account_Test, SearchesAreLimitedPerAddressAndPerAccount) {
  Log_Capture log;
  Server_Config r = g_Fast_Rules();
  // Satu's third search exceeds the account limit of 2 while the address is still within its 4.
  // The nick search for Dua is the fourth request from this address, and the one for Satu the
  // fifth.
  r.searches_per_address_per_hour = 4;
  r.searches_per_account_per_hour = 2;
  Start(r);
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "satu@example.com", "secret12", "Satu"), 0);
  ASSERT_EQ(Create(c, "dua@example.com", "secret12", "Dua"), 0);

  // Each search counts against the address it comes from and the account it names (without case).
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("satu@example.com")), 0);
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("SATU@example.com")), 0);
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Pass>(c, Identity<Msg_CS_Find_Pass>("satu@example.com")), 1)
      << "the account's searches of the hour are used";
  Msg_CS_Find_Email by_nick;
  by_nick.m_Nick = "Dua";
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Email>(c, by_nick), 0);
  by_nick.m_Nick = "Satu";
  EXPECT_EQ(Simple_Result<Msg_SC_Find_Email>(c, by_nick), 1) << "the address's searches of the hour are used";

  Raw_Client other(Raw_Client::Unconnected{});
  ASSERT_TRUE(other.Connect_From("127.0.0.2", Port()));
  ASSERT_TRUE(other.Take_Seed());
  EXPECT_EQ(Raw_Result<Msg_SC_Find_Pass>(other, Identity<Msg_CS_Find_Pass>("dua@example.com")), 0)
      << "another address has its own searches";
  EXPECT_EQ(Raw_Result<Msg_SC_Find_Pass>(other, Identity<Msg_CS_Find_Pass>("satu@example.com")), 1)
      << "an account's limit holds from every address";

  const std::string outbox = File_Text(dir.path() + "/server/outbox");
  int mails = 0;
  for (std::size_t at = outbox.find("To: "); at != std::string::npos; at = outbox.find("To: ", at + 1)) ++mails;
  // Two mails went to Satu from the first address and one to Dua from the second. The nick
  // searches answer on the connection and send no mail.
  EXPECT_EQ(mails, 3) << "a refused search mails nothing";
  EXPECT_TRUE(log.Mentions("search refused"));
  EXPECT_FALSE(log.Mentions("satu@example.com"));
}

TEST_F(Account_Test, MailsOfAnOlderDatabaseAreErasedAtStart) {
  const std::string data = dir.path() + "/server";
  // The server has not run yet, so the test makes its data directory and puts the old database
  // where the server will open it.
  std::filesystem::create_directories(data);
  const std::string db = data + "/triviora.db";
  const std::string secret = "RAHASIA-LAMA-4711";
  {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient TEXT, subject TEXT, body TEXT,"
        " created REAL); INSERT INTO outbox (recipient, subject, body, created) VALUES ('lama@example.com', 's', '" +
        secret + "', 0);";
    // EXPECT and not ASSERT, so that a failure still reaches the close below.
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
  }
  // Proves that the secret is on disk as plain bytes; without this the search after the restart
  // could pass without showing anything.
  ASSERT_NE(File_Text(db).find(secret), std::string::npos);
  Start();
  // The files are read after the stop, when the server no longer writes to them.
  server.stop();
  EXPECT_EQ(Db_Text(db, "SELECT name FROM sqlite_master WHERE name = 'outbox'"), "");
  // Dropping a table in SQLite can leave its old content in unused pages, so a missing table is
  // not enough and the raw bytes are searched too.
  for (const char* file : {"/triviora.db", "/triviora.db-wal", "/triviora.db-shm"})
    EXPECT_EQ(File_Text(data + file).find(secret), std::string::npos) << "the old mail is still in " << file;
}

TEST_F(Account_Test, PushTokenBeforeLoginIsStoredForThePlayerAndNotLogged) {
  Log_Capture log;
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "tok@example.com", "secret12", "Token"), 0);
  Msg_CS_Push_Token token;
  token.m_Token = "push-token-0123456789";
  // The token arrives while the connection has no player yet, so the server has to keep it until
  // the login below tells whose it is.
  ASSERT_TRUE(c.Send(token));
  ASSERT_EQ(Login(c, "tok@example.com", "secret12").result, 0);
  ASSERT_TRUE(g_Send_Message(c, Msg_CS_Main_Info{}));
  ASSERT_TRUE(c.Got(PT_SC_MAIN_INFO, std::chrono::milliseconds(5000)));
  // The query has no WHERE clause and Db_Text reads one row, which is enough because a single
  // player sent a token.
  EXPECT_EQ(Db_Text(dir.path() + "/server/triviora.db", "SELECT token FROM push_tokens"), "push-token-0123456789");
  EXPECT_FALSE(log.Mentions("push-token-0123456789"));
}

}  // namespace
