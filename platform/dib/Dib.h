#pragma once
// Device-independent bitmap sections: plain CPU pixel buffers, top-down, with
// rows padded to a multiple of 4 bytes. They stand in for the bitmap sections
// and the few blits the 2D image library and the font renderer need.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class CDibSection {
 public:
  CDibSection() = default;
  // bitsPerPixel 8, 15, 16, 24 or 32 (15 is stored as 16 bits per pixel).
  // False (and no pixels) for other depths or non-positive sizes.
  bool Create(int width, int height, int bitsPerPixel);
  void Destroy();

  bool IsValid() const { return !vPixels.empty(); }
  int Width() const { return iWidth; }
  int Height() const { return iHeight; }
  int BitsPerPixel() const { return iBits; }
  int BytesPerPixel() const { return iBits == 15 ? 2 : iBits / 8; }
  int Pitch() const { return iPitch; }
  uint8_t* Pixels() { return vPixels.data(); }
  const uint8_t* Pixels() const { return vPixels.data(); }
  uint8_t* Row(int y) { return vPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(iPitch); }
  const uint8_t* Row(int y) const { return vPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(iPitch); }

  // Colours as 0x00BBGGRR. Reading outside gives 0xFFFFFFFF; writing outside
  // returns false. 8-bit pixels read and write the grey level.
  uint32_t GetPixel(int x, int y) const;
  bool SetPixel(int x, int y, uint32_t colour);

 private:
  std::vector<uint8_t> vPixels;
  int iWidth = 0;
  int iHeight = 0;
  int iBits = 0;
  int iPitch = 0;
};

// Pitch in bytes of a row of a bitmap section.
int DibPitch(int width, int bitsPerPixel);

// Copies (srcX, srcY, w, h) of src to (dstX, dstY) of dst, clipped to both.
// Depths must match; false otherwise or when nothing is left after clipping.
bool DibBitBlt(CDibSection& dst, int dstX, int dstY, int w, int h, const CDibSection& src, int srcX, int srcY);

// Nearest-neighbour stretch of the source rectangle onto the destination
// rectangle (both given as left, top, width, height), converting through
// GetPixel/SetPixel when depths differ. Destination pixels outside dst and
// samples outside src are skipped.
bool DibStretchBlt(CDibSection& dst, int dx, int dy, int dw, int dh, const CDibSection& src, int sx, int sy, int sw,
                   int sh);

}  // namespace plat
