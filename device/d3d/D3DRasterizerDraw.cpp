/*
 * Draws screen-space triangles and single lines straight from caller memory, batches 3D lines in a
 * buffer that stays locked between calls, hands out write space in the dynamic vertex and index
 * buffers, and passes texture requests on to the cache. The drawing calls do nothing outside a
 * scene. Lines queued by DrawLines reach the screen when FlushLines runs, either because the batch
 * is full or because it is called directly. The Ensure calls share one allocator that appends to a
 * buffer until it is full and then starts over, and space obtained from them must be unlocked
 * before it is drawn from.
 */
#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "device/d3d/D3DFormat.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "scene/render/Fog.h"
#include "scene/texture/Texture.h"

using namespace gfx;

namespace {
// One end of a batched line. The top byte of specular carries the fog factor that DrawLines
// computes.
struct LineVertex {
  float x, y, z;
  uint32_t diffuse, specular;
};
// The buffer is sized with this type and written through a cast pointer, so padding or a new field
// would break the match with the kLine format.
static_assert(sizeof(LineVertex) == 20);
}  // namespace

void CD3DRasterizer::DrawTriangles(const TLVertex* v, int vertexCount, const uint16_t* indices, int triangleCount,
                                   CTexture* first, CTexture* second, float) {
  if (!bInScene || triangleCount <= 0 || !v || !indices) return;
  material.diffuse.a = 1.0f;
  // One vertex with alpha below 255 is enough to mark the whole batch as translucent. The 0.5 is
  // not an average: a single alpha of 254 gives the same value as all zeros.
  for (int i = 0; i < vertexCount; ++i)
    if ((v[i].diffuse >> 24) < 255) {
      material.diffuse.a = 0.5f;
      break;
    }
  // Entry 1 is taken when there is a second texture, entry 0 otherwise. The shader is set only on
  // a change, while the textures are bound on each call.
  CShaderInterface* want = GetShader(shaderTable, second ? 1 : 0);
  if (want && pCurrentShader != want) SetShader(want, nullptr, nullptr, nullptr, nullptr, -1);
  BindTextures(first, second);
  // Counted before the draw switch is tested, so the total also grows while drawing is turned off.
  uTrianglesDrawn += uint32_t(triangleCount);
  if (bDrawEnabled)
    holder.pDevice->DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, uint32_t(vertexCount), uint32_t(triangleCount), indices,
                                           FMT_INDEX16, v, sizeof(TLVertex));
  if (bDirtyTracking && GetCacheBuffer()) TrackDirtyTriangles(v, indices, triangleCount);
}

// Moves p along the line towards q until it lies on the border it had crossed; q is only read.
// With p (-10, 0), q (10, 20) and xMin 0, the slope is 1, so p becomes (0, 10). Only sx and sy
// change, while depth and colours stay as they were.
void ClipScreenPoint(TLVertex& p, const TLVertex& q, float xMin, float yMin, float xMax, float yMax) {
  // Taken once, before p moves: the later edge tests still need the slope of the original line.
  float dx = q.sx - p.sx, dy = q.sy - p.sy;
  if (p.sx < xMin) {
    // A line with no extent along this axis has no slope to follow, so p is just set to the border
    // and the division by zero is avoided.
    if (dx != 0.0f) p.sy += dy / dx * (xMin - p.sx);
    p.sx = xMin;
  }
  if (p.sy < yMin) {
    if (dy != 0.0f) p.sx += dx / dy * (yMin - p.sy);
    p.sy = yMin;
  }
  if (p.sx > xMax) {
    if (dx != 0.0f) p.sy += dy / dx * (xMax - p.sx);
    p.sx = xMax;
  }
  if (p.sy > yMax) {
    if (dy != 0.0f) p.sx += dx / dy * (yMax - p.sy);
    p.sy = yMax;
  }
}

