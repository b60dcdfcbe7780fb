// Blits between generic images: span callbacks by destination and source
// depth, stretching when the sizes differ, and area-weighted resampling.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ByteStream.h"
#include "image/GenericImage.h"
#include "image/ImageMessage.h"

namespace {

// Describes one row of a blit. Coordinates and count are in pixels, pitches in bytes.
// BltFromGeneric sets the pointers, pitches and key once and changes only the four coordinates
// from row to row.
struct SpanArgs {
  const uint8_t* pSrc;  // source pixels (whole image)
  uint8_t* pDst;        // destination pixels (whole image)
  int iSrcX, iSrcY, iDstX, iDstY, iCount;
  int iSrcPitch, iDstPitch;
  const uint8_t* pAlpha;  // source alpha plane or null
  int iAlphaPitch;
  uint32_t uKey;  // 0xRRGGBB
  bool bKeyOn;
  bool bMask;
};

using SpanFn = void (*)(const SpanArgs&);

// The row is widened before it is multiplied by the pitch, so the offset into a large image is not
// limited to int.
inline const uint8_t* SrcAt(const SpanArgs& a, int bpp) {
  return a.pSrc + ptrdiff_t(a.iSrcY) * a.iSrcPitch + ptrdiff_t(a.iSrcX) * bpp;
}
inline uint8_t* DstAt(const SpanArgs& a, int bpp) {
  return a.pDst + ptrdiff_t(a.iDstY) * a.iDstPitch + ptrdiff_t(a.iDstX) * bpp;
}
inline const uint8_t* AlphaAt(const SpanArgs& a) {
  return a.pAlpha ? a.pAlpha + ptrdiff_t(a.iSrcY) * a.iAlphaPitch + a.iSrcX : nullptr;
}
inline void S16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Compares three bytes in blue, green, red memory order, the low byte of the key being blue. It
// therefore suits 24-bit source pixels only.
inline bool IsKey(const SpanArgs& a, const uint8_t* s) {
  return s[0] == (a.uKey & 0xFF) && s[1] == ((a.uKey >> 8) & 0xFF) && s[2] == ((a.uKey >> 16) & 0xFF);
}
inline int Clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Serves 15 to 15 and 16 to 16, where the layouts match. Key and alpha plane play no part.
void CopyRows16(const SpanArgs& a) { std::memcpy(DstAt(a, 2), SrcAt(a, 2), size_t(a.iCount) * 2); }

void Span565To555(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 2);
  uint8_t* d = DstAt(a, 2);
  for (int i = 0; i < a.iCount; ++i) {
    unsigned v = ReadU16(s + 2 * i);
    // Shifting by 6 drops the lowest green bit and moves red down by one, so 0xFFFF becomes
    // 0x7FFF.
    S16(d + 2 * i, ((v >> 6) << 5) | (v & 31));
  }
}

void Span555To565(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 2);
  uint8_t* d = DstAt(a, 2);
  for (int i = 0; i < a.iCount; ++i) {
    unsigned v = ReadU16(s + 2 * i);
    // Green gains a low bit that stays 0, so 0x7FFF becomes 0xFFDF. A set top bit in the source is
    // shifted out, because S16 stores only 16 bits.
    S16(d + 2 * i, ((v >> 5) << 6) | (v & 31));
  }
}

// One body serves both 16-bit layouts; only red's position and green's width differ. An alpha
// plane takes precedence: when there is one, the colour key is not consulted.
template <bool k565>
void Span24To16(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 3);
  uint8_t* d = DstAt(a, 2);
  const uint8_t* al = AlphaAt(a);
  constexpr int kRShift = k565 ? 11 : 10;
  constexpr int kGBits = k565 ? 6 : 5;
  constexpr int kGMax = (1 << kGBits) - 1;
  for (int i = 0; i < a.iCount; ++i, s += 3, d += 2) {
    int sr = s[2] >> 3, sg = s[1] >> (8 - kGBits), sb = s[0] >> 3;
    if (al) {
      // Alpha 0 to 255 becomes level 0 to 31, while the blend divides by 32. Even alpha 255
      // therefore keeps a trace of the destination: source 31 over 0 gives 30, and source 0 over
      // 31 gives 1.
      int level = al[i] / 8;
      unsigned v = ReadU16(d);
      int dr = (v >> kRShift) & 31, dg = (v >> 5) & kGMax, db = v & 31;
      dr = Clamp(dr + ((sr * level) >> 5) - ((level * dr) >> 5), 31);
      dg = Clamp(dg + ((sg * level) >> 5) - ((level * dg) >> 5), kGMax);
      db = Clamp(db + ((sb * level) >> 5) - ((level * db) >> 5), 31);
      S16(d, unsigned(dr << kRShift) | unsigned(dg << 5) | unsigned(db));
    } else if (a.bKeyOn && IsKey(a, s)) {
      continue;
    } else {
      S16(d, unsigned(sr << kRShift) | unsigned(sg << 5) | unsigned(sb));
    }
  }
}

