/*
 * Turns a font setting into a file, and strings into white textures made with SDL_ttf and kept in
 * a cache. open() finds the file, starts SDL_ttf and tries one size before handing out a renderer;
 * render() then finds a string by hash or rasterizes it into a new or reused slot. entries_ holds
 * the strings and index_ maps hashes to slots, so the two must change together. beginFrame() has
 * to run between frames, because strings used since the last call cannot be evicted.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Compat.h"
#if HC_SYSTEM_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"

namespace eng::ui {

namespace {

// Judges by spelling alone: a slash or a listed extension means a path, so "DejaVu Sans" counts as
// a family name.
bool looksLikeFile(std::string_view s) {
  auto endsWith = [&](std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
  };
  return s.find('/') != std::string_view::npos || endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") ||
         endsWith(".TTF") || endsWith(".OTF");
}

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

int ttfStyle(FontStyle s) {
  switch (s) {
    case FontStyle::Normal:
      return TTF_STYLE_NORMAL;
    case FontStyle::Bold:
      return TTF_STYLE_BOLD;
    case FontStyle::Italic:
      return TTF_STYLE_ITALIC;
    case FontStyle::BoldItalic:
      return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
  }
  return TTF_STYLE_NORMAL;
}

int ttfAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// render() clamps to this before it builds the key, so sizes 600 and 512 share one entry.
constexpr int kMaxFontSize = 512;

}  // namespace

std::string findFontFile(std::string_view setting) {
  if (setting.empty()) setting = kDefaultFontFamily;
  const std::string s(setting);
  // A path is final: when it cannot be read the result is empty, with no fallback to a family.
  if (looksLikeFile(setting)) return readable(s) ? s : std::string();
#if HC_SYSTEM_FONTS
  // A private configuration, released after the one lookup: nothing of fontconfig stays behind.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string found;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(s.c_str()))) {
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern. It returns the
    // nearest font, so an unknown family can still yield a file.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      // The string belongs to the match pattern, so it is copied into found before the pattern is
      // destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found = reinterpret_cast<const char*>(file);
        if (!readable(found)) found.clear();
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
#else
  return {};  // only font files here: no family to look up
#endif
}

std::unique_ptr<TextRenderer> TextRenderer::open(std::string_view setting, Log& log, size_t cacheSize) {
  const std::string name(setting.empty() ? std::string_view(kDefaultFontFamily) : setting);
  const std::string file = findFontFile(name);
  if (file.empty()) {
    log.write("ui: no font found for \"" + name + "\"; texts are not drawn");
    return nullptr;
  }
  if (TTF_Init() != 0) {
    log.write(std::string("ui: cannot start SDL_ttf (") + TTF_GetError() + "); texts are not drawn");
    return nullptr;
  }
  std::unique_ptr<TextRenderer> r(new TextRenderer(file, log, cacheSize));
  // Opening one size proves that SDL_ttf accepts the file; the font stays in fonts_ for later use.
  if (!r->font(kDefaultFontSize)) {
    log.write("ui: cannot open font file " + file + " (" + TTF_GetError() + "); texts are not drawn");
    return nullptr;  // the destructor balances TTF_Init
  }
  return r;
}

TextRenderer::TextRenderer(std::string file, Log& log, size_t cacheSize)
    : file_(std::move(file)), log_(log), capacity_(std::max<size_t>(cacheSize, 8)) {
  entries_.reserve(capacity_);
}

// Fonts must be closed before TTF_Quit shuts the library down.
TextRenderer::~TextRenderer() {
  entries_.clear();
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* TextRenderer::font(int size) {
  size = std::clamp(size, 1, kMaxFontSize);
  for (auto& [s, f] : fonts_)
    if (s == size) return f;
  TTF_Font* f = TTF_OpenFont(file_.c_str(), size);
  fonts_.emplace_back(size, f);  // a failure is remembered too, so it is not retried every frame
  return f;
}

// Packs size, style and alignment into one word and mixes it into the text's hash; size 16 adds 16
// << 8 = 4096, above the bits of the other two. Different strings may still collide, so render()
// compares the fields themselves.
size_t TextRenderer::keyOf(std::string_view text, int size, FontStyle style, TextAlignment alignment) {
  size_t h = std::hash<std::string_view>{}(text);
  h ^= (static_cast<size_t>(size) << 8 | static_cast<size_t>(style) << 4 | static_cast<size_t>(alignment)) +
       0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

const RenderedText* TextRenderer::render(std::string_view text, int fontSize, FontStyle style,
                                         TextAlignment alignment) {
  // An empty string gives this shared result with size 0 and no texture, which callers can tell
  // from the null of a failure.
  static const RenderedText kEmpty;
  if (text.empty()) return &kEmpty;
  if (fontSize <= 0) fontSize = kDefaultFontSize;
  fontSize = std::clamp(fontSize, 1, kMaxFontSize);
  // A single line never depends on the alignment: share its entry.
  if (text.find('\n') == std::string_view::npos) alignment = TextAlignment::Left;

  const size_t key = keyOf(text, fontSize, style, alignment);
  auto [lo, hi] = index_.equal_range(key);
  for (auto it = lo; it != hi; ++it) {
    Entry& e = entries_[it->second];
    if (e.size == fontSize && e.style == style && e.alignment == alignment && e.text == text) {
      // lastFrame protects the entry during this frame; lastUse orders entries for eviction.
      e.lastFrame = frame_;
      e.lastUse = ++uses_;
      return &e.rendered;
    }
  }

  RenderedText r = rasterize(text, fontSize, style, alignment);
  // Returning before the cache is touched means a failure evicts nothing and is tried again on the
  // next call.
  if (!r.texture) return nullptr;
  size_t slot = entries_.size();
  if (entries_.size() >= capacity_) {
    // Evict the least recently used string not drawn this frame; if all were, grow instead.
    size_t victim = entries_.size();
    // A victim equal to entries_.size() means none found yet. With lastUse values 5, 3 and 9, all
    // from earlier frames, the entry with 3 is chosen.
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].lastFrame != frame_ &&
          (victim == entries_.size() || entries_[i].lastUse < entries_[victim].lastUse))
        victim = i;
    if (victim < entries_.size()) {
      const Entry& old = entries_[victim];
      // The key is recomputed from the stored fields, so these must be the normalised values it
      // was built from. Other entries may share the hash, so only the pair pointing at the
      // victim's slot is erased.
      auto [a, b] = index_.equal_range(keyOf(old.text, old.size, old.style, old.alignment));
      for (auto it = a; it != b; ++it)
        if (it->second == victim) {
          index_.erase(it);
          break;
        }
      slot = victim;
    }
  }
  if (slot == entries_.size()) entries_.emplace_back();
  Entry& e = entries_[slot];
  e.text.assign(text);
  e.size = fontSize;
  e.style = style;
  e.alignment = alignment;
  e.rendered = std::move(r);
  e.lastFrame = frame_;
  e.lastUse = ++uses_;
  index_.emplace(key, slot);
  return &e.rendered;
}

// Measuring goes through render(), so it fills the cache and counts as a use; the estimate serves
// only when rendering fails.
Vec2 TextRenderer::measure(std::string_view text, int fontSize, FontStyle style) {
  const RenderedText* r = render(text, fontSize, style);
  return r ? Vec2(r->width, r->height) : estimateTextSize(text, fontSize);
}

RenderedText TextRenderer::rasterize(std::string_view text, int size, FontStyle style, TextAlignment alignment) {
  TTF_Font* f = font(size);
  if (!f) return {};
  // Style and alignment are state of the TTF_Font shared by all strings of this size, so they are
  // set before each rendering.
  TTF_SetFontStyle(f, ttfStyle(style));
  TTF_SetFontWrappedAlign(f, ttfAlign(alignment));
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  scratch_.assign(text);
  // Wrap length 0: lines break at '\n' only.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) {
    if (!reportedFailure_) log_.write(std::string("ui: cannot render text (") + TTF_GetError() + ")");
    reportedFailure_ = true;
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return {};
  RenderedText out;
  out.width = rgba->w;
  out.height = rgba->h;
  std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  // The surface's pitch may include padding after each row, so rows are copied one by one into the
  // tightly packed buffer.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, row,
                px.data() + row * y);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out.texture = std::make_shared<Texture>(out.width, out.height, std::move(px), "text");
  return out;
}

}  // namespace eng::ui
