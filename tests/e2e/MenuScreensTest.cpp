// The menu in a real window: a walk from boot, by the buttons' names only, through menu, theme,
// mode and goat pages into a session in each theme and mode, back through the time-up page's Home
// and Retry; and every menu page and pop-up captured on a 1280 x 800 and a 2400 x 1080 screen.
// The captures are kept in build/e2e-screens/ for a person to look at.

#include "GameRun.h"
#include "PageLayout.h"
#include "menu/GoatMenuHandler.h"
#include "menu/MenuPageCameraScript.h"
#include "platform/render/Camera.h"
#include "support/GameFixture.h"

using GV = GlobalVariables;

namespace {

class MenuWindow : public GameFixture {
 protected:
  bool windowed() const override { return true; }

  static void expectPicture(const std::string& path) { e2e::expectNotBlank(e2e::Image(path), path); }
  GoatMenuHandler* menu() { return GoatMenuHandler::Instance(); }
  eCURRENTPAGE page() { return menu() ? menu()->mCurrentPage : eCURRENTPAGE::None; }
  bool settle() {
    return until([] { return !GV::g_bIsAnimationAvailable; }, 1200);
  }
  bool go(const std::string& button, eCURRENTPAGE next) {
    if (!settle() || !tap(button)) return false;
    seconds(0.2f);
    return until([&] { return page() == next; }, 900) && settle();
  }
  /// From boot (the loading scene) to the still menu page.
  bool boot() {
    e().loadSceneNow("LoadingScene");
    const bool loaded =
        until([&] { return e().sceneName() == "GoatSelectionScene" && !e().find("LoadingPage"); }, 1500);
    EXPECT_TRUE(loaded) << e().sceneName();
    EXPECT_EQ(page(), eCURRENTPAGE::Menu);
    return loaded && page() == eCURRENTPAGE::Menu && settle();
  }
  /// Taps the goat box: the session loads and hands over.
  bool tapGoat() {
    e().input().touchDown(5, {e().screenWidth() * 0.45f, e().screenHeight() * 0.5f});
    e().input().touchUp(5);
    tick(2);
    return until([&] { return gm() && state() != eGAME_STATE::InitialState; }, 1500);
  }
  /// Ends the session as a lost one and taps a button of the time-up page.
  bool timeUpAnd(const std::string& button) {
    gm()->SetToGameOver("test");
    if (!until([&] { return shown("TimeOut"); }, 300)) return false;
    if (!settle() || !tap(button)) return false;
    return until([&] { return e().sceneName() == "GoatSelectionScene" && !e().find("LoadingPage"); }, 1500) && settle();
  }
};

class MenuPagesOnScreens : public MenuWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::pair<int, int> windowSize() const override { return GetParam(); }
  void expectPage(const std::string& root) {
    eng::GameObject* page = e().findIncludingInactive(root);
    ASSERT_NE(page, nullptr) << root;
    e2e::expectUnsquashed(*page);
  }
  /// Where a point of the world is drawn, in screen pixels.
  eng::Vec2 onScreen(eng::Vec3 p) {
    const eng::Camera* cam = eng::Camera::main();
    const eng::Vec4 c = cam->viewProjection() * eng::Vec4(p, 1);
    return {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(e().screenWidth()),
            (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(e().screenHeight())};
  }
};

}  // namespace

