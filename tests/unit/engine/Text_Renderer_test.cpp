/*
 * Measures and draws text and compares the results with what SDL_ttf says about the same fonts, so
 * the expected widths and line heights follow the installed font files and are not fixed numbers.
 * Drawn surfaces are judged by their pixels: a helper reduces the alpha channel to the rectangle
 * that holds ink, and the tests compare that with the box, the line or the edge where the text
 * should be. The font library, the search paths and the log sink are shared by the process, so the
 * fixture puts them back after each test. Tests that depend on an optional emoji or symbol font
 * skip themselves when it is absent.
 */
#include "engine/Text_Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/Game_Log.h"
#include "engine/FileUtils.h"
#include "engine/Font_Library.h"
#include "support/Temp_Dir.h"

namespace fs = std::filesystem;

namespace {

// The area of a surface whose alpha is above zero.
struct Ink {
  // Starting values for an empty area: the first inked pixel replaces all four, and maxX stays at
  // -1 if there is none. The centres mean nothing until any() is true.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool any() const { return maxX >= 0; }
  // Both bounds are inclusive pixel columns, so ink in columns 0 to 9 has its centre at 4.5.
  float centreX() const { return (minX + maxX) / 2.f; }
  float centreY() const { return (minY + maxY) / 2.f; }
};

// Looks at columns fromX up to, but not including, toX; a negative toX means the right edge. toX
// is not clamped, so it must not exceed the surface's width. Pixels must be four bytes with alpha
// last, as in SDL_PIXELFORMAT_RGBA32.
Ink inkOf(SDL_Surface* s, int fromX = 0, int toX = -1) {
  Ink ink;
  if (toX < 0) toX = s->w;
  // SDL asks for the lock before pixels are accessed directly, since for some surfaces the pointer
  // is only valid while locked.
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than four times the width.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = fromX; x < toX; ++x) {
      if (row[x * 4 + 3] > 0) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
    }
  }
  SDL_UnlockSurface(s);
  return ink;
}

// Sans and Hangul fonts are required: without them SetUp fails the test and does not skip it. Font
// pointers come from the shared library and are good only until TearDown clears it, so a test must
// not keep one beyond its own body.
class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sans_ = engine::findSansFontFile();
    hangul_ = engine::findHangulFontFile();
    ASSERT_FALSE(sans_.empty()) << "fonts-liberation2 is not installed";
    ASSERT_FALSE(hangul_.empty()) << "fonts-nanum is not installed";
    ASSERT_TRUE(dir_.ok());
  }
  void TearDown() override {
    engine::FontLibrary::instance().clear();
    auto& files = engine::FileUtils::instance();
    files.clearSearchPaths();
    // Added back in the saved order, because the order of search paths can decide which file is
    // found.
    for (const auto& p : savedSearch_) files.addSearchPath(p);
    // The sinks set by the tests refer to counters on their own stack, so none may stay installed
    // for a later test.
    g_Set_Log_Sink({});
  }
  TTF_Font* sansAt(int size) { return engine::FontLibrary::instance().font("Arial", size); }
  TTF_Font* hangulAt(int size) { return engine::FontLibrary::instance().fallbackFont(size); }
  // Asks SDL_ttf directly, with no wrapping, fallback or line splitting, which gives a reference
  // that does not depend on the code under test. The text must be a single line in one font.
  static int widthIn(TTF_Font* f, const char* utf8) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, utf8, &w, &h);
    return w;
  }
  // The larger of the two, so lines do not overlap in a font whose line skip is smaller than its
  // height. The tests expect the renderer to space lines by the same amount.
  static int lineHeightOf(TTF_Font* f) { return std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)); }

  std::string sans_, hangul_;
  Temp_Dir dir_;
  // Member initialisers run before SetUp and the test body, so this is the list as it was before
  // the test changed it.
  std::vector<std::string> savedSearch_ = engine::FileUtils::instance().searchPaths();
  // Must stay declared after dir_, because members are initialised in declaration order and this
  // one reads dir_.
  std::string root_ = dir_.path();
};

