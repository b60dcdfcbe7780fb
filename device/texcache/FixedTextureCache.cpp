/*
 * Keeps a fixed stock of device textures, sorted into levels by power-of-two size, and copies
 * textures into them from system-memory copies as they are bound. Bind is the main path: it finds
 * or creates the entry of a texture, looks up its slot, and uploads it when it has none. Each
 * standard level is kept in rising order of Priority, so slot 0 is the one to give up next;
 * whatever changes a priority has to be followed by Reposition. Init must come first, the stock is
 * built on first use by Report and dropped by Flush, and Age moves the clock that decides which
 * occupants are stale.
 */
#include "device/texcache/FixedTextureCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "device/d3d/D3DFormat.h"
#include "scene/texture/Texture.h"

using namespace gfx;

namespace {
// Set in a bitmap's flags when its pixels are newer than the copies made from them; Bind then
// refreshes both the system copy and the slot.
constexpr uint32_t kBitmapChanged = 0x200;
// Set in a bitmap's flags to make Refill leave the pixels loaded after copying them.
constexpr uint32_t kBitmapKeepPixels = 0x800;
// Set in a texture's own flags, not the bitmap's: Bind and AttachCustomTexture turn such a texture
// down.
constexpr uint32_t kNotCached = 0x40;
}  // namespace

CFixedTextureCache::~CFixedTextureCache() { ReleaseAll(); }

void CFixedTextureCache::Init(CGfxSystem* system, CGfxDevice* device, int minTotal, int maxTotal,
                              const std::vector<float>& standardRatios, const std::vector<int>& proceduralRatios,
                              const std::vector<int>& cubeSizes, bool safeMode) {
  (void)safeMode;
  // Has to run before the pointers change, because the old slots are unbound and released through
  // the old device.
  ReleaseAll();
  pSystem = system;
  pDevice = device;
  if (!pSystem || !pDevice) return;
  pDevice->GetDeviceCaps(caps);
  // The fallback keeps the size above zero, since Configure derives the number of levels from it.
  uMaxTextureSize = caps.uMaxTextureWidth ? caps.uMaxTextureWidth : 256;
  Configure(minTotal, maxTotal, standardRatios, proceduralRatios, cubeSizes);

  DisplayMode mode;
  pSystem->GetAdapterDisplayMode(0, mode);
  displayFormat = mode.format;
  FormatDescription display = DescribeFormat(displayFormat);
  // In order of preference; the first format the adapter accepts wins. The compressed format is
  // tried only with hardware transform, the 32-bit one only on a display of more than two bytes
  // per pixel.
  std::vector<Format> candidates;
  if (caps.uDevCaps & caps::kDevHwTransformAndLight) candidates.push_back(FMT_DXT3);
  if (display.uBytes > 2) candidates.push_back(FMT_A8R8G8B8);
  candidates.push_back(FMT_A4R4G4B4);
  candidates.push_back(FMT_A1R5G5B5);
  candidates.push_back(FMT_A8R3G3B2);
  standardFormat = FMT_A4R4G4B4;
  for (Format f : candidates) {
    if (!Failed(pSystem->CheckDeviceFormat(0, DEVTYPE_HAL, displayFormat, 0, RTYPE_TEXTURE, f))) {
      standardFormat = f;
      break;
    }
  }
  // Same search for single-level textures, among formats that store no alpha.
  proceduralFormat = FMT_R5G6B5;
  for (Format f : {FMT_R5G6B5, FMT_X1R5G5B5, FMT_X4R4G4B4}) {
    if (!Failed(pSystem->CheckDeviceFormat(0, DEVTYPE_HAL, displayFormat, 0, RTYPE_TEXTURE, f))) {
      proceduralFormat = f;
      break;
    }
  }
}

// Replaces the stock's plan and leaves the building to the next use. Index i in both ratio lists
// stands for textures of 1 << i pixels a side.
void CFixedTextureCache::Configure(int minTotal, int maxTotal, const std::vector<float>& standardRatios,
                                   const std::vector<int>& proceduralRatios, const std::vector<int>& cubeSizes) {
  // The slot lists are sized by the old iLevels, so they have to go before it changes.
  Flush();
  iMinTotal = minTotal;
  iMaxTotal = maxTotal;
  vStandardRatios = standardRatios;
  vProceduralRatios = proceduralRatios;
  vCubeSizes = cubeSizes;
  // A largest size of 256 gives 9 levels, 1 x 1 up to 256 x 256. The shorter ratio list can lower
  // that, so the resizes below only ever cut.
  iLevels = int(std::bit_width(uMaxTextureSize));
  iLevels = std::min<int>(iLevels, int(std::min(vStandardRatios.size(), vProceduralRatios.size())));
  vStandardRatios.resize(size_t(iLevels));
  vProceduralRatios.resize(size_t(iLevels));
  // No 1 x 1 or 2 x 2 slots: the device textures are at least 4 wide.
  for (int i = 0; i < 2 && i < iLevels; ++i) vStandardRatios[size_t(i)] = 0.0f, vProceduralRatios[size_t(i)] = 0;
}

void CFixedTextureCache::SetCubeTargetSizes(const std::vector<int>& sizes) {
  // The targets and their depth surfaces are made together with the rest of the stock, so new
  // sizes take effect when it is next built.
  Flush();
  vCubeSizes = sizes;
}

// Returns a texture the caller must release, or null on failure. The pool is either default or
// system memory.
CGfxTexture* CFixedTextureCache::CreateDeviceTexture(Format format, uint32_t size, bool mipChain, bool defaultPool,
                                                     bool renderTarget) {
  if (size < 4) {
    DebugPrintf("Too Small Size!!!\n");
    return nullptr;
  }
  // The chain stops at 4 x 4: size 256 gives 8 - 1 = 7 levels (256, 128, 64, 32, 16, 8, 4), and
  // size 4 gives one.
  uint32_t levels = mipChain ? FloorLog2(size) - 1 : 1;
  CGfxTexture* t = nullptr;
  if (Failed(pDevice->CreateTexture(size, levels, renderTarget ? usage::kRenderTarget : 0, format,
                                    defaultPool ? POOL_DEFAULT : POOL_SYSTEMMEM, &t)))
    return nullptr;
  return t;
}

