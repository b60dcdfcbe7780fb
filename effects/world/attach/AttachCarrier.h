#pragma once
// Stand-in for the carrier base of world objects (creatures, bodies,
// vehicles, pickups, structures, terrain attachments): it owns the effects
// of its mesh instance, steps, draws and bounds them, and answers the
// effects' questions. The real carrier takes its place when world objects
// are built.
#include <vector>

#include "core/math/Vector.h"

class CAttachObject;
class CRenderManager;
class IAttachMeshInstance;
struct ParticleTagList;

class CAttachEffectCarrier {
public:
  CAttachEffectCarrier() = default;
  virtual ~CAttachEffectCarrier() { DeleteAllEffects(); }
  CAttachEffectCarrier(const CAttachEffectCarrier&) = delete;
  CAttachEffectCarrier& operator=(const CAttachEffectCarrier&) = delete;

  // 1 on channel 0, 0 on every other channel.
  virtual float GetEventValue(int channel) { return channel == 0 ? 1.0f : 0.0f; }
  // The linear velocity when the carrier is a rigid body; false otherwise.
  virtual bool GetLinearVelocity(TVector3& out) {
    (void)out;
    return false;
  }
  // The tag list smoke puffs link into (null: none).
  virtual ParticleTagList* GetTagList() { return nullptr; }

  // Every attach block of the instance's mesh in attribute order, then the
  // same for each child instance.
  void AddMeshEffects(IAttachMeshInstance* instance);
  void AddEffectsFromAttribute(IAttachMeshInstance* instance, int attribute);
  void DeleteAllEffects();

  void UpdateEffects(float dt);
  void DrawEffects(CRenderManager* rm);
  // box grown by every effect's bounds.
  void GrowBounds(TAabb& box);

  std::vector<CAttachObject*> vEffects;
};
