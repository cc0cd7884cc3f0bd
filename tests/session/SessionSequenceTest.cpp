// The session driven through sequences of events (falls, fatal zones, the kill depth, the last task,
// the countdown, unlock animations, pause and resume, background and foreground, boarding and
// leaving the car and the bike): a table of short sequences and a seeded random walk. After every
// step: at most one end page is shown, an ended session stays ended, the countdown runs only in
// play, the time scale is 1 outside the boarding's camera change (0 while a page holds the world),
// and a vehicle nobody drives is parked.
#include <random>
#include <sstream>

#include "characters/CharacterController.h"
#include "goals/TaskHandler.h"
#include "platform/physics/RigidBody.h"
#include "session/GameTimerHandler.h"
#include "session/PageMessages.h"
#include "session/Session.h"
#include "session/VehicleDrivingController.h"
#include "support/GameFixture.h"

namespace {

enum class Ev {
  Fall,          // the goat, on foot, drops below the world
  Water,         // the goat (or the vehicle it drives) goes into the pond
  FailZone,      // the goat, on foot, walks into a fail zone
  KillDepth,     // the car drops below the world
  LastTaskHit,   // the hit that completes the last open task slot (time trial)
  CountdownEnd,  // the countdown runs out (time trial)
  UnlockStart,   // an unlock animation takes over (the play-time check starts it only in play)
  UnlockEnd,     // ...and ends
  Pause,         // the pause button
  Resume,        // the back key on the pause page (which closes it)
  Background,
  Foreground,
  BoardCar,
  BoardBike,
  Leave,  // E while driving
  Drive,  // W held for a second
  Idle,   // a second goes by
};

const char* evName(Ev e) {
  constexpr const char* names[] = {"Fall",        "Water",     "FailZone", "KillDepth", "LastTaskHit", "CountdownEnd",
                                   "UnlockStart", "UnlockEnd", "Pause",    "Resume",    "Background",  "Foreground",
                                   "BoardCar",    "BoardBike", "Leave",    "Drive",     "Idle"};
  return names[static_cast<int>(e)];
}
constexpr int kEvents = static_cast<int>(Ev::Idle) + 1;

class SessionSequence : public GameFixture {
 protected:
  void start(const std::string& mode) {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play("village", mode);
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    ended_ = eGAME_STATE::InitialState;
    unlockOpen_ = false;
    log_.str("");
  }

  eng::GameObject& goat() { return CharacterController::Instance()->gameObject(); }
  eng::GameObject* vehicle(eGAME_CONTROLLER which) { return Session::vehicle(which); }
  VehicleDrivingController* driving(eGAME_CONTROLLER which) {
    eng::GameObject* v = vehicle(which);
    return v ? v->getComponent<VehicleDrivingController>() : nullptr;
  }
  bool onFoot() { return gm()->mGameController == eGAME_CONTROLLER::Character && !gm()->_bChangingController; }
  /// Puts `o` at `at` (its body too, when it has one: the transform is seen at once, the body from
  /// the next physics step, even while the world stands still).
  void teleport(eng::GameObject& o, eng::Vec3 at) {
    o.transform().setPosition(at);
    if (auto* body = o.getComponent<eng::RigidBody>(); body && !body->isKinematic()) {
      body->movePosition(at);
      body->setVelocity({0, 0, 0});
    }
    tick(3);
  }
  void into(const char* tag) {
    eng::GameObject* zone = e().findWithTag(tag);
    ASSERT_NE(zone, nullptr) << tag;
    // A metre under the zone's origin: inside the pond's volume, which lies below its surface.
    const eng::Vec3 at = zone->transform().position() - eng::Vec3(0, 1, 0);
    eng::GameObject* driven = vehicle(gm()->mGameController);
    teleport(driven ? *driven : goat(), at);
    until([&] { return isEnded(state()); }, 10);
  }
  /// Boards the car or the bike with E; returns whether E was pressed in play beside it.
  bool board(eGAME_CONTROLLER which) {
    eng::GameObject* v = vehicle(which);
    if (!v || !onFoot()) return false;
    // Beside this vehicle and well away from the other, which would otherwise be the nearer.
    eng::GameObject* other = vehicle(which == eGAME_CONTROLLER::Car ? eGAME_CONTROLLER::Bike : eGAME_CONTROLLER::Car);
    if (other && glm::distance(other->transform().position(), v->transform().position()) < 12)
      other->transform().setPosition(other->transform().position() + eng::Vec3(0, 0, 25));
    teleport(goat(), v->transform().position() + eng::Vec3(2.5f, 0.2f, 0));
    const bool inPlay = state() == eGAME_STATE::PlayState;
    key(eng::Key::E);
    return inPlay;
  }
  /// Boards, then waits into the camera change's slow motion (0.4 s to the seat, 0.8 s more to it).
  void boardIntoSlowMotion(eGAME_CONTROLLER which) {
    if (!board(which)) return;
    until(
        [&] {
          const eGAME_STATE s = state();
          return e().time().timeScale < 1 || (s != eGAME_STATE::PlayState && s != eGAME_STATE::CameraChangeState);
        },
        120);
  }

