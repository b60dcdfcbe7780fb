#pragma once
// Effects a sprite set's mesh carries, seen from the scene: something that
// steps with the set and draws after the set's mesh. The effects layer,
// which lives above the scene, plugs its attach effects in by deriving an
// adapter from CMeshEffect and registering a source that makes the
// adapters for an instance (SetMeshEffectSource, at start-up).
class CMeshInstance;
class CRenderManager;

class CMeshEffect {
public:
  virtual ~CMeshEffect() = default;
  virtual void Update(float seconds) { (void)seconds; }
  virtual void Draw(CRenderManager* rm) { (void)rm; }
};

// Makes the effects of an instance's mesh (and its children), one call of
// add per effect; add takes the effect. Without a source a mesh carries no
// effects.
using MeshEffectSink = void (*)(void* owner, CMeshEffect* effect);
using MeshEffectSource = void (*)(CMeshInstance* instance, MeshEffectSink add, void* owner);
void SetMeshEffectSource(MeshEffectSource source);
MeshEffectSource GetMeshEffectSource();
