/*
 * Turns the bytes of a sprite-set file into three flat arrays and finds sprites by name. Parse
 * walks sprite, frame and image records in nested loops and checks an offset or count before
 * reading through it. A sprite refers to its run of frames, and a frame to its run of images, by
 * first index and count. The first fault empties the arrays again, so a caller gets a complete
 * index or none. Image entries hold offsets, not pixels, so whoever draws must keep the file
 * bytes.
 */
#include "ui/toolkit/sprite/SpriteSetFile.h"

#include <strings.h>

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

namespace {

namespace L = SpriteSetLayout;

// A table of count 32-bit entries at offset must lie inside the file; "reaches
// the size" counts as outside, since a record of any length needs a byte.
bool TableFits(size_t offset, int64_t count, size_t entrySize, size_t fixed, size_t size) {
  if (count < 0 || offset >= size) return false;
  // Summed in 64 bits: a count is below 2^31 and entries are 4 bytes, so the end cannot wrap round
  // to a small value.
  uint64_t end = uint64_t(offset) + fixed + uint64_t(count) * entrySize;
  return end <= size;
}

ImageRect ReadRect(const uint8_t* p) {
  return ImageRect{static_cast<int32_t>(ReadU32(p)), static_cast<int32_t>(ReadU32(p + 4)),
                   static_cast<int32_t>(ReadU32(p + 8)), static_cast<int32_t>(ReadU32(p + 12))};
}

}  // namespace

void CSpriteSetIndex::Clear() {
  vSprites.clear();
  vFrames.clear();
  vImages.clear();
}

bool CSpriteSetIndex::Parse(const uint8_t* data, size_t size, const char* fileName) {
  Clear();
  const char* name = fileName ? fileName : "(unnamed)";
  // Clearing here lets a fault deep in the loops drop the sprites, frames and images already
  // pushed.
  auto refuse = [&](const char* why, size_t at) {
    DebugPrintf("CUISpriteSet: refusing '%s': %s (at byte %zu of %zu)\n", name, why, at, size);
    Clear();
    return false;
  };
  if (!data || size < L::kSpriteTable) return refuse("shorter than its header", 0);
  // Read as signed, so a stored 0xFFFFFFFF becomes -1 and TableFits turns it down.
  int64_t spriteCount = static_cast<int32_t>(ReadU32(data + L::kHeaderSize));
  if (!TableFits(L::kSpriteTable, spriteCount, 4, 0, size)) return refuse("sprite table outside the file", 84);
  vSprites.reserve(static_cast<size_t>(spriteCount));
  for (int64_t s = 0; s < spriteCount; ++s) {
    size_t rec = ReadU32(data + L::kSpriteTable + 4 * size_t(s));
    // The first test must come before the subtraction, which would wrap for an offset past the
    // end.
    if (rec >= size || size - rec < L::kSpriteFixed) return refuse("sprite record outside the file", rec);
    int64_t frameCount = static_cast<int32_t>(ReadU32(data + rec + L::kNameSize));
    if (!TableFits(rec, frameCount, 4, L::kSpriteFixed, size)) return refuse("frame table outside the file", rec);
    SpriteEntry e;
    // strnlen stops at 64 bytes, so a name that fills its field without a NUL does not run on into
    // the frame count.
    e.sName.assign(reinterpret_cast<const char*>(data + rec), strnlen(reinterpret_cast<const char*>(data + rec), L::kNameSize));
    e.uRecord = rec;
    e.uFirstFrame = static_cast<uint32_t>(vFrames.size());
    e.uFrameCount = static_cast<uint32_t>(frameCount);
    // With a size of 1000 and 900 entries held, a frame count of 100 passes and 101 is refused.
    if (vFrames.size() + vImages.size() + size_t(frameCount) > size) return refuse("tables repeat past the file", rec);
    for (int64_t f = 0; f < frameCount; ++f) {
      size_t fr = ReadU32(data + rec + L::kSpriteFixed + 4 * size_t(f));
      if (fr >= size || size - fr < L::kFrameFixed) return refuse("frame record outside the file", fr);
      int64_t imageCount = static_cast<int32_t>(ReadU32(data + fr + 20));
      if (!TableFits(fr, imageCount, 4, L::kFrameFixed, size)) return refuse("image table outside the file", fr);
      SpriteFrameEntry fe;
      fe.rBounds = ReadRect(data + fr);
      fe.fDuration = ReadF32(data + fr + 16);
      fe.bPixelHit = ReadU32(data + fr + 24) != 0;
      // Taken before this frame's images are pushed, so it indexes the first of them; the run
      // stays contiguous because no other frame's images come in between.
      fe.uFirstImage = static_cast<uint32_t>(vImages.size());
      fe.uImageCount = static_cast<uint32_t>(imageCount);
      // Records may share tables, so the counts alone could ask for far more
      // entries than the file has bytes; no real file comes near that.
      if (vFrames.size() + vImages.size() + size_t(imageCount) > size) return refuse("tables repeat past the file", fr);
      for (int64_t i = 0; i < imageCount; ++i) {
        size_t ir = ReadU32(data + fr + L::kFrameFixed + 4 * size_t(i));
        if (ir >= size || size - ir < L::kImageRecord) return refuse("image record outside the file", ir);
        SpriteImageEntry ie;
        ie.rSource = ReadRect(data + ir);
        ie.iX = static_cast<int32_t>(ReadU32(data + ir + 16));
        ie.iY = static_cast<int32_t>(ReadU32(data + ir + 20));
        // Placements are screen offsets; one a million pixels away is damage.
        if (ie.iX < -L::kMaxImageOffset || ie.iX > L::kMaxImageOffset || ie.iY < -L::kMaxImageOffset ||
            ie.iY > L::kMaxImageOffset)
          return refuse("image placed out of range", ir);
        // The sum is 64-bit because D is unchecked: 0xFFFFFFF0 + 64 gives 0x100000030 and is
        // refused, where 32 bits would wrap to 0x30.
        uint64_t d = uint64_t(ReadU32(data + ir + 24)) + L::kImageDataSkip;
        if (d + kImageHeaderSize > size) return refuse("image data outside the file", ir);
        ie.uData = static_cast<size_t>(d);
        ie.uDataSize = size - ie.uData;
        vImages.push_back(ie);
      }
      vFrames.push_back(fe);
    }
    vSprites.push_back(std::move(e));
  }
  return true;
}

// A linear scan in file order; a null name gives -1 as well.
int CSpriteSetIndex::FindSprite(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < vSprites.size(); ++i)
    if (strcasecmp(vSprites[i].sName.c_str(), name) == 0) return static_cast<int>(i);
  return -1;
}