// Turns the ratios into a number of textures per level. If the memory buys fewer than iMinTotal,
// the largest remaining size is dropped and the sum repeated, since smaller textures go further;
// if it buys more than iMaxTotal, the scale is reduced in proportion.
std::vector<int> CFixedTextureCache::ComputeStandardCounts(uint64_t memory, uint32_t b) const {
  int k = iLevels;
  float scale = 0.0f;
  while (k > 4) {
    float sum = 0.0f;
    for (int i = 0; i < k; ++i) sum += float(int64_t(1) << (2 * i)) * float(b) * vStandardRatios[size_t(i)];
    // With ratio 1 for size 256 alone, 2 bytes a pixel and 16 MB, the sum is 131072 bytes, memory
    // / sum is 128, and the scale comes to 96 textures.
    scale = float(memory) / sum * 0.7500002f;
    int total = 0;
    for (int i = 0; i < k; ++i) total = int(float(total) + scale * vStandardRatios[size_t(i)]);
    if (total < iMinTotal) {
      --k;
      continue;
    }
    if (total > iMaxTotal) scale = scale * float(iMaxTotal) / float(total);
    break;
  }
  std::vector<int> counts(size_t(iLevels), 0);
  for (int i = 0; i < k; ++i) counts[size_t(i)] = int(scale * vStandardRatios[size_t(i)]);
  return counts;
}

// Builds the whole stock and then logs it. Cube targets, custom, procedural and depth surfaces
// come first because their numbers are fixed; the standard textures share what memory is left.
void CFixedTextureCache::Report() {
  if (!pDevice || bLevelsBuilt) return;
  bLevelsBuilt = true;
  for (int size : vCubeSizes) {
    CubeTarget c;
    c.uSize = uint32_t(size);
    if (Failed(pDevice->CreateCubeTexture(c.uSize, 1, usage::kRenderTarget, proceduralFormat, POOL_DEFAULT,
                                          &c.pTexture)))
      c.pTexture = nullptr;
    vCubeTargets.push_back(c);
  }
  // Custom textures are created square from iWidth. A failed one stays null, and Upload then
  // returns null for its entry.
  for (CustomTextureRecord& r : vCustom)
    r.slot.pTexture = CreateDeviceTexture(r.format, uint32_t(r.iWidth), r.bMipChain, true, r.bRenderTarget);

  vProcedural.assign(size_t(iLevels), {});
  for (int i = 0; i < iLevels; ++i) {
    for (int j = 0; j < vProceduralRatios[size_t(i)]; ++j) {
      CGfxTexture* t = CreateDeviceTexture(proceduralFormat, 1u << i, false, true, true);
      if (!t) break;
      // The scale is one over the side length, which makes Priority a ratio of pixels wanted to
      // pixels in the slot.
      vProcedural[size_t(i)].push_back({t, nullptr, 1.0f / float(1u << i)});
    }
  }
  vDepthSurfaces.assign(size_t(iLevels), nullptr);
  Format depthFormat = FMT_D16;
  // Follows the format of the depth buffer in use; 16 bits is the fallback when none is set.
  if (CGfxSurface* d = pDevice->CurrentDepthStencil()) depthFormat = d->GetFormat();
  // Does nothing for a level that already has a surface, so a size used by both procedural
  // textures and a cube target gets one.
  auto makeDepth = [&](int level) {
    if (level < 0 || level >= iLevels || vDepthSurfaces[size_t(level)]) return;
    CGfxSurface* s = nullptr;
    if (!Failed(pDevice->CreateDepthStencilSurface(1u << level, 1u << level, depthFormat, &s)))
      vDepthSurfaces[size_t(level)] = s;
  };
  for (int i = 0; i < iLevels; ++i)
    if (!vProcedural[size_t(i)].empty()) makeDepth(i);
  for (int size : vCubeSizes) makeDepth(int(FloorLog2(uint32_t(size))));

  // Asked only now, so that the textures created above are already taken off.
  uint32_t memory = pDevice->GetAvailableTextureMem();
  uint32_t b = DescribeFormat(standardFormat).uBytes;
  DebugPrintf("Texture Pixel Size: %d bytes.\n", int(b));
  std::vector<int> counts = ComputeStandardCounts(memory, b);
  vStandard.assign(size_t(iLevels), {});
  bool created = true;
  // Each round adds one texture to every level that still has some to come, largest first. If
  // memory runs out early the shortage is therefore spread over the sizes. Counts of 2 at 256 and
  // 4 at 128 give two rounds with both and two with 128 alone.
  while (created) {
    created = false;
    for (int i = iLevels - 1; i >= 0; --i) {
      if (counts[size_t(i)] <= 0) continue;
      CGfxTexture* t = CreateDeviceTexture(standardFormat, 1u << i, true, true, false);
      if (!t) break;
      --counts[size_t(i)];
      vStandard[size_t(i)].push_back({t, nullptr, 1.0f / float(1u << i)});
      created = true;
    }
    if (!created) break;
  }

  FormatDescription s = DescribeFormat(standardFormat), p = DescribeFormat(proceduralFormat);
  DebugPrintf("CFixedTextureCache - Cache Ratio Report:\n");
  DebugPrintf("----------------------------------------\n");
  DebugPrintf("Standard Format: A%dR%dG%dB%d, Procedural Format: A%dR%dG%dB%d\n", int(CountBits(s.uAlpha)),
              int(CountBits(s.uRed)), int(CountBits(s.uGreen)), int(CountBits(s.uBlue)), int(CountBits(p.uAlpha)),
              int(CountBits(p.uRed)), int(CountBits(p.uGreen)), int(CountBits(p.uBlue)));
  DebugPrintf("Num Custom Textures: %d\n", int(vCustom.size()));
  std::string line = "Standard Ratio: ( ";
  int total = 0;
  for (auto& level : vStandard) {
    line += std::to_string(level.size()) + " ";
    total += int(level.size());
  }
  DebugPrintf("%s)\nTotal Standard Textures: %d\n", line.c_str(), total);
  line = "Proceedural Ratio: ( ";
  total = 0;
  for (auto& level : vProcedural) {
    line += std::to_string(level.size()) + " ";
    total += int(level.size());
  }
  DebugPrintf("%s)\nTotal Proceedural Textures: %d\n\n", line.c_str(), total);
}

void CFixedTextureCache::EnsureLevels() {
  if (!bLevelsBuilt) Report();
}

