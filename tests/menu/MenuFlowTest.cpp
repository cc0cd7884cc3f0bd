// The menu scene's page flow: first-run defaults, the walk to a session in each theme and mode,
// the locks and unlocks, the goat page, blocked taps, the intro skip, retry, back keys and pop-ups.
#include <cmath>

#include "menu/MenuGoatManager.h"
#include "menu/MenuTestKit.h"
#include "menu/PopUps.h"
#include "platform/core/WaypointPath.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"

using GV = GlobalVariables;

namespace {
// Drives the menu scene as a player would and checks the page reached, the stored preferences, the
// camera and what is visible. A test seeds preferences through openMenu(), moves between pages
// with go(), or uses tap(), press() and key() where the page may refuse, then reads the state
// back. Preferences and the statics of GlobalVariables and GoatMenuHandler outlive a scene load,
// so loops write the keys they depend on again in each pass. ISGameStart and ISGameStart_Camera at
// 1 stand for a run in which the menu has already opened; at 0 the long opening plays. While
// g_bIsAnimationAvailable is true, taps are ignored.
class Menu : public MenuFixture {};

std::string textOf(eng::Engine& e, const std::string& name) {
  eng::GameObject* o = e.findIncludingInactive(name);
  auto* t = o ? o->getComponent<eng::ui::ScreenText>() : nullptr;
  return t ? t->text : std::string("<none>");
}
}  // namespace

TEST_F(Menu, FirstRunWritesTheDefaultsLocksTheCityAndFliesTheOpening) {
  openMenu();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsPlayerPrefs), 1);
  EXPECT_TRUE(PlayerPrefs::HasKey(PrefKeys::tutorialIndex));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled), 1);
  EXPECT_TRUE(PlayerPrefs::HasKey(PrefKeys::FreeModePurchased));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::TotalThemeEnabled)) << "the city stays locked";
  EXPECT_EQ(page(), eCURRENTPAGE::Menu);
  ASSERT_NE(camera(), nullptr);
  EXPECT_TRUE(camera()->isOpeningFlight());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera), 1);
  EXPECT_FALSE(GV::g_bIsAnimationAvailable) << "the first appearance leaves taps open beside the flight";
  // 0.3 is the dimmed look of the button before free roam is bought; after the purchase it stands
  // at 0.8.
  EXPECT_FLOAT_EQ(alphaOf(GV::g_sFreeRoamButton), 0.3f);
}

TEST_F(Menu, FirstRunDefaultsKeepProgressAlreadyStored) {
  // Points and the tutorial earned in a session started before the menu ever opened survive it.
  openMenu({{PrefKeys::TotalScoreInGame, 7200}, {PrefKeys::tutorialIndex, 1}});
  // The seeded keys do not include this one, so the first-run defaults did run. They fill in the
  // missing goat count and leave the two stored values alone.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsPlayerPrefs), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame), 7200);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::tutorialIndex), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled), 1);
}

TEST_F(Menu, ASecondMenuInTheRunPlacesTheCameraAndEntersQuickly) {
  // With both opening keys at 1 the camera skips the flight and stands at MenuPos from the start.
  openMenu({{PrefKeys::ISGameStart_Camera, 1}, {PrefKeys::ISGameStart, 1}});
  EXPECT_FALSE(camera()->isOpeningFlight());
  const eng::Vec3 at = e().find("MenuPos")->transform().position();
  EXPECT_LT(glm::length(camera()->transform().position() - at), 1e-3f);
  seconds(0.7f);
  EXPECT_FALSE(GV::g_bIsAnimationAvailable) << "the quick entry opens taps at 0.65 s";
}

