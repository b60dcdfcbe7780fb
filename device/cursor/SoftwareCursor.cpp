#include "device/cursor/SoftwareCursor.h"

CSoftwareCursor::CSoftwareCursor(const char* spriteSetFile) : sFile(spriteSetFile ? spriteSetFile : "") {}
CSoftwareCursor::~CSoftwareCursor() = default;
void CSoftwareCursor::Update() {}
void CSoftwareCursor::Reset() { bDrawn = false; }
void CSoftwareCursor::Draw(CRenderManager*, int, void**) {
  if (bHasImage) bDrawn = true;
}
