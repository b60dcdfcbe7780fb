#pragma once
// The sounds a fighter makes by itself: footsteps by the surface under its
// feet, the jump and landing sounds, and the sounds of strikes that land on
// it or miss it. Everything plays through CFighterSoundOutput.
#include "core/math/Vector.h"

class CSarvokAvatar;
class CGameWorld;
struct CollisionInfo;
struct IntersectionHit;
struct PendingHit;

namespace FighterSounds {

constexpr int kSurfaceTypeCount = 23;
constexpr float kStartTimer = 2.0f;
constexpr float kStepInterval = 0.5f;
constexpr float kStepRate = 0.3f;
constexpr float kMaxStepSpeed = 11.0f;
// Heard only this much inside a footstep's range.
constexpr float kAudibleMargin = 2.0f;
// Mode 0 steps are asked at twice unity; the mixer holds them at unity.
constexpr float kWalkStepVolume = 2.0f;
constexpr float kWalkStepRange = 30.0f;
constexpr float kStepVolume = 1.0f;
constexpr float kStepRange = 40.0f;
constexpr float kJumpRange = 50.0f;

const char* GetFootstepSoundName(int surfaceType);
// The shared footstep table, filled once, by the first fighter made in a
// world with a resource cache (-1 entries before).
void FillFootstepTable(CGameWorld* world);
int GetFootstepSource(int surfaceType);
// Forgets the table (tests, a new resource cache).
void ResetFootstepTable();

// The strike's sound kind.
enum class StrikeKind { None, Arrow, Punch, Rock };
// A melee strike whose attacker is gone has no kind.
StrikeKind GetStrikeKind(const PendingHit& hit);
// The kind's file and range; null for none.
const char* GetHitSoundName(StrikeKind kind, float* range);
const char* GetMissSoundName(StrikeKind kind, float* range);

void UpdateFootsteps(CSarvokAvatar& fighter, float dt);
void OnGroundContact(CSarvokAvatar& fighter, const CollisionInfo* partner, const IntersectionHit& hit);
void PlayJumpAndLandingSounds(CSarvokAvatar& fighter);
void PlayHitSound(CSarvokAvatar& fighter, const PendingHit& hit);
void PlayMissSound(CSarvokAvatar& fighter, const PendingHit& hit);

}  // namespace FighterSounds
