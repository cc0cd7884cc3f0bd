// Painted interface images and synthesized sounds kept in a file between runs, so a start reads
// them instead of making them sample by sample again. The file carries a stamp of the art code it was painted by (set
// at build time) and of the font; any other stamp, or a damaged file, is thrown away and painted anew. Without a folder
// (tests, headless runs on a memory store) nothing is kept.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace content::art {

/// Keeps images in `folder` (the store's folder) from now on; "" keeps none.
void useArtCache(const std::string& folder, const std::string& fontSetting = {});
/// The file in use ("" when none).
std::string artCacheFile();

/// The kept image of `key`, or null.
eng::TexturePtr keptArt(const std::string& key);
/// Keeps a freshly painted image under `key` (written to the file by the next saveKeptArt).
void keepArt(const std::string& key, const eng::Texture& texture);
/// The same for a sound made by code.
eng::AudioClipPtr keptSound(const std::string& key);
void keepSound(const std::string& key, const eng::AudioClip& clip);
/// Writes the file when something was kept since the last write (cheap otherwise: once a frame is fine).
/// True when it wrote the file.
bool saveKeptArt();

}  // namespace content::art
