/*
 * Builds the menu's pages and pop-ups as trees of screen elements, each under a root that starts
 * switched off. A builder makes the root, fills it from tables or direct calls, adds the handler
 * component and binds it by name, so binding has to follow the named elements. Positions are
 * fractions of the screen, 0 to 1 being in view; much of the content starts outside that range,
 * with an unseen colour or with its size cancelled, waiting to be brought in. The settings page
 * also fills an options panel, and the pop-ups hand over text and stars as paired lists.
 */
#include "content/scenes/MenuScenePages.h"

#include <span>

#include "content/AchievementNames.h"
#include "content/UiBuild.h"
#include "content/art/UiArt.h"
#include "content/scenes/MenuScene.h"
#include "goals/AchievementsHandler.h"
#include "menu/MenuPages.h"
#include "menu/OptionsPanel.h"
#include "menu/PopUps.h"
#include "platform/ui/ScreenImage.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "ui/ButtonScalingAnimation.h"

using eng::Color;
using eng::GameObject;
using eng::Vec3;
namespace ub = content::uib;
using GV = GlobalVariables;

namespace content {

namespace {

// The defaults suit a left-aligned caption; the volume figures and the achievements heading
// override both size and anchor. In the position, x and y are screen fractions and z is the depth.
ub::TextDef label(Vec3 at, const std::string& text, int size = 26,
                  eng::ui::TextAnchor anchor = eng::ui::TextAnchor::MiddleLeft) {
  return {.position = at, .text = text, .fontSize = size, .anchor = anchor};
}

using K = ub::Kind;
using ub::kUnseen;

// A page's root: hidden until the menu shows it, fitted to the screen.
GameObject& page(eng::Engine& e, const std::string& name) {
  GameObject& p = ub::group(e, name);
  // The caller receives a root that is already off and still has to add the elements, the handler
  // and the binding.
  p.setActive(false);
  ub::fitPage(e, p);
  return p;
}

// A points plate in the top-right corner with the bank's number in it.
void pointsPlate(eng::Engine& en, GameObject& page, const std::string& plate, const std::string& points) {
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Plate, .name = plate, .position = {0.86f, 0.92f, 3}, .text = "POINTS", .size = {300, 64},
       .rgb = 0x2a6fb0},
      {.kind = K::Label, .name = points, .in = plate, .text = "0", .fontSize = 30,
       .anchor = eng::ui::TextAnchor::MiddleRight, .padding = 22, .offset = {0, 2}},
  };
  // clang-format on
  ub::build(en, page, rows);
}

// A choosing page's dimmed backdrop and its title ribbon, waiting above.
void choosingPage(eng::Engine& en, GameObject& page, const std::string& prefix, const char* title, float x,
                  float width) {
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Fullscreen, .name = prefix + "BG", .position = {0.5f, 0.5f, 0},
       .texture = art::solid(0x10243a, 0.35f)},
      {.kind = K::Banner, .name = prefix + "Title", .position = {x, 2.25f, 4}, .text = title, .size = {width, 96},
       .pivot = ub::Pivot::BottomLeft},
  };
  // clang-format on
  ub::build(en, page, rows);
}

// A pop-up's page: its handler, the dimming behind it, the panel and its two buttons, all waiting
// below the screen until the pop-up comes in.
template <class Handler>
Handler& popUp(eng::Engine& en, const std::string& name, std::span<const ub::Element> rows) {
  // The root comes from the same helper as a full page, so a pop-up is hidden and fitted in the
  // same way.
  GameObject& p = page(en, name);
  auto& h = p.addComponent<Handler>();
  ub::build(en, p, rows);
  // This binds what the table has just named. Objects a caller adds to the page afterwards miss it
  // and must be handed to the returned handler directly, as buildPopUps does.
  eng::bindElements(h, &p);
  return h;
}

}  // namespace

