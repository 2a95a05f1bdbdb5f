// The desktop host against real files and real processes: the open command is
// a small script in a temporary directory that writes down its arguments.
#include "host/DesktopHost.h"

#include <sodium.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/ACCOUNT_INFO.h"
#include "data/Game_State.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "engine/MainThread.h"
#include "host/Host_Entries.h"
#include "support/Data_Dir.h"
#include "support/Temp_Dir.h"

namespace {

// These 64 hex digits decode to 32 bytes, the length crypto_auth wants for a key. The host signs
// with this string and Verify decodes the same one, so both sides share one key.
const char* const k_Store_Key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The records and the main thread queue are process-wide, so each test starts and ends with them
// reset. A test that needs another setting edits config before it builds its DesktopHost from it.
class DesktopHost_Test : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no host is built on a directory that
  // could not be made.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    engine::drainMainThreadQueue();  // nothing left over from another test
    g_Reset_All_Records();
    g_Host_Entries_Restore_Initial();
    // Records one argument per line, then moves the file into place so the
    // test never reads it half-written.
    script = dir.write("open.sh",
                       "#!/bin/sh\n"
                       "out=\"$(dirname \"$0\")/argv\"\n"
                       "{ echo \"argc=$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                       "mv \"$out.tmp\" \"$out.txt\"\n");
    ::chmod(script.c_str(), 0700);
    config.data_dir = dir.path();
    config.analytics_log = dir.file("analytics.log");
    config.google_id = "g-player";
    config.facebook_id = "f-player";
    config.store_key = k_Store_Key;
    config.open_command = script;
    config.store_sheet = false;  // no screen runs here: the tests answer the purchase
  }
  // The queue is drained before the records are reset; in the other order a leftover task would
  // write into records that had just been cleaned.
  void TearDown() override {
    engine::drainMainThreadQueue();
    g_Reset_All_Records();
    g_Host_Entries_Restore_Initial();
  }

  // The script's record, once the spawned process has exited.
  std::string Argv_Of_Last_Open(DesktopHost& host, int expected_processes = 1) const {
    // Waiting comes first, since argv.txt appears only when the script has run its mv. The count
    // check does not abort, so the caller still gets the text to compare.
    EXPECT_EQ(host.Wait_For_Open_Commands(), expected_processes);
    return dir.read("argv.txt");
  }

  // A line that is not valid JSON makes parse throw, which gtest reports as a failure. The final
  // newline adds no empty entry, because getline stops at the end of the stream.
  std::vector<nlohmann::json> Analytics_Lines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(dir.read("analytics.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  Temp_Dir dir;
  std::string script;
  // The tests change this before they construct a host; SetUp fills it anew for each one.
  Desktop_Host_Config config;
};

// If the link were split at its space, the script would record a larger argc and several bracketed
// lines. The exact comparison therefore proves both that there is one argument and that its bytes
// are unchanged.
TEST_F(DesktopHost_Test, OpenURLPassesTheLinkAsOneArgumentWithoutAShell) {
  DesktopHost host(config);
  // Each piece would create a file in the test directory if a shell saw it.
  const std::string d = dir.path();
  // The three touch commands use three different shell forms, a semicolon, $( ) and backticks, and
  // each names its own file so a failure shows which form was run. The ampersand, pipe and quotes
  // after them would also change how a shell splits the text.
  const std::string url =
      "http://example.net/a b;touch " + d + "/pwned;$(touch " + d + "/pwned2)`touch " + d + "/pwned3`&x='1'|\"q\"";
  host.OpenURL(url);
  EXPECT_EQ(Argv_Of_Last_Open(host), "argc=1\n[" + url + "]\n");
  EXPECT_FALSE(dir.exists("pwned"));
  EXPECT_FALSE(dir.exists("pwned2"));
  EXPECT_FALSE(dir.exists("pwned3"));
}

// The scheme is matched without regard to case, but the link is handed over as written: the
// capitals in both the scheme and the host name must reach the script.
TEST_F(DesktopHost_Test, OpenURLAcceptsHttpsInAnyCase) {
  DesktopHost host(config);
  host.OpenURL("HTTPS://Example.NET/Terms");
  EXPECT_EQ(Argv_Of_Last_Open(host), "argc=1\n[HTTPS://Example.NET/Terms]\n");
}

// Adds a string parameter to the fixture, which TEST_P needs; SetUp and the recording script stay
// the same.
class DesktopHost_Refused_URL : public DesktopHost_Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopHost_Refused_URL, IsNotOpenedAndIsLogged) {
  DesktopHost host(config);
  Log_Capture log;
  host.OpenURL(GetParam());
  EXPECT_FALSE(log.Lines().empty());
  // Zero processes says that no command was started, and the missing argv.txt confirms it from the
  // script's side.
  EXPECT_EQ(host.Wait_For_Open_Commands(), 0);
  EXPECT_FALSE(dir.exists("argv.txt"));
}

