#pragma once
// Plays one sprite of a loaded sprite set: steps its frames by time, moves
// with a velocity and an acceleration, draws the current frame's images
// clipped to a rectangle into a 2D target, and hit-tests points against the
// frame. Players are handed out and owned by their CUISpriteSet; two
// players of one sprite animate independently. Depends only on the image
// library and the 2D target, so the software cursor can play one too.
#include <cstdint>

#include "image/ImageFormat.h"
#include "ui/toolkit/sprite/SpriteSetFile.h"

struct Draw2DTarget;

class CSpriteAnimPlayer {
public:
  // The set's file image and its index; both must outlive the player or be
  // replaced through Rebind.
  CSpriteAnimPlayer(const CSpriteSetIndex* index, uint8_t* fileImage, int sprite);
  CSpriteAnimPlayer(const CSpriteAnimPlayer&) = delete;
  CSpriteAnimPlayer& operator=(const CSpriteAnimPlayer&) = delete;

  // Index n, wrapped by the player's rule: at or past the count, 0 when
  // looping else the last frame; negative, the last frame when looping
  // else 0. Returns the frame, null when the sprite has none.
  const SpriteFrameEntry* SetFrame(int n);
  const SpriteFrameEntry* NextFrame() { return SetFrame(iFrame + 1); }
  const SpriteFrameEntry* PrevFrame() { return SetFrame(iFrame - 1); }
  void Advance(float elapsedMs);

  void Draw(const Draw2DTarget& target, int dx, int dy, bool doubled);
  // Draws at the player's own position only (the caller put the absolute
  // position into x and y).
  void DrawUnoffset(const Draw2DTarget& target);
  bool HitTest(float x, float y);

  int GetWidth() const;
  int GetHeight() const;
  int GetImageX() const;
  int GetImageY() const;
  // Placement of the current frame's image plus the position; right and
  // bottom are left + width and top + height.
  ImageRect GetScreenRect() const;
  // After the set re-read its file: the same sprite in the new image, the
  // current frame selected again.
  void Rebind(const CSpriteSetIndex* index, uint8_t* fileImage);

  int GetFrameIndex() const { return iFrame; }
  int GetFrameCount() const { return iFrameCount; }
  float GetAccumulator() const { return fAccumulator; }
  const SpriteFrameEntry* GetCurrentFrame() const { return pFrame; }
  const char* GetSpriteName() const;
  void SetPosition(float x, float y) {
    fX = x;
    fY = y;
  }

  float fSpeed = 1.0f;
  float fX = 0.0f, fY = 0.0f;
  float fVelocityX = 0.0f, fVelocityY = 0.0f;
  float fAccelerationX = 0.0f, fAccelerationY = 0.0f;
  int32_t bLoop = 1, bVisible = 1, bPlaying = 1;
  ImageRect rClip{0, 0, 1000000, 1000000};

private:
  const SpriteEntry* Sprite() const;
  void StepFrames();
  void DrawAt(const Draw2DTarget& target, int dx, int dy, bool doubled);
  bool ImageSize(const SpriteImageEntry& image, int& width, int& height) const;

  const CSpriteSetIndex* pIndex = nullptr;
  uint8_t* pFileImage = nullptr;
  int iSprite = -1;
  int iFrame = 0;
  float fAccumulator = 0.0f;
  int iFrameCount = 0;
  const SpriteFrameEntry* pFrame = nullptr;
};

// The one image object every sprite is attached to before it is drawn,
// measured or hit-tested.
class CImage;
CImage* GetSharedSpriteImage();
