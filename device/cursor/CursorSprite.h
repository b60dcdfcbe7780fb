#pragma once
// The animated image the software cursor draws. The device cannot see the
// user interface's sprite sets, so it owns this small contract and the
// program's start-up registers a factory that plays the sprite "mousecursor"
// of a sprite-set file through it.
#include <cstdint>

struct Draw2DTarget;

class CCursorSprite {
public:
  virtual ~CCursorSprite() = default;
  // Steps the animation by elapsed milliseconds.
  virtual void Advance(float elapsedMs) = 0;
  // Size of the current frame's image and its placement relative to the
  // hot spot.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetImageX() const = 0;
  virtual int GetImageY() const = 0;
  virtual bool IsVisible() const = 0;
  // Draws the current frame with its image's top-left corner at (x, y).
  virtual void DrawImageAt(const Draw2DTarget& target, int x, int y) = 0;
  // Re-reads the images when the screen's pixel format changed.
  virtual void ReloadIfFormatChanged() {}
};

struct CursorServices {
  // The cursor sprite of a sprite-set file; null when the file cannot be
  // read or holds no cursor sprite.
  CCursorSprite* (*pfnCreateSprite)(const char* spriteSetFile) = nullptr;
  // The mouse in client coordinates; false without an input manager.
  bool (*pfnGetMousePosition)(int& x, int& y) = nullptr;
};
CursorServices& GetCursorServices();
