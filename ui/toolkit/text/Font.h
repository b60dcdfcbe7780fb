#pragma once
// The font interface text fields and list boxes draw and measure with.
// Rectangles are left, top, right, bottom; right and bottom lie just past
// the area, as a window rectangle's do. A count of -1 means the whole
// NUL-terminated text.
#include "image/ImageFormat.h"

struct Draw2DTarget;

class CFont {
public:
  virtual ~CFont() = default;
  // Several lines from the rectangle's top-left corner, clipped to it.
  virtual void DrawText(const Draw2DTarget& target, const char* text, ImageRect rect, int count) = 0;
  // One line at (x, y), clipped to the clip rectangle.
  virtual void DrawTextEx(const Draw2DTarget& target, int x, int y, const char* text, ImageRect clip, int count) = 0;
  virtual int GetLineHeight() = 0;
  virtual int GetTextHeight(const char* text) = 0;
  // Where a line must break to fit the width (the break character stays on
  // the line), -1 when it fits.
  virtual int FindWrapIndex(const char* text, int width) = 0;
  virtual int GetTextWidth(const char* text, int count, bool keepTrailingBlanks) = 0;
};