TEST_F(TextRendererTest, FontNamesResolveToFiles) {
  auto& fonts = engine::FontLibrary::instance();
  // Copied under a name that no installed font is expected to have, so a match can only come
  // through the search path.
  fs::copy_file(hangul_, root_ + "/Shipped.ttf");
  engine::FileUtils::instance().addSearchPath(root_);
  // Family names match in any letter case, and a shipped file is found with or without its
  // extension. An unknown name resolves to an empty string: choosing a default is left to font(),
  // not to resolve().
  struct Case {
    std::string name;
    std::string file;
  } cases[] = {
      {"Arial", sans_},
      {"arial", sans_},
      {"ARIAL", sans_},
      {hangul_, hangul_},  // a path is opened as such
      {"Shipped.ttf", root_ + "/Shipped.ttf"},
      {"Shipped", root_ + "/Shipped.ttf"},
      {"No Such Font", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fonts.resolve(c.name), c.file) << c.name;
  // Only the file name is compared, as the directory differs between systems.
  EXPECT_NE(sans_.find("LiberationSans-Regular.ttf"), std::string::npos);
  EXPECT_NE(hangul_.find("NanumGothic.ttf"), std::string::npos);
}

TEST_F(TextRendererTest, FontsAreOpenedOncePerFileAndSize) {
  auto& fonts = engine::FontLibrary::instance();
  TTF_Font* a20 = fonts.font("Arial", 20);
  ASSERT_NE(a20, nullptr);
  EXPECT_EQ(fonts.font("arial", 20), a20);
  // Fonts are kept by resolved file and size, so an alias and the full path share one handle,
  // while size 21 below gets its own.
  EXPECT_EQ(fonts.font(sans_, 20), a20);
  EXPECT_EQ(fonts.font("Unknown Family", 20), a20);  // falls back to Liberation Sans
  EXPECT_NE(fonts.font("Arial", 21), a20);
  EXPECT_NE(fonts.fallbackFont(20), a20);
}

TEST_F(TextRendererTest, BrokenFontFileIsReportedOnceAndTextFallsBackToSans) {
  std::ofstream(root_ + "/Broken.ttf") << "this is not a font";
  int reports = 0;
  // Counts only the lines that name the broken file, so unrelated log output cannot change the
  // result.
  g_Set_Log_Sink([&](std::string_view line) {
    if (line.find("Broken.ttf") != std::string_view::npos) ++reports;
  });
  auto& fonts = engine::FontLibrary::instance();
  // An unknown family name gets the default font from font(), but a file that exists and cannot be
  // opened gives null. The fallback for it happens later, in measureText and renderText.
  EXPECT_EQ(fonts.font(root_ + "/Broken.ttf", 20), nullptr);
  EXPECT_EQ(fonts.font(root_ + "/Broken.ttf", 24), nullptr);
  // Two sizes were tried, but the failure is remembered for the file, so there is one report.
  EXPECT_EQ(reports, 1);

  // The text still shows, in Liberation Sans.
  engine::TextStyle style;
  style.font = root_ + "/Broken.ttf";
  // The style leaves its size at the default, which corresponds to the 20 used for the reference.
  EXPECT_EQ(engine::measureText("Halo", style).width, widthIn(sansAt(20), "Halo"));
  SDL_Surface* s = engine::renderText("Halo", style, SDL_Color{0, 0, 0, 255});
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(inkOf(s).any());
  SDL_FreeSurface(s);
  // Measuring and drawing met the broken file again without logging it again.
  EXPECT_EQ(reports, 1);
}

TEST_F(TextRendererTest, MetricsComeFromTheFont) {
  TTF_Font* f = sansAt(20);
  ASSERT_NE(f, nullptr);
  int lh = lineHeightOf(f);
  // The width is that of the widest line, and each newline opens another line even if nothing
  // follows: "abcdef\nab\n" has 3 lines, and "\n\n" has 3 lines of width 0. A carriage return
  // before a newline adds neither width nor a line.
  struct Case {
    std::string text;
    int width;
    int lines;
  } cases[] = {
      {"Hello", widthIn(f, "Hello"), 1},
      {"Umur 20~29", widthIn(f, "Umur 20~29"), 1},
      {"ab\nabcdef", widthIn(f, "abcdef"), 2},
      {"abcdef\nab\n", widthIn(f, "abcdef"), 3},
      {"\n\n", 0, 3},
      {"x\r\ny", std::max(widthIn(f, "x"), widthIn(f, "y")), 2},
  };
  engine::TextStyle style;
  for (const auto& c : cases) {
    engine::TextMetrics m = engine::measureText(c.text, style);
    EXPECT_EQ(m.width, c.width) << c.text;
    EXPECT_EQ(m.lines, c.lines) << c.text;
    EXPECT_EQ(m.height, c.lines * lh) << c.text;
  }
  // Empty text has no line at all, unlike a lone newline, so its height is 0 and not one line.
  engine::TextMetrics empty = engine::measureText("", style);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  EXPECT_EQ(empty.lines, 0);
}

TEST_F(TextRendererTest, WrapsBetweenWordsAndBreaksOverlongWords) {
  TTF_Font* f = sansAt(20);
  ASSERT_NE(f, nullptr);
  // The limits are measured from the font, and text exactly as wide as the limit still fits. At
  // the width of "aaa bb" the second word no longer fits beside the first, so each of the three
  // words gets a line. At the width of "abcde", "ab abcdefghij" becomes "ab", "abcde" and "fghij":
  // an overlong word starts on its own line and is then broken.
  struct Case {
    std::string text;
    int wrap;
    int lines;
    int width;
  } cases[] = {
      {"aaa bbb ccc", widthIn(f, "aaa bbb ccc") + 50, 1, widthIn(f, "aaa bbb ccc")},
      {"aaa bbb ccc", widthIn(f, "aaa bbb"), 2, widthIn(f, "aaa bbb")},
      {"aaa bbb ccc", widthIn(f, "aaa bb"), 3, widthIn(f, "aaa")},
      {"aaa    bbb", widthIn(f, "aaa "), 2, widthIn(f, "aaa")},  // spaces at the break go
      {"abcdefghij", widthIn(f, "abcde"), 2, widthIn(f, "abcde")},
      {"ab abcdefghij", widthIn(f, "abcde"), 3, widthIn(f, "abcde")},
      {"one\ntwo three", widthIn(f, "three"), 3, widthIn(f, "three")},
      {"W", 1, 1, widthIn(f, "W")},  // a character wider than the width still shows
  };
  for (const auto& c : cases) {
    engine::TextStyle style;
    style.wrapWidth = static_cast<float>(c.wrap);
    engine::TextMetrics m = engine::measureText(c.text, style);
    EXPECT_EQ(m.lines, c.lines) << c.text << " @" << c.wrap;
    EXPECT_EQ(m.width, c.width) << c.text << " @" << c.wrap;
  }
}

TEST_F(TextRendererTest, HangulIsDrawnWithTheFallbackFont) {
  TTF_Font* sans = sansAt(22);
  TTF_Font* nanum = hangulAt(22);
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(nanum, nullptr);
  ASSERT_FALSE(TTF_GlyphIsProvided32(sans, U'한'));  // the reason for the fallback
  engine::TextStyle style;
  style.size = 22.f;

  // A text of Hangul alone is measured entirely in the fallback font.
  EXPECT_EQ(engine::measureText("한글", style).width, widthIn(nanum, "한글"));
  // Latin stays in Liberation Sans, spaces join the run they follow.
  EXPECT_EQ(engine::measureText("Hi 한글 ok", style).width,
            widthIn(sans, "Hi ") + widthIn(nanum, "한글 ") + widthIn(sans, "ok"));

  SDL_Surface* s = engine::renderText("ok한", style, SDL_Color{0, 0, 0, 255});
  ASSERT_NE(s, nullptr);
  // Without alignment or wrapping the text starts at x = 0, so the width of "ok" is the column
  // where the fallback font takes over.
  int split = widthIn(sans, "ok");
  EXPECT_TRUE(inkOf(s, 0, split).any());
  Ink hangulInk = inkOf(s, split);
  ASSERT_TRUE(hangulInk.any());
  // The composed glyph sits on the line, not cut at the top or bottom.
  EXPECT_GT(hangulInk.minY, 0);
  EXPECT_LT(hangulInk.maxY, s->h - 1);
  SDL_FreeSurface(s);
}

TEST_F(TextRendererTest, RenderedSurfaceMatchesMetricsAndColour) {
  engine::TextStyle style;
  style.size = 24.f;
  style.wrapWidth = 120.f;
  std::string text = "Masukkan text di sini";
  engine::TextMetrics m = engine::measureText(text, style);
  SDL_Surface* s = engine::renderText(text, style, SDL_Color{200, 30, 10, 255});
  ASSERT_NE(s, nullptr);
  // In this format the bytes lie in memory as red, green, blue, alpha on machines of either byte
  // order, which the indexing below relies on.
  EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  EXPECT_EQ(s->w, m.width);
  EXPECT_EQ(s->h, m.height);
  EXPECT_LE(m.width, 120);
  // Makes sure the text really wrapped at 120, so the size checks above covered more than one
  // line.
  EXPECT_GT(m.lines, 1);

  bool opaqueFound = false;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      EXPECT_EQ(p[0], 200);  // every pixel carries the colour; alpha is the ink
      EXPECT_EQ(p[1], 30);
      EXPECT_EQ(p[2], 10);
      if (p[3] == 255) opaqueFound = true;
    }
  }
  SDL_UnlockSurface(s);
  EXPECT_TRUE(opaqueFound);
  SDL_FreeSurface(s);

  // The colour's alpha scales the glyph's coverage: a fully covered pixel ends at 100 and not 255,
  // and softer edges lie below that.
  SDL_Surface* faint = engine::renderText("I", style, SDL_Color{0, 0, 0, 100});
  ASSERT_NE(faint, nullptr);
  SDL_LockSurface(faint);
  Uint8 maxAlpha = 0;
  // Walks the whole buffer, pitch included, in steps of one four-byte pixel.
  for (int i = 0; i < faint->h * faint->pitch; i += 4)
    maxAlpha = std::max(maxAlpha, static_cast<const Uint8*>(faint->pixels)[i + 3]);
  SDL_UnlockSurface(faint);
  EXPECT_EQ(maxAlpha, 100);
  SDL_FreeSurface(faint);
}

