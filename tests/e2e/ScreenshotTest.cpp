// The game in a real window draws the showcase street: sky above, road and grass below, and the
// crates' shadow darkening the road beside them. Runs the game binary and reads its screenshot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct Rgb {
  double r, g, b;
  double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

class Image {
 public:
  explicit Image(const std::string& path) { px_ = stbi_load(path.c_str(), &w_, &h_, &n_, 3); }
  ~Image() { stbi_image_free(px_); }
  bool ok() const { return px_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  /// Mean colour of a 9x9 patch at (fx, fy), fractions of the image from the top-left.
  Rgb at(double fx, double fy) const {
    const int cx = static_cast<int>(fx * w_), cy = static_cast<int>(fy * h_);
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int y = cy - 4; y <= cy + 4; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
        const unsigned char* p = px_ + (static_cast<size_t>(y) * w_ + x) * 3;
        sum.r += p[0], sum.g += p[1], sum.b += p[2];
        ++n;
      }
    return {sum.r / n, sum.g / n, sum.b / n};
  }

 private:
  unsigned char* px_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};

::testing::AssertionResult near(Rgb got, Rgb want, double tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want about ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace

TEST(Screenshot, ShowcaseStreetHasSkyGroundAndShadows) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";
  char dir[] = "/tmp/hc-shot-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string png = std::string(dir) + "/shot.png";
  const std::string cmd = std::string(HC_GAME_BINARY) +
                          " --scene DevShowcase --frames 20 --dt 0.016 --screen 1280x800 --prefs " + dir +
                          "/prefs.db --screenshot " + png + " 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;

  const Image img(png);
  ASSERT_TRUE(img.ok()) << "cannot read " << png;
  EXPECT_EQ(img.width(), 1280);
  EXPECT_EQ(img.height(), 800);

  // The sky is the scene's background and fog colour (172, 212, 238).
  const Rgb sky{172, 212, 238};
  for (double fx : {0.1, 0.5, 0.9}) EXPECT_TRUE(near(img.at(fx, 0.04), sky, 6)) << "sky at x " << fx;
  // Road straight ahead at the bottom, grass beside it: sandy and green, lit by the sun.
  const Rgb road = img.at(0.5, 0.95), grass = img.at(0.25, 0.72);
  EXPECT_GT(road.r, road.b + 40) << "road should be sandy";
  EXPECT_GT(grass.g, grass.r + 30) << "grass should be green";
  EXPECT_GT(grass.g, grass.b + 60) << "grass should be green";
  // The left row of crates shades the road to its right; the road further right is in the sun.
  const Rgb shaded = img.at(0.42, 0.53), lit = img.at(0.47, 0.53);
  EXPECT_LT(shaded.luma(), lit.luma() * 0.88) << "no shadow beside the crates";
  EXPECT_GT(shaded.luma(), lit.luma() * 0.5) << "shadow too dark: ambient missing";
  // Something other than the sky is drawn in the middle band (not a blank clear).
  EXPECT_FALSE(near(img.at(0.25, 0.45), sky, 20)) << "houses missing on the left";
  std::system((std::string("rm -rf ") + dir).c_str());
}
