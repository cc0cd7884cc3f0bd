// The unlock animation of an achievement: the screen darkens, the badge flies in spinning, shakes,
// a flare bursts behind it, and after five seconds it shrinks away; play resumes 6.5 s after start.
// It tells its listener (the session controller, which sets it when it starts the animation) by
// message when the animation starts and when play may resume.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "session/PageMessages.h"

class AchievementAnimationScript : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<AchievementAnimationScript>> elements();
  static AchievementAnimationScript* Instance();

  eng::ObjectRef listener;  ///< told by message when the animation starts and finishes

  eng::ObjectRef mg_FadeObj;
  const eng::Template* _FlareParticle = nullptr;
  std::vector<eng::TexturePtr> AchievementTexture;
  eng::ObjectRef InsObj;

  void StartAnimationForAchievements(int achievementID);
  void createParticleEffect();
  void DestroyEffects();
  void destroyObjectAfterEffects();

  void awake() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;
};
