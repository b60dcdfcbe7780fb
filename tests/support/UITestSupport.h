#pragma once
// Fixtures for the UI toolkit's tests: sprite sets built in memory with the
// sprite-set writer, 16-bit pixel buffers with their 2D targets, a font of
// fixed advances that records what it was asked to draw, and a rasterizer
// whose back buffer is a plain memory surface.
#include <cstdint>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "scene/render/Draw2DTarget.h"
#include "scene/render/RasterizerInterface.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"
#include "ui/toolkit/text/Font.h"
#include "ui/toolkit/text/TextWrap.h"
#include "ui/toolkit/text/UITextField.h"

namespace uitest {

// A w x h image of one ARGB colour (alpha 0 transparent).
inline std::vector<uint8_t> SolidImage(int w, int h, uint32_t argb, bool pack = false) {
  std::vector<uint32_t> px(size_t(w) * size_t(h), argb);
  std::vector<uint8_t> out;
  EncodeSpriteImageArgb(px.data(), w, h, pack, out);
  return out;
}

// An image from rows of characters: '.' transparent, any other character
// the colour that colours maps it to.
inline std::vector<uint8_t> PatternImage(const std::vector<std::string>& rows, uint32_t (*colourOf)(char)) {
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = rows[y][x] == '.' ? 0 : colourOf(rows[y][x]);
  std::vector<uint8_t> out;
  EncodeSpriteImageArgb(px.data(), w, h, false, out);
  return out;
}

inline SpriteFrameDesc Frame(std::vector<uint8_t> image, int x, int y, float durationMs = 100.0f,
                             bool pixelHit = false) {
  SpriteFrameDesc f;
  f.fDuration = durationMs;
  f.bPixelHit = pixelHit;
  SpriteImageDesc im;
  im.vData = std::move(image);
  im.iX = x;
  im.iY = y;
  f.vImages.push_back(std::move(im));
  f.rBounds = GetFramePlacementBounds(f);
  return f;
}

// A sprite of n frames of w x h, frame k coloured colours[k].
inline SpriteDesc Sprite(const std::string& name, const std::vector<uint32_t>& colours, int w = 4, int h = 4,
                         int x = 0, int y = 0, float durationMs = 100.0f) {
  SpriteDesc s;
  s.sName = name;
  for (uint32_t c : colours) s.vFrames.push_back(Frame(SolidImage(w, h, c), x, y, durationMs));
  return s;
}

// 5:6:5 or 5:5:5 pixels of an 8-bit-per-channel colour.
inline uint16_t Pixel16(uint32_t rgb, int format) {
  unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return format == 16 ? static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                      : static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

class CPixelBuffer16 {
public:
  CPixelBuffer16(int w, int h, int format = 16, uint16_t fill = 0)
      : iWidth(w), iHeight(h), vPixels(size_t(w) * size_t(h), fill) {
    target.pPixels = reinterpret_cast<uint8_t*>(vPixels.data());
    target.uWidth = static_cast<uint32_t>(w);
    target.uHeight = static_cast<uint32_t>(h);
    target.iPitch = 2 * w;
    target.uBitsPerPixel = static_cast<uint32_t>(format);
  }
  uint16_t At(int x, int y) const { return vPixels[size_t(y) * iWidth + x]; }
  void Fill(uint16_t v) { std::fill(vPixels.begin(), vPixels.end(), v); }
  // Rows of characters: '.' for the background value, '#' for anything else.
  std::vector<std::string> Picture(uint16_t background, int x0, int y0, int w, int h) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string r;
      for (int x = x0; x < x0 + w; ++x) r += At(x, y) == background ? '.' : '#';
      rows.push_back(r);
    }
    return rows;
  }
  int CountNot(uint16_t v) const {
    int n = 0;
    for (uint16_t p : vPixels) n += p != v;
    return n;
  }

  int iWidth, iHeight;
  std::vector<uint16_t> vPixels;
  Draw2DTarget target;
};

// Every character advances 6 pixels; lines are 10 high.
class CFixedFont : public CFont {
public:
  struct Call {
    int x, y;
    std::string text;
    ImageRect clip;
    int count;
  };
  static constexpr int kAdvance = 6;

  void DrawText(const Draw2DTarget&, const char* text, ImageRect rect, int count) override {
    vTextCalls.push_back({rect.left, rect.top, text, rect, count});
  }
  void DrawTextEx(const Draw2DTarget&, int x, int y, const char* text, ImageRect clip, int count) override {
    std::string t = text;
    if (count >= 0 && static_cast<size_t>(count) < t.size()) t.resize(static_cast<size_t>(count));
    vCalls.push_back({x, y, t, clip, count});
  }
  int GetLineHeight() override { return 10; }
  int GetTextHeight(const char*) override { return 10; }
  int FindWrapIndex(const char* text, int width) override {
    return FindWrapIndexByAdvance(text, width, [](uint8_t c) { return c == '\n' ? 0 : kAdvance; });
  }
  int GetTextWidth(const char* text, int count, bool keep) override {
    size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    n = std::min(n, std::strlen(text));
    while (n > 0 && text[n - 1] == '\n') --n;
    if (!keep)
      while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    return static_cast<int>(n) * kAdvance;
  }

  std::vector<Call> vCalls;
  std::vector<Call> vTextCalls;
};

// A back buffer in memory: 16 bits (5:6:5 or 5:5:5) of the given size.
class CMemoryRasterizer : public CRasterizerInterface {
public:
  CMemoryRasterizer(int w, int h, int format) : pixels(size_t(w) * size_t(h), 0) {
    desc.uWidth = static_cast<uint32_t>(w);
    desc.uHeight = static_cast<uint32_t>(h);
    desc.iPitch = 2 * w;
    desc.uBytesPerPixel = 2;
    SetFormat(format);
  }
  void SetFormat(int format) {
    desc.uColorDepth = static_cast<uint32_t>(format);
    desc.uRedMask = format == 16 ? 0xF800 : 0x7C00;
    desc.uGreenMask = format == 16 ? 0x7E0 : 0x3E0;
    desc.uBlueMask = 0x1F;
  }
  SurfaceDesc* GetSurfaceDesc() override { return &desc; }
  SurfaceDesc* LockBackBuffer() override {
    ++iLocks;
    desc.pPixels = reinterpret_cast<uint8_t*>(pixels.data());
    return &desc;
  }
  void UnlockBackBuffer() override {
    ++iUnlocks;
    desc.pPixels = nullptr;
  }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  void Clear(bool, bool target, uint32_t argb) override {
    ++iClears;
    if (target) std::fill(pixels.begin(), pixels.end(), static_cast<uint16_t>(argb));
  }
  uint16_t At(int x, int y) const { return pixels[size_t(y) * desc.uWidth + x]; }

  SurfaceDesc desc;
  std::vector<uint16_t> pixels;
  int iLocks = 0, iUnlocks = 0, iClears = 0;
};

// A text without the breaks and blanks a field's wrapping chose, so a
// field's lines compare with the text it was given.
inline std::string Words(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
             text.end());
  return text;
}
inline std::string Words(const CUITextField* field) {
  std::string text;
  for (int i = 0; field && i < field->GetLineCount(); ++i) text += field->GetLine(i);
  return Words(text);
}

}  // namespace uitest