TEST_F(TextRendererTest, AlignsInsideTheBox) {
  using H = engine::TextAlignH;
  using V = engine::TextAlignV;
  struct Case {
    H h;
    V v;
    float inkX;  // expected ink centre as a fraction of the box
    float inkY;
  } cases[] = {
      {H::Left, V::Top, 0.0f, 0.0f},    {H::Center, V::Top, 0.5f, 0.0f},    {H::Right, V::Top, 1.0f, 0.0f},
      {H::Left, V::Center, 0.0f, 0.5f}, {H::Center, V::Center, 0.5f, 0.5f}, {H::Right, V::Bottom, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    engine::TextStyle style;
    style.size = 20.f;
    style.alignH = c.h;
    style.alignV = c.v;
    style.box = engine::Size{300.f, 200.f};
    engine::TextMetrics m = engine::measureText("I", style);
    // With a box set, the metrics report the box and not the much smaller text inside it.
    EXPECT_EQ(m.width, 300);
    EXPECT_EQ(m.height, 200);
    SDL_Surface* s = engine::renderText("I", style, SDL_Color{0, 0, 0, 255});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 300);
    ASSERT_EQ(s->h, 200);
    Ink ink = inkOf(s);
    ASSERT_TRUE(ink.any());
    // The ink cannot have its centre exactly on an edge, because the glyph has a size of its own.
    // The tolerances allow for that: 0.06 of 300 is 18 pixels across, 0.12 of 200 is 24 pixels
    // down, about a line's height.
    EXPECT_NEAR(ink.centreX() / 300.f, c.inkX, 0.06f) << int(c.h) << "," << int(c.v);
    EXPECT_NEAR(ink.centreY() / 200.f, c.inkY, 0.12f) << int(c.h) << "," << int(c.v);
    SDL_FreeSurface(s);
  }
}

