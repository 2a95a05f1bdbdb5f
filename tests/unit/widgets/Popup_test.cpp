// Popup and Message_Composer through the real headless director: growing in
// and shrinking out in 0.2 s, the dim layer shown and hidden with the plate,
// the composer's nodes and names, its keyboard on a touch of the well (30
// characters), its buttons, and the banned-word check on a copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/BANNED_WORD.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "scene/Scene_Base.h"
#include "support/Recording_Host.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Message_Composer.h"
#include "widgets/Popup.h"
#include "widgets/TextField_Ex.h"

namespace {

// Opens and closes a popup and a message composer, and checks the scale, visibility, names and
// text of the nodes they work on. The recording host is installed before the scene is made and
// removed only after the nodes are gone. Time passes only through Frames, so each Open or Close is
// followed by enough frames to outlast the 0.2 s scaling. Composer_Test extends the fixture with
// an owner node and a composer whose callbacks leave marks the tests can read.
class Popup_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Set_Host(&host_);
    scene_ = render_test::freshScene();
  }
  void TearDown() override {
    if (engine::Scene* s = render_test::director().runningScene()) s->removeAllChildren();
    // Nodes waiting for a deferred release are freed here, while the host is still installed.
    engine::releaseDeferredNodes();
    g_BANNED_WORD.Clear();
    // The global host pointer refers to a member of this fixture and would dangle once the fixture
    // is destroyed.
    g_Set_Host(nullptr);
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) render_test::director().step(dt);
  }

  Recording_Host host_;
  engine::Scene* scene_ = nullptr;
};

