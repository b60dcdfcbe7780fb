#pragma once
// A memory of the screen for 2D work: up to two system-memory copies of the
// screen in its own format (the first and the second cache), each with a map
// of one word per pixel in which 0xFFFF marks a pixel to be redrawn. The
// Direct3D rasterizer replaces the two operations that move pixels between
// the screen and the first cache; the ones that need a window drawing
// context have none there and fail.
#include <cstdint>
#include <vector>

#include "scene/render/RasterizerInterface.h"

// A CPU surface of the screen's size and format.
class CDeviceSurface {
public:
  CDeviceSurface(uint32_t width, uint32_t height, const SurfaceDesc& format);
  SurfaceDesc Describe() const;
  uint8_t* Pixels() { return vPixels.data(); }
  uint32_t Width() const { return uWidth; }
  uint32_t Height() const { return uHeight; }
  int32_t Pitch() const { return iPitch; }
  uint32_t BytesPerPixel() const { return uBytes; }
  // A surface is never lost here; kept for the callers that ask.
  bool IsLost() const { return false; }

private:
  uint32_t uWidth, uHeight, uBytes;
  int32_t iPitch;
  SurfaceDesc format;
  std::vector<uint8_t> vPixels;
};

class CCachingRasterizer : public CRasterizerInterface {
public:
  CCachingRasterizer() = default;
  ~CCachingRasterizer() override;

  void InvalidateCache() override;
  // -1 when a first map was filled, else 0 (InvalidateCache's answer).
  int InvalidateCacheResult();
  uint16_t* GetCacheBuffer() override { return vFirstMap.empty() ? nullptr : vFirstMap.data(); }
  uint16_t* GetSecondCacheBuffer() override { return vSecondMap.empty() ? nullptr : vSecondMap.data(); }
  CDeviceSurface* GetCacheSurface() override { return pFirst; }
  void ClearCache(bool surface, bool map, uint8_t fill) override;
  CDeviceSurface* GetSecondCacheSurface() override { return pSecond; }
  void ClearSecondCache() override;
  bool InitCache(bool withSecond) override;
  bool ShowCache() override;
  bool CopyCacheToSecond() override;
  bool SaveScreenToCache() override;
  bool SaveScreenToSecondCache() override;
  bool ScrollSecondCacheToCache(int dx, int dy, int margin) override;
  bool ShowSecondCache(int dx, int dy, int margin) override;
  SurfaceDesc* LockCacheSurface() override;
  void UnlockCacheSurface() override;
  const int* GetCacheRect() override { return iCacheRect; }
  uint8_t GetCacheState() override { return uCacheState; }
  void SetCacheState(uint8_t state) override { uCacheState = state; }
  SurfaceDesc* GetCacheSurfaceDesc() { return &cacheDesc; }

protected:
  void ReleaseCaches();

  CDeviceSurface* pFirst = nullptr;
  CDeviceSurface* pSecond = nullptr;
  SurfaceDesc cacheDesc;
  std::vector<uint16_t> vFirstMap, vSecondMap;
  int iCacheRect[4] = {0, 0, -1, -1};
  uint8_t uCacheState = 0;
};
