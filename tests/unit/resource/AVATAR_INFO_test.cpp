// The composed avatar on a headless director, with real pictures named by a
// pack built by triviora-pack: expressions driven by a seeded generator,
// worn parts and their bounds, the pet's walks and depth, mirroring, the
// touch box, the breathing, the level-up effect and the host badge. Ends
// with a screenshot of two avatars and a pet (avatar_screenshot.png in the
// test's working directory).
#include "widgets/AVATAR_INFO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/CResource.h"
#include "data/Info.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/Counting_New.h"
#include "support/Data_Dir.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Random_Source.h"

namespace {

namespace fs = std::filesystem;

// Drives AVATAR_INFO by hand-fed time and checks what its sprites show. The fixture writes plain
// pictures and text sources, has the pack tool turn them into a pack, loads that into g_Resource
// and g_Info, and gives each test a fresh layer. Tests then advance Process for expressions and
// the pet, the director's step for sprite actions, or both through Frame, and compare texture
// rectangles, depths and positions. Where chance decides a wait, a second generator with the same
// seed predicts it. The two globals outlive a test, so TearDown has to reset them.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

engine::Rect R(float x, float y, float w, float h) { return engine::Rect{{x, y}, {w, h}}; }

// Test pictures: sheets of the sizes the avatar cuts, one colour each.
struct Picture {
  int number;
  const char* file;
  int w, h;
  SDL_Color color;
};
// The numbers tie three places together: the line in resources(), the texture column in items()
// and the Get_Texture calls in the tests. They must stay below 200, the count resources() writes.
// The sizes fix the cells: a 512 x 512 body holds 4 x 2 cells of 128 x 256, and the 252 x 168 pet
// sheet 3 x 2 cells of 84 x 84.
const Picture PICTURES[] = {
    {45, "body_f.png", 512, 512, {250, 190, 200, 255}},  {77, "body_m.png", 512, 512, {190, 200, 250, 255}},
    {61, "shadow.png", 84, 84, {40, 40, 40, 160}},       {86, "column.png", 512, 512, {255, 250, 150, 255}},
    {87, "glow.png", 512, 512, {255, 200, 90, 255}},     {100, "effect.png", 512, 256, {120, 255, 255, 200}},
    {110, "pet.png", 252, 168, {200, 140, 60, 255}},     {170, "top.png", 512, 256, {60, 170, 80, 255}},
    {171, "bottom.png", 512, 256, {50, 60, 160, 255}},   {172, "hair.png", 512, 256, {120, 70, 30, 255}},
    {173, "hat.png", 512, 256, {220, 60, 60, 255}},      {174, "back.png", 512, 256, {240, 240, 240, 255}},
    {177, "hair_back.png", 512, 256, {90, 50, 20, 255}},
};

// Writes a line for each number from 0 to 199, so a number absent from PICTURES still exists but
// reads NONE. Number 150 is such a one, and the item without a picture depends on it.
std::string resources() {
  std::string s = "COUNT\t200\n";
  for (int n = 0; n < 200; ++n) {
    std::string file = "NONE";
    for (const Picture& p : PICTURES) {
      if (p.number == n) file = p.file;
    }
    s += std::to_string(n) + "\t" + file + "\n";
  }
  return s;
}

// One item line: body texture and rectangle (and part 2's back picture).
std::string item(int value1, int body, int x, int y, int w, int h, int part, int back = 0, int bx = 0) {
  std::ostringstream o;
  o << value1 << "\t0\t0\t0\t100\t100\t0\t0\t0\t0\t" << body << "\t" << x << "\t" << y << "\t" << w << "\t" << h;
  // Only part 2 rows carry the five extra columns. With back 177 they end in 177, 0, 0, 128, 256;
  // with back 0 all five are 0, which stands for no back picture.
  if (part == 2) o << "\t" << back << "\t" << bx << "\t0\t" << (back ? 128 : 0) << "\t" << (back ? 256 : 0);
  return o.str() + "\n";
}

// Two items for every worn part (part 5: a 128 and a 64 pixel effect;
// part 2: item 0 with a back picture, item 1 without; part 0 item 1 names a
// texture without a picture), three pet items (0 = no pet).
std::string items() {
  std::string s;
  const char* head = "value1\tcard\tx\ty\tw\th\tname\tvalue8\tmoney\tjewel\tbody\tx\ty\tw\th\n";
  const int worn[5] = {170, 171, 172, 173, 174};
  for (int part = 0; part < 5; ++part) {
    s += "PART\t2\n";
    s += head;
    // 177 is passed for every worn part, but item() writes it for part 2 alone.
    s += item(0, worn[part], 0, 0, 128, 256, part, 177, 0);
    s += item(1, part == 0 ? 150 : worn[part], 128, 0, 128, 256, part, 0);
  }
  s += "PART\t2\n";
  s += head;
  s += item(0, 100, 0, 0, 128, 128, 5);
  // Both sizes give eight frames in rows of four: 128 pixel frames fill the 512 x 256 sheet, 64
  // pixel frames only its 256 x 128 corner.
  s += item(1, 100, 0, 0, 64, 64, 5);
  s += "PART\t3\n";
  s += head;
  s += item(0, 110, 0, 0, 84, 84, 6);
  s += item(1, 110, 0, 0, 84, 84, 6);
  s += item(2, 110, 84, 0, 84, 84, 6);
  return s;
}

constexpr unsigned char NO_PET = 9;  // past the pet list: no pet sprite at all

// Gives each test its own temporary directory, pack, scene and layer. The scene and layer pointers
// do not own their nodes; a test that removes the layer itself must set layer_ to null, or
// TearDown would use a dead pointer.
class AvatarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_test::director();
    scene_ = render_test::freshScene();
    ASSERT_TRUE(dir_.Ok());
    // Emptied so that pictures cached by an earlier test, under the same file names, do not stand
    // in for the ones written below.
    engine::TextureCache::instance().removeAll();
    g_Info.Restore_Initial();
    for (const Picture& p : PICTURES) ASSERT_TRUE(render_test::writeSolidPng(dir_.File(p.file), p.w, p.h, p.color));
    Build_Pack(resources(), items());
    g_Resource.Init_Resource();
    // Three pet items show that the pack was both built and read before a test relies on it.
    ASSERT_EQ(g_Info.m_Male_Item[6].Get_Count(), 3);
    layer_ = scene_->add(engine::Layer::create());
    ASSERT_NE(layer_, nullptr);
  }
  void TearDown() override {
    if (layer_) layer_->removeFromParent();
    // Removed nodes are released here, ahead of the textures they draw with.
    engine::releaseDeferredNodes();
    g_Resource.Remove_All();
    engine::drainMainThreadQueue();
    g_Info.Restore_Initial();
  }

  // Writes the five sources in the order the pack takes them and runs the tool on them. The same
  // catalogue serves as source 1 and source 2, so both genders start with equal item lists; a test
  // that needs them to differ has to change g_Info afterwards.
  void Build_Pack(const std::string& res, const std::string& catalogue) {
    const std::string sources[] = {
        dir_.Write("0.txt", res), dir_.Write("1.txt", catalogue), dir_.Write("2.txt", catalogue),
        dir_.Write("3.txt", "GRADE\t1\nBADGE\t5\nt\tn\n0\t240\n"), dir_.Write("4.txt", "a\tb\tc\n0\t0\t0\n")};
    std::string cmd = quoted(TRIVIORA_PACK_EXE) + " build -o " + quoted(dir_.File("Quiz.Pac"));
    for (const std::string& s : sources) cmd += " " + quoted(s);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  // One frame: the screen's Process, then the director (actions, drawing).
  void Frame(AVATAR_INFO& a, float dt) {
    // Process comes first so that the depth and position it sets are already in place when the
    // director draws. Tests that want only one of the two clocks call Process or step directly.
    a.Process(dt);
    engine::Director::instance().step(dt);
  }

  void Build(AVATAR_INFO& a, unsigned char gender, unsigned char pet, int mode, float sx = 1.f, float sy = 1.f) {
    // Indexed by part: 0 to 5 are worn items, all item 0 here, and 6 is the pet. Passing NO_PET as
    // the last entry leaves the avatar without a pet sprite.
    const unsigned char wear[7] = {0, 0, 0, 0, 0, 0, pet};
    a.Init_AVATAR_INFO(layer_, sx, sy, gender, wear, mode);
    ASSERT_TRUE(a.Is_Used());
  }

  engine::Scene* scene_ = nullptr;
  engine::Layer* layer_ = nullptr;
  Temp_Data_Dir dir_;
};

