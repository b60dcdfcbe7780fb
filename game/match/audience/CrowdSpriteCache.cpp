#include "game/match/audience/CrowdSpriteCache.h"

#include <cfloat>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/Texture.h"

namespace {

CrowdTextureHooks& Hooks() {
  static CrowdTextureHooks hooks;
  return hooks;
}

constexpr uint32_t kPageAlphaReference = 64;

}  // namespace

void SetCrowdTextureHooks(const CrowdTextureHooks& hooks) { Hooks() = hooks; }

CCrowdSpriteCache::CCrowdSpriteCache() = default;
CCrowdSpriteCache::~CCrowdSpriteCache() { ReleaseBuildTargets(); }

void CCrowdSpriteCache::Init(int typeCount) {
  ReleaseBuildTargets();
  MakePageTextures(typeCount, true);
}

void CCrowdSpriteCache::MakePageTextures(int typeCount, bool ownSurfaces) {
  if (Hooks().pfnReleaseCustomTextures) Hooks().pfnReleaseCustomTextures();
  vTextures.clear();
  vPageCache.assign(static_cast<size_t>(typeCount > 0 ? typeCount : 0), PageSlots{});
  iPageLoads = 0;
  std::vector<uint32_t> blank(size_t(kCrowdPageSize) * kCrowdPageSize, 0);
  for (int i = 0; i < 2 * typeCount; ++i) {
    auto texture = std::make_unique<CTexture>();
    texture->CreateFromPixels(blank.data(), 4, kCrowdPageSize, kCrowdPageSize, kArgbRed, kArgbGreen,
                              kArgbBlue, kArgbAlpha, 0, "Alpha Sprite Texture", true);
    if (ownSurfaces && Hooks().pfnAttachCustomTexture) Hooks().pfnAttachCustomTexture(texture.get());
    texture->SetBlendMode(texmat::kBlend100, 0, kPageAlphaReference, true);
    vTextures.push_back(std::move(texture));
  }
}

bool CCrowdSpriteCache::LoadPage(CTexture& texture, const CrowdSpriteSet& set, int page,
                                 CRasterizerInterface* rasterizer) {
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
  if (!LoadPage(*texture, set, page, rasterizer)) {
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