// Besides foreign schemes, the list holds words a command would read as options, a bare path and
// the empty string. Near misses follow: httpx, a single slash and a leading space. The last three
// start like valid links but carry a control character: newline, escape or delete.
INSTANTIATE_TEST_SUITE_P(Schemes, DesktopHost_Refused_URL,
                         ::testing::Values("file:///etc/passwd", "market://details?id=com.norvel.Triviora",
                                           "javascript:alert(1)", "ftp://example.net/", "-h", "--help", "",
                                           "/usr/bin/xterm", "httpx://example.net", "http:/example.net",
                                           " http://example.net", "http://example.net/\nsecond line",
                                           "https://example.net/\x1b[2J", "http://example.net/\x7f"));

// The log is checked straight after the call, with no wait or drain between, so a failure to start
// must be logged before OpenURL returns.
TEST_F(DesktopHost_Test, MissingOpenCommandIsLoggedNotFatal) {
  config.open_command = dir.file("no-such-command");
  DesktopHost host(config);
  Log_Capture log;
  host.OpenURL("http://example.net/");
  EXPECT_TRUE(log.Mentions("OpenURL: cannot start"));
}

// The default "xdg-open" looked up on a PATH that holds only what the case
// puts there: nothing (no xdg-open on the machine) or a stub with an exit code
// (xdg-open exits 3 or 4 when it finds no browser).
struct Link_Failure_Case {
  const char* name;
  const char* stub;  // nullptr = no xdg-open on the PATH
  // Whether g_Host_Take_Link_Failure should hand out the link once the queue has been drained.
  bool reported;
};

TEST_F(DesktopHost_Test, ALinkThatCannotOpenIsReportedOnTheMainThread) {
  // The failures reach the host in different ways: no program to start, a non-zero exit code, and
  // death by a signal, which leaves no exit code at all. The stubs use just shell built-ins, since
  // PATH will not lead to other programs while they run.
  const Link_Failure_Case cases[] = {
      {"no xdg-open", nullptr, true},
      {"no browser", "#!/bin/sh\nexit 3\n", true},
      {"killed", "#!/bin/sh\nkill -9 $$\n", true},
      {"opened", "#!/bin/sh\nexit 0\n", false},
  };
  const char* kept_path = std::getenv("PATH");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string saved_path = kept_path != nullptr ? kept_path : "";
  for (const Link_Failure_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps the stub of the previous case from being found on the
    // PATH.
    Temp_Dir bin;
    ASSERT_TRUE(bin.ok());
    if (c.stub != nullptr) ::chmod(bin.write("xdg-open", c.stub).c_str(), 0700);
    ::setenv("PATH", bin.path().c_str(), 1);
    config.open_command = "xdg-open";
    DesktopHost host(config);
    const std::string url = "https://example.net/fan?page=1";
    host.OpenURL(url);
    // The child's end has to be noticed before the drain below; without this wait the drain could
    // run too early and find no report to deliver.
    host.Wait_For_Open_Commands();
    std::string failed;
    EXPECT_FALSE(g_Host_Take_Link_Failure(failed)) << "reported before the main thread ran";
    engine::drainMainThreadQueue();
    EXPECT_EQ(g_Host_Take_Link_Failure(failed), c.reported);
    if (c.reported) {
      EXPECT_EQ(failed, url);
    }
    // Taking the failure also clears it, so a second take finds nothing, just as in the case where
    // the link opened.
    EXPECT_FALSE(g_Host_Take_Link_Failure(failed)) << "reported once";
  }
  ::setenv("PATH", saved_path.c_str(), 1);
}

