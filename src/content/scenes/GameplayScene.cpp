#include "content/scenes/GameplayScene.h"

#include "content/AchievementNames.h"
#include "content/Sounds.h"
#include "content/UiBuild.h"
#include "content/Vehicles.h"
#include "content/art/UiArt.h"
#include "camera_input/SmooothFollowCamera.h"
#include "goals/AchievementAnimationScript.h"
#include "goals/AchievementsHandler.h"
#include "goals/TaskHandler.h"
#include "goals/TaskInGamePage.h"
#include "goals/TaskPage.h"
#include "menu/FirstRunTiming.h"
#include "pages/LevelCompleteHandler.h"
#include "pages/PausePageHandler.h"
#include "pages/TimeUpHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/VirtualControls.h"
#include "session/EnvironmentController.h"
#include "session/GameManager.h"
#include "session/GameTimerHandler.h"
#include "session/GameplayManager.h"
#include "session/HitFeedback.h"
#include "ui/AmbientMusic.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/FpsCounter.h"
#include "ui/KeyHint.h"
#include "ui/ScorePopup.h"
#include "ui/SoundHandler.h"
#include "ui/mute.h"
#include "world/GoatCollisionController.h"
#include "world/KillDepthGuard.h"

using eng::Color;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;
namespace art = content::art;
namespace ub = content::uib;

namespace content {

namespace {

constexpr int kBadgeLayer = 6;

// Task data: countdown seconds and the four slot targets (fruit shops / bicycles, carts /
// barricades, banana trees / traffic lights, sunflowers / street lamps). Tasks 0 to 3 are a
// progression a new player can win; 4 to 8 are the random pool played after them.
struct TaskRow {
  float seconds;
  int slots[4];
};
constexpr TaskRow kTasks[9] = {
    {150, {1, 1, 1, 2}}, {150, {2, 1, 2, 3}}, {180, {3, 2, 2, 4}}, {180, {4, 3, 3, 5}},
    {120, {2, 2, 1, 3}}, {150, {3, 1, 3, 4}}, {180, {5, 2, 3, 3}}, {200, {4, 4, 4, 4}}, {135, {1, 3, 2, 5}},
};

const char* kSlotNames[2][4] = {{"Fruit shops", "Carts", "Banana trees", "Sunflowers"},
                                {"Bicycles", "Barricades", "Traffic lights", "Street lamps"}};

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
  if (const eng::Template* t = e.findTemplate("3DScoringText")) return *t;
  e.registerTemplate({"3DScoringText", [](eng::Engine& en) -> GameObject& {
                        GameObject& o = en.createObject("3DScoringText");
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
  if (const eng::Template* t = e.findTemplate(HitFeedback::kBurstTemplate)) return *t;
  e.registerTemplate({HitFeedback::kBurstTemplate, [](eng::Engine& en) -> GameObject& {
                        GameObject& o = en.createObject(HitFeedback::kBurstTemplate);
                        o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 22, .spreadDegrees = 80, .speed = 2.2f, .speedRandom = 0.7f,
                            .gravity = {0, 0.4f, 0}, .drag = 2.5f, .lifetime = 0.9f, .lifetimeRandom = 0.4f,
                            .startSize = 0.35f, .endSize = 0.9f,
                            .startColor = Color::rgb(214, 196, 160, 0.8f), .endColor = Color::rgb(190, 175, 150, 0),
                            .emitRadius = 0.3f, .emitOnEnable = true, .destroyWhenDone = true});
                        GameObject& chips = en.createObject("Splinters", &o);
                        chips.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 16, .spreadDegrees = 55, .speed = 5.5f, .speedRandom = 0.5f, .drag = 0.3f,
                            .lifetime = 0.8f, .lifetimeRandom = 0.3f, .startSize = 0.12f, .endSize = 0.08f,
                            .startColor = Color::rgb(150, 100, 55), .endColor = Color::rgb(120, 80, 45, 0),
                            .emitRadius = 0.15f, .shape = eng::ParticleShape::Cube, .emitOnEnable = true});
                        return o;
                      }});
  return *e.findTemplate(HitFeedback::kBurstTemplate);
}

