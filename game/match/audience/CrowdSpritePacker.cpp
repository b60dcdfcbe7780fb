/*
 * Crops rendered views to their opaque box and packs them first fit into atlas pages, filling one
 * frame record for each sprite placed. PrepareFrames has to run first, since it sizes the tables
 * that PlaceSprite writes into. Both public pack calls go through Pack, which searches a page's
 * used list, reserves the place found and has PlaceSprite copy the pixels. The current page
 * carries over between calls and decides where the next search starts.
 */
#include "game/match/audience/CrowdSpritePacker.h"

#include <algorithm>

#include "core/DebugLog.h"

bool RectsOverlap(const CrowdRect& a, const CrowdRect& b) {
  // Corners are inclusive, so columns 0..9 and 9..12 overlap while 0..9 and 10..19 only touch.
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool FindFreeRect(const std::vector<CrowdRect>& used, int w, int h, int W, int H, CrowdRect& out) {
  if (w <= 0 || h <= 0 || w > W || h > H) return false;
  CrowdRect c{0, 0, w - 1, h - 1};
  // Every move goes right or down a row, so the scan ends.
  for (;;) {
    // Ends up just below the highest bottom edge met in this pass among rectangles reaching row
    // c.y0 or lower, so it always lies below c.y0.
    int nextRow = H;
    bool moved = false;
    for (const CrowdRect& r : used) {
      if (r.y1 >= c.y0) nextRow = std::min(nextRow, r.y1 + 1);
      if (!RectsOverlap(c, r)) continue;
      // The moved rectangle would end at r.x1 + w. With W 256 and r.x1 199, a width of 56 ends at
      // 255 and fits; 57 has to wrap to a new row.
      if (r.x1 + w < W) {
        c.x0 = r.x1 + 1;
      } else {
        if (nextRow + h - 1 >= H) return false;
        c.x0 = 0;
        c.y0 = nextRow;
      }
      c.x1 = c.x0 + w - 1;
      c.y1 = c.y0 + h - 1;
      moved = true;
      // Start again from the first used rectangle, because the new place may hit one already
      // passed.
      break;
    }
    if (!moved) {
      out = c;
      return true;
    }
  }
}

bool FindOpaqueBounds(const uint32_t* argb, int width, int height, CrowdRect& out) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if ((argb[size_t(y) * size_t(width) + size_t(x)] >> 24) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return false;
  out = {left, top, right, bottom};
  return true;
}

void CCrowdSpritePacker::AddPage() {
  CrowdAtlasPage page;
  page.vPixels.assign(size_t(kCrowdPageSize) * kCrowdPageSize, 0);
  vPages.push_back(std::move(page));
  DebugPrintf("AddingTexture.\n");
}

void CCrowdSpritePacker::PrepareFrames(CrowdSpriteSet& set, uint32_t frameCount, float keyInterval) {
  set.Clear();
  set.uFrameCount = frameCount;
  auto prepare = [&](std::vector<SpriteFrameRecord>& table) {
    table.assign(frameCount, SpriteFrameRecord{});
    for (uint32_t j = 0; j < frameCount; ++j) {
      // An empty rectangle instead of the record's default 1 by 1, so a view that PackSprite skips
      // as transparent draws nothing.
      table[j].fX1 = table[j].fY1 = 0.0f;
      table[j].fTime = static_cast<float>(j) * keyInterval;
    }
  };
  for (auto& table : set.avTables) prepare(table);
  prepare(vScratchTable);
  vPages.clear();
  iCurrentPage = 0;
  AddPage();
}

bool CCrowdSpritePacker::PackSprite(CrowdSpriteSet& set, const uint32_t* argb, int width, int height, int d,
                                    uint32_t frame) {
  CrowdRect crop;
  if (!FindOpaqueBounds(argb, width, height, crop)) return true;
  return Pack(set, argb, width, &crop, crop.Width(), crop.Height(), width, height, d, frame);
}

bool CCrowdSpritePacker::PackUnusedFrame(CrowdSpriteSet& set, int d, uint32_t frame) {
  return Pack(set, nullptr, 0, nullptr, 2, 2, 0, 0, d, frame);
}

bool CCrowdSpritePacker::Pack(CrowdSpriteSet& set, const uint32_t* argb, int width, const CrowdRect* crop, int w,
                              int h, int imageW, int imageH, int d, uint32_t frame) {
  if (d < 0 || d >= kCrowdDirections || frame >= set.uFrameCount) return false;
  // From the page before the current one: a small sprite may still fit in
  // the gaps the last large one left there. Never before the first page.
  int first = std::max(iCurrentPage - 1, 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int p = first; p < static_cast<int>(vPages.size()); ++p) {
      CrowdRect at;
      if (!FindFreeRect(vPages[size_t(p)].vUsed, w, h, kCrowdPageSize, kCrowdPageSize, at)) continue;
      vPages[size_t(p)].vUsed.push_back(at);
      PlaceSprite(set, p, at, argb, width, crop, imageW, imageH, d, frame);
      // This can step back a page: with page 3 current, a hit on page 2 makes the next search
      // start at page 1.
      iCurrentPage = p;
      return true;
    }
    if (static_cast<int>(vPages.size()) >= kCrowdMaxPages) break;
    AddPage();
    first = static_cast<int>(vPages.size()) - 1;
  }
  DebugPrintf("Crowd sprite %d/%u (%d by %d) fits no page; it stays blank.\n", d, frame, w, h);
  return false;
}

void CCrowdSpritePacker::PlaceSprite(CrowdSpriteSet& set, int page, const CrowdRect& at, const uint32_t* argb,
                                     int width, const CrowdRect* crop, int imageW, int imageH, int d,
                                     uint32_t frame) {
  SpriteFrameRecord& r = set.avTables[d][frame];
  r.uPage = static_cast<uint32_t>(page);
  if (!argb || !crop) {
    r.fX0 = r.fY0 = 0.0f;
    r.fX1 = r.fY1 = 1.0f;
    r.fAnchorX = r.fAnchorY = 0.0f;
    return;
  }
  std::vector<uint32_t>& dst = vPages[size_t(page)].vPixels;
  for (int y = 0; y < crop->Height(); ++y) {
    const uint32_t* src = argb + size_t(crop->y0 + y) * size_t(width) + size_t(crop->x0);
    std::copy(src, src + crop->Width(), dst.begin() + (size_t(at.y0 + y) * kCrowdPageSize + size_t(at.x0)));
  }
  r.fX0 = static_cast<float>(at.x0);
  r.fY0 = static_cast<float>(at.y0);
  // The far edges are exclusive here, unlike in CrowdRect: a crop 40 wide placed at x 200 gives
  // 240, not 239.
  r.fX1 = static_cast<float>(at.x0 + crop->Width());
  r.fY1 = static_cast<float>(at.y0 + crop->Height());
  // The image centre measured from the crop's corner. For a 256 wide image, a crop starting at 100
  // gives 28 and one starting at 150 gives -22.
  r.fAnchorX = static_cast<float>(imageW / 2 - crop->x0);
  r.fAnchorY = static_cast<float>(imageH / 2 - crop->y0);
}
