// The game in a real window draws the showcase street: sky above, road and grass below, and the
// crates' shadow darkening the road beside them; over it the screen layer: images stacked by depth,
// texts, a world text at its projected place and the canvas bar cut by its clipping group.
// Runs the game binary and reads its screenshot; where things should be is worked out by running
// the same frames headless in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The image reader's body is compiled here, before anything else includes its header.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION

#include "content/dev/DevShowcase.h"
#include "e2e/GameRun.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

using e2e::Image;
using e2e::near;
using e2e::Rgb;

namespace {

constexpr int kFrames = 20;
constexpr float kDt = 0.016f;

class ShowcaseShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    dir_ = new e2e::TempDir();
    const std::string png = dir_->path("shot.png");
    const e2e::RunResult r =
        e2e::runGame("--scene DevShowcase --frames " + std::to_string(kFrames) + " --dt " + std::to_string(kDt) +
                     " --screen 1280x800 --prefs " + dir_->path("prefs.db") + " --screenshot " + png);
    status_ = r.status;
    output_ = new std::string(r.output);
    shot_ = new Image(png);
  }
  static void TearDownTestSuite() {
    delete shot_;
    delete output_;
    delete dir_;
    shot_ = nullptr, output_ = nullptr, dir_ = nullptr;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";
    ASSERT_EQ(status_, 0) << *output_;
    ASSERT_TRUE(shot_->ok()) << "no readable screenshot";
  }
  const Image& img() const { return *shot_; }

  static e2e::TempDir* dir_;
  static Image* shot_;
  static std::string* output_;
  static int status_;
};

e2e::TempDir* ShowcaseShot::dir_ = nullptr;
Image* ShowcaseShot::shot_ = nullptr;
std::string* ShowcaseShot::output_ = nullptr;
int ShowcaseShot::status_ = -1;

/// Where the screen layer is after the screenshot's frames (pixels from the bottom-left).
struct ShowcaseLayout {
  eng::Rect panel, button, badge, title;
  eng::Vec3 score;  ///< the world text's anchor on screen; z: distance in front of the camera
  eng::Rect clip, fill;
};

ShowcaseLayout layoutAfterFrames() {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine engine(cfg);
  eng::installPlatform(engine);
  content::registerDevShowcase(engine);
  engine.loadSceneNow("DevShowcase");
  for (int i = 0; i < kFrames; ++i) engine.tick(kDt);
  ShowcaseLayout l;
  const auto* ui = engine.system<eng::ui::UiSystem>();
  l.panel = ui->findDrawnRect("ShowcasePanel").value_or(eng::Rect{});
  l.button = ui->findDrawnRect("ShowcaseButton").value_or(eng::Rect{});
  l.badge = ui->findDrawnRect("ShowcaseBadge").value_or(eng::Rect{});
  l.title = ui->findDrawnRect("ShowcaseTitle").value_or(eng::Rect{});
  if (const eng::GameObject* score = engine.find("ShowcaseScore"))
    l.score = eng::Camera::main()->worldToScreenPoint(score->transform().position());
  if (const auto* bar = engine.findComponent<content::ShowcaseProgressBar>()) {
    l.clip = bar->clipOnScreen();
    l.fill = bar->fillOnScreen();
  }
  return l;
}

bool inside(const eng::Rect& r, eng::Vec2 p) { return r.width > 0 && r.contains(p); }

}  // namespace

TEST_F(ShowcaseShot, StreetHasSkyGroundAndShadows) {
  EXPECT_EQ(img().width(), 1280);
  EXPECT_EQ(img().height(), 800);

  // The sky is the scene's background and fog colour (172, 212, 238).
  const Rgb sky{172, 212, 238};
  for (double fx : {0.1, 0.5, 0.9}) EXPECT_TRUE(near(img().at(fx, 0.04), sky, 6)) << "sky at x " << fx;
  // Road straight ahead at the bottom, grass beside it: sandy and green, lit by the sun.
  const Rgb road = img().at(0.5, 0.95), grass = img().at(0.25, 0.72);
  EXPECT_GT(road.r, road.b + 40) << "road should be sandy";
  EXPECT_GT(grass.g, grass.r + 30) << "grass should be green";
  EXPECT_GT(grass.g, grass.b + 60) << "grass should be green";
  // The left row of crates shades the road to its right; the road further right is in the sun.
  const Rgb shaded = img().at(0.42, 0.53), lit = img().at(0.47, 0.53);
  EXPECT_LT(shaded.luma(), lit.luma() * 0.88) << "no shadow beside the crates";
  EXPECT_GT(shaded.luma(), lit.luma() * 0.5) << "shadow too dark: ambient missing";
  // Something other than the sky is drawn in the middle band (not a blank clear).
  EXPECT_FALSE(near(img().at(0.25, 0.45), sky, 20)) << "houses missing on the left";
}

