/*
 * Assembles a playable scene from code: each registered scene name runs the same assembly, with
 * the world and the goats supplied by builder callbacks. It goes from the sound and the world to
 * the goats, vehicles and camera, then the pages, and last the controllers, which are handed
 * references to objects made before them. Effects are kept as named engine templates, registered
 * on first request and looked up after that. The achievement badge is drawn by a camera of its
 * own, and one layer number keeps it out of the main view.
 */
#include "content/scenes/GameplayScene.h"

#include "camera_input/SmoothFollowCamera.h"
#include "content/Sounds.h"
#include "content/UiBuild.h"
#include "content/Vehicles.h"
#include "content/art/UiArt.h"
#include "content/scenes/GameplayPages.h"
#include "goals/AchievementAnimationScript.h"
#include "goals/TaskHandler.h"
#include "menu/FirstRunTiming.h"
#include "pages/TimeUpHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/ScreenText.h"
#include "session/EnvironmentController.h"
#include "session/GameManager.h"
#include "session/GameplayManager.h"
#include "session/HitFeedback.h"
#include "ui/AmbientMusic.h"
#include "ui/FpsCounter.h"
#include "ui/ScorePopup.h"
#include "ui/SoundHandler.h"
#include "world/GoatCollisionController.h"
#include "world/KillDepthGuard.h"

using eng::Color;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;
namespace art = content::art;
namespace ub = content::uib;
using K = content::uib::Kind;

