// Sheet_Button: which cells a button shows in each state, its name, tag and
// callback, and its size while its picture is missing.
#include <gtest/gtest.h>

#include <string>

#include "engine/Sprite.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Sheet_Button.h"

namespace {

// The cast gives null both for a null node and for a node that is not a Sprite. Either way the
// result is an empty rectangle, so a missing image fails the comparison with an expected cell
// instead of crashing the test.
engine::Rect Rect_Of(engine::Node* image) {
  auto* sprite = dynamic_cast<engine::Sprite*>(image);
  return sprite != nullptr ? sprite->textureRect() : engine::Rect{};
}

struct Cell_Case {
  const char* name;
  Art_Sheet sheet;
  Sheet_States states;
  engine::Rect normal, selected;
};

// Cells are given as column, row and become pixels through the sheet's cell size. With 102 by 54
// cells, {0, 4} starts at x 0 and y 4 * 54 = 216, and its pressed picture is one column to the
// right, at x 102. One_Cell uses the same rectangle for both states.
const Cell_Case kCells[] = {
    {"PairOnARow", art::kBtn_Common, Pressed_Right({0, 4}), {{0, 216}, {102, 54}}, {{102, 216}, {102, 54}}},
    {"PairInAColumn", art::kMain_Counter, Pressed_Right({2, 1}), {{272, 40}, {136, 40}}, {{408, 40}, {136, 40}}},
    {"OneCell", art::kMain_Tab_Info_Icon, One_Cell({1, 2}), {{40, 80}, {40, 40}}, {{40, 80}, {40, 40}}},
};

class Sheet_Button_Cells : public ::testing::TestWithParam<Cell_Case> {};

TEST_P(Sheet_Button_Cells, ShowsItsCellsAndMeasuresOneCell) {
  const Cell_Case& c = GetParam();
  auto button = g_Sheet_Button(c.sheet, c.states, "Callback_Test", [] {});
  EXPECT_EQ(Rect_Of(button->normalImage()), c.normal);
  EXPECT_EQ(Rect_Of(button->selectedImage()), c.selected);
  // None of these states sets a disabled cell, so the button must have no disabled image at all.
  EXPECT_EQ(button->disabledImage(), nullptr);
  EXPECT_EQ(button->contentSize(), c.sheet.cell);
}

INSTANTIATE_TEST_SUITE_P(Sheets, Sheet_Button_Cells, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell_Case>& info) { return std::string(info.param.name); });

TEST(Sheet_Button, IsNamedTaggedAndCallsBackWithItself) {
  engine::MenuItem* seen = nullptr;
  auto button = g_Sheet_Button(
      art::kBtn_Common_S, Pressed_Right({0, 1}), "Callback_Channel_Reflesh",
      [&seen](engine::MenuItem* sender) { seen = sender; }, 7);
  EXPECT_EQ(button->name(), "Callback_Channel_Reflesh");
  EXPECT_EQ(button->tag(), 7);
  button->activate();
  // The sender is compared by address: the callback must get this very button, not just some menu
  // item.
  EXPECT_EQ(seen, button.get());

  int presses = 0;
  // The callback here takes no argument, and the tag is left out, which must give -1.
  auto plain = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, 0}), "Callback_Menu_OK", [&presses] { ++presses; });
  EXPECT_EQ(plain->tag(), -1);
  plain->activate();
  EXPECT_EQ(presses, 1);
}

TEST(Sheet_Button, ADisabledCellIsTinted) {
  Sheet_States states = One_Cell({0, 0});
  // Column 1 of row 0 starts at x 1 * 102, hence the rectangle at {102, 0} below.
  states.disabled = Sheet_Cell{1, 0};
  states.disabled_tint = engine::Color3B{150, 150, 150};
  auto button = g_Sheet_Button(art::kBtn_Common, states, "Callback_Button", [] {});
  // This one is an ASSERT because the lines after it dereference the image.
  ASSERT_NE(button->disabledImage(), nullptr);
  EXPECT_EQ(Rect_Of(button->disabledImage()), (engine::Rect{{102, 0}, {102, 54}}));
  EXPECT_EQ(button->disabledImage()->color(), (engine::Color3B{150, 150, 150}));
}

TEST(Sheet_Button, AMissingPictureStillMeasuresTheCell) {
  // With no picture to measure, 90 by 30 can come only from the sheet's cell size.
  const Art_Sheet missing{"no_such_picture(90x30).png", {90, 30}};
  auto button = g_Sheet_Button(missing, Pressed_Right({0, 3}), "Callback_Missing", [] {});
  EXPECT_EQ(button->contentSize(), (engine::Size{90, 30}));
  EXPECT_EQ(g_Sheet_Sprite(missing, {1, 1})->contentSize(), (engine::Size{90, 30}));

  // This overload takes pixel rectangles instead of cells, so the size must come from them.
  auto cut = g_Sheet_Button("no_such_picture.png", Sheet_Rects{{{116, 6}, {247, 56}}, {{596, 6}, {247, 56}}},
                            "Callback_Cut", [] {});
  EXPECT_EQ(cut->contentSize(), (engine::Size{247, 56}));
  EXPECT_EQ(Rect_Of(cut->selectedImage()), (engine::Rect{{596, 6}, {247, 56}}));
}

}  // namespace