void Span565To24(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 2);
  uint8_t* d = DstAt(a, 3);
  for (int i = 0; i < a.iCount; ++i, d += 3) {
    unsigned v = ReadU16(s + 2 * i);
    // The bits that 5-6-5 lacks are left at 0, so white 0xFFFF comes out as 248, 252, 248 and not
    // as 255 in each channel.
    d[0] = static_cast<uint8_t>(v << 3);
    d[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
    d[2] = static_cast<uint8_t>((v >> 8) & 0xF8);
  }
}

void Span24To24(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 3);
  uint8_t* d = DstAt(a, 3);
  const uint8_t* al = AlphaAt(a);
  // With neither alpha nor key no pixel needs a decision, so the whole span is copied at once.
  if (!al && !a.bKeyOn) {
    std::memcpy(d, s, size_t(a.iCount) * 3);
    return;
  }
  for (int i = 0; i < a.iCount; ++i, s += 3, d += 3) {
    // Mask mode makes a hard cut at half alpha instead of blending. Pixels below 128 are
    // overwritten with the key colour, so the result can be drawn later as a keyed image. With
    // kColorKeyOff those bits are 0 and black is written.
    if (al && a.bMask) {
      if (al[i] >= 128) {
        std::memcpy(d, s, 3);
      } else {
        d[0] = static_cast<uint8_t>(a.uKey);
        d[1] = static_cast<uint8_t>(a.uKey >> 8);
        d[2] = static_cast<uint8_t>(a.uKey >> 16);
      }
    } else if (al) {
      // Alpha 0 leaves the destination as it was. Alpha 128 with source 200 over 100 gives 100 +
      // 100 - 50 = 150.
      int alpha = al[i];
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(Clamp(s[c] * alpha / 256 + d[c] - d[c] * alpha / 256, 255));
    } else if (!IsKey(a, s)) {
      std::memcpy(d, s, 3);
    }
  }
}

void Span32To24(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 4);
  uint8_t* d = DstAt(a, 3);
  // The fourth source byte is dropped, not used as alpha.
  for (int i = 0; i < a.iCount; ++i) std::memcpy(d + 3 * i, s + 4 * i, 3);
}

void Span24To32(const SpanArgs& a) {
  const uint8_t* s = SrcAt(a, 3);
  uint8_t* d = DstAt(a, 4);
  // Three bytes are written for each pixel; the fourth destination byte keeps its old value.
  for (int i = 0; i < a.iCount; ++i) std::memcpy(d + 4 * i, s + 3 * i, 3);
}

// What a depth pair leads to: None draws nothing but still counts as success, Message reports the
// pair and fails, Span runs the callback.
enum class Cell { None, Message, Span };
struct CellEntry {
  Cell eKind;
  SpanFn pFn;
};

int DepthIndex(int bits) {
  switch (bits) {
    case 8:
      return 0;
    case 15:
      return 1;
    case 16:
      return 2;
    case 24:
      return 3;
    case 32:
      return 4;
    default:
      return -1;
  }
}