// --- expressions ---

struct Feel_Case {
  unsigned char feel;
  engine::Vec2 first;
  engine::Vec2 second;
  float second_time;
};

// Two generators with one seed give the same numbers, so twin foretells each wait the avatar
// draws. It draws once a round, so the prediction holds only while the avatar takes nothing else
// from its generator; an extra draw would put the two out of step.
TEST_F(AvatarTest, ExpressionCyclePerFeelFollowsTheSeededGenerator) {
  const Feel_Case cases[] = {
      {0, {0, 0}, {128, 0}, 0.05f},
      {1, {256, 0}, {384, 0}, 0.5f},
      {2, {0, 256}, {128, 256}, 0.5f},
      {3, {256, 256}, {384, 256}, 0.5f},
  };
  for (const Feel_Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.feel));
    Random_Source random(1234u + c.feel);
    Random_Source twin(1234u + c.feel);
    AVATAR_INFO a;
    a.Set_Random_Source(&random);
    Build(a, 1, NO_PET, 1);
    a.Set_Feel(c.feel, false);
    engine::Sprite* body = a.Get_Body();
    ASSERT_NE(body, nullptr);
    a.Process(0.f);  // the timer is at 0: the held cell and a new wait
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(body->textureRect(), R(c.first.x, c.first.y, 128, 256));
      // Below(300) gives 0 to 299, hence waits of 1.00 to 3.99 s. For a draw of 37 the wait is
      // 1.37 s: the cell is still held after 1.35 s and has changed after 1.38 s.
      const float wait = static_cast<float>(100 + twin.Below(300)) / 100.f;
      ASSERT_GE(wait, 1.f);
      ASSERT_LT(wait, 4.f);
      a.Process(wait - 0.02f);
      EXPECT_EQ(body->textureRect(), R(c.first.x, c.first.y, 128, 256)) << "held for " << wait << " s";
      a.Process(0.03f);
      EXPECT_EQ(body->textureRect(), R(c.second.x, c.second.y, 128, 256));
      a.Process(c.second_time - 0.02f);
      EXPECT_EQ(body->textureRect(), R(c.second.x, c.second.y, 128, 256));
      a.Process(0.03f);  // the short cell's time is up: the held cell with the next wait
    }
    // Clears the sprites of this case so the next avatar starts on an empty layer.
    layer_->removeAllChildren();
  }
}

