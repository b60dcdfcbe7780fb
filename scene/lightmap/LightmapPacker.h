#pragma once
// Packs the texel blocks of lit faces into square light-map pages of 256 ×
// 256 texels. Blocks arrive one at a time and go first-fit into the last
// page, or into a new page when they do not fit; earlier pages are never
// revisited. At the end the last page is repacked largest block first and
// shrunk to the smallest power-of-two square that holds it. Every placement
// rewrites the face's three texture coordinates, which arrive in texel units
// of the block and leave in page coordinates (0 … 1 across the page).
#include <cstdint>
#include <string>
#include <vector>

class CTexture;

constexpr int32_t kLightmapPageSize = 256;

// One placed block; bounds are inclusive page texels (a w × h block at
// (x, y) has right = x + w − 1, bottom = y + h − 1).
struct LightmapRect {
  int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
  std::vector<uint32_t> vPixels;  // the block's texels, until the page is optimised
  float* pCoords = nullptr;       // the face's three (u, v) pairs
};

// Inclusive bounds: touching rectangles overlap.
bool RectsOverlap(const LightmapRect& a, const LightmapRect& b);
// Negative when a goes first: the longer longest side first, then the
// larger width + height (both measured as right − left, bottom − top).
int CompareLightmapRects(const LightmapRect& a, const LightmapRect& b);
// First fit of a w × h block among the placed rectangles, scanning left to
// right and then down row by row; false when the page has no room.
bool FindFreeLightmapRect(const std::vector<LightmapRect>& rects, int32_t w, int32_t h, int32_t pageWidth,
                          int32_t pageHeight, LightmapRect& out);

// A white page texture of size × size 32-bit texels, carrying the current
// light shift in its flags. Null when it cannot be made.
CTexture* CreateLightmapPageTexture(uint32_t size);

class LightmapPage {
public:
  LightmapPage() = default;
  ~LightmapPage();
  LightmapPage(const LightmapPage&) = delete;
  LightmapPage& operator=(const LightmapPage&) = delete;

  // Places the block, copies its w × h texels into the page and turns the
  // coordinates into page coordinates. False when it does not fit.
  bool AddRect(float* coords, int32_t w, int32_t h, const uint32_t* texels);
  // Repacks largest first and shrinks the page when that leaves room.
  void Optimize();

  CTexture* pTexture = nullptr;
  std::vector<LightmapRect> vRects;
  // A texture not handed on goes with its page.
  uint8_t bOwnsTexture = 1;
};

class LightmapPacker {
public:
  LightmapPacker() = default;
  ~LightmapPacker() { Clear(); }
  LightmapPacker(const LightmapPacker&) = delete;
  LightmapPacker& operator=(const LightmapPacker&) = delete;

  // The page index the block went to; −1 when it is larger than a page or
  // no page texture could be made.
  int32_t AddRect(float* coords, int32_t w, int32_t h, const uint32_t* texels);
  void OptimizeLastPage();
  // Hands every page texture to the caller, in page order; the pages stay.
  void TakePageTextures(std::vector<CTexture*>& out);
  // "<base>_LtMap_NN.lit" (raw texture record) and "<base>_LtMap_NN.tga"
  // per page, then the pages are dropped. False when a file failed.
  bool WritePages(const std::string& base);
  void Clear();

  size_t GetPageCount() const { return vPages.size(); }
  const LightmapPage* GetPage(size_t i) const { return vPages[i]; }

private:
  std::vector<LightmapPage*> vPages;
};

// "<base>_LtMap_NN.lit" or ".tga" for page n.
std::string LightmapPageFileName(const std::string& base, int page, const char* extension);
