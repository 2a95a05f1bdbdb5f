// Label_Ex typing into a real TTF label: one character per step with the
// surplus kept, the multibyte steps, bounded reads, the too-long text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LabelTTF.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Label_Ex.h"

namespace {

class LabelExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    label_ = scene_->add(engine::LabelTTF::create("old", "Arial", 20));
    typer_ = scene_->add(Label_Ex::create());
    typer_->Set_Label(label_);
    typer_->Init_Ex(0.05f);
  }
  // Types the whole text, one Process of exactly one step per character,
  // and returns what the label showed after each call.
  std::vector<std::string> Type_All(const std::string& text, int max_calls = 400) {
    typer_->Set_String_ANI(text);
    typer_->Set_Run();
    std::vector<std::string> shown;
    for (int i = 0; i < max_calls && typer_->Is_Run(); ++i) {
      typer_->Process(0.05f);
      shown.push_back(label_->string());
    }
    return shown;
  }

  engine::Scene* scene_ = nullptr;
  engine::LabelTTF* label_ = nullptr;
  Label_Ex* typer_ = nullptr;
};

TEST_F(LabelExTest, LongFrameRevealsOneCharacterAndKeepsTheSurplus) {
  typer_->Set_String_ANI("abc");
  typer_->Set_Run();
  typer_->Process(0.12f);
  EXPECT_EQ(label_->string(), "a");
  EXPECT_NEAR(typer_->Time_Acc(), 0.07f, 1e-5);

  typer_->Process(0.f);  // the kept 0.07 is a step
  EXPECT_EQ(label_->string(), "ab");
  EXPECT_NEAR(typer_->Time_Acc(), 0.02f, 1e-5);

  typer_->Process(0.02f);  // 0.04: not yet
  EXPECT_EQ(label_->string(), "ab");
  typer_->Process(0.01f);
  EXPECT_EQ(label_->string(), "abc");
  EXPECT_FALSE(typer_->Is_Run());
  EXPECT_EQ(typer_->Position(), 3u);
}

TEST_F(LabelExTest, CharacterStepsFollowTheLeadBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> shown;
  } cases[] = {
      {"latin", "ab", {"a", "ab"}},
      {"hangul between latin",
       "a\xED\x95\x9C"
       "b",
       {"a", "a\xED\x95\x9C",
        "a\xED\x95\x9C"
        "b"}},
      {"two-byte latin e-acute", "\xC3\xA9!", {"\xC3\xA9", "\xC3\xA9!"}},
      {"double-byte korean pair", "\xB0\xA1x", {"\xB0\xA1", "\xB0\xA1x"}},
      // A-grave's second byte is below 0xA1, so it is revealed a byte at a time.
      {"two-byte latin A-grave", "\xC3\x80", {"\xC3", "\xC3\x80"}},
      // A lead byte 0xE0-0xEF without two continuation bytes is one byte.
      {"three-byte lead before ascii",
       "\xE0"
       "ab",
       {"\xE0",
        "\xE0"
        "a",
        "\xE0"
        "ab"}},
      {"hangul cut short at the end", "\xED\x95", {"\xED", "\xED\x95"}},
      {"double-byte lead last", "x\xB0", {"x", "x\xB0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    typer_->Init_Ex(0.05f);
    EXPECT_EQ(Type_All(c.text), c.shown);
    EXPECT_EQ(typer_->Shown_Text(), c.text);
    EXPECT_EQ(typer_->text(), c.text);
  }
}

TEST_F(LabelExTest, NothingIsRevealedUntilRunAndSetStringEmptiesTheLabel) {
  typer_->Set_String_ANI("hello");
  EXPECT_EQ(label_->string(), "");
  EXPECT_EQ(typer_->Length(), 5u);
  for (int i = 0; i < 5; ++i) typer_->Process(0.05f);
  EXPECT_EQ(label_->string(), "");
  typer_->Set_Run();
  typer_->Process(0.05f);
  EXPECT_EQ(label_->string(), "h");

  typer_->Set_String_ANI("next");
  EXPECT_EQ(label_->string(), "");
  EXPECT_EQ(typer_->Position(), 0u);
}

TEST_F(LabelExTest, InitExClearsEverything) {
  typer_->Set_String_ANI("abc");
  typer_->Set_Run();
  typer_->Process(0.06f);
  typer_->Init_Ex(0.1f);
  EXPECT_EQ(typer_->Full_Text(), "");
  EXPECT_EQ(typer_->Shown_Text(), "");
  EXPECT_EQ(typer_->Position(), 0u);
  EXPECT_EQ(typer_->Length(), 0u);
  EXPECT_FALSE(typer_->Is_Run());
  EXPECT_FLOAT_EQ(typer_->Step_Time(), 0.1f);
  EXPECT_FLOAT_EQ(typer_->Time_Acc(), 0.f);
}

TEST_F(LabelExTest, TextOverTheLimitOnlyReplacesTheFullText) {
  const std::string longest(Label_Ex::kMaxTextBytes, 'q');
  EXPECT_EQ(Type_All(longest).back(), longest);

  typer_->Init_Ex(0.05f);
  typer_->Set_String_ANI("0123456789");
  typer_->Set_Run();
  typer_->Process(0.05f);
  typer_->Set_String_ANI(std::string(Label_Ex::kMaxTextBytes + 1, 'x'));
  EXPECT_EQ(typer_->Full_Text(), Label_Ex::kTooLongText);
  EXPECT_EQ(typer_->Length(), 10u);
  EXPECT_EQ(typer_->Position(), 1u);
  EXPECT_EQ(label_->string(), "0");
}

TEST_F(LabelExTest, KeptLengthNeverReadsPastTheReplacementText) {
  // 200 bytes typed so far, then a refused long text: the length stays 200
  // but the full text is the 26-byte replacement.
  typer_->Set_String_ANI(std::string(200, 'a'));
  typer_->Set_String_ANI(std::string(300, 'b'));
  const std::string replacement = Label_Ex::kTooLongText;
  const std::vector<std::string> shown = Type_All(std::string(300, 'b'));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), replacement);
  EXPECT_FALSE(typer_->Is_Run());

  // Typing finished, then Set_Run again: nothing past the end.
  typer_->Set_Run();
  typer_->Process(0.05f);
  EXPECT_EQ(label_->string(), replacement);
  EXPECT_FALSE(typer_->Is_Run());
}

TEST_F(LabelExTest, WithoutALabelProcessDoesNothing) {
  typer_->Set_String_ANI("abc");
  typer_->Set_Run();
  label_->removeFromParent();
  engine::releaseDeferredNodes();
  EXPECT_EQ(typer_->Get_Label(), nullptr);
  typer_->Process(0.2f);
  EXPECT_FLOAT_EQ(typer_->Time_Acc(), 0.f);
  EXPECT_EQ(typer_->Position(), 0u);
}

}  // namespace
