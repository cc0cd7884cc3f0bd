// Screen elements: the size and hit-test rule, text placement, drawing order and tint, and finding
// an element's drawn rectangle by name. Headless: quads are recorded instead of drawn.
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

// Makes a named object with a plain textured image. x and y of the position are fractions of the
// screen and z is the depth. The scale defaults to 0 because it adds a share of the screen to the
// pixel size: 1 would add a whole screen.
ScreenImage& image(Engine& e, const char* name, Vec3 position, Rect inset, Vec3 scale = Vec3(0)) {
  GameObject& o = e.createObject(name);
  o.transform().setPosition(position);
  o.transform().setLocalScale(scale);
  auto& img = o.addComponent<ScreenImage>();
  img.pixelInset = inset;
  img.texture = solidTexture();
  return img;
}

// The game lays pages out on a 1280 x 800 reference screen and scales pixel rectangles itself.
Rect fromReference(Rect r, float w, float h) {
  // Each axis scales on its own, so the shape changes with the aspect. (0, 145, 1280, 480) becomes
  // (0, 217.5, 1920, 720) on 1920 x 1200, but (0, 130.5, 1280, 432) on 1280 x 720.
  return {r.x * w / 1280, r.y * h / 800, r.width * w / 1280, r.height * h / 800};
}

// Allows a thousandth of a pixel, enough for float rounding but not for a layout that snaps to
// whole pixels.
void expectElementRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace

TEST(ScreenImage, DrawnRectIsPixelSizePlusScaleTimesScreenAndHitTestsUseIt) {
  const Rect centred{-50, -25, 100, 50};
  // 217.6 x 88 pixels centred on the position, written as shares of the screen so that a scale of
  // (-0.17, -0.11) cancels it exactly.
  const Rect pauseButton{-0.085f * 1280, -0.055f * 800, 0.17f * 1280, 0.11f * 800};
  const struct {
    const char* what;
    int w, h;
    Vec3 position, scale;
    // For the growing case, 0.01 of 1280 x 800 adds 12.8 x 8 pixels, half on each side: x is 640 -
    // 50 - 6.4 = 583.6 and the width 112.8.
    Rect inset, want;
    // A negative x in the inside point means that there is none, as for the collapsed rectangles.
    // Their outside point is the very centre, so an empty rectangle must not be hit even there.
    Vec2 inside, outside;
  } cases[] = {
      {"scale 0 is the pixel size",
       1280,
       800,
       {0.5f, 0.5f, 0},
       {0, 0, 0},
       centred,
       {590, 375, 100, 50},
       {640, 400},
       {695, 400}},
      {"a positive scale grows about the position point",
       1280,
       800,
       {0.5f, 0.5f, 0},
       {0.01f, 0.01f, 0},
       centred,
       {583.6f, 371, 112.8f, 58},
       {688, 426},
       {697, 400}},
      {"position is a fraction of the screen from the bottom-left",
       1920,
       1200,
       {0.25f, 0.75f, 3},
       {0, 0, 0},
       {0, 0, 10, 10},
       {480, 900, 10, 10},
       {485, 905},
       {485, 895}},
      {"a reference rect scaled on 1920 x 1200",
       1920,
       1200,
       {0, 0, 0},
       {0, 0, 0},
       fromReference({0, 145, 1280, 480}, 1920, 1200),
       {0, 217.5f, 1920, 720},
       {960, 600},
       {960, 200}},
      {"a reference rect scaled on 1280 x 720",
       1280,
       720,
       {0, 0, 0},
       {0, 0, 0},
       fromReference({0, 145, 1280, 480}, 1280, 720),
       {0, 130.5f, 1280, 432},
       {640, 400},
       {640, 570}},
      {"a negative scale equal to its share collapses it at its centre",
       1280,
       800,
       {0.5f, 0.5f, 0},
       {-0.17f, -0.11f, 0},
       pauseButton,
       {640, 400, 0, 0},
       {-1, -1},
       {640, 400}},
      {"collapsing further never goes negative",
       1280,
       800,
       {0.5f, 0.5f, 0},
       {-0.5f, -0.3f, 0},
       pauseButton,
       {640, 400, 0, 0},
       {-1, -1},
       {640, 400}},
  };
  for (const auto& c : cases) {
    // The screen size is fixed when the engine is made, so each case builds its own.
    Engine e(screen(c.w, c.h));
    installUi(e, false);
    ScreenImage& img = image(e, "button", c.position, c.inset, c.scale);
    expectElementRect(img.screenRect(), c.want, c.what);
    if (c.inside.x >= 0) {
      EXPECT_TRUE(img.hitTest(c.inside)) << c.what;
    }
    EXPECT_FALSE(img.hitTest(c.outside)) << c.what;
  }
}