namespace {
// The bitmap level of the surface's size, or -1 when the chain lacks it.
int BitmapLevelFor(const TextureBitmap& bitmap, const CGfxSurface& surface) {
  // Looks for an exact match of both sides. A 256 bitmap with three levels gives level 2 for a 64
  // surface, and -1 for a 32 surface because the walk runs off the chain.
  uint32_t level = 0;
  while (level < bitmap.uMipCount && bitmap.GetMipWidth(level) > surface.Width()) ++level;
  if (level >= bitmap.uMipCount || bitmap.GetMipWidth(level) != surface.Width() ||
      bitmap.GetMipHeight(level) != surface.Height())
    return -1;
  return int(level);
}
}  // namespace

// Converts the bitmap level of exactly the surface's size into the surface's format. Nothing is
// scaled: without pixels or a matching level the surface is left as it was.
void CFixedTextureCache::FillSurface(CCachedTexture* entry, CGfxSurface* surface) {
  TextureBitmap* bitmap = entry->pTexture ? entry->pTexture->GetBitmap() : nullptr;
  if (!bitmap || !bitmap->HasPixels() || !surface) return;
  int found = BitmapLevelFor(*bitmap, *surface);
  if (found < 0) return;
  uint32_t level = uint32_t(found);
  FormatDescription f = DescribeFormat(surface->GetFormat());
  if (surface->GetFormat() == FMT_DXT3 || f.uBytes == 0) {
    // No block compressor here; the format check keeps the cache off it.
    DebugPrintf("CFixedTextureCache: Error in texture compress!\n");
    DebugPrintf("%s", GetD3DErrorText(kErrNotAvailable));
    return;
  }
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  Result r = surface->Lock(&pixels, &pitch, 0);
  if (Failed(r)) {
    DebugPrintf("CFixedTextureCache: Error in texture surface lock!\n");
    DebugPrintf("%s", GetD3DErrorText(r));
    return;
  }
  PixelMasks to{f.uRed, f.uGreen, f.uBlue, f.uAlpha};
  uint32_t w = surface->Width(), h = surface->Height();
  // Source rows are packed tightly, while the surface's rows are pitch bytes apart, which can be
  // more than their pixels need.
  size_t srcPitch = size_t(w) * bitmap->uBytesPerPixel;
  ConvertPixels(bitmap->GetMipData(level), pixels, w, h, srcPitch, size_t(pitch), bitmap->uBytesPerPixel,
                bitmap->Masks(), f.uBytes, to);
  // Unless one of the 0xC flags is set, all alpha bits are switched on, so the texture is opaque
  // whatever alpha its bitmap holds.
  bool alphaTested = (entry->pTexture->uFlags & 0xC) != 0;
  if (!alphaTested && f.uAlpha) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        uint8_t* p = pixels + size_t(y) * pitch + size_t(x) * f.uBytes;
        WritePixel(p, f.uBytes, ReadPixel(p, f.uBytes) | f.uAlpha);
      }
  }
  surface->Unlock();
}

// Gives the entry its system copy and registers it with the bitmap and the cache. On failure the
// entry is deleted here, so a caller that gets false must not touch it again.
bool CFixedTextureCache::AdoptEntry(CCachedTexture* e, TextureBitmap* bitmap, bool mipChain) {
  uint32_t levels = mipChain ? FloorLog2(e->uSize) - 1 : 1;
  if (Failed(pDevice->CreateTexture(e->uSize, std::max(1u, levels), 0, e->format, POOL_SYSTEMMEM, &e->pSystem))) {
    delete e;
    return false;
  }
  // The surface references are held for the life of the entry; Unload releases them.
  for (uint32_t i = 0; i < e->pSystem->LevelCount(); ++i) e->vSystemLevels.push_back(e->pSystem->GetSurfaceLevel(i));
  // This link is how Bind finds the entry the next time.
  bitmap->pDeviceTexture = e;
  e->pCache = this;
  vEntries.push_back(e);
  return true;
}

// Averages one level of a system chain into the next smaller one, which must be half as large each
// way.
void CFixedTextureCache::MakeLevelFromAbove(CGfxSurface* above, CGfxSurface* below) {
  FormatDescription f = DescribeFormat(below->GetFormat());
  // Block-compressed levels cannot be averaged here; FillSurface has
  // already reported that the format has no compressor.
  if (below->GetFormat() == FMT_DXT3 || f.uBytes == 0 || above->GetFormat() != below->GetFormat()) return;
  uint8_t *source = nullptr, *target = nullptr;
  int32_t sourcePitch = 0, targetPitch = 0;
  // Both surfaces are locked at the same time. If the second lock fails, the first is undone
  // before the error is reported.
  Result r = above->Lock(&source, &sourcePitch, lock::kReadOnly);
  if (!Failed(r)) {
    r = below->Lock(&target, &targetPitch, 0);
    if (Failed(r)) above->Unlock();
  }
  if (Failed(r)) {
    DebugPrintf("CFixedTextureCache: Error in texture surface lock!\n");
    DebugPrintf("%s", GetD3DErrorText(r));
    return;
  }
  BuildMipLevel(source, size_t(sourcePitch), target, size_t(targetPitch), above->Width(), above->Height(), f.uBytes,
                {f.uRed, f.uGreen, f.uBlue, f.uAlpha});
  below->Unlock();
  above->Unlock();
}

// Works from the largest level down, because a level the bitmap lacks is averaged from the one
// before it. A 256 bitmap with three levels supplies 256, 128 and 64; 32 down to 4 are computed.
void CFixedTextureCache::FillSystemChain(CCachedTexture* entry) {
  const TextureBitmap* b = entry->pTexture ? entry->pTexture->GetBitmap() : nullptr;
  if (!b || !b->HasPixels()) return;
  for (size_t i = 0; i < entry->vSystemLevels.size(); ++i) {
    CGfxSurface* s = entry->vSystemLevels[i];
    if (i == 0 || BitmapLevelFor(*b, *s) >= 0)
      FillSurface(entry, s);
    else
      MakeLevelFromAbove(entry->vSystemLevels[i - 1], s);
  }
}

// Rebuilds the system copy from the bitmap, loading the pixels first if they were released.
// Afterwards the system copy is the source of uploads, so the pixels can go again unless the
// bitmap asks to keep them.
void CFixedTextureCache::Refill(CCachedTexture* entry) {
  TextureBitmap* b = entry->pTexture->GetBitmap();
  if (b && !b->HasPixels()) entry->pTexture->Load(nullptr, true);
  FillSystemChain(entry);
  b = entry->pTexture->GetBitmap();
  if (b) {
    if (!(b->uFlags & kBitmapKeepPixels) && b->HasPixels()) entry->pTexture->ReleasePixels();
    b->uFlags &= ~kBitmapChanged;
  }
}

