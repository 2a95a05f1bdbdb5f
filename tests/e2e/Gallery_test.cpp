// The screen gallery end to end: one game server and two desktop programs
// with fresh data directories walk the rows of Gallery_Steps.h, shooting
// every screen and popup into a folder (TRIVIORA_GALLERY_DIR, else a
// temporary one; scripts/gallery sets it) with a contact sheet of them all.
// Every shot must exist and show something, and every text on it must stand
// out from what lies behind it by a contrast ratio of at least 4.5:1.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/Contact_Sheet.h"
#include "e2e/Gallery_Steps.h"
#include "e2e/Game_Server_Process.h"
#include "e2e/Held_Patch_Proxy.h"
#include "e2e/Screen_Contrast.h"

namespace {

using json = nlohmann::json;

constexpr double k_Min_Contrast = 4.5;
constexpr int k_Caption_Shots = 40;  // about two blinks of the touch-to-start prompt

struct Free_Shot {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A picture that is one flat colour (or nearly: fewer than 8 colours on a
// coarse grid) shows nothing.
bool g_Shows_Something(SDL_Surface* s) {
  std::set<Uint32> colours;
  for (int y = 0; y < s->h; y += 8) {
    for (int x = 0; x < s->w; x += 8) {
      const auto p = screen_contrast::Pixel(s, x, y);
      colours.insert((Uint32(p.r) << 16) | (Uint32(p.g) << 8) | Uint32(p.b));
    }
  }
  return colours.size() >= 8;
}

// Pictures whose caption is part of the art, with the caption's ink.
struct Picture_Caption {
  const char* node;
  SDL_Color ink;
};
constexpr Picture_Caption k_Picture_Captions[] = {
    {"m_pTouch_Start", {255, 255, 255, 255}},  // "Sentuh untuk Mulai"
};

// Pictures with a part of their frame that nothing may be drawn over: the
// shot must show the picture itself there (window points from its top left;
// the picture is drawn at scale 1 in a 480 x 800 window).
struct Framed_Picture {
  const char* node;
  const char* art;  // the rendered picture
  SDL_Rect guarded;
};
constexpr Framed_Picture k_Framed_Pictures[] = {
    // The friend card's top border, above the window the avatar stands in:
    // the avatar's hair stays below it.
    {"Card", "main_friend_card(150x240).png", {26, 4, 98, 3}},
};

// Pixels of the guarded part that the shot shows changed. The picture may
// sit between pixels, so a shot pixel counts as the picture's when it
// matches the picture anywhere around it (one pixel off).
int g_Frame_Pixels_Drawn_Over(const json& node, SDL_Surface* shot, SDL_Surface* art, const SDL_Rect& guarded) {
  const int left = static_cast<int>(std::lround(node.value("x", 0.0)));
  const int top = static_cast<int>(std::lround(shot->h - node.value("y", 0.0) - node.value("h", 0.0)));
  auto art_pixel = [&](int x, int y, SDL_Color& c) {
    if (x < 0 || y < 0 || x >= art->w || y >= art->h) return false;
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(art->pixels) + y * art->pitch + x * 4, 4);
    SDL_GetRGBA(value, art->format, &c.r, &c.g, &c.b, &c.a);
    return true;
  };
  int changed = 0;
  for (int y = guarded.y; y < guarded.y + guarded.h; ++y) {
    for (int x = guarded.x; x < guarded.x + guarded.w; ++x) {
      if (left + x < 0 || left + x >= shot->w || top + y < 0 || top + y >= shot->h) continue;
      const auto s = screen_contrast::Pixel(shot, left + x, top + y);
      bool matches = false;
      for (int dy = -1; dy <= 1 && !matches; ++dy) {
        for (int dx = -1; dx <= 1 && !matches; ++dx) {
          SDL_Color c{};
          matches =
              art_pixel(x + dx, y + dy, c) && std::abs(s.r - c.r) + std::abs(s.g - c.g) + std::abs(s.b - c.b) <= 48;
        }
      }
      if (!matches) ++changed;
    }
  }
  return changed;
}

class Gallery_E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TRIVIORA_GALLERY_DIR");
    out_ = dir && *dir ? std::string(dir) : scratch_.path() + "/gallery";
    std::filesystem::create_directories(out_);
    for (const auto& old : std::filesystem::directory_iterator(out_)) {
      if (old.path().extension() == ".png") std::filesystem::remove(old.path());
    }
    // The multiple-choice rooms fill up with bots and play one short question.
    const std::string rules = scratch_.path() + "/rules.toml";
    std::ofstream(rules) << "[quiz]\nbots_until_players = 4\nbot_join_seconds = 4\nquestions_per_game = 1\n"
                            "question_seconds = 6\nanswer_seconds = 3\n";
    ASSERT_TRUE(server_.start({"--config", rules})) << server_.log();
    // The friend first: my logo lasts only a few seconds.
    ASSERT_TRUE(friend_.app().start(server_.client_args(), /*game=*/true)) << friend_.app().log();
    patch_ = std::make_unique<Held_Patch_Proxy>(server_.http_url());
    ASSERT_TRUE(me_.app().start(server_.client_args(patch_->Url()), /*game=*/true)) << me_.app().log();
  }
  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << "--- the player's log ---\n"
              << me_.app().log() << "\n--- the friend's log ---\n"
              << friend_.app().log() << "\n--- server log ---\n"
              << server_.log() << "\n";
  }

  Temp_Dir scratch_;
  std::string out_;
  Game_Server_Process server_;
  std::unique_ptr<Held_Patch_Proxy> patch_;  // my patch files, the first one held
  App_Player me_, friend_;
};