namespace content {

namespace {

// Shared by the badge, its flare and the masks of both cameras. An object left off this layer
// would be missed by the badge camera and picked up by the main one.
constexpr int kBadgeLayer = 6;

// Task data: countdown seconds and the four slot targets (fruit shops / bicycles, carts /
// barricades, banana trees / traffic lights, sunflowers / street lamps). Tasks 0 to 3 are a
// progression a new player can win; 4 to 8 are the random pool played after them.
struct TaskRow {
  float seconds;
  // Same order as the rows of the task page, and as TaskHandler's mFirst to mFourth.
  int slots[4];
};
// A row's position is its task number, so inserting one in the middle renumbers those after it.
// Task 3, for example, allows 180 seconds for 4 fruit shops, 3 carts, 3 banana trees and 5
// sunflowers, or for the city's things in the same slots.
constexpr TaskRow kTasks[9] = {
    {150, {1, 1, 1, 2}}, {150, {2, 1, 2, 3}}, {180, {3, 2, 2, 4}}, {180, {4, 3, 3, 5}}, {120, {2, 2, 1, 3}},
    {150, {3, 1, 3, 4}}, {180, {5, 2, 3, 3}}, {200, {4, 4, 4, 4}}, {135, {1, 3, 2, 5}},
};

// Puts three audio sources on child objects and hands them to the handler with the clips. Effects,
// footsteps and the jingle each have their own source, so one can be played or stopped without
// touching the others.
ObjectRef buildSound(eng::Engine& e) {
  GameObject& root = e.createObject("SoundHandler");
  auto source = [&](const char* name) -> eng::AudioSource& {
    return e.createObject(name, &root).addComponent<eng::AudioSource>();
  };
  eng::AudioSource& effects = source("Effects");
  eng::AudioSource& steps = source("GoatWalk");
  eng::AudioSource& jingle = source("Achievement");
  auto& s = root.addComponent<SoundHandler>();
  s.mAudioSource = effects;
  s.mGoatWalkSource = steps;
  s.mAchievementSound = jingle;
  s.mButtonClick = sounds::click();
  s.mOnHitClip = sounds::onHit();
  s.mWalkSound = sounds::walk();
  s.mGoatNoise = sounds::goatNoise();
  s.mHitSteel = sounds::hitSteel();
  s.mHitBox = sounds::hitBox();
  s.mHitWood = sounds::hitWood();
  s.mHitTrafficLight = sounds::hitTrafficLight();
  s.mAchievementClip = sounds::achievementJingle();
  return root;
}

// The floating "+N" of a hit: an anchor in the world with its label (and the label's shadow) on the
// screen.
const eng::Template& scoreTextTemplate(eng::Engine& e) {
  // The name is the key: when the engine already holds the template, that one is returned and
  // nothing is registered, so building another scene does not add a duplicate.
  if (const eng::Template* t = e.findTemplate("3DScoringText")) return *t;
  e.registerTemplate({"3DScoringText", [](eng::Engine& en) -> GameObject& {
                        GameObject& o = en.createObject("3DScoringText");
                        // Styles both texts in one place, so the shadow differs from the label
                        // only in its name and colour. A change of font style or anchor made here
                        // reaches both and keeps them matched.
                        auto text = [&](const char* name, Color colour) -> eng::ui::ScreenText& {
                          auto& t = en.createObject(name, &o).addComponent<eng::ui::ScreenText>();
                          t.text = "+0";
                          t.colour = colour;
                          t.fontStyle = eng::ui::FontStyle::Bold;
                          t.anchor = eng::ui::TextAnchor::MiddleCenter;
                          t.alignment = eng::ui::TextAlignment::Center;
                          return t;
                        };
                        eng::ui::ScreenText& shadow = text("LabelShadow", Color::rgb(40, 26, 8, 0.7f));
                        eng::ui::ScreenText& label = text("Label", Color::rgb(255, 214, 51));
                        auto& popup = o.addComponent<ScorePopup>();
                        popup.label = label;
                        popup.shadow = shadow;
                        return o;
                      }});
  // Looked up again so that the reference is to the engine's stored template; the one passed to
  // registerTemplate was a temporary and is gone by now.
  return *e.findTemplate("3DScoringText");
}

const eng::Template& flareTemplate(eng::Engine& e) {
  if (const eng::Template* t = e.findTemplate("AchievementFlare")) return *t;
  e.registerTemplate({"AchievementFlare", [](eng::Engine& en) -> GameObject& {
                        GameObject& o = en.createObject("Flare");
                        o.setLayer(kBadgeLayer);
                        eng::ParticleBurstDef def;
                        def.count = 70;
                        def.spreadDegrees = 180;
                        def.speed = 3.0f;
                        def.speedRandom = 0.6f;
                        // Zero on purpose: the flare spreads evenly around the badge. A burst that
                        // leaves gravity out, as the splinters further down do, falls.
                        def.gravity = Vec3(0);
                        def.lifetime = 1.3f;
                        def.emitOnEnable = true;
                        def.startSize = 0.25f;
                        def.endSize = 0.05f;
                        def.startColor = Color::rgb(255, 236, 130);
                        def.endColor = Color::rgb(255, 120, 40, 0);
                        o.addComponent<eng::ParticleBurst>(def);
                        return o;
                      }});
  return *e.findTemplate("AchievementFlare");
}

// Where a smashed object was hit: a puff of dust that spreads and fades, and splinters thrown up
// that fall back under gravity. Destroys itself when the dust has settled.
const eng::Template& hitBurstTemplate(eng::Engine& e) {
  // Registered under HitFeedback's own constant, so the name is spelled in one place.
  if (const eng::Template* t = e.findTemplate(HitFeedback::kBurstTemplate)) return *t;
  e.registerTemplate(
      {HitFeedback::kBurstTemplate, [](eng::Engine& en) -> GameObject& {
         GameObject& o = en.createObject(HitFeedback::kBurstTemplate);
         // The dust grows from 0.35 to 0.9 while its alpha runs from 0.8 to 0, and its slight
         // upward gravity lets it hang in the air. Only this root burst has destroyWhenDone; the
         // splinters are its child and rely on it for their removal. Keep the dust the
         // longer-lived of the two (0.9 s against 0.8 s), or splinters could be cut off in flight.
         o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 22,
                                                                  .spreadDegrees = 80,
                                                                  .speed = 2.2f,
                                                                  .speedRandom = 0.7f,
                                                                  .gravity = {0, 0.4f, 0},
                                                                  .drag = 2.5f,
                                                                  .lifetime = 0.9f,
                                                                  .lifetimeRandom = 0.4f,
                                                                  .startSize = 0.35f,
                                                                  .endSize = 0.9f,
                                                                  .startColor = Color::rgb(214, 196, 160, 0.8f),
                                                                  .endColor = Color::rgb(190, 175, 150, 0),
                                                                  .emitRadius = 0.3f,
                                                                  .emitOnEnable = true,
                                                                  .destroyWhenDone = true});
         GameObject& chips = en.createObject("Splinters", &o);
         // Gravity is left at its default here, which is what brings the splinters down again,
         // while the dust above sets its own.
         chips.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 16,
                                                                      .spreadDegrees = 55,
                                                                      .speed = 5.5f,
                                                                      .speedRandom = 0.5f,
                                                                      .drag = 0.3f,
                                                                      .lifetime = 0.8f,
                                                                      .lifetimeRandom = 0.3f,
                                                                      .startSize = 0.12f,
                                                                      .endSize = 0.08f,
                                                                      .startColor = Color::rgb(150, 100, 55),
                                                                      .endColor = Color::rgb(120, 80, 45, 0),
                                                                      .emitRadius = 0.15f,
                                                                      .shape = eng::ParticleShape::Cube,
                                                                      .emitOnEnable = true});
         return o;
       }});
  return *e.findTemplate(HitFeedback::kBurstTemplate);
}

