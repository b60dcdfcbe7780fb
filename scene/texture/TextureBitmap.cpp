#include "scene/texture/TextureBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/Crc32.h"
#include "core/DebugLog.h"
#include "scene/texture/TextureFlags.h"
#include "scene/texture/DDTexture.h"

void TextureBitmap::SetMasks(const PixelMasks& m) {
  uRedMask = m.uRed;
  uGreenMask = m.uGreen;
  uBlueMask = m.uBlue;
  uAlphaMask = m.uAlpha;
}

uint32_t TextureBitmap::GetMipWidth(uint32_t n) const {
  if (n >= uMipCount || n >= 32) return 0;
  uint32_t w = uWidth >> n;
  return w ? w : (uWidth ? 1 : 0);
}

uint32_t TextureBitmap::GetMipHeight(uint32_t n) const {
  if (n >= uMipCount || n >= 32) return 0;
  uint32_t h = uHeight >> n;
  return h ? h : (uHeight ? 1 : 0);
}

uint32_t TextureBitmap::GetMipSize(uint32_t n) const {
  return uint32_t(uint64_t(GetMipWidth(n)) * GetMipHeight(n) * uBytesPerPixel);
}

uint8_t* TextureBitmap::GetMipData(uint32_t n) {
  if (!HasPixels() || n >= uMipCount || n >= vMipOffsets.size()) return nullptr;
  return vPixels.data() + vMipOffsets[n];
}

const uint8_t* TextureBitmap::GetMipData(uint32_t n) const {
  return const_cast<TextureBitmap*>(this)->GetMipData(n);
}

uint64_t TextureBitmap::GetPixelCount() const {
  uint64_t n = 0;
  for (uint32_t i = 0; i < uMipCount && i < 32; ++i) n += uint64_t(GetMipWidth(i)) * GetMipHeight(i);
  return n;
}

void TextureBitmap::SetLayout(uint32_t width, uint32_t height, uint32_t mipCount) {
  uWidth = width;
  uHeight = height;
  uLog2Width = FloorLog2(width);
  uLog2Height = FloorLog2(height);
  uMipCount = mipCount;
  uTopLevelSize = width * height * uBytesPerPixel;
  vMipOffsets.assign(mipCount, 0);
  uint32_t offset = 0;
  for (uint32_t i = 0; i < mipCount; ++i) {
    vMipOffsets[i] = offset;
    offset += GetMipSize(i);
  }
  uTotalSize = offset;
}

bool TextureBitmap::CheckFormat() const {
  const char* fault = nullptr;
  uint32_t maxMips = std::min(FloorLog2(uWidth), FloorLog2(uHeight)) + 1;
  if (uBytesPerPixel < 1 || uBytesPerPixel > 4) {
    fault = "bytes per pixel";
  } else if (uWidth > kMaxTextureDimension || uHeight > kMaxTextureDimension) {
    fault = "size";
  } else if (uLog2Width != FloorLog2(uWidth) || uLog2Height != FloorLog2(uHeight)) {
    fault = "log2 size";
  } else if (uint64_t(uWidth) * uHeight * uBytesPerPixel != uTopLevelSize) {
    fault = "top-level size";
  } else if (uMipCount < 1 || uMipCount > maxMips) {
    fault = "mip count";
  } else {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < uMipCount; ++i) sum += GetMipSize(i);
    // Room for chains laid out by a coarser level-size rule, but never more.
    if (uTotalSize < sum || uTotalSize > sum + uTopLevelSize / 2 + 64) fault = "total size";
  }
  if (fault) {
    DebugPrintf("CTexture: Bad texture format (%s): %ux%u, %u bytes per pixel, %u levels, %u bytes.\n", fault, uWidth,
                uHeight, uBytesPerPixel, uMipCount, uTotalSize);
    return false;
  }
  return true;
}

bool TextureBitmap::CheckMipOffsets() const {
  if (vMipOffsets.size() != uMipCount) return false;
  for (uint32_t i = 0; i < uMipCount; ++i) {
    if (uint64_t(vMipOffsets[i]) + GetMipSize(i) > uTotalSize) {
      DebugPrintf("CTexture: Bad mip offset %u of level %u (%u bytes of pixels).\n", vMipOffsets[i], i, uTotalSize);
      return false;
    }
  }
  return true;
}