  void apply(Ev ev) {
    log_ << evName(ev) << ' ';
    switch (ev) {
      case Ev::Fall:
        if (onFoot()) teleport(goat(), goat().transform().position() + eng::Vec3(0, -150, 0));
        break;
      case Ev::Water:
        into("Water");
        break;
      case Ev::FailZone:
        if (onFoot()) into("LevelFailTrigger");
        break;
      case Ev::KillDepth:
        if (eng::GameObject* car = vehicle(eGAME_CONTROLLER::Car))
          teleport(*car, car->transform().position() + eng::Vec3(0, -150, 0));
        break;
      case Ev::LastTaskHit: {
        TaskHandler* t = TaskHandler::Instance();
        if (!t || t->TASK.size() < 4) break;
        for (int slot = 0; slot < 3; ++slot) t->TASK[slot] = "1";
        t->countRef(3) = std::max(0, t->target(3) - 1);
        Session::reportHit(eOBJECT_TYPE::SUNFLOWER, goat().transform().position());  // slot 3 in the village
        tick(2);
        break;
      }
      case Ev::CountdownEnd:
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->mf_LevelCompleteTimer = 0.02f;
        tick(3);
        break;
      case Ev::UnlockStart:
        if (!unlockOpen_ && state() == eGAME_STATE::PlayState) {
          unlockOpen_ = true;
          gm()->gameObject().sendMessage(AchievementAnimationStartedMessage{});
        }
        break;
      case Ev::UnlockEnd:
        if (unlockOpen_) {
          unlockOpen_ = false;
          gm()->gameObject().sendMessage(AchievementAnimationFinishedMessage{});
        }
        break;
      case Ev::Pause:
        tap("PauseButton");
        seconds(1.0f);  // its press animation, then the page's entrance
        break;
      case Ev::Resume:
        // Under an end page the back key would be that page's (Retry, Home): a scene change.
        if (shown("PausePage") && !shown("TimeOut") && !shown("LevelComplete")) key(eng::Key::Escape);
        seconds(0.6f);
        break;
      case Ev::Background:
        e().setPaused(true);
        break;
      case Ev::Foreground:
        e().setPaused(false);
        break;
      case Ev::BoardCar:
        boardIntoSlowMotion(eGAME_CONTROLLER::Car);
        break;
      case Ev::BoardBike:
        boardIntoSlowMotion(eGAME_CONTROLLER::Bike);
        break;
      case Ev::Leave:
        if (gm()->mGameController != eGAME_CONTROLLER::Character) key(eng::Key::E);
        seconds(0.5f);
        break;
      case Ev::Drive:
        e().input().key(eng::Key::W, true);
        seconds(1.0f);
        e().input().key(eng::Key::W, false);
        break;
      case Ev::Idle:
        seconds(1.0f);
        break;
    }
  }