// The two text buttons wait below the screen and the title starts in place with an unseen colour,
// while the more-games icon already stands at its corner and so shows as soon as the page does.
void buildMenuPage(eng::Engine& en) {
  GameObject& mp = page(en, "MenuButtons");
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Banner, .name = "MenuTitle", .position = {0.5f, 0.8f, 5}, .text = "HORN CRASH", .size = {600, 130},
       .colour = kUnseen},
      {.kind = K::PressButton, .name = GV::g_sMenu_PlayButton, .position = {0.42f, -1.2f, 0}, .text = "PLAY",
       .size = {220, 96}, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::PressButton, .name = GV::g_sMenu_SettingsButton, .position = {0.47f, -1.15f, 0}, .text = "Settings",
       .size = {180, 64}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::IconButton, .name = GV::g_sMoreGamesButton, .position = {0.02f, 0.03f, 0},
       .texture = art::iconButton(art::Icon::MoreGames, 84), .pivot = ub::Pivot::BottomLeft},
  };
  // clang-format on
  ub::build(en, mp, rows);
  // The elements are found by name, so a button renamed in the table must keep matching what the
  // handler looks for.
  eng::bindElements(mp.addComponent<MenuButtonsHandler>(), &mp);
}

// One panel holds it all (reference pixels x 200 to 1080, y 50 to 790): the options, Rate us and
// Share, the ten badges in two rows, and a row of Close, Sound, More games and Promo code along its
// foot. Its position point stays at the panel's old corner (0.25, 0.28).
OptionsPanel& buildSettingsPage(eng::Engine& en) {
  GameObject& sp = page(en, "SettingsPage");
  // Makes one button of the foot row. Sharing the height of 64, the pivot and the waiting place at
  // y -1.3 keeps the row level; only x, depth, colour, width and kind differ.
  auto foot = [](K kind, const std::string& name, float x, float depth, const char* text, float width, uint32_t rgb) {
    return ub::Element{.kind = kind,
                       .name = name,
                       .position = {x, -1.3f, depth},
                       .text = text,
                       .size = {width, 64},
                       .rgb = rgb,
                       .pivot = ub::Pivot::BottomLeft};
  };
  // The sound button is made apart from the table because it needs one more field than foot sets.
  // The table copies the element, so that field has to be filled before rows is declared.
  ub::Element sound = foot(K::Button, GV::g_sSoundButton, kSoundX, 0, "Sound on", 190, 0xf29b1d);
  sound.then = ub::soundSwitch;
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Panel, .name = "SettingsPanel", .position = {0.25f, 2.1f, 0}, .text = "SETTINGS", .size = {880, 740},
       .pivot = ub::Pivot::BottomLeft, .offset = {-120, -174}},
      foot(K::PressButton, GV::g_sSettingsCloseButton, kCloseX, 0, "Close", 150, 0xc0392b),
      sound,
      foot(K::PressButton, "SettingsMoreGames", kMoreGamesX, 0, "More games", 210, 0x8a5cc7),
      foot(K::PressButton, "PromoButton", kPromoX, 1, "Promo code", 190, 0x16a085),
  };
  // clang-format on
  ub::build(en, sp, rows);

  // The options and the achievements list ride in a group of their own that follows the panel.
  GameObject& opts = ub::group(en, "SettingsOptions", &sp);
  // The rows below are written where they stand once the panel is in view. The panel waits at y
  // 2.1 and rests at 0.28, so the group starts 2.1 - 0.28 = 1.82 higher and keeps the same
  // distance to it. A change to either panel height has to be carried over here.
  opts.transform().setLocalPosition({0, 1.82f, 0});
  // The panel component is created before its rows, and the loops below append to its volumes and
  // toggles as they build the buttons.
  auto& op = opts.addComponent<OptionsPanel>();
  // One option with its button: name is the key handed to the options panel, object names the
  // button in the scene, and on, off and automatic are the words it can show. Only the quality row
  // gives a third word.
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
  // The rows share one running height. Volumes take 0.845 and 0.787, and the four toggles 0.729,
  // 0.671, 0.613 and 0.555. The Rate us and Share row is fixed at 0.49, so one more option row
  // would land at 0.497, right on top of it.
  float y = 0.845f;
  const float step = 0.058f;
  for (const char* vol : {"music", "effects"}) {
    // The comparison goes through std::string because two plain character pointers would be
    // compared by address. The caption is also part of the object names, such as OptionMusicDown,
    // so rewording it renames them.
    const std::string cap = vol == std::string("music") ? "Music" : "Effects";
    ub::text(en, "Option" + cap + "Label", &opts, label({0.28f, y, 2}, cap + " volume"));
    GameObject& down = ub::pressButton(
        en, "Option" + cap + "Down", &opts,
        {.position = {0.52f, y, 2}, .text = "-", .size = {56, 42}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
    // The 100% is only the text it starts with; the stored volume is not read here. The object
    // goes to the options panel together with its buttons.
    GameObject& value = ub::text(en, "Option" + cap + "Value", &opts,
                                 label({0.6f, y, 2}, "100%", 24, eng::ui::TextAnchor::MiddleCenter));
    GameObject& up = ub::pressButton(
        en, "Option" + cap + "Up", &opts,
        {.position = {0.64f, y, 2}, .text = "+", .size = {56, 42}, .rgb = 0x2a6fb0, .pivot = ub::Pivot::Left});
    // The order is key, lower, raise, figure. Swapping the two buttons would still compile, as
    // both are the same type.
    op.volumes.push_back({vol, down, up, value});
    y -= step;
  }
  for (const ToggleRow& t : toggles) {
    ub::text(en, std::string(t.object) + "Label", &opts, label({0.28f, y, 2}, t.text));
    // The button starts with its on word whatever the stored setting is.
    GameObject& b = ub::pressButton(
        en, t.object, &opts, {.position = {0.52f, y, 2}, .text = t.on, .size = {120, 42}, .pivot = ub::Pivot::Left});
    // The green frame goes with the on word and the grey one with the off word, in the same order.
    // The frames are only needed for their textures here.
    op.toggles.push_back(
        {t.name, b, art::buttonFrame(0x3aa84a).texture, art::buttonFrame(0x7f8c8d).texture, t.on, t.off, t.automatic});
    y -= step;
  }
  // clang-format off
  const ub::Element shareRow[] = {
      {.kind = K::PressButton, .name = "RateUsButton", .position = {0.44f, 0.49f, 2}, .text = "Rate us",
       .size = {150, 44}, .rgb = 0xf0a020},
      {.kind = K::PressButton, .name = "ShareButton", .position = {0.58f, 0.49f, 2}, .text = "Share", .size = {150, 44},
       .rgb = 0x8a5cc7},
  };
  // clang-format on
  ub::build(en, opts, shareRow);

  // The ten achievements in two rows of five: each a card with its badge, its name and its
  // progress; a locked one is grey with a padlock, an unlocked one in colour with its count in gold.
  ub::text(en, "AchievementsLabel", &opts,
           label({0.5f, 0.44f, 2}, "ACHIEVEMENTS", 20, eng::ui::TextAnchor::MiddleCenter));
  // The cards hang under the options group, so they travel with the panel as well.
  GameObject& row = ub::group(en, "AchievementRow", &opts);
  // Badges are numbered from 1 in the stored keys, the targets and the object names, while the
  // title table starts at 0 and is read with n - 1.
  for (int n = 1; n <= 10; ++n) {
    // Only a stored 1 counts as unlocked. The card's colours, disc and figures are worked out from
    // this one reading while the page is built.
    const bool unlocked = PlayerPrefs::GetInt(PrefKeys::achievementBool(n)) == 1;
    const int target = AchievementsHandler::targetOf(n);
    // An unlocked badge has reached its target, whatever its counter says since.
    const int counted = PlayerPrefs::GetInt(PrefKeys::achievementCurrent(n));
    // A locked badge's count is capped at its target: with a target of 20 and a counter of 26 it
    // reads 20 / 20.
    const int done = unlocked ? target : std::min(counted, target);
    const int column = (n - 1) % 5, line = (n - 1) / 5;
    // The x is worked in reference pixels and divided by the width of 1280. Centres are 164 apart
    // and cards 158 wide, which leaves gaps of 6; the last centre is 302 + 4 * 164 = 958, so the
    // row ends at 1037, inside the panel's 1080.
    const Vec3 at{(302.0f + 164.0f * static_cast<float>(column)) / 1280.0f, line == 0 ? 0.38f : 0.2875f, 2};
    GameObject& card =
        ub::frame(en, "AchievementBadge" + std::to_string(n), &row,
                  {.position = at, .frame = art::plateFrame(unlocked ? 0x2f6f4f : 0x3b4250), .size = {158, 66}});
    GameObject& disc = en.createObject("AchievementBadgeDisc" + std::to_string(n), &card);
    // With no scale of its own the picture takes its size from the pixel inset alone.
    disc.transform().setLocalScale(Vec3(0));
    auto& dimg = disc.addComponent<eng::ui::ScreenImage>();
    dimg.texture = art::badgeDisc(n, unlocked);
    // The inset is set by hand in real pixels, so the reference sizes have to be multiplied by the
    // screen's stretch.
    const float s = ub::stretch(en);
    // Measured from the card's centre: half the width of 158 is 79, so the disc starts 6 inside
    // the left edge, and -26 with a height of 52 centres it vertically.
    dimg.pixelInset = {(-79 + 6) * s, -26 * s, 52 * s, 52 * s};
    const Color ink = unlocked ? Color{1, 1, 1, 1} : Color::rgb(170, 178, 190);
    // The disc covers 6 to 58 from the card's left edge, and the offset of 56 on top of the
    // padding moves the text clear of it. The name sits above the middle, the progress below.
    ub::label(en, "AchievementName" + std::to_string(n), card,
              {.text = kAchievementTitles[n - 1],
               .fontSize = 14,
               .colour = ink,
               .anchor = eng::ui::TextAnchor::MiddleLeft,
               .padding = 6,
               .offset = {56, 11}});
    ub::label(en, "AchievementProgress" + std::to_string(n), card,
              {.text = std::to_string(done) + " / " + std::to_string(target),
               .fontSize = 14,
               .colour = unlocked ? Color::rgb(255, 214, 51) : Color::rgb(150, 158, 170),
               .anchor = eng::ui::TextAnchor::MiddleLeft,
               .bold = unlocked,
               .padding = 6,
               .offset = {56, -12}});
  }
  // The handler is bound to the page root, not to the options group, so it can reach the foot row
  // as well as the rows inside the group.
  eng::bindElements(sp.addComponent<SettingsPageHandler>(), &sp);
  // The component belongs to the scene object; the caller gets a reference to finish wiring it.
  return op;
}

// The cards rise from below while the title and Back wait above. The lock belongs to the page, not
// to the city card, and already stands at its resting place, switched off. Its x is the card's
// centre, 0.52 + 420 / 1280 / 2 = 0.684, so moving or widening that card means moving the lock
// too.
void buildThemePage(eng::Engine& en) {
  GameObject& tp = page(en, "ThemeSelection");
  choosingPage(en, tp, "Theme", "CHOOSE A PLACE", 0.32f, 430);
  // Each card: a panel with the world's name, a picture of the world and its line, all riding
  // with the card (placed by pixels from its corner).
  auto themeCard = [&](const std::string& name, float x, const char* title, uint32_t rgb, int world, const char* line) {
    GameObject& card = ub::panel(
        en, name, &tp,
        {.position = {x, -1.42f, 1}, .text = title, .size = {420, 300}, .rgb = rgb, .pivot = ub::Pivot::BottomLeft});
    card.addComponent<ButtonScalingAnimation>();
    const float s = ub::stretch(en);
    GameObject& pic = en.createObject(name + "Picture", &card);
    pic.transform().setLocalScale(Vec3(0));
    auto& img = pic.addComponent<eng::ui::ScreenImage>();
    img.texture = art::worldPicture(world);
    // Measured from the card's bottom-left corner, unlike the badge discs. The margins are equal,
    // 24 + 372 + 24 = 420, and the picture ends at 62 + 150 = 212, leaving 88 of the 300 for the
    // title above and 62 for the line below.
    img.pixelInset = {24 * s, 62 * s, 372 * s, 150 * s};
    ub::label(
        en, name + "Text", card,
        {.text = line, .fontSize = 24, .anchor = eng::ui::TextAnchor::LowerCenter, .padding = 24, .offset = {0, 20}});
  };
  themeCard(GV::g_sVillageThemeButton, 0.1f, "VILLAGE", 0x3aa84a, 0, "Farms, fruit stalls and sheep");
  themeCard(GV::g_sCityThemeButton, 0.52f, "CITY", 0x2a6fb0, 1, "Streets, traffic and lamps");
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::PressButton, .name = GV::g_sTheme_BackButton, .position = {0.02f, 2.1f, 3}, .text = "Back",
       .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Button, .name = "CityLock", .position = {0.684f, 0.565f, 5}, .text = "Locked: 10000 points",
       .size = {340, 64}, .rgb = 0xc0392b, .active = false},
  };
  // clang-format on
  ub::build(en, tp, rows);
  // The plate is built before the binding so that its number can be found by name too.
  pointsPlate(en, tp, "ThemePointsPlate", "ThemePoints");
  eng::bindElements(tp.addComponent<ThemeSelectionHandler>(), &tp);
}

