/*
 * Holds up to 200 sprites by value, ages and moves them, closing gaps in order as they expire, and
 * draws each at a size and colour blended over its life.
 */
#include "effects/world/SpriteEffects.h"

#include "scene/render/RenderManager.h"

bool SpriteEffectList::Add(const SpriteEffect& entry) {
  if (static_cast<int>(vEntries.size()) >= kCapacity) return false;
  vEntries.push_back(entry);
  return true;
}

void SpriteEffectList::Update(float dt) {
  size_t w = 0;
  for (size_t i = 0; i < vEntries.size(); ++i) {
    SpriteEffect& e = vEntries[i];
    e.fLife -= dt;
    e.position += e.velocity * dt;
    if (e.fLife <= 0.0f) continue;
    if (w != i) vEntries[w] = e;
    ++w;
  }
  vEntries.resize(w);
}

void SpriteEffectList::Draw(CRenderManager* rm) {
  if (!rm) return;
  for (const SpriteEffect& e : vEntries) {
    // fLifeRate has to be one over the starting life: for 2 seconds, 0.5. Left at 0, t stays 1 and
    // the end values show throughout.
    float t = 1.0f - e.fLifeRate * e.fLife;
    float sa = e.fStartSize[0] + (e.fEndSize[0] - e.fStartSize[0]) * t;
    float sb = e.fStartSize[1] + (e.fEndSize[1] - e.fStartSize[1]) * t;
    TColor c(LerpColorWord(e.uStartColor, e.uEndColor, t));
    if (e.bStretched)
      rm->DrawStretchedSprite(e.position, e.axisA * sa, e.axisB * sb, e.pTexture, c);
    else
      rm->DrawBillboard(e.position, e.axisA * sa, e.axisB * sb, e.pTexture, 0, 0, 1, 1, c);
  }
}