  /// The invariants, after a probe frame that shows whether the countdown moved.
  void check() {
    SCOPED_TRACE(log_.str());
    GameTimerHandler* timer = GameTimerHandler::Instance();
    const float before = timer ? timer->mf_LevelCompleteTimer : 0;
    const eGAME_STATE was = state();
    tick();
    const eGAME_STATE now = state();
    if (timer && was != eGAME_STATE::PlayState && now != eGAME_STATE::PlayState) {
      EXPECT_EQ(timer->mf_LevelCompleteTimer, before) << "the countdown ran in " << stateName(now);
    }

    EXPECT_FALSE(shown("TimeOut") && shown("LevelComplete")) << "two end pages";
    if (isEnded(ended_)) {
      EXPECT_EQ(now, ended_) << "an ended session came back";
    }
    if (isEnded(now)) ended_ = now;

    const float scale = e().time().timeScale;
    const bool held = gm()->worldHeld() && scale == 0;
    if (now != eGAME_STATE::CameraChangeState && !held) {
      EXPECT_EQ(scale, 1.0f) << "time scale " << scale << " in " << stateName(now);
    }

    int unparked = 0;
    for (eGAME_CONTROLLER which : {eGAME_CONTROLLER::Car, eGAME_CONTROLLER::Bike}) {
      VehicleDrivingController* d = driving(which);
      if (!d || gm()->mGameController == which) continue;
      if (!d->parked() && d->enabled()) ++unparked;
    }
    // A boarding under way has unparked the vehicle being boarded, and only that one.
    EXPECT_LE(unparked, gm()->_bChangingController ? 1 : 0) << "a vehicle nobody drives is not parked";
  }

  void run(std::initializer_list<Ev> events) {
    for (Ev ev : events) {
      apply(ev);
      check();
      if (HasFatalFailure()) return;
    }
  }

  eGAME_STATE ended_ = eGAME_STATE::InitialState;
  bool unlockOpen_ = false;
  std::ostringstream log_;
};

}  // namespace

// Each row is a way the session used to end twice, end under a page, come back to life, keep the
// slow motion, or leave the wrong vehicle rolling; two rows are the ordinary ways back to play.
TEST_F(SessionSequence, ShortSequences) {
  using E = Ev;
  using S = eGAME_STATE;
  struct Row {
    const char* what;
    const char* mode;
    std::initializer_list<Ev> events;
    eGAME_STATE end;
  };
  const Row rows[] = {
      {"a fall during the badge stays lost",
       "timetrial",
       {E::UnlockStart, E::Fall, E::UnlockEnd, E::Idle},
       S::GameOverState},
      {"a win during the badge stays won",
       "timetrial",
       {E::UnlockStart, E::LastTaskHit, E::UnlockEnd},
       S::GameWinState},
      {"the badge gives play back", "timetrial", {E::UnlockStart, E::UnlockEnd, E::Idle}, S::PlayState},
      {"water after a win", "timetrial", {E::LastTaskHit, E::Water, E::Idle}, S::GameWinState},
      {"a fail zone after a win", "timetrial", {E::LastTaskHit, E::FailZone, E::Idle}, S::GameWinState},
      {"the kill depth after a win", "timetrial", {E::LastTaskHit, E::KillDepth, E::Idle}, S::GameWinState},
      {"the kill depth under the pause page, then close",
       "timetrial",
       {E::Pause, E::KillDepth, E::Resume, E::Idle},
       S::GameOverState},
      {"background, foreground, resume", "timetrial", {E::Background, E::Foreground, E::Resume, E::Idle}, S::PlayState},
      {"the pond in the boarding's slow motion", "freeroam", {E::BoardCar, E::Water, E::Idle}, S::GameOverState},
      {"the kill depth in the boarding's slow motion", "freeroam", {E::BoardCar, E::KillDepth}, S::GameOverState},
      {"the car left stops, the bike stays parked",
       "freeroam",
       {E::BoardCar, E::Idle, E::Drive, E::Leave, E::Idle},
       S::PlayState},
      {"the bike left stops, the car stays parked",
       "freeroam",
       {E::BoardBike, E::Idle, E::Drive, E::Leave, E::BoardCar, E::Idle, E::Leave},
       S::PlayState},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start(r.mode);
    run(r.events);
    EXPECT_EQ(state(), r.end) << stateName(state());
    e().setPaused(false);
  }
}

