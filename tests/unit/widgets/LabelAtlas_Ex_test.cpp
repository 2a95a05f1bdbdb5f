// LabelAtlas_Ex: thousands separators, the shown value, and counting on its
// 0.01 s schedule stepped by the real headless director.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/TextureCache.h"
#include "unit/engine/Render_Env.h"
#include "widgets/LabelAtlas_Ex.h"

namespace {

// Drives a digit label through its text, its value and its counting. SetUp puts a fresh label into
// a new scene with the value 0, and the tests then hand it text with setString or a count with
// setNumber. Counting advances only when the shared director is stepped, so Count_Frames steps it
// 0.01 s at a time and collects what is shown until Is_Counting turns false. Removing the textures
// in TearDown keeps one test's digit picture out of the next.
class LabelAtlasExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    picture_ = dir_.file("digits.png");
    // The sheet is 224 x 24 pixels, fourteen cells of the 16 x 24 size passed to create below. If
    // it cannot be written, the ASSERT leaves SetUp before a label is made from it.
    ASSERT_TRUE(render_test::writeSolidPng(picture_, 14 * 16, 24, SDL_Color{255, 255, 255, 255}));
    label_ = scene_->add(LabelAtlas_Ex::create("0", picture_, 16, 24, ','));
    label_->Init_Ex(0);
  }
  void TearDown() override { engine::TextureCache::instance().removeAll(); }

  // What the label shows after each 0.01 s frame until counting stops.
  std::vector<std::string> Count_Frames(int max_frames = 100) {
    std::vector<std::string> shown;
    // The cap ends the loop if a count never finishes. The text is read after the step, so the
    // frame that ends the count is recorded too.
    for (int i = 0; i < max_frames && label_->Is_Counting(); ++i) {
      render_test::director().step(0.01f);
      shown.push_back(label_->string());
    }
    return shown;
  }

  render_test::TempDir dir_;
  std::string picture_;
  engine::Scene* scene_ = nullptr;
  LabelAtlas_Ex* label_ = nullptr;
};

// Grouping goes by characters, not digits, so "abcd" is split as well. A minus sign takes a place:
// "-1234" has five characters and splits after the second, while "-12" has exactly three and stays
// whole.
TEST(LabelAtlasExGrouping, GroupsOfThreeFromTheRight) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"1", "1"},
      {"12", "12"},
      {"123", "123"},
      {"1234", "1,234"},
      {"12345", "12,345"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"100000", "100,000"},
      {"abcd", "a,bcd"},
      {"-1234", "-1,234"},
      {"-12", "-12"},
  };
  for (const Case& c : cases) EXPECT_EQ(LabelAtlas_Ex::Group_Thousands(c.text), c.shown) << c.text;
}

