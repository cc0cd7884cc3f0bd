#include "content/art/ArtCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

#ifndef HC_ART_STAMP
#define HC_ART_STAMP "unstamped"
#endif

namespace content::art {

namespace {

// The file: a header (magic, stamp length, stamp), then records: a record header, its key, its
// name and its bytes (an image's RGBA8 pixels as runs of equal pixels, pairs of 32-bit words
// (count, pixel), or a sound's 16-bit samples). Anything that does not add up drops the whole
// file, made anew. It is always written whole, to a temporary file renamed over it, so a reader
// (another run at the same time) never sees half a file. Runs keep it small (the art's flat fills
// and clear margins: a session's art is ~0.8 MB so, 5.2 MB as plain pixels), which matters where
// the folder is copied into the browser's storage.
constexpr char kMagic[8] = {'H', 'C', 'A', 'R', 'T', '3', '\n', 0};
constexpr uint32_t kRecordMagic = 0x31434552;  // "REC1"
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxBytes = 64u << 20;
constexpr const char* kFileName = "ui-art.cache";

enum Kind : uint32_t { kImage = 1, kSound = 2 };

// An image's width and height, or a sound's channel count and sample rate; then its bytes.
struct RecordHeader {
  uint32_t magic, kind, keyLength, nameLength, width, height, byteLength, checksum;
};

// A check of a record's bytes, eight at a time (the pixels are megabytes at start).
uint32_t fnv(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

struct Kept {
  uint32_t kind;
  std::string name;
  int width, height;
  size_t offset, size;  // of the image's or sound's bytes in `bytes`
};

struct Cache {
  std::string path, stamp;
  std::vector<uint8_t> bytes;  // the file as read at start
  std::unordered_map<std::string, Kept> kept;
  bool dirty = false;   // kept since the file was last written
  bool broken = false;  // writing failed once: keep no more
};

Cache& cache() {
  static Cache c;
  return c;
}

// Reads the file; anything that is not this build's whole records is dropped with it.
void load(Cache& c) {
  std::error_code ec;
  if (!std::filesystem::exists(c.path, ec)) return;
  std::ifstream in(c.path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size > 0) {
    c.bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(c.bytes.data()), size)) c.bytes.clear();
  }
  const size_t n = c.bytes.size();
  size_t at = sizeof(kMagic);
  uint32_t stampLength = 0;
  bool ok = n >= at + 4 && std::memcmp(c.bytes.data(), kMagic, sizeof(kMagic)) == 0;
  if (ok) {
    std::memcpy(&stampLength, c.bytes.data() + at, 4);
    at += 4;
    ok = stampLength == c.stamp.size() && n - at >= stampLength &&
         std::memcmp(c.bytes.data() + at, c.stamp.data(), stampLength) == 0;
    at += stampLength;
  }
  while (ok && at < n) {
    RecordHeader h;
    if (n - at < sizeof h) {
      ok = false;
      break;
    }
    std::memcpy(&h, c.bytes.data() + at, sizeof h);
    const size_t pixels = h.byteLength;
    ok = h.magic == kRecordMagic && h.width > 0 && h.height > 0 && h.byteLength <= kMaxBytes && h.keyLength < 4096 &&
         h.nameLength < 4096 && n - at - sizeof h >= size_t{h.keyLength} + h.nameLength + pixels;
    if (!ok) break;
    const uint8_t* p = c.bytes.data() + at + sizeof h;
    if (fnv(p, h.keyLength + h.nameLength + pixels) != h.checksum) {
      ok = false;
      break;
    }
    std::string key(reinterpret_cast<const char*>(p), h.keyLength);
    std::string name(reinterpret_cast<const char*>(p + h.keyLength), h.nameLength);
    c.kept[std::move(key)] = {h.kind,
                              std::move(name),
                              static_cast<int>(h.width),
                              static_cast<int>(h.height),
                              at + sizeof h + h.keyLength + h.nameLength,
                              pixels};
    at += sizeof h + h.keyLength + h.nameLength + pixels;
  }
  if (!ok) {
    // Another build's art, or a damaged file: paint everything again into a new one.
    c.kept.clear();
    c.bytes.clear();
    return;  // written anew by the next save
  }
}

}  // namespace

void useArtCache(const std::string& folder, const std::string& fontSetting) {
  saveKeptArt();
  Cache& c = cache();
  c = Cache{};
  if (folder.empty()) return;
  c.path = (std::filesystem::path(folder) / kFileName).string();
  c.stamp = std::string(HC_ART_STAMP) + "|font " + fontSetting;
  load(c);
}

std::string artCacheFile() { return cache().path; }

