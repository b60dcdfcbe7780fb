#pragma once
// The sprite-set file (.bin): an 84-byte header the game does not read, the
// sprite count and a table of sprite-record offsets; each sprite a 64-byte
// name and a table of frame-record offsets; each frame its bounds, duration,
// image count, pixel-hit flag and a table of image-record offsets; each image
// its source rectangle, screen placement and the offset D of a compressed
// image that starts at D + 64. All little-endian 32-bit fields, offsets from
// the start of the file.
//
// A file is parsed once into an index of plain records; every offset, count
// and name is checked against the file size first, so nothing reads past
// the file afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/ImageFormat.h"

namespace SpriteSetLayout {
constexpr size_t kHeaderSize = 84;
constexpr size_t kSpriteTable = 88;
constexpr size_t kNameSize = 64;
constexpr size_t kSpriteFixed = 68;
constexpr size_t kFrameFixed = 28;
constexpr size_t kImageRecord = 28;
constexpr size_t kImageDataSkip = 64;
// The farthest an image may be placed from its sprite, in pixels either way.
constexpr int32_t kMaxImageOffset = 1 << 20;
}  // namespace SpriteSetLayout

struct SpriteImageEntry {
  ImageRect rSource;
  int32_t iX = 0;
  int32_t iY = 0;
  size_t uData = 0;      // file offset of the image's own bytes (D + 64)
  size_t uDataSize = 0;  // bytes from there to the end of the file
};

struct SpriteFrameEntry {
  ImageRect rBounds;  // left -1: no bounds
  float fDuration = 0.0f;
  bool bPixelHit = false;
  uint32_t uFirstImage = 0;
  uint32_t uImageCount = 0;
};

struct SpriteEntry {
  std::string sName;
  size_t uRecord = 0;  // file offset of the sprite record
  uint32_t uFirstFrame = 0;
  uint32_t uFrameCount = 0;
};

class CSpriteSetIndex {
public:
  // Parses a whole file image; false (with a log line naming the file and
  // the fault) when any part lies outside it, leaving the index empty.
  bool Parse(const uint8_t* data, size_t size, const char* fileName);
  void Clear();

  // The first sprite of that name, ignoring case; -1 when there is none.
  int FindSprite(const char* name) const;
  size_t GetSpriteCount() const { return vSprites.size(); }
  const SpriteEntry& GetSprite(size_t i) const { return vSprites[i]; }
  const SpriteFrameEntry& GetFrame(const SpriteEntry& s, uint32_t frame) const {
    return vFrames[s.uFirstFrame + frame];
  }
  const SpriteImageEntry& GetImage(const SpriteFrameEntry& f, uint32_t image) const {
    return vImages[f.uFirstImage + image];
  }

private:
  std::vector<SpriteEntry> vSprites;
  std::vector<SpriteFrameEntry> vFrames;
  std::vector<SpriteImageEntry> vImages;
};