TEST_F(AvatarTest, OutOfRangeFeelIsIgnored) {
  AVATAR_INFO a;
  Build(a, 0, 1, 1);
  a.Set_Feel(AVATAR_FEEL_SAD, true);
  // Feels run from 0 to 3, so 4 is the first value past the end and 255 the largest that fits.
  // Both must leave the avatar and the pet as the sad feel set them, with the pet at look 2, the
  // last of its looks.
  a.Set_Feel(4, true);
  a.Set_Feel(255, false);
  EXPECT_EQ(a.Get_Feel(), AVATAR_FEEL_SAD);
  EXPECT_EQ(a.Get_Pet_Feel(), 2);
  a.Pet_Feel(3);
  EXPECT_EQ(a.Get_Pet_Feel(), 2);
  a.Process(0.f);
  EXPECT_EQ(a.Get_Body()->textureRect(), R(256, 256, 128, 256));
}

// Following maps feel 0 to look 0, 1 to 1 and 3 to 2, while feel 2 leaves the pet as it was. That
// is why feel 2 is tried from two different starts: a fixed mapping could satisfy one of them but
// not both.
TEST_F(AvatarTest, PetFeelFollowsTheAvatarExceptWhenAngry) {
  struct Case {
    unsigned char start_pet;
    unsigned char feel;
    bool follow;
    unsigned char pet;
  };
  const Case cases[] = {
      {2, 0, true, 0}, {0, 1, true, 1}, {0, 3, true, 2}, {1, 2, true, 1}, {2, 2, true, 2}, {0, 3, false, 0},
  };
  for (const Case& c : cases) {
    AVATAR_INFO a;
    Build(a, 1, 1, 1);
    a.Pet_Feel(c.start_pet);
    a.Set_Feel(c.feel, c.follow);
    EXPECT_EQ(a.Get_Pet_Feel(), c.pet) << int(c.start_pet) << " feel " << int(c.feel) << " follow " << c.follow;
  }
}

// The pet's two looks are not on a free clock: once the first has run out, the second may begin
// only while the body holds its first cell. The long frown of the angry feel opens a window in
// which that rule can be seen.
TEST_F(AvatarTest, PetSecondLookWaitsForTheBodyPhase) {
  struct Case {
    unsigned char pet_feel;
    engine::Rect first;
    engine::Rect second;
  };
  const Case cases[] = {
      {1, R(168, 0, 84, 84), R(0, 84, 84, 84)},
      {2, R(84, 84, 84, 84), R(168, 84, 84, 84)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pet_feel));
    Random_Source random(99);
    Random_Source twin(99);
    AVATAR_INFO a;
    a.Set_Random_Source(&random);
    Build(a, 1, 1, 1);
    a.Set_Feel(AVATAR_FEEL_ANGRY, false);  // its frown lasts 0.5 s
    a.Pet_Feel(c.pet_feel);
    engine::Sprite* pet = a.Get_Pet();
    ASSERT_NE(pet, nullptr);
    a.Process(0.f);  // body: held cell, waiting (phase 1); pet: first look for 0.1 s
    EXPECT_EQ(pet->textureRect(), c.first);
    const float wait = static_cast<float>(100 + twin.Below(300)) / 100.f;
    a.Process(wait);  // body frowns (phase 0); the pet's 0.1 s are long over, yet it waits
    EXPECT_EQ(a.Get_Body()->textureRect(), R(128, 256, 128, 256));
    // Within one Process the body moves before the pet. A pet handled first would still find the
    // body in phase 1 here and take its second look.
    EXPECT_EQ(pet->textureRect(), c.first);
    a.Process(0.3f);
    EXPECT_EQ(pet->textureRect(), c.first);
    // 0.3 + 0.25 = 0.55 s, just past the 0.5 s of the frown.
    a.Process(0.25f);  // the frown ends: body waits again, and the pet takes its second look
    EXPECT_EQ(a.Get_Body()->textureRect(), R(0, 256, 128, 256));
    EXPECT_EQ(pet->textureRect(), c.second);
    a.Process(0.16f);
    EXPECT_EQ(pet->textureRect(), c.first);
    layer_->removeAllChildren();
  }
}

// --- parts ---

TEST_F(AvatarTest, PartsTakeTheirItemPictureAndKeepItOutOfRange) {
  AVATAR_INFO a;
  Build(a, 1, 0, 0);
  struct Case {
    unsigned char part;
    unsigned char item;
    int z;
    engine::Rect rect;
  };
  const Case cases[] = {
      {1, 1, 1, R(128, 0, 128, 256)}, {1, 2, 1, R(128, 0, 128, 256)},  // 2 is past the list: unchanged
      {2, 1, 4, R(128, 0, 128, 256)}, {3, 1, 6, R(128, 0, 128, 256)}, {3, 255, 6, R(128, 0, 128, 256)},
      {4, 1, 0, R(128, 0, 128, 256)}, {4, 0, 0, R(0, 0, 128, 256)},
  };
  for (const Case& c : cases) {
    a.Set_Avatar(c.part, c.item);
    engine::Sprite* s = a.Get_Part(c.part);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->textureRect(), c.rect) << "part " << int(c.part) << " item " << int(c.item);
    EXPECT_EQ(s->zOrder(), c.z);
    EXPECT_NE(s->texture(), nullptr);
  }
  // With the table above this fixes the layers from back to front: part 4 at 0, part 1 at 1, part
  // 0 at 2, the body at 3, part 2 at 4, part 5 at 5 and part 3 at 6.
  EXPECT_EQ(a.Get_Part(0)->zOrder(), 2);
  EXPECT_EQ(a.Get_Part(5)->zOrder(), 5);
  EXPECT_EQ(a.Get_Body()->zOrder(), 3);

  a.Set_Avatar(7, 0);  // no such part
  // A typed null pointer selects the overload that takes a whole wear list. Like the unknown part
  // 7, it must change nothing, so part 1 keeps item 1.
  const unsigned char* none = nullptr;
  a.Set_Avatar(none);
  EXPECT_EQ(a.Get_Part(1)->textureRect(), R(128, 0, 128, 256));
}

