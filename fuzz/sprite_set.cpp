// Feeds arbitrary bytes to the sprite-set reader as a whole file image, then
// plays, draws (plain and doubled, at 15 and 16 bits) and hit-tests every
// frame of the first sprites, which attaches each image to the decoder.
#include <cstdint>
#include <vector>

#include "scene/render/Draw2DTarget.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SetUIPixelFormat(data[0] & 1 ? 16 : 15);
  CUISpriteSet set;
  if (!set.LoadFromMemory(std::vector<uint8_t>(data + 1, data + size), "fuzz")) return 0;
  static uint16_t pixels[48 * 40];
  Draw2DTarget target;
  target.pPixels = reinterpret_cast<uint8_t*>(pixels);
  target.uWidth = 48;
  target.uHeight = 40;
  target.iPitch = 96;
  target.uBitsPerPixel = static_cast<uint32_t>(GetUIPixelFormat());
  const CSpriteSetIndex& index = set.GetIndex();
  for (size_t s = 0; s < index.GetSpriteCount() && s < 16; ++s) {
    CSpriteAnimPlayer* p = set.FindSprite(index.GetSprite(s).sName.c_str());
    if (!p) continue;
    for (int f = 0; f < p->GetFrameCount() && f < 8; ++f) {
      p->SetFrame(f);
      p->SetPosition(static_cast<float>(f * 3 - 5), static_cast<float>(f - 2));
      p->Draw(target, 1, -1, false);
      p->Draw(target, -2, 3, true);
      p->DrawUnoffset(target);
      for (int y = -1; y < 6; ++y)
        for (int x = -1; x < 6; ++x) p->HitTest(static_cast<float>(x * 4), static_cast<float>(y * 4));
      p->GetWidth();
      p->GetHeight();
      p->GetScreenRect();
    }
    p->Advance(250.0f);
    p->fSpeed = -3.0f;
    p->Advance(1e9f);
  }
  SetUIPixelFormat(15);
  set.ReloadIfFormatChanged();
  return 0;
}
