#pragma once
// The scene's own carrier of effects drawn on a mesh, standing in for the
// world's attach-object carrier (world/interfaces/AttachObjectCarrier.h),
// which lives above the scene. The carrier owns its effects and draws them
// in list order after whatever it draws itself.
//
// The effects layer plugs in by deriving from CMeshEffect: an effect that
// holds one of its attach effects and forwards Draw to it, handed to the
// carrier with AddEffect (the carrier deletes it).
#include <vector>

class CRenderManager;

class CMeshEffect {
public:
  virtual ~CMeshEffect() = default;
  virtual void Draw(CRenderManager* rm) { (void)rm; }
};

class CMeshEffectCarrier {
public:
  CMeshEffectCarrier() = default;
  CMeshEffectCarrier(const CMeshEffectCarrier&) = delete;
  CMeshEffectCarrier& operator=(const CMeshEffectCarrier&) = delete;
  virtual ~CMeshEffectCarrier() { DeleteEffects(); }

  // The carrier takes the effect (null is ignored).
  void AddEffect(CMeshEffect* effect) {
    if (effect) vEffects.push_back(effect);
  }
  void DeleteEffects() {
    for (CMeshEffect* e : vEffects) delete e;
    vEffects.clear();
  }
  void DrawEffects(CRenderManager* rm) {
    for (CMeshEffect* e : vEffects) e->Draw(rm);
  }
  const std::vector<CMeshEffect*>& GetEffects() const { return vEffects; }

private:
  std::vector<CMeshEffect*> vEffects;
};
