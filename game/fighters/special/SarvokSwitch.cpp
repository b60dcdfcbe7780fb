/*
 * A breakable switch built on the fighter class. Hits add damage, damage sets a stage, and the
 * stage decides which of the mesh's damage parts are visible; full damage moves the state from
 * Intact to Broken. While the state is Dropping, Update advances a drop time that ChooseAnimation
 * turns into a clip position, ending in Dropped. Damage is also given out as trigger values on two
 * channels.
 */
#include "game/fighters/special/SarvokSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "audio/SoundMan.h"
#include "core/debug/DebugFlags.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/sound/FighterSoundOutput.h"
#include "game/fighters/sound/FighterSounds.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/input/KeyState.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "world/GameWorld.h"

namespace {
constexpr int kVkControl = 0x11;
constexpr int kStageChannel = 148;
constexpr int kBrokenChannel = 149;

// The first "DAMAGE" in the name (without case), or null.
const char* FindDamage(const char* name) {
  static const char kWord[] = "DAMAGE";
  // The comparison stops at the name's terminator, so trying each position up to the end never
  // reads past it.
  for (; *name; ++name)
    if (strncasecmp(name, kWord, sizeof kWord - 1) == 0) return name;
  return nullptr;
}
}  // namespace

CSwitch::CSwitch() : CSarvokAvatar(0) {}

// The stage is the number of whole quarters of the maximum damage taken, up to kStageCount: 30 of
// 100 gives 1.2 and so stage 1. A maximum that is zero, negative or not a number gives stage 0
// instead of a bad division.
int CSwitch::DamageStageOf(float damage, float maxDamage) {
  if (!(maxDamage > 0.0f)) return 0;
  // Held in float before the conversion: a killing move's damage would
  // not fit an int.
  const float s = std::clamp(damage / maxDamage * 4.0f, 0.0f, static_cast<float>(kStageCount));
  return static_cast<int>(s);
}

// Ranged hits are sorted out first, so the strike kind is asked only for blows at close quarters.
// The range is always written; projectile type 1 doubles it to 100.
const char* CSwitch::HitSoundName(const PendingHit& hit, float* range) {
  *range = 50.0f;
  if (hit.bRanged) {
    if (hit.iProjectileType == 1) {
      *range = 100.0f;
      return "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav";
    }
    return "DATA/Sounds/Fight/Hit_By_Rock/hit_by_rock_*.wav";
  }
  if (FighterSounds::GetStrikeKind(hit) == FighterSounds::StrikeKind::Punch) return "DATA/Sounds/Fight/Punch/punch_*.wav";
  return "DATA/Sounds/Fight/Hit_Switch/hit_switch_*.wav";
}

void CSwitch::ReceiveHit(const PendingHit& hit, bool) {
  // Once broken, or in any state but Intact, the switch ignores hits entirely: no sound, no counts
  // and no damage.
  if (fDamage >= fMaxDamage || iState != Intact) return;
  if (hit.bLanded) {
    bHitFlag = true;
    if (hit.fDamage > 0.0f) PlayHitSound(hit);
    CGameWorld* world = GetGameWorld();
    // The attacker is looked up by ID because it may be gone from the world; the hit still counts
    // for the switch.
    if (auto* attacker = world ? dynamic_cast<CSarvokAvatar*>(world->FindObject(hit.iAttackerId)) : nullptr)
      ++attacker->iHitsLanded;
    ++iHitsTaken;
  } else {
    CSarvokAvatar::PlayMissSound(hit);
  }
  const bool below = fDamage < fMaxDamage;
  fDamage += hit.fDamage;
  // Runs on the hit that crosses the maximum, before the state becomes Broken at the end; the
  // early return keeps later hits from running it again.
  if (below && !(fDamage < fMaxDamage)) CSarvokAvatar::OnDestroyed();
  const int s = DamageStageOf(fDamage, fMaxDamage);
  // The meshes are walked only when the stage rises, so small hits within one stage change nothing
  // visible.
  if (s > iDamageStage) {
    iDamageStage = s;
    // Full damage can give a stage equal to kStageCount, one past the last set of parts, so the
    // last set is shown for it.
    ShowDamageStage(pMeshInstance, std::clamp(s, 0, kStageCount - 1));
  }
  if (fDamage >= fMaxDamage) iState = Broken;
}

