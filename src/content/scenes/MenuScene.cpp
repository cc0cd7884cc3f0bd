#include "content/scenes/MenuScene.h"

#include <utility>

#include "content/AchievementNames.h"
#include "content/Sounds.h"
#include "content/UiBuild.h"
#include "content/art/UiArt.h"
#include "content/village/Village.h"
#include "goals/AchievementsHandler.h"
#include "menu/FirstRunTiming.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "menu/GoatMenuHandler.h"
#include "menu/MenuGoatManager.h"
#include "menu/MenuPageCameraScript.h"
#include "menu/MenuPages.h"
#include "menu/OptionsPanel.h"
#include "menu/PopUps.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/WaypointPath.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "ui/AmbientMusic.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/FpsCounter.h"
#include "ui/SoundHandler.h"
#include "ui/mute.h"

using eng::Color;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;
namespace ub = content::uib;
using GV = GlobalVariables;

namespace content {

namespace {

constexpr const char* kGoatNames[5] = {"BILLY", "DAISY", "RAMBO", "PEPPER", "THUNDER"};

GameObject& button(eng::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, eng::TexturePtr tex,
                   ub::Pivot pivot = ub::Pivot::BottomLeft) {
  GameObject& b = ub::image(e, name, parent, {.position = pos, .texture = std::move(tex), .pivot = pivot});
  b.addComponent<ButtonScalingAnimation>();
  return b;
}

Vec3 ground(Vec3 p, float lift = 0) { return {p.x, villageGroundHeight(p.x, p.z) + lift, p.z}; }

void path(eng::Engine& e, GameObject& parent, const std::string& name, std::vector<Vec3> points) {
  GameObject& o = e.createObject(name, &parent);
  auto& p = o.addComponent<eng::WaypointPath>();
  p.pathName = name;
  p.points = std::move(points);
}

GameObject& anchor(eng::Engine& e, GameObject& parent, const std::string& name, Vec3 pos, Vec3 euler) {
  GameObject& a = e.createObject(name, &parent);
  a.transform().setPosition(pos);
  a.transform().setEulerAngles(euler);
  return a;
}

SoundHandler& buildSound(eng::Engine& en) {
  GameObject& sound = en.createObject("SoundHandler");
  auto& s = sound.addComponent<SoundHandler>();
  s.mAudioSource = en.createObject("Effects", &sound).addComponent<eng::AudioSource>();
  s.mAchievementSound = en.createObject("Achievement", &sound).addComponent<eng::AudioSource>();
  s.mButtonClick = sounds::click();
  s.mHitSteel = sounds::hitSteel();
  return s;
}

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
  const std::vector<Vec3> flight = {menuAt + Vec3(0, 14, 0) - fM * 30.0f - rM * 18.0f, menuAt + Vec3(0, 8, 0) - fM * 16.0f - rM * 6.0f,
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
    m.m_Animtion = g.getComponentInChildren<eng::Animation>(true);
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
  script.mg_MenuPos = menuPos;
  script.mg_SettingsPos = *en.findIncludingInactive("SettingsPos");
  script.mg_ThemePos = *en.findIncludingInactive("ThemePos");
  script.mg_ModePos = *en.findIncludingInactive("ModePos");
  script.mg_GoatSelectonStartPos = *en.findIncludingInactive("GoatSelectionStartPos");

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

ub::TextDef label(Vec3 at, const std::string& text, int size = 26, eng::ui::TextAnchor anchor = eng::ui::TextAnchor::MiddleLeft) {
  return {.position = at, .text = text, .fontSize = size, .anchor = anchor};
}

}  // namespace

void registerMenuScene(eng::Engine& e, GoatBuilder goat, HeadBuilder head) {
  e.registerScene("GoatSelectionScene", [goat = std::move(goat), head = std::move(head)](eng::Engine& en) {
    en.createObject("GameManager").addComponent<GameManager>();
    buildSound(en);
    GameObject& music = en.createObject("Music");
    music.addComponent<eng::AudioSource>();
    music.addComponent<AmbientMusic>().mMusicClip = sounds::ambientLoop();
    const Yard yard = buildYard(en, goat, head);
    applyQualityOption(en);  // after the village has set its look

    GameObject& menuObj = en.createObject("GoatMenuHandler");
    auto& menu = menuObj.addComponent<GoatMenuHandler>();
    en.createObject("FirstRunTiming").addComponent<FirstRunTiming>();
    menu.mg_MenuPagePos = yard.menuPos;

    // Every page is laid out on the reference screen and fitted to this one (ub::fitPage), its
    // frames and texts sized by the lesser stretch; the camera keeps the reference's width on a
    // portrait screen, so the pages' marks (the goat's name under its goat) stay on the scene's.
    if (auto* cam = yard.camera->getComponent<eng::Camera>()) cam->minAspect = 1.6f;
    for (int n = 0; n < 5; ++n) {
      menu.mArr_GoatNameTexture[static_cast<size_t>(n)] = art::bannerFrame(0x3aa84a).texture;
      menu.mArr_GoatNames[static_cast<size_t>(n)] = kGoatNames[n];
    }

    // ---- Menu page ----
    GameObject& mp = ub::group(en, "MenuButtons");
    mp.setActive(false);
    ub::fitPage(en, mp);
    GameObject& title = ub::banner(en, "MenuTitle", &mp, {0.5f, 0.8f, 5}, "HORN CRASH", {600, 130});
    if (auto* img = title.getComponent<eng::ui::ScreenImage>()) img->colour.a = 0;
    GameObject& play = ub::pressButton(en, GV::g_sMenu_PlayButton, &mp, {.position = {0.42f, -1.2f, 0}, .text = "PLAY", .size = {220, 96}, .pivot = ub::Pivot::BottomLeft});
    GameObject& settings = ub::pressButton(en, GV::g_sMenu_SettingsButton, &mp, {.position = {0.47f, -1.15f, 0}, .text = "Settings", .size = {180, 64}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::BottomLeft});
    GameObject& more = button(en, GV::g_sMoreGamesButton, &mp, {0.02f, 0.03f, 0}, art::iconButton(art::Icon::MoreGames, 84));
    auto& mb = mp.addComponent<MenuButtonsHandler>();
    mb.mg_Title = title;
    mb.mg_PlayButton = play;
    mb.mg_SettingsButton = settings;
    mb.mg_TitleHead = yard.head;
    menu.mg_MenuButtons = mp;
    menu.mg_PlayButton = play;
    menu.mg_SettingsButton = settings;
    menu.mg_MoreGamesButton = more;

    // ---- Settings page ----
    // One panel holds it all (reference pixels x 200 to 1080, y 50 to 790): the options, Rate us
    // and Share, the ten badges in two rows, and a row of Close, Sound, More games and Promo code
    // along its foot. Its position point stays at the panel's old corner (0.25, 0.28).
    GameObject& sp = ub::group(en, "SettingsPage");
    sp.setActive(false);
    ub::fitPage(en, sp);
    GameObject& panel = ub::panel(en, "SettingsPanel", &sp, {.position = {0.25f, 2.1f, 0}, .title = "SETTINGS", .size = {880, 740},
                                                             .pivot = ub::Pivot::BottomLeft, .offset = {-120, -174}});
    const eng::Vec2 footButton{0, 64};
    GameObject& close = ub::pressButton(en, GV::g_sSettingsCloseButton, &sp, {.position = {kCloseX, -1.3f, 0}, .text = "Close", .size = {150, footButton.y}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft});
    GameObject& sound = ub::button(en, GV::g_sSoundButton, &sp, {.position = {kSoundX, -1.3f, 0}, .text = "Sound on", .size = {190, footButton.y}, .rgb = 0xf29b1d, .pivot = ub::Pivot::BottomLeft});
    auto& m = sound.addComponent<mute>();
    m.Mute = art::buttonFrame(0x7f8c8d).texture;
    m.Unmute = art::buttonFrame(0xf29b1d).texture;
    m.label = *en.findIncludingInactive(std::string(GV::g_sSoundButton) + "Text");
    GameObject& smore = ub::pressButton(en, "SettingsMoreGames", &sp, {.position = {kMoreGamesX, -1.3f, 0}, .text = "More games", .size = {210, footButton.y}, .rgb = 0x8a5cc7, .pivot = ub::Pivot::BottomLeft});
    GameObject& promo = ub::pressButton(en, "PromoButton", &sp, {.position = {kPromoX, -1.3f, 1}, .text = "Promo code", .size = {190, footButton.y}, .rgb = 0x16a085, .pivot = ub::Pivot::BottomLeft});

    // The options and the achievements list ride in a group of their own that follows the panel.
    GameObject& opts = ub::group(en, "SettingsOptions", &sp);
    opts.transform().setLocalPosition({0, 1.82f, 0});
    auto& op = opts.addComponent<OptionsPanel>();
    struct ToggleRow {
      const char* name;
      const char* object;
      const char* text;
      const char* on;
      const char* off;
      const char* automatic = "";
    };
    const ToggleRow toggles[] = {{"cameraShake", "OptionCameraShake", "Camera shake", "On", "Off"},
                                 {"showFps", "OptionShowFps", "Show FPS", "On", "Off"},
                                 {"quality", "OptionQuality", "Quality", "High", "Low", "Auto"},
                                 {"invertCamera", "OptionInvertCamera", "Invert camera", "On", "Off"}};
    float y = 0.845f;
    const float step = 0.058f;
    for (const char* vol : {"music", "effects"}) {
      const std::string cap = vol == std::string("music") ? "Music" : "Effects";
      ub::text(en, "Option" + cap + "Label", &opts, label({0.28f, y, 2}, cap + " volume"));
      GameObject& down = ub::pressButton(en, "Option" + cap + "Down", &opts, {.position = {0.52f, y, 2}, .text = "-", .size = {56, 42}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
      GameObject& value = ub::text(en, "Option" + cap + "Value", &opts, label({0.6f, y, 2}, "100%", 24, eng::ui::TextAnchor::MiddleCenter));
      GameObject& up = ub::pressButton(en, "Option" + cap + "Up", &opts, {.position = {0.64f, y, 2}, .text = "+", .size = {56, 42}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
      op.volumes.push_back({vol, down, up, value});
      y -= step;
    }
    for (const ToggleRow& t : toggles) {
      ub::text(en, std::string(t.object) + "Label", &opts, label({0.28f, y, 2}, t.text));
      GameObject& b = ub::pressButton(en, t.object, &opts, {.position = {0.52f, y, 2}, .text = t.on, .size = {120, 42}, .pivot = ub::Pivot::Left});
      op.toggles.push_back({t.name, b, art::buttonFrame(0x3aa84a).texture, art::buttonFrame(0x7f8c8d).texture, t.on, t.off, t.automatic});
      y -= step;
    }
    op.mg_RateButton = ub::pressButton(en, "RateUsButton", &opts, {.position = {0.44f, 0.49f, 2}, .text = "Rate us", .size = {150, 44}, .rgb = 0xf0a020});
    op.mg_ShareButton = ub::pressButton(en, "ShareButton", &opts, {.position = {0.58f, 0.49f, 2}, .text = "Share", .size = {150, 44}, .rgb = 0x8a5cc7});

    // The ten achievements in two rows of five: each a card with its badge, its name and its
    // progress; a locked one is grey with a padlock, an unlocked one in colour with its count in gold.
    ub::text(en, "AchievementsLabel", &opts, label({0.5f, 0.44f, 2}, "ACHIEVEMENTS", 20, eng::ui::TextAnchor::MiddleCenter));
    GameObject& row = ub::group(en, "AchievementRow", &opts);
    for (int n = 1; n <= 10; ++n) {
      const bool unlocked = PlayerPrefs::GetInt(PrefKeys::achievementBool(n)) == 1;
      const int target = AchievementsHandler::targetOf(n);
      // An unlocked badge has reached its target, whatever its counter says since.
      const int counted = PlayerPrefs::GetInt(PrefKeys::achievementCurrent(n));
      const int done = unlocked ? target : std::min(counted, target);
      const int column = (n - 1) % 5, line = (n - 1) / 5;
      const Vec3 at{(302.0f + 164.0f * static_cast<float>(column)) / 1280.0f, line == 0 ? 0.38f : 0.2875f, 2};
      GameObject& card = ub::frame(en, "AchievementBadge" + std::to_string(n), &row,
                                   {.position = at, .frame = art::plateFrame(unlocked ? 0x2f6f4f : 0x3b4250), .size = {158, 66}});
      GameObject& disc = en.createObject("AchievementBadgeDisc" + std::to_string(n), &card);
      disc.transform().setLocalScale(Vec3(0));
      auto& dimg = disc.addComponent<eng::ui::ScreenImage>();
      dimg.texture = art::badgeDisc(n, unlocked);
      const float s = ub::stretch(en);
      dimg.pixelInset = {(-79 + 6) * s, -26 * s, 52 * s, 52 * s};
      const Color ink = unlocked ? Color{1, 1, 1, 1} : Color::rgb(170, 178, 190);
      ub::label(en, "AchievementName" + std::to_string(n), card,
                {.text = kAchievementTitles[n - 1], .fontSize = 14, .colour = ink, .anchor = eng::ui::TextAnchor::MiddleLeft,
                 .padding = 6, .offset = {56, 11}});
      ub::label(en, "AchievementProgress" + std::to_string(n), card,
                {.text = std::to_string(done) + " / " + std::to_string(target), .fontSize = 14,
                 .colour = unlocked ? Color::rgb(255, 214, 51) : Color::rgb(150, 158, 170), .anchor = eng::ui::TextAnchor::MiddleLeft,
                 .bold = unlocked, .padding = 6, .offset = {56, -12}});
    }

    auto& sh = sp.addComponent<SettingsPageHandler>();
    sh.mg_Base = panel;
    sh.mg_BackButton = close;
    sh.mg_MoreGames = smore;
    sh.mg_PromoCode = promo;
    sh.mg_SoundButton = sound;
    sh.mg_Options = opts;
    menu.mg_Settings = sp;
    menu.mg_SettingsClose = close;
    menu.mg_SettingsMoreGames = smore;
    menu.mg_Promo = promo;

    // ---- Theme page ----
    GameObject& tp = ub::group(en, "ThemeSelection");
    tp.setActive(false);
    ub::fitPage(en, tp);
    GameObject& tbg = ub::fullscreen(en, "ThemeBG", &tp, art::solid(0x10243a, 0.35f), 0);
    GameObject& ttitle = ub::banner(en, "ThemeTitle", &tp, {0.32f, 2.25f, 4}, "CHOOSE A PLACE", {430, 96}, ub::Pivot::BottomLeft);
    // Each card: a panel with the world's name, a picture of the world and its line, all riding
    // with the card (placed by pixels from its corner).
    auto themeCard = [&](const std::string& name, float x, const char* title, uint32_t rgb, int world, const char* line) -> GameObject& {
      GameObject& card = ub::panel(en, name, &tp, {.position = {x, -1.42f, 1}, .title = title, .size = {420, 300}, .rgb = rgb,
                                                   .pivot = ub::Pivot::BottomLeft});
      card.addComponent<ButtonScalingAnimation>();
      const float s = ub::stretch(en);
      GameObject& pic = en.createObject(name + "Picture", &card);
      pic.transform().setLocalScale(Vec3(0));
      auto& img = pic.addComponent<eng::ui::ScreenImage>();
      img.texture = art::worldPicture(world);
      img.pixelInset = {24 * s, 62 * s, 372 * s, 150 * s};
      GameObject& t = ub::label(en, name + "Text", card, {.text = line, .fontSize = 24, .anchor = eng::ui::TextAnchor::LowerCenter,
                                                          .padding = 24, .offset = {0, 20}});
      (void)t;
      return card;
    };
    GameObject& village = themeCard(GV::g_sVillageThemeButton, 0.1f, "VILLAGE", 0x3aa84a, 0, "Farms, fruit stalls and sheep");
    GameObject& city = themeCard(GV::g_sCityThemeButton, 0.52f, "CITY", 0x2a6fb0, 1, "Streets, traffic and lamps");
    GameObject& tback = ub::pressButton(en, GV::g_sTheme_BackButton, &tp, {.position = {0.02f, 2.1f, 3}, .text = "Back", .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft});
    GameObject& lock = ub::button(en, "CityLock", &tp, {.position = {0.684f, 0.565f, 5}, .text = "Locked: 10000 points", .size = {340, 64}, .rgb = 0xc0392b});
    lock.setActive(false);
    GameObject& tplate = ub::plate(en, "ThemePointsPlate", &tp, {0.86f, 0.92f, 3}, {300, 64}, 0x2a6fb0, "POINTS");
    GameObject& tpoints = ub::label(en, "ThemePoints", tplate, {.text = "0", .fontSize = 30, .anchor = eng::ui::TextAnchor::MiddleRight, .padding = 22, .offset = {0, 2}});
    auto& th = tp.addComponent<ThemeSelectionHandler>();
    th.mg_VillageThemeBtn = village;
    th.mg_CityThemeBtn = city;
    th.mg_ThemeBackBtn = tback;
    th.mg_BG = tbg;
    th.mg_Title = ttitle;
    th.mg_AvaliablePoints = tpoints;
    th.mg_CityIndicator = lock;
    menu.mg_ThemeSelection = tp;
    menu.mg_VillageTheme = village;
    menu.mg_CityTheme = city;
    menu.mg_ThemeBack = tback;

    // ---- Mode page: its buttons come and go by scale (230 x 96 each, 0.18 x 0.12 of the screen) ----
    GameObject& mdp = ub::group(en, "ModeSelection");
    mdp.setActive(false);
    ub::fitPage(en, mdp);
    GameObject& mbg = ub::fullscreen(en, "ModeBG", &mdp, art::solid(0x10243a, 0.35f), 0);
    GameObject& mtitle = ub::banner(en, "ModeTitle", &mdp, {0.32f, 2.25f, 4}, "CHOOSE A MODE", {430, 96}, ub::Pivot::BottomLeft);
    const Vec3 gone(-0.18f, -0.12f, 0);
    GameObject& tt = ub::pressButton(en, GV::g_sTimeTrialButton, &mdp, {.position = {0.36f, 0.45f, 1}, .text = "Time trial", .size = {230, 96}, .rgb = 0xf0a020, .scale = gone});
    GameObject& fr = ub::pressButton(en, GV::g_sFreeRoamButton, &mdp, {.position = {0.64f, 0.45f, 1}, .text = "Free roam", .size = {230, 96}, .scale = gone});
    GameObject& frLock = ub::button(en, "FreeModeLock", &mdp, {.position = {0.64f, 0.36f, 2}, .text = "Unlock: 2500 points", .size = {230, 50}, .rgb = 0xc0392b, .scale = {-0.2f, -0.2f, 0}});
    GameObject& mclose = ub::pressButton(en, GV::g_sModeCloseButton, &mdp, {.position = {0.02f, 0.8f, 3}, .text = "Close", .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft});
    if (auto* img = mclose.getComponent<eng::ui::ScreenImage>()) img->colour.a = 0;
    auto& mh = mdp.addComponent<ModeSelectionHandler>();
    mh.mg_FreeRoamBtn = fr;
    mh.mg_TimeTrailBtn = tt;
    mh.mg_CloseBtn = mclose;
    mh.mg_BG = mbg;
    mh.mg_Title = mtitle;
    mh.mg_FreeModeLock = frLock;
    menu.mg_ModeSelection = mdp;
    menu.mg_FreeRoam = fr;
    menu.mg_TimeTrial = tt;
    menu.mg_ModeClose = mclose;

    // ---- Goat page ----
    GameObject& gp = ub::group(en, "GoatSelection");
    gp.setActive(false);
    ub::fitPage(en, gp);
    GameObject& gtitle = ub::banner(en, "GoatTitle", &gp, {0.33f, 2.2f, 4}, "CHOOSE YOUR GOAT", {500, 96}, ub::Pivot::BottomLeft);
    GameObject& prev = ub::pressButton(en, GV::g_sPrevGoatButton, &gp, {.position = {0.05f, 0.42f, 3}, .text = "<", .size = {96, 110}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::BottomLeft, .fontSize = 56});
    GameObject& next = ub::pressButton(en, GV::g_sNextGoatButton, &gp, {.position = {0.875f, 0.42f, 3}, .text = ">", .size = {96, 110}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::BottomLeft, .fontSize = 56});
    for (GameObject* b : {&prev, &next})
      if (auto* img = b->getComponent<eng::ui::ScreenImage>()) img->colour.a = 0;
    // The name ribbon under the goat in view, which stands right of the middle: 380 wide from
    // x 0.44, centred on 0.588 (the scene's x there keeps with the page's on every shape).
    GameObject& gname = ub::frame(en, "GoatName", &gp, {.position = {0.44f, -1.5f, 3}, .frame = art::bannerFrame(0x3aa84a), .size = {380, 90},
                                                       .pivot = ub::Pivot::BottomLeft});
    ub::label(en, "GoatNameText", gname, {.text = kGoatNames[0], .fontSize = 40, .padding = 66, .offset = {0, 4}});
    GameObject& gback = ub::pressButton(en, GV::g_sGoatSelectionBackBtn, &gp, {.position = {0.02f, 2.1f, 3}, .text = "Back", .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft});
    GameObject& badge = ub::plate(en, "GoatPriceBadge", &gp, {0.5f, 0.7f, 4}, {240, 70}, 0xc0392b, "");
    GameObject& badgeText = ub::label(en, "GoatPriceText", badge, {.text = "", .fontSize = 32, .padding = 22, .offset = {0, 2}});
    GameObject& gplate = ub::plate(en, "GoatPointsPlate", &gp, {0.86f, 0.92f, 3}, {300, 64}, 0x2a6fb0, "POINTS");
    GameObject& gpoints = ub::label(en, "GoatPoints", gplate, {.text = "0", .fontSize = 30, .anchor = eng::ui::TextAnchor::MiddleRight, .padding = 22, .offset = {0, 2}});
    ub::text(en, "GoatHint", &gp, {.position = {0.5f, 0.08f, 4}, .text = "Tap the goat to play", .fontSize = 28});
    auto& gh = gp.addComponent<GoatSelectionHandler>();
    gh.mg_NextButton = next;
    gh.mg_PrevButton = prev;
    gh.mg_BackButton = gback;
    gh.mg_GoatName = gname;
    gh.mg_GoatTitle = gtitle;
    gh.mg_Badge = badge;
    gh.mg_Text = badgeText;
    gh.mg_AvaliablePoints = gpoints;
    menu.mg_GoatSelection = gp;
    menu.mg_GoatName = gname;
    menu.mg_NextGoat = next;
    menu.mg_PrevGoat = prev;
    menu.mg_GoatBack = gback;

    // ---- Pop-ups ----
    GameObject& rate = ub::group(en, "RateUsPopUp");
    rate.setActive(false);
    ub::fitPage(en, rate);
    auto& rh = rate.addComponent<RateUsHandler>();
    GameObject& rfade = ub::fullscreen(en, "RateMe_Faded", &rate, art::black(), 100, {0.5f, 0.5f, 0.5f, 0});
    rh.RateMe_Faded = rfade;
    rh.RateMe_Popup = ub::panel(en, "RateMe_Popup", &rate, {.position = {0.25f, -1.5f, 101}, .title = "RATE US", .size = {640, 440}, .pivot = ub::Pivot::BottomLeft});
    rh.RateMe_yes = ub::button(en, "RateMe_yes", &rate, {.position = {0.4f, -1.5f, 102}, .text = "Rate now", .size = {260, 96}, .pivot = ub::Pivot::BottomLeft});
    rh.RateMe_No = ub::image(en, "RateMe_No", &rate, {.position = {0.66f, -1.5f, 102}, .texture = art::iconButton(art::Icon::Close, 70), .pivot = ub::Pivot::BottomLeft});
    rh.mRateUsUrl = kRateUsUrl;
    rh.mc_Content.push_back(ub::text(en, "RateMe_Text", &rate, {.position = {0.5f, -1.5f, 103}, .text = "Enjoying Horn Crash? Give us five stars!", .fontSize = 28}));
    rh.mc_ContentShown.push_back({0.5f, 0.575f, 103});
    for (int i = 0; i < 5; ++i) {
      rh.mc_Content.push_back(ub::image(en, "RateMe_Star" + std::to_string(i + 1), &rate, {.position = {0.5f, -1.5f, 103}, .texture = art::star(72)}));
      rh.mc_ContentShown.push_back({0.36f + 0.07f * static_cast<float>(i), 0.48f, 103});
    }

    GameObject& share = ub::group(en, "SharePage");
    share.setActive(false);
    ub::fitPage(en, share);
    auto& shh = share.addComponent<SharePopUpHandler>();
    shh.Fade = ub::fullscreen(en, "Fade", &share, art::black(), 100, {0.5f, 0.5f, 0.5f, 0});
    shh.SharePopUp = ub::panel(en, "SharePopUp", &share, {.position = {0.25f, -1.5f, 101}, .title = "SHARE", .size = {640, 360}, .pivot = ub::Pivot::BottomLeft});
    shh.ShareBtn = ub::button(en, "ShareBtn", &share, {.position = {0.3f, -1.5f, 102}, .text = "Share", .size = {220, 96}, .rgb = 0x8a5cc7, .pivot = ub::Pivot::BottomLeft});
    shh.FBBtn = ub::image(en, "FBBtn", &share, {.position = {0.51f, -1.5f, 102}, .texture = art::iconButton(art::Icon::Facebook, 96), .pivot = ub::Pivot::BottomLeft});
    shh.mc_Content.push_back(ub::text(en, "Share_Text", &share, {.position = {0.5f, -1.5f, 103}, .text = "Tell your friends about the goat!", .fontSize = 28}));
    shh.mc_ContentShown.push_back({0.5f, 0.5f, 103});
    op.mg_RatePopUp = rate;
    op.mg_SharePopUp = share;
    menu.mg_RateUsPopUp = rate;
  });
}

}  // namespace content
