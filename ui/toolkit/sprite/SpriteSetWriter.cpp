/*
 * Encodes pixels as stored palettized images and lays sprites, frames and images out as one
 * sprite-set file. The Encode functions fill an image's bytes, GetFramePlacementBounds can then
 * work out a frame's bounds, and BuildSpriteSetFile appends the records to a growing byte vector.
 * Records are addressed by offset throughout, and a table slot is filled once the record it names
 * has been given its place. Bounds are written as the description holds them, so a caller who
 * wants the union must set it first.
 */
#include "ui/toolkit/sprite/SpriteSetWriter.h"

#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "image/GenericImage.h"
#include "image/PalettizedImage.h"
#include "platform/PlatformFile.h"
#include "ui/toolkit/sprite/SpriteSetFile.h"

namespace {

namespace L = SpriteSetLayout;

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) { WriteU32(out.data() + at, v); }

void PutRect(std::vector<uint8_t>& out, size_t at, const ImageRect& r) {
  PutU32(out, at, static_cast<uint32_t>(r.left));
  PutU32(out, at + 4, static_cast<uint32_t>(r.top));
  PutU32(out, at + 8, static_cast<uint32_t>(r.right));
  PutU32(out, at + 12, static_cast<uint32_t>(r.bottom));
}

// Returns an offset rather than a pointer, since a later resize may move the storage. The new
// bytes are zero, which the callers rely on for padding.
size_t Grow(std::vector<uint8_t>& out, size_t n) {
  size_t at = out.size();
  out.resize(at + n, 0);
  return at;
}

}  // namespace

bool EncodeSpriteImage(CGenericImage& source, bool pack, std::vector<uint8_t>& out) {
  ImageHandle dst = CreatePalettizedImage();
  auto* img = static_cast<CPalettizedImage*>(dst.GetImage());
  img->SetOptionFlags(pack ? kImgOptPack : 0);
  if (!img->CreateFromRgb(source)) return false;
  return img->BuildStoredForm(out);
}

bool EncodeSpriteImageArgb(const uint32_t* argb, int width, int height, bool pack, std::vector<uint8_t>& out) {
  if (!argb || width <= 0 || height <= 0) return false;
  CGenericImage src(width, height, 24);
  // Without pixel storage there is no row to write into, so this stops before the copy.
  if (!(src.GetStateFlags() & kImgStatePixels)) return false;
  uint8_t* alpha = src.CreateAlphaPlane();
  for (int y = 0; y < height; ++y) {
    uint8_t* row = src.Dib().Row(y);
    for (int x = 0; x < width; ++x) {
      uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
      // Rows hold blue, green, red, so the low byte of 0xAARRGGBB goes first; the top byte goes to
      // the separate alpha plane.
      row[3 * x] = static_cast<uint8_t>(c);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
      alpha[size_t(y) * size_t(width) + size_t(x)] = static_cast<uint8_t>(c >> 24);
    }
  }
  return EncodeSpriteImage(src, pack, out);
}

ImageRect GetFramePlacementBounds(const SpriteFrameDesc& frame) {
  ImageRect r{-1, -1, -1, -1};
  bool any = false;
  for (const SpriteImageDesc& im : frame.vImages) {
    ImageHeader h;
    // An image with an unreadable header or an empty size is left out of the union rather than
    // failing the frame.
    if (!ReadImageHeader(im.vData.data(), im.vData.size(), h) || h.iWidth <= 0 || h.iHeight <= 0) continue;
    ImageRect s = im.rSource.right < 0 ? ImageRect{0, 0, h.iWidth - 1, h.iHeight - 1} : im.rSource;
    // Right and bottom are inclusive: a whole 10x5 image placed at (3, 4) gives 3, 4, 12, 8.
    ImageRect b{im.iX + s.left, im.iY + s.top, im.iX + s.right, im.iY + s.bottom};
    if (!any) {
      r = b;
      any = true;
    } else {
      r.left = std::min(r.left, b.left);
      r.top = std::min(r.top, b.top);
      r.right = std::max(r.right, b.right);
      r.bottom = std::max(r.bottom, b.bottom);
    }
  }
  return r;
}