// Returns null for a texture whose bitmap has no pixels, is not square or is under 4 pixels wide.
CCachedTexture* CFixedTextureCache::CreateEntry(CTexture* texture) {
  if (!pDevice || !texture) return nullptr;
  EnsureLevels();
  TextureBitmap* b = texture->GetBitmap();
  if (!b || !b->HasPixels()) {
    texture->Load(nullptr, true);
    b = texture->GetBitmap();
  }
  if (!b || !b->HasPixels() || b->uWidth != b->uHeight || b->uWidth < 4) {
    DebugPrintf("TextureCache: Texture must be at least 4x4 square!\n");
    return nullptr;
  }
  auto* e = new CCachedTexture;
  e->pTexture = texture;
  e->format = standardFormat;
  // The system copy makes whatever levels the bitmap lacks, so a chain
  // spans down from the full size however few levels the bitmap carries.
  e->iLevelCount = b->uMipCount > 1 ? std::min<int>(iLevels, int(FloorLog2(b->uWidth)) + 1) : 1;
  // A count of 1 sends the entry to the procedural slots, more than 1 to the standard ones. The
  // count runs down to 1 x 1, the system copy to 4 x 4: for size 256 that is 9 levels against 7
  // surfaces.
  if (e->iLevelCount == 1) {
    int level = LevelOfSize(b->uWidth);
    if (level >= 0 && level < iLevels && !vProcedural[size_t(level)].empty()) {
      e->uSize = b->uWidth;
    } else {
      e->uSize = 1u << (iLevels - 1);
      DebugPrintf("Error generating Proceedural Texture. %d res not available.\n", int(b->uWidth));
    }
  } else {
    uint32_t largest = 4;
    for (int i = iLevels - 1; i >= 0; --i)
      if (!vStandard[size_t(i)].empty()) {
        largest = 1u << i;
        break;
      }
    // There is no use in a copy larger than the largest stocked size; FillSurface then starts from
    // the smaller bitmap level that matches.
    e->uSize = std::min(b->uWidth, largest);
  }
  if (!AdoptEntry(e, b, e->iLevelCount > 1)) return nullptr;
  Refill(e);
  return e;
}

// Unlike CreateEntry it needs no pixels and copies none, so the system copy is not filled here.
CCachedTexture* CFixedTextureCache::CreateProceduralEntry(CTexture* texture) {
  if (!pDevice || !texture) return nullptr;
  EnsureLevels();
  TextureBitmap* b = texture->GetBitmap();
  if (!b || b->uWidth < 4 || b->uHeight < 4) return nullptr;
  auto* e = new CCachedTexture;
  e->pTexture = texture;
  e->format = proceduralFormat;
  e->iLevelCount = 1;
  // The entry is square with the shorter side: a 128 x 64 bitmap gives 64.
  e->uSize = std::min(b->uWidth, b->uHeight);
  e->bRenderTarget = true;
  if (!AdoptEntry(e, b, false)) return nullptr;
  return e;
}

// 256 gives 8; a size that is not a power of two gives -1, which callers must check before
// indexing.
int CFixedTextureCache::LevelOfSize(uint32_t size) const { return IsPowerOfTwo(size) ? int(FloorLog2(size)) : -1; }

// Ranks a slot by how much its occupant deserves it: -1 when empty, 0 when the occupant is stale,
// otherwise wanted pixels over slot size. Wanting more than the texture has does not count: a 64
// texture wanted at 500 in a 256 slot scores 64 / 256 = 0.25.
float CFixedTextureCache::Priority(const CacheSlot& slot) const {
  const CCachedTexture* o = slot.pOccupant;
  if (!o) return -1.0f;
  if (o->iEpoch < iStaleLimit) return 0.0f;
  return slot.fScale * std::min(float(o->uSize), o->fWanted);
}

// Picks the smallest size that covers the wanted pixels, no larger than the texture itself, then
// goes down until a slot can be taken. With 100 pixels wanted of a 256 texture, log2 floors to 6,
// 64 is not 100, so level 7 (128) is tried first. fWanted must be above zero; Bind keeps it at 1
// or more.
int CFixedTextureCache::ChooseLevel(const CCachedTexture* e) const {
  float w = e->fWanted;
  float s = float(e->uSize);
  int n = e->iLevelCount;
  int level;
  if (s > w) {
    int fl = int(std::floor(std::log2(w)));
    level = fl;
    if (std::ldexp(1.0f, fl) != w) ++level;
    level = std::min(level, n - 1);
  } else {
    level = n - 1;
  }
  level = std::clamp(level, 0, iLevels - 1);
  while (vStandard[size_t(level)].empty() && float(1u << level) < s && level < iLevels - 1) ++level;
  // No stocked size was found between the wanted size and the texture's own, so there is nothing
  // to load into.
  if (vStandard[size_t(level)].empty()) return -1;
  // The priority the texture would have in this level. It doubles with each step down because the
  // slot halves: 100 / 128 = 0.78, then 100 / 64 = 1.56.
  float r = w / float(1u << level);
  for (;;) {
    const CacheSlot& least = vStandard[size_t(level)][0];
    // Slot 0 holds the lowest priority, so if it cannot be beaten no other slot of the level can.
    // An occupant that Current() accepts is not displaced here.
    if (r > Priority(least) && !Current(least.pOccupant)) return level;
    if (level == 0 || vStandard[size_t(level - 1)].empty()) break;
    r *= 2.0f;
    --level;
  }
  DebugPrintf("CFixedTextureCache: Warning - lowest level in cache is full!\n");
  return level;
}

// The callback keeps whoever tracks the bound textures in step with the device, which now has
// none.
void CFixedTextureCache::UnbindStages() {
  for (uint32_t s = 0; s < kMaxStages; ++s) {
    pDevice->SetTexture(s, nullptr);
    if (pfnStageUnbound) pfnStageUnbound(pUnbindContext, int(s));
  }
}

// Separates slot and occupant. The device texture stays in the slot for the next one, so it is
// first taken off stage 0.
void CFixedTextureCache::FreeSlot(CacheSlot& slot) {
  if (slot.pTexture && pDevice->GetTexture(0) == slot.pTexture) {
    pDevice->SetTexture(0, nullptr);
    if (pfnStageUnbound) pfnStageUnbound(pUnbindContext, 0);
  }
  if (slot.pOccupant) {
    slot.pOccupant->iLevel = -1;
    slot.pOccupant->iSlot = -1;
    slot.pOccupant = nullptr;
  }
}

