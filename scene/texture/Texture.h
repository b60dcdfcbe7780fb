#pragma once
// A texture: a small record that names an image, carries its material words
// and an optional texture-coordinate animation, and points at a shared
// pixel bitmap. Textures come from texture records (stand-alone files or
// entries of a mesh's material pack), uncompressed Targa files and 24-bit
// BMP files, and are written back as records (always the current version)
// or as Targa files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileLoad.h"
#include "scene/texture/PixelOps.h"
#include "scene/texture/TextureAnimTrack.h"
#include "scene/texture/TextureBitmap.h"
#include "scene/texture/TextureFlags.h"

class CTexture {
public:
  CTexture();
  ~CTexture();
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  // Parses a record of any version. A record whose checksum is already in
  // the bitmap database shares that bitmap and decodes nothing. False (logged)
  // when the record is refused; the texture then has no bitmap.
  bool ReadFromMemory(const FileSource& source, const uint8_t* record, size_t size, bool skipTopLevel, bool decode);
  // (Re)loads the pixels from source, or from the texture's own source when
  // source is null or names nothing.
  bool Load(const FileSource* source, bool decode);
  // Appends a current-version record; mode 1 JPEG, 2 palette, else raw. False
  // when nothing could be written (the buffer is then unchanged).
  bool WriteRecord(std::vector<uint8_t>& buffer, int mode);
  bool SaveRecordFile(const std::string& fileName, int mode);

  // Replaces the bitmap with a new private one made from the pixels (which
  // the caller keeps). pixels may be null for blank storage.
  bool CreateFromPixels(const void* pixels, uint32_t bytesPerPixel, uint32_t width, uint32_t height, uint32_t red,
                        uint32_t green, uint32_t blue, uint32_t alpha, uint32_t creationFlags, const char* name,
                        bool forceCopy);

  bool LoadTarga(const FileSource& source, uint32_t creationFlags);
  bool LoadBmp(const FileSource& source, uint32_t creationFlags);
  // The same on bytes already in memory; name is the file name to keep.
  bool LoadTargaFromMemory(const uint8_t* data, size_t size, const std::string& name, uint32_t creationFlags);
  bool LoadBmpFromMemory(const uint8_t* data, size_t size, const std::string& name, uint32_t creationFlags);
  bool SaveTarga(const std::string& fileName, bool flipRows);

  void ReleasePixels();
  bool ConvertFormat(uint32_t bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  // New top-level pixels (width x height x bytes per pixel); smaller levels
  // are rebuilt and the device copy is dropped so it is made again.
  bool SetPixels(const void* pixels);
  void SetBlendMode(uint32_t blendKind, uint32_t renderBits, uint32_t alphaReference, bool blendOn);
  // ARGB texel; makes the texture resident first when it has no pixels and
  // no device copy.
  uint32_t GetTexel(float u, float v, int level);

  const char* GetName() const { return szName; }
  void SetName(const char* name);
  uint32_t GetBlendKind() const { return uMaterial & texmat::kBlendMask; }
  bool HasTransparency() const { return (uFlags & texflag::kTransparency) != 0; }
  TextureBitmap* GetBitmap() const { return pBitmap; }
  const FileSource& GetSource() const { return source; }
  // Where a later reload reads from; set before parsing bytes that were read
  // elsewhere (ReadFromMemory leaves the source alone).
  void SetSource(const FileSource& from) { source = from; }
  CTextureAnimTrack* GetAnimTrack() const { return pAnimTrack.get(); }
  void SetAnimTrack(std::unique_ptr<CTextureAnimTrack> track) { pAnimTrack = std::move(track); }

  uint16_t uVersion = kTextureVersion;
  char szName[68] = {};
  uint32_t uFlags = texflag::kConstructed;
  uint32_t uMaterial = 0;
  float fMaterialA = 0.0f;
  uint32_t uAlphaRef = 0;
  float fMaterialB = 0.0f;
  uint32_t uMaterialB = 0;

private:
  bool ReadCurrentVersion(const FileSource& source, const uint8_t* record, size_t size, bool skipTopLevel,
                          bool decode);
  bool ReadOldVersion(const FileSource& source, const uint8_t* record, size_t size, bool skipTopLevel, bool decode);
  // Name, the seven words and the animation track of a current record.
  bool ReadHeader(CByteReader& reader);
  // Drops this texture's reference, first taking the device copy away when
  // this is the last one.
  void DropBitmap();
  // Has the rasterizer forget this texture's device copy, then destroys the
  // copy when asked.
  void DropDeviceCopy(bool destroy);

  std::unique_ptr<CTextureAnimTrack> pAnimTrack;
  FileSource source;
  TextureBitmap* pBitmap = nullptr;
};

// Draw-order key of a texture (0 for none); textures of a mesh are drawn in
// ascending key order so that blended ones come after opaque ones.
int TextureDrawOrderKey(const CTexture* texture);
// Negative, zero or positive as a's key is below, equal to or above b's.
int CompareTextureDrawOrder(const CTexture* a, const CTexture* b);
