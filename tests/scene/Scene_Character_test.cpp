// The character form against a real TestPeer: how it shows the account
// record, every OK check in order, the create request's fields at the peer,
// each reply, the stored credentials, leaving the form, the back key, and
// screenshots of its main states.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Ink_Bounds.h"
#include "Patch_Test_Server.h"

#include "data/Account_Files.h"
#include "data/Area_Tables.h"
#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_CHAR_Test_Env.h"
#include "startup/Title_Patch.h"
#include "support/Data_Dir.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"

namespace char_test {
namespace {

// Plays the form from the account record to the server and back. A test fills the global record
// first, because the form reads it while being built, then opens the form, types a nickname and
// presses OK; the peer's received messages, the alarm box, the log and the credential files show
// what came of it. Replies are encoded here and sent by the peer, and frames are stepped until the
// form has reacted. The record, the word list and the texts are globals, so tests that change them
// depend on the fixtures or on their own clean-up to put them back.
constexpr uint8_t kSeed[NT_KEY_SIZE] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6,
                                        7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4};

// Seven three-byte Hangul syllables and a letter: 8 characters, 22 bytes.
const std::string kTwentyTwoBytes = std::string(
                                        "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\xEA\xB0\x80\xEB\x82\x98"
                                        "\xEB\x8B\xA4\xEA\xB0\x80") +
                                    "a";

// The request as the server reads it.
struct Create_Request {
  char id[ACCOUNT_ID_SIZE] = {};
  char pw[ACCOUNT_PW_SIZE] = {};
  char nick[64] = {};
  // The numeric defaults are values no test expects, so a request that could not be decoded fails
  // the comparisons instead of passing by chance, as a default gender of 0 would for a woman.
  unsigned char gender = 0xFF;
  unsigned char year = 0xFF;
  unsigned char area1 = 0xFF;
  unsigned char area2 = 0xFF;
  int login_type = -1;
  int left = -1;  // payload bytes after the last field
};

// Decodes the message, then encodes the decoded fields again and compares the two lengths.
// Whatever the peer received beyond the known fields is the difference: 0 for an exact request, 1
// if a single byte trailed it. If decoding fails, the untouched defaults come back, with left at
// -1.
Create_Request Read_Request(PN_Packet& p) {
  Create_Request r;
  Msg_CS_Account_Create m;
  if (!m.Decode(p)) return r;
  m.m_ID.Copy_To(r.id);
  m.m_PW.Copy_To(r.pw);
  m.m_Nick.Copy_To(r.nick);
  r.gender = m.m_Gender;
  r.year = m.m_Year;
  r.area1 = m.m_Area1;
  r.area2 = m.m_Area2;
  r.login_type = m.m_Login_Type;
  PN_Packet same;
  m.Encode(same);
  r.left = p.Get_Length() - same.Get_Length();
  return r;
}

// Builds the server's answer with the message's own encoder, so the layout follows the codec.
// Result 0 means created and goes with a player index; the refusal tests leave the index at 0.
PN_Packet Create_Reply(unsigned char result, int index = 0) {
  Msg_SC_Account_Create m;
  m.m_Result = result;
  m.m_Player_Index = index;
  PN_Packet reply;
  m.Encode(reply);
  return reply;
}

class Character_Test : public Character_Fixture {
 protected:
  // The word list is a global that outlives the fixture. Left loaded, it would refuse nicknames in
  // later tests of the same process and break the patch test, which requires an empty list at its
  // start.
  void TearDown() override {
    g_BANNED_WORD.Clear();
    Character_Fixture::TearDown();
  }

  Scene_Character* Form() { return Running<Scene_Character>(); }

  // Lets the alarm box finish growing, so its buttons can be hit.
  void Settle_Alarm() {
    // Six frames of 0.05 make 0.3 seconds of animation time.
    for (int i = 0; i < 6; ++i) director().step(0.05f);
  }
  // Presses the shown alarm's OK and lets it shrink and report.
  bool Press_Alarm_Ok() {
    // The box has to be full size first, because the tap is aimed at the button's centre as it
    // stands at that moment. False means that no visible OK button was found, so a test also
    // notices an alarm that was not raised.
    Settle_Alarm();
    if (!Press("Callback_Alarm_Box_Ok")) return false;
    for (int i = 0; i < 6; ++i) director().step(0.05f);
    return true;
  }

  // OK pressed on a connected form; the request the peer received.
  std::unique_ptr<PN_Packet> Press_Ok_And_Expect_Request() {
    // The count is taken before the press, since the press itself steps five frames and the
    // request may reach the peer during them. Taken afterwards, it could already include the
    // request and the wait would run into its time limit. Null means that the button was not
    // visible, nothing arrived in time or the peer had no create request to hand over; a form that
    // refuses the OK ends in the second of these.
    const size_t before = peer.receivedCount();
    if (!Press("Callback_Menu_OK")) return nullptr;
    if (!Step_Until([&] { return peer.receivedCount() > before; })) return nullptr;
    return peer.expect(PT_CS_ACCOUNT_CREATE);
  }

  // Sends the reply and steps frames until the caller's condition holds. False stands for a failed
  // send as well as for a condition not met in time, so the condition should name something that
  // this reply alone brings about, such as the alarm box.
  bool Deliver_To_Form(const PN_Packet& reply, const std::function<bool()>& done) {
    if (!peer.send(reply)) return false;
    return Step_Until(done);
  }

  // Constructed with the fixture object, hence before SetUp and before any form exists, so lines
  // written while a form is being built can be checked too.
  Log_Capture log;
};

// ---- showing the record ----

TEST_F(Character_Test, FreshRecordShowsNoMarkAndTheNotChosenTexts) {
  Scene_Character* form = Open_Form();
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->typeName(), "Scene_Character");
  EXPECT_EQ(g_List_Scene_ID, 8);
  EXPECT_FALSE(form->Get_Check_Woman()->isVisible());
  EXPECT_FALSE(form->Get_Check_Man()->isVisible());
  EXPECT_EQ(form->Get_Year_Label()->string(), "Pilih usia");
  EXPECT_EQ(form->Get_Area_0_Label()->string(), "Pilih lokasi 1");
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "Pilih lokasi 2");
  EXPECT_EQ(form->Get_Nick_Field()->inputText(), "");
  EXPECT_EQ(form->Get_Nick_Field()->placeHolder(), g_TEXT.Get_Text(Text_Id::Enter_Id));
  EXPECT_EQ(form->Get_Nick_Field()->Get_CHAR_Count_Max(), 12);
  // The field's number and its limit reach the host while the form is being opened, before the
  // player has touched the field.
  EXPECT_TRUE(host.Called("textInputLength(0,12)"));
  Screenshot("character_form_fresh.png");
}