// Where the player's vehicle rammed a traffic car: sparks and bits of glass thrown out, and a puff of
// grey smoke. Destroys itself when the smoke has cleared.
const eng::Template& ramBurstTemplate(eng::Engine& e) {
  if (const eng::Template* t = e.findTemplate(HitFeedback::kRamBurstTemplate)) return *t;
  e.registerTemplate({HitFeedback::kRamBurstTemplate, [](eng::Engine& en) -> GameObject& {
                        GameObject& o = en.createObject(HitFeedback::kRamBurstTemplate);
                        o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 30, .spreadDegrees = 75, .speed = 3.0f, .speedRandom = 0.6f,
                            .gravity = {0, 0.6f, 0}, .drag = 2.2f, .lifetime = 1.2f, .lifetimeRandom = 0.4f,
                            .startSize = 0.7f, .endSize = 1.9f,
                            .startColor = Color::rgb(120, 120, 124, 0.75f), .endColor = Color::rgb(170, 170, 172, 0),
                            .emitRadius = 0.4f, .emitOnEnable = true, .destroyWhenDone = true});
                        GameObject& sparks = en.createObject("Sparks", &o);
                        sparks.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 40, .spreadDegrees = 85, .speed = 7.0f, .speedRandom = 0.6f, .drag = 0.6f,
                            .lifetime = 0.6f, .lifetimeRandom = 0.4f, .startSize = 0.14f, .endSize = 0.05f,
                            .startColor = Color::rgb(255, 236, 150), .endColor = Color::rgb(255, 120, 30, 0),
                            .emitRadius = 0.1f, .shape = eng::ParticleShape::Cube, .emitOnEnable = true});
                        GameObject& glass = en.createObject("Glass", &o);
                        glass.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 22, .spreadDegrees = 60, .speed = 4.5f, .speedRandom = 0.5f, .drag = 0.3f,
                            .lifetime = 0.9f, .lifetimeRandom = 0.3f, .startSize = 0.13f, .endSize = 0.1f,
                            .startColor = Color::rgb(200, 232, 245, 0.9f), .endColor = Color::rgb(170, 210, 230, 0),
                            .emitRadius = 0.2f, .shape = eng::ParticleShape::Cube, .emitOnEnable = true});
                        return o;
                      }});
  return *e.findTemplate(HitFeedback::kRamBurstTemplate);
}

using K = ub::Kind;
/// A frame's or picture's tint while it waits unseen (its page fades it in).
constexpr Color kUnseen{0.5f, 0.5f, 0.5f, 0};