void CD3DRasterizer::DrawLine(const TLVertex* vertices, int vertexCount, const uint16_t* pair, float) {
  if (!bInScene || !vertices || !pair || vertexCount < 2) return;
  CShaderInterface* s0 = GetShader(shaderTable, 0);
  if (s0 && pCurrentShader != s0) SetShader(s0, nullptr, nullptr, nullptr, nullptr, -1);
  BindTextures(nullptr, nullptr);
  if (!bDrawEnabled) return;
  // Clipped copies: the caller's vertices stay as they were.
  std::vector<TLVertex>& v = vLineScratch;
  // The scratch vector is a member, so its memory is reused from one line to the next.
  v.assign(vertices, vertices + vertexCount);
  // The last pixel is inside the border: a target 640 wide gives an xMax of 639.
  float xMax = float(targetDesc.uWidth) - 1.0f, yMax = float(targetDesc.uHeight) - 1.0f;
  for (int i = 0; i + 1 < vertexCount; ++i) {
    ClipScreenPoint(v[size_t(i)], v[size_t(i + 1)], 0.0f, 0.0f, xMax, yMax);
    // The first point may have moved by now, but it moved along the same line, so the slope still
    // holds.
    ClipScreenPoint(v[size_t(i + 1)], v[size_t(i)], 0.0f, 0.0f, xMax, yMax);
  }
  if (Failed(holder.pDevice->DrawIndexedPrimitiveUP(PT_LINELIST, 0, uint32_t(vertexCount), 1, pair, FMT_INDEX16,
                                                     v.data(), sizeof(TLVertex))))
    DebugPrintf("GraphicsContext: Couldn't Draw Line!!!\n");
}

// Queues one line in the locked buffer and draws nothing until the batch is flushed. The line is
// dropped if there is no buffer or if the last lock failed.
void CD3DRasterizer::DrawLines(const TVector3& from, const TVector3& to, uint32_t colorFrom, uint32_t colorTo) {
  if (!bInScene || !hasHolder()) return;
  if (!pLineBuffer && !bLineBufferTried) {
    // Set before the attempt, so a failed creation is not repeated for each line.
    bLineBufferTried = true;
    if (Failed(holder.pDevice->CreateVertexBuffer(2 * kLineCapacity * sizeof(LineVertex),
                                                  usage::kDynamic | usage::kWriteOnly, fvf::kLine, POOL_DEFAULT,
                                                  &pLineBuffer))) {
      pLineBuffer = nullptr;
      uLineCapacity = 0;
    } else {
      uLineCapacity = kLineCapacity;
      // The buffer stays locked from here on; FlushLines unlocks it for the draw and locks it
      // again.
      if (Failed(pLineBuffer->Lock(0, 0, &pLineData, 0))) pLineData = nullptr;
    }
  }
  if (!pLineBuffer || !pLineData || uLineCapacity == 0) return;
  auto fog = [this](const TVector3& p) {
    float f = pFog ? pFog->GetFogFactor(p) : 1.0f;
    // The factor goes into the top byte: 1.0 gives 0xFF000000 and 0.5 gives 0x7F000000. Without a
    // fog object the factor is 1.0.
    return uint32_t(int(f * 255.0f)) << 24;
  };
  auto* out = reinterpret_cast<LineVertex*>(pLineData) + 2 * size_t(uLineCount);
  out[0] = {from.x, from.y, from.z, colorFrom, fog(from)};
  out[1] = {to.x, to.y, to.z, colorTo, fog(to)};
  // Flushing as soon as the last place is filled means the next call finds room without a check of
  // its own.
  if (++uLineCount >= uLineCapacity) FlushLines();
}

// Draws the queued lines and reopens the buffer. Outside a scene it returns early and the lines
// stay queued.
void CD3DRasterizer::FlushLines() {
  if (!bInScene || uLineCount == 0 || !pLineBuffer) return;
  // The device must not draw from a locked buffer, so the unlock comes before the draw.
  pLineBuffer->Unlock();
  pLineData = nullptr;
  SetShader(GetShader(shaderTable, 2), pLineBuffer, pIndexBuffer, nullptr, nullptr, -1);
  BindTextures(nullptr, nullptr);
  if (bDrawEnabled) holder.pDevice->DrawPrimitive(PT_LINELIST, 0, uLineCount);
  // Discarding gives fresh memory, so the device can still read the lines just drawn. If the lock
  // fails, the null pointer makes DrawLines return early.
  if (Failed(pLineBuffer->Lock(0, 0, &pLineData, lock::kDiscard))) pLineData = nullptr;
  uLineCount = 0;
}

void CD3DRasterizer::ReleaseBuffer(DynamicBuffer& b) {
  if (b.pBuffer) b.pBuffer->Release();
  b = DynamicBuffer();
}

