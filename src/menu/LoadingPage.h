// The loading page: a full-screen page with a progress bar, a percentage label and an animated goat
// head. It survives the load of the target scene, keeps filling over it, and at 100 % hands control
// to the new scene's controller and removes itself.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "session/PageMessages.h"

class LoadingPage : public eng::Component, public eng::ui::GuiDrawer {
 public:
  static LoadingPage* Instance();

  std::array<eng::TexturePtr, 2> LoadingBar;  ///< [0] the frame, [1] the fill
  eng::ui::TextStyle fontStyle;
  eng::ObjectRef dLight;
  /// Told (LoadingPageClosedMessage) when the page closes over a gameplay scene; that scene's
  /// controller sets itself here when it starts.
  eng::ObjectRef listener;
  float progress = 0;
  float endProgress = 1;
  bool isProgressBar = false;
  std::array<float, 3> waitTime{0.25f, 0.95f, 1.3f};
  int proStatus = 0;

  void RequestToLoad(const std::string& level);
  void DisableDirectionLight();
  void ChangeScene();
  void CloseLoadingPage();
  eng::Routine ProgressBarHandler(int r);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onGui(eng::ui::Canvas& canvas) override;

  static constexpr std::tuple inspected{
      eng::field("progress", &LoadingPage::progress), eng::field("endProgress", &LoadingPage::endProgress),
      eng::field("isProgressBar", &LoadingPage::isProgressBar), eng::field("proStatus", &LoadingPage::proStatus),
      eng::field("dLight", &LoadingPage::dLight)};

 private:
  bool closing_ = false;
};
