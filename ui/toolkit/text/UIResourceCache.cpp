#include "ui/toolkit/text/UIResourceCache.h"

#include <strings.h>

CUIResourceCache::~CUIResourceCache() = default;

int CUIResourceCache::FindFont(const char* face, int height, uint32_t colour, bool bold, bool italic, bool shadow,
                               int shadowX, int shadowY, uint32_t shadowColour) const {
  const char* f = face ? face : "";
  for (size_t i = 0; i < vFonts.size(); ++i) {
    const FontEntry& e = vFonts[i];
    if (strcasecmp(e.sFace.c_str(), f) != 0 || e.iHeight != height || e.uColour != colour ||
        e.bBold != (bold ? 1 : 0) || e.bItalic != (italic ? 1 : 0) || e.bShadow != (shadow ? 1 : 0))
      continue;
    if (shadow && (e.uShadowColour != shadowColour || e.iShadowX != shadowX || e.iShadowY != shadowY)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

CTrueTypeFont* CUIResourceCache::GetFont(const char* face, int height, uint32_t colour, bool bold, bool italic,
                                         bool shadow, int shadowX, int shadowY, uint32_t shadowColour) {
  int i = FindFont(face, height, colour, bold, italic, shadow, shadowX, shadowY, shadowColour);
  if (i >= 0) return vFonts[static_cast<size_t>(i)].pFont.get();
  FontEntry e;
  e.sFace = face ? face : "";
  e.iHeight = height;
  e.uColour = colour;
  e.bBold = bold ? 1 : 0;
  e.bItalic = italic ? 1 : 0;
  e.bShadow = shadow ? 1 : 0;
  e.iShadowX = shadowX;
  e.iShadowY = shadowY;
  e.uShadowColour = shadowColour;
  e.pFont = std::make_unique<CTrueTypeFont>(face, height, colour, bold, italic, shadow, shadowX, shadowY,
                                            shadowColour);
  vFonts.push_back(std::move(e));
  return vFonts.back().pFont.get();
}
