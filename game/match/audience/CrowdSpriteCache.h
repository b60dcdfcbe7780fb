#pragma once
// The device side of the crowd sprites: per crowd type two 256 by 256 page
// textures, each holding one atlas page of the type's set at a time; a seat
// that needs another page replaces the one used less recently. Seats are
// drawn sorted by page, so pages swap rarely.
#include <memory>
#include <string>
#include <vector>

#include "game/match/audience/CrowdSpriteSet.h"

class CTexture;
class CRasterizerInterface;

// What the cache asks of the device layer for the pages' own 16-bit
// surfaces. Left empty the pages share the texture cache's levels like any
// texture.
struct CrowdTextureHooks {
  void (*pfnReleaseCustomTextures)() = nullptr;
  // Gives the texture a 256 by 256 A4R4G4B4 surface of its own; false when
  // the device refuses the format.
  bool (*pfnAttachCustomTexture)(CTexture* texture) = nullptr;
};
void SetCrowdTextureHooks(const CrowdTextureHooks& hooks);

class CCrowdSpriteCache {
public:
  static constexpr float kFullScale = 65536.0f;

  CCrowdSpriteCache();
  ~CCrowdSpriteCache();
  CCrowdSpriteCache(const CCrowdSpriteCache&) = delete;
  CCrowdSpriteCache& operator=(const CCrowdSpriteCache&) = delete;

  // Two blank page textures per crowd type, page cache empty.
  void Init(int typeCount);
  // The texture holding page of type's set, loading it into the texture
  // used less recently when neither holds it. Null for a page the set does
  // not have, or one whose record cannot be read.
  CTexture* GetPageTexture(int type, const CrowdSpriteSet& set, int page, CRasterizerInterface* rasterizer);
  // Once per drawn frame: the pages with device copies ask for full size.
  void TouchPageTextures();

  int GetPageTextureCount() const { return static_cast<int>(vTextures.size()); }
  CTexture* GetTexture(int index) const { return vTextures[static_cast<size_t>(index)].get(); }
  // The page texture t of type holds; -1 none.
  int GetCachedPage(int type, int t) const { return vPageCache[static_cast<size_t>(type)].aiPage[t]; }
  // Page loads since Init (swaps of a page into a texture).
  int GetPageLoads() const { return iPageLoads; }

private:
  struct PageSlots {
    int aiPage[2] = {-1, -1};
    int iLastUsed = -1;
  };
  bool LoadPage(CTexture& texture, const CrowdSpriteSet& set, int page, CRasterizerInterface* rasterizer);

  std::vector<std::unique_ptr<CTexture>> vTextures;
  std::vector<PageSlots> vPageCache;
  int iPageLoads = 0;
};
