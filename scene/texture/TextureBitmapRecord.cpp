// Record head and raw payload of a bitmap, and the dispatch to the codecs.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "scene/texture/TextureBitmap.h"
#include "scene/texture/TextureFlags.h"

namespace {
constexpr size_t kHeadFixedBytes = 16;  // checksum, reserved, length, kind, compression
constexpr size_t kFormatBytes = 52;
}  // namespace

void TextureBitmap::DropTopLevelFormat() { SetLayout(uWidth / 2, uHeight / 2, uMipCount - 1); }

bool TextureBitmap::ReadFromRecord(CByteReader& record, const FileSource* source, bool skipTopLevel, bool decode) {
  if (!record.Has(kHeadFixedBytes)) {
    DebugPrintf("CTexture: Bitmap head cut short.\n");
    return false;
  }
  uChecksum = record.U32();
  uReserved = record.U32();
  uint32_t length = record.U32();
  size_t bodyStart = record.Tell();
  if (length < 4 || !record.Has(length)) {
    DebugPrintf("CTexture: Bitmap length %u does not fit the record (%zu bytes left).\n", length, record.Remaining());
    record.Skip(record.Remaining() + 1);
    return false;
  }
  CByteReader body(record.Current(), length);
  record.Skip(length);
  uHeadKind = body.U16();
  uCompression = body.U16();
  if (uHeadKind != 1) return true;  // no format words, so nothing to decode
  if (!body.Has(kFormatBytes)) {
    DebugPrintf("CTexture: Bitmap format words cut short.\n");
    return false;
  }
  uWidth = body.U32();
  uHeight = body.U32();
  uBytesPerPixel = body.U32();
  uRedMask = body.U32();
  uGreenMask = body.U32();
  uBlueMask = body.U32();
  uAlphaMask = body.U32();
  uFlags = body.U32();
  uLog2Width = body.U32();
  uLog2Height = body.U32();
  uMipCount = body.U32();
  uTopLevelSize = body.U32();
  uTotalSize = body.U32();
  if (!CheckFormat()) return false;
  if (!decode) return true;
  TexturePayload payload;
  payload.pData = body.Current();
  payload.uSize = body.Remaining();
  payload.pSource = source;
  payload.uRecordOffset = bodyStart + body.Tell();
  return DecodePayload(payload, skipTopLevel);
}

bool TextureBitmap::DecodePayload(const TexturePayload& payload, bool skipTopLevel) {
  FreePixels();
  if (!CheckFormat()) return false;
  bool ok;
  switch (uCompression) {
    case kCompressionRaw: {
      CByteReader r(payload.pData, payload.uSize);
      ok = ReadRawPayload(r, skipTopLevel);
      break;
    }
    case kCompressionJpegAbsolute:
    case kCompressionJpeg:
      ok = ReadJpegPayload(payload, skipTopLevel);
      break;
    case kCompressionPalette: {
      CByteReader r(payload.pData, payload.uSize);
      ok = ReadPalettePayload(r);
      break;
    }
    default:
      DebugPrintf("CTexture: Unknown Texture Compression Format!\n");
      return false;
  }
  if (!ok) FreePixels();
  return ok;
}

bool TextureBitmap::ReadRawPayload(CByteReader& r, bool skipTopLevel) {
  if (!r.Has(size_t(uMipCount) * 4 + uTotalSize)) {
    DebugPrintf("CTexture: Raw pixels cut short (%u bytes wanted, %zu there).\n", uTotalSize, r.Remaining());
    return false;
  }
  vMipOffsets.resize(uMipCount);
  for (uint32_t& o : vMipOffsets) o = r.U32();
  if (!CheckMipOffsets()) return false;
  const uint8_t* stored = r.Current();
  r.Skip(uTotalSize);
  if (skipTopLevel && uMipCount > 3) {
    std::vector<uint32_t> oldOffsets = vMipOffsets;
    DropTopLevelFormat();
    AllocatePixels(false);
    for (uint32_t i = 0; i < uMipCount; ++i)
      std::memcpy(vPixels.data() + vMipOffsets[i], stored + oldOffsets[i + 1], GetMipSize(i));
    return true;
  }
  AllocatePixels(false);
  std::memcpy(vPixels.data(), stored, uTotalSize);
  return true;
}

bool TextureBitmap::WriteRecord(CByteWriter& out, int mode) {
  if (!HasPixels() || vMipOffsets.size() != uMipCount) {
    DebugPrintf("CTexture: Cannot write a texture whose pixels are not resident.\n");
    return false;
  }
  uHeadKind = 1;
  // The codecs work on whole 32-bit pixels; anything else, and an empty
  // image, is written raw.
  bool codable = uBytesPerPixel == 4 && uTotalSize > 0;
  if (mode == 1 && codable)
    uCompression = kCompressionJpeg;
  else if (mode == 2 && codable)
    uCompression = kCompressionPalette;
  else
    uCompression = kCompressionRaw;
  ComputeChecksum();

  size_t start = out.Size();
  out.U32(uChecksum);
  out.U32(uReserved);
  size_t lengthAt = out.Size();
  out.U32(0);
  out.U16(uHeadKind);
  out.U16(uCompression);
  for (uint32_t w : {uWidth, uHeight, uBytesPerPixel, uRedMask, uGreenMask, uBlueMask, uAlphaMask, uFlags, uLog2Width,
                     uLog2Height, uMipCount, uTopLevelSize, uTotalSize})
    out.U32(w);
  bool ok = true;
  if (uCompression == kCompressionJpeg) {
    ok = WriteJpegPayload(out);
  } else if (uCompression == kCompressionPalette) {
    ok = WritePalettePayload(out);
  } else {
    for (uint32_t o : vMipOffsets) out.U32(o);
    out.Bytes(vPixels.data(), uTotalSize);
  }
  if (!ok) {
    out.Buffer().resize(start);
    return false;
  }
  out.PatchU32(lengthAt, uint32_t(out.Size() - lengthAt - 4));
  return true;
}
