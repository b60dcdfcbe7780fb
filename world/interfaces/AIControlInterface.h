#pragma once
// The command surface of everything program logic can drive (creatures,
// fighters, vehicles): questions about itself and movement commands. A
// behaviour script is attached to it and stepped by the host; the base
// answers every question with nothing and ignores every command.
#include <cstdint>

#include "core/input/InputEvent.h"
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CAIControlInterface;
class CGameObject;
class CInventory;
class CRenderManager;

// Base of every behaviour script. The script drives the interface it is
// bound to (not owned) and may follow a target object by ID.
class CAIActionScript {
public:
  virtual ~CAIActionScript() = default;
  // Runs at every binding to an interface.
  virtual void Start() {}
  // True while the script is busy; false tells a parent script it is done.
  virtual bool Update(float seconds) {
    (void)seconds;
    return false;
  }
  virtual void DebugRender(CRenderManager* renderManager) { (void)renderManager; }
  virtual void ReadParameters(const char* text) { (void)text; }
  // Binds the script: the interface first, then Start, then the target.
  virtual void Attach(CAIControlInterface* control, int32_t targetId);

  // The object with the target ID, or null; a target the world no longer
  // holds is forgotten.
  CGameObject* GetTarget();
  void SetControl(CAIControlInterface* control) { pControl = control; }
  CAIControlInterface* GetControl() const { return pControl; }

  CAIControlInterface* pControl = nullptr;
  int32_t iTargetId = -1;
};

class CAIControlInterface {
public:
  CAIControlInterface() = default;
  CAIControlInterface(const CAIControlInterface&) = delete;
  CAIControlInterface& operator=(const CAIControlInterface&) = delete;
  // Deletes the attached script.
  virtual ~CAIControlInterface();

  virtual CInventory* GetInventory() { return nullptr; }
  // Rows: forward, left, up; then the origin.
  virtual TTransform* GetWorldTransform() { return nullptr; }
  virtual TVector3* GetPosition(TVector3* out) {
    out->Set(0, 0, 0);
    return out;
  }
  virtual int32_t GetTeamId() { return -1; }
  virtual CGameObject* GetGameObject() { return nullptr; }
  virtual float GetHealthFraction() { return 0.0f; }
  virtual float GetRadius() { return 0.0f; }
  virtual TVector3* GetVelocity(TVector3* out) {
    out->Set(0, 0, 0);
    return out;
  }
  virtual void Stop() {}
  virtual void SetMovementMode3() {}  // crouch
  virtual void SetMovementMode0() {}  // walk
  virtual void SetMovementMode1() {}  // run
  virtual void SetMovementMode2() {}  // sneak
  virtual void LookLeft() {}
  virtual bool IsLookingLeft() { return false; }
  virtual bool IsLookingRight() { return false; }
  virtual void LookRight() {}
  virtual bool IsBusy() { return false; }
  virtual void MoveToward(const TVector3& target, float seconds, float speedFactor, float tolerance) {
    (void)target, (void)seconds, (void)speedFactor, (void)tolerance;
  }
  // MoveToward the transform's origin plus the offset, tolerance 0.1.
  virtual void MoveBy(const TVector3& offset, float seconds, float speedFactor);
  virtual void TurnToward(const TVector3& target, float seconds) { (void)target, (void)seconds; }
  virtual bool UseItemAt(int32_t itemType, const TVector3& target) {
    (void)itemType, (void)target;
    return false;
  }
  virtual void HandleCommand(const InputEvent* event) { (void)event; }
  virtual void SetAIFlag() {}

  // Deletes the script held before and binds the new one (null detaches):
  // its interface is set and it is started; its target stays as it was.
  void SetBehaviour(CAIActionScript* script);
  CAIActionScript* GetBehaviour() const { return pBehaviour; }

private:
  CAIActionScript* pBehaviour = nullptr;
};
