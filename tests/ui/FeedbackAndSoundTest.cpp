// Button press feedback, screen scaling and the mute switch.
#include "platform/audio/AudioSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "support/GameFixture.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/GUISizeHandler.h"
#include "ui/ScaleController.h"
#include "ui/SoundHandler.h"
#include "ui/mute.h"

namespace {

// Keeps the engine time of each completion message, so a test can check from one list both how
// many came and when.
struct Listener : eng::Component, eng::Receiver<ButtonClickAnimationCompleteMessage> {
  std::vector<double> at;
  void receive(const ButtonClickAnimationCompleteMessage&) override { at.push_back(engine().time().time); }
};

class Feedback : public GameFixture {};

}  // namespace

// A click is sent with the object to notify. The checks bracket the delay: nothing at 0.1 s, then
// exactly one message by 0.4 s, stamped within 0.02 s of 0.15 s.
TEST_F(Feedback, PopNotifiesOnceAfterOneHundredFiftyMillisecondsAndRestsExactly) {
  eng::GameObject& button = e().createObject("Button");
  button.transform().setLocalScale({0.2f, 0.1f, 1});
  button.addComponent<eng::ui::ScreenImage>();
  auto& pop = button.addComponent<ButtonScalingAnimation>();
  auto& listener = e().createObject("Controller").addComponent<Listener>();
  // On a screen image the popped scale is 0.01 more on x and y: 0.2 gives 0.21 and 0.1 gives 0.11.
  // The sprite further down goes from 1 to 1.03 instead.
  EXPECT_NEAR(pop.newScaleValue.x, 0.21f, 1e-6);
  EXPECT_NEAR(pop.newScaleValue.y, 0.11f, 1e-6);
  const double start = e().time().time;
  pop.OnButtonClick(listener.gameObject());
  seconds(0.1f);
  EXPECT_TRUE(listener.at.empty()) << "not at once";
  seconds(0.3f);
  ASSERT_EQ(listener.at.size(), 1u);
  EXPECT_NEAR(listener.at[0] - start, 0.15, 0.02);
  // Compared exactly, not nearly: a small error left after a pop would add up over repeated
  // clicks.
  EXPECT_EQ(button.transform().localScale(), eng::Vec3(0.2f, 0.1f, 1));

  eng::GameObject& sprite = e().createObject("Sprite");
  sprite.addComponent<eng::SpriteRenderer>();
  EXPECT_NEAR(sprite.addComponent<ButtonScalingAnimation>().newScaleValue.x, 1.03f, 1e-6);
}

