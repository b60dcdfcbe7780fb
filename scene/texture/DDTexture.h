#pragma once
// The device copy of a texture bitmap, as the scene sees it: the bitmap
// holds one once the rasterizer has made the texture resident.
#include <cstdint>

class CDDTexture {
public:
  virtual ~CDDTexture() = default;
  // ARGB texel of the device copy; opaque white when the copy cannot say.
  virtual uint32_t GetTexelColor(float u, float v, int level) const {
    (void)u;
    (void)v;
    (void)level;
    return 0xFFFFFFFFu;
  }
  virtual void SetScale(float scale) { (void)scale; }
  // The screen size (pixels) the texture is wanted at this frame; cached
  // textures keep the largest request and pick their level from it.
  virtual void RequestScale(float pixels) { (void)pixels; }
};