TEST(ScreenImage, HiddenOrDisabledElementsDoNotHitTest) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  ScreenImage& img = image(e, "button", {0.5f, 0.5f, 0}, {-50, -25, 100, 50});
  // Shows that the point hits while the element is live; without this the two misses below would
  // prove nothing.
  ASSERT_TRUE(img.hitTest({640, 400}));
  img.setEnabled(false);
  EXPECT_FALSE(img.hitTest({640, 400}));
  // Enabled again first, so that the next miss can only come from the inactive object.
  img.setEnabled(true);
  img.gameObject().setActive(false);
  EXPECT_FALSE(img.hitTest({640, 400}));
}

TEST(ScreenText, AnchorPlacesTheEstimatedRectangleOnThePositionPoint) {
  // Headless, "Score" at 20 px is estimated at 55 x 24 (0.55 x size per character, 1.2 x size per line).
  const struct {
    TextAnchor anchor;
    const char* text;
    // Position and offset give the point (640 + 10, 400 - 5) = (650, 395), with y counting up.
    // Upper left hangs the 24 pixels below it, so y is 371; lower right ends at it, so x is 650 -
    // 55 = 595. With two lines the longer one sets the width: 3 * 11 = 33.
    Rect want;
  } cases[] = {
      {TextAnchor::UpperLeft, "Score", {650, 371, 55, 24}},
      {TextAnchor::MiddleCenter, "Score", {622.5f, 383, 55, 24}},
      {TextAnchor::LowerRight, "Score", {595, 395, 55, 24}},
      {TextAnchor::UpperLeft, "ab\ncde", {650, 347, 33, 48}},
  };
  for (const auto& c : cases) {
    Engine e(screen(1280, 800));
    installUi(e, false);
    GameObject& o = e.createObject("DisplayScore");
    o.transform().setPosition({0.5f, 0.5f, 1});
    auto& t = o.addComponent<ScreenText>();
    t.text = c.text;
    t.fontSize = 20;
    t.anchor = c.anchor;
    t.pixelOffset = {10, -5};
    expectElementRect(t.screenRect(), c.want, c.text);
  }
}

TEST(UiSystem, DrawsLiveElementsBackToFrontByDepthWithTheDoubledTint) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  QuadRecorder rec;
  e.system<UiSystem>()->setSink(&rec);
  const struct {
    const char* name;
    // Larger depths are drawn later, in front. The two at depth 1 check that ties keep the order
    // of creation, and the hidden and disabled ones have the largest depths, so they would come
    // last if they were drawn.
    float depth;
  } made[] = {{"front", 3}, {"back", 1}, {"middle", 2}, {"back-later", 1}, {"hidden", 5}, {"disabled", 6}};
  std::vector<ScreenImage*> images;
  for (const auto& m : made) {
    ScreenImage& img = image(e, m.name, {0.5f, 0.5f, m.depth}, {0, 0, 10, 10});
    // Each texture carries its element's name, which is how the recorded quads are matched to
    // elements below.
    img.texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4, 255), m.name);
    images.push_back(&img);
  }
  images[4]->gameObject().setActive(false);
  images[5]->setEnabled(false);
  images[0]->colour = {1, 0.5f, 0.25f, 0.8f};
  e.tick(0.016f);

  std::vector<std::string> order;
  for (const UiQuad& q : rec.quads) order.push_back(q.texture->name());
  EXPECT_EQ(order, (std::vector<std::string>{"back", "back-later", "middle", "front"}));
  // The last quad is the front element, the only one whose tint was changed.
  const Vec4 c = rec.quads.back().colour;
  EXPECT_EQ(c, Vec4(2, 1, 0.5f, 0.8f)) << "0.5 is neutral, 1 doubles; alpha is not doubled";
  EXPECT_EQ(rec.quads.front().colour, Vec4(1, 1, 1, 1)) << "the default grey draws the texture unchanged";

  // Moving an element's depth (a tween of its position) re-sorts it on the next frame.
  images[0]->transform().setPosition({0.5f, 0.5f, 0});
  // The recorder keeps adding quads, so the first frame's have to be cleared before the next frame
  // is read.
  rec.quads.clear();
  e.tick(0.016f);
  EXPECT_EQ(rec.quads.front().texture->name(), "front");
  EXPECT_EQ(e.system<UiSystem>()->drawOrder().front(), images[0]);
}