// Swaps texture and occupant together, so reordering a level copies no pixels; only the occupants'
// own slot numbers need correcting.
void CFixedTextureCache::SwapSlots(std::vector<CacheSlot>& level, int a, int b) {
  std::swap(level[size_t(a)], level[size_t(b)]);
  if (level[size_t(a)].pOccupant) level[size_t(a)].pOccupant->iSlot = a;
  if (level[size_t(b)].pOccupant) level[size_t(b)].pOccupant->iSlot = b;
}

// Uploads the part of the system copy that fits the slot. Errors are logged and the entry keeps
// the slot.
void CFixedTextureCache::CopyIntoSlot(CCachedTexture* e, CacheSlot& slot, int level) {
  if (e->iLevelCount <= 1 || (e->iCustom >= 0 && slot.pTexture->LevelCount() == 1)) {
    // GetSurfaceLevel hands out a reference, which is released after the copy.
    CGfxSurface* target = slot.pTexture->GetSurfaceLevel(0);
    Result r = e->vSystemLevels.empty() ? kErrInvalidCall : pDevice->CopyRects(e->vSystemLevels[0], target);
    if (Failed(r)) {
      DebugPrintf("CFixedTextureCache: Error in surface blt!\n");
      DebugPrintf("%s", GetD3DErrorText(r));
    }
    if (target) target->Release();
    return;
  }
  for (uint32_t j = 0; j < slot.pTexture->LevelCount(); ++j) {
    // System surface 0 is the full size, so smaller slots start further in. For an entry of 9
    // levels in a level 6 slot, j = 0 gives 9 - 6 - 1 = 2, the 64 surface of a 256 chain.
    int source = e->iLevelCount - level - 1 + int(j);
    if (source < 0 || source >= int(e->vSystemLevels.size())) {
      DebugPrintf("\nError in mipmap filling!\n");
      continue;
    }
    CGfxSurface* target = slot.pTexture->GetSurfaceLevel(j);
    Result r = pDevice->CopyRects(e->vSystemLevels[size_t(source)], target);
    if (Failed(r)) {
      DebugPrintf("CFixedTextureCache: Error in surface blt!\n");
      DebugPrintf("%s", GetD3DErrorText(r));
    }
    if (target) target->Release();
    ++iUploadsThisFrame;
  }
}

// Puts the entry into the given slot, evicting its occupant. When it returns false the level's
// slots have changed, so slot references and positions taken earlier must not be used.
bool CFixedTextureCache::LoadIntoSlot(CCachedTexture* e, std::vector<std::vector<CacheSlot>>& levels, int level,
                                      int position) {
  CacheSlot& slot = levels[size_t(level)][size_t(position)];
  FreeSlot(slot);
  // An entry may hold one slot at a time, so a slot it still has is freed first.
  if (e->iLevel >= 0 && e->iSlot >= 0) {
    DebugPrintf("\nCTextureCache: cached texture already loaded!\n");
    auto& other = (e->iLevelCount > 1 ? vStandard : vProcedural);
    if (e->iLevel < int(other.size()) && e->iSlot < int(other[size_t(e->iLevel)].size()))
      FreeSlot(other[size_t(e->iLevel)][size_t(e->iSlot)]);
  }
  // A slot can hold a texture of another format than the entry's; since a copy needs matching
  // formats, the slot's texture is replaced, keeping its render-target use.
  if (slot.pTexture->GetFormat() != e->format) {
    bool rt = (slot.pTexture->Usage() & usage::kRenderTarget) != 0;
    slot.pTexture->Release();
    slot.pTexture = CreateDeviceTexture(e->format, 1u << level, e->iLevelCount > 1, true, rt);
    if (!slot.pTexture) {
      DebugPrintf("Unexpexted error in Surface Recreation! Rebuilding Hardware Cache List!\n");
      levels[size_t(level)].erase(levels[size_t(level)].begin() + position);
      // Within Bind, bBusy makes Flush return at once and Report finds the stock still built, so
      // neither does anything then.
      Flush();
      Report();
      return false;
    }
  }
  slot.pOccupant = e;
  e->iLevel = level;
  e->iSlot = position;
  CopyIntoSlot(e, slot, level);
  return true;
}

// Moves a slot to its place after its priority changed. With promote set, an entry that ends up at
// the top of its level may move to the next larger size, and the loop goes on from there; the
// guard bounds the number of rounds.
void CFixedTextureCache::Reposition(int level, int position, bool promote) {
  for (int guard = 0; guard < 64; ++guard) {
    auto& slots = vStandard[size_t(level)];
    int count = int(slots.size());
    if (position < 0 || position >= count) return;
    while (position + 1 < count && Priority(slots[size_t(position)]) > Priority(slots[size_t(position + 1)])) {
      SwapSlots(slots, position, position + 1);
      ++position;
    }
    while (position > 0 && Priority(slots[size_t(position)]) < Priority(slots[size_t(position - 1)])) {
      SwapSlots(slots, position, position - 1);
      --position;
    }
    if (!promote || position != count - 1) return;
    CCachedTexture* e = slots[size_t(position)].pOccupant;
    float p = Priority(slots[size_t(position)]);
    int next = level + 1;
    // A priority of 1 or less means the present slot already covers the wanted pixels. The entry's
    // full size is level iLevelCount - 1, so it goes no higher than that.
    if (!e || p <= 1.0f || next >= iLevels || next >= e->iLevelCount || vStandard[size_t(next)].empty()) return;
    CacheSlot& least = vStandard[size_t(next)][0];
    // In a slot twice as large the priority halves, so it has to beat twice the least one there:
    // 1.5 at 128 becomes 0.75 at 256 and wins against 0.7 but not 0.8.
    if (!(p > 2.0f * Priority(least)) || iPromotions >= kMaxPromotionsPerEpoch || Current(least.pOccupant)) return;
    ++iPromotions;
    FreeSlot(slots[size_t(position)]);
    CCachedTexture* displaced = least.pOccupant;
    // A displaced occupant still in recent use takes the slot just vacated one size below, so the
    // two change places. It is freed first because LoadIntoSlot expects an entry without a slot.
    if (Recent(displaced)) {
      FreeSlot(least);
      LoadIntoSlot(displaced, vStandard, level, position);
    }
    if (!LoadIntoSlot(e, vStandard, next, 0)) return;
    // The vacated slot now has another occupant or none, so its level has to be put back in order
    // before the loop moves up.
    Reposition(level, position, false);
    level = next;
    position = e->iSlot;
  }
}