// The value is the leading integer of the text: blanks are skipped, "42x" stops at the x, text
// without a number gives 0, and numbers beyond int are held at INT_MAX or INT_MIN.
TEST_F(LabelAtlasExTest, SetStringShowsSeparatorsAndKeepsTheValue) {
  struct Case {
    const char* text;
    const char* shown;
    double value;
  } cases[] = {
      {"12", "12", 12},
      {"100000", "100,000", 100000},
      {"1234567", "1,234,567", 1234567},
      {"  42x", "  ,42x", 42},
      {"-500", "-,500", -500},
      {"abc", "abc", 0},
      {"99999999999", "99,999,999,999", INT_MAX},
      {"-99999999999", "-99,999,999,999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label_->setString(c.text);
    EXPECT_EQ(label_->string(), c.shown);
    EXPECT_EQ(label_->Shown(), c.value);
    // Separators take a full cell each: "1,234,567" is nine characters, so 144 points wide.
    EXPECT_FLOAT_EQ(label_->contentSize().width, 16.f * std::string(c.shown).size());
    EXPECT_FLOAT_EQ(label_->contentSize().height, 24.f);
  }
}

TEST_F(LabelAtlasExTest, CreateShowsItsTextWithSeparators) {
  auto made = LabelAtlas_Ex::create("25000", picture_, 16, 24, ',');
  EXPECT_EQ(made->string(), "25,000");
  EXPECT_EQ(made->Shown(), 25000);
  EXPECT_STREQ(made->typeName(), "LabelAtlas_Ex");
}

TEST_F(LabelAtlasExTest, TextOverTheLimitIsRefusedAndTheLabelKeepsItsText) {
  label_->setString("777");
  label_->setString(std::string(LabelAtlas_Ex::kMaxTextChars + 1, '9'));
  // A refused text must leave both the string and the value alone, not just one of them.
  EXPECT_EQ(label_->string(), "777");
  EXPECT_EQ(label_->Shown(), 777);

  label_->setString(std::string(LabelAtlas_Ex::kMaxTextChars, '1'));
  // The limit counts the characters handed in, before separators. A separator follows every three
  // characters except in front of the first, hence (n - 1) / 3: six characters get one, seven get
  // two.
  EXPECT_EQ(label_->string().size(), LabelAtlas_Ex::kMaxTextChars + (LabelAtlas_Ex::kMaxTextChars - 1) / 3);
}

TEST_F(LabelAtlasExTest, CountingStepsOnePerUpdate) {
  struct Case {
    const char* what;
    int from, to;
    double step;
    std::vector<std::string> frames;
  } cases[] = {
      {"small distance counts by one", 0, 10, 1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10"}},
      {"down by one", 3, 0, -1, {"2", "1", "0", "0"}},
      {"same value stops at once", 5, 5, 1, {"5"}},
      {"fractional step shows whole values", 0, 25, 1.25, {"1",  "2",  "3",  "5",  "6",  "7",  "8",
                                                           "10", "11", "12", "13", "15", "16", "17",
                                                           "18", "20", "21", "22", "23", "25", "25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The start value is given explicitly, so each case is independent of where the previous one
    // left the label.
    label_->setNumber(c.from, c.to);
    EXPECT_TRUE(label_->Is_Counting());
    EXPECT_DOUBLE_EQ(label_->Step(), c.step);
    EXPECT_EQ(label_->string(), LabelAtlas_Ex::Group_Thousands(std::to_string(c.from)));
    // The target appears twice because reaching it does not end the count; the next update finds
    // it reached and only stops. The text drops the fraction: 1.25, 2.5, 3.75 and 5 show as 1, 2,
    // 3 and 5.
    EXPECT_EQ(Count_Frames(), c.frames);
    EXPECT_FALSE(label_->Is_Counting());
    EXPECT_EQ(label_->Shown(), c.to);
  }
}

// The step is a twentieth of the distance, but at least 1 in size. 500 / 20 gives 25, while 19 /
// 20 would be 0.95 and is raised to 1, so that count takes 19 moves.
TEST_F(LabelAtlasExTest, LargeDistanceTakesTwentyUpdates) {
  struct Case {
    int from, to;
    double step;
  } cases[] = {{0, 1000, 50}, {1000, 0, -50}, {12500, 13000, 25}, {0, 19, 1}, {0, 20, 1}, {0, -19, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    label_->setNumber(c.from, c.to);
    EXPECT_DOUBLE_EQ(label_->Step(), c.step);
    const std::vector<std::string> frames = Count_Frames();
    // Every update but the last moves by the step; the last one only stops.
    const int moves = static_cast<int>(frames.size()) - 1;
    EXPECT_EQ(moves, std::abs(c.to - c.from) / static_cast<int>(std::abs(c.step)));
    for (int i = 0; i < moves; ++i) {
      const int expected = c.from + static_cast<int>(c.step * (i + 1));
      EXPECT_EQ(frames[static_cast<size_t>(i)], LabelAtlas_Ex::Group_Thousands(std::to_string(expected))) << i;
    }
    EXPECT_EQ(frames.back(), LabelAtlas_Ex::Group_Thousands(std::to_string(c.to)));
  }
}

TEST_F(LabelAtlasExTest, SetNumberWithOneValueStartsFromTheShownValue) {
  label_->setString("300");
  label_->setNumber(400);
  EXPECT_DOUBLE_EQ(label_->Current(), 300);
  // 400 - 300 is 100, and a twentieth of that is 5.
  EXPECT_DOUBLE_EQ(label_->Step(), 5);
  render_test::director().step(0.01f);
  EXPECT_EQ(label_->string(), "305");

  // Interrupted half way, a new count goes on from where it was.
  for (int i = 0; i < 9; ++i) render_test::director().step(0.01f);
  EXPECT_EQ(label_->string(), "350");
  label_->setNumber(0);
  EXPECT_DOUBLE_EQ(label_->Current(), 350);
  // The new distance is measured from the 350 reached so far: -350 / 20 is -17.5.
  EXPECT_DOUBLE_EQ(label_->Step(), -17.5);
}

TEST_F(LabelAtlasExTest, NoCountingBeforeSetNumber) {
  label_->setString("1,000");
  for (int i = 0; i < 5; ++i) render_test::director().step(0.01f);
  // A comma already in the text counts as an ordinary character, so the five characters of "1,000"
  // get another separator before the last three.
  EXPECT_EQ(label_->string(), "1,,000");
  EXPECT_FALSE(label_->Is_Counting());
}

}  // namespace