TEST_F(Gallery_E2E, EveryScreenIsShotAndEveryTextOnItIsReadable) {
  Gallery_Players players{me_, friend_, [this] { return patch_->Wait_Holding(); }, [this] { patch_->Release(); }};
  std::vector<Contact_Shot> shots;
  int number = 0;
  for (const Gallery_Step& step : g_Gallery_Steps()) {
    SCOPED_TRACE(step.shot.empty() ? std::string("(a step with no shot)") : step.shot);
    step.go(players);
    ASSERT_FALSE(HasFatalFailure());
    if (step.shot.empty()) continue;
    EXPECT_LE(step.shot.size(), 20u) << "the contact sheet's cells fit 20 characters";
    if (step.settle_frames > 0) me_.frames(step.settle_frames);
    char file[96];
    std::snprintf(file, sizeof file, "%02d_%s.png", ++number, step.shot.c_str());
    const std::string path = out_ + "/" + file;
    // Asked one right after the other: a screen at rest looks the same in both.
    const json tree = me_.tree();
    me_.screenshot(path);
    shots.push_back({step.shot, path});

    std::unique_ptr<SDL_Surface, Free_Shot> shot(IMG_Load(path.c_str()));
    ASSERT_TRUE(shot) << path << ": " << IMG_GetError();
    EXPECT_TRUE(g_Shows_Something(shot.get())) << path << " is blank";
    ASSERT_TRUE(tree.contains("root")) << tree.dump();
    for (const Text_Contrast& t : g_Text_Contrasts(tree["root"], shot.get())) {
      EXPECT_GE(t.ratio, k_Min_Contrast) << step.shot << ": " << t.name << " \"" << t.text << "\" at " << t.x << ","
                                         << t.y << " " << t.w << "x" << t.h;
    }
    for (const Picture_Caption& caption : k_Picture_Captions) {
      const json* node = g_Find_On_Show(tree["root"], caption.node, shot.get());
      if (node == nullptr) continue;
      // A caption may blink or fade: shoot again until it is at its brightest.
      double ratio = g_Picture_Text_Contrast(*node, shot.get(), caption.ink);
      for (int again = 0; again < k_Caption_Shots && ratio < k_Min_Contrast; ++again) {
        me_.frames(3);
        me_.screenshot(path);
        shot.reset(IMG_Load(path.c_str()));
        ASSERT_TRUE(shot) << path;
        ratio = std::max(ratio, g_Picture_Text_Contrast(*node, shot.get(), caption.ink));
      }
      EXPECT_GE(ratio, k_Min_Contrast) << step.shot << ": " << caption.node;
    }
    for (const Framed_Picture& framed : k_Framed_Pictures) {
      const json* node = g_Find_On_Show(tree["root"], framed.node, shot.get());
      if (node == nullptr) continue;
      const std::string art_path = std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/art/" + framed.art;
      std::unique_ptr<SDL_Surface, Free_Shot> loaded(IMG_Load(art_path.c_str()));
      ASSERT_TRUE(loaded) << art_path;
      std::unique_ptr<SDL_Surface, Free_Shot> art(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
      ASSERT_TRUE(art);
      EXPECT_EQ(g_Frame_Pixels_Drawn_Over(*node, shot.get(), art.get(), framed.guarded), 0)
          << step.shot << ": something is drawn over the frame of " << framed.node;
    }
  }
  const std::string sheet = out_ + "/contact_sheet.png";
  EXPECT_TRUE(g_Write_Contact_Sheet(shots, sheet)) << sheet;
  EXPECT_TRUE(std::filesystem::exists(sheet));
  for (App_Player* p : {&me_, &friend_}) p->ok({{"cmd", "quit"}});
}

}  // namespace