TEST_F(Menu, EachThemeAndModeLoadsItsSceneWithTheChosenGoat) {
  const struct {
    const char* theme;
    const char* mode;
    // The village has a scene of its own for free roam, while the city uses one scene for both
    // modes, so there only the mode variable tells them apart.
    const char* scene;
  } cases[] = {
      {"VillageThemeButton", "Time_TrialButton", "Village_Theme"},
      {"VillageThemeButton", "Free_RoamButton", "Village_ThemeFreeMode"},
      {"CityThemeButton", "Time_TrialButton", "City_Theme"},
      {"CityThemeButton", "Free_RoamButton", "City_Theme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " " + c.mode);
    // The theme, mode and goat chosen in the previous pass would otherwise still be set, and a
    // page that failed to store its choice could pass unnoticed.
    GV::resetToDefaults();
    GoatMenuHandler::sessionStarted = false;  // no rating request over the walk
    openMenu({{PrefKeys::IsPlayerPrefs, 1},
              {PrefKeys::TotalThemeEnabled, 2},
              {PrefKeys::FreeModePurchased, 1},
              {PrefKeys::TotalGoatEnabled, 2},
              {PrefKeys::TotalScoreInGame, 12000},
              {PrefKeys::ISGameStart, 1},
              {PrefKeys::ISGameStart_Camera, 1}});
    ASSERT_TRUE(walkToGoats(c.theme, c.mode));
    // The goat page opens on goat 1, so one step forward selects goat 2, which the stored count of
    // 2 leaves open to play.
    ASSERT_TRUE(go(GV::g_sNextGoatButton, eCURRENTPAGE::GoatSelection));
    EXPECT_EQ(menu()->mi_SelectedGoatID, 2);
    // A press in the centre, away from the arrows, plays the goat on display. The game scene is
    // not loaded directly: its name is left in g_sSceneToBeLoaded and LoadingScene comes first.
    press(screenCentre());
    EXPECT_EQ(e().sceneName(), "LoadingScene");
    EXPECT_EQ(GV::g_sSceneToBeLoaded, c.scene);
    EXPECT_EQ(GV::g_iCurrentGoatSelected, 2);
  }
}

TEST_F(Menu, TheCityUnlocksAtTenThousandAndStaysUnlocked) {
  const struct {
    // 9999 is one point short, 10000 is the exact limit, and an empty bank with the city already
    // open shows that the unlock is not taken back.
    int bank, enabledBefore;
    bool indicator;
    int enabledAfter;
    eCURRENTPAGE afterCity;
  } cases[] = {
      {9999, 0, true, 0, eCURRENTPAGE::Theme},
      {10000, 0, false, 2, eCURRENTPAGE::Mode},
      {0, 2, false, 2, eCURRENTPAGE::Mode},  // points spent since: never lowered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    openMenu({{PrefKeys::IsPlayerPrefs, 1},
              {PrefKeys::TotalScoreInGame, c.bank},
              {PrefKeys::ISGameStart, 1},
              {PrefKeys::ISGameStart_Camera, 1},
              {PrefKeys::TotalThemeEnabled, c.enabledBefore}});
    ASSERT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
    // The theme page has settled the unlock by the time it is open, before the city is tapped: the
    // lock is gone and the count is stored.
    EXPECT_EQ(shown("CityLock"), c.indicator);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalThemeEnabled), c.enabledAfter);
    // Unlike free roam, the city costs nothing: a bank of 10000 is still 10000 after the unlock.
    EXPECT_EQ(textOf(e(), "ThemePoints"), std::to_string(c.bank));
    // A plain tap rather than go(), because with 9999 points the page must stay where it is. The
    // advert is asked for in both outcomes.
    ASSERT_TRUE(tap(GV::g_sCityThemeButton));
    seconds(1.5f);
    EXPECT_EQ(page(), c.afterCity);
    EXPECT_TRUE(requested("levelselection"));
  }
}

