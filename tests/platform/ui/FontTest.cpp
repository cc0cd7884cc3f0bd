// Fonts and the rendered-text cache (SDL_ttf without any GL: textures only hold pixels here).
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

using namespace eng;
using namespace eng::ui;

TEST(Font, FindsTheSystemFontOrReportsThatThereIsNone) {
  if (findFontFile("DejaVu Sans").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  EXPECT_NE(findFontFile("").find(".ttf"), std::string::npos) << "empty means the default family";
  EXPECT_EQ(findFontFile("/no/such/font.ttf"), "");

  Log log;
  log.setEcho(false);
  EXPECT_EQ(TextRenderer::open("/no/such/font.ttf", log), nullptr);
  EXPECT_TRUE(log.contains("ui: no font found for \"/no/such/font.ttf\"; texts are not drawn"));
}

TEST(Font, RendersStringsOnceAndEvictsTheLeastRecentlyUsedButNeverWhatThisFrameDrew) {
  const std::string file = findFontFile("DejaVu Sans");
  if (file.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  Log log;
  log.setEcho(false);
  auto text = TextRenderer::open(file, log, 8);
  ASSERT_NE(text, nullptr);

  const RenderedText* hello = text->render("Hello", 20);
  ASSERT_NE(hello, nullptr);
  EXPECT_GT(hello->width, 20);
  EXPECT_GT(hello->height, 15);
  const std::weak_ptr<Texture> helloTexture = hello->texture;
  EXPECT_EQ(text->render("Hello", 20)->texture, helloTexture.lock()) << "a cache hit";
  EXPECT_NE(text->render("Hello", 30)->texture, helloTexture.lock()) << "the size is part of the key";
  const Vec2 twoLines = text->measure("Hello\nHello", 20);
  EXPECT_GT(twoLines.y, 1.8f * hello->height);

  // Ten strings in one frame with room for eight: nothing drawn this frame goes away.
  std::vector<std::weak_ptr<Texture>> drawn;
  for (int i = 0; i < 10; ++i) drawn.push_back(text->render("n" + std::to_string(i), 20)->texture);
  EXPECT_GE(text->cachedCount(), 10u);
  for (const auto& d : drawn) EXPECT_FALSE(d.expired());

  // Next frame: touching "n0" keeps it; a new string takes the place of the least recently used.
  text->beginFrame();
  text->render("n0", 20);
  text->beginFrame();
  text->render("fresh", 20);
  EXPECT_FALSE(drawn[0].expired());
  EXPECT_TRUE(helloTexture.expired()) << "the least recently used string went";
  EXPECT_FALSE(drawn[9].expired());
}
