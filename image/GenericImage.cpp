/*
 * Holds a bitmap section and a separately stored alpha plane and treats them as one picture. The
 * constructor fixes size and depth; if the section cannot be made the size stays zero, and
 * drawing, flipping and saving test the section before they touch it. Drawing goes to the
 * platform's blits, or is handed to the other image when that one knows how to receive it. Flips
 * and clones carry the alpha plane along so it keeps matching the pixels. Saving composes the
 * complete file in memory before anything is written.
 */
#include "image/GenericImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"

CGenericImage::CGenericImage(int width, int height, int bitsPerPixel) {
  // Set before the section is made, so IsGeneric holds even for an image without pixels; only
  // kImgStatePixels tells the two apart.
  uStateFlags = kImgStateGeneric;
  iPixelFormat = bitsPerPixel;
  if (dib.Create(width, height, bitsPerPixel)) {
    uStateFlags |= kImgStatePixels;
    iWidth = width;
    iHeight = height;
    iPitch = dib.Pitch();
  }
}

CGenericImage::~CGenericImage() = default;

ImageHandle CreateGenericImage(int width, int height, int bitsPerPixel) {
  // The object starts with a count of 1, which the handle takes over; an extra AddRef here would
  // leak it.
  return ImageHandle(new CGenericImage(width, height, bitsPerPixel));
}

uint8_t* CGenericImage::CreateAlphaPlane() {
  // A zero-sized image gets an empty plane, which counts as no alpha, and the call then returns
  // null.
  vAlpha.assign(size_t(iWidth) * size_t(iHeight), 0);
  bHasAlpha = !vAlpha.empty();
  return GetAlphaPlane();
}

void CGenericImage::RemoveAlphaPlane() {
  // Swapping with a temporary gives the memory back, whereas clear would keep the capacity.
  std::vector<uint8_t>().swap(vAlpha);
  bHasAlpha = false;
  uStateFlags &= static_cast<uint8_t>(~kImgStateResampledAlpha);
}

bool CGenericImage::BltFromPalettized(CImage& source, const ImageRect& src, const ImageRect& dst) {
  if (!dib.IsValid() || (iPixelFormat != 15 && iPixelFormat != 16)) return false;
  // The source is asked to take on this image's 16-bit layout first, so the blit can change the
  // source image as well.
  source.SetPixelFormat(iPixelFormat);
  return source.DrawToRaw(dib.Pixels(), src, dst, iWidth, iHeight, iPitch, iPixelFormat);
}

void CGenericImage::BltRow(uint8_t*, int, int, int) {
  DebugPrintf("CQGenericDibImpl: BltRow() not currently supported, use palettized bitmap\n");
}

bool CGenericImage::Draw(plat::CDibSection* dc, int x, int y) {
  if (!dc || !dib.IsValid()) return false;
  return plat::DibBitBlt(*dc, x, y, iWidth, iHeight, dib, 0, 0);
}

bool CGenericImage::DrawRect(plat::CDibSection* dc, const ImageRect& src, const ImageRect& dst) {
  if (!dc || !dib.IsValid()) return false;
  int sw = src.right - src.left + 1, sh = src.bottom - src.top + 1;
  int dw = dst.right - dst.left + 1, dh = dst.bottom - dst.top + 1;
  // Matching sizes are not enough for the plain blit: a difference in depth also goes through the
  // stretch call, even at 1:1.
  if (sw == dw && sh == dh && dc->BitsPerPixel() == iPixelFormat)
    return plat::DibBitBlt(*dc, dst.left, dst.top, sw, sh, dib, src.left, src.top);
  return plat::DibStretchBlt(*dc, dst.left, dst.top, dw, dh, dib, src.left, src.top, sw, sh);
}

bool CGenericImage::StretchTo(CImage& dest, const ImageRect& src, const ImageRect& dst) {
  if (!dib.IsValid()) return false;
  // The destination does the work, so its type decides whether stretching is supported.
  return dest.StretchFrom(*this, src, dst);
}

