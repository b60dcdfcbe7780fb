#pragma once
// The 2D image interface shared by palettized images (pixels in the coded
// format of ImageFormat.h) and generic images (bitmap sections of 8 to 32
// bits). Images are reference counted and reached through ImageHandle.
#include <cstddef>
#include <cstdint>

#include "image/ImageFormat.h"

namespace plat {
class CDibSection;
}

// State flags.
constexpr uint8_t kImgStatePixels = 0x01;
constexpr uint8_t kImgStateResampledAlpha = 0x02;
constexpr uint8_t kImgStateGeneric = 0x08;
constexpr uint8_t kImgStatePalettized = 0x40;
constexpr uint8_t kImgStateOwnsData = 0x80;

// Option flags.
constexpr uint8_t kImgOptDither = 0x01;
constexpr uint8_t kImgOptMaskMode = 0x02;
constexpr uint8_t kImgOpt240Colors = 0x04;
constexpr uint8_t kImgOpt15Colors = 0x08;
constexpr uint8_t kImgOptPack = 0x10;

// Colour key value that turns the key off (top byte 1).
constexpr uint32_t kColorKeyOff = 0x01000000;

// A raw destination for drawing, such as a locked back buffer.
struct PixelTarget {
  void* pPixels = nullptr;
  int iWidth = 0;
  int iHeight = 0;
  int iPitch = 0;  // bytes
  int iBitsPerPixel = 16;
};

class CImage;

class ImageHandle {
 public:
  ImageHandle() = default;
  // Takes over one reference already held (the factories hand out images
  // with a count of 1).
  explicit ImageHandle(CImage* image) : pImage(image) {}
  ImageHandle(const ImageHandle& other);
  ImageHandle(ImageHandle&& other) noexcept : pImage(other.pImage) { other.pImage = nullptr; }
  ImageHandle& operator=(const ImageHandle& other);
  ImageHandle& operator=(ImageHandle&& other) noexcept;
  ~ImageHandle();

  CImage* GetImage() const { return pImage; }
  CImage* operator->() const { return pImage; }
  explicit operator bool() const { return pImage != nullptr; }
  void Reset();

 private:
  CImage* pImage = nullptr;
};

class CImage {
 public:
  CImage() = default;
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  void AddRef() { ++iRefCount; }
  // Deletes the image when the last reference goes.
  void Release();
  int GetRefCount() const { return iRefCount; }

  // Palettized: takes image data of size bytes (unpacking packed data into a
  // buffer of its own; plain data is used in place and must outlive the
  // image's use of it, and may be changed by SetPixelFormat and
  // AdjustGamma). Damaged data is refused with a log line and leaves the
  // image without pixels. Generic: does nothing.
  virtual bool SetData(uint8_t* data, size_t size);
  virtual ~CImage() = default;

  virtual bool BltFromPalettized(CImage& source, const ImageRect& src, const ImageRect& dst);
  virtual bool BltFromGeneric(CImage& source, const ImageRect& src, const ImageRect& dst);
  virtual bool StretchFrom(CImage& source, const ImageRect& src, const ImageRect& dst);
  virtual bool CreateFromRgbDithered(CImage& source, const ImageRect& src, const ImageRect& dst);
  // Draws count pixels of a source row from firstX to dst through the span
  // operations chosen for the current drawing.
  virtual void BltRow(uint8_t* dst, int row, int firstX, int count);
  virtual void BltRow2x(uint8_t* dst, int row, int firstX, int count, int pitch);
  // rows source rows from firstRow on, each to dst + n * pitch: BltRow for
  // each, unless the image has a faster way over a whole block.
  virtual void BltRows(uint8_t* dst, ptrdiff_t pitch, int firstRow, int rows, int firstX, int count);
  virtual bool Draw(plat::CDibSection* dc, int x, int y);
  virtual bool DrawRect(plat::CDibSection* dc, const ImageRect& src, const ImageRect& dst);
  bool BltTo(CImage& dest, int x, int y);
  virtual bool BltTo(CImage& dest, const ImageRect& src, const ImageRect& dst);
  virtual bool StretchTo(CImage& dest, const ImageRect& src, const ImageRect& dst);
  bool DrawTo(const PixelTarget& target, const ImageRect& dst);
  bool DrawTo(const PixelTarget& target, const ImageRect& src, const ImageRect& dst);
  // Draws the source rectangle onto a raw pixel buffer; a destination twice
  // the source's size draws every pixel as a 2 by 2 block. False when
  // nothing is left after clipping or the depth is not 15, 16, 24 or 32.
  bool DrawToRaw(void* pixels, const ImageRect& src, const ImageRect& dst, int width, int height, int pitch,
                 int bitsPerPixel);
  virtual bool SetPixelFormat(int format);
  virtual void AdjustGamma(double exponent);
  virtual void SetFixedColorCount(int count);
  virtual const uint16_t* GetPalette(int* count);
  virtual bool ConvertTo(CImage& dest, const ImageRect& src, const ImageRect& dst);
  void GetSize(int* width, int* height) const;
  virtual void SetColorKey(uint32_t colour);
  virtual int HitTest(int x, int y);
  virtual bool SetPixel(int x, int y, uint32_t colour);
  virtual ImageRect GetBounds();
  // Row of the first code covering column x that draws a per-pixel code;
  // endX gets the end of that code. -1 when there is none.
  virtual int FindFirstVisibleRow(int x, int* endX = nullptr);
  virtual bool BuildPairTable();
  virtual ImageHandle Clone();
  virtual void FlipVertical();
  virtual void FlipHorizontal();
  virtual bool SaveToFile(const char* name);
  // Writes the stored form into dest (of capacity bytes) and returns its
  // size; with a null dest only the size. -1 when it cannot be written.
  virtual int64_t SaveToMemory(uint8_t* dest, size_t capacity);
  bool Validate() const;
  virtual plat::CDibSection* GetDC();
  virtual plat::CDibSection* GetBitmap();
  virtual void ReleaseDC();
  void SetOwnsData(bool owns);

  uint8_t GetStateFlags() const { return uStateFlags; }
  uint8_t GetOptionFlags() const { return uOptionFlags; }
  void SetOptionFlags(uint8_t flags) { uOptionFlags = flags; }
  int GetPixelFormat() const { return iPixelFormat; }
  int GetWidth() const { return iWidth; }
  int GetHeight() const { return iHeight; }
  bool IsPalettized() const { return (uStateFlags & kImgStatePalettized) != 0; }
  bool IsGeneric() const { return (uStateFlags & kImgStateGeneric) != 0; }

 protected:
  // Chooses the span operations for a drawing onto a target of this depth.
  virtual void SelectSpanOps(int bitsPerPixel);

  int iRefCount = 1;
  uint8_t uStateFlags = 0;
  uint8_t uOptionFlags = 0;
  int iPixelFormat = 15;
  int iWidth = 0;
  int iHeight = 0;
  int iPitch = 0;
};

// A new generic image with its bitmap section (no pixels when the section
// cannot be made).
ImageHandle CreateGenericImage(int width, int height, int bitsPerPixel);
// A new empty palettized image (format 15, automatic colour count).
ImageHandle CreatePalettizedImage();

// Clips a source and a destination rectangle the way 1:1 drawing does;
// false when nothing is left. Exposed for the generic blit.
bool ClipBltRects(ImageRect& src, ImageRect& dst, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
