// The age picker: its six buttons, what each stores, the way back without a
// change, and its message drain against a real TestPeer.
#include "engine/LabelTTF.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_CHAR_Test_Env.h"
#include "widgets/Menu_Ex.h"

namespace char_test {
namespace {

// Runs the age picker directly as the current scene and judges it by what it leaves behind: the
// year in the account record, the scene requested next and the label of the form that then opens.
// The table below feeds one parameterised test that follows each button's tag into the record and
// back onto the form. The other tests cover the layout, the two ways out and the touch lock. Those
// that send messages connect and key the peer before the picker opens.
struct Age_Case {
  int index;
  int tag;
  const char* text;
};

constexpr Age_Case kAges[] = {{0, 10, "Umur 10~19"}, {1, 20, "Umur 20~29"}, {2, 30, "Umur 30~39"},
                              {3, 40, "Umur 40~49"}, {4, 50, "Umur 50~59"}, {5, 60, "Umur 60~69"}};

class Year_Test : public Character_Fixture {
 protected:
  // Replaces the running scene without going through the form, so no scene request is recorded by
  // opening the picker. The zero-length frame applies the replacement; without it Running would
  // still look at the old scene and give nullptr.
  Scene_CHAR_Year* Open_Year() {
    director().replaceScene(Scene_CHAR_Year::scene());
    director().step(0.f);
    return Running<Scene_CHAR_Year>();
  }
};

class Year_Button_Test : public Year_Test, public ::testing::WithParamInterface<Age_Case> {};

TEST_P(Year_Button_Test, ButtonStandsInItsRowAndStoresItsTag) {
  const Age_Case& c = GetParam();
  g_ACCOUNT_INFO.m_Year = 0;
  ASSERT_NE(Open_Year(), nullptr);
  engine::Node* button = Find_Running("Callback_Menu_Btn", c.tag);
  ASSERT_NE(button, nullptr);
  const engine::Size win = director().winSize();
  const engine::Vec2 centre = button->worldBoundingBox().center();
  EXPECT_NEAR(centre.x, 0.5f * win.width, 0.5f);
  // Rows go down by a tenth of the window height from 0.73: index 0 stands at 0.73, index 5 at
  // 0.73 - 0.5 = 0.23.
  EXPECT_NEAR(centre.y, (0.73f - 0.1f * static_cast<float>(c.index)) * win.height, 0.5f);
  ASSERT_FALSE(button->children().empty());
  bool labelled = false;
  for (const auto& child : button->children()) labelled |= child->text() == c.text;
  EXPECT_TRUE(labelled) << c.text;

  ASSERT_TRUE(Press("Callback_Menu_Btn", c.tag));
  // The tag itself is the stored value, so the button tagged 30 stores 30 and not its index 2.
  EXPECT_EQ(g_ACCOUNT_INFO.m_Year, c.tag);
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Year_Label()->string(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Ages, Year_Button_Test, ::testing::ValuesIn(kAges),
                         [](const ::testing::TestParamInfo<Age_Case>& info) {
                           return "Age" + std::to_string(info.param.tag);
                         });

TEST_F(Year_Test, ShowsSixButtonsAndTheQuitButton) {
  Scene_CHAR_Year* year = Open_Year();
  ASSERT_NE(year, nullptr);
  EXPECT_STREQ(year->typeName(), "Scene_CHAR_Year");
  EXPECT_EQ(g_List_Scene_ID, 8);
  int buttons = 0;
  for (const auto& item : year->Get_Menu()->children()) buttons += item->name() == "Callback_Menu_Btn";
  EXPECT_EQ(buttons, Scene_CHAR_Year::kButtons);
  engine::Node* quit = Find_Running("Callback_Menu_Quit");
  ASSERT_NE(quit, nullptr);
  const engine::Size win = director().winSize();
  EXPECT_NEAR(quit->worldBoundingBox().center().x, 0.89f * win.width, 0.5f);
  EXPECT_NEAR(quit->worldBoundingBox().center().y, 0.93f * win.height, 0.5f);
  Screenshot("character_year_picker.png");
}

TEST_F(Year_Test, QuitButtonAndBackKeyReturnWithoutAChange) {
  for (const bool back_key : {false, true}) {
    g_ACCOUNT_INFO.m_Year = 40;
    ASSERT_NE(Open_Year(), nullptr);
    // Both ways out request the same scene, so the request left by the quit button's pass would
    // satisfy the back key's pass if it were not cleared here.
    g_Clear_Last_Requested_Scene();
    if (back_key) {
      director().injectKey(engine::KeyCode::Back);
      director().step(0.f);
    } else {
      ASSERT_TRUE(Press("Callback_Menu_Quit"));
    }
    EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Character) << (back_key ? "back key" : "quit");
    Scene_Character* form = Wait_For<Scene_Character>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Year, 40);
    EXPECT_EQ(form->Get_Year_Label()->string(), "Umur 40~49");
  }
}

TEST_F(Year_Test, TouchRefusedUntilMessage22AndOtherMessagesAreDropped) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Scene_CHAR_Year* year = Open_Year();
  ASSERT_NE(year, nullptr);
  year->CHK_Touch_Able(false);

  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value()) << "back key refused while touch is off";
  // Press reports that a visible button was tapped, not that the tap was accepted, so it is true
  // here as well; the refusal shows in the absence of a scene request.
  ASSERT_TRUE(Press("Callback_Menu_Btn", 30));
  EXPECT_FALSE(g_Last_Requested_Scene().has_value()) << "buttons refused while touch is off";

  // A reply the picker has no use for, then a 22: the first leaves the queue
  // changing nothing, the second only gives touch back.
  Msg_SC_Account_Create stray;
  // A non-zero index makes a wrongly applied reply visible, since the record is expected to stay
  // at 0.
  stray.m_Player_Index = 77;
  PN_Packet room(PT_SC_ROOM_IN_MY);
  room << static_cast<unsigned char>(0) << 12 << 1.5f << 2.5f;
  ASSERT_TRUE(peer.send(stray));
  ASSERT_TRUE(peer.send(room));
  // The stray reply was sent first on the same connection, so by the time the second message has
  // given touch back the first has been taken from the queue too, and the checks below cover both.
  ASSERT_TRUE(Step_Until([&] { return year->Is_Touch_Enable(); }));
  EXPECT_EQ(g_ACCOUNT_INFO.m_Player_Index, 0);
  EXPECT_EQ(gp_NT_Socket->Get_NT_Packet_Buffer().Get_Used_Length(), 0);
  EXPECT_EQ(Running<Scene_CHAR_Year>(), year) << "nothing but touch";
  ASSERT_TRUE(Press("Callback_Menu_Btn", 30));
  EXPECT_EQ(g_ACCOUNT_INFO.m_Year, 30);
}

TEST_F(Year_Test, ShortMessage22StillOnlyEnablesTouch) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Scene_CHAR_Year* year = Open_Year();
  ASSERT_NE(year, nullptr);
  year->CHK_Touch_Able(false);
  PN_Packet room(PT_SC_ROOM_IN_MY);
  room << static_cast<unsigned char>(0) << static_cast<unsigned char>(1);  // cut short
  ASSERT_TRUE(peer.send(room));
  // The payload holds two bytes where the test above sends a byte, an int and two floats. Touch
  // still comes back, so the picker must act on the message's type and not depend on reading its
  // fields.
  ASSERT_TRUE(Step_Until([&] { return year->Is_Touch_Enable(); }));
  EXPECT_EQ(Running<Scene_CHAR_Year>(), year);
}

}  // namespace
}  // namespace char_test