struct Record_Case {
  const char* name;
  // 0 shows the woman's mark and 1 the man's; the rows with 2 and 7 expect neither.
  int gender;
  // The value must be one of the picker's tags to get an age text. 15 lies inside the first range
  // but is no tag, so it reads as not chosen.
  int year;
  // Provinces run from 0 to 33 and 34 is the list's own "not chosen" entry, which has a text. A
  // value outside the table, such as 200, gives an empty label instead.
  int area1;
  // Read within the row of area1, so the same number names different regencies: 1 under province 0
  // is Aceh Barat, while 30 under Bali names nothing and leaves the label empty.
  int area2;
  const char* nick;
  bool woman_mark;
  bool man_mark;
  const char* year_label;
  const char* area0_label;
  const char* area1_label;
};

class Character_Record_Test : public Character_Test, public ::testing::WithParamInterface<Record_Case> {};

TEST_P(Character_Record_Test, FormShowsTheRecord) {
  const Record_Case& c = GetParam();
  Fill_Record(c.gender, c.year, c.area1, c.area2);
  // Written straight into the record, before the form is opened, because the form copies it into
  // the field while being built.
  std::snprintf(g_ACCOUNT_INFO.m_Nick, sizeof g_ACCOUNT_INFO.m_Nick, "%s", c.nick);
  Scene_Character* form = Open_Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Check_Woman()->isVisible(), c.woman_mark);
  EXPECT_EQ(form->Get_Check_Man()->isVisible(), c.man_mark);
  EXPECT_EQ(form->Get_Year_Label()->string(), c.year_label);
  EXPECT_EQ(form->Get_Area_0_Label()->string(), c.area0_label);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), c.area1_label);
  const std::string nick = c.nick;
  // A stored nickname appears twice, as the field's text and as its placeholder. With an empty one
  // the placeholder falls back to the prompt for an ID.
  EXPECT_EQ(form->Get_Nick_Field()->inputText(), nick);
  EXPECT_EQ(form->Get_Nick_Field()->placeHolder(),
            nick.empty() ? std::string(g_TEXT.Get_Text(Text_Id::Enter_Id)) : nick);
}

INSTANTIATE_TEST_SUITE_P(
    Records, Character_Record_Test,
    ::testing::Values(
        Record_Case{"ManInJambi", 1, 30, 3, 11, "Budi", false, true, "Umur 30~39", "Jambi", "Kota Sungai Penuh"},
        Record_Case{"WomanInAceh", 0, 10, 0, 1, "Sari", true, false, "Umur 10~19", "Aceh", "Aceh Barat"},
        Record_Case{"OldestInPapua", 0, 60, 33, 29, "", true, false, "Umur 60~69", "Papua", "Kota Jayapura"},
        // Kept from Jawa Timur's row 30 after choosing Bali: no such entry.
        Record_Case{"RegencyPastTheProvincesList", 1, 50, 16, 30, "", false, true, "Umur 50~59", "Bali", ""},
        Record_Case{"UnknownAgeValueIsNotChosen", 2, 15, 34, 0, "", false, false, "Pilih usia", "Pilih lokasi 1",
                    "Pilih lokasi 2"},
        Record_Case{"AreaBytesOutsideTheTables", 7, 0, 200, 250, "", false, false, "Pilih usia", "", ""}),
    [](const ::testing::TestParamInfo<Record_Case>& info) { return std::string(info.param.name); });

// ---- buttons ----

TEST_F(Character_Test, RadioButtonsSetTheGenderAndShowOneMark) {
  // The man's button goes first so that the second press has a mark to take away; pressing on a
  // fresh form alone would not show that the old mark is hidden. The record changes at the press,
  // without waiting for OK.
  Scene_Character* form = Open_Form();
  ASSERT_TRUE(Press("Callback_Menu_Man"));
  EXPECT_EQ(g_ACCOUNT_INFO.m_Gender, 1);
  EXPECT_TRUE(form->Get_Check_Man()->isVisible());
  EXPECT_FALSE(form->Get_Check_Woman()->isVisible());
  ASSERT_TRUE(Press("Callback_Menu_Woman"));
  EXPECT_EQ(g_ACCOUNT_INFO.m_Gender, 0);
  EXPECT_TRUE(form->Get_Check_Woman()->isVisible());
  EXPECT_FALSE(form->Get_Check_Man()->isVisible());
}

// The label of the screen showing `text`, or nullptr.
engine::LabelTTF* Label_Showing(engine::Node* root, const std::string& text) {
  // Matches the whole text, depth first, and unlike Find_Node does not ask whether the label is
  // visible. The root must not be null, as its children are read without a check.
  if (auto* label = dynamic_cast<engine::LabelTTF*>(root); label != nullptr && label->string() == text) return label;
  for (const auto& child : root->children()) {
    if (engine::LabelTTF* found = Label_Showing(child.get(), text)) return found;
  }
  return nullptr;
}

// Two boxes overlap when they do so on both axes. The comparisons are strict, so boxes that merely
// share an edge do not count: spans 0-10 and 10-20 fail on 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
         a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

TEST_F(Character_Test, TheGenderRowsRadiosAndLabelsDoNotOverlap) {
  Open_Form();
  engine::Node* scene = director().runningScene();
  engine::LabelTTF* woman = Label_Showing(scene, g_TEXT.Get_Text(Text_Id::Female));
  engine::LabelTTF* man = Label_Showing(scene, g_TEXT.Get_Text(Text_Id::Male));
  ASSERT_NE(woman, nullptr);
  ASSERT_NE(man, nullptr);
  // Both texts whole, at their size.
  EXPECT_FALSE(woman->isCut());
  EXPECT_FALSE(man->isCut());
  const std::pair<const char*, engine::Rect> boxes[] = {
      {"woman radio", Find_Running("Callback_Menu_Woman")->worldBoundingBox()},
      {"woman label", woman->worldBoundingBox()},
      {"man radio", Find_Running("Callback_Menu_Man")->worldBoundingBox()},
      {"man label", man->worldBoundingBox()},
  };
  for (std::size_t i = 0; i < std::size(boxes); ++i) {
    // Starting behind i compares each pair once and no box with itself, which makes six pairs of
    // the four boxes.
    for (std::size_t j = i + 1; j < std::size(boxes); ++j) {
      EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
    }
    // Inside the form's panel (x 30-450 of the 480-wide screen).
    EXPECT_GE(boxes[i].second.origin.x, 30.f) << boxes[i].first;
    EXPECT_LE(boxes[i].second.origin.x + boxes[i].second.size.width, 450.f) << boxes[i].first;
  }
}

