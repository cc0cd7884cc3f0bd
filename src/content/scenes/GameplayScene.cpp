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

GameObject& button(eng::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, eng::TexturePtr tex,
                   ub::Pivot pivot = ub::Pivot::Center, Vec3 scale = Vec3(0)) {
  GameObject& b = ub::image(e, name, parent, {.position = pos, .texture = std::move(tex), .pivot = pivot, .scale = scale});
  b.addComponent<ButtonScalingAnimation>();
  return b;
}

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

struct Hud {
  ObjectRef root, joystick, timerBase;
};

Hud buildHud(eng::Engine& e) {
  GameObject& hud = ub::group(e, "InGameUI");
  GameObject& scoreImg = ub::plate(e, "ScoreImg", &hud, {0.12f, 0.93f, 0}, {250, 64}, 0x2a6fb0, "SCORE");
  // The number starts at the plate's middle, a clear gap after the "SCORE" label, and grows right.
  ub::text(e, "DisplayScore", &scoreImg, {.position = {0, 0, 1}, .text = "0", .fontSize = 32,
                                          .anchor = eng::ui::TextAnchor::MiddleLeft});
  GameObject& timeImg = ub::plate(e, "TimeImg", &hud, {0.5f, 0.93f, 0}, {190, 64}, 0xd9433b, "");
  GameObject& timer = ub::text(e, "TimerText", &timeImg, {.position = {0, 0, 1}, .text = "00:00", .fontSize = 34});
  auto& timerHandler = timer.addComponent<GameTimerHandler>();
  timerHandler.BaseColor = {1, 1, 1, 1};
  timerHandler.AlertColor = Color::rgb(255, 235, 59);
  ub::image(e, "ScoreIndicator", &hud, {.position = {0.5f, 0.5f, 2}, .texture = art::star(60)});
  GameObject& keys = ub::plate(e, "KeyHint", &hud, {0.5f, 0.06f, 4}, {800, 44}, 0x1c2833, "");
  ub::label(e, "KeyHintText", keys, {.text = "WASD or arrows: move   Space: jump   E: car or bike   Esc: pause   F11: fullscreen",
                                     .fontSize = 18, .bold = false, .padding = 16});
  keys.addComponent<KeyHint>();

  GameObject& jump = button(e, "Jump Button", &hud, {0.9f, 0.17f, 0}, art::iconButton(art::Icon::Jump, 150));
  jump.addComponent<eng::ui::OnScreenButton>().buttonName = "Jump";
  button(e, "CameraButton", &hud, {0.84f, 0.9f, 0}, art::iconButton(art::Icon::Camera, 96));
  button(e, "PauseButton", &hud, {0.93f, 0.9f, 0}, art::iconButton(art::Icon::Pause, 96));
  button(e, "CharacterEnableButton", &hud, {0.9f, 0.42f, 0}, art::iconButton(art::Icon::LeaveVehicle, 120));
  ub::image(e, "CarEnableButton", &hud, {.position = {0.9f, 0.6f, 0}, .texture = art::iconButton(art::Icon::Car, 90)});
  ub::image(e, "BikeEnableButton", &hud, {.position = {0.8f, 0.6f, 0}, .texture = art::iconButton(art::Icon::Bike, 90)});
  ub::image(e, "AchievementButton", &hud, {.position = {0.75f, 0.9f, 0}, .texture = art::iconButton(art::Icon::Trophy, 96)});

  GameObject& stick = ub::image(e, "MobileJoystick", &hud, {.position = {0.13f, 0.22f, 0}, .texture = art::joystickBase()});
  GameObject& knob = ub::image(e, "JoystickKnob", &hud, {.position = {0.13f, 0.22f, 1}, .texture = art::joystickKnob()});
  auto& js = stick.addComponent<eng::ui::OnScreenJoystick>();
  js.knob = knob;
  return {hud, stick, timeImg};
}