TEST_F(DesktopHost_Test, SocialLoginIsReportedAfterTheCallReturns) {
  DesktopHost host(config);
  engine::drainMainThreadQueue();  // the store's item list, loaded at start
  host.google_login();
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);  // posted, not inline
  // Exactly one task may be waiting, the login itself. The count holds because the earlier drain
  // removed the task posted at start.
  EXPECT_EQ(engine::drainMainThreadQueue(), 1);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 3);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), LOGIN_TYPE_GOOGLE);
  EXPECT_EQ(host.google_getId(), "g-player");

  // Put back to 0 so that the 3 expected below can come only from the Facebook login.
  g_ACCOUNT_INFO.m_Login_Step.store(0);
  host.facebook_login();
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 3);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), LOGIN_TYPE_FACEBOOK);
  EXPECT_EQ(host.facebook_getId(), "f-player");
}

TEST_F(DesktopHost_Test, EmptyIdentityLeavesTheLoginUnfinished) {
  config.google_id.clear();
  config.facebook_id.clear();
  DesktopHost host(config);
  engine::drainMainThreadQueue();  // the store's item list, loaded at start
  Log_Capture log;
  host.google_login();
  host.facebook_login();
  // A count of 0 shows that nothing was posted, not even a failed result; the two log lines are
  // the visible sign of the refusal.
  EXPECT_EQ(engine::drainMainThreadQueue(), 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  EXPECT_EQ(host.google_getId(), "");
  EXPECT_EQ(host.facebook_getId(), "");
  EXPECT_TRUE(log.Mentions("no Google identity"));
  EXPECT_TRUE(log.Mentions("no Facebook identity"));
}

// Two hosts share one data directory. The first makes the token and writes the file, and the
// second has to deliver the same token from that file.
TEST_F(DesktopHost_Test, PushTokenIsMadeOnceKeptPrivateAndDeliveredLater) {
  // Declared outside the block so that it outlives the first host and can be compared with what
  // the second one delivers.
  std::string first;
  {
    DesktopHost host(config);
    host.GetPushToken();
    EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_NONE);  // posted, not inline
    engine::drainMainThreadQueue();
    ASSERT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_RECEIVED);
    char token[PUSH_TOKEN_SIZE];
    ASSERT_TRUE(g_PUSH_INFO.Take_Token(token, sizeof token));
    first = token;
  }
  // 64 lowercase hex digits, enough to spell 32 bytes.
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file(PUSH_TOKEN_FILE_NAME).c_str(), &st), 0);
  // Masking with 0777 leaves the permission bits: read and write for the owner, nothing for group
  // or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Clears the record in memory but leaves the file, so an equal token below must have come from
  // disk.
  g_PUSH_INFO.Restore_Initial();
  Log_Capture log;
  DesktopHost again(config);
  again.GetPushToken();
  engine::drainMainThreadQueue();
  char token[PUSH_TOKEN_SIZE];
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(token, sizeof token));
  EXPECT_EQ(std::string(token), first);
  EXPECT_FALSE(log.Mentions(first));
}