// The head-up display: score and time plates, the hit star, the key hint, the round buttons and the
// joystick. Its corners stay in the screen's corners (it is not fitted).
void buildHud(eng::Engine& e) {
  GameObject& hud = ub::group(e, "InGameUI");
  auto icon = [](const char* name, Vec3 at, art::Icon icon, int px) {
    return ub::Element{.kind = K::IconButton, .name = name, .position = at, .texture = art::iconButton(icon, px)};
  };
  auto picture = [](const char* name, Vec3 at, eng::TexturePtr texture) {
    return ub::Element{.kind = K::Image, .name = name, .position = at, .texture = std::move(texture)};
  };
  ub::Element timer{
      .kind = K::Text, .name = "TimerText", .in = "TimeImg", .position = {0, 0, 1}, .text = "00:00", .fontSize = 34};
  timer.then = [](GameObject& t) {
    auto& handler = t.addComponent<GameTimerHandler>();
    handler.BaseColor = {1, 1, 1, 1};
    handler.AlertColor = Color::rgb(255, 235, 59);
  };
  // clang-format off
  const ub::Element plates[] = {
      {.kind = K::Plate, .name = "ScoreImg", .position = {0.12f, 0.93f, 0}, .text = "SCORE", .size = {250, 64},
       .rgb = 0x2a6fb0},
      // The number starts at the plate's middle, a clear gap after the "SCORE" label, and grows right.
      {.kind = K::Text, .name = "DisplayScore", .in = "ScoreImg", .position = {0, 0, 1}, .text = "0", .fontSize = 32,
       .anchor = eng::ui::TextAnchor::MiddleLeft},
      {.kind = K::Plate, .name = "TimeImg", .position = {0.5f, 0.93f, 0}, .size = {190, 64}, .rgb = 0xd9433b},
      timer,
      picture("ScoreIndicator", {0.5f, 0.5f, 2}, art::star(60)),
      {.kind = K::Plate, .name = "KeyHint", .position = {0.5f, 0.06f, 4}, .size = {800, 44}, .rgb = 0x1c2833},
      {.kind = K::Label, .name = "KeyHintText", .in = "KeyHint",
       .text = "WASD or arrows: move   Space: jump   E: car or bike   Esc: pause   F11: fullscreen", .fontSize = 18,
       .bold = false, .padding = 16},
  };
  // clang-format on
  ub::build(e, hud, plates);
  hud.findChild("KeyHint")->addComponent<KeyHint>();

  ub::Element jump = icon("Jump Button", {0.9f, 0.17f, 0}, art::Icon::Jump, 150);
  jump.then = [](GameObject& b) { b.addComponent<eng::ui::OnScreenButton>().buttonName = "Jump"; };
  // clang-format off
  const ub::Element buttons[] = {
      jump,
      icon("CameraButton", {0.84f, 0.9f, 0}, art::Icon::Camera, 96),
      icon("PauseButton", {0.93f, 0.9f, 0}, art::Icon::Pause, 96),
      icon("CharacterEnableButton", {0.9f, 0.42f, 0}, art::Icon::LeaveVehicle, 120),
      picture("CarEnableButton", {0.9f, 0.6f, 0}, art::iconButton(art::Icon::Car, 90)),
      picture("BikeEnableButton", {0.8f, 0.6f, 0}, art::iconButton(art::Icon::Bike, 90)),
      picture("AchievementButton", {0.75f, 0.9f, 0}, art::iconButton(art::Icon::Trophy, 96)),
      picture("MobileJoystick", {0.13f, 0.22f, 0}, art::joystickBase()),
      picture("JoystickKnob", {0.13f, 0.22f, 1}, art::joystickKnob()),
  };
  // clang-format on
  ub::build(e, hud, buttons);
  auto& js = hud.findChild("MobileJoystick")->addComponent<eng::ui::OnScreenJoystick>();
  js.knob = hud.findChild("JoystickKnob");
}

// The task intro page and the in-game task panel; fills `texts` with their targets' texts.
void buildTaskPages(eng::Engine& e, bool city, std::vector<ObjectRef>& texts) {
  texts.assign(8, {});
  GameObject& page = ub::group(e, "TaskPopUp");
  ub::fullscreen(e, "TaskDim", &page, art::black(), 8, {0.5f, 0.5f, 0.5f, 0.55f});
  ub::fitPage(e, page);
  // clang-format off
  const ub::Element head[] = {
      {.kind = K::Panel, .name = "TaskPanel", .position = {0.5f, 0.52f, 9}, .text = "TASK", .size = {620, 500}},
      {.kind = K::Text, .name = "TaskGoal", .position = {0.5f, 0.71f, 10},
       .text = "Smash these before the time runs out!", .fontSize = 24},
  };
  // clang-format on
  ub::build(e, page, head);
  for (int slot = 0; slot < 4; ++slot) {
    const float y = 0.62f - slot * 0.07f;
    ub::text(e, std::string("TaskName") + std::to_string(slot), &page,
             {.position = {0.32f, y, 10}, .text = kSlotNames[city][slot], .fontSize = 30, .anchor = eng::ui::TextAnchor::MiddleLeft});
    texts[slot] = ub::text(e, std::string("TaskTarget") + std::to_string(slot), &page,
                           {.position = {0.68f, y, 10}, .text = "0 / 0", .fontSize = 30,
                            .colour = Color::rgb(255, 230, 120), .anchor = eng::ui::TextAnchor::MiddleRight});
  }
  // clang-format off
  const ub::Element foot[] = {
      {.kind = K::PressButton, .name = "TaskOK", .position = {0.5f, 0.3f, 10}, .text = "OK"},
      {.kind = K::Text, .name = "PressOkHint", .position = {0.5f, 0.17f, 10}, .text = "Tap OK to start", .fontSize = 26,
       .active = false},
  };
  // clang-format on
  ub::build(e, page, foot);
  eng::bindElements(page.addComponent<TaskPage>(), &page);

  GameObject& inGame = ub::group(e, "TaskPageInGame");
  inGame.transform().setLocalPosition({0.3f, 0.99f, 0});
  {
    // Its rows are placed in fractions of the reference screen: scaled like the panel they sit on.
    const eng::Vec2 k = ub::fitScale(e);
    inGame.transform().setLocalScale({k.x, k.y, 1});
  }
  ub::panel(e, "TaskPanelBody", &inGame, {.position = {0, 0.13f, 3}, .size = {380, 200}, .rgb = 0x2f5d8a});
  for (int slot = 0; slot < 4; ++slot) {
    const float y = 0.205f - slot * 0.05f;
    ub::text(e, std::string("PanelName") + std::to_string(slot), &inGame,
             {.position = {-0.125f, y, 4}, .text = kSlotNames[city][slot], .fontSize = 22, .anchor = eng::ui::TextAnchor::MiddleLeft});
    texts[4 + slot] = ub::text(e, std::string("PanelCount") + std::to_string(slot), &inGame,
                               {.position = {0.125f, y, 4}, .text = "0 / 0", .fontSize = 22,
                                .colour = Color::rgb(255, 230, 120), .anchor = eng::ui::TextAnchor::MiddleRight});
  }
  ub::image(e, "TaskArrow", &inGame,
            {.position = {0, -0.035f, 4}, .texture = art::iconButton(art::Icon::ArrowDown, 70)});
  auto& tig = inGame.addComponent<TaskInGamePage>();
  eng::bindElements(tig, &inGame);
  tig.g_Arrow = {art::iconButton(art::Icon::ArrowDown, 70), art::iconButton(art::Icon::ArrowUp, 70)};
}

