#pragma once
// Every texture of the scene is shown through a fixed set of device
// textures made once, sized to the device's texture memory: a ladder of
// levels where level i holds square textures of 2^i texels. A texture keeps
// a system-memory copy of its mip chain and occupies one slot at the level
// its on-screen size asks for. Each level stays sorted by need (least needed
// first), so the slot to reuse is always the first. Besides the standard
// levels there are procedural levels (render targets for single-level and
// drawn-into textures), cube render targets, depth surfaces for
// render-to-texture and a few custom textures with a device texture each.
#include <cstdint>
#include <vector>

#include "scene/texture/DDTexture.h"
#include "platform/gfx/GfxDevice.h"

class CTexture;
class CFixedTextureCache;
struct TextureBitmap;

class CCachedTexture : public CDDTexture {
public:
  // The texture side may delete its device copy itself: the entry then
  // leaves its cache first.
  ~CCachedTexture() override;
  uint32_t GetTexelColor(float u, float v, int level) const override;
  void SetScale(float scale) override { fScale = scale; }
  // Keeps the largest request of the running epoch (at most 10000).
  void RequestScale(float pixels) override;

  CTexture* pTexture = nullptr;
  gfx::Format format = gfx::FMT_UNKNOWN;
  int iLevelCount = 0;  // n: level n - 1 has the entry's full size
  gfx::CGfxTexture* pSystem = nullptr;
  std::vector<gfx::CGfxSurface*> vSystemLevels;
  bool bRenderTarget = false;
  int iLevel = -1;
  int iSlot = -1;
  int iCustom = -1;
  uint32_t uSize = 0;
  int32_t iEpoch = -1000;
  float fScale = 1.0f;
  float fRequest = -1.0f;
  float fPreviousRequest = -1.0f;
  float fWanted = 1.0f;
  CFixedTextureCache* pCache = nullptr;
};

struct CacheSlot {
  gfx::CGfxTexture* pTexture = nullptr;
  CCachedTexture* pOccupant = nullptr;
  float fScale = 1.0f;
};

struct CubeTarget {
  uint32_t uSize = 0;
  gfx::CGfxTexture* pTexture = nullptr;
  uint8_t bRendered = 0;
};

struct CustomTextureRecord {
  int32_t iWidth = 0, iHeight = 0, iExtra = 0;
  gfx::Format format = gfx::FMT_UNKNOWN;
  uint8_t uZero = 0, bRenderTarget = 0, uFlag = 0, bMipChain = 0;
  CacheSlot slot;
};

class CFixedTextureCache {
public:
  static constexpr int kMaxPromotionsPerEpoch = 1000;
  static constexpr int kStaleEpochs = 4;

  CFixedTextureCache() = default;
  ~CFixedTextureCache();
  CFixedTextureCache(const CFixedTextureCache&) = delete;
  CFixedTextureCache& operator=(const CFixedTextureCache&) = delete;

  void Init(gfx::CGfxSystem* system, gfx::CGfxDevice* device, int minTotal, int maxTotal,
            const std::vector<float>& standardRatios, const std::vector<int>& proceduralRatios,
            const std::vector<int>& cubeSizes, bool safeMode);
  void Configure(int minTotal, int maxTotal, const std::vector<float>& standardRatios,
                 const std::vector<int>& proceduralRatios, const std::vector<int>& cubeSizes);
  void SetCubeTargetSizes(const std::vector<int>& sizes);
  // Builds every level and target and logs the report.
  void Report();
  gfx::CGfxTexture* Bind(CTexture* texture);
  void Age(uint32_t timeMs);
  void Flush();
  void ReleaseAll();

  // Entries.
  CCachedTexture* CreateEntry(CTexture* texture);
  CCachedTexture* CreateProceduralEntry(CTexture* texture);
  void Unload(CCachedTexture* entry, bool destroy);
  // Frees the slots of an entry and keeps it.
  void FreeEntrySlots(CCachedTexture* entry);
  // Fills the system copy from the texture's bitmap again.
  void Refill(CCachedTexture* entry);
  // Copies the system copy into the entry's slot again.
  bool Reupload(CCachedTexture* entry);

  int AddCustomTexture(gfx::Format format, int width, int height, int extra, bool renderTarget, bool mipChain,
                       uint8_t flag);
  bool AttachCustomTexture(CTexture* texture, int index);
  void ReleaseCustomTextures();

