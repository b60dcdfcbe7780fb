/*
 * Provides reference counting through handles, the clipping for unscaled and doubled drawing, and
 * the fallback behaviour of the image interface. A raw draw first picks doubled or 1:1 mode from
 * the unclipped sizes, then clips, selects the span operations for the target depth and finally
 * feeds rows to the virtual row functions. Image to image blits are passed to the destination,
 * chosen by the kind of source. The base versions of optional operations do nothing or report
 * failure, so a derived class overrides just what it supports.
 */
#include "image/Image.h"

#include <algorithm>

#include "core/DebugLog.h"

ImageHandle::ImageHandle(const ImageHandle& other) : pImage(other.pImage) {
  if (pImage) pImage->AddRef();
}

ImageHandle& ImageHandle::operator=(const ImageHandle& other) {
  if (other.pImage) other.pImage->AddRef();
  Reset();
  pImage = other.pImage;
  return *this;
}

ImageHandle& ImageHandle::operator=(ImageHandle&& other) noexcept {
  // Without this test, moving a handle onto itself would release its image and leave it empty.
  if (this != &other) {
    Reset();
    pImage = other.pImage;
    other.pImage = nullptr;
  }
  return *this;
}

ImageHandle::~ImageHandle() { Reset(); }

void ImageHandle::Reset() {
  CImage* p = pImage;
  // The member is cleared before the release, so the handle already reads as empty while the image
  // is being destroyed.
  pImage = nullptr;
  if (p) p->Release();
}

void CImage::Release() {
  // The count starts at 1 for the creator. Images must come from new, and the object may be gone
  // once this returns.
  if (--iRefCount <= 0) delete this;
}

bool CImage::SetData(uint8_t*, size_t) { return false; }
bool CImage::BltFromPalettized(CImage&, const ImageRect&, const ImageRect&) { return false; }
bool CImage::BltFromGeneric(CImage&, const ImageRect&, const ImageRect&) { return false; }
bool CImage::StretchFrom(CImage&, const ImageRect&, const ImageRect&) { return false; }
bool CImage::CreateFromRgbDithered(CImage&, const ImageRect&, const ImageRect&) { return false; }
void CImage::BltRow(uint8_t*, int, int, int) {}

void CImage::BltRows(uint8_t* dst, ptrdiff_t pitch, int firstRow, int rows, int firstX, int count) {
  // The pitch is signed, so a negative one walks up a bottom-up target.
  for (int i = 0; i < rows; ++i, dst += pitch) BltRow(dst, firstRow + i, firstX, count);
}
void CImage::BltRow2x(uint8_t*, int, int, int, int) {}
bool CImage::Draw(plat::CDibSection*, int, int) { return false; }
bool CImage::DrawRect(plat::CDibSection*, const ImageRect&, const ImageRect&) { return false; }

bool CImage::BltTo(CImage& dest, int x, int y) {
  // Rectangles include their right and bottom edges, so a width of 10 ends at column 9.
  ImageRect s{0, 0, iWidth - 1, iHeight - 1};
  ImageRect d{x, y, x + iWidth - 1, y + iHeight - 1};
  return BltTo(dest, s, d);
}

bool CImage::BltTo(CImage& dest, const ImageRect& src, const ImageRect& dst) {
  // The source's kind selects the method and the destination's class implements it; a destination
  // without that method returns false.
  if (IsPalettized()) return dest.BltFromPalettized(*this, src, dst);
  return dest.BltFromGeneric(*this, src, dst);
}

bool CImage::StretchTo(CImage&, const ImageRect&, const ImageRect&) { return false; }

bool CImage::DrawTo(const PixelTarget& target, const ImageRect& dst) {
  ImageRect s{0, 0, iWidth - 1, iHeight - 1};
  return DrawTo(target, s, dst);
}

bool CImage::DrawTo(const PixelTarget& target, const ImageRect& src, const ImageRect& dst) {
  return DrawToRaw(target.pPixels, src, dst, target.iWidth, target.iHeight, target.iPitch, target.iBitsPerPixel);
}

