// The JPEG and palette payloads of a bitmap.
#include <bit>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "scene/texture/JpegCodec.h"
#include "scene/texture/PaletteCodec.h"
#include "scene/texture/TextureBitmap.h"
#include "scene/texture/TextureFlags.h"

namespace {
constexpr size_t kMaxPaletteColours = 255;
constexpr const char* kJpegImageName = "texture_jpg_data";

// Where decoded JPEG rows of one level go: straight into the 32-bit pixels,
// joined with the level's share of the alpha plane.
struct LevelTarget {
  uint8_t* pPixels;
  uint32_t uWidth;
  const uint8_t* pAlpha;
  size_t uAlphaSize;
  size_t uAlphaIndex;
  uint32_t uRedShift, uGreenShift, uBlueShift, uAlphaShift;
};

// Fills the alpha bytes of count standard ARGB pixels from the alpha plane,
// or with 0 where the plane has none.
void SetAlphaBytes(const LevelTarget& t, size_t count) {
  uint8_t* p = t.pPixels + 3;
  bool have = t.pAlpha && t.uAlphaIndex + count <= t.uAlphaSize;
  const uint8_t* a = have ? t.pAlpha + t.uAlphaIndex : nullptr;
  for (size_t i = 0; i < count; ++i, p += 4) *p = a ? a[i] : 0;
}

void MergeRow(void* context, uint32_t y, const uint8_t* rgb) {
  const auto* t = static_cast<const LevelTarget*>(context);
  uint8_t* p = t->pPixels + size_t(y) * t->uWidth * 4;
  size_t a = t->uAlphaIndex + size_t(y) * t->uWidth;
  const uint32_t w = t->uWidth;
  const uint8_t* alpha = (t->pAlpha && a + w <= t->uAlphaSize) ? t->pAlpha + a : nullptr;
  for (uint32_t x = 0; x < w; ++x) {
    uint32_t v = (uint32_t(rgb[x * 3]) << t->uRedShift) | (uint32_t(rgb[x * 3 + 1]) << t->uGreenShift) |
                 (uint32_t(rgb[x * 3 + 2]) << t->uBlueShift);
    if (alpha) v |= uint32_t(alpha[x]) << t->uAlphaShift;
    WritePixel(p + x * 4, 4, v);
  }
}
}  // namespace

void TextureBitmap::SplitRgbAlpha(std::vector<uint8_t>& rgb, std::vector<uint8_t>* alpha) const {
  rgb.clear();
  if (alpha) alpha->clear();
  if (uBytesPerPixel != 4 || !HasPixels()) return;
  size_t n = uTotalSize / 4;
  rgb.resize(n * 3);
  if (alpha) alpha->resize(n);
  uint32_t rs = ChannelShift(uRedMask), gs = ChannelShift(uGreenMask), bs = ChannelShift(uBlueMask);
  uint32_t as = ChannelShift(uAlphaMask);
  const uint8_t* p = vPixels.data();
  for (size_t i = 0; i < n; ++i, p += 4) {
    uint32_t v = ReadPixel(p, 4);
    rgb[i * 3] = uint8_t((v & uRedMask) >> rs);
    rgb[i * 3 + 1] = uint8_t((v & uGreenMask) >> gs);
    rgb[i * 3 + 2] = uint8_t((v & uBlueMask) >> bs);
    if (alpha) (*alpha)[i] = uint8_t((v & uAlphaMask) >> as);
  }
}

void TextureBitmap::MergeRgbAlpha(const uint8_t* rgb, const uint8_t* alpha, size_t alphaSize, size_t alphaStart) {
  size_t n = uTotalSize / 4;
  uint32_t rs = ChannelShift(uRedMask), gs = ChannelShift(uGreenMask), bs = ChannelShift(uBlueMask);
  uint32_t as = ChannelShift(uAlphaMask);
  uint8_t* p = vPixels.data();
  for (size_t i = 0; i < n; ++i, p += 4, rgb += 3) {
    uint32_t v = (uint32_t(rgb[0]) << rs) | (uint32_t(rgb[1]) << gs) | (uint32_t(rgb[2]) << bs);
    if (alpha && alphaStart + i < alphaSize) v |= uint32_t(alpha[alphaStart + i]) << as;
    WritePixel(p, 4, v);
  }
}

