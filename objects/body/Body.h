#pragma once
// A world object driven by rigid-body physics: it integrates its motion
// every update, collides with the world, takes damage from impacts,
// contacts and the game's damage descriptors, plays contact sounds, fades
// in after it is made and out when destroyed, and destroys itself when it
// falls out of the world. The base of vehicles.
#include <cstdint>

#include "objects/body/GameCollisionInfo.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "world/GameObject.h"
#include "world/interfaces/AttachObjectCarrier.h"
#include "world/interfaces/DamageInfo.h"

class CRigidObjectDesc;

// What bodies ask of the layers above and beside them; without an answer
// the part is skipped.
struct BodyHooks {
  // Where the player with that id views the world from.
  bool (*pfnGetViewPosition)(int32_t playerId, TVector3& out) = nullptr;
  // The impact effect at a contact point (when impact is set) and the
  // sliding effect of a sliding velocity (the world's effect manager).
  void (*pfnSpawnContactEffects)(CActiveCollisionObject* body, const TVector3& point, float strength,
                                 const TVector3& slideVelocity, bool impact, float dt) = nullptr;
  // The attach effects of the body's mesh instance.
  void (*pfnAddMeshEffects)(CAttachObjectCarrier& carrier, CMeshInstance* instance) = nullptr;
};
void SetBodyHooks(const BodyHooks& hooks);
const BodyHooks& GetBodyHooks();

class CBody : public CGameObject, public CRigidCollisionBody, public CDamageInfo, public CAttachObjectCarrier {
public:
  CBody();
  ~CBody() override;

  // ---- game object
  float GetUpdatePriority(int32_t viewingPlayerId) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "<Body>"; }
  virtual void ApplyImpact(const IntersectionHit& hit, float strength);
  virtual void TakeDamage(const IntersectionHit& hit, float amount);
  virtual void OnContact(const IntersectionHit& hit, const RigidImpactInfo& contact);
  virtual void ApplyPush(const TVector3& force, const TVector3& point);
  virtual void StepPhysics(float seconds);

  // ---- rigid part
  void Render(CRenderManager* rm) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  // ---- damage and carrier
  void OnDestroyed() override;
  float GetTriggerValue(int32_t channel) override;

  // model null: the resource of typeId. False when there is no model or the
  // rigid part refuses it.
  bool SetupFromType(int32_t typeId, const TTransform& transform, const TVector3& velocity,
                     const TVector3& angularVelocity, float damageFraction, CRigidObjectDesc* model);
  float GetDamageFraction() const { return fDamage * fInvMaxDamage; }

  int32_t iBodyType = -1;
  float fFadeTimer = 0.0f;
  int32_t iSmashSound = -1;
  int32_t iClunkSound = -1;
  int32_t iChinkSound = -1;
  int32_t iSlideSound = -1;
  float fTimeSinceContactSound = 0.0f;
  float fLastDamageTime = 0.0f;
  float fLastDamageStrength = 0.0f;

  bool InContact() const { return bInContact || pContactObject != nullptr; }

private:
  void PlayContactSound(int sound, const TVector3& at);
};