TEST_F(TextRendererTest, EachLineIsAlignedOnItsOwn) {
  engine::TextStyle style;
  style.size = 20.f;
  style.alignH = engine::TextAlignH::Center;
  // The eight wide letters set the surface's width, and the single narrow one on the second line
  // has to be centred within it.
  SDL_Surface* s = engine::renderText("WWWWWWWW\nI", style, SDL_Color{0, 0, 0, 255});
  ASSERT_NE(s, nullptr);
  int lh = lineHeightOf(sansAt(20));
  // The second line is copied to a surface of its own so that the first line's ink does not count.
  SDL_Surface* second = SDL_CreateRGBSurfaceWithFormat(0, s->w, lh, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect from{0, lh, s->w, lh};
  // With blending off the copy takes the pixels over with their alpha unchanged, and alpha is what
  // inkOf reads.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(s, &from, second, nullptr);
  Ink ink = inkOf(second);
  ASSERT_TRUE(ink.any());
  // A few pixels of slack, since a glyph's ink need not sit exactly in the middle of its advance
  // width.
  EXPECT_NEAR(ink.centreX(), s->w / 2.f, 3.f);
  SDL_FreeSurface(second);
  SDL_FreeSurface(s);
}

TEST_F(TextRendererTest, OddInputGivesABoundedResult) {
  struct Case {
    const char* what;
    std::string text;
    engine::TextStyle style;
  };
  engine::TextStyle tinyBox;
  tinyBox.box = engine::Size{10.f, 5.f};
  engine::TextStyle hugeBox;
  hugeBox.box = engine::Size{1e9f, 3.f};
  engine::TextStyle zeroSize;
  zeroSize.size = 0.f;
  engine::TextStyle hugeSize;
  hugeSize.size = 1e6f;
  // NaN and 1e30 cannot be converted to an int in C++ with a defined result, so the wrap width has
  // to be checked or limited before any such conversion.
  engine::TextStyle nanWrap;
  nanWrap.wrapWidth = std::numeric_limits<float>::quiet_NaN();
  engine::TextStyle hugeWrap;
  hugeWrap.wrapWidth = 1e30f;
  // The control-character text is built with an explicit length, because a constructor taking only
  // the pointer would stop at the embedded zero byte.
  Case cases[] = {
      {"malformed utf-8", "\xff\xfe abc \xe0\x80 \xc3", {}},
      {"cut sequence at the end", "abc\xe2\x82", {}},
      {"control characters", std::string("a\0b\x01\x7f\tc", 8), {}},
      {"text larger than its box", "a long line of text", tinyBox},
      {"box larger than any surface", "x", hugeBox},
      {"zero size", "x", zeroSize},
      {"huge size", "x", hugeSize},
      {"nan wrap width", "a b c", nanWrap},
      {"huge wrap width", "a b c", hugeWrap},
  };
  for (const auto& c : cases) {
    engine::TextMetrics m = engine::measureText(c.text, c.style);
    SDL_Surface* s = engine::renderText(c.text, c.style, SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr) << c.what;
    // A surface is at least 1 x 1 even where the metrics give 0, for instance when nothing
    // drawable is left of the text.
    EXPECT_EQ(s->w, std::max(1, m.width)) << c.what;
    EXPECT_EQ(s->h, std::max(1, m.height)) << c.what;
    // 8192 is the limit for each side, whatever the box, font size or wrap width asks for.
    EXPECT_LE(s->w, 8192) << c.what;
    EXPECT_LE(s->h, 8192) << c.what;
    SDL_FreeSurface(s);
  }
  // Only empty text is answered with null here; the odd inputs above all gave a surface. A caller
  // has to be ready for both.
  EXPECT_EQ(engine::renderText("", {}, SDL_Color{0, 0, 0, 255}), nullptr);
}

namespace text_fallback_test {

// Whether a surface has ink whose colour is visibly not grey (colour emoji).
bool hasColour(SDL_Surface* s) {
  SDL_LockSurface(s);
  bool found = false;
  for (int y = 0; y < s->h && !found; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      // Leaves out faint edge pixels and asks for a clear gap between neighbouring channels. White
      // or grey text has equal channels, so it does not count as colour.
      if (p[3] > 128 && (std::abs(p[0] - p[1]) > 32 || std::abs(p[1] - p[2]) > 32)) found = true;
    }
  }
  SDL_UnlockSurface(s);
  return found;
}

// The alpha channel of a surface, for comparing two drawings.
std::vector<Uint8> alphaOf(SDL_Surface* s) {
  std::vector<Uint8> out;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    // Takes only the visible width of each row, so padding bytes cannot make two equal drawings
    // differ.
    for (int x = 0; x < s->w; ++x) out.push_back(row[x * 4 + 3]);
  }
  SDL_UnlockSurface(s);
  return out;
}

}  // namespace text_fallback_test