// A loss after a win leaves the level-complete page alone, and its back key still goes home.
TEST_F(SessionSequence, TheWinsPageKeepsItsBackKeyAfterALaterFall) {
  start("timetrial");
  run({Ev::LastTaskHit, Ev::Water, Ev::Idle, Ev::Idle});  // the page comes 1.5 s after the win
  EXPECT_TRUE(shown("LevelComplete"));
  EXPECT_FALSE(shown("TimeOut"));
  key(eng::Key::Escape);
  EXPECT_EQ(GlobalVariables::g_sSceneToBeLoaded, "GoatSelectionScene");
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

// Leaving a vehicle that was driven: it stands still where it was left, with the goat beside it.
TEST_F(SessionSequence, TheVehicleLeftStandsStill) {
  for (eGAME_CONTROLLER which : {eGAME_CONTROLLER::Car, eGAME_CONTROLLER::Bike}) {
    SCOPED_TRACE(which == eGAME_CONTROLLER::Car ? "car" : "bike");
    start("freeroam");
    const bool car = which == eGAME_CONTROLLER::Car;
    run({car ? Ev::BoardCar : Ev::BoardBike, Ev::Idle});
    ASSERT_EQ(gm()->mGameController, which);
    eng::GameObject* v = vehicle(which);
    e().input().key(eng::Key::W, true);
    seconds(2.0f);
    key(eng::Key::E);  // leaves with the throttle still held
    e().input().key(eng::Key::W, false);
    ASSERT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character);
    seconds(0.5f);
    const eng::Vec3 left = v->transform().position();
    seconds(3.0f);
    EXPECT_LT(glm::distance(v->transform().position(), left), 0.5f) << "nobody drives it";
    EXPECT_TRUE(driving(which)->parked());
  }
}

// A scene load from the boarding's slow motion leaves nothing of it to the menu.
TEST_F(SessionSequence, ASceneLoadGivesTheTimeScaleBack) {
  start("freeroam");
  board(eGAME_CONTROLLER::Car);
  ASSERT_TRUE(until([&] { return e().time().timeScale < 1; }, 120)) << "the boarding's slow motion";
  EXPECT_EQ(state(), eGAME_STATE::CameraChangeState);
  e().loadSceneNow("GoatSelectionScene");
  tick(2);
  EXPECT_EQ(e().time().timeScale, 1.0f);
}

// Every change of state is logged with its reason; a refused one too.
TEST_F(SessionSequence, StateChangesAreLoggedWithTheirReasons) {
  start("timetrial");
  run({Ev::Fall, Ev::CountdownEnd});
  EXPECT_TRUE(e().log().contains("Session state PlayState -> GameOverState: kill depth"));
  EXPECT_FALSE(gm()->enterState(eGAME_STATE::PlayState, "test"));
  EXPECT_TRUE(e().log().contains("Session state GameOverState stays, not PlayState: test"));
}

// The seeded random walk: long mixed sequences over both modes, a fresh session now and then.
TEST_F(SessionSequence, RandomWalk) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    start(seed % 2 ? "timetrial" : "freeroam");
    for (int step = 0; step < 60; ++step) {
      // An ended session is left for a new one after a few more steps.
      if (isEnded(state()) && rng() % 4 == 0) {
        e().setPaused(false);
        start(rng() % 2 ? "timetrial" : "freeroam");
        log_ << "| ";
      }
      apply(static_cast<Ev>(rng() % kEvents));
      check();
      if (HasFailure()) return;
    }
    e().setPaused(false);
  }
}