void CGenericImage::AdjustGamma(double exponent) {
  auto adjust = [exponent](uint32_t c) {
    // Works on the 0 to 1 range and truncates: with exponent 0.5, 64 becomes 127. Exponents below
    // 1 brighten, those above 1 darken.
    return static_cast<uint32_t>(255.0 * std::pow(static_cast<double>(c) / 255.0, exponent));
  };
  for (int y = 0; y < iHeight; ++y)
    for (int x = 0; x < iWidth; ++x) {
      uint32_t c = dib.GetPixel(x, y);
      if (c == 0) continue;
      // GetPixel has red in the low byte and blue in the third, the reverse of the colour key's
      // order.
      uint32_t r = adjust(c & 0xFF), g = adjust((c >> 8) & 0xFF), b = adjust((c >> 16) & 0xFF);
      dib.SetPixel(x, y, (b << 16) | (g << 8) | r);
    }
}

bool CGenericImage::ConvertTo(CImage& dest, const ImageRect& src, const ImageRect& dst) {
  return dest.CreateFromRgbDithered(*this, src, dst);
}

int CGenericImage::HitTest(int x, int y) {
  if (!dib.IsValid() || x < 0 || y < 0 || x >= iWidth || y >= iHeight) return -1;
  // This path packs the stored bytes as blue, green, red from the top down with a zero low byte,
  // unlike the 0x00BBGGRR returned below. White gives 0xFFFFFF00, a negative int, so a miss must
  // be recognised by -1 and not by sign.
  if (iPixelFormat == 24 && !bHasAlpha) {
    const uint8_t* p = dib.Row(y) + 3 * size_t(x);
    return static_cast<int>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8));
  }
  uint32_t c = dib.GetPixel(x, y);  // 0x00BBGGRR
  if (IsColorKeyOn()) {
    // The key is held as 0xRRGGBB.
    uint32_t k = uColorKey;
    // Red and blue change places to match GetPixel: key 0x112233 is compared as 0x332211.
    uint32_t key = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
    if (c == key) return -1;
  }
  // Fully transparent pixels count as a miss; any other alpha is a hit.
  if (bHasAlpha && vAlpha[size_t(y) * size_t(iWidth) + size_t(x)] == 0) return -1;
  return static_cast<int>(c);
}

bool CGenericImage::SetPixel(int x, int y, uint32_t colour) { return dib.SetPixel(x, y, colour); }

ImageHandle CGenericImage::Clone() {
  auto* copy = new CGenericImage(iWidth, iHeight, iPixelFormat);
  // Both sections have the same width and depth, so one copy of pitch times height takes in every
  // row with its padding.
  if (copy->dib.IsValid() && dib.IsValid())
    std::memcpy(copy->dib.Pixels(), dib.Pixels(), size_t(iPitch) * size_t(iHeight));
  copy->uColorKey = uColorKey;
  copy->uOptionFlags = uOptionFlags;
  if (bHasAlpha) {
    copy->vAlpha = vAlpha;
    copy->bHasAlpha = true;
  }
  return ImageHandle(copy);
}

void CGenericImage::FlipVertical() {
  if (!dib.IsValid()) return;
  std::vector<uint8_t> tmp(static_cast<size_t>(iPitch));
  // Stopping at half the height swaps each pair once; with 5 rows, 0 and 4 then 1 and 3 change
  // places and row 2 stays.
  for (int y = 0; y < iHeight / 2; ++y) {
    uint8_t* a = dib.Row(y);
    uint8_t* b = dib.Row(iHeight - 1 - y);
    std::memcpy(tmp.data(), a, size_t(iPitch));
    std::memcpy(a, b, size_t(iPitch));
    std::memcpy(b, tmp.data(), size_t(iPitch));
  }
  if (bHasAlpha)
    for (int y = 0; y < iHeight / 2; ++y)
      std::swap_ranges(vAlpha.begin() + ptrdiff_t(y) * iWidth, vAlpha.begin() + ptrdiff_t(y + 1) * iWidth,
                       vAlpha.begin() + ptrdiff_t(iHeight - 1 - y) * iWidth);
}