TEST_F(Character_Test, ALongRegencyNameIsCutOnItsPickerAtItsOwnSize) {
  // The longest regency name of the tables.
  std::string longest;
  // Searching the tables keeps the test right when a name is added or changed. The bounds cover
  // provinces 0 to 34 and the first 40 rows of each; a row without an entry gives null and is
  // skipped. The strict comparison keeps the first of several equally long names.
  int longest_1 = 0, longest_2 = 0;
  for (int a1 = 0; a1 < 35; ++a1) {
    for (int a2 = 0; a2 < 40; ++a2) {
      const char* name = g_Get_Area_2(a1, a2);
      if (name != nullptr && std::strlen(name) > longest.size()) longest = name, longest_1 = a1, longest_2 = a2;
    }
  }
  Fill_Record(1, 30, longest_1, longest_2);
  Scene_Character* form = Open_Form();
  ASSERT_NE(form, nullptr);
  engine::LabelTTF* label = form->Get_Area_1_Label();
  // The label keeps the complete name as its string; the cutting concerns what is drawn, so it has
  // to be checked on the ink below.
  ASSERT_EQ(label->string(), longest);
  EXPECT_FLOAT_EQ(label->fontSize(), 24.f);
  // The same scale as the neighbouring picker's label rules out a name squeezed to fit, as the
  // font size alone would not reveal that.
  EXPECT_FLOAT_EQ(label->scaleX(), form->Get_Area_0_Label()->scaleX());
  EXPECT_EQ(label->lineCount(), 1);
  const Ink_Bounds ink = g_Ink_Bounds(director(), *label);
  // Without this a label that drew nothing could pass as lying inside the button.
  ASSERT_TRUE(ink.any);
  EXPECT_TRUE(ink.Inside(Find_Running("Callback_Menu_Area_1")->worldBoundingBox(), 0.f));
}

TEST_F(Character_Test, NickButtonOpensTheKeyboardForFieldZeroOfTwelveCharacters) {
  Scene_Character* form = Open_Form();
  // Drops the calls recorded while the form was opened, so the index call checked below must come
  // from the press.
  host.Clear();
  ASSERT_TRUE(Press("Callback_Menu_Nick"));
  EXPECT_TRUE(form->Get_Nick_Field()->isAttached());
  EXPECT_TRUE(form->Is_Nick_Active());
  EXPECT_TRUE(host.Called("textInputIndex(0)"));
  director().injectText("Budiman");
  // A line break ends the input: it is not added to the text, the field lets go of the keyboard
  // and the form's flag follows.
  director().injectText("\n");
  director().step(0.f);
  EXPECT_EQ(form->Get_Nick_Field()->inputText(), "Budiman");
  EXPECT_FALSE(form->Get_Nick_Field()->isAttached());
  EXPECT_FALSE(form->Is_Nick_Active()) << "the end of input clears the flag";
}

TEST_F(Character_Test, ALongNicknameStaysOnOneLineInsideItsField) {
  // A stored nickname may be longer than the keyboard's twelve characters.
  const std::string nick = "WidyaningsihPuspitasariWW";
  std::snprintf(g_ACCOUNT_INFO.m_Nick, sizeof g_ACCOUNT_INFO.m_Nick, "%s", nick.c_str());
  Scene_Character* form = Open_Form();
  ASSERT_NE(form, nullptr);
  TextField_Ex* field = form->Get_Nick_Field();
  ASSERT_EQ(field->inputText(), nick);
  EXPECT_EQ(field->lineCount(), 1);
  director().step(0.f);
  const Ink_Bounds ink = g_Ink_Bounds(director(), *field);
  ASSERT_TRUE(ink.any);
  const engine::Rect box = field->worldBoundingBox();
  // Together with the next check this pins down how the name is placed: nothing is drawn outside
  // the field, yet the ink ends within 6 points of its right edge. A name that was cut at its end
  // would fail neither on its string nor here, so the line count and the right edge both matter.
  EXPECT_TRUE(ink.Inside(box));
  // The end of the name, where typing goes on, is in sight at the right.
  EXPECT_GT(ink.right, box.origin.x + box.size.width - 6.f);
  EXPECT_LE(ink.Height(), box.size.height);
}

// The type name serves twice, as the screen to wait for and as the test's name, so it must stay a
// valid identifier.
struct Picker_Case {
  const char* button;
  Scene_Kind kind;
  const char* type_name;
};

class Character_Picker_Button_Test : public Character_Test, public ::testing::WithParamInterface<Picker_Case> {};

TEST_P(Character_Picker_Button_Test, KeepsTheTypedNicknameAndOpensThePicker) {
  const Picker_Case& c = GetParam();
  // Province 3 is Jambi, the label expected on the second form at the end.
  Fill_Record(0, 20, 3, 0);
  Scene_Character* form = Open_Form();
  Type_Nick("Sari");
  // The picker is pressed while the keyboard is still open, so the form itself has to close the
  // field and save the typed text before it goes.
  ASSERT_TRUE(form->Get_Nick_Field()->isAttached());
  ASSERT_TRUE(Press(c.button));  // the form is gone after the frames that follow
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr) << "keyboard closed";
  EXPECT_STREQ(g_ACCOUNT_INFO.m_Nick, "Sari");
  EXPECT_EQ(g_Last_Requested_Scene(), c.kind);
  // The expected class differs from case to case, so the screen is recognised by its type name
  // through the common base instead of by Wait_For with a fixed type.
  ASSERT_TRUE(Step_Until([&] { return std::string(Running<Scene_Base>()->typeName()) == c.type_name; }));

  // Back unchanged: the new form shows the nickname again.
  ASSERT_TRUE(Press("Callback_Menu_Quit"));
  Scene_Character* again = Wait_For<Scene_Character>();
  ASSERT_NE(again, nullptr);
  // This form is a new object; the name can reach it through the record alone, which the first
  // form wrote on leaving.
  EXPECT_EQ(again->Get_Nick_Field()->inputText(), "Sari");
  EXPECT_EQ(again->Get_Area_0_Label()->string(), "Jambi");
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, Character_Picker_Button_Test,
    ::testing::Values(Picker_Case{"Callback_Menu_Year", Scene_Kind::CHAR_Year, "Scene_CHAR_Year"},
                      Picker_Case{"Callback_Menu_Area_0", Scene_Kind::CHAR_Area_0, "Scene_CHAR_Area_0"},
                      Picker_Case{"Callback_Menu_Area_1", Scene_Kind::CHAR_Area_1, "Scene_CHAR_Area_1"}),
    [](const ::testing::TestParamInfo<Picker_Case>& info) { return std::string(info.param.type_name); });