// Where the player's vehicle rammed a traffic car: sparks and bits of glass thrown out, and a puff of
// grey smoke. Destroys itself when the smoke has cleared.
const eng::Template& ramBurstTemplate(eng::Engine& e) {
  if (const eng::Template* t = e.findTemplate(HitFeedback::kRamBurstTemplate)) return *t;
  e.registerTemplate(
      {HitFeedback::kRamBurstTemplate, [](eng::Engine& en) -> GameObject& {
         GameObject& o = en.createObject(HitFeedback::kRamBurstTemplate);
         // The smoke is the root and the only burst that ends the effect, so its base lifetime of
         // 1.2 s has to stay above the 0.6 s of the sparks and the 0.9 s of the glass. It more
         // than doubles in size, 0.7 to 1.9, as it fades.
         o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 30,
                                                                  .spreadDegrees = 75,
                                                                  .speed = 3.0f,
                                                                  .speedRandom = 0.6f,
                                                                  .gravity = {0, 0.6f, 0},
                                                                  .drag = 2.2f,
                                                                  .lifetime = 1.2f,
                                                                  .lifetimeRandom = 0.4f,
                                                                  .startSize = 0.7f,
                                                                  .endSize = 1.9f,
                                                                  .startColor = Color::rgb(120, 120, 124, 0.75f),
                                                                  .endColor = Color::rgb(170, 170, 172, 0),
                                                                  .emitRadius = 0.4f,
                                                                  .emitOnEnable = true,
                                                                  .destroyWhenDone = true});
         GameObject& sparks = en.createObject("Sparks", &o);
         // Fast but short-lived: at the base values a spark covers at most about 7.0 x 0.6 = 4.2
         // units before it fades, and drag shortens that.
         sparks.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 40,
                                                                       .spreadDegrees = 85,
                                                                       .speed = 7.0f,
                                                                       .speedRandom = 0.6f,
                                                                       .drag = 0.6f,
                                                                       .lifetime = 0.6f,
                                                                       .lifetimeRandom = 0.4f,
                                                                       .startSize = 0.14f,
                                                                       .endSize = 0.05f,
                                                                       .startColor = Color::rgb(255, 236, 150),
                                                                       .endColor = Color::rgb(255, 120, 30, 0),
                                                                       .emitRadius = 0.1f,
                                                                       .shape = eng::ParticleShape::Cube,
                                                                       .emitOnEnable = true});
         GameObject& glass = en.createObject("Glass", &o);
         // Slower than the sparks but alive for longer, so its reach is much the same: 4.5 x 0.9
         // is about 4 units before drag.
         glass.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 22,
                                                                      .spreadDegrees = 60,
                                                                      .speed = 4.5f,
                                                                      .speedRandom = 0.5f,
                                                                      .drag = 0.3f,
                                                                      .lifetime = 0.9f,
                                                                      .lifetimeRandom = 0.3f,
                                                                      .startSize = 0.13f,
                                                                      .endSize = 0.1f,
                                                                      .startColor = Color::rgb(200, 232, 245, 0.9f),
                                                                      .endColor = Color::rgb(170, 210, 230, 0),
                                                                      .emitRadius = 0.2f,
                                                                      .shape = eng::ParticleShape::Cube,
                                                                      .emitOnEnable = true});
         return o;
       }});
  return *e.findTemplate(HitFeedback::kRamBurstTemplate);
}

