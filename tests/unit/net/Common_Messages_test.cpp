// The messages every screen shares: key message, friend updates, heart time,
// keep-alive, push token and the record effects of a logout.
#include "net/Common_Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/File_Path.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Game_State.h"
#include "data/Global_Keys.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "net/NT_Socket.h"
#include "net/Packet_Types.h"
#include "support/Temp_Dir.h"
#include "support/TestPeer.h"

namespace {

// A received frame as the queue hands it over: header and payload.
PN_Packet Received(unsigned short type, const std::vector<unsigned char>& payload) {
  // The header is four bytes: payload length, then type, each low byte first. The length leaves
  // out the header itself, so 300 payload bytes are written as 2c 01 in a frame of 304 bytes.
  std::vector<char> frame(4 + payload.size());
  frame[0] = static_cast<char>(payload.size() & 0xff);
  frame[1] = static_cast<char>(payload.size() >> 8);
  frame[2] = static_cast<char>(type & 0xff);
  frame[3] = static_cast<char>(type >> 8);
  // An empty vector may give a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!payload.empty()) std::memcpy(frame.data() + 4, payload.data(), payload.size());
  PN_Packet p;
  p.CopyToBuffer(frame.data(), static_cast<int>(frame.size()));
  return p;
}

// Little builder for payload bytes in wire order.
struct Bytes {
  std::vector<unsigned char> b;
  // Each builder method returns the object itself, so a payload can be written as one chain in
  // wire order.
  Bytes& u8(unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  Bytes& i32(int v) {
    // Low byte first. The shift works on the unsigned value, so a negative number keeps its bit
    // pattern: -1 becomes ff ff ff ff.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
    return *this;
  }
  Bytes& f32(float v) {
    unsigned u;
    std::memcpy(&u, &v, 4);
    return i32(static_cast<int>(u));
  }
  // Text on the wire ends with a zero byte and has no length in front; raw() below adds no such
  // end.
  Bytes& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return *this;
  }
  Bytes& raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Gives the first n bytes as a copy, so one whole message can be cut at many lengths. An n past
  // the end gives the whole message.
  Bytes cut(size_t n) const {
    Bytes c;
    c.b.assign(b.begin(), b.begin() + std::min(n, b.size()));
    return c;
  }
};

// The payload of a whole message as its codec writes it (to send or to cut).
template <class M>
Bytes Payload(const M& m) {
  PN_Packet p;
  EXPECT_TRUE(m.Encode(p));
  Bytes b;
  // Get_Length counts the payload only, so the copy starts behind the header and ends with the
  // last payload byte.
  const auto* at = reinterpret_cast<const unsigned char*>(p.Get_Buffer()) + PN_Packet::kHeaderSize;
  b.b.assign(at, at + p.Get_Length());
  return b;
}

// Sets only the sub-code and the player; the other fields keep their defaults until a caller fills
// in what its sub-code needs.
Msg_SC_Friend_Update Friend_Update(uint8_t code, int index) {
  Msg_SC_Friend_Update m;
  m.m_Code = code;
  m.m_Player_Index = index;
  return m;
}

Bytes Friend_Add(int index, const std::string& nick, unsigned gender = 1, unsigned level = 9) {
  Msg_SC_Friend_Update m = Friend_Update(FRIEND_UPDATE_ADD, index);
  m.m_Nick = nick;  // a longer nickname is written whole, below
  m.m_Gender = static_cast<uint8_t>(gender);
  m.m_Level = static_cast<uint8_t>(level);
  // The seven avatar bytes are 10 to 16, each different, so a shifted or swapped one shows up.
  for (int i = 0; i < 7; ++i) m.m_Wear[i] = static_cast<uint8_t>(10 + i);
  // The comparison is strict because the field must also hold the terminating zero.
  if (nick.size() < WIRE_NICK_SIZE) return Payload(m);
  // A nickname past its field is what a client meets but no codec writes.
  Bytes b;
  // This has to follow the codec's field order by hand: a leading byte, sub-code, index, nickname,
  // gender, level and then the avatar bytes.
  b.u8(0).u8(FRIEND_UPDATE_ADD).i32(index).text(nick).u8(gender).u8(level);
  for (int i = 0; i < 7; ++i) b.u8(10 + i);
  return b;
}

Bytes State(int index, unsigned online) {
  Msg_SC_Friend_Update m = Friend_Update(FRIEND_UPDATE_STATE, index);
  m.m_Online = static_cast<uint8_t>(online);
  return Payload(m);
}

Bytes Heart_Time(int hearts, float seconds) {
  Msg_SC_Heart_Time m;
  m.m_Hearts = hearts;
  m.m_Seconds = seconds;
  return Payload(m);
}

Bytes Key_Message(int flag, const uint8_t* seed = nullptr) {
  Msg_SC_Connect m;
  // The result is not zero, so a decoder that took this byte for part of the flag would not get
  // the expected value.
  m.m_Result = 7;
  m.m_Key_Flag = flag;
  // Without a seed the field keeps its default. The seed goes on the wire only when the key flag
  // is 1.
  if (seed != nullptr) std::memcpy(m.m_Seed, seed, sizeof m.m_Seed);
  return Payload(m);
}

// Wraps the payload in a new packet for each call, so the same Bytes can be applied repeatedly, as
// the remove test does.
Friend_Update_Result Update(const Bytes& m) {
  PN_Packet p = Received(PT_SC_FRIEND_UPDATE, m.b);
  return g_Process_Friend_Update(p);
}

// The records are globals shared by the whole test program, so they are reset before and after
// each test. The list member is a reference into them: a test sees what the handlers store, not a
// copy.
class CommonMessages : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override { g_Reset_All_Records(); }
  Friend_List& list = g_PLAYER_INFO.m_Friend_List;
};