// Its buttons come and go by scale (230 x 96 each, 0.18 x 0.12 of the screen).
void buildModePage(eng::Engine& en) {
  GameObject& mdp = page(en, "ModeSelection");
  choosingPage(en, mdp, "Mode", "CHOOSE A MODE", 0.32f, 430);
  // The scale adds to the pixel size, so these negatives cancel a button of 230 by 96: 230 / 1280
  // is about 0.18 and 96 / 800 is 0.12. Resizing the buttons calls for new values here. The lock
  // uses -0.2 both ways, more than its own size.
  const Vec3 gone(-0.18f, -0.12f, 0);
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::PressButton, .name = GV::g_sTimeTrialButton, .position = {0.36f, 0.45f, 1}, .text = "Time trial",
       .size = {230, 96}, .rgb = 0xf0a020, .scale = gone},
      {.kind = K::PressButton, .name = GV::g_sFreeRoamButton, .position = {0.64f, 0.45f, 1}, .text = "Free roam",
       .size = {230, 96}, .scale = gone},
      {.kind = K::Button, .name = "FreeModeLock", .position = {0.64f, 0.36f, 2}, .text = "Unlock: 2500 points",
       .size = {230, 50}, .rgb = 0xc0392b, .scale = {-0.2f, -0.2f, 0}},
      {.kind = K::PressButton, .name = GV::g_sModeCloseButton, .position = {0.02f, 0.8f, 3}, .text = "Close",
       .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft, .colour = kUnseen},
  };
  // clang-format on
  ub::build(en, mdp, rows);
  eng::bindElements(mdp.addComponent<ModeSelectionHandler>(), &mdp);
}