// An end page's root, hidden until the session ends, fitted to the screen, its dimming behind.
GameObject& endPage(eng::Engine& e, const std::string& name, const std::string& dim, float alpha) {
  GameObject& page = ub::group(e, name);
  page.setActive(false);
  ub::fitPage(e, page);
  ub::fullscreen(e, dim, &page, art::black(), 0, {0.5f, 0.5f, 0.5f, alpha});
  return page;
}

void buildPausePage(eng::Engine& e) {
  GameObject& page = ub::group(e, "PausePage");
  page.setActive(false);
  ub::fitPage(e, page);
  // Collapsed: a scale that cancels the pixel size on any screen (the sizes are at most their
  // share of the reference screen).
  const Vec3 collapsed(-0.17f, -0.11f, 0);
  auto icon = [](const char* name, float x, art::Icon icon) {
    return ub::Element{
        .kind = K::IconButton, .name = name, .position = {x, 0.82f, 2}, .texture = art::iconButton(icon, 96)};
  };
  // clang-format off
  const ub::Element rows[] = {
      // The page fades its background in to full alpha: the dimming is in the image itself.
      {.kind = K::Fullscreen, .name = "PauseBG", .position = {0.5f, 0.5f, 1}, .texture = art::solid(0x000000, 0.6f)},
      {.kind = K::Banner, .name = "PauseTitle", .position = {0.33f, 2.2f, 4}, .text = "PAUSED", .size = {430, 96},
       .pivot = ub::Pivot::Left},
      {.kind = K::PressButton, .name = "pause_Retry", .position = {0.5f, 0.64f, 3}, .text = "Retry",
       .scale = collapsed},
      {.kind = K::PressButton, .name = "pause_Home", .position = {0.5f, 0.51f, 3}, .text = "Home", .rgb = 0x2a6fb0,
       .scale = collapsed},
      {.kind = K::Button, .name = "pause_Sound", .position = {0.5f, 0.38f, 3}, .text = "Sound on", .rgb = 0xf29b1d,
       .scale = collapsed, .then = ub::soundSwitch},
      {.kind = K::PressButton, .name = "PauseMoreGames", .position = {0.5f, 0.25f, 3}, .text = "More games",
       .size = {232, 88}, .rgb = 0x8a5cc7, .scale = {-0.181f, -0.11f, 0}},
      icon("pause_Close", 0.8f, art::Icon::Close),
      icon("pause_Achievements", 0.2f, art::Icon::Trophy),
  };
  // clang-format on
  ub::build(e, page, rows);
  eng::bindElements(page.addComponent<PausePageHandler>(), &page);
}