bool TextureBitmap::Create(const uint8_t* pixels, uint32_t bpp, uint32_t width, uint32_t height,
                           const PixelMasks& masks, uint32_t cf, bool forceCopy, bool standardise) {
  if (bpp < 1 || bpp > 4 || width > kMaxTextureDimension || height > kMaxTextureDimension) {
    DebugPrintf("CTexture: Refusing to create a %ux%u texture of %u bytes per pixel.\n", width, height, bpp);
    return false;
  }
  uBytesPerPixel = bpp;
  SetMasks(masks);
  uint32_t flags = 0;
  if (masks.uAlpha) {
    if (!pixels || width == 0 || height == 0) {
      flags |= texflag::kHasTransparent | texflag::kNoAlphaInfo;
    } else {
      bool anyAlpha = false;
      size_t count = size_t(width) * height;
      for (size_t i = 0; i < count; ++i) {
        uint32_t a = ReadPixel(pixels + i * bpp, bpp) & masks.uAlpha;
        if (a == 0) {
          flags |= texflag::kHasTransparent;
        } else {
          anyAlpha = true;
          if (a < masks.uAlpha) flags |= texflag::kHasPartialAlpha;
        }
      }
      if (!anyAlpha) flags |= texflag::kNoAlphaInfo;
    }
  }
  if (masks.uRed | masks.uGreen | masks.uBlue) flags |= texflag::kHasColour;

  uint32_t w = width, h = height;
  if (cf & texflag::kNormalising) {
    w = std::max(w, 4u);
    h = std::max(h, 4u);
  }
  if (cf & texflag::kPowerOfTwo) {
    if (!IsPowerOfTwo(w)) w = NextPowerOfTwo(w);
    if (!IsPowerOfTwo(h)) h = NextPowerOfTwo(h);
  }
  if (cf & texflag::kSquare) w = h = std::max(w, h);
  bool resample = w != width || h != height;
  if (IsPowerOfTwo(w) && IsPowerOfTwo(h)) flags |= texflag::kPowerOfTwo;
  if (w == h) flags |= texflag::kSquare;

  uint32_t mips = 1;
  if (cf & texflag::kMips) {
    mips = std::min(FloorLog2(w), FloorLog2(h)) + 1;
    flags |= texflag::kMips;
  }
  SetLayout(w, h, mips);
  vPixels.clear();
  if (cf & texflag::kReleased) {
    uFlags = flags | texflag::kReleased;
    return true;
  }
  uFlags = flags;
  (void)forceCopy;  // the bitmap always keeps its own copy; the caller keeps its pixels

  AllocatePixels(!(pixels && width && height));  // otherwise every level is written below
  if (pixels && width && height) {
    if (resample) {
      ResampleNearest(pixels, vPixels.data(), width, height, w, h, bpp);
    } else {
      std::memcpy(vPixels.data(), pixels, uTopLevelSize);
    }
  }
  for (uint32_t i = 1; i < uMipCount; ++i)
    BuildMipLevel(GetMipData(i - 1), GetMipData(i), GetMipWidth(i - 1), GetMipHeight(i - 1), bpp, masks);

  if (standardise && (cf & texflag::kNormalising) && masks.uAlpha != kArgbAlpha) {
    DebugPrintf("CTexture: Converting input into standard 32bit ARGB format.\n");
    return ConvertFormat(4, {kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha});
  }
  return true;
}

