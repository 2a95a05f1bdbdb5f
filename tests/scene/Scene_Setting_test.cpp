// The settings screen headless against a real TestPeer: the two switches and
// the volumes they set, what each way of leaving stores in "Option.txt" (read
// back with the title's reader), the logout of each login type, the terms and
// report links, and a data directory where "Option.txt" cannot be written.
#include "lobby/Scene_Setting.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Scene_Main_Test_Env.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Info.h"
#include "data/Option_File.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Web_Services.h"
#include "engine/Audio.h"
#include "net/messages/Lobby_Codecs.h"

namespace setting_test {
namespace {

using namespace main_test;
using scene_test::director;

// Shared state for the tests of the settings screen. Bare scenes stand in for Main and Logo, so a
// test can leave the screen and check which scene was asked for without building the real one.
class Setting_Test : public Main_Fixture {
 protected:
  void SetUp() override {
    Main_Fixture::SetUp();
    g_Register_Scene(Scene_Kind::Main, [] { return engine::Scene::create(); });
    g_Register_Scene(Scene_Kind::Logo, [] { return engine::Scene::create(); });
    Web_Services services;
    // The two addresses differ so that the link test can tell which service each button went to.
    services.push_url = "http://push.test";
    services.report_url = "http://report.test";
    g_Set_Web_Services(services);
    // The audio engine is one instance for the whole process. Starting both volumes at 1 means
    // that a 0 read later comes from a tap in the same test.
    engine::Audio::instance().setEffectsVolume(1.f);
    engine::Audio::instance().setBackgroundMusicVolume(1.f);
  }

  // Web services and volumes outlive the fixture, so they are put back here for whatever test runs
  // next. The screen pointer is dropped before the base class tears the scenes down.
  void TearDown() override {
    setting = nullptr;
    g_Set_Web_Services({});
    engine::Audio::instance().setEffectsVolume(1.f);
    engine::Audio::instance().setBackgroundMusicVolume(1.f);
    Main_Fixture::TearDown();
  }

  // Opens a new settings screen and leaves it running. The old scene is emptied and its timers and
  // actions stopped first, so nothing of it can act during the change. The frame of zero length
  // applies the replacement without moving time on.
  void Open_Setting() {
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    screen = nullptr;
    auto scene = Scene_Setting::scene();
    // Taken before the move, because afterwards the local pointer to the scene is empty. It relies
    // on Scene_Setting being the first child of the scene it builds.
    setting = dynamic_cast<Scene_Setting*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    // Forgets requests made so far, so that g_Last_Requested_Scene reports only what the test does
    // next.
    g_Clear_Last_Requested_Scene();
  }