bool saveKeptArt() {
  Cache& c = cache();
  if (!c.dirty || c.broken) return false;
  c.dirty = false;
  const std::string tmp = c.path + ".new";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(c.bytes.data(), 1, c.bytes.size(), f) == c.bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, c.path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    c.broken = true;
    eng::warn("art: cannot keep the interface's art in " + c.path + "; it is made again at every start");
    return false;
  }
  return true;
}

namespace {

const Kept* find(const std::string& key) {
  Cache& c = cache();
  if (c.path.empty()) return nullptr;
  auto it = c.kept.find(key);
  return it == c.kept.end() ? nullptr : &it->second;
}

void keep(Kind kind, const std::string& key, const std::string& name, uint32_t a, uint32_t b, const void* data,
          size_t size) {
  Cache& c = cache();
  if (c.path.empty() || c.broken || size == 0 || size > kMaxBytes || key.size() >= 4096 || name.size() >= 4096) return;
  std::vector<uint8_t>& out = c.bytes;  // the file's image, written whole by saveKeptArt
  if (out.empty()) {
    const auto stampLength = static_cast<uint32_t>(c.stamp.size());
    out.resize(sizeof kMagic + 4 + stampLength);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    std::memcpy(out.data() + sizeof kMagic, &stampLength, 4);
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): the stamp is stored after its length
    std::memcpy(out.data() + sizeof kMagic + 4, c.stamp.data(), stampLength);
  }
  RecordHeader h{kRecordMagic,
                 kind,
                 static_cast<uint32_t>(key.size()),
                 static_cast<uint32_t>(name.size()),
                 a,
                 b,
                 static_cast<uint32_t>(size),
                 0};
  const size_t body = out.size() + sizeof h;
  out.resize(body);
  out.insert(out.end(), key.begin(), key.end());
  out.insert(out.end(), name.begin(), name.end());
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
  h.checksum = fnv(out.data() + body, out.size() - body);
  std::memcpy(out.data() + body - sizeof h, &h, sizeof h);
  c.kept[key] = {kind, name, static_cast<int>(a), static_cast<int>(b), out.size() - size, size};
  c.dirty = true;
}

}  // namespace

eng::TexturePtr keptArt(const std::string& key) {
  const Kept* k = find(key);
  if (!k || k->kind != kImage || k->width > static_cast<int>(kMaxSide) || k->height > static_cast<int>(kMaxSide) ||
      k->size % 8 != 0)
    return nullptr;
  const size_t count = static_cast<size_t>(k->width) * k->height;
  std::vector<uint8_t> pixels(count * 4);
  const uint8_t* p = cache().bytes.data() + k->offset;
  size_t at = 0;  // pixels written
  for (size_t r = 0; r < k->size; r += 8) {
    uint32_t n;
    std::memcpy(&n, p + r, 4);
    if (n == 0 || n > count - at) return nullptr;  // runs that do not fill the image exactly
    for (uint32_t i = 0; i < n; ++i, ++at) std::memcpy(pixels.data() + at * 4, p + r + 4, 4);
  }
  if (at != count) return nullptr;
  return std::make_shared<eng::Texture>(k->width, k->height, std::move(pixels), k->name);
}

void keepArt(const std::string& key, const eng::Texture& t) {
  const std::vector<uint8_t>& pixels = t.pixels();
  if (t.width() <= 0 || t.height() <= 0 || pixels.size() != static_cast<size_t>(t.width()) * t.height() * 4) return;
  std::vector<uint32_t> runs;  // (count, pixel) pairs
  for (size_t i = 0; i < pixels.size(); i += 4) {
    uint32_t v;
    std::memcpy(&v, pixels.data() + i, 4);
    if (!runs.empty() && runs.back() == v)
      ++runs[runs.size() - 2];
    else
      runs.push_back(1), runs.push_back(v);
  }
  keep(kImage, key, t.name(), static_cast<uint32_t>(t.width()), static_cast<uint32_t>(t.height()), runs.data(),
       runs.size() * sizeof(uint32_t));
}

eng::AudioClipPtr keptSound(const std::string& key) {
  const Kept* k = find(key);
  if (!k || k->kind != kSound || (k->width != 1 && k->width != 2) || k->size % (2 * static_cast<size_t>(k->width)) != 0)
    return nullptr;
  std::vector<int16_t> samples(k->size / 2);
  std::memcpy(samples.data(), cache().bytes.data() + k->offset, k->size);
  return std::make_shared<eng::AudioClip>(k->name, std::move(samples), eng::AudioFormat{k->width, k->height});
}

void keepSound(const std::string& key, const eng::AudioClip& clip) {
  if (clip.empty()) return;
  keep(kSound, key, clip.name(), static_cast<uint32_t>(clip.channels()), static_cast<uint32_t>(clip.sampleRate()),
       clip.samples().data(), clip.samples().size() * sizeof(int16_t));
}

}  // namespace content::art