TEST_F(Menu, FreeRoamCostsTwoThousandFiveHundredPoints) {
  // One point short and the exact price, the two sides of the limit.
  for (int bank : {2499, 2500}) {
    SCOPED_TRACE(bank);
    openMenu({{PrefKeys::IsPlayerPrefs, 1},
              {PrefKeys::TotalScoreInGame, bank},
              {PrefKeys::ISGameStart, 1},
              {PrefKeys::ISGameStart_Camera, 1},
              {PrefKeys::FreeModePurchased, 0}});
    ASSERT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
    ASSERT_TRUE(go(GV::g_sVillageThemeButton, eCURRENTPAGE::Mode));
    // The lock shows even with 2500 points in the bank: having enough does not unlock free roam,
    // the tap on its button does.
    EXPECT_TRUE(shown("FreeModeLock"));
    // Forgets the requests made on the way to this page, so the check at the end of the pass sees
    // only what the free roam tap asks for.
    eng::AdvertService::clearRequests();
    ASSERT_TRUE(tap(GV::g_sFreeRoamButton));
    seconds(2);
    if (bank < 2500) {
      EXPECT_EQ(page(), eCURRENTPAGE::Mode);
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame), 2499);
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FreeModePurchased), 0);
    } else {
      EXPECT_EQ(page(), eCURRENTPAGE::GoatSelection);
      EXPECT_EQ(GV::mGamePlayMode, eGAMEPLAY_MODE::FREE_ROAM);
      // The price is taken from the bank: 2500 - 2500 = 0.
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame), 0);
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FreeModePurchased), 1);
      EXPECT_FLOAT_EQ(alphaOf(GV::g_sFreeRoamButton), 0.8f);
    }
    EXPECT_FALSE(requested("levelselection")) << "the unlock path asks for no advert";
  }
}

TEST_F(Menu, GoatUnlocksFollowTheBankAndTheBadgeShowsWhatALockedGoatNeeds) {
  const struct {
    // A bank that reaches a price sets the count to match, even downwards: 18500 turns 3 into 2. A
    // bank too small to buy a goat leaves the count as it was, so 5000 keeps 3 and 0 keeps 5.
    int bank, enabledBefore, enabledAfter;
  } cases[] = {{25000, 1, 3}, {18500, 3, 2}, {5000, 3, 3}, {40000, 4, 5}, {0, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    openMenu({{PrefKeys::IsPlayerPrefs, 1},
              {PrefKeys::TotalScoreInGame, c.bank},
              {PrefKeys::ISGameStart, 1},
              {PrefKeys::ISGameStart_Camera, 1},
              {PrefKeys::TotalGoatEnabled, c.enabledBefore}});
    ASSERT_TRUE(walkToGoats(GV::g_sVillageThemeButton, GV::g_sTimeTrialButton));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled), c.enabledAfter);
    EXPECT_FALSE(shown("GoatPriceBadge")) << "goat 1 is never locked";
    // Goat 1 is the first in the row, so there is nothing to go back to.
    EXPECT_FALSE(shown(GV::g_sPrevGoatButton));
    EXPECT_TRUE(shown(GV::g_sNextGoatButton));
  }
  // Bank 25000: goat 4 shows $30000; goat 5 hides the next button; and back to 4 shows both.
  openMenu({{PrefKeys::IsPlayerPrefs, 1},
            {PrefKeys::TotalScoreInGame, 25000},
            {PrefKeys::ISGameStart, 1},
            {PrefKeys::ISGameStart_Camera, 1},
            {PrefKeys::TotalGoatEnabled, 1}});
  ASSERT_TRUE(walkToGoats(GV::g_sVillageThemeButton, GV::g_sTimeTrialButton));
  // Three steps lead from goat 1 to goat 4, the first one locked at 25000 points. Locked goats can
  // still be looked at, and the row can be followed past them.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(go(GV::g_sNextGoatButton, eCURRENTPAGE::GoatSelection));
  EXPECT_EQ(menu()->mi_SelectedGoatID, 4);
  EXPECT_TRUE(shown("GoatPriceBadge"));
  EXPECT_EQ(textOf(e(), "GoatPriceText"), "$30000");
  press(screenCentre());
  EXPECT_EQ(e().sceneName(), "GoatSelectionScene") << "a locked goat cannot be played";
  ASSERT_TRUE(go(GV::g_sNextGoatButton, eCURRENTPAGE::GoatSelection));
  EXPECT_FALSE(shown(GV::g_sNextGoatButton));
  EXPECT_TRUE(shown(GV::g_sPrevGoatButton));
  ASSERT_TRUE(go(GV::g_sPrevGoatButton, eCURRENTPAGE::GoatSelection));
  EXPECT_TRUE(shown(GV::g_sNextGoatButton));
  EXPECT_TRUE(shown(GV::g_sPrevGoatButton));
}

