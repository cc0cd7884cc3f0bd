#include "content/scenes/GameplayPages.h"

#include "content/AchievementNames.h"
#include "content/UiBuild.h"
#include "content/art/UiArt.h"
#include "goals/AchievementsHandler.h"
#include "goals/TaskInGamePage.h"
#include "goals/TaskPage.h"
#include "pages/LevelCompleteHandler.h"
#include "pages/PausePageHandler.h"
#include "pages/TimeUpHandler.h"
#include "platform/ui/VirtualControls.h"
#include "session/GameTimerHandler.h"
#include "ui/KeyHint.h"

using eng::Color;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;
namespace ub = content::uib;

namespace content {

namespace {

const char* kSlotNames[2][4] = {{"Fruit shops", "Carts", "Banana trees", "Sunflowers"},
                                {"Bicycles", "Barricades", "Traffic lights", "Street lamps"}};

using K = ub::Kind;
using ub::kUnseen;

// An end page's root, hidden until the session ends, fitted to the screen, its dimming behind.
GameObject& endPage(eng::Engine& e, const std::string& name, const std::string& dim, float alpha) {
  GameObject& page = ub::group(e, name);
  page.setActive(false);
  ub::fitPage(e, page);
  ub::fullscreen(e, dim, &page, art::black(), 0, {0.5f, 0.5f, 0.5f, alpha});
  return page;
}

}  // namespace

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

// Their targets' texts ("TaskTarget0" to 3, "PanelCount0" to 3) are the session controller's.
void buildTaskPages(eng::Engine& e, bool city) {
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
             {.position = {0.32f, y, 10},
              .text = kSlotNames[city][slot],
              .fontSize = 30,
              .anchor = eng::ui::TextAnchor::MiddleLeft});
    ub::text(e, std::string("TaskTarget") + std::to_string(slot), &page,
             {.position = {0.68f, y, 10},
              .text = "0 / 0",
              .fontSize = 30,
              .colour = Color::rgb(255, 230, 120),
              .anchor = eng::ui::TextAnchor::MiddleRight});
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
             {.position = {-0.125f, y, 4},
              .text = kSlotNames[city][slot],
              .fontSize = 22,
              .anchor = eng::ui::TextAnchor::MiddleLeft});
    ub::text(e, std::string("PanelCount") + std::to_string(slot), &inGame,
             {.position = {0.125f, y, 4},
              .text = "0 / 0",
              .fontSize = 22,
              .colour = Color::rgb(255, 230, 120),
              .anchor = eng::ui::TextAnchor::MiddleRight});
  }
  ub::image(e, "TaskArrow", &inGame,
            {.position = {0, -0.035f, 4}, .texture = art::iconButton(art::Icon::ArrowDown, 70)});
  auto& tig = inGame.addComponent<TaskInGamePage>();
  eng::bindElements(tig, &inGame);
  tig.g_Arrow = {art::iconButton(art::Icon::ArrowDown, 70), art::iconButton(art::Icon::ArrowUp, 70)};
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
    ub::text(e, "Title", &entry,
             {.position = {0.268f, y + 0.013f, 8},
              .text = titles[i],
              .fontSize = 20,
              .anchor = eng::ui::TextAnchor::MiddleLeft});
    ub::text(e, "Description", &entry,
             {.position = {0.268f, y - 0.014f, 8},
              .text = descriptions[i],
              .fontSize = 15,
              .colour = Color::rgb(200, 214, 229),
              .anchor = eng::ui::TextAnchor::MiddleLeft,
              .bold = false});
    ub::text(e, "Progress", &entry,
             {.position = {0.735f, y, 8},
              .text = "0/0",
              .fontSize = 22,
              .colour = Color::rgb(255, 230, 120),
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

}  // namespace content