// ---- the OK checks ----

struct Check_Case {
  const char* name;
  int gender;
  int year;
  int area1;
  int area2;
  // Empty means that nothing is typed at all, not that an empty text is entered.
  std::string nick;
  std::string expected;  // the alarm's text
};

// The rows named "Before" break several rules at once and expect the alarm of the earliest.
// "NicknameBeforeTheAge", for instance, has a two-letter name, no age and no province, and must
// complain about the name. Province 34 is the "not chosen" entry, and Jakarta's row 7 is a second
// one besides row 0. The table takes kTwentyTwoBytes by value during start-up, so that string must
// stay defined above it in this file.
const Check_Case kChecks[] = {
    // The banned word comes first, even with nothing else chosen.
    {"BannedWordBeforeEverything", 2, 0, 34, 0, "jelekbudi", "Ada kata yang tidak bisa digunakan\n*budi"},
    {"ValidNickOnAFreshRecordStopsAtTheGender", 2, 0, 34, 0, "budiman", "Silakan pilih jenis kelamin"},
    {"GenderBeforeTheEmptyNickname", 2, 20, 12, 3, "", "Silakan pilih jenis kelamin"},
    {"EmptyNickname", 0, 20, 12, 3, "", "Silakan masukkan ID"},
    {"TwoCharacters", 1, 20, 12, 3, "ab", "ID terlalu pendek"},
    {"TwentyTwoBytes", 1, 20, 12, 3, kTwentyTwoBytes, "ID terlalu panjang"},
    {"Space", 0, 20, 12, 3, "bu di", "Tidak bisa menggunakan spesial karakter. (!@#)"},
    {"Symbol", 0, 20, 12, 3, "budi!", "Tidak bisa menggunakan spesial karakter. (!@#)"},
    {"NicknameBeforeTheAge", 0, 0, 34, 0, "ab", "ID terlalu pendek"},
    {"AgeNotChosen", 0, 0, 34, 0, "budiman", "Silakan pilih usia"},
    {"AgeBeforeTheProvince", 0, 0, 12, 3, "budiman", "Silakan pilih usia"},
    {"ProvinceNotChosen", 0, 40, 34, 0, "budiman", "Silakan pilih lokasi 1"},
    {"NotChosenProvinceWithAnEmptyRegency", 0, 40, 34, 5, "budiman", "Silakan pilih lokasi 1"},
    {"RegencyNotChosen", 0, 40, 12, 0, "budiman", "Silakan pilih lokasi 2"},
    {"JakartasSecondNotChosenEntry", 1, 40, 11, 7, "budiman", "Silakan pilih lokasi 2"},
};

class Character_Check_Test : public Character_Test, public ::testing::WithParamInterface<Check_Case> {};

TEST_P(Character_Check_Test, FirstFailingCheckRaisesItsAlarmAndNothingIsSent) {
  const Check_Case& c = GetParam();
  // The list is loaded for every row, so the valid names also pass through a filter that has a
  // word in it. "jelekbudi" contains that word and comes out as "*budi" in the alarm.
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("WORD\t1\r\n0\tjelek\r\n"));
  Fill_Record(c.gender, c.year, c.area1, c.area2);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  if (!c.nick.empty()) Type_Nick(c.nick);
  // Counted once the connection is keyed and the name typed, so a later difference can come from
  // the OK press and nothing before it.
  const size_t before = peer.receivedCount();
  ASSERT_TRUE(Press("Callback_Menu_OK"));
  // Checked right after the press without further waiting: the form's own checks need no answer
  // from the server.
  ASSERT_TRUE(form->Is_Alarm_Box());
  EXPECT_EQ(form->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(form->Get_Alarm_Text(), c.expected);
  // The nickname is logged even when it is refused.
  EXPECT_TRUE(log.Mentions("Nick : " + c.nick));
  // A few frames more: no request goes out.
  scene_test::Ticks(3);
  // The connection is open and keyed here, so a request wrongly let through could really reach the
  // peer during these frames.
  EXPECT_EQ(peer.receivedCount(), before);
  EXPECT_STREQ(g_ACCOUNT_INFO.m_Nick, "") << "the record takes the nickname only once the form is complete";
  // The alarm's OK gives the form back.
  ASSERT_TRUE(Press_Alarm_Ok());
  EXPECT_TRUE(form->Is_Touch_Enable());
  EXPECT_EQ(Running<Scene_Character>(), form);
}

INSTANTIATE_TEST_SUITE_P(InOrder, Character_Check_Test, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<Check_Case>& info) { return std::string(info.param.name); });