  // The raw content, read in binary and by iterators so that zero bytes survive. A file that
  // cannot be opened gives "missing", which differs from an empty file, read as an empty string.
  std::string Option_Bytes() const {
    std::ifstream in(data_dir.File(OPTION_FILE_NAME), std::ios::binary);
    if (!in) return "missing";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The switches as the title reads them at the next start.
  static std::pair<int, int> Read_Back() {
    // The tests only ever store 0 or 1, so a 9 coming back shows that the reader left the field
    // untouched.
    Info fresh;
    fresh.m_Sound_Effect_On = 9;
    fresh.m_Music_On = 9;
    g_Read_Option_File(fresh);
    return {fresh.m_Sound_Effect_On, fresh.m_Music_On};
  }

  // Not owned: the running scene holds the screen, so this is valid only until that scene is
  // replaced.
  Scene_Setting* setting = nullptr;
};

TEST_F(Setting_Test, EachSwitchSetsItsVolumeAtOnceAndWritesNothing) {
  struct Case {
    const char* button;
    int tag;
    // Pointers to members let one loop drive both switches, each with its own flag in g_Info and
    // its own volume getter.
    unsigned char Info::*flag;
    float (engine::Audio::*volume)() const;
  };
  const Case cases[] = {
      {"Callback_Menu_Sound", Scene_Setting::kTag_Sound, &Info::m_Sound_Effect_On, &engine::Audio::effectsVolume},
      {"Callback_Menu_Music", Scene_Setting::kTag_Music, &Info::m_Music_On, &engine::Audio::backgroundMusicVolume},
  };
  Open_Setting();
  engine::Audio& audio = engine::Audio::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The lookup by name and tag together checks that the button carries the tag constant; the
    // taps below go by name alone.
    ASSERT_NE(Node(c.button, c.tag), nullptr);
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(g_Info.*c.flag, 0);
    EXPECT_FLOAT_EQ((audio.*c.volume)(), 0.f);
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(g_Info.*c.flag, 1);
    EXPECT_FLOAT_EQ((audio.*c.volume)(), 1.f);
    // The third tap leaves the switch off, so the missing file below is checked while memory
    // differs from the starting values.
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(g_Info.*c.flag, 0);
  }
  EXPECT_EQ(Option_Bytes(), "missing");
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt) << "a switch leaves nothing";
}

TEST_F(Setting_Test, CloseAndBackSaveTheSwitchesAnOutsideTouchDoesNot) {
  enum class Way { Close, Back, Outside };
  struct Case {
    const char* name;
    Way way;
    // Two bytes, sound first and then music: 01 01 is both on, 00 01 is sound off. The first byte
    // may be zero, which would end a C string, so the comparison passes the length 2 explicitly.
    const char* stored;  // Option.txt afterwards
    bool sends_out;      // PT_CS_SHOP_OUT with the own index
  };
  // The close button goes last: the server would answer its message, and
  // until then the connection counts as waiting.
  const Case cases[] = {
      {"touch outside the buttons", Way::Outside, "\x01\x01", false},
      {"back key", Way::Back, std::string_view("\x00\x01", 2).data(), false},
      {"close button", Way::Close, std::string_view("\x00\x01", 2).data(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same file with both switches on. Without this the close case
    // would find the 00 01 that the back key had just stored and would pass without saving
    // anything.
    ASSERT_TRUE(data_dir.Write(OPTION_FILE_NAME, "\x01\x01").size() > 0);
    g_Info.m_Sound_Effect_On = 1;
    g_Info.m_Music_On = 1;
    // The peer's count runs on through all cases, so each case compares against its own start.
    const int out_before = Count_Sent(PT_CS_SHOP_OUT);
    Open_Setting();
    ASSERT_TRUE(Tap("Callback_Menu_Sound"));
    switch (c.way) {
      case Way::Close: ASSERT_TRUE(Tap("Callback_Menu_Quit")); break;
      case Way::Back: Back(); break;
      case Way::Outside:
        // The outside touch can only count as a way of leaving if the screen is accepting touches
        // at all.
        ASSERT_TRUE(setting->Is_Touch_Enable());
        Touch_At({0.5f * 480.f, 0.05f * 800.f});
        break;
    }
    EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main);
    EXPECT_EQ(Option_Bytes(), std::string(c.stored, 2));
    const auto [sound, music] = Read_Back();
    EXPECT_EQ(sound, c.way == Way::Outside ? 1 : 0);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(g_Info.m_Sound_Effect_On, 0) << "in memory the switch holds whichever way";
    if (c.sends_out) {
      const auto out = Next_Message<Msg_CS_Shop_Out>();
      EXPECT_EQ(out.m_Player_Index, main_test::kOwnIndex);
    } else {
      // A send happens inside the press, so it would be on its way by now.
      EXPECT_EQ(peer.expect(PT_CS_SHOP_OUT, std::chrono::milliseconds(300)), nullptr);
      EXPECT_EQ(Count_Sent(PT_CS_SHOP_OUT), out_before);
    }
  }
}

// Each login type in turn: only its own logout button shows, and pressing it removes that type's
// account file, resets the login state and asks for the Logo scene.
TEST_F(Setting_Test, LogoutShowsOneButtonAndDeletesOnlyItsOwnFile) {
  struct Case {
    int login_type;
    const char* button;
    const char* host_call;  // empty: none
  };
  const Case cases[] = {
      {LOGIN_TYPE_EMAIL, "Callback_Menu_LogOut", ""},
      {LOGIN_TYPE_GOOGLE, "Callback_Menu_Logout_Google", "google_logout()"},
      {LOGIN_TYPE_FACEBOOK, "Callback_Menu_Logout_Facebook", "facebook_logout()"},
  };
  const char* buttons[] = {"Callback_Menu_LogOut", "Callback_Menu_Logout_Google", "Callback_Menu_Logout_Facebook"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // All three files are written anew for each case, since the case before deleted one. The loops
    // here and below count from the email to the Facebook constant and so need the three values to
    // be consecutive.
    for (int type = LOGIN_TYPE_EMAIL; type <= LOGIN_TYPE_FACEBOOK; ++type)
      ASSERT_TRUE(g_Write_Account_File(type, "someone@test", ""));
    // None of these is a value a logout leaves behind, so the 0, 0 and -1 expected below must have
    // been written by it.
    g_ACCOUNT_INFO.m_Login_Type = c.login_type;
    g_ACCOUNT_INFO.m_Login_Step = 3;
    g_SERVER_CHANNEL_Index = 2;
    host.Clear();
    Open_Setting();
    // All three buttons have a node in every case; only their visibility, parents included, tells
    // them apart.
    for (const char* b : buttons) {
      engine::Node* node = Node(b);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->isVisibleInTree(), std::string(b) == c.button) << b;
    }
    const int sent_before = static_cast<int>(peer.receivedTypes().size());
    ASSERT_TRUE(Tap(c.button));
    for (int type = LOGIN_TYPE_EMAIL; type <= LOGIN_TYPE_FACEBOOK; ++type)
      EXPECT_EQ(g_Account_File_Exists(type), type != c.login_type) << g_Account_File_Name(type);
    EXPECT_EQ(host.Count("google_logout()"), std::string(c.host_call) == "google_logout()" ? 1 : 0);
    EXPECT_EQ(host.Count("facebook_logout()"), std::string(c.host_call) == "facebook_logout()" ? 1 : 0);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type, 0);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step, 0);
    EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
    EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Logo);
    EXPECT_EQ(gp_NT_Socket, nullptr) << "the main connection is closed (the first case had one)";
    EXPECT_EQ(static_cast<int>(peer.receivedTypes().size()), sent_before) << "a logout sends nothing";
  }
}

