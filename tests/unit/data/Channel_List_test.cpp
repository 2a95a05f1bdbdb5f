// The channel list file read from its bytes: which lines fill which channel,
// what counts as a channel count, and the bounds on lines and fields.
#include "data/Channel_List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Game_State.h"
#include "support/Data_Dir.h"

namespace {

// The parser passes over the first line whatever it holds, so the cases use this full heading, "h"
// and "heading" interchangeably. The channel count stands on the second line, and the channel
// lines follow it.
const std::string kHeading = "no\tname\taddress\tport\topen\tusers\tmax\n";

// Joins the fields with tabs in the order of kHeading. The default rest means open flag 1, 10
// users and a maximum of 100. Cases that need a missing field or a bad user number pass their own
// rest or write the line by hand.
std::string Line(const std::string& number, const std::string& name, const std::string& address,
                 const std::string& port, const std::string& rest = "1\t10\t100") {
  return number + "\t" + name + "\t" + address + "\t" + port + "\t" + rest + "\n";
}

struct List_Case {
  const char* name;
  std::string bytes;
  bool parsed;
  int count;                // rows to show
  std::vector<int> filled;  // channel numbers filled, ascending
  // Expected m_Skipped_Lines. A refused file must report 0 here, even where channel lines follow
  // the bad count.
  int skipped;
};

// The longest name that still fits: 31 characters fill a channel, while the 32 characters used in
// the skipping case lose their line.
const std::string k31(31, 'n');

// The count and the filled channels are independent: with a count of 3, a line numbered 5 still
// fills channel 5. In the skipping case 14 channel lines follow the count. "Good" and the
// 31-character name fill channels 0 and 1, and the other 12 each break one rule, so 12 are skipped
// and channel 3 stays unfilled despite its many attempts.
const List_Case kCases[] = {
    {"two channels",
     kHeading + "2\tchannels\n" + Line("0", "Satu", "10.0.0.1", "41000") + Line("1", "Dua", "10.0.0.2", "41001"),
     true,
     2,
     {0, 1},
     0},
    {"CR LF lines", "h\r\n1\r\n0\tSatu\t10.0.0.1\t41000\t1\t10\t100\r\n", true, 1, {0}, 0},
    {"last line without a line end", "h\n1\n0\tSatu\t10.0.0.1\t41000\t1\t10\t100", true, 1, {0}, 0},
    {"a line fills the channel of its number",
     kHeading + "3\n" + Line("5", "Enam", "10.0.0.6", "1") + Line("1", "Dua", "10.0.0.2", "65535"),
     true,
     3,
     {1, 5},
     0},
    {"leading number as the count", "h\n4 kanal\n", true, 4, {}, 0},
    {"more than a hundred listed show a hundred", "h\n250\n", true, 100, {}, 0},
    {"lines that do not fit are skipped",
     kHeading + "4\n" + Line("0", "Good", "10.0.0.1", "40000") + Line("1", k31, "10.0.0.2", "40001") +
         Line("2", std::string(32, 'x'), "10.0.0.3", "40002") + Line("100", "Far", "10.0.0.4", "40003") +
         Line("-1", "Neg", "10.0.0.5", "40004") + Line("3", "Host", "game.example.com", "40005") +
         Line("3", "Ip", "999.1.1.1", "40005") + Line("3", "Port", "10.0.0.6", "0") +
         Line("3", "Port", "10.0.0.6", "70000") + "3\tShort\t10.0.0.7\n" +
         Line("3", std::string(2000, 'L'), "10.0.0.8", "40000") + Line("3", "Users", "10.0.0.9", "1", "1\tx\t10") +
         Line("3", "Big", "10.0.0.9", "1", "1\t1\t99999999999") + Line("3", "Addr", "10.0.0.1.", "1"),
     true,
     4,
     {0, 1},
     12},
    {"empty file", "", false, 0, {}, 0},
    {"heading only", "heading\n", false, 0, {}, 0},
    {"empty count", "heading\n\t\n0\t\t\t\n", false, 0, {}, 0},
    {"zero channels", kHeading + "0\tchannels\n", false, 0, {}, 0},
    {"negative count", "heading\n-4\nxxxxx\n", false, 0, {}, 0},
    {"count is no number", "heading\nbanyak\n" + Line("0", "Satu", "10.0.0.1", "1"), false, 0, {}, 0},
};

TEST(ChannelList, ParsesLinesIntoTheChannelsOfTheirNumbers) {
  for (const List_Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new list for each case, so channels filled by one case cannot show up in the next.
    Channel_List list;
    EXPECT_EQ(g_Parse_Channel_List(c.bytes, list), c.parsed);
    EXPECT_EQ(list.m_Count, c.count);
    // Collects the filled numbers in ascending order over the whole array, not just up to m_Count,
    // so a channel above the shown count or one filled by mistake is seen too.
    std::vector<int> filled;
    for (int n = 0; n < SERVER_CHANNEL_MAX; ++n) {
      if (list.m_Filled[n]) filled.push_back(n);
    }
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(list.m_Skipped_Lines, c.skipped);
  }
}

// The lines arrive out of order, 2 before 1, and channel 1 comes twice. The 31-character name must
// come back whole, which shows the limit does not cut its last character.
TEST(ChannelList, FieldsOfAChannelLine) {
  Channel_List list;
  ASSERT_TRUE(g_Parse_Channel_List("h\n3\n2\t" + k31 +
                                       "\t192.168.1.20\t40123\t0\t85\t100\n"
                                       "1\tDua\t10.0.0.2\t1\t7\t-3\t0\n1\tDua lagi\t10.0.0.3\t2\t1\t4\t5\n",
                                   list));
  const SERVER_CHANNEL_INFO& a = list.m_Channel[2];
  EXPECT_EQ(a.m_Channel, 2);
  EXPECT_EQ(a.m_Name, k31);
  EXPECT_STREQ(a.m_Address, "192.168.1.20");
  EXPECT_EQ(a.m_Port, 40123);
  EXPECT_EQ(a.m_Open, 0);
  EXPECT_EQ(a.m_Users, 85);
  EXPECT_EQ(a.m_Capacity, 100);
  // A later line of the same number replaces the earlier one; any open flag but 0 opens.
  const SERVER_CHANNEL_INFO& b = list.m_Channel[1];
  EXPECT_STREQ(b.m_Name, "Dua lagi");
  EXPECT_STREQ(b.m_Address, "10.0.0.3");
  EXPECT_EQ(b.m_Open, 1);
  EXPECT_EQ(b.m_Users, 4);
}

TEST(ChannelList, AnOversizedFileIsRefused) {
  std::string bytes = "h\n1\n" + Line("0", "Satu", "10.0.0.1", "1");
  // Pads a well-formed file with line ends to exactly one byte over the limit. Since the content
  // before the padding would parse, only the size can be the reason for the refusal.
  bytes.resize(CHANNEL_LIST_MAX_BYTES + 1, '\n');
  Channel_List list;
  EXPECT_FALSE(g_Parse_Channel_List(bytes, list));
  EXPECT_FALSE(list.m_Filled[0]);
}

TEST(ChannelList, ApplyFillsOnlyTheListedRecords) {
  // The channel records are global, so the test starts from reset values and resets again at the
  // end to keep channel 1 out of later tests.
  g_Reset_All_Records();
  // Channel 4 is not in the list. Its 9 users must survive the apply, which shows that unlisted
  // records are left alone and not cleared.
  g_SERVER_CHANNEL_INFO[4].m_Users = 9;
  Channel_List list;
  ASSERT_TRUE(g_Parse_Channel_List("h\n2\n" + Line("1", "Dua", "10.0.0.2", "41001"), list));
  g_Apply_Channel_List(list);
  EXPECT_STREQ(g_SERVER_CHANNEL_INFO[1].m_Name, "Dua");
  EXPECT_EQ(g_SERVER_CHANNEL_INFO[1].m_Port, 41001);
  // The count is 2 but only channel 1 has a line, so channel 0 keeps its empty name and the
  // default server address.
  EXPECT_STREQ(g_SERVER_CHANNEL_INFO[0].m_Name, "");
  EXPECT_STREQ(g_SERVER_CHANNEL_INFO[0].m_Address, g_Get_Default_Server_Address());
  EXPECT_EQ(g_SERVER_CHANNEL_INFO[4].m_Users, 9);
  g_Reset_All_Records();
}

}  // namespace