// Rows are destination depths and columns source depths, both in DepthIndex order, so a new depth
// needs a row, a column and an index. Depths outside the list are treated as None.
CellEntry LookupCell(int dstBits, int srcBits) {
  constexpr CellEntry N{Cell::None, nullptr}, M{Cell::Message, nullptr};
  static const CellEntry table[5][5] = {
      /* 8  */ {M, M, M, M, N},
      /* 15 */ {N, {Cell::Span, CopyRows16}, {Cell::Span, Span565To555}, {Cell::Span, Span24To16<false>}, N},
      /* 16 */ {M, {Cell::Span, Span555To565}, {Cell::Span, CopyRows16}, {Cell::Span, Span24To16<true>}, N},
      /* 24 */ {M, N, {Cell::Span, Span565To24}, {Cell::Span, Span24To24}, {Cell::Span, Span32To24}},
      /* 32 */ {N, N, N, {Cell::Span, Span24To32}, N},
  };
  int di = DepthIndex(dstBits), si = DepthIndex(srcBits);
  if (di < 0 || si < 0) return N;
  return table[di][si];
}

}  // namespace

bool CGenericImage::BltFromGeneric(CImage& source, const ImageRect& src, const ImageRect& dst) {
  if (!source.IsGeneric()) return false;
  CGenericImage& s = static_cast<CGenericImage&>(source);
  // Rectangles wholly outside either image are turned away first, so they neither reach the
  // stretch nor raise the message.
  if (src.bottom < 0 || src.top >= s.iHeight || src.left >= s.iWidth || src.right < 0) return false;
  if (dst.bottom < 0 || dst.right < 0 || dst.left >= iWidth || dst.top >= iHeight) return false;
  if (!dib.IsValid() || !s.dib.IsValid()) return false;
  int sw = src.right - src.left + 1, sh = src.bottom - src.top + 1;
  int dw = dst.right - dst.left + 1, dh = dst.bottom - dst.top + 1;
  // A size difference bypasses the table, so colour key and alpha plane have no effect on this
  // path.
  if (sw != dw || sh != dh) {
    plat::DibStretchBlt(dib, dst.left, dst.top, dw, dh, s.dib, src.left, src.top, sw, sh);
    return true;
  }
  CellEntry cell = LookupCell(iPixelFormat, s.iPixelFormat);
  if (cell.eKind == Cell::Message) {
    char text[96];
    std::snprintf(text, sizeof text, "Source Dib = %i Bpp, Dest Dib = %i Bpp.",
                  s.iPixelFormat == 15 ? 16 : s.iPixelFormat, iPixelFormat == 15 ? 16 : iPixelFormat);
    ShowImageMessage("Unsupported blt", text);
    return false;
  }
  // Clipping works on copies because the caller's rectangles are const. It runs before the None
  // test, so an empty overlap fails even for a pair that draws nothing.
  ImageRect r = src, d = dst;
  if (!ClipBltRects(r, d, s.iWidth, s.iHeight, iWidth, iHeight)) return false;
  if (cell.eKind == Cell::None) return true;
  SpanArgs a{};
  a.pSrc = s.dib.Pixels();
  a.pDst = dib.Pixels();
  a.iSrcPitch = s.iPitch;
  a.iDstPitch = iPitch;
  a.pAlpha = s.GetAlphaPlane();
  // The alpha plane has one byte per pixel and no row padding, so its pitch is the width and not
  // the bitmap's pitch.
  a.iAlphaPitch = s.iWidth;
  // The top byte only says whether the key is on; it is stripped here so that just the colour is
  // compared or written.
  a.uKey = s.uColorKey & 0xFFFFFF;
  a.bKeyOn = s.IsColorKeyOn();
  a.bMask = (s.uOptionFlags & kImgOptMaskMode) != 0;
  a.iCount = r.right - r.left + 1;
  for (int i = 0; i <= r.bottom - r.top; ++i) {
    a.iSrcX = r.left;
    a.iSrcY = r.top + i;
    a.iDstX = d.left;
    a.iDstY = d.top + i;
    cell.pFn(a);
  }
  return true;
}