bool TextureBitmap::WriteJpegPayload(CByteWriter& out) const {
  if (uBytesPerPixel != 4 || !HasPixels()) return false;
  for (uint32_t o : vMipOffsets) out.U32(o);
  bool withAlpha = (uFlags & texflag::kTransparency) != 0;
  std::vector<uint8_t> rgb, alpha;
  SplitRgbAlpha(rgb, withAlpha ? &alpha : nullptr);
  if (withAlpha) {
    std::vector<uint8_t> coded;
    size_t n = CompressAlphaRuns(alpha.data(), alpha.size(), coded);
    out.U32(uint32_t(n));
    out.Bytes(coded.data(), n);
  }
  std::vector<uint8_t> streams;
  std::vector<uint32_t> streamOffsets;
  for (uint32_t i = 0; i < uMipCount; ++i) {
    streamOffsets.push_back(uint32_t(streams.size()));
    const uint8_t* level = rgb.data() + size_t(vMipOffsets[i] / 4) * 3;
    if (!CompressJpegLevel(streams, level, GetMipHeight(i), GetMipWidth(i), kJpegImageName)) return false;
  }
  for (uint32_t o : streamOffsets) out.U32(o);
  out.Bytes(streams.data(), streams.size());
  return true;
}

bool TextureBitmap::ReadJpegPayload(const TexturePayload& payload, bool skipTopLevel) {
  if (uBytesPerPixel != 4) {
    DebugPrintf("CTexture: JPEG texture with %u bytes per pixel refused.\n", uBytesPerPixel);
    return false;
  }
  CByteReader r(payload.pData, payload.uSize);
  if (!r.Has(size_t(uMipCount) * 4)) return false;
  vMipOffsets.resize(uMipCount);
  for (uint32_t& o : vMipOffsets) o = r.U32();
  if (!CheckMipOffsets()) return false;

  std::vector<uint8_t> alpha;
  size_t alphaBlock = 0;
  bool withAlpha = (uFlags & texflag::kTransparency) != 0;
  if (withAlpha && !ReadAlphaBlock(r, uTotalSize / 4, alpha, alphaBlock)) return false;
  if (!r.Has(size_t(uMipCount) * 4)) {
    DebugPrintf("CTexture: JPEG stream table cut short.\n");
    return false;
  }
  std::vector<uint32_t> streamOffsets(uMipCount);
  for (uint32_t& o : streamOffsets) o = r.U32();
  size_t streamsStart = r.Tell();

  // Old records address their streams by position in the holding file.
  uint64_t payloadFilePos = payload.uRecordOffset;
  if (uCompression == kCompressionJpegAbsolute && payload.pSource && payload.pSource->GetEntryIndex() >= 0)
    payloadFilePos += payload.pSource->GetPackOffset();

  uint32_t first = 0;
  std::vector<uint32_t> sourceOffsets = vMipOffsets;
  if (skipTopLevel && uMipCount > 3) {
    first = 1;
    DropTopLevelFormat();
  }
  size_t alphaStart = first ? sourceOffsets[1] / 4 : 0;
  AllocatePixels(!HasDenseLayout());
  LevelTarget target{nullptr,
                     0,
                     withAlpha ? alpha.data() : nullptr,
                     alpha.size(),
                     0,
                     ChannelShift(uRedMask),
                     ChannelShift(uGreenMask),
                     ChannelShift(uBlueMask),
                     ChannelShift(uAlphaMask)};
  // Standard ARGB words are the library's blue, green, red, filler bytes.
  bool direct = std::endian::native == std::endian::little && JpegCanDecodeToBgrx() && uRedMask == kArgbRed &&
                uGreenMask == kArgbGreen && uBlueMask == kArgbBlue && uAlphaMask == kArgbAlpha;
  for (uint32_t i = first; i < uMipCount + first; ++i) {
    uint64_t at = uCompression == kCompressionJpeg ? uint64_t(streamsStart) + streamOffsets[i]
                                                   : uint64_t(streamOffsets[i]) - payloadFilePos;
    if (uCompression == kCompressionJpegAbsolute && streamOffsets[i] < payloadFilePos) at = UINT64_MAX;
    if (at >= payload.uSize) {
      DebugPrintf("CTexture: JPEG stream %u lies outside the record.\n", i);
      return false;
    }
    uint32_t level = i - first;
    target.pPixels = vPixels.data() + vMipOffsets[level];
    target.uWidth = GetMipWidth(level);
    target.uAlphaIndex = alphaStart + vMipOffsets[level] / 4;
    // A level the library cannot decode stays blank; a stream of the wrong
    // shape means the record is damaged.
    uint32_t w = GetMipWidth(level), h = GetMipHeight(level);
    JpegLevelResult res;
    if (direct) {
      res = DecompressJpegLevelBgrx(payload.pData + at, payload.uSize - size_t(at), target.pPixels, w, h);
      SetAlphaBytes(target, size_t(w) * h);
    } else {
      res = DecompressJpegLevelRows(payload.pData + at, payload.uSize - size_t(at), w, h, MergeRow, &target);
    }
    if (res == JpegLevelResult::kWrongShape) return false;
    if (res == JpegLevelResult::kLibraryError) std::memset(target.pPixels, 0, GetMipSize(level));
  }
  return true;
}