void buildGoatPage(eng::Engine& en) {
  GameObject& gp = page(en, "GoatSelection");
  // The arrows stand in place and are hidden by colour alone. Their pivot is the left corner, so
  // the right one sits at 0.875: with its width of 96 / 1280 = 0.075 it ends at 0.95, matching the
  // left margin of 0.05.
  auto arrow = [](const std::string& name, float x, const char* text) {
    return ub::Element{.kind = K::PressButton,
                       .name = name,
                       .position = {x, 0.42f, 3},
                       .text = text,
                       .size = {96, 110},
                       .rgb = 0x2a6fb0,
                       .pivot = ub::Pivot::BottomLeft,
                       .fontSize = 56,
                       .colour = kUnseen};
  };
  // clang-format off
  const ub::Element rows[] = {
      {.kind = K::Banner, .name = "GoatTitle", .position = {0.33f, 2.2f, 4}, .text = "CHOOSE YOUR GOAT",
       .size = {500, 96}, .pivot = ub::Pivot::BottomLeft},
      arrow(GV::g_sPrevGoatButton, 0.05f, "<"),
      arrow(GV::g_sNextGoatButton, 0.875f, ">"),
      // The name ribbon under the goat in view, which stands right of the middle: 380 wide from
      // x 0.44, centred on 0.588 (the scene's x there keeps with the page's on every shape).
      {.kind = K::Frame, .name = "GoatName", .position = {0.44f, -1.5f, 3}, .frame = art::bannerFrame(0x3aa84a),
       .size = {380, 90}, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Label, .name = "GoatNameText", .in = "GoatName", .text = kGoatNames[0], .fontSize = 40, .padding = 66,
       .offset = {0, 4}},
      {.kind = K::PressButton, .name = GV::g_sGoatSelectionBackBtn, .position = {0.02f, 2.1f, 3}, .text = "Back",
       .size = {150, 70}, .rgb = 0xc0392b, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Plate, .name = "GoatPriceBadge", .position = {0.5f, 0.7f, 4}, .size = {240, 70}, .rgb = 0xc0392b},
      {.kind = K::Label, .name = "GoatPriceText", .in = "GoatPriceBadge", .fontSize = 32, .padding = 22,
       .offset = {0, 2}},
  };
  // clang-format on
  ub::build(en, gp, rows);
  pointsPlate(en, gp, "GoatPointsPlate", "GoatPoints");
  // The hint is made outside the table but still ahead of the binding, and it starts in view at
  // its final place.
  ub::text(en, "GoatHint", &gp, {.position = {0.5f, 0.08f, 4}, .text = "Tap the goat to play", .fontSize = 28});
  eng::bindElements(gp.addComponent<GoatSelectionHandler>(), &gp);
}

