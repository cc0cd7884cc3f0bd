#include "content/scenes/MenuScene.h"

#include <utility>

#include "content/Sounds.h"
#include "content/art/UiArt.h"
#include "content/scenes/MenuScenePages.h"
#include "content/village/Village.h"
#include "menu/FirstRunTiming.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "menu/GoatMenuHandler.h"
#include "menu/MenuGoatManager.h"
#include "menu/MenuPageCameraScript.h"
#include "menu/OptionsPanel.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/WaypointPath.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "ui/AmbientMusic.h"
#include "ui/FpsCounter.h"
#include "ui/SoundHandler.h"

using eng::Color;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;

namespace content {

namespace {

// Drops a point onto the village ground. The y passed in is thrown away and replaced by the ground
// height plus the lift, so callers can do sums on raised points and still land on the terrain.
Vec3 ground(Vec3 p, float lift = 0) { return {p.x, villageGroundHeight(p.x, p.z) + lift, p.z}; }

// The object and the path component get the same name, so the path can be found by either. The
// names are built from goat numbers and must keep their pattern.
void path(eng::Engine& e, GameObject& parent, const std::string& name, std::vector<Vec3> points) {
  GameObject& o = e.createObject(name, &parent);
  auto& p = o.addComponent<eng::WaypointPath>();
  p.pathName = name;
  p.points = std::move(points);
}

// Position and angles are set in world space after parenting, so the parent's place does not
// matter to the result.
GameObject& anchor(eng::Engine& e, GameObject& parent, const std::string& name, Vec3 pos, Vec3 euler) {
  GameObject& a = e.createObject(name, &parent);
  a.transform().setPosition(pos);
  a.transform().setEulerAngles(euler);
  return a;
}

SoundHandler& buildMenuSound(eng::Engine& en) {
  GameObject& sound = en.createObject("SoundHandler");
  auto& s = sound.addComponent<SoundHandler>();
  s.mAudioSource = en.createObject("Effects", &sound).addComponent<eng::AudioSource>();
  s.mAchievementSound = en.createObject("Achievement", &sound).addComponent<eng::AudioSource>();
  s.mButtonClick = sounds::click();
  s.mHitSteel = sounds::hitSteel();
  return s;
}

// What the rest of the scene needs from the yard; the menu page uses the anchor and the head.
struct Yard {
  ObjectRef camera, menuPos, head;
};

// The camera's anchors face the menu at yaw 0, then 30 more per page to the right (theme and
// settings 30, mode 60); the goat page looks at the row of goats at yaw 60 like the mode page, so a
// page turn never swings by more than 30 degrees.
Yard buildYard(eng::Engine& en, const GoatBuilder& goat, const HeadBuilder& head) {
  buildVillage(en, {.glowMarkers = false});
  GameObject& yard = en.createObject("MenuYard");

  const Vec3 menuAt = ground({-6, 0, -44}, 2.3f);
  GameObject& menuPos = anchor(en, yard, "MenuPos", menuAt, {7, 0, 0});
  const Vec3 f0 = menuPos.transform().forward(), r0 = menuPos.transform().right();
  auto flat = [](Vec3 v) { return glm::normalize(Vec3(v.x, 0, v.z)); };
  const Vec3 fM = flat(f0), rM = flat(r0);
  anchor(en, yard, "SettingsPos", menuAt - rM * 1.5f + fM * 0.8f, {7, 30, 0});
  anchor(en, yard, "ThemePos", menuAt + rM * 1.5f + fM * 1.0f, {7, 30, 0});
  anchor(en, yard, "ModePos", menuAt + rM * 3.0f + fM * 2.2f, {7, 60, 0});

  // The row of goats, seen from the goat page's anchor.
  const Vec3 goat1 = ground(menuAt + fM * 9.0f + rM * 2.6f);
  GameObject& probe = anchor(en, yard, "GoatRowFrame", Vec3(0), {0, 60, 0});
  const Vec3 f = flat(probe.transform().forward()), r = flat(probe.transform().right());
  const float spacing = 2.8f;
  const Vec3 goatAnchor = ground(goat1 - f * 3.6f, 1.35f);
  anchor(en, yard, "GoatSelectionStartPos", goatAnchor, {9, 60, 0});
  auto spot = [&](int n) { return ground(goat1 + r * (spacing * static_cast<float>(n - 1))); };
  auto camSpot = [&](int n) { return ground(goatAnchor + r * (spacing * static_cast<float>(n - 1)), 1.35f); };

  GameObject& paths = en.createObject("MenuPaths", &yard);
  for (int n = 2; n <= 5; ++n) {
    const Vec3 a = camSpot(n - 1), b = camSpot(n);
    path(en, paths, "CameraFocusOnGoat" + std::to_string(n), {a, (a + b) * 0.5f - f * 0.9f + Vec3(0, 0.35f, 0), b});
  }
  // The opening flight: from high over the fields down to the menu's place, arriving along the
  // anchor's own view so it ends looking the way the menu does.
  const std::vector<Vec3> flight = {menuAt + Vec3(0, 14, 0) - fM * 30.0f - rM * 18.0f,
                                    menuAt + Vec3(0, 8, 0) - fM * 16.0f - rM * 6.0f,
                                    menuAt + Vec3(0, 2.5f, 0) - fM * 6.0f, menuAt - f0 * 2.0f, menuAt};
  path(en, paths, "InitialEntryAnimation", flight);
  for (int n = 1; n <= 5; ++n) {
    const Vec3 s = spot(n);
    for (int k = 1; k <= 2; ++k) {
      const float side = k == 1 ? 1.0f : -1.0f;
      // A loop behind the goat's place that comes back towards the camera, so the goat ends
      // facing the player again.
      path(en, paths, "Goat" + std::to_string(n) + "Path" + std::to_string(k),
           {s, ground(s + r * (0.9f * side) + f * 1.4f), ground(s + f * 3.0f + r * (0.4f * side)),
            ground(s - r * (0.9f * side) + f * 2.0f), ground(s + f * 0.9f), s});
    }
  }

  // Smashable props and decoration standing where the goats walk or the camera flies would block
  // the view: they make way for the yard.
  std::vector<Vec3> keepClear = {menuAt, goatAnchor, menuAt + rM * 3.0f + fM * 2.2f};
  for (int n = 1; n <= 5; ++n) {
    keepClear.push_back(spot(n));
    keepClear.push_back(spot(n) + f * 2.0f);
    keepClear.push_back(camSpot(n));
  }
  for (float t = 0; t <= 1.0f; t += 0.2f) keepClear.push_back(menuAt + (goat1 - menuAt) * t);
  std::vector<GameObject*> doomed;
  en.forEachObject([&](GameObject& o) {
    GameObject* parent = o.parent();
    if (!parent || !(parent->name() == "ObjectsHandler" || parent->name().rfind("EnvSet", 0) == 0)) return;
    const Vec3 p = o.transform().position();
    for (const Vec3& k : keepClear)
      if (glm::length(Vec3(p.x - k.x, 0, p.z - k.z)) < 2.6f) {
        doomed.push_back(&o);
        return;
      }
  });
  for (GameObject* o : doomed) en.destroy(*o);

  const float goatYaw = probe.transform().eulerAngles().y + 180;
  for (int n = 1; n <= 5; ++n) {
    GameObject& g = goat(en, n, spot(n), goatYaw);
    g.setName("MenuGoat" + std::to_string(n));
    // Display only: no controller or physics acts on the menu goats.
    for (auto& c : g.components())
      if (c->typeName() != "Animation" && c->typeName() != "MeshRenderer") c->setEnabled(false);
    auto& m = g.addComponent<MenuGoatManager>();
    m.mi_GoatID = n;
    m.m_Animation = g.getComponentInChildren<eng::Animation>(true);
    m.mf_Idle1Speed = 1.0f;
    m.mf_Idle2Speed = 0.9f + 0.05f * static_cast<float>(n);
    m.mf_EatSpeed = 1.0f;
    m.mf_RoarSpeed = 1.1f;
    m.mf_GoatWalkSpeed = 1.0f;
  }

  GameObject& camObj = en.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition(flight.front());
  camObj.transform().lookAt(menuAt);
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.fieldOfView = 55;
  auto& script = camObj.addComponent<MenuPageCameraScript>();
  eng::bindElements(script, &yard);

  // The title's goat head rides with the camera, beside the title.
  GameObject& title = head(en);
  title.setName("MenuTitleHead");
  title.setParent(&camObj, false);
  title.transform().setLocalPosition({-1.62f, 0.66f, 3.2f});
  title.transform().setLocalEulerAngles({0, 0, 0});
  title.transform().setLocalScale(Vec3(0.55f));
  title.addComponent<GoatHeadAnimationHandler>();
  // It floats by the title: no shadow on the yard.
  std::vector<eng::MeshRenderer*> parts;
  title.getComponentsInChildren(parts, true);
  for (auto* p : parts) p->castShadows = false;
  return {camObj, menuPos, title};
}

}  // namespace

void registerMenuScene(eng::Engine& e, GoatBuilder goat, HeadBuilder head) {
  e.registerScene("GoatSelectionScene", [goat = std::move(goat), head = std::move(head)](eng::Engine& en) {
    en.createObject("GameManager").addComponent<GameManager>();
    buildMenuSound(en);
    GameObject& music = en.createObject("Music");
    music.addComponent<eng::AudioSource>();
    music.addComponent<AmbientMusic>().mMusicClip = sounds::ambientLoop();
    const Yard yard = buildYard(en, goat, head);
    applyQualityOption(en);  // after the village has set its look

    GameObject& menuObj = en.createObject("GoatMenuHandler");
    auto& menu = menuObj.addComponent<GoatMenuHandler>();
    en.createObject("FirstRunTiming").addComponent<FirstRunTiming>();

    // Every page is laid out on the reference screen and fitted to this one (ub::fitPage), its
    // frames and texts sized by the lesser stretch; the camera keeps the reference's width on a
    // portrait screen, so the pages' marks (the goat's name under its goat) stay on the scene's.
    if (auto* cam = yard.camera->getComponent<eng::Camera>()) cam->minAspect = 1.6f;
    for (int n = 0; n < 5; ++n) {
      menu.mArr_GoatNameTexture[static_cast<size_t>(n)] = art::bannerFrame(0x3aa84a).texture;
      menu.mArr_GoatNames[static_cast<size_t>(n)] = kGoatNames[n];
    }

    buildMenuPage(en);
    OptionsPanel& options = buildSettingsPage(en);
    buildThemePage(en);
    buildModePage(en);
    buildGoatPage(en);
    buildPopUps(en);
    eng::bindElements(options, &options.gameObject());
    eng::bindElements(menu, nullptr);
  });
}

}  // namespace content