  CubeTarget* GetCubeTarget(int index);
  gfx::CGfxSurface* GetDepthSurface(uint32_t size);
  // The slot texture an entry occupies, or null.
  gfx::CGfxTexture* SlotTexture(const CCachedTexture* entry) const;

  // Read by the report and by tests.
  bool LevelsBuilt() const { return bLevelsBuilt; }
  int LevelCount() const { return iLevels; }
  gfx::Format StandardFormat() const { return standardFormat; }
  gfx::Format ProceduralFormat() const { return proceduralFormat; }
  const std::vector<std::vector<CacheSlot>>& StandardLevels() const { return vStandard; }
  const std::vector<std::vector<CacheSlot>>& ProceduralLevels() const { return vProcedural; }
  const std::vector<CCachedTexture*>& Entries() const { return vEntries; }
  int ChooseLevel(const CCachedTexture* entry) const;
  float Priority(const CacheSlot& slot) const;
  int32_t Epoch() const { return iEpoch; }
  int UploadsThisFrame() const { return iUploadsThisFrame; }
  // The standard slot counts for a memory size (before any creation).
  std::vector<int> ComputeStandardCounts(uint64_t memory, uint32_t bytesPerTexel) const;

  // Told whenever the cache unbinds a stage behind the rasterizer's back.
  void (*pfnStageUnbound)(void* context, int stage) = nullptr;
  void* pUnbindContext = nullptr;

private:
  gfx::CGfxTexture* CreateDeviceTexture(gfx::Format format, uint32_t size, bool mipChain, bool defaultPool,
                                        bool renderTarget);
  void FillSurface(CCachedTexture* entry, gfx::CGfxSurface* surface);
  // Every level of the system copy: from the bitmap where it holds that
  // size, else a 2x2 box average of the level above in the surface's own
  // format, so no level of a chain is left blank.
  void FillSystemChain(CCachedTexture* entry);
  void MakeLevelFromAbove(gfx::CGfxSurface* above, gfx::CGfxSurface* below);
  // Makes the entry's system copy and registers it with the cache and the
  // bitmap; on failure the entry is deleted.
  bool AdoptEntry(CCachedTexture* entry, TextureBitmap* bitmap, bool mipChain);
  void EnsureLevels();
  gfx::CGfxTexture* Upload(CCachedTexture* entry);
  bool LoadIntoSlot(CCachedTexture* entry, std::vector<std::vector<CacheSlot>>& levels, int level, int position);
  void CopyIntoSlot(CCachedTexture* entry, CacheSlot& slot, int level);
  void FreeSlot(CacheSlot& slot);
  void Reposition(int level, int position, bool promote);
  void SwapSlots(std::vector<CacheSlot>& level, int a, int b);
  void UnbindStages();
  bool Recent(const CCachedTexture* e) const { return e && e->iEpoch >= iEpoch - kStaleEpochs; }
  bool Current(const CCachedTexture* e) const { return e && e->iEpoch == iEpoch; }
  int LevelOfSize(uint32_t size) const;

  gfx::CGfxSystem* pSystem = nullptr;
  gfx::CGfxDevice* pDevice = nullptr;
  gfx::Caps caps;
  gfx::Format displayFormat = gfx::FMT_UNKNOWN;
  uint32_t uMaxTextureSize = 256;
  int iLevels = 0;
  gfx::Format standardFormat = gfx::FMT_A4R4G4B4;
  gfx::Format proceduralFormat = gfx::FMT_R5G6B5;
  int iMinTotal = 120, iMaxTotal = 400;
  std::vector<float> vStandardRatios;
  std::vector<int> vProceduralRatios;
  std::vector<int> vCubeSizes;
  std::vector<std::vector<CacheSlot>> vStandard, vProcedural;
  std::vector<CubeTarget> vCubeTargets;
  std::vector<gfx::CGfxSurface*> vDepthSurfaces;
  std::vector<CustomTextureRecord> vCustom;
  std::vector<CCachedTexture*> vEntries;
  bool bLevelsBuilt = false;
  int32_t iEpoch = 0, iStaleLimit = -kStaleEpochs;
  int iPromotions = 0, iUploadsThisFrame = 0, iTotalUploads = 0, iFrames = 0;
  bool bBusy = false;
};