TEST(UiSystem, ElementsMadeBeforeTheInterfaceIsInstalledAreDrawnToo) {
  Engine e(screen(1280, 800));
  // Created before the interface exists, so the system cannot depend on being told of each element
  // as it is added after installation.
  image(e, "early", {0.5f, 0.5f, 0}, {0, 0, 10, 10});
  installUi(e, false);
  QuadRecorder rec;
  e.system<UiSystem>()->setSink(&rec);
  e.tick(0.016f);
  EXPECT_EQ(rec.quads.size(), 1u);
}

TEST(FindDrawnRect, ImageFirstThenTextOnTheActiveObjectOfThatName) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  image(e, "pause_Close", {0.9f, 0.9f, 5}, {-20, -20, 40, 40});
  // Two objects share a name: the inactive one is skipped.
  ScreenImage& hidden = image(e, "pause_Home", {0.1f, 0.1f, 5}, {0, 0, 40, 40});
  // This one was created first, so a search that stopped at the first match by name would find it
  // and miss the active one.
  hidden.gameObject().setActive(false);
  image(e, "pause_Home", {0.2f, 0.2f, 5}, {0, 0, 40, 40});
  GameObject& score = e.createObject("DisplayScore");
  score.transform().setPosition({0.5f, 0.5f, 1});
  auto& text = score.addComponent<ScreenText>();
  text.text = "120";
  text.fontSize = 20;
  GameObject& both = e.createObject("labelled");
  both.transform().setPosition({0.5f, 0.25f, 1});
  both.transform().setLocalScale(Vec3(0));
  both.addComponent<ScreenText>().text = "long label text";
  // This object has both kinds of element at one point; the 7 x 7 size tells the image's rectangle
  // from the much wider text's.
  both.addComponent<ScreenImage>().pixelInset = {0, 0, 7, 7};

  const struct {
    const char* name;
    // Empty where nothing must be found. For pause_Close the point is (1152, 720) and the inset
    // moves the corner by -20 on both axes, giving (1132, 700).
    std::optional<Rect> want;
  } cases[] = {
      {"pause_Close", Rect{1132, 700, 40, 40}},
      {"pause_Home", Rect{256, 160, 40, 40}},
      {"DisplayScore", Rect{640, 376, 33, 24}},
      {"labelled", Rect{640, 200, 7, 7}},
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Rect> got = findDrawnRect(c.name);
    // Stops the test on a mismatch, so the comparison below never reads an empty optional on
    // either side.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (got) expectElementRect(*got, *c.want, c.name);
  }
  hidden.gameObject().setActive(true);
  // The name still exists in the scene, so finding nothing shows that being drawn matters, not
  // just being there.
  e.find("pause_Close")->setActive(false);
  EXPECT_FALSE(findDrawnRect("pause_Close"));
}

