/*
 * Turns a fighter's motion, ground contacts and received strikes into sounds. Ground contacts
 * record the surface, which the footstep timer later uses to pick a source from a table shared by
 * all fighters. A jump clears that surface, so steps stay silent until the next accepted contact.
 * Jump and landing are paired through the fighter's bLanded flag, and strikes are sorted into a
 * kind that gives the file and range. FillFootstepTable has to run before steps can find a source.
 */
#include "game/fighters/sound/FighterSounds.h"

#include <algorithm>
#include <strings.h>

#include "audio/SoundMan.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/sound/FighterSoundOutput.h"
#include "game/rules/tables/ItemInfo.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace FighterSounds {

namespace {
constexpr int kJumpChannel = 83;
constexpr int kLandingChannel = 84;
constexpr int kArrowProjectile = 1;

// Indexed by surface type and meaningful only while gFootstepsFilled is true; a file set that is
// not found leaves -1 in its entry.
int gFootsteps[kSurfaceTypeCount];
bool gFootstepsFilled = false;

// On false, out is left as it was, so callers must test the result first.
bool CameraPosition(CGameWorld* world, TVector3& out) {
  CGenericCam* camera = world ? world->GetCurrentCamera() : nullptr;
  if (!camera) return false;
  out = camera->view.view.origin;
  return true;
}

void PlayAtFighter(CSarvokAvatar& fighter, const char* file, float range) {
  CGameWorld* world = GetGameWorld();
  const int source = GetFighterSoundOutput().FindSource(world, file);
  if (source < 0) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(fighter.transform.origin, false, range, 0, 1.0f,
                                                                kSoundCategoryEffects);
  GetFighterSoundOutput().Play(world, source, desc, -1);
}

// The jump and landing sounds follow the fighter; neither restarts while
// it still sounds.
bool PlayFollowing(CSarvokAvatar& fighter, int source) {
  CGameWorld* world = GetGameWorld();
  CFighterSoundOutput& out = GetFighterSoundOutput();
  // False covers both a missing source and one that still sounds; the caller tells them apart by
  // testing the source itself.
  if (source < 0 || out.IsSourcePlaying(world, source)) return false;
  ActiveSoundDesc desc(&fighter.transform.origin, nullptr, false, kJumpRange, 0, 1.0f, kSoundCategoryEffects);
  out.Play(world, source, desc, -1);
  return true;
}
}  // namespace

const char* GetFootstepSoundName(int surfaceType) {
  switch (surfaceType) {
    case 1: case 2: case 10: case 14: case 15: return "DATA/Sounds/Player/Movement/Tile/step_*.wav";
    case 3: case 4: case 5: case 6: case 7: return "DATA/Sounds/Player/Movement/Ground/step_*.wav";
    case 8: return "DATA/Sounds/Player/Movement/Mud/step_*.wav";
    case 9: return "DATA/Sounds/Player/Movement/Snow/step_*.wav";
    case 11: return "DATA/Sounds/Player/Movement/Wood/step_*.wav";
    case 12: case 13: return "DATA/Sounds/Player/Movement/Metal/step_*.wav";
    case 16: return "DATA/Sounds/Player/Movement/Water/step_*.wav";
    case 20: return "DATA/Sounds/Player/Movement/Carpet/step_*.wav";
    case 21: return "DATA/Sounds/Player/Movement/Leaves/step_*.wav";
    // Types 0, 17 to 19 and 22 land here, as does any number outside the table.
    default: return "DATA/Sounds/Player/Movement/Concrete/step_*.wav";
  }
}

void FillFootstepTable(CGameWorld* world) {
  // A fighter made without a cache (a headless world) leaves the table for
  // the first one that has one.
  if (gFootstepsFilled || !world || !world->GetResourceCache()) return;
  CFighterSoundOutput& out = GetFighterSoundOutput();
  for (int t = 0; t < kSurfaceTypeCount; ++t) gFootsteps[t] = out.FindSource(world, GetFootstepSoundName(t));
  gFootstepsFilled = true;
}

int GetFootstepSource(int surfaceType) {
  if (!gFootstepsFilled) return -1;
  // An out-of-range type is clamped: 40 reads entry 22 and -5 reads entry 0.
  return gFootsteps[std::clamp(surfaceType, 0, kSurfaceTypeCount - 1)];
}

// The entries stay in place, but GetFootstepSource returns -1 until the table is filled again.
void ResetFootstepTable() { gFootstepsFilled = false; }

StrikeKind GetStrikeKind(const PendingHit& hit) {
  // A ranged strike needs no attacker: projectile type 1 is an arrow, every other type a rock.
  if (hit.bRanged) return hit.iProjectileType == kArrowProjectile ? StrikeKind::Arrow : StrikeKind::Rock;
  CGameWorld* world = GetGameWorld();
  auto* attacker = world ? dynamic_cast<CSarvokAvatar*>(world->FindObject(hit.iAttackerId)) : nullptr;
  const CSarvokWeaponInfo* weapon = attacker ? attacker->GetWeaponInfo() : nullptr;
  // The name is compared in any letter case. A melee strike with another weapon gets None, and so
  // no sound from here.
  if (weapon && strcasecmp(weapon->sName.c_str(), "No Weapon") == 0) return StrikeKind::Punch;
  return StrikeKind::None;
}