TEST_F(Setting_Test, ReportAddressKeepsTheNicknameOneQueryValue) {
  struct Case {
    const char* nick;
    const char* query;
  };
  // Characters with a meaning in an address must arrive as escapes: a plain & would end the id
  // value, # would start a fragment and % would be read as an escape itself. Text beyond ASCII is
  // escaped byte by byte, so three syllables of three bytes give nine escapes.
  const Case cases[] = {
      {"Budi", "Budi"},
      {"a&b=c", "a%26b%3Dc"},
      {"x#y", "x%23y"},
      {"100%", "100%25"},
      {"Budi Santoso", "Budi%20Santoso"},
      {"\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98", "%EA%B9%80%EC%B2%A0%EC%88%98"},  // three Hangul syllables
      {"a/b?c+d", "a%2Fb%3Fc%2Bd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick);
    EXPECT_EQ(Scene_Setting::Report_Address("http://r", c.nick),
              std::string("http://r/wp/index.php/laporadmin/?id=") + c.query);
  }
  // A nickname as long as the record holds arrives whole.
  const std::string longest(63, '\xED');
  const std::string address = Scene_Setting::Report_Address("http://r", longest);
  // Each byte becomes three characters, so 63 bytes give 189 after a prefix of 37, 226 in all. A
  // nickname cut short on the way would make the address shorter.
  EXPECT_EQ(address.size(), std::string("http://r/wp/index.php/laporadmin/?id=").size() + 63 * 3);
  // Without a service address the result is empty, not a path with no host.
  EXPECT_EQ(Scene_Setting::Report_Address("", "Budi"), "");

  // The buttons open both pages through the host.
  std::snprintf(g_PLAYER_INFO.m_Nick, sizeof g_PLAYER_INFO.m_Nick, "%s", "Ana & Budi");
  Open_Setting();
  // Cleared after opening, so the exact list below holds only what the two taps called, in their
  // order.
  host.Clear();
  ASSERT_TRUE(Tap("Callback_Menu_Report"));
  ASSERT_TRUE(Tap("Callback_Menu_Agree"));
  EXPECT_EQ(host.Calls(), (std::vector<std::string>{
                              "OpenURL(http://report.test/wp/index.php/laporadmin/?id=Ana%20%26%20Budi)",
                              "OpenURL(http://push.test/member/agree.php)",
                          }));
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt) << "the links keep the screen";
}

TEST_F(Setting_Test, UnwritableOptionFileKeepsTheSwitchesForTheRun) {
  // A directory where the file should be: no write can replace it.
  std::filesystem::create_directory(data_dir.File(OPTION_FILE_NAME));
  Open_Setting();
  ASSERT_TRUE(Tap("Callback_Menu_Music"));
  // Called directly to see the failure reported; the close button then saves again by itself and
  // must not be held up by it.
  EXPECT_FALSE(setting->Option_Save());
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Main) << "leaving goes on";
  EXPECT_EQ(g_Info.m_Music_On, 0);
  EXPECT_FLOAT_EQ(engine::Audio::instance().backgroundMusicVolume(), 0.f);
  EXPECT_TRUE(std::filesystem::is_directory(data_dir.File(OPTION_FILE_NAME)));
}

TEST_F(Setting_Test, RoomInMyGivesTheTouchBack) {
  Open_Setting();
  setting->CHK_Touch_Able(false);
  ASSERT_FALSE(setting->Is_Touch_Enable());
  PN_Packet p;
  p.Set_Type(PT_SC_ROOM_IN_MY);
  // The operand types set the layout: one byte, an int and two floats. Without the cast the 0
  // would go out as an int and shift everything behind it.
  p << static_cast<unsigned char>(0) << 7 << 1.f << 2.f;
  ASSERT_TRUE(Deliver(p));
  EXPECT_TRUE(setting->Is_Touch_Enable());
}

// Written for people to look at.
TEST_F(Setting_Test, ScreenshotOfTheSettings) {
  // This login type and the music switched off put one logout button and both switch positions
  // into the picture.
  g_ACCOUNT_INFO.m_Login_Type = LOGIN_TYPE_GOOGLE;
  g_Info.m_Music_On = 0;
  Open_Setting();
  for (int i = 0; i < 3; ++i) director().step(0.1f);
  const std::string path = (std::filesystem::current_path() / "scene_setting.png").string();
  ASSERT_TRUE(director().screenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace setting_test
