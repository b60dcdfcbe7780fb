#pragma once
// The mouse cursor drawn into the frame by the program itself. Until sprite
// sets can be read it finds no image, so the world never draws it.
#include <string>

class CRenderManager;

class CSoftwareCursor {
public:
  explicit CSoftwareCursor(const char* spriteSetFile);
  ~CSoftwareCursor();

  bool HasImage() const { return bHasImage; }
  void Update();
  void Reset();
  void Draw(CRenderManager* renderManager, int mode, void** frameLockSlot);

private:
  std::string sFile;
  bool bHasImage = false;
  bool bDrawn = false;
};
