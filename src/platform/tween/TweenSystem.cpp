/*
 * Keeps tweens in a list and moves them on once per frame. add() only records a request;
 * afterUpdate() ages each tween, calls begin() when its delay has passed to read the start values,
 * then apply() to write the eased value to the object. Ending or stopping a tween only sets its
 * dead flag, and the entry is erased after the walk, so references into the list hold while it is
 * walked. Completions are queued during the walk and called last, when the lists are settled.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Alpha.h"
#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"

namespace eng {

using tween::Loop;
using tween::TweenId;

namespace {
// Frame times are floats summed in doubles; an end due "at 0.15 s" must not slip a frame on rounding.
constexpr double kEps = 1e-5;

// NaN, infinite and negative times become 0: no delay, or a tween that ends as soon as it begins.
float sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void collectAlphaTargets(GameObject& o, std::vector<Component*>& out) {
  // An inactive object cuts off its whole branch, children included.
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (dynamic_cast<AlphaTarget*>(c.get())) out.push_back(c.get());
  for (GameObject* ch : o.children()) collectAlphaTargets(*ch, out);
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  tweens_.reserve(64);
  incoming_.reserve(16);
  completions_.reserve(16);
}

TweenSystem::Property TweenSystem::propertyOf(Kind k) {
  switch (k) {
    case Kind::MoveTo:
    case Kind::MoveBy:
    case Kind::Path:
      return Property::Position;
    case Kind::ScaleTo:
      return Property::Scale;
    case Kind::RotateBy:
      return Property::Rotation;
    case Kind::Shake:
      return Property::Shake;
    case Kind::Fade:
      return Property::Alpha;
  }
  return Property::Position;
}

// Reads nothing from the object's transform: start values are taken in begin(), so changes made
// during the delay count. Ids start at 1, which leaves 0 free for "no tween".
TweenId TweenSystem::add(GameObject& object, Kind kind, Vec3 value, tween::Options options, std::string_view pathName,
                         tween::PathOptions path) {
  Tween t;
  const TweenId id = nextId_++;
  t.id = id;
  t.object = ObjectRef(object);
  t.kind = kind;
  t.property = propertyOf(kind);
  t.value = value;
  t.time = sanitize(options.time);
  t.delay = sanitize(options.delay);
  t.ease = options.ease;
  t.loop = options.loop;
  t.local = options.local;
  t.unscaled = options.unscaled;
  t.onComplete = std::move(options.onComplete);
  t.hasOwner = !options.completeOwner.isNull();
  t.completeOwner = options.completeOwner;
  t.pathName = std::string(pathName);
  t.path = path;
  t.createdFrame = engine_.time().frameCount;
  // While the frame's tweens advance, new ones wait outside the list being walked.
  (updating_ ? incoming_ : tweens_).push_back(std::move(t));
  return id;
}

// Only marks the tweens, since this may run while the list is walked. The next walk skips and
// erases them; the queries ignore them from now on.
void TweenSystem::stop(const GameObject& object) {
  const HandleId id = object.id();
  for (auto* list : {&tweens_, &incoming_})
    for (Tween& t : *list)
      if (t.object.id() == id) t.dead = true;
}

void TweenSystem::stop(TweenId id) {
  for (auto* list : {&tweens_, &incoming_})
    for (Tween& t : *list)
      if (t.id == id) t.dead = true;
}

// Touches only the tweens that exist now; one added later starts unpaused.
void TweenSystem::setPaused(const GameObject& object, bool paused) {
  const HandleId id = object.id();
  for (auto* list : {&tweens_, &incoming_})
    for (Tween& t : *list)
      if (t.object.id() == id) t.paused = paused;
}

bool TweenSystem::isTweening(const GameObject& object) const {
  const HandleId id = object.id();
  for (const auto* list : {&tweens_, &incoming_})
    for (const Tween& t : *list)
      if (!t.dead && t.object.id() == id) return true;
  return false;
}

// Also true while the tween waits out its delay or is paused. Ids are not reused, so the first
// match decides.
bool TweenSystem::isRunning(TweenId id) const {
  for (const auto* list : {&tweens_, &incoming_})
    for (const Tween& t : *list)
      if (t.id == id) return !t.dead;
  return false;
}

size_t TweenSystem::count() const {
  size_t n = 0;
  for (const auto* list : {&tweens_, &incoming_})
    for (const Tween& t : *list) n += t.dead ? 0 : 1;
  return n;
}

// ---------------------------------------------------------------------------------------------

void TweenSystem::afterUpdate(float dt) {
  const int64_t frame = engine_.time().frameCount;
  const float realDt = engine_.time().unscaledDeltaTime;
  bool anyDead = false;
  // From here add() fills incoming_: growing tweens_ could move its elements and break the
  // reference held by the loop.
  updating_ = true;
  for (Tween& t : tweens_) {
    if (t.dead) {
      anyDead = true;
      continue;
    }
    GameObject* o = t.object.get();
    if (!o || o->destroyRequested()) {
      t.dead = true;  // its object is gone: no completion
      anyDead = true;
      continue;
    }
    // Skipped before elapsed grows, so neither the delay nor the run moves on meanwhile.
    if (t.paused || !o->activeInHierarchy()) continue;
    // A tween made during this frame began at this frame's time: it has not advanced yet.
    if (t.createdFrame != frame) t.elapsed += t.unscaled ? realDt : dt;
    if (!t.begun) {
      if (t.elapsed + kEps < t.delay) continue;
      begin(t, *o);
    }

    const double run = t.elapsed - t.delay;
    // A zero time cannot be divided into cycles, so even a looping tween takes this one-shot path
    // then.
    if (t.loop == Loop::None || t.time <= 0) {
      if (t.time <= 0 || run + kEps >= t.time) {
        // Writes the exact end value before the completion is queued, so the completion finds the
        // object at its goal.
        apply(t, *o, 1, true);
        t.dead = true;
        anyDead = true;
        if (t.onComplete) completions_.push_back({std::move(t.onComplete), t.completeOwner, t.hasOwner});
      } else {
        apply(t, *o, static_cast<float>(run / t.time), false);
      }
      continue;
    }
    // With time 2 and run 2.5, cycles is 1.25: cycle 1, p = 0.25. PingPong plays odd cycles
    // backwards, so p becomes 0.75.
    const double cycles = run / t.time;
    const auto cycle = static_cast<int64_t>(std::floor(cycles));
    float p = static_cast<float>(cycles - static_cast<double>(cycle));
    if (t.loop == Loop::PingPong) {
      if (cycle % 2 == 1) p = 1 - p;
    } else if (cycle != t.cycle && t.kind == Kind::RotateBy) {
      apply(t, *o, 1, false);  // finish the turn of the cycle that ended, then start the next
      t.applied = 0;
    }
    t.cycle = cycle;
    apply(t, *o, p, false);
  }
  updating_ = false;

  // A tween marked dead after the walk had passed it may stay until the next frame; its flag keeps
  // it idle.
  if (anyDead)
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }), tweens_.end());
  if (!incoming_.empty()) {
    for (Tween& t : incoming_)
      if (!t.dead) tweens_.push_back(std::move(t));
    incoming_.clear();
  }
  // Completions last: they may start, stop and replace tweens.
  for (size_t i = 0; i < completions_.size(); ++i) {
    Completion c = std::move(completions_[i]);
    // The owner is tested just before the call, not when the tween ended, so the effects of
    // earlier completions in this batch count.
    if (c.hasOwner && !c.owner) continue;
    c.call();
  }
  completions_.clear();
}

// Runs once per tween, at the end of its delay. Taking over the property here rather than in add()
// lets a delayed tween be queued behind a running one.
void TweenSystem::begin(Tween& t, GameObject& o) {
  t.begun = true;
  // Take over the property: other running tweens of it on this object stop, silently.
  for (Tween& u : tweens_)
    if (&u != &t && !u.dead && u.begun && u.property == t.property && u.object == t.object) u.dead = true;

  Transform& tr = o.transform();
  switch (t.kind) {
    case Kind::MoveTo:
      t.from = t.local ? tr.localPosition() : tr.position();
      t.to = t.value;
      break;
    case Kind::MoveBy:
      t.from = tr.position();
      // The offset is turned into a world point once; if the object rotates later, its course does
      // not bend.
      t.to = t.from + tr.rotation() * t.value;
      break;
    case Kind::Path:
      beginPath(t, o);
      break;
    case Kind::ScaleTo:
      t.from = tr.localScale();
      t.to = t.value;
      break;
    case Kind::RotateBy:
      t.applied = 0;
      break;
    case Kind::Shake:
      t.shakeOffset = Quat(1, 0, 0, 0);
      break;
    case Kind::Fade: {
      // The targets are gathered once, each with its own starting alpha. Components that appear
      // later are not faded. The id is kept beside the pointer so that apply() can check it before
      // using the pointer.
      std::vector<Component*> found;
      collectAlphaTargets(o, found);
      t.faded.clear();
      for (Component* c : found) {
        auto* a = dynamic_cast<AlphaTarget*>(c);
        t.faded.push_back({c->id(), a, a->alpha()});
      }
      if (t.faded.empty())
        engine_.log().write("tween: nothing to fade on \"" + o.name() + "\"; the fade only keeps time");
      break;
    }
  }
}

// Writes one step of the tween. Back and Elastic curves push e outside 0 to 1; moves and scales
// follow that overshoot, while path and fade clamp it. With atEnd the stored goal is used
// directly, which avoids a rounding error in the sum.
void TweenSystem::apply(Tween& t, GameObject& o, float progress, bool atEnd) {
  Transform& tr = o.transform();
  const float e = atEnd ? 1.0f : tween::ease(t.ease, progress);
  switch (t.kind) {
    case Kind::MoveTo: {
      const Vec3 p = atEnd ? t.to : t.from + (t.to - t.from) * e;
      if (t.local)
        tr.setLocalPosition(p);
      else
        tr.setPosition(p);
      break;
    }
    case Kind::MoveBy:
      tr.setPosition(atEnd ? t.to : t.from + (t.to - t.from) * e);
      break;
    case Kind::Path: {
      // beginPath() found no points; the tween still keeps time and completes.
      if (t.points.empty()) break;
      Vec3 tangent{0};
      const Vec3 p = pathPoint(t, std::clamp(e, 0.0f, 1.0f), &tangent);
      tr.setPosition(p);
      // A zero tangent has no direction to look along, so the rotation is left alone.
      if (t.path.faceAlong && glm::dot(tangent, tangent) > 1e-10f) tr.setRotation(lookRotation(tangent));
      break;
    }
    case Kind::ScaleTo:
      tr.setLocalScale(atEnd ? t.to : t.from + (t.to - t.from) * e);
      break;
    case Kind::RotateBy: {
      // Incremental, so it composes with a shake and a taken-over turn stays where it got to.
      const float step = e - t.applied;
      t.applied = e;
      // The value is in turns: for one turn, going from 0.25 to 0.75 rotates by 180 degrees. A
      // curve or loop that runs back gives a negative step.
      if (step != 0) tr.rotate(t.value * (360.0f * step), Space::Self);
      break;
    }
    case Kind::Shake: {
      Quat next(1, 0, 0, 0);
      if (!atEnd) {
        // Uses raw progress, not e. An amplitude of 10 degrees allows at most 2.5 at progress
        // 0.75.
        const float decay = 1 - std::clamp(progress, 0.0f, 1.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const Vec3 r(unit(shakeRandom_), unit(shakeRandom_), unit(shakeRandom_));
        next = quatFromEuler(t.value * r * decay);
      }
      // Takes off the offset of the last step, then puts on the new one, so offsets do not pile
      // up. At the end the new one is the identity.
      tr.setLocalRotation(tr.localRotation() * glm::inverse(t.shakeOffset) * next);
      t.shakeOffset = next;
      break;
    }
    case Kind::Fade: {
      const float target = t.value.x;
      for (const Faded& f : t.faded) {
        if (!engine_.resolveComponent(f.component)) continue;  // removed meanwhile
        const float a = atEnd ? target : f.from + (target - f.from) * e;
        f.target->setAlpha(std::clamp(a, 0.0f, 1.0f));
      }
      break;
    }
  }
}

// Looks the path up when the tween begins and copies its points, so later changes to the path do
// not affect this run.
void TweenSystem::beginPath(Tween& t, GameObject& o) {
  t.points.clear();
  t.lengths.clear();
  WaypointPath* path = WaypointPath::find(t.pathName);
  std::vector<Vec3> pts = path ? path->worldPoints() : std::vector<Vec3>{};
  if (pts.empty()) {
    engine_.log().write("tween: no path named \"" + t.pathName + "\" (or it has no points); \"" + o.name() +
                        "\" stays where it is");
    return;
  }
  if (t.path.reversed) std::reverse(pts.begin(), pts.end());
  // The curve starts where the object is, so it never jumps onto the path.
  const Vec3 start = o.transform().position();
  // A start that already lies on the first point is not added, which avoids a segment of almost no
  // length.
  if (glm::distance(start, pts.front()) > 1e-4f) t.points.push_back(start);
  t.points.insert(t.points.end(), pts.begin(), pts.end());
  // One entry per point: segments of length 3 and 4 give 0, 3, 7.
  t.lengths.push_back(0);
  for (size_t i = 1; i < t.points.size(); ++i)
    t.lengths.push_back(t.lengths.back() + glm::distance(t.points[i - 1], t.points[i]));
}

// Catmull-Rom curve through the points, walked by chord length so the speed stays even.
Vec3 TweenSystem::pathPoint(const Tween& t, float s, Vec3* tangent) const {
  const auto& pts = t.points;
  const size_t n = pts.size();
  // Needs at least one point, which apply() checks. Without any length there is nothing to divide
  // by, so the last point is returned.
  if (n == 1 || t.lengths.back() <= 0) {
    if (tangent) *tangent = Vec3(0);
    return pts.back();
  }
  const float d = s * t.lengths.back();
  // Finds the segment holding distance d and stops at the last one, so i + 1 stays valid. With
  // lengths 0, 3, 7 and s = 0.5, d is 3.5, i is 1 and u is 0.125.
  size_t i = 0;
  while (i + 2 < n && t.lengths[i + 1] < d) ++i;
  const float seg = t.lengths[i + 1] - t.lengths[i];
  const float u = seg > 0 ? std::clamp((d - t.lengths[i]) / seg, 0.0f, 1.0f) : 0.0f;
  const Vec3 p1 = pts[i], p2 = pts[i + 1];
  // The ends lack an outer neighbour, so one is made by mirroring the inner point through the end
  // point.
  const Vec3 p0 = i > 0 ? pts[i - 1] : 2.0f * p1 - p2;
  const Vec3 p3 = i + 2 < n ? pts[i + 2] : 2.0f * p2 - p1;
  const Vec3 a = 2.0f * p1, b = p2 - p0, c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3,
             k = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
  // The derivative by u; apply() uses it as a direction.
  if (tangent) *tangent = 0.5f * (b + 2.0f * c * u + 3.0f * k * u * u);
  return 0.5f * (a + b * u + c * u * u + k * u * u * u);
}

}  // namespace eng
