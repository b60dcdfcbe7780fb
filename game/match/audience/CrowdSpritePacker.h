#pragma once
// The build side of the crowd sprite sets: each rendered view of the
// spectator is cropped to its opaque pixels and packed into 256 by 256
// atlas pages, first fit, rows top to bottom. Pages are kept here as ARGB
// pixels; the baker turns them into palettized texture records.
#include <cstdint>
#include <vector>

#include "game/match/audience/CrowdSpriteSet.h"

// Inclusive texel rectangle.
struct CrowdRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};

bool RectsOverlap(const CrowdRect& a, const CrowdRect& b);
// The first free place for a w by h rectangle among the used ones on a W by
// H page; false when none.
bool FindFreeRect(const std::vector<CrowdRect>& used, int w, int h, int W, int H, CrowdRect& out);
// The box of the pixels with a non-zero alpha byte; false for an image
// without any.
bool FindOpaqueBounds(const uint32_t* argb, int width, int height, CrowdRect& out);

struct CrowdAtlasPage {
  std::vector<uint32_t> vPixels;  // kCrowdPageSize squared, ARGB
  std::vector<CrowdRect> vUsed;
};

class CCrowdSpritePacker {
public:
  // Frame tables of frameCount records (record j at time j x interval) on
  // all twelve directions and the build's own scratch table, one blank
  // page, the current page 0.
  void PrepareFrames(CrowdSpriteSet& set, uint32_t frameCount, float keyInterval);
  // A rendered view (width x height ARGB, the model centred) for direction
  // d of frame i; an all-transparent view is not packed. False when the
  // sprite could not be placed even on a fresh page.
  bool PackSprite(CrowdSpriteSet& set, const uint32_t* argb, int width, int height, int d, uint32_t frame);
  // The 2 by 2 mark of a frame that no reaction uses.
  bool PackUnusedFrame(CrowdSpriteSet& set, int d, uint32_t frame);
  void AddPage();

  const std::vector<CrowdAtlasPage>& GetPages() const { return vPages; }
  const std::vector<SpriteFrameRecord>& GetScratchTable() const { return vScratchTable; }
  int GetCurrentPage() const { return iCurrentPage; }

private:
  bool Pack(CrowdSpriteSet& set, const uint32_t* argb, int width, const CrowdRect* crop, int w, int h, int imageW,
            int imageH, int d, uint32_t frame);
  void PlaceSprite(CrowdSpriteSet& set, int page, const CrowdRect& at, const uint32_t* argb, int width,
                   const CrowdRect* crop, int imageW, int imageH, int d, uint32_t frame);

  std::vector<CrowdAtlasPage> vPages;
  // The thirteenth table: never written to the set's files.
  std::vector<SpriteFrameRecord> vScratchTable;
  int iCurrentPage = 0;
};
