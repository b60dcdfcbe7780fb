#pragma once
// A rasterizer on a scripted null device, for the device-layer tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/d3d/D3DRasterizer.h"
#include "scene/texture/Texture.h"

inline DisplaySettings MakeDisplay(uint32_t w, uint32_t h, uint32_t bits, bool fullScreen, int adapter = 0) {
  DisplaySettings s;
  s.uWidth = w;
  s.uHeight = h;
  s.uBitsPerPixel = bits;
  s.uFullScreen = fullScreen ? 1 : 0;
  s.iAdapter = adapter;
  return s;
}

class NullRasterizerTest : public ::testing::Test {
protected:
  void TearDown() override {
    rasterizer.reset();
    SetD3DSystem(nullptr);
  }
  // Installs a system with the script and initialises a rasterizer on it.
  bool Start(gfx::CNullScript script, const DisplaySettings& display, bool recordCalls = true) {
    script.bRecordCalls = recordCalls;
    system = new gfx::CGfxSystem(script);
    SetD3DSystem(system);
    rasterizer = std::make_unique<CD3DRasterizer>();
    return rasterizer->Init(&windowToken, display, false, false);
  }
  bool Start() { return Start(gfx::CNullScript(), MakeDisplay(640, 480, 16, true)); }
  gfx::CGfxDevice& Dev() { return *rasterizer->Device(); }

  // A square ARGB texture with a full mip chain.
  static std::unique_ptr<CTexture> MakeTexture(uint32_t size, uint32_t flags = 0, uint32_t material = 0,
                                               uint32_t argb = 0xFF808080u) {
    auto t = std::make_unique<CTexture>();
    std::vector<uint32_t> pixels(size_t(size) * size, argb);
    t->CreateFromPixels(pixels.data(), 4, size, size, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "test", true);
    t->uFlags = flags;
    t->uMaterial = material;
    return t;
  }

  int windowToken = 0;
  gfx::CGfxSystem* system = nullptr;  // owned through SetD3DSystem
  std::unique_ptr<CD3DRasterizer> rasterizer;
};

// Two screen triangles, opaque unless alpha says otherwise.
inline std::vector<TLVertex> Quad(uint32_t argb = 0xFFFFFFFFu) {
  return {{10, 10, 0.5f, 1, argb, 0xFF000000u, 0, 0, 0, 0},
          {50, 10, 0.5f, 1, argb, 0xFF000000u, 1, 0, 0, 0},
          {50, 50, 0.5f, 1, argb, 0xFF000000u, 1, 1, 0, 0},
          {10, 50, 0.5f, 1, argb, 0xFF000000u, 0, 1, 0, 0}};
}
inline const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