// A first install: the data directory is empty and the patch brings the
// banned-word list. Its words are in force for the form at once, before any
// login loads the tables; the filter matches the listed spellings anywhere
// in the nickname.
TEST_F(Character_Test, BannedWordsThePatchJustBroughtRefuseTheNickname) {
  scene_test::Patch_Test_Server server;
  ASSERT_TRUE(server.Ok());
  Web_Services web;
  // Points the patch at the local test server. The setting is global, which is why the defaults
  // are put back at the end of the test.
  web.patch_url = server.Url();
  g_Set_Web_Services(web);
  const std::string words = "Banned_Word\t2\r\n0\tbangsat\r\n1\tbAnGsAt\r\n";
  // The size column is computed from the text served below, so list and file stay in step when the
  // words are changed.
  server.Put("/Quiz/PatchList.txt", "1\n1\tfiles\nBanned_Word.txt\t1\t" + std::to_string(words.size()) + "\t0\t0\n");
  server.Put("/Quiz/Banned_Word.txt", words);
  // Neither the disk nor the memory holds a list yet. This is what proves that the words refusing
  // the nicknames later came from the patch.
  ASSERT_FALSE(data_dir.dir.exists("Banned_Word.txt"));
  ASSERT_EQ(g_BANNED_WORD.Get_Count(), 0);

  Fill_Record(1, 20, 11, 0);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  std::vector<int> states;
  {
    // The form serves as the host screen of the patch. The inner block ends the patch object's
    // life before the form is used for typing.
    Title_Patch patch(*form, [&](int s) { states.push_back(s); });
    patch.Build(*form);
    ASSERT_TRUE(Step_Until([&] {
      // The patch advances by this call, once each time the condition is tried. The wait also ends
      // on an alarm, so a failed download stops here at once and is then reported by the check of
      // the states, not by a timeout.
      patch.Tick();
      return !states.empty() || form->Is_Alarm_Box();
    }));
    // Must come before the closing brace, while the patch object still exists.
    patch.Join();
  }
  // Compares the complete list, so a second reported state would fail as well as a different one.
  ASSERT_EQ(states, std::vector<int>{2});
  ASSERT_EQ(data_dir.dir.read("Banned_Word.txt"), words);

  const struct {
    const char* nick;
    const char* masked;
  } cases[] = {{"bangsat", "*"}, {"bAnGsAt", "*"}, {"sibangsatku", "si*ku"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nick);
    // The field keeps its text after a refused OK and typing appends to it. Without clearing, the
    // second case would type onto the first and test "bangsatbAnGsAt".
    form->Get_Nick_Field()->setString("");
    Type_Nick(c.nick);
    const size_t before = peer.receivedCount();
    ASSERT_TRUE(Press("Callback_Menu_OK"));
    ASSERT_TRUE(form->Is_Alarm_Box());
    // One star replaces a listed word whatever its length, and the letters around it stay:
    // "sibangsatku" becomes "si*ku".
    EXPECT_EQ(form->Get_Alarm_Text(), std::string("Ada kata yang tidak bisa digunakan\n") + c.masked);
    scene_test::Ticks(3);
    EXPECT_EQ(peer.receivedCount(), before) << "no account is created";
    // The alarm holds back the form's touch, so it has to be closed before the next case can type
    // and press.
    ASSERT_TRUE(Press_Alarm_Ok());
  }
  g_Set_Web_Services(Web_Services{});
}

TEST_F(Character_Test, AgeCheckLogsTheAgeLabelAgain) {
  // Year 0 fails the age check, while 12 and 3 give the province and regency lines expected in the
  // log. No connection is needed, as the form stops at the check.
  Fill_Record(0, 0, 12, 3);
  Open_Form();
  Type_Nick("budiman");
  ASSERT_TRUE(Press("Callback_Menu_OK"));
  int year_lines = 0;
  for (const std::string& line : log.Lines()) year_lines += line.find("Year : Pilih usia") != std::string::npos;
  // One line comes from the listing of the whole form and a second from the age check itself.
  EXPECT_EQ(year_lines, 2);
  EXPECT_TRUE(log.Mentions("Area1 : Jawa Barat"));
  EXPECT_TRUE(log.Mentions("Area2 : Bogor"));
  Settle_Alarm();
  Screenshot("character_form_age_alarm.png");
}

TEST_F(Character_Test, ReplacedBannedWordTextIsNotUsedAsAFormat) {
  // A downloaded text file may carry any '%': only the first "%s" is filled.
  struct Restore_Texts {
    // A destructor puts the built-in texts back even when a failing ASSERT leaves the test early.
    ~Restore_Texts() { g_TEXT = GAME_TEXT(); }
  } restore;
  // Row 47 is the banned-word text. If it were handed to a printf-style call, %d would read an
  // argument that was not passed and %n would write through one, so the form has to replace the
  // first "%s" as plain text.
  ASSERT_TRUE(g_TEXT.Load_Text_Data("TEXT\t512\r\n47\tKata %d %n terlarang: %s %s\r\n"));
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("WORD\t1\r\n0\tjelek\r\n"));
  Scene_Character* form = Open_Form();
  Type_Nick("jelek");
  ASSERT_TRUE(Press("Callback_Menu_OK"));
  // The star stands where the first "%s" was; %d, %n and the second "%s" are shown as ordinary
  // characters.
  EXPECT_EQ(form->Get_Alarm_Text(), "Kata %d %n terlarang: * %s");
}

// ---- the request ----

struct Identity_Case {
  const char* name;
  const char* id;
  const char* pw;
  int login_type;
};

class Character_Request_Test : public Character_Test, public ::testing::WithParamInterface<Identity_Case> {};

