#pragma once
// A palettized image: the header, palette and pixel data of ImageFormat.h,
// either borrowed (SetData on plain data) or owned (unpacked, converted or
// cloned). Drawing goes row by row through the span operations.
#include <string>
#include <vector>

#include "image/Image.h"

class CGenericImage;

class CPalettizedImage : public CImage {
 public:
  CPalettizedImage();
  ~CPalettizedImage() override;

  bool SetData(uint8_t* data, size_t size) override;
  bool BltFromGeneric(CImage& source, const ImageRect& src, const ImageRect& dst) override;
  bool CreateFromRgbDithered(CImage& source, const ImageRect& src, const ImageRect& dst) override;
  void BltRow(uint8_t* dst, int row, int firstX, int count) override;
  void BltRow2x(uint8_t* dst, int row, int firstX, int count, int pitch) override;
  void BltRows(uint8_t* dst, ptrdiff_t pitch, int firstRow, int rows, int firstX, int count) override;
  bool SetPixelFormat(int format) override;
  void AdjustGamma(double exponent) override;
  void SetFixedColorCount(int count) override { iFixedColorCount = count; }
  const uint16_t* GetPalette(int* count) override;
  int HitTest(int x, int y) override;
  ImageRect GetBounds() override;
  int FindFirstVisibleRow(int x, int* endX = nullptr) override;
  bool BuildPairTable() override;
  ImageHandle Clone() override;
  bool SaveToFile(const char* name) override;
  int64_t SaveToMemory(uint8_t* dest, size_t capacity) override;

  // Converts a 24-bit generic image (with its alpha plane or colour key)
  // into this image: palette, index plane and row coding. False for any
  // other source.
  bool CreateFromRgb(CGenericImage& source);

  bool WriteRawTiles(const char* name);
  bool WriteRaw(const char* name);
  // Number of pixels changed from the palette entry of colour (0xRRGGBB) to
  // index; plain blocks only.
  int ReplaceColor(uint32_t colour, int index);
  bool WritePaletteFile(const char* name);
  // Red, green, blue bytes per palette entry.
  std::vector<uint8_t> PaletteToRgb();
  uint16_t GetPaletteEntry(int index) const;
  // The coded row's first byte, or null outside the image or for a plain
  // block.
  const uint8_t* GetRowCode(int row) const;

  bool HasData() const { return pData != nullptr; }
  const uint8_t* GetData() const { return pData; }
  size_t GetDataSize() const { return uDataSize; }
  bool IsCoded() const { return bCoded; }
  int GetPaletteCount() const { return iPaletteCount; }
  const std::vector<uint32_t>& GetPairTable() const { return vPairTable; }

  // The stored form (header with bounds, palette, rows laid out in order,
  // packed when the pack option is set). False without data.
  bool BuildStoredForm(std::vector<uint8_t>& out);

 protected:
  void SelectSpanOps(int bitsPerPixel) override;

 private:
  friend class CImageConverter;
  void DropData();
  // Adopts a buffer the image made itself and sets the fields from it.
  bool AdoptOwned(std::vector<uint8_t>&& buffer);
  bool Attach(uint8_t* data, size_t size);
  void RefreshPalette();
  const uint8_t* RowCodeAt(int row) const;

  uint8_t* pData = nullptr;
  size_t uDataSize = 0;
  std::vector<uint8_t> vOwned;
  size_t uPaletteOffset = kImageHeaderSize;
  size_t uPixelOffset = kImageHeaderSize;
  int iPaletteCount = 0;
  bool bCoded = false;
  int iSpanBits = 16;
  int iFixedColorCount = -1;
  std::vector<uint32_t> vPairTable;
  // The palette the pair table was built from; drawing uses the table only
  // while it still matches.
  uint16_t aPairPalette[256] = {};
  bool bPairsCurrent = false;
  // The palette as drawn, 256 entries: indices past the palette's count
  // read 0 instead of whatever follows the palette in the data.
  uint16_t aPalette[256] = {};
};
