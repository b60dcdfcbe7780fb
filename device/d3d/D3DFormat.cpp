/*
 * Translates between device formats and channel masks, turns result codes into log text, and fills
 * the surface descriptions that the rasterizer uses for pixel access. DescribeFormat is the single
 * table behind it: FormatFromMasks searches it backwards and LockSurfaceDesc copies its masks into
 * the description.
 */
#include "device/d3d/D3DFormat.h"

#include <bit>

#include "core/DebugLog.h"

using namespace gfx;

// The initializers follow the field order of FormatDescription: bytes, alpha, red, green, blue.
// Alpha comes second here but last in the parameters of FormatFromMasks, so take care when adding
// an entry.
FormatDescription DescribeFormat(Format f) {
  switch (f) {
    case FMT_R8G8B8: return {3, 0, 0xFF0000, 0xFF00, 0xFF};
    case FMT_A8R8G8B8: return {4, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF};
    case FMT_X8R8G8B8: return {4, 0, 0xFF0000, 0xFF00, 0xFF};
    case FMT_R5G6B5: return {2, 0, 0xF800, 0x7E0, 0x1F};
    case FMT_X1R5G5B5: return {2, 0, 0x7C00, 0x3E0, 0x1F};
    case FMT_A1R5G5B5: return {2, 0x8000, 0x7C00, 0x3E0, 0x1F};
    case FMT_A4R4G4B4: return {2, 0xF000, 0xF00, 0xF0, 0xF};
    case FMT_R3G3B2: return {1, 0, 0xE0, 0x1C, 0x3};
    case FMT_A8: return {1, 0xFF, 0, 0, 0};
    case FMT_A8R3G3B2: return {2, 0xFF00, 0xE0, 0x1C, 0x3};
    case FMT_X4R4G4B4: return {2, 0, 0xF00, 0xF0, 0xF};
    // These compressed formats store a block of 4 by 4 pixels in 16 bytes, which averages one byte
    // per pixel. They have no channel masks.
    case FMT_DXT2:
    case FMT_DXT3:
    case FMT_DXT4:
    case FMT_DXT5: return {1, 0, 0, 0, 0};
    // A format not listed gets zero bytes and zero masks.
    default: return {};
  }
}

// Size and all four masks must match exactly. Two bytes with red 0x7C00, green 0x3E0 and blue 0x1F
// give FMT_X1R5G5B5 when alpha is 0 and FMT_A1R5G5B5 when it is 0x8000. The listed descriptions
// all differ, so their order does not affect the answer. Formats outside the list, such as FMT_A8,
// are never returned.
Format FormatFromMasks(uint32_t bytes, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  static const Format kAll[] = {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5,
                                FMT_A1R5G5B5, FMT_A4R4G4B4, FMT_X4R4G4B4, FMT_R3G3B2, FMT_A8R3G3B2};
  for (Format f : kAll) {
    FormatDescription d = DescribeFormat(f);
    if (d.uBytes == bytes && d.uRed == red && d.uGreen == green && d.uBlue == blue && d.uAlpha == alpha) return f;
  }
  return FMT_UNKNOWN;
}

uint32_t CountBits(uint32_t m) { return uint32_t(std::popcount(m)); }

// Returns a string literal, which the caller must not free. The text ends in a newline, so callers
// print it with a bare "%s".
const char* GetD3DErrorText(Result code) {
  switch (code) {
    case kOk: return "No error occurred.\n";
    case kFail: return "An undetermined error occurred inside the Direct3D subsystem.\n";
    case kOutOfMemory: return "Direct3D could not allocate sufficient memory to complete the call.\n";
    case kInvalidArg: return "An invalid parameter was passed to the returning function\n";
    case kErrOutOfVideoMemory: return "Direct3D does not have enough display memory to perform the operation.\n";
    case kErrWrongTextureFormat: return "The pixel format of the texture surface is not valid.\n";
    case kErrUnsupportedColorOperation:
      return "The device does not support a specified texture-blending operation for color values.\n";
    case kErrUnsupportedColorArg:
      return "The device does not support a specified texture-blending argument for color values.\n";
    case kErrUnsupportedAlphaOperation:
      return "The device does not support a specified texture-blending operation for the alpha channel.\n";
    case kErrUnsupportedAlphaArg:
      return "The device does not support a specified texture-blending argument for the alpha channel.\n";
    case kErrTooManyOperations:
      return "The application is requesting more texture-filtering operations than the device supports.\n";
    case kErrConflictingTextureFilter: return "The current texture filters cannot be used together.\n";
    case kErrUnsupportedFactorValue: return "The device does not support the specified texture factor value.\n";
    case kErrConflictingRenderState: return "The currently set render states cannot be used together.\n";
    case kErrUnsupportedTextureFilter: return "The device does not support the specified texture filter.\n";
    case kErrConflictingTexturePalette:
      return "The current textures cannot be used simultaneously. This generally occurs when a multitexture "
             "device requires that all palletized textures simultaneously enabled also share the same palette.\n";
    case kErrDriverInternalError: return "Internal driver error.\n";
    case kErrNotFound: return "The requested item was not found.\n";
    case kErrMoreData: return "There is more data available than the specified buffer size can hold.\n";
    case kErrDeviceLost:
      return "The device is lost and cannot be restored at the current time, so rendering is not possible.\n";
    case kErrDeviceNotReset: return "The device cannot be reset.\n";
    case kErrNotAvailable: return "This device does not support the queried technique.\n";
    case kErrInvalidDevice: return "The requested device type is not valid.\n";
    case kErrInvalidCall:
      return "The method call is invalid. For example, a method's parameter may have an invalid value.\n";
    default: return "Error Type Unknown - see d3d8 docs\n";
  }
}

bool LockSurfaceDesc(SurfaceDesc& desc, CGfxSurface* surface, bool lock, uint32_t flags) {
  // Clearing first means that no pixel pointer from an earlier lock survives a null surface, a
  // call without lock or a failed lock.
  ClearSurfaceDesc(desc);
  // A null surface counts as success even when a lock was asked for, so a caller that may have no
  // surface must check pPixels, as LockDepthBuffer does.
  if (!surface) return true;
  FormatDescription f = DescribeFormat(surface->GetFormat());
  desc.uWidth = surface->Width();
  desc.uHeight = surface->Height();
  desc.uBytesPerPixel = f.uBytes;
  desc.uRedMask = f.uRed;
  desc.uGreenMask = f.uGreen;
  desc.uBlueMask = f.uBlue;
  desc.uAlphaMask = f.uAlpha;
  // Counts the bits that carry data, not the storage size: FMT_R5G6B5 gives 5 + 6 + 5 = 16, but
  // FMT_X8R8G8B8 gives 24 although a pixel takes 4 bytes.
  desc.uColorDepth = CountBits(f.uRed) + CountBits(f.uGreen) + CountBits(f.uBlue) + CountBits(f.uAlpha);
  if (!lock) return true;
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  Result r = surface->Lock(&pixels, &pitch, flags);
  if (Failed(r)) {
    surface->Unlock();
    DebugPrintf("Error in surface lock!\n");
    DebugPrintf("%s", GetD3DErrorText(r));
    return false;
  }
  // The surface stays locked on return, and the caller has to unlock it.
  desc.pPixels = pixels;
  desc.iPitch = pitch;
  return true;
}