// ---- PT_SC_CONNECT ----

TEST_F(CommonMessages, KeyMessageGivesTheSeed) {
  uint8_t seed[KEY_SEED_SIZE];
  // Each seed byte differs, so a seed read from the wrong offset cannot match.
  for (int i = 0; i < KEY_SEED_SIZE; ++i) seed[i] = static_cast<uint8_t>(0x40 + i);
  PN_Packet p = Received(PT_SC_CONNECT, Key_Message(1, seed).b);
  unsigned char skipped = 0;
  p >> skipped;  // the caller may already have read the result code
  // The packet has already been read one byte in, yet flag and seed must come out right: the
  // result may not depend on where the caller stopped reading.
  const Connect_Message c = g_Decode_Connect(p);
  EXPECT_EQ(c.m_Key_Flag, 1);
  ASSERT_TRUE(c.m_Seed_Follows);
  for (int i = 0; i < KEY_SEED_SIZE; ++i) EXPECT_EQ(c.m_Seed[i], 0x40 + i);
}

TEST_F(CommonMessages, KeyMessageWithoutAWholeSeedGivesNoSeed) {
  uint8_t seed[KEY_SEED_SIZE];
  for (int i = 0; i < KEY_SEED_SIZE; ++i) seed[i] = static_cast<uint8_t>(i);
  // A whole message is 1 result byte, 4 flag bytes and 32 seed bytes, 37 in all. Cutting at 36
  // loses the last seed byte, at 5 the whole seed, and at 3 part of the flag; each reports flag 0
  // although the sender wrote 1. The row built by hand has 32 bytes after a flag of 0, which must
  // not be taken for a seed.
  const Bytes full = Key_Message(1, seed);
  // A message cut short is refused whole: no seed and no flag either.
  struct Case {
    Bytes m;
    int flag;
    bool seed;
  } cases[] = {
      {Key_Message(0), 0, false},  // key flag 0: stays unscrambled
      {Key_Message(2), 2, false},  // any flag but 1
      {Bytes().u8(0).i32(0).raw(std::string(32, 's')), 0, false},
      {full.cut(5 + 31), 0, false},  // one seed byte short
      {full.cut(5), 0, false},
      {full.cut(3), 0, false},  // flag itself cut short
      {Bytes(), 0, false},
      {full, 1, true},
  };
  for (const auto& c : cases) {
    PN_Packet p = Received(PT_SC_CONNECT, c.m.b);
    const Connect_Message r = g_Decode_Connect(p);
    // The payload size is printed to tell which row of the table failed.
    EXPECT_EQ(r.m_Key_Flag, c.flag) << c.m.b.size();
    EXPECT_EQ(r.m_Seed_Follows, c.seed) << c.m.b.size();
  }
}

