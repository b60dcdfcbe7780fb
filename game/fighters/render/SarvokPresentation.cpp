/*
 * Forwards the fighter's presentation calls to FighterSounds, FighterMarks and WeaponTrails,
 * passing the fighter along so that one object can serve them all. Only OnConstructed and
 * OnSpawnVisuals do work of their own: the first refreshes shared textures and the footstep table,
 * the second gives the body its shadow texture. Nothing here reaches the fighters until
 * InstallSarvokPresentation has registered the object.
 */
#include "game/fighters/render/SarvokPresentation.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/render/FighterMarks.h"
#include "game/fighters/render/FighterTextures.h"
#include "game/fighters/render/WeaponTrails.h"
#include "game/fighters/sound/FighterSounds.h"
#include "scene/instance/MeshInstance.h"
#include "scene/texture/Texture.h"
#include "world/GameWorld.h"

namespace {
// A fixed shadow texture in place of the drawn silhouette.
constexpr uint32_t kShadowTextureFlag = 0x200000;

CResourceCache* Cache() {
  CGameWorld* world = GetGameWorld();
  // Without a world the cache is null, which the texture loaders accept: the shared textures then
  // stay as they were.
  return world ? world->GetResourceCache() : nullptr;
}

CSarvokPresentation gPresentation;
}  // namespace

void CSarvokPresentation::UpdateFootsteps(CSarvokAvatar& fighter, float dt) {
  FighterSounds::UpdateFootsteps(fighter, dt);
}
void CSarvokPresentation::PlayJumpAndLandingSounds(CSarvokAvatar& fighter) {
  FighterSounds::PlayJumpAndLandingSounds(fighter);
}
void CSarvokPresentation::PlayHitSound(CSarvokAvatar& fighter, const PendingHit& hit) {
  FighterSounds::PlayHitSound(fighter, hit);
}
void CSarvokPresentation::PlayMissSound(CSarvokAvatar& fighter, const PendingHit& hit) {
  FighterSounds::PlayMissSound(fighter, hit);
}
void CSarvokPresentation::SampleWeaponTrails(CSarvokAvatar& fighter) { WeaponTrails::SampleWeaponTrails(fighter); }

void CSarvokPresentation::OnConstructed(CSarvokAvatar&) {
  CResourceCache* cache = Cache();
  // Repeating this for each new fighter keeps the shared pointers in step with the current world's
  // cache.
  FighterTextures::LoadSelectionTextures(cache);
  FighterSounds::FillFootstepTable(GetGameWorld());
}

void CSarvokPresentation::OnSpawnVisuals(CSarvokAvatar& fighter) {
  CMeshInstance* body = fighter.pMeshInstance;
  CTexture* shadow = FighterTextures::LoadTexture(Cache(), FighterTextures::kShadow);
  // When either is missing, the body keeps whatever shadow setting it had.
  if (!body || !shadow) return;
  // The flag is set on the shared texture, so later spawns only set it again.
  shadow->uFlags |= kShadowTextureFlag;
  body->pShadowTexture = shadow;
}

void CSarvokPresentation::RebuildTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance) {
  WeaponTrails::RebuildTrailSegments(fighter, instance);
}

void CSarvokPresentation::OnGroundContact(CSarvokAvatar& fighter, const CollisionInfo* partner,
                                          const IntersectionHit& hit) {
  FighterSounds::OnGroundContact(fighter, partner, hit);
}

void CSarvokPresentation::DrawGroundMarks(CSarvokAvatar& fighter, CRenderManager* rm) {
  FighterMarks::DrawGroundMarks(fighter, rm);
}
void CSarvokPresentation::DrawHealthBar(CSarvokAvatar& fighter, CRenderManager* rm) {
  FighterMarks::DrawHealthBar(fighter, rm);
}
void CSarvokPresentation::DrawWeaponTrails(CSarvokAvatar& fighter, CRenderManager* rm) {
  WeaponTrails::DrawWeaponTrails(fighter, rm);
}

// The registered object has static storage, so the pointer stays valid until it is removed or the
// program shuts down.
void InstallSarvokPresentation() { SetFighterPresentation(&gPresentation); }
void RemoveSarvokPresentation() { SetFighterPresentation(nullptr); }
