#pragma once
// The fighter's look and sound in the arena: its marks, health bar and
// weapon trails, its shadow texture, and its footsteps, jump, landing and
// strike sounds. Registered once at start-up as the fighter's
// presentation (FighterLinks.h).
#include "game/fighters/avatar/FighterLinks.h"

class CSarvokPresentation : public CFighterPresentation {
public:
  void UpdateFootsteps(CSarvokAvatar& fighter, float dt) override;
  void PlayJumpAndLandingSounds(CSarvokAvatar& fighter) override;
  void PlayHitSound(CSarvokAvatar& fighter, const PendingHit& hit) override;
  void PlayMissSound(CSarvokAvatar& fighter, const PendingHit& hit) override;
  void SampleWeaponTrails(CSarvokAvatar& fighter) override;
  void OnConstructed(CSarvokAvatar& fighter) override;
  void OnSpawnVisuals(CSarvokAvatar& fighter) override;
  void RebuildTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance) override;
  void OnGroundContact(CSarvokAvatar& fighter, const CollisionInfo* partner, const IntersectionHit& hit) override;
  void DrawGroundMarks(CSarvokAvatar& fighter, CRenderManager* rm) override;
  void DrawHealthBar(CSarvokAvatar& fighter, CRenderManager* rm) override;
  void DrawWeaponTrails(CSarvokAvatar& fighter, CRenderManager* rm) override;
};

// The program's one presentation, registered with the fighters.
void InstallSarvokPresentation();
void RemoveSarvokPresentation();
