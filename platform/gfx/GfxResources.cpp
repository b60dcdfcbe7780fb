/*
 * Implements the CPU side of surfaces, textures and buffers: sizes derived from formats, reference
 * counts, locks and the bookkeeping shared with the device. Objects that have a device enter its
 * liveObjects when built and leave when destroyed, and those in POOL_DEFAULT are also counted in
 * iLiveDefaultPool. A texture holds one surface per face and level, and unlocking a level after
 * writing marks both as changed. Surface locks notify the device, while buffer locks only record
 * their flags.
 */
#include <algorithm>
#include <cstring>

#include "platform/gfx/GfxDevice.h"

namespace gfx {

uint32_t FormatBytes(Format f) {
  switch (f) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_D32:
    case FMT_D24S8:
    case FMT_D24X8:
    case FMT_D24X4S4: return 4;
    case FMT_R8G8B8: return 3;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_A8R3G3B2:
    case FMT_X4R4G4B4:
    case FMT_D16_LOCKABLE:
    case FMT_D15S1:
    case FMT_D16:
    case FMT_INDEX16: return 2;
    case FMT_R3G3B2:
    case FMT_A8: return 1;
    // FMT_UNKNOWN ends up here too, so a surface of that format gets a pitch and data size of 0.
    default: return 0;
  }
}

bool IsDepthFormat(Format f) {
  switch (f) {
    case FMT_D16_LOCKABLE:
    case FMT_D32:
    case FMT_D15S1:
    case FMT_D24S8:
    case FMT_D24X8:
    case FMT_D24X4S4:
    case FMT_D16: return true;
    default: return false;
  }
}

static bool IsBlockFormat(Format f) { return f == FMT_DXT2 || f == FMT_DXT3 || f == FMT_DXT4 || f == FMT_DXT5; }

uint32_t VertexSize(uint32_t v) {
  uint32_t size = 0;
  // The mask isolates the position bits, and the exact comparison rejects a format that has none
  // or both of the position kinds.
  if ((v & 0xE) == fvf::kXyz) size += 12;
  else if ((v & 0xE) == fvf::kXyzRhw) size += 16;
  else return 0;
  if (v & fvf::kNormal) size += 12;
  if (v & fvf::kDiffuse) size += 4;
  if (v & fvf::kSpecular) size += 4;
  // Each texture coordinate set counts as two floats. For kTL (0x2C4) the sum is 16 + 4 + 4 + 8 *
  // 2 = 40 bytes.
  size += 8 * ((v >> fvf::kTexCountShift) & 0xF);
  return size;
}

// The count is copied to a local because the object may be gone by the return. After a result of 0
// the caller must not touch the pointer again.
uint32_t CGfxObject::Release() {
  uint32_t left = --uRefs;
  if (left == 0) delete this;
  return left;
}

CGfxSurface::CGfxSurface(CGfxDevice* device, SurfaceKind k, uint32_t width, uint32_t height, Format f, Pool p,
                         bool lockable)
    : pDevice(device), kind(k), uWidth(width), uHeight(height), format(f), pool(p), bLockable(lockable) {
  // Blocks cover 4 by 4 pixels in 16 bytes, and partial blocks round up. A 5 by 5 surface takes 2
  // by 2 blocks, giving a pitch of 32 and 64 bytes in all; the pitch here spans a row of blocks,
  // not of pixels.
  if (IsBlockFormat(f)) {
    uint32_t bw = std::max(1u, (width + 3) / 4), bh = std::max(1u, (height + 3) / 4);
    iPitch = int32_t(bw * 16);
    uDataSize = size_t(bw) * bh * 16;
  } else {
    iPitch = int32_t(width * FormatBytes(f));
    uDataSize = size_t(iPitch) * height;
  }
  bRenderTarget = (k == SurfaceKind::RenderTarget || k == SurfaceKind::BackBuffer);
  if (pDevice) pDevice->liveObjects.insert(this);
  if (pool == POOL_DEFAULT && pDevice) {
    ++pDevice->iLiveDefaultPool;
    // Remembers that this surface was counted, so the destructor takes back exactly what was
    // added. The texture constructor clears it for its levels.
    bCountedLive = true;
  }
}

CGfxSurface::~CGfxSurface() {
  if (pDevice) {
    pDevice->liveObjects.erase(this);
    pDevice->OnSurfaceDestroyed(*this);
    if (bCountedLive) --pDevice->iLiveDefaultPool;
  }
}

Result CGfxSurface::Lock(uint8_t** pixels, int32_t* pitch, uint32_t flags) {
  if (bLocked || !bLockable) return kErrInvalidCall;
  // Runs before Data() is read, so the device can refresh the pixels before the caller sees them.
  if (pDevice) pDevice->OnSurfaceLock(*this, flags);
  bLocked = true;
  uLockFlags = flags;
  *pixels = Data();
  *pitch = iPitch;
  return kOk;
}