// Near edges are clipped first, moving both rectangles together so that pixels stay paired; far
// edges follow and the smaller extent wins. When nothing is left, both arguments keep their
// original values.
bool ClipBltRects(ImageRect& src, ImageRect& dst, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  // 64-bit so that extreme rectangles cannot overflow while being moved.
  int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
  int64_t dl = dst.left, dt = dst.top, dr = dst.right, db = dst.bottom;
  // A source starting at -3 drawn at 5 becomes source 0 drawn at 8: the missing columns shift the
  // destination instead of closing up.
  if (sl < 0) {
    dl -= sl;
    sl = 0;
  }
  if (st < 0) {
    dt -= st;
    st = 0;
  }
  // Runs after the source step because that step can move dl. It only increases sl, so the source
  // edge cannot turn negative again.
  if (dl < 0) {
    sl -= dl;
    dl = 0;
  }
  if (dt < 0) {
    st -= dt;
    dt = 0;
  }
  sr = std::min<int64_t>(sr, srcWidth - 1);
  sb = std::min<int64_t>(sb, srcHeight - 1);
  dr = std::min<int64_t>(dr, dstWidth - 1);
  db = std::min<int64_t>(db, dstHeight - 1);
  // Source 0 to 9 drawn at 5 on a target 12 wide leaves columns 5 to 11, so the source is cut to 0
  // to 6.
  if (sr - sl > dr - dl) sr = sl + (dr - dl);
  if (sb - st > db - dt) sb = st + (db - dt);
  if (sr < sl || sb < st) return false;
  src = ImageRect{int(sl), int(st), int(sr), int(sb)};
  dst = ImageRect{int(dl), int(dt), int(dl + (sr - sl)), int(dt + (sb - st))};
  return true;
}

// Doubled drawing clips by whole source pixels: a source pixel is drawn only
// when its whole 2 by 2 block fits the target and the destination rectangle.
static bool ClipDoubledRects(ImageRect& src, ImageRect& dst, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
  int64_t dl = dst.left, dt = dst.top, dr = dst.right, db = dst.bottom;
  if (sl < 0) {
    // One missing source column stands for two destination columns.
    dl -= 2 * sl;
    sl = 0;
  }
  if (st < 0) {
    dt -= 2 * st;
    st = 0;
  }
  if (dl < 0) {
    // Rounds up to drop a block that is only half visible. With dl at -3, k is 2: source columns 0
    // and 1 go, and drawing starts at column 1 while column 0 stays untouched.
    int64_t k = (1 - dl) / 2;
    sl += k;
    dl += 2 * k;
  }
  if (dt < 0) {
    int64_t k = (1 - dt) / 2;
    st += k;
    dt += 2 * k;
  }
  sr = std::min<int64_t>(sr, srcWidth - 1);
  sb = std::min<int64_t>(sb, srcHeight - 1);
  dr = std::min<int64_t>(dr, dstWidth - 1);
  db = std::min<int64_t>(db, dstHeight - 1);
  // An odd column or row left over at the far edge holds no whole block and is not drawn.
  int64_t cols = (dr - dl + 1) / 2, rows = (db - dt + 1) / 2;
  // Zero columns puts sr just before sl, so the emptiness test below catches it.
  if (dr < dl) cols = 0;
  if (db < dt) rows = 0;
  sr = std::min(sr, sl + cols - 1);
  sb = std::min(sb, st + rows - 1);
  if (sr < sl || sb < st) return false;
  src = ImageRect{int(sl), int(st), int(sr), int(sb)};
  dst = ImageRect{int(dl), int(dt), int(dl + 2 * (sr - sl) + 1), int(dt + 2 * (sb - st) + 1)};
  return true;
}

