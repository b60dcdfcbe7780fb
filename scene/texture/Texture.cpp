/*
 * Manages a texture's link to a reference-counted bitmap that other textures may share, along with
 * its name, flags and material words. Load picks the source and hands the bytes to the parser,
 * WriteRecord emits them in the current layout, and CreateFromPixels builds a new bitmap. Changes
 * to the pixels must also deal with the device copy and with the sharing database. Some flag bits
 * mirror the bitmap's and are copied over again when its format changes.
 */
#include "scene/texture/Texture.h"

#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "scene/texture/DDTexture.h"
#include "platform/PlatformFile.h"
#include "scene/texture/BitmapDatabase.h"
#include "scene/texture/TextureServices.h"

CTexture::CTexture() { std::strcpy(szName, ""); }

CTexture::~CTexture() {
  DropBitmap();
  pAnimTrack.reset();
}

// Null and empty names become NoName; longer ones are cut to 67 bytes to leave room for the
// terminator.
void CTexture::SetName(const char* name) {
  const char* n = (name && *name) ? name : "NoName";
  size_t len = std::min<size_t>(std::strlen(n), sizeof szName - 1);
  std::memcpy(szName, n, len);
  szName[len] = '\0';
}

void CTexture::DropDeviceCopy(bool destroy) {
  if (!pBitmap || !pBitmap->pDeviceTexture) return;
  if (auto fn = GetTextureServices().pfnReleaseDeviceTexture) fn(*this);
  // Tested again because the callback receives this texture and may itself have removed the copy.
  if (destroy && pBitmap && pBitmap->pDeviceTexture) {
    delete pBitmap->pDeviceTexture;
    pBitmap->pDeviceTexture = nullptr;
  }
}

void CTexture::DropBitmap() {
  if (!pBitmap) return;
  // The rasterizer forgets this texture either way; the device copy and the
  // pixels go only with the last reference, so sharers keep drawing.
  DropDeviceCopy(pBitmap->uRefCount <= 1);
  ReleaseTextureBitmap(pBitmap);
}

bool CTexture::Load(const FileSource* given, bool decode) {
  bool haveGiven = given && !given->GetName().empty();
  // from can stay null, when neither the caller nor the texture names a file; each route below
  // then returns false.
  const FileSource* from = haveGiven ? given : (source.GetName().empty() ? nullptr : &source);
  if (uFlags & texflag::kFromTarga) return from && LoadTarga(*from, uFlags & ~texflag::kReleased);
  if (uFlags & texflag::kFromBmp) return from && LoadBmp(*from, uFlags & ~texflag::kReleased);

  // A shared bitmap keeps its pixels for the other textures; this one lets go
  // of it when the record is read again.
  if (pBitmap && pBitmap->uRefCount <= 1) ReleasePixels();
  bool skipTopLevel = TextureDetailLevel() != 1.0f;
  // Applies only to a source named by the caller; a reload from the texture's own source keeps the
  // decode argument.
  if (haveGiven && TextureLoadOption() == 1) decode = false;
  if (!from) return false;
  FileSource src = *from;
  size_t size = 0;
  uint8_t* data = src.Load(&size);
  if (!data) return false;
  bool ok = ReadFromMemory(src, data, size, skipTopLevel, decode);
  delete[] data;
  // Reached only once the file's bytes were read, so a missing file leaves the earlier source and
  // flags in place. A record that the parser refuses still updates both.
  source = src;
  uFlags &= ~(texflag::kReleased | texflag::kFromTarga | texflag::kFromBmp);
  return ok;
}

bool CTexture::WriteRecord(std::vector<uint8_t>& buffer, int mode) {
  if (!pBitmap) {
    DebugPrintf("CTexture: Cannot write a texture without a bitmap.\n");
    return false;
  }
  CByteWriter w;
  // Borrows the caller's buffer so the record is appended without copying what is already there.
  // It must be swapped back on success and failure alike, after being cut to start if the bitmap
  // could not be written.
  w.Buffer().swap(buffer);
  size_t start = w.Size();
  uVersion = kTextureVersion;
  w.U16(uVersion);
  w.FixedString(szName, sizeof szName);
  w.U32(uFlags);
  w.U32(uMaterial);
  w.F32(fMaterialA);
  w.U32(uAlphaRef);
  w.F32(fMaterialB);
  w.U32(uMaterialB);
  // Tells the reader whether a track follows; the order of these fields is the record layout.
  w.U32(pAnimTrack ? 1 : 0);
  if (pAnimTrack) pAnimTrack->Write(w);
  bool ok = pBitmap->WriteRecord(w, mode);
  if (!ok) w.Buffer().resize(start);
  w.Buffer().swap(buffer);
  return ok;
}

bool CTexture::SaveRecordFile(const std::string& fileName, int mode) {
  std::vector<uint8_t> bytes;
  // An encoding failure stops before the file is touched, and is logged like a failed write.
  if (!WriteRecord(bytes, mode) || !plat::WriteWholeFileAtomic(fileName, bytes.data(), bytes.size())) {
    LogFileCreateError(fileName);
    return false;
  }
  return true;
}

