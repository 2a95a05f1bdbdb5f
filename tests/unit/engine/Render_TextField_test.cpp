// Text fields: attach and detach, insertion and deletion with their hooks,
// the end of input, the placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render_Env.h"
#include "engine/Scene.h"
#include "engine/TextFieldTTF.h"
#include "scene/Ink_Bounds.h"

namespace {

using engine::TextFieldTTF;

// The scene owns the field; field_ only points at it and is valid until the field is removed. Each
// test starts with an empty, unattached field that shows its placeholder.
class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    field_ = scene_->add(TextFieldTTF::create("Ketik di sini", "Arial", 20));
  }
  engine::Director& d() { return render_test::director(); }
  engine::Scene* scene_ = nullptr;
  TextFieldTTF* field_ = nullptr;
};

// Records every hook and refuses or rewrites on request.
struct Recorder : engine::TextFieldDelegate {
  std::vector<std::string> log;
  // The hooks return these flags as they are, so true means the field must not go ahead with the
  // action.
  bool refuseAttach = false, refuseDetach = false, refuseInsert = false, refuseNewline = false, refuseDelete = false;
  // Empty means leave the text alone, so a rewrite to nothing cannot be asked for.
  std::string rewriteTo;
  bool onTextFieldAttachWithIME(TextFieldTTF*) override {
    log.push_back("attach");
    return refuseAttach;
  }
  bool onTextFieldDetachWithIME(TextFieldTTF*) override {
    log.push_back("detach");
    return refuseDetach;
  }
  bool onTextFieldInsertText(TextFieldTTF*, std::string& text) override {
    // Logged before any rewriting, so the log holds what was typed and not what was stored.
    log.push_back("insert:" + text);
    // A newline has its own flag and leaves before the rewrite, so refusing or rewriting ordinary
    // text does not affect the end of input.
    if (text == "\n") return refuseNewline;
    if (!rewriteTo.empty()) text = rewriteTo;
    return refuseInsert;
  }
  bool onTextFieldDeleteBackward(TextFieldTTF*, std::string_view deleted) override {
    // The view is copied into a string, as the log outlives the call.
    log.push_back("delete:" + std::string(deleted));
    return refuseDelete;
  }
};

TEST_F(TextFieldTest, TypedTextGoesToTheAttachedFieldOnly) {
  d().injectText("abc");
  EXPECT_EQ(field_->inputText(), "");  // not attached yet
  ASSERT_TRUE(field_->attachWithIME());
  EXPECT_TRUE(field_->isAttached());
  EXPECT_TRUE(SDL_IsTextInputActive());
  d().injectText("ab");
  d().injectText("c");
  EXPECT_EQ(field_->inputText(), "abc");
  EXPECT_EQ(field_->text(), "abc");
  EXPECT_EQ(field_->charCount(), 3);

  // Attaching a second field takes the keyboard from the first.
  auto* other = scene_->add(TextFieldTTF::create("", "Arial", 20));
  // The first field is never detached by hand; losing the keyboard must come from this call alone.
  other->attachWithIME();
  EXPECT_FALSE(field_->isAttached());
  d().injectText("z");
  EXPECT_EQ(field_->inputText(), "abc");
  EXPECT_EQ(other->inputText(), "z");
  other->detachWithIME();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(TextFieldTest, DeleteBackwardRemovesOneWholeCharacter) {
  struct Case {
    const char* start;
    const char* after;
    int count;
  } cases[] = {
      {"ab", "a", 1},
      {"a\xED\x95\x9C", "a", 1},              // Hangul syllable: three bytes, one character
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t", 2},  // accented letters: two bytes each
      {"x", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    field_->setString(c.start);
    // The third start is five bytes and three characters: the last two bytes go together, leaving
    // three bytes that count as 2. Deleting from an empty field changes nothing.
    field_->deleteBackward();
    EXPECT_EQ(field_->inputText(), c.after);
    EXPECT_EQ(field_->charCount(), c.count);
  }
}

TEST_F(TextFieldTest, ReturnEndsTheInputAndDetaches) {
  Recorder rec;
  field_->setDelegate(&rec);
  field_->attachWithIME();
  // One injected string is split at the newline: "halo" is inserted, the newline is reported by
  // itself, and "ignored" reaches neither the text nor the log.
  d().injectText("halo\nignored");
  EXPECT_EQ(field_->inputText(), "halo");  // only the part before the newline
  EXPECT_FALSE(field_->isAttached());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"attach", "insert:halo", "insert:\n", "detach"}));

  // The Return key on the keyboard does the same.
  field_->attachWithIME();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&e);
  // The pushed event waits in SDL's queue until a step handles it; a step of zero seconds does
  // that without advancing time.
  d().step(0.f);
  EXPECT_FALSE(field_->isAttached());
  // The recorder is a local and the field outlives it, so the pointer is cleared before it
  // dangles.
  field_->setDelegate(nullptr);
}