using text_fallback_test::alphaOf;
using text_fallback_test::hasColour;

TEST_F(TextRendererTest, CharactersWithoutAGlyphInTheFontComeFromTheFallbackChain) {
  // Fails only if both fonts are absent; either one is enough for the symbols below.
  ASSERT_FALSE(engine::findSymbolFontFile().empty() && engine::findColourEmojiFontFile().empty())
      << "no emoji font: fonts-noto-color-emoji or fonts-symbola";
  engine::TextStyle style;
  style.size = 22.f;
  // U+10FFFD is in no font: what a character without a glyph looks like.
  engine::SurfacePtr missing(engine::renderText("\xF4\x8F\xBF\xBD", style, SDL_Color{0, 0, 0, 255}));
  ASSERT_NE(missing, nullptr);
  TTF_Font* sans = sansAt(22);
  struct Case {
    const char* name;
    const char* utf8;
  };
  // Written as escaped bytes, so the exact sequence is fixed. The heart is followed by U+FE0F,
  // which asks for the emoji form and must not show up as a missing glyph of its own.
  const Case cases[] = {
      {"Hangul syllable", "\xED\x95\x9C"},                              // 한
      {"emoji", "\xF0\x9F\x98\x80"},                                    // 😀
      {"emoji with a variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F"},  // ❤️
      {"symbol", "\xE2\x98\x85"},                                       // ★
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SurfacePtr drawn(engine::renderText(c.utf8, style, SDL_Color{0, 0, 0, 255}));
    ASSERT_NE(drawn, nullptr);
    const Ink ink = inkOf(drawn.get());
    ASSERT_TRUE(ink.any());
    // Not the missing-glyph box, and not cut at the top or bottom of the line.
    EXPECT_TRUE(drawn->w != missing->w || drawn->h != missing->h || alphaOf(drawn.get()) != alphaOf(missing.get()));
    EXPECT_GE(ink.minY, 0);
    EXPECT_LT(ink.maxY, drawn->h);
    // The line keeps about the font's height: a fallback never blows it up.
    EXPECT_LE(drawn->h, lineHeightOf(sans) * 3 / 2);
  }
}