// Finds a slot for an entry that has none and returns the device texture. Custom entries use their
// own record, single-level entries the procedural slots, and chains the standard ones.
CGfxTexture* CFixedTextureCache::Upload(CCachedTexture* e) {
  if (e->iCustom >= 0) {
    CustomTextureRecord& r = vCustom[size_t(e->iCustom)];
    if (!r.slot.pTexture) return nullptr;
    if (!r.slot.pOccupant) {
      r.slot.pOccupant = e;
      CopyIntoSlot(e, r.slot, LevelOfSize(uint32_t(r.iWidth)));
    }
    return r.slot.pTexture;
  }
  if (e->iLevelCount <= 1) {
    int level = LevelOfSize(e->uSize);
    if (level < 0 || level >= iLevels || vProcedural[size_t(level)].empty()) {
      DebugPrintf("CFixedTextureCache: Cannot Load Proceedural Texture!\n");
      return nullptr;
    }
    auto& slots = vProcedural[size_t(level)];
    int pick = -1;
    for (int i = 0; i < int(slots.size()); ++i)
      if (!slots[size_t(i)].pOccupant) {
        pick = i;
        break;
      }
    // With no empty slot left, the occupant bound longest ago gives way; on a tie the lower index
    // does.
    if (pick < 0) {
      pick = 0;
      for (int i = 1; i < int(slots.size()); ++i)
        if (slots[size_t(i)].pOccupant->iEpoch < slots[size_t(pick)].pOccupant->iEpoch) pick = i;
    }
    if (!LoadIntoSlot(e, vProcedural, level, pick)) return nullptr;
    return vProcedural[size_t(level)][size_t(pick)].pTexture;
  }
  int level = ChooseLevel(e);
  if (level < 0) return nullptr;
  CGfxTexture* first = nullptr;
  CCachedTexture* loading = e;
  // Each pass loads into slot 0 and carries a recently used occupant one size down, where it
  // displaces the next. The chain ends at an occupant not worth keeping or when no smaller level
  // is stocked.
  for (;;) {
    // Read before LoadIntoSlot, which clears the slot's occupant.
    CCachedTexture* displaced = vStandard[size_t(level)][0].pOccupant;
    if (!Recent(displaced)) displaced = nullptr;
    if (!LoadIntoSlot(loading, vStandard, level, 0)) return nullptr;
    // The result is the texture of the first load, taken before Reposition moves it to another
    // slot.
    if (!first) first = vStandard[size_t(level)][0].pTexture;
    Reposition(level, 0, false);
    if (!displaced || level == 0 || vStandard[size_t(level - 1)].empty()) break;
    DebugPrintf("Tex%d--; ", level);
    --level;
    loading = displaced;
  }
  return first;
}

// Returns the texture the entry occupies now, or null when it has to be uploaded. The entry's
// level count decides which table its numbers refer to.
CGfxTexture* CFixedTextureCache::SlotTexture(const CCachedTexture* e) const {
  if (!e) return nullptr;
  if (e->iCustom >= 0)
    return vCustom[size_t(e->iCustom)].slot.pOccupant == e ? vCustom[size_t(e->iCustom)].slot.pTexture : nullptr;
  if (e->iLevel < 0 || e->iSlot < 0) return nullptr;
  auto& levels = e->iLevelCount > 1 ? vStandard : vProcedural;
  if (e->iLevel >= int(levels.size()) || e->iSlot >= int(levels[size_t(e->iLevel)].size())) return nullptr;
  return levels[size_t(e->iLevel)][size_t(e->iSlot)].pTexture;
}

// Returns the device texture for drawing but does not set it on a stage. It returns null for a
// texture that is not to be cached or gets no slot.
CGfxTexture* CFixedTextureCache::Bind(CTexture* texture) {
  if (!texture || (texture->uFlags & kNotCached) || !pDevice) return nullptr;
  // Turns Flush into a no-op until the end, so the slots cannot be released halfway through. Each
  // way out has to clear it again.
  bBusy = true;
  EnsureLevels();
  TextureBitmap* b = texture->GetBitmap();
  auto* e = b ? static_cast<CCachedTexture*>(b->pDeviceTexture) : nullptr;
  if (!e) e = CreateEntry(texture);
  if (!e) {
    bBusy = false;
    return nullptr;
  }
  // Once per epoch the largest size asked for since the last such moment becomes fWanted, and
  // collecting starts again at 1. Later binds in the same epoch leave the priority alone.
  bool firstUse = e->iCustom < 0 && e->iEpoch != iEpoch;
  if (firstUse) {
    e->fWanted = std::max(1.0f, e->fRequest);
    e->fPreviousRequest = e->fRequest;
    e->fRequest = 1.0f;
    e->iEpoch = iEpoch;
  }
  CGfxTexture* result = SlotTexture(e);
  if (!result) {
    result = Upload(e);
  } else if (firstUse && e->iLevelCount > 1) {
    Reposition(e->iLevel, e->iSlot, true);
    // Reposition may have moved the entry to a larger texture, so the earlier result can be out of
    // date.
    result = SlotTexture(e);
  }
  b = texture->GetBitmap();
  // Changed pixels go through the system copy first and from there into the slot.
  if (result && b && (b->uFlags & kBitmapChanged)) {
    Refill(e);
    Reupload(e);
    b->uFlags &= ~kBitmapChanged;
  }
  bBusy = false;
  return result;
}

// Copies the system copy again into the slot the entry already has; false means it has none.
bool CFixedTextureCache::Reupload(CCachedTexture* e) {
  if (e->iCustom >= 0) {
    CustomTextureRecord& r = vCustom[size_t(e->iCustom)];
    if (r.slot.pOccupant != e || !r.slot.pTexture) return false;
    CopyIntoSlot(e, r.slot, LevelOfSize(uint32_t(r.iWidth)));
    return true;
  }
  if (e->iLevel < 0 || e->iSlot < 0) return false;
  auto& levels = e->iLevelCount > 1 ? vStandard : vProcedural;
  CopyIntoSlot(e, levels[size_t(e->iLevel)][size_t(e->iSlot)], e->iLevel);
  return true;
}