bool CImage::DrawToRaw(void* pixels, const ImageRect& src, const ImageRect& dst, int width, int height, int pitch,
                       int bitsPerPixel) {
  // The span operations write whole 16, 24 or 32-bit pixels; an 8-bit
  // target would be written past its rows.
  if (!pixels || (bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) return false;
  // Inclusive extents need a + 1, which could overflow int for extreme rectangles.
  int64_t sw = int64_t(src.right) - src.left + 1, sh = int64_t(src.bottom) - src.top + 1;
  int64_t dw = int64_t(dst.right) - dst.left + 1, dh = int64_t(dst.bottom) - dst.top + 1;
  // Both axes must be exactly twice the source. Other ratios are not scaled: they are drawn 1:1
  // and cut to the smaller rectangle.
  bool doubled = sw > 0 && sh > 0 && dw == 2 * sw && dh == 2 * sh;
  ImageRect s = src, d = dst;
  bool ok = doubled ? ClipDoubledRects(s, d, iWidth, iHeight, width, height)
                    : ClipBltRects(s, d, iWidth, iHeight, width, height);
  if (!ok) return false;
  // Must come before the row calls, which draw through the operations selected here.
  SelectSpanOps(bitsPerPixel);
  // 15-bit pixels occupy two bytes, but 15 / 8 would give 1.
  int bpp = bitsPerPixel == 15 ? 2 : bitsPerPixel / 8;
  uint8_t* row =
      static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(d.top) * pitch + static_cast<ptrdiff_t>(d.left) * bpp;
  int count = s.right - s.left + 1;
  if (!doubled) {
    BltRows(row, pitch, s.top, s.bottom - s.top + 1, s.left, count);
    return true;
  }
  for (int y = s.top; y <= s.bottom; ++y) {
    // Receives the pitch because it fills two target rows for each source row; the pointer then
    // moves on by both.
    BltRow2x(row, y, s.left, count, pitch);
    row += 2 * static_cast<ptrdiff_t>(pitch);
  }
  return true;
}

bool CImage::SetPixelFormat(int) { return false; }
void CImage::AdjustGamma(double) {}
void CImage::SetFixedColorCount(int) {}
const uint16_t* CImage::GetPalette(int* count) {
  // The count is zeroed along with the null result, so a caller looping over the palette does
  // nothing.
  if (count) *count = 0;
  return nullptr;
}
bool CImage::ConvertTo(CImage&, const ImageRect&, const ImageRect&) { return false; }

void CImage::GetSize(int* width, int* height) const {
  if (width) *width = iWidth;
  if (height) *height = iHeight;
}

void CImage::SetColorKey(uint32_t) {}
int CImage::HitTest(int, int) { return -1; }
bool CImage::SetPixel(int, int, uint32_t) { return false; }
ImageRect CImage::GetBounds() { return ImageRect{0, 0, iWidth - 1, iHeight - 1}; }
int CImage::FindFirstVisibleRow(int, int*) { return -1; }
bool CImage::BuildPairTable() { return false; }
ImageHandle CImage::Clone() { return ImageHandle(); }
void CImage::FlipVertical() {}
void CImage::FlipHorizontal() {}
bool CImage::SaveToFile(const char*) { return false; }
int64_t CImage::SaveToMemory(uint8_t*, size_t) { return -1; }

bool CImage::Validate() const {
  // Looks only at flag bits, so a generic image whose bitmap could not be made still passes.
  if (uStateFlags & (kImgStateGeneric | 0x10 | kImgStatePalettized)) return true;
  DebugPrintf("Invalid DIB\n");
  return false;
}

plat::CDibSection* CImage::GetDC() { return nullptr; }
plat::CDibSection* CImage::GetBitmap() { return nullptr; }
void CImage::ReleaseDC() {}

// Only records the ownership bit; no memory is allocated or freed here.
void CImage::SetOwnsData(bool owns) {
  if (owns)
    uStateFlags |= kImgStateOwnsData;
  else
    uStateFlags &= static_cast<uint8_t>(~kImgStateOwnsData);
}

void CImage::SelectSpanOps(int) {}