TEST_F(TextRendererTest, ColourEmojiKeepTheirColoursAtTheSizeAsked) {
  if (engine::findColourEmojiFontFile().empty()) GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
  for (float size : {14.f, 22.f, 40.f}) {
    SCOPED_TRACE(size);
    engine::TextStyle style;
    style.size = size;
    // The leading letter makes this a mixed run: text font and emoji font have to share one line.
    engine::SurfacePtr drawn(engine::renderText("a\xF0\x9F\x98\x80", style, SDL_Color{255, 255, 255, 255}));
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(hasColour(drawn.get()));
    // The strike (136 pixels) is brought down to the text's size.
    const engine::TextMetrics m = engine::measureText("\xF0\x9F\x98\x80", style);
    // For size 22 the emoji may be 17 to 35 pixels wide, for size 14 it may be 11 to 22. An emoji
    // left at the strike's own size would fail at all three sizes.
    EXPECT_LE(m.width, static_cast<int>(size * 1.6f));
    EXPECT_GE(m.width, static_cast<int>(size * 0.8f));
    EXPECT_LE(drawn->h, lineHeightOf(sansAt(static_cast<int>(size))) * 3 / 2);
    // A space after an emoji is the text font's space, not one an emoji wide.
    EXPECT_EQ(engine::measureText("\xF0\x9F\x98\x80 a", style).width,
              m.width + widthIn(sansAt(static_cast<int>(size)), " a"));
  }
}

