// Shared by the e2e tests: running the game binary in a scratch folder, and reading its
// screenshots (mean colours of small patches, in image fractions or in the engine's pixels).
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

struct Rgb {
  double r, g, b;
  double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

class Image {
 public:
  explicit Image(const std::string& path) { px_ = stbi_load(path.c_str(), &w_, &h_, &n_, 3); }
  ~Image() { stbi_image_free(px_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool ok() const { return px_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  /// Mean colour of a (2r+1)² patch at (fx, fy), fractions of the image from the top-left.
  Rgb at(double fx, double fy, int r = 4) const {
    return patch(static_cast<int>(fx * w_), static_cast<int>(fy * h_), r);
  }
  /// The same at a point in the engine's screen pixels (from the bottom-left, y up).
  Rgb pixel(double x, double yUp, int r = 4) const {
    return patch(static_cast<int>(std::floor(x)), h_ - 1 - static_cast<int>(std::floor(yUp)), r);
  }
  /// Colour of one pixel, in the engine's screen pixels.
  Rgb exact(int x, int yUp) const { return patch(x, h_ - 1 - yUp, 0); }

 private:
  Rgb patch(int cx, int cy, int r) const {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
        const unsigned char* p = px_ + (static_cast<size_t>(y) * w_ + x) * 3;
        sum.r += p[0], sum.g += p[1], sum.b += p[2];
        ++n;
      }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{-1, -1, -1};
  }

  unsigned char* px_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};

inline bool close(Rgb got, Rgb want, double tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, double tolerance) {
  if (close(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want about ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

/// The image is a real picture, not one flat colour.
inline void expectNotBlank(const Image& img, const std::string& what = "the picture") {
  ASSERT_TRUE(img.ok()) << what;
  const Rgb a = img.at(0.1, 0.1), b = img.at(0.5, 0.5), c = img.at(0.9, 0.9);
  EXPECT_FALSE(close(a, b, 6) && close(b, c, 6)) << what << " looks blank";
}

/// A scratch folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/hc-e2e-XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
  }
  ~TempDir() {
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool ok() const { return !dir_.empty(); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

struct RunResult {
  int status = -1;  ///< exit status; -1 when it did not exit normally
  std::string output;
};

/// Runs the game binary with these flags, collecting what it printed.
inline RunResult runGame(const std::string& args) {
  const std::string cmd = std::string(HC_GAME_BINARY) + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace e2e
