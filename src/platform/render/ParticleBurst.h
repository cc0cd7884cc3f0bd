// One-shot bursts of small particles (debris dust, blood, sparks): emit N at once from the object with
// speeds inside a cone, then gravity, drag, and size and colour blending from start to end over each
// particle's life. Simulated in update() on scaled time, with or without a renderer, so tests can read
// the particles; the renderer draws every live particle of the scene in one instanced call per shape.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/render/Registry.h"

namespace eng {

enum class ParticleShape {
  Billboard,  ///< soft round dot facing the camera (dust, blood)
  Cube,       ///< tiny tumbling-free cube (chips, sparks)
};

struct ParticleBurstDef {
  int count = 16;               ///< particles per emit()
  Vec3 direction{0, 1, 0};      ///< cone axis, in the object's local space
  float spreadDegrees = 35;     ///< cone half angle; 180 sprays everywhere
  float speed = 4;              ///< metres per second
  float speedRandom = 0.4f;     ///< each speed is scaled by 1 - speedRandom..1
  Vec3 gravity{0, -9.81f, 0};   ///< world units per second squared
  float drag = 0.5f;            ///< per second, slows particles towards rest
  float lifetime = 0.8f;        ///< seconds
  float lifetimeRandom = 0.3f;  ///< each lifetime is scaled by 1 - lifetimeRandom..1
  float startSize = 0.15f, endSize = 0.02f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float emitRadius = 0;  ///< particles start in a ball of this radius
  ParticleShape shape = ParticleShape::Billboard;
  bool emitOnEnable = false;     ///< fire once each time the component becomes active
  bool destroyWhenDone = false;  ///< destroy the object once an emitted burst has died out
  float repeatInterval = 0;      ///< > 0: emits again every this many seconds while active (trails)
};

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  // Current look, from the burst's start and end values.
  float size = 0;
  Color color{};
};

class ParticleBurst : public Component {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(ParticleBurstDef def) : def(def) {}
  ~ParticleBurst() override;

  ParticleBurstDef def;

  /// Emits def.count particles (or `n`) at the object's world position.
  void emit();
  void emit(int n);
  void clear() { particles_.clear(); }
  const std::vector<Particle>& particles() const { return particles_; }
  int aliveCount() const { return static_cast<int>(particles_.size()); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  static constexpr std::tuple inspected{field("alive", &ParticleBurst::aliveCount),
                                        field("count", &ParticleBurst::def, &ParticleBurstDef::count)};

  std::string typeName() const override { return "ParticleBurst"; }

  static const std::vector<ParticleBurst*>& all();

 private:
  friend class detail::Registry<ParticleBurst>;
  std::vector<Particle> particles_;
  bool emitted_ = false;
  float sinceEmit_ = 0;
  int registryIndex_ = -1;
};

}  // namespace eng
