#pragma once
// A generic image: a bitmap section of 8, 15, 16, 24 or 32 bits with an
// optional alpha plane (one byte per pixel, width x height) and a colour
// key. The fonts render into one; converted pictures start as one.
#include <vector>

#include "image/Image.h"
#include "platform/dib/Dib.h"

class CGenericImage : public CImage {
 public:
  CGenericImage(int width, int height, int bitsPerPixel);
  ~CGenericImage() override;

  bool BltFromPalettized(CImage& source, const ImageRect& src, const ImageRect& dst) override;
  bool BltFromGeneric(CImage& source, const ImageRect& src, const ImageRect& dst) override;
  bool StretchFrom(CImage& source, const ImageRect& src, const ImageRect& dst) override;
  void BltRow(uint8_t* dst, int row, int firstX, int count) override;
  bool Draw(plat::CDibSection* dc, int x, int y) override;
  bool DrawRect(plat::CDibSection* dc, const ImageRect& src, const ImageRect& dst) override;
  bool StretchTo(CImage& dest, const ImageRect& src, const ImageRect& dst) override;
  void AdjustGamma(double exponent) override;
  bool ConvertTo(CImage& dest, const ImageRect& src, const ImageRect& dst) override;
  void SetColorKey(uint32_t colour) override { uColorKey = colour; }
  int HitTest(int x, int y) override;
  bool SetPixel(int x, int y, uint32_t colour) override;
  ImageHandle Clone() override;
  void FlipVertical() override;
  void FlipHorizontal() override;
  // A BMP file: bottom-up rows padded to 4 bytes, 5-6-5 described by bit
  // fields, 8 bits with a grey palette.
  bool SaveToFile(const char* name) override;
  plat::CDibSection* GetDC() override;
  plat::CDibSection* GetBitmap() override;
  void ReleaseDC() override;

  plat::CDibSection& Dib() { return dib; }
  const plat::CDibSection& Dib() const { return dib; }
  int GetBitsPerPixel() const { return iPixelFormat; }
  uint8_t* GetPixels() { return dib.Pixels(); }
  int GetPitch() const { return iPitch; }
  bool HasAlpha() const { return bHasAlpha; }
  uint8_t* GetAlphaPlane() { return bHasAlpha ? vAlpha.data() : nullptr; }
  const uint8_t* GetAlphaPlane() const { return bHasAlpha ? vAlpha.data() : nullptr; }
  // Makes (or clears to 0) the alpha plane and returns it.
  uint8_t* CreateAlphaPlane();
  void RemoveAlphaPlane();
  uint32_t GetColorKey() const { return uColorKey; }
  bool IsColorKeyOn() const { return (uColorKey >> 24) != 1; }

  // The BMP file image SaveToFile writes.
  bool BuildBmp(std::vector<uint8_t>& out) const;

 private:
  plat::CDibSection dib;
  std::vector<uint8_t> vAlpha;
  bool bHasAlpha = false;
  uint32_t uColorKey = kColorKeyOff;
  bool bDcHeld = false;
};
