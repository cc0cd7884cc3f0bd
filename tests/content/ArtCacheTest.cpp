// Kept interface art and sounds: what one run made, the next reads as it was; a file of another
// build, or a damaged one, is dropped and nothing wrong is read from it; without a folder nothing
// is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "content/art/ArtCache.h"
#include "content/art/UiArt.h"

namespace fs = std::filesystem;
using namespace content::art;

namespace {

// Keeps images and sounds in one run and reads them back in the next, with a fresh temporary
// folder for each test. A second call to useArtCache stands in for a restart: whatever keepArt and
// keepSound were given before it must come back through keptArt and keptSound, or be missing where
// the file no longer fits. The chosen folder is shared state of the process, so a test selects its
// own before touching the cache. image() and sound() build equal content on every call, so a new
// copy serves as the expected value.
struct ArtCache : ::testing::Test {
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/hc-art-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
  }
  void TearDown() override {
    // Switched off before the folder goes, so the cache does not stay pointed at a deleted path
    // when the next test starts.
    useArtCache("");
    fs::remove_all(folder);
  }
  eng::Texture image() {
    std::vector<uint8_t> px(3 * 2 * 4);
    // The 24 bytes run 0, 7, 14 up to 161 without wrapping, so all differ and a shifted or swapped
    // byte shows.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    return {3, 2, px, "Test image"};
  }
  eng::AudioClip sound() {
    return {"Test sound", {1, -2, 300, -32768, 32767, 0}, {.channels = 2, .sampleRate = 22050}};
  }
  std::string folder;
};

}  // namespace

TEST_F(ArtCache, WhatOneRunKeepsTheNextReads) {
  useArtCache(folder, "font A");
  EXPECT_EQ(keptArt("img"), nullptr);
  keepArt("img", image());
  keepSound("snd", sound());
  useArtCache(folder, "font A");  // a new start
  const eng::TexturePtr t = keptArt("img");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->name(), "Test image");
  EXPECT_EQ(t->pixels(), image().pixels());
  const eng::AudioClipPtr s = keptSound("snd");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->samples(), sound().samples());
  EXPECT_EQ(s->channels(), 2);
  EXPECT_EQ(s->sampleRate(), 22050);
  EXPECT_EQ(s->name(), "Test sound");
  EXPECT_EQ(keptSound("img"), nullptr) << "an image is not read as a sound";
  EXPECT_EQ(keptArt("snd"), nullptr);
}

TEST_F(ArtCache, AnotherBuildsOrADamagedFileIsDroppedAndMadeAgain) {
  // change receives the path of the saved file; font is what the following run declares. "another
  // font" leaves the file alone, so only the declared font differs.
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> change;
    const char* font;
  };
  const Case cases[] = {
      {"another font", [](const std::string&) {}, "font B"},
      {"cut short", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 5); }, "font A"},
      {"a byte changed",
       [](const std::string& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites the third byte from the end; the size stays the same, so a length check
         // alone would not notice.
         io.seekp(static_cast<std::streamoff>(fs::file_size(f)) - 3);
         io.put('\x5a');
       },
       "font A"},
      {"not a cache at all", [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "hello"; }, "font A"},
      {"empty", [](const std::string& f) { fs::resize_file(f, 0); }, "font A"},
      {"cut inside its header", [](const std::string& f) { fs::resize_file(f, 10); }, "font A"},
      {"cut inside a record's header", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 80); },
       "font A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    useArtCache(folder, "font A");
    keepArt("img", image());
    // The file must be on disk before it is changed: file_size and resize_file throw when it is
    // missing.
    saveKeptArt();
    c.change(artCacheFile());
    useArtCache(folder, c.font);
    EXPECT_EQ(keptArt("img"), nullptr);
    keepArt("img", image());  // painted again, kept again
    // A third opening shows that the file written after the drop is itself readable.
    useArtCache(folder, c.font);
    EXPECT_NE(keptArt("img"), nullptr);
  }
}

TEST_F(ArtCache, WithoutAFolderNothingIsKept) {
  useArtCache("");
  keepArt("img", image());
  EXPECT_EQ(keptArt("img"), nullptr);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ArtCache, TheInterfaceArtIsTheSameReadAsPainted) {
  // Painted in a run without a cache file, then read from one kept by another run.
  useArtCache("");
  const eng::TexturePtr painted = worldPicture(1);
  useArtCache(folder);
  keepArt("world1#n", *painted);
  // Both openings leave out the font, so they agree on it; a different one would drop the file.
  useArtCache(folder);
  const eng::TexturePtr read = keptArt("world1#n");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pixels(), painted->pixels());
  EXPECT_EQ(read->name(), painted->name());
}
