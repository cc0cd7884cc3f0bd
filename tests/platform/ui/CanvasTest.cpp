// The immediate-mode canvas: drawers run every frame headless too, in scene order, and the scaled
// reference canvas with a clipping group lands where a loading bar expects it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Install.h"
#include "platform/ui/Ui.h"
#include "support/QuadRecorder.h"
#include "support/TestConfig.h"

using namespace eng;
using namespace eng::ui;

namespace {

// A loading bar on the 1280 x 800 reference canvas: its fill is revealed from the left by a group.
struct Bar : Component, GuiDrawer {
  float progress = 0.5f;
  int calls = 0, percent = -1;
  bool drawing = false;
  std::vector<std::string>* order = nullptr;
  TexturePtr frame = solidTexture(0xff0000ffu), fill = solidTexture(0x00ff00ffu);
  void onGui(Canvas& c) override {
    ++calls;
    drawing = c.drawing();
    if (order) order->push_back(gameObject().name());
    const Vec2 s = c.screenSize();
    c.setMatrix(glm::scale(Mat4(1), Vec3(s.x / 1280, s.y / 800, 1)));
    c.drawTexture({925, 720, 327, 62}, frame);
    c.beginGroup({933, 729, progress * 309, 37});
    c.drawTexture({0, 0, 309, 37}, fill);
    c.endGroup();
    percent = static_cast<int>(progress * 100 + 0.5f);  // logic runs in onGui, drawn or not
  }
};

struct Careless : Component, GuiDrawer {
  Mat4 seen{0};
  void onGui(Canvas& c) override {
    seen = c.matrix();
    c.setMatrix(glm::scale(Mat4(1), Vec3(2)));
    c.beginGroup({0, 0, 10, 10});  // never closed
  }
};

void expectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-2f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-2f) << what;
}

}  // namespace

TEST(Canvas, DrawersRunEveryFrameHeadlessInSceneOrderWhileLive) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  std::vector<std::string> order;
  std::vector<Bar*> bars;
  for (const char* name : {"first", "second", "off", "hidden"}) {
    bars.push_back(&e.createObject(name).addComponent<Bar>());
    bars.back()->order = &order;
  }
  bars[2]->setEnabled(false);
  bars[3]->gameObject().setActive(false);
  for (int i = 0; i < 3; ++i) e.tick(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second", "first", "second"}));
  EXPECT_EQ(bars[0]->percent, 50);
  EXPECT_FALSE(bars[0]->drawing) << "headless: nothing is recorded";

  // A drawer added later, and one destroyed, change the list from the next frame on.
  e.createObject("late").addComponent<Bar>().order = &order;
  e.destroy(bars[0]->gameObject());
  order.clear();
  e.tick(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "late"}));
}

TEST(Canvas, ScaledReferenceCanvasAndClippingGroupLandOnScreenPixels) {
  // On 1920 x 1200 the reference canvas scales by 1.5; screen y counts from the bottom.
  Engine e(screen(1920, 1200));
  installUi(e, false);
  QuadRecorder rec;
  e.system<UiSystem>()->setSink(&rec);
  e.createObject("LoadingPage").addComponent<Bar>().progress = 0.5f;
  e.tick(0.016f);
  ASSERT_EQ(rec.quads.size(), 2u);
  expectRect(rec.quads[0].bounds(), {1387.5f, 27, 490.5f, 93}, "frame");
  // The fill is cut to the half of the group that is open, and shows the left half of its texture.
  expectRect(rec.quads[1].bounds(), {1399.5f, 1200 - (729 + 37) * 1.5f, 154.5f * 1.5f, 55.5f}, "fill");
  EXPECT_NEAR(rec.quads[1].uv[1].x, 0.5f, 1e-5f);
  EXPECT_EQ(rec.quads[1].uv[2], Vec2(0.5f, 1)) << "top right of the visible part";
  EXPECT_EQ(rec.quads[1].uv[0], Vec2(0, 0));
}

TEST(Canvas, EachDrawerStartsFreshAndAGroupLeftOpenIsLoggedOnce) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  auto& a = e.createObject("a").addComponent<Careless>();
  auto& b = e.createObject("b").addComponent<Careless>();
  e.tick(0.016f);
  e.tick(0.016f);
  EXPECT_EQ(a.seen, Mat4(1));
  EXPECT_EQ(b.seen, Mat4(1)) << "the matrix of one drawer does not leak into the next";
  int lines = 0;
  for (const auto& l : e.log().lines()) lines += l.find("left a canvas group open") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(PulseScale, BreathesAboutTheScaleItHadWhenEnabledAndStopsWhenDisabled) {
  Engine e(screen(1280, 800));
  GameObject& o = e.createObject("hint");
  o.transform().setLocalScale(Vec3(0.2f, 0.1f, 0));
  auto& p = o.addComponent<PulseScale>();
  float lo = 1, hi = -1;
  for (int i = 0; i < 100; ++i) {
    e.tick(0.01f);
    lo = std::min(lo, o.transform().localScale().x);
    hi = std::max(hi, o.transform().localScale().x);
    if (i == 11) {
      EXPECT_NEAR(o.transform().localScale().y, 0.11f, 1e-4f) << "peak a quarter period in (2 Hz)";
    }
  }
  EXPECT_NEAR(lo, 0.19f, 1e-3f);
  EXPECT_NEAR(hi, 0.21f, 1e-3f);
  EXPECT_EQ(o.transform().localScale().z, 0);
  p.setEnabled(false);
  o.transform().setLocalScale(Vec3(0.2f, 0.1f, 0));
  e.tick(0.05f);
  EXPECT_EQ(o.transform().localScale(), Vec3(0.2f, 0.1f, 0));
}