void buildTimeUpPage(eng::Engine& e) {
  GameObject& page = endPage(e, "TimeOut", "TimeUpDim", 0.7f);
  // 640 x 660 reference pixels: y 70 to 730. The title band at the top, the two plates, the share
  // row, Retry, then Home and More games side by side, each row clear of the next.
  auto number = [](const char* name, const char* plate) {
    // The numbers sit in their plates after the caption.
    return ub::Element{.kind = K::Label,
                       .name = name,
                       .in = plate,
                       .text = "0",
                       .fontSize = 34,
                       .anchor = eng::ui::TextAnchor::MiddleLeft,
                       .padding = 22,
                       .offset = {150, 2}};
  };
  auto share = [](K kind, const char* name, float x, float depth, art::Icon icon) {
    return ub::Element{.kind = kind,
                       .name = name,
                       .position = {x, 0.43f, depth},
                       .texture = art::iconButton(icon, 70),
                       .pivot = ub::Pivot::Left};
  };
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Panel, .name = "TimeUpBG", .position = {0.5f, 0.5f, 1}, .text = "TIME UP!", .size = {640, 660},
       .rgb = 0x8a3030},
      {.kind = K::Plate, .name = "TU_ScoreBase", .position = {0.5f, 0.665f, 2}, .text = "SCORE", .size = {380, 70},
       .rgb = 0x2a6fb0},
      {.kind = K::Plate, .name = "TU_TotalBase", .position = {0.5f, 0.53f, 2}, .text = "TOTAL", .size = {380, 70},
       .rgb = 0x3aa84a},
      number("TU_Score", "TU_ScoreBase"),
      number("TU_TotalScore", "TU_TotalBase"),
      // The share row: Twitter sits under Facebook (same place, drawn below it), then Messenger and WhatsApp.
      share(K::Image, "Twitter", 0.385f, 2, art::Icon::Twitter),
      share(K::IconButton, "FB", 0.385f, 3, art::Icon::Facebook),
      share(K::Image, "Messanger", 0.47f, 3, art::Icon::Messenger),
      share(K::Image, "Whatsapp", 0.555f, 3, art::Icon::WhatsApp),
      {.kind = K::PressButton, .name = "TU_Retry", .position = {0.415f, 0.315f, 3}, .text = "Retry",
       .pivot = ub::Pivot::Left},
      {.kind = K::PressButton, .name = "TU_Home", .position = {0.3f, 0.17f, 3}, .text = "Home", .rgb = 0x2a6fb0,
       .pivot = ub::Pivot::Left},
      {.kind = K::PressButton, .name = "TU_Moregames", .position = {0.52f, 0.17f, 3}, .text = "More games",
       .size = {232, 88}, .rgb = 0x8a5cc7, .pivot = ub::Pivot::Left},
  };
  // clang-format on
  ub::build(e, page, rows);
  eng::bindElements(page.addComponent<TimeUpHandler>(), &page);
}

