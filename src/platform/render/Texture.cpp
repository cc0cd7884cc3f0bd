/*
 * Holds a texture's pixels on the CPU, as raw bytes or as runs but not both, and sends them to GL
 * when its handle is asked for. An upload happens only when the pixels are dirty or the context
 * generation has moved on, and packing is tried again after it. Named textures are built by their
 * registered builder on first load and then shared.
 */
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Log.h"

namespace eng {

namespace {
// Starts at 1 while a new texture holds 0, so the first glHandle() call takes the same path as one
// after a lost context.
uint32_t gContextGeneration = 1;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {
  // Short input is filled up with zero bytes and long input is cut, so later loops can trust the
  // size.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
  pack();  // most are painted once and read again only to upload
}

Texture::~Texture() {
  // Only delete names made in the context that is still current.
  if (gl_ && glGeneration_ == gContextGeneration) glDeleteTextures(1, &gl_);
}

void Texture::contextLost() { ++gContextGeneration; }

void Texture::pack() {
  if (pixels_.empty()) return;
  const size_t n = pixels_.size() / 4;
  std::vector<uint32_t> runs;
  // A run costs 8 bytes and a pixel 4. For 8x8, n is 64 and the limit 16 runs: 128 bytes against
  // 256. Under four pixels the limit is 0, so nothing is packed.
  const size_t limit = n / 4;  // pairs of words: at most half the pixels' bytes
  uint32_t cur = 0, len = 0;
  for (size_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, pixels_.data() + i * 4, 4);
    if (len && v == cur) {
      ++len;
      continue;
    }
    if (len) {
      if (runs.size() / 2 >= limit) return;
      runs.push_back(len), runs.push_back(cur);
    }
    cur = v, len = 1;
  }
  if (len) runs.push_back(len), runs.push_back(cur);
  // The last run was added without the check made in the loop, so the count can be one over.
  if (runs.size() / 2 > limit) return;
  runs.shrink_to_fit();
  packed_ = std::move(runs);
  std::vector<uint8_t>().swap(pixels_);
}

void Texture::unpack() const {
  if (packed_.empty()) return;
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  size_t at = 0;
  for (size_t r = 0; r + 1 < packed_.size(); r += 2)
    for (uint32_t k = 0; k < packed_[r]; ++k, at += 4) std::memcpy(pixels_.data() + at, &packed_[r + 1], 4);
  std::vector<uint32_t>().swap(packed_);
}

unsigned Texture::glHandle() {
  if (glGeneration_ != gContextGeneration) {
    gl_ = 0;  // the old name died with its context
    dirty_ = true;
  }
  if (!gl_) glGenTextures(1, &gl_);
  if (!gl_) return 0;
  glGeneration_ = gContextGeneration;
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, gl_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is the bottom one; our pixels start at the top, so flip while uploading.
    // Packed pixels are unpacked straight into that order: one full-size copy, not two.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(row * height_);
    if (!packed_.empty()) {
      size_t at = 0;  // byte offset in top-down order
      for (size_t r = 0; r + 1 < packed_.size(); r += 2)
        for (uint32_t k = 0; k < packed_[r] && at < flipped.size(); ++k, at += 4) {
          // With width 2 and height 3, row is 8: at = 4 gives y 0, x 4, and lands at 8 * 2 + 4 =
          // 20, in the last row.
          const size_t y = at / row, x = at % row;
          std::memcpy(flipped.data() + row * (height_ - 1 - y) + x, &packed_[r + 1], 4);
        }
    } else {
      for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.data() + row * (height_ - 1 - y), row, flipped.data() + row * y);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // The sampling flags are read only during an upload; changing one later shows once the texture
    // is dirty again.
    const GLint minFilter =
        mipmaps ? (smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
    // This may empty pixels_, so a reference taken from editPixels() must be fetched again before
    // more edits, which also marks them for upload.
    pack();
  }
  return gl_;
}

TexturePtr solidTexture(uint32_t rgba) {
  static std::unordered_map<uint32_t, TexturePtr> cache;
  TexturePtr& t = cache[rgba];
  if (!t) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      // Red is the top byte: 0xff000080 gives 255, 0, 0, 128.
      px[i] = static_cast<uint8_t>(rgba >> 24);
      px[i + 1] = static_cast<uint8_t>(rgba >> 16);
      px[i + 2] = static_cast<uint8_t>(rgba >> 8);
      px[i + 3] = static_cast<uint8_t>(rgba);
    }
    t = std::make_shared<Texture>(4, 4, std::move(px), "solid");
  }
  return t;
}

namespace textures {
namespace {
struct Library {
  std::unordered_map<std::string, std::function<TexturePtr()>> builders;
  std::unordered_map<std::string, TexturePtr> loaded;
  std::unordered_set<std::string> reportedMissing;
};
Library& library() {
  static Library lib;
  return lib;
}
}  // namespace

void registerBuilder(std::string name, std::function<TexturePtr()> build) {
  // Must come before the move of `name` below. The next load then uses the new builder, while
  // existing holders keep the old texture.
  library().loaded.erase(name);
  library().builders[std::move(name)] = std::move(build);
}

TexturePtr load(std::string_view name) {
  Library& lib = library();
  const std::string key(name);
  if (auto it = lib.loaded.find(key); it != lib.loaded.end()) return it->second;
  auto b = lib.builders.find(key);
  if (b == lib.builders.end()) {
    if (lib.reportedMissing.insert(key).second) warn("texture: no texture resource named \"" + key + "\"");
    return nullptr;
  }
  TexturePtr t = b->second();
  // A null result is kept too, so a builder that fails is not run again until it is registered
  // anew.
  lib.loaded[key] = t;
  return t;
}
}  // namespace textures

}  // namespace eng