// Returns a pointer to room for n elements of the given size and sets first to the element where
// that room starts. Null means no device, n of zero, or a failed creation or lock. On success the
// caller must unlock the buffer before drawing. A buffer that is too small is replaced, and its
// old contents are lost.
void* CD3DRasterizer::EnsureBuffer(DynamicBuffer& b, uint32_t n, uint32_t size, bool index, uint32_t use,
                                   uint32_t format, uint32_t& first) {
  first = 0;
  if (!hasHolder() || n == 0) return nullptr;
  bool rebind = false;
  if (b.pBuffer && b.uCapacity < n) {
    // A buffer still bound to the device is unbound before its release, and the replacement is
    // bound in its place further down.
    if (index ? pIndexBuffer == b.pBuffer : pVertexBuffer == b.pBuffer) {
      if (index)
        holder.pDevice->SetIndices(nullptr, 0);
      else
        holder.pDevice->SetStreamSource(0, nullptr, 0);
      rebind = true;
    }
    b.pBuffer->Release();
    b.pBuffer = nullptr;
  }
  if (!b.pBuffer) {
    b.uCapacity = n;
    b.uPosition = 0;
    Result r = index ? holder.pDevice->CreateIndexBuffer(n * size, use, Format(format), POOL_DEFAULT, &b.pBuffer)
                     : holder.pDevice->CreateVertexBuffer(n * size, use, format, POOL_DEFAULT, &b.pBuffer);
    if (Failed(r)) {
      b.pBuffer = nullptr;
      b.uCapacity = 0;
      // The device was left with nothing bound, and the tracking pointer has to say the same.
      if (rebind) (index ? pIndexBuffer : pVertexBuffer) = nullptr;
      return nullptr;
    }
    if (rebind) {
      if (index) {
        holder.pDevice->SetIndices(b.pBuffer, 0);
        pIndexBuffer = b.pBuffer;
      } else {
        holder.pDevice->SetStreamSource(0, b.pBuffer, size);
        pVertexBuffer = b.pBuffer;
        ++uStreamChanges;
      }
    }
  }
  uint8_t* data = nullptr;
  Result r;
  // With capacity 100 and position 60, a request for 30 is appended at 60 and moves the position
  // to 90. The next 30 would end at 120, so it starts over at 0 with a discard. Appending promises
  // the device that ranges handed out earlier are not touched.
  if (!b.bDiscardPending && b.uPosition + n <= b.uCapacity) {
    first = b.uPosition;
    r = b.pBuffer->Lock(b.uPosition * size, n * size, &data, lock::kNoOverwrite);
    b.uPosition += n;
  } else {
    first = 0;
    b.bDiscardPending = false;
    b.uPosition = n;
    r = b.pBuffer->Lock(0, n * size, &data, lock::kDiscard);
  }
  return Failed(r) ? nullptr : data;
}

void CD3DRasterizer::Unlock(DynamicBuffer& b) {
  if (b.pBuffer) b.pBuffer->Unlock();
}

void* CD3DRasterizer::EnsureVertexBuffer(uint32_t n, uint32_t& first) {
  return EnsureBuffer(softwareVertices, n, sizeof(TLVertex), false,
                      usage::kDynamic | usage::kWriteOnly | usage::kSoftwareProcessing, fvf::kTL, first);
}
void* CD3DRasterizer::EnsureHardwareVertexBuffer(uint32_t n, uint32_t& first) {
  // The 32 is the vertex size in bytes, which also becomes the stream stride if a bound buffer is
  // replaced.
  return EnsureBuffer(hardwareVertices, n, 32, false, usage::kDynamic | usage::kWriteOnly, fvf::kPosNormUv, first);
}
void* CD3DRasterizer::EnsureHardwareIndexBuffer(uint32_t n, uint32_t& first) {
  return EnsureBuffer(hardwareIndices, n, 2, true, usage::kDynamic | usage::kWriteOnly, FMT_INDEX16, first);
}
void* CD3DRasterizer::EnsureIndexBuffer(uint32_t n, uint32_t& first) {
  return EnsureBuffer(softwareIndices, n, 2, true, usage::kDynamic | usage::kWriteOnly | usage::kSoftwareProcessing,
                      FMT_INDEX16, first);
}

// Texture operations served by the cache.

void CD3DRasterizer::ReleaseTextureCache() {
  if (pTextureCache) pTextureCache->ReleaseAll();
}

void CD3DRasterizer::FlushTextureCache() {
  if (pTextureCache) pTextureCache->Flush();
}

// Null when the texture, its bitmap or its device texture is missing. The cast relies on
// pDeviceTexture holding nothing but cache entries.
static CCachedTexture* EntryOf(CTexture* t) {
  TextureBitmap* b = t ? t->GetBitmap() : nullptr;
  return b ? static_cast<CCachedTexture*>(b->pDeviceTexture) : nullptr;
}

bool CD3DRasterizer::PrepareTexture(CTexture* texture) {
  if (!pTextureCache || !texture) return false;
  if (EntryOf(texture)) return true;
  TextureBitmap* b = texture->GetBitmap();
  // A bitmap without pixels has nothing to upload and gets a procedural entry. A texture with no
  // bitmap at all takes the ordinary path below.
  if (b && !b->HasPixels()) return pTextureCache->CreateProceduralEntry(texture) != nullptr;
  return pTextureCache->CreateEntry(texture) != nullptr;
}