TEST_F(TextRendererTest, AnUnusableColourEmojiFontIsSkippedForSymbolaWithOneLogLine) {
  if (engine::findSymbolFontFile().empty()) GTEST_SKIP() << "fonts-symbola is not installed";
  // A shipped font wins over the system's: a broken one stands for a font
  // that cannot be used.
  std::ofstream(root_ + "/NotoColorEmoji.ttf") << "this is not a font";
  engine::FileUtils::instance().addSearchPath(root_);
  // Drops what the library already holds, so the next lookup takes the search path just added into
  // account.
  engine::FontLibrary::instance().clear();
  int reports = 0;
  g_Set_Log_Sink([&](std::string_view line) {
    if (line.find("NotoColorEmoji") != std::string_view::npos) ++reports;
  });
  engine::TextStyle style;
  style.size = 22.f;
  // Each size needs the font anew, which gives the broken file three chances to be reported.
  for (int size : {18, 22, 30}) {
    style.size = static_cast<float>(size);
    engine::SurfacePtr drawn(engine::renderText("\xF0\x9F\x98\x80", style, SDL_Color{255, 255, 255, 255}));
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(inkOf(drawn.get()).any());
    EXPECT_FALSE(hasColour(drawn.get()));  // Symbola's glyph, in the text's colour
  }
  // One line for the three sizes: the failure is remembered for the file, not for each size.
  EXPECT_EQ(reports, 1);
}