TEST_F(ShowcaseShot, ScreenLayerDrawsOverTheStreet) {
  const ShowcaseLayout l = layoutAfterFrames();
  ASSERT_GT(l.panel.width * l.button.width * l.badge.width, 0) << "the images are missing";

  // Panel (depth 1) < button (2) < badge (3), created in the opposite order: where they overlap
  // the deeper one wins. Each probe is placed away from the labels and asserted to be where it should.
  const Rgb panel{38, 52, 84}, button{246, 156, 46}, badge{226, 54, 62};
  const eng::Vec2 panelOnly{l.panel.x + l.panel.width - 30, l.panel.y + 16};
  const eng::Vec2 buttonOverPanel{l.button.x + 24, (l.panel.y + l.button.y + l.button.height) / 2};
  const eng::Vec2 buttonOnly{l.button.x + 24, (l.button.y + 8 + l.panel.y) / 2};
  const eng::Vec2 badgeOverBoth{l.badge.x + l.badge.width * 0.5f - 14, l.badge.y + l.badge.height * 0.5f};
  ASSERT_TRUE(inside(l.panel, panelOnly) && !inside(l.button, panelOnly) && !inside(l.badge, panelOnly));
  ASSERT_TRUE(inside(l.panel, buttonOverPanel) && inside(l.button, buttonOverPanel) &&
              !inside(l.badge, buttonOverPanel));
  ASSERT_TRUE(!inside(l.panel, buttonOnly) && inside(l.button, buttonOnly));
  ASSERT_TRUE(inside(l.panel, badgeOverBoth) && inside(l.button, badgeOverBoth) && inside(l.badge, badgeOverBoth));
  const struct {
    const char* what;
    eng::Vec2 at;
    Rgb want;
  } stack[] = {
      {"panel alone", panelOnly, panel},
      {"button over the panel", buttonOverPanel, button},
      {"button alone", buttonOnly, button},
      {"badge over button and panel", badgeOverBoth, badge},
  };
  for (const auto& s : stack) EXPECT_TRUE(near(img().pixel(s.at.x, s.at.y, 3), s.want, 12)) << s.what;

  // The title: white glyphs over the sky, centred where its rectangle is.
  int white = 0;
  for (int y = static_cast<int>(l.title.y); y < l.title.y + l.title.height; ++y)
    for (int x = static_cast<int>(l.title.x); x < l.title.x + l.title.width; ++x) {
      const Rgb c = img().exact(x, y);
      white += c.r > 235 && c.g > 235 && c.b > 235;
    }
  EXPECT_GT(white, 400) << "title text missing";

  // The world text: gold glyphs gathered around the projection of its object.
  ASSERT_GT(l.score.z, 0) << "score text behind the camera";
  long gold = 0;
  double sumX = 0, sumY = 0;
  for (int y = static_cast<int>(l.score.y) - 60; y <= l.score.y + 60; ++y)
    for (int x = static_cast<int>(l.score.x) - 90; x <= l.score.x + 90; ++x) {
      const Rgb c = img().exact(x, y);
      if (c.r > 200 && c.g > 160 && c.b < 110) ++gold, sumX += x, sumY += y;
    }
  ASSERT_GT(gold, 300) << "no score text near (" << l.score.x << ", " << l.score.y << ")";
  EXPECT_NEAR(sumX / gold, l.score.x, 12) << "score text off its object";
  EXPECT_NEAR(sumY / gold, l.score.y, 12) << "score text off its object";

  // The canvas bar: the striped fill shows inside its clip up to the fill's end, and nowhere the
  // strip overhangs the clip (left of it, above, below) or past the fill's end.
  ASSERT_GT(l.fill.width, 20);
  ASSERT_LT(l.fill.width + 20, l.clip.width);
  const Rgb fill{99, 205, 89};
  const float midY = l.clip.y + l.clip.height / 2, midX = l.fill.x + l.fill.width / 2;
  EXPECT_TRUE(near(img().pixel(midX, midY, 4), fill, 20)) << "fill inside the clip";
  EXPECT_TRUE(near(img().pixel(l.fill.x + l.fill.width - 6, midY, 2), fill, 25)) << "fill at its end";
  const struct {
    const char* what;
    eng::Vec2 at;
    int radius;
  } outside[] = {
      {"just left of the clip", {l.clip.x - 3, midY}, 1},
      {"far left of the clip", {l.clip.x - 24, midY}, 4},
      {"above the clip", {midX, l.clip.y + l.clip.height + 3}, 1},
      {"below the clip", {midX, l.clip.y - 3}, 1},
      {"past the fill's end", {l.fill.x + l.fill.width + 10, midY}, 3},
  };
  for (const auto& o : outside) EXPECT_FALSE(e2e::close(img().pixel(o.at.x, o.at.y, o.radius), fill, 35)) << o.what;
}