bool TextureBitmap::ConvertFormat(uint32_t bpp, const PixelMasks& masks) {
  if (!HasPixels() || bpp < 1 || bpp > 4) return false;
  if (!(uFlags & texflag::kTransparency) && uAlphaMask) {
    for (uint32_t i = 0; i < uMipCount; ++i) {
      uint8_t* p = GetMipData(i);
      uint32_t n = GetMipWidth(i) * GetMipHeight(i);
      for (uint32_t k = 0; k < n; ++k)
        WritePixel(p + size_t(k) * uBytesPerPixel, uBytesPerPixel,
                   ReadPixel(p + size_t(k) * uBytesPerPixel, uBytesPerPixel) | uAlphaMask);
    }
  }
  std::vector<uint8_t> top(size_t(uWidth) * uHeight * bpp);
  ConvertPixels(vPixels.data(), top.data(), uWidth, uHeight, size_t(uWidth) * uBytesPerPixel, size_t(uWidth) * bpp,
                uBytesPerPixel, Masks(), bpp, masks);
  // The current result bits re-create the same sizes and chain; the switch
  // to standard ARGB must not undo the conversion asked for here.
  return Create(top.data(), bpp, uWidth, uHeight, masks, uFlags & ~texflag::kReleased, true, false);
}

void TextureBitmap::ComputeChecksum() {
  // The layout words and the mip offsets as little-endian words, then the pixels.
  const uint32_t fmt[13] = {uWidth,  uHeight,    uBytesPerPixel, uRedMask,      uGreenMask,
                            uBlueMask, uAlphaMask, uFlags,       uLog2Width,    uLog2Height,
                            uMipCount, uTopLevelSize, uTotalSize};
  CByteWriter layout;
  for (uint32_t word : fmt) layout.U32(word);
  for (uint32_t offset : vMipOffsets) layout.U32(offset);
  uint32_t crc = UpdateCrc32(0, layout.Buffer().data(), int(layout.Size()));
  if (HasPixels()) crc = UpdateCrc32(crc, vPixels.data(), int(uTotalSize));
  uChecksum = crc;
  uReserved = 0;
}

void TextureBitmap::AllocatePixels(bool clear) {
  vPixels.clear();
  vPixels.resize(size_t(uTotalSize) + 3);
  if (clear) {
    std::memset(vPixels.data(), 0, vPixels.size());
  } else {
    std::memset(vPixels.data() + uTotalSize, 0, 3);
  }
}

bool TextureBitmap::HasDenseLayout() const {
  if (vMipOffsets.size() != uMipCount) return false;
  uint64_t offset = 0;
  for (uint32_t i = 0; i < uMipCount; ++i) {
    if (vMipOffsets[i] != offset) return false;
    offset += GetMipSize(i);
  }
  return offset == uTotalSize;
}

void TextureBitmap::FreePixels() {
  PixelBlock().swap(vPixels);
  std::vector<uint32_t>().swap(vMipOffsets);
}

namespace {
int WrapCoordinate(float t, uint32_t size) {
  double d = double(t) * size;
  if (!std::isfinite(d)) return 0;
  d = std::fmod(std::trunc(d), double(size));
  int v = int(d);
  if (v < 0) v += int(size);
  return v;
}
}  // namespace

uint32_t TextureBitmap::GetTexel(float u, float v, int level) const {
  if (!HasPixels()) return pDeviceTexture ? pDeviceTexture->GetTexelColor(u, v, level) : 0xffffffff;
  if (uWidth == 0 || uHeight == 0) return uAlphaMask ? 0 : 0xff000000;
  uint32_t n = level < 0 ? 0 : std::min<uint32_t>(uint32_t(level), uMipCount - 1);
  uint32_t w = GetMipWidth(n), h = GetMipHeight(n);
  int x = WrapCoordinate(u, w), y = WrapCoordinate(v, h);
  uint32_t p = ReadPixel(GetMipData(n) + (size_t(y) * w + x) * uBytesPerPixel, uBytesPerPixel);
  uint32_t a = (uAlphaMask && (uFlags & texflag::kTransparency)) ? MaskedChannelTo8Bits(p, uAlphaMask) : 255;
  return (a << 24) | (MaskedChannelTo8Bits(p, uRedMask) << 16) | (MaskedChannelTo8Bits(p, uGreenMask) << 8) |
         MaskedChannelTo8Bits(p, uBlueMask);
}

uint32_t ChannelShift(uint32_t mask) {
  switch (mask) {
    case 0xff00: return 8;
    case 0xff0000: return 16;
    case 0xff000000: return 24;
    default: return 0;
  }
}