TEST_F(Menu, TheCameraFliesGoatToGoatAndTapsWaitForItsArrival) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  ASSERT_TRUE(walkToGoats(GV::g_sVillageThemeButton, GV::g_sTimeTrialButton));
  // Gives the world position of the first or last point of a named camera path.
  auto pathEnd = [&](const std::string& name, bool last) {
    auto pts = eng::WaypointPath::find(name)->worldPoints();
    return last ? pts.back() : pts.front();
  };
  ASSERT_TRUE(go(GV::g_sNextGoatButton, eCURRENTPAGE::GoatSelection));
  // go() would wait for the arrival, so the step from goat 2 to goat 3 is a bare tap, which lets
  // the test look at the camera in mid-flight.
  ASSERT_TRUE(tap(GV::g_sNextGoatButton));
  seconds(0.5f);
  EXPECT_TRUE(GV::g_bIsAnimationAvailable) << "blocked while flying";
  // 3.8 s after the tap the flight is over, taps are open again and the camera stands on the last
  // point of the path.
  seconds(3.3f);
  EXPECT_FALSE(GV::g_bIsAnimationAvailable);
  EXPECT_LT(glm::length(camera()->transform().position() - pathEnd("CameraFocusOnGoat3", true)), 0.01f);
  ASSERT_TRUE(go(GV::g_sPrevGoatButton, eCURRENTPAGE::GoatSelection));
  EXPECT_LT(glm::length(camera()->transform().position() - pathEnd("CameraFocusOnGoat3", false)), 0.01f)
      << "previous flies the same path reversed";
  const eng::Vec3 before = camera()->transform().position();
  // Called directly, since the arrows cannot ask for a step from a goat to itself. The positions
  // are compared exactly because no movement at all is expected.
  camera()->moveCameraOnGoatChange(2, 2);
  seconds(0.5f);
  EXPECT_EQ(camera()->transform().position(), before) << "equal goats: nothing moves";
}

TEST_F(Menu, TapsAreIgnoredWhileAPageAnimatesOrUnderAPopUp) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  // tap() returning true says only that the button was found and pressed, not that the page acted
  // on it; the page check below shows that it did not.
  ASSERT_TRUE(tap(GV::g_sMenu_PlayButton));  // during the entry
  seconds(1.5f);
  EXPECT_EQ(page(), eCURRENTPAGE::Menu);
  ASSERT_TRUE(settle());
  e().findIncludingInactive("RateUsPopUp")->setActive(true);
  // One frame is enough for the pop-up to raise isPopUpEnable, which is what blocks the page
  // beneath it.
  tick();
  EXPECT_TRUE(menu()->isPopUpEnable);
  ASSERT_TRUE(tap(GV::g_sMenu_PlayButton));
  seconds(1.5f);
  EXPECT_EQ(page(), eCURRENTPAGE::Menu);
  key(eng::Key::Escape);  // closes the pop-up: the menu takes taps again at once
  EXPECT_FALSE(menu()->isPopUpEnable);
  EXPECT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
}