// ---- PT_SC_FRIEND_UPDATE ----

TEST_F(CommonMessages, FriendAddFillsTheFirstFreeEntry) {
  // An entry is taken once its player index is no longer -1. The count is a separate field, so it
  // is raised by hand to match.
  list.m_Friend[0].m_Player_Index = 3;
  list.m_Count = 1;
  ASSERT_EQ(Update(Friend_Add(77, "Budi", 1, 12)), Friend_Update_Result::Added);
  const Friend_Info& f = list.m_Friend[1];
  EXPECT_EQ(f.m_Player_Index, 77);
  EXPECT_STREQ(f.m_Nick, "Budi");
  // The message carries no online state, grade or feel, so a new friend starts with zeros there.
  EXPECT_EQ(f.m_Online, 0);
  EXPECT_EQ(f.m_Gender, 1);
  EXPECT_EQ(f.m_Level, 12);
  EXPECT_EQ(f.m_Grade, 0);
  EXPECT_EQ(f.m_Feel, 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.m_Wear_Item[i], 10 + i);
  EXPECT_EQ(list.m_Count, 2);
}

TEST_F(CommonMessages, FriendAddWhenAllEntriesAreTakenIsDropped) {
  for (int i = 0; i < FRIEND_MAX; ++i) ASSERT_EQ(Update(Friend_Add(1000 + i, "f")), Friend_Update_Result::Added);
  // Player 5 lies outside the indexes used to fill the list (1000 and up), so the failed lookup
  // below shows that no entry was overwritten to make room.
  EXPECT_EQ(Update(Friend_Add(5, "late")), Friend_Update_Result::List_Full);
  EXPECT_EQ(list.m_Count, FRIEND_MAX);
  EXPECT_EQ(list.Find(5), nullptr);
}

TEST_F(CommonMessages, FriendNicknameLongerThan63IsCutAndTheFieldsAfterItStillDecode) {
  // 63 characters are kept, but all 80 and the terminating zero must be read past. Otherwise the
  // 17 characters left over would be taken for gender, level and avatar bytes, and the checks for
  // level 33 and last avatar byte 16 would fail.
  const std::string nick(80, 'n');
  ASSERT_EQ(Update(Friend_Add(9, nick, 1, 33)), Friend_Update_Result::Added);
  const Friend_Info* f = list.Find(9);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::string(f->m_Nick), nick.substr(0, 63));
  EXPECT_EQ(f->m_Level, 33);
  EXPECT_EQ(f->m_Wear_Item[6], 16);
}

TEST_F(CommonMessages, FriendAddCutShortAnywhereIsDroppedWhole) {
  // With "Sari" the message has 1 + 1 + 4 + 5 + 1 + 1 + 7 = 20 bytes, so the loop tries the
  // lengths 0 to 19.
  const Bytes whole = Friend_Add(9, "Sari");
  // Every cut from the sub-code to the last avatar byte.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    // Starting each cut from empty records means that anything found in entry 0 was written by
    // this very update.
    g_Reset_All_Records();
    EXPECT_EQ(Update(whole.cut(n)), Friend_Update_Result::Truncated) << "cut at " << n;
    EXPECT_EQ(list.m_Count, 0);
    EXPECT_EQ(list.m_Friend[0].m_Player_Index, -1);
  }
  EXPECT_EQ(Update(whole), Friend_Update_Result::Added);
}

TEST_F(CommonMessages, FriendAddWithANegativeIndexIsDropped) {
  // -1 marks a free entry, so a friend stored under it would be counted while its entry still
  // looked free.
  EXPECT_EQ(Update(Friend_Add(-1, "ghost")), Friend_Update_Result::Bad_Index);
  EXPECT_EQ(list.m_Count, 0);
}

