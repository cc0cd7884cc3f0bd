// Fonts and rendered text: a system font found through fontconfig (or a font file), strings
// rendered by SDL_ttf into textures and kept in a least-recently-used cache keyed by text, size,
// style and alignment. Only windowed runs open one; headless runs lay text out with the estimate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {
class Log;
}

namespace eng::ui {

inline constexpr const char* kDefaultFontFamily = "DejaVu Sans";

/// The font file for a setting: a path to a font file (used if it exists), else a family name that
/// fontconfig matches ("DejaVu Sans" when empty). Empty when nothing usable is found.
std::string findFontFile(std::string_view setting);

/// A string rendered white on transparent; the texture is null for an empty string.
struct RenderedText {
  TexturePtr texture;
  int width = 0, height = 0;  ///< pixels
};

class TextRenderer {
 public:
  /// Opens the font of `setting`; null after one clear log line when there is none.
  static std::unique_ptr<TextRenderer> open(std::string_view setting, Log& log, size_t cacheSize = 256);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// The rendered string, from the cache when it was drawn before. Null only when rendering failed.
  /// Valid until the next beginFrame(): strings used this frame are never evicted during it.
  const RenderedText* render(std::string_view text, int fontSize, FontStyle style = FontStyle::Normal,
                             TextAlignment alignment = TextAlignment::Left);
  /// Size the string has when rendered (pixels).
  Vec2 measure(std::string_view text, int fontSize, FontStyle style = FontStyle::Normal);

  /// Starts a frame: what is used from now on is protected from eviction until the next call.
  void beginFrame() { ++frame_; }
  const std::string& fontFile() const { return file_; }
  size_t cachedCount() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Entry {
    std::string text;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::Left;
    RenderedText rendered;
    uint64_t lastFrame = 0, lastUse = 0;
  };
  TextRenderer(std::string file, Log& log, size_t cacheSize);
  TTF_Font* font(int size);
  RenderedText rasterize(std::string_view text, int size, FontStyle style, TextAlignment alignment);
  static size_t keyOf(std::string_view text, int size, FontStyle style, TextAlignment alignment);

  std::string file_;
  Log& log_;
  size_t capacity_;
  std::vector<std::pair<int, TTF_Font*>> fonts_;  // one per pixel size
  std::vector<Entry> entries_;
  std::unordered_multimap<size_t, size_t> index_;  // key hash -> entry
  std::string scratch_;
  uint64_t frame_ = 1, uses_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace eng::ui
