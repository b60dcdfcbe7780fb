#include "game/match/audience/CrowdSpriteCache.h"

#include <cfloat>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/Texture.h"

namespace {

constexpr uint32_t kPageAlphaReference = 64;

CFixedTextureCache* TextureCacheOf(CD3DRasterizer* device) { return device ? device->TextureCache() : nullptr; }

}  // namespace

CCrowdSpriteCache::CCrowdSpriteCache() = default;
CCrowdSpriteCache::~CCrowdSpriteCache() {
  ReleaseBuildTargets();
  ReleasePageTextures();
}

void CCrowdSpriteCache::Init(int typeCount, CRasterizerInterface* rasterizer) {
  ReleaseBuildTargets();
  MakePageTextures(typeCount, dynamic_cast<CD3DRasterizer*>(rasterizer));
}

void CCrowdSpriteCache::ReleasePageTextures() {
  vTextures.clear();
  viCustomEntry.clear();
  // Only the crowd's pages take custom surfaces: once they are gone the
  // surfaces go back to the device.
  if (iOwnSurfaces > 0)
    if (CFixedTextureCache* cache = TextureCacheOf(pSurfaceDevice)) cache->ReleaseCustomTextures();
  iOwnSurfaces = 0;
  pSurfaceDevice = nullptr;
}

void CCrowdSpriteCache::MakePageTextures(int typeCount, CD3DRasterizer* ownSurfaces) {
  ReleasePageTextures();
  CFixedTextureCache* surfaces = TextureCacheOf(ownSurfaces);
  // Whatever an earlier crowd left behind goes first.
  if (surfaces) surfaces->ReleaseCustomTextures();
  pSurfaceDevice = ownSurfaces;
  vPageCache.assign(static_cast<size_t>(typeCount > 0 ? typeCount : 0), PageSlots{});
  iPageLoads = 0;
  std::vector<uint32_t> blank(size_t(kCrowdPageSize) * kCrowdPageSize, 0);
  for (int i = 0; i < 2 * typeCount; ++i) {
    auto texture = std::make_unique<CTexture>();
    texture->CreateFromPixels(blank.data(), 4, kCrowdPageSize, kCrowdPageSize, kArgbRed, kArgbGreen,
                              kArgbBlue, kArgbAlpha, 0, "Alpha Sprite Texture", true);
    int entry = -1;
    if (surfaces) {
      // A chain: spectators are mostly drawn far smaller than a page, and
      // without the smaller levels they would shimmer. A page record holds
      // its top level only; the cache averages every smaller level from
      // it, so a distant spectator still samples its own opaque texels.
      entry = surfaces->AddCustomTexture(gfx::FMT_A4R4G4B4, kCrowdPageSize, kCrowdPageSize, 0, false, true, 1);
      if (entry >= 0 && surfaces->AttachCustomTexture(texture.get(), entry))
        ++iOwnSurfaces;
      else
        entry = -1;
    }
    viCustomEntry.push_back(entry);
    texture->SetBlendMode(texmat::kBlend100, 0, kPageAlphaReference, true);
    vTextures.push_back(std::move(texture));
  }
}

bool CCrowdSpriteCache::LoadPage(int textureIndex, const CrowdSpriteSet& set, int page,
                                 CRasterizerInterface* rasterizer) {
  CTexture& texture = *vTextures[size_t(textureIndex)];
  const CrowdPageEntry& entry = set.vPages[static_cast<size_t>(page)];
  FileSource source(set.sMaterialsFile, page);
  if (!texture.ReadFromMemory(source, set.vMaterials.data() + entry.uOffset, entry.uSize, false, true)) {
    DebugPrintf("Crowd sprites: page %d's texture record is damaged.\n", page);
    return false;
  }
  texture.SetSource(source);
  texture.SetName("Alpha Sprite Texture");
  texture.uFlags |= 0x30027u;
  if (TextureBitmap* bitmap = texture.GetBitmap()) bitmap->uFlags |= texflag::kSelfLit;
  texture.SetBlendMode(texmat::kBlend100, 0, kPageAlphaReference, true);
  TextureBitmap* bitmap = texture.GetBitmap();
  // Reading the record replaced the bitmap and with it the device copy:
  // the page goes back onto the texture's own surface.
  const int custom = viCustomEntry[size_t(textureIndex)];
  if (bitmap && !bitmap->pDeviceTexture && custom >= 0)
    if (CFixedTextureCache* surfaces = TextureCacheOf(pSurfaceDevice)) surfaces->AttachCustomTexture(&texture, custom);
  if (bitmap && !bitmap->pDeviceTexture && rasterizer) {
    DebugPrintf("Loading Device Texture for Sprites...\n");
    rasterizer->PrepareTexture(&texture);
  }
  if (bitmap && bitmap->pDeviceTexture) bitmap->pDeviceTexture->SetScale(kFullScale);
  return true;
}

CTexture* CCrowdSpriteCache::GetPageTexture(int type, const CrowdSpriteSet& set, int page,
                                            CRasterizerInterface* rasterizer) {
  if (type < 0 || static_cast<size_t>(type) >= vPageCache.size()) return nullptr;
  if (page < 0 || static_cast<size_t>(page) >= set.vPages.size()) return nullptr;
  PageSlots& slots = vPageCache[static_cast<size_t>(type)];
  for (int t = 0; t < 2; ++t)
    if (slots.aiPage[t] == page) {
      slots.iLastUsed = t;
      return vTextures[size_t(2 * type + t)].get();
    }
  int t = slots.iLastUsed == 0 ? 1 : 0;
  CTexture* texture = vTextures[size_t(2 * type + t)].get();
  ++iPageLoads;
  if (!LoadPage(2 * type + t, set, page, rasterizer)) {
    slots.aiPage[t] = -1;
    return nullptr;
  }
  slots.aiPage[t] = page;
  slots.iLastUsed = t;
  return texture;
}

void CCrowdSpriteCache::TouchPageTextures() {
  for (auto& texture : vTextures) {
    TextureBitmap* bitmap = texture->GetBitmap();
    if (bitmap && bitmap->pDeviceTexture) bitmap->pDeviceTexture->RequestScale(FLT_MAX);
  }
}