TEST_F(CommonMessages, TwoRemovesOfOnePlayerLowerTheCountOnce) {
  ASSERT_EQ(Update(Friend_Add(5, "a")), Friend_Update_Result::Added);
  ASSERT_EQ(Update(Friend_Add(6, "b")), Friend_Update_Result::Added);
  const Bytes remove = Payload(Friend_Update(FRIEND_UPDATE_REMOVE, 5));
  EXPECT_EQ(Update(remove), Friend_Update_Result::Removed);
  // The second remove finds nobody and must leave the count alone. Lowering it again would give 0
  // while player 6 is still in the list.
  EXPECT_EQ(Update(remove), Friend_Update_Result::Not_In_List);
  EXPECT_EQ(list.m_Count, 1);
  // The entry is emptied where it stands: player 6 is not moved down into it, so gaps can occur
  // and the count does not tell where the last friend is.
  EXPECT_EQ(list.m_Friend[0].m_Player_Index, -1);
  EXPECT_STREQ(list.m_Friend[0].m_Nick, "");
  EXPECT_EQ(list.m_Friend[0].m_Wear_Item[0], 0);
}

TEST_F(CommonMessages, StateChangeStoresTheOnlineByte) {
  ASSERT_EQ(Update(Friend_Add(5, "a")), Friend_Update_Result::Added);
  EXPECT_EQ(Update(State(5, 1)), Friend_Update_Result::State_Changed);
  EXPECT_EQ(list.Find(5)->m_Online, 1);
  EXPECT_EQ(Update(State(5, 0)), Friend_Update_Result::State_Changed);
  EXPECT_EQ(list.Find(5)->m_Online, 0);
}

TEST_F(CommonMessages, UpdatesThatDoNotApplyChangeNothing) {
  ASSERT_EQ(Update(Friend_Add(5, "a")), Friend_Update_Result::Added);
  // A copy of the whole list, compared byte by byte after each row, so a change to the count or to
  // any entry is noticed. In the table, removing player -1 must not match a free entry, which
  // holds that same value. The state message cut to 6 bytes lacks only its online byte; the remove
  // cut to 4 ends inside the index.
  const Friend_List before = list;
  struct Case {
    Bytes m;
    Friend_Update_Result r;
  } cases[] = {
      {Payload(Friend_Update(FRIEND_UPDATE_REMOVE, 99)), Friend_Update_Result::Not_In_List},
      {Payload(Friend_Update(FRIEND_UPDATE_REMOVE, -1)), Friend_Update_Result::Not_In_List},
      {State(99, 1), Friend_Update_Result::Not_In_List},
      {State(5, 1).cut(6), Friend_Update_Result::Truncated},
      {Payload(Friend_Update(FRIEND_UPDATE_REMOVE, 5)).cut(4), Friend_Update_Result::Truncated},
      {Payload(Friend_Update(40, 5)).raw("\x01"), Friend_Update_Result::Unknown_Code},
      {Payload(Friend_Update(0, 5)), Friend_Update_Result::Unknown_Code},
      {Bytes().u8(0), Friend_Update_Result::Truncated},
      {Bytes(), Friend_Update_Result::Truncated},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Update(c.m), c.r) << c.m.b.size();
    EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0) << c.m.b.size();
  }
}

// ---- PT_SC_HEART_TIME ----

TEST_F(CommonMessages, HeartTimeStoresBothFieldsOrNeither) {
  g_PLAYER_INFO.s_Heart = 1;
  g_PLAYER_INFO.m_Heart_Time = 2.0f;
  const Bytes whole = Heart_Time(5, 295.5f);
  // Some of these cuts leave the heart count whole and only the seconds short. The count must not
  // be stored then either, so both values have to be read before one is written.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    PN_Packet p = Received(PT_SC_HEART_TIME, whole.cut(n).b);
    EXPECT_FALSE(g_Process_Heart_Time(p)) << n;
    EXPECT_EQ(g_PLAYER_INFO.s_Heart, 1);
    EXPECT_EQ(g_PLAYER_INFO.m_Heart_Time, 2.0f);
  }
  PN_Packet p = Received(PT_SC_HEART_TIME, whole.b);
  EXPECT_TRUE(g_Process_Heart_Time(p));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 5);
  EXPECT_EQ(g_PLAYER_INFO.m_Heart_Time, 295.5f);
}

TEST_F(CommonMessages, HeartTimerThatIsNotANumberIsIgnored) {
  g_PLAYER_INFO.s_Heart = 1;
  // NaN and the infinities stay what they are however much time is subtracted, so such a timer
  // would never run down. The heart count of 5 beside it is valid but is refused with it.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    PN_Packet p = Received(PT_SC_HEART_TIME, Heart_Time(5, bad).b);
    EXPECT_FALSE(g_Process_Heart_Time(p));
    EXPECT_EQ(g_PLAYER_INFO.s_Heart, 1);
  }
}

