// The pause page: animates in when shown, turns the back key into "close", and animates out when the
// session controller closes it. It reports to its listener (the session controller, which sets it
// when it opens or closes the page) by message, so the page never calls up into the controller.
#pragma once

#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "session/GlobalVariables.h"
#include "session/PageMessages.h"

class PausePageHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<PausePageHandler>> elements();
  eng::ObjectRef listener;  ///< told by message when the back key is pressed and when the page has closed
  eng::ObjectRef mg_BG, mg_Title, mg_Retry, mg_Home, mg_Sound, mg_MG, mg_Close;
  float f_delay = 2;

  void AnimateButtons();
  void AnimateButtonAndDisable();
  void AnimationCompleteCallBack();
  void disableTouch();

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;

  static constexpr std::tuple inspected{
      eng::field("f_delay", &PausePageHandler::f_delay),
      eng::field("g_bIsAnimationAvaliable", &GlobalVariables::g_bIsAnimationAvailable)};
};
