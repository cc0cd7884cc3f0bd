// The swipe list: the release rule (spring back, rounding, flicks), the drag limits, edge clicks,
// ignored fingers, and the row placed from the scroll value.
#include "camera_input/SwipeHandler.h"
#include "support/GameFixture.h"

namespace {

class Swipe : public GameFixture {
 protected:
  SwipeHandler& list(int maxValue = 5) {
    e().loadSceneNow("DevEmpty");
    eng::GameObject& o = e().createObject("List");
    auto& h = o.addComponent<SwipeHandler>();
    h.skipAutoSetup = true;
    h.partWidth = 100;
    h.maxValue = maxValue;
    h.SetMouseRect({0, 100, 1280, 600});  // y from the top
    h.Setup();
    tick();
    return h;
  }
  // Engine positions have y from the bottom: 400 is inside the area on an 800-pixel screen.
  void drag(int finger, float fromX, float toX, int steps) {
    e().input().touchDown(finger, {fromX, 400});
    tick();
    for (int i = 1; i <= steps; ++i) {
      e().input().touchMove(finger, {fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps), 400});
      tick();
    }
    e().input().touchUp(finger);
    tick();
  }
};

}  // namespace

TEST(SwipeRelease, SpringsBackRoundsAndCarriesAFlick) {
  auto still = [](float v) { return std::array<float, 5>{v, v, v, v, v}; };
  const struct {
    float value;
    std::array<float, 5> history;
    int current, expected;
  } cases[] = {
      {0.15f, still(0.15f), 0, 0},  // within the 0.2 offset: back to the current item
      {0.3f, still(0.3f), 0, 0},    // past the offset, but it rounds to the current item
      {0.6f, still(0.6f), 0, 1},
      {2.5f, still(2.5f), 0, 2},  // halves go to the even neighbour
      {3.5f, still(3.5f), 0, 4},
      {1.2f, {1.2f, 1.0f, 0.8f, 0.6f, 0.4f}, 0, 2},  // momentum 0.4 carries it one further
      {9.0f, still(9.0f), 0, 5},                     // never past the last item
      {-0.12f, {-0.12f, -0.1f, -0.05f, 0, 0}, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwipeHandler::releaseTarget(c.value, c.history, c.current, 5, 0.2f), c.expected) << c.value;
}

TEST_F(Swipe, DraggingFollowsTheFingerStopsPastTheEndsAndGlidesBack) {
  SwipeHandler& h = list();
  e().input().touchDown(0, {600, 400});
  tick();
  e().input().touchMove(0, {540, 400});  // 60 pixels to the left: 0.6 items forward
  tick();
  EXPECT_NEAR(h.smoothValue, 0.6f, 1e-4f);
  e().input().touchMove(0, {900, 400});  // far to the right: held 0.12 before the first item
  tick();
  EXPECT_NEAR(h.smoothValue, -0.12f, 1e-4f);
  e().input().touchUp(0);
  tick();
  seconds(1);
  EXPECT_EQ(h.currentValue, 0);
  EXPECT_NEAR(h.smoothValue, 0.0f, 1e-3f);
}

TEST_F(Swipe, AQuickFlickGoesFurtherThanTheFinger) {
  SwipeHandler& slow = list();
  drag(0, 700, 560, 30);  // 1.4 items, slowly
  seconds(1);
  const int slowEnd = slow.currentValue;
  SwipeHandler& fast = list();
  drag(0, 700, 560, 3);  // the same distance in three frames
  seconds(1);
  EXPECT_EQ(slowEnd, 1);
  EXPECT_GT(fast.currentValue, slowEnd);
  EXPECT_NEAR(fast.smoothValue, static_cast<float>(fast.currentValue), 1e-3f);
}

TEST_F(Swipe, MouseClicksStepOnTheEdgesAndFingersPastFourAreIgnored) {
  SwipeHandler& h = list();
  auto click = [&](float x) {
    e().input().mouseMove({x, 400});
    e().input().mouseButton(0, true);
    tick();
    e().input().mouseButton(0, false);
    tick();
  };
  click(1000);
  EXPECT_EQ(h.currentValue, 1) << "right half: one forward";
  click(200);
  click(200);
  EXPECT_EQ(h.currentValue, 0) << "left half: back, never below the first";
  h.clickEdgeToSwitch = false;
  click(1000);
  EXPECT_EQ(h.currentValue, 0);
  drag(5, 700, 300, 5);
  EXPECT_EQ(h.currentValue, 0);
  EXPECT_NEAR(h.smoothValue, 0.0f, 1e-4f);
}

TEST_F(Swipe, TheManagerSpacesTheRowAndResetsWhenShownAgain) {
  e().loadSceneNow("DevEmpty");
  eng::GameObject& row = e().createObject("Row");
  auto& h = row.addComponent<SwipeHandler>();
  auto& m = row.addComponent<SwipeManager>();
  m.handler = h;
  for (int i = 0; i < 6; ++i) m.obj.push_back(e().createObject("Item" + std::to_string(i), &row));
  tick();
  EXPECT_EQ(h.maxValue, 3);
  EXPECT_FALSE(h.clickEdgeToSwitch);
  EXPECT_NEAR(h.partWidth, 320, 1e-4f);
  h.currentValue = 3;
  seconds(1);
  EXPECT_NEAR(m.obj[3].get()->transform().localPosition().x, 0.0f, 1e-2f) << "item 4 at minXPos";
  EXPECT_NEAR(m.obj[4].get()->transform().localPosition().x, 115.0f / 3, 1e-2f);
  row.setActive(false);
  row.setActive(true);
  seconds(1);
  EXPECT_EQ(h.currentValue, 0);
  EXPECT_NEAR(m.obj[0].get()->transform().localPosition().x, 0.0f, 1e-2f);
}