void CGenericImage::FlipHorizontal() {
  if (!dib.IsValid()) return;
  size_t bpp = static_cast<size_t>(dib.BytesPerPixel());
  for (int y = 0; y < iHeight; ++y) {
    uint8_t* row = dib.Row(y);
    // Whole pixels are exchanged, so the byte order inside each one is preserved.
    for (int i = 0, j = iWidth - 1; i < j; ++i, --j)
      std::swap_ranges(row + size_t(i) * bpp, row + size_t(i + 1) * bpp, row + size_t(j) * bpp);
    if (bHasAlpha) {
      auto it = vAlpha.begin() + ptrdiff_t(y) * iWidth;
      std::reverse(it, it + iWidth);
    }
  }
}

bool CGenericImage::BuildBmp(std::vector<uint8_t>& out) const {
  out.clear();
  if (!dib.IsValid()) return false;
  // BMP has no 15-bit depth. Its plain 16-bit form already means 5-5-5, so only 5-6-5 has to spell
  // out its channel masks.
  int bits = iPixelFormat == 15 ? 16 : iPixelFormat;
  bool fields = iPixelFormat == 16;
  size_t paletteBytes = bits == 8 ? 1024 : fields ? 12 : 0;
  size_t rowBytes = static_cast<size_t>(plat::DibPitch(iWidth, iPixelFormat));
  // Pixels start at byte 54 for 24 bits, 66 with the three masks and 1078 with the 256-entry
  // palette.
  size_t offset = 14 + 40 + paletteBytes;
  size_t size = offset + rowBytes * size_t(iHeight);
  // Zero filling supplies the header fields, palette bytes and any row padding that are not
  // written explicitly.
  out.assign(size, 0);
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  WriteU32(p + 2, static_cast<uint32_t>(size));
  WriteU32(p + 10, static_cast<uint32_t>(offset));
  WriteU32(p + 14, 40);
  WriteU32(p + 18, static_cast<uint32_t>(iWidth));
  WriteU32(p + 22, static_cast<uint32_t>(iHeight));  // positive: rows bottom-up
  WriteU16(p + 26, 1);
  WriteU16(p + 28, static_cast<uint16_t>(bits));
  WriteU32(p + 30, fields ? 3 : 0);
  WriteU32(p + 34, static_cast<uint32_t>(rowBytes * size_t(iHeight)));
  WriteU32(p + 38, 2835);  // 72 dpi
  WriteU32(p + 42, 2835);
  if (fields) {
    WriteU32(p + 54, 0xF800);
    WriteU32(p + 58, 0x07E0);
    WriteU32(p + 62, 0x001F);
  } else if (bits == 8) {
    WriteU32(p + 46, 256);
    for (int i = 0; i < 256; ++i) {
      p[54 + 4 * i] = p[55 + 4 * i] = p[56 + 4 * i] = static_cast<uint8_t>(i);
    }
  }
  for (int y = 0; y < iHeight; ++y) std::memcpy(p + offset + rowBytes * size_t(iHeight - 1 - y), dib.Row(y), rowBytes);
  return true;
}

bool CGenericImage::SaveToFile(const char* name) {
  std::vector<uint8_t> bmp;
  if (!name || !BuildBmp(bmp)) return false;
  // Only a failed write is logged; a null name or an image without pixels fails silently above.
  if (!plat::WriteWholeFileAtomic(name, bmp.data(), bmp.size())) {
    LogFileCreateError(name);
    return false;
  }
  return true;
}

plat::CDibSection* CGenericImage::GetDC() {
  ReleaseDC();
  if (!dib.IsValid()) return nullptr;
  bDcHeld = true;
  // The caller borrows the image's own section, so drawing on it changes this image and the
  // pointer must not outlive it.
  return &dib;
}

plat::CDibSection* CGenericImage::GetBitmap() { return dib.IsValid() ? &dib : nullptr; }

void CGenericImage::ReleaseDC() { bDcHeld = false; }