TEST_F(AvatarTest, ItemWithoutAPictureShowsNothingAndDoesNotTouch) {
  AVATAR_INFO a;
  Build(a, 1, 0, 0);
  a.Set_Position(240, 300);
  // At scale 1 part 0 covers x 176 to 304 and y 300 to 556, so this point lies well inside. When
  // the same point fails below, the missing picture is the cause and not the geometry.
  ASSERT_TRUE(a.Is_Touch({240, 400}));
  a.Set_Avatar(0, 1);  // texture 150 has no picture
  ASSERT_NE(a.Get_Part(0), nullptr);
  // The sprite itself stays and only loses its texture, so a later item can still use it.
  EXPECT_EQ(a.Get_Part(0)->texture(), nullptr);
  EXPECT_FALSE(a.Is_Touch({240, 400}));
  Frame(a, 0.1f);  // draws without a texture
}

TEST_F(AvatarTest, PartFiveLoopsEightFramesOfItsItemSize) {
  for (unsigned char it : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(it));
    AVATAR_INFO a;
    Build(a, 1, NO_PET, 0);
    a.Set_Avatar(5, it);
    const float w = it == 0 ? 128.f : 64.f;
    std::vector<engine::Rect> expected;
    // Frame i sits in column i % 4 and row i / 4: frame 5 of the 64 pixel item starts at (64, 64),
    // that of the 128 pixel item at (128, 128).
    for (int i = 0; i < 8; ++i) expected.push_back(R((i % 4) * w, (i / 4) * w, w, w));
    engine::Sprite* s = a.Get_Part(5);
    ASSERT_NE(s, nullptr);
    std::vector<engine::Rect> seen;
    for (int f = 0; f < 40; ++f) {
      engine::Director::instance().step(0.025f);
      // Only changes are recorded, so the list holds the order of the frames whatever time each
      // one lasts.
      if (seen.empty() || !(seen.back() == s->textureRect())) seen.push_back(s->textureRect());
    }
    // Nine entries are one full loop and the step back to its start; the 40 steps of 0.025 s have
    // to cover that within 1 s.
    ASSERT_GE(seen.size(), 9u);
    // Every change goes to the next frame, the eighth back to the first.
    for (size_t i = 1; i < seen.size(); ++i) {
      // Looked up rather than assumed to be frame 0, so only the order counts. A skipped frame
      // would fail the comparison with the next one.
      auto at = std::find(expected.begin(), expected.end(), seen[i - 1]);
      ASSERT_NE(at, expected.end());
      const size_t next = (static_cast<size_t>(at - expected.begin()) + 1) % 8;
      EXPECT_EQ(seen[i], expected[next]);
    }
    layer_->removeAllChildren();
  }
}

TEST_F(AvatarTest, PartTwoSecondPictureFollowsTheItem) {
  AVATAR_INFO a;
  Build(a, 0, 0, 0);  // item 0 of part 2 has a back picture
  engine::Sprite* back = a.Get_Part_Back();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->isVisible());
  EXPECT_EQ(back->zOrder(), 1);
  EXPECT_EQ(back->textureRect(), R(0, 0, 128, 256));
  EXPECT_EQ(back->texture(), g_Resource.Get_Texture(177));
  // The back sprite is hidden, not destroyed: the pointer taken earlier stays in use and shows the
  // picture again once item 0 returns.
  a.Set_Avatar(2, 1);  // no back picture: the old one goes
  EXPECT_FALSE(back->isVisible());
  a.Set_Avatar(2, 0);
  EXPECT_TRUE(back->isVisible());
}

TEST_F(AvatarTest, GenderSelectsBodyAndCatalogue) {
  AVATAR_INFO a;
  Build(a, 0, 0, 0);
  EXPECT_EQ(a.Get_Body()->texture(), g_Resource.Get_Texture(45));
  a.Set_Gender(1);
  EXPECT_EQ(a.Get_Body()->texture(), g_Resource.Get_Texture(77));
  EXPECT_EQ(a.Get_Body()->textureRect(), R(0, 0, 128, 256));
  // The female catalogue loses its part 1 item 1; the male one still has it.
  g_Info.m_Female_Item[1].Allocate(1);
  a.Set_Avatar(1, 1);
  EXPECT_EQ(a.Get_Part(1)->textureRect(), R(128, 0, 128, 256));
  // Back at item 0, a wrongly accepted item 1 would show as x 128. The refused one leaves x at 0.
  a.Set_Avatar(1, 0);
  a.Set_Gender(0);
  a.Set_Avatar(1, 1);
  EXPECT_EQ(a.Get_Part(1)->textureRect(), R(0, 0, 128, 256));
}

// --- pet ---

TEST_F(AvatarTest, PetItemZeroHidesPetAndShadow) {
  AVATAR_INFO a;
  Build(a, 1, 2, 1);
  ASSERT_NE(a.Get_Pet(), nullptr);
  EXPECT_TRUE(a.Is_Pet_Shown());
  EXPECT_TRUE(a.Get_Pet()->isVisible());
  EXPECT_EQ(a.Get_Pet()->textureRect(), R(84, 0, 84, 84));
  EXPECT_EQ(a.Get_Pet_Shadow()->texture(), g_Resource.Get_Texture(61));
  a.Set_Avatar(6, 0);
  EXPECT_FALSE(a.Is_Pet_Shown());
  EXPECT_FALSE(a.Get_Pet()->isVisible());
  EXPECT_FALSE(a.Get_Pet_Shadow()->isVisible());
  a.Set_Visible(true);  // a hidden pet stays hidden
  EXPECT_FALSE(a.Get_Pet()->isVisible());
  a.Set_Avatar(6, 1);
  // The pet and its shadow are children of the layer, not of the root, so hiding the root would
  // not reach them; Set_Visible has to hide all three.
  a.Set_Visible(false);
  EXPECT_FALSE(a.Get_Root()->isVisible());
  EXPECT_FALSE(a.Get_Pet()->isVisible());
  EXPECT_FALSE(a.Get_Pet_Shadow()->isVisible());
}