// To be called as time advances. Within one 64 ms epoch it just resets the counters and unbinds
// the stages; a new epoch, such as 15 at 1000 ms, also reorders the slots.
void CFixedTextureCache::Age(uint32_t timeMs) {
  if (!pDevice) return;
  int32_t epoch = int32_t(timeMs / 64);
  iStaleLimit = epoch - kStaleEpochs;
  iTotalUploads += iUploadsThisFrame;
  iUploadsThisFrame = 0;
  iPromotions = 0;
  ++iFrames;
  UnbindStages();
  if (epoch == iEpoch) return;
  iEpoch = epoch;
  iStaleLimit = epoch - kStaleEpochs;
  // Stale occupants have dropped to priority 0. They are moved down before the promotions below,
  // which rely on slot 0 being the least of its level.
  for (int level = 0; level < int(vStandard.size()); ++level)
    for (int i = 0; i < int(vStandard[size_t(level)].size()); ++i) {
      CCachedTexture* o = vStandard[size_t(level)][size_t(i)].pOccupant;
      if (o && o->iEpoch < iStaleLimit) Reposition(level, i, false);
    }
  for (int level = int(vStandard.size()) - 1; level >= 0; --level)
    for (int i = int(vStandard[size_t(level)].size()) - 1; i >= 0; --i) {
      // A promotion can leave a different occupant at the same position, so that position is tried
      // again until nothing changes, at most 16 times.
      for (int guard = 0; guard < 16; ++guard) {
        // Loading can remove a slot from the level, so the size is read anew each time.
        if (i >= int(vStandard[size_t(level)].size())) break;
        CCachedTexture* before = vStandard[size_t(level)][size_t(i)].pOccupant;
        Reposition(level, i, true);
        if (i >= int(vStandard[size_t(level)].size()) || vStandard[size_t(level)][size_t(i)].pOccupant == before)
          break;
      }
    }
}

// Releases what the device holds but keeps the entries and their system copies, so the next Bind
// rebuilds the stock and uploads again. The stages are unbound before any texture is released.
void CFixedTextureCache::Flush() {
  if (bBusy || !pDevice) return;
  UnbindStages();
  if (!bLevelsBuilt) return;
  DebugPrintf("CFixedTextureCache: Flushing All Textures From Hardware!\n");
  for (auto* set : {&vStandard, &vProcedural}) {
    for (auto& level : *set)
      for (CacheSlot& s : level) {
        FreeSlot(s);
        if (s.pTexture) s.pTexture->Release();
      }
    set->clear();
  }
  for (CubeTarget& c : vCubeTargets)
    if (c.pTexture) c.pTexture->Release();
  vCubeTargets.clear();
  for (CGfxSurface*& d : vDepthSurfaces)
    if (d) d->Release(), d = nullptr;
  vDepthSurfaces.clear();
  // The records themselves stay, and Report recreates their textures. Clearing the occupant is
  // enough here, because for custom entries SlotTexture goes by the record.
  for (CustomTextureRecord& r : vCustom) {
    if (r.slot.pOccupant) r.slot.pOccupant = nullptr;
    if (r.slot.pTexture) r.slot.pTexture->Release();
    r.slot.pTexture = nullptr;
  }
  bLevelsBuilt = false;
}

void CFixedTextureCache::FreeEntrySlots(CCachedTexture* e) {
  if (!e) return;
  if (e->iCustom >= 0) {
    CustomTextureRecord& r = vCustom[size_t(e->iCustom)];
    if (r.slot.pOccupant == e) FreeSlot(r.slot);
    return;
  }
  if (e->iLevel < 0 || e->iSlot < 0) return;
  bool chain = e->iLevelCount > 1;
  auto& levels = chain ? vStandard : vProcedural;
  // Kept in locals because FreeSlot resets the entry's own numbers to -1.
  int level = e->iLevel;
  if (level >= int(levels.size()) || e->iSlot >= int(levels[size_t(level)].size())) return;
  int slot = e->iSlot;
  FreeSlot(levels[size_t(level)][size_t(slot)]);
  // The empty slot now has priority -1 and moves to the front, where it is used next.
  if (chain) Reposition(level, slot, false);
}

// Takes the entry out of its slot, the bitmap and the cache. The destructor passes destroy as
// false since the object is already being deleted.
void CFixedTextureCache::Unload(CCachedTexture* e, bool destroy) {
  if (!e) return;
  FreeEntrySlots(e);
  for (CGfxSurface* s : e->vSystemLevels) s->Release();
  e->vSystemLevels.clear();
  if (e->pSystem) e->pSystem->Release();
  e->pSystem = nullptr;
  if (e->pTexture && e->pTexture->GetBitmap() && e->pTexture->GetBitmap()->pDeviceTexture == e)
    e->pTexture->GetBitmap()->pDeviceTexture = nullptr;
  e->pTexture = nullptr;
  // Cleared before the delete below, so that the destructor does not call Unload a second time.
  e->pCache = nullptr;
  vEntries.erase(std::remove(vEntries.begin(), vEntries.end(), e), vEntries.end());
  if (destroy) delete e;
}

void CFixedTextureCache::ReleaseAll() {
  Flush();
  while (!vEntries.empty()) Unload(vEntries.back(), true);
  // Last, because unloading a custom entry looks up its record by index.
  vCustom.clear();
}

// Returns the index to pass to AttachCustomTexture, or -1 if the adapter refuses the format. The
// texture itself is made when the stock is next built.
int CFixedTextureCache::AddCustomTexture(Format format, int width, int height, int extra, bool renderTarget,
                                         bool mipChain, uint8_t flag) {
  if (!pSystem) return -1;
  Flush();
  if (Failed(pSystem->CheckDeviceFormat(0, DEVTYPE_HAL, displayFormat, renderTarget ? usage::kRenderTarget : 0,
                                        RTYPE_TEXTURE, format)))
    return -1;
  CustomTextureRecord r;
  r.iWidth = width, r.iHeight = height, r.iExtra = extra, r.format = format;
  r.bRenderTarget = renderTarget, r.bMipChain = mipChain, r.uFlag = flag;
  vCustom.push_back(r);
  return int(vCustom.size()) - 1;
}

