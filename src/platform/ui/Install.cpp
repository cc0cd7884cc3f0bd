/*
 * Adds the interface system to an engine that lacks one and gives it a callback that looks up the
 * main camera at each call, so a change of camera is followed.
 */
#include "platform/ui/Install.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace eng {

void installUi(Engine& engine, bool withGpu, const std::string& fontSetting) {
  if (engine.system<ui::UiSystem>()) return;
  auto& ui = engine.addSystem<ui::UiSystem>(
      engine, ui::UiDef{.withGpu = withGpu, .font = fontSetting.empty() ? ui::kDefaultFontFamily : fontSetting});
  // World texts face the main camera.
  ui.setWorldView([](ui::WorldView& view) {
    const Camera* camera = Camera::main();
    // False makes the system skip world texts for that frame.
    if (!camera) return false;
    view.view = camera->viewMatrix();
    view.projection = camera->projectionMatrix();
    return true;
  });
}

}  // namespace eng
