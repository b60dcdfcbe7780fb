// Textures made from Targa and BMP pictures, and Targa output.
#include <cstring>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"
#include "scene/texture/ImageFiles.h"
#include "scene/texture/Texture.h"

namespace {
// Cuts after the last separator of either kind, so "art\walls/brick.tga" gives "brick.tga". A path
// without a separator comes back whole, and one that ends in a separator gives an empty name.
std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}
}  // namespace

bool CTexture::LoadTargaFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                   uint32_t creationFlags) {
  TargaImage img;
  ImageReadResult res = ReadTarga(data, size, img);
  if (res == ImageReadResult::kWrongKind) {
    DebugPrintf("Error Loading Targa - Must be 24 or 32 bit true color (no palletes)! - '%s'\n", name.c_str());
    return false;
  }
  if (res != ImageReadResult::kOk) {
    DebugPrintf("Error Loading Targa - '%s' is damaged or too large!\n", name.c_str());
    return false;
  }
  // The masks describe blue in the lowest byte. Only 4-byte pixels get an alpha mask; with 3 bytes
  // the mask is 0, because there is no fourth byte to read alpha from.
  if (!CreateFromPixels(img.pPixels, img.uBytesPerPixel, img.uWidth, img.uHeight, 0xff0000, 0xff00, 0xff,
                        img.uBytesPerPixel == 4 ? 0xff000000 : 0, creationFlags, BaseName(name).c_str(), false))
    return false;
  // Added once creation has succeeded. kBlendOn is set for 24-bit pictures too, although they
  // carry no alpha.
  uFlags |= texflag::kFromTarga | texflag::kBlendOn;
  return true;
}

bool CTexture::LoadTarga(const FileSource& from, uint32_t creationFlags) {
  size_t size = 0;
  uint8_t* data = from.Load(&size);
  if (!data) return false;
  // Copied before loading because from may refer to this texture's own source. The member is
  // assigned only after success, so this function does not replace it when the load fails.
  FileSource keep = from;
  bool ok = LoadTargaFromMemory(data, size, from.GetName(), creationFlags);
  delete[] data;
  if (ok) source = keep;
  return ok;
}

bool CTexture::LoadBmpFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                 uint32_t creationFlags) {
  std::vector<uint8_t> rgbx;
  uint32_t width = 0, height = 0;
  ImageReadResult res = ReadBmp24(data, size, rgbx, width, height);
  if (res == ImageReadResult::kWrongKind) {
    DebugPrintf("Bitmap Must be 24 bit color! - '%s'\n", name.c_str());
    return false;
  }
  if (res == ImageReadResult::kUnknownHeader) {
    DebugPrintf("Error Loading Bitmap - '%s' has an info header of neither 12 nor at least 40 bytes!\n",
                name.c_str());
    return false;
  }
  if (res != ImageReadResult::kOk) {
    DebugPrintf("Error Loading Bitmap - '%s' is damaged or too large!\n", name.c_str());
    return false;
  }
  // Here red sits in the lowest byte, the reverse of the Targa case, so the red and blue masks
  // trade places. The zero alpha mask keeps the fourth byte from being taken as alpha.
  if (!CreateFromPixels(rgbx.data(), 4, width, height, 0xff, 0xff00, 0xff0000, 0, creationFlags,
                        BaseName(name).c_str(), false))
    return false;
  uFlags |= texflag::kFromBmp;
  return true;
}

bool CTexture::LoadBmp(const FileSource& from, uint32_t creationFlags) {
  size_t size = 0;
  uint8_t* data = from.Load(&size);
  if (!data) {
    DebugPrintf("Error Loading Bitmap - Check Path and File Exists! - '%s'\n", from.GetName().c_str());
    return false;
  }
  FileSource keep = from;
  bool ok = LoadBmpFromMemory(data, size, from.GetName(), creationFlags);
  delete[] data;
  if (ok) source = keep;
  return ok;
}

bool CTexture::SaveTarga(const std::string& fileName, bool flipRows) {
  // Pixels that are not resident are fetched with Load. Its result is not used: the same test is
  // made again below and decides whether there is anything to save.
  if (!pBitmap || !pBitmap->HasPixels()) Load(nullptr, true);
  if (!pBitmap || !pBitmap->HasPixels()) {
    DebugPrintf("CTexture: No pixels to save as '%s'.\n", fileName.c_str());
    return false;
  }
  const TextureBitmap& b = *pBitmap;
  std::vector<uint8_t> argb(size_t(b.uWidth) * b.uHeight * 4);
  const PixelMasks standard{kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha};
  PixelMasks m = b.Masks();
  // All four masks must match before the bytes can be copied as they are; a 4-byte bitmap with
  // another channel order still needs converting. Row lengths differ in the conversion: 100 pixels
  // of 3 bytes take 300 bytes in and 400 out.
  if (b.uBytesPerPixel == 4 && m.uRed == standard.uRed && m.uGreen == standard.uGreen &&
      m.uBlue == standard.uBlue && m.uAlpha == standard.uAlpha) {
    std::memcpy(argb.data(), b.GetMipData(0), argb.size());
  } else {
    ConvertPixels(b.GetMipData(0), argb.data(), b.uWidth, b.uHeight, size_t(b.uWidth) * b.uBytesPerPixel,
                  size_t(b.uWidth) * 4, b.uBytesPerPixel, m, 4, standard);
  }
  std::vector<uint8_t> file = BuildTarga32(argb.data(), b.uWidth, b.uHeight, flipRows);
  if (!plat::WriteWholeFileAtomic(fileName, file.data(), file.size())) {
    DebugPrintf("Error Creating File - Check Path and File Exists! - '%s'\n", fileName.c_str());
    return false;
  }
  return true;
}