void buildAchievementUnlock(eng::Engine& e) {
  GameObject& root = e.createObject("AchievementUnlockHandler");
  // The badge flies in front of a camera of its own that sees only the badge's layer.
  GameObject& camObj = e.createObject("AchievementCamera", &root);
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.depth = 5;
  // Clears depth alone: the world already drawn stays visible as the backdrop, while its depth
  // values can no longer hide the badge.
  cam.clear = eng::CameraClear::Depth;
  cam.cullingMask = 1u << kBadgeLayer;
  cam.renderShadows = false;
  cam.fieldOfView = 60;
  GameObject& badge = e.createObject("AchievementBadge", &root);
  badge.setLayer(kBadgeLayer);
  // A sprite: its round edge blends, and at full alpha it still hides the flare behind it.
  badge.addComponent<eng::SpriteRenderer>(art::badge(1), eng::Vec2(1, 1));
  GameObject& fade = ub::fullscreen(e, "AchievementFade", nullptr, art::black(), 30, {0.5f, 0.5f, 0.5f, 0});
  fade.setActive(false);
  auto& a = badge.addComponent<AchievementAnimationScript>();
  // The script's elements are bound by name, and no page is given as their root. The fade is
  // therefore created before this call, not after it.
  eng::bindElements(a, nullptr);
  a._FlareParticle = &flareTemplate(e);
  // Filled in order, so index 0 holds badge 1 and index 9 holds badge 10. The count matches the
  // ten rows of the achievements page; change both together.
  for (int n = 1; n <= 10; ++n) a.AchievementTexture.push_back(art::badge(n));
}

}  // namespace