// Each record is followed by what it refers to, depth first. With one sprite, one frame and one
// image, the sprite record lies at 92 (88 + one table entry), the frame record at 164, the image
// record at 196, D is 224 and the image's bytes start at 288.
std::vector<uint8_t> BuildSpriteSetFile(const std::vector<SpriteDesc>& sprites) {
  std::vector<uint8_t> out(L::kSpriteTable + 4 * sprites.size(), 0);
  static const char kTag[] = "sprite set";
  std::memcpy(out.data(), kTag, sizeof kTag);
  PutU32(out, L::kHeaderSize, static_cast<uint32_t>(sprites.size()));
  for (size_t s = 0; s < sprites.size(); ++s) {
    const SpriteDesc& sp = sprites[s];
    size_t rec = Grow(out, L::kSpriteFixed + 4 * sp.vFrames.size());
    PutU32(out, L::kSpriteTable + 4 * s, static_cast<uint32_t>(rec));
    // At most 63 bytes are copied into the zeroed 64-byte field, so a NUL always ends the name.
    std::memcpy(out.data() + rec, sp.sName.data(), std::min(sp.sName.size(), L::kNameSize - 1));
    PutU32(out, rec + L::kNameSize, static_cast<uint32_t>(sp.vFrames.size()));
    for (size_t f = 0; f < sp.vFrames.size(); ++f) {
      const SpriteFrameDesc& fr = sp.vFrames[f];
      size_t frec = Grow(out, L::kFrameFixed + 4 * fr.vImages.size());
      PutU32(out, rec + L::kSpriteFixed + 4 * f, static_cast<uint32_t>(frec));
      PutRect(out, frec, fr.rBounds);
      uint32_t dur;
      // The float's bits are stored unchanged; the parser reads them back with ReadF32.
      std::memcpy(&dur, &fr.fDuration, 4);
      PutU32(out, frec + 16, dur);
      PutU32(out, frec + 20, static_cast<uint32_t>(fr.vImages.size()));
      PutU32(out, frec + 24, fr.bPixelHit ? 1u : 0u);
      for (size_t i = 0; i < fr.vImages.size(); ++i) {
        const SpriteImageDesc& im = fr.vImages[i];
        size_t irec = Grow(out, L::kImageRecord);
        PutU32(out, frec + L::kFrameFixed + 4 * i, static_cast<uint32_t>(irec));
        ImageRect src = im.rSource;
        ImageHeader h;
        // The whole-image mark is replaced by the real inclusive rectangle, so the file holds
        // explicit edges. If the header cannot be read, the rectangle goes out as given.
        if (src.right < 0 && ReadImageHeader(im.vData.data(), im.vData.size(), h))
          src = ImageRect{0, 0, h.iWidth - 1, h.iHeight - 1};
        PutRect(out, irec, src);
        PutU32(out, irec + 16, static_cast<uint32_t>(im.iX));
        PutU32(out, irec + 20, static_cast<uint32_t>(im.iY));
        size_t d = Grow(out, L::kImageDataSkip + im.vData.size());
        // D names the start of the block, not the image: the 64 zero bytes in front are what the
        // parser skips by adding kImageDataSkip.
        PutU32(out, irec + 24, static_cast<uint32_t>(d));
        if (!im.vData.empty()) std::memcpy(out.data() + d + L::kImageDataSkip, im.vData.data(), im.vData.size());
      }
    }
  }
  return out;
}

bool WriteSpriteSetFile(const std::string& path, const std::vector<SpriteDesc>& sprites) {
  std::vector<uint8_t> bytes = BuildSpriteSetFile(sprites);
  return plat::WriteWholeFileAtomic(path, bytes.data(), bytes.size());
}