// The task intro page and the in-game task panel; returns their roots and fills `texts`.
void buildTaskPages(eng::Engine& e, bool city, ObjectRef& popUp, ObjectRef& panel, std::vector<ObjectRef>& texts) {
  texts.assign(8, {});
  GameObject& page = ub::group(e, "TaskPopUp");
  ub::fullscreen(e, "TaskDim", &page, art::black(), 8, {0.5f, 0.5f, 0.5f, 0.55f});
  ub::fitPage(e, page);
  ub::panel(e, "TaskPanel", &page, {.position = {0.5f, 0.52f, 9}, .title = "TASK", .size = {620, 500}});
  ub::text(e, "TaskGoal", &page, {.position = {0.5f, 0.71f, 10}, .text = "Smash these before the time runs out!", .fontSize = 24});
  for (int slot = 0; slot < 4; ++slot) {
    const float y = 0.62f - slot * 0.07f;
    ub::text(e, std::string("TaskName") + std::to_string(slot), &page,
             {.position = {0.32f, y, 10}, .text = kSlotNames[city][slot], .fontSize = 30, .anchor = eng::ui::TextAnchor::MiddleLeft});
    texts[slot] = ub::text(e, std::string("TaskTarget") + std::to_string(slot), &page,
                           {.position = {0.68f, y, 10}, .text = "0 / 0", .fontSize = 30,
                            .colour = Color::rgb(255, 230, 120), .anchor = eng::ui::TextAnchor::MiddleRight});
  }
  GameObject& ok = ub::pressButton(e, "TaskOK", &page, {.position = {0.5f, 0.3f, 10}, .text = "OK"});
  GameObject& pressOk = ub::text(e, "PressOkHint", &page, {.position = {0.5f, 0.17f, 10}, .text = "Tap OK to start", .fontSize = 26});
  pressOk.setActive(false);
  auto& tp = page.addComponent<TaskPage>();
  tp.g_Btn_ok = ok;
  tp.g_pressOk = pressOk;
  popUp = page;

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
  GameObject& arrow = ub::image(e, "TaskArrow", &inGame, {.position = {0, -0.035f, 4}, .texture = art::iconButton(art::Icon::ArrowDown, 70)});
  auto& tig = inGame.addComponent<TaskInGamePage>();
  tig.g_Btn_Arrow = arrow;
  tig.g_Arrow = {art::iconButton(art::Icon::ArrowDown, 70), art::iconButton(art::Icon::ArrowUp, 70)};
  panel = inGame;
}

ObjectRef buildPausePage(eng::Engine& e) {
  GameObject& page = ub::group(e, "PausePage");
  page.setActive(false);
  ub::fitPage(e, page);
  // The page fades its background in to full alpha: the dimming is in the image itself.
  GameObject& bg = ub::fullscreen(e, "PauseBG", &page, art::solid(0x000000, 0.6f), 1);
  GameObject& title = ub::banner(e, "PauseTitle", &page, {0.33f, 2.2f, 4}, "PAUSED", {430, 96}, ub::Pivot::Left);
  // Collapsed: a scale that cancels the pixel size on any screen (the sizes are at most their
  // share of the reference screen).
  const Vec3 collapsed(-0.17f, -0.11f, 0);
  GameObject& retry = ub::pressButton(e, "pause_Retry", &page, {.position = {0.5f, 0.64f, 3}, .text = "Retry", .scale = collapsed});
  GameObject& home = ub::pressButton(e, "pause_Home", &page, {.position = {0.5f, 0.51f, 3}, .text = "Home", .rgb = 0x2a6fb0, .scale = collapsed});
  GameObject& sound = ub::button(e, "pause_Sound", &page, {.position = {0.5f, 0.38f, 3}, .text = "Sound on", .rgb = 0xf29b1d, .scale = collapsed});
  auto& m = sound.addComponent<mute>();
  m.Mute = art::buttonFrame(0x7f8c8d).texture;
  m.Unmute = art::buttonFrame(0xf29b1d).texture;
  m.label = *e.findIncludingInactive("pause_SoundText");
  GameObject& mg = ub::pressButton(e, "PauseMoreGames", &page, {.position = {0.5f, 0.25f, 3}, .text = "More games", .size = {232, 88}, .rgb = 0x8a5cc7,
                                                          .scale = {-0.181f, -0.11f, 0}});
  GameObject& close = button(e, "pause_Close", &page, {0.8f, 0.82f, 2}, art::iconButton(art::Icon::Close, 96));
  button(e, "pause_Achievements", &page, {0.2f, 0.82f, 2}, art::iconButton(art::Icon::Trophy, 96));
  auto& h = page.addComponent<PausePageHandler>();
  h.mg_BG = bg;
  h.mg_Title = title;
  h.mg_Retry = retry;
  h.mg_Home = home;
  h.mg_Sound = sound;
  h.mg_MG = mg;
  h.mg_Close = close;
  return page;
}

