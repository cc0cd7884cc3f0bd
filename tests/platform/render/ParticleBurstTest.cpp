// Particle bursts simulate headless: emission within the cone, gravity and lifetime, the look blending
// from start to end, repeatable from the engine's seed, and self-destruction once a burst dies out.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleBurst.h"

using namespace eng;

namespace {

EngineConfig seeded(uint64_t seed = 7) {
  EngineConfig c;
  c.echoLog = false;
  c.seed = seed;
  return c;
}

// The position is set before the component is added, because a burst with emitOnEnable emits
// during addComponent and its particles would otherwise start at the origin.
ParticleBurst& burst(Engine& e, ParticleBurstDef def, Vec3 pos = Vec3(0)) {
  GameObject& o = e.createObject("fx");
  o.transform().setPosition(pos);
  return o.addComponent<ParticleBurst>(def);
}

}  // namespace

TEST(ParticleBurst, EmitsInsideTheConeThenFallsAndDies) {
  Engine e(seeded());
  auto& b = burst(e,
                  {.count = 50,
                   .direction = {1, 0, 0},
                   .spreadDegrees = 20,
                   .speed = 5,
                   .speedRandom = 0.2f,
                   .gravity = {0, -10, 0},
                   .drag = 0,
                   .lifetime = 1,
                   .lifetimeRandom = 0.5f},
                  {3, 4, 5});
  b.emit();
  ASSERT_EQ(b.aliveCount(), 50);
  for (const Particle& p : b.particles()) {
    EXPECT_EQ(p.position, Vec3(3, 4, 5));
    const float speed = glm::length(p.velocity);
    // The random share only takes away from the speed: 5 * (1 - 0.2) = 4 up to 5. Lifetimes work
    // alike, from 0.5 to 1.
    EXPECT_GE(speed, 5 * 0.8f - 1e-4f);
    EXPECT_LE(speed, 5 + 1e-4f);
    // The dot product of two unit vectors is the cosine of the angle between them, so inside the
    // cone it is at least cos 20, about 0.94.
    EXPECT_GE(glm::dot(p.velocity / speed, Vec3(1, 0, 0)), std::cos(glm::radians(20.0f)) - 1e-4f);
    EXPECT_GE(p.lifetime, 0.5f - 1e-4f);
    EXPECT_LE(p.lifetime, 1.0f + 1e-4f);
  }
  const float vy0 = b.particles()[0].velocity.y;
  // The shortest life is 0.5 s, so after 0.3 s none has died and particles()[0] is still the one
  // measured above.
  for (int i = 0; i < 6; ++i) e.tick(0.05f);  // 0.3 s
  // Without drag, gravity alone changes the velocity: -10 * 0.3 = -3.
  EXPECT_NEAR(b.particles()[0].velocity.y, vy0 - 3.0f, 1e-3f);
  // Even the slowest particle at the cone's edge covers 4 * 0.94 * 0.3 = 1.13 along X.
  EXPECT_GT(b.particles()[0].position.x, 3 + 1.0f);
  for (int i = 0; i < 20; ++i) e.tick(0.05f);  // past the longest life
  EXPECT_EQ(b.aliveCount(), 0);
}

TEST(ParticleBurst, SizeAndColourBlendOverLife) {
  Engine e(seeded());
  auto& b = burst(e, {.count = 1,
                      .gravity = Vec3(0),
                      .lifetime = 1,
                      .lifetimeRandom = 0,
                      .startSize = 1,
                      .endSize = 0,
                      .startColor = {1, 0, 0, 1},
                      .endColor = {0, 0, 1, 0}});
  b.emit();
  // Five ticks of 0.05 s make 0.25 of a life of 1 s, so a value going from 1 to 0 stands at 0.75
  // and one going from 0 to 1 at 0.25.
  for (int i = 0; i < 5; ++i) e.tick(0.05f);  // a quarter of its life
  const Particle& p = b.particles().at(0);
  EXPECT_NEAR(p.size, 0.75f, 1e-4f);
  EXPECT_NEAR(p.color.r, 0.75f, 1e-4f);
  EXPECT_NEAR(p.color.b, 0.25f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.75f, 1e-4f);
}

TEST(ParticleBurst, SameSeedSameBurst) {
  // Each run has its own engine, so no random state carries over from one to the next.
  auto run = [](uint64_t seed) {
    Engine e(seeded(seed));
    auto& b = burst(e, {.count = 8, .spreadDegrees = 180, .emitRadius = 0.5f});
    b.emit();
    for (int i = 0; i < 10; ++i) e.tick(1.0f / 60);
    std::vector<Vec3> out;
    for (const Particle& p : b.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(3), run(3));
  // Without this, a burst that ignored the seed would pass the line above.
  EXPECT_NE(run(3), run(4));
}

TEST(ParticleBurst, EmitOnEnableAndDestroyWhenDone) {
  Engine e(seeded());
  auto& b = burst(e, {.count = 5, .lifetime = 0.2f, .emitOnEnable = true, .destroyWhenDone = true});
  // The burst is destroyed along with its object, so b must not be used after the loop; the ref
  // can still be asked whether the object lives.
  const ObjectRef fx = b.gameObject().ref();
  EXPECT_EQ(b.aliveCount(), 5);
  // The loop ends as soon as the object is gone, and 30 ticks (1.5 s) bound it if that never
  // happens.
  for (int i = 0; i < 30 && fx; ++i) e.tick(0.05f);
  EXPECT_FALSE(fx) << "the finished burst's object should be gone";
}