TEST_F(MenuWindow, AWalkFromBootReachesEverySessionAndComesBackThroughTheTimeUpPage) {
  PlayerPrefs::SetInt(PrefKeys::tutorialIndex, 1);
  ASSERT_TRUE(boot());
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, 12600);  // enough for the city and free roam
  const struct {
    const char* theme;
    const char* mode;
    const char* scene;
    const char* back;  // the time-up page's button taken back to the menu
  } walks[] = {
      {"VillageThemeButton", "Time_TrialButton", "Village_Theme", "TU_Home"},
      {"VillageThemeButton", "Free_RoamButton", "Village_ThemeFreeMode", "TU_Retry"},
      {"CityThemeButton", "Time_TrialButton", "City_Theme", "TU_Home"},
      {"CityThemeButton", "Free_RoamButton", "City_Theme", "TU_Retry"},
  };
  bool retried = false;
  for (const auto& w : walks) {
    SCOPED_TRACE(std::string(w.theme) + " " + w.mode);
    if (!retried) {
      ASSERT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
    }
    ASSERT_EQ(page(), eCURRENTPAGE::Theme);
    ASSERT_TRUE(go(w.theme, eCURRENTPAGE::Mode));
    ASSERT_TRUE(go(w.mode, eCURRENTPAGE::GoatSelection));  // free roam unlocks here the first time
    ASSERT_TRUE(until([&] { return menu()->isGoatSelectionEnable; }, 300));
    ASSERT_TRUE(tapGoat());
    EXPECT_EQ(e().sceneName(), w.scene);
    ASSERT_TRUE(timeUpAnd(w.back));
    retried = std::string(w.back) == "TU_Retry";
    // Every third session back on the menu asks for a rating: decline it.
    seconds(2.5f);
    if (shown("RateUsPopUp")) {
      ASSERT_TRUE(tap("RateMe_No"));
      seconds(0.6f);
    }
    EXPECT_EQ(page(), retried ? eCURRENTPAGE::Theme : eCURRENTPAGE::Menu);
    EXPECT_EQ(shown("MenuButtons"), !retried);
  }
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FreeModePurchased), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalThemeEnabled), 2);
}