TEST(ScreenImage, NineSlicesKeepTheirCornersAtAnySizeAndShrinkThemInARectangleTooSmall) {
  const struct {
    const char* what;
    Rect inset;
    // Normally the border's 16 pixels. In the 20 x 10 case two borders need 32 but only 10 are
    // there in height, so each gets 5; nothing is left between them and four cells remain of the
    // nine.
    float corner;  // the corner cells' drawn side
    size_t cells;  // a rectangle smaller than the borders has no middle row or column
  } cases[] = {
      {"a wide panel", {0, 0, 300, 100}, 16, 9},
      {"a tall one", {0, 0, 60, 400}, 16, 9},
      {"smaller than its borders (a button collapsing)", {0, 0, 20, 10}, 5, 4},
  };
  for (const auto& c : cases) {
    Engine e(screen(1280, 800));
    installUi(e, false);
    QuadRecorder rec;
    e.system<UiSystem>()->setSink(&rec);
    ScreenImage& img = image(e, c.what, {0.5f, 0.5f, 0}, c.inset);
    img.texture = std::make_shared<Texture>(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), "frame");
    // 16 pixels on each side of a 64 pixel texture, so a corner covers a quarter of it along each
    // axis.
    img.border = {16, 16, 16, 16};
    e.tick(0.016f);
    ASSERT_EQ(rec.quads.size(), c.cells) << c.what;
    const Rect r = img.screenRect();
    // The summed area catches gaps and overlaps that the bounds checks alone would let through.
    float area = 0;
    for (const UiQuad& q : rec.quads) {
      const Rect b = q.bounds();
      area += b.width * b.height;
      EXPECT_GE(b.x, r.x - 1e-3f) << c.what;
      EXPECT_LE(b.x + b.width, r.x + r.width + 1e-3f) << c.what;
    }
    EXPECT_NEAR(area, r.width * r.height, 1e-2f) << c.what << ": the cells tile the rectangle";
    const Rect corner = rec.quads.front().bounds();
    // 32 is the room both borders need on an axis. Below that the two axes may shrink by different
    // amounts, so only the height is compared.
    if (c.inset.width >= 32 && c.inset.height >= 32) {
      EXPECT_NEAR(corner.width, c.corner, 1e-3f) << c.what;
      EXPECT_NEAR(corner.height, c.corner, 1e-3f) << c.what << ": corners keep their shape";
    } else {
      EXPECT_NEAR(corner.height, c.corner, 1e-3f) << c.what;
    }
    // uv[2] is the cell's top right: 16 / 64 = 0.25. It holds for the shrunken corners too, which
    // squeeze the same part of the texture instead of cutting it.
    EXPECT_NEAR(rec.quads.front().uv[2].x, 0.25f, 1e-6f) << "the corner shows the texture's corner";
  }
}

TEST(ScreenText, ALabelSitsInItsFrameShrinksToFitAndCollapsesWithIt) {
  Engine e(screen(1280, 800));
  installUi(e, false);
  ScreenImage& frame = image(e, "Button", {0.5f, 0.5f, 0}, {-100, -25, 200, 50});
  GameObject& o = e.createObject("ButtonLabel", &frame.gameObject());
  auto& t = o.addComponent<ScreenText>();
  // The label is laid out in this image's rectangle, 540 to 740 by 375 to 425, instead of at its
  // own position.
  t.frame = frame;
  // Taken off both sides, which leaves 200 - 20 = 180 pixels for the text.
  t.framePadding = 10;
  t.fontSize = 20;
  t.anchor = TextAnchor::MiddleCenter;
  // A copy of the full rectangle, taken before the frame collapses at the end, so the checks
  // compare with a fixed size.
  const Rect button = frame.screenRect();
  auto inside = [&](Rect r) {
    return r.x >= button.x - 1e-3f && r.y >= button.y - 1e-3f && r.x + r.width <= button.x + button.width + 1e-3f &&
           r.y + r.height <= button.y + button.height + 1e-3f;
  };
  // Labels of every length stay inside; a short one keeps its size, centred.
  for (const char* text : {"OK", "More games", "A label far too long to fit on any button"}) {
    t.text = text;
    const Rect r = t.screenRect();
    EXPECT_TRUE(inside(r)) << text;
    EXPECT_NEAR(r.x + r.width / 2, 640, 1e-3f) << text;
    EXPECT_LE(r.width, 180 + 1e-3f) << text << ": the padding is kept";
  }
  t.text = "OK";
  EXPECT_EQ(t.fitScale(), 1.0f);
  t.text = "A label far too long to fit on any button";
  // At the estimated 11 pixels a character the 41 characters need 451 pixels, and 180 / 451 is
  // about 0.4.
  EXPECT_LT(t.fitScale(), 0.5f);
  // Anchored left with an offset: the offset takes from the room.
  t.anchor = TextAnchor::MiddleLeft;
  // Padding and offset start the label at 540 + 10 + 60 = 610 and leave it 120 pixels, so the long
  // text has to shrink further to stay inside.
  t.pixelOffset = {60, 0};
  EXPECT_TRUE(inside(t.screenRect()));
  EXPECT_NEAR(t.screenRect().x, button.x + 10 + 60, 1e-3f);
  // The frame collapsing (a negative scale cancelling its size) takes the label with it.
  frame.transform().setLocalScale({-200.0f / 1280, -50.0f / 800, 0});
  // The frame has no width left, so the label must shrink to almost nothing rather than hang over
  // a button that is gone.
  EXPECT_LT(t.screenRect().width, 1.0f);
}
