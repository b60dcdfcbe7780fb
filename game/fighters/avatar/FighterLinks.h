#pragma once
// The parts of a fighter that other modules of the fight provide: taking
// hits and dying, the hit display, sounds, the navigation grid and the
// control AI's spawn set-up. Each module registers its handler at
// start-up; without one the fighter runs with the plain defaults below
// (a headless fighter needs none of them).
#include <cstdint>

#include "core/math/Vector.h"

class CSarvokAvatar;
class CCollisionObject;
class CMeshInstance;
class CRenderManager;
struct CollisionInfo;
struct IntersectionHit;
struct PendingHit;

// Receiving side of combat on the fighter.
class CFighterCombatHandler {
public:
  virtual ~CFighterCombatHandler() = default;
  virtual void ReceiveHit(CSarvokAvatar& fighter, const PendingHit& hit, bool playReaction) {
    (void)fighter, (void)hit, (void)playReaction;
  }
  // Answers whether the fighter takes the collision.
  virtual bool AcceptsCollision(CSarvokAvatar& fighter, CCollisionObject* other) {
    (void)fighter, (void)other;
    return true;
  }
  // Kinds 14 and 16; false lets the sphere object handle the collision.
  virtual bool OnCollision(CSarvokAvatar& fighter, CollisionInfo* partner, const IntersectionHit& hit, bool& result) {
    (void)fighter, (void)partner, (void)hit, (void)result;
    return false;
  }
  // Runs once when the damage first reaches the maximum, after the
  // fighter has recorded its death time.
  virtual void OnDestroyed(CSarvokAvatar& fighter) { (void)fighter; }
  virtual void PlayDeathAnimation(CSarvokAvatar& fighter, int32_t attackerId, int command) {
    (void)fighter, (void)attackerId, (void)command;
  }
  // The damage display accumulator and the floating texts, each step.
  virtual void UpdateHitDisplay(CSarvokAvatar& fighter, float dt) { (void)fighter, (void)dt; }
  // Destroys the fighter's floating texts (its destructor).
  virtual void ReleaseHitDisplay(CSarvokAvatar& fighter) { (void)fighter; }
  // The control AI is performing a killing blow (no hit reaction).
  virtual bool IsPerformingKillingBlow(CSarvokAvatar& fighter) {
    (void)fighter;
    return false;
  }
};

// The fighter's sounds and trail sampling; all optional.
class CFighterPresentation {
public:
  virtual ~CFighterPresentation() = default;
  virtual void UpdateFootsteps(CSarvokAvatar& fighter, float dt) { (void)fighter, (void)dt; }
  virtual void PlayJumpAndLandingSounds(CSarvokAvatar& fighter) { (void)fighter; }
  virtual void PlayHitSound(CSarvokAvatar& fighter, const PendingHit& hit) { (void)fighter, (void)hit; }
  virtual void PlayMissSound(CSarvokAvatar& fighter, const PendingHit& hit) { (void)fighter, (void)hit; }
  virtual void SampleWeaponTrails(CSarvokAvatar& fighter) { (void)fighter; }
  // End of construction: the shared textures and sound sources.
  virtual void OnConstructed(CSarvokAvatar& fighter) { (void)fighter; }
  // The body mesh was made afresh (its shadow texture).
  virtual void OnSpawnVisuals(CSarvokAvatar& fighter) { (void)fighter; }
  // The shown weapon node changed (null: none); its trail points follow.
  virtual void RebuildTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance) {
    (void)fighter, (void)instance;
  }
  // A hit against a static object, before the sphere object handles it.
  virtual void OnGroundContact(CSarvokAvatar& fighter, const CollisionInfo* partner, const IntersectionHit& hit) {
    (void)fighter, (void)partner, (void)hit;
  }
  // The world pass around the body: ground marks before the floating
  // texts, the health bar after them, the trails after the body.
  virtual void DrawGroundMarks(CSarvokAvatar& fighter, CRenderManager* rm) { (void)fighter, (void)rm; }
  virtual void DrawHealthBar(CSarvokAvatar& fighter, CRenderManager* rm) { (void)fighter, (void)rm; }
  virtual void DrawWeaponTrails(CSarvokAvatar& fighter, CRenderManager* rm) { (void)fighter, (void)rm; }
};

// The navigation grid and the control AI's set-up at spawn.
class CFighterNavLink {
public:
  virtual ~CFighterNavLink() = default;
  // The fighter's grid node: by position (nearest node) when byPosition is
  // set, else refreshed from the previous node; -1 without a grid.
  virtual int RefreshGridNode(CSarvokAvatar& fighter, const TVector3& position, int previousNode, bool byPosition) {
    (void)fighter, (void)position, (void)byPosition;
    return previousNode;
  }
  // After the attached control AI is attached again at spawn: the search
  // script's route of its route-set row and the difficulty (0-2).
  virtual void OnSpawnControlAI(CSarvokAvatar& fighter, int difficulty) { (void)fighter, (void)difficulty; }
  // The fighter leaves the match (its object is deleted): its registration
  // in the grid node it last held (-1: none) goes with it.
  virtual void LeaveGrid(CSarvokAvatar& fighter, int node) { (void)fighter, (void)node; }
};

// Registration; null restores the defaults.
void SetFighterCombatHandler(CFighterCombatHandler* handler);
void SetFighterPresentation(CFighterPresentation* presentation);
void SetFighterNavLink(CFighterNavLink* link);
CFighterCombatHandler& GetFighterCombatHandler();
CFighterPresentation& GetFighterPresentation();
CFighterNavLink& GetFighterNavLink();