// The stored text is neither 64 characters long nor hex, so it must not be delivered. The last
// check also shows that the file holds the bare token, with no newline after it.
TEST_F(DesktopHost_Test, DamagedTokenFileIsReplacedByAFreshToken) {
  dir.write(PUSH_TOKEN_FILE_NAME, "not a token");
  DesktopHost host(config);
  host.GetPushToken();
  engine::drainMainThreadQueue();
  char token[PUSH_TOKEN_SIZE];
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(token, sizeof token));
  EXPECT_EQ(std::string(token).size(), 64u);
  EXPECT_EQ(dir.read(PUSH_TOKEN_FILE_NAME), std::string(token));
}

TEST_F(DesktopHost_Test, StoreIsReadyOnceItsItemListLoadedAfterStart) {
  ASSERT_EQ(g_Info.m_Store_Ready.load(), 0);
  DesktopHost host(config);
  EXPECT_EQ(g_Info.m_Store_Ready.load(), 0);  // posted, as a phone's list arrives later
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_Store_Ready.load(), 1);
}

// Recomputes the authentication code over the exact receipt bytes and compares it with the decoded
// signature. Bad hex fails the decoding, and a short value fails the length check: 8 digits give n
// = 4, not 32. The key text must have at least 64 characters, because that length is passed as a
// constant.
bool Verify(const std::string& receipt, const std::string& signature_hex, const char* key_hex) {
  unsigned char key[crypto_auth_KEYBYTES];
  unsigned char mac[crypto_auth_BYTES];
  std::size_t n = 0;
  if (sodium_hex2bin(key, sizeof key, key_hex, 64, nullptr, &n, nullptr) != 0 || n != sizeof key) return false;
  if (sodium_hex2bin(mac, sizeof mac, signature_hex.c_str(), signature_hex.size(), nullptr, &n, nullptr) != 0 ||
      n != sizeof mac)
    return false;
  return crypto_auth_verify(mac, reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size(), key) == 0;
}

class DesktopHost_Purchase : public DesktopHost_Test, public ::testing::WithParamInterface<int> {};

