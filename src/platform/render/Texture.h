// Textures: RGBA8 pixels made by code, uploaded to GL on first use (and again after a lost context).
// Headless runs never touch GL; sizes and pixels are always available. Pixels that run-length pack
// well (painted interface art: flat fills, soft edges) are kept packed on the CPU, from when they
// are made and again after each upload, and unpacked when asked for or when a lost context needs
// them uploaded again.
// Named texture resources ("LEVELFAIL") are built on first load from a registered builder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture {
 public:
  /// `rgba` holds width * height * 4 bytes, first row at the top of the image.
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  const std::vector<uint8_t>& pixels() const {
    unpack();
    return pixels_;
  }
  std::vector<uint8_t>& editPixels() {
    unpack();
    dirty_ = true;
    return pixels_;
  }
  /// Bytes the CPU copy holds now (packed or not).
  size_t cpuBytes() const { return packed_.empty() ? pixels_.size() : packed_.size() * sizeof(uint32_t); }

  bool smooth = true;   ///< linear filtering (else nearest)
  bool repeat = false;  ///< wrap (else clamp to edge)
  bool mipmaps = false;

  /// The GL texture name, uploading first if needed. Needs a current GL context; 0 on failure.
  unsigned glHandle();

  /// Call when the GL context was lost or recreated: every texture uploads again on next use.
  static void contextLost();

 private:
  /// Packs the pixels into runs of equal RGBA when that takes at most half their size.
  void pack();
  void unpack() const;

  int width_, height_;
  mutable std::vector<uint8_t> pixels_;   ///< empty while packed_ holds them
  mutable std::vector<uint32_t> packed_;  ///< pairs (run length, RGBA bytes as stored)
  std::string name_;
  unsigned gl_ = 0;
  uint32_t glGeneration_ = 0;
  bool dirty_ = true;
};

using TexturePtr = std::shared_ptr<Texture>;

/// A texture of one colour (white by default), for untextured materials and images.
TexturePtr solidTexture(uint32_t rgba = 0xffffffffu);

namespace textures {
/// Registers how to make the named texture resource.
void registerBuilder(std::string name, std::function<TexturePtr()> build);
/// The named texture, built on first load and kept; null (logged once) when nothing has that name.
TexturePtr load(std::string_view name);
}  // namespace textures

}  // namespace eng