TEST_P(Character_Request_Test, OkSendsEveryFieldOfTheRecord) {
  const Identity_Case& c = GetParam();
  Set_Identity(c.id, c.pw, c.login_type);
  // Four different numbers, so two fields swapped in the message would show up in the comparisons
  // below.
  Fill_Record(1, 30, 24, 15);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Budiman");
  auto request = Press_Ok_And_Expect_Request();
  ASSERT_NE(request, nullptr);
  const Create_Request r = Read_Request(*request);
  EXPECT_STREQ(r.id, c.id);
  EXPECT_STREQ(r.pw, c.pw);
  EXPECT_STREQ(r.nick, "Budiman");
  EXPECT_EQ(r.gender, 1);
  EXPECT_EQ(r.year, 30);
  EXPECT_EQ(r.area1, 24);
  EXPECT_EQ(r.area2, 15);
  EXPECT_EQ(r.login_type, c.login_type);
  // Encoding the decoded fields again gives the same length as what arrived, so the message ends
  // with the login type.
  EXPECT_EQ(r.left, 0) << "no key byte and nothing after the login type";

  // The record takes the name on a complete form, at sending time; the check tests above expect it
  // to be still empty after a refusal.
  EXPECT_STREQ(g_ACCOUNT_INFO.m_Nick, "Budiman");
  EXPECT_FALSE(form->Is_Scene_Touch()) << "touch stays off until the reply";
  EXPECT_FALSE(form->Is_Alarm_Box());
  EXPECT_TRUE(log.Mentions("---------- PT_CS_ACCOUNT_CREATE : Connect_End() ----------"));
  // Holds for the markers of the two social logins as well, since they travel in the same password
  // field.
  EXPECT_FALSE(log.Mentions(c.pw)) << "the password is never logged";
  Screenshot(std::string("character_form_sent_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Identities, Character_Request_Test,
    ::testing::Values(Identity_Case{"Email", "budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL},
                      Identity_Case{"Google", "g-1029384756", "G_MARKER_x1", LOGIN_TYPE_GOOGLE},
                      Identity_Case{"Facebook", "fb-5647382910", "F_MARKER_y2", LOGIN_TYPE_FACEBOOK}),
    [](const ::testing::TestParamInfo<Identity_Case>& info) { return std::string(info.param.name); });

TEST_F(Character_Test, RegencyKeptFromAnotherProvinceIsAccepted) {
  // Jawa Timur's regency 30 kept after choosing Bali (10 entries): the label
  // is empty, which is not "Pilih lokasi 2", so the form goes out.
  Set_Identity("sari@mail.id", "rahasia1", LOGIN_TYPE_EMAIL);
  Fill_Record(0, 20, 16, 30);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Area_1_Label()->string(), "");
  Type_Nick("sari");
  auto request = Press_Ok_And_Expect_Request();
  ASSERT_NE(request, nullptr);
  const Create_Request r = Read_Request(*request);
  EXPECT_EQ(r.area1, 16);
  // The kept number is sent as it stands, neither reset nor fitted to the new province.
  EXPECT_EQ(r.area2, 30);
}

TEST_F(Character_Test, DroppedConnectionSendsAfterTheServersKeyMessage) {
  ASSERT_TRUE(peer.ok());
  // The main connection is opened from this entry, so it must name the test peer before OK is
  // pressed.
  std::snprintf(g_SERVER_INFO[1].m_Address, sizeof g_SERVER_INFO[1].m_Address, "127.0.0.1");
  g_SERVER_INFO[1].m_Port = peer.port();
  Set_Identity("budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL);
  Fill_Record(1, 30, 3, 2);
  Scene_Character* form = Open_Form();
  // Opened without the connecting helper: the form starts with no socket and has to make the
  // connection itself when OK is pressed.
  ASSERT_EQ(gp_NT_Socket, nullptr);
  Type_Nick("Budiman");
  ASSERT_TRUE(Press("Callback_Menu_OK"));
  // Waits for the end of the connecting phase and not just for the socket, so that the next check
  // looks at a form that could already try to send.
  ASSERT_TRUE(Step_Until([&] { return !form->Is_Connecting() && gp_NT_Socket != nullptr; }));
  ASSERT_TRUE(peer.waitClient());
  EXPECT_EQ(peer.receivedCount(), 0u) << "nothing before the key";
  // The key message is what releases the waiting request. OK is not pressed a second time, so the
  // form must have kept the request in mind since the first press.
  ASSERT_TRUE(peer.sendSeed(kSeed, 1));
  ASSERT_TRUE(Step_Until([&] { return peer.receivedCount() > 0; }));
  auto request = peer.expect(PT_CS_ACCOUNT_CREATE);
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(Read_Request(*request).nick, "Budiman");
}

// ---- the reply ----

struct Refusal_Case {
  const char* name;
  // 1 has its own text about the e-mail. The row with 77 expects the same text as 2, so an unknown
  // result still ends in an alarm and does not leave the form locked.
  unsigned char result;
  const char* text;
};

class Character_Refusal_Test : public Character_Test, public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Character_Refusal_Test, RefusalKeepsTheFormOpenForCorrections) {
  const Refusal_Case& c = GetParam();
  Set_Identity("budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL);
  Fill_Record(1, 30, 3, 2);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Budiman");
  // The reply is sent after the request has arrived, the order a server would keep, when the form
  // has its touch off and is waiting.
  ASSERT_NE(Press_Ok_And_Expect_Request(), nullptr);
  ASSERT_TRUE(Deliver_To_Form(Create_Reply(c.result), [&] { return form->Is_Alarm_Box(); }));
  EXPECT_EQ(form->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(form->Get_Alarm_Text(), c.text);
  EXPECT_FALSE(form->Is_Created());
  // A refused account must not leave credentials behind, or a later start would find a stored
  // login that the server does not know.
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
  ASSERT_TRUE(Press_Alarm_Ok());
  EXPECT_TRUE(form->Is_Touch_Enable()) << "closing the alarm gives the form back";
  EXPECT_EQ(Running<Scene_Character>(), form);

  // A corrected nickname goes out again.
  Type_Nick("2");
  auto again = Press_Ok_And_Expect_Request();
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(Read_Request(*again).nick, "Budiman2");
}

INSTANTIATE_TEST_SUITE_P(Results, Character_Refusal_Test,
                         ::testing::Values(Refusal_Case{"EmailTaken", 1, "Email sudah dipakai."},
                                           Refusal_Case{"NicknameTaken", 2, "ID sudah dipakai"},
                                           Refusal_Case{"AnyOtherResult", 77, "ID sudah dipakai"}),
                         [](const ::testing::TestParamInfo<Refusal_Case>& info) {
                           return std::string(info.param.name);
                         });

struct Created_Case {
  const char* name;
  const char* id;
  const char* pw;
  int login_type;
  const char* file;
  // Differs from pw for the social logins: their files give back an empty password, while the
  // e-mail file returns the one that was set.
  const char* stored_pw;  // what the file gives back
};

class Character_Created_Test : public Character_Test, public ::testing::WithParamInterface<Created_Case> {};

TEST_P(Character_Created_Test, CreatedStoresTheCredentialsAndGoesToTheTitle) {
  const Created_Case& c = GetParam();
  Set_Identity(c.id, c.pw, c.login_type);
  Fill_Record(0, 20, 12, 3);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Sari");
  ASSERT_NE(Press_Ok_And_Expect_Request(), nullptr);
  // The alarm is the last visible step of handling the reply, so the index, the login step and the
  // file can be checked once it is up.
  ASSERT_TRUE(Deliver_To_Form(Create_Reply(0, 4321), [&] { return form->Is_Alarm_Box(); }));

  EXPECT_EQ(g_ACCOUNT_INFO.m_Player_Index, 4321);
  EXPECT_TRUE(log.Mentions("Packet>>g_ACCOUNT_INFO.m_Player_Index : 4321"));
  // The flag is already down again when the alarm shows. Success therefore has to be read from the
  // alarm's type and the record, not from this flag.
  EXPECT_FALSE(form->Is_Created()) << "handled once";
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 2);
  EXPECT_EQ(form->Get_Alarm_Type(), ALARM_TYPE_GO_TITLE);
  EXPECT_EQ(form->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Account_Created_Welcome));
  EXPECT_FLOAT_EQ(form->Get_Alarm_Label()->fontSize(), 20.f);
  EXPECT_TRUE(std::filesystem::exists(data_dir.File(c.file)));
  Account_Credentials stored;
  // Read back through the game's own reader, which checks that the next start can use the file and
  // not merely that it exists.
  ASSERT_TRUE(g_Read_Account_File(c.login_type, stored));
  EXPECT_STREQ(stored.m_ID, c.id);
  EXPECT_STREQ(stored.m_PW, c.stored_pw);
  EXPECT_FALSE(log.Mentions(c.pw));
  Settle_Alarm();
  Screenshot(std::string("character_created_") + c.name + ".png");

  ASSERT_TRUE(Press_Alarm_Ok());
  // The title is requested by closing the alarm, not by the arrival of the reply.
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Title);
}

INSTANTIATE_TEST_SUITE_P(
    LoginTypes, Character_Created_Test,
    ::testing::Values(Created_Case{"Email", "sari@mail.id", "rahasia1", LOGIN_TYPE_EMAIL, "Setting.dat", "rahasia1"},
                      // The social files keep no password: the marker is a setting.
                      Created_Case{"Google", "g-5551234", "G_MARKER_x1", LOGIN_TYPE_GOOGLE, "google.dat", ""},
                      Created_Case{"Facebook", "fb-7771234", "F_MARKER_y2", LOGIN_TYPE_FACEBOOK, "facebook.dat", ""}),
    [](const ::testing::TestParamInfo<Created_Case>& info) { return std::string(info.param.name); });

TEST_F(Character_Test, CreatedReplyCutBeforeThePlayerIndexIsRefusedAndTheFormComesBack) {
  Set_Identity("sari@mail.id", "rahasia1", LOGIN_TYPE_EMAIL);
  Fill_Record(0, 20, 12, 3);
  // Gives the later check a known start, so that 0 there means the index was left alone.
  g_ACCOUNT_INFO.m_Player_Index = 0;
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Sari");
  ASSERT_NE(Press_Ok_And_Expect_Request(), nullptr);
  // Starts as a valid success reply; then the length at the front of the buffer is overwritten
  // with 1. The receiver sees result 0, which says created, but no player index behind it.
  PN_Packet cut = Create_Reply(0, 4321);
  const unsigned short result_only = 1;  // the header says: the result byte and nothing more
  std::memcpy(cut.Get_Buffer(), &result_only, sizeof result_only);
  ASSERT_TRUE(Deliver_To_Form(cut, [&] { return form->Is_Alarm_Box(); }));
  EXPECT_EQ(form->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(form->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Packet_Error));
  // Neither the 4321 that was encoded nor a partly read number may reach the record, although the
  // result byte itself says success.
  EXPECT_EQ(g_ACCOUNT_INFO.m_Player_Index, 0);
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL)) << "nothing of a refused reply is taken";
  EXPECT_TRUE(log.Mentions("PT_SC_ACCOUNT_CREATE (6) refused: message cut short"));
  Settle_Alarm();
  ASSERT_TRUE(Press_Alarm_Ok());
  // The account could not be confirmed, so the player stays on the form with touch on instead of
  // being sent to the title.
  EXPECT_TRUE(form->Is_Touch_Enable()) << "closing the alarm gives the form back";
}