TEST_F(TextRendererTest, TextThatDoesNotFitIsCutWithAnEllipsisAtItsOwnSize) {
  TTF_Font* f = sansAt(20);
  ASSERT_NE(f, nullptr);
  const int line = lineHeightOf(f);
  const std::string longText = "Nama panggilan yang sangat panjang sekali untuk kotak ini";
  // A lines value of 0 means that no exact count is expected, only that the text grew beyond two
  // lines.
  struct Case {
    const char* name;
    float wrapWidth;
    engine::Size box;
    int maxLines;
    int lines;  // expected
    bool cut;
  };
  // A maxLines of 0 and a box height of 0 both mean no limit. The third row's box is two lines
  // plus 3 pixels high, so a third line does not fit. The fourth is only 8 pixels high and still
  // shows one line, because text is not dropped altogether.
  const Case cases[] = {
      {"one line allowed", 150.f, {150.f, 0.f}, 1, 1, true},
      {"two lines allowed", 150.f, {150.f, 0.f}, 2, 2, true},
      {"box holds two lines", 150.f, {150.f, static_cast<float>(line * 2 + 3)}, 0, 2, true},
      {"box lower than a line still shows one", 150.f, {150.f, 8.f}, 0, 1, true},
      {"no wrapping, one line", 0.f, {150.f, 0.f}, 1, 1, true},
      {"wide enough", 900.f, {900.f, 0.f}, 1, 1, false},
      {"wrapping with no limit grows", 150.f, {150.f, 0.f}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TextStyle style;
    style.wrapWidth = c.wrapWidth;
    style.box = c.box;
    style.maxLines = c.maxLines;
    const engine::TextMetrics m = engine::measureText(longText, style);
    EXPECT_EQ(m.cut, c.cut);
    if (c.lines > 0) {
      EXPECT_EQ(m.lines, c.lines);
    } else {
      EXPECT_GT(m.lines, 2);
    }
    engine::SurfacePtr s(engine::renderText(longText, style, SDL_Color{0, 0, 0, 255}));
    ASSERT_NE(s, nullptr);
    const Ink ink = inkOf(s.get());
    ASSERT_TRUE(ink.any());
    // Applies to uncut rows as well: whether wrapped, cut or simply short enough, no ink may pass
    // the box's right edge.
    EXPECT_LE(ink.maxX, static_cast<int>(c.box.width));
    // The box lower than a line is left out, since the baseline with the dots may lie below its
    // bottom edge.
    if (c.cut && (c.box.height == 0 || c.box.height >= line)) {
      // The lines keep the font's size: never squeezed to fit.
      EXPECT_EQ(s->h, c.box.height > 0 ? static_cast<int>(c.box.height) : line * c.lines);
      // The last line ends in the ellipsis: its three dots sit on the baseline, low in the line.
      const int lastTop = (c.box.height > 0 && c.box.height < line) ? 0 : line * (m.lines - 1);
      // Clamped to the surface, so the pixel loops below never read past its last row.
      const int lastBottom = std::min(s->h, lastTop + line);
      int lastRight = -1, tailTop = s->h;
      SDL_LockSurface(s.get());
      auto alpha = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
      // The first pass finds the rightmost inked column of the last line; the second finds the
      // highest ink in the five columns ending there.
      for (int y = lastTop; y < lastBottom; ++y) {
        for (int x = 0; x < s->w; ++x) {
          if (alpha(x, y) > 0) lastRight = std::max(lastRight, x);
        }
      }
      for (int y = lastTop; y < lastBottom; ++y) {
        for (int x = std::max(0, lastRight - 4); x <= lastRight; ++x) {
          if (alpha(x, y) > 0) tailTop = std::min(tailTop, y);
        }
      }
      SDL_UnlockSurface(s.get());
      ASSERT_GE(lastRight, 0);
      // Dots on the baseline leave the upper part of those columns empty, whereas a letter at the
      // end would reach higher. With a line of 24 pixels, the ink has to start below row 8 of the
      // line.
      EXPECT_GT(tailTop, lastTop + line / 2 - 4);
    }
  }
  // The cut line is the longest start that fits: one more character would not.
  engine::TextStyle one;
  one.wrapWidth = 150.f;
  one.box = {150.f, 0.f};
  one.maxLines = 1;
  EXPECT_LE(engine::measureText(longText, one).width, 150);
  // The same start with one more character and the ellipsis is already wider than 150, so the cut
  // has to come before that point.
  EXPECT_GT(widthIn(f, "Nama panggilan yang…"), 150);
}

TEST_F(TextRendererTest, ShowEndKeepsOneLineWithItsEndInsideTheBox) {
  engine::TextStyle style;
  style.size = 20.f;
  style.box = {120.f, 30.f};
  style.wrapWidth = 120.f;  // ignored: a field's text never wraps
  style.alignH = engine::TextAlignH::Center;
  style.alignV = engine::TextAlignV::Center;
  style.showEnd = true;
  // Low dots first, tall capitals at the end: which part shows is plain to see.
  const std::string text = std::string(60, '.') + "WXYZ";
  const engine::TextMetrics m = engine::measureText(text, style);
  // 60 dots and four capitals are far wider than 120, so a single line here also proves that the
  // wrap width was ignored.
  EXPECT_EQ(m.lines, 1);
  // The size is that of the box, although the whole text would be much wider.
  EXPECT_EQ(m.width, 120);
  EXPECT_EQ(m.height, 30);
  engine::SurfacePtr s(engine::renderText(text, style, SDL_Color{0, 0, 0, 255}));
  ASSERT_NE(s, nullptr);
  // Only the rightmost 40 columns, where the capitals must be if the end of the text is shown.
  const Ink end = inkOf(s.get(), 80, 120);
  ASSERT_TRUE(end.any());
  // Dots have ink only near the baseline, so ink this high cannot come from the start of the text.
  EXPECT_LT(end.minY, 12);              // the capitals' tops: the end is in sight
  EXPECT_GE(inkOf(s.get()).maxX, 110);  // up to the right edge
  // A newline does not start a second line in a field.
  EXPECT_EQ(engine::measureText("abc\ndef", style).lines, 1);
  // A short text keeps its alignment.
  engine::SurfacePtr shortText(engine::renderText("ab", style, SDL_Color{0, 0, 0, 255}));
  const Ink centred = inkOf(shortText.get());
  // 60 is the middle of the 120 wide box: showEnd pushes text to the right edge only when it is
  // too long to fit.
  EXPECT_NEAR(centred.centreX(), 60.f, 4.f);
}

}  // namespace
