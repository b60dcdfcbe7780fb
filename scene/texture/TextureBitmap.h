#pragma once
// Shared pixel data of textures: the format words, the pixel block with its
// mip chain, and the device layer's copy once it is resident. A bitmap is
// reference counted by the textures that point at it; bitmaps read from
// records are shared through the bitmap database by checksum.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "scene/texture/PixelOps.h"

class CDDTexture;
class CByteReader;

// Allocator that leaves new bytes uninitialised, so a pixel block that is
// about to be filled whole is not cleared first.
template <class T>
struct UninitialisedAllocator {
  using value_type = T;
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, size_t) { ::operator delete(p); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  bool operator==(const UninitialisedAllocator&) const { return true; }
};
using PixelBlock = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;
class CByteWriter;
class FileSource;

// The bytes of a record payload, and where they sit in the file that holds
// the record (old JPEG records address their streams by file position).
struct TexturePayload {
  const uint8_t* pData = nullptr;
  size_t uSize = 0;
  const FileSource* pSource = nullptr;  // may be null: the record starts the file
  size_t uRecordOffset = 0;             // payload's offset inside its record
};

struct TextureBitmap {
  uint32_t uChecksum = 0;
  uint32_t uReserved = 0;
  uint32_t uRefCount = 0;
  uint16_t uHeadKind = 0;
  uint16_t uCompression = 0;
  // The 13 format words, in stored order.
  uint32_t uWidth = 0, uHeight = 0, uBytesPerPixel = 0;
  uint32_t uRedMask = 0, uGreenMask = 0, uBlueMask = 0, uAlphaMask = 0;
  uint32_t uFlags = 0;
  uint32_t uLog2Width = 0, uLog2Height = 0, uMipCount = 0;
  uint32_t uTopLevelSize = 0, uTotalSize = 0;
  // Levels one after another, top first, plus 3 spare bytes; empty when the
  // pixels are not resident.
  PixelBlock vPixels;
  std::vector<uint32_t> vMipOffsets;
  CDDTexture* pDeviceTexture = nullptr;
  // The checksum this bitmap is entered under in the bitmap database; the
  // checksum itself changes when the pixels are written again.
  bool bInDatabase = false;
  uint32_t uDatabaseKey = 0;

  bool HasPixels() const { return !vPixels.empty(); }
  // Storage for the total size plus the spare bytes; cleared unless the
  // caller fills every level itself (the spare bytes are always cleared).
  void AllocatePixels(bool clear);
  // True when the level offsets are the standard ones and the levels fill
  // the total size exactly, so writing every level writes every byte.
  bool HasDenseLayout() const;
  PixelMasks Masks() const { return {uRedMask, uGreenMask, uBlueMask, uAlphaMask}; }
  void SetMasks(const PixelMasks& m);

  // Level accessors; null and 0 past the chain.
  uint8_t* GetMipData(uint32_t n);
  const uint8_t* GetMipData(uint32_t n) const;
  uint32_t GetMipWidth(uint32_t n) const;
  uint32_t GetMipHeight(uint32_t n) const;
  uint32_t GetMipSize(uint32_t n) const;
  // Pixels over all levels of the chain.
  uint64_t GetPixelCount() const;

  // Sets size, log2 sizes, level count, top-level and total sizes and the
  // standard level offsets for the current bytes per pixel.
  void SetLayout(uint32_t width, uint32_t height, uint32_t mipCount);
  // Format words as read from a file: false (logged) unless they describe a
  // chain that fits the size limits and the level offsets lie inside it.
  bool CheckFormat() const;
  bool CheckMipOffsets() const;

  // New pixels (see CTexture::CreateFromPixels). pixels may be null for zero
  // storage. standardise permits the switch to standard ARGB that the
  // normalising creation flags ask for.
  bool Create(const uint8_t* pixels, uint32_t bytesPerPixel, uint32_t width, uint32_t height, const PixelMasks& masks,
              uint32_t creationFlags, bool forceCopy, bool standardise = true);
  // Converts resident pixels to another layout; levels are rebuilt.
  bool ConvertFormat(uint32_t bytesPerPixel, const PixelMasks& masks);
  // CRC of the format words, the level offsets and the pixel bytes.
  void ComputeChecksum();
  void FreePixels();
  // ARGB texel at (u, v), wrapping; see the body for the fallbacks.
  uint32_t GetTexel(float u, float v, int level) const;

  // Record head (checksum, reserved, length, kind, compression, format words)
  // and payload. The reader stands at the head; it ends after the payload.
  bool ReadFromRecord(CByteReader& record, const FileSource* source, bool skipTopLevel, bool decode);
  // Decodes a payload of the current compression into this bitmap.
  bool DecodePayload(const TexturePayload& payload, bool skipTopLevel);
  // Appends head and payload; mode 1 JPEG, 2 palette, else raw. False when
  // the pixels are not resident or a codec fails; the writer is then left
  // as it was.
  bool WriteRecord(CByteWriter& out, int mode);

  // Codecs of the payload kinds.
  bool ReadRawPayload(CByteReader& payload, bool skipTopLevel);
  bool WriteJpegPayload(CByteWriter& out) const;
  bool ReadJpegPayload(const TexturePayload& payload, bool skipTopLevel);
  bool WritePalettePayload(CByteWriter& out) const;
  bool ReadPalettePayload(CByteReader& payload);
  // 4-byte pixels of all levels as red, green, blue bytes and, when asked,
  // one alpha byte each; other pixel sizes produce nothing.
  void SplitRgbAlpha(std::vector<uint8_t>& rgbOut, std::vector<uint8_t>* alphaOut) const;
  // Rebuilds the 32-bit pixels (total size / 4 of them) from a colour plane
  // of 3 bytes each, alpha from alpha[alphaStart + i] while inside
  // alphaSize, else 0.
  void MergeRgbAlpha(const uint8_t* rgb, const uint8_t* alpha, size_t alphaSize, size_t alphaStart);

private:
  // Moves the format one level down after the top level was skipped.
  void DropTopLevelFormat();
};

// Shift of an 8-bit channel mask, as the JPEG planes use it.
uint32_t ChannelShift(uint32_t mask);
