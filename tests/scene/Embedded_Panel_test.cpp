// The embedded-panel base inside a real screen: one owner per panel, the
// touch hand-over while it shows, and closing with or without giving the
// owner its touch back.
#include <vector>

#include "scene/Embedded_Panel.h"
#include "scene/Scene_Test_Env.h"

namespace scene_test {
namespace {

// A panel that records the touch wishes handed to it.
struct Recording_Panel : Embedded_Panel {
  bool Open(Scene_Base* owner) {
    if (!Attach(owner, 1.f, 1.f)) return false;
    setVisible(true);
    return true;
  }
  void Touch_Able(bool on) override { wishes.push_back(on); }
  std::vector<bool> wishes;
};

class Embedded_Panel_Test : public Scene_Fixture {
 protected:
  void TearDown() override {
    screen->Set_Popup(nullptr);
    Scene_Fixture::TearDown();
  }
  Recording_Panel panel;
};

TEST_F(Embedded_Panel_Test, APanelKeepsItsFirstOwner) {
  ASSERT_TRUE(panel.Open(screen));
  EXPECT_EQ(panel.Get_Owner(), screen);
  EXPECT_TRUE(panel.Open(screen)) << "the same owner again";
  Test_Screen other;
  EXPECT_FALSE(panel.Open(&other));
  EXPECT_EQ(panel.Get_Owner(), screen);
  EXPECT_FALSE(panel.Open(nullptr));
}

TEST_F(Embedded_Panel_Test, WhileItShowsTheOwnersTouchWishGoesToThePanel) {
  ASSERT_TRUE(panel.Open(screen));
  screen->Set_Popup(&panel);
  screen->CHK_Touch_Able(false);
  EXPECT_EQ(panel.wishes, std::vector<bool>{false});
  EXPECT_TRUE(screen->Is_Scene_Touch()) << "the screen keeps its own wish while the panel shows";
}

struct Close_Case {
  const char* name;
  int enable_owner;
  std::vector<bool> wishes;  // handed to the panel, in order
  bool owner_touch;          // the owner's own wish afterwards
};

TEST_F(Embedded_Panel_Test, ClosingHidesThePanelAndOptionallyGivesTheOwnerItsTouchBack) {
  const Close_Case cases[] = {
      // The owner's gating passes true on to the panel first; the panel's
      // buttons go off after it.
      {"owner takes touches again", 1, {true, false}, true},
      {"owner left as it is", 0, {false}, false},
  };
  for (const Close_Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->Set_Popup(nullptr);
    screen->CHK_Touch_Able(false);  // the screen refused touches when it opened the panel
    ASSERT_TRUE(panel.Open(screen));
    screen->Set_Popup(&panel);
    panel.wishes.clear();
    panel.Close(c.enable_owner);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.wishes, c.wishes);
    EXPECT_EQ(screen->Is_Scene_Touch(), c.owner_touch);
    EXPECT_EQ(screen->Is_Touch_Enable(), c.owner_touch);
  }
}

TEST_F(Embedded_Panel_Test, TheBasePanelTakesNoMessage) {
  PN_Packet p(PT_SC_ROOM_LIST);
  p << static_cast<unsigned char>(0);
  EXPECT_FALSE(panel.Packet_Process_Screen(p, PT_SC_ROOM_LIST));
}

}  // namespace
}  // namespace scene_test
