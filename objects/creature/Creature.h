#pragma once
// The engine's walking character: a sphere-collision body with an animated
// mesh that moves under player input or a behaviour script, in four
// movement modes, jumps, slides off steep ground, rolls and looks around,
// carries an inventory and replicates itself with compact wire records.
//
// The walking and animation core (steering, floor contact, jumping, the
// locomotion state machine) is virtual where the fighter body binds its own
// clips and actions: the action queries and PlayAction go through one set
// of overridable operations.
#include <cfloat>
#include <cstdint>
#include <vector>

#include "objects/camera/FirstPersonViewSource.h"
#include "objects/creature/CreatureMessages.h"
#include "objects/creature/CreatureMovement.h"
#include "world/interfaces/AIControlInterface.h"
#include "world/interfaces/ControllableObject.h"
#include "world/interfaces/DamageInfo.h"
#include "world/interfaces/SimpleBody.h"

class CInventory;
class CMeshInstance;
struct AnimationClip;
struct InputEvent;

// Fills a carrier with the attach effects of a mesh instance's attach
// blocks. The effects layer, above this one, registers it at start-up;
// without it a creature spawns with no mesh effects.
using CreatureMeshEffectsHook = void (*)(CAttachObjectCarrier& carrier, CMeshInstance* instance);
void SetCreatureMeshEffectsHook(CreatureMeshEffectsHook hook);

// The twelve edges of a box as lines (the debug view of creatures).
void DrawBoxWireframe(CRenderManager* rm, const TAabb& box, TColor color);

class CCreature : public CSimpleBody,
                  public CControllableObject,
                  public CAIControlInterface,
                  public CDamageInfo,
                  public CFirstPersonViewSource {
public:
  static constexpr int kObjectType = 5;
  // Kind of the collision record through which touching objects reach the
  // inventory.
  static constexpr int32_t kInventoryRecordKind = 11;
  static constexpr float kStuckSlideTime = 0.3f;
  static constexpr float kLongAirTime = 0.4f;
  static constexpr float kHardLandingDrop = 0.35f;

  CCreature();
  ~CCreature() override;

  // ---- world object
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  // The same from bytes of a known received length.
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  float GetUpdatePriority(int32_t viewingPlayerId) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "<Creature>"; }

  // ---- collision body
  void Render(CRenderManager* rm) override;
  bool AcceptsCollision(CCollisionObject*) override { return true; }
  void ComputeLocalBounds() override;

  // ---- carrier, controllable, damage
  float GetTriggerValue(int32_t channel) override;
  GameMessage* MakeControlMessage() override;
  GameMessage* MakeShortUpdate() override;
  void OnDestroyed() override;
  // The damage transition for a value from a hit or from the host: the
  // destruction runs once, and a later lower value does not bring a
  // destroyed creature back.
  void ApplyDamage(float damage);

  // ---- walking and animation core
  virtual void ChooseAnimation(float dt);
  virtual bool IsSpecialAction(int action, float clipTime);
  virtual bool ActionSetsVerticalSpeed(int action, float clipTime);
  virtual void GetActionDisplacement(TVector3& out, int action, float clipTime);
  void GetViewTransform(TTransform& out) override;
  bool IsViewOwnerAlive() const override { return IsAlive(); }
  virtual void PlaceAt(const TTransform& transform);
  virtual void ClearMovement();

  // The clip side of the state machine: the action playing, its clip time
  // and length, and starting one.
  virtual int GetCurrentAction();
  virtual float GetCurrentClipTime();
  virtual float GetActionClipLength(int action);
  virtual void PlayAction(int action, float startTime);

  void Spawn(int meshResource, const TTransform& start);
  // Spawn with the mesh already at hand (null: no mesh).
  void SpawnWithMesh(int meshResource, ShadedMesh* mesh, const TTransform& start);
  void SetMovementMode(int mode);
  void UpdateControls(float dt);
  void UpdateSpeeds();
  void UpdateMotion(float dt);
  void SteerVelocity(float dt);
  // No desired speeds, stick input or turning: what a behaviour or a body
  // that cannot move starts its step from.
  void ClearSteering();
  bool IsGrounded() const;
  void BuildActionTable();
  // The record of the current motion; logs a position outside the world
  // box but fills it anyway.
  CreatureMotionRecord MakeMotionRecord();
  // The class name the creature's log lines begin with.
  virtual const char* GetLogName() const { return "CCreature"; }
  void ApplyMotionRecord(const CreatureMotionRecord& record);

  // ---- AI control interface
  CInventory* GetInventory() override { return pInventory; }
  TTransform* GetWorldTransform() override;
  TVector3* GetPosition(TVector3* out) override;
  int32_t GetTeamId() override { return GetOwnerTeamId(); }
  CGameObject* GetGameObject() override { return this; }
  float GetHealthFraction() override { return CDamageInfo::GetHealthFraction(); }
  float GetRadius() override { return vSpheres.empty() ? 0.0f : vSpheres[0].fRadius; }
  TVector3* GetVelocity(TVector3* out) override {
    *out = vVelocity;
    return out;
  }
  void Stop() override;
  void SetMovementMode3() override { SetMovementMode(3); }
  void SetMovementMode0() override { SetMovementMode(0); }
  void SetMovementMode1() override { SetMovementMode(1); }
  void SetMovementMode2() override { SetMovementMode(2); }
  void LookLeft() override;
  bool IsLookingLeft() override { return GetCurrentAction() == CreatureAction::LookLeft; }
  bool IsLookingRight() override { return GetCurrentAction() == CreatureAction::LookRight; }
  void LookRight() override;
  bool IsBusy() override { return false; }
  void MoveToward(const TVector3& target, float seconds, float speedFactor, float tolerance) override;
  void MoveBy(const TVector3& offset, float seconds, float speedFactor) override;
  void TurnToward(const TVector3& target, float seconds) override;
  bool UseItemAt(int32_t itemType, const TVector3& target) override;
  void HandleCommand(const InputEvent* event) override {
    if (event) HandleInput(*event);
  }

  // World time, 0 without a world.
  static float WorldTime();

  int iMeshResource = -1;
  CreatureMovementParams movementParams;
  std::vector<const AnimationClip*> vActionClips;
  CollisionInfo inventoryRecord;
  CInventory* pInventory = nullptr;
  float fHeading = 0.0f;
  float fHeadingCentre = 0.0f;
  float fHeadingHalfRange = FLT_MAX;
  float fPitch = 0.0f;
  int iMovementMode = 0;
  float fDesiredForward = 0.0f;
  float fDesiredSide = 0.0f;
  bool bSliding = false;
  bool bJumpRequested = false;
  float fJumpTime = -1.0f;
  float fLandingTime = -1.0f;
  float fAirTime = 0.0f;
  bool bCanJump = true;
  TVector3 vLastPosition{0, 0, 0};
  float fFallStartHeight = 0.0f;
  float fMaxDrop = 0.0f;
  float fStuckTime = 0.0f;
  float fDeathTime = FLT_MAX;
  float fForwardInput = 0.0f;
  float fSideInput = 0.0f;
  float fTurnRate = 0.0f;
  float fPitchRate = 0.0f;
  float fTurnGain = 1.0f;
  bool bUseItem = false;
  int32_t iRadarMode = 0;
  // The debug view (engine debugging on, toggled by the O key).
  bool bDebugWireframe = false;

private:
  bool bRadarRegistered = false;
  TTransform tWorldCache;
};