void CSwitch::PlayHitSound(const PendingHit& hit) {
  float range = 0.0f;
  const char* file = HitSoundName(hit, &range);
  CGameWorld* world = GetGameWorld();
  CFighterSoundOutput& out = GetFighterSoundOutput();
  const int source = out.FindSource(world, file);
  // A negative source means there is no sound to play; the hit itself still counts.
  if (source < 0) return;
  const TTransform* at = GetWorldTransform();
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(at ? at->origin : transform.origin, false, range, 0,
                                                                1.0f, kSoundCategoryEffects);
  out.Play(world, source, desc, -1);
}

void CSwitch::ShowDamageStage(CMeshInstance* node, int stage) {
  if (!node) return;
  ShadedMesh* mesh = node->GetMesh();
  const char* name = mesh ? mesh->GetName() : "";
  const char* found = FindDamage(name);
  if (found) {
    // The number after the word counts from 1 while stages count from 0: a part named with DAMAGE2
    // shows only at stage 1. A name with no number reads as 0 and stays hidden at every stage.
    const int n = std::atoi(found + 6);
    node->bHidden = n != stage + 1 ? 1 : 0;
  } else {
    node->bHidden = 0;
  }
  // Children are visited even below a hidden node, so each part's own flag is right for this
  // stage.
  for (const MeshChildEntry& child : node->GetChildren()) ShowDamageStage(child.pInstance, stage);
}

void CSwitch::ChooseAnimation(float) {
  CMeshInstance* body = pMeshInstance;
  const AnimationClip* drop = body && body->pClipTable ? body->pClipTable->FindClip("drop") : nullptr;
  if (!drop) return;
  // Started only when it is not already the current clip, so the call does not restart it each
  // frame.
  if (drop != body->operations.GetCurrentClip()) body->PlayAnimation(drop, 0.0f, 0.0f, true, nullptr, 1.0f);
  // The position comes from fDropTime alone, which holds the switch at the clip's current point
  // until Dropping adds time.
  body->operations.SetClipTime(fDropTime);
  if (iState == Dropping && !(body->operations.GetClipTime() < body->operations.GetClipLength())) iState = Dropped;
}

void CSwitch::Update(float dt) {
  // Advanced before ChooseAnimation below, so the pose and the test for the clip's end use this
  // frame's time.
  if (iState == Dropping) fDropTime += dt;
  if (pMarkerParticles) pMarkerParticles->AdvanceOperations(dt);
  if (g_bGameDebugging && (plat::GetAsyncKeyState(kVkControl) & plat::kKeyDownBit)) {
    // With Control held, keys 1 to 9 set timers 141 to 149 and key 0, reached as i = 10, sets 150.
    for (int i = 1; i <= 10; ++i)
      if (plat::GetAsyncKeyState('0' + i % 10) & plat::kKeyDownBit) SetEventTimer(140 + i, 2.0f);
  }
  UpdateControls(dt);
  UpdateEventTimers(dt);
  ChooseAnimation(dt);
  // Turned by its heading where it was placed; it never moves.
  if (pMeshInstance) {
    TTransform placed;
    const float c = std::cos(fHeading), s = std::sin(fHeading);
    // A turn about z by the heading; the position stays the one the switch was placed at.
    placed.rot.Set(c, s, 0, -s, c, 0, 0, 0, 1);
    placed.origin = transform.origin;
    pMeshInstance->SetLocalTransform(placed, true);
  }
}

float CSwitch::GetTriggerValue(int32_t channel) {
  if (channel == kStageChannel) {
    const float health = 1.0f - fDamage * fInvMaxDamage;
    // Stays 0 up to half damage, then rises evenly to 1: with fInvMaxDamage as the maximum's
    // reciprocal, three quarters damage gives 0.5.
    return std::clamp((1.0f - health - 0.5f) * 2.0f, 0.0f, 1.0f);
  }
  if (channel == kBrokenChannel) return fDamage >= fMaxDamage ? 1.0f : 0.0f;
  return CSarvokCreature::GetTriggerValue(channel);
}