bool CTexture::CreateFromPixels(const void* pixels, uint32_t bpp, uint32_t width, uint32_t height, uint32_t red,
                                uint32_t green, uint32_t blue, uint32_t alpha, uint32_t creationFlags,
                                const char* name, bool forceCopy) {
  // The old bitmap goes first, so a failed creation does not bring it back.
  DropBitmap();
  uFlags = creationFlags & ~(0x1ffu | texflag::kFromTarga);
  uVersion = kTextureVersion;
  SetName(name);
  TextureBitmap* b = NewTextureBitmap();
  if (!b->Create(static_cast<const uint8_t*>(pixels), bpp, width, height, {red, green, blue, alpha}, creationFlags,
                 forceCopy)) {
    ReleaseTextureBitmap(b);
    return false;
  }
  pBitmap = b;
  uFlags |= b->uFlags & texflag::kBitmapMirror;
  // Must follow the merge of the bitmap's flags, because HasTransparency reads uFlags.
  if (HasTransparency()) SetBlendMode(texmat::kBlend300, 0, 0, true);
  return true;
}

// Frees the pixels for every texture sharing the bitmap, which is why Load checks the reference
// count before calling this. The bitmap object itself stays attached.
void CTexture::ReleasePixels() {
  uFlags |= texflag::kReleased;
  if (!pBitmap) return;
  pBitmap->uFlags |= texflag::kReleased;
  pBitmap->FreePixels();
}

bool CTexture::ConvertFormat(uint32_t bpp, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (!pBitmap || !pBitmap->ConvertFormat(bpp, {red, green, blue, alpha})) return false;
  uFlags = (uFlags & ~texflag::kBitmapMirror) | (pBitmap->uFlags & texflag::kBitmapMirror);
  return true;
}

bool CTexture::SetPixels(const void* pixels) {
  if (!pBitmap || !pBitmap->HasPixels() || !pixels) return false;
  TextureBitmap& b = *pBitmap;
  // Changed pixels no longer match the checksum other records share by.
  RemoveSharedBitmap(pBitmap);
  std::memcpy(b.GetMipData(0), pixels, b.GetMipSize(0));
  // Each level is filtered from the one above it, so they must be rebuilt in ascending order.
  for (uint32_t i = 1; i < b.uMipCount; ++i) {
    if (b.uBytesPerPixel == 4)
      BoxFilterMip32(b.GetMipData(i - 1), b.GetMipData(i), b.GetMipWidth(i - 1), b.GetMipHeight(i - 1));
    else
      BuildMipLevel(b.GetMipData(i - 1), b.GetMipData(i), b.GetMipWidth(i - 1), b.GetMipHeight(i - 1),
                    b.uBytesPerPixel, b.Masks());
  }
  // Destroyed even when shared, since the sharers' pixels have changed too.
  DropDeviceCopy(true);
  return true;
}

void CTexture::SetBlendMode(uint32_t blendKind, uint32_t renderBits, uint32_t alphaReference, bool blendOn) {
  uAlphaRef = alphaReference & 0xff;
  uMaterial = (uMaterial & ~0x7ffu) | (renderBits & 0xff);
  // For a texture without transparency a kind other than kBlend200 is ignored, leaving bits 8 to
  // 10 clear. Bits from 11 up survive the call.
  if (HasTransparency() || blendKind == texmat::kBlend200) uMaterial |= blendKind;
  if (blendOn)
    uFlags |= texflag::kBlendOn;
  else
    uFlags &= ~texflag::kBlendOn;
}

uint32_t CTexture::GetTexel(float u, float v, int level) {
  if (!pBitmap || (!pBitmap->HasPixels() && !pBitmap->pDeviceTexture)) Load(nullptr, true);
  // The result of Load is not checked; with no bitmap at all the texel is opaque white.
  return pBitmap ? pBitmap->GetTexel(u, v, level) : 0xffffffff;
}

// The order of the tests matters, as a texture can meet several. Alpha-reference keys span 4 to
// 259, so a reference of 16 gives 20, and kBlend300 without blend factors comes last at 1000.
int TextureDrawOrderKey(const CTexture* t) {
  if (!t) return 0;
  uint32_t blend = t->GetBlendKind();
  bool factors = (t->uFlags & texflag::kBlendFactors) != 0;
  if (!t->HasTransparency() && !factors && blend != texmat::kBlend200) return 1;
  if (blend == texmat::kBlend400) return 2;
  if (blend == texmat::kBlend100) return 3;
  if (blend == texmat::kBlend200 || factors) return int(t->uAlphaRef & 0xff) + 4;
  if (blend == texmat::kBlend300) return 1000;
  return 6;
}

int CompareTextureDrawOrder(const CTexture* a, const CTexture* b) {
  // Keys lie between 0 and 1000, so the subtraction cannot overflow.
  return TextureDrawOrderKey(a) - TextureDrawOrderKey(b);
}
