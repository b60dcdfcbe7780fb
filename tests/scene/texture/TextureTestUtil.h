#pragma once
// Small pictures and record builders shared by the texture tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "scene/texture/Texture.h"

namespace textest {

// Smooth ARGB gradient (JPEG-friendly), alpha given or varying with x.
inline std::vector<uint32_t> Gradient(uint32_t w, uint32_t h, int alpha = 255) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t r = x * 255 / (w > 1 ? w - 1 : 1), g = y * 255 / (h > 1 ? h - 1 : 1), b = (x + y) * 127 / (w + h);
      uint32_t a = alpha >= 0 ? uint32_t(alpha) : (x * 255 / (w > 1 ? w - 1 : 1));
      px[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return px;
}

inline std::unique_ptr<CTexture> MakeArgb(const std::vector<uint32_t>& px, uint32_t w, uint32_t h, uint32_t flags,
                                          const char* name = "tex") {
  auto t = std::make_unique<CTexture>();
  std::vector<uint8_t> bytes(px.size() * 4);
  for (size_t i = 0; i < px.size(); ++i)
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = uint8_t(px[i] >> (8 * b));
  t->CreateFromPixels(bytes.data(), 4, w, h, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, flags, name, false);
  return t;
}

inline uint32_t Pixel(const TextureBitmap& b, uint32_t level, uint32_t x, uint32_t y) {
  return ReadPixel(b.GetMipData(level) + (size_t(y) * b.GetMipWidth(level) + x) * b.uBytesPerPixel,
                   b.uBytesPerPixel);
}

inline std::vector<uint8_t> Record(CTexture& t, int mode) {
  std::vector<uint8_t> out;
  t.WriteRecord(out, mode);
  return out;
}

// Offset of the bitmap head in a current record without animation.
constexpr size_t kHeadAt = 98;

}  // namespace textest