TEST_P(MenuPagesOnScreens, EveryPageAndPopUpIsDrawn) {
  const auto [w, h] = GetParam();
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  PlayerPrefs::SetInt(PrefKeys::IsPlayerPrefs, 1);
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, 4200);
  PlayerPrefs::SetInt(PrefKeys::TotalGoatEnabled, 1);
  PlayerPrefs::SetInt(PrefKeys::achievementBool(1), 1);
  PlayerPrefs::SetInt(PrefKeys::achievementBool(3), 1);
  e().loadSceneNow("LoadingScene");
  ASSERT_TRUE(until([&] { return e().sceneName() == "GoatSelectionScene" && !e().find("LoadingPage"); }, 1500));
  seconds(2);
  expectPicture(capture("menu-flight-" + size));
  ASSERT_TRUE(settle());
  seconds(1);
  expectPicture(capture("menu-" + size));
  expectPage("MenuButtons");
  ASSERT_TRUE(go(GV::g_sMenu_SettingsButton, eCURRENTPAGE::Settings));
  seconds(0.5f);
  expectPicture(capture("settings-" + size));
  expectPage("SettingsPage");
  {
    // Everything of the settings page inside its one panel, nothing running into anything else.
    std::vector<std::string> inside = {"SettingsPanelTitleBand",
                                       GV::g_sSettingsCloseButton,
                                       GV::g_sSoundButton,
                                       "SettingsMoreGames",
                                       "PromoButton",
                                       "OptionMusicDown",
                                       "OptionMusicUp",
                                       "OptionEffectsDown",
                                       "OptionEffectsUp",
                                       "OptionCameraShake",
                                       "OptionShowFps",
                                       "OptionQuality",
                                       "OptionInvertCamera",
                                       "RateUsButton",
                                       "ShareButton",
                                       "AchievementsLabel"};
    for (int n = 1; n <= 10; ++n) inside.push_back("AchievementBadge" + std::to_string(n));
    e2e::expectInsidePanel("SettingsPanel", inside);
    // Each badge card shows its name and its progress; the locked ones are drawn grey.
    for (int n = 1; n <= 10; ++n) {
      auto* name = e().find("AchievementName" + std::to_string(n))->getComponent<eng::ui::ScreenText>();
      auto* progress = e().find("AchievementProgress" + std::to_string(n))->getComponent<eng::ui::ScreenText>();
      EXPECT_FALSE(name->text.empty());
      EXPECT_NE(progress->text.find(" / "), std::string::npos) << progress->text;
    }
    EXPECT_EQ(e().find("AchievementProgress1")->getComponent<eng::ui::ScreenText>()->text, "200 / 200")
        << "unlocked: done";
    EXPECT_EQ(e().find("AchievementProgress2")->getComponent<eng::ui::ScreenText>()->text, "0 / 500");
    auto disc = [&](int n) {
      return e().find("AchievementBadgeDisc" + std::to_string(n))->getComponent<eng::ui::ScreenImage>()->texture;
    };
    EXPECT_NE(disc(1)->name(), disc(2)->name());
    EXPECT_NE(disc(2)->name().find("locked"), std::string::npos);
  }
  ASSERT_TRUE(tap("RateUsButton"));
  seconds(2.6f);
  expectPicture(capture("rate-popup-" + size));
  expectPage("RateUsPopUp");
  e2e::expectInsidePanel("RateMe_Popup",
                         {"RateMe_PopupTitleBand", "RateMe_yes", "RateMe_No", "RateMe_Star1", "RateMe_Star5"});
  ASSERT_TRUE(tap("RateMe_No"));
  seconds(0.8f);
  ASSERT_FALSE(shown("RateUsPopUp"));
  ASSERT_TRUE(tap("ShareButton"));
  seconds(1.0f);
  expectPicture(capture("share-popup-" + size));
  expectPage("SharePage");
  e2e::expectInsidePanel("SharePopUp", {"SharePopUpTitleBand", "ShareBtn", "FBBtn"});
  key(eng::Key::Escape);  // closes the pop-up and the settings page together
  ASSERT_TRUE(until([&] { return page() == eCURRENTPAGE::Menu; }, 300));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
  seconds(1);
  expectPicture(capture("theme-" + size));
  ASSERT_TRUE(shown("CityLock"));
  expectPage("ThemeSelection");
  e2e::expectInsidePanel(GV::g_sVillageThemeButton,
                         {GV::g_sVillageThemeButton + "Picture", GV::g_sVillageThemeButton + "TitleBand"});
  e2e::expectInsidePanel(GV::g_sCityThemeButton,
                         {GV::g_sCityThemeButton + "Picture", GV::g_sCityThemeButton + "TitleBand"});
  ASSERT_TRUE(go(GV::g_sVillageThemeButton, eCURRENTPAGE::Mode));
  seconds(1);
  expectPicture(capture("mode-" + size));
  expectPage("ModeSelection");
  ASSERT_TRUE(go(GV::g_sTimeTrialButton, eCURRENTPAGE::GoatSelection));
  seconds(1.5f);
  expectPicture(capture("goat-" + size));
  expectPage("GoatSelection");
  {
    // The name ribbon stands under its goat: their middles within a twentieth of the screen.
    const eng::Rect ribbon = *eng::ui::findDrawnRect("GoatName");
    const eng::Vec2 goat = onScreen(e().find("MenuGoat1")->transform().position() + eng::Vec3(0, 0.6f, 0));
    EXPECT_NEAR(ribbon.x + ribbon.width / 2, goat.x, 0.05f * static_cast<float>(w))
        << "the goat stands at x " << goat.x;
    EXPECT_LT(ribbon.y + ribbon.height, goat.y) << "below it";
  }
  ASSERT_TRUE(go(GV::g_sNextGoatButton, eCURRENTPAGE::GoatSelection));
  seconds(0.3f);
  expectPicture(capture("goat2-locked-" + size));
  ASSERT_TRUE(shown("GoatPriceBadge"));
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPagesOnScreens,
                         ::testing::Values(std::pair{1280, 800}, std::pair{2400, 1080}, std::pair{1920, 1080},
                                           std::pair{1024, 768}, std::pair{800, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
