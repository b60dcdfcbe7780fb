#pragma once
// Loose comparison of a screenshot with a stored reference picture. Both are
// reduced to a small thumbnail first (box filter), so that font hinting, a
// driver's rounding or a pixel of shift do not count; then the thumbnails
// must agree on the whole (mean absolute difference per channel) and in
// every cell of a coarse grid (a missing panel or button cannot hide in a
// good mean). References are uncompressed 24-bit TGA thumbnails.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"

namespace shotcmp {

struct Image {
  int iWidth = 0, iHeight = 0;
  std::vector<uint8_t> vRgb;  // top row first
  bool Ok() const { return iWidth > 0 && iHeight > 0 && vRgb.size() == size_t(iWidth) * size_t(iHeight) * 3; }
  const uint8_t* At(int x, int y) const { return &vRgb[(size_t(y) * size_t(iWidth) + size_t(x)) * 3]; }
};

// Each output pixel is the mean of a factor-by-factor block; a rim that
// does not fill a block is dropped.
inline Image Reduce(const uint8_t* rgb, int width, int height, int factor) {
  Image out;
  if (!rgb || factor <= 0 || width < factor || height < factor) return out;
  out.iWidth = width / factor, out.iHeight = height / factor;
  out.vRgb.resize(size_t(out.iWidth) * size_t(out.iHeight) * 3);
  for (int y = 0; y < out.iHeight; ++y)
    for (int x = 0; x < out.iWidth; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = rgb + (size_t(y * factor + dy) * size_t(width) + size_t(x * factor + dx)) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      for (int c = 0; c < 3; ++c) out.vRgb[(size_t(y) * size_t(out.iWidth) + size_t(x)) * 3 + size_t(c)] = uint8_t(sum[c] / (factor * factor));
    }
  return out;
}

// Type 2 (uncompressed true colour), 24 bits, stored bottom-up.
inline bool WriteTga(const std::string& path, const Image& img) {
  if (!img.Ok() || img.iWidth > 0xffff || img.iHeight > 0xffff) return false;
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = uint8_t(img.iWidth), f[13] = uint8_t(img.iWidth >> 8);
  f[14] = uint8_t(img.iHeight), f[15] = uint8_t(img.iHeight >> 8);
  f[16] = 24;
  for (int y = img.iHeight - 1; y >= 0; --y)
    for (int x = 0; x < img.iWidth; ++x) {
      const uint8_t* p = img.At(x, y);
      f.push_back(p[2]), f.push_back(p[1]), f.push_back(p[0]);
    }
  return plat::WriteWholeFileAtomic(path, f.data(), f.size());
}

// Reads what WriteTga writes (either row order); anything else is refused.
inline Image ReadTga(const std::string& path) {
  Image img;
  std::vector<uint8_t> f;
  if (!plat::ReadWholeFile(path, f) || f.size() < 18) return img;
  const int idLength = f[0], w = f[12] | f[13] << 8, h = f[14] | f[15] << 8;
  if (f[1] != 0 || f[2] != 2 || f[16] != 24 || w <= 0 || h <= 0) return img;
  const size_t at = 18 + size_t(idLength);
  if (f.size() < at + size_t(w) * size_t(h) * 3) return img;
  const bool topDown = (f[17] & 0x20) != 0;
  img.iWidth = w, img.iHeight = h;
  img.vRgb.resize(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &f[at + (size_t(topDown ? y : h - 1 - y) * size_t(w) + size_t(x)) * 3];
      uint8_t* q = &img.vRgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  return img;
}

struct Tolerance {
  double fMeanPerChannel = 10.0;  // whole picture, 0..255
  int iGridColumns = 8, iGridRows = 6;
  double fCellPerChannel = 28.0;  // mean of one grid cell, 0..255
};

struct Result {
  bool bMatch = false;
  double fMean[3] = {0, 0, 0};
  double fWorstCell = 0;
  int iWorstColumn = -1, iWorstRow = -1;
  std::string sWhy;
};

inline Result Compare(const Image& shot, const Image& reference, const Tolerance& tol = {}) {
  Result r;
  if (!shot.Ok() || !reference.Ok()) {
    r.sWhy = "a picture is missing or unreadable";
    return r;
  }
  if (shot.iWidth != reference.iWidth || shot.iHeight != reference.iHeight) {
    std::ostringstream s;
    s << "sizes differ: " << shot.iWidth << "x" << shot.iHeight << " against " << reference.iWidth << "x"
      << reference.iHeight;
    r.sWhy = s.str();
    return r;
  }
  const int cols = std::max(1, std::min(tol.iGridColumns, shot.iWidth));
  const int rows = std::max(1, std::min(tol.iGridRows, shot.iHeight));
  std::vector<double> cellDiff(size_t(cols) * size_t(rows) * 3, 0.0);
  std::vector<int> cellCount(size_t(cols) * size_t(rows), 0);
  double total[3] = {0, 0, 0};
  for (int y = 0; y < shot.iHeight; ++y)
    for (int x = 0; x < shot.iWidth; ++x) {
      const uint8_t* a = shot.At(x, y);
      const uint8_t* b = reference.At(x, y);
      const size_t cell = size_t(y * rows / shot.iHeight) * size_t(cols) + size_t(x * cols / shot.iWidth);
      ++cellCount[cell];
      for (int c = 0; c < 3; ++c) {
        total[c] += std::abs(int(a[c]) - int(b[c]));
        // Signed per cell: the cell's mean colour is compared, not its pixels.
        cellDiff[cell * 3 + size_t(c)] += int(a[c]) - int(b[c]);
      }
    }
  const double n = double(shot.iWidth) * double(shot.iHeight);
  bool meanOk = true;
  for (int c = 0; c < 3; ++c) {
    r.fMean[c] = total[c] / n;
    meanOk &= r.fMean[c] <= tol.fMeanPerChannel;
  }
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const size_t cell = size_t(row) * size_t(cols) + size_t(col);
      if (cellCount[cell] == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const double d = std::abs(cellDiff[cell * 3 + size_t(c)]) / cellCount[cell];
        if (d > r.fWorstCell) r.fWorstCell = d, r.iWorstColumn = col, r.iWorstRow = row;
      }
    }
  r.bMatch = meanOk && r.fWorstCell <= tol.fCellPerChannel;
  std::ostringstream s;
  s << "mean difference r/g/b " << r.fMean[0] << "/" << r.fMean[1] << "/" << r.fMean[2] << " (limit "
    << tol.fMeanPerChannel << "), worst grid cell " << r.fWorstCell << " at column " << r.iWorstColumn << " row "
    << r.iWorstRow << " (limit " << tol.fCellPerChannel << ")";
  r.sWhy = s.str();
  return r;
}

}  // namespace shotcmp
