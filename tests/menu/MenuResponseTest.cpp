// How soon the menu answers a tap, counted in frames of the fixed 1/60 s step. From a fresh store,
// booted through the loading page as a launch is, and again after coming back Home from a session:
// every button tapped once its page has come to rest pops at once, and within half a second the
// page starts to move (or the camera, for the goat arrows; or the loading page, for the goat).
#include <map>
#include <vector>

#include "menu/MenuTestKit.h"
#include "platform/core/Alpha.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenElement.h"

using GV = GlobalVariables;

namespace {

constexpr int kHalfSecond = 30;  // frames

enum class Answer {
  Page,     ///< the pop, then the page moves
  Camera,   ///< the pop, then the camera flies to the next goat
  PopOnly,  ///< the pop and nothing more (the locked city)
  Scene,    ///< the loading page comes (the goat box, no pop)
};

struct Step {
  const char* button;  ///< "" for the goat box
  eCURRENTPAGE after;
  Answer answer;
};

// Every button of every page that animates, each page left by each of its ways out.
const Step kWalk[] = {
    {"SettingsButton", eCURRENTPAGE::Settings, Answer::Page},
    {"SettingsPageClose", eCURRENTPAGE::Menu, Answer::Page},
    {"MenuPagePlayButton", eCURRENTPAGE::Theme, Answer::Page},
    {"ThemeSelectionBackButton", eCURRENTPAGE::Menu, Answer::Page},
    {"MenuPagePlayButton", eCURRENTPAGE::Theme, Answer::Page},
    {"CityThemeButton", eCURRENTPAGE::Theme, Answer::PopOnly},  // locked on this store
    {"VillageThemeButton", eCURRENTPAGE::Mode, Answer::Page},
    {"ModeCloseButton", eCURRENTPAGE::Theme, Answer::Page},
    {"VillageThemeButton", eCURRENTPAGE::Mode, Answer::Page},
    {"Time_TrialButton", eCURRENTPAGE::GoatSelection, Answer::Page},
    {"MoveToNextGoat", eCURRENTPAGE::GoatSelection, Answer::Camera},
    {"MoveToPrevGoat", eCURRENTPAGE::GoatSelection, Answer::Camera},
    {"GoatSelectionBackBtn", eCURRENTPAGE::Theme, Answer::Page},
    {"VillageThemeButton", eCURRENTPAGE::Mode, Answer::Page},
    {"Time_TrialButton", eCURRENTPAGE::GoatSelection, Answer::Page},
    {"", eCURRENTPAGE::GoatSelection, Answer::Scene},
};

class MenuResponse : public MenuFixture {
 protected:
  /// What a player sees of one screen element.
  struct Look {
    bool shown = false;
    eng::Rect rect{};
    eng::Vec3 position{0};
    float alpha = 1;
    bool operator==(const Look&) const = default;
  };
  using Looks = std::map<const eng::ui::ScreenElement*, Look>;

  Looks looks() {
    Looks out;
    e().forEachObject([&](eng::GameObject& o) {
      for (const auto& c : o.components())
        if (auto* el = dynamic_cast<const eng::ui::ScreenElement*>(c.get())) {
          const auto* a = dynamic_cast<const eng::AlphaTarget*>(el);
          const bool shown = el->isActiveAndEnabled();
          out[el] = {shown, shown ? el->screenRect() : eng::Rect{}, o.transform().localPosition(), a ? a->alpha() : 1};
        }
    });
    return out;
  }
  bool handedOver() { return e().sceneName() == "GoatSelectionScene" && !e().find("LoadingPage"); }
  bool tweening(const char* name) {
    const eng::GameObject* o = e().find(name);
    return o && eng::tween::isTweening(*o);
  }
  /// Steps until no shown screen element moves (and, with `camera`, the camera neither); returns
  /// the frames it took.
  int untilStill(bool camera, int maxFrames = 600) {
    for (int n = 0; n < maxFrames; ++n) {
      bool moving = camera && tweening("Main Camera");
      for (const auto& [el, look] : looks())
        if (look.shown && eng::tween::isTweening(el->gameObject())) moving = true;
      if (!moving) return n;
      tick();
    }
    return maxFrames;
  }

