#include "content/scenes/MenuScene.h"

#include "content/Sounds.h"
#include "content/UiBuild.h"
#include "content/art/UiArt.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "menu/GoatMenuHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "session/GameManager.h"
#include "ui/SoundHandler.h"

using eng::Color;
using eng::GameObject;
using eng::Vec3;
namespace ub = content::uib;

namespace content {

void registerMenuScene(eng::Engine& e, GoatBuilder goat, HeadBuilder head) {
  e.registerScene("GoatSelectionScene", [goat, head](eng::Engine& en) {
    if (auto* s = eng::renderSettings(en)) {
      s->fogStart = 40;
      s->fogEnd = 120;
    }
    en.createObject("GameManager").addComponent<GameManager>();
    GameObject& sound = en.createObject("SoundHandler");
    auto& s = sound.addComponent<SoundHandler>();
    s.mAudioSource = en.createObject("Effects", &sound).addComponent<eng::AudioSource>();
    s.mAchievementSound = en.createObject("Achievement", &sound).addComponent<eng::AudioSource>();
    s.mButtonClick = sounds::click();
    s.mHitSteel = sounds::hitSteel();

    GameObject& sun = en.createObject("Directional Light");
    sun.transform().setEulerAngles({45, -30, 0});
    sun.addComponent<eng::Light>();
    GameObject& ground = en.createObject("Meadow");
    ground.addComponent<eng::MeshRenderer>(eng::meshes::plane({.size = {80, 80}, .color = Color::rgb(118, 176, 86)}),
                                           eng::makeMaterial({.name = "Meadow"}));

    // The five goats in a row on the meadow, facing the camera.
    for (int n = 1; n <= 5; ++n) {
      GameObject& g = goat(en, n, Vec3((n - 3) * 1.6f, 0, 4), 180);
      g.setName("MenuGoat" + std::to_string(n));
      // Display only: no controller or physics acts on the menu goats.
      for (auto& c : g.components())
        if (c->typeName() != "Animation" && c->typeName() != "MeshRenderer") c->setEnabled(false);
    }
    GameObject& camObj = en.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.6f, -2.5f});
    camObj.transform().lookAt({0, 0.8f, 4});
    camObj.addComponent<eng::Camera>().fieldOfView = 55;

    GameObject& title = head(en);
    title.setName("MenuTitleHead");
    title.transform().setPosition({-2.2f, 2.2f, 3});
    title.addComponent<GoatHeadAnimationHandler>();

    GameObject& menu = en.createObject("GoatMenuHandler");
    auto& handler = menu.addComponent<GoatMenuHandler>();
    GameObject& play = ub::image(en, "MenuPagePlayButton", nullptr,
                                 {.position = {0.5f, 0.2f, 5}, .texture = art::button("Play", 260, 100)});
    play.setActive(false);
    handler.mg_PlayButton = play;
  });
}

}  // namespace content
