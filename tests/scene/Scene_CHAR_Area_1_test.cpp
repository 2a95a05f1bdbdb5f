// The regency picker: the lists of several provinces, which of them scroll,
// choosing a regency, and the whole road through both pickers back to the
// form with the regency index kept from another province.
#include <algorithm>

#include "Ink_Bounds.h"
#include "data/Area_Tables.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_CHAR_Test_Env.h"
#include "support/Data_Dir.h"

namespace char_test {
namespace {

// Opens the regency picker for a given province and reads its rows. The picker derives from the
// province picker, which is why Labels() accepts the base type and the scroll calls are the same.
class Area_1_Test : public Character_Fixture {
 protected:
  Scene_CHAR_Area_1* Open_Regencies(int area1) {
    // The province has to be set before the scene is built, because the scene picks its list from
    // it. The index is stored in one byte, which still holds the 200 used for a province outside
    // the table.
    g_ACCOUNT_INFO.m_Area1 = static_cast<unsigned char>(area1);
    director().replaceScene(Scene_CHAR_Area_1::scene());
    director().step(0.f);
    return Running<Scene_CHAR_Area_1>();
  }

  static std::vector<std::string> Labels(const Scene_CHAR_Area_0& picker) {
    std::vector<std::string> out;
    for (engine::Sprite* row : picker.Get_Rows()) {
      for (const auto& child : row->children()) {
        // A row without a label adds nothing, so the result becomes shorter than the expected list
        // and the comparison fails.
        if (child->name() == "Row_Label") out.push_back(child->text());
      }
    }
    return out;
  }
};

// What the picker must show for one province. The position in rows is the regency index that a tap
// stores, with 0 for the prompt; scrolls says whether a drag may move the list at all.
struct List_Case {
  const char* name;
  int area1;
  std::vector<std::string> rows;
  bool scrolls;
};

// The cases cover both sides of the scroll limit and the odd lists. Jakarta carries the prompt a
// second time as its last entry, the "not chosen" province has the prompt alone, and an index
// outside the table must give an empty list instead of reading past the end.
const std::vector<List_Case> kLists = {
    {"Jambi",
     3,
     {"Pilih lokasi 2", "Batang Hari", "Bungo", "Merangin", "Tanjung Jabung Barat", "Kerinci", "Tebo", "Muaro Jambi",
      "Sarolangun", "Tanjung Jabung Timur", "Kota Jambi", "Kota Sungai Penuh"},
     true},
    {"SulawesiUtara",
     24,
     {"Pilih lokasi 2", "Bolaang Mongondow", "Kepulauan Sangihe", "Minahasa", "Kepulauan Talaud", "Minahasa Selatan",
      "Minahasa Utara", "Minahasa Tenggara", "Kepulauan Siau Tagulandang Biaro", "Bolaang Mongondow Utara",
      "Bolaang Mongondow Timur", "Bolaang Mongondow Selatan", "Kota Manado", "Kota Bitung", "Kota Tomohon",
      "Kota Kotamobagu"},
     true},
    {"DIYogyakarta", 14, {"Pilih lokasi 2", "Bantul", "Gunung Kidul", "Sleman", "Kulon Progo", "Yogyakarta"}, false},
    {"DKIJakarta",
     11,
     {"Pilih lokasi 2", "Jakarta Barat", "Jakarta Pusat", "Jakarta Utara", "Jakarta Timur", "Jakarta Selatan",
      "Kepulauan Seribu", "Pilih lokasi 2"},
     true},
    {"Gorontalo",
     25,
     {"Pilih lokasi 2", "Gorontalo", "Boalemo", "Bone Bolango", "Pohuwato", "Gorontalo Utara", "Kota Gorontalo"},
     false},
    {"NotChosenProvince", 34, {"Pilih lokasi 2"}, false},
    {"ProvinceOutsideTheTable", 200, {}, false},
};

class Area_1_List_Test : public Area_1_Test, public ::testing::WithParamInterface<List_Case> {};

TEST_P(Area_1_List_Test, ShowsTheProvincesEntriesAndScrollsOnlyWithEightOrMore) {
  const List_Case& c = GetParam();
  Scene_CHAR_Area_1* picker = Open_Regencies(c.area1);
  ASSERT_NE(picker, nullptr);
  EXPECT_STREQ(picker->typeName(), "Scene_CHAR_Area_1");
  EXPECT_EQ(picker->Get_Row_Count(), static_cast<int>(c.rows.size()));
  EXPECT_EQ(Labels(*picker), c.rows);
  const float sy = director().winSize().height / 800.f;
  // A list that fits the window has nothing to scroll.
  EXPECT_FLOAT_EQ(picker->Get_Scroll_Limit(), std::max(0.f, (70.f * static_cast<float>(c.rows.size()) - 540.f) * sy));

  // The drag of 300 is more than Jakarta's eight rows allow at a height of 800, so that list must
  // stop at its limit of 20. The short lists must not move at all.
  Scroll_Up(300.f);
  if (c.scrolls) {
    EXPECT_GT(picker->Get_List_Height(), 0.f);
    EXPECT_LE(picker->Get_List_Height(), picker->Get_Scroll_Limit());
  } else {
    EXPECT_FLOAT_EQ(picker->Get_List_Height(), 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Provinces, Area_1_List_Test, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<List_Case>& info) { return std::string(info.param.name); });

TEST_F(Area_1_Test, TapChoosesTheRegencyAndLogsBothIndexes) {
  g_ACCOUNT_INFO.m_Area2 = 0;
  Log_Capture log;
  Scene_CHAR_Area_1* picker = Open_Regencies(3);
  ASSERT_NE(picker, nullptr);
  Screenshot("character_regency_picker_jambi.png");
  Tap_At(picker->Get_Rows()[2]->worldBoundingBox().center());
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 3);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 2);
  // The log names the province first and then the regency; the province picker logs a single
  // index.
  EXPECT_TRUE(log.Mentions("===============>>>> 3 - 2"));
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Bungo");
}

TEST_F(Area_1_Test, ALongNameIsCutInsideItsRowAtItsOwnSize) {
  Scene_CHAR_Area_1* picker = Open_Regencies(24);  // Sulawesi Utara
  ASSERT_NE(picker, nullptr);
  // Row 8 holds the longest name among the lists above. Its label still returns the full text from
  // string(), though what is drawn is cut, so the cut has to be checked by other means.
  engine::Sprite* row = picker->Get_Rows()[8];
  engine::LabelTTF* label = nullptr;
  for (const auto& child : row->children()) {
    if (child->name() == "Row_Label") label = dynamic_cast<engine::LabelTTF*>(child.get());
  }
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->string(), "Kepulauan Siau Tagulandang Biaro");
  EXPECT_FLOAT_EQ(label->fontSize(), 20.f);
  EXPECT_FLOAT_EQ(label->scaleX(), 1.f);  // the row carries the screen's scale
  EXPECT_EQ(label->lineCount(), 1);
  EXPECT_TRUE(label->isCut());
  // At a height of 800 the row starts at 620 - 560 = 60 and comes to stand at 340. Sixteen rows
  // allow 580 points of scrolling, so the 280 are not cut short.
  Scroll_Up(280.f);  // the row into the list's window
  for (int i = 0; i < 30; ++i) director().step(0.05f);
  const Ink_Bounds ink = g_Ink_Bounds(director(), *label);
  // A label that drew nothing would have no ink to lie outside the row, so the measurement must
  // first have found some.
  ASSERT_TRUE(ink.any);
  const engine::Rect box = row->worldBoundingBox();
  EXPECT_TRUE(ink.Inside(box, 0.f));
}

