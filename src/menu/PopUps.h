// The pop-ups laid over the menu: the rating request and the sharing page. Activating a pop-up's
// object plays its entry; while one is shown the menu ignores taps on its own pages.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

class PopUpBase : public eng::Component {
 public:
  void EntryAnimation();
  void ExitAnimation();
  void OnExitAnimationComplete();
  /// Press feedback on a button (adds the feedback component when missing).
  static void OnButtonClick(const eng::ObjectRef& button);

  /// Texts and pictures on the panel: they slide in and out with it, each to its own place.
  std::vector<eng::ObjectRef> mc_Content;
  std::vector<eng::Vec3> mc_ContentShown;

  void onEnable() override;
  void update() override;

 protected:
  struct Layout {
    eng::ObjectRef *overlay, *panel, *first, *second;
    float firstX, firstY, firstDelay, secondX, secondY, secondDelay;
  };
  virtual Layout layout() = 0;
  virtual void InputHandler(eng::Vec2 position) = 0;
  static bool hit(const eng::ObjectRef& button, eng::Vec2 position);
};

class RateUsHandler : public PopUpBase {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<RateUsHandler>> elements();
  eng::ObjectRef RateMe_Faded, RateMe_Popup, RateMe_yes, RateMe_No;
  /// The store page on which the game is rated; opened only when it is an http(s) address.
  std::string mRateUsUrl;

  void InputHandler(eng::Vec2 position) override;

  static constexpr std::tuple inspected{eng::field("mRateUsUrl", &RateUsHandler::mRateUsUrl)};

 protected:
  Layout layout() override {
    return {&RateMe_Faded, &RateMe_Popup, &RateMe_yes, &RateMe_No, 0.4f, 0.31f, 0.1f, 0.66f, 0.61f, 2.0f};
  }
};

class SharePopUpHandler : public PopUpBase {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<SharePopUpHandler>> elements();
  eng::ObjectRef Fade, SharePopUp, ShareBtn, FBBtn;

  void InputHandler(eng::Vec2 position) override;

 protected:
  Layout layout() override { return {&Fade, &SharePopUp, &ShareBtn, &FBBtn, 0.3f, 0.28f, 0.3f, 0.51f, 0.29f, 0.5f}; }
};

/// The address may be handed to the browser: http or https, nothing else.
bool isWebAddress(const std::string& url);