TEST_F(Character_Test, CredentialsThatCannotBeStoredStillEndAtTheCreatedAlarm) {
  // A password the protected layout cannot hold: no file, the title asks
  // for the login again.
  Set_Identity("sari@mail.id", "abcdefghijklmnopqrst", LOGIN_TYPE_EMAIL);
  Fill_Record(0, 20, 12, 3);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Sari");
  ASSERT_NE(Press_Ok_And_Expect_Request(), nullptr);
  ASSERT_TRUE(Deliver_To_Form(Create_Reply(0, 5), [&] { return form->Is_Alarm_Box(); }));
  // The server has created the account, so failing to write the file must not turn the outcome
  // into an error or keep the player on the form.
  EXPECT_EQ(form->Get_Alarm_Type(), ALARM_TYPE_GO_TITLE);
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
  // The failed write has its own path, and the password must not appear in the log there either.
  EXPECT_FALSE(log.Mentions("abcdefghijklmnopqrst"));
}

// ---- leaving ----

struct Leave_Case {
  const char* name;
  int login_type;
  bool back_key;  // else the quit button
  // An empty text means that no host call at all is expected, as for the e-mail login, which has
  // no outside service to sign out of.
  const char* host_call;
  Scene_Kind next;
};

class Character_Leave_Test : public Character_Test, public ::testing::WithParamInterface<Leave_Case> {};

TEST_P(Character_Leave_Test, AbandoningSignsOutOrForgetsTheEmailAndCloses) {
  const Leave_Case& c = GetParam();
  Set_Identity(c.login_type == LOGIN_TYPE_EMAIL ? "budi@mail.id" : "social-42", "rahasia99", c.login_type);
  // Set to a value other than 0, so the reset checked below is a real change.
  g_ACCOUNT_INFO.m_Login_Step = 1;
  // Files of the three login types exist at the start. This shows that leaving touches the file of
  // the current type and spares the others.
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "old@mail.id", "lama1234"));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_GOOGLE, "g-1", ""));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_FACEBOOK, "fb-1", ""));
  ASSERT_NE(Open_Connected_Form(), nullptr);
  // Calls made while opening the form would otherwise stand in the list that is compared as a
  // whole below.
  host.Clear();

  if (c.back_key) {
    director().injectKey(engine::KeyCode::Back);
    director().step(0.f);
  } else {
    ASSERT_TRUE(Press("Callback_Menu_Quit"));
  }

  EXPECT_EQ(gp_NT_Socket, nullptr) << "main connection closed";
  EXPECT_TRUE(peer.waitClientClosed());
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  // The login type falls back to e-mail for the social logins too, so code that runs after leaving
  // cannot ask the record which service was in use.
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), LOGIN_TYPE_EMAIL);
  EXPECT_EQ(g_Last_Requested_Scene(), c.next);
  EXPECT_EQ(host.Calls(), c.host_call[0] ? std::vector<std::string>{c.host_call} : std::vector<std::string>{});

  Account_Credentials setting;
  // Switches on the case's own value, because the record's login type has been reset by now.
  switch (c.login_type) {
    case LOGIN_TYPE_GOOGLE:
      EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_GOOGLE));
      EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_FACEBOOK));
      ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, setting));
      EXPECT_STREQ(setting.m_ID, "old@mail.id");
      break;
    case LOGIN_TYPE_FACEBOOK:
      EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_FACEBOOK));
      EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_GOOGLE));
      break;
    default:
      EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
      // The e-mail file is not deleted like the social ones: it can still be read and holds an
      // empty ID.
      ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, setting));
      EXPECT_STREQ(setting.m_ID, "") << "the stored e-mail is forgotten";
      EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_GOOGLE));
      EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_FACEBOOK));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Character_Leave_Test,
    ::testing::Values(Leave_Case{"EmailQuit", LOGIN_TYPE_EMAIL, false, "", Scene_Kind::Account_Create},
                      Leave_Case{"EmailBackKey", LOGIN_TYPE_EMAIL, true, "", Scene_Kind::Account_Create},
                      Leave_Case{"GoogleQuit", LOGIN_TYPE_GOOGLE, false, "google_logout()", Scene_Kind::Title},
                      Leave_Case{"GoogleBackKey", LOGIN_TYPE_GOOGLE, true, "google_logout()", Scene_Kind::Title},
                      Leave_Case{"FacebookQuit", LOGIN_TYPE_FACEBOOK, false, "facebook_logout()", Scene_Kind::Title},
                      Leave_Case{"FacebookBackKey", LOGIN_TYPE_FACEBOOK, true, "facebook_logout()", Scene_Kind::Title}),
    [](const ::testing::TestParamInfo<Leave_Case>& info) { return std::string(info.param.name); });