TEST_F(Area_1_Test, LongestListScrollsToItsLastEntry) {
  Scene_CHAR_Area_1* picker = Open_Regencies(15);  // Jawa Timur: the full 39
  ASSERT_NE(picker, nullptr);
  // At a height of 800 the 39 rows allow 70 x 39 - 540 = 2190 points, which five drags of 500
  // exceed. The last row then has index 38.
  for (int i = 0; i < 5; ++i) Scroll_Up(500.f);
  ASSERT_FLOAT_EQ(picker->Get_List_Height(), picker->Get_Scroll_Limit());
  Screenshot("character_regency_picker_scrolled.png");
  Tap_At(picker->Get_Rows().back()->worldBoundingBox().center());
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 38);
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Kota Batu");
}

TEST_F(Area_1_Test, JakartasLastEntryStillFailsTheRegencyCheck) {
  // Gender, year and nickname are filled in so that the missing regency is what the form complains
  // about when OK is pressed.
  g_ACCOUNT_INFO.m_Gender = 1;
  g_ACCOUNT_INFO.m_Year = 20;
  std::snprintf(g_ACCOUNT_INFO.m_Nick, sizeof g_ACCOUNT_INFO.m_Nick, "%s", "Budiman");
  Scene_CHAR_Area_1* picker = Open_Regencies(11);
  ASSERT_NE(picker, nullptr);
  Scroll_Up(100.f);
  Tap_At(picker->Get_Rows()[7]->worldBoundingBox().center());
  // The stored index is 7 and not 0, yet the entry is the prompt. A check for index 0 alone would
  // accept it; the form must refuse it all the same.
  ASSERT_EQ(g_ACCOUNT_INFO.m_Area2, 7);
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Pilih lokasi 2");
  ASSERT_TRUE(Press("Callback_Menu_OK"));
  ASSERT_TRUE(form->Is_Alarm_Box());
  EXPECT_EQ(form->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Please_Choose_Area_2));
}