// The range is written only together with a file; for None it keeps the caller's value.
const char* GetHitSoundName(StrikeKind kind, float* range) {
  switch (kind) {
    case StrikeKind::Arrow: *range = 100.0f; return "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav";
    case StrikeKind::Punch: *range = 50.0f; return "DATA/Sounds/Fight/Punch/punch_*.wav";
    case StrikeKind::Rock: *range = 50.0f; return "DATA/Sounds/Fight/Hit_By_Rock/hit_by_rock_*.wav";
    default: return nullptr;
  }
}

// A missed punch is silent: Punch gives null here although it has a hit sound.
const char* GetMissSoundName(StrikeKind kind, float* range) {
  switch (kind) {
    case StrikeKind::Arrow: *range = 100.0f; return "DATA/Sounds/Fight/Other/arrow_miss.wav";
    case StrikeKind::Rock: *range = 50.0f; return "DATA/Sounds/Fight/Other/rock_hit_dirt_0.wav";
    default: return nullptr;
  }
}

void UpdateFootsteps(CSarvokAvatar& fighter, float dt) {
  if (!fighter.IsAlive() || fighter.iSurfaceType == -1) return;
  const int mode = fighter.iMovementMode;
  if (mode == CreatureMode::Crouch) return;
  // The timer runs on distance: at speed 5 it loses 1.5 a second, so a step falls every third of a
  // second, or about every 1.67 units. Speeds above 11 count as 11.
  if (mode == CreatureMode::Walk || mode == CreatureMode::Run)
    fighter.fFootstepTimer -= std::clamp(fighter.vVelocity.Length(), 0.0f, kMaxStepSpeed) * dt * kStepRate;
  if (fighter.fFootstepTimer > 0.0f) return;
  // Reset before the camera is checked, so a fighter out of earshot keeps its rhythm. Any
  // overshoot is dropped, which gives at most one step per call.
  fighter.fFootstepTimer = kStepInterval;
  const bool walking = mode == CreatureMode::Walk;
  const float volume = walking ? kWalkStepVolume : kStepVolume;
  const float range = walking ? kWalkStepRange : kStepRange;
  CGameWorld* world = GetGameWorld();
  TVector3 camera;
  if (!CameraPosition(world, camera)) return;
  const TVector3 d = camera - fighter.transform.origin;
  const float audible = range - kAudibleMargin;
  // Compares squares to avoid a root: a walking step is dropped beyond 28 units (30 - 2), the
  // others beyond 38.
  if (d.Dot(d) > audible * audible) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(fighter.transform.origin, false, range, 0, volume,
                                                                kSoundCategoryEffects);
  GetFighterSoundOutput().Play(world, GetFootstepSource(fighter.iSurfaceType), desc, -1);
}

void OnGroundContact(CSarvokAvatar& fighter, const CollisionInfo* partner, const IntersectionHit& hit) {
  // The normal must point mostly up and the contact lie no more than 0.2 above the origin. With
  // the origin at z 10, a point at 10.1 passes and one at 10.5 does not. The negated comparisons
  // also reject NaN.
  if (!(hit.normal.z > 0.5f) || !(hit.point.z <= fighter.transform.origin.z + 0.2f)) return;
  if (!partner || !partner->pMaterial) return;
  fighter.iSurfaceType = partner->pMaterial->uIndex;
}

void PlayJumpAndLandingSounds(CSarvokAvatar& fighter) {
  const bool jumped = fighter.GetTriggerValue(kJumpChannel) != 0.0f;
  if (jumped && fighter.bLanded) {
    // bLanded changes when the sound starts, or at once if the fighter has no such sound. While an
    // earlier one still sounds it stays, and the next call tries again.
    if (PlayFollowing(fighter, fighter.iJumpSound) || fighter.iJumpSound < 0) {
      fighter.bLanded = false;
      // Silences the footsteps in the air; OnGroundContact sets the surface again.
      fighter.iSurfaceType = -1;
    }
    return;
  }
  if (!jumped && !fighter.bLanded && fighter.GetTriggerValue(kLandingChannel) != 0.0f) {
    if (PlayFollowing(fighter, fighter.iLandingSound) || fighter.iLandingSound < 0) fighter.bLanded = true;
  }
}

void PlayHitSound(CSarvokAvatar& fighter, const PendingHit& hit) {
  float range = 0.0f;
  const char* file = GetHitSoundName(GetStrikeKind(hit), &range);
  if (file) PlayAtFighter(fighter, file, range);
}

void PlayMissSound(CSarvokAvatar& fighter, const PendingHit& hit) {
  float range = 0.0f;
  const char* file = GetMissSoundName(GetStrikeKind(hit), &range);
  if (file) PlayAtFighter(fighter, file, range);
}

}  // namespace FighterSounds
