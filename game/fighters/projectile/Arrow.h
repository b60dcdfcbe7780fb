#pragma once
// The world object of a ranged strike: an arrow or a thrown stone. A shot
// that landed homes on its target and hands it the hit on arrival; a missed
// one falls ahead of the thrower until it meets the level. A stopped stone,
// and an arrow that delivered a landed hit, remove themselves; a missed
// arrow stays where it stuck until it leaves the world's box.
#include <memory>

#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/projectile/ArrowFlight.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"

class CMeshInstance;

class CArrow : public CBoundedObject, public CGameObject {
public:
  CArrow();
  ~CArrow() override;

  static const char* GetMeshName(int projectileType);

  // Sets the projectile off with a copy of the hit.
  void Launch(const PendingHit& hit);
  void Update(float dt) override;
  void Render(CRenderManager* renderManager) override;
  const char* GetName() const override { return "<Arrow>"; }

  void UpdateAim();
  void Fly(float dt);
  void DeliverHit();

  bool HasHit() const { return pHit != nullptr; }
  const PendingHit* GetHit() const { return pHit.get(); }
  const CArrowFlight& GetFlight() const { return flight; }

private:
  void RefreshBox();

  CArrowFlight flight;
  std::unique_ptr<PendingHit> pHit;
  std::unique_ptr<CMeshInstance> pMesh;
  // The mesh's own bounds, read once; the box is them carried by the flight.
  bool bHasMeshBounds = false;
  TAabb meshBounds{{0, 0, 0}, {0, 0, 0}};
};
