// The GL backend on a real GLES 3 context (Mesa's offscreen driver): tint, alpha, depth order,
// canvas clipping and text reach the pixels. Skipped where no GL context can be made.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa's driver keeps allocations past its unloading; what it allocates here is not ours to check.
#define IGNORE_DRIVER_LEAKS __lsan::ScopedDisabler driverLeaks
#else
#define IGNORE_DRIVER_LEAKS
#endif

#include "platform/core/Engine.h"
#include "platform/ui/Install.h"
#include "platform/ui/Ui.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Owns a hidden window with a GLES 3 context for the length of a test. Construction stops at the
// first step that fails, ok() tells whether it got through, and the destructor undoes only the
// steps that succeeded.
class OffscreenGl {
 public:
  OffscreenGl(int w, int h) {
    // SDL picks its video driver while the subsystem starts, so the hint has to be set before
    // that.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    video_ = true;
    // The attributes apply to windows and contexts created afterwards, so they must come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("ui", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
  }
  ~OffscreenGl() {
    // Released in the reverse order of creation: the context needs its window, and the window
    // needs the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The hint is global to the process; resetting it keeps the choice of driver from reaching
    // later users of SDL.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  bool ok() const { return context_ != nullptr; }

 private:
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// Reads one pixel of the current framebuffer as RGBA bytes. Here y counts up from the bottom, the
// opposite of the canvas's y.
std::array<int, 4> pixel(int x, int y) {
  uint8_t p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

struct Fill : Component, GuiDrawer {
  void onGui(Canvas& c) override {
    c.beginGroup({180, 0, 10, 100});  // canvas y runs down: the top-right strip of the screen
    // In group coordinates the texture starts 50 to the left, so it spans x 130 to 330 on screen;
    // the group lets through only 180 to 190. Its 20 rows from the top are rows 80 to 99 in
    // pixel().
    c.drawTexture({-50, 0, 200, 20}, solidTexture(0x00ff00ffu));
    c.endGroup();
  }
};

}  // namespace

TEST(GlDraw, ImagesTextsAndCanvasReachThePixels) {
  IGNORE_DRIVER_LEAKS;
  // Declared before the engine, so it is destroyed after it and the context is still there while
  // the interface shuts down.
  OffscreenGl gl(200, 100);
  if (!gl.ok()) GTEST_SKIP() << "no GLES 3 context here: " << SDL_GetError();
  EngineConfig cfg;
  cfg.screenWidth = 200;
  cfg.screenHeight = 100;
  cfg.echoLog = false;
  Engine e(cfg);
  installUi(e, true);

  auto makeImage = [&](Vec3 position, Rect inset, uint32_t rgba, Color colour) {
    GameObject& o = e.createObject("img");
    o.transform().setPosition(position);
    // With scale 0 the inset alone sets the size, so the pixel positions below can be read
    // straight off the rectangles.
    o.transform().setLocalScale(Vec3(0));
    auto& img = o.addComponent<ScreenImage>();
    img.texture = solidTexture(rgba);
    img.pixelInset = inset;
    img.colour = colour;
  };
  makeImage({0, 0, 1}, {0, 0, 100, 100}, 0xff0000ffu, {0.25f, 0.5f, 0.5f, 1});    // red at half strength
  makeImage({0, 0, 2}, {50, 0, 100, 50}, 0x0000ffffu, {0.5f, 0.5f, 0.5f, 0.5f});  // blue, half see-through
  GameObject& label = e.createObject("label");
  label.transform().setPosition({0.55f, 0.9f, 3});
  auto& text = label.addComponent<ScreenText>();
  text.text = "MM";
  text.fontSize = 24;
  e.createObject("canvas").addComponent<Fill>();

  // Opaque black makes every pixel that nothing draws on read as 0, which the clipping checks
  // depend on.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  e.tick(0.016f);
  glFinish();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The message is only evaluated on failure, when the log has at least one line, so back() is
  // never called on an empty list.
  EXPECT_FALSE(e.log().contains("ui:")) << e.log().lines().back();

  // Compares red, green and blue with a tolerance of 3 steps out of 255 for rounding in the blend;
  // alpha is ignored.
  auto near = [](std::array<int, 4> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(pixel(20, 80), {128, 0, 0})) << "colour 0.25 halves the red (0.5 is neutral)";
  // The images overlap here: half of the red's 128 is 64, and half of full blue is 128.
  EXPECT_TRUE(near(pixel(75, 25), {64, 0, 128})) << "the blue in front, blended at alpha 0.5";
  EXPECT_TRUE(near(pixel(140, 25), {0, 0, 128})) << "blue over the clear colour";
  EXPECT_TRUE(near(pixel(185, 95), {0, 255, 0})) << "the canvas fill inside its group";
  // The texture itself would cover this pixel, so black here shows the group's clipping at work.
  EXPECT_TRUE(near(pixel(175, 95), {0, 0, 0})) << "clipped outside the group";
  EXPECT_TRUE(near(pixel(185, 70), {0, 0, 0})) << "below the fill's 20 pixels";
  // Counts bright pixels instead of testing one, since the exact glyph shapes depend on the font.
  // The text's point is (110, 90), the top left corner of the area searched.
  int lit = 0;
  for (int x = 110; x < 170; ++x)
    for (int y = 70; y < 90; ++y) lit += pixel(x, y)[0] > 200 && pixel(x, y)[1] > 200;
  EXPECT_GT(lit, 40) << "the text's glyphs are drawn below its anchor point";
}

TEST(GlDraw, WorldTextFacesTheCameraWhateverItsObjectsTurn) {
  IGNORE_DRIVER_LEAKS;
  OffscreenGl gl(200, 100);
  if (!gl.ok()) GTEST_SKIP() << "no GLES 3 context here: " << SDL_GetError();
  EngineConfig cfg;
  cfg.screenWidth = 200;
  cfg.screenHeight = 100;
  cfg.echoLog = false;
  Engine e(cfg);
  installUi(e, true);
  // A camera at z = -10 looking along +Z (view space left-handed, as the renderer's).
  e.system<UiSystem>()->setWorldView([](WorldView& v) {
    v.view = glm::translate(Mat4(1), Vec3(0, 0, 10));
    // Left-handed with depth from -1 to 1, as GL clips it; the aspect of 2 matches 200 x 100. At
    // distance 10 the half height is 10 * tan(30°), about 5.8 units for 50 pixels, so one unit is
    // about 8.7 pixels.
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
    return true;
  });
  auto makeText = [&](Vec3 at, Vec3 euler) {
    GameObject& o = e.createObject("Score");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& t = o.addComponent<WorldText>();
    t.text = "+10";
    t.fontSize = 48;
    t.characterSize = 0.5f;  // 0.05 units per font pixel: about 35 x 24 pixels here
    return &t;
  };
  makeText(Vec3(0), Vec3(0, 90, 0));   // turned edge-on: still drawn facing the camera
  makeText(Vec3(0, 0, -20), Vec3(0));  // behind the camera: not drawn
  // Counts pixels with strong red in a half-open range: x1 and y1 are not read.
  auto lit = [](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) n += pixel(x, y)[0] > 200;
    return n;
  };
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  e.tick(0.016f);
  glFinish();
  // The origin projects to the middle of the screen, (100, 50), and this window lies evenly around
  // it.
  EXPECT_GT(lit(80, 120, 40, 60), 30) << "centred on the object's screen point";
  EXPECT_EQ(lit(0, 200, 0, 30) + lit(0, 200, 70, 100), 0) << "nothing else on screen";
}
