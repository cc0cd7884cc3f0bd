// A menu goat's idle sequence on its own: the next motion comes 0.15 s before the clip ends,
// whatever its playback speed.
#include "menu/MenuGoatManager.h"
#include "platform/anim/Animation.h"
#include "support/GameFixture.h"

namespace {
class MenuGoat : public GameFixture {};
}  // namespace

TEST_F(MenuGoat, TheNextIdleIsChosenJustBeforeTheClipEnds) {
  e().loadSceneNow("DevEmpty");
  eng::GameObject& g = e().createObject("Goat");
  auto& anim = g.addComponent<eng::Animation>();
  for (const char* n : {"Idle1", "Idle2", "IdleEat", "Roar", "Walk"})
    anim.addClip(eng::AnimationClip::make(n, {.length = 2.0f}));
  auto& m = g.addComponent<MenuGoatManager>();
  m.m_Animation = anim;
  m.mi_GoatID = 2;  // not the goat on display: it never walks
  for (float* s : {&m.mf_Idle1Speed, &m.mf_Idle2Speed, &m.mf_EatSpeed, &m.mf_RoarSpeed}) *s = 3;
  tick();
  ASSERT_EQ(m.mf_CompletedAnimationCount, 1);
  EXPECT_GE(m.mf_TotalAnimationCount, 3);
  EXPECT_LE(m.mf_TotalAnimationCount, 6);
  seconds(1.80f);
  EXPECT_EQ(m.mf_CompletedAnimationCount, 1);
  seconds(0.10f);
  EXPECT_EQ(m.mf_CompletedAnimationCount, 2);
  seconds(20);
  EXPECT_FALSE(m.mb_Walking);
}