// Follows one sale through its stages: the sheet opens at once, draining the queue does not answer
// it, the answer posts a result, and the next drain delivers that result to the records.
TEST_P(DesktopHost_Purchase, ReceiptIsSignedWithTheStoreKeyAndDeliveredLater) {
  const int pack = GetParam();
  DesktopHost host(config);
  // Set by the test in place of the shop, so that the change to 0 further down is the delivery's
  // doing.
  g_Info.m_Purchase_Pending.store(1);
  g_PLAYER_INFO.m_Player_Index = 77;
  host.purchaseItem(pack, "");
  EXPECT_EQ(host.Open_Purchase(), pack);
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 1);  // the sheet waits for the player
  ASSERT_TRUE(host.Answer_Store_Sheet(true));
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 1);  // posted, not inline
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  ASSERT_EQ(g_Info.m_iap_Result.load(), pack);

  const std::string receipt = g_RECEIPT;
  const std::string signature = g_SIGNATURE;
  const nlohmann::json body = nlohmann::json::parse(receipt);
  EXPECT_EQ(body.at("pack").get<int>(), pack);
  EXPECT_EQ(body.at("order").get<std::string>().size(), 32u);
  EXPECT_EQ(body.at("player").get<int>(), 77);
  EXPECT_GT(body.at("time").get<long long>(), 1700000000LL);
  EXPECT_TRUE(Verify(receipt, signature, k_Store_Key));
  // This key differs from k_Store_Key in its first byte alone, ff instead of 00, which is enough
  // to make the check fail.
  EXPECT_FALSE(Verify(receipt, signature, "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
  std::string tampered = receipt;
  // The text "pack": is 7 characters long, so find plus 7 lands on the digit. Pack 2 becomes 5 and
  // pack 5 becomes 4, so the digit changes in each case while the JSON stays well formed. This
  // relies on one-digit packs and no space after the colon.
  tampered[tampered.find("\"pack\":") + 7] = pack == 5 ? '4' : '5';
  EXPECT_FALSE(Verify(tampered, signature, k_Store_Key));
}

// Range leaves out its upper end, so the packs run from 0 to SHOP_PACK_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(Packs, DesktopHost_Purchase, ::testing::Range(0, SHOP_PACK_COUNT));

// Both receipts are for the same pack and player and may carry the same second, so the time alone
// could not keep them apart.
TEST_F(DesktopHost_Test, TwoReceiptsOfOnePackDiffer) {
  DesktopHost host(config);
  std::string r1, s1, r2, s2;
  ASSERT_TRUE(host.Make_Receipt(2, r1, s1));
  ASSERT_TRUE(host.Make_Receipt(2, r2, s2));
  EXPECT_NE(r1, r2);  // the order id keeps a receipt from being replayed
  EXPECT_NE(s1, s2);
}

struct Bad_Purchase_Case {
  const char* name;
  int pack;
  const char* store_key;
};

// The second request must fail without disturbing the first: after the drain the result is -1, yet
// pack 1 is still the open purchase. Declining it then gives a second failure.
TEST_F(DesktopHost_Test, CancelOrASecondPurchaseWhileOneIsOpenFailsWithoutAReceipt) {
  DesktopHost host(config);
  g_Info.m_Purchase_Pending.store(1);
  host.purchaseItem(1, "");
  host.purchaseItem(4, "");  // the sheet of pack 1 is still open
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
  EXPECT_EQ(host.Open_Purchase(), 1);
  ASSERT_TRUE(host.Answer_Store_Sheet(false));
  EXPECT_FALSE(host.Answer_Store_Sheet(true));  // answered once
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
  EXPECT_STREQ(g_RECEIPT, "");
  Host_Purchase result;
  int failures = 0;
  while (g_Host_Take_Purchase(result)) failures += result.m_Result == -1 ? 1 : 0;
  // One failure belongs to the refused pack 4 and one to the declined pack 1. The shared result
  // field shows just the latest value, so the queue is what proves that neither was lost.
  EXPECT_EQ(failures, 2);
}

class DesktopHost_Bad_Purchase : public DesktopHost_Test, public ::testing::WithParamInterface<Bad_Purchase_Case> {};

TEST_P(DesktopHost_Bad_Purchase, FailsThePurchaseWithoutAReceipt) {
  const Bad_Purchase_Case c = GetParam();
  config.store_key = c.store_key;
  DesktopHost host(config);
  g_Info.m_Purchase_Pending.store(1);
  // Starts from a value that looks like a sale, so the -1 below must have been written by the
  // failing purchase.
  g_Info.m_iap_Result.store(3);
  host.purchaseItem(c.pack, "");
  // No sheet is answered here: a bad key or pack has to fail without waiting for the player.
  engine::drainMainThreadQueue();
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
  EXPECT_STREQ(g_RECEIPT, "");
}

// "00112233" is valid hex but decodes to just 4 bytes, while the zz key has the full length and
// bad digits. Packs -1 and 6 lie just outside 0 to 5. The names avoid signs and spaces because
// gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHost_Bad_Purchase,
    ::testing::Values(Bad_Purchase_Case{"NoKey", 0, ""}, Bad_Purchase_Case{"ShortKey", 0, "00112233"},
                      Bad_Purchase_Case{"NotHex", 0,
                                        "zz0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"},
                      Bad_Purchase_Case{"PackMinus1", -1, k_Store_Key}, Bad_Purchase_Case{"Pack6", 6, k_Store_Key}),
    [](const ::testing::TestParamInfo<Bad_Purchase_Case>& info) { return std::string(info.param.name); });

