#pragma once
// The user interface's shared resources of one engine world: one font for
// each combination of face, height, colour, weight, slant and shadow,
// created on first request and kept until the cache goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/text/TrueTypeFont.h"
#include "world/WorldServices.h"

class CUIResourceCache : public CWorldPart {
public:
  CUIResourceCache() = default;
  ~CUIResourceCache() override;
  CUIResourceCache(const CUIResourceCache&) = delete;
  CUIResourceCache& operator=(const CUIResourceCache&) = delete;

  // The cached font, made when absent.
  CTrueTypeFont* GetFont(const char* face, int height, uint32_t colour, bool bold, bool italic, bool shadow = false,
                         int shadowX = 0, int shadowY = 0, uint32_t shadowColour = 0);
  // The entry index, or -1. Faces match without regard to case; shadow
  // colour and offsets count only for shadowed fonts.
  int FindFont(const char* face, int height, uint32_t colour, bool bold, bool italic, bool shadow = false,
               int shadowX = 0, int shadowY = 0, uint32_t shadowColour = 0) const;
  size_t GetFontCount() const { return vFonts.size(); }

private:
  struct FontEntry {
    std::string sFace;
    int32_t iHeight = 0;
    uint32_t uColour = 0;
    uint8_t bBold = 0, bItalic = 0, bShadow = 0;
    int32_t iShadowX = 0, iShadowY = 0;
    uint32_t uShadowColour = 0;
    std::unique_ptr<CTrueTypeFont> pFont;
  };
  std::vector<FontEntry> vFonts;
};