TEST_F(Character_Test, LeavingAnEmailFormWithoutSettingFileCreatesNothing) {
  Set_Identity("budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL);
  ASSERT_NE(Open_Form(), nullptr);
  ASSERT_TRUE(Press("Callback_Menu_Quit"));
  // Forgetting the e-mail rewrites a file that is there. With none present, leaving must not
  // produce an empty one.
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Account_Create);
}

TEST_F(Character_Test, BackKeyWithTheKeyboardOpenOnlyClosesIt) {
  Set_Identity("budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  Type_Nick("Bud");
  ASSERT_TRUE(form->Is_Nick_Active());
  // The first back key belongs to the keyboard. The form stays, with its connection, its typed
  // text's owner and the identity untouched.
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_FALSE(form->Is_Nick_Active());
  EXPECT_FALSE(form->Get_Nick_Field()->isAttached());
  EXPECT_NE(gp_NT_Socket, nullptr) << "still on the form";
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "budi@mail.id");

  // With the keyboard gone, the same key now leaves the form as the quit button would.
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Account_Create);
}

TEST_F(Character_Test, BackKeyIsIgnoredWhileTouchIsRefused) {
  Set_Identity("budi@mail.id", "rahasia99", LOGIN_TYPE_EMAIL);
  Scene_Character* form = Open_Connected_Form();
  ASSERT_NE(form, nullptr);
  // No gender is chosen in the fresh record, so OK raises an alarm, and the form refuses touch
  // while that is open.
  ASSERT_TRUE(Press("Callback_Menu_OK"));  // empty form: the gender alarm
  ASSERT_TRUE(form->Is_Alarm_Box());
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  // Leaving would close the connection, request a scene and empty the ID; the three checks cover
  // one trace of each.
  EXPECT_NE(gp_NT_Socket, nullptr);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "budi@mail.id");
}

TEST_F(Character_Test, ButtonsAreNamedAfterTheirCallbacks) {
  Open_Form();
  // The tests find buttons, the field and the labels by these names. A renamed node makes Press
  // return false in tests that have nothing to do with the change, and this list points to the
  // cause.
  for (const char* name : {"Callback_Menu_Woman", "Callback_Menu_Man", "Callback_Menu_Nick", "Callback_Menu_Year",
                           "Callback_Menu_Area_0", "Callback_Menu_Area_1", "Callback_Menu_OK", "Callback_Menu_Quit",
                           "TextField_Nick", "m_pLabel_Year", "m_pLabel_Area_0", "m_pLabel_Area_1"}) {
    EXPECT_NE(Find_Running(name), nullptr) << name;
  }
}

TEST_F(Character_Test, ButtonsSitWhereTheFormPlacesThem) {
  Open_Form();
  const engine::Size win = director().winSize();
  struct Place {
    const char* name;
    float x, y;
  };
  // Positions are fractions of the window, so they hold for other window sizes: on a 480-wide
  // window 0.5 is 240. From the nickname at 0.63 down to OK at 0.23 the rows are a tenth of the
  // height apart.
  for (const Place& p : {Place{"Callback_Menu_Quit", 0.89f, 0.93f}, Place{"Callback_Menu_OK", 0.5f, 0.23f},
                         Place{"Callback_Menu_Woman", 0.22f, 0.72f}, Place{"Callback_Menu_Man", 0.59f, 0.72f},
                         Place{"Callback_Menu_Nick", 0.5f, 0.63f}, Place{"Callback_Menu_Year", 0.5f, 0.53f},
                         Place{"Callback_Menu_Area_0", 0.5f, 0.43f}, Place{"Callback_Menu_Area_1", 0.5f, 0.33f}}) {
    engine::Node* node = Find_Running(p.name);
    ASSERT_NE(node, nullptr) << p.name;
    const engine::Vec2 centre = node->worldBoundingBox().center();
    EXPECT_NEAR(centre.x, p.x * win.width, 0.5f) << p.name;
    EXPECT_NEAR(centre.y, p.y * win.height, 0.5f) << p.name;
  }
}

TEST_F(Character_Test, GenderLabelsStayClearOfTheRadiosAndTheWindowEdge) {
  Open_Form();
  const engine::Rect woman = Find_Running("Callback_Menu_Woman")->worldBoundingBox();
  const engine::Rect man = Find_Running("Callback_Menu_Man")->worldBoundingBox();
  const engine::Rect woman_label = Find_Running("Label_Woman")->worldBoundingBox();
  const engine::Rect man_label = Find_Running("Label_Man")->worldBoundingBox();
  // A label may touch the right edge of its own radio but not reach under it. The next check is
  // strict, so the woman's label must end before the man's radio begins.
  EXPECT_GE(woman_label.origin.x, woman.origin.x + woman.size.width);
  EXPECT_LT(woman_label.origin.x + woman_label.size.width, man.origin.x) << "\"Perempuan\" runs into the other radio";
  EXPECT_GE(man_label.origin.x, man.origin.x + man.size.width);
  EXPECT_LE(man_label.origin.x + man_label.size.width, director().winSize().width);
  // Each label stays level with its radio.
  EXPECT_NEAR(woman_label.center().y, woman.center().y, 0.5f);
  EXPECT_NEAR(man_label.center().y, man.center().y, 0.5f);
}

TEST_F(Character_Test, FilledFormScreenshot) {
  Fill_Record(1, 30, 24, 8);
  // The name goes in through the record instead of the keyboard, so the picture shows the form as
  // it looks when reopened, without an active field.
  std::snprintf(g_ACCOUNT_INFO.m_Nick, sizeof g_ACCOUNT_INFO.m_Nick, "%s", "Budiman");
  Open_Form();
  Screenshot("character_form_filled.png");
}

}  // namespace
}  // namespace char_test