TEST_F(Area_1_Test, RegencyIndexOutlivesAChangeOfProvince) {
  // Jawa Timur, regency 30 ("Kota Kediri"), then Bali (10 entries): the
  // index stays 30 and the form shows no regency.
  g_ACCOUNT_INFO.m_Area2 = 0;
  Scene_CHAR_Area_1* regencies = Open_Regencies(15);
  ASSERT_NE(regencies, nullptr);
  // 30 pitches are 2100 points at a height of 800, still within the 2190 that 39 rows allow. Were
  // the drag held at the limit, row 30 would not reach the place of row 0 and the tap would choose
  // another one.
  Scroll_Up(70.f * 30.f * director().winSize().height / 800.f);
  Tap_At(engine::Vec2{240.f, 0.775f * director().winSize().height});
  ASSERT_EQ(g_ACCOUNT_INFO.m_Area2, 30);
  Scene_Character* form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Kota Kediri");

  ASSERT_TRUE(Press("Callback_Menu_Area_0"));
  Scene_CHAR_Area_0* provinces = Wait_For<Scene_CHAR_Area_0>();
  ASSERT_NE(provinces, nullptr);
  // The same trick in the province list: 16 pitches are 1120 points, within its limit of 1910, and
  // bring Bali to where row 0 stood.
  Scroll_Up(70.f * 16.f * director().winSize().height / 800.f);
  Tap_At(engine::Vec2{240.f, 0.775f * director().winSize().height});
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 16);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 30);
  form = Wait_For<Scene_Character>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_0_Label()->string(), "Bali");
  // Index 30 lies past the end of Bali's list. The form must answer with an empty text, neither
  // reading beyond the table nor falling back to the prompt.
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "");
}

// Both indexes are set to values other than 0 beforehand, so a quit that reset either of them
// would show.
TEST_F(Area_1_Test, QuitButtonReturnsWithoutAChange) {
  g_ACCOUNT_INFO.m_Area2 = 4;
  ASSERT_NE(Open_Regencies(9), nullptr);
  ASSERT_TRUE(Press("Callback_Menu_Quit"));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Character);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 9);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 4);
}

}  // namespace
}  // namespace char_test
