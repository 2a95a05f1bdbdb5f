// The installed host: the do-nothing default, installing and removing a host,
// and the call strings the recording host gives other modules' tests.
#include "host/Host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Recording_Host.h"

namespace {

// The destructor puts the default host back when a test's scope ends, also when a failed ASSERT
// leaves it early, so a later test does not call a host that was local to this one.
struct Host_Reset {
  ~Host_Reset() { g_Set_Host(nullptr); }
};

TEST(Host, DefaultHostAnswersEveryCallWithNeutralResults) {
  // Null takes out whatever host is installed. g_Get_Host returns a reference, so callers get the
  // default host here and need no null check.
  g_Set_Host(nullptr);
  Host& host = g_Get_Host();
  // These results are not looked at: the test is that each call returns normally with nothing
  // installed. The getters at the end have their answers checked.
  host.GetPushToken();
  host.OpenURL("http://example.net/");
  host.openQuizIntroduce(1);
  host.openQuizRank(1);
  host.badgetDefault();
  host.hideBannerAd();
  host.showMediumAd();
  host.hideMediumAd();
  host.google_init();
  host.google_login_check();
  host.google_login();
  host.google_logout();
  host.facebook_init();
  host.facebook_login_check();
  host.facebook_login();
  host.facebook_logout();
  host.adKitInit("id", "key");
  host.textInputLength(0, 10);
  host.textInputIndex(0);
  host.purchaseItem4("");
  host.cashTree();
  host.quiz_end_session();
  EXPECT_EQ(host.google_getId(), "");
  EXPECT_EQ(host.facebook_getId(), "");
  EXPECT_EQ(host.get_update(), 0);
}

TEST(Host, InstalledHostGetsTheCallsUntilItIsRemoved) {
  Host_Reset reset;
  Recording_Host recording;
  // None of these equals the default host's answer ("" or 0), so a getter that still reached the
  // default would fail below.
  recording.google_id = "g-1";
  recording.facebook_id = "f-1";
  recording.update_required = 1;
  g_Set_Host(&recording);

  Host& host = g_Get_Host();
  host.OpenURL("http://x");
  host.textInputLength(1, 12);
  host.textInputIndex(2);
  // The number in the call's name is recorded one lower: purchaseItem1("a") becomes
  // purchaseItem(0,a) and purchaseItem6("") becomes purchaseItem(5,).
  host.purchaseItem1("a");
  host.purchaseItem6("");
  host.memo_start();
  host.quiz_end_session();
  host.adKitInit("id", "key");
  host.openQuizIntroduce(42);
  host.cashTree();
  EXPECT_EQ(host.google_getId(), "g-1");
  EXPECT_EQ(host.facebook_getId(), "f-1");
  EXPECT_EQ(host.get_update(), 1);

  // The whole list is compared, so a missing, extra or reordered call fails. The getters are
  // recorded like the other calls.
  const std::vector<std::string> want = {
      "OpenURL(http://x)", "textInputLength(1,12)",  "textInputIndex(2)", "purchaseItem(0,a)",     "purchaseItem(5,)",
      "hook(memo_start)",  "hook(quiz_end_session)", "adKitInit(id,key)", "openQuizIntroduce(42)", "cashTree()",
      "google_getId()",    "facebook_getId()",       "get_update()"};
  EXPECT_EQ(recording.Calls(), want);
  EXPECT_TRUE(recording.Called("hook(memo_start)"));
  EXPECT_EQ(recording.Count_Prefix("hook("), 2);
  EXPECT_EQ(recording.Count("OpenURL(http://x)"), 1);

  g_Set_Host(nullptr);
  // This goes to the default host, so the recording still holds only the first OpenURL.
  g_Get_Host().OpenURL("http://after");
  EXPECT_EQ(recording.Count_Prefix("OpenURL("), 1);
  recording.Clear();
  EXPECT_TRUE(recording.Calls().empty());
}

}  // namespace