void buildLevelCompletePage(eng::Engine& e) {
  GameObject& page = endPage(e, "LevelComplete", "LevelCompleteDim", 0.7f);
  // 660 x 660 reference pixels: y 70 to 730. Next over Home and More games, which share a row.
  auto star = [](const char* name, float x, float y) {
    return ub::Element{.kind = K::Image,
                       .name = name,
                       .position = {x, y, 3},
                       .texture = art::star(96),
                       .scale = {0.08f, 0.12f, 0},
                       .colour = kUnseen};
  };
  auto caption = [](const char* name, const char* text, float y) {
    return ub::Element{.kind = K::Text,
                       .name = name,
                       .position = {0.3f, y, 4},
                       .text = text,
                       .fontSize = 28,
                       .anchor = eng::ui::TextAnchor::MiddleLeft};
  };
  // Values start off the right edge and slide in; buttons rise from below. Both wait far enough
  // off the page that no screen shape shows them.
  auto value = [](const char* name, float y) {
    return ub::Element{.kind = K::Text,
                       .name = name,
                       .position = {1.48f, y, 5},
                       .text = "0",
                       .fontSize = 32,
                       .ink = Color::rgb(255, 230, 120),
                       .anchor = eng::ui::TextAnchor::MiddleLeft};
  };
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Panel, .name = "LevelCompleteBG", .position = {0.5f, 0.5f, 1}, .text = "LEVEL COMPLETE",
       .size = {660, 660}, .rgb = 0x2f7a3a, .colour = kUnseen},
      star("lc_Star_01", 0.42f, 0.7f),
      star("lc_Star_02", 0.5f, 0.73f),
      star("lc_Star_03", 0.58f, 0.7f),
      caption("lc_ScoreLabel", "Score", 0.57f),
      caption("lc_BonusLabel", "Time bonus", 0.515f),
      caption("lc_TotalLabel", "Total", 0.46f),
      value("lc_ScoreDisplay", 0.57f),
      value("lc_TimeBonusDisplay", 0.515f),
      value("lc_TotalScoreDisplay", 0.46f),
      {.kind = K::Button, .name = "lc_Next", .position = {0.415f, -1.2f, 5}, .text = "Next", .pivot = ub::Pivot::Left},
      {.kind = K::Button, .name = "lc_Home", .position = {0.3f, -1.2f, 5}, .text = "Home", .rgb = 0x2a6fb0,
       .pivot = ub::Pivot::Left},
      {.kind = K::Button, .name = "lc_MoreGame", .position = {0.52f, -1.2f, 5}, .text = "More games", .size = {232, 88},
       .rgb = 0x8a5cc7, .pivot = ub::Pivot::Left},
  };
  // clang-format on
  ub::build(e, page, rows);
  eng::bindElements(page.addComponent<LevelCompleteHandler>(), &page);
}

void buildAchievementsPage(eng::Engine& e) {
  const auto& titles = kAchievementTitles;
  const auto& descriptions = kAchievementDescriptions;
  GameObject& page = ub::group(e, "AchievementPopUp");
  ub::fitPage(e, page);
  ub::fullscreen(e, "AchievementDim", &page, art::black(), 5, {0.5f, 0.5f, 0.5f, 0.6f});
  ub::panel(e, "AchievementPanel", &page,
            {.position = {0.5f, 0.5f, 6}, .text = "ACHIEVEMENTS", .size = {760, 680}, .rgb = 0x34495e});
  // The list scrolls in a space of its own: one unit is an eighth of the screen height.
  GameObject& listSpace = ub::group(e, "AchievementListSpace", &page);
  GameObject& list = ub::group(e, "AchievementList", &listSpace);
  auto& h = page.addComponent<AchievementsHandler>();
  h.m_iTotalAchievements = 10;
  for (int i = 0; i < 10; ++i) {
    GameObject& entry = ub::group(e, "Achievement" + std::to_string(i + 1), &list);
    // All ten rows fit inside the panel, below its title.
    const float y = 0.745f - i * 0.066f;
    ub::frame(e, "EntryBG", &entry, {.position = {0.5f, y, 7}, .frame = art::plateFrame(0x2c3e50), .size = {660, 50}});
    ub::text(e, "Title", &entry, {.position = {0.268f, y + 0.013f, 8}, .text = titles[i], .fontSize = 20, .anchor = eng::ui::TextAnchor::MiddleLeft});
    ub::text(e, "Description", &entry, {.position = {0.268f, y - 0.014f, 8}, .text = descriptions[i], .fontSize = 15,
                                        .colour = Color::rgb(200, 214, 229), .anchor = eng::ui::TextAnchor::MiddleLeft, .bold = false});
    ub::text(e, "Progress", &entry, {.position = {0.735f, y, 8}, .text = "0/0", .fontSize = 22, .colour = Color::rgb(255, 230, 120),
                                     .anchor = eng::ui::TextAnchor::MiddleRight});
    h.achievementObjects.push_back(entry);
    h.AchievementsTitle.push_back(titles[i]);
    h.AchievementsDescription.push_back(descriptions[i]);
  }
  eng::bindElements(h, &page);
  h.UpperLimit = 0;  // nothing to scroll: every row is in view
  h.LowerLimit = 0;
  ub::build(e, &page,
            {.kind = K::IconButton,
             .name = "A_closeBtn",
             .position = {0.765f, 0.865f, 9},
             .texture = art::iconButton(art::Icon::Close, 80)});
}

