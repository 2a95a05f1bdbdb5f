// TextField_Ex with typed text through the real director's text input: the
// character count, the maximum, the end of input reported once to the owning
// scene, the host keyboard calls, and password fields kept out of the log.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Game_Log.h"
#include "engine/TextFieldTTF.h"
#include "host/Host.h"
#include "scene/Scene_Base.h"
#include "support/Recording_Host.h"
#include "unit/engine/Render_Env.h"
#include "widgets/TextField_Ex.h"

namespace {

// A screen that counts the ends of input it is told about.
class Input_Scene : public Scene_Base {
 public:
  void TextField_Ex_Input() override {
    // The count goes up before the hook runs, so it is already right when the hook removes the
    // field.
    ++inputs;
    if (on_input) on_input();
  }
  int inputs = 0;
  // Empty unless a test sets it, hence the check before the call.
  std::function<void()> on_input;
};

// Refuses what it is told to and records what it was offered.
struct Refusing_Delegate : engine::TextFieldDelegate {
  bool refuse_text = false;
  bool refuse_newline = false;
  std::vector<std::string> offered;
  // The text is recorded before the answer is given, so refused offers are in the list too.
  // Returning true refuses. A newline is offered on its own as "\n", which is why it has its own
  // flag.
  bool onTextFieldInsertText(engine::TextFieldTTF*, std::string& text) override {
    offered.push_back(text);
    return text == "\n" ? refuse_newline : refuse_text;
  }
};

// Captures the log lines written while it lives.
class Log_Capture {
 public:
  Log_Capture() {
    // The sink holds a pointer to this object, so it must be taken out again before the object
    // dies.
    g_Set_Log_Sink([this](std::string_view line) {
      // The lock lets one thread log while another reads the lines in Contains.
      std::lock_guard<std::mutex> lock(m_);
      lines_.emplace_back(line);
    });
  }
  // The destructor body runs before the members are destroyed, so no later log line can reach a
  // dead mutex or vector.
  ~Log_Capture() { g_Set_Log_Sink({}); }
  bool Contains(const std::string& part) const {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& l : lines_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  mutable std::mutex m_;
  std::vector<std::string> lines_;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class TextFieldExTest : public ::testing::Test {
 protected:
  // The host is set before the field exists, so host calls made while the field is built are
  // recorded too. Table tests call SetUp and TearDown again for each case, so both must bear being
  // run more than once in a test.
  void SetUp() override {
    g_Set_Host(&host_);
    scene_ = render_test::freshScene();
    owner_ = scene_->add(std::make_unique<Input_Scene>());
    field_ = owner_->add(TextField_Ex::textFieldWithPlaceHolder("Masukkan text", engine::Size{300, 30},
                                                                engine::TextAlignH::Left, "arial", 22));
    field_->Set_Scene_Base(owner_);
  }
  void TearDown() override {
    if (engine::Scene* s = render_test::director().runningScene()) s->removeAllChildren();
    // Removed nodes are released later, not at once. Flushing them here destroys them while host_
    // is still the current host.
    engine::releaseDeferredNodes();
    // host_ is a member of the fixture, so the global pointer must be cleared before the fixture
    // goes away.
    g_Set_Host(nullptr);
  }
  // Text goes to the director and not to field_, so it reaches a field only while that field is
  // attached.
  void Type(const std::string& text) { render_test::director().injectText(text); }

  Recording_Host host_;
  engine::Scene* scene_ = nullptr;
  Input_Scene* owner_ = nullptr;
  TextField_Ex* field_ = nullptr;
};

// Bytes 0x80 to 0xBF do not count. ED 95 9C followed by "a" gives 2: ED and the letter. The
// literals are split after \x9C because a hex escape would otherwise take the "a" as another
// digit.
TEST(TextFieldExCount, CountsBytesThatAreNotContinuationBytes) {
  struct Case {
    const char* what;
    std::string text;
    int count;
  } cases[] = {
      {"empty", "", 0},
      {"latin", "abc", 3},
      {"hangul syllable then latin",
       "\xED\x95\x9C"
       "a",
       2},
      {"accented latin", "\xC3\xA9", 1},
      {"three kanji", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 3},
      {"four-byte emoji", "\xF0\x9F\x98\x80", 1},
      {"stray continuation bytes", "\x80\xBF", 0},
      {"bytes just outside the continuation range", "\x7F\xC0", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TextField_Ex::Text_Count(c.text), c.count) << c.what;
}

TEST_F(TextFieldExTest, StartsWithItsPlaceholderAndAMaximumOf100) {
  EXPECT_EQ(field_->inputText(), "");
  EXPECT_EQ(field_->placeHolder(), "Masukkan text");
  EXPECT_EQ(field_->Get_CHAR_Count_Max(), 100);
  EXPECT_STREQ(field_->typeName(), "TextField_Ex");
  auto fresh = TextField_Ex::textFieldWithPlaceHolder("", engine::Size{0, 0}, engine::TextAlignH::Left, "arial", 22);
  // A field that was given no scene must report null. The host list below stays empty because
  // neither creation nor the default maximum calls the host keyboard.
  EXPECT_EQ(fresh->Get_Scene_Base(), nullptr);
  EXPECT_TRUE(host_.Calls().empty());
}

TEST_F(TextFieldExTest, LimitAndIndexGoToTheHostKeyboard) {
  // Both numbers are passed on to the host, but the second one is the maximum that the field
  // keeps.
  field_->Set_CHAR_Count_Max(1, 12);
  field_->Set_CHAR_Count_Index(0);
  field_->Set_CHAR_Count_Index(2);
  EXPECT_EQ(host_.Calls(),
            (std::vector<std::string>{"textInputLength(1,12)", "textInputIndex(0)", "textInputIndex(2)"}));
  EXPECT_EQ(field_->Get_CHAR_Count_Max(), 12);
  EXPECT_EQ(field_->Get_CHAR_Count_Index(), 2);
}

// The maximum of 31 is no hard cap. A field holding 5 takes a paste of 40 whole and ends with 45.
// A field already holding 31 still takes up to 31 more in one go, but refuses 32. Text that comes
// before a newline is dropped when the field is full, yet the newline still ends the input.
TEST_F(TextFieldExTest, InsertionFollowsTheMaximumAndNewlinesEndInputOnce) {
  const std::string full = Repeat("a", 31);
  struct Case {
    const char* what;
    std::string before;
    std::string typed;
    std::string after;
    int inputs;
    bool attached;
  } cases[] = {
      {"full field refuses a 32-character paste", full, Repeat("b", 32), full, 0, true},
      {"full field accepts one typed character", full, "b", full + "b", 0, true},
      {"full field accepts a paste of the maximum", full, Repeat("b", 31), full + Repeat("b", 31), 0, true},
      {"newline in a full field ends input once", full, "\n", full, 1, false},
      {"full field: text before a final newline is dropped", full, "xyz\n", full, 1, false},
      {"room left: the whole paste goes in", Repeat("a", 5), Repeat("b", 40), Repeat("a", 5) + Repeat("b", 40), 0,
       true},
      {"newline alone ends input once", "ab", "\n", "ab", 1, false},
      {"text before the newline is inserted, the rest dropped", "", "hi\nthere", "hi", 1, false},
      {"two newlines end input once", "", "ok\n\n", "ok", 1, false},
      {"hangul and latin count as characters", "",
       "\xED\x95\x9C"
       "a",
       "\xED\x95\x9C"
       "a",
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's own SetUp has already run, but each case needs a new field and an input count
    // of 0.
    SetUp();
    field_->Set_CHAR_Count_Max(0, 31);
    field_->setString(c.before);
    ASSERT_TRUE(field_->attachWithIME());
    Type(c.typed);
    EXPECT_EQ(field_->inputText(), c.after);
    // The field's running count must agree with a fresh count of the bytes, also after a refused
    // paste.
    EXPECT_EQ(field_->charCount(), TextField_Ex::Text_Count(c.after));
    EXPECT_EQ(owner_->inputs, c.inputs);
    EXPECT_EQ(field_->isAttached(), c.attached);
    TearDown();
  }
}

TEST_F(TextFieldExTest, EachNewlineEndsInputOnceAlsoWhenFull) {
  field_->Set_CHAR_Count_Max(0, 3);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // Each newline detaches the field, so every round has to attach it again. The text stays: it
    // is "x", "xx" and then "xxx", so the third newline arrives with the maximum of 3 reached.
    ASSERT_TRUE(field_->attachWithIME());
    Type("x");
    Type("\n");
    EXPECT_EQ(owner_->inputs, round);
    EXPECT_FALSE(field_->isAttached());
  }
  EXPECT_EQ(field_->inputText(), "xxx");
}

TEST_F(TextFieldExTest, RefusingDelegateStopsTheInsertionOrTheEnd) {
  Refusing_Delegate delegate;
  field_->setDelegate(&delegate);
  ASSERT_TRUE(field_->attachWithIME());

  // Refusing the text also stops the newline behind it: "\n" is not even offered, and the field
  // stays attached.
  delegate.refuse_text = true;
  Type("abc\n");
  EXPECT_EQ(field_->inputText(), "");
  EXPECT_EQ(owner_->inputs, 0) << "a refused insertion still ended the input";
  EXPECT_TRUE(field_->isAttached());

  delegate.refuse_text = false;
  delegate.refuse_newline = true;
  Type("abc\n");
  EXPECT_EQ(field_->inputText(), "abc");
  EXPECT_EQ(owner_->inputs, 0);
  EXPECT_TRUE(field_->isAttached());
  // The first "abc" comes from the refused round. The second "abc" and the "\n" come from the next
  // one, where the text was taken and only the newline was refused.
  EXPECT_EQ(delegate.offered, (std::vector<std::string>{"abc", "abc", "\n"}));

  delegate.refuse_newline = false;
  Type("\n");
  EXPECT_EQ(owner_->inputs, 1);
  EXPECT_FALSE(field_->isAttached());
  // The delegate is a local variable, so the field must let go of it before the test returns.
  field_->setDelegate(nullptr);
}

TEST_F(TextFieldExTest, OwnerMayRemoveTheFieldWhenInputEnds) {
  // The field is removed from inside its own input handling, so it has to stay alive until that
  // call has returned.
  owner_->on_input = [this] { field_->removeFromParent(); };
  ASSERT_TRUE(field_->attachWithIME());
  Type("bye\n");
  EXPECT_EQ(owner_->inputs, 1);
  render_test::director().step(0.f);  // the field is released here
  EXPECT_EQ(owner_->childrenCount(), 0u);
  Type("more\n");  // nothing attached any more
  EXPECT_EQ(owner_->inputs, 1);
}

TEST_F(TextFieldExTest, WithoutALivingOwnerTheKeyboardStillCloses) {
  struct Case {
    const char* what;
    bool remove_owner;
  } cases[] = {{"no owner set", false}, {"owner destroyed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The field lives outside its owner here, so the owner can go first.
    auto* field = scene_->add(
        TextField_Ex::textFieldWithPlaceHolder("", engine::Size{0, 0}, engine::TextAlignH::Left, "arial", 22));
    if (c.remove_owner) {
      field->Set_Scene_Base(owner_);
      owner_->removeFromParent();
      // This destroys the owner now instead of at the next step. The field must then answer null
      // for its scene, not keep a pointer to a dead one.
      engine::releaseDeferredNodes();
    }
    EXPECT_EQ(field->Get_Scene_Base(), nullptr);
    ASSERT_TRUE(field->attachWithIME());
    Type("x\n");
    EXPECT_EQ(field->inputText(), "x");
    EXPECT_FALSE(field->isAttached());
    TearDown();
  }
}

TEST_F(TextFieldExTest, PasswordFieldKeepsItsTextOutOfTheLog) {
  struct Case {
    const char* what;
    bool secure;
    bool logged;
  } cases[] = {{"plain field logs the typed text", false, true}, {"password field does not", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    field_->Set_CHAR_Count_Max(0, 4);
    field_->setSecureTextEntry(c.secure);
    ASSERT_TRUE(field_->attachWithIME());
    // Created anew for each case, so lines from the plain field cannot count against the password
    // field.
    Log_Capture log;
    Type("hun");
    Type("ter");  // 3 < 4: goes in
    Type("\n");
    // The newline closed the input, so the field must be attached again before more text can reach
    // it.
    field_->attachWithIME();
    Type("longer-than-four");  // full: refused, and the refusal logs both texts
    EXPECT_EQ(field_->inputText(), "hunter");
    // The log line itself must appear in both cases. Without this check the password case would
    // also pass if nothing at all were logged.
    EXPECT_TRUE(log.Contains("C3-0 text"));
    // "hunter" was typed in two pieces, so a match means that the field's whole text was logged,
    // not just one insertion.
    EXPECT_EQ(log.Contains("hunter"), c.logged);
    EXPECT_EQ(log.Contains("longer-than-four"), c.logged);
    EXPECT_TRUE(log.Contains("m_CHAR_COUNT_MAX : 4"));
    TearDown();
  }
}

}  // namespace
