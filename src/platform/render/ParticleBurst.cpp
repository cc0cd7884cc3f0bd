/*
 * Spawns particles inside a cone and steps them on the CPU until they die. emit() appends to
 * particles_, and update() fires timed bursts, then moves, resizes and recolours the particles and
 * drops the expired ones. onEnable() and onDisable() keep the component in a process-wide
 * registry, which all() exposes. emitted_ tells a burst that has died out from one that never
 * fired.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"

namespace eng {

namespace {
detail::Registry<ParticleBurst>& liveBursts() {
  static detail::Registry<ParticleBurst> r;
  return r;
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Covers destruction while still registered; after onDisable() it does nothing, because the
// registry index is already -1.
ParticleBurst::~ParticleBurst() { liveBursts().remove(*this); }

const std::vector<ParticleBurst*>& ParticleBurst::all() { return liveBursts().items(); }

void ParticleBurst::awake() { particles_.reserve(std::max(0, def.count)); }

void ParticleBurst::onEnable() {
  liveBursts().add(*this);
  sinceEmit_ = 0;
  if (def.emitOnEnable) emit();
}

void ParticleBurst::onDisable() { liveBursts().remove(*this); }

void ParticleBurst::emit() { emit(def.count); }

void ParticleBurst::emit(int n) {
  if (n <= 0) return;
  Random& rng = engine().random();
  const Transform& t = transform();
  const Vec3 origin = t.position();
  Vec3 axis = t.rotation() * def.direction;
  axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(axis) : kUp;
  // Two unit vectors across the axis, for turning a cone angle into a direction.
  const Vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.99f ? kUp : kRight));
  const Vec3 side2 = glm::cross(axis, side);
  // A spread of 180 degrees gives cosMax -1, so cosT covers -1..1 and the whole sphere; 0 gives 1,
  // and every particle leaves along the axis.
  const float cosMax = std::cos(glm::radians(std::clamp(def.spreadDegrees, 0.0f, 180.0f)));
  for (int i = 0; i < n; ++i) {
    // Uniform over the spherical cap: cos(theta) uniform in [cosMax, 1].
    const float cosT = 1 - rng.value() * (1 - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = rng.range(0.0f, 2 * std::numbers::pi_v<float>);
    const Vec3 dir = axis * cosT + (side * std::cos(phi) + side2 * std::sin(phi)) * sinT;
    Particle p;
    p.position = origin;
    if (def.emitRadius > 0) {
      const Vec3 r(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f));
      // Points of the cube outside the unit ball are pushed onto its surface, so the shell is
      // denser than the inside.
      p.position += (glm::dot(r, r) > 1 ? glm::normalize(r) : r) * def.emitRadius;
    }
    p.velocity = dir * def.speed * (1 - rng.value() * std::clamp(def.speedRandom, 0.0f, 1.0f));
    p.lifetime = std::max(1e-3f, def.lifetime * (1 - rng.value() * std::clamp(def.lifetimeRandom, 0.0f, 1.0f)));
    p.size = def.startSize;
    p.color = def.startColor;
    particles_.push_back(p);
  }
  emitted_ = true;
}

void ParticleBurst::update() {
  if (def.repeatInterval > 0) {
    sinceEmit_ += engine().time().deltaTime;
    if (sinceEmit_ >= def.repeatInterval) {
      // The overshoot is dropped, so a long frame fires one burst at most.
      sinceEmit_ = 0;
      emit();
    }
  }
  if (particles_.empty()) {
    if (emitted_ && def.destroyWhenDone) {
      emitted_ = false;
      engine().destroy(gameObject());
    }
    return;
  }
  const float dt = engine().time().deltaTime;
  // The exponential ties the loss to elapsed time, not to frame count: drag 0.5 alone leaves about
  // 61% of the speed after one second at any frame rate.
  const float damp = std::exp(-std::max(0.0f, def.drag) * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + def.gravity * dt) * damp;
    p.position += p.velocity * dt;
    const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = def.startSize + (def.endSize - def.startSize) * k;
    p.color = mix(def.startColor, def.endColor, k);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace eng