void buildAchievementUnlock(eng::Engine& e) {
  GameObject& root = e.createObject("AchievementUnlockHandler");
  // The badge flies in front of a camera of its own that sees only the badge's layer.
  GameObject& camObj = e.createObject("AchievementCamera", &root);
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.depth = 5;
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
  eng::bindElements(a, nullptr);
  a._FlareParticle = &flareTemplate(e);
  for (int n = 1; n <= 10; ++n) a.AchievementTexture.push_back(art::badge(n));
}

}  // namespace

void buildGameplayScene(eng::Engine& e, const std::string& sceneName, const GameplayBuilders& b) {
  const bool city = sceneName == "City_Theme";
  e.createObject("GameManager").addComponent<GameManager>();
  e.createObject("FirstRunTiming").addComponent<FirstRunTiming>();
  buildSound(e);
  {
    GameObject& music = e.createObject("Music");
    music.addComponent<eng::AudioSource>();
    music.addComponent<AmbientMusic>().mMusicClip = sounds::ambientLoop();
  }
  WorldParts world = (city ? b.city : b.village)(e);
  applyQualityOption(e);
  // The frame-rate text of the "show FPS" option (empty while the option is off).
  GameObject& fps = ub::text(e, "FpsText", nullptr, {.position = {0.5f, 0.975f, 30}, .text = "", .fontSize = 20});
  fps.addComponent<FpsCounter>();

  // The five goats stand ready; the controller keeps the chosen one.
  std::array<ObjectRef, 5> goats;
  for (int n = 1; n <= 5; ++n) {
    GameObject& goat = b.goat(e, n, world.goatStart, world.goatYaw);
    // The fruit-box push, in newton-seconds on pieces of about a kilogram: a brisk shove.
    goat.addComponent<GoatCollisionController>().mf_Force = 5;
    goat.setActive(false);
    goats[n - 1] = goat;
  }

  GameObject& car = buildCar(e, world.carPosition, world.carYaw);
  GameObject* bike = world.hasBike ? &buildBike(e, world.bikePosition, world.bikeYaw) : nullptr;

  GameObject& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition(world.goatStart + Vec3(0, 2, -4));
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.fieldOfView = 60;
  cam.nearClip = 0.1f;
  cam.farClip = 400;
  cam.cullingMask = ~((1u << kBadgeLayer) | (1u << 5));
  // On a portrait screen the view keeps the reference screen's width (its height grows), as the
  // pages do: the goat stays behind a page's panel rather than beside it.
  cam.minAspect = 1.6f;
  auto& follow = camObj.addComponent<SmooothFollowCamera>();
  follow.heightDamping = 2;
  follow.rotationDamping = 3;

  // Pages that register at creation come before the controller that hides them.
  buildAchievementsPage(e);
  buildHud(e);
  std::vector<ObjectRef> texts;
  buildTaskPages(e, city, texts);
  buildPausePage(e);
  buildTimeUpPage(e);
  // A free-roam fail page swaps in art of its own when it first shows: painted now, while the
  // session loads, not in the frame the goat falls.
  if (TimeUpHandler::endsOnlyByAFall(sceneName)) eng::textures::load("LEVELFAIL");
  buildLevelCompletePage(e);
  buildAchievementUnlock(e);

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
  for (const TaskRow& row : kTasks) {
    th.mTime.push_back(row.seconds);
    th.mFrist.push_back(row.slots[0]);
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
  for (int i = 0; i < 6; ++i) gm.TutorialTexture.push_back(art::hint(i));
  gm.mg_Car = car;
  if (bike) gm.mg_Bike = *bike;
  auto& floorGuard = managerObj.addComponent<KillDepthGuard>();
  floorGuard.mg_Car = car;
  if (bike) floorGuard.mg_Bike = *bike;
  gm.UIGUIText = texts;
  gm._3DScoringText = &scoreTextTemplate(e);
  hitBurstTemplate(e);
  ramBurstTemplate(e);
  gm.CameraObjScript = follow;
}

void registerGameplayScenes(eng::Engine& e, GameplayBuilders builders) {
  for (const char* name : {"Village_Theme", "Village_ThemeFreeMode", "City_Theme"}) {
    e.registerScene(name, [builders, scene = std::string(name)](eng::Engine& en) {
      buildGameplayScene(en, scene, builders);
    });
  }
}

}  // namespace content
