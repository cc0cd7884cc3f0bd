// The player's options on the settings page: music and effects volume, camera shake, the FPS
// counter, drawing quality and camera inversion, stored at once (GameOptions), plus the buttons
// that open the rating and sharing pop-ups. Taps count only while the page is still and no pop-up
// is shown.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "session/GameOptions.h"

class OptionsPanel : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<OptionsPanel>> elements();
  struct Toggle {
    std::string name;  ///< which option: "cameraShake", "showFps", "quality", "invertCamera"
    eng::ObjectRef button;
    eng::TexturePtr on, off;                     ///< the button's picture in either state
    std::string onText = "On", offText = "Off";  ///< its label's words, when it has a text label
    /// A third state's words (the quality's automatic setting, shown with `on`); empty: two states.
    std::string autoText;
  };
  struct Volume {
    std::string name;  ///< "music" or "effects"
    eng::ObjectRef down, up, value;
  };
  std::vector<Toggle> toggles;
  std::vector<Volume> volumes;
  eng::ObjectRef mg_RateButton, mg_ShareButton;
  eng::ObjectRef mg_RatePopUp, mg_SharePopUp;
  int volumeStep = 10;

  /// Shows every option's stored value.
  void Refresh();
  void InputHandler(eng::Vec2 position);

  void onEnable() override;
  void update() override;

  static constexpr std::tuple inspected{
      eng::field("musicVolume", &GameOptions::musicVolume),  eng::field("effectsVolume", &GameOptions::effectsVolume),
      eng::field("cameraShake", &GameOptions::cameraShake),  eng::field("showFps", &GameOptions::showFps),
      eng::field("highQuality", &GameOptions::highQuality),  eng::field("quality", &GameOptions::quality),
      eng::field("invertCamera", &GameOptions::invertCamera)};
};