ObjectRef buildTimeUpPage(eng::Engine& e) {
  GameObject& page = ub::group(e, "TimeOut");
  page.setActive(false);
  ub::fitPage(e, page);
  ub::fullscreen(e, "TimeUpDim", &page, art::black(), 0, {0.5f, 0.5f, 0.5f, 0.7f});
  // 640 x 660 reference pixels: y 70 to 730. The title band at the top, the two plates, the share
  // row, Retry, then Home and More games side by side, each row clear of the next.
  GameObject& bg = ub::panel(e, "TimeUpBG", &page, {.position = {0.5f, 0.5f, 1}, .title = "TIME UP!", .size = {640, 660}, .rgb = 0x8a3030});
  GameObject& scoreBase = ub::plate(e, "TU_ScoreBase", &page, {0.5f, 0.665f, 2}, {380, 70}, 0x2a6fb0, "SCORE");
  GameObject& totalBase = ub::plate(e, "TU_TotalBase", &page, {0.5f, 0.53f, 2}, {380, 70}, 0x3aa84a, "TOTAL");
  // The numbers sit in their plates after the caption.
  const ub::LabelDef number{.text = "0", .fontSize = 34, .anchor = eng::ui::TextAnchor::MiddleLeft, .padding = 22, .offset = {150, 2}};
  GameObject& score = ub::label(e, "TU_Score", scoreBase, number);
  GameObject& total = ub::label(e, "TU_TotalScore", totalBase, number);
  // The share row: Twitter sits under Facebook (same place, drawn below it), then Messenger and WhatsApp.
  GameObject& twitter = ub::image(e, "Twitter", &page, {.position = {0.385f, 0.43f, 2}, .texture = art::iconButton(art::Icon::Twitter, 70), .pivot = ub::Pivot::Left});
  GameObject& fb = button(e, "FB", &page, {0.385f, 0.43f, 3}, art::iconButton(art::Icon::Facebook, 70), ub::Pivot::Left);
  GameObject& messanger = ub::image(e, "Messanger", &page, {.position = {0.47f, 0.43f, 3}, .texture = art::iconButton(art::Icon::Messenger, 70), .pivot = ub::Pivot::Left});
  GameObject& whatsapp = ub::image(e, "Whatsapp", &page, {.position = {0.555f, 0.43f, 3}, .texture = art::iconButton(art::Icon::WhatsApp, 70), .pivot = ub::Pivot::Left});
  GameObject& retry = ub::pressButton(e, "TU_Retry", &page, {.position = {0.415f, 0.315f, 3}, .text = "Retry", .pivot = ub::Pivot::Left});
  GameObject& home = ub::pressButton(e, "TU_Home", &page, {.position = {0.3f, 0.17f, 3}, .text = "Home", .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
  GameObject& mg = ub::pressButton(e, "TU_Moregames", &page, {.position = {0.52f, 0.17f, 3}, .text = "More games", .size = {232, 88}, .rgb = 0x8a5cc7,
                                                         .pivot = ub::Pivot::Left});
  auto& h = page.addComponent<TimeUpHandler>();
  h.mg_BG = bg;
  h.mg_Title = *e.findIncludingInactive("TimeUpBGTitle");
  h.mg_ScoreBase = scoreBase;
  h.mg_TotalScoreBase = totalBase;
  h.mg_Score = score;
  h.mg_TotalScore = total;
  h.mg_FB = fb;
  h.mg_Twitter = twitter;
  h.mg_Messanger = messanger;
  h.mg_WhatsApp = whatsapp;
  h.mg_Retry = retry;
  h.mg_Home = home;
  h.mg_MG = mg;
  return page;
}

ObjectRef buildLevelCompletePage(eng::Engine& e) {
  GameObject& page = ub::group(e, "LevelComplete");
  page.setActive(false);
  ub::fitPage(e, page);
  ub::fullscreen(e, "LevelCompleteDim", &page, art::black(), 0, {0.5f, 0.5f, 0.5f, 0.7f});
  // 660 x 660 reference pixels: y 70 to 730. Next over Home and More games, which share a row.
  GameObject& bg = ub::panel(e, "LevelCompleteBG", &page, {.position = {0.5f, 0.5f, 1}, .title = "LEVEL COMPLETE", .size = {660, 660},
                                                           .rgb = 0x2f7a3a, .colour = {0.5f, 0.5f, 0.5f, 0}});
  auto starAt = [&](const char* name, float x, float y) -> GameObject& {
    return ub::image(e, name, &page, {.position = {x, y, 3}, .texture = art::star(96), .scale = {0.08f, 0.12f, 0},
                                      .colour = {0.5f, 0.5f, 0.5f, 0}});
  };
  GameObject& s1 = starAt("lc_Star_01", 0.42f, 0.7f);
  GameObject& s2 = starAt("lc_Star_02", 0.5f, 0.73f);
  GameObject& s3 = starAt("lc_Star_03", 0.58f, 0.7f);
  auto label = [&](const char* name, const char* s, float y) {
    ub::text(e, name, &page, {.position = {0.3f, y, 4}, .text = s, .fontSize = 28, .anchor = eng::ui::TextAnchor::MiddleLeft});
  };
  label("lc_ScoreLabel", "Score", 0.57f);
  label("lc_BonusLabel", "Time bonus", 0.515f);
  label("lc_TotalLabel", "Total", 0.46f);
  // Values start off the right edge and slide in; buttons rise from below. Both wait far enough
  // off the page that no screen shape shows them.
  auto value = [&](const char* name, float y) -> GameObject& {
    return ub::text(e, name, &page, {.position = {1.48f, y, 5}, .text = "0", .fontSize = 32, .colour = Color::rgb(255, 230, 120),
                                     .anchor = eng::ui::TextAnchor::MiddleLeft});
  };
  GameObject& score = value("lc_ScoreDisplay", 0.57f);
  GameObject& bonus = value("lc_TimeBonusDisplay", 0.515f);
  GameObject& total = value("lc_TotalScoreDisplay", 0.46f);
  GameObject& next = ub::button(e, "lc_Next", &page, {.position = {0.415f, -1.2f, 5}, .text = "Next", .pivot = ub::Pivot::Left});
  GameObject& home = ub::button(e, "lc_Home", &page, {.position = {0.3f, -1.2f, 5}, .text = "Home", .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
  GameObject& more = ub::button(e, "lc_MoreGame", &page, {.position = {0.52f, -1.2f, 5}, .text = "More games", .size = {232, 88}, .rgb = 0x8a5cc7,
                                                          .pivot = ub::Pivot::Left});
  auto& h = page.addComponent<LevelCompleteHandler>();
  h.lc_BG = bg;
  h.lc_Next = next;
  h.lc_Home = home;
  h.lc_MoreGame = more;
  h.lc_Star_01 = s1;
  h.lc_Star_02 = s2;
  h.lc_Star_03 = s3;
  h.lc_ScoreDisplay = score;
  h.lc_TimeBonusDisplay = bonus;
  h.lc_TotalScoreDisplay = total;
  return page;
}

struct AchievementPage {
  ObjectRef root, close;
};

AchievementPage buildAchievementsPage(eng::Engine& e) {
  const auto& titles = kAchievementTitles;
  const auto& descriptions = kAchievementDescriptions;
  GameObject& page = ub::group(e, "AchievementPopUp");
  ub::fitPage(e, page);
  ub::fullscreen(e, "AchievementDim", &page, art::black(), 5, {0.5f, 0.5f, 0.5f, 0.6f});
  ub::panel(e, "AchievementPanel", &page, {.position = {0.5f, 0.5f, 6}, .title = "ACHIEVEMENTS", .size = {760, 680}, .rgb = 0x34495e});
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
  h.dragObj = list;
  h.UpperLimit = 0;  // nothing to scroll: every row is in view
  h.LowerLimit = 0;
  GameObject& close = button(e, "A_closeBtn", &page, {0.765f, 0.865f, 9}, art::iconButton(art::Icon::Close, 80));
  return {page, close};
}

ObjectRef buildAchievementUnlock(eng::Engine& e, ObjectRef& fadeOut) {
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
  fadeOut = fade;
  auto& a = badge.addComponent<AchievementAnimationScript>();
  a.mg_FadeObj = fade;
  a._FlareParticle = &flareTemplate(e);
  for (int n = 1; n <= 10; ++n) a.AchievementTexture.push_back(art::badge(n));
  return root;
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
  AchievementPage achievements = buildAchievementsPage(e);
  Hud hud = buildHud(e);
  ObjectRef taskPopUp, taskPanel;
  std::vector<ObjectRef> texts;
  buildTaskPages(e, city, taskPopUp, taskPanel, texts);
  ObjectRef pause = buildPausePage(e);
  ObjectRef timeUp = buildTimeUpPage(e);
  // A free-roam fail page swaps in art of its own when it first shows: painted now, while the
  // session loads, not in the frame the goat falls.
  if (TimeUpHandler::endsOnlyByAFall(sceneName)) eng::textures::load("LEVELFAIL");
  ObjectRef levelComplete = buildLevelCompletePage(e);
  ObjectRef badgeFade;
  ObjectRef unlock = buildAchievementUnlock(e, badgeFade);

  GameObject& instructions = ub::group(e, "Instructions");
  ub::fitPage(e, instructions);
  ub::panel(e, "InstructionsPanel", &instructions, {.position = {0.5f, 0.5f, 20}, .title = "HOW TO PLAY", .size = {600, 420}});
  GameObject& iClose = button(e, "I_Close", &instructions, {0.72f, 0.74f, 21}, art::iconButton(art::Icon::Close, 80));
  GameObject& dLoading = ub::group(e, "dLoadingPage");
  ub::fullscreen(e, "dLoadingBG", &dLoading, art::black(), 40);

  GameObject& fadeBG = ub::fullscreen(e, "fadeBG", nullptr, art::black(), 10, {0.5f, 0.5f, 0.5f, 0.55f});
  GameObject& hint = ub::image(e, "TutorialText", nullptr, {.position = {0.63f, 0.57f, 20}, .texture = art::hint(0), .pivot = ub::Pivot::BottomLeft});
  fadeBG.setActive(false);
  hint.setActive(false);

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
  gm.InGameUI = hud.root;
  gm.TaskPopUp = taskPopUp;
  gm.TaskPageInGame = taskPanel;
  gm.PausePage = pause;
  gm.TimeOut = timeUp;
  gm.LevelComplete = levelComplete;
  gm.AchievementPopUp = achievements.root;
  gm.A_closeBtn = achievements.close;
  gm.AchievementUnlockHandler = unlock;
  gm.Instructions = instructions;
  gm.I_Close = iClose;
  gm.dLoadingPage = dLoading;
  gm.fadeBG = fadeBG;
  gm.TutorialText = hint;
  for (int i = 0; i < 6; ++i) gm.TutorialTexture.push_back(art::hint(i));
  gm.MobileJoystick = hud.joystick;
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

void registerGameplayScenes(eng::Engine& e, const GameplayBuilders& builders) {
  for (const char* name : {"Village_Theme", "Village_ThemeFreeMode", "City_Theme"}) {
    e.registerScene(name, [builders, scene = std::string(name)](eng::Engine& en) {
      buildGameplayScene(en, scene, builders);
    });
  }
}

}  // namespace content