TEST_F(Popup_Test, GrowsInToItsScaleAndShrinksOutThenHidesItsDimAndCallsBack) {
  engine::Node* dim = scene_->add(engine::LayerColor::create(engine::Color3B{0, 0, 0}, 150));
  dim->setVisible(false);
  engine::Node* plate = scene_->add(engine::Sprite::create());
  plate->setVisible(false);
  // The pair is the scale to grow to, one value per axis. It differs from 1 and between x and y,
  // so a popup that ignored either would be caught.
  Popup popup(plate, {1.5f, 0.5f}, dim);
  EXPECT_FALSE(popup.Is_Open());

  popup.Open();
  EXPECT_TRUE(popup.Is_Open());
  EXPECT_TRUE(dim->isVisible());
  // Open sets the scale to zero at once, before any frame, so the plate does not flash up at its
  // old size.
  EXPECT_FLOAT_EQ(plate->scaleX(), 0.f);
  Frames(1, 0.1f);
  EXPECT_NEAR(plate->scaleX(), 0.75f, 1e-4f) << "half way at 0.1 s";
  // This brings the total to 0.3 s, past the end of the grow, and the scale must stop exactly at
  // its target.
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(plate->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(plate->scaleY(), 0.5f);

  int closed = 0;
  popup.Close([&closed] { ++closed; });
  Frames(1, 0.1f);
  // The popup counts as open until the shrink ends; the dim layer and the callback wait for the
  // same moment.
  EXPECT_TRUE(popup.Is_Open()) << "still shrinking";
  EXPECT_EQ(closed, 0);
  Frames(3, 0.1f);
  EXPECT_FALSE(popup.Is_Open());
  EXPECT_FALSE(dim->isVisible());
  EXPECT_EQ(closed, 1);

  // Hiding drops a grow under way.
  popup.Open();
  Frames(1, 0.05f);
  popup.Hide();
  EXPECT_FALSE(popup.Is_Open());
  EXPECT_FALSE(dim->isVisible());
  // Taken a quarter of the way into the grow. A grow still running would change the scale during
  // the following 0.3 s.
  const float scale = plate->scaleX();
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(plate->scaleX(), scale);
}

TEST_F(Popup_Test, WithoutAPlateNothingHappens) {
  Popup popup;
  popup.Open();
  // The callback is dropped, not called at once, so a caller cannot count on it when there is no
  // plate.
  popup.Close([] { FAIL() << "no plate, no callback"; });
  popup.Hide();
  EXPECT_FALSE(popup.Is_Open());
}

// Builds a composer under an owner node, with the plate's decorator, cancel and send each recorded
// in a member.
class Composer_Test : public Popup_Test {
 protected:
  void SetUp() override {
    Popup_Test::SetUp();
    owner_ = scene_->add(std::make_unique<Scene_Base>());
    Message_Composer::Look look;
    // The picture does not exist, so the size checked later can come only from plate_size.
    look.plate_picture = "no_such_plate.png";
    look.plate_size = {420, 420};
    look.plate_name = "Test_Writing";
    look.position = {240, 400};
    look.area_name = "Test_Field_Area";
    look.field_name = "TextField_Test";
    look.placeholder = "Tulis pesan";
    look.ink = engine::Color3B{0, 0, 0};
    look.menu_name = "Menu_Test";
    look.button_sheet = art::kBtn_Common;
    look.cancel_states = One_Cell({0, 1});
    look.send_states = One_Cell({0, 4});
    // The 7 becomes the z order of the plate. The three callbacks are the decorator, which gets
    // the plate during Build, then cancel, then send.
    composer_.Build(
        *owner_, 7, look, owner_, [this](engine::Sprite* plate) { decorated_ = plate; }, [this] { ++cancels_; },
        [this] { ++sends_; });
  }

  // Gives null when no button has the name, so callers check the result before using it.
  engine::MenuItem* Button(const std::string& name) {
    for (const auto& child : composer_.Get_Menu()->children())
      if (child->name() == name) return static_cast<engine::MenuItem*>(child.get());
    return nullptr;
  }

  Scene_Base* owner_ = nullptr;
  Message_Composer composer_;
  engine::Sprite* decorated_ = nullptr;
  int cancels_ = 0;
  int sends_ = 0;
};

TEST_F(Composer_Test, BuildsItsPlateHiddenWithTheScreensNamesAndPlaces) {
  engine::Sprite* plate = composer_.Get_Plate();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(decorated_, plate) << "the screen decorates the plate before the well";
  EXPECT_EQ(plate->name(), "Test_Writing");
  EXPECT_EQ(plate->zOrder(), 7);
  EXPECT_FALSE(plate->isVisible());
  EXPECT_EQ(plate->contentSize(), (engine::Size{420, 420})) << "measured without its picture";
  EXPECT_EQ(composer_.Get_Field_Area()->name(), "Test_Field_Area");
  EXPECT_EQ(composer_.Get_Field_Area()->position(), Message_Composer::kFieldAt);
  EXPECT_EQ(composer_.Get_Field()->name(), "TextField_Test");
  EXPECT_EQ(composer_.Get_Menu()->name(), "Menu_Test");
  engine::MenuItem* cancel = Button("Callback_Post_Cancle");
  engine::MenuItem* send = Button("Callback_Post_Send_Post");
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(cancel->position(), (engine::Vec2{Message_Composer::kCancelX, Message_Composer::kButtonsY}));
  EXPECT_EQ(send->position(), (engine::Vec2{Message_Composer::kSendX, Message_Composer::kButtonsY}));
  // activate runs the callback directly, with no touch and no release animation, so the counters
  // can be read without a frame.
  cancel->activate();
  send->activate();
  EXPECT_EQ(cancels_, 1);
  EXPECT_EQ(sends_, 1);
}

TEST_F(Composer_Test, OpensClearedAndATouchOnTheWellOpensTheKeyboardForThirtyCharacters) {
  composer_.Get_Field()->setString("left over");
  // The point is taken once, before opening, and used again afterwards: the same touch is refused
  // while closed and accepted when open.
  const engine::Vec2 on_well = composer_.Get_Field_Area()->worldBoundingBox().center();
  EXPECT_FALSE(composer_.Touch_Field(on_well)) << "closed";

  composer_.Open();
  Frames(3, 0.1f);
  EXPECT_TRUE(composer_.Is_Open());
  // Open empties the field, so "left over" from before is gone.
  EXPECT_EQ(composer_.Text(), "");
  EXPECT_FALSE(composer_.Touch_Field(on_well + engine::Vec2{0, 200}));
  EXPECT_FALSE(composer_.Get_Field()->isAttached());
  EXPECT_TRUE(composer_.Touch_Field(on_well));
  EXPECT_TRUE(composer_.Get_Field()->isAttached());
  EXPECT_EQ(composer_.Get_Field()->Get_CHAR_Count_Max(), Message_Composer::kMessageMax);

  // The host keyboard is told the limit of its field.
  EXPECT_EQ(host_.Count("textInputLength(0,30)"), 1);
  EXPECT_EQ(host_.Count("textInputIndex(0)"), 1);
  // Typed text reaches the field because the touch attached it to the keyboard.
  render_test::director().injectText("halo");
  EXPECT_EQ(composer_.Text(), "halo");
  composer_.Get_Field()->detachWithIME();

  composer_.Close();
  Frames(3, 0.1f);
  EXPECT_FALSE(composer_.Is_Open());
}

TEST_F(Composer_Test, BannedWordsAreFoundOnACopy) {
  // Loads a table with a single word. TearDown clears it again, as the word list is global.
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("WORD\t1\r\n0\tjelek\r\n"));
  struct Case {
    const char* text;
    bool banned;
  } cases[] = {{"halo teman", false}, {"kamu jelek", true}, {"JELEK", false}, {"", false}};
  // The word is found inside a longer text, the match is case-sensitive ("JELEK" passes), and an
  // empty text has no match.
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(Message_Composer::Has_Banned_Word(text), c.banned) << c.text;
    // Compared with the literal again, so a check that masked the word in place would show up
    // here.
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
