#pragma once
// The device side of the crowd sprites: per crowd type two 256 by 256 page
// textures, each holding one atlas page of the type's set at a time; a seat
// that needs another page replaces the one used less recently. Seats are
// drawn sorted by page, so pages swap rarely.
//
// The same cache builds the sets (the baker's build mode): the spectator
// model is drawn through the render manager and the device into a render
// target from each of twelve directions, read back colour-keyed into the
// first page texture, which serves as the scratch image, and packed.
#include <memory>
#include <string>
#include <vector>

#include "core/math/CameraView.h"
#include "game/match/audience/CrowdSpriteSet.h"

class CTexture;
class CRasterizerInterface;
class CD3DRasterizer;
class CRenderManager;
class CMeshInstance;
class CCrowdSpritePacker;
struct ReactionTable;

// The bake's view of one direction: 256 texels across 3.84 world units.
constexpr int kSpriteTargetSize = 256;
constexpr float kSpriteTexelWorldSize = 0.015f;

// Direction d's camera around centre: looking along +y, pitched down by 20
// degrees, turned by d x 30 degrees about world z, 10 units back.
TTransform PlaceDirectionCamera(int d, const TVector3& centre);

class CCrowdSpriteCache {
public:
  static constexpr float kFullScale = 65536.0f;

  CCrowdSpriteCache();
  ~CCrowdSpriteCache();
  CCrowdSpriteCache(const CCrowdSpriteCache&) = delete;
  CCrowdSpriteCache& operator=(const CCrowdSpriteCache&) = delete;

  // Load mode: the texture cache's earlier custom textures released, two
  // blank page textures per crowd type, each with a 256 by 256 A4R4G4B4
  // device surface of its own from the rasterizer's texture cache where the
  // device takes the format (without a device rasterizer, or when it
  // refuses, a page shares the cache's levels like any texture); page cache
  // empty. Pages loaded later stay on their texture's own surface, and the
  // surfaces go back to the device with the cache, so the rasterizer must
  // outlive it (the program's one does).
  void Init(int typeCount, CRasterizerInterface* rasterizer = nullptr);
  // Build mode: the page textures (no surfaces of their own), one "Sprite
  // Texture" render target per page texture in the device's pixel format
  // and the sprite camera. False (logged) without a rasterizer to draw
  // through. centre is where the model stands while it is drawn (the
  // middle of the octree's root box in a level).
  bool InitBuild(CRenderManager* renderManager, int typeCount, const TVector3& centre);
  // Build mode: lights the model with one ambient and one directional light
  // (the light manager's own ones switched off meanwhile), poses it at every
  // frame of the set, draws each frame a reaction uses from the twelve
  // directions and packs the views; the other frames get the 2 by 2 mark.
  // Fills the twelve direction vectors. The set must have been prepared.
  void RenderSpriteSet(CrowdSpriteSet& set, CCrowdSpritePacker& packer, CMeshInstance& model,
                       const ReactionTable& reactions, float keyInterval);
  // Build mode: the model drawn from direction d into the first render
  // target and copied colour-keyed into the scratch image. False when the
  // target could not be made current (the scratch is then blank).
  bool RenderDirection(CMeshInstance& model, int d);
  // The scratch image (the first page texture), 256 by 256 ARGB.
  CTexture* GetScratchTexture() const { return vTextures.empty() ? nullptr : vTextures[0].get(); }
  const uint32_t* GetScratchPixels() const;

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
  // Page textures that got a device surface of their own.
  int GetOwnSurfaceCount() const { return iOwnSurfaces; }

private:
  struct PageSlots {
    int aiPage[2] = {-1, -1};
    int iLastUsed = -1;
  };
  bool LoadPage(int textureIndex, const CrowdSpriteSet& set, int page, CRasterizerInterface* rasterizer);
  void MakePageTextures(int typeCount, CD3DRasterizer* ownSurfaces);
  // The page textures gone, their custom surfaces handed back.
  void ReleasePageTextures();
  void ClearScratch();
  void ReleaseBuildTargets();

  // Build only.
  std::vector<std::unique_ptr<CTexture>> vRenderTargets;
  CRenderManager* pRenderManager = nullptr;
  CameraView spriteCamera;
  TVector3 vCentre{0, 0, 0};

  std::vector<std::unique_ptr<CTexture>> vTextures;
  // Per page texture its custom surface entry in the texture cache; -1 none.
  std::vector<int> viCustomEntry;
  std::vector<PageSlots> vPageCache;
  int iPageLoads = 0;
  int iOwnSurfaces = 0;
  // The device whose texture cache gave the custom surfaces.
  CD3DRasterizer* pSurfaceDevice = nullptr;
};
