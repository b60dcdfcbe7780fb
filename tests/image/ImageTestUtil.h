/*
 * Builds small images in memory and predicts, one pixel at a time, what drawing them should give.
 * Plain and Coded both start from Header and append index bytes or coded rows, filling in the
 * total size last. Decode turns such an image into a grid of RefPx, and Apply puts one of those
 * onto a target pixel using plain arithmetic instead of lookup tables. Comparing a drawing routine
 * with this pair therefore checks it against separately written code.
 */
#pragma once
// Builders for small images in the stored layout and an independent,
// pixel-by-pixel reference of how they draw.
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/ImageFormat.h"

namespace imgtest {

// Returns the header and palette only. The callers here pass a total of 0 and patch the field once
// the pixel data is in place.
inline std::vector<uint8_t> Header(int w, int h, int coding, const std::vector<uint16_t>& pal, int fmt,
                                   uint32_t total) {
  std::vector<uint8_t> d(kImageHeaderSize + 2 * pal.size(), 0);
  ImageHeader hd;
  hd.uTotalSize = total;
  hd.iWidth = static_cast<int16_t>(w);
  hd.iHeight = static_cast<int16_t>(h);
  hd.uRowCoding = static_cast<uint8_t>(coding);
  hd.iPaletteCount = static_cast<int16_t>(pal.size());
  hd.uColorFormat = static_cast<uint8_t>(fmt);
  WriteImageHeader(d.data(), hd);
  for (size_t i = 0; i < pal.size(); ++i) WriteU16(d.data() + kImageHeaderSize + 2 * i, pal[i]);
  return d;
}

inline std::vector<uint8_t> Plain(int w, int h, const std::vector<uint16_t>& pal, const std::vector<uint8_t>& idx,
                                  int fmt = 15) {
  std::vector<uint8_t> d = Header(w, h, 0, pal, fmt, 0);
  d.insert(d.end(), idx.begin(), idx.end());
  WriteU32(d.data() + kImgOffTotalSize, static_cast<uint32_t>(d.size()));
  return d;
}

// Row bytes are copied as given, without adding an end code, so each row has to bring its own 0x00
// and a test can also pass in a broken row.
inline std::vector<uint8_t> Coded(int w, const std::vector<uint16_t>& pal,
                                  const std::vector<std::vector<uint8_t>>& rows, int fmt = 15) {
  int h = static_cast<int>(rows.size());
  std::vector<uint8_t> d = Header(w, h, 1, pal, fmt, 0);
  size_t table = d.size();
  // The whole offset table is reserved before any row is appended, because the offsets count from
  // the start of the image and would be wrong if the table grew later.
  d.resize(d.size() + 4 * rows.size());
  for (size_t y = 0; y < rows.size(); ++y) {
    WriteU32(d.data() + table + 4 * y, static_cast<uint32_t>(d.size()));
    d.insert(d.end(), rows[y].begin(), rows[y].end());
  }
  WriteU32(d.data() + kImgOffTotalSize, static_cast<uint32_t>(d.size()));
  return d;
}

enum Kind { kNone, kOpaque, kTrans, kShadow };
// iIndex matters for kOpaque and kTrans, iLevel for kTrans and kShadow. The defaults describe a
// pixel that is not drawn.
struct RefPx {
  Kind eKind = kNone;
  int iIndex = 0;
  int iLevel = 0;
};

// Every pixel of an image, read straight from the codes.
inline std::vector<RefPx> Decode(const std::vector<uint8_t>& d) {
  // Expects a valid image that is not packed: offsets and codes are followed without checks.
  ImageHeader h;
  ReadImageHeader(d.data(), d.size(), h);
  std::vector<RefPx> px(size_t(h.iWidth) * size_t(h.iHeight));
  size_t pix = ImagePixelOffset(h);
  for (int y = 0; y < h.iHeight; ++y) {
    RefPx* row = &px[size_t(y) * size_t(h.iWidth)];
    if (h.uRowCoding == 0) {
      for (int x = 0; x < h.iWidth; ++x) row[x] = {kOpaque, d[pix + size_t(y) * h.iWidth + x], 0};
      continue;
    }
    size_t p = ReadU32(&d[pix + 4 * size_t(y)]);
    int x = 0;
    // Pixels beyond the width are dropped, but x still advances so that the codes after them keep
    // their true position.
    auto put = [&](RefPx v) {
      if (x < h.iWidth) row[x] = v;
      ++x;
    };
    for (;;) {
      uint8_t c = d[p];
      // The ranges have to be tested from the top down, since a literal code is also at least
      // 0x80. The low six bits are the count: 0xC3 means 3 index bytes and moves p by 4.
      if (c >= 0xC0) {
        for (int k = 0; k < c - 0xC0; ++k) put({kOpaque, d[p + 1 + k], 0});
        p += 1 + (c - 0xC0);
      } else if (c >= 0x80) {
        for (int k = 0; k < c - 0x80; ++k) put({kOpaque, d[p + 1], 0});
        p += 2;
      } else if (c >= 1 && c <= 5) {
        int n = ReadU16(&d[p + 1]);
        for (int k = 0; k < n; ++k) {
          if (c == 1) put({kNone, 0, 0});
          if (c == 2) put({kTrans, d[p + 3 + 2 * k], d[p + 4 + 2 * k]});
          if (c == 3) put({kOpaque, d[p + 3 + k], 0});
          if (c == 4) put({kShadow, 0, d[p + 3 + k]});
          if (c == 5) put({kShadow, 0, d[p + 3]});
        }
        // Code 2 stores two bytes per pixel, code 5 one level for the whole span, and code 1
        // nothing beyond its count. With n = 2, code 2 moves p by 7.
        p += c == 1 ? 3 : c == 2 ? 3 + 2 * n : c == 5 ? 4 : 3 + n;
      } else {
        // Ends the row on 0 and equally on 0x06 to 0x7F, which start no code.
        break;
      }
    }
  }
  return px;
}

// The two products are divided separately, and the rounding depends on it: s = 0, d = 1, l = 16
// gives 0 + 1 - 0 = 1, where one division of the sum would give 0.
inline int Blend(int s, int d, int l) {
  int v = s * l / 32 + d - d * l / 32;
  return v < 0 ? 0 : v > 31 ? 31 : v;
}
// Level 31 gives black, yet level 0 is not neutral: 31 becomes 31 * 31 / 32 = 30.
inline int Dark(int d, int l) { return ((31 - l) * d) / 32; }

// Applies one reference pixel to a target pixel of the given depth; the
// palette is in the target's format for 15 and 16 bits, 5-5-5 otherwise.
inline void Apply(int bits, uint8_t* t, const RefPx& p, const std::vector<uint16_t>& pal) {
  if (p.eKind == kNone) return;
  uint16_t c = p.iIndex < static_cast<int>(pal.size()) ? pal[size_t(p.iIndex)] : 0;
  int sc[3], dc[3];  // red, green, blue, 5 bits
  if (bits == 16) {
    // Green has six bits in this format; shifting by 6 leaves out the lowest so that all
    // components have five.
    sc[0] = c >> 11, sc[1] = (c >> 6) & 31, sc[2] = c & 31;
  } else {
    sc[0] = (c >> 10) & 31, sc[1] = (c >> 5) & 31, sc[2] = c & 31;
  }
  uint32_t dv = 0;
  if (bits == 15 || bits == 16) {
    uint16_t v;
    std::memcpy(&v, t, 2);
    dv = v;
    if (bits == 16)
      dc[0] = v >> 11, dc[1] = (v >> 6) & 31, dc[2] = v & 31;
    else
      dc[0] = (v >> 10) & 31, dc[1] = (v >> 5) & 31, dc[2] = v & 31;
  } else {
    // Targets of 24 and 32 bits hold blue, green, red in that byte order.
    dc[0] = t[2] >> 3, dc[1] = t[1] >> 3, dc[2] = t[0] >> 3;
  }
  int out[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = p.eKind == kOpaque ? sc[i] : p.eKind == kTrans ? Blend(sc[i], dc[i], p.iLevel) : Dark(dc[i], p.iLevel);
  }
  // An opaque pixel takes the palette entry unchanged. Rebuilding it from five-bit parts would
  // lose the low green bit, turning 0x07E0 into 0x07C0.
  if (bits == 16 && p.eKind == kOpaque) {
    std::memcpy(t, &c, 2);
    return;
  }
  if (bits == 15 || bits == 16) {
    uint16_t v = bits == 16 ? uint16_t((out[0] << 11) | (out[1] << 6) | out[2])
                            : uint16_t((out[0] << 10) | (out[1] << 5) | out[2]);
    // Keeps the top bit of the palette entry, which the rebuilt value would have cleared.
    if (bits == 15 && p.eKind == kOpaque) v = c;
    (void)dv;
    std::memcpy(t, &v, 2);
  } else {
    t[0] = uint8_t(out[2] << 3), t[1] = uint8_t(out[1] << 3), t[2] = uint8_t(out[0] << 3);
    if (bits == 32) t[3] = 0;
  }
}

}  // namespace imgtest
