#include "content/UiBuild.h"

#include <algorithm>

#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "ui/GUISizeHandler.h"

namespace content::uib {

eng::GameObject& group(eng::Engine& e, const std::string& name, eng::GameObject* parent) {
  return e.createObject(name, parent);
}

eng::GameObject& image(eng::Engine& e, const std::string& name, eng::GameObject* parent, const ImageDef& def) {
  eng::GameObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(def.position);
  o.transform().setLocalScale(def.scale);
  auto& img = o.addComponent<eng::ui::ScreenImage>();
  img.texture = def.texture;
  img.colour = def.colour;
  const float tw = def.texture ? static_cast<float>(def.texture->width()) : 0;
  const float th = def.texture ? static_cast<float>(def.texture->height()) : 0;
  switch (def.pivot) {
    case Pivot::Center: img.pixelInset = {-tw / 2, -th / 2, tw, th}; break;
    case Pivot::Left: img.pixelInset = {0, -th / 2, tw, th}; break;
    case Pivot::BottomLeft: img.pixelInset = {0, 0, tw, th}; break;
    case Pivot::Right: img.pixelInset = {-tw, -th / 2, tw, th}; break;
  }
  // Square art (round buttons, the joystick, icons, stars) stays square on any screen shape; tiny
  // square textures are plain fills that may be stretched.
  img.keepSquare = def.texture && tw == th && tw >= 24;
  if (def.referenceSized && def.texture) {
    // Keep the pivot while the size follows the screen.
    auto& sizer = o.addComponent<GUISizeHandler>();
    (void)sizer;
    const float sx = static_cast<float>(e.screenWidth()) / 1280.0f, sy = static_cast<float>(e.screenHeight()) / 800.0f;
    img.pixelInset.x *= sx;
    img.pixelInset.y *= sy;
  }
  return o;
}

eng::GameObject& fullscreen(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::TexturePtr texture,
                            float depth, eng::Color colour) {
  eng::GameObject& o = e.createObject(name, parent);
  // Images grow about their position point: centred, a scale of one screen covers it all.
  o.transform().setLocalPosition({0.5f, 0.5f, depth});
  o.transform().setLocalScale({1, 1, 0});
  auto& img = o.addComponent<eng::ui::ScreenImage>();
  img.texture = std::move(texture);
  img.colour = colour;
  img.pixelInset = {0, 0, 0, 0};
  return o;
}

eng::GameObject& text(eng::Engine& e, const std::string& name, eng::GameObject* parent, const TextDef& def) {
  eng::GameObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(def.position);
  o.transform().setLocalScale({0, 0, 0});
  auto& t = o.addComponent<eng::ui::ScreenText>();
  t.text = def.text;
  // Texts scale with the screen's lesser stretch from the reference, so a line that fits its
  // panel on the reference screen fits it on a wide or a portrait screen too.
  const float stretch = std::min(static_cast<float>(e.screenWidth()) / 1280.0f, static_cast<float>(e.screenHeight()) / 800.0f);
  t.fontSize = std::max(8, static_cast<int>(static_cast<float>(def.fontSize) * stretch + 0.5f));
  t.colour = def.colour;
  t.anchor = def.anchor;
  t.alignment = eng::ui::alignmentOf(def.anchor);
  t.fontStyle = def.bold ? eng::ui::FontStyle::Bold : eng::ui::FontStyle::Normal;
  return o;
}

}  // namespace content::uib