TEST_F(DesktopHost_Test, AnalyticsCallsAreOneJsonLineEachWithoutTheSecret) {
  DesktopHost host(config);
  host.adKitInit("0123456789abcdef0123456789abcdef", "fedcba9876543210");
  host.hideBannerAd();
  host.showMediumAd();
  host.hideMediumAd();
  host.badgetDefault();
  host.openQuizIntroduce(42);
  host.openQuizRank(7);
  host.cashTree();
  host.textInputLength(1, 12);
  host.textInputIndex(3);
  host.memo_start();
  host.quiz_end_session();
  host.openInterstitial("Scene_Title");
  host.setUserAccountType("email");

  // Calls without arguments still log an empty array, so a reader of the log finds args on each
  // line. The secret passed to adKitInit appears as "(set)".
  const std::vector<nlohmann::json> want = {
      {{"call", "adKitInit"}, {"args", {"0123456789abcdef0123456789abcdef", "(set)"}}},
      {{"call", "hideBannerAd"}, {"args", nlohmann::json::array()}},
      {{"call", "showMediumAd"}, {"args", nlohmann::json::array()}},
      {{"call", "hideMediumAd"}, {"args", nlohmann::json::array()}},
      {{"call", "badgetDefault"}, {"args", nlohmann::json::array()}},
      {{"call", "openQuizIntroduce"}, {"args", nlohmann::json::array({42})}},
      {{"call", "openQuizRank"}, {"args", nlohmann::json::array({7})}},
      {{"call", "cashTree"}, {"args", nlohmann::json::array()}},
      {{"call", "textInputLength"}, {"args", {1, 12}}},
      {{"call", "textInputIndex"}, {"args", nlohmann::json::array({3})}},
      {{"call", "memo_start"}, {"args", nlohmann::json::array()}},
      {{"call", "quiz_end_session"}, {"args", nlohmann::json::array()}},
      {{"call", "openInterstitial"}, {"args", {"Scene_Title"}}},
      {{"call", "setUserAccountType"}, {"args", {"email"}}},
  };
  EXPECT_EQ(Analytics_Lines(), want);
  // Searches the raw text as well, so the secret would be found wherever in the file it stood.
  EXPECT_EQ(dir.read("analytics.log").find("fedcba9876543210"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("analytics.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The empty id is logged as it is, but the secret's place says whether one was given.
TEST_F(DesktopHost_Test, AdKitWithoutSecretSaysNotSet) {
  DesktopHost host(config);
  host.adKitInit("", "");
  const std::vector<nlohmann::json> want = {{{"call", "adKitInit"}, {"args", {"", "(not set)"}}}};
  EXPECT_EQ(Analytics_Lines(), want);
}

TEST_F(DesktopHost_Test, AnalyticsLogDefaultsToTheDataDirectory) {
  config.analytics_log.clear();
  DesktopHost host(config);
  host.hook("item_start");
  // Compared as raw text: nlohmann::json keeps object keys sorted, which puts args before call,
  // and the line ends with one newline.
  EXPECT_EQ(dir.read("analytics.log"), "{\"args\":[],\"call\":\"item_start\"}\n");
}

TEST_F(DesktopHost_Test, BytesThatAreNotUtf8StillMakeAValidLine) {
  DesktopHost host(config);
  // The bytes ff and fe never occur in UTF-8, and nlohmann's dump throws on them by default. The
  // newline inside the name must be escaped, or the log would hold two lines instead of one.
  host.hook(std::string("bad\xff\xfe name\n\"quoted\""));
  const std::vector<nlohmann::json> lines = Analytics_Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Checks just the part before the bad bytes, leaving open what the host writes in their place.
  EXPECT_EQ(lines[0].at("call").get<std::string>().substr(0, 3), "bad");
}

TEST_F(DesktopHost_Test, GetUpdateReturnsTheConfiguredValue) {
  for (int value : {0, 1}) {
    // Set before the host is built, with a new host for each value.
    config.update_required = value;
    DesktopHost host(config);
    EXPECT_EQ(host.get_update(), value);
  }
}

}  // namespace
