#include "ui/toolkit/text/TrueTypeFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/font/FontFace.h"
#include "scene/render/Draw2DTarget.h"
#include "ui/toolkit/text/CoverageBlend.h"
#include "ui/toolkit/text/TextWrap.h"

namespace {
// Shared by every font: drawing is main-thread only and not reentrant.
std::vector<uint8_t>& CoverageBuffer() {
  static std::vector<uint8_t> buffer;
  return buffer;
}
}  // namespace

CTrueTypeFont::CTrueTypeFont(const char* face, int height, uint32_t colour, bool bold, bool italic, bool shadow,
                             int shadowX, int shadowY, uint32_t shadowColour)
    : uColour(colour & 0xFFFFFF), bShadow(shadow ? 1 : 0), iShadowX(shadowX), iShadowY(shadowY),
      uShadowColour(shadowColour & 0xFFFFFF) {
  if (bShadow && iShadowX == 0 && iShadowY == 0) {
    if (height < 14) {
      iShadowX = 1;
    } else {
      iShadowX = height / 19 + 1;
      iShadowY = height / 16 + 1;
    }
  }
  if (face && std::strlen(face) <= kMaxFaceName) pFace = plat::CFontFace::Acquire(face, height, bold, italic);
}

CTrueTypeFont::~CTrueTypeFont() = default;

bool CTrueTypeFont::HasFace() const { return pFace && pFace->IsOpen(); }

int CTrueTypeFont::Advance(uint8_t c) { return pFace ? pFace->GetAdvance(c) : 0; }

int CTrueTypeFont::WidthOf(const char* text, size_t n) {
  int64_t w = 0;
  for (size_t i = 0; i < n; ++i) w += Advance(static_cast<uint8_t>(text[i]));
  return static_cast<int>(std::min<int64_t>(w, INT32_MAX));
}

int CTrueTypeFont::GetLineHeight() { return HasFace() ? pFace->GetLineHeight() : 0; }

int CTrueTypeFont::GetTextHeight(const char*) { return GetLineHeight(); }

int CTrueTypeFont::FindWrapIndex(const char* text, int width) {
  return FindWrapIndexByAdvance(text, width, [this](uint8_t c) { return Advance(c); });
}

int CTrueTypeFont::GetTextWidth(const char* text, int count, bool keepTrailingBlanks) {
  if (!text) return 0;
  size_t n = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  if (!keepTrailingBlanks)
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  return n == 0 ? 0 : WidthOf(text, n);
}

void CTrueTypeFont::DrawTextEx(const Draw2DTarget& target, int x, int y, const char* text, ImageRect clip,
                               int count) {
  if (!HasFace() || !text) return;
  size_t n = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  if (n == 0) return;
  ComposeAndBlend(target, text, n, x, y, 0, clip, false);
}

void CTrueTypeFont::DrawText(const Draw2DTarget& target, const char* text, ImageRect rect, int count) {
  if (!HasFace() || !text) return;
  size_t n = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
  if (n == 0) return;
  // A first glyph that reaches left of its pen position stays whole.
  int overhang = std::max(0, -pFace->GetGlyph(static_cast<uint8_t>(text[0])).iLeft);
  ComposeAndBlend(target, text, n, rect.left, rect.top, overhang, rect, true);
}

void CTrueTypeFont::ComposeAndBlend(const Draw2DTarget& target, const char* text, size_t n, int x, int y,
                                    int extraLeft, const ImageRect& clip, bool multiLine) {
  const int lineHeight = pFace->GetLineHeight(), ascent = pFace->GetAscent();
  // The measured rectangle: the widest line by the number of lines.
  int64_t width = 0, lines = 1, lineWidth = 0;
  for (size_t i = 0; i < n; ++i) {
    if (multiLine && text[i] == '\n') {
      width = std::max(width, lineWidth);
      lineWidth = 0;
      ++lines;
      continue;
    }
    lineWidth += Advance(static_cast<uint8_t>(text[i]));
  }
  width = std::max(width, lineWidth);
  // The visible part: measured rectangle within the clip (and the target).
  int64_t l = std::max<int64_t>({int64_t(x) - extraLeft, clip.left, 0});
  int64_t t = std::max<int64_t>({int64_t(y), clip.top, 0});
  int64_t r = std::min<int64_t>({int64_t(x) + width, clip.right, int64_t(target.uWidth)});
  int64_t b = std::min<int64_t>({int64_t(y) + lines * lineHeight, clip.bottom, int64_t(target.uHeight)});
  if (l >= r || t >= b) return;
  const int vw = static_cast<int>(r - l), vh = static_cast<int>(b - t);
  std::vector<uint8_t>& cov = CoverageBuffer();
  if (cov.size() < size_t(vw) * size_t(vh)) cov.resize(size_t(vw) * size_t(vh));
  std::fill(cov.begin(), cov.begin() + static_cast<std::ptrdiff_t>(size_t(vw) * size_t(vh)), 0);
  int64_t penX = x, baseline = int64_t(y) + ascent;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (multiLine && c == '\n') {
      penX = x;
      baseline += lineHeight;
      continue;
    }
    const plat::GlyphCoverage& g = pFace->GetGlyph(c);
    int64_t gx = penX + g.iLeft, gy = baseline - g.iTop;
    penX += g.iAdvance;
    int64_t sx0 = std::max<int64_t>(gx, l), sx1 = std::min<int64_t>(gx + g.iWidth, r);
    int64_t sy0 = std::max<int64_t>(gy, t), sy1 = std::min<int64_t>(gy + g.iHeight, b);
    if (sx0 >= sx1 || sy0 >= sy1) continue;
    for (int64_t sy = sy0; sy < sy1; ++sy) {
      const uint8_t* src = g.vCoverage.data() + (sy - gy) * g.iWidth + (sx0 - gx);
      uint8_t* dst = cov.data() + (sy - t) * vw + (sx0 - l);
      for (int64_t k = 0; k < sx1 - sx0; ++k) dst[k] = std::max(dst[k], src[k]);
    }
  }
  if (bShadow)
    BlendCoverage(target, static_cast<int>(l) + iShadowX, static_cast<int>(t) + iShadowY, cov.data(), vw, vh, vw,
                  uShadowColour);
  BlendCoverage(target, static_cast<int>(l), static_cast<int>(t), cov.data(), vw, vh, vw, uColour);
}