TEST_F(AvatarTest, PetIsPlacedAtTheAvatarOnTheFirstFrame) {
  AVATAR_INFO a;
  Build(a, 1, 1, 1);
  a.Set_Position(200, 150);
  Frame(a, 0.01f);
  EXPECT_EQ(a.Get_Pet()->position(), engine::Vec2(200, 150));
  // The shadow lies one unit below the pet, which puts it at 149 for a pet at 150.
  EXPECT_EQ(a.Get_Pet_Shadow()->position(), engine::Vec2(200, 149));
  a.Set_Position(300, 150);
  Frame(a, 0.01f);  // only once
  EXPECT_EQ(a.Get_Pet()->position(), engine::Vec2(200, 150));
}

// Watches the shadow, splits its path into separate hops and checks their rhythm, their length and
// that each ends nearer to the avatar. Lengths scale with the screen: at 0.75 a hop is at most 30
// * 0.75 = 22.5 units and the range around the avatar is 70 * 0.75 = 52.5.
TEST_F(AvatarTest, PetLeftFarAwayWalksBackInBoundedStepsInModeOne) {
  const float sx = 0.75f;
  // A sixteenth of a second is exact in binary, so the start times f * dt carry no rounding error.
  const float dt = 1.f / 16.f;
  Random_Source random(5);
  AVATAR_INFO a;
  a.Set_Random_Source(&random);
  Build(a, 1, 1, 1, sx, sx);
  a.Set_Position(240, 300);
  // Placing the pet before the first frame replaces the automatic placement at the avatar; without
  // it there would be no distance to walk.
  a.Set_Pet_Position(440, 300);  // 200 units away
  engine::Sprite* shadow = a.Get_Pet_Shadow();
  std::vector<float> starts;
  std::vector<engine::Vec2> at_start;
  engine::Vec2 last = shadow->position();
  bool moving = false;
  for (int f = 1; f <= 16 * 12; ++f) {
    Frame(a, dt);
    const engine::Vec2 now = shadow->position();
    const bool moved = now.distance(last) > 1e-4f;
    // A hop starts at the first moving frame after a still one. last is then still the resting
    // place, so the gap between two entries of at_start is one whole hop.
    if (moved && !moving) {
      starts.push_back(f * dt);
      at_start.push_back(last);
    }
    moving = moved;
    last = now;
    const float distance = now.distance({240, 300});
    // Stops while the pet is still on its way back. Inside its range a hop need not lead closer,
    // and the check on shrinking distances would no longer apply.
    if (distance < 70 * sx + 20 && starts.size() >= 2) break;
  }
  const float distance = last.distance({240, 300});
  EXPECT_LT(distance, 70 * sx + 30) << "still " << distance << " away";
  ASSERT_GE(starts.size(), 5u);  // (200 - 52.5 - 20) / 22.5 steps at least
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 0.7f - 1e-3f);
    // Hops begin on frame boundaries: 0.7 s falls between 11 frames (0.6875 s) and 12 frames (0.75
    // s), so up to one dt is allowed on top.
    EXPECT_LE(starts[i] - starts[i - 1], 0.7f + dt + 1e-3f);
    const float step = at_start[i].distance(at_start[i - 1]);
    EXPECT_LE(step, 30 * sx + 1e-3f) << "step " << i;
    EXPECT_LT(at_start[i].distance({240, 300}), at_start[i - 1].distance({240, 300}));
  }
  // The pet hops with its shadow: same x, standing on it once the hop is over.
  for (int f = 0; f < 8; ++f) Frame(a, dt);
  EXPECT_NEAR(a.Get_Pet()->positionX(), shadow->positionX(), 0.5f);
  EXPECT_FALSE(a.Get_Pet()->isFlipX());  // walked left: the picture's own facing
}

TEST_F(AvatarTest, PetHopsAllocateNothing) {
  Random_Source random(5);
  AVATAR_INFO a;
  a.Set_Random_Source(&random);
  Build(a, 1, 1, 1);
  a.Set_Position(240, 300);
  a.Set_Pet_Position(440, 300);                     // far away: it hops back, step after step
  for (int f = 0; f < 60; ++f) Frame(a, 1.f / 60);  // first uses: pictures, lists
  engine::Sprite* shadow = a.Get_Pet_Shadow();
  const engine::Vec2 from = shadow->position();
  int squashed = 0;
  // The first second, run before this, absorbs what is allocated once. Squashes are only counted
  // in the measured stretch and checked after Stop, which keeps the test's own checks out of the
  // tally.
  Counting_New::Start();
  for (int f = 0; f < 600; ++f) {
    Frame(a, 1.f / 60);
    if (shadow->scaleX() < 0.99f) ++squashed;
  }
  EXPECT_EQ(Counting_New::Stop(), 0);
  // At scale 1 a hop covers at most 30 units, so more than 60 takes at least three. Without this a
  // pet that stood still would pass the allocation check.
  EXPECT_GT(from.distance(shadow->position()), 60.f);  // several hops
  EXPECT_GT(squashed, 0);
  EXPECT_FLOAT_EQ(shadow->scaleX(), 1.f);  // each squash ends where it began
}