TEST_F(TextFieldTest, DelegateCanRefuseOrChangeWhatHappens) {
  struct Case {
    const char* what;
    void (*setup)(Recorder&);
    const char* typed;
    const char* expectText;
    bool expectAttached;
  } cases[] = {
      {"insert refused", [](Recorder& r) { r.refuseInsert = true; }, "abc", "", true},
      {"insert rewritten", [](Recorder& r) { r.rewriteTo = "XY"; }, "abc", "XY", true},
      {"newline refused keeps the keyboard", [](Recorder& r) { r.refuseNewline = true; }, "ok\n", "ok", true},
      {"detach refused keeps the keyboard", [](Recorder& r) { r.refuseDetach = true; }, "ok\n", "ok", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder rec;
    c.setup(rec);
    field_->setDelegate(&rec);
    // All cases share one field, so text left by the previous case is cleared first.
    field_->setString("");
    ASSERT_TRUE(field_->attachWithIME());
    // For "ok\n" the letters go in before the newline is judged. With detach refused the newline
    // itself is accepted, and it is the later detach hook that keeps the field attached.
    d().injectText(c.typed);
    EXPECT_EQ(field_->inputText(), c.expectText);
    EXPECT_EQ(field_->isAttached(), c.expectAttached);
    // The refusal is lifted so that the detach below goes through and the next case starts with
    // the keyboard free.
    rec.refuseDetach = false;
    field_->detachWithIME();
    field_->setDelegate(nullptr);
  }

  Recorder refuseAll;
  refuseAll.refuseAttach = true;
  refuseAll.refuseDelete = true;
  field_->setDelegate(&refuseAll);
  EXPECT_FALSE(field_->attachWithIME());
  EXPECT_FALSE(field_->isAttached());
  field_->setString("ab");
  // Deletion is tried on an unattached field. The hook is told which character would go, "b", and
  // its refusal leaves "ab" whole.
  field_->deleteBackward();
  EXPECT_EQ(field_->inputText(), "ab");
  EXPECT_EQ(refuseAll.log.back(), "delete:b");
  field_->setDelegate(nullptr);
}

TEST_F(TextFieldTest, PlaceholderIsShownOnlyWhileEmpty) {
  const float placeholderWidth = field_->contentSize().width;
  EXPECT_GT(placeholderWidth, 0.f);  // the placeholder is what is measured and drawn
  EXPECT_EQ(field_->text(), "");
  field_->setString("W");
  EXPECT_LT(field_->contentSize().width, placeholderWidth);
  field_->setString("");
  EXPECT_EQ(field_->contentSize().width, placeholderWidth);

  field_->setSecureTextEntry(true);
  field_->setString("rahasia");
  EXPECT_EQ(field_->inputText(), "rahasia");
  // Seven stars for the seven letters of "rahasia": equal widths show that the field measures the
  // masked text, while inputText() still returns the real one.
  auto stars = engine::LabelTTF::create("*******", "Arial", 20);
  EXPECT_EQ(field_->contentSize().width, stars->contentSize().width);
}

TEST_F(TextFieldTest, SdlTextAndBackspaceEventsReachTheAttachedField) {
  field_->attachWithIME();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "hai");
  SDL_PushEvent(&text);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&back);
  // One step handles both queued events in order: "hai" is inserted, then the backspace takes the
  // "i".
  d().step(0.f);
  EXPECT_EQ(field_->inputText(), "ha");
  field_->detachWithIME();
}

TEST_F(TextFieldTest, DestroyedFieldReleasesTheKeyboard) {
  field_->attachWithIME();
  // The field is still attached when it leaves the scene, so releasing the keyboard is left to its
  // destruction. From the next step on field_ dangles and must not be used.
  field_->removeFromParent();
  d().step(0.f);  // destroyed at the end of the frame
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  d().injectText("nobody");  // no field, no crash
}

TEST_F(TextFieldTest, AFieldDrawsInsideItsBoxAndShowsTheEndOfALongText) {
  auto* boxed = scene_->add(TextFieldTTF::create("Alamat email yang panjang sekali untuk kotak ini",
                                                 engine::Size{160, 30}, engine::TextAlignH::Center, "Arial", 20));
  boxed->setAnchorPoint({0.5f, 0.5f});
  boxed->setPosition(240, 400);
  boxed->setColor(engine::Color3B{0, 0, 0});
  // Black text over a white layer behind it, so that the ink stands out from the background.
  scene_->add(engine::LayerColor::create(engine::Color3B{255, 255, 255}, 255), -1);
  // Centred on x 240 and 160 wide, the box spans 160 to 320, so the edge checks below ask for ink
  // beyond 314 and before 166. Centred text that fitted with room to spare would miss both edges.
  const engine::Rect box = boxed->worldBoundingBox();
  struct Case {
    const char* name;
    std::string text;  // "" shows the placeholder
  };
  const Case cases[] = {
      {"placeholder", ""},
      {"typed text", "pemain.dengan.alamat.yang.panjang@contoh.co.id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxed->setString(c.text);
    d().step(0.f);
    EXPECT_EQ(boxed->lineCount(), 1);
    EXPECT_EQ(boxed->contentSize(), (engine::Size{160, 30}));
    const Ink_Bounds ink = g_Ink_Bounds(d(), *boxed);
    // Fatal, since the bounds mean nothing if no ink was found.
    ASSERT_TRUE(ink.any);
    EXPECT_TRUE(ink.Inside(box));
    EXPECT_GT(ink.right, box.origin.x + box.size.width - 6.f);  // the end, up to the right side
    EXPECT_LT(ink.left, box.origin.x + 6.f);                    // the start scrolled out on the left
  }
  // Typing more keeps the newest character in sight: the drawing changes at the right end.
  boxed->attachWithIME();
  // The field still holds the long text of the last case, so this is the drawing before one more
  // letter is typed.
  const Ink_Bounds before = g_Ink_Bounds(d(), *boxed);
  d().injectText("W");
  d().step(0.f);
  // Scrolling affects only the drawing; the stored text keeps its hidden start.
  EXPECT_EQ(boxed->inputText(), std::string(cases[1].text) + "W");
  const Ink_Bounds after = g_Ink_Bounds(d(), *boxed);
  EXPECT_TRUE(after.Inside(box));
  EXPECT_NEAR(after.right, before.right, 6.f);
  boxed->detachWithIME();
}

}  // namespace
