#pragma once
// Format descriptions, result texts and surface descriptions of the device.
#include <cstdint>

#include "platform/gfx/GfxDevice.h"
#include "scene/render/RasterizerInterface.h"

struct FormatDescription {
  uint32_t uBytes = 0;
  uint32_t uAlpha = 0, uRed = 0, uGreen = 0, uBlue = 0;
};

FormatDescription DescribeFormat(gfx::Format format);
// The device format whose description matches the masks, FMT_UNKNOWN when none.
gfx::Format FormatFromMasks(uint32_t bytes, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
const char* GetD3DErrorText(gfx::Result code);
uint32_t CountBits(uint32_t mask);

// Describes a surface; with lock set it also locks it whole and stores the
// pixel pointer and pitch. False (logged) when the lock fails; a null
// surface leaves a description with no pixels.
bool LockSurfaceDesc(SurfaceDesc& desc, gfx::CGfxSurface* surface, bool lock, uint32_t flags = 0);