Result CGfxSurface::Unlock() {
  if (!bLocked) return kErrInvalidCall;
  bLocked = false;
  // The flags given to Lock decide this, so a caller that writes under a read-only lock leaves the
  // surface unmarked and its change unannounced.
  bool wrote = (uLockFlags & lock::kReadOnly) == 0;
  if (wrote) {
    bCpuDirty = true;
    // Null for a standalone surface, and for a level whose texture has already been destroyed.
    if (pParent) pParent->bLevelsDirty = true;
  }
  if (pDevice) pDevice->OnSurfaceUnlock(*this, wrote);
  return kOk;
}

CGfxTexture::CGfxTexture(CGfxDevice* device, uint32_t size, uint32_t levels, uint32_t use, Format f, Pool p, bool cube)
    : pDevice(device), uSize(size), uLevels(levels), uUsage(use), format(f), pool(p), bCube(cube) {
  uint32_t faces = cube ? 6 : 1;
  for (uint32_t face = 0; face < faces; ++face) {
    uint32_t s = size;
    for (uint32_t l = 0; l < levels; ++l) {
      // Levels outside POOL_DEFAULT are lockable; inside it they need usage::kDynamic.
      auto* surf = new CGfxSurface(device, SurfaceKind::TextureLevel, s, s, f, p, pool != POOL_DEFAULT ||
                                                                                  (use & usage::kDynamic) != 0);
      surf->pParent = this;
      surf->uLevel = l;
      surf->uFace = face;
      surf->bRenderTarget = (use & usage::kRenderTarget) != 0;
      if (surf->bCountedLive) {
        --device->iLiveDefaultPool;  // counted once, by the texture
        surf->bCountedLive = false;
      }
      vLevels.push_back(surf);
      // Halves down to 1 and stays there: size 8 with 4 levels gives 8, 4, 2, 1. The push order,
      // all levels of one face before the next face, is what PeekLevel's index relies on.
      s = std::max(1u, s / 2);
    }
  }
  if (p == POOL_DEFAULT && device) ++device->iLiveDefaultPool;
  if (device) device->liveObjects.insert(this);
}

CGfxTexture::~CGfxTexture() {
  if (pDevice) {
    // Called before the levels are released, so the device can still reach them through the
    // texture.
    pDevice->OnTextureDestroyed(*this);
    pDevice->liveObjects.erase(this);
  }
  for (CGfxSurface* s : vLevels) {
    // A caller may still hold a reference from GetSurfaceLevel, so a level can outlive its
    // texture. Without this, a later Unlock on it would write through a dangling parent pointer.
    s->pParent = nullptr;
    s->Release();
  }
  if (pool == POOL_DEFAULT && pDevice) --pDevice->iLiveDefaultPool;
}

// Adds no reference, so the result is borrowed from the texture. With 4 levels, face 2 and level 1
// give index 2 * 4 + 1 = 9.
CGfxSurface* CGfxTexture::PeekLevel(uint32_t face, uint32_t level) const {
  if (level >= uLevels || face >= (bCube ? 6u : 1u)) return nullptr;
  return vLevels[face * uLevels + level];
}

// Returns a level of face 0 with a reference added, which the caller must Release; null when the
// level is out of range.
CGfxSurface* CGfxTexture::GetSurfaceLevel(uint32_t level) {
  CGfxSurface* s = PeekLevel(0, level);
  if (s) s->AddRef();
  return s;
}

CGfxSurface* CGfxTexture::GetCubeMapSurface(uint32_t face, uint32_t level) {
  CGfxSurface* s = PeekLevel(face, level);
  if (s) s->AddRef();
  return s;
}

CGfxBuffer::CGfxBuffer(CGfxDevice* device, bool index, uint32_t bytes, uint32_t use, uint32_t formatOrFvf, Pool p)
    : pDevice(device), bIndex(index), uUsage(use), uFormat(formatOrFvf), pool(p), vData(bytes, 0) {
  if (pool == POOL_DEFAULT && pDevice) ++pDevice->iLiveDefaultPool;
  if (pDevice) pDevice->liveObjects.insert(this);
}

CGfxBuffer::~CGfxBuffer() {
  if (!pDevice) return;
  if (pool == POOL_DEFAULT) --pDevice->iLiveDefaultPool;
  pDevice->liveObjects.erase(this);
}

Result CGfxBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
  if (bLocked) return kErrInvalidCall;
  // Size 0 means everything from the offset on: in a 100-byte buffer, offset 40 gives 60. The min
  // keeps an offset past the end from wrapping below zero; the next check then refuses it.
  if (size == 0) size = uint32_t(vData.size()) - std::min<uint32_t>(offset, uint32_t(vData.size()));
  // Subtracting after the offset test avoids computing offset + size, which could wrap around in
  // 32 bits and pass.
  if (offset > vData.size() || size > vData.size() - offset) return kErrInvalidCall;
  bLocked = true;
  uLastLockFlags = flags;
  *data = vData.data() + offset;
  return kOk;
}

Result CGfxBuffer::Unlock() {
  if (!bLocked) return kErrInvalidCall;
  // uLastLockFlags is kept, so the flags of the latest lock can still be read afterwards.
  bLocked = false;
  return kOk;
}

}  // namespace gfx
