/*
 * Keeps the master volume, the stored ISSound value and the picture with its label in step. On
 * awake the stored value decides the state; on a tap the live master volume decides, and the
 * stored value is rewritten to match.
 */
#include "ui/mute.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/PlayerPrefs.h"
#include "ui/SoundHandler.h"

void mute::awake() {
  if (PlayerPrefs::GetInt(PrefKeys::ISSound) != 0) {
    setMasterVolume(0);
    show(Mute);
  } else {
    setMasterVolume(1);
    show(Unmute);
  }
}

void mute::show(const eng::TexturePtr& texture) {
  if (auto* img = getComponent<eng::ui::ScreenImage>()) img->texture = texture;
  // The wording follows from comparing the texture with Mute, so the two textures must differ or
  // both states would read muteText.
  if (eng::GameObject* l = label.get())
    if (auto* t = l->getComponent<eng::ui::ScreenText>()) t->text = texture == Mute ? muteText : unmuteText;
}

void mute::update() {
  eng::Input& in = engine().input();
  if (!in.mouseButtonDown(0)) return;
  auto* img = getComponent<eng::ui::ScreenImage>();
  if (!img || !img->hitTest(in.mousePosition())) return;
  // The switch answers every tap: no click, no pop, no page animation lock.
  if (masterVolume() == 0.0f) {
    // Sound returns at full volume: a level of 0.5 before muting is not restored.
    setMasterVolume(1);
    show(Unmute);
    PlayerPrefs::SetInt(PrefKeys::ISSound, 0);
  } else {
    setMasterVolume(0);
    show(Mute);
    PlayerPrefs::SetInt(PrefKeys::ISSound, 1);
  }
}

void mute::inspect(eng::DumpWriter& out) const {
  out.field("muted", PlayerPrefs::GetInt(PrefKeys::ISSound) != 0);
  out.field("masterVolume", masterVolume());
}