// Ties a texture to a custom record that has no occupant. The slot is filled later, on the first
// Bind.
bool CFixedTextureCache::AttachCustomTexture(CTexture* texture, int index) {
  if (!texture || index < 0 || index >= int(vCustom.size()) || !pDevice) return false;
  if (vCustom[size_t(index)].slot.pOccupant || (texture->uFlags & kNotCached)) return false;
  EnsureLevels();
  TextureBitmap* b = texture->GetBitmap();
  // A bitmap links to one entry only, so an ordinary one made earlier has to go first.
  if (b && b->pDeviceTexture) Unload(static_cast<CCachedTexture*>(b->pDeviceTexture), true);
  if (b && !b->HasPixels()) texture->Load(nullptr, true);
  b = texture->GetBitmap();
  if (!b) return false;
  CustomTextureRecord& r = vCustom[size_t(index)];
  auto* e = new CCachedTexture;
  e->pTexture = texture;
  e->iCustom = index;
  e->format = r.format;
  e->uSize = uint32_t(std::min(r.iWidth, r.iHeight));
  e->iLevel = int(FloorLog2(e->uSize));
  // A chained record's slot has every level down to 4 x 4 whatever the
  // bitmap carries: the system copy makes the levels the bitmap lacks.
  e->iLevelCount = r.bMipChain ? int(FloorLog2(e->uSize)) + 1 : 1;
  // Counts as a render target only when there are no pixels to show. This is decided before
  // Refill, which may release them.
  e->bRenderTarget = !b->HasPixels() && r.bRenderTarget;
  if (!AdoptEntry(e, b, r.bMipChain)) return false;
  Refill(e);
  return true;
}

// Occupants are unloaded while the records still exist, because FreeEntrySlots needs them.
void CFixedTextureCache::ReleaseCustomTextures() {
  for (CustomTextureRecord& r : vCustom)
    if (r.slot.pOccupant) Unload(r.slot.pOccupant, true);
  Flush();
  vCustom.clear();
}

// The pointer leads into a vector that Flush clears, so it must not be kept. Its pTexture is null
// if the target could not be created.
CubeTarget* CFixedTextureCache::GetCubeTarget(int index) {
  EnsureLevels();
  if (index < 0 || index >= int(vCubeTargets.size())) return nullptr;
  return &vCubeTargets[size_t(index)];
}

// Returns null when the size is no power of two or has no depth surface. The cache keeps the
// reference, and Flush ends its life.
CGfxSurface* CFixedTextureCache::GetDepthSurface(uint32_t size) {
  EnsureLevels();
  int level = LevelOfSize(size);
  if (level < 0 || level >= int(vDepthSurfaces.size())) return nullptr;
  return vDepthSurfaces[size_t(level)];
}

// Handles an entry deleted from outside the cache; after Unload pCache is already null and nothing
// is left to do.
CCachedTexture::~CCachedTexture() {
  if (CFixedTextureCache* cache = pCache) {
    pCache = nullptr;
    pTexture = nullptr;  // its bitmap is going away with it
    cache->Unload(this, false);
  }
}

// The largest request wins: 80 and then 200 pixels leaves 200. Bind takes the value over and
// resets it.
void CCachedTexture::RequestScale(float pixels) {
  pixels = std::min(pixels, 10000.0f);
  if (pixels > fRequest) fRequest = pixels;
}

// Reads one texel from the system copy, so the texture need not be on the device. Without a copy,
// or when the lock fails, the answer is opaque white.
uint32_t CCachedTexture::GetTexelColor(float u, float v, int level) const {
  if (vSystemLevels.empty()) return 0xFFFFFFFFu;
  // The count includes 2 x 2 and 1 x 1, which the copy lacks: with 9 levels the last surface is 9
  // - 3 = 6.
  if (iLevelCount > 1) level = std::min(level, iLevelCount - 3);
  level = std::clamp(level, 0, int(vSystemLevels.size()) - 1);
  CGfxSurface* s = vSystemLevels[size_t(level)];
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  Result r = s->Lock(&pixels, &pitch, lock::kReadOnly | lock::kNoSysLock);
  if (Failed(r)) {
    DebugPrintf("CFixedTextureCache: Error in texture surface lock getting Texture Color!\n");
    DebugPrintf("%s", GetD3DErrorText(r));
    return 0xFFFFFFFFu;
  }
  uint32_t w = s->Width(), h = s->Height();
  // Repeats the texture outside 0..1. C++ keeps the sign in a remainder, so negatives are shifted:
  // -0.25 of 4 texels gives -1, then 3.
  auto wrap = [](float t, uint32_t n) {
    long i = long(std::floor(t * float(n)));
    i %= long(n);
    return uint32_t(i < 0 ? i + long(n) : i);
  };
  uint32_t x = wrap(u, w), y = wrap(v, h);
  uint32_t argb;
  if (s->GetFormat() == FMT_DXT3) {
    // A block covers 4 x 4 texels in 16 bytes: 8 of alpha, two 16-bit colours and 4 of indices.
    // The pitch here spans a row of blocks.
    const uint8_t* block = pixels + size_t(y / 4) * pitch + size_t(x / 4) * 16;
    uint32_t tx = x % 4, ty = y % 4, t = ty * 4 + tx;
    // Two texels share an alpha byte, the even one in the low half: texel 5 is the high half of
    // byte 2.
    uint32_t a4 = (block[t / 2] >> ((t & 1) * 4)) & 0xF;
    uint32_t c0 = block[8] | block[9] << 8, c1 = block[10] | block[11] << 8;
    uint32_t idx = (block[12 + ty] >> (tx * 2)) & 3;
    // Repeats the top bits in the low ones so that full intensity stays full: 31 becomes 248 | 7 =
    // 255.
    auto expand = [](uint32_t c, int ch) {
      uint32_t r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
      return ch == 0 ? (r5 << 3 | r5 >> 2) : ch == 1 ? (g6 << 2 | g6 >> 4) : (b5 << 3 | b5 >> 2);
    };
    uint32_t out[3];
    for (int ch = 0; ch < 3; ++ch) {
      uint32_t e0 = expand(c0, ch), e1 = expand(c1, ch);
      out[ch] = idx == 0 ? e0 : idx == 1 ? e1 : idx == 2 ? (2 * e0 + e1) / 3 : (e0 + 2 * e1) / 3;
    }
    // Multiplying by 17 spreads 4 bits over 8, so 15 becomes 255.
    argb = (a4 * 17) << 24 | out[0] << 16 | out[1] << 8 | out[2];
  } else {
    FormatDescription f = DescribeFormat(s->GetFormat());
    uint32_t p = ReadPixel(pixels + size_t(y) * pitch + size_t(x) * f.uBytes, f.uBytes);
    // A format without alpha counts as opaque.
    uint32_t a = f.uAlpha ? MaskedChannelTo8Bits(p, f.uAlpha) : 255;
    argb = a << 24 | MaskedChannelTo8Bits(p, f.uRed) << 16 | MaskedChannelTo8Bits(p, f.uGreen) << 8 |
           MaskedChannelTo8Bits(p, f.uBlue);
  }
  s->Unlock();
  return argb;
}
