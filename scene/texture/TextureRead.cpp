// Reading texture records of every version.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "scene/texture/BitmapDatabase.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureServices.h"

namespace {
// The fixed block at the end of every old header: a name of 68 bytes and eighteen 32-bit words, 68
// + 18 * 4 = 140. ReadOldVersion checks for all of it at once, so a field added to its reads must
// be counted here too.
constexpr size_t kCommonBlockBytes = 140;

// Skips a NUL-terminated string; false when it has no end inside the data.
bool SkipCString(CByteReader& r) {
  const uint8_t* p = r.Current();
  size_t n = r.Remaining();
  const void* nul = std::memchr(p, 0, n);
  if (!nul) return false;
  return r.Skip(size_t(static_cast<const uint8_t*>(nul) - p) + 1);
}

// Keeps at most 67 characters, so the terminator always fits. Bytes after the terminator are left
// as they were.
void CopyName(char (&dst)[68], const std::string& name) {
  size_t len = std::min<size_t>(name.size(), sizeof dst - 1);
  std::memcpy(dst, name.data(), len);
  dst[len] = '\0';
}
}  // namespace

// Chooses the reader by the version word and settles the outcome for both: after a failure the
// texture has neither bitmap nor animation track. uVersion becomes the current version whatever
// was read, even on failure.
bool CTexture::ReadFromMemory(const FileSource& src, const uint8_t* record, size_t size, bool skipTopLevel,
                              bool decode) {
  pAnimTrack.reset();
  bool ok = false;
  if (!record || size < 2) {
    DebugPrintf("CTexture: Texture record of %zu bytes is too short.\n", size);
    DropBitmap();
  } else {
    uint16_t version = ReadU16(record);
    if (version > kTextureVersion) {
      TextureMessageBox("Texture Version is too new for this build!", "Version Waring");
      DropBitmap();
    } else if (version < kTextureVersion) {
      ok = ReadOldVersion(src, record, size, skipTopLevel, decode);
    } else {
      ok = ReadCurrentVersion(src, record, size, skipTopLevel, decode);
    }
    // A reader can fail after it has attached a bitmap or a track, so both are dropped here and
    // the readers may simply return false.
    if (!ok) {
      pAnimTrack.reset();
      DropBitmap();
    }
  }
  uVersion = kTextureVersion;
  TextureLoadProgress();
  return ok;
}

bool CTexture::ReadHeader(CByteReader& r) {
  std::string name = r.FixedString(sizeof szName);
  uFlags = r.U32();
  uMaterial = r.U32();
  fMaterialA = r.F32();
  uAlphaRef = r.U32();
  fMaterialB = r.F32();
  uMaterialB = r.U32();
  uint32_t animated = r.U32();
  if (!r.Ok()) {
    DebugPrintf("CTexture: Texture header cut short.\n");
    return false;
  }
  // The name is copied only after the fixed fields are known to be complete; the flag and material
  // fields have already been overwritten by then.
  CopyName(szName, name);
  if (animated) {
    auto track = std::make_unique<CTextureAnimTrack>();
    if (!track->Read(r)) {
      DebugPrintf("CTexture: Texture animation track runs past the record.\n");
      return false;
    }
    pAnimTrack = std::move(track);
  }
  return true;
}

bool CTexture::ReadCurrentVersion(const FileSource& src, const uint8_t* record, size_t size, bool skipTopLevel,
                                  bool decode) {
  CByteReader r(record, size);
  r.Skip(2);
  if (!ReadHeader(r)) return false;
  if (!r.Has(4)) {
    DebugPrintf("CTexture: Bitmap head cut short.\n");
    return false;
  }
  // Peeks at the checksum through a second reader, so r stays put and ReadFromRecord starts at the
  // same four bytes.
  uint32_t checksum = CByteReader(r.Current(), 4).U32();
  // The old bitmap goes before the lookup; dropping it afterwards could give up the very bitmap
  // that was just found.
  DropBitmap();
  if (TextureBitmap* shared = FindSharedBitmap(checksum)) {
    ++shared->uRefCount;
    pBitmap = shared;
    if (!decode || shared->HasPixels()) return true;
    // The shared pixels were released: decode them again, once, for everyone.
    TextureBitmap fresh;
    // Decoding into a local leaves the shared bitmap untouched if it fails. This texture already
    // holds its reference by then, which the caller's DropBitmap gives back.
    if (!fresh.ReadFromRecord(r, &src, skipTopLevel, true)) return false;
    // The move below replaces the whole object, so what belongs to the sharing is carried over
    // first. If a third texture joins two others, the count of 3 must survive.
    fresh.uRefCount = shared->uRefCount;
    fresh.pDeviceTexture = shared->pDeviceTexture;
    fresh.bInDatabase = shared->bInDatabase;
    fresh.uDatabaseKey = shared->uDatabaseKey;
    *shared = std::move(fresh);
    return true;
  }
  TextureBitmap* b = NewTextureBitmap();
  // The bitmap is not attached yet, so a failed read has to release it here; DropBitmap would not
  // find it.
  if (!b->ReadFromRecord(r, &src, skipTopLevel, decode)) {
    ReleaseTextureBitmap(b);
    return false;
  }
  pBitmap = b;
  AddSharedBitmap(b);
  return true;
}