TEST_F(AvatarTest, PetModeZeroRoamsWithinTheXLimits) {
  Random_Source random(11);
  AVATAR_INFO a;
  a.Set_Random_Source(&random);
  Build(a, 0, 1, 0);
  // Mode 0 with x limits 100 and 140. The pet starts between them at y 500, and the exact check on
  // y below shows that this mode moves it only sideways.
  a.Set_Pet(0, 100.f, 140.f, 0.f, 0.f);
  a.Set_Pet_Position(120, 500);
  for (int f = 0; f < 600; ++f) {
    Frame(a, 0.05f);
    // The shadow marks the place on the ground; the pet's own y changes during a hop.
    const engine::Vec2 p = a.Get_Pet_Shadow()->position();
    ASSERT_GE(p.x, 100.f - 1e-3f);
    ASSERT_LE(p.x, 140.f + 1e-3f);
    ASSERT_FLOAT_EQ(p.y, 500.f);
    // The target is checked only while a hop is under way.
    if (a.Is_Pet_Moving()) {
      ASSERT_GE(a.Get_Pet_Target().x, 100.f);
      ASSERT_LE(a.Get_Pet_Target().x, 140.f);
    }
  }
}

// In mode 1 the depth comes from the pet's height on the screen, 100000 minus the whole part of y,
// so 250.7 gives 99750. In mode 0 the pet and its shadow take the depth of the avatar.
TEST_F(AvatarTest, PetDepthFollowsTheMode) {
  AVATAR_INFO sorted;
  Build(sorted, 1, 1, 1);
  sorted.Set_Position(100, 0);
  sorted.Set_Pet_Position(100, 250.7f);
  Frame(sorted, 0.01f);
  EXPECT_EQ(sorted.Get_Pet()->zOrder(), 100000 - 250);
  EXPECT_EQ(sorted.Get_Pet_Shadow()->zOrder(), 100000 - 250);

  AVATAR_INFO flat;
  Build(flat, 1, 1, 0);
  flat.Set_ZOrder(42);
  flat.Set_Pet_Position(300, 250);
  Frame(flat, 0.01f);
  EXPECT_EQ(flat.Get_Root()->zOrder(), 42);
  EXPECT_EQ(flat.Get_Pet()->zOrder(), 42);
  EXPECT_EQ(flat.Get_Pet_Shadow()->zOrder(), 42);

  // Lower on the screen draws later; the pet always over its own shadow.
  sorted.Set_Pet_Position(100, 10);
  Frame(sorted, 0.01f);
  // Once a frame has been drawn, the order of the children is the draw order. The pet and its
  // shadow share one depth, so their index alone tells which covers the other.
  const auto& kids = layer_->children();
  auto index = [&kids](const engine::Node* n) {
    for (size_t i = 0; i < kids.size(); ++i) {
      if (kids[i].get() == n) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_GT(index(sorted.Get_Pet()), index(sorted.Get_Pet_Shadow()));
  EXPECT_GT(index(sorted.Get_Pet()), index(flat.Get_Pet()));
}

TEST_F(AvatarTest, SetPetNeedsAPet) {
  AVATAR_INFO a;
  Build(a, 1, NO_PET, 0);
  EXPECT_EQ(a.Get_Pet(), nullptr);
  // Asks for mode 1 on an avatar without a pet; the mode must stay 0.
  a.Set_Pet(1, 0, 10, 0, 0);
  EXPECT_EQ(a.Get_Pet_Mode(), 0);
  a.Set_Pet_Position(10, 10);
  a.Set_Visible(false);
  a.Set_Reverse(true);
  for (int f = 0; f < 100; ++f) Frame(a, 0.1f);  // Process with no pet
  EXPECT_EQ(a.Get_Pet(), nullptr);
  EXPECT_EQ(layer_->childrenCount(), 1u);  // the root alone
}

// --- look ---

TEST_F(AvatarTest, SetReverseTwiceRestoresEveryPicture) {
  AVATAR_INFO a;
  Build(a, 1, 1, 1);
  a.Set_Avatar(5, 0);
  // With the loop below these are ten sprites, each mirrored on its own. The shadow is not among
  // them. All are checked for null first, since the later loops dereference them.
  std::vector<engine::Sprite*> pictures = {a.Get_Root(), a.Get_Body(), a.Get_Part_Back(), a.Get_Pet()};
  for (int p = 0; p < 6; ++p) pictures.push_back(a.Get_Part(p));
  for (engine::Sprite* s : pictures) ASSERT_NE(s, nullptr);
  a.Set_Reverse(true);
  for (engine::Sprite* s : pictures) EXPECT_TRUE(s->isFlipX()) << s->name();
  a.Set_Reverse(false);
  for (engine::Sprite* s : pictures) EXPECT_FALSE(s->isFlipX()) << s->name();
}

TEST_F(AvatarTest, TouchBoxIsPartZeroOnScreenEdgesIncluded) {
  AVATAR_INFO a;
  // The scales turn the 128 x 256 picture into 64 x 64 on screen. Unequal factors would also
  // expose a mix-up of width and height.
  Build(a, 1, 0, 0, 0.5f, 0.25f);
  a.Set_Position(240, 300);
  // Part 0 is 128 x 256 anchored at its bottom middle: x 208..272, y 300..364.
  struct Case {
    engine::Vec2 p;
    bool in;
  };
  const Case cases[] = {
      {{240, 330}, true},     {{208, 300}, true},     {{272, 364}, true},     {{208, 364}, true},
      {{207.9f, 330}, false}, {{272.1f, 330}, false}, {{240, 299.9f}, false}, {{240, 364.1f}, false},
  };
  for (int frame = 0; frame < 2; ++frame) {
    for (const Case& c : cases) EXPECT_EQ(a.Is_Touch(c.p), c.in) << c.p.x << "," << c.p.y;
    // Seven frames bring the root to 0.7 s, where it is still slightly enlarged. Even half a
    // percent would stretch the 64 units to 64.32 and let in the point at y 364.1.
    for (int f = 0; f < 7; ++f) Frame(a, 0.1f);  // the breathing does not move the box
  }
  a.Set_Reverse(true);
  EXPECT_TRUE(a.Is_Touch({208, 300}));
  EXPECT_TRUE(a.Is_Touch({272, 364}));

  AVATAR_INFO bare;
  // 9 is past every list, so part 0 gets no sprite and there is no box to hit.
  const unsigned char out[7] = {9, 9, 9, 9, 9, 9, 9};
  bare.Init_AVATAR_INFO(layer_, 1, 1, 1, out, 0);
  bare.Set_Position(240, 300);
  EXPECT_EQ(bare.Get_Part(0), nullptr);
  EXPECT_FALSE(bare.Is_Touch({240, 330}));
  AVATAR_INFO unused;
  EXPECT_FALSE(unused.Is_Used());
  EXPECT_FALSE(unused.Is_Touch({0, 0}));
}

TEST_F(AvatarTest, RootBreathesForever) {
  AVATAR_INFO a;
  // Breathing multiplies the given scale and does not replace it: 0.5 * 1.01 = 0.505 across and 2
  // * 1.01 = 2.02 up. Unequal factors show that each axis keeps its own.
  Build(a, 1, NO_PET, 0, 0.5f, 2.f);
  engine::Sprite* root = a.Get_Root();
  struct Step {
    int frames;
    float sx, sy;
  };
  // 0.1 s frames: 1.01x at 0.5 s, 0.99x at 1.3 s, held to 1.6 s, 1.01x at 2.1 s.
  const Step steps[] = {{5, 0.505f, 2.02f}, {8, 0.495f, 1.98f}, {3, 0.495f, 1.98f}, {5, 0.505f, 2.02f}};
  for (const Step& s : steps) {
    // The frames add up over the table: 5, 13, 16 and 21 steps. The last row repeats the first 1.6
    // s later, which shows that the cycle starts over.
    for (int f = 0; f < s.frames; ++f) engine::Director::instance().step(0.1f);
    EXPECT_NEAR(root->scaleX(), s.sx, 1e-4f);
    EXPECT_NEAR(root->scaleY(), s.sy, 1e-4f);
  }
}

TEST_F(AvatarTest, LevelUpPlaysOnceAndKeepsTheLastFrame) {
  AVATAR_INFO a;
  Build(a, 1, NO_PET, 0, 0.5f, 0.5f);
  engine::Sprite* column = a.Get_LvUp_Column();
  engine::Sprite* glow = a.Get_LvUp_Glow();
  ASSERT_NE(column, nullptr);
  ASSERT_NE(glow, nullptr);
  EXPECT_FALSE(column->isVisible());
  EXPECT_FALSE(glow->isVisible());
  EXPECT_TRUE(column->isAdditiveBlend());
  EXPECT_TRUE(glow->isAdditiveBlend());
  EXPECT_EQ(column->zOrder(), 10);
  EXPECT_EQ(glow->zOrder(), 0);
  // On screen 2.5 x 30 and 5 x 5 times the screen's scale factors, which
  // the root (their parent) carries.
  EXPECT_EQ(column->parent(), a.Get_Root());
  // These are local factors. With the root at 0.5 the column appears 1.25 wide and 15 high.
  EXPECT_FLOAT_EQ(column->scaleX(), 2.5f);
  EXPECT_FLOAT_EQ(column->scaleY(), 30.f);
  EXPECT_FLOAT_EQ(glow->scaleX(), 5.f);
  EXPECT_EQ(glow->anchorPoint(), engine::Vec2(0.5f, 0.3f));

  a.Effect_LvUp();
  EXPECT_TRUE(column->isVisible());
  EXPECT_TRUE(glow->isVisible());
  // The first cell is 125 high, unlike the 128 of the cells after it.
  EXPECT_EQ(column->textureRect(), R(0, 0, 128, 125));
  std::vector<engine::Rect> glow_seen = {glow->textureRect()};
  for (int f = 0; f < 40; ++f) {
    engine::Director::instance().step(0.05f);
    if (glow_seen.empty() || !(glow_seen.back() == glow->textureRect())) glow_seen.push_back(glow->textureRect());
  }
  ASSERT_EQ(glow_seen.size(), 16u);  // each cell once, row by row, then it stops
  // Sixteen cells in rows of four: index 5 is column 1, row 1, and index 15 is column 3, row 3, at
  // (384, 384).
  EXPECT_EQ(glow_seen[1], R(128, 0, 128, 128));
  EXPECT_EQ(glow_seen[5], R(128, 128, 128, 128));
  EXPECT_EQ(glow_seen.back(), R(384, 384, 128, 128));
  EXPECT_EQ(column->textureRect(), R(0, 0, 128, 125));  // 17th frame: the first cell again
  EXPECT_TRUE(column->isVisible());
  EXPECT_TRUE(glow->isVisible());
  // No action is left, so the effect has ended and does not loop, although both pictures stay
  // visible.
  EXPECT_EQ(column->numberOfRunningActions(), 0);

  a.Effect_LvUp();  // again from the start
  // The glow had stopped on its last cell, so the first cell here proves that the replay rewinds.
  EXPECT_EQ(glow->textureRect(), R(0, 0, 128, 125));
  EXPECT_EQ(glow->numberOfRunningActions(), 1);
}

TEST_F(AvatarTest, HostBadgeShowsAndHides) {
  AVATAR_INFO a;
  Build(a, 1, NO_PET, 0);
  // The badge exists from Init on, hidden; Effect_Admin only switches its visibility.
  engine::Sprite* badge = a.Get_Host_Badge();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->isVisible());
  EXPECT_EQ(badge->position(), engine::Vec2(0, 5));
  EXPECT_FLOAT_EQ(badge->scaleX(), 0.85f);
  EXPECT_EQ(badge->zOrder(), 10);
  a.Effect_Admin(true);
  EXPECT_TRUE(badge->isVisible());
  a.Effect_Admin(false);
  EXPECT_FALSE(badge->isVisible());
}

TEST_F(AvatarTest, CallsAfterTheLayerIsGoneAreHarmless) {
  AVATAR_INFO a;
  Build(a, 1, 1, 1);
  layer_->removeFromParent();
  // Tells TearDown that there is no layer left to remove.
  layer_ = nullptr;
  // Forces the release now, so the calls below meet an avatar whose sprites are gone. The getters
  // must then return null and not old pointers.
  engine::releaseDeferredNodes();
  EXPECT_EQ(a.Get_Root(), nullptr);
  EXPECT_EQ(a.Get_Pet(), nullptr);
  a.Process(0.5f);
  a.Set_Avatar(6, 2);
  a.Set_Feel(1, true);
  a.Set_Reverse(true);
  a.Effect_LvUp();
  EXPECT_FALSE(a.Is_Touch({0, 0}));
}

TEST_F(AvatarTest, SecondInitReplacesThePictures) {
  AVATAR_INFO a;
  Build(a, 1, 1, 1);
  Build(a, 0, 1, 0);
  engine::releaseDeferredNodes();
  // Six children would mean that the first set of root, pet and shadow was left behind.
  EXPECT_EQ(layer_->childrenCount(), 3u);  // one root, one pet, one shadow
  EXPECT_EQ(a.Get_Body()->texture(), g_Resource.Get_Texture(45));
}

// --- a look at it ---

// The rendered art and the server's pack sources when this build has them,
// else the test pictures above.
bool Use_Rendered_Art(Temp_Data_Dir& dir) {
  const fs::path pack = TRIVIORA_PACK_SOURCES_DIR;
  const fs::path art = fs::path(TRIVIORA_BUILD_ASSETS_DIR) / "art";
  std::ifstream list(pack / "0_resources.txt");
  if (!list) return false;
  std::string line;
  // Skips the count line; the rows after it hold a number, a tab and a file name.
  std::getline(list, line);
  while (std::getline(list, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string file = line.substr(tab + 1);
    if (file == "NONE") continue;
    std::error_code ec;
    // The error_code form reports a failed copy without throwing, so a missing picture makes the
    // function return false and the caller goes on without a reload.
    fs::copy_file(art / file, dir.File(file), fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  // Writes over the Quiz.Pac that SetUp built, which is why the caller must run Init_Resource
  // again. The sources keep the same order as in Build_Pack.
  std::string cmd = quoted(TRIVIORA_PACK_EXE) + " build -o " + quoted(dir.File("Quiz.Pac"));
  for (const char* s :
       {"0_resources.txt", "1_male_items.txt", "2_female_items.txt", "3_grades.txt", "4_settings.txt"}) {
    cmd += " " + quoted((pack / s).string());
  }
  return std::system(cmd.c_str()) == 0;
}

TEST_F(AvatarTest, ScreenshotOfTwoAvatarsAndAPet) {
  const bool art = Use_Rendered_Art(dir_);
  if (art) g_Resource.Init_Resource();
  // Depth -100 puts the backdrop behind both avatars. Its colour is the one the pixel check at the
  // end compares with, so the two must change together.
  layer_->addChild(engine::LayerColor::create(engine::Color3B{150, 210, 240}, 255), -100);
  // One seeded generator feeds both avatars, so their draws depend on the order of the Process
  // calls below.
  Random_Source random(3);
  AVATAR_INFO male;
  AVATAR_INFO female;
  male.Set_Random_Source(&random);
  female.Set_Random_Source(&random);
  const unsigned char male_wear[7] = {1, 1, 1, 0, 0, 1, 1};
  const unsigned char female_wear[7] = {0, 0, 1, 1, 0, 0, 0};
  male.Init_AVATAR_INFO(layer_, 1, 1, 1, male_wear, 1);
  female.Init_AVATAR_INFO(layer_, 1, 1, 0, female_wear, 0);
  male.Set_Position(150, 250);
  female.Set_Position(330, 250);
  female.Set_Reverse(true);
  male.Set_Feel(AVATAR_FEEL_HAPPY, true);
  male.Set_Pet_Position(60, 230);
  female.Effect_Admin(true);
  // Both avatars are processed before a single step; calling Frame for each would advance the
  // director twice per tick. Twenty ticks make one second.
  for (int f = 0; f < 20; ++f) {
    male.Process(0.05f);
    female.Process(0.05f);
    engine::Director::instance().step(0.05f);
  }
  ASSERT_TRUE(engine::Director::instance().screenshot("avatar_screenshot.png"));
  SDL_Surface* shot = IMG_Load("avatar_screenshot.png");
  ASSERT_NE(shot, nullptr);
  // Something of the male avatar covers the middle of its body (y from the top).
  const SDL_Color mid = render_test::pixelAt(shot, 150, shot->h - 250 - 128);
  EXPECT_FALSE(mid.r == 150 && mid.g == 210 && mid.b == 240) << (art ? "rendered art" : "test pictures");
  SDL_FreeSurface(shot);
}

}  // namespace
