#pragma once
// Finds the object under the local player's cursor twice a second and
// keeps it as the current target with its damage fraction; a target is
// forgotten when it leaves the world or after four seconds without a
// successful pick. The tracker's own box follows the target's box so that
// it sits in the octree where the target is (for a marker drawn there).
//
// Its owner sets the world, inserts it into the octree, steps it with the
// current camera view, and removes and deletes it at its own end.
#include <cstdint>

#include "spatial/octree/BoundedObject.h"

class CGameWorld;
class CGameObject;
struct CameraView;

class CAimTargetTracker : public CBoundedObject {
public:
  static constexpr float kPickInterval = 0.5f;
  static constexpr float kForgetAfter = 4.0f;
  static constexpr float kPickDistance = 100.0f;

  explicit CAimTargetTracker(CGameWorld* world = nullptr) : pWorld(world) {}

  void Update(float seconds, const CameraView& view);
  void PickTarget(const CameraView& view);
  void RefreshTarget();
  // The cursor relative to the window centre over half the larger window
  // size; (0, 0) without an input manager.
  virtual void GetCursor(float& x, float& y);
  void Render(CRenderManager*) override {}

  CGameWorld* pWorld = nullptr;
  int32_t iTargetId = 0;
  int32_t iPreviousTargetId = 0;
  CBoundedObject* pTargetObject = nullptr;
  float fPickTimer = 0.0f;
  float fTimeSinceHit = 0.0f;
  float fDamageFraction = 0.0f;
  bool bTargetLock = false;

private:
  // The game object a ray hit stands for: itself, or the owner of a static
  // collision primitive.
  static CGameObject* GameObjectOf(CBoundedObject* hit);
};
