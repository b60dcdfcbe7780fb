/*
 * Plays one sprite by keeping a frame index, a pointer to that frame's entry in the set's index,
 * and the time not yet used up. Advance adds scaled time, lets StepFrames turn it into frame
 * changes through SetFrame, and then moves the position. Drawing and pixel hit tests read image
 * data straight from the set's file image, attaching each piece to one image object that all
 * players share. The frame pointer belongs to the index, so a reloaded set must go through Rebind
 * before the player is used again.
 */
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/math/Checked.h"
#include "image/Image.h"
#include "scene/render/Draw2DTarget.h"

namespace {
// Positions can drift anywhere under velocity and acceleration; truncation
// to pixels stays defined.
int Truncate(float f) { return std::clamp(SaturatingCast<int>(f), -1000000000, 1000000000); }

// Sums of placements and sizes are made in 64 bits and held to an int.
int ToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Created on the first call and kept for the whole run. Each SetData replaces what it shows, so a
// caller attaches its data right before use and cannot rely on it after another player has drawn.
CImage* GetSharedSpriteImage() {
  static ImageHandle shared = CreatePalettizedImage();
  return shared.GetImage();
}

CSpriteAnimPlayer::CSpriteAnimPlayer(const CSpriteSetIndex* index, uint8_t* fileImage, int sprite)
    : pIndex(index), pFileImage(fileImage), iSprite(sprite) {
  GetSharedSpriteImage();
  const SpriteEntry* s = Sprite();
  iFrameCount = s ? static_cast<int>(s->uFrameCount) : 0;
  SetFrame(0);
}

const SpriteEntry* CSpriteAnimPlayer::Sprite() const {
  if (!pIndex || iSprite < 0 || static_cast<size_t>(iSprite) >= pIndex->GetSpriteCount()) return nullptr;
  return &pIndex->GetSprite(static_cast<size_t>(iSprite));
}

const char* CSpriteAnimPlayer::GetSpriteName() const {
  const SpriteEntry* s = Sprite();
  return s ? s->sName.c_str() : "";
}

const SpriteFrameEntry* CSpriteAnimPlayer::SetFrame(int n) {
  if (n >= iFrameCount) n = bLoop ? 0 : iFrameCount - 1;
  if (n < 0) n = bLoop ? iFrameCount - 1 : 0;
  // A sprite without frames gets here with -1 from the lines above (count 0 minus 1); the index
  // still has to end at 0.
  if (n < 0) n = 0;
  iFrame = n;
  const SpriteEntry* s = Sprite();
  pFrame = s && iFrameCount > 0 ? &pIndex->GetFrame(*s, static_cast<uint32_t>(n)) : nullptr;
  return pFrame;
}

void CSpriteAnimPlayer::Advance(float elapsedMs) {
  if (!bPlaying) return;
  fAccumulator += elapsedMs * fSpeed;
  // One infinite or NaN time step would otherwise stay in the sum and stop the animation for good.
  if (!std::isfinite(fAccumulator)) fAccumulator = 0.0f;
  if (pFrame) StepFrames();
  fX += elapsedMs * fVelocityX;
  fY += elapsedMs * fVelocityY;
  // Velocity changes only after the position has used it, so this step still moves at the old
  // velocity.
  fVelocityX += elapsedMs * fAccelerationX;
  fVelocityY += elapsedMs * fAccelerationY;
}

void CSpriteAnimPlayer::StepFrames() {
  // More than a whole round at once (a long stall) is the same as its
  // remainder; frames of no duration pass without using time, and the
  // guard ends a round of only those (or a last frame of none that a
  // one-shot sprite stays on), which would otherwise step for ever.
  if (bLoop) {
    float cycle = 0.0f;
    const SpriteEntry* s = Sprite();
    for (uint32_t f = 0; s && f < s->uFrameCount; ++f) cycle += std::max(0.0f, pIndex->GetFrame(*s, f).fDuration);
    if (cycle > 0.0f && std::fabs(fAccumulator) > cycle) fAccumulator = std::fmod(fAccumulator, cycle);
  }
  int guard = 4 * iFrameCount + 4;
  // From frame 0 of three looping 100 ms frames, 250 ms ends on frame 2 with 50 left. A frame is
  // left only once the time exceeds its duration, so exactly 100 stays on frame 0.
  while (pFrame && fAccumulator > pFrame->fDuration && guard-- > 0) {
    const float d = pFrame->fDuration;
    if (d > 0.0f) {
      if (!bLoop && iFrame == iFrameCount - 1) {
        // Stays on its last frame: all the whole steps at once.
        float r = std::fmod(fAccumulator, d);
        // With d 100, 250 leaves 50. An exact multiple such as 200 leaves d itself, the same value
        // the loop would stop on.
        fAccumulator = r > 0.0f ? r : d;
        return;
      }
      fAccumulator -= d;
    }
    NextFrame();
  }
  while (pFrame && fAccumulator < 0.0f && guard-- > 0) {
    const float d = pFrame->fDuration;
    if (!bLoop && iFrame == 0) {
      float r = d > 0.0f ? std::fmod(fAccumulator, d) : 0.0f;
      // fmod keeps the sign of its first operand: -250 with d 100 gives -50, which becomes 50
      // within frame 0.
      fAccumulator = r < 0.0f ? r + d : 0.0f;
      return;
    }
    if (d > 0.0f) fAccumulator += d;
    PrevFrame();
  }
}

void CSpriteAnimPlayer::Draw(const Draw2DTarget& target, int dx, int dy, bool doubled) {
  DrawAt(target, dx, dy, doubled);
}

void CSpriteAnimPlayer::DrawUnoffset(const Draw2DTarget& target) { DrawAt(target, 0, 0, false); }

void CSpriteAnimPlayer::DrawAt(const Draw2DTarget& target, int dx, int dy, bool doubled) {
  if (!bVisible || !pFrame || !pFileImage || !target.pPixels) return;
  CImage* image = GetSharedSpriteImage();
  const int px = Truncate(fX), py = Truncate(fY);
  for (uint32_t i = 0; i < pFrame->uImageCount; ++i) {
    const SpriteImageEntry& e = pIndex->GetImage(*pFrame, i);
    // 64-bit so that placements near the integer limits cannot wrap.
    int64_t mx = int64_t(e.iX) + px + dx, my = int64_t(e.iY) + py + dy;
    // Source and clip rectangles are both inclusive. A source of 0 to 31 placed at -10 and clipped
    // at 0 covers columns 0 to 21 of the target; subtracting mx again gives image columns 10 to
    // 31.
    int64_t l = std::max<int64_t>(e.rSource.left + mx, rClip.left);
    int64_t t = std::max<int64_t>(e.rSource.top + my, rClip.top);
    int64_t r = std::min<int64_t>(e.rSource.right + mx, rClip.right);
    int64_t b = std::min<int64_t>(e.rSource.bottom + my, rClip.bottom);
    if (r < l || b < t) continue;
    // Far outside any target: nothing of it can show.
    if (l > INT32_MAX / 4 || t > INT32_MAX / 4 || r < INT32_MIN / 4 || b < INT32_MIN / 4) continue;
    ImageRect src{int(l - mx), int(t - my), int(r - mx), int(b - my)};
    ImageRect dst{int(l), int(t), int(r), int(b)};
    if (doubled) {
      // Twice the width with an inclusive right edge: 10 to 19 is 10 pixels and becomes 10 to 29,
      // which is 20.
      dst.right = int(2 * r - l + 1);
      dst.bottom = int(2 * b - t + 1);
    }
    if (!image->SetData(pFileImage + e.uData, e.uDataSize)) continue;
    // The palette in the form this target's spans read: 5-6-5 for a 16-bit
    // surface, 5-5-5 for 15-bit and for the 24 and 32-bit spans.
    image->SetPixelFormat(target.uBitsPerPixel == 16 ? 16 : 15);
    image->DrawToRaw(target.pPixels, src, dst, static_cast<int>(target.uWidth), static_cast<int>(target.uHeight),
                     target.iPitch, static_cast<int>(target.uBitsPerPixel));
  }
}

bool CSpriteAnimPlayer::HitTest(float x, float y) {
  if (!pFrame) return false;
  if (pFrame->bPixelHit) {
    CImage* image = GetSharedSpriteImage();
    for (uint32_t i = 0; i < pFrame->uImageCount; ++i) {
      const SpriteImageEntry& e = pIndex->GetImage(*pFrame, i);
      if (!image->SetData(pFileImage + e.uData, e.uDataSize)) continue;
      float lx = x - fX - static_cast<float>(e.iX), ly = y - fY - static_cast<float>(e.iY);
      // HitTest on the image answers -1 for a miss; one hit among the frame's images is enough.
      if (image->HitTest(Truncate(lx), Truncate(ly)) != -1) return true;
    }
    return false;
  }
  const ImageRect& b = pFrame->rBounds;
  // A left of -1 marks a frame without a hit area, the value that bounds=none sets in a sprite
  // layout.
  if (b.left == -1) return false;
  int64_t ox = Truncate(fX), oy = Truncate(fY);
  return x >= float(b.left + ox) && x <= float(b.right + ox) && y >= float(b.top + oy) && y <= float(b.bottom + oy);
}

bool CSpriteAnimPlayer::ImageSize(const SpriteImageEntry& image, int& width, int& height) const {
  ImageHeader h;
  // Only the header is read, so measuring leaves the shared image as it was.
  if (!pFileImage || !ReadImageHeader(pFileImage + image.uData, image.uDataSize, h)) return false;
  width = std::max<int>(0, h.iWidth);
  height = std::max<int>(0, h.iHeight);
  return true;
}

int CSpriteAnimPlayer::GetWidth() const {
  int w = 0, h = 0;
  // The size is that of the first image even when the frame has several.
  if (!pFrame || pFrame->uImageCount == 0 || !ImageSize(pIndex->GetImage(*pFrame, 0), w, h)) return 0;
  return w;
}

int CSpriteAnimPlayer::GetHeight() const {
  int w = 0, h = 0;
  if (!pFrame || pFrame->uImageCount == 0 || !ImageSize(pIndex->GetImage(*pFrame, 0), w, h)) return 0;
  return h;
}

int CSpriteAnimPlayer::GetImageX() const {
  // Unlike the size, the placement counts only when the frame has exactly one image; otherwise it
  // is 0.
  return pFrame && pFrame->uImageCount == 1 ? pIndex->GetImage(*pFrame, 0).iX : 0;
}

int CSpriteAnimPlayer::GetImageY() const {
  return pFrame && pFrame->uImageCount == 1 ? pIndex->GetImage(*pFrame, 0).iY : 0;
}

ImageRect CSpriteAnimPlayer::GetScreenRect() const {
  ImageRect r;
  const int64_t left = int64_t(GetImageX()) + Truncate(fX), top = int64_t(GetImageY()) + Truncate(fY);
  r.left = ToInt(left);
  r.top = ToInt(top);
  r.right = ToInt(left + GetWidth());
  r.bottom = ToInt(top + GetHeight());
  return r;
}

void CSpriteAnimPlayer::Rebind(const CSpriteSetIndex* index, uint8_t* fileImage) {
  pIndex = index;
  pFileImage = fileImage;
  const SpriteEntry* s = Sprite();
  // The new count must be in place before SetFrame, which wraps by it: if frame 7 was showing and
  // the sprite now has 4 frames, a looping player goes to 0 and a one-shot player to 3.
  iFrameCount = s ? static_cast<int>(s->uFrameCount) : 0;
  pFrame = nullptr;
  SetFrame(iFrame);
}
