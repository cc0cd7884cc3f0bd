// The floating "+N" of a hit: on the screen over where the hit happened, at the size the smaller
// screen stretch gives, wholly on the screen, rising and fading, at every screen shape.
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/ScreenText.h"
#include "support/GameFixture.h"
#include "ui/ScorePopup.h"

namespace {

struct Shape {
  int w, h;
};

class Popup : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useFlatWorld();
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play();
    key(eng::Key::Escape);  // past the task page
  }
  eng::Camera& cam() { return *eng::Camera::main(); }
  /// A world point `ahead` metres in front of the camera, `side` metres to its right.
  eng::Vec3 inView(float ahead, float side = 0) {
    const eng::Transform& t = cam().transform();
    return t.position() + t.forward() * ahead + t.right() * side;
  }
  ScorePopup* popup() {
    eng::GameObject* o = e().find("Score");
    return o ? o->getComponent<ScorePopup>() : nullptr;
  }
};

}  // namespace

TEST_F(Popup, SitsOverTheHitAtTheSmallerStretchAndStaysOnEveryScreenShape) {
  for (const Shape s : {Shape{1280, 800}, Shape{800, 1280}, Shape{1024, 768}, Shape{1920, 1080}, Shape{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    e().setScreenSize(s.w, s.h);
    tick();
    const float stretch = std::min(s.w / 1280.0f, s.h / 800.0f);
    const int pixels = static_cast<int>(std::lround(ScorePopup{}.fontSize * stretch));

    // Straight ahead: centred on the point's projection.
    const eng::Vec3 at = inView(6);
    gm()->onObjectCollided(eOBJECT_TYPE::WOODENBOX, at);
    tick();
    ScorePopup* p = popup();
    ASSERT_NE(p, nullptr);
    eng::ui::ScreenText* label = p->label.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+5");
    EXPECT_EQ(label->fontSize, pixels) << "sized by the smaller stretch, never by one side alone";
    EXPECT_TRUE(label->gameObject().activeInHierarchy());
    const eng::Vec3 projected = cam().worldToScreenPoint(p->transform().position());
    const eng::Rect r = label->screenRect();
    EXPECT_NEAR(r.x + r.width / 2, projected.x, 1.5f);
    EXPECT_NEAR(r.y + r.height / 2, projected.y, 1.5f);
    EXPECT_EQ(p->shadow->fontSize, pixels) << "the shadow matches its label";

    // It rises on the screen and fades, then goes.
    seconds(0.5f);
    const eng::Rect risen = label->screenRect();
    EXPECT_GT(risen.y, r.y + 5);
    EXPECT_LT(label->colour.a, 1.0f);
    seconds(1.7f);
    EXPECT_EQ(popup(), nullptr);

    // A hit at the edge of the view keeps its whole label on the screen.
    const eng::Vec3 edge = inView(4, 40);  // far off to the right, in front of the camera
    ASSERT_GT(cam().worldToScreenPoint(edge).x, static_cast<float>(s.w));
    gm()->onObjectCollided(eOBJECT_TYPE::CITY_MAILBOX, edge);
    tick();
    ASSERT_NE(popup(), nullptr);
    const eng::Rect kept = popup()->label->screenRect();
    EXPECT_GE(kept.x, -0.5f);
    EXPECT_LE(kept.x + kept.width, s.w + 0.5f);
    EXPECT_GE(kept.y, -0.5f);
    EXPECT_LE(kept.y + kept.height, s.h + 0.5f);
    seconds(2.2f);

    // Behind the camera: nothing shown.
    gm()->onObjectCollided(eOBJECT_TYPE::WOODENBOX, inView(-5));
    tick();
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->label->gameObject().activeInHierarchy());
    seconds(2.2f);
  }
}

// Car and pedestrian hits show their points too, over where they were hit; a call without a place
// shows none.
TEST_F(Popup, CarAndPedestrianHitsShowTheirPoints) {
  const struct {
    bool isCar;
    const char* text;
  } rows[] = {{true, "+25"}, {false, "+20"}};
  for (const auto& r : rows) {
    gm()->ScoringForCarAndHumanHit(r.isCar);
    EXPECT_EQ(popup(), nullptr);
    gm()->ScoringForCarAndHumanHit(r.isCar, inView(8));
    tick();
    ASSERT_NE(popup(), nullptr) << r.text;
    EXPECT_EQ(popup()->text(), r.text);
    EXPECT_TRUE(popup()->label->gameObject().activeInHierarchy());
    seconds(2.2f);
    EXPECT_EQ(popup(), nullptr) << "gone with its fade";
  }
}
