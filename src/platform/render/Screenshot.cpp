/*
 * Reads the default framebuffer back as RGBA, makes it opaque, turns it the right way up and has
 * stb write it as a PNG. Each failure logs a warning and returns false.
 */
#include "platform/render/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace eng {

bool captureScreenshot(const std::string& pngPath, int width, int height) {
  if (width <= 0 || height <= 0) {
    warn("screenshot: nothing to capture at " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // The cast comes first so that the whole product is computed in size_t, not int.
  std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows arrive without padding, matching the width * 4 stride used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
    warn("screenshot: glReadPixels failed (GL error " + std::to_string(err) + ")");
    return false;
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque whatever alpha says
  // GL rows start at the bottom; PNG rows at the top.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> flipped(px.size());
  // Output row y takes source row height - 1 - y: with height 3, rows 0, 1, 2 come from 2, 1, 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(px.data() + stride * (height - 1 - y), stride, flipped.data() + stride * y);
  if (!stbi_write_png(pngPath.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
    warn("screenshot: cannot write " + pngPath);
    return false;
  }
  log("screenshot: wrote " + pngPath);
  return true;
}

}  // namespace eng