TEST_F(Feedback, ScaledRectsAndTextureSizing) {
  const struct {
    int w, h;
    eng::Rect expect;
  } cases[] = {{1920, 1200, {0, 217.5f, 1920, 720}}, {1280, 720, {0, 130.5f, 1280, 432}}};
  // Each axis has its own stretch from a 1280 x 800 layout. At 1280 x 720 the width keeps 1280
  // while y becomes 145 * 0.9 = 130.5 and the height 480 * 0.9 = 432.
  for (const auto& c : cases) {
    e().setScreenSize(c.w, c.h);
    EXPECT_EQ(ScaleController::scaledRect(0, 145, 1280, 480), c.expect);
  }
  // A 218 x 88 button: the same share of a 16:10 screen; on any other shape the lesser stretch on
  // both axes, so it keeps its proportions; a stretched frame from the size it was given.
  const struct {
    // At 2400 x 1080 the stretches are 1.875 and 1.35, so the lesser gives 218 * 1.35 = 294.3 by
    // 88 * 1.35 = 118.8. The last row starts from its 640 x 600 reference instead of the texture:
    // 640 * 1.35 = 864 and 600 * 1.35 = 810.
    int w, h;
    eng::Vec2 reference, expect;
  } sizes[] = {{2560, 1600, {0, 0}, {436, 176}},
               {2400, 1080, {0, 0}, {294.3f, 118.8f}},
               {800, 1280, {0, 0}, {136.25f, 55}},
               {1920, 1080, {640, 600}, {864, 810}}};
  for (const auto& c : sizes) {
    e().setScreenSize(c.w, c.h);
    eng::GameObject& o = e().createObject("Img");
    auto& img = o.addComponent<eng::ui::ScreenImage>();
    img.texture = std::make_shared<eng::Texture>(218, 88, std::vector<uint8_t>(218 * 88 * 4));
    // The texture has to be set before this, as the sizer works from it when added; no tick
    // follows before the checks.
    auto& sizer = o.addComponent<GUISizeHandler>();
    if (c.reference.x > 0) {
      sizer.referenceSize = c.reference;
      // Adding the component has already sized the image from its texture, so awake runs again to
      // size it from the reference just set.
      sizer.awake();
    }
    EXPECT_NEAR(img.pixelInset.width, c.expect.x, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(img.pixelInset.height, c.expect.y, 1e-3f) << c.w << "x" << c.h;
  }
  e().createObject("Plain").addComponent<GUISizeHandler>();  // nothing to size: left alone
}

// The loading bar's canvas: the lesser stretch on both axes, the reference's bottom-right corner
// on the screen's, so the bar keeps its shape in its corner.
TEST_F(Feedback, TheCornerCanvasScaleKeepsShapesInTheBottomRightCorner) {
  // k is the lesser of w / 1280 and h / 800; for 800 x 1280 that is 0.625 against 1.6.
  const struct {
    int w, h;
    float k;
  } cases[] = {{1280, 800, 1}, {2400, 1080, 1.35f}, {800, 1280, 0.625f}};
  for (const auto& c : cases) {
    e().setScreenSize(c.w, c.h);
    eng::ui::Canvas canvas({static_cast<float>(c.w), static_cast<float>(c.h)}, nullptr, nullptr);
    ScaleController::setCornerGUIScale(canvas);
    // The corner is a point (w = 1) and takes the canvas offset; the bar is a size (w = 0) and
    // takes the scale alone. At 2400 x 1080 the corner's x is 1280 * 1.35 = 1728 plus an offset of
    // 672.
    const eng::Vec4 corner = canvas.matrix() * eng::Vec4(1280, 800, 0, 1),
                    bar = canvas.matrix() * eng::Vec4(327, 62, 0, 0);
    EXPECT_NEAR(corner.x, c.w, 1e-2f) << c.w << "x" << c.h;
    EXPECT_NEAR(corner.y, c.h, 1e-2f);
    EXPECT_NEAR(bar.x / bar.y, 327.0f / 62, 1e-4f) << "not stretched";
    EXPECT_NEAR(bar.x, 327 * c.k, 1e-2f);
  }
}

// The stored ISSound is 1 when the sound is off, the reverse of what its name suggests. The choice
// has to reach the master volume twice: at the tap, and again from the store when the menu scene
// loads.
TEST_F(Feedback, MutingOnThePausePageCarriesIntoTheMenu) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  // The first Escape leaves the task page and the second pauses, so both are needed to reach
  // PauseState.
  key(eng::Key::Escape);
  key(eng::Key::Escape);
  ASSERT_EQ(state(), eGAME_STATE::PauseState);
  seconds(1.0f);  // the buttons grow in
  EXPECT_EQ(masterVolume(), 1.0f);
  ASSERT_TRUE(tap("pause_Sound"));
  EXPECT_EQ(masterVolume(), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("ISSound"), 1);
  EXPECT_EQ(e().find("pause_SoundText")->getComponent<eng::ui::ScreenText>()->text, "Sound off") << "the label says it";
  // Starting muted, the first of these taps turns the sound on and the second off again, so the
  // store ends at 1 as before.
  ASSERT_TRUE(tap("pause_Sound"));
  ASSERT_TRUE(tap("pause_Sound"));
  EXPECT_EQ(PlayerPrefs::GetInt("ISSound"), 1) << "two taps toggle twice";
  e().system<eng::AudioSystem>()->setMasterVolume(1);  // a fresh start of the app would read the store
  e().loadSceneNow("GoatSelectionScene");
  tick();
  EXPECT_EQ(masterVolume(), 0.0f) << "the menu's sound player applies the stored choice";
}

// Hits share one source and play over each other; the jingle has a source of its own, so stopping
// it leaves both hits sounding. No time passes between the calls, so no clip can run out and
// change the counts.
TEST_F(Feedback, HitSoundsOverlapAndTheJingleStopsAlone) {
  play();
  SoundHandler* s = SoundHandler::Instance();
  ASSERT_NE(s, nullptr);
  auto* audio = e().system<eng::AudioSystem>();
  s->PlayHitSteel();
  s->PlayHitBox();
  s->PlayAchievementSound(true);
  EXPECT_EQ(audio->playingCount(s->mAudioSource->id()), 2);
  s->PlayAchievementSound(false);
  EXPECT_FALSE(audio->isPlaying(s->mAchievementSound->id()));
  EXPECT_EQ(audio->playingCount(s->mAudioSource->id()), 2) << "clicks and hits are not cut";
}

// The goat's steps sound while it walks or runs (one footstep sound per interval on the steps
// source) and stop when it stands still.
TEST_F(Feedback, FootstepsWhileTheGoatMovesAndNoneAtRest) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  key(eng::Key::Escape);
  SoundHandler* s = SoundHandler::Instance();
  ASSERT_NE(s, nullptr);
  eng::AudioSource* steps = s->mGoatWalkSource.get();
  ASSERT_NE(steps, nullptr);
  // The one-shot count keeps growing, so each speed is measured as a difference. Three to six
  // steps in 2 s means roughly one every 0.33 to 0.67 s.
  for (const float speed : {0.3f, 1.0f}) {  // walking, running
    const int before = steps->oneShotCount();
    e().input().virtualAxis("Vertical").set("test", speed);
    seconds(2.0f);
    e().input().virtualAxis("Vertical").set("test", 0);
    const int played = steps->oneShotCount() - before;
    EXPECT_GE(played, 3) << "speed " << speed;
    EXPECT_LE(played, 6) << "speed " << speed;
    // Half a second for the goat to come to a stand; steps in this time are not judged. The
    // resting count is taken after it and must not grow for a further second.
    seconds(0.5f);
    const int resting = steps->oneShotCount();
    seconds(1.0f);
    EXPECT_EQ(steps->oneShotCount(), resting) << "silent at rest";
  }
}