// ---- builders ----

TEST_F(CommonMessages, KeyOnlyMessagesCarryTheKeyByte) {
  g_byKey = 0x5c;
  // A key is one byte, 0 to 255, so -1 for a failed decode can never pass for one.
  const auto key_of = [](auto m, PN_Packet& p) { return m.Decode(p) ? m.m_Key : -1; };
  struct Case {
    void (*build)(PN_Packet&);
    unsigned short type;
  } cases[] = {{g_Build_Alive, PT_CS_ALIVE}, {g_Build_Heart_Time, PT_CS_HEART_TIME}};
  for (const auto& c : cases) {
    PN_Packet p;
    // This puts four bytes in the packet first. A builder that only appended would end with a
    // length of 5 instead of 1.
    p << 12345;  // leftovers of an earlier use are cleared
    c.build(p);
    EXPECT_EQ(p.Get_Type(), c.type);
    ASSERT_EQ(p.Get_Length(), 1);
    EXPECT_EQ(c.type == PT_CS_ALIVE ? key_of(Msg_CS_Alive{}, p) : key_of(Msg_CS_Heart_Time{}, p), 0x5c);
  }
}

TEST_F(CommonMessages, PushTokenIsSentOnceWithPlatform2) {
  g_byKey = 9;
  PN_Packet none;
  // With no token set there is nothing to report, so the build is refused.
  EXPECT_FALSE(g_Build_Push_Token(none));
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("tok-123"));
  PN_Packet p;
  ASSERT_TRUE(g_Build_Push_Token(p));
  // Building the message already marks the token as reported, before anything is sent. The caller
  // has to send this packet, because a second build returns false.
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_REPORTED);
  EXPECT_EQ(p.Get_Type(), PT_CS_PUSH_TOKEN);
  Msg_CS_Push_Token m;
  ASSERT_TRUE(m.Decode(p));
  EXPECT_EQ(m.m_Key, 9);
  EXPECT_EQ(m.m_Platform, 2);
  EXPECT_EQ(m.m_Token.view(), "tok-123");
  // Nothing may follow the token in the message.
  EXPECT_EQ(p.Get_Remaining(), 0);
  PN_Packet again;
  EXPECT_FALSE(g_Build_Push_Token(again));
}

TEST_F(CommonMessages, LongestPushTokenFitsInOneFrame) {
  // PUSH_TOKEN_SIZE counts the terminating zero, so the longest token is one character shorter.
  const std::string longest(PUSH_TOKEN_SIZE - 1, 't');
  ASSERT_TRUE(g_PUSH_INFO.Set_Token(longest.c_str()));
  PN_Packet p;
  ASSERT_TRUE(g_Build_Push_Token(p));
  // One key byte, four platform bytes, the text and its terminating zero.
  EXPECT_EQ(p.Get_Length(), 1 + 4 + longest.size() + 1);
  // Being static keeps the message, with its room for a whole token, off the stack.
  static Msg_CS_Push_Token m;
  ASSERT_TRUE(m.Decode(p));
  EXPECT_EQ(m.m_Token.view(), longest);
}

// ---- PT_SC_LOGOUT ----

TEST_F(CommonMessages, LogoutForgetsTheChannelTheFilesAndTheLoginState) {
  Temp_Dir dir;
  ASSERT_TRUE(dir.ok());
  // This must come before the writes, or the account files would go to, and later be deleted from,
  // whatever directory was set before.
  g_Set_Data_Dir(dir.path());
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "a@b.c", "pw1234"));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_GOOGLE, "g", "G"));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_FACEBOOK, "f", "F"));
  // All three differ from their logged-out values (-1, 0 and 0), so the checks below can only pass
  // if the logout changed them.
  g_SERVER_CHANNEL_Index = 4;
  g_ACCOUNT_INFO.m_Login_Step = 2;
  g_ACCOUNT_INFO.m_Login_Type = 1;

  g_Apply_Logout_Records();

  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), 0);
  for (int type : {LOGIN_TYPE_EMAIL, LOGIN_TYPE_GOOGLE, LOGIN_TYPE_FACEBOOK})
    EXPECT_FALSE(g_Account_File_Exists(type)) << type;
}