// Resamples 24-bit pixels by area: each destination pixel averages the source region it covers,
// weighted by overlap. Destination pixels outside this image are skipped one by one, so the scale
// still follows the full rectangles.
bool CGenericImage::StretchFrom(CImage& source, const ImageRect& src, const ImageRect& dst) {
  if (!source.IsGeneric()) return false;
  CGenericImage& s = static_cast<CGenericImage&>(source);
  if (s.iPixelFormat != 24 || iPixelFormat != 24 || !dib.IsValid() || !s.dib.IsValid()) return false;
  int rw = src.right - src.left + 1, rh = src.bottom - src.top + 1;
  int dw = dst.right - dst.left + 1, dh = dst.bottom - dst.top + 1;
  if (rw <= 0 || rh <= 0 || dw <= 0 || dh <= 0) return false;
  double sx = double(rw) / dw, sy = double(rh) / dh;
  const uint8_t* salpha = s.GetAlphaPlane();
  // Stays null when the source has no alpha; a plane this image already has is then left alone.
  // Otherwise the whole plane is cleared first, including pixels outside dst.
  uint8_t* dalpha = nullptr;
  if (salpha) {
    // The alpha plane always matches the bitmap's own size, so that later
    // blits can index it by the image width.
    dalpha = CreateAlphaPlane();
    uStateFlags |= kImgStateResampledAlpha;
  }
  // Equal sizes divide to exactly 1.0, so comparing doubles is reliable here and the pixels can be
  // copied without rounding.
  bool unit = sx == 1.0 && sy == 1.0;
  for (int i = 0; i < dh; ++i) {
    int ty = dst.top + i;
    if (ty < 0 || ty >= iHeight) continue;
    for (int j = 0; j < dw; ++j) {
      int tx = dst.left + j;
      if (tx < 0 || tx >= iWidth) continue;
      uint8_t* out = dib.Row(ty) + 3 * size_t(tx);
      uint8_t* outA = dalpha ? dalpha + size_t(ty) * size_t(iWidth) + size_t(tx) : nullptr;
      if (unit) {
        int fx = src.left + j, fy = src.top + i;
        if (fx < 0 || fy < 0 || fx >= s.iWidth || fy >= s.iHeight) continue;
        std::memcpy(out, s.dib.Row(fy) + 3 * size_t(fx), 3);
        if (outA) *outA = salpha[size_t(fy) * size_t(s.iWidth) + size_t(fx)];
        continue;
      }
      double x0 = j * sx, x1 = (j + 1) * sx, y0 = i * sy, y1 = (i + 1) * sy;
      // The 0.001 keeps a region that ends on a pixel boundary from taking in the next pixel.
      // Three pixels shrunk to two give sx 1.5: the first covers 0 to 1.5 with weights 1 and 0.5,
      // the second 1.5 to 3 with 0.5 and 1.
      int k0 = int(y0), k1 = int(y1 - 0.001), l0 = int(x0), l1 = int(x1 - 0.001);
      double sum[4] = {0, 0, 0, 0}, weight = 0;
      bool clipped = false;
      for (int k = k0; k <= k1; ++k) {
        int fy = src.top + k;
        double wy = std::min<double>(k + 1, y1) - std::max<double>(k, y0);
        if (fy < 0 || fy >= s.iHeight) {
          clipped = true;
          continue;
        }
        for (int l = l0; l <= l1; ++l) {
          int fx = src.left + l;
          if (fx < 0 || fx >= s.iWidth) {
            clipped = true;
            continue;
          }
          double w = wy * (std::min<double>(l + 1, x1) - std::max<double>(l, x0));
          if (w <= 0) continue;
          const uint8_t* p = s.dib.Row(fy) + 3 * size_t(fx);
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
          if (salpha) sum[3] += w * salpha[size_t(fy) * size_t(s.iWidth) + size_t(fx)];
          weight += w;
        }
      }
      // No source pixel lies under this one, so the destination keeps its colour and there is no
      // division by zero.
      if (weight <= 0) continue;
      // Pixels beyond the source's edge do not darken the edge.
      double div = clipped ? weight : sx * sy;
      // Source values 10, 20, 30 shrunk to two pixels give (10 + 0.5 * 20) / 1.5 = 13.3, stored as
      // 13, then 26. The cap catches sums that rounding pushes above 255.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min(255.0, sum[c] / div));
      if (outA) *outA = static_cast<uint8_t>(std::min(255.0, sum[3] / div));
    }
  }
  return true;
}
