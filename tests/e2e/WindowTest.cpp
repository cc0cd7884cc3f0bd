// The window as an input device: SDL events pushed into its queue come out as the engine's touches
// (pixels from the bottom-left), keys, pause on focus loss and resume, and quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Window.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

// Feeds made-up SDL events through the real window and checks what the engine's input reports a
// frame later. Each test builds events with the static helpers and passes them to frame(), which
// queues them, lets the window translate them and ticks the engine once. Phases and key edges
// belong to a single frame, so they have to be checked before the next call of frame(). Window and
// engine are new for every test, so no held button, finger or pause carries over.
struct WindowEvents : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";
    std::string error;
    window = app::Window::open({.width = 640, .height = 400, .vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    // Pumping first moves what the system has pending into SDL's queue; the flush can only drop
    // what is already there.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window system sent on opening
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    engine = std::make_unique<eng::Engine>(cfg);
    // The engine gets the drawable's size, the same one the tests use to work out expected
    // positions.
    engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
  }
  // Pushes the events, lets the window handle them, then runs a frame so input latches them.
  void frame(std::initializer_list<SDL_Event> events) {
    // SDL copies the event into its queue, so pushing the address of a loop variable is fine. An
    // empty list simply runs one frame without new events.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    window->pumpEvents(*engine);
    engine->tick(1.0f / 60);
  }
  // Motion and button events use different members of SDL's union, so the type decides which one
  // is filled. Coordinates are window pixels counted from the top-left, as SDL delivers them.
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // The button mask marks this as a drag with the left button held, not a plain hover.
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, also from the top-left,
  // unlike the mouse's pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  // Only the scancode is set; the key symbol stays zero, so the mapping under test has to go by
  // scancode.
  static SDL_Event key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  eng::Input& input() { return engine->input(); }
  float height() const { return static_cast<float>(window->drawableHeight()); }

  // Declared before the engine, so the engine is destroyed first, while the window still exists.
  std::unique_ptr<app::Window> window;
  std::unique_ptr<eng::Engine> engine;
};

}  // namespace

TEST_F(WindowEvents, LeftMouseButtonIsFingerZeroFromTheBottomLeft) {
  frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 50)});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).fingerId, 0);
  EXPECT_EQ(input().touch(0).phase, eng::TouchPhase::Began);
  EXPECT_NEAR(input().touch(0).position.x, 100, 1);
  // The y axis is flipped: in a drawable 400 high, row 50 from the top becomes 400 - 1 - 50 = 349
  // from the bottom.
  EXPECT_NEAR(input().touch(0).position.y, height() - 1 - 50, 1);
  EXPECT_TRUE(input().mouseButtonDown(0));

  frame({mouse(SDL_MOUSEMOTION, 130, 10)});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).phase, eng::TouchPhase::Moved);
  EXPECT_NEAR(input().touch(0).position.y, height() - 1 - 10, 1);

  frame({mouse(SDL_MOUSEBUTTONUP, 130, 10)});
  EXPECT_TRUE(input().mouseButtonUp(0));
  // A released touch is still listed in the frame of its release, with the phase Ended.
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).phase, eng::TouchPhase::Ended);
}

TEST_F(WindowEvents, RealFingersGetTheirOwnIdsInPixels) {
  // Both arrive in one frame, the mouse first, so it holds id 0 and SDL's finger 9001 is given the
  // next one.
  frame({mouse(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)});
  ASSERT_EQ(input().touchCount(), 2);
  const eng::Touch& t = input().touch(1);
  EXPECT_EQ(t.fingerId, 1) << "finger 0 is the held mouse button";
  EXPECT_NEAR(t.position.x, 0.25f * window->drawableWidth(), 1);
  // A quarter down from the top is three quarters up from the bottom: 300 in a drawable 400 high.
  EXPECT_NEAR(t.position.y, 0.75f * height(), 1);
  frame({finger(SDL_FINGERUP, 9001, 0.25f, 0.25f), mouse(SDL_MOUSEBUTTONUP, 10, 10)});
  // An empty frame lets the two ended touches disappear before a new finger is counted.
  frame({});
  // With the mouse up, the next finger takes the lowest free id.
  frame({finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f)});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).fingerId, 0);
}

TEST_F(WindowEvents, BackKeysArrowsAndLetters) {
  const struct {
    SDL_Scancode sc;
    eng::Key key;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, eng::Key::Escape}, {SDL_SCANCODE_AC_BACK, eng::Key::Escape},
      {SDL_SCANCODE_UP, eng::Key::Up},         {SDL_SCANCODE_W, eng::Key::W},
      {SDL_SCANCODE_SPACE, eng::Key::Space},   {SDL_SCANCODE_RETURN, eng::Key::Enter},
  };
  for (const auto& c : cases) {
    frame({key(SDL_KEYDOWN, c.sc)});
    EXPECT_TRUE(input().keyDown(c.key)) << SDL_GetScancodeName(c.sc);
    // Each key is let go before the next case; two scancodes stand for Escape, and the second
    // could not give a new press while the first was held.
    frame({key(SDL_KEYUP, c.sc)});
    EXPECT_TRUE(input().keyUp(c.key)) << SDL_GetScancodeName(c.sc);
  }
}

TEST_F(WindowEvents, ResizeReportsTheDrawableSize) {
  // A deliberately wrong size, so the test fails if the event changes nothing.
  engine->setScreenSize(1, 1);
  SDL_Event resized = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  // The event carries the window's size, but the checks compare with the drawable's, which can be
  // larger on high-density displays.
  resized.window.data1 = 640, resized.window.data2 = 400;
  frame({resized});
  EXPECT_EQ(engine->screenWidth(), window->drawableWidth());
  EXPECT_EQ(engine->screenHeight(), window->drawableHeight());
  EXPECT_EQ(input().screenWidth(), window->drawableWidth());
}

TEST_F(WindowEvents, FocusLossPausesFocusGainResumesQuitQuits) {
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(engine->paused());
  // Taken after the pause began, so the empty frame that follows must leave it as it is.
  const int64_t frames = engine->time().frameCount;
  frame({});
  EXPECT_EQ(engine->time().frameCount, frames) << "time must stand still while paused";
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(engine->paused());
  frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(engine->paused());
  frame({windowEvent(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_FALSE(engine->paused());
  // Checked before the quit event, to show that losing focus and minimizing did not ask for an
  // end.
  EXPECT_FALSE(window->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  frame({quit});
  EXPECT_TRUE(window->quitRequested());
}

TEST_F(WindowEvents, AScriptedRunIgnoresTheDesktopsInputAndFocus) {
  // Must come before the events, as it decides whether the window passes them on to the engine.
  window->setScripted(true);
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouse(SDL_MOUSEBUTTONDOWN, 100, 100),
         key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
  EXPECT_FALSE(engine->paused()) << "a lost focus would pause the replay and drop the script's held input";
  EXPECT_EQ(input().touchCount(), 0);
  // Asks for held rather than just pressed, so a key that slipped through would show for as long
  // as it is down.
  EXPECT_FALSE(input().keyHeld(eng::Key::Escape));
  frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_FALSE(engine->paused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  frame({quit});
  EXPECT_TRUE(window->quitRequested()) << "closing the window still ends the run";
}