// ---- over a real connection ----

// The head frame of the client's queue, taken out as a screen does; false
// when nothing arrives within five seconds.
bool Take_Head(NT_Socket& client, PN_Packet& p) {
  NT_Packet_Buffer& q = client.Get_NT_Packet_Buffer();
  // The steady clock is not moved by changes to the system time, so the limit stays five seconds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (q.Get_Used_Length() == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The pointer leads into the queue's own storage, so the frame is copied out before OP_REMOVE
  // gives up its bytes.
  p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
  q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
  return true;
}

TEST_F(CommonMessages, KeyMessageSeedsTheConnectionAndTrafficFlowsScrambled) {
  TestPeer peer;
  ASSERT_TRUE(peer.ok());
  NT_Socket client;
  ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
  ASSERT_TRUE(peer.waitClient());
  uint8_t seed[NT_KEY_SIZE];
  // The cast wraps values past 255: 0x91 + 7 * 16 is 257 and becomes 1.
  for (int i = 0; i < NT_KEY_SIZE; ++i) seed[i] = static_cast<uint8_t>(0x91 + 7 * i);
  ASSERT_TRUE(peer.sendSeed(seed, 1));

  PN_Packet key;
  ASSERT_TRUE(Take_Head(client, key));
  ASSERT_EQ(key.Get_Type(), PT_SC_CONNECT);
  const Connect_Message c = g_Decode_Connect(key);
  ASSERT_TRUE(c.m_Seed_Follows);
  // Up to here the client has no key, so the seed message has to be readable without one. The seed
  // must be set before the first send, since the peer already expects traffic scrambled with it.
  client.Set_PW_Seed(c.m_Seed);
  EXPECT_TRUE(client.Is_Send_Scrambling());

  g_byKey = 0x33;
  PN_Packet alive;
  g_Build_Alive(alive);
  ASSERT_GT(client.Send_Packet(alive), 0);
  auto got = peer.expect(PT_CS_ALIVE);
  ASSERT_NE(got, nullptr);  // the peer descrambled it with the same seed
  Msg_CS_Alive alive_in;
  ASSERT_TRUE(alive_in.Decode(*got));
  EXPECT_EQ(alive_in.m_Key, 0x33);

  // Now the other direction. The frame taken from the queue is already readable, so the connection
  // unscrambles it before a screen sees it.
  Msg_SC_Heart_Time hearts;
  hearts.m_Hearts = 4;
  hearts.m_Seconds = 120.0f;
  ASSERT_TRUE(peer.send(hearts));
  PN_Packet in;
  ASSERT_TRUE(Take_Head(client, in));
  ASSERT_EQ(in.Get_Type(), PT_SC_HEART_TIME);
  EXPECT_TRUE(g_Process_Heart_Time(in));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 4);
  EXPECT_EQ(g_PLAYER_INFO.m_Heart_Time, 120.0f);
}

TEST_F(CommonMessages, KeyFlag0LeavesTheConnectionUnscrambled) {
  TestPeer peer;
  ASSERT_TRUE(peer.ok());
  NT_Socket client;
  ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
  ASSERT_TRUE(peer.waitClient());
  // A plain key message with flag 0 (the peer stays unkeyed as well).
  PN_Packet plain;
  // A default message has key flag 0 and so carries no seed.
  Msg_SC_Connect{}.Encode(plain);
  // The frame size includes the four header bytes, which a raw send needs; the payload length
  // alone would cut the message short.
  ASSERT_TRUE(peer.sendBytes(plain.Get_Buffer(), plain.Get_Frame_Size()));

  PN_Packet key;
  ASSERT_TRUE(Take_Head(client, key));
  const Connect_Message c = g_Decode_Connect(key);
  EXPECT_EQ(c.m_Key_Flag, 0);
  EXPECT_FALSE(c.m_Seed_Follows);
  EXPECT_FALSE(client.Is_Send_Scrambling());

  PN_Packet heart;
  g_Build_Heart_Time(heart);
  ASSERT_GT(client.Send_Packet(heart), 0);
  // The peer has no key, so it can recognise this type only if the client sent the frame plain.
  EXPECT_NE(peer.expect(PT_CS_HEART_TIME), nullptr);
}

}  // namespace
