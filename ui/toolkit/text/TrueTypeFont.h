#pragma once
// A TrueType font of one face, height, weight and slant in one colour, with
// an optional drop shadow. Lines are composed from the face's cached glyph
// coverage into a shared coverage buffer and blended into the target, the
// shadow first. Widths are sums of advances, without kerning.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/text/Font.h"

namespace plat {
class CFontFace;
}

class CTrueTypeFont : public CFont {
public:
  static constexpr size_t kMaxFaceName = 30;

  // Shadow offsets of 0, 0 on a shadowed font are chosen from the height.
  CTrueTypeFont(const char* face, int height, uint32_t colour, bool bold, bool italic, bool shadow, int shadowX,
                int shadowY, uint32_t shadowColour);
  ~CTrueTypeFont() override;

  void DrawText(const Draw2DTarget& target, const char* text, ImageRect rect, int count) override;
  void DrawTextEx(const Draw2DTarget& target, int x, int y, const char* text, ImageRect clip, int count) override;
  int GetLineHeight() override;
  int GetTextHeight(const char* text) override;
  int FindWrapIndex(const char* text, int width) override;
  int GetTextWidth(const char* text, int count, bool keepTrailingBlanks) override;

  bool HasFace() const;
  plat::CFontFace* GetFace() const { return pFace.get(); }
  uint32_t GetColour() const { return uColour; }
  bool HasShadow() const { return bShadow != 0; }
  int GetShadowX() const { return iShadowX; }
  int GetShadowY() const { return iShadowY; }
  uint32_t GetShadowColour() const { return uShadowColour; }

private:
  int Advance(uint8_t c);
  int WidthOf(const char* text, size_t n);
  // Composes the lines of text (n characters) with their first pen position
  // at (x, y) into the coverage buffer over the visible area, then blends.
  void ComposeAndBlend(const Draw2DTarget& target, const char* text, size_t n, int x, int y, int extraLeft,
                       const ImageRect& clip, bool multiLine);

  std::shared_ptr<plat::CFontFace> pFace;  // null when the face name was refused
  uint32_t uColour = 0;
  uint8_t bShadow = 0;
  int32_t iShadowX = 0;
  int32_t iShadowY = 0;
  uint32_t uShadowColour = 0;
};