void CD3DRasterizer::ReleaseTexture(CTexture* texture, bool unloadOnly) {
  CCachedTexture* e = EntryOf(texture);
  if (!e || !pTextureCache) return;
  if (unloadOnly)
    pTextureCache->FreeEntrySlots(e);
  else
    pTextureCache->Unload(e, true);
}

// Locks level 0 of the entry's system copy, not its cache slot. Changes reach the slot through
// UnlockTexture, so a successful lock must be paired with it.
bool CD3DRasterizer::LockTexture(CTexture* texture, SurfaceDesc* out) {
  CCachedTexture* e = EntryOf(texture);
  if (!e || !out || e->vSystemLevels.empty()) return false;
  return LockSurfaceDesc(*out, e->vSystemLevels[0], true) && out->pPixels;
}

void CD3DRasterizer::UnlockTexture(CTexture* texture) {
  CCachedTexture* e = EntryOf(texture);
  if (!e || e->vSystemLevels.empty()) return;
  // Unlocked first, so that the upload reads a finished surface.
  e->vSystemLevels[0]->Unlock();
  if (pTextureCache) pTextureCache->Reupload(e);
}

// Level 0 of an entry as 32-bit ARGB, read back from its slot first when
// its content lives only there.
static bool ReadEntryArgb(CGfxDevice* device, CFixedTextureCache* cache, CCachedTexture* e,
                          std::vector<uint32_t>& out, uint32_t& size) {
  if (!e || e->vSystemLevels.empty()) return false;
  CGfxSurface* level0 = e->vSystemLevels[0];
  if (e->bRenderTarget && cache) {
    if (CGfxTexture* slot = cache->SlotTexture(e)) {
      CGfxSurface* s = slot->GetSurfaceLevel(0);
      if (s) {
        device->CopyRects(s, level0);
        // GetSurfaceLevel hands out a reference of its own, which is given back here.
        s->Release();
      }
    }
  }
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  if (Failed(level0->Lock(&pixels, &pitch, lock::kReadOnly))) return false;
  FormatDescription f = DescribeFormat(level0->GetFormat());
  // The level is treated as square: its width serves as both dimensions.
  size = level0->Width();
  out.resize(size_t(size) * size);
  ConvertPixels(pixels, reinterpret_cast<uint8_t*>(out.data()), size, size, size_t(pitch), size_t(size) * 4,
                f.uBytes, {f.uRed, f.uGreen, f.uBlue, f.uAlpha}, 4, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u});
  level0->Unlock();
  return true;
}

void CD3DRasterizer::DumpTexture(CTexture* texture, const char* fileName) {
  std::vector<uint32_t> argb;
  uint32_t size = 0;
  if (!fileName || !ReadEntryArgb(holder.pDevice, pTextureCache, EntryOf(texture), argb, size)) return;
  CTexture dump;
  if (!dump.CreateFromPixels(argb.data(), 4, size, size, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, "debugtexture",
                             true))
    return;
  dump.SaveTarga(fileName, false);
}

// Copies source to target with black turned into transparency. The source's own alpha is ignored.
// Red 0xFFFF0000 followed by two black pixels gives 0xFFFF0000, 0x00FF0000, 0x00FF0000. Black
// before the first coloured pixel stays 0.
void CD3DRasterizer::CopyTextureColorKeyed(CTexture* source, CTexture* target) {
  if (!target) return;
  uint32_t size = 0;
  std::vector<uint32_t> pixels;
  if (!ReadEntryArgb(holder.pDevice, pTextureCache, EntryOf(source), pixels, size)) return;
  // The buffer only grows, so it may be longer than the current image.
  if (vColorKeyBuffer.size() < pixels.size()) vColorKeyBuffer.resize(pixels.size());
  uint32_t previous = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint32_t rgb = pixels[i] & 0xFFFFFF;
    // A black pixel is see-through and borrows its neighbour's colour, so
    // filtering at its edge does not darken.
    vColorKeyBuffer[i] = rgb ? (rgb | 0xFF000000u) : (previous & 0xFFFFFF);
    previous = vColorKeyBuffer[i];
  }
  TextureBitmap* b = target->GetBitmap();
  // The pixels are handed over only to a 4-byte target of exactly the same size; otherwise the
  // target stays unchanged.
  if (b && b->uWidth == size && b->uHeight == size && b->uBytesPerPixel == 4) target->SetPixels(vColorKeyBuffer.data());
}