  struct Frames {
    int pop = -1, move = -1;  ///< frames after the tap; -1: not within the watch
  };
  /// Taps (one frame's press and release), then watches for the pop and the move frame by frame.
  Frames tapAndWatch(const Step& s) {
    eng::GameObject* button = s.button[0] ? e().find(s.button) : nullptr;
    eng::Vec2 at = screenCentre();
    if (button) at = button->getComponent<eng::ui::ScreenElement>()->screenRect().center();
    const Looks before = looks();
    const eng::Vec3 restScale = button ? button->transform().localScale() : eng::Vec3(0);
    const eng::Vec3 camera = e().find("Main Camera")->transform().position();
    e().input().touchDown(5, at);
    e().input().touchUp(5);
    Frames f;
    for (int n = 1; n <= 2 * kHalfSecond && (f.pop < 0 || (f.move < 0 && s.answer != Answer::PopOnly)); ++n) {
      tick();
      if (s.answer == Answer::Scene) {
        if (e().sceneName() == "LoadingScene") return {.pop = 0, .move = n};
        continue;
      }
      if (f.pop < 0 && button && button->transform().localScale() != restScale) f.pop = n;
      if (f.move >= 0) continue;
      if (s.answer == Answer::Camera) {
        if (glm::length(e().find("Main Camera")->transform().position() - camera) > 1e-4f) f.move = n;
        continue;
      }
      const Looks now = looks();
      for (const auto& [el, look] : before) {
        auto it = now.find(el);
        if (it == now.end()) continue;
        Look was = look, is = it->second;
        if (&el->gameObject() == button) was.rect = is.rect = {};  // its own swell is the pop, not a move
        if (!(was == is)) f.move = n;
      }
    }
    return f;
  }

  /// Walks every step, tapping each button once its page has come to rest.
  void walk() {
    bool flew = false;
    for (const Step& s : kWalk) {
      SCOPED_TRACE(s.button[0] ? s.button : "the goat");
      // A flight from goat to goat holds taps until it arrives: the steps around one wait for it.
      untilStill(flew || s.answer == Answer::Camera);
      flew = s.answer == Answer::Camera;
      if (s.answer == Answer::Scene) {
        ASSERT_TRUE(until([&] { return menu()->isGoatSelectionEnable; }, 120));
      }
      const Frames f = tapAndWatch(s);
      if (s.answer != Answer::Scene) {
        EXPECT_GE(f.pop, 1) << "the press pops";
        EXPECT_LE(f.pop, 2);
      }
      if (s.answer != Answer::PopOnly) {
        EXPECT_GE(f.move, 1) << "something moves";
        EXPECT_LE(f.move, kHalfSecond) << "within half a second";
      }
      if (s.answer == Answer::Scene) return;
      ASSERT_TRUE(until([&] { return page() == s.after; }, 300)) << "reaches its page";
    }
  }

  /// Boots as a launch does: the loading page, then the menu handed over.
  void boot() {
    e().loadSceneNow("LoadingScene");
    ASSERT_TRUE(until([&] { return handedOver(); }, 1500));
  }
  /// From the goat tap to the session, then Home by the named button, back to the menu.
  void sessionThenHome(const std::string& home) {
    ASSERT_TRUE(until([&] { return gm() && state() != eGAME_STATE::InitialState; }, 1500)) << "no session";
    key(eng::Key::Escape);  // the task page closes
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    seconds(1);
    if (home == "pause_Home") {
      key(eng::Key::Escape);
      ASSERT_TRUE(until([&] { return shown("PausePage"); }, 120));
    } else {
      gm()->SetToGameOver("test");
      ASSERT_TRUE(until([&] { return shown("TimeOut"); }, 300));
    }
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap(home));
    ASSERT_TRUE(until([&] { return handedOver(); }, 1500)) << "back at the menu";
  }
};

}  // namespace

TEST_F(MenuResponse, EveryTapAnswersWithinHalfASecondOnTheFirstLaunchAndAfterComingHome) {
  // A fresh store, but for the tutorial, which would keep the pause page's Home from acting.
  PlayerPrefs::SetInt(PrefKeys::tutorialIndex, 1);
  boot();
  ASSERT_TRUE(camera()->isOpeningFlight()) << "the first menu of a launch flies the opening";
  EXPECT_LE(untilStill(false), 120) << "the menu page is in, still, within two seconds of the loading page";
  {
    SCOPED_TRACE("first launch");
    walk();
  }
  for (const char* home : {"pause_Home", "TU_Home"}) {
    SCOPED_TRACE(std::string("back from a session by ") + home);
    sessionThenHome(home);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISGameStart), 1) << "this run has had its first appearance";
    EXPECT_FALSE(camera()->isOpeningFlight());
    EXPECT_LE(untilStill(false), 60) << "a later entry is the quick one";
    walk();
  }
}