TEST_F(Menu, ATapAnywhereWhileTheOpeningFlightRunsCutsItShort) {
  // Before the buttons show, while they come in, once they are in, and after the first five
  // seconds; in the centre and away from it (never on a button).
  const struct {
    const char* when;
    // Seconds from the opening of the menu to the tap. The flight must still be running at the
    // latest of them, 6 s, which the loop asserts before it presses.
    float after;
    eng::Vec2 at;  // fractions of the screen
  } cases[] = {
      {"before the buttons show, in a corner", 0.1f, {0.97f, 0.97f}},
      {"while the buttons come in, in the centre", 1.2f, {0.5f, 0.5f}},
      {"once the buttons are in, at the right edge", 3.0f, {0.97f, 0.5f}},
      {"after five seconds, at the top", 6.0f, {0.3f, 0.97f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    openMenu({{PrefKeys::ISGameStart, 0}, {PrefKeys::ISGameStart_Camera, 0}});  // a new run: the opening flies
    seconds(c.after);
    ASSERT_TRUE(camera()->isOpeningFlight());
    // press() takes pixels, so the fractions are scaled by the screen size.
    press({c.at.x * e().screenWidth(), c.at.y * e().screenHeight()});
    EXPECT_FALSE(camera()->isOpeningFlight());
    const eng::Vec3 at = e().find("MenuPos")->transform().position();
    EXPECT_LT(glm::length(camera()->transform().position() - at), 1e-3f) << "at the menu's place at once";
    // Cutting the flight short also switches the buttons to the quick entry, which is over well
    // within 0.8 s.
    seconds(0.8f);
    EXPECT_FALSE(GV::g_bIsAnimationAvailable) << "the buttons are in, quickly, and take taps";
    // The place where the Play button comes to rest. A slow entry still running, or one stopped
    // halfway, would leave it elsewhere.
    EXPECT_LT(glm::length(e().find(GV::g_sMenu_PlayButton)->transform().localPosition() - eng::Vec3(0.42f, 0.2f, 0)),
              1e-4f);
    EXPECT_NEAR(alphaOf("MenuTitle"), 1, 1e-4f);
    // The tap that ends the flight must not also act on the page.
    EXPECT_EQ(page(), eCURRENTPAGE::Menu);
  }
}

TEST_F(Menu, PlayPressedDuringTheOpeningFlightEndsOnTheThemePagesUsualView) {
  // The buttons show early in the flight; the theme page must not keep the height and slant the
  // flight had reached when Play was pressed.
  for (int camera : {1, 0}) {
    SCOPED_TRACE(camera ? "no flight" : "during the flight");
    openMenu({{PrefKeys::ISGameStart, 0}, {PrefKeys::ISGameStart_Camera, camera}});
    // Waits for the button's own movement alone, because the flight goes on after the buttons are
    // in and the tap has to fall within it.
    ASSERT_TRUE(until([&] { return !eng::tween::isTweening(*e().find(GV::g_sMenu_PlayButton)); }, 300));
    EXPECT_EQ(this->camera()->isOpeningFlight(), camera == 0);
    ASSERT_TRUE(tap(GV::g_sMenu_PlayButton));
    ASSERT_TRUE(until([&] { return page() == eCURRENTPAGE::Theme; }, 120));
    seconds(10);  // the glide, and the turn that eases out
    const eng::Transform& menuPos = e().find("MenuPos")->transform();
    const eng::Vec3 themePos = e().find("ThemePos")->transform().position();
    // The theme view takes x and z from ThemePos but keeps the height of the menu view, and it
    // faces 30 degrees further round the vertical axis.
    const eng::Vec3 want(themePos.x, menuPos.position().y, themePos.z);
    EXPECT_LT(glm::length(this->camera()->transform().position() - want), 0.01f);
    const eng::Vec3 angles = this->camera()->transform().eulerAngles();
    const eng::Vec3 wantAngles = menuPos.eulerAngles() + eng::Vec3(0, 30, 0);
    // std::remainder brings the difference into -180 to 180, so angles on either side of a full
    // turn count as close: 359.8 against 0.1 gives -0.3, not 359.7.
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(std::remainder(angles[axis] - wantAngles[axis], 360.0f), 0, 0.5f) << "axis " << axis;
  }
}

TEST_F(Menu, RetryOpensOnTheThemePageAndItsBackLeadsToTheMenuPage) {
  // Set before the scene opens, because the menu reads the flag as it starts and clears it. If it
  // stayed set, the next opening would also start on the theme page.
  GoatMenuHandler::isRetryPress = true;
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  EXPECT_EQ(page(), eCURRENTPAGE::Theme);
  EXPECT_FALSE(GoatMenuHandler::isRetryPress);
  EXPECT_FALSE(shown("MenuButtons"));
  ASSERT_TRUE(go(GV::g_sTheme_BackButton, eCURRENTPAGE::Menu));
  EXPECT_TRUE(shown("MenuButtons"));
  // The camera has to be told of the way back as well, even though this run began without showing
  // the menu page.
  EXPECT_EQ(camera()->mNextPage, eCURRENTPAGE::Menu);
}

TEST_F(Menu, BackKeysFollowEachPagesRule) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  ASSERT_TRUE(settle());
  key(eng::Key::Escape);
  seconds(1);
  EXPECT_EQ(page(), eCURRENTPAGE::Menu) << "the menu page ignores the back key";
  ASSERT_TRUE(go(GV::g_sMenu_SettingsButton, eCURRENTPAGE::Settings));
  // The flag is set by hand, without a real pop-up, so that Escape tests the page's own rule and
  // not the closing of a pop-up.
  menu()->isPopUpEnable = true;  // the settings page closes even under a pop-up
  key(eng::Key::Escape);
  EXPECT_TRUE(until([&] { return page() == eCURRENTPAGE::Menu; }, 120));
  // The flag is lowered before moving on, since a raised one would block the taps that open the
  // next page.
  menu()->isPopUpEnable = false;
  ASSERT_TRUE(go(GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme));
  menu()->isPopUpEnable = true;  // the theme page does not
  key(eng::Key::Escape);
  seconds(1);
  EXPECT_EQ(page(), eCURRENTPAGE::Theme);
  menu()->isPopUpEnable = false;
  ASSERT_TRUE(go(GV::g_sVillageThemeButton, eCURRENTPAGE::Mode));
  menu()->isPopUpEnable = true;  // the mode page does
  key(eng::Key::Escape);
  EXPECT_TRUE(until([&] { return page() == eCURRENTPAGE::Theme; }, 120));
}

TEST_F(Menu, ASecondBackWhileAPageLeavesKeepsTheCameraOnItsCourse) {
  // A second back key or close tap while the page is still on its way out asks for the same page
  // again; the camera must still end up facing that page, not a further step round.
  struct Case {
    const char* name;
    // Points to the global button name. close is null where the back key is used, and is read only
    // when byKey is false.
    const std::string* open;
    eCURRENTPAGE opened;
    bool byKey;
    const std::string* close;
  };
  const Case cases[] = {
      {"theme page, back key twice", &GV::g_sMenu_PlayButton, eCURRENTPAGE::Theme, true, nullptr},
      {"settings page, close tapped twice", &GV::g_sMenu_SettingsButton, eCURRENTPAGE::Settings, false,
       &GV::g_sSettingsCloseButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
    ASSERT_TRUE(settle());
    // Taken once the menu has settled, as the direction the camera must return to.
    const eng::Vec3 menuAngles = camera()->transform().eulerAngles();
    ASSERT_TRUE(go(*c.open, c.opened));
    // The second request comes 0.25 s after the first, while the page is still leaving. If both
    // turned the camera, it would end one step beyond the menu's view.
    for (int i = 0; i < 2; ++i) {
      if (c.byKey)
        key(eng::Key::Escape);
      else
        ASSERT_TRUE(tap(*c.close));
      seconds(0.25f);
    }
    ASSERT_TRUE(until([&] { return page() == eCURRENTPAGE::Menu; }, 300));
    seconds(8);  // the turn eases out over a few seconds
    const eng::Vec3 now = camera()->transform().eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      const float off = std::remainder(now[axis] - menuAngles[axis], 360.0f);
      EXPECT_NEAR(off, 0, 0.5f) << "axis " << axis;
    }
  }
}

TEST_F(Menu, RatingStoresTheAnswerAndOpensOnlyWebAddresses) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  ASSERT_TRUE(settle());
  eng::GameObject* popup = e().findIncludingInactive("RateUsPopUp");
  popup->setActive(true);
  // Lets the pop-up finish coming in before its button is tapped.
  seconds(0.6f);
  ASSERT_TRUE(tap("RateMe_yes"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RateUsDone), 1);
  // The menu is released as soon as the answer is given, while the pop-up itself needs a moment
  // more to leave the screen.
  EXPECT_FALSE(menu()->isPopUpEnable);
  seconds(0.6f);
  EXPECT_FALSE(popup->activeSelf());

  const struct {
    const char* url;
    // Only http and https pass. Other schemes, an address containing a space and an empty one are
    // refused.
    bool web;
  } cases[] = {{"https://play.google.com/store/apps/details?id=x", true},
               {"http://example.org/rate", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"market://details?id=x", false},
               {"https://x.org/a b", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
}

TEST_F(Menu, EveryThirdSessionAsksForARatingUntilThePlayerRated) {
  for (int done : {0, 1}) {
    SCOPED_TRACE(done);
    // Two sessions are stored and one has just been played, so opening the menu counts the third.
    // The count goes up for a player who has rated too; only the pop-up is held back.
    PlayerPrefs::SetInt(GoatMenuHandler::kSessionsPlayedKey, 2);
    GoatMenuHandler::sessionStarted = true;
    openMenu({{PrefKeys::IsPlayerPrefs, 1},
              {PrefKeys::ISGameStart, 1},
              {PrefKeys::ISGameStart_Camera, 1},
              {PrefKeys::RateUsDone, done}});
    seconds(2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt(GoatMenuHandler::kSessionsPlayedKey), 3);
    EXPECT_EQ(shown("RateUsPopUp"), done == 0);
  }
}

TEST_F(Menu, TheGoatOnDisplayWalksAfterItsIdleClipsAndTheOthersOnlyIdle) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  auto* g1 = e().find("MenuGoat1")->getComponent<MenuGoatManager>();
  auto* g2 = e().find("MenuGoat2")->getComponent<MenuGoatManager>();
  ASSERT_TRUE(g1 && g2);
  // The limits count frames: up to a minute for the idle clips to run out, then 22 s for a walk of
  // 20 s.
  EXPECT_TRUE(until([&] { return g1->mb_Walking; }, 60 * 60)) << "goat 1 is the one on display";
  EXPECT_FALSE(g2->mb_Walking);
  EXPECT_TRUE(until([&] { return !g1->mb_Walking; }, 60 * 22)) << "the walk lasts 20 s";
  // After the walk the count begins again at 1, with a new round of idle clips.
  EXPECT_EQ(g1->mf_CompletedAnimationCount, 1);
}

TEST_F(Menu, QuittingAnywherePlaysTheLongOpeningAtTheNextLaunch) {
  // From the theme page after a retry (the menu page never shown) and from a session.
  GoatMenuHandler::isRetryPress = true;
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  ASSERT_EQ(page(), eCURRENTPAGE::Theme);
  e().applicationQuit();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera), 0);
  // Both keys are raised again, so the zeros read after the second quit can come only from
  // quitting within a session.
  PlayerPrefs::SetInt(PrefKeys::ISGameStart, 1);
  PlayerPrefs::SetInt(PrefKeys::ISGameStart_Camera, 1);
  play();
  e().applicationQuit();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera), 0);
}

TEST_F(Menu, TheBackgroundClearsTheOpeningKeysAndTheFrontPutsThemBack) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  // Both keys were stored as 1, so the zeros below come from the pause. They have to be written at
  // this point, because a process killed in the background gets no later chance.
  e().setPaused(true);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart), 0) << "killed in the background: a long opening next time";
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera), 0);
  e().setPaused(false);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart), 1) << "back in front: this run goes on as it was";
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera), 1);
}