bool TextureBitmap::WritePalettePayload(CByteWriter& out) const {
  if (uBytesPerPixel != 4 || !HasPixels()) return false;
  for (uint32_t o : vMipOffsets) out.U32(o);
  size_t n = uTotalSize / 4;
  std::vector<uint32_t> words(n);
  for (size_t i = 0; i < n; ++i) words[i] = ReadPixel(vPixels.data() + i * 4, 4);
  std::vector<uint32_t> palette = BuildPalette(words.data(), n, kMaxPaletteColours);
  out.U16(uint16_t(palette.size()));
  for (uint32_t c : palette) out.U32(c);
  std::vector<uint8_t> coded;
  std::vector<uint32_t> sizes;
  for (uint32_t i = 0; i < uMipCount; ++i) {
    size_t count = size_t(GetMipWidth(i)) * GetMipHeight(i);
    sizes.push_back(uint32_t(
        EncodePaletteLevel(coded, words.data() + vMipOffsets[i] / 4, palette.data(), palette.size(), count)));
  }
  for (uint32_t s : sizes) out.U32(s);
  out.Bytes(coded.data(), coded.size());
  return true;
}

bool TextureBitmap::ReadPalettePayload(CByteReader& r) {
  if (uBytesPerPixel != 4) {
    DebugPrintf("CTexture: Palette texture with %u bytes per pixel refused.\n", uBytesPerPixel);
    return false;
  }
  if (!r.Has(size_t(uMipCount) * 4 + 2)) return false;
  vMipOffsets.resize(uMipCount);
  for (uint32_t& o : vMipOffsets) o = r.U32();
  if (!CheckMipOffsets()) return false;
  uint16_t paletteSize = r.U16();
  if (paletteSize > kMaxPaletteColours || !r.Has(size_t(paletteSize) * 4 + size_t(uMipCount) * 4)) {
    DebugPrintf("CTexture: Bad palette of %u colours.\n", paletteSize);
    return false;
  }
  std::vector<uint32_t> palette(paletteSize);
  for (uint32_t& c : palette) c = r.U32();
  std::vector<uint32_t> sizes(uMipCount);
  uint64_t codedTotal = 0;
  for (uint32_t& s : sizes) {
    s = r.U32();
    codedTotal += s;
  }
  if (codedTotal > r.Remaining()) {
    DebugPrintf("CTexture: Palette levels run past the record.\n");
    return false;
  }
  AllocatePixels(true);
  std::vector<uint32_t> level;
  for (uint32_t i = 0; i < uMipCount; ++i) {
    size_t count = size_t(GetMipWidth(i)) * GetMipHeight(i);
    level.assign(count, 0);
    if (!DecodePaletteLevel(level.data(), count, r.Current(), sizes[i], palette.data(), palette.size())) {
      DebugPrintf("CTexture: Damaged palette level %u.\n", i);
      return false;
    }
    r.Skip(sizes[i]);
    uint8_t* dst = GetMipData(i);
    for (size_t k = 0; k < count; ++k) WritePixel(dst + k * 4, 4, level[k]);
  }
  return true;
}
