// A headless game for tests: the engine with every service, the game's content, and helpers to
// start a session the way the menu does, step frames, and tap screen elements by name.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/Window.h"
#include "content/Content.h"
#include "content/scenes/GameplayScene.h"
#include "menu/GoatMenuHandler.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiSystem.h"
#include "session/GameManager.h"
#include "session/GameplayManager.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "ui/KeyHint.h"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    GlobalVariables::resetToDefaults();
    GoatMenuHandler::isRetryPress = false;
    KeyHint::resetForTests();
    if (windowed()) {
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
      std::string error;
      const auto [w, h] = windowSize();
      window_ = app::Window::open({.width = w, .height = h, .vsync = false}, error);
      ASSERT_TRUE(window_) << error;
    }
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    engine_ = std::make_unique<eng::Engine>(cfg);
    if (window_) engine_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
    eng::installPlatform(*engine_, {.gpu = window_ != nullptr});
    content::registerContent(*engine_);
  }
  void TearDown() override {
    engine_.reset();  // its GL objects go while the window's context still exists
    window_.reset();
  }

  /// Fixtures that draw for real override this (the tests then need a display).
  virtual bool windowed() const { return false; }
  /// The window's size in pixels, for fixtures that draw.
  virtual std::pair<int, int> windowSize() const { return {1280, 800}; }
  app::Window* window() { return window_.get(); }
  /// One frame drawn and not yet presented, so its pixels can be read back.
  void drawUnpresented() {
    engine_->setDrawing(true);
    engine_->tick(kDt);
  }
  void present() {
    if (window_) window_->present();
  }
  /// Draws a frame and writes it to e2e-screens/NAME.png (kept for a person to look at); returns the path.
  std::string capture(const std::string& name) {
    ::mkdir("e2e-screens", 0755);
    const std::string path = "e2e-screens/" + name + ".png";
    drawUnpresented();
    EXPECT_TRUE(eng::captureScreenshot(path, window()->drawableWidth(), window()->drawableHeight()));
    present();
    return path;
  }

  /// Plays the gameplay scenes on the flat stand-in meadow (with the game's own goats): for
  /// measurements the village's slopes and walls would disturb.
  void useFlatWorld() {
    content::GameplayBuilders b{
        .village = content::buildStandInWorld, .city = content::buildStandInWorld, .goat = content::buildPlayerGoat};
    content::registerGameplayScenes(*engine_, b);
  }

  eng::Engine& e() { return *engine_; }
  GameplayManager* gm() { return GameplayManager::Instance(); }
  eGAME_STATE state() { return gm() ? gm()->state() : eGAME_STATE::InitialState; }

  void tick(int frames = 1) {
    // A window's frames are drawn only when captured (drawUnpresented), to keep the runs quick.
    engine_->setDrawing(false);
    for (int i = 0; i < frames; ++i) engine_->tick(kDt);  // input comes from the test, not from the window
    engine_->setDrawing(true);
  }
  void seconds(float s) { tick(static_cast<int>(s / kDt + 0.5f)); }
  /// Steps until `done` holds (at most `maxFrames`); returns whether it did.
  bool until(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }

  /// Starts a session as the menu would (theme, mode, goat) and waits for the hand-over.
  void play(const std::string& theme = "village", const std::string& mode = "timetrial", int goat = 1) {
    std::string error;
    ASSERT_TRUE(content::applyPlayFlag({theme, mode, std::to_string(goat)}, error)) << error;
    engine_->loadSceneNow("LoadingScene");
    ASSERT_TRUE(until([&] { return gm() && state() != eGAME_STATE::InitialState; })) << "no hand-over";
  }

  /// A press and release at the centre of the named element's drawn rectangle.
  bool tap(const std::string& name, int finger = 5) {
    auto r = eng::ui::findDrawnRect(name);
    if (!r) return false;
    engine_->input().touchDown(finger, r->center());
    engine_->input().touchUp(finger);
    tick(2);
    return true;
  }
  void key(eng::Key k) {
    engine_->input().key(k, true);
    engine_->input().key(k, false);
    tick(2);
  }
  bool shown(const std::string& name) {
    eng::GameObject* o = engine_->findIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  int tCount() { return GameManager::Instance() ? GameManager::Instance()->tCount : -1; }

 private:
  std::unique_ptr<app::Window> window_;  // before the engine: destroyed after it
  std::unique_ptr<eng::Engine> engine_;
};