// Depths from 100 upward put the pop-ups over the pages, whose elements stay at 5 or less. Inside
// a pop-up the order is dimming 100, panel 101, buttons 102, text and stars 103.
void buildPopUps(eng::Engine& en) {
  // clang-format off
  const ub::Element rate[] = {
      {.kind = K::Fullscreen, .name = "RateMe_Faded", .position = {0.5f, 0.5f, 100}, .texture = art::black(),
       .colour = kUnseen},
      {.kind = K::Panel, .name = "RateMe_Popup", .position = {0.25f, -1.5f, 101}, .text = "RATE US", .size = {640, 440},
       .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Button, .name = "RateMe_yes", .position = {0.4f, -1.5f, 102}, .text = "Rate now", .size = {260, 96},
       .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Image, .name = "RateMe_No", .position = {0.66f, -1.5f, 102},
       .texture = art::iconButton(art::Icon::Close, 70), .pivot = ub::Pivot::BottomLeft},
  };
  // clang-format on
  auto& rh = popUp<RateUsHandler>(en, "RateUsPopUp", rate);
  // The handler sits on the page root, so its object is the parent for the text and stars, which
  // are made after the binding.
  GameObject& rp = rh.gameObject();
  rh.mRateUsUrl = kRateUsUrl;
  // mc_Content and mc_ContentShown run in parallel: entry i of the second is the place in view for
  // object i of the first. Each push to one needs its partner in the other, in the same order.
  rh.mc_Content.push_back(
      ub::text(en, "RateMe_Text", &rp,
               {.position = {0.5f, -1.5f, 103}, .text = "Enjoying Horn Crash? Give us five stars!", .fontSize = 28}));
  rh.mc_ContentShown.push_back({0.5f, 0.575f, 103});
  // The stars all wait at the same point below the screen and spread out only through their shown
  // places: x 0.36, 0.43, 0.50, 0.57 and 0.64, centred on the middle.
  for (int i = 0; i < 5; ++i) {
    rh.mc_Content.push_back(ub::image(en, "RateMe_Star" + std::to_string(i + 1), &rp,
                                      {.position = {0.5f, -1.5f, 103}, .texture = art::star(72)}));
    rh.mc_ContentShown.push_back({0.36f + 0.07f * static_cast<float>(i), 0.48f, 103});
  }

  // clang-format off
  const ub::Element share[] = {
      {.kind = K::Fullscreen, .name = "Fade", .position = {0.5f, 0.5f, 100}, .texture = art::black(),
       .colour = kUnseen},
      {.kind = K::Panel, .name = "SharePopUp", .position = {0.25f, -1.5f, 101}, .text = "SHARE", .size = {640, 360},
       .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Button, .name = "ShareBtn", .position = {0.3f, -1.5f, 102}, .text = "Share", .size = {220, 96},
       .rgb = 0x8a5cc7, .pivot = ub::Pivot::BottomLeft},
      {.kind = K::Image, .name = "FBBtn", .position = {0.51f, -1.5f, 102},
       .texture = art::iconButton(art::Icon::Facebook, 96), .pivot = ub::Pivot::BottomLeft},
  };
  // clang-format on
  auto& sh = popUp<SharePopUpHandler>(en, "SharePage", share);
  // The same pairing as in the rating pop-up, here with a single text.
  sh.mc_Content.push_back(
      ub::text(en, "Share_Text", &sh.gameObject(),
               {.position = {0.5f, -1.5f, 103}, .text = "Tell your friends about the goat!", .fontSize = 28}));
  sh.mc_ContentShown.push_back({0.5f, 0.5f, 103});
}

}  // namespace content
