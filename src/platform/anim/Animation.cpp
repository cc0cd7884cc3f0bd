/*
 * Plays clips by name on one object. A name is turned into an index in a ClipMixer, which keeps
 * one state per clip and does the playing, fading and stopping; a lookup that fails leaves the
 * mixer as it was. Enabling the component lists it with the AnimationSystem, whose after-update
 * pass calls animate once a frame; disabling takes it off that list but keeps its states.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"

namespace eng {

namespace {
// `c` and `a` are the same object seen through its two bases. Without an animation system only
// enabling is logged, so a player that never joined leaves silently.
void registerWith(Component& c, detail::Animated& a, bool on) {
  AnimationSystem* sys = c.engine().system<AnimationSystem>();
  if (!sys) {
    if (on)
      c.engine().log().write("animation: no animation system installed; \"" + c.gameObject().name() + "\" stays still");
    return;
  }
  if (on)
    sys->add(a);
  else
    sys->remove(a);
}
}  // namespace

Animation::Animation(AnimationDef def)
    : detail::Animated(mixer_), mixer_(*this), playAutomatically_(std::move(def.playAutomatically)) {
  for (auto& c : def.clips) addClip(std::move(c));
}

AnimationState* Animation::addClip(AnimationClipPtr clip) {
  if (!clip) return nullptr;
  // Copied out first, since the next line moves the clip away in the same call that needs its
  // name.
  std::string name = clip->name();
  return addClip(std::move(clip), std::move(name));
}

// The old clip goes before the new one is added, so a name finds one state; pointers to the
// replaced state end here.
AnimationState* Animation::addClip(AnimationClipPtr clip, std::string name) {
  if (!clip) return nullptr;
  removeClip(name);
  return &mixer_.state(mixer_.add(std::move(clip), std::move(name)));
}

bool Animation::removeClip(std::string_view name) {
  const int i = mixer_.find(name);
  if (i < 0) return false;
  mixer_.remove(i);
  return true;
}

AnimationClipPtr Animation::clip(std::string_view name) const {
  const int i = mixer_.find(name);
  return i < 0 ? nullptr : mixer_.state(i).clip();
}

AnimationState* Animation::state(std::string_view name) {
  const int i = mixer_.find(name);
  return i < 0 ? nullptr : &mixer_.state(i);
}

const AnimationState* Animation::state(std::string_view name) const {
  const int i = mixer_.find(name);
  return i < 0 ? nullptr : &mixer_.state(i);
}

bool Animation::play(std::string_view name) {
  const int i = mixer_.find(name);
  if (i < 0) return false;
  mixer_.play(i);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeTime) {
  const int i = mixer_.find(name);
  if (i < 0) return false;
  mixer_.crossFade(i, fadeTime);
  return true;
}

void Animation::stop() { mixer_.stopAll(); }

bool Animation::stop(std::string_view name) {
  const int i = mixer_.find(name);
  if (i < 0) return false;
  mixer_.stop(i);
  return true;
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  for (int i = 0; i < mixer_.count(); ++i)
    if (mixer_.state(i).enabled) return true;
  return false;
}

std::string_view Animation::currentClip() const {
  const int i = mixer_.leading();
  return i < 0 ? std::string_view{} : std::string_view(mixer_.state(i).name());
}

// A clip already started by code before waking is left alone, and the log line is written only
// when play finds no such clip.
void Animation::awake() {
  if (!playAutomatically_.empty() && !isPlaying() && !play(playAutomatically_))
    engine().log().write("animation: \"" + gameObject().name() + "\" has no clip \"" + playAutomatically_ +
                         "\" to play automatically");
}

void Animation::onEnable() { registerWith(*this, *this, true); }
void Animation::onDisable() { registerWith(*this, *this, false); }
// The system sets seen() just before this call: out of view, time and fades go on but no pose is
// written.
void Animation::animate(float dt) { mixer_.advance(dt, seen()); }

void Animation::inspect(DumpWriter& out) const {
  out.field("clip", currentClip());
  out.field("clips", mixer_.count());
  for (int i = 0; i < mixer_.count(); ++i) {
    const AnimationState& s = mixer_.state(i);
    if (s.enabled) out.field("weight." + s.name(), s.weight);
  }
}

}  // namespace eng