bool CTexture::ReadOldVersion(const FileSource& src, const uint8_t* record, size_t size, bool skipTopLevel,
                              bool decode) {
  CByteReader r(record, size);
  uint16_t version = r.U16();
  uint16_t compression = r.U16();
  // Below 4099 the second word is ignored and the offsets are taken as file positions.
  if (version < 4099) compression = kCompressionJpegAbsolute;
  // Versions that lack these words keep the zeros; 4098 and 4099 store only the last two.
  uMaterial = 0;
  fMaterialA = 0.0f;
  uAlphaRef = 0;
  fMaterialB = 0.0f;
  uMaterialB = 0;
  auto readFiveWords = [&] {
    uMaterial = r.U32();
    fMaterialA = r.F32();
    uAlphaRef = r.U32();
    fMaterialB = r.F32();
    uMaterialB = r.U32();
  };
  bool ok = r.Ok();
  switch (version) {
    case 0:
    case 4097:
      break;
    case 4098:
    case 4099:
      fMaterialB = r.F32();
      uMaterialB = r.U32();
      ok = r.Ok() && SkipCString(r);
      break;
    case 4100:
      readFiveWords();
      ok = r.Ok() && SkipCString(r);
      break;
    case 4101: {
      uint32_t animated = r.U32();
      if (animated) {
        auto track = std::make_unique<CTextureAnimTrack>();
        // In this version the track comes before the five words. It is stored even when its read
        // failed; ok then remains false and the caller clears it.
        ok = track->Read(r);
        pAnimTrack = std::move(track);
      }
      readFiveWords();
      ok = ok && r.Ok() && SkipCString(r);
      break;
    }
    default:
      DebugPrintf("CTexture: Unknown Texture Data Format!\n");
      return false;
  }
  if (!ok || !r.Has(kCommonBlockBytes)) {
    DebugPrintf("CTexture: Old texture record (version %u) cut short.\n", version);
    return false;
  }

  DropBitmap();
  pBitmap = NewTextureBitmap();
  TextureBitmap& b = *pBitmap;
  CopyName(szName, r.FixedString(68));
  b.uWidth = r.U32();
  b.uHeight = r.U32();
  b.uBytesPerPixel = r.U32();
  r.U32();
  b.uRedMask = r.U32();
  b.uGreenMask = r.U32();
  b.uBlueMask = r.U32();
  b.uAlphaMask = r.U32();
  uFlags = r.U32();
  r.U32();
  r.U32();
  b.uLog2Width = r.U32();
  b.uLog2Height = r.U32();
  b.uMipCount = r.U32();
  b.uTopLevelSize = r.U32();
  b.uTotalSize = r.U32();
  r.U32();
  r.U32();
  b.uHeadKind = 1;
  b.uCompression = compression;
  // Taken before kBlendOn can be added below. Flags of 0x8104, for example, leave 0x104 for the
  // bitmap.
  b.uFlags = uFlags & texflag::kBitmapMirror;
  // A material without blend bits gets a default: the bits of 0xe1 are cleared and those of 0x11e
  // set, so 0x61 becomes 0x11e, which includes kBlend100.
  if ((uMaterial & texmat::kBlendMask) == 0) uMaterial = (uMaterial & ~0xe1u) | 0x11e;
  if (HasTransparency()) uFlags |= texflag::kBlendOn;
  if (!b.CheckFormat()) return false;
  if (!decode) return true;
  TexturePayload payload;
  payload.pData = r.Current();
  payload.uSize = r.Remaining();
  payload.pSource = &src;
  payload.uRecordOffset = r.Tell();
  return b.DecodePayload(payload, skipTopLevel);
}