void buildGameplayScene(eng::Engine& e, const std::string& sceneName, const GameplayBuilders& b) {
  // An exact match on the name: anything else, both village scenes included, gets the village
  // world and the village's task names.
  const bool city = sceneName == "City_Theme";
  e.createObject("GameManager").addComponent<GameManager>();
  e.createObject("FirstRunTiming").addComponent<FirstRunTiming>();
  buildSound(e);
  {
    GameObject& music = e.createObject("Music");
    music.addComponent<eng::AudioSource>();
    music.addComponent<AmbientMusic>().mMusicClip = sounds::ambientLoop();
  }
  // The world comes before the goats, vehicles and camera because its WorldParts say where they
  // start. Only the chosen theme's builder is called.
  WorldParts world = (city ? b.city : b.village)(e);
  // Kept after the world: applyLook writes shadow settings outright, so a value set ahead of it
  // would be replaced.
  applyQualityOption(e);
  // The frame-rate text of the "show FPS" option (empty while the option is off).
  GameObject& fps = ub::text(e, "FpsText", nullptr, {.position = {0.5f, 0.975f, 30}, .text = "", .fontSize = 20});
  fps.addComponent<FpsCounter>();

  // The five goats stand ready; the controller keeps the chosen one.
  std::array<ObjectRef, 5> goats;
  // Goats are numbered from 1, as the builder and the _Goat1 to _Goat5 fields count them, but
  // stored from 0: goat 3 goes into goats[2].
  for (int n = 1; n <= 5; ++n) {
    GameObject& goat = b.goat(e, n, world.goatStart, world.goatYaw);
    // The fruit-box push, in newton-seconds on pieces of about a kilogram: a brisk shove.
    goat.addComponent<GoatCollisionController>().mf_Force = 5;
    // All five share one start position, so they stay switched off; otherwise they would stand
    // inside one another.
    goat.setActive(false);
    goats[n - 1] = goat;
  }

  GameObject& car = buildCar(e, world.carPosition, world.carYaw);
  // Null when the world has no bike. The two places below that hand the bike on test this pointer
  // first, and leave their field unset without one.
  GameObject* bike = world.hasBike ? &buildBike(e, world.bikePosition, world.bikeYaw) : nullptr;

  GameObject& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  // A starting place only, 2 up and 4 back along world Z whatever the goat's yaw: for a goat at
  // (10, 0, 5) the camera starts at (10, 2, 1). The follow component below is there to take over
  // from it.
  camObj.transform().setPosition(world.goatStart + Vec3(0, 2, -4));
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.fieldOfView = 60;
  cam.nearClip = 0.1f;
  cam.farClip = 400;
  // Everything except layers 5 and 6: 32 and 64 are joined to 96 and inverted. Without the badge's
  // bit in it, the badge and its flare would appear a second time, as objects in the world.
  cam.cullingMask = ~((1u << kBadgeLayer) | (1u << 5));
  // On a portrait screen the view keeps the reference screen's width (its height grows), as the
  // pages do: the goat stays behind a page's panel rather than beside it.
  cam.minAspect = 1.6f;
  auto& follow = camObj.addComponent<SmoothFollowCamera>();
  follow.heightDamping = 2;
  follow.rotationDamping = 3;

  // Pages that register at creation come before the controller that hides them.
  buildAchievementsPage(e);
  buildHud(e);
  buildTaskPages(e, city);
  buildPausePage(e);
  buildTimeUpPage(e);
  // A free-roam fail page swaps in art of its own when it first shows: painted now, while the
  // session loads, not in the frame the goat falls.
  if (TimeUpHandler::endsOnlyByAFall(sceneName)) eng::textures::load("LEVELFAIL");
  buildLevelCompletePage(e);
  buildAchievementUnlock(e);

  // Not switched off here, unlike the pause and end pages, which deactivate themselves as they are
  // built.
  GameObject& instructions = ub::group(e, "Instructions");
  ub::fitPage(e, instructions);
  // clang-format off
  const ub::Element howTo[] = {
      {.kind = K::Panel, .name = "InstructionsPanel", .position = {0.5f, 0.5f, 20}, .text = "HOW TO PLAY",
       .size = {600, 420}},
      {.kind = K::IconButton, .name = "I_Close", .position = {0.72f, 0.74f, 21},
       .texture = art::iconButton(art::Icon::Close, 80)},
  };
  // clang-format on
  ub::build(e, instructions, howTo);
  GameObject& dLoading = ub::group(e, "dLoadingPage");
  // Depth 40 is above every other element placed by this scene, the achievement fade and the
  // frame-rate text at 30 included, so the black covers them all while the page is shown.
  ub::fullscreen(e, "dLoadingBG", &dLoading, art::black(), 40);

  // clang-format off
  const ub::Element tutorial[] = {
      {.kind = K::Fullscreen, .name = "fadeBG", .position = {0.5f, 0.5f, 10}, .texture = art::black(),
       .colour = {0.5f, 0.5f, 0.5f, 0.55f}, .active = false},
      {.kind = K::Image, .name = "TutorialText", .position = {0.63f, 0.57f, 20}, .texture = art::hint(0),
       .pivot = ub::Pivot::BottomLeft, .active = false},
  };
  // clang-format on
  ub::build(e, nullptr, tutorial);

  GameObject& tasks = e.createObject("TaskHandler");
  auto& th = tasks.addComponent<TaskHandler>();
  // Splits each row over five parallel lists. All five are appended to in the same pass, so one
  // index means the same task in each: row 2 adds 180 to mTime, then 3, 2, 2 and 4 to mFirst
  // through mFourth. Skipping a push for one list would shift every later task's target in it.
  for (const TaskRow& row : kTasks) {
    th.mTime.push_back(row.seconds);
    th.mFirst.push_back(row.slots[0]);
    th.mSecond.push_back(row.slots[1]);
    th.mThird.push_back(row.slots[2]);
    th.mFourth.push_back(row.slots[3]);
  }
  e.createObject("EnvironmentController").addComponent<EnvironmentController>().ENV_Sets = world.envSets;

  GameObject& managerObj = e.createObject("GameplayManager");
  auto& gm = managerObj.addComponent<GameplayManager>();
  gm._Goat1 = goats[0];
  gm._Goat2 = goats[1];
  gm._Goat3 = goats[2];
  gm._Goat4 = goats[3];
  gm._Goat5 = goats[4];
  // Six hints, in index order; hint 0 is also the picture TutorialText is created with.
  for (int i = 0; i < 6; ++i) gm.TutorialTexture.push_back(art::hint(i));
  gm.mg_Car = car;
  if (bike) gm.mg_Bike = *bike;
  // Sits on the manager's own object and gets the same car and bike as the manager; a vehicle
  // added to one needs adding to the other.
  auto& floorGuard = managerObj.addComponent<KillDepthGuard>();
  floorGuard.mg_Car = car;
  if (bike) floorGuard.mg_Bike = *bike;
  // Points at the template held by the engine, not at a copy, so the template has to stay
  // registered for as long as the manager uses it.
  gm._3DScoringText = &scoreTextTemplate(e);
  // Called just to register the two bursts: the returned references are not needed, since these
  // templates go by HitFeedback's names.
  hitBurstTemplate(e);
  ramBurstTemplate(e);
  gm.CameraObjScript = follow;
}

void registerGameplayScenes(eng::Engine& e, const GameplayBuilders& builders) {
  for (const char* name : {"Village_Theme", "Village_ThemeFreeMode", "City_Theme"}) {
    // The callback runs after this function has returned, so it owns what it needs: a copy of the
    // builders and the name as a string. Capturing by reference would leave it with a dangling
    // loop variable. The name is also all that tells the two village scenes apart in the build.
    e.registerScene(
        name, [builders, scene = std::string(name)](eng::Engine& en) { buildGameplayScene(en, scene, builders); });
  }
}

}  // namespace content
